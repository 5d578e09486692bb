// The class-A state of a version's inputs lays out the circuits of its input
// adders (an input adder holds half its circuits while it is set), and the
// job details forms of both families store it: the form of product type 0
// as "Class A Inputs", the form of product types 1 to 6 as "Disable Auto
// Test". Neither form may change it while the version holds an input adder,
// or the adders after it would be counted from other addresses than those
// their circuits were given.
//
// On a copy of the sample job database, job 3 (product type 5) holds a
// hardwired loop 1 as a job read from a panel may (the sample jobs have
// none). From the job document's tree: Add circuit adders puts an input
// adder on the loop, the job details form shown for the version's node is
// refused the change of the option (message 356 names the option and the
// adder) and shows the stored state again, and a signal adder added after
// that lands after the input adder's circuits. No address of the loop is
// held twice, the loop list shows every circuit at its own adder point, and
// nothing but the new adders' rows has changed.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/jobdoc/ZQAddConvCkt.h"
#include "jobmodel/ZQNodeLoop.h"
#include "jobmodel/ZQNodeParts.h"
#include "jobmodel/ZQTreeModel.h"
#include "tests/app/ZQShownViewFixture.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "tests/views/ZQFakeCorrsPane.h"
#include "views/ZQVw640JobDetails.h"
#include "views/ZQVwDevLoop.h"

namespace {

using Lines = std::vector<std::string>;
using F = CZQVw640JobDetails;

constexpr int16_t kJob = 3;
constexpr int16_t kVersion = 1;
constexpr int kInputAdder = 1;
constexpr int kSignalAdder = 2;

struct CClassAChain : CZQShownViewFixture {
  CClassAChain() {
    // The sample version has been sent to a panel; here it may be changed.
    Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 3");
    Exec("INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo) VALUES (3, 1, 1, 0, 0)");
    Open(kJob, kVersion);
  }
  // The first tree item whose node is a T, at any depth below `parent`.
  template <class T>
  IZQTreeSink::Item FindKind(IZQTreeSink::Item parent = nullptr) {
    CZQTreeModel* m = tree.GetModel();
    for (IZQTreeSink::Item item = m->GetFirstChild(parent); item; item = m->GetNextSibling(item)) {
      if (m->GetNode(item)->IsKindOf<T>()) return item;
      if (IZQTreeSink::Item found = FindKind<T>(item)) return found;
    }
    return nullptr;
  }
  // The list of the hardwired loop, shown as the right-hand pane shows it.
  std::unique_ptr<CZQVwDevLoop> LoopList() {
    const IZQTreeSink::Item item = Find("Loop 1  (Hardwired)");
    auto* node = item ? dynamic_cast<CZQNodeLoop*>(tree.GetModel()->GetNode(item)) : nullptr;
    EXPECT_TRUE(node && node->GetLoopType() == 0);
    if (!node) return nullptr;
    auto view = std::make_unique<CZQVwDevLoop>();
    view->SetNode(node);
    view->InitView(&pane, nullptr);
    return view;
  }
  // Add circuit adders on the loop list: one adder of the type.
  bool AddAdder(int adderType) {
    const std::unique_ptr<CZQVwDevLoop> view = LoopList();
    if (!view) return false;
    CZQAddConvCkt p(*view);
    for (size_t i = 0; i < p.Types().size(); ++i)
      if (p.Types()[i].data == adderType) p.SetSelection(static_cast<int>(i));
    EXPECT_EQ(p.Types()[static_cast<size_t>(p.GetSelection())].data, adderType);
    return p.Add();
  }
  // The job details form of the tree, "Disable Auto Test" set as the user
  // clicks it; whether the form stored it.
  bool SetDisableAutoTest(bool on) {
    const IZQTreeSink::Item item = FindKind<CZQNode640JobDetails>();
    EXPECT_NE(item, nullptr);
    if (!item) return false;
    tree.Select(item);
    auto* form = dynamic_cast<F*>(shown.get());
    EXPECT_NE(form, nullptr);
    if (!form) return false;
    form->SetCheck(F::IDC_DISABLEAUTOTEST, on);
    const bool stored = form->EditDone(F::IDC_DISABLEAUTOTEST);
    formState = form->GetCheck(F::IDC_DISABLEAUTOTEST);
    return stored;
  }
  long long ClassAIpts() { return Count("SELECT ClassAIpts FROM Options WHERE JobID = 3 AND VersionNo = 1"); }
  // "DevAddr DevType" of the loop's circuits, inputs and outputs, by address.
  Lines Circuits() {
    Lines out;
    for (const auto& r : copy.Rows("SELECT DevAddr || ' ' || DevType FROM (SELECT DevAddr, DevType FROM InputCircuits "
                                   "WHERE JobID = 3 AND VersionNo = 1 AND LoopNo = 1 UNION ALL SELECT DevAddr, "
                                   "DevType FROM OutputCircuits WHERE JobID = 3 AND VersionNo = 1 AND LoopNo = 1) "
                                   "ORDER BY DevAddr, DevType"))
      out.push_back(r[0]);
    return out;
  }
  CZQVersionSnapshot Snapshot(bool outside = false) const {
    return CZQVersionSnapshot(copy.JobDbPath(), kJob, kVersion, outside);
  }

