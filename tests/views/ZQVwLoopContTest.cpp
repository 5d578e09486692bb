/*
 * Checks the edit form of a loop controller, and the count form of the remote annunciators,
 * against a sample job in a database. Plain SQL plays the part of other programs, Make opens a
 * form through the node view table, and the tests then type, pick or load through the form's own
 * calls. EditDone validates and stores, so its result is read together with the table rows, the
 * node's number, the document's updates and the prompts. A refused or suspended edit must leave
 * the rows and the node as they were.
 */
#include <gtest/gtest.h>

#include "jobmodel/ZQNodeCpu.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "tests/views/ZQFakeViewWindow.h"
#include "tests/views/ZQFormTestEnv.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVw640RemoteAnnun.h"
#include "views/ZQVwFormAsList.h"
#include "views/ZQVwLoopCont.h"

namespace {

using L = CZQVwLoopCont;
using R = CZQVw640RemoteAnnun;

std::vector<std::string> Texts(const std::vector<SZQListEntry>& entries) {
  std::vector<std::string> texts;
  for (const SZQListEntry& entry : entries) texts.push_back(entry.text);
  return texts;
}

// The table hands out a base pointer, so the cast checks that the node gets the form the test asks
// for. Ownership then moves from view to owned, with release first so that the form never has two
// owners.
template <class Form>
std::unique_ptr<Form> Make(CZQNodeBase& node) {
  std::unique_ptr<CZQVwBase> view = ZQFindNodeView(node)->make(node);
  auto* form = dynamic_cast<Form*>(view.get());
  EXPECT_NE(form, nullptr);
  view.release();
  std::unique_ptr<Form> owned(form);
  owned->CreateOffScreen(&node);
  return owned;
}

}  // namespace

// Sample job 1 with CPUs 0, 1 and 2 and a fourth at CPU 5; CPU 2 becomes
// an AP loop controller with loop 2 and its circuits.
class VwLoopContTest : public ::testing::Test {
protected:
  // CPU 5 takes a number out of the middle of the free ones. Loop 2 gives the controller a row in
  // a second table, which a renumbering has to carry along.
  void SetUp() override {
    env.Exec("UPDATE CPUConfig SET CPUType = 3, Tag = 'East Riser' WHERE JobID = 1 AND CPUNo = 2");
    env.Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, 5, 4, 'West Riser')");
    env.Exec("UPDATE LoopConfig SET CPUNo = 2 WHERE JobID = 1 AND LoopNo = 2");
  }
  // One line per CPU as number, type and tag, such as 2:3:East Riser. COALESCE turns a missing row
  // into an empty string, which is skipped; numbers above 8 are not read.
  std::vector<std::string> CPUs() {
    std::vector<std::string> rows;
    for (int n = 0; n < 9; ++n) {
      const std::string tag = env.Text("SELECT COALESCE((SELECT CPUNo || ':' || CPUType || ':' || Tag FROM CPUConfig "
                                       "WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = " +
                                       std::to_string(n) + "), '')");
      if (!tag.empty()) rows.push_back(tag);
    }
    return rows;
  }
  long long LoopCPU(int loop) {
    return env.Value("SELECT CPUNo FROM LoopConfig WHERE JobID = 1 AND LoopNo = " + std::to_string(loop));
  }

  CZQFormTestEnv env;
  CZQNodeLoopCont node{2, false};
  const std::vector<std::string> kStart = {"0:8:Main Panel", "1:19:Lobby Annunciator", "2:3:East Riser",
                                           "5:4:West Riser"};
};

