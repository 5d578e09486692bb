// What the lists let the user edit in place reaches the panel: on the sample
// jobs of each product (job 1 of type 5, job 2 of type 6) the job document
// opens the version and builds its tree, the node is taken from the tree by
// its text, its list is made as the node table makes it, and one cell of a
// row is stored through the list's own store (another entry of a drop-down,
// or a typed text). The version is built before and after, and exactly the
// tables the field travels in differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/ui/ZQCellEdit.h"
#include "tests/app/ZQFieldReach.h"
#include "tests/app/ZQJobDocFixture.h"
#include "tests/views/ZQFakeCorrsPane.h"
#include "tests/views/ZQListRowOf.h"
#include "views/ZQAdderRows.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwBaseList.h"
#include "views/ZQVwDevLoop.h"

namespace {

using Entries = std::vector<std::pair<std::string, uint32_t>>;

// One editable cell: the tree item of its list, the row (the first whose
// cell in `keyColumn` reads `key`), the column, and what is entered: a typed
// text, or the entry of the cell's drop-down with that text (none: the first
// entry that differs from what the cell shows).
struct SCell {
  const char* name;
  const char* item;
  int keyColumn;
  const char* key;
  int column;
  const char* text;
  const char* tables;   // empty: kept in the job database only, for `reason`
  const char* tables2 = nullptr;  // job 2's tables where they differ
  const char* reason = "";
  const char* setup = "";  // an UPDATE of the version's rows that opens the cell
  // Tables indexed by circuit number in which only the edited circuit's
  // entry may differ.
  const char* byCircuit = "";
};

// The job options that open further cells of the loop lists.
constexpr const char* kCoded = "UPDATE Options SET CodedSystem = 1";
// Statements are split at ';', each for the version's rows.
constexpr const char* kCodedWithCode =
    "UPDATE Options SET CodedSystem = 1;UPDATE InputCircuits SET Code = 4660, CodeCycles = 5";
constexpr const char* kAfterHours = "UPDATE Options SET AutoAftHrs = 1";
constexpr const char* kTwoStage = "UPDATE Options SET TwoStage = 1, PosAlmSeqGlobalFlag = 0";
constexpr const char* kPAS = "UPDATE Options SET TwoStage = 0, PosAlmSeqGlobalFlag = 1";

// A copy of the sample job database with the document and its tree.
struct CListFields : CZQJobDocFixture {
  // The list of the tree item, shown as the right-hand pane shows it.
  std::unique_ptr<CZQVwBaseList> Show(const char* item) {
    IZQTreeSink::Item found = Find(item);
    if (!found) return nullptr;
    CZQNodeBase* node = tree.GetModel()->GetNode(found);
    const SZQNodeViewRow* row = ZQFindNodeView(*node);
    if (!row) return nullptr;
    auto* list = dynamic_cast<CZQVwBaseList*>(row->make(*node).release());
    if (!list) return nullptr;
    std::unique_ptr<CZQVwBaseList> view(list);
    view->SetNode(node);
    view->InitView(&pane, nullptr);
    return view;
  }
  static int RowOf(const CZQVwBaseList& view, int column, const std::string& text) {
    return ZQRowOf(view.List(), column, text);
  }
  static void SelectAlone(CZQVwBaseList& view, int row) {
    for (int r = 0; r < view.List().GetRowCount(); ++r) view.List().GetRow(r).selected = r == row;
  }
  // Stores the cell's change as the in-place editor does on its end. A
  // store that changes the shape of a loop or renumbers a CPU refills the
  // list itself and answers false: it is refused only with a message.
  EZQFieldChange Change(CZQVwBaseList& view, const SCell& c) {
    const int row = RowOf(view, c.keyColumn, c.key);
    EXPECT_GE(row, 0) << "no row " << c.key;
    if (row < 0) return EZQFieldChange::Refused;
    SelectAlone(view, row);
    if (dynamic_cast<CZQVwDevLoop*>(&view)) cktNo = static_cast<int>(ZQDecodeLoopItem(view.List().GetRow(row).data).cktNo);
    if (!view.IsItemEditable(row, c.column)) return EZQFieldChange::Disabled;
    int value = 0;
    std::string text = c.text ? c.text : "";
    if (view.GetEditInfo()[c.column].kind == ZQCellCombo) {
      Entries entries;
      view.FillCombo(row, c.column, entries);
      const std::string shown = view.List().GetText(row, c.column);
      const auto other = std::find_if(entries.begin(), entries.end(), [&](const auto& e) {
        if (c.text) return e.first == c.text;
        return e.first != shown && !(e.first == " " && shown.empty());
      });
      // A drop-down with nothing else to choose leaves the field as it is.
      if (other == entries.end()) return EZQFieldChange::Disabled;
      value = static_cast<int>(other->second);
      text = other->first;
    }
    prompt.Clear();
    const bool stored = view.UpdateItemData(row, c.column, value, text);
    return stored || prompt.GetShown().empty() ? EZQFieldChange::Stored : EZQFieldChange::Refused;
  }

