// The job tree that the tree-build visitor makes of each sample job version:
// the normal build, a sorted build and the sorted re-walk that merges into a
// present tree, the two passes of differences mode, and data the tree cannot
// show.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "database/recordsets/SetJobVersion.h"
#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQNodeLoop.h"
#include "jobmodel/ZQNodeParts.h"
#include "jobmodel/ZQTreeModel.h"
#include "jobmodel/ZQVisitorTreeBuild.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/jobmodel/ZQTestNodeDoc.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/support/ZQScriptedPrompt.h"

namespace {

using Lines = std::vector<std::string>;

Lines Split(const char* text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

class TreeBuildTest : public ::testing::Test {
protected:
  void Walk(CZQTreeModel& tree, int16_t job, int16_t version, bool sorted, int mode) {
    CSetJobVersion set;
    ASSERT_TRUE(set.OpenVersion(job, version));
    CZQVisitorTreeBuild visitor(tree, nullptr, sorted, mode);
    set.Accept(visitor);
    EXPECT_EQ(visitor.GetDepth(), 0);
  }
  Lines Build(int16_t job, int16_t version, bool sorted = false) {
    doc.Open(job, version);
    CZQTreeModel tree;
    Walk(tree, job, version, sorted, ZQ_TREE_NORMAL);
    return tree.Dump();
  }
  void Exec(const std::string& sql) { db.Db().Execute(sql); }
  // Job 20 of product 0: panel CPU 0 with a hardwired loop, SD annunciator
  // CPU 1 with two display adders and messages, loop controller CPU 2 with
  // three loops, and a dialer row although product 0 has no dialer.
  void AddProductZeroJob() {
    Exec("INSERT INTO Jobs (JobID, Description, Brand, ProductType) VALUES (20, 'p0', 1, 0)");
    Exec("INSERT INTO JobVersions (JobID, VersionNo, Description) VALUES (20, 1, 'v')");
    Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (20, 1, 0, 0, ''), "
         "(20, 1, 1, 1, 'Lobby'), (20, 1, 2, 2, '')");
    Exec("INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo) VALUES (20, 1, 0, 5, 0), "
         "(20, 1, 1, 8, 2), (20, 1, 2, 8, 2), (20, 1, 3, 8, 2)");
    Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (20, 1, 1, 0, 3), "
         "(20, 1, 1, 1, 3)");
    Exec("INSERT INTO Messages (JobID, VersionNo, MsgNo, Message, MsgType, CPUNo) VALUES "
         "(20, 1, 0, 'Fire in lobby', 0, 1), (20, 1, 1, 'Sounders on', 1, 1)");
    Exec("INSERT INTO DialerConfig (JobID, VersionNo) VALUES (20, 1)");
  }

  CZQDbTestCopy db;
  CZQTestNodeDoc doc;
};

const char* const kJob1 = R"(
Job Details: ZQ-6400-KR [4]
  Base I/O [4]
    Loop 0  (Hardwired) [4]
    Loop 1 [4]
    Loop 2 [4]
  Bypass Groups [4]
  Output Zone [4]
  DLM-6400 [4]
    Base Control/Annun. [4]
    96 LED Frame [4]
  DL-5000 [4]
    Base Control/Annun. [4]
    24 Switch Frame [4]
  Main Display [4]
  Dialer [4]
)";
const char* const kJob2 = R"(
Job Details: ZQ-5190-KR [4]
  Base I/O [4]
    Loop 0  (Hardwired) [4]
    Loop 1 [4]
  Bypass Groups [4]
  Output Zone [4]
  DLM-6400 [4]
    Base Control/Annun. [4]
    96 LED Frame [4]
  Main Display [4]
  Dialer [4]
)";
const char* const kJob3v1 = R"(
Job Details: ZQ-6400-KR [4]
  Base I/O [4]
    Loop 0  (Hardwired) [4]
  Bypass Groups [4]
  Output Zone [4]
  Main Display [4]
)";
const char* const kJob3v2 = R"(
Job Details: ZQ-6400-KR [4]
  Base I/O [4]
    Loop 0  (Hardwired) [4]
    Loop 1 [4]
    Loop 2 [4]
  Bypass Groups [4]
  Output Zone [4]
  Main Display [4]
)";
const char* const kJob4 = R"(
Job Details: ZQ-5190-KR [4]
  Base I/O [4]
    Loop 0  (Hardwired) [4]
    Loop 1 [4]
  Bypass Groups [4]
  Output Zone [4]
  DLM-6400 [4]
    Base Control/Annun. [4]
  Main Display [4]
)";
// The modify-mode scratch version has no CPUs of its own.
const char* const kScratch = R"(
Job Details: ZQ-6400-KR [4]
)";
const char* const kTemplate = R"(
Job Details: ZQ-7000 Standard [4]
  Base I/O [4]
)";

