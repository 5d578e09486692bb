// The random user's keys in the real windows: the main window on a copy of
// the sample job database under Xvfb; each draw runs a command of the menus
// that opens a dialog, and plays on the dialog, shown, the keys a user
// presses there (Tab, Shift+Tab, Space, letters, digits, at the end Return
// or Escape) and clicks on its controls, as real X input. The draws come
// from a seed (ZQ_RANDOM_SEED, else the fixed seed of CI) and are printed,
// so that a failing draw replays.
//
// Oracles: no wx assertion and no GLib warning (the GUI test environment
// fails on them); while the dialog is up, the keyboard is on an enabled
// control of it; Escape closes a dialog that has Cancel; a letter typed
// into an empty text field stands in it; the main window still answers a
// command after the dialog is gone. And a typed entry is what the dialog
// returns: a value typed into one of the dialog's text fields and taken with
// OK is stored as it was typed, in the job database or in the profile.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/jobdoc/ZQJobDoc.h"
#include "app/wx/ZQGuiApp.h"
#include "app/wx/ZQMainFrame.h"
#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/wx/ZQWxMenus.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/app/ZQXWindowManager.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQTestEnv.h"

namespace {

// The commands of the menus that open a dialog of their own.
struct SCommand {
  const char* name;
  int id;
};

const SCommand kCommands[] = {
    {"Preferences", ZQCmd::Preferences}, {"New Job", ZQCmd::NewJob},       {"New Version", ZQCmd::NewVersion},
    {"Open Job", ZQCmd::OpenJob},        {"Compare", ZQCmd::CompareJobs},  {"Convert Job", ZQCmd::ConvertJob},
    {"Build Job", ZQCmd::BuildJob},      {"Print", ZQCmd::Print},          {"About", ZQCmd::About},
    {"Version History", ZQCmd::VersionHistory},
};

// A key of the dialog: its code, Shift, and its name for the draw's text.
struct SKey {
  int code;
  bool shift;
  std::string name;
};

std::vector<SKey> DrawKeys(std::mt19937& rng) {
  std::vector<SKey> keys;
  const int count = std::uniform_int_distribution<int>(1, 10)(rng);
  for (int i = 0; i < count; ++i) {
    switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
      case 0:
      case 1:
      case 2: keys.push_back({WXK_TAB, false, "Tab"}); break;
      case 3: keys.push_back({WXK_TAB, true, "Shift+Tab"}); break;
      case 4: keys.push_back({WXK_SPACE, false, "Space"}); break;
      case 5:
      case 6: {
        const char c = static_cast<char>('a' + std::uniform_int_distribution<int>(0, 25)(rng));
        keys.push_back({c, false, std::string(1, c)});
        break;
      }
      case 7:
      case 8: {
        const char c = static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(rng));
        keys.push_back({c, false, std::string(1, c)});
        break;
      }
      default: keys.push_back({-1, false, "click"}); break;  // a click on a control
    }
  }
  // The dialog is left with Escape mostly, Return now and then.
  if (std::uniform_int_distribution<int>(0, 3)(rng) == 0)
    keys.push_back({WXK_RETURN, false, "Return"});
  else
    keys.push_back({WXK_ESCAPE, false, "Escape"});
  return keys;
}

// The enabled, shown controls of the dialog that take a click.
std::vector<wxWindow*> Clickable(wxWindow* window) {
  std::vector<wxWindow*> found;
  for (wxWindow* child : window->GetChildren()) {
    if (!child->IsShownOnScreen() || !child->IsEnabled() || child->IsTopLevel()) continue;
    // Buttons that end the dialog are left to Return and Escape.
    const int id = child->GetId();
    if (id == wxID_OK || id == wxID_CANCEL || id == wxID_YES || id == wxID_NO || id == wxID_CLOSE || id == wxID_HELP)
      continue;
    // A list that drops down holds the keyboard in its own window until
    // it is closed: it is left to the keys.
    const bool dropsDown = dynamic_cast<wxChoice*>(child) || dynamic_cast<wxComboBox*>(child);
    if (child->AcceptsFocus() && !dropsDown) found.push_back(child);
    for (wxWindow* inner : Clickable(child)) found.push_back(inner);
  }
  return found;
}

// The toolkit's calls, found in the running program (the window framework
// loads the toolkit; its headers are not needed here).
template <class F> F Toolkit(const char* name) { return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name)); }

