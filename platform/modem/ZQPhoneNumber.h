// The telephone number of a modem connection: the connection dialog's rule
// and the dial string the modem is given.
#pragma once

#include <string>

// The characters the connection dialog allows in a telephone number.
inline constexpr const char* ZQ_PHONE_CHARS = "1234567890 *#()-+.,";

// The dialog's check: 0 when the number (blanks at both ends removed) is not
// empty and holds only ZQ_PHONE_CHARS; 1 when it is empty; 2 when it holds
// another character.
int ZQCheckPhoneNumber(const std::string& number);

// The number as it goes after "ATDT": checked again with the dialog's rule
// (the stored profile value can be edited by hand), then the formatting
// characters (blank, '(', ')', '-', '.') are dropped. Digits, '*', '#', '+'
// and ',' (pause) stay. Returns false, and leaves `dial` empty, for a number
// the dialog would refuse or one that is empty after formatting; CR, LF, ';'
// and every other character never reach the modem.
bool ZQMakeDialString(const std::string& number, std::string& dial);