TEST_F(TreeBuildTest, SampleJobVersionsNormalAndSorted) {
  struct Case {
    int16_t job, version;
    const char* tree;
  } cases[] = {{1, 1, kJob1}, {2, 1, kJob2}, {3, 1, kJob3v1}, {3, 2, kJob3v2},
               {4, 1, kJob4}, {0, 0, kScratch}, {-1, 1, kTemplate}};
  const int asserts = theApp.GetAssertCount();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.job) + "/" + std::to_string(c.version));
    EXPECT_EQ(Build(c.job, c.version), Split(c.tree));
    // These samples are already in compare order: a sorted build gives the same tree.
    EXPECT_EQ(Build(c.job, c.version, true), Split(c.tree));
  }
  EXPECT_EQ(theApp.GetAssertCount(), asserts);
}

TEST_F(TreeBuildTest, TheSummaryNodesFollowTheWalk) {
  doc.Open(4, 1);
  CZQTreeModel tree;
  Walk(tree, 4, 1, false, ZQ_TREE_NORMAL);
  CZQVisitorTreeBuild::AppendSummaryNodes(tree, false);
  Lines expected = Split(kJob4);
  for (const char* line : {"Common System Status [4]", "Input Summary [4]", "Output Summary [4]"})
    expected.push_back(line);
  EXPECT_EQ(tree.Dump(), expected);

  // Differences mode: each is paired with a secondary node of the compared version.
  doc.compared = {4, 1};
  doc.diffMode = true;
  CZQTreeModel diff;
  CZQVisitorTreeBuild::AppendSummaryNodes(diff, true);
  ASSERT_EQ(diff.Dump().size(), 3u);
  for (IZQTreeSink::Item item = diff.GetFirstChild(nullptr); item; item = diff.GetNextSibling(item)) {
    ASSERT_TRUE(diff.GetNode(item)->GetPartner());
    EXPECT_TRUE(diff.GetNode(item)->GetPartner()->IsSecondary());
  }

  // The modify-mode scratch version has no status node.
  doc.Open(0, 0);
  CZQTreeModel p0;
  CZQVisitorTreeBuild::AppendSummaryNodes(p0, false);
  EXPECT_EQ(p0.Dump(), (Lines{"Input Summary [4]", "Output Summary [4]"}));
}

