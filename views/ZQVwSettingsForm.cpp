/*
 * Keeps the state of a settings form's controls in maps by control id: list entries, selections,
 * disabled and hidden controls, text limits, spin ranges and flags. Setters change the map first
 * and then notify m_pControls if there is one, so the form also works without a window. After a
 * load NoteShownTexts records what the controls show, and IsChanged compares against that to tell
 * typed values from stored ones. The read and close checks build on this: an untouched stored
 * value outside its limits is left alone, while a typed one is refused with a message and the
 * focus set on its control.
 */
#include "views/ZQVwSettingsForm.h"

#include <algorithm>

#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQError.h"
#include "core/ZQNumberText.h"
#include "core/ZQPanelText.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetDisplayConfig.h"
#include "jobmodel/ZQNodeDocument.h"
#include "resources/ZQStringIds.h"
#include "views/ZQViewWindow.h"

namespace {

constexpr size_t kLineLength = CSetDisplayConfig::kMessageLineChars;

// Gives GetListEntries something to refer to for a control without a list; a local vector would be
// gone on return.
const std::vector<SZQListEntry>& NoEntries() {
  static const std::vector<SZQListEntry> none;
  return none;
}

}  // namespace

// Clears selection and text along with the old entries, so the code has to be selected after this
// call, not before.
void CZQVwSettingsForm::SetListEntries(int controlId, std::vector<SZQListEntry> entries) {
  m_lists[controlId] = std::move(entries);
  m_selections[controlId] = -1;
  m_unlisted.erase(controlId);
  SetControlText(controlId, std::string());
  if (m_pControls) m_pControls->OnListChanged(controlId);
}

const std::vector<SZQListEntry>& CZQVwSettingsForm::GetListEntries(int controlId) const {
  const auto it = m_lists.find(controlId);
  return it == m_lists.end() ? NoEntries() : it->second;
}

// Lists are compared by their codes, so entries that differ just in text count as equal. The twin
// must be a settings form too; the reference cast throws otherwise.
bool CZQVwSettingsForm::ShowsAsLoaded(const CZQVwBaseForm& twin) const {
  if (!CZQVwBaseForm::ShowsAsLoaded(twin)) return false;
  const auto& other = dynamic_cast<const CZQVwSettingsForm&>(twin);
  const auto codes = [](const std::vector<SZQListEntry>& entries) {
    std::vector<int> out;
    for (const SZQListEntry& e : entries) out.push_back(e.code);
    return out;
  };
  for (int id : m_shownEntries)
    if (codes(GetListEntries(id)) != codes(other.GetListEntries(id))) return false;
  return true;
}

// A code missing from the list shows the first entry and marks the control as unlisted, so that
// the stored code is not overwritten by what happens to be shown. With codes 0, 1, 2 and a stored
// 7, entry 0 is shown and CodeToStore still returns 7.
bool CZQVwSettingsForm::SelectCode(int controlId, int code) {
  const std::vector<SZQListEntry>& entries = GetListEntries(controlId);
  for (size_t n = 0; n < entries.size(); ++n)
    if (entries[n].code == code) {
      SelectIndex(controlId, static_cast<int>(n));
      return true;
    }
  SelectIndex(controlId, entries.empty() ? -1 : 0);
  // Has to follow SelectIndex, which removes the mark.
  m_unlisted.insert(controlId);
  return false;
}

// Finding the fallback removes the unlisted mark, so it is set again here; if the fallback is
// missing too, SelectCode has already set it. The result is false even when the fallback was
// found.
bool CZQVwSettingsForm::SelectCodeOr(int controlId, int code, int fallback) {
  if (SelectCode(controlId, code)) return true;
  if (SelectCode(controlId, fallback)) m_unlisted.insert(controlId);
  return false;
}

int CZQVwSettingsForm::CodeToStore(int controlId, int stored) const {
  if (KeepsStoredCode(controlId)) return stored;
  return GetSelectedCode(controlId, stored);
}

// The mark holds while the window's selection equals the one the form set. Once the user picks
// another entry the two differ and the picked code is stored.
bool CZQVwSettingsForm::KeepsStoredCode(int controlId) const {
  return m_unlisted.count(controlId) && GetSelectedIndex(controlId) == GetModelSelection(controlId);
}

// An index outside the list becomes -1 with an empty text. Any selection made here drops the
// unlisted mark.
void CZQVwSettingsForm::SelectIndex(int controlId, int index) {
  const std::vector<SZQListEntry>& entries = GetListEntries(controlId);
  if (index < 0 || index >= static_cast<int>(entries.size())) index = -1;
  m_selections[controlId] = index;
  m_unlisted.erase(controlId);
  SetControlText(controlId, index < 0 ? std::string() : entries[static_cast<size_t>(index)].text);
  if (m_pControls) m_pControls->OnListChanged(controlId);
}

