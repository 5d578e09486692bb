// Fields of separated texts and the lists the string table keeps in one
// entry: entries apart by '|', a name apart from its numeric code by ','
// (for example "Signal,13|Relay,15|Strobe,14").
#pragma once

#include <string>

// Field n (from 0) of the text split at the separator; the last field runs to
// the end of the text; fewer fields than n + 1 (or n < 0) give the empty text.
std::string ZQGetField(const std::string& text, int n, char separator);
// ZQGetField of string-table entry `id`.
std::string ZQLoadField(int id, int n, char separator = '|');

// Entry n of the list: returns its name (the part before the first comma)
// and stores the code after the comma (blanks around it ignored, read as a
// decimal number) in `code`. An entry without a code leaves `code`
// unchanged; an entry whose name is empty is returned whole, `code`
// unchanged.
std::string ZQParseNameCode(const std::string& list, int n, int& code, char separator = '|');

// The name of the first entry (walking from entry 0 up to the first empty
// entry) that has a name and the given code; its entry number goes to
// `index`. None: the empty text, `index` unchanged.
std::string ZQFindNameForCode(const std::string& list, int code, int& index, char separator = '|');
// ZQFindNameForCode on string-table entry `id`.
std::string ZQLoadNameForCode(int id, int code, int& index, char separator = '|');

// The text between double quotes, each double quote inside it doubled.
std::string ZQQuoteCSV(const std::string& text);
