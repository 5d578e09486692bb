// The common ground of the settings forms (dialer, displays). Besides the
// texts of its controls such a form keeps what its dialog would: the entries
// of each drop-down list with their codes and the chosen one, which controls
// are enabled or shown, the typing limit of each edit and the range of each
// spin. Off screen that is all there is; a shown form's window follows the
// model through IZQFormControls. The data exchange reads numbers and texts
// back with the classic messages of a failed field.
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "views/ZQVwBaseForm.h"

// One entry of a drop-down list: its text and its code (item data).
struct SZQListEntry {
  std::string text;
  int code = 0;
  bool operator==(const SZQListEntry&) const = default;
};

// A print line of a settings form: the control's text, "Yes"/"No" for a
// check box or radio button (`check`), "N/A" while the control is disabled.
struct SZQFormPrintDef {
  int section;
  int name;
  int control;
  bool check;
};

// What a settings form asks of the window that shows it.
class IZQFormControls {
public:
  virtual ~IZQFormControls() = default;
  // The entries or the chosen entry of a list changed in the model.
  virtual void OnListChanged(int controlId) = 0;
  // A control was enabled, shown, limited or given a range.
  virtual void OnStateChanged(int controlId) = 0;
  // The entry chosen in the list's control now; -1 for none.
  virtual int GetListSelection(int controlId) const = 0;
};

class CZQVwSettingsForm : public CZQVwBaseForm {
public:
  using CZQVwBaseForm::CZQVwBaseForm;

  void SetControls(IZQFormControls* controls) { m_pControls = controls; }

  // ---- drop-down lists ----
  // Empties the list and fills it with the entries; nothing is chosen.
  void SetListEntries(int controlId, std::vector<SZQListEntry> entries);
  const std::vector<SZQListEntry>& GetListEntries(int controlId) const;
  // Chooses the entry of the code, or the first entry when no entry has it;
  // false when no entry has it.
  bool SelectCode(int controlId, int code);
  // As SelectCode, but the entry of `fallback` is chosen when no entry has
  // `code`; the list then keeps the stored code as SelectCode does.
  bool SelectCodeOr(int controlId, int code, int fallback);
  // Chooses an entry by its index (-1: none).
  void SelectIndex(int controlId, int index);
  // The chosen entry: the window's when shown, else the model's.
  int GetSelectedIndex(int controlId) const;
  // The entry the model chose last (what the window is to show).
  int GetModelSelection(int controlId) const;
  // Notes that the entries of the lists are part of what the form shows:
  // numbers that were free when it loaded (another program may take one
  // since). A store after another program's commit then goes on only while
  // a form loaded now offers the same codes in them.
  void NoteShownEntries(std::initializer_list<int> controls) { m_shownEntries.insert(controls); }
  // The code of the chosen entry; `none` when nothing is chosen.
  int GetSelectedCode(int controlId, int none = -1) const;
  // The code a store writes for the list: the chosen entry's, but `stored`
  // while the list still shows the entry the load fell back on for a stored
  // code that no entry has, so that an untouched list keeps that code.
  int CodeToStore(int controlId, int stored) const;
  // Whether the list still shows the entry the load fell back on for a
  // stored code that no entry has (the code a store keeps).
  bool KeepsStoredCode(int controlId) const;

  // ---- check boxes and radio buttons ----
  void SetCheck(int controlId, bool checked) { SetControlText(controlId, checked ? "1" : "0"); }
  bool GetCheck(int controlId) const { return GetControlText(controlId) == "1"; }

  // ---- state of the controls ----
  void EnableControl(int controlId, bool enable);
  bool IsControlEnabled(int controlId) const { return m_disabled.count(controlId) == 0; }
  void ShowControl(int controlId, bool show);
  bool IsControlShown(int controlId) const { return m_hidden.count(controlId) == 0; }
  // The most characters the edit takes (0: no limit).
  void SetTextLimit(int controlId, int limit);
  int GetTextLimit(int controlId) const;
  void SetSpinRange(int spinId, int low, int high);
  // The spin's range; {0, 100} when none was set.
  std::pair<int, int> GetSpinRange(int spinId) const;
  // Marks the control as holding a value the form does not store, with the
  // text that names the field and says why; an empty text clears the mark.
  void FlagControl(int controlId, const std::string& why);
  // The control's mark; empty when it has none.
  std::string GetControlFlag(int controlId) const;
  // The texts of every marked control, in the order of their ids.
  std::vector<std::string> GetControlFlags() const;
  void ClearControlFlags();

  // ---- data exchange ----
  // The edit's text as a whole number within [low, high]; otherwise the
  // field's message is shown, the focus goes to the control and the result
  // is false.
  bool ReadInt(int controlId, int low, int high, int& value) const;
  // The edit's text when it has at most `limit` panel characters and every
  // one of them is a character the panel shows; otherwise as above. A text
  // with a check of its characters of its own (the job comments) passes
  // `checkChars` false: only its length is checked here.
  bool ReadText(int controlId, size_t limit, std::string& text, bool checkChars = true) const;

