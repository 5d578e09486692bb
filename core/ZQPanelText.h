// The rule for every limit on a user's text. A text the user typed or
// imported is counted in the characters the panel shows: Windows-1252, one
// byte a character. A text that is too long, or that holds a character the
// panel cannot show, is refused, never cut; a text is only ever split,
// sliced or padded at whole characters. Counting and the first characters of
// a text are ZQCharCount and ZQFirstChars (core/ZQConvert.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/ZQConvert.h"

enum class EZQTextFit { Fits, TooLong, NotShown };
// How the text fits a field of `limit` characters. A character the panel
// cannot show (U+FFFD for a bad byte sequence) goes to `bad`; it is reported
// before the length.
EZQTextFit ZQFitPanelText(std::string_view utf8, size_t limit, char32_t* bad = nullptr);
// Whether the text fits a field of `limit` characters.
bool ZQFitsPanel(std::string_view utf8, size_t limit);
// "The panel cannot show the character "X" (U+XXXX)." naming the text's
// first such character; the empty text when the panel shows them all.
std::string ZQNotShownMessage(std::string_view utf8);
// The refusal of a dialog's or form's text field of `limit` characters: the
// empty text when the text fits, else "Please enter no more than %zu
// characters." or the message of the character the panel cannot show (that
// one only with `checkChars`, for a field whose characters are checked
// elsewhere with a message of its own).
std::string ZQFieldTextRefusal(std::string_view utf8, size_t limit, bool checkChars = true);
// The characters from `start` on, at most `count` of them (empty when the
// text has no more than `start` characters).
std::string ZQCharSlice(std::string_view utf8, size_t start, size_t count = std::string_view::npos);
// The text padded with blanks to `width` characters; a longer text is kept
// whole.
std::string ZQPadChars(std::string_view utf8, size_t width);
// The format with its one text conversion ("%s", optionally with '-', a
// width and a precision, as in "%-20sEnabled"; "%%" for a percent sign)
// replaced by `text`, widths and precisions counted in characters. False
// (and `out` unchanged) when the format holds no conversion, more than one,
// or one that is not a text conversion.
bool ZQFormatChars(std::string_view format, std::string_view text, std::string& out);

// Texts that name one thing (a job by its description, an item by its name)
// are the same when they differ only in letter case, as the panel's
// character set pairs its letters: A-Z, the accented letters À-Þ (but ×),
// Š, Œ, Ž and Ÿ with their small forms. Other characters compare as they
// are.
std::string ZQFoldCase(std::string_view utf8);
bool ZQSameTextIgnoringCase(std::string_view a, std::string_view b);