TEST_F(TreeBuildTest, SortedRewalkMergesIntoThePresentTree) {
  doc.Open(3, 2);
  CZQTreeModel tree;
  Walk(tree, 3, 2, false, ZQ_TREE_NORMAL);
  Walk(tree, 3, 2, true, ZQ_TREE_NORMAL);  // nothing new: no item doubled
  EXPECT_EQ(tree.Dump(), Split(kJob3v2));

  // A new loop on the panel CPU, re-walked from the base I/O node: inserted
  // below the present item in loop order, present loops are kept.
  db.Db().Execute("INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo) VALUES (3, 2, 7, 8, 0)");
  IZQTreeSink::Item details = tree.GetFirstChild(nullptr);
  IZQTreeSink::Item baseIO = tree.GetFirstChild(details);
  CZQVisitorTreeBuild rewalk(tree, details, true, ZQ_TREE_NORMAL);
  tree.GetNode(baseIO)->Accept(rewalk);
  EXPECT_EQ(tree.Dump(), Split(R"(
Job Details: ZQ-6400-KR [4]
  Base I/O [4]
    Loop 0  (Hardwired) [4]
    Loop 1 [4]
    Loop 2 [4]
    Loop 7 [4]
  Bypass Groups [4]
  Output Zone [4]
  Main Display [4]
)"));
}

// A display adder and a loop of the same CPU are different nodes whichever
// of them the re-walk meets: with an adder of the panel CPU placed among the
// loops, a new loop re-walked from the base I/O node is inserted after the
// adder, and a second re-walk doubles neither.
TEST_F(TreeBuildTest, SortedRewalkKeepsALoopBesideADisplayAdderOfItsCPU) {
  doc.Open(2, 1);
  CZQTreeModel tree;
  Walk(tree, 2, 1, false, ZQ_TREE_NORMAL);
  IZQTreeSink::Item details = tree.GetFirstChild(nullptr);
  IZQTreeSink::Item baseIO = tree.GetFirstChild(details);
  ASSERT_TRUE(tree.GetNode(baseIO)->IsKindOf<CZQNodeBaseIO>());
  // The master's zone LED pair: adder type 18 on frames 0 and 1 of CPU 0.
  auto adder = std::make_unique<CZQNodeDispAdder>(0, 18, 0, false);
  const std::string label = adder->GetLabel(2, 1);
  tree.InsertNode(baseIO, {IZQTreeSink::SPosition::First, nullptr}, std::move(adder), label, ZQ_TREE_NORMAL);

  const int asserts = theApp.GetAssertCount();
  db.Db().Execute("INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo) VALUES (2, 1, 5, 8, 0)");
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    CZQVisitorTreeBuild rewalk(tree, details, true, ZQ_TREE_NORMAL);
    tree.GetNode(baseIO)->Accept(rewalk);
    EXPECT_EQ(rewalk.GetDepth(), 0);
    EXPECT_EQ(tree.Dump(), Split(R"(
Job Details: ZQ-5190-KR [4]
  Base I/O [4]
    Zone LED Frame [4]
    Loop 0  (Hardwired) [4]
    Loop 1 [4]
    Loop 5 [4]
  Bypass Groups [4]
  Output Zone [4]
  DLM-6400 [4]
    Base Control/Annun. [4]
    96 LED Frame [4]
  Main Display [4]
  Dialer [4]
)"));
  }
  EXPECT_EQ(theApp.GetAssertCount(), asserts);
}

TEST_F(TreeBuildTest, DifferencesModeBuildsBothVersionsWithTheirImages) {
  doc.Open(3, 2);
  doc.compared = {3, 1};
  doc.diffMode = true;
  CZQTreeModel tree;
  Walk(tree, 3, 2, false, ZQ_TREE_PRIMARY_DIFF);
  Walk(tree, 3, 1, false, ZQ_TREE_SECONDARY);
  EXPECT_EQ(tree.Dump(), Split(R"(
Job Details: ZQ-6400-KR [2]
  Base I/O [2]
    Loop 0  (Hardwired) [2]
    Loop 1 [2]
    Loop 2 [2]
  Bypass Groups [2]
  Output Zone [2]
  Main Display [2]
Job Details: ZQ-6400-KR [1]
  Base I/O [1]
    Loop 0  (Hardwired) [1]
  Bypass Groups [1]
  Output Zone [1]
  Main Display [1]
)"));
  // The second tree's nodes are secondary; the first's are not.
  IZQTreeSink::Item first = tree.GetFirstChild(nullptr);
  IZQTreeSink::Item second = tree.GetNextSibling(first);
  EXPECT_FALSE(tree.GetNode(tree.GetFirstChild(first))->IsSecondary());
  EXPECT_TRUE(tree.GetNode(tree.GetFirstChild(second))->IsSecondary());
}

TEST_F(TreeBuildTest, ProductZeroJobWithSDAnnunciatorLoopControllerAndMessages) {
  AddProductZeroJob();
  CZQTraceCapture trace;
  const int asserts = theApp.GetAssertCount();
  EXPECT_EQ(Build(20, 1), Split(R"(
Job Details:  [4]
  Base I/O [4]
    Loop 0  (Hardwired) [4]
  DLW LCD Display: Lobby [4]
    Base Control/Annun. [4]
    Base Control/Annun. [4]
    Custom Messages [4]
  CP Loop Controller: Node 2 [4]
    Loop 1 [4]
    Loop 2 [4]
    Loop 3 [4]
)"));
  // The dialer row of a product without a dialer is traced and skipped.
  EXPECT_EQ(theApp.GetAssertCount(), asserts);
  EXPECT_TRUE(trace.Has("without a dialer skipped"));
}

TEST_F(TreeBuildTest, DataTheTreeCannotShowIsSkipped) {
  AddProductZeroJob();
  // A CPU type the program does not know (an import of newer data).
  Exec("INSERT INTO SYSCPUTypes (CPUType, Tag) VALUES (99, 'Future')");
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType) VALUES (20, 1, 5, 99)");
  // An annunciator without frames gets no node, and CPU 8 of type 19 is the main display.
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType) VALUES (20, 1, 6, 19), (20, 1, 8, 19)");
  const int asserts = theApp.GetAssertCount();
  CZQTraceCapture trace;
  const Lines tree = Build(20, 1);
  EXPECT_EQ(theApp.GetAssertCount(), asserts);
  EXPECT_TRUE(trace.Has("unknown type 99 skipped"));
  EXPECT_EQ(tree.back(), "  Main Display [4]");
  EXPECT_EQ(std::count(tree.begin(), tree.end(), std::string("  DLM-6400 [4]")), 0);

  // A product type above 6 makes no job-details node.
  Exec("UPDATE Jobs SET ProductType = 9 WHERE JobID = 3");
  EXPECT_EQ(Build(3, 1).front(), "Base I/O [4]");
  EXPECT_EQ(theApp.GetAssertCount(), asserts);
}

// A 640-series fire CPU without a CPU 8 sends the main display's row (CPU 8)
// itself: the tree shows it once, after the nodes of every CPU and before the
// dialer, in a normal and a sorted walk alike, and a sorted re-walk over the
// present tree doubles nothing.
TEST_F(TreeBuildTest, TheMainDisplayOfAFireCPUWithoutCPU8FollowsEveryCPU) {
  struct Case {
    const char* name;
    const char* sql;  // applied to sample job 2 before the walk
    const char* after;  // the line before "Main Display", or nullptr: no such node
  } cases[] = {
      {"as shipped", "", "    96 LED Frame [4]"},
      {"fire CPU of type 8", "UPDATE CPUConfig SET CPUType = 8 WHERE JobID = 2 AND CPUNo = 0", "    96 LED Frame [4]"},
      {"fire CPU of type 7", "UPDATE CPUConfig SET CPUType = 7 WHERE JobID = 2 AND CPUNo = 0", "    96 LED Frame [4]"},
      {"no display row of CPU 8", "DELETE FROM DisplayConfig WHERE JobID = 2 AND CPUNo = 8", nullptr},
      {"a panel CPU of type 6", "UPDATE CPUConfig SET CPUType = 6 WHERE JobID = 2 AND CPUNo = 0", nullptr},
      {"the modify-mode scratch version", "UPDATE JobVersions SET Type = 2 WHERE JobID = 2", nullptr},
      // CPU 8 of its own: the CPU walk makes the node, the fire CPU none.
      {"a CPU 8 of type 19",
       "INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (2, 1, 8, 19, '')", "    96 LED Frame [4]"},
  };
  const int asserts = theApp.GetAssertCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exec("SAVEPOINT tree_case");
    struct Undo {
      CZQDbTestCopy& db;
      ~Undo() { db.Db().Execute("ROLLBACK TO tree_case"), db.Db().Execute("RELEASE tree_case"); }
    } undo{db};
    if (*c.sql) Exec(c.sql);
    const Lines normal = Build(2, 1);
    EXPECT_EQ(Build(2, 1, true), normal);
    const auto display = std::find(normal.begin(), normal.end(), "  Main Display [4]");
    if (!c.after) {
      EXPECT_EQ(display, normal.end()) << ::testing::PrintToString(normal);
      continue;
    }
    ASSERT_NE(display, normal.end()) << ::testing::PrintToString(normal);
    EXPECT_EQ(std::count(normal.begin(), normal.end(), "  Main Display [4]"), 1);
    EXPECT_EQ(*(display - 1), c.after);
    EXPECT_EQ(*(display + 1), "  Dialer [4]");

    // A sorted walk of the whole version over the present tree adds nothing.
    CZQTreeModel tree;
    Walk(tree, 2, 1, false, ZQ_TREE_NORMAL);
    Walk(tree, 2, 1, true, ZQ_TREE_NORMAL);
    EXPECT_EQ(tree.Dump(), normal);
  }
  EXPECT_EQ(theApp.GetAssertCount(), asserts);
}