// The innermost control under `window` whose widget holds the toolkit's
// widget `widget`; none when no control does.
wxWindow* ControlHolding(wxWindow* window, void* widget) {
  static const auto isAncestor = Toolkit<int (*)(void*, void*)>("gtk_widget_is_ancestor");
  for (wxWindow* child : window->GetChildren()) {
    void* handle = child->GetHandle();
    if (child->IsTopLevel() || !handle || !(handle == widget || isAncestor(widget, handle))) continue;
    wxWindow* inner = ControlHolding(child, widget);
    return inner ? inner : child;
  }
  return nullptr;
}

// The control of the dialog that has the keyboard. The framework's record
// of it misses a list that drops down (a choice): the toolkit gives the
// keyboard to a button inside the list's widget, of which the framework
// hears nothing, and its record is then empty although the list has the
// keyboard, shows it and takes the keys. The toolkit's own focus widget of
// the dialog is asked then, and the control that holds it is the answer.
wxWindow* KeyboardControl(wxDialog* dialog) {
  if (wxWindow* focus = wxWindow::FindFocus()) return focus;
  static const auto windowFocus = Toolkit<void* (*)(void*)>("gtk_window_get_focus");
  void* widget = windowFocus(dialog->GetHandle());
  return widget ? ControlHolding(dialog, widget) : nullptr;
}

// Whether the list of a drop-down of the window (a choice or a combo box)
// is open, asked of the toolkit: an open list holds the keyboard until a
// key closes it, whatever keys went to it since it opened.
bool DropDownListOpen(wxWindow* window) {
  static const auto getProperty = Toolkit<void (*)(void*, const char*, ...)>("g_object_get");
  for (wxWindow* child : window->GetChildren()) {
    if (child->IsTopLevel()) continue;
    if ((dynamic_cast<wxChoice*>(child) || dynamic_cast<wxComboBox*>(child)) && child->GetHandle()) {
      int shown = 0;
      getProperty(child->GetHandle(), "popup-shown", &shown, nullptr);
      if (shown) return true;
    }
    if (DropDownListOpen(child)) return true;
  }
  return false;
}

class RandomKeys : public ::testing::Test {
protected:
  void SetUp() override {
    theApp.GetProfile().SetProfileName("random-keys");
    theApp.GetProfile().WriteInt("Jobs", "LastSelected", 2);
    theApp.GetProfile().WriteInt("Jobs", "Brand", 1);
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("127"));
    // What the commands write goes to the test's own folder.
    for (const char* folder : {"BuildFilePath", "BackupPath", "MdbFilePath", "ExportPath", "ImportPath", "JobFilePath"})
      theApp.GetProfile().WriteString("Folders", folder, m_files.Path());
    m_fixture.CloseDb();
    // The profile names the job database the program opened, as its start does.
    theApp.GetProfile().WriteString("Database", "DbPath", m_fixture.Folder());
    m_db.Open(m_fixture.Path());
    theApp.SetDatabase(&m_db);
    m_doc = ZQTestGuiApp().CreateJobDocument();
    m_frame = ZQTestGuiApp().CreateMainFrame("Random keys");
    ZQPump(10);
  }
  void TearDown() override {
    if (m_frame) m_frame->Destroy();
    ZQPump(3);
    ZQTestGuiApp().DestroyJobDocument();
    theApp.SetDatabase(nullptr);
    m_db.Close();
  }

  // Runs the command as its menu item does.
  void Run(int id) {
    wxCommandEvent menu(wxEVT_MENU, ZQWxId(id));
    m_frame->GetEventHandler()->ProcessEvent(menu);
    ZQPump(3);
  }

  CZQXWindowManager m_wm;
  CZQTempDir m_files;
  CZQJobFixture m_fixture;
  CZQDatabase m_db;
  CZQJobDoc* m_doc = nullptr;
  CZQMainFrame* m_frame = nullptr;
};

// Every modal dialog of a draw: the first is shown and played on; any
// dialog it opens in turn (a message, a chooser) is answered Cancel, and
// with `traceNested` named in the trace.
class CDrawHook : public wxModalDialogHook {
public:
  ~CDrawHook() override { Unregister(); }
  CDrawHook(const CDrawHook&) = delete;
  CDrawHook& operator=(const CDrawHook&) = delete;
  int dialogs = 0;
  int nested = 0;

protected:
  CDrawHook(std::string& trace, bool traceNested) : m_trace(trace), m_traceNested(traceNested) { Register(); }