  CZQFakeCorrsPane pane;
  bool formState = false;
};

// "a".."b": the circuits of one device type at consecutive addresses.
Lines Span(int first, int last, int devType) {
  Lines out;
  for (int a = first; a <= last; ++a) out.push_back(std::to_string(a) + " " + std::to_string(devType));
  return out;
}
Lines Join(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Without the option the input adder takes addresses 1 to 8 and the signal
// adder 9 to 12; with it set before the first adder (allowed: no input adder
// yet) the input adder takes 1 to 4 and the signal adder 5 to 8. Either way
// the change after the input adder is refused.
TEST(ClassAInputsChain, TheOptionCannotMoveTheInputAddersOfAVersion) {
  struct Case {
    bool setFirst;
    Lines circuits;
    Lines points;  // the loop list's adder points, in row order
  };
  const Case cases[] = {
      {false, Join(Span(1, 8, 513), Span(9, 12, 514)),
       {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "1.0", "1.1", "1.2", "1.3"}},
      {true, Join(Span(1, 4, 513), Span(5, 8, 514)), {"0.0", "0.1", "0.2", "0.3", "1.0", "1.1", "1.2", "1.3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setFirst ? "option set before the adders" : "option clear");
    CClassAChain fx;
    if (c.setFirst) {
      ASSERT_TRUE(fx.SetDisableAutoTest(true));
    }
    ASSERT_EQ(fx.ClassAIpts(), c.setFirst ? 1 : 0);
    const CZQVersionSnapshot before = fx.Snapshot(), others = fx.Snapshot(true);

    ASSERT_TRUE(fx.AddAdder(kInputAdder));
    fx.prompt.Clear();
    EXPECT_FALSE(fx.SetDisableAutoTest(!c.setFirst));
    EXPECT_EQ(fx.prompt.GetShown().size(), 1u) << fx.Shown();
    if (!fx.prompt.GetShown().empty()) {
      // The refusal names the option the user changed, as this form calls it.
      EXPECT_EQ(fx.prompt.GetShown()[0].stringId, 1356);
      EXPECT_EQ(fx.prompt.GetShown()[0].text,
                "Cannot change \"Disable Auto Test\".\nCircuits already exist on Loop 1, Adder 0.")
          << fx.Shown();
    }
    EXPECT_EQ(fx.formState, c.setFirst);
    EXPECT_EQ(fx.ClassAIpts(), c.setFirst ? 1 : 0);
    ASSERT_TRUE(fx.AddAdder(kSignalAdder));

    // No address of the loop is held twice: each adder has its own circuits.
    const Lines circuits = fx.Circuits();
    EXPECT_EQ(circuits, c.circuits);
    std::set<std::string> addresses;
    for (const std::string& line : circuits) addresses.insert(line.substr(0, line.find(' ')));
    EXPECT_EQ(addresses.size(), circuits.size());
    // The list shows each circuit at its own point of its adder.
    const std::unique_ptr<CZQVwDevLoop> list = fx.LoopList();
    ASSERT_NE(list, nullptr);
    Lines points;
    for (int r = 0; r < list->List().GetRowCount(); ++r) points.push_back(list->List().GetText(r, ZQLoopCol::Addr));
    EXPECT_EQ(points, c.points);

    // Only rows of the chosen loop were added: its two adders, their
    // circuits, and the signal circuits' status correlations.
    const Lines diff = before.Diff(fx.Snapshot());
    for (const std::string& line : diff) {
      SCOPED_TRACE(line);
      const bool circuit = line.rfind("[InputCircuits] + ", 0) == 0 || line.rfind("[OutputCircuits] + ", 0) == 0;
      const bool adder = line.rfind("[CktAdders] + ", 0) == 0;
      if (circuit || adder) {
        EXPECT_NE(line.find("LoopNo=1,"), std::string::npos);
      } else {
        EXPECT_EQ(line.rfind("[StatusCorrs] + ", 0), 0u);
      }
    }
    EXPECT_EQ(diff.size(), 2 + c.circuits.size() + 2 * 4);
    EXPECT_EQ(others.Diff(fx.Snapshot(true)), Lines{});
  }
}

}  // namespace