int CZQVwSettingsForm::GetModelSelection(int controlId) const {
  const auto it = m_selections.find(controlId);
  return it == m_selections.end() ? -1 : it->second;
}

// The live control knows what the user picked; the form's own record is used when the window has
// no such control.
int CZQVwSettingsForm::GetSelectedIndex(int controlId) const {
  if (m_pControls && GetWindow() && GetWindow()->IsChildControl(controlId))
    return m_pControls->GetListSelection(controlId);
  return GetModelSelection(controlId);
}

int CZQVwSettingsForm::GetSelectedCode(int controlId, int none) const {
  const int index = GetSelectedIndex(controlId);
  const std::vector<SZQListEntry>& entries = GetListEntries(controlId);
  if (index < 0 || index >= static_cast<int>(entries.size())) return none;
  return entries[static_cast<size_t>(index)].code;
}

void CZQVwSettingsForm::EnableControl(int controlId, bool enable) {
  if (enable) m_disabled.erase(controlId);
  else m_disabled.insert(controlId);
  if (m_pControls) m_pControls->OnStateChanged(controlId);
}

void CZQVwSettingsForm::ShowControl(int controlId, bool show) {
  if (show) m_hidden.erase(controlId);
  else m_hidden.insert(controlId);
  if (m_pControls) m_pControls->OnStateChanged(controlId);
}

void CZQVwSettingsForm::SetTextLimit(int controlId, int limit) {
  m_limits[controlId] = limit;
  if (m_pControls) m_pControls->OnStateChanged(controlId);
}

// 0 stands for a control with no limit set.
int CZQVwSettingsForm::GetTextLimit(int controlId) const {
  const auto it = m_limits.find(controlId);
  return it == m_limits.end() ? 0 : it->second;
}

void CZQVwSettingsForm::SetSpinRange(int spinId, int low, int high) {
  m_ranges[spinId] = {low, high};
  if (m_pControls) m_pControls->OnStateChanged(spinId);
}

// A spin control without a range of its own counts from 0 to 100.
std::pair<int, int> CZQVwSettingsForm::GetSpinRange(int spinId) const {
  const auto it = m_ranges.find(spinId);
  return it == m_ranges.end() ? std::pair<int, int>{0, 100} : it->second;
}

// An empty reason removes the flag. The control is notified just when the reason differs from the
// one before.
void CZQVwSettingsForm::FlagControl(int controlId, const std::string& why) {
  const std::string before = GetControlFlag(controlId);
  if (why.empty()) m_flags.erase(controlId);
  else m_flags[controlId] = why;
  if (m_pControls && before != why) m_pControls->OnStateChanged(controlId);
}

std::string CZQVwSettingsForm::GetControlFlag(int controlId) const {
  const auto it = m_flags.find(controlId);
  return it == m_flags.end() ? std::string() : it->second;
}

std::vector<std::string> CZQVwSettingsForm::GetControlFlags() const {
  std::vector<std::string> texts;
  for (const auto& [id, why] : m_flags) texts.push_back(why);
  return texts;
}

void CZQVwSettingsForm::ClearControlFlags() {
  std::map<int, std::string> flags;
  // The map is emptied before the notifications, so a control that asks for its flag during them
  // finds none.
  flags.swap(m_flags);
  if (m_pControls)
    for (const auto& [id, why] : flags) m_pControls->OnStateChanged(id);
}

void CZQVwSettingsForm::FocusOn(int controlId) const {
  if (IZQViewWindow* window = GetWindow()) window->FocusControl(controlId);
}

// Both bounds belong to the range. With 1 to 99, "150" gets the range message and "abc" the one
// for text that is not a whole number; value keeps its old content in both cases.
bool CZQVwSettingsForm::ReadInt(int controlId, int low, int high, int& value) const {
  const std::optional<int> number = ZQWholeNumber(GetControlText(controlId));
  if (!number || *number < low || *number > high) {
    theApp.MessageBox(number ? ZQIntegerRangeRefusal(low, high) : ZQIntegerRefusal(), ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION,
                      -1);
    FocusOn(controlId);
    return false;
  }
  value = *number;
  return true;
}

bool CZQVwSettingsForm::ReadText(int controlId, size_t limit, std::string& text, bool checkChars) const {
  std::string value = GetControlText(controlId);
  if (const std::string refusal = ZQFieldTextRefusal(value, limit, checkChars); !refusal.empty()) {
    theApp.MessageBox(refusal, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION, -1);
    FocusOn(controlId);
    return false;
  }
  text = std::move(value);
  return true;
}