  int Enter(wxDialog* dialog) override {
    if (m_depth > 0 || dialogs > 0) {
      ++nested;
      if (m_traceNested) m_trace += " (then \"" + std::string(dialog->GetTitle().utf8_str()) + "\": cancelled)";
      return wxID_CANCEL;
    }
    ++dialogs;
    ++m_depth;
    const int result = Play(dialog);
    --m_depth;
    return result;
  }
  void Exit(wxDialog*) override {}

  // Plays on the first dialog; its return code.
  virtual int Play(wxDialog* dialog) = 0;

  // Shows the dialog and waits until the window manager has handed it the
  // keyboard.
  static void ShowWithTheKeyboard(wxDialog* dialog) {
    dialog->Show();
    dialog->Raise();
    ZQPump(8);
    for (int i = 0; i < 50 && !(KeyboardControl(dialog) && wxGetTopLevelParent(KeyboardControl(dialog)) == dialog); ++i)
      ZQPump(1);
  }
  // The dialog's return code once it is gone: a dialog still up is closed
  // by the user with its close box.
  int Closed(wxDialog* dialog) {
    if (dialog->IsShown()) {
      dialog->Hide();
      dialog->SetReturnCode(wxID_CANCEL);
      m_trace += " (closed)";
    }
    ZQPump(2);
    return dialog->GetReturnCode();
  }

  std::string& m_trace;

private:
  const bool m_traceNested;
  int m_depth = 0;
};

// The keys of a draw played on its dialog.
class CPlayer : public CDrawHook {
public:
  CPlayer(std::vector<SKey> keys, std::mt19937& rng, std::string& trace)
      : CDrawHook(trace, false), m_keys(std::move(keys)), m_rng(rng) {}

protected:
  int Play(wxDialog* dialog) override {
    const std::string name = dialog->GetClassInfo() ? std::string(wxString(dialog->GetClassInfo()->GetClassName()).utf8_str()) : "?";
    m_trace += " in " + name + ":";
    wxUIActionSimulator input;
    ShowWithTheKeyboard(dialog);
    const bool hasCancel = dialog->FindWindow(wxID_CANCEL) != nullptr;
    // Whether the key before may have opened a drop-down list (Space on a
    // choice or a click on one): its list takes the next Escape first.
    bool listMayBeOpen = false;
    for (const SKey& key : m_keys) {
      if (!dialog->IsShown()) break;
      m_trace += " " + key.name;
      wxWindow* focusBefore = wxWindow::FindFocus();
      // A list of a choice, or a window the key opened over the dialog (the
      // button Space pressed), has the keyboard rather than the dialog.
      const bool onChoice = dynamic_cast<wxChoice*>(focusBefore) || dynamic_cast<wxComboBox*>(focusBefore) ||
                            !focusBefore || wxGetTopLevelParent(focusBefore) != dialog;
      // An Escape pressed while a list is open closes the list first.
      const bool listOpen = key.code == WXK_ESCAPE && DropDownListOpen(dialog);
      std::string typedInto;
      wxTextCtrl* edit = nullptr;
      if (key.code == -1) {
        const std::vector<wxWindow*> controls = Clickable(dialog);
        if (controls.empty()) continue;
        wxWindow* target = controls[std::uniform_int_distribution<size_t>(0, controls.size() - 1)(m_rng)];
        m_trace += std::string("(") + (target->GetClassInfo() ? wxString(target->GetClassInfo()->GetClassName()).utf8_str().data() : "?") + ")";
        const wxRect rect = target->GetScreenRect();
        ZQClickAt(input, rect.GetPosition() + wxPoint(std::min(6, rect.width / 2), rect.height / 2));
      } else {
        edit = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
        if (edit && (!edit->IsEditable() || !edit->GetValue().empty() || !std::isalnum(key.code))) edit = nullptr;
        input.Char(key.code, key.shift ? wxMOD_SHIFT : wxMOD_NONE);
        ZQPump(4);
        if (edit && dialog->IsShown() && wxWindow::FindFocus() == edit) {
          EXPECT_NE(edit->GetValue().Find(static_cast<char>(key.code)), wxNOT_FOUND)
              << m_trace << ": the letter typed is not in the field";
        }
      }
      ZQPump(3);
      if (key.code == WXK_ESCAPE && hasCancel) {
        if (dialog->IsShown() && ((listMayBeOpen && onChoice) || listOpen)) {
          // The open list took this Escape; the next one closes the dialog.
          m_trace += " Escape";
          input.Char(WXK_ESCAPE);
          ZQPump(4);
        }
        EXPECT_FALSE(dialog->IsShown()) << m_trace << ": Escape left it open (the keyboard was on "
                                         << (focusBefore && focusBefore->GetClassInfo()
                                                 ? wxString(focusBefore->GetClassInfo()->GetClassName()).utf8_string()
                                                 : std::string("no window"))
                                         << ")";
      }
      listMayBeOpen = key.code == -1 || key.code == ' ';
      if (!dialog->IsShown()) break;
      wxWindow* focus = KeyboardControl(dialog);
      if (focus && wxGetTopLevelParent(focus) == dialog) {
        EXPECT_TRUE(focus->IsEnabled() && focus->IsShownOnScreen())
            << m_trace << ": the keyboard is on a control that is disabled or hidden";
      } else {
        EXPECT_TRUE(focus && wxGetTopLevelParent(focus) == dialog)
            << m_trace << ": the keyboard left the dialog for "
            << (!focus ? std::string("no window")
                       : std::string(wxString(focus->GetClassInfo()->GetClassName()).utf8_str()) + " of \"" +
                             std::string(wxGetTopLevelParent(focus) ? wxGetTopLevelParent(focus)->GetLabel().utf8_str().data() : "") + "\"");
      }
    }
    return Closed(dialog);
  }

private:
  std::vector<SKey> m_keys;
  std::mt19937& m_rng;
};

