// The add dialogs of the job tree without windows, on a copy of the job
// database: annunciators (one transaction each, the first LED annunciator
// gets the frame and standard items, the limit stops the rest), loop
// controllers with their two loops, display adders (frame limit and
// rollback) and custom messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/jobdoc/ZQAddPartsPresenters.h"
#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQGUID.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQNodeCpu.h"
#include "products/ZQProductLimits.h"
#include "resources/ZQErrorCodes.h"
#include "tests/app/ZQShownViewFixture.h"
#include "tests/app/ZQTreeCmdsFixture.h"
#include "platform/ui/ZQCmdGuard.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "views/ZQVwDisplay.h"

namespace {

const std::string kAccented20 = "\xC3\x89vacuation g\xC3\xA9n\xC3\xA9rale!";  // 20 characters, 23 bytes

// The display of one CPU, as the tree's display nodes hold it.
class CDisplayNode : public CZQNodeBase {
public:
  explicit CDisplayNode(uint8_t cpuNo) : CZQNodeBase(cpuNo, false) {}
  void Accept(CSetVisitor&) override {}
};

struct AddPartsTest : ::testing::Test, CZQJobDocFixture {
  AddPartsTest() {
    Exec("UPDATE JobVersions SET Status = 0");
  }

  long long CpuCount(int job, int cpuType) {
    return Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = " + std::to_string(job) +
                 " AND VersionNo = 1 AND CPUType = " + std::to_string(cpuType));
  }
  long long RowsOn(const std::string& table, int job, int cpu) {
    return Count("SELECT COUNT(*) FROM " + table + " WHERE JobID = " + std::to_string(job) +
                 " AND VersionNo = 1 AND CPUNo = " + std::to_string(cpu));
  }
  int SelectType(CZQAddCpusFields& fields, int cpuType) {
    for (size_t i = 0; i < fields.Types().size(); ++i)
      if (fields.Types()[i].data == cpuType) return static_cast<int>(i);
    ADD_FAILURE() << "no entry for CPU type " << cpuType;
    return -1;
  }
};

TEST_F(AddPartsTest, AnnunciatorListsTheProductsTypesAndTheFieldTestsRunInOrder) {
  Open(3, 1);
  CZQAddAnnunciatorPresenter p(nullptr, 16);
  ASSERT_EQ(p.Types().size(), 3u);
  EXPECT_EQ(p.SelectedCPUType(), 16);
  EXPECT_FALSE(p.IsTagEnabled());
  struct Case {
    const char* number;
    std::string tag;
    int focus;  // 0: passes
  };
  const Case cases[] = {
      {"1", "", 0},
      {"31", std::string(20, 'x'), 0},
      {"0", "", ZQAddDlgId::Number},
      {"32", "", ZQAddDlgId::Number},
      {"2a", std::string(30, 'x'), ZQAddDlgId::Number},
      {"", "", ZQAddDlgId::Number},
      {"3", std::string(21, 'x'), ZQAddDlgId::Tag},
      // Characters, not bytes: 20 accented letters (40 bytes) fit, 21 do not,
      // nor a character the panel cannot show.
      {"4", kAccented20, 0},
      {"4", kAccented20 + "\xC3\xA9", ZQAddDlgId::Tag},
      {"4", "Zone \xE6\xBC\xA2", ZQAddDlgId::Tag},
  };
  for (const Case& c : cases) {
    p.number = c.number;
    p.tag = c.tag;
    const std::optional<ZQFieldFailure> failure = p.Check(CZQAddAnnunciatorPresenter::kMaxNumber);
    EXPECT_EQ(failure ? failure->focusId : 0, c.focus) << c.number;
  }
  // A failing field writes nothing and names its focus.
  p.number = "40";
  int focus = 0;
  EXPECT_FALSE(p.OnAdd(&focus));
  EXPECT_EQ(focus, ZQAddDlgId::Number);
  EXPECT_EQ(CpuCount(3, 16), 0);
}

TEST_F(AddPartsTest, TheTagIsEnteredForTypes1And17OnlyAndTheGivenTypeIsPreselected) {
  struct Case {
    int product;
    int given;     // the CPU type the dialog starts with
    int selected;  // the type it preselects
  } cases[] = {{0, 1, 1}, {1, 17, 17}, {1, 16, 17}, {5, 16, 16}, {5, 20, 20}};
  for (const Case& c : cases) {
    Exec("UPDATE Jobs SET ProductType = " + std::to_string(c.product) + " WHERE JobID = 3");
    Open(3, 1);
    CZQAddAnnunciatorPresenter p(nullptr, static_cast<uint8_t>(c.given));
    ASSERT_FALSE(p.Types().empty()) << c.product;
    EXPECT_EQ(p.SelectedCPUType(), c.selected) << c.product << "/" << c.given;
    for (size_t i = 0; i < p.Types().size(); ++i) {
      p.SelectType(static_cast<int>(i));
      const int type = p.Types()[i].data;
      EXPECT_EQ(p.IsTagEnabled(), type == 1 || type == 17) << "CPU type " << type;
    }
  }
}