  CZQFakeCorrsPane pane;
  int cktNo = -1;  // the circuit of the edited loop row
};

// Checks that the differences in the tables of `names` all lie in the entry
// of circuit `cktNo`: the edit changed the item the user chose, and no other.
void ExpectOnlyEntryOf(const SZQFieldDiff& diff, const char* names, int cktNo) {
  const std::set<std::string> tables = ZQFieldTables(names);
  for (const std::string& line : diff.lines) {
    if (!tables.count(line.substr(0, line.find(' ')))) continue;
    EXPECT_NE(line.find(") entry " + std::to_string(cktNo) + ":"), std::string::npos) << "circuit " << cktNo << ": "
                                                                                      << line;
  }
}

namespace L = ZQLoopCol;
namespace A = ZQAdderCol;

const std::vector<SCell>& Cells() {
  static const std::vector<SCell> cells = {
      // the loop lists
      {"detector address", "Loop 1", L::Addr, "2.1", L::Addr, nullptr, "gLCUDevInfoAP gSCUIptDevInfo"},
      {"detector device type", "Loop 1", L::Addr, "2.1", L::Device, "KR Ion Detector", "gSCUIptDevInfo", nullptr, "", "",
       "gSCUIptDevInfo"},
      {"detector sensitivity", "Loop 1", L::Addr, "2.1", L::Sens, nullptr, "gLCUDevInfoAP"},
      {"detector tag line 1", "Loop 1", L::Addr, "2.1", L::Tag1, "Front Desk", "gDSUCktLabels"},
      {"detector tag line 2", "Loop 1", L::Addr, "2.1", L::Tag2, "Level 1", "gDSUCktLabels"},
      {"detector no-flash", "Loop 1", L::Addr, "2.1", L::F4, nullptr, "gLCUDevInfoAP"},
      // Job 2 shows the input on a zone alarm LED of the main panel; the next
      // type offered (an alarm type) keeps it there.
      {"input process type", "Loop 1", L::Addr, "4.1", L::Type, nullptr, "gSCUIptProcessInfo", nullptr, "", "",
       "gSCUIptProcessInfo"},
      {"input silenceable", "Loop 1", L::Addr, "4.1", L::F1, nullptr, "gSCUIptProcessInfo", nullptr, "", "",
       "gSCUIptProcessInfo"},
      {"relay not bypassable", "Loop 1", L::Addr, "20.1", L::F1, nullptr, "gSCUOptProcessInfo", nullptr, "", "",
       "gSCUOptProcessInfo"},
      {"relay non-coded", "Loop 1", L::Addr, "20.1", L::F2, nullptr, "gSCUOptProcessInfo", nullptr, "", kCoded,
       "gSCUOptProcessInfo"},
      // A code marks the input coded; the code itself has no table in this
      // family (the coded-input table belongs to another family's set).
      {"detector code", "Loop 1", L::Addr, "2.1", L::Code, "1-2-3-4(5)", "gSCUIptProcessInfo", nullptr, "", kCoded,
       "gSCUIptProcessInfo"},
      {"detector code, another pattern", "Loop 1", L::Addr, "2.1", L::Code, "2-3-4-5(3)", "", nullptr,
       "the tables of this family carry whether an input is coded, not its code or cycles", kCodedWithCode},
      {"detector night sensitivity", "Loop 1", L::Addr, "2.1", L::SensB, nullptr, "gLCUDevInfoAP", nullptr, "",
       kAfterHours},
      {"detector second stage", "Loop 1", L::Addr, "2.1", L::F2, nullptr, "gSCUIptProcessInfo", nullptr, "", kTwoStage,
       "gSCUIptProcessInfo"},
      {"detector positive alarm sequence", "Loop 1", L::Addr, "2.1", L::F2, nullptr, "gSCUIptProcessInfo", nullptr, "",
       kPAS, "gSCUIptProcessInfo"},
      {"relay auto-resettable", "Loop 1", L::Addr, "20.1", L::F3, nullptr, "gSCUOptProcessInfo", nullptr, "", "",
       "gSCUOptProcessInfo"},
      // A delay the other outputs do not use yet also adds it to the timers.
      {"relay delay", "Loop 1", L::Addr, "20.1", L::Delay, "25", "gSCUOptDlyInfo gTMUCfgTimerInfo"},
      // Process types past the panel's four bits are refused by the build
      // (BuildRoundTrip.OutputProcessTypesPastThePanelsFieldAreRefused). Job
      // 2 correlates its signalling outputs apart from its relays.
      {"relay process type", "Loop 1", L::Addr, "21.2", L::Type, "Strobe", "gSCUOptProcessInfo",
       "gFCU900Corrs gSCUOptProcessInfo", "", "", "gSCUOptProcessInfo"},
      // Job 2 shows its signal circuits on a group LED of the main panel.
      {"signal circuit process type", "Loop 0  (Hardwired)", L::Addr, "4.1", L::Type, "Relay", "gSCUOptProcessInfo",
       "gFPU640GrpLedCkts gFPU640GrpLedLookup gSCUOptProcessInfo"},
      {"signal circuit tag", "Loop 0  (Hardwired)", L::Addr, "4.1", L::Tag1, "Strobes East", "gDSUCktLabels"},
      // the job-wide lists
      {"status not silenceable", "Common System Status", 1, "General Trouble", 2, nullptr, "gSCUStatProcessInfo"},
      {"status second stage", "Common System Status", 1, "General Alarm", 3, nullptr, "gSCUStatProcessInfo"},
      {"bypass group name", "Bypass Groups", 0, "1", 1, "Lab Isolate", "gDSUBypassGrpLabels"},
      {"output zone type", "Output Zone", 0, "1", 2, nullptr, "gSCUOptZnProcessInfo"},
      {"output zone name", "Output Zone", 0, "1", 4, "Every Signal", "gDSUCktLabels"},
      // the annunciator lists: a renumbered annunciator moves its frames and
      // (job 1) the order of the remote LED groups
      {"annunciator number", "DLM-6400", 0, "1", 0, nullptr,
       "gDSURemLedGrpLabels gRAU640GrpLedCkts gRAU640GrpLedLookup gRAUConfigFrameList gSCUCPUTypes",
       "gRAUConfigFrameList gSCUCPUTypes"},
      {"annunciator name", "DLM-6400", 0, "1", 1, "Front Door", "", "",
       "the name labels the annunciator in the job tree; the tables of this family carry no CPU texts"},
      // the display adders
      {"LED type", "96 LED Frame", A::Idx, "3", A::Type, nullptr, "gDSURemLedGrpLabels gRAU640GrpLedLookup"},
      {"LED assignment", "96 LED Frame", A::Idx, "0", A::Assignment, nullptr,
       "gDSURemLedGrpLabels gRAU640GrpLedCkts gRAU640GrpLedLookup"},
      {"LED tag line 1", "96 LED Frame", A::Idx, "0", A::Tag, "Waiting Area", "gDSURemLedGrpLabels"},
      {"switch type", "24 Switch Frame", A::Idx, "0", A::Type, nullptr, "gDSURemLedGrpLabels gRAU640GrpLedLookup"},
  };
  return cells;
}

TEST(ListFieldsReachPanel, EveryEditableCellOfEveryListOfEachProduct) {
  for (const SCell& c : Cells()) {
    int changed = 0;
    for (const int16_t job : {1, 2}) {
      SCOPED_TRACE(std::string("job ") + std::to_string(job) + ": " + c.name);
      CListFields fx;
      // The sample versions are released; the user edits a version that is not.
      fx.Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = " + std::to_string(job));
      for (std::string rest = c.setup; !rest.empty();) {
        const size_t end = rest.find(';');
        fx.Exec(rest.substr(0, end) + " WHERE JobID = " + std::to_string(job));
        rest = end == std::string::npos ? "" : rest.substr(end + 1);
      }
      fx.Open(job, 1);
      // Job 2 has no LED annunciator with switch frames.
      std::unique_ptr<CZQVwBaseList> view = fx.Show(c.item);
      if (!view) continue;
      const auto before = ZQFieldBuild(job, 1);
      const EZQFieldChange done = fx.Change(*view, c);
      if (done == EZQFieldChange::Disabled) continue;
      ++changed;
      EXPECT_EQ(done, EZQFieldChange::Stored) << "the list refused the change";
      if (done != EZQFieldChange::Stored) continue;
      const auto after = ZQFieldBuild(job, 1);
      ZQExpectFieldReaches(*before, *after, job == 2 && c.tables2 ? c.tables2 : c.tables, c.reason);
      if (*c.byCircuit) {
        EXPECT_GE(fx.cktNo, 0);
        ExpectOnlyEntryOf(ZQFieldDiff(*before, *after), c.byCircuit, fx.cktNo);
      }
    }
    EXPECT_GT(changed, 0) << c.name << ": no sample job lets the user change it";
  }
}

}  // namespace