// The dialog of a draw with a value typed into each of its text fields
// (clicked, its text taken away with Backspace, the value typed), then a
// click on OK. What any dialog it opens in turn asks is cancelled.
class CTyper : public CDrawHook {
public:
  CTyper(std::mt19937& rng, std::string& trace) : CDrawHook(trace, true), m_rng(rng) {}
  // The values that stood in their fields as typed, when OK closed the
  // dialog.
  std::vector<std::string> taken;

private:
  static void Fields(wxWindow* window, std::vector<wxTextCtrl*>& found) {
    const wxWindowList& children = window->GetChildren();
    for (auto it = children.begin(); it != children.end(); ++it) {
      wxWindow* child = *it;
      if (child->IsTopLevel() || !child->IsShownOnScreen() || !child->IsEnabled()) continue;
      // A field with a Browse button beside it names a folder or file: the
      // user browses to one rather than types a word there.
      auto next = it;
      ++next;
      const bool browsed = next != children.end() && dynamic_cast<wxButton*>(*next) &&
                           (*next)->GetLabel().StartsWith("Browse");
      if (auto* edit = dynamic_cast<wxTextCtrl*>(child); edit && edit->IsEditable() && !browsed) found.push_back(edit);
      Fields(child, found);
    }
  }

  // A value no row or setting holds yet: a letter, then letters and digits;
  // or, for a field that takes numbers only, a number.
  std::string Value(bool number) {
    std::string value;
    if (number) return std::to_string(std::uniform_int_distribution<int>(1, 99)(m_rng));
    value += static_cast<char>('a' + std::uniform_int_distribution<int>(0, 25)(m_rng));
    const int length = std::uniform_int_distribution<int>(3, 7)(m_rng);
    for (int i = 0; i < length; ++i) {
      const int c = std::uniform_int_distribution<int>(0, 35)(m_rng);
      value += static_cast<char>(c < 26 ? 'a' + c : '0' + c - 26);
    }
    return value;
  }

  // Types the value over the field's text; whether it stands there as typed.
  static bool TypeInto(wxUIActionSimulator& input, wxTextCtrl* edit, const std::string& value) {
    ZQTypeInto(input, edit, value);
    return std::string(edit->GetValue().utf8_str()) == value;
  }