// A tag typed while the type took one, then a type without a tag chosen: the
// tag field is disabled and neither tested nor stored. The tag's characters
// are ones the panel cannot show, or too many of them.
TEST_F(AddPartsTest, ADisabledTagIsNeitherTestedNorStored) {
  Exec("UPDATE Jobs SET ProductType = 1 WHERE JobID = 3");
  Exec("UPDATE Options SET SystemType = 0 WHERE JobID = 3");
  Open(3, 1);
  for (const std::string& typed : {std::string("Zone \xE6\xBC\xA2"), std::string(21, 'x')}) {
    SCOPED_TRACE(typed);
    CZQAddAnnunciatorPresenter p(nullptr, 17);
    ASSERT_TRUE(p.IsTagEnabled());
    p.tag = typed;
    int focus = 0;
    prompt.Clear();
    EXPECT_FALSE(p.OnAdd(&focus));  // refused while the tag is entered
    EXPECT_EQ(focus, ZQAddDlgId::Tag);
    p.SelectType(SelectType(p, 18));
    ASSERT_FALSE(p.IsTagEnabled());
    const CZQVersionSnapshot before(copy.JobDbPath(), 3, 1);
    prompt.Clear();
    int added = 0;
    focus = 0;
    EXPECT_TRUE(p.OnAdd(&focus, &added));
    for (const auto& shown : prompt.GetShown()) ADD_FAILURE() << shown.text;
    EXPECT_EQ(focus, 0);
    EXPECT_EQ(added, 1);
    const std::vector<std::string> changes = before.Diff(CZQVersionSnapshot(copy.JobDbPath(), 3, 1));
    ASSERT_EQ(changes.size(), 1u) << ::testing::PrintToString(changes);
    EXPECT_EQ(changes[0].rfind("[CPUConfig] + ", 0), 0u) << changes[0];
    EXPECT_NE(changes[0].find("CPUType=18,"), std::string::npos) << changes[0];
    EXPECT_NE(changes[0].find(", Tag=,"), std::string::npos) << changes[0];
  }
}

TEST_F(AddPartsTest, ThreeLedAnnunciatorsGiveTheFirstAloneItsFrameAndStandardItems) {
  Open(3, 1);
  CZQAddAnnunciatorPresenter p(nullptr, 16);
  p.number = "3";
  int added = 0;
  ASSERT_TRUE(p.OnAdd(nullptr, &added));
  EXPECT_EQ(added, 3);
  EXPECT_TRUE(prompt.GetShown().empty());
  ASSERT_EQ(CpuCount(3, 16), 3);
  const int first = static_cast<int>(
      Count("SELECT MIN(CPUNo) FROM CPUConfig WHERE JobID = 3 AND VersionNo = 1 AND CPUType = 16"));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DisplayFrames WHERE JobID = 3 AND VersionNo = 1 AND CPUNo = " +
                  std::to_string(first) + " AND FrameNo = 0 AND FrameType = 4"),
            1);
  EXPECT_EQ(RowsOn("SwComCtrl", 3, first), Count("SELECT COUNT(*) FROM SYSStandardSwitches WHERE CPUType = 16"));
  EXPECT_GT(RowsOn("LedLookup", 3, first), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DisplayFrames WHERE JobID = 3 AND VersionNo = 1 AND CPUNo <> 0"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SwComCtrl WHERE JobID = 3 AND VersionNo = 1 AND CPUNo NOT IN (0, " +
                  std::to_string(first) + ")"),
            0);
}

TEST_F(AddPartsTest, TheAnnunciatorLimitAddsWhatFitsThenReportsAndStops) {
  Open(3, 1);
  const int limit = CZQJobInfo(3, 1).GetLimit(ZQLimit::MAX_DLW);
  ASSERT_FALSE(CZQProductLimits::IsNoLimit(limit));
  ASSERT_LT(limit, 30);
  // The limit counts limit + 1 annunciators with the main display, whose
  // rows hold CPU 8 here (the fire CPU drives it). Room for exactly one more:
  CZQAddAnnunciatorPresenter filler(nullptr, 16);
  filler.number = std::to_string(limit - 1);
  ASSERT_TRUE(filler.OnAdd());
  ASSERT_EQ(CpuCount(3, 16), limit - 1);
  prompt.Clear();

  CZQAddAnnunciatorPresenter p(nullptr, 16);
  p.number = "3";
  int added = 0;
  ASSERT_TRUE(p.OnAdd(nullptr, &added));
  EXPECT_EQ(added, 1);
  EXPECT_EQ(CpuCount(3, 16), limit);
  EXPECT_EQ(Count("SELECT MAX(CPUNo) FROM CPUConfig WHERE JobID = 3 AND VersionNo = 1"), limit);
  ASSERT_EQ(prompt.GetShown().size(), 1u);
  EXPECT_NE(prompt.GetShown()[0].text.find("Maximum " + std::to_string(limit + 1)), std::string::npos)
      << prompt.GetShown()[0].text;
}

