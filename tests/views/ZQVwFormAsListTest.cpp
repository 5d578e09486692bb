/*
 * Checks how the list view turns a form's print lines into rows, plain and in difference mode. The
 * fixture's document names version 1 as open and version 2 as compared, and LinesForm hands out
 * other lines for each, so the rows tell which version was loaded. Document flags and the node's
 * partner are set before CreateOffScreen, and SetForm comes last; after it the tests read the
 * list.
 */
#include <gtest/gtest.h>

#include <map>

#include "tests/jobmodel/ZQTestNodeDoc.h"
#include "tests/views/ZQRecordingSurface.h"
#include "views/ZQVwFormAsList.h"

namespace {

// A form whose print lines depend on the job version it loaded.
class LinesForm : public CZQVwBaseForm {
public:
  explicit LinesForm(std::map<int16_t, std::vector<FormPrintLine>> byJob)
      : CZQVwBaseForm(145), m_byJob(std::move(byJob)) {}
  // The version loaded last decides what the two getters below return; the log lets a test count
  // the loads.
  void LoadData(const SZQJobVersionKey& job) override {
    m_loaded = job.versionNo;
    loads.push_back(job);
  }
  // at() throws std::out_of_range for a version without an entry, so reading lines before a load
  // (m_loaded is 0) fails at once.
  int GetPrintLineCount() const override { return static_cast<int>(m_byJob.at(m_loaded).size()); }
  FormPrintLine GetPrintLine(int index) const override { return m_byJob.at(m_loaded)[static_cast<size_t>(index)]; }
  std::vector<SZQJobVersionKey> loads;

private:
  std::map<int16_t, std::vector<FormPrintLine>> m_byJob;
  int16_t m_loaded = 0;
};

class TestNode : public CZQNodeBase {
public:
  explicit TestNode(bool secondary = false) : CZQNodeBase(255, secondary) {}
  void Accept(CSetVisitor&) override {}
};

struct Row {
  std::string section, name, value;
  int image;
  bool operator==(const Row&) const = default;
};

// Column 3, the line index, is left out here; the first test checks it by itself.
std::vector<Row> Rows(const CZQListModel& list) {
  std::vector<Row> out;
  for (int r = 0; r < list.GetRowCount(); ++r)
    out.push_back({list.GetText(r, 0), list.GetText(r, 1), list.GetText(r, 2), list.GetRow(r).image});
  return out;
}

// Open version 1 and compared version 2: line 1 differs, two blank lines.
std::map<int16_t, std::vector<FormPrintLine>> TwoVersions() {
  // The first two numbers of a line are text ids: 607, 608 and 609 come out as "Section", "Name"
  // and "Value", and -1 as an empty cell.
  return {
      {1, {{607, 608, "a"}, {-1, 609, "1"}, {-1, -1, ""}, {-1, -1, ""}, {-1, 608, "z"}}},
      {2, {{607, 608, "a"}, {-1, 609, "2"}, {-1, -1, ""}, {-1, -1, ""}, {-1, 608, "z"}}},
  };
}

}  // namespace

class VwFormAsListTest : public ::testing::Test {
protected:
  void SetUp() override {
    doc.open = {7, 1};
    doc.compared = {7, 2};
  }
  CZQTestNodeDoc doc;
  CZQVwFormAsList view;
};

TEST_F(VwFormAsListTest, LinesBecomeRowsWithTheirIndexAsKey) {
  TestNode node;
  view.CreateOffScreen(&node);
  view.SetForm(std::make_unique<LinesForm>(TwoVersions()));
  const CZQListModel& list = view.List();
  ASSERT_EQ(list.GetRowCount(), 5);
  EXPECT_EQ(Rows(list)[0], (Row{"Section", "Name", "a", 0}));
  EXPECT_EQ(Rows(list)[1], (Row{"", "Value", "1", 0}));
  // Outside difference mode both blank lines stay, so five lines give five rows and key equals
  // row.
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(list.GetRow(r).data, static_cast<uint32_t>(r));
    EXPECT_EQ(list.GetText(r, 3), std::to_string(r));
  }
  EXPECT_TRUE(list.GetRow(0).selected);
  EXPECT_EQ(view.GetColumns()[3].defaultWidth, 0);
  EXPECT_EQ(view.GetEditInfo(), nullptr);
  // One load only: without difference mode the compared version is not read.
  ASSERT_EQ(static_cast<LinesForm*>(view.GetForm())->loads.size(), 1u);
  EXPECT_EQ(static_cast<LinesForm*>(view.GetForm())->loads[0].versionNo, 1);
}

TEST_F(VwFormAsListTest, DifferencesShowChangedLinesAsPairsAndOneBlankRow) {
  doc.diffMode = true;
  doc.showIdentical = true;
  TestNode node;
  node.SetPartner(std::make_unique<TestNode>(true));
  view.CreateOffScreen(&node);
  view.SetForm(std::make_unique<LinesForm>(TwoVersions()));
  const std::vector<Row> expected{
      {"Section", "Name", "a", ZQImgNone},  {"", "Value", "1", ZQImgChanged}, {"", "---", "2", ZQImgChangedTo},
      {"", "", "", ZQImgNone},               {"", "Name", "z", ZQImgNone},
  };
  EXPECT_EQ(Rows(view.List()), expected);
  // The pair of rows counts as one difference.
  EXPECT_EQ(node.GetDiffCount(), 1);

  // Printed, the pair reads "<--" above "-->".
  CZQRecordingSurface dc;
  ZQPrintInfo info;
  info.draw = {0, 0, 4800, 6000};
  view.PrintPage(dc, info, "", 0);
  std::vector<std::string> marks;
  for (const std::string& s : dc.Strings())
    if (s == "<--" || s == "-->") marks.push_back(s);
  EXPECT_EQ(marks, (std::vector<std::string>{"<--", "-->"}));
}

TEST_F(VwFormAsListTest, IdenticalLinesAreLeftOutUnlessShown) {
  doc.diffMode = true;
  doc.showIdentical = false;
  TestNode node;
  node.SetPartner(std::make_unique<TestNode>(true));
  view.CreateOffScreen(&node);
  auto same = TwoVersions();
  same[2] = same[1];
  view.SetForm(std::make_unique<LinesForm>(same));
  EXPECT_EQ(view.List().GetRowCount(), 0);
  EXPECT_EQ(node.GetDiffCount(), 0);
}

TEST_F(VwFormAsListTest, FormOnlyInTheComparedJobShowsItsLinesAsAdded) {
  doc.diffMode = true;
  // The node itself is secondary and has no partner, so its lines come from version 2.
  TestNode node(true);
  view.CreateOffScreen(&node);
  view.SetForm(std::make_unique<LinesForm>(TwoVersions()));
  ASSERT_EQ(view.List().GetRowCount(), 5);
  for (int r = 0; r < 5; ++r) EXPECT_EQ(view.List().GetRow(r).image, ZQImgAdded);
  EXPECT_EQ(view.List().GetText(1, 2), "2");  // the compared job's lines
}