TEST_F(VwLoopContTest, TheFormShowsTypeTagAndTheFreeNodeNumbers) {
  EXPECT_EQ(ZQFindNodeView(node)->shape, EZQViewShape::Form);
  auto form = Make<L>(node);
  EXPECT_EQ(form->GetCPUNo(), 2);
  EXPECT_EQ(form->GetControlText(L::IDC_TYPE), "AP Loop Controller");
  EXPECT_EQ(form->GetControlText(L::IDC_TAG), "East Riser");
  EXPECT_EQ(form->GetTextLimit(L::IDC_TAG), 20);
  // The free numbers of the internal bus with its own, in order.
  EXPECT_EQ(Texts(form->GetListEntries(L::IDC_NODENO)), (std::vector<std::string>{"02", "03", "04", "06", "07"}));
  // CPUs 0, 1 and 5 belong to others and are not offered. Number 2 is in use too, but by this
  // controller, so it must be listed to be selected.
  EXPECT_EQ(form->GetSelectedCode(L::IDC_NODENO), 2);
  ASSERT_EQ(form->GetPrintLineCount(), 3);
  EXPECT_EQ(form->GetPrintLine(0), (FormPrintLine{3059, 3060, "AP Loop Controller"}));
  EXPECT_EQ(form->GetPrintLine(1), (FormPrintLine{-1, 3061, "02"}));
  EXPECT_EQ(form->GetPrintLine(2), (FormPrintLine{-1, 3062, "East Riser"}));
  EXPECT_TRUE(env.prompt.GetShown().empty());
}

// Another program deleted the CPU, or gave it a type the reference lacks,
// after this program's tree was made: the form opens empty, without a trap
// and without writing.
TEST_F(VwLoopContTest, ACpuAnotherProgramDeletedOrRetypedShowsEmpty) {
  // The retyping comes first because it needs the row; after the delete its UPDATE would match
  // nothing.
  for (const char* change : {"UPDATE CPUConfig SET CPUType = 200 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 2",
                             "DELETE FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 2"}) {
    SCOPED_TRACE(change);
    env.Exec(change);
    // Read after the change and before the form is made, so an equal list at the end means that
    // opening the form wrote nothing.
    const std::vector<std::string> cpus = CPUs();
    auto form = Make<L>(node);
    EXPECT_EQ(form->GetControlText(L::IDC_TYPE), "");
    EXPECT_EQ(form->GetControlText(L::IDC_TAG), "");
    EXPECT_EQ(CPUs(), cpus);
  }
}

// The form was shown, then another program renumbered or deleted the
// controller: the user's store fails, says that the settings are missing,
// and writes nothing.
TEST_F(VwLoopContTest, AStoreAfterAnotherProgramMovedTheCpuFailsAndSaysSo) {
  for (const char* change : {"UPDATE CPUConfig SET CPUNo = 3 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 2",
                             "DELETE FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 2"}) {
    SCOPED_TRACE(change);
    env.prompt.Clear();
    auto form = Make<L>(node);
    env.Exec(change);
    const std::vector<std::string> cpus = CPUs();
    // A changed tag gives the store something to write; an unchanged one would end in success
    // without a write.
    form->SetControlText(L::IDC_TAG, "North Riser");
    EXPECT_FALSE(form->EditDone(L::IDC_TAG));
    ASSERT_EQ(env.prompt.GetShown().size(), 1u);
    EXPECT_NE(env.prompt.GetShown()[0].text.find("The settings of the loop controller are missing."), std::string::npos);
    // The failed store must neither touch the row that moved to CPU 3 nor create a new one for the
    // deleted CPU.
    EXPECT_EQ(CPUs(), cpus);
    // The controller back at its number for the next case.
    env.Exec("UPDATE CPUConfig SET CPUNo = 2 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 3");
  }
}

TEST_F(VwLoopContTest, ANewNodeNumberMovesTheControllerWithItsLoops) {
  auto form = Make<L>(node);
  ASSERT_TRUE(form->SelectCode(L::IDC_NODENO, 4));
  EXPECT_TRUE(form->EditDone(L::IDC_NODENO));
  EXPECT_EQ(CPUs(), (std::vector<std::string>{"0:8:Main Panel", "1:19:Lobby Annunciator", "4:3:East Riser",
                                              "5:4:West Riser"}));
  // Its loop goes with it; the other loops stay.
  EXPECT_EQ(LoopCPU(2), 4);
  EXPECT_EQ(LoopCPU(1), 0);
  // The node and the form each hold the number and both have to follow the row; a later store
  // under the old number would find no controller.
  EXPECT_EQ(node.GetCPUNo(), 4);
  EXPECT_EQ(form->GetCPUNo(), 4);
  ASSERT_EQ(env.doc.updates.size(), 1u);
  EXPECT_EQ(env.doc.updates[0], (std::pair<long, CZQNodeBase*>{1, &node}));
  EXPECT_EQ(form->GetPrintLine(1), (FormPrintLine{-1, 3061, "04"}));
  // The refresh offers the numbers around the new one.
  form->OnUpdate(1);
  // The same list as before the move: 2 is free again, and 4 stays in as the controller's own
  // number.
  EXPECT_EQ(Texts(form->GetListEntries(L::IDC_NODENO)), (std::vector<std::string>{"02", "03", "04", "06", "07"}));
  EXPECT_EQ(form->GetSelectedCode(L::IDC_NODENO), 4);
  EXPECT_TRUE(env.prompt.GetShown().empty());
}