// Add Annunciators and Add Loop Controllers of every type a product offers,
// each up to its limit, in both orders, on a version of every product that
// holds its master CPU and the main display's rows under CPU 8 without a
// CPU row (as the fire CPU of a ZQ-6400-KR drives it): no new CPU takes a
// number a row of the version named before, and on the ZQ-6400 family the
// annunciators of the internal bus stay on 1 to 7, the numbers its panel
// has for them beside the main display. The numbers each kind took are kept
// as the test's record ("numbers").
TEST_F(AddPartsTest, CpusAddedUpToTheLimitsOfEveryProductTakeNoNumberARowHolds) {
  struct SProduct {
    int product, master, system;
  };
  const SProduct products[] = {{0, 0, 0}, {1, 5, 0}, {2, 7, 3}, {3, 7, 3}, {4, 7, 5}, {5, 8, 6}, {6, 9, 7}};
  std::string record;
  for (const SProduct& p : products) {
    Exec("UPDATE Jobs SET ProductType = " + std::to_string(p.product) + " WHERE JobID = 1");
    for (const bool annunciatorsFirst : {true, false}) {
      const std::string name =
          "product " + std::to_string(p.product) + (annunciatorsFirst ? ", annunciators first" : ", controllers first");
      SCOPED_TRACE(name);
      const int16_t v = copy.Db().CreateJobVersion(1, 0, CZQGUID::Null(), name, "Sweep", 1);
      const std::string of = " WHERE JobID = 1 AND VersionNo = " + std::to_string(v);
      Exec("UPDATE Options SET SystemType = " + std::to_string(p.system) + of);
      Exec("UPDATE CPUConfig SET CPUType = " + std::to_string(p.master) + of + " AND CPUNo = 0");
      // The annunciators of job 1 (types 19 and 16) belong to the ZQ-6400 family only.
      if (p.product < 2)
        for (const int cpu : {1, 2}) {
          CSetCPUConfig one;
          ASSERT_TRUE(one.OpenCPU(1, v, static_cast<uint8_t>(cpu)));
          one.DeleteCPU();
        }
      Open(1, v);
      std::set<int> held;  // numbers rows name without a CPU row
      for (int n = 0; n < 64; ++n)
        if (CSetCPUConfig::IsCPUNoTaken(nullptr, 1, v, n) &&
            Count("SELECT COUNT(*) FROM CPUConfig" + of + " AND CPUNo = " + std::to_string(n)) == 0)
          held.insert(n);
      ASSERT_EQ(held, std::set<int>{8});
      const auto cpuNumbers = [&] {
        std::set<int> numbers;
        for (const auto& row : copy.Rows("SELECT CPUNo FROM CPUConfig" + of)) numbers.insert(std::stoi(row[0]));
        return numbers;
      };
      const auto runAdds = [&](const std::string& kind, int cpuType, const std::function<bool()>& add) {
        prompt.Clear();
        const std::set<int> before = cpuNumbers();
        ASSERT_TRUE(add());
        std::string numbers;
        for (const int n : cpuNumbers())
          if (!before.count(n)) {
            numbers += " " + std::to_string(n);
            EXPECT_FALSE(held.count(n)) << kind << " " << cpuType << " took CPU " << n << ", which a row holds";
            const bool internalAnnunciator = kind == "annunciator" && (cpuType == 16 || cpuType == 19);
            if (p.product >= 2 && internalAnnunciator) {
              EXPECT_LE(n, 7) << "annunciator " << cpuType;
            }
          }
        const std::string said = prompt.GetShown().empty() ? std::string("none") : prompt.GetShown().back().text;
        record += name + ": " + kind + " " + std::to_string(cpuType) + ":" + (numbers.empty() ? " none" : numbers) +
                  "; refused: " + said.substr(0, said.find('\n')) + "\n";
      };
      const auto annunciators = [&] {
        CZQAddAnnunciatorPresenter types(nullptr, 0);
        for (const ZQAddTypeEntry& t : types.Types()) {
          CZQAddAnnunciatorPresenter add(nullptr, static_cast<uint8_t>(t.data));
          add.SelectType(SelectType(add, t.data));
          add.number = "30";
          runAdds("annunciator", t.data, [&] { return add.OnAdd(); });
        }
      };
      const auto controllers = [&] {
        CZQAddLoopCtrlPresenter types(nullptr);
        for (const ZQAddTypeEntry& t : types.Types()) {
          CZQAddLoopCtrlPresenter add(nullptr);
          add.SelectType(SelectType(add, t.data));
          add.number = "30";
          runAdds("loop controller", t.data, [&] { return add.OnAdd(); });
        }
      };
      if (annunciatorsFirst) {
        annunciators();
        controllers();
      } else {
        controllers();
        annunciators();
      }
      // The main display's rows are as they were.
      EXPECT_EQ(Count("SELECT COUNT(*) FROM CPUConfig" + of + " AND CPUNo = 8"), 0);
      EXPECT_EQ(Count("SELECT COUNT(*) FROM DisplayConfig" + of + " AND CPUNo = 8"), 1);
    }
  }
  RecordProperty("numbers", record);
  if (std::getenv("ZQ_SHOW_CPU_NUMBERS")) std::printf("%s", record.c_str());
}