// Call this once the load has filled the controls. It reads the texts back from them, because a
// control may show something other than the text it was given.
void CZQVwSettingsForm::NoteShownTexts(std::span<const int> controls) {
  for (int id : controls) m_shownTexts[id] = GetControlText(id);
}

// A control whose text was never noted counts as changed, so its content is checked rather than
// passed over.
bool CZQVwSettingsForm::IsChanged(int controlId) const {
  const auto shown = m_shownTexts.find(controlId);
  return shown == m_shownTexts.end() || shown->second != GetControlText(controlId);
}

// A disabled or hidden control does not count, since the user could not correct it if a close
// check refused it.
bool CZQVwSettingsForm::IsTyped(int controlId) const {
  return IsControlEnabled(controlId) && IsControlShown(controlId) && IsChanged(controlId);
}

// True when the user changed nothing and yet the control's text differs from the text the load
// set.
bool CZQVwSettingsForm::HoldsUnshownValue(int controlId) const {
  return !IsChanged(controlId) && GetControlText(controlId) != GetSetText(controlId);
}

bool CZQVwSettingsForm::IsAnyTyped() const {
  for (const auto& [controlId, text] : m_shownTexts)
    if (IsTyped(controlId)) return true;
  return false;
}

// Returns false in every case, so that a close check can return its result directly.
bool CZQVwSettingsForm::RefuseClose(int controlId, const std::string& field, const std::string& why) const {
  theApp.MessageBox(CZQError(ZQERR_FIELD_VALIDATION, "", "").GetErrorMessage() + "\n\n" + field + "\n" + why,
                    ZQ_MB_OK | ZQ_MB_ICONERROR,
                    static_cast<int>(ZQ_IDS_ERROR_BASE) + static_cast<int>(ZQERR_FIELD_VALIDATION));
  FocusOn(controlId);
  return false;
}

bool CZQVwSettingsForm::CloseCheckInt(int controlId, int low, int high, const std::string& field) const {
  if (!IsTyped(controlId)) return true;
  const std::optional<int> number = ZQWholeNumber(GetControlText(controlId));
  if (number && *number >= low && *number <= high) return true;
  return RefuseClose(controlId, FieldWithText(field, controlId),
                     number ? ZQIntegerRangeRefusal(low, high) : ZQIntegerRefusal());
}

bool CZQVwSettingsForm::CloseCheckText(int controlId, size_t limit, const std::string& field, bool checkChars) const {
  if (!IsTyped(controlId)) return true;
  const std::string refusal = ZQFieldTextRefusal(GetControlText(controlId), limit, checkChars);
  return refusal.empty() || RefuseClose(controlId, FieldWithText(field, controlId), refusal);
}

// A section applies to the lines after it until another one starts, so it is carried along while
// searching. Section "Delay:" with name "Silence" gives "Delay: Silence", while the name "Delay
// Time" already begins with the section and stands alone. An unknown control gives an empty text.
std::string CZQVwSettingsForm::FieldName(std::span<const SZQFormPrintDef> lines, int controlId) {
  std::string section;
  for (const SZQFormPrintDef& line : lines) {
    if (line.section >= 0) {
      section = TrimText(ZQLoadString(line.section));
      while (!section.empty() && section.back() == ':') section.pop_back();
    }
    if (line.control != controlId) continue;
    const std::string name = line.name >= 0 ? TrimText(ZQLoadString(line.name)) : std::string();
    if (section.empty() || name.rfind(section, 0) == 0) return name;
    return name.empty() ? section : section + ": " + name;
  }
  return std::string();
}

std::string CZQVwSettingsForm::FieldWithText(const std::string& field, int controlId) const {
  return ZQFormat("%s \"%s\"", field.c_str(), TrimText(GetControlText(controlId)).c_str());
}

// True with an empty value means there is nothing to store: the user left a stored value that does
// not fit. With a range of 0 to 10, an untouched 25 gives this result, while a typed 25 is refused
// with a message and returns false. An untouched value in range is returned like a typed one.
bool CZQVwSettingsForm::ReadTypedInt(int controlId, int low, int high, std::optional<int>& value) const {
  value.reset();
  const std::optional<int> number = ZQWholeNumber(GetControlText(controlId));
  if (!IsChanged(controlId) && !(number && *number >= low && *number <= high)) return true;
  int read = 0;
  if (!ReadInt(controlId, low, high, read)) return false;
  value = read;
  return true;
}

