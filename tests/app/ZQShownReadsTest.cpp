// What the program shows it only reads: the fill of a list, a form, a page
// of the correlations pane, the build of the job tree and the printed job
// write nothing to the job database. Another program that holds the file's
// write lock meanwhile (a second window on a shared job in the middle of its
// own change) keeps nothing from being shown, and finds nothing changed
// under it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "corrpages/ZQVwCorrs.h"
#include "database/recordsets/ZQDatabase.h"
#include "jobmodel/ZQNodeLoop.h"
#include "jobmodel/ZQNodeParts.h"
#include "jobmodel/ZQTreeModel.h"
#include "platform/ui/ZQCmdGuard.h"
#include "tests/app/ZQShownViewFixture.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQOtherProgram.h"
#include "tests/support/ZQTestEnv.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwBaseList.h"
#include "views/ZQVwDevLoop.h"
#include "views/print/ZQPrintToPdf.h"
#include "views/print/ZQPrtIterator.h"

namespace {

// Long enough for the fills of the test, and short enough to wait for.
constexpr int kHoldMs = 4000;

// Notes every statement of the program's connection that would write, with
// what was being shown when it came (the database's write gate, set again
// after each statement).
class CWriteProbe {
public:
  CWriteProbe() { Arm(); }
  ~CWriteProbe() {
    if (CDaoDatabase* db = theApp.GetDatabase()) db->SetWriteGate(nullptr);
  }
  CWriteProbe(const CWriteProbe&) = delete;
  CWriteProbe& operator=(const CWriteProbe&) = delete;

  std::string showing;
  std::vector<std::string> writes;

private:
  void Arm() {
    theApp.GetDatabase()->SetWriteGate([this] {
      writes.push_back(showing);
      Arm();
    });
  }
};

class ShownReadsTest : public ::testing::Test, public CZQShownViewFixture {
protected:
  std::string Path() const { return copy.JobDbPath(); }
  // The list the tree item shows, filled over the correlations pane as the
  // window fills it, through the loop of commands.
  CZQVwBaseList* ShowList(IZQTreeSink::Item item) {
    auto next = std::make_unique<CZQVwCorrs>();
    tree.Select(item);
    pane.swap(next);
    auto* list = dynamic_cast<CZQVwBaseList*>(shown.get());
    EXPECT_NE(list, nullptr) << "the item shows no list";
    if (list) {
      const SZQNodeViewRow* row = ZQFindNodeView(*list->GetNode());
      IZQCorrsPane* corrs = row && row->shape == EZQViewShape::List ? pane.get() : nullptr;
      EXPECT_TRUE(ZQRunCommand([&] { list->InitView(corrs, nullptr); })) << Shown();
    }
    return list;
  }
  void TearDown() override { shown.reset(); }
  // The first row whose cell of `column` reads `text`; -1 when none does.
  static int RowOf(const CZQVwBaseList& view, int column, const std::string& text) {
    for (int row = 0; row < view.GetItemCount(); ++row)
      if (view.List().GetText(row, column) == text) return row;
    return -1;
  }
  // The tree item of the node of the class T that passes `match`.
  template <class T>
  IZQTreeSink::Item FindNode(const std::function<bool(const T&)>& match, IZQTreeSink::Item parent = nullptr) {
    CZQTreeModel& m = *tree.GetModel();
    for (IZQTreeSink::Item item = m.GetFirstChild(parent); item; item = m.GetNextSibling(item)) {
      if (const auto* node = dynamic_cast<const T*>(m.GetNode(item)); node && match(*node)) return item;
      if (IZQTreeSink::Item found = FindNode<T>(match, item)) return found;
    }
    return nullptr;
  }

  std::unique_ptr<CZQVwCorrs> pane = std::make_unique<CZQVwCorrs>();
};

// Sample job 1, loop 1: another program left the base of the device at 3
// ("Kitchen Photo/Heat") at 245, above its point at 244 ("Kitchen Heat").
// The loop's list and the Input Summary are filled while a second program
// holds the write lock: every row is there, the point counts from the
// device's lowest point (3.2), and nothing of the job changed.
TEST_F(ShownReadsTest, ListsOfAPointBelowItsBaseFillUnderAnotherProgramsLockAndWriteNothing) {
  {
    CZQSqliteDb other(Path());
    other.Exec("UPDATE InputCircuits SET PrimDevAddr = 245 WHERE JobID = 1 AND VersionNo = 1 AND LoopNo = 1 AND "
               "DevAddr = 3");
  }
  doc.SetActiveJob(1, 1);
  doc.RefreshAll();
  const long long loopRows =
      Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 1 AND VersionNo = 1 AND LoopNo = 1 AND DevType <> 1024") +
      Count("SELECT COUNT(*) FROM OutputCircuits WHERE JobID = 1 AND VersionNo = 1 AND LoopNo = 1");
  const long long inputs = Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 1 AND VersionNo = 1");
  ASSERT_GT(loopRows, 2);
  const IZQTreeSink::Item loop = FindNode<CZQNodeLoop>([](const CZQNodeLoop& n) { return n.GetLoopNo() == 1; });
  const IZQTreeSink::Item summary =
      FindNode<CZQNodeCktList>([](const CZQNodeCktList& n) { return n.GetLabel(1, 1) == ZQLoadString(635); });
  ASSERT_NE(loop, nullptr);
  ASSERT_NE(summary, nullptr);
  const CZQVersionSnapshot before(Path(), 1, 1);
  const CZQVersionSnapshot othersBefore(Path(), 1, 1, true);
  prompt.Clear();

  CZQOtherProgram lock(Path(), CZQOtherProgram::ELock::Write, kHoldMs);
  ASSERT_TRUE(lock.TookLock());
  CZQVwBaseList* list = ShowList(loop);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetItemCount(), loopRows);
  const int kitchenHeat = RowOf(*list, ZQLoopCol::Tag1, "Kitchen Heat");
  ASSERT_GE(kitchenHeat, 0);
  EXPECT_EQ(list->List().GetText(kitchenHeat, ZQLoopCol::Addr), "3.2");
  CZQVwBaseList* inputList = ShowList(summary);
  ASSERT_NE(inputList, nullptr);
  EXPECT_EQ(inputList->GetItemCount(), inputs);
  const int summaryRow = RowOf(*inputList, 7, "Kitchen Heat");
  ASSERT_GE(summaryRow, 0);
  EXPECT_EQ(inputList->List().GetText(summaryRow, 2), "3.2");
  EXPECT_EQ(Shown(), "");
  EXPECT_TRUE(lock.Finish());