TEST_F(VwLoopContTest, OnlyAChangedTagOrNumberIsWritten) {
  struct Case {
    std::string tag;
    bool written;
  };
  // The comparison is exact: a change of case or a trailing space counts and is stored as typed.
  // An empty tag is allowed, and the last one has 20 characters, the most the field takes.
  for (const Case& c : {Case{"East Riser", false}, Case{"east riser", true}, Case{"East Riser ", true},
                        Case{"", true}, Case{"Twenty chars exactly", true}}) {
    SCOPED_TRACE(c.tag);
    env.Exec("UPDATE CPUConfig SET Tag = 'East Riser' WHERE JobID = 1 AND CPUNo = 2");
    env.doc.updates.clear();
    auto form = Make<L>(node);
    form->SetControlText(L::IDC_TAG, c.tag);
    EXPECT_TRUE(form->EditDone(L::IDC_TAG));
    EXPECT_EQ(env.Text("SELECT Tag FROM CPUConfig WHERE JobID = 1 AND CPUNo = 2"), c.written ? c.tag : "East Riser");
    EXPECT_EQ(env.doc.updates.size(), c.written ? 1u : 0u);
    EXPECT_EQ(form->GetPrintLine(2).value, c.tag);
  }
  EXPECT_TRUE(env.prompt.GetShown().empty());
}

TEST_F(VwLoopContTest, RefusedEditsChangeNothing) {
  // A tag over 20 characters; a number another CPU took meanwhile.
  {
    auto form = Make<L>(node);
    form->SetControlText(L::IDC_TAG, "Twenty-one characters");
    EXPECT_FALSE(form->EditDone(L::IDC_TAG));
    EXPECT_EQ(env.prompt.GetShown().back().text, "Please enter no more than 20 characters.");
  }
  {
    auto form = Make<L>(node);
    // Taken after the form filled its list, so the list still offers 4 and the store has to find
    // the clash itself.
    env.Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, 4, 2, 'Late')");
    ASSERT_TRUE(form->SelectCode(L::IDC_NODENO, 4));
    form->SetControlText(L::IDC_TAG, "Renamed");
    EXPECT_FALSE(form->EditDone(L::IDC_NODENO));
    // Two in total: the prompts are not cleared, so the tag message from the first block is still
    // among them.
    EXPECT_EQ(env.prompt.GetShown().size(), 2u);
    EXPECT_EQ(node.GetCPUNo(), 2);
    EXPECT_EQ(form->GetCPUNo(), 2);
    env.Exec("DELETE FROM CPUConfig WHERE JobID = 1 AND CPUNo = 4");
  }
  EXPECT_EQ(CPUs(), kStart);
  EXPECT_EQ(LoopCPU(2), 2);
  EXPECT_TRUE(env.doc.updates.empty());
}

// Tags the field does not take, as a file of another release may store
// them: longer than the field, or with a character the panel cannot show.
class VwLoopContStoredTagTest : public VwLoopContTest, public ::testing::WithParamInterface<const char*> {
protected:
  // The base runs first because it writes the plain tag that this statement replaces. The tag goes
  // in by SQL since the field would refuse it.
  void SetUp() override {
    VwLoopContTest::SetUp();
    env.Exec(std::string("UPDATE CPUConfig SET Tag = '") + GetParam() + "' WHERE JobID = 1 AND CPUNo = 2");
  }
  // The form the node table makes for the node, in its window and loaded.
  std::unique_ptr<L> Show() {
    auto form = Make<L>(node);
    form->AttachWindow(&window, &node);
    return form;
  }
  std::string Tag(int cpuNo) {
    return env.Text("SELECT Tag FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = " +
                    std::to_string(cpuNo));
  }

  CZQFakeViewWindow window;
};