bool CZQVwSettingsForm::ReadTypedText(int controlId, size_t limit, std::optional<std::string>& text,
                                      bool checkChars) const {
  text.reset();
  // The stored text as the load set it: the edit drops one longer than its
  // limit and would show it empty.
  if (!IsChanged(controlId) && !ZQFieldTextRefusal(GetSetText(controlId), limit, checkChars).empty()) return true;
  std::string read;
  if (!ReadText(controlId, limit, read, checkChars)) return false;
  text = std::move(read);
  return true;
}

std::string CZQVwSettingsForm::TrimText(const std::string& text) { return ZQTrimTyped(text); }

FormPrintLine CZQVwSettingsForm::PrintLine(const SZQFormPrintDef& def) const {
  std::string value;
  // Comes before the check box test, so a disabled check box prints "N/A" too.
  if (!IsControlEnabled(def.control)) value = "N/A";
  else if (def.check) value = GetCheck(def.control) ? "Yes" : "No";
  else value = GetControlText(def.control);
  return {def.section, def.name, value};
}

std::string CZQVwSettingsForm::MessageLine(const std::string& text, int line) {
  if (line < 0) return std::string();
  std::string slice = ZQCharSlice(text, static_cast<size_t>(line) * kLineLength, kLineLength);
  // For a slice of blanks the search gives npos, and npos + 1 wraps to 0, so the whole slice is
  // erased.
  slice.erase(slice.find_last_not_of(' ') + 1);
  return slice;
}

// Lines beyond the count are emptied, hidden and disabled, which also keeps IsTyped false for
// them.
void CZQVwSettingsForm::LoadMessage(const std::string& text, const int (&controls)[3], int lines) {
  for (int k = 0; k < 3; ++k) {
    const bool shown = k < lines;
    SetControlText(controls[k], shown ? MessageLine(text, k) : std::string());
    SetTextLimit(controls[k], static_cast<int>(kLineLength));
    ShowControl(controls[k], shown);
    EnableControl(controls[k], shown);
  }
}

int CZQVwSettingsForm::GetMessageLines(bool sysNormal) const {
  const IZQNodeDocument* doc = GetDocument();
  const int product = doc ? doc->GetProductType() : 255;
  return CSetDisplayConfig::MessageLines(
      product, sysNormal ? CSetDisplayConfig::EMessage::SysNormal : CSetDisplayConfig::EMessage::AfterHours);
}

// Just checks the lines and stops at the first refusal; the text read is dropped, and
// MessageToStore builds what is stored.
bool CZQVwSettingsForm::ReadMessage(const int (&controls)[3], int lines) const {
  std::optional<std::string> text;
  for (int k = 0; k < lines && k < 3; ++k)
    if (!ReadTypedText(controls[k], kLineLength, text)) return false;
  return true;
}

// The reverse of MessageLine: each line is padded to full length so that line k starts at k times
// kLineLength. Without the padding a short first line would pull the second one forward.
std::string CZQVwSettingsForm::StoredMessage(const int (&controls)[3], int lines) const {
  std::string stored;
  for (int k = 0; k < lines && k < 3; ++k) stored += ZQPadChars(GetControlText(controls[k]), kLineLength);
  return stored;
}

// An untouched message goes back exactly as stored, including anything the controls do not show.
// One changed line is enough to rebuild the text from the shown lines.
std::string CZQVwSettingsForm::MessageToStore(const std::string& stored, const int (&controls)[3], int lines) const {
  const int shown = std::clamp(lines, 0, 3);
  for (int k = 0; k < shown; ++k)
    if (IsChanged(controls[k])) return StoredMessage(controls, lines);
  return stored;
}

// The focused control has not been left yet, so typed text in it still has to go through
// LeaveControl, whose answer decides. Nothing focused, or nothing typed there, lets the close go
// on.
bool CZQVwSettingsForm::AnswerClose() {
  if (!CZQVwBaseForm::AnswerClose()) return false;
  const IZQViewWindow* window = GetWindow();
  const int focused = window ? window->GetFocusedControl() : 0;
  if (focused <= 0 || !IsTyped(focused)) return true;
  return LeaveControl(static_cast<unsigned>(focused));
}

// Without a document the form counts as not editable.
bool CZQVwSettingsForm::IsVersionEditable() {
  const IZQNodeDocument* doc = GetDocument();
  return doc && !doc->IsLocked() && !doc->IsWriteProtected();
}

void CZQVwSettingsForm::EnableForm() {
  if (IZQViewWindow* window = GetWindow()) window->EnableWindow(IsVersionEditable());
}