namespace {

// The annunciators of the DLM-6400 list are CPUs 1 to 7, on the internal bus;
// a type of the external bus there would make every build of the version fail.
TEST(ListFieldsReachPanel, AnnunciatorTypeKeepsTheBusOfItsCPUNumber) {
  CListFields fx;
  fx.Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 1");
  fx.Open(1, 1);
  std::unique_ptr<CZQVwBaseList> view = fx.Show("DLM-6400");
  ASSERT_TRUE(view);
  const int row = CListFields::RowOf(*view, 0, "1");
  ASSERT_GE(row, 0);
  CListFields::SelectAlone(*view, row);
  Entries entries;
  view->FillCombo(row, 2, entries);
  EXPECT_EQ(entries, (Entries{{"LCD Annunciator", 19}}));

  const auto before = ZQFieldBuild(1, 1);
  fx.prompt.Clear();
  EXPECT_FALSE(view->UpdateItemData(row, 2, 20, "Remote LCD Annunciator"));
  ASSERT_EQ(fx.prompt.GetShown().size(), 1u);
  EXPECT_NE(fx.prompt.GetShown()[0].text.find("CPU 1 is not on that type's bus"), std::string::npos)
      << fx.prompt.GetShown()[0].text;
  EXPECT_EQ(fx.Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1 AND CPUType = 19"),
            1);
  ZQExpectFieldReaches(*before, *ZQFieldBuild(1, 1), "", "a refused type changes nothing");
}

}  // namespace