// A stored tag is not held to the field's rules until the user changes it. Otherwise a renumbering
// would be blocked by a tag that nobody touched.
TEST_P(VwLoopContStoredTagTest, ANewNodeNumberIsStoredWhileTheUntouchedTagKeepsItsColumn) {
  const CZQVersionSnapshot version(env.fx.Path(), 1, 1), others(env.fx.Path(), 1, 1, true);
  auto form = Show();
  EXPECT_EQ(form->GetControlText(L::IDC_TAG), GetParam());
  // Nothing the user typed holds the job open.
  EXPECT_TRUE(form->CanClose());
  ASSERT_TRUE(form->SelectCode(L::IDC_NODENO, 4));
  EXPECT_TRUE(form->EditDone(L::IDC_NODENO));
  EXPECT_TRUE(env.prompt.GetShown().empty());
  EXPECT_EQ(Tag(4), GetParam());
  EXPECT_EQ(node.GetCPUNo(), 4);
  EXPECT_EQ(form->GetPrintLine(2).value, GetParam());
  // Only the rows of the controller changed, each by its number alone: the
  // controller's row and its loop's.
  const CZQVersionSnapshot after(env.fx.Path(), 1, 1);
  // The expected difference is worked out from the rows before the edit, with CPUNo 2 replaced by
  // 4, so a tag cut or altered on the way would make the lists differ.
  const std::vector<std::string> moved = ZQRenumberedRows(version, "CPUNo", 2, 4);
  EXPECT_EQ(version.Diff(after), moved);
  // An empty expected list would match a store that did nothing; this floor rules that out.
  EXPECT_GE(moved.size(), 4u);
  EXPECT_EQ(others.Diff(CZQVersionSnapshot(env.fx.Path(), 1, 1, true)), std::vector<std::string>{});
}

TEST_P(VwLoopContStoredTagTest, ATypedTagTheFieldDoesNotTakeIsRefusedAtTheField) {
  const CZQVersionSnapshot version(env.fx.Path(), 1, 1);
  struct Case {
    std::string typed;
    std::string message;
  };
  // The first text has 22 characters. The second has 13 and passes the length, so the arrow alone
  // gets it refused.
  for (const Case& c : {Case{"Twenty-two characters!", "Please enter no more than 20 characters."},
                        Case{"North \u2192 South", "The panel cannot show the character \"\u2192\" (U+2192)."}}) {
    SCOPED_TRACE(c.typed);
    env.prompt.Clear();
    auto form = Show();
    window.focused.clear();
    form->SetControlText(L::IDC_TAG, c.typed);
    ASSERT_TRUE(form->SelectCode(L::IDC_NODENO, 4));
    // The edit ends in the number field, but the tag is checked as well: the focus goes to the
    // tag, and the pick of 4 is not stored either.
    EXPECT_FALSE(form->EditDone(L::IDC_NODENO));
    ASSERT_EQ(env.prompt.GetShown().size(), 1u);
    EXPECT_EQ(env.prompt.GetShown()[0].text, c.message);
    EXPECT_EQ(window.focused, std::vector<int>{L::IDC_TAG});
    form->DetachWindow();
  }
  EXPECT_EQ(version.Diff(CZQVersionSnapshot(env.fx.Path(), 1, 1)), std::vector<std::string>{});
  EXPECT_EQ(node.GetCPUNo(), 2);
  EXPECT_TRUE(env.doc.updates.empty());
}

// The first tag breaks the length with 21 characters; the second has 18 and breaks only the
// character rule.
INSTANTIATE_TEST_SUITE_P(Tags, VwLoopContStoredTagTest,
                         ::testing::Values("Twenty-one characters", "East Riser \u2192 North"));

TEST_F(VwLoopContTest, SuspendedEditsStoreNothing) {
  auto form = Make<L>(node);
  form->SetEditsSuspended(true);
  form->SelectCode(L::IDC_NODENO, 6);
  form->SetControlText(L::IDC_TAG, "Stale");
  // Suspension is not a failure: EditDone reports success, although the number and the tag both
  // differ from the stored ones and stay unsaved.
  EXPECT_TRUE(form->EditDone(L::IDC_NODENO));
  EXPECT_EQ(CPUs(), kStart);
  EXPECT_EQ(LoopCPU(2), 2);
  EXPECT_EQ(node.GetCPUNo(), 2);
  EXPECT_TRUE(env.doc.updates.empty());
}

