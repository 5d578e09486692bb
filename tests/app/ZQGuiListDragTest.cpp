// Rows of a list dragged with the system's mouse: devices of loop 1 of job 1,
// selected in the list sorted by their tags, pressed on and dragged onto the
// item of loop 2 in the job tree without keys, a move. The toolkit runs a
// loop of its own while the drag is under way, so the X server's pointer is
// moved from a timer there, each step once the one before has been seen
// through, on a connection of the test's own (nothing waits in the
// program's loop for the input to arrive).
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/timer.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/wx/ZQWxClipboard.h"
#include "jobmodel/ZQNodeKeys.h"
#include "tests/app/ZQGuiListWindow.h"
#include "tests/app/ZQXInput.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "views/ZQVwDevLoop.h"

namespace {

// Steps of the system's mouse run from a timer: each acts once its
// condition holds (none: at once).
class CMouseScript : public wxTimer {
public:
  struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
  };
  explicit CMouseScript(std::vector<Step> steps) : m_steps(std::move(steps)) {}
  bool Done() const { return m_next >= m_steps.size(); }
  size_t Next() const { return m_next; }
  void Notify() override {
    if (Done()) {
      Stop();
      return;
    }
    const Step& step = m_steps[m_next];
    if (step.ready && !step.ready()) return;
    ++m_next;
    step.act();
  }

private:
  std::vector<Step> m_steps;
  size_t m_next = 0;
};

class ListDragGuiTest : public CZQGuiListWindowTest {
protected:
  // The row of the loop list whose first tag line reads `tag`.
  uint32_t KeyOfTag(const std::string& tag) {
    for (int r = 0; r < m_list->Model().GetRowCount(); ++r)
      if (m_list->Model().GetText(r, ZQLoopCol::Tag1) == tag) return m_list->Model().GetRow(r).data;
    ADD_FAILURE() << "no row " << tag;
    return 0;
  }
  // Presses on `from`, drags the rows out of the list onto `to` and lets go
  // there once the tree has answered the drag twice (so the drag knows what
  // a drop there does). `whileDragging` runs once the drag is under way.
  void DragTo(const wxPoint& from, const wxPoint& to, const std::function<void()>& whileDragging = nullptr) {
    auto moveTo = [](wxPoint p) { return [p] { ZQXMovePointer(p.x, p.y); }; };
    auto hovering = [this](bool running) { return [this, running] { return m_pane->IsHoverRunning() == running; }; };
    CMouseScript script({
        {nullptr, moveTo(from)},
        {nullptr, [] { ZQXButton(true); }},
        // The list starts its drag after a few motions with the button
        // down; a busy X server merges motions, so the pointer goes on
        // moving within the row until the drag is under way.
        {[from, moves = 0]() mutable {
           if (ZQCurrentDrag() != nullptr) return true;
           ZQXMovePointer(from.x, from.y + 3 * (1 + moves++ % 4));
           return false;
         },
         [&] {
           if (whileDragging) whileDragging();
           moveTo(to)();
         }},
        // The tree answered at the point; the next point is sent only once
        // the drag has its answer.
        {hovering(true), moveTo(to + wxPoint(1, 0))},
        {hovering(false), moveTo(to + wxPoint(2, 0))},
        {hovering(true), [] { ZQXButton(false); }},
        {[] { return ZQCurrentDrag() == nullptr; }, [] {}},
    });
    script.Start(20);
    for (int round = 0; round < 1500 && !script.Done(); ++round) ZQPump(1);
    EXPECT_TRUE(script.Done()) << "the drag stopped before step " << script.Next();
    script.Stop();
    ZQPump(10);
  }
};