namespace {

// The delay of an output typed (or pasted) into its cell as a user may
// type it: the number editor keeps the digits, rounds up to the step of 5
// and clamps into 0 to 9995 when it closes; the list stores what it shows.
TEST(ListFieldsReachPanel, DelaysAreStoredAsTheNumberTheEditorShows) {
  const struct {
    const char* text;
    const char* stored;
  } cases[] = {
      {"0", "0"},   {"9995", "9995"}, {"25", "25"}, {"025", "25"},       {" 25", "25"},
      {"25 ", "25"}, {"7", "10"},      {"9996", "9995"}, {"99999999999", "9995"}, {"", "0"},
  };
  const std::string column =
      "SELECT Delay FROM OutputCircuits WHERE JobID = 2 AND VersionNo = 1 AND Tag = 'Door Release'";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    CListFields fx;
    fx.Exec("UPDATE Outputcircuits SET Delay = 30 WHERE JobID = 2 AND Tag = 'Door Release'");
    fx.Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 2");
    fx.Open(2, 1);
    std::unique_ptr<CZQVwBaseList> view = fx.Show("Loop 1");
    ASSERT_TRUE(view);
    const int row = CListFields::RowOf(*view, L::Addr, "20.1");
    ASSERT_GE(row, 0);
    CListFields::SelectAlone(*view, row);
    ASSERT_TRUE(view->IsItemEditable(row, L::Delay));
    const ZQNumRange range = ZQNumRange::FromArgument(view->GetEditInfo()[L::Delay].argument);
    fx.prompt.Clear();
    EXPECT_TRUE(view->UpdateItemData(row, L::Delay, 0, std::to_string(ZQNumEditValue(c.text, range))));
    EXPECT_TRUE(fx.prompt.GetShown().empty());
    EXPECT_EQ(fx.copy.Db().GetValue(column).AsText(), c.stored);
  }
}

}  // namespace
