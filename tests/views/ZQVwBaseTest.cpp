/*
 * Tests the common view base and the form view built on it: help contexts, context menus,
 * off-screen creation, and when a form checks an edited control. A control's message goes through
 * OnControlCommand or OnControlNotify to EditDone, and a refusal sends the focus back to that
 * control. ScriptedForm accepts or refuses on demand, while the fake window records focus and
 * enable calls. Edit permission is a separate flag: EnableForEdit asks once, and a refusal after a
 * command clears it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/ZQConfigApp.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/jobmodel/ZQTestNodeDoc.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/views/ZQFakeViewWindow.h"
#include "views/ZQVwBaseForm.h"

namespace {

// Menu id 0 stands for no context menu: GetContextMenu() then returns an empty list.
class NoMenuView : public CZQVwBase {
public:
  NoMenuView() : CZQVwBase(145) {}
  unsigned GetContextMenuID() const override { return 0; }
};

// A form whose EditDone answers from a script and records its calls.
class ScriptedForm : public CZQVwBaseForm {
public:
  ScriptedForm() : CZQVwBaseForm(155) {}
  bool EditDone(unsigned controlId) override {
    calls.push_back(controlId);
    // Runs while the form is still inside its check, so a test can send it further messages at
    // that moment.
    if (during) during();
    return accept;
  }
  std::vector<unsigned> calls;
  bool accept = true;
  std::function<void()> during;
};

}  // namespace

TEST(VwBase, HelpContextIsTemplatePlusBase) {
  CZQVwBase view(145);
  EXPECT_EQ(view.GetHelpID(), 0x20000u + 145);
  EXPECT_TRUE(view.CanClose());
  EXPECT_EQ(view.GetTemplateId(), 145u);
}

TEST(VwBase, HelpCommandOpensHelpAtTheViewsContext) {
  std::vector<uint32_t> shown;
  CZQVwBase::SetHelpSink([&](uint32_t context) { shown.push_back(context); });
  CZQVwBase view(145);
  EXPECT_TRUE(view.OnCommand(ZQCmd::HelpIndex));
  struct Own : CZQVwBase {
    Own() : CZQVwBase(101) {}
    uint32_t GetHelpID() const override { return 0x28002; }
  } own;
  own.OnCommand(ZQCmd::HelpIndex);
  EXPECT_EQ(shown, (std::vector<uint32_t>{0x20000 + 145, 0x28002}));
  // The sink belongs to the class, not to one view, and refers to the local vector. It must be
  // removed before the test returns, or a later help command would write to a dead object.
  CZQVwBase::SetHelpSink(nullptr);
}

TEST(VwBase, DefaultContextMenuIsTheDefaultPopup) {
  CZQVwBase view(145);
  std::vector<int> ids;
  for (const ZQMenuItem& item : view.GetContextMenu()) ids.push_back(item.id);
  EXPECT_EQ(ids, (std::vector<int>{ZQCmd::Copy, ZQCmd::Paste, ZQCmd::PasteSpecial, 0, ZQCmd::HelpIndex}));
  NoMenuView none;
  EXPECT_TRUE(none.GetContextMenu().empty());
}

// Windows sends -1, -1 when the keyboard opens the menu. A -1 in y alone is enough: {500, -1}
// gives the whole origin, not the mix 500, 400.
TEST(VwBase, KeyboardContextMenuOpensAtTheClientOrigin) {
  const ZQPoint origin{300, 400};
  EXPECT_EQ(CZQVwBase::ContextMenuPoint({-1, -1}, origin), origin);
  EXPECT_EQ(CZQVwBase::ContextMenuPoint({500, -1}, origin), origin);
  EXPECT_EQ(CZQVwBase::ContextMenuPoint({500, 600}, origin), (ZQPoint{500, 600}));
}

TEST(VwBase, OffScreenCreationRunsTheInitialUpdateOnce) {
  struct Counting : CZQVwBase {
    Counting() : CZQVwBase(101) {}
    void OnInitialUpdate() override { ++updates; }
    int updates = 0;
  } view;
  EXPECT_TRUE(view.CreateOffScreen(nullptr));
  EXPECT_EQ(view.updates, 1);
  EXPECT_TRUE(view.IsPlaced());
  // Made after the first creation, so the one assert counted belongs to the second call, which is
  // refused because the view is already placed.
  CZQExpectAsserts traps;
  EXPECT_FALSE(view.CreateOffScreen(nullptr));
  EXPECT_EQ(traps.Count(), 1);
  EXPECT_EQ(view.updates, 1);
}

// Only the ids 1001 to 1003 count as child controls. The window is declared before the form, so
// the form that uses it is destroyed first.
class VwBaseFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    window.children = {1001, 1002, 1003};
    form.AttachWindow(&window, nullptr);
  }
  CZQFakeViewWindow window;
  ScriptedForm form;
};

TEST_F(VwBaseFormTest, LeavingOrClickingAChildControlRunsTheCheck) {
  struct Case {
    unsigned id, code;
    bool runs;
  } cases[] = {
      {1001, ZQCtlNotify::Clicked, true},       {1001, ZQCtlNotify::ComboKillFocus, true},
      {1001, ZQCtlNotify::ListKillFocus, true}, {1001, ZQCtlNotify::EditKillFocus, true},
      {1001, 0x300, false},                     // an edit's text change
      {1001, 1, false},                          // a selection change
      {2000, ZQCtlNotify::EditKillFocus, false},  // not a child control
  };
  for (const Case& c : cases) {
    form.calls.clear();
    EXPECT_EQ(form.OnControlCommand(c.id, c.code), c.runs) << c.id << "/" << c.code;
    EXPECT_EQ(form.calls.size(), c.runs ? 1u : 0u);
  }
}

// Without the running flag, each nested message would call EditDone(), which calls during again,
// without end. The nested command returns false and the nested notification true, yet neither adds
// to calls.
TEST_F(VwBaseFormTest, RefusedValueGetsTheFocusBackWithoutASecondCheck) {
  form.accept = false;
  // The refocus moves the focus off another control: no second check.
  form.during = [this] {
    EXPECT_TRUE(form.IsEditCheckRunning());
    EXPECT_FALSE(form.OnControlCommand(1002, ZQCtlNotify::EditKillFocus));
    EXPECT_TRUE(form.OnControlNotify(1003, ZQCtlNotify::KillFocus));
  };
  form.EnableForEdit();
  ASSERT_TRUE(form.IsEditPermissionAsked());
  EXPECT_TRUE(form.OnControlCommand(1001, ZQCtlNotify::EditKillFocus));
  EXPECT_EQ(form.calls, (std::vector<unsigned>{1001}));
  EXPECT_EQ(window.focused, (std::vector<int>{1001}));
  EXPECT_FALSE(form.IsEditCheckRunning());
  // A refusal after a control's command lets the form ask again.
  EXPECT_FALSE(form.IsEditPermissionAsked());
}

TEST_F(VwBaseFormTest, OnlyTheFocusLossNotificationRunsTheCheck) {
  EXPECT_FALSE(form.OnControlNotify(1001, -12));  // e.g. a date picker's change
  EXPECT_TRUE(form.calls.empty());
  EXPECT_FALSE(form.OnControlNotify(2000, ZQCtlNotify::KillFocus));
  EXPECT_TRUE(form.calls.empty());
  form.accept = false;
  form.EnableForEdit();
  EXPECT_TRUE(form.OnControlNotify(1002, ZQCtlNotify::KillFocus));
  EXPECT_EQ(form.calls, (std::vector<unsigned>{1002}));
  EXPECT_EQ(window.focused, (std::vector<int>{1002}));
  // A refused notification keeps the permission answer.
  EXPECT_TRUE(form.IsEditPermissionAsked());
}

// The form does not notice a change of doc.editable by itself: the second EnableForEdit() does
// nothing, and the new answer reaches the window only after the refused click has cleared the
// flag.
TEST_F(VwBaseFormTest, EditPermissionIsAskedOnce) {
  CZQTestNodeDoc doc;
  doc.editable = false;
  form.EnableForEdit();
  form.EnableForEdit();
  EXPECT_EQ(window.enableCalls, (std::vector<bool>{false}));
  doc.editable = true;
  // A refused edit clears the flag: the next click asks again.
  form.accept = false;
  form.OnControlCommand(1001, ZQCtlNotify::Clicked);
  form.EnableForEdit();
  EXPECT_EQ(window.enableCalls, (std::vector<bool>{false, true}));
}

// With no document to ask, the answer counts as no, and the window is still told so once.
TEST_F(VwBaseFormTest, WithoutDocumentTheFormStaysDisabled) {
  form.EnableForEdit();
  EXPECT_EQ(window.enableCalls, (std::vector<bool>{false}));
}

// The first two numbers of a table row pass through unchanged, -1 included; the third is a control
// id and is replaced by that control's text. The base form has no lines and answers index 0 with
// an empty one.
TEST_F(VwBaseFormTest, PrintLinesReadTheControlsOfTheTable) {
  static const FormPrintRow rows[] = {{600, 601, 1001}, {-1, 602, 1002}};
  window.texts = {{1001, "Yes"}, {1002, "12"}};
  EXPECT_EQ(form.PrintLineOf(rows, 2, 0), (FormPrintLine{600, 601, "Yes"}));
  EXPECT_EQ(form.PrintLineOf(rows, 2, 1), (FormPrintLine{-1, 602, "12"}));
  CZQVwBaseForm base(155);
  EXPECT_EQ(base.GetPrintLineCount(), 0);
  EXPECT_EQ(base.GetPrintLine(0), (FormPrintLine{0, 0, ""}));
}

TEST_F(VwBaseFormTest, SuspendedEditsAreAFlagTheFormsRead) {
  EXPECT_FALSE(form.AreEditsSuspended());
  form.SetEditsSuspended(true);
  EXPECT_TRUE(form.AreEditsSuspended());
}
