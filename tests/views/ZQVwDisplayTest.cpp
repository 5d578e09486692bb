/*
 * Checks the display form and the form of the 640 series against a database that is set up anew
 * for a test. A typical test writes rows, makes a node, builds its form, puts text into controls
 * as a user would, and ends the edit with EditDone. The result is then read back in three places:
 * the form's printed lines, the database columns and the recorded prompts. Within a test the
 * database lives on, so cases run in a loop see what earlier cases stored, and their order can
 * matter.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <iterator>

#include "core/ZQConvert.h"
#include "jobmodel/ZQNodeCpu.h"
#include "structs/ZQDSUDisplayTexts.h"
#include "tests/views/ZQFakeViewWindow.h"
#include "tests/views/ZQFormTestEnv.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVw640Display.h"
#include "views/ZQVwDisplay.h"
#include "views/ZQVwFormAsList.h"

namespace {

using V = CZQVwDisplay;
using V6 = CZQVw640Display;

// Keeps the print order, so expected lists compare by position; for the main and annunciator forms
// the last value is the manual enable level.
std::vector<std::string> Values(const CZQVwBaseForm& form) {
  std::vector<std::string> values;
  for (int n = 0; n < form.GetPrintLineCount(); ++n) values.push_back(form.GetPrintLine(n).value);
  return values;
}

// The same name number can occur twice: 3046 to 3048 label the three lines of both messages, and
// the section number of a line tells the two apart.
std::vector<int> Names(const CZQVwBaseForm& form) {
  std::vector<int> names;
  for (int n = 0; n < form.GetPrintLineCount(); ++n) names.push_back(form.GetPrintLine(n).name);
  return names;
}

// Make hands this fixed moment to the form before loading, so sample texts of time formats do not
// change between runs.
constexpr std::time_t kClock = 1700000000;

// Works in local time, so expected texts are computed here rather than written out, and hold in
// any time zone. strftime returns the length written, which also sets the length of the string.
std::string Formatted(const char* format) {
  std::tm local{};
  const std::time_t at = kClock;
  localtime_r(&at, &local);
  char text[128];
  return std::string(text, std::strftime(text, sizeof text, format, &local));
}

// Cut at 20 and 40 this gives three lines: 18 characters and 2 blanks, 17 characters and 3 blanks,
// then the 5 of "Fire!", 45 in all. It is shorter than 60 on purpose, so that padding by a store
// would show.
const std::string kMessage45 = "Harbour View Tower  Level 2 east wing   Fire!";

}  // namespace

// Job 1 with the main display's CPU row and an SD annunciator at CPU 35.
class VwDisplayTest : public ::testing::Test {
protected:
  // Adds CPU rows for both nodes but a DisplayConfig row only for CPU 35; the tests count on env
  // to bring the one for CPU 8. The four flags (Printer, ReportFF, ManEnableMenu, IncrLampTest)
  // are opposite in the two CPU rows, so a form that loaded the wrong row would print the wrong
  // Yes and No.
  void SetUp() override {
    env.Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Printer, ReportFF, Tag, ManEnableMenu, "
             "IncrLampTest, Language) VALUES (1, 1, 8, 1, 1, 0, 'Main Display', 1, 0, 0)");
    env.Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Printer, ReportFF, Tag, ManEnableMenu, "
             "IncrLampTest, Language) VALUES (1, 1, 35, 19, 0, 1, 'Annun 35', 0, 1, 0)");
    // ALManualEnable is 1 here while ManEnableMenu is 0, so the form has to print "N/A" in spite
    // of a stored level. The level columns left out of this insert are expected to print as 0.
    env.Exec("INSERT INTO DisplayConfig (JobID, VersionNo, CPUNo, TimeFmt, SysNormalMsg, AfterHrsMsg, ALReports, "
             "ALManualEnable, ALAutoProgram) VALUES (1, 1, 35, 1, 'Lobby', 'Closed', 3, 1, 2)");
  }
  // The view of a node as the node table makes it, placed off screen.
  template <class Form>
  std::unique_ptr<Form> Make(CZQNodeBase& node) {
    // Ownership passes from the base pointer to the typed one: the cast comes first, then release,
    // and the same object is wrapped again at the end. SetClock has to come before LoadData,
    // because the load writes the time format samples. The form goes on using the node, as the
    // change of node number shows, so tests declare the node first and it outlives the form.
    std::unique_ptr<CZQVwBase> view = ZQFindNodeView(node)->make(node);
    view->CreateOffScreen(&node);
    auto* form = dynamic_cast<Form*>(view.get());
    EXPECT_NE(form, nullptr);
    view.release();
    form->SetClock(kClock);
    form->LoadData(node.GetJobInfo());
    return std::unique_ptr<Form>(form);
  }
  // Returns the column as text, so numbers are compared as "0" or "4". The version is not part of
  // the condition; the query relies on job 1 having a single row for the CPU.
  std::string Display(const char* column, int cpu = 8) {
    return env.Text(std::string("SELECT ") + column + " FROM DisplayConfig WHERE JobID = 1 AND CPUNo = " +
                    std::to_string(cpu));
  }
  // Same lookup as Display, but in CPUConfig, which holds the tag and the language rather than
  // messages, passcodes and levels.
  std::string Cpu(const char* column, int cpu = 8) {
    return env.Text(std::string("SELECT ") + column + " FROM CPUConfig WHERE JobID = 1 AND CPUNo = " +
                    std::to_string(cpu));
  }

  // GoogleTest makes a new fixture object for each test, so rows, prompts and document flags do
  // not leak from one test into the next.
  CZQFormTestEnv env;
};

TEST_F(VwDisplayTest, TheMainDisplayPrintsItsPasscodes) {
  CZQNodeMainDisplay node(false);
  EXPECT_EQ(ZQFindNodeView(node)->shape, EZQViewShape::Form);
  auto form = Make<V>(node);
  EXPECT_EQ(form->GetCPUNo(), 8);
  const std::vector<std::string> expected = {
      "Yes", "No", "No", "Yes", "1111", "2222", "3333", "Harbour View Tower", "", "", "After Hours Mode", "", "",
      "English", Formatted("%I:%M %p  %m/%d/%y"), "1", "2", "2", "3", "3", "2", "2", "3", "3", "3", "2"};
  EXPECT_EQ(Values(*form), expected);
  // There are 26 lines: 4 flags, 3 passcodes, 2 messages of 3 lines, language, time format, 10
  // levels and manual enable.
  const std::vector<int> names = {3063, 3064, 3065, 3066, 3051, 3052, 3053, 3046, 3047, 3048, 3046, 3047, 3048,
                                  3075, 3049, 520,  521,  522,  523,  524,  525,  526,  527,  528,  529,  619};
  EXPECT_EQ(Names(*form), names);
  EXPECT_EQ(form->GetPrintLine(4).section, 3050);
  EXPECT_EQ(form->GetPrintLine(7).section, 3044);
  EXPECT_EQ(form->GetPrintLine(10).section, 3045);
  EXPECT_TRUE(form->IsControlShown(V::IDC_PASSCODE1));
  EXPECT_FALSE(form->IsControlShown(V::IDC_NODENO));
  EXPECT_TRUE(env.prompt.GetShown().empty());
}

TEST_F(VwDisplayTest, AnAnnunciatorPrintsItsTagAndNodeNumber) {
  CZQNodeSDAnnun node(35, false);
  auto form = Make<V>(node);
  // One line fewer than the main display, 25, as tag and node number take the place of three
  // passcodes. Of the levels, the first (3) and the last (2) come from the inserted row, and the
  // eight between are unset.
  const std::vector<std::string> expected = {
      "No", "Yes", "Yes", "No", "Annun 35", "35", "Lobby", "", "", "Closed", "", "", "English",
      Formatted("%H:%M  %d/%m/%y"), "3", "0", "0", "0", "0", "0", "0", "0", "0", "2", "N/A"};
  EXPECT_EQ(Values(*form), expected);
  EXPECT_EQ(form->GetPrintLine(4).section, 3069);
  EXPECT_FALSE(form->IsControlShown(V::IDC_PASSCODE1));
  EXPECT_TRUE(form->IsControlShown(V::IDC_TAG));
  // Free numbers of the external bus, then its own.
  const std::vector<SZQListEntry>& numbers = form->GetListEntries(V::IDC_NODENO);
  // Number 35 is in use by this node, so it is not among the free ones: the third entry is 36, not
  // 35. It is added at the end so that the list can still show the current number. The assertion
  // on the size stops the test before an entry is read that does not exist.
  ASSERT_EQ(numbers.size(), 30u);
  EXPECT_EQ(numbers.front(), (SZQListEntry{"33", 33}));
  EXPECT_EQ(numbers[2], (SZQListEntry{"36", 36}));
  EXPECT_EQ(numbers.back(), (SZQListEntry{"35", 35}));
}

// Another program deleted the annunciator after this program's tree was
// made: the form opens empty, without a trap and without writing.
TEST_F(VwDisplayTest, AnAnnunciatorAnotherProgramDeletedShowsEmpty) {
  env.Exec("DELETE FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 35");
  // Folds all display rows of the job into one text, so a single comparison after the load shows a
  // row that was added, removed or given another message.
  const std::string rows = env.Text("SELECT GROUP_CONCAT(CPUNo || ':' || SysNormalMsg) FROM DisplayConfig WHERE JobID = 1");
  // The counter belongs to the global application object, so it is compared with its value before
  // the load, not with zero.
  const int asserts = theApp.GetAssertCount();
  CZQNodeSDAnnun node(35, false);
  auto form = Make<V>(node);
  EXPECT_EQ(form->GetControlText(V::IDC_TAG), "");
  EXPECT_EQ(theApp.GetAssertCount(), asserts);
  EXPECT_TRUE(env.prompt.GetShown().empty());
  EXPECT_EQ(env.Text("SELECT GROUP_CONCAT(CPUNo || ':' || SysNormalMsg) FROM DisplayConfig WHERE JobID = 1"), rows);
  // Loading must not bring the deleted CPU row back either.
  EXPECT_EQ(env.Text("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 1 AND CPUNo = 35"), "0");
}

TEST_F(VwDisplayTest, ManualEnableFollowsItsMenuBox) {
  CZQNodeMainDisplay node(false);
  auto form = Make<V>(node);
  // SetCheck only changes the box; the handler has to be called as well for the level to follow.
  // Switching the box off and on again must bring back level 2, so the level is not lost while
  // "N/A" is shown.
  form->SetCheck(V::IDC_MANENABLE_MENU, false);
  form->OnManualEnableMenu();
  EXPECT_EQ(Values(*form).back(), "N/A");
  EXPECT_FALSE(form->IsControlEnabled(V::IDC_MANENABLE_SPIN));
  form->SetCheck(V::IDC_MANENABLE_MENU, true);
  form->OnManualEnableMenu();
  EXPECT_EQ(Values(*form).back(), "2");
}

TEST_F(VwDisplayTest, MessagesLoadAsLinesOfTwentyAndStoreAsSixty) {
  ASSERT_EQ(kMessage45.size(), 45u);
  env.Exec("UPDATE DisplayConfig SET SysNormalMsg = '" + kMessage45 + "' WHERE JobID = 1 AND CPUNo = 8");
  CZQNodeMainDisplay node(false);
  auto form = Make<V>(node);
  // The blanks that fill a line to 20 places are dropped in the control, so the first line shows
  // 18 characters, not 20.
  EXPECT_EQ(form->GetControlText(V::IDC_NORMAL1), "Harbour View Tower");
  EXPECT_EQ(form->GetControlText(V::IDC_NORMAL2), "Level 2 east wing");
  EXPECT_EQ(form->GetControlText(V::IDC_NORMAL3), "Fire!");
  form->SetControlText(V::IDC_AFTERHRS2, "Call 555");
  EXPECT_TRUE(form->EditDone(V::IDC_AFTERHRS2));
  // The message the user did not touch keeps its stored text: the panel's
  // message pool carries it as it stands, blanks and all.
  EXPECT_EQ(Display("SysNormalMsg"), kMessage45);
  EXPECT_EQ(Display("AfterHrsMsg"), std::string("After Hours Mode    ") + "Call 555" + std::string(12, ' ') +
                                        std::string(20, ' '));
  EXPECT_EQ(env.doc.updates.back().first, 1);
  EXPECT_EQ(env.doc.modified, false);
}

// Message lines count the characters the panel shows: an accented line keeps
// its 20 places in the stored 60-character message, reloads as it was typed,
// and reaches the panel's banner at its place; a longer line, or one with a
// character the panel cannot show, is refused and changes nothing.
TEST_F(VwDisplayTest, MessageLinesCountCharactersUpToThePanelsBanner) {
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  const std::string e = "\xC3\xA9";  // one character, two bytes
  // The count is given by hand and not taken from the size of the text, since the two differ: "20
  // accented" is 40 bytes. It sets the padding, and zero doubles as the mark of a refused line.
  struct Case {
    const char* name;
    std::string line;
    size_t chars;  // 0: refused
    std::string message;
  } cases[] = {
      {"19 accented", repeat(e, 19), 19, ""},
      {"20 accented", repeat(e, 20), 20, ""},
      {"21 accented", repeat(e, 21), 0, "Please enter no more than 20 characters."},
      {"22 bytes, 20 characters", "Acc\xC3\xA8s Nord B\xC3\xA2timent!", 20, ""},
      {"21 plain", std::string(21, 'x'), 0, "Please enter no more than 20 characters."},
      {"not on the panel", "Zone \xCE\xA9", 0, "The panel cannot show the character \"\xCE\xA9\" (U+03A9)."},
  };
  const std::string line1 = "Harbour View Tower  ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    env.prompt.Clear();
    // Read again for each case, because an accepted case changes the row: "21 accented" must leave
    // the text that "20 accented" stored.
    const std::string before = Display("SysNormalMsg");
    const std::string other = Display("SysNormalMsg", 35);
    CZQNodeMainDisplay node(false);
    auto form = Make<V>(node);
    form->SetControlText(V::IDC_NORMAL2, c.line);
    EXPECT_EQ(form->EditDone(V::IDC_NORMAL2), c.chars != 0);
    EXPECT_EQ(Display("SysNormalMsg", 35), other);  // only the chosen display's row
    if (c.chars == 0) {
      EXPECT_EQ(Display("SysNormalMsg"), before);
      ASSERT_EQ(env.prompt.GetShown().size(), 1u);
      EXPECT_EQ(env.prompt.GetShown()[0].text, c.message);
      continue;
    }
    // The padding goes by characters. With 19 accented letters one blank is added, although the
    // line already has 38 bytes; the whole message is 60 characters but 79 bytes.
    const std::string stored = line1 + c.line + std::string(20 - c.chars, ' ') + std::string(20, ' ');
    EXPECT_EQ(Display("SysNormalMsg"), stored);
    EXPECT_EQ(ZQCharCount(stored), 60u);
    // Loaded again, each line is where it was typed.
    auto again = Make<V>(node);
    EXPECT_EQ(again->GetControlText(V::IDC_NORMAL1), "Harbour View Tower");
    EXPECT_EQ(again->GetControlText(V::IDC_NORMAL2), c.line);
    EXPECT_EQ(again->GetControlText(V::IDC_NORMAL3), "");
    // The panel's 60-character banner holds line 2 from its 21st byte.
    CZQDSUSysNormalMsg banner(1, 1, 2, 0);
    banner.BuildData();
    const uint8_t* image = banner.GetImage();
    std::string expected;
    ASSERT_TRUE(ZQToCP1252(c.line + std::string(20 - c.chars, ' '), expected));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image), 20), line1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image) + 20, 20), expected);
    // Takes 21 bytes to include the zero that ends the banner after its 60 characters. The zero is
    // appended as a char, since a string literal would end at it and add nothing.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image) + 40, 21), std::string(20, ' ') + '\0');
  }
}

TEST_F(VwDisplayTest, PasscodesAreDigitsZeroToThree) {
  struct Case {
    std::string passcode;
    bool stored;
  };
  // "1234" fails on its 4 alone, and "3" shows that a single digit is enough. The accepted cases
  // come first, so the refused ones must leave "3" in the column.
  for (const Case& c : {Case{"0123", true}, Case{"3", true}, Case{"1234", false}, Case{"", false},
                        Case{"12a", false}}) {
    SCOPED_TRACE(c.passcode);
    env.prompt.Clear();
    const std::string before = Display("PassCode2");
    CZQNodeMainDisplay node(false);
    auto form = Make<V>(node);
    form->SetControlText(V::IDC_PASSCODE2, c.passcode);
    EXPECT_EQ(form->EditDone(V::IDC_PASSCODE2), c.stored);
    EXPECT_EQ(Display("PassCode2"), c.stored ? c.passcode : before);
    EXPECT_EQ(env.prompt.WasShown(1326), !c.stored);
    if (!c.stored) {
      // A refused edit leaves the document marked as modified, whereas the message test expects
      // the mark to be off after an edit was stored.
      EXPECT_EQ(env.doc.modified, true);
    }
  }
}

TEST_F(VwDisplayTest, AnEmptyPasscodeKeepsTheJobOpen) {
  CZQNodeMainDisplay node(false);
  auto form = Make<V>(node);
  EXPECT_TRUE(form->CanClose());
  // No EditDone is called: CanClose has to look at the controls itself. The third passcode is
  // emptied to show that the check goes beyond the first.
  form->SetControlText(V::IDC_PASSCODE3, "");
  EXPECT_FALSE(form->CanClose());
  EXPECT_TRUE(env.prompt.WasShown(1328));
  // An annunciator has no passcodes.
  CZQNodeSDAnnun annun(35, false);
  auto other = Make<V>(annun);
  EXPECT_TRUE(other->CanClose());
}

// The levels are those of the panel's table, 0 to 4: the edge values are
// stored, one beyond either end is refused with the range named.
TEST_F(VwDisplayTest, AccessLevelsAreZeroToFour) {
  struct Case {
    const char* typed;
    const char* stored;  // the column after the edit
  } cases[] = {{"4", "4"}, {"0", "0"}, {"5", "0"}, {"-1", "0"}};
  // The order counts: "0" is stored by the second case and is what "5" and "-1" must leave behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    env.prompt.Clear();
    CZQNodeMainDisplay node(false);
    auto form = Make<V>(node);
    EXPECT_EQ(form->GetSpinRange(V::kLevelSpins[4]), (std::pair<int, int>{0, 4}));
    form->SetControlText(1055, c.typed);
    // A case is refused when the column does not end up as typed, so the table needs no separate
    // mark for it.
    const bool refused = std::string(c.typed) != c.stored;
    EXPECT_EQ(form->EditDone(1055), !refused);
    EXPECT_EQ(Display("ALWalkTest"), c.stored);
    EXPECT_EQ(env.prompt.GetShown().size(), refused ? 1u : 0u);
    if (refused) {
      EXPECT_EQ(env.prompt.GetShown()[0].text, "Please enter an integer between 0 and 4.");
    }
  }
  CZQNodeMainDisplay node(false);
  auto form = Make<V>(node);
  // The manual enable level has a column of its own and can be edited here because the CPU row has
  // its menu flag set.
  form->SetControlText(1061, "1");
  EXPECT_TRUE(form->EditDone(1061));
  EXPECT_EQ(Display("ALManualEnable"), "1");
}

TEST_F(VwDisplayTest, DecliningTheLanguageChangeKeepsEverything) {
  env.Exec("UPDATE SYSTemplates SET Language = 1 WHERE JobID = 2");
  struct Case {
    int answer;
    bool stored;
    std::string language, normal;
  };
  // The case answered No runs first, as it expects the original language and message, which the
  // case answered Yes replaces.
  for (const Case& c : {Case{ZQ_IDNO, false, "0", "Harbour View Tower"}, Case{ZQ_IDYES, true, "1", "Maple Street Clinic"}}) {
    SCOPED_TRACE(c.answer);
    env.prompt.Clear();
    // The answer is set before the edit, because EditDone asks its question and acts on the reply
    // within the one call.
    env.prompt.Answer(c.answer);
    CZQNodeMainDisplay node(false);
    auto form = Make<V>(node);
    form->SelectCode(V::IDC_LANGUAGE, 1);
    EXPECT_EQ(form->EditDone(V::IDC_LANGUAGE), c.stored);
    ASSERT_EQ(env.prompt.GetShown().size(), 1u);  // the question only
    EXPECT_EQ(env.prompt.GetShown()[0].stringId, 826);
    // After No the control has to go back to English itself, or it would show a language that the
    // row does not have.
    EXPECT_EQ(form->GetControlText(V::IDC_LANGUAGE), c.stored ? "French" : "English");
    EXPECT_EQ(Cpu("Language"), c.language);
    EXPECT_EQ(form->GetControlText(V::IDC_NORMAL1), c.normal);
    // Compares just the start, so blanks that fill the stored message do not matter.
    EXPECT_EQ(Display("SysNormalMsg").substr(0, c.normal.size()), c.normal);
  }
}

TEST_F(VwDisplayTest, ANewNodeNumberMovesTheAnnunciator) {
  CZQNodeSDAnnun node(35, false);
  auto form = Make<V>(node);
  form->SelectCode(V::IDC_NODENO, 40);
  // The tag is changed along with the number but gets no EditDone of its own; the single edit that
  // follows has to store both, the tag under the new number.
  form->SetControlText(V::IDC_TAG, "Annun 40");
  EXPECT_TRUE(form->EditDone(V::IDC_NODENO));
  EXPECT_EQ(env.Value("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 1 AND CPUNo = 35"), 0);
  EXPECT_EQ(Cpu("Tag", 40), "Annun 40");
  EXPECT_EQ(Display("SysNormalMsg", 40).substr(0, 5), "Lobby");
  // Form and node must both take the new number, or a later load or store would go to the row of
  // CPU 35, which is gone.
  EXPECT_EQ(form->GetCPUNo(), 40);
  EXPECT_EQ(node.GetCPUNo(), 40);
}

TEST_F(VwDisplayTest, SuspendedEditsStoreNothing) {
  CZQNodeMainDisplay node(false);
  auto form = Make<V>(node);
  const std::string before = Display("SysNormalMsg");
  // Makes sure the stored text differs from "Changed", so the comparison at the end means
  // something. rfind from position 0 equal to 0 tests for a prefix.
  ASSERT_EQ(before.rfind("Harbour View Tower", 0), 0u);
  form->SetEditsSuspended(true);
  form->SetControlText(V::IDC_NORMAL1, "Changed");
  // The edit reports success although nothing is stored, so a caller does not take it for a
  // refused entry.
  EXPECT_TRUE(form->EditDone(V::IDC_NORMAL1));
  EXPECT_EQ(Display("SysNormalMsg"), before);
}

TEST_F(VwDisplayTest, ATimeFormatIsWrittenIntoABoundedText) {
  // The format is cut to 127 characters; a text too long for the bound
  // shows the format as it stands.
  std::string format;
  // Makes 200 characters. The first 127 hold 63 whole "%Y" and a lone "%"; with four-digit years
  // they would write at least 252 characters, which is over the bound, so the list shows the cut
  // format itself.
  for (int n = 0; n < 100; ++n) format += "%Y";
  env.Exec("INSERT INTO SYSTimeFormats (Example, TimeFmt, FmtString) VALUES ('" + format + "', 9, 'x')");
  CZQNodeMainDisplay node(false);
  auto form = Make<V>(node);
  const std::vector<SZQListEntry>& entries = form->GetListEntries(V::IDC_TIMEFMT);
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries.back(), (SZQListEntry{format.substr(0, 127), 9}));
  EXPECT_EQ(entries.front(), (SZQListEntry{Formatted("%I:%M %p  %m/%d/%y"), 0}));
}

TEST_F(VwDisplayTest, DifferencesModeComparesWholeLines) {
  // The compared version's message is shorter: its later lines are empty.
  env.Exec("UPDATE DisplayConfig SET SysNormalMsg = '" + kMessage45 + "' WHERE JobID = 3 AND VersionNo = 1");
  env.Exec("UPDATE DisplayConfig SET SysNormalMsg = 'Short' WHERE JobID = 3 AND VersionNo = 2");
  for (int v : {1, 2})
    env.Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (3, " + std::to_string(v) +
             ", 8, 1, 'Main Display')");
  // Version 1 is the open one and version 2 the one compared with it. With showIdentical off,
  // lines equal in both versions are left out, so the list should hold the message lines alone.
  env.doc.Open(3, 1);
  env.doc.compared = {3, 2};
  env.doc.diffMode = true;
  env.doc.showIdentical = false;
  CZQNodeMainDisplay node(false);
  // The flag true makes a node of the compared version; as the partner it supplies the second row
  // of each pair.
  node.SetPartner(std::make_unique<CZQNodeMainDisplay>(true));
  std::unique_ptr<CZQVwBase> print = ZQMakePrintView(node);
  auto* list = dynamic_cast<CZQVwFormAsList*>(print.get());
  ASSERT_NE(list, nullptr);
  std::vector<std::vector<std::string>> rows;
  // Column 2 holds the value, and the image number tells the sides apart: 5 for the open version,
  // 6 for the compared one.
  for (int r = 0; r < list->List().GetRowCount(); ++r)
    rows.push_back({list->List().GetText(r, 2), std::to_string(list->List().GetRow(r).image)});
  // "Short" has no second or third line, yet those rows are listed with an empty value, as their
  // partners have text. Three differing lines give six rows.
  const std::vector<std::vector<std::string>> expected = {
      {"Harbour View Tower", "5"}, {"Short", "6"}, {"Level 2 east wing", "5"}, {"", "6"}, {"Fire!", "5"}, {"", "6"}};
  EXPECT_EQ(rows, expected);
}

// ---- the main display of the 640 series ----

TEST_F(VwDisplayTest, The640MainDisplayPrintsTwentyThreeLines) {
  CZQNode640MainDisplay node(false);
  EXPECT_EQ(ZQFindNodeView(node)->shape, EZQViewShape::Form);
  std::unique_ptr<CZQVwBase> view = ZQFindNodeView(node)->make(node);
  view->CreateOffScreen(&node);
  // A cast to a reference throws if the view is of another class, so the test ends here and does
  // not go on with a null pointer.
  auto& form = dynamic_cast<V6&>(*view);
  EXPECT_EQ(form.GetCPUNo(), 8);
  EXPECT_EQ(form.GetHelpID(), 0x2800Du);
  const std::vector<std::string> expected = {"Harbour View Tower", "", "", "After Hours Mode", "", "", "1111", "2222",
                                             "3333", "1", "2", "2", "2", "3", "3", "2", "2", "2", "3", "3", "2", "3",
                                             "3"};
  EXPECT_EQ(Values(form), expected);
  // Six message lines, three passcodes and 14 levels make 23. The names of the levels are not in
  // rising order (506 stands between 522 and 523), so this list also fixes their sequence on
  // paper.
  const std::vector<int> names = {3046, 3047, 3048, 3046, 3047, 3048, 3051, 3052, 3053, 520, 521, 522,
                                  506,  523,  524,  525,  526,  507,  527,  528,  508,  509,  510};
  EXPECT_EQ(Names(form), names);
  EXPECT_EQ(form.GetPrintLine(9).section, 3054);
}

// A refused passcode is told the rule it breaks: a passcode of digits only
// is refused for its length, never for its digits.
TEST_F(VwDisplayTest, The640PasscodesAreFourToTenDigits) {
  const std::string digits = "Passcode must contain only the digits 0-9";
  const std::string length = "Passcode must be 4 to 10 digits long";
  struct Case {
    std::string passcode;
    std::string refusal;  // empty: stored
  };
  // Digits are checked before length: "12a45678901" has 11 characters and a letter, so it breaks
  // both rules and gets the message about digits. The empty passcode has no wrong character and is
  // refused for its length. Both ends of the range, 4 and 10 digits, are accepted.
  for (const Case& c : {Case{"1234", ""}, Case{"9876543210", ""}, Case{"123", length}, Case{"12a4", digits},
                        Case{"", length}, Case{"12345678901", length}, Case{"12a45678901", digits}}) {
    SCOPED_TRACE(c.passcode);
    env.prompt.Clear();
    const std::string before = Display("PassCode1");
    CZQNode640MainDisplay node(false);
    std::unique_ptr<CZQVwBase> view = ZQMakeVw640Display(node);
    auto& form = dynamic_cast<V6&>(*view);
    form.SetControlText(V6::IDC_PASSCODE1, c.passcode);
    const bool stored = c.refusal.empty();
    EXPECT_EQ(form.EditDone(V6::IDC_PASSCODE1), stored);
    EXPECT_EQ(Display("PassCode1"), stored ? c.passcode : before);
    std::vector<std::string> shown;
    for (const auto& box : env.prompt.GetShown()) shown.push_back(box.text);
    EXPECT_EQ(shown, stored ? std::vector<std::string>{} : std::vector<std::string>{c.refusal});
    // The refused text is still in the control, so the form must not close; the column keeps the
    // passcode of the last accepted case.
    EXPECT_EQ(form.CanClose(), stored);
  }
}

TEST_F(VwDisplayTest, The640StoresTheWholeRow) {
  CZQNode640MainDisplay node(false);
  std::unique_ptr<CZQVwBase> view = ZQMakeVw640Display(node);
  auto& form = dynamic_cast<V6&>(*view);
  form.SetControlText(V6::IDC_AFTERHRS3, "Line three");
  // Two levels are changed without an EditDone of their own. The one edit for the message line has
  // to store them too, since it writes all fields of the form.
  form.SetControlText(1420, "0");
  form.SetControlText(1414, "1");
  EXPECT_TRUE(form.EditDone(V6::IDC_AFTERHRS3));
  EXPECT_EQ(Display("AfterHrsMsg"), "After Hours Mode" + std::string(24, ' ') + "Line three" + std::string(10, ' '));
  EXPECT_EQ(Display("SysNormalMsg").size(), 60u);
  EXPECT_EQ(Display("ALPanelConfig"), "0");
  EXPECT_EQ(Display("ALGroupBypass"), "1");
  // One above the highest level is refused, and the 0 stored just before stays.
  form.SetControlText(1420, "5");
  EXPECT_FALSE(form.EditDone(1420));
  EXPECT_EQ(Display("ALPanelConfig"), "0");
}

TEST_F(VwDisplayTest, The640NodeOfTheComparedJobShowsTheComparedJob) {
  env.Exec("UPDATE DisplayConfig SET PassCode1 = '5555' WHERE JobID = 3 AND VersionNo = 2");
  env.doc.Open(3, 1);
  env.doc.compared = {3, 2};
  env.doc.diffMode = true;
  CZQNode640MainDisplay node(true);
  std::unique_ptr<CZQVwBase> view = ZQMakeVw640Display(node);
  EXPECT_EQ(dynamic_cast<V6&>(*view).GetPrintLine(6).value, "5555");
}

TEST_F(VwDisplayTest, FormsAreEnabledOnlyOnAnEditableVersion) {
  for (bool locked : {false, true}) {
    env.doc.locked = locked;
    CZQFakeViewWindow window;
    CZQNode640MainDisplay node(false);
    CZQVw640Display form;
    // The form is given its window and node before the CPU number, so the enabled state read
    // afterwards is that of a form in use. The loop runs it with the version open for edits and
    // then locked.
    form.AttachWindow(&window, &node);
    form.SetCPUNo(8);
    EXPECT_EQ(window.enabled, !locked);
    // Ends the form's use of the window while both local objects still exist.
    form.DetachWindow();
  }
}

TEST_F(VwDisplayTest, PasscodesNeverReachTheTrace) {
  CZQTempDir dir;
  ASSERT_TRUE(theApp.OpenTraceFile(dir.File("trace.log")));
  CZQNodeMainDisplay main(false);
  auto form = Make<V>(main);
  // Both forms go through a stored and a refused edit, since either path could write the typed
  // text to the trace.
  form->SetControlText(V::IDC_PASSCODE1, "0321");
  EXPECT_TRUE(form->EditDone(V::IDC_PASSCODE1));
  form->SetControlText(V::IDC_PASSCODE2, "03219");
  EXPECT_FALSE(form->EditDone(V::IDC_PASSCODE2));
  CZQNode640MainDisplay node(false);
  std::unique_ptr<CZQVwBase> view = ZQMakeVw640Display(node);
  auto& form640 = dynamic_cast<V6&>(*view);
  form640.SetControlText(V6::IDC_PASSCODE3, "9081726354");
  EXPECT_TRUE(form640.EditDone(V6::IDC_PASSCODE3));
  form640.SetControlText(V6::IDC_PASSCODE2, "90817x");
  EXPECT_FALSE(form640.EditDone(V6::IDC_PASSCODE2));
  // Tracing is switched off before the file is read back.
  theApp.OpenTraceLog(false);
  std::ifstream in(dir.File("trace.log"));
  const std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // These two checks prove that the edits were traced at all; without them an empty file would
  // pass the search below. 1215 and 1217 are the controls of the first and third passcode.
  EXPECT_NE(trace.find("CZQVwDisplay::EditDone 1215"), std::string::npos) << trace;
  EXPECT_NE(trace.find("CZQVw640Display::EditDone 1217"), std::string::npos) << trace;
  // The first form's accepted passcode is also the beginning of its refused one, so a single
  // search covers both.
  for (const char* secret : {"0321", "9081726354", "90817x"}) EXPECT_EQ(trace.find(secret), std::string::npos) << secret;
}

TEST_F(VwDisplayTest, MessageAndPasscodeEditsAreLimited) {
  CZQNodeMainDisplay main(false);
  auto form = Make<V>(main);
  CZQNode640MainDisplay node(false);
  std::unique_ptr<CZQVwBase> view = ZQMakeVw640Display(node);
  auto& form640 = dynamic_cast<V6&>(*view);
  for (int id : {1095, 1096, 1097, 1098, 1099, 1100}) {
    EXPECT_EQ(form->GetTextLimit(id), 20) << id;
    EXPECT_EQ(form640.GetTextLimit(id), 20) << id;
  }
  // The 640 form limits typing to its longest passcode, 10 digits. Text set by a program can still
  // be longer, as the 11-digit case of the refusal test shows, so EditDone checks the length as
  // well.
  for (int id : {1215, 1216, 1217}) {
    EXPECT_EQ(form->GetTextLimit(id), 20) << id;
    EXPECT_EQ(form640.GetTextLimit(id), 10) << id;
  }
  EXPECT_EQ(form->GetTextLimit(V::IDC_TAG), 20);
  // Both panels' tables take levels 0 to 4 (4 is what they hold for a
  // command without a level): each form shows and stores each of them.
  for (int spin : V::kLevelSpins) EXPECT_EQ(form->GetSpinRange(spin), std::make_pair(0, 4)) << spin;
  for (int spin : V6::kLevelSpins) EXPECT_EQ(form640.GetSpinRange(spin), std::make_pair(0, 4)) << spin;
}
