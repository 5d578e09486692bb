// The rule for every whole number a user types into a dialog's field, a
// form's edit or a list's cell: the text is a decimal number, with blanks
// around it and an optional sign, and nothing else. "2x", "1.5", "x2" and an
// empty text are no numbers and are refused with the data exchange's
// message; a text is never read as its leading digits.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text without the blanks, tabs and line ends around it, as every
// typed text is taken.
std::string ZQTrimTyped(std::string_view text);
// The number of the text; none when the text is no whole number or lies
// outside int.
std::optional<int> ZQWholeNumber(std::string_view text);
// "Please enter an integer."
std::string ZQIntegerRefusal();
// "Please enter an integer between <low> and <high>."
std::string ZQIntegerRangeRefusal(int low, int high);