TEST_F(AddPartsTest, AnAnnunciatorOfType1IsACopyOfTheMasterCpuWithItsTag) {
  Open(3, 1);
  CZQAddAnnunciatorPresenter::AddOne(1, "Lobby");
  ASSERT_EQ(CpuCount(3, 1), 1);
  const int cpu = static_cast<int>(
      Count("SELECT CPUNo FROM CPUConfig WHERE JobID = 3 AND VersionNo = 1 AND CPUType = 1"));
  EXPECT_NE(cpu, 0);
  EXPECT_EQ(copy.Db().GetValue("SELECT Tag FROM CPUConfig WHERE JobID = 3 AND VersionNo = 1 AND CPUNo = " +
                               std::to_string(cpu)).AsText(),
            "Lobby");
  // CPU 0 of job 3 has no display settings: the annunciator gets a row of
  // its own all the same, which its display form edits.
  ASSERT_EQ(RowsOn("DisplayConfig", 3, 0), 0);
  EXPECT_EQ(RowsOn("DisplayConfig", 3, cpu), 1);
  EXPECT_EQ(Count("SELECT FrameType FROM DisplayFrames WHERE JobID = 3 AND VersionNo = 1 AND CPUNo = " +
                  std::to_string(cpu) + " AND FrameNo = 0"),
            3);
  // The master CPU keeps its own type and tag.
  EXPECT_EQ(Count("SELECT CPUType FROM CPUConfig WHERE JobID = 3 AND VersionNo = 1 AND CPUNo = 0"), 8);
}

// A job of the oldest product keeps no display settings under its master
// CPU 0 (the template job has none): an annunciator of type 1 added to it
// gets a display row of its own with the table's defaults, so that its
// display form stores what the user types, where every edit of the form said
// "The display settings of the CPU are missing."
struct AddPartsShownTest : ::testing::Test, CZQShownViewFixture {};