TEST_F(TreeBuildTest, TwoLedAnnunciatorsGiveTwoNodesButASortedRewalkNoSecond) {
  Exec("INSERT INTO Jobs (JobID, Description, Brand, ProductType) VALUES (21, 'p1', 1, 1)");
  Exec("INSERT INTO JobVersions (JobID, VersionNo, Description) VALUES (21, 1, 'v')");
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType) VALUES (21, 1, 0, 9), (21, 1, 3, 17), "
       "(21, 1, 4, 17)");
  Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (21, 1, 3, 0, 4), "
       "(21, 1, 4, 0, 4)");
  doc.Open(21, 1);
  CZQTreeModel tree;
  Walk(tree, 21, 1, false, ZQ_TREE_NORMAL);
  const Lines normal = tree.Dump();
  EXPECT_EQ(std::count(normal.begin(), normal.end(), std::string("  ZQ-640 LED Annunciator [4]")), 2)
      << ::testing::PrintToString(normal);
  CZQTreeModel sorted;
  Walk(sorted, 21, 1, true, ZQ_TREE_NORMAL);
  const Lines merged = sorted.Dump();
  EXPECT_EQ(std::count(merged.begin(), merged.end(), std::string("  ZQ-640 LED Annunciator [4]")), 1)
      << ::testing::PrintToString(merged);
}

}  // namespace

