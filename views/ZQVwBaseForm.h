// The base of the form views: editors of one record group on a dialog
// layout. Each control is validated and stored the moment the user leaves it
// (EditDone); a refused value keeps the focus on its control. Forms also
// describe themselves as print lines, which printing and the side-by-side
// display of two job versions read (CZQVwFormAsList).
#pragma once

#include <map>
#include <string>

#include "jobmodel/ZQNodeDocument.h"
#include "views/ZQVwBase.h"

// One printed or listed line of a form.
struct FormPrintLine {
  int section = 0;    // string id of the section heading on this line; -1: none
  int name = 0;       // string id of the field's name; -1: none
  std::string value;  // the value as the control shows it
  bool operator==(const FormPrintLine&) const = default;
};

// A row of a form's print-line table: the line reads the control's text.
struct FormPrintRow {
  int section;
  int name;
  int control;
};

// Notification codes of the controls that start an edit check.
namespace ZQCtlNotify {
enum : unsigned {
  Clicked = 0,          // a button was clicked
  ComboKillFocus = 4,   // a combo box lost the focus
  ListKillFocus = 5,    // a list box lost the focus, or a combo's edit text changed
  EditKillFocus = 0x200,
};
inline constexpr int KillFocus = -8;  // the common controls' focus loss
}  // namespace ZQCtlNotify

class CZQVwBaseForm : public CZQVwBase {
public:
  explicit CZQVwBaseForm(unsigned templateId) : CZQVwBase(templateId) {}
  const char* GetClassName() const override { return "CZQVwBaseForm"; }

  // ---- the form's own operations ----
  // Loads the controls from the records of the job version.
  virtual void LoadData(const SZQJobVersionKey& job) {}
  // Validates the control's value and stores it; false refuses it.
  virtual bool EditDone(unsigned controlId) { return true; }
  virtual int GetPrintLineCount() const { return 0; }
  virtual FormPrintLine GetPrintLine(int index) const { return {0, 0, std::string()}; }

  // ---- the edit check ----
  // A command from a control (id, notification code): runs the edit check
  // for a child control leaving it or a button click, unless one runs.
  // Returns whether EditDone ran. The command then goes on to the routing.
  bool OnControlCommand(unsigned controlId, unsigned code);
  // A notification from a control; true when handled (a child control's
  // focus loss), false for the default handling.
  bool OnControlNotify(unsigned controlId, int code);
  // Asks once whether the job may be changed and enables the form by the
  // answer; later calls do nothing until a refused edit clears the flag.
  void EnableForEdit();

  // Runs the edit check of the control now, as leaving it does (unless a
  // check runs); false when its value was refused.
  bool LeaveControl(unsigned controlId) { return m_bInEditCheck || RunEditCheck(controlId); }
  // Whether the control may hold a value the user typed and the form has
  // not stored; a form that does not note its loaded texts says yes.
  virtual bool HoldsTypedValue(int controlId) const { return true; }
  bool IsEditCheckRunning() const { return m_bInEditCheck; }
  bool IsEditPermissionAsked() const { return m_bEditAsked; }
  bool AreEditsSuspended() const { return m_bEditsSuspended; }
  // While set, the edit check takes over what the controls hold and stores
  // nothing. The windows of the program set it on no form: the keyboard
  // leaves the form (and its value is stored) before compaction, restore and
  // imports touch the job database, and a marked form would drop a typed
  // value (CZQJobDocWxShell::SuspendFormEdits). The form tests set it.
  void SetEditsSuspended(bool suspended) { m_bEditsSuspended = suspended; }

  // The line `index` of a print-line table: the control's text.
  FormPrintLine PrintLineOf(const FormPrintRow* rows, int count, int index) const;

  // ---- the controls' texts ----
  // The form keeps the text of each control it loads (an edit's text, the
  // chosen entry of a drop-down, "1"/"0" for a check box) so that a form
  // made off screen prints and compares without a window. A shown form
  // passes the text on to its control; reading prefers the control, where
  // the user may have typed since.
  void SetControlText(int controlId, const std::string& text);
  std::string GetControlText(int controlId) const;
  // The text the form last set for the control, even where the control
  // could not take it (an edit drops a text longer than its limit).
  std::string GetSetText(int controlId) const;
  // Besides the node's item, the texts the form loaded (or stored since)
  // are those a form of its kind loads now.
  bool StillAsShown() override;

protected:
  // Whether `twin`, a form of this kind loaded now off screen, shows what
  // this form loaded.
  virtual bool ShowsAsLoaded(const CZQVwBaseForm& twin) const { return twin.m_texts == m_texts; }

private:
  // Runs EditDone under the guard; false when the value was refused (the
  // focus is then back on the control).
  bool RunEditCheck(unsigned controlId);

  std::map<int, std::string> m_texts;
  bool m_bInEditCheck = false;
  bool m_bEditAsked = false;
  bool m_bEditsSuspended = false;
};