TEST_F(AddPartsShownTest, AnAnnunciatorOfType1OfAJobWithoutMasterDisplaySettingsGetsItsOwn) {
  Exec("UPDATE Jobs SET ProductType = 0 WHERE JobID = 3");
  Exec("UPDATE Options SET SystemType = 0 WHERE JobID = 3");
  Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 3");
  Exec("DELETE FROM DisplayConfig WHERE JobID = 3 AND VersionNo = 1 AND CPUNo = 0");
  Open(3, 1);
  const CZQVersionSnapshot others(copy.JobDbPath(), 3, 1, true);
  CZQAddAnnunciatorPresenter p(nullptr, 1);
  bool offered = false;
  for (size_t i = 0; i < p.Types().size(); ++i)
    if (p.Types()[i].data == 1) {
      p.SelectType(static_cast<int>(i));
      offered = true;
    }
  ASSERT_TRUE(offered) << "no annunciator of type 1 offered";
  p.number = "1";
  p.tag = "Lobby";
  ASSERT_TRUE(p.OnAdd()) << Shown();
  const long long cpu = Count("SELECT CPUNo FROM CPUConfig WHERE JobID = 3 AND VersionNo = 1 AND CPUType = 1");
  ASSERT_GT(cpu, 0);
  const std::string where = " FROM DisplayConfig WHERE JobID = 3 AND VersionNo = 1 AND CPUNo = " + std::to_string(cpu);
  ASSERT_EQ(Count("SELECT COUNT(*)" + where), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DisplayConfig WHERE JobID = 3 AND VersionNo = 1 AND CPUNo = 0"), 0);

  // The user selects the annunciator in the tree and types a message line.
  doc.RefreshAll();
  CZQTreeModel& m = *tree.GetModel();
  std::function<IZQTreeSink::Item(IZQTreeSink::Item)> annunciator = [&](IZQTreeSink::Item parent) {
    for (IZQTreeSink::Item i = m.GetFirstChild(parent); i; i = m.GetNextSibling(i)) {
      if (m.GetNode(i) && m.GetNode(i)->IsKindOf<CZQNodeSDAnnun>() && m.GetNode(i)->GetCPUNo() == cpu) return i;
      if (IZQTreeSink::Item found = annunciator(i)) return found;
    }
    return IZQTreeSink::Item(nullptr);
  };
  const IZQTreeSink::Item item = annunciator(nullptr);
  ASSERT_NE(item, nullptr) << "the tree shows no annunciator of CPU " << cpu;
  tree.Select(item);
  auto* form = dynamic_cast<CZQVwDisplay*>(shown.get());
  ASSERT_NE(form, nullptr);
  prompt.Clear();
  form->SetControlText(CZQVwDisplay::IDC_NORMAL1, "Lobby normal");
  EXPECT_TRUE(form->EditDone(CZQVwDisplay::IDC_NORMAL1)) << Shown();
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(copy.Db().GetValue("SELECT SysNormalMsg" + where).AsText().rfind("Lobby normal", 0), 0u);
  EXPECT_EQ(others.Diff(CZQVersionSnapshot(copy.JobDbPath(), 3, 1, true)), std::vector<std::string>{});
}

TEST_F(AddPartsTest, LcdAnnunciatorsAreAddedOnlyBesideOneAlreadyThere) {
  // Job 3 has none: nothing is added and nothing said.
  Open(3, 1);
  {
    CZQAddAnnunciatorPresenter p(nullptr, 19);
    int added = -1;
    ASSERT_TRUE(p.OnAdd(nullptr, &added));
    EXPECT_EQ(CpuCount(3, 19) + CpuCount(3, 20), 0);
  }
  // Job 1 has one of type 19: the next gets frame 0 of type 12 and the
  // standard items, the one after that none.
  Open(1, 1);
  CZQAddAnnunciatorPresenter p(nullptr, 19);
  p.SelectType(SelectType(p, 20));
  p.number = "2";
  ASSERT_TRUE(p.OnAdd());
  ASSERT_EQ(CpuCount(1, 20), 2);
  const int first = static_cast<int>(
      Count("SELECT MIN(CPUNo) FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUType = 20"));
  const int second = static_cast<int>(
      Count("SELECT MAX(CPUNo) FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUType = 20"));
  EXPECT_EQ(Count("SELECT FrameType FROM DisplayFrames WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = " +
                  std::to_string(first)),
            12);
  EXPECT_EQ(RowsOn("SwComCtrl", 1, first), Count("SELECT COUNT(*) FROM SYSStandardSwitches WHERE CPUType = 20"));
  EXPECT_EQ(RowsOn("DisplayFrames", 1, second), 0);
}

TEST_F(AddPartsTest, LoopControllersComeWithTwoLoopsOfTheirType) {
  EXPECT_EQ(CZQAddLoopCtrlPresenter::LoopTypeOf(2), 1);
  EXPECT_EQ(CZQAddLoopCtrlPresenter::LoopTypeOf(8), 1);
  EXPECT_EQ(CZQAddLoopCtrlPresenter::LoopTypeOf(4), 0);
  EXPECT_EQ(CZQAddLoopCtrlPresenter::LoopTypeOf(7), 4);
  EXPECT_EQ(CZQAddLoopCtrlPresenter::LoopTypeOf(9), 7);
  EXPECT_EQ(CZQAddLoopCtrlPresenter::LoopTypeOf(10), 8);
  Open(3, 1);
  CZQAddLoopCtrlPresenter p(nullptr);
  ASSERT_TRUE(p.IsAddEnabled());
  ASSERT_EQ(p.SelectedCPUType(), 4);
  // The version holds one loop of a count of four: the first
  // controller fits, the second's loops exceed the count, and its CPU goes
  // with the rollback.
  ASSERT_EQ(Count("SELECT COUNT(*) FROM LoopConfig WHERE JobID = 3 AND VersionNo = 1"), 1);
  p.number = "2";
  p.tag = "North wing";
  int added = 0;
  ASSERT_TRUE(p.OnAdd(nullptr, &added));
  EXPECT_EQ(added, 1);
  ASSERT_EQ(prompt.GetShown().size(), 1u);
  EXPECT_EQ(prompt.GetShown()[0].stringId, 1000 + ZQERR_MAX_LOOPS);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 3 AND VersionNo = 1 AND CPUType = 4 AND "
                  "Tag = 'North wing'"),
            1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LoopConfig l JOIN CPUConfig c ON c.JobID = l.JobID AND c.VersionNo = "
                  "l.VersionNo AND c.CPUNo = l.CPUNo WHERE l.JobID = 3 AND l.VersionNo = 1 AND c.CPUType = 4 "
                  "AND l.LoopType = 0"),
            2);
  p.number = "31";
  int focus = 0;
  EXPECT_FALSE(p.OnAdd(&focus));
  EXPECT_EQ(focus, ZQAddDlgId::Number);
}

// The tree's dialogs where Add Loop Controllers opens its dialog: the
// presenter the dialog shows, its list noted, Add pressed with what it holds.
class CAddLoopCtrlPressed : public CZQNoTreeDialogs {
public:
  void RunAddLoopCtrl(CZQNodeBase* root) override {
    ++opened;
    CZQAddLoopCtrlPresenter p(root);
    for (const ZQAddTypeEntry& t : p.Types()) offered.push_back(t.data);
    preselected = p.SelectedCPUType();
    p.tag = "East wing";
    addEnabled = p.IsAddEnabled();
    if (addEnabled) p.OnAdd(nullptr, &added);
  }
  int opened = 0;
  std::vector<int> offered;
  int preselected = -1;
  bool addEnabled = false;
  int added = 0;
};

