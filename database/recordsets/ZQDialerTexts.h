// What the dialer takes as an account ID and as a telephone number. The
// dialer form refuses what these refuse, and so does the build of the
// dialer's tables, so that a text the form would not store never reaches
// the panel from a row written elsewhere.
#pragma once

#include <cstddef>
#include <string>

class CZQError;

// Limits of the texts, in characters.
inline constexpr size_t kZQAccountIDMin = 4;
inline constexpr size_t kZQAccountIDMax = 6;
inline constexpr size_t kZQTelephoneMax = 19;

// An account ID is 4 to 6 hexadecimal digits, blanks around it aside. An
// empty one passes only where `mayBeEmpty`: account 2 while no report goes
// to it.
bool ZQIsDialerAccountID(const std::string& text, bool mayBeEmpty);
// A telephone number holds decimal digits and commas only (a comma is a
// delay), at most 19 of them, blanks around it aside; it may be empty.
bool ZQIsDialerTelephone(const std::string& text);

// The refusals: "Account ID must be min 4 and max 6 hexadecimal digits."
// and "Invalid phone number. Max 19 digits. Use comma for a delay."
CZQError ZQDialerAccountIDError();
CZQError ZQDialerTelephoneError();
