// The rule for the user's name. The name User Preferences stores is the one
// the job dialogs (New Version, New Job, Convert Job) preset and store with
// each version, and that a job archive keeps in a field of 15 characters of
// the panel's character set: every one of them goes by this rule.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr size_t kZQUserNameChars = 15;

// The refusal of a user name, in the words of message 1223 ("Invalid text
// detected in User Name" and what is wrong: more than 15 characters, or a
// character the panel cannot show); the empty text when the name may be
// stored. An empty name is each dialog's own question.
std::string ZQUserNameRefusal(std::string_view name);