struct AddLoopCtrlTreeTest : ::testing::Test, CZQJobDocFixture {
  CAddLoopCtrlPressed dialogs;
  CZQJobTreeCmds cmds{tree, dialogs};
};

// A job of product 0 (job 3 made one; its main CPU 0 is there): Add Loop
// Controllers from the tree offers the loop controller of the product and
// no main CPU, which could never be added beside CPU 0, also on a job
// database written before, whose reference rows flag the main CPU types as
// loop controllers. Add with what the dialog holds adds one controller with
// its two loops, and no other row.
TEST_F(AddLoopCtrlTreeTest, AProduct0JobOffersItsLoopControllerAndAddsIt) {
  Exec("UPDATE Jobs SET ProductType = 0 WHERE JobID = 3");
  Exec("UPDATE Options SET SystemType = 0 WHERE JobID = 3");
  Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 3");
  for (const bool olderFile : {false, true}) {
    SCOPED_TRACE(olderFile ? "reference rows of an older file" : "reference rows of a new file");
    if (olderFile) Exec("UPDATE SYSCPUTypes SET LoopController = 1 WHERE [Master CPU] = 1");
    Open(3, 1);
    const CZQVersionSnapshot before(copy.JobDbPath(), 3, 1), others(copy.JobDbPath(), 3, 1, true);
    const long long cpus = Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 3 AND VersionNo = 1 AND CPUType = 2");
    dialogs.opened = dialogs.added = 0;
    dialogs.offered.clear();
    prompt.Clear();
    ASSERT_TRUE(cmds.IsEnabled(ZQ_ID_ADD_LOOP_CONTROLLERS));
    cmds.Run(ZQ_ID_ADD_LOOP_CONTROLLERS);
    ASSERT_EQ(dialogs.opened, 1);
    EXPECT_EQ(dialogs.offered, std::vector<int>{2});
    EXPECT_EQ(dialogs.preselected, 2);
    EXPECT_TRUE(dialogs.addEnabled);
    for (const auto& shown : prompt.GetShown()) ADD_FAILURE() << shown.text;
    EXPECT_EQ(dialogs.added, 1);
    ASSERT_EQ(Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 3 AND VersionNo = 1 AND CPUType = 2"), cpus + 1);
    const long long cpuNo = Count("SELECT MAX(CPUNo) FROM CPUConfig WHERE JobID = 3 AND VersionNo = 1 AND CPUType = 2");
    std::vector<std::string> changes = before.Diff(CZQVersionSnapshot(copy.JobDbPath(), 3, 1));
    ASSERT_EQ(changes.size(), 3u) << ::testing::PrintToString(changes);
    EXPECT_EQ(changes[0].rfind("[CPUConfig] + CPUNo=" + std::to_string(cpuNo) + ", CPUType=2,", 0), 0u) << changes[0];
    for (size_t i = 1; i < changes.size(); ++i)
      EXPECT_EQ(changes[i].rfind("[LoopConfig] + ", 0), 0u) << changes[i];
    EXPECT_EQ(Count("SELECT COUNT(*) FROM LoopConfig WHERE JobID = 3 AND VersionNo = 1 AND LoopType = 1 AND CPUNo = " +
                    std::to_string(cpuNo)),
              2);
    EXPECT_EQ(others.Diff(CZQVersionSnapshot(copy.JobDbPath(), 3, 1, true)), std::vector<std::string>{});
  }
}

TEST_F(AddPartsTest, TheFrameLimitRollsBackTheWholeAdder) {
  // Job 3's main CPU (type 8, a model with at most one adder pair) holds
  // its zone LED pair; in this copy frame 0 alone.
  Exec("DELETE FROM DisplayFrames WHERE JobID = 3 AND VersionNo = 1 AND CPUNo = 0 AND FrameNo = 1");
  Open(3, 1);
  CDisplayNode display(0);
  CZQAddDispFramePresenter p(&display, 8);
  ASSERT_EQ(p.GetNextFrame(), 1);
  ASSERT_EQ(p.Types().size(), 1u);
  EXPECT_EQ(p.Types()[0].data, 15);
  // The second frame (number 2) is refused: neither frame stays.
  EXPECT_FALSE(p.OnAdd());
  EXPECT_TRUE(prompt.WasShown(1000 + ZQERR_MAX_DISPLAY_ADDERS));
  EXPECT_EQ(RowsOn("DisplayFrames", 3, 0), 1);
  EXPECT_EQ(p.GetNextFrame(), 1);
  // Without frames the pair fits as frames 0 and 1.
  Exec("DELETE FROM DisplayFrames WHERE JobID = 3 AND VersionNo = 1");
  CZQAddDispFramePresenter empty(&display, 8);
  ASSERT_EQ(empty.GetNextFrame(), 0);
  EXPECT_TRUE(empty.OnAdd());
  EXPECT_EQ(RowsOn("DisplayFrames", 3, 0), 2);
  EXPECT_EQ(empty.GetNextFrame(), 2);
}

// Add Display Adder from the tree while another program adds a frame (its
// own connection) between the dialog's fill and its Add. A frame on the CPU
// of the dialog takes the number it read: the Add is refused with the
// message, writes nothing, and the dialog reads the number again, so that
// the next Add puts the adder after the other program's frame. A frame on
// another CPU leaves the number as read: the Add goes on.
class CFrameRaceDialogs : public CZQNoTreeDialogs {
public:
  void RunAddDispFrame(CZQNodeBase* display, uint8_t cpuType) override {
    CZQAddDispFramePresenter p(display, cpuType);
    shownNext = p.GetNextFrame();
    if (whileShown) std::exchange(whileShown, nullptr)();
    added = p.OnAdd();
  }
  std::function<void()> whileShown;
  int shownNext = -1;
  bool added = false;
};

TEST_F(AddPartsTest, AnAdderWhoseFrameNumberAnotherProgramTookIsRefusedAndTheNextAddComesAfterIt) {
  const struct {
    const char* name;
    const char* other;   // the other program's frame
    bool refused;
    const char* before;  // CPU 1's frames before the Add that goes on
  } cases[] = {
      {"a frame on the same CPU", "(2, 1, 1, 2, 12)", true, "0:12 1:13 2:12 "},
      {"a frame on another CPU", "(2, 1, 0, 2, 0)", false, "0:12 1:13 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Exec("DELETE FROM DisplayFrames WHERE JobID = 2 AND VersionNo = 1 AND FrameNo > 1");
    Open(2, 1);
    const auto frames = [&](int cpu) {
      return copy.Db()
          .GetValue("SELECT group_concat(f, ' ') FROM (SELECT FrameNo || ':' || FrameType AS f FROM DisplayFrames "
                    "WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = " +
                    std::to_string(cpu) + " ORDER BY FrameNo)")
          .AsText();
    };
    CFrameRaceDialogs dialogs;
    CZQJobTreeCmds cmds{tree, dialogs};
    tree.Select(Find("DLM-6400"));
    std::optional<CZQVersionSnapshot> others;
    std::string cpu0;
    dialogs.whileShown = [&] {
      {
        CZQSqliteDb other(copy.JobDbPath());
        other.Exec(std::string("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES ") +
                   c.other);
      }
      others.emplace(copy.JobDbPath(), 2, 1, true);
      cpu0 = frames(0);
    };
    prompt.Clear();
    ZQRunCommand([&] { cmds.Run(ZQ_ID_ADD_DISPLAY_ADDER); });
    ASSERT_EQ(dialogs.shownNext, 2);
    EXPECT_EQ(dialogs.added, !c.refused);
    EXPECT_EQ(prompt.WasShown(1000 + ZQERR_CHANGED_ELSEWHERE), c.refused) << prompt.ShownTexts();
    EXPECT_FALSE(prompt.WasShown(1002)) << prompt.ShownTexts();
    if (c.refused) {
      EXPECT_EQ(frames(1), "0:12 1:13 2:12");
      // The user adds again: after the other program's frame.
      ZQRunCommand([&] { cmds.Run(ZQ_ID_ADD_DISPLAY_ADDER); });
      EXPECT_EQ(dialogs.shownNext, 3);
      EXPECT_TRUE(dialogs.added);
    }
    EXPECT_EQ(frames(1).rfind(c.before, 0), 0u) << frames(1);
    EXPECT_GT(frames(1).size(), std::string(c.before).size()) << "no frame added";
    // Nothing outside the CPU chosen changed.
    EXPECT_EQ(frames(0), cpu0);
    ASSERT_TRUE(others);
    EXPECT_EQ(others->Diff(CZQVersionSnapshot(copy.JobDbPath(), 2, 1, true)), std::vector<std::string>{});
  }
}

TEST_F(AddPartsTest, AnAdderAddsTheFramesOfItsTypeToTheSelectedCpuAndOnlyAdderTypesWithFramesAreOffered) {
  // A product-1 job: an LED annunciator (CPU 0, type 17) with its base adder
  // and a DL5000 annunciator (CPU 1, type 16) without frames. A reserved
  // adder type made offerable has no frames to add.
  Exec("INSERT INTO Jobs (JobID, Description, Brand, ProductType, JobGUID) VALUES "
       "(9, 'Annunciators', 1, 1, '{guid {00000000-0000-0000-0000-000000000009}}')");
  Exec("INSERT INTO JobVersions (JobID, VersionNo, Description, Status) VALUES (9, 1, 'LEDs', 0)");
  Exec("INSERT INTO Options (JobID, VersionNo, SystemType, Model) VALUES (9, 1, 0, 3)");
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (9, 1, 0, 17, 'LED'), "
       "(9, 1, 1, 16, 'LED 2')");
  Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (9, 1, 0, 0, 4), "
       "(9, 1, 0, 1, 0)");
  Exec("UPDATE SYSFrameTypes SET RAFrame = 1 WHERE FrameType = 10");
  Exec("INSERT INTO SYSProdAdderTypes (ProductType, AdderType) VALUES (1, 12)");
  Open(9, 1);
  const auto frames = [&](int cpu) {
    return copy.Db()
        .GetValue("SELECT group_concat(f, ' ') FROM (SELECT FrameNo || ':' || FrameType AS f FROM DisplayFrames "
                  "WHERE JobID = 9 AND VersionNo = 1 AND CPUNo = " +
                  std::to_string(cpu) + " ORDER BY FrameNo)")
        .AsText();
  };
  CDisplayNode display(1);
  CZQAddDispFramePresenter p(&display, 16);
  std::vector<int> offered;
  for (const ZQAddTypeEntry& e : p.Types()) offered.push_back(e.data);
  EXPECT_EQ(offered, (std::vector<int>{4, 5, 19}));
  ASSERT_EQ(p.GetNextFrame(), 0);
  // The annunciator adder: an annunciator frame and a zone LED frame.
  p.SelectType(2);
  EXPECT_TRUE(p.OnAdd());
  EXPECT_TRUE(prompt.GetShown().empty());
  EXPECT_EQ(frames(1), "0:4 1:0");
  EXPECT_EQ(p.GetNextFrame(), 2);
  EXPECT_EQ(frames(0), "0:4 1:0");
}