TEST_F(VwLoopContTest, ALockedOrWriteProtectedVersionDisablesTheForms) {
  env.Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, 33, 18, 'Remote')");
  struct Case {
    bool locked, writeProtected, enabled;
  };
  for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
    SCOPED_TRACE(std::to_string(c.locked) + std::to_string(c.writeProtected));
    env.doc.locked = c.locked;
    env.doc.writeProtected = c.writeProtected;
    CZQNode640LCDAnnun annun(33, false);
    L loopCont;
    R count;
    // Declared after the forms and so destroyed before them, which is why both forms are detached
    // at the end of the body.
    CZQFakeViewWindow loopWindow, countWindow;
    loopCont.AttachWindow(&loopWindow, &node);
    count.AttachWindow(&countWindow, &annun);
    loopCont.SetCPUNo(2);
    count.OnInitialUpdate();
    EXPECT_EQ(loopWindow.enabled, c.enabled);
    EXPECT_EQ(countWindow.enabled, c.enabled);
    // A window that was never told anything could pass by its starting value, so at least one call
    // is required.
    ASSERT_FALSE(loopWindow.enableCalls.empty());
    ASSERT_FALSE(countWindow.enableCalls.empty());
    loopCont.DetachWindow();
    count.DetachWindow();
  }
}

TEST_F(VwLoopContTest, TheComparedVersionPrintsItsOwnTypeAndTag) {
  // Job 1 version 2 holds the controller at CPU 2 under another tag.
  env.Exec("INSERT INTO JobVersions (JobID, VersionNo) VALUES (1, 2)");
  env.Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 2, 2, 4, 'Riser B')");
  auto form = Make<L>(node);
  // Version 2 holds type 4 at the same CPU number, so a line still saying AP Loop Controller or
  // East Riser would come from version 1.
  form->LoadData({1, 2});
  EXPECT_EQ(form->GetPrintLine(0).value, "KR Loop Controller");
  EXPECT_EQ(form->GetPrintLine(2).value, "Riser B");
  form->LoadData({1, 1});
  EXPECT_EQ(form->GetPrintLine(2).value, "East Riser");
}

// The remote annunciators of the 640 series: CPUs of type 18.
TEST(VwRemoteAnnunTest, TheFormCountsTheAnnunciatorsOfItsCPUType) {
  CZQFormTestEnv env;
  struct Case {
    int remotes;
    std::string count;
  };
  for (const Case& c : {Case{1, "1"}, Case{3, "3"}}) {
    SCOPED_TRACE(c.remotes);
    env.Exec("DELETE FROM CPUConfig WHERE JobID = 1 AND CPUType = 18");
    for (int n = 0; n < c.remotes; ++n)
      env.Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, " + std::to_string(33 + n) +
               ", 18, 'Remote')");
    CZQNode640LCDAnnun node(33, false);
    ASSERT_EQ(ZQFindNodeView(node)->shape, EZQViewShape::Form);
    auto form = Make<R>(node);
    // The count covers the version, not just this node: with 3 remotes the rows are CPUs 33, 34
    // and 35, while the node is CPU 33.
    EXPECT_EQ(form->GetCount(), c.remotes);
    EXPECT_FALSE(form->IsControlEnabled(R::IDC_COUNT));
    ASSERT_EQ(form->GetPrintLineCount(), 1);
    EXPECT_EQ(form->GetPrintLine(0), (FormPrintLine{-1, 3088, c.count}));
    // Nothing is stored from it.
    EXPECT_TRUE(form->EditDone(R::IDC_COUNT));
    EXPECT_TRUE(form->CanClose());
    EXPECT_EQ(form->GetHelpID(), 0x20000u + 1555u);
  }
  // No job: the count of no version.
  env.doc.open = {};
  CZQNode640LCDAnnun none(33, false);
  R form;
  form.SetNode(&none);
  // The last case left three rows of type 18 behind, so 0 comes from the empty version and not
  // from an empty table.
  form.LoadData({});
  EXPECT_EQ(form.GetCount(), 0);
  EXPECT_TRUE(env.prompt.GetShown().empty());
}