  // The reads of the leave check, which reads the whole form: a field whose
  // text changed since the load is read as ReadInt and ReadText read it; one
  // the user did not touch that the load gave a stored value the field does
  // not take (a text also where the edit dropped it for its length) has no
  // value (its column keeps what is stored), so that it refuses no store.
  bool ReadTypedInt(int controlId, int low, int high, std::optional<int>& value) const;
  bool ReadTypedText(int controlId, size_t limit, std::optional<std::string>& text, bool checkChars = true) const;

  FormPrintLine PrintLine(const SZQFormPrintDef& def) const;
  // The text without blanks, tabs and line breaks at either end.
  static std::string TrimText(const std::string& text);

  // ---- messages of up to 3 lines of 20 characters ----
  // Line k (from 0) is characters 20k to 20k+19 of the text with trailing
  // blanks removed; a line beyond the text is empty. Characters, not bytes:
  // an accented line keeps its 20 places.
  static std::string MessageLine(const std::string& text, int line);
  // Shows the first `lines` lines of the text, enabled and limited to 20
  // characters; the lines past them are empty, hidden and disabled.
  void LoadMessage(const std::string& text, const int (&controls)[3], int lines = 3);
  // The lines the open job's product shows of the system-normal message
  // (`sysNormal`) or of the after-hours message: as many as its panel holds.
  int GetMessageLines(bool sysNormal) const;
  // Reads the shown lines through ReadTypedText; false after a line's
  // message. A line the user did not type is stored back as it stands.
  bool ReadMessage(const int (&controls)[3], int lines) const;
  // The shown lines, each padded with blanks to exactly 20 characters (each
  // was read through ReadMessage, which refuses a longer one).
  std::string StoredMessage(const int (&controls)[3], int lines = 3) const;
  // The message a store writes over the stored one: StoredMessage once a
  // shown line changed since the load, else the stored text as it stands
  // (the product's panel may show fewer lines, or another release wrote a
  // longer or a shorter text).
  std::string MessageToStore(const std::string& stored, const int (&controls)[3], int lines) const;

  // ---- the close check ----
  // Before the job closes a form asks only about what the user typed and can
  // correct: a field that takes input (enabled and shown) whose text is no
  // longer the one the last load showed. A stored value the user did not
  // touch, or one in a field the user cannot change, lets the job close.
  // Notes the texts the load shows in the fields (once the form is loaded
  // and enabled); a field never noted counts as typed.
  void NoteShownTexts(std::span<const int> controls);
  void NoteShownTexts(std::initializer_list<int> controls) { NoteShownTexts(std::span(controls.begin(), controls.size())); }
  // Whether the field's text is no longer the load's; IsTyped: and the
  // field takes input.
  bool IsChanged(int controlId) const;
  bool IsTyped(int controlId) const;
  // Whether the user did not touch the field and it shows something else than
  // the text the load set (an edit drops a text longer than its limit): the
  // stored value it cannot show is kept, and leaving the field checks nothing.
  bool HoldsUnshownValue(int controlId) const;
  // Whether any noted field is typed: the form holds a change to store.
  bool IsAnyTyped() const;
  // The close check's refusal: message 328 followed by the field and why it
  // is refused; the focus goes to the field. Always false.
  bool RefuseClose(int controlId, const std::string& field, const std::string& why) const;
  // The close check of a typed field: a whole number within [low, high], or
  // a text of at most `limit` panel characters that the panel shows (only
  // its length with `checkChars` false); refused through RefuseClose. A
  // field the user did not type passes.
  bool CloseCheckInt(int controlId, int low, int high, const std::string& field) const;
  bool CloseCheckText(int controlId, size_t limit, const std::string& field, bool checkChars = true) const;
  // A field as the form prints it: the name of its print line after the
  // section the line stands in ("Account 2: Account ID"); empty when no
  // line prints the control.
  static std::string FieldName(std::span<const SZQFormPrintDef> lines, int controlId);
  // The field's name and, in quotes, what it holds.
  std::string FieldWithText(const std::string& field, int controlId) const;

  // The close check, then the field the user is in left while the form is
  // still shown: its typed value is stored, or refused with its message
  // (and the job stays open), never checked again as the window goes.
  bool AnswerClose() override;
  bool HoldsTypedValue(int controlId) const override { return IsChanged(controlId); }

  // Whether the open version may be edited in a form: neither locked (loaded
  // on a panel) nor write-protected, and a document is there.
  static bool IsVersionEditable();
  // Enables the form's window by IsVersionEditable.
  void EnableForm();
  // Gives the control the keyboard focus.
  void FocusOn(int controlId) const;

protected:
  // Besides the texts, the codes of the lists noted by NoteShownEntries.
  bool ShowsAsLoaded(const CZQVwBaseForm& twin) const override;

private:

  IZQFormControls* m_pControls = nullptr;
  std::map<int, std::vector<SZQListEntry>> m_lists;
  std::map<int, int> m_selections;
  std::set<int> m_disabled;
  std::set<int> m_hidden;
  std::map<int, int> m_limits;
  std::map<int, std::pair<int, int>> m_ranges;
  std::map<int, std::string> m_flags;
  // The lists whose stored code no entry has: the load chose the first entry.
  std::set<int> m_unlisted;
  // The texts of the fields the close check asks about, as the last load
  // showed them.
  std::map<int, std::string> m_shownTexts;
  std::set<int> m_shownEntries;
};