  int Play(wxDialog* dialog) override {
    wxUIActionSimulator input;
    ShowWithTheKeyboard(dialog);
    std::vector<wxTextCtrl*> fields;
    Fields(dialog, fields);
    std::vector<std::string> typed;
    for (wxTextCtrl* edit : fields) {
      if (!dialog->IsShown()) break;
      std::string value = Value(false);
      if (TypeInto(input, edit, value)) {
        typed.push_back(value);
        m_trace += " \"" + value + "\"";
        continue;
      }
      // A field of numbers: a number, which other rows may hold too.
      value = Value(true);
      m_trace += TypeInto(input, edit, value) ? " " + value : " (a field holds \"" + std::string(edit->GetValue().utf8_str()) + "\")";
    }
    wxWindow* ok = dialog->FindWindow(wxID_OK);
    if (fields.empty()) m_trace += " (no text field)";
    if (ok && ok->IsEnabled() && dialog->IsShown()) {
      const wxRect r = ok->GetScreenRect();
      ZQClickAt(input, r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
      ZQPump(6);
      // Played inside the hook, the dialog is not modal yet: OK that takes
      // it sets its return code and leaves the closing to the modal loop.
      if (dialog->GetReturnCode() == wxID_OK) {
        taken = typed;
        m_trace += " OK";
        dialog->Hide();
      } else {
        m_trace += " (OK refused it: " + ZQTestPrompt().ShownTexts() + ")";
      }
    } else if (dialog->IsShown()) {
      m_trace += " (OK is not there to take it)";
    }
    return Closed(dialog);
  }

  std::mt19937& m_rng;
};

// Whether a cell of the job database holds exactly the text.
bool DatabaseHolds(const std::string& path, const std::string& text) {
  CZQSqliteDb db(path, true);
  for (const auto& table : db.Rows("SELECT name FROM sqlite_master WHERE type = 'table'"))
    for (const auto& row : db.Rows("SELECT * FROM [" + table[0] + "]"))
      for (const std::string& value : row)
        if (value == text) return true;
  return false;
}

// Whether an entry of the profile file holds exactly the text.
bool ProfileHolds(const std::string& text) {
  std::ifstream in(theApp.GetProfile().GetPath());
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t equals = line.find('=');
    if (equals != std::string::npos && line.substr(equals + 1) == text) return true;
  }
  return false;
}

uint64_t Seed() {
  const char* seed = std::getenv("ZQ_RANDOM_SEED");
  return seed && *seed ? std::stoull(seed) : 7;
}

int Draws() {
  const char* draws = std::getenv("ZQ_RANDOM_DRAWS");
  return draws && *draws ? std::stoi(draws) : 12;
}

TEST_F(RandomKeys, DialogsOfTheMenusTakeTheirKeys) {
  ASSERT_TRUE(m_wm.Running());
  std::mt19937 rng(static_cast<std::mt19937::result_type>(Seed()));
  for (int draw = 0; draw < Draws() && !HasFailure(); ++draw) {
    const SCommand& command = kCommands[std::uniform_int_distribution<size_t>(0, std::size(kCommands) - 1)(rng)];
    std::string trace = "seed " + std::to_string(Seed()) + " draw " + std::to_string(draw + 1) + ": " + command.name;
    {
      CPlayer player(DrawKeys(rng), rng, trace);
      Run(command.id);
      if (player.dialogs == 0) trace += " (no dialog)";
    }
    std::printf("%s\n", trace.c_str());
    // The window still answers: its document shows a job and takes the next command.
    ZQPump(3);
    EXPECT_TRUE(m_frame->IsShown()) << trace;
    EXPECT_TRUE(m_doc->IsJobOpen() || m_doc->GetOpenJobID() != 0) << trace << ": the window shows no job";
  }
}

}  // namespace

namespace {

// The dialogs that store what is typed into them: the job and version
// dialogs in the job database, the preferences in the profile.
const SCommand kTypedCommands[] = {
    {"New Version", ZQCmd::NewVersion},
    {"Preferences", ZQCmd::Preferences},
};

TEST_F(RandomKeys, ATypedEntryIsWhatTheDialogReturns) {
  ASSERT_TRUE(m_wm.Running());
  std::mt19937 rng(static_cast<std::mt19937::result_type>(Seed()));
  // A typed draw fills every field of its dialog: a third of the draws of
  // the keys, and a few at least.
  const int draws = std::max(6, Draws() / 3);
  for (int draw = 0; draw < draws && !HasFailure(); ++draw) {
    const SCommand& command = kTypedCommands[std::uniform_int_distribution<size_t>(0, std::size(kTypedCommands) - 1)(rng)];
    std::string trace = "seed " + std::to_string(Seed()) + " typed draw " + std::to_string(draw + 1) + ": " + command.name;
    std::vector<std::string> taken;
    int nested = 0;
    {
      CTyper typer(rng, trace);
      Run(command.id);
      taken = typer.taken;
      nested = typer.nested;
      if (typer.dialogs == 0) trace += " (no dialog)";
    }
    std::printf("%s\n", trace.c_str());
    ZQPump(3);
    // Taken with OK and nothing more asked: each value is stored as typed.
    if (nested == 0)
      for (const std::string& value : taken) {
        EXPECT_TRUE(DatabaseHolds(m_fixture.Path(), value) || ProfileHolds(value))
            << trace << ": \"" << value << "\" typed is neither in the job database nor in the profile";
      }
    EXPECT_TRUE(m_frame->IsShown()) << trace;
  }
}

}  // namespace
