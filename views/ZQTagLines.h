// Tags that the loop and display adder lists show and edit as two lines:
// the first 20 characters and the rest. Characters, not bytes: a tag is
// UTF-8 here and a line never ends inside a character.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

constexpr size_t kZQTagLineChars = 20;

// The two lines of a tag, each without trailing blanks; the second is empty
// when the tag has no more than 20 characters.
std::pair<std::string, std::string> ZQSplitTagLines(const std::string& tag);
// The tag made of two lines ("%-20s%-20s" counted in characters): each line
// padded with blanks to 20 characters, a longer line kept whole.
std::string ZQJoinTagLines(const std::string& line1, const std::string& line2);
// A tag of two lines as a circuit stores it: the tag of the two lines with
// its trailing blanks removed. The loop view stores what the user typed in
// this form, and Import Tags the lines of its file.
std::string ZQStoredTag(const std::string& line1, const std::string& line2);
// A message of two lines as [Messages] holds it: the stored form of a tag.
std::string ZQMessageText(const std::string& line1, const std::string& line2);
// Refuses (CZQError "Invalid value") a line the user entered that does not
// fit its half of the tag: more than 20 panel characters, or a character the
// panel cannot show. A line is never cut to fit.
void ZQCheckTagLine(const std::string& line);
