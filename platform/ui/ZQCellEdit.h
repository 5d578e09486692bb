// The rules of the in-place cell editors of editable lists, without windows:
// the edit table, number rounding, the code pattern and its short form, the
// walk to the next editable column and the store of a value into several rows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The editor of one column: kind and argument.
struct CellEditInfo {
  int32_t kind;      // 0 none, 1 text, 2 drop-down list, 3 code pattern, 4 whole number
  int32_t argument;  // text: limit; number: bits 16-31 maximum, bits 8-15 step
};
enum ZQCellKind : int32_t { ZQCellNone = 0, ZQCellText = 1, ZQCellCombo = 2, ZQCellCode = 3, ZQCellNumber = 4 };

// End actions of an editor.
enum ZQEditEnd : int { ZQEndDone = 0, ZQEndNext = 1, ZQEndPrev = 2, ZQEndCancel = -1, ZQEndClosing = -2 };

// ---- whole numbers ----
struct ZQNumRange {
  int minimum = 0;
  int maximum = 0;
  int step = 1;
  static ZQNumRange FromArgument(int32_t argument);
};
// Reads the digits of `text` after any leading blanks (none: 0); a value beyond the range of an int
// saturates instead of wrapping. Then rounds up to a multiple of the step and
// clamps into minimum..maximum.
int ZQNumEditValue(const std::string& text, const ZQNumRange& range);
// Whether the number editor lets the character through.
bool ZQNumEditAccepts(int ch);
// Whether the number editor takes the text as it now stands, however it came
// in (typed, pasted, dropped): digits, with blanks around them. A text with
// anything else ("2x") is refused whole, never read as its leading digits.
bool ZQNumEditTakes(const std::string& text);

// ---- code patterns ----
// Normalises a code to the pattern (string 3067 "##-##-##-##(##)"): groups
// at "-", "(" and ")", at most five, aligned to the right, a fifth group of 0
// becomes 4. Refused (nullopt): a group not followed by a separator.
std::optional<std::string> ZQNormalizeCode(const std::string& text, const std::string& pattern);
// The short form shown in the cell: the code text of what storing the code
// keeps (ZQReadCodeText, ZQCodeText), so that the cell shows what is stored.
// A code the store refuses (a number above 15) keeps its groups from the
// first non-zero one of the first four on, joined by "-", then "(fifth)".
std::string ZQCodeShortForm(const std::string& text);
// Whether two code texts name the same code in the pattern: a cell whose code
// the editor holds unchanged keeps its stored code, which a store of the
// pattern could change (an interior zero digit, the cycles of an empty code).
bool ZQSameCode(const std::string& a, const std::string& b, const std::string& pattern);
// One edit of the code editor: the shown text after the user's key, the
// caret after it, and what the key was. Returns the text to show and sets
// the caret (skipping fixed places).
enum class ZQCodeKey { Typed, Backspace, Delete };
std::string ZQCodeEditApply(const std::string& pattern, const std::string& current, const std::string& shown,
                            int& caret, ZQCodeKey key);

// ---- walking and storing ----
// The next (or previous) column in display order after `column` accepted by
// `editable`; a column not in the order starts before the first. -1: none.
int ZQNextEditableColumn(const std::vector<int>& displayOrder, int column, bool backwards,
                         const std::function<bool(int)>& editable);
// Stores a value into each row in order through `store`; returns the index
// (in `rows`) of the first refusal, or -1 when every row took it.
int ZQStoreRows(const std::vector<int>& rows, const std::function<bool(int)>& store);