  EXPECT_EQ(before.Diff(CZQVersionSnapshot(Path(), 1, 1)), std::vector<std::string>{});
  EXPECT_EQ(othersBefore.Diff(CZQVersionSnapshot(Path(), 1, 1, true)), std::vector<std::string>{});
}

// Every sample job: the tree is built, every item's view is shown and
// filled, every row of a list selected alone with every page of its
// correlations pane, and the whole job printed with its correlation
// reports. None of it asks to write; the device of the test above shows
// its point below the base as well.
TEST_F(ShownReadsTest, EveryViewPageAndPrintOfTheSampleJobsOnlyReads) {
  {
    CZQSqliteDb other(Path());
    other.Exec("UPDATE InputCircuits SET PrimDevAddr = 245 WHERE JobID = 1 AND VersionNo = 1 AND LoopNo = 1 AND "
               "DevAddr = 3");
    other.Exec("UPDATE OutputCircuits SET PrimDevAddr = 263 WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 1 AND "
               "DevAddr = 21");
  }
  CZQTempDir out;
  int views = 0, rowsSelected = 0, pages = 0, printed = 0;
  // Each sample job, then job 3's version 2 in differences mode against its version 1.
  for (const int job : {1, 2, 3, 4, 0}) {
    SCOPED_TRACE("job " + std::to_string(job));
    CWriteProbe probe;
    probe.showing = "the job tree";
    if (job != 0) {
      doc.SetActiveJob(static_cast<int16_t>(job), 1);
    } else {
      doc.SetActiveJob(3, 2);
      doc.SetSecondaryJob(3, 1);
      ASSERT_TRUE(doc.IsDifferencesMode());
    }
    doc.RefreshAll();
    CZQTreeModel& model = *tree.GetModel();
    std::function<void(IZQTreeSink::Item, const std::string&)> walk = [&](IZQTreeSink::Item parent,
                                                                          const std::string& path) {
      for (IZQTreeSink::Item item = model.GetFirstChild(parent); item; item = model.GetNextSibling(item)) {
        const std::string at = path + "/" + model.GetText(item);
        probe.showing = at;
        // A list of its own shape shows over a correlations pane of its
        // own, as the window shows it; the others show alone.
        auto next = std::make_unique<CZQVwCorrs>();
        tree.Select(item);
        pane.swap(next);
        const SZQNodeViewRow* row = model.GetNode(item) ? ZQFindNodeView(*model.GetNode(item)) : nullptr;
        IZQCorrsPane* corrs = row && row->shape == EZQViewShape::List ? pane.get() : nullptr;
        if (shown) ++views;
        if (auto* list = dynamic_cast<CZQVwBaseList*>(shown.get())) {
          EXPECT_TRUE(ZQRunCommand([&] { list->InitView(corrs, nullptr); })) << at;
          for (int row = 0; row < list->GetItemCount(); ++row) {
            probe.showing = at + " row " + std::to_string(row);
            for (int r = 0; r < list->GetItemCount(); ++r) list->List().GetRow(r).selected = r == row;
            ++rowsSelected;
            EXPECT_TRUE(ZQRunCommand([&] {
              list->SelectChanged();
              if (!corrs) return;
              for (int page = 0; page < pane->GetSheetPageCount(); ++page, ++pages) pane->SetActivePage(page);
            })) << probe.showing;
          }
        }
        walk(item, at);
      }
    };
    walk(nullptr, "");
    tree.Select(nullptr);
    shown.reset();
    probe.showing = "the printed job";
    CZQNodePrinter printer;
    printed += ZQPrintTreeToPdf(model, model.GetFirstChild(nullptr), PrintOptions{1, 0, 1, 1, 1, 1}, "job",
                                out.File("job" + std::to_string(job) + ".pdf"), printer, nullptr, 72);
    EXPECT_EQ(probe.writes, std::vector<std::string>{});
  }
  EXPECT_EQ(Shown(), "");
  // What the walk went through (the sample jobs' every view, row and page).
  EXPECT_GT(views, 40);
  EXPECT_GT(rowsSelected, 100);
  EXPECT_GT(pages, 100);
  EXPECT_GT(printed, 20);
}

}  // namespace