// Two devices of loop 1, apart in the list sorted by tag, are moved onto
// loop 2: their rows name loop 2 and a free address there; every other
// column of theirs and every other row of the job stays as it was.
TEST_F(ListDragGuiTest, SelectedDevicesDraggedOntoAnotherLoopMoveThere) {
  ShowList(1, "Job1-01", "Loop 1", ZQEditableJob1);
  for (int i = 0; i < 4; ++i) m_prompt.Answer(ZQ_IDYES);
  ClickHeader(ZQLoopCol::Tag1);
  ASSERT_EQ(m_list->Model().GetSortKey(0), ZQLoopCol::Tag1);
  const std::vector<uint32_t> dragged{KeyOfTag("Atrium Beam"), KeyOfTag("Lobby Smoke")};
  SelectRowsOf(dragged);
  ASSERT_EQ(SelectedKeys(), dragged);
  const CZQVersionSnapshot others(m_fixture.Path(), 1, 1, true);
  const CZQVersionSnapshot before(m_fixture.Path(), 1, 1);
  const wxTreeItemId loop2 = TreeItem("Loop 2");
  ASSERT_TRUE(loop2.IsOk());

  DragTo(CellOnScreen(m_list->FindItemData(dragged[1]), ZQLoopCol::Tag1), TreeItemOnScreen(loop2));
  ZQScreenshot(m_frame, "loop_list_rows_dragged_to_loop_2");

  const CZQVersionSnapshot after(m_fixture.Path(), 1, 1);
  std::vector<std::string> gone, came;
  for (const std::string& d : before.Diff(after)) (d.find(" - ") != std::string::npos ? gone : came).push_back(d);
  ASSERT_EQ(gone.size(), 2u) << ::testing::PrintToString(before.Diff(after));
  ASSERT_EQ(came.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(gone[i]);
    // The same circuit, now on loop 2: only the loop and the address differ.
    auto without = [](std::string row) {
      for (const char* column : {"LoopNo=", "DevAddr="}) {
        const size_t at = row.find(column);
        if (at != std::string::npos) row.erase(at, row.find(',', at) + 2 - at);
      }
      return row.substr(row.find(']') + 4);
    };
    EXPECT_EQ(without(gone[i]), without(came[i]));
    EXPECT_NE(gone[i].find("LoopNo=1,"), std::string::npos);
    EXPECT_NE(came[i].find("LoopNo=2,"), std::string::npos);
  }
  for (const std::string tag : {"Atrium Beam", "Lobby Smoke"}) {
    bool found = false;
    for (const std::string& d : came) found = found || d.find("Tag=" + std::string(tag)) != std::string::npos;
    EXPECT_TRUE(found) << tag;
  }
  EXPECT_TRUE(others.Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1, true)).empty());
}

// Another program deletes the dragged device while the drag is under way:
// the drop onto loop 2 pasted nothing and said nothing. It is refused with
// one message, no row of the job changes, and the list shows the loop as it
// stands.
TEST_F(ListDragGuiTest, ADeviceAnotherProgramDeletesWhileItIsDraggedIsNotDropped) {
  ShowList(1, "Job1-01", "Loop 1", ZQEditableJob1);
  const uint32_t dragged = KeyOfTag("Lobby Smoke");
  SelectRowsOf({dragged});
  ASSERT_EQ(SelectedKeys(), std::vector<uint32_t>{dragged});
  const wxTreeItemId loop2 = TreeItem("Loop 2");
  ASSERT_TRUE(loop2.IsOk());
  std::optional<CZQVersionSnapshot> before, others;
  // The sample job is protected: the drop asks to make it writeable.
  for (int i = 0; i < 4; ++i) m_prompt.Answer(ZQ_IDYES);
  DragTo(CellOnScreen(m_list->FindItemData(dragged), ZQLoopCol::Tag1), TreeItemOnScreen(loop2), [&] {
    CZQSqliteDb(m_fixture.Path())
        .ExecScript("DELETE FROM InputCircuits WHERE JobID = 1 AND VersionNo = 1 AND Tag = 'Lobby Smoke';");
    before.emplace(m_fixture.Path(), 1, 1);
    others.emplace(m_fixture.Path(), 1, 1, true);
  });
  ZQPump(20);
  ASSERT_TRUE(before.has_value()) << "the drag did not start";
  EXPECT_EQ(before->Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1)), std::vector<std::string>{});
  EXPECT_EQ(others->Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1, true)), std::vector<std::string>{});
  int refusals = 0;
  for (const auto& shown : m_prompt.GetShown()) {
    if (shown.stringId == 339) continue;
    EXPECT_EQ(shown.stringId, 1380) << m_prompt.ShownTexts();
    ++refusals;
  }
  EXPECT_EQ(refusals, 1) << m_prompt.ShownTexts();
  // The list shown now (the views were filled again).
  m_view = dynamic_cast<CZQVwBaseListWx*>(m_frame->GetPane(1));
  ASSERT_TRUE(m_view);
  m_list = m_view->GetList();
  ASSERT_TRUE(m_list);
  for (int r = 0; r < m_list->Model().GetRowCount(); ++r)
    EXPECT_NE(m_list->Model().GetText(r, ZQLoopCol::Tag1), "Lobby Smoke");
}

}  // namespace