// Sample job 1's display frames are adders of its ZQ-6400-KR product. Made a
// job of another product (an older file holding such a version), the tree
// shows the adders the frames form in that product and names, once a run, the
// CPU and frame from which a display cannot be shown: no trap, and the
// rest of the job is shown.
TEST_F(TreeBuildTest, DisplayFramesOfAnotherProductAreNamedNotTrapped) {
  struct Case {
    int product;
    Lines adders;                 // the adder nodes under DLM-6400 and DL-5000, in order
    std::vector<std::string> told;  // what the user is told
  } cases[] = {
      // Frame types 12 and 4 begin no adder of the ZQ-7000: neither display is shown.
      {0, {}, {"CPU 1 cannot be shown from Frame 0 on (CPU 1, Frame 0, FrameType 12)",
               "CPU 2 cannot be shown from Frame 0 on (CPU 2, Frame 0, FrameType 4)"}},
      // On the ZQ-640 frame type 4 begins an annunciator of two frames of type
      // 4; the second frame is of type 14: that adder is not whole either.
      {1, {}, {"CPU 1 cannot be shown from Frame 0 on (CPU 1, Frame 0, FrameType 12)",
               "CPU 2 cannot be shown from Frame 0 on (CPU 2, Frame 1, AdderType 19)"}},
      {3, {"    Base Control/Annun. [4]", "    96 LED Frame [4]", "    Base Control/Annun. [4]",
           "    24 Switch Frame [4]"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    theApp.ForgetLabelWarnings();
    Exec("UPDATE Jobs SET ProductType = " + std::to_string(c.product) + " WHERE JobID = 1");
    CZQScriptedPrompt prompt;
    theApp.SetPrompt(&prompt);
    const int asserts = theApp.GetAssertCount();
    const Lines tree = Build(1, 1);
    const Lines again = Build(1, 1);
    theApp.SetPrompt(nullptr);
    EXPECT_EQ(theApp.GetAssertCount(), asserts);
    EXPECT_EQ(tree, again);
    Lines adders;
    for (const std::string& line : tree)
      if (line.rfind("    ", 0) == 0 && line.find("Loop") == std::string::npos) adders.push_back(line);
    EXPECT_EQ(adders, c.adders);
    // Everything else of the job is shown.
    for (const char* node : {"  Base I/O [4]", "    Loop 2 [4]", "  DLM-6400 [4]", "  DL-5000 [4]", "  Main Display [4]"})
      EXPECT_NE(std::find(tree.begin(), tree.end(), node), tree.end()) << node;
    // Told once a run, not on each build.
    ASSERT_EQ(prompt.GetShown().size(), c.told.size());
    for (size_t i = 0; i < c.told.size(); ++i) {
      EXPECT_NE(prompt.GetShown()[i].text.find("Job 1, Version 1: the display of " + c.told[i]), std::string::npos)
          << prompt.GetShown()[i].text;
      EXPECT_NE(prompt.GetShown()[i].style & ZQ_MB_ICONEXCLAMATION, 0u);
    }
  }
}