TEST_F(AddPartsTest, MessagesArePaddedLinesWithoutTrailingBlanks) {
  Open(3, 1);
  CZQAddMessagePresenter p(0, 1);
  ASSERT_EQ(p.Types().size(), 2u);
  EXPECT_EQ(p.Types()[0].text, "Input");
  EXPECT_EQ(p.Types()[1].text, "Output");
  EXPECT_EQ(p.GetTypeSelection(), 1);
  EXPECT_FALSE(p.IsAddEnabled());
  EXPECT_FALSE(p.OnAdd());

  struct Case {
    std::string line1, line2, stored;
  };
  const Case cases[] = {
      {"", "abc", std::string(20, ' ') + "abc"},
      {"Hall", "", "Hall"},
      {"Hall  ", "East  ", "Hall" + std::string(16, ' ') + "East"},
      // Padded in characters: line 2 starts at the 21st character.
      {"Caf\xC3\xA9", "Sortie", "Caf\xC3\xA9" + std::string(16, ' ') + "Sortie"},
      {kAccented20, kAccented20, kAccented20 + kAccented20},
  };
  for (const Case& c : cases) {
    p.line1 = c.line1;
    p.line2 = c.line2;
    EXPECT_EQ(p.MessageText(), c.stored);
    const std::optional<int32_t> msgNo = p.OnAdd();
    ASSERT_TRUE(msgNo) << c.line1;
    EXPECT_EQ(copy.Db().GetValue("SELECT Message FROM Messages WHERE JobID = 3 AND VersionNo = 1 AND MsgNo = " +
                                 std::to_string(*msgNo))
                  .AsText(),
              c.stored);
    EXPECT_EQ(Count("SELECT MsgType FROM Messages WHERE JobID = 3 AND VersionNo = 1 AND MsgNo = " +
                    std::to_string(*msgNo)),
              1);
    // As the panel holds it, line 2 begins at its 21st byte.
    std::string panel;
    ASSERT_TRUE(ZQToCP1252(c.stored, panel));
    std::string line2;
    ASSERT_TRUE(ZQToCP1252(c.line2.substr(0, c.line2.find_last_not_of(' ') + 1), line2));
    EXPECT_EQ(panel.size() > 20 ? panel.substr(20) : std::string(), line2);
  }
  struct Refused {
    std::string line1, line2;
    int focus;
    std::string message;
  } refused[] = {
      {std::string(21, 'x'), "", ZQAddDlgId::Line1, "Please enter no more than 20 characters."},
      {"", kAccented20 + "\xC3\xA9", ZQAddDlgId::Line2, "Please enter no more than 20 characters."},
      {"\xCE\xA9", "", ZQAddDlgId::Line1, "The panel cannot show the character \"\xCE\xA9\" (U+03A9)."},
  };
  const long long messages = Count("SELECT COUNT(*) FROM Messages");
  for (const Refused& r : refused) {
    p.line1 = r.line1;
    p.line2 = r.line2;
    prompt.Clear();
    int focus = 0;
    EXPECT_FALSE(p.OnAdd(&focus));
    EXPECT_EQ(focus, r.focus);
    ASSERT_EQ(prompt.GetShown().size(), 1u);
    EXPECT_EQ(prompt.GetShown()[0].text, r.message);
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Messages"), messages);
}

}  // namespace
