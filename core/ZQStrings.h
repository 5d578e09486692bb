// The program's string table: every numbered text, loaded by id.
#pragma once

#include <string>

// The text of string-table entry `id`, or the empty text when there is none.
std::string ZQLoadString(int id);
// Whether the string table holds an entry `id`.
bool ZQHasString(int id);

// Replaces every %1 and %2 in `format` (the framework's two-argument formatting).
std::string ZQFormatMessage(const std::string& format, const std::string& arg1,
                            const std::string& arg2 = std::string());

// printf-style formatting into a std::string.
std::string ZQFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
