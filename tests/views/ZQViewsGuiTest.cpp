#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include <wx/dcmemory.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "platform/ui/ZQCmdIds.h"
#include "tests/app/ZQPaneGuiTest.h"
#include "tests/jobmodel/ZQTestNodeDoc.h"
#include "views/wx/ZQVwBaseFormWx.h"
#include "views/wx/ZQVwBaseListWx.h"
#include "views/wx/ZQVwSplitterFrame.h"
#include "views/wx/ZQVwTabListWx.h"
#include "views/wx/ZQWxDCSurface.h"

namespace {

const ListColumnInfo kColumns[] = {
    {607, 0, 90, 10},   // "Section"
    {608, 0, 120, 18},  // "Name"
    {609, 0, 160, 30},  // "Value"
};

// A list view of sample rows that counts its selection reactions.
class SampleList : public CZQVwBaseList {
public:
  const char* GetClassName() const override { return "SampleListView"; }
  const ListColumnInfo* GetColumns() const override { return kColumns; }
  int GetColumnCount() const override { return 3; }
  int GetCopyFormat() const override { return 1; }
  void FillList() override {
    LockRedraw(true);
    List().DeleteAllRows();
    for (uint32_t i = 0; i < 12; ++i)
      List().InsertRow(-1, i, {"Loop " + std::to_string(i / 4 + 1), "Device " + std::to_string(i + 1),
                                i % 3 ? "Smoke detector" : "Manual call point"});
    LockRedraw(false);
  }
  void OnInitialUpdate() override {
    CZQVwBaseList::OnInitialUpdate();
    FillList();
  }
  void SelectChanged() override { ++selectChanges; }
  int selectChanges = 0;
};

// A form of two edit fields; refuses "bad" in the first.
class SampleForm : public CZQVwBaseForm {
public:
  SampleForm() : CZQVwBaseForm(155) {}
  bool EditDone(unsigned id) override {
    ++checks;
    return GetWindow()->GetControlText(static_cast<int>(id)) != "bad";
  }
  int checks = 0;
};

class SampleFormWx : public CZQVwBaseFormWx {
public:
  SampleFormWx(wxWindow* parent) : CZQVwBaseFormWx(parent, nullptr, std::make_unique<SampleForm>(), nullptr) {
    new wxStaticText(this, wxID_ANY, "&Tag:", wxPoint(10, 14));
    first = new wxTextCtrl(this, 1001, "Reception", wxPoint(80, 10), wxSize(200, -1));
    new wxStaticText(this, wxID_ANY, "&Node:", wxPoint(10, 54));
    second = new wxTextCtrl(this, 1002, "34", wxPoint(80, 50), wxSize(80, -1));
    BindEditChecks();
  }
  wxTextCtrl* first;
  wxTextCtrl* second;
};

class PagesTabList : public CZQVwTabList {
public:
  int GetCopyFormat() const override { return 8; }
  std::unique_ptr<IZQTabPage> CreatePlaceholderPage() override {
    return std::make_unique<CZQPgEmpty>("No Correlations");
  }
};

// A document whose edit permission the test answers and counts.
class CountingDoc : public CZQTestNodeDoc {
public:
  bool CheckEditable() override {
    ++asks;
    return editable;
  }
  int asks = 0;
};

void Wait(int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) ZQPump(1);
}

}  // namespace

class ViewsGuiTest : public CZQMainFrameGuiTest {
protected:
  void SetUp() override {
    UseTestProfile("views-");
    OpenMainFrame("Job4-01 - Sample job", 1000, 800);
  }
  CZQVwBaseListWx* ShowList() {
    return static_cast<CZQVwBaseListWx*>(m_frame->ReplaceView(
        1,
        [](wxWindow* parent, IZQCmdTarget*) {
          return new CZQVwBaseListWx(parent, nullptr, std::make_unique<SampleList>(), nullptr);
        },
        nullptr));
  }
  CZQVwTabListWx* ShowTabList() {
    m_frame->ShowLowerPane(2, true);
    return static_cast<CZQVwTabListWx*>(m_frame->ReplaceView(
        2,
        [](wxWindow* parent, IZQCmdTarget*) {
          return new CZQVwTabListWx(parent, nullptr, std::make_unique<PagesTabList>(), nullptr);
        },
        nullptr));
  }
  wxSplitterWindow* Rows() const {
    return dynamic_cast<wxSplitterWindow*>(m_frame->GetPane(1)->GetParent());
  }
  // The user drags the bar between the rows with the mouse, in four moves,
  // to `target` pixels from the top of the rows; then a save in the high
  // window (the lower row hidden and shown again) writes the share the drag
  // gave, which is returned.
  int DragTheBarTo(wxSplitterWindow* rows, int target) {
    wxUIActionSimulator sim;
    const int x = rows->GetScreenPosition().x + rows->GetClientSize().GetWidth() / 2;
    const int sashY = rows->GetScreenPosition().y + rows->GetSashPosition() + rows->GetSashSize() / 2;
    sim.MouseMove(x, sashY);
    ZQPump(5);
    sim.MouseDown();
    ZQPump(5);
    for (int step = 1; step <= 4; ++step) {
      sim.MouseMove(x, sashY + (rows->GetScreenPosition().y + target + rows->GetSashSize() / 2 - sashY) * step / 4);
      ZQPump(5);
    }
    sim.MouseUp();
    ZQPump(10);
    EXPECT_NEAR(rows->GetSashPosition(), target, 3) << "the drag did not move the bar";
    m_frame->ShowLowerPane(2, false);
    const int share = theApp.GetProfile().GetInt("View", "SplitPoint");
    m_frame->ShowLowerPane(2, true);
    ZQPump(5);
    return share;
  }
};

TEST_F(ViewsGuiTest, ListAndTabListInTheRightHandPane) {
  CZQVwBaseListWx* list = ShowList();
  CZQVwTabListWx* tabs = ShowTabList();
  auto& model = static_cast<CZQVwTabList&>(tabs->Model());
  model.AddPage(std::make_unique<CZQPgEmpty>("Input Circuits"));
  model.AddPage(std::make_unique<CZQPgEmpty>("LEDs"));
  model.SetSheetRedraw(true);
  ZQPump(5);
  ASSERT_EQ(list->GetList()->GetItemCount(), 12);
  EXPECT_EQ(list->GetList()->GetId(), kZQListCtrlId);
  EXPECT_EQ(tabs->GetSheet()->GetPageCount(), 3u);
  EXPECT_EQ(std::string(tabs->GetSheet()->GetPageText(0).utf8_str()), "No Correlations");
  // The list fills its view 2 pixels in.
  EXPECT_EQ(list->GetList()->GetPosition(), wxPoint(2, 2));
  EXPECT_EQ(list->GetList()->GetSize().GetWidth(), list->GetClientSize().GetWidth() - 4);
  // Choosing a tab makes its page the active one.
  tabs->GetSheet()->SetSelection(2);
  ZQPump(3);
  EXPECT_EQ(model.GetActiveIndex(), 2);
  list->GetList()->SelectItem(3, true);
  ZQPump(3);
  ZQScreenshot(m_frame, "views_list_and_tab_list");
  // Copy is there for a selected row of a list with a copy format.
  CZQCmdUI copy;
  copy.id = ZQCmd::Copy;
  EXPECT_TRUE(list->OnUpdateCmdUI(copy));
  EXPECT_TRUE(copy.enabled);
}

TEST_F(ViewsGuiTest, TenSelectionChangesWithinTheDelayReactOnce) {
  CZQVwBaseListWx* list = ShowList();
  auto& model = static_cast<SampleList&>(list->Model());
  ZQPump(3);
  model.selectChanges = 0;
  for (int i = 0; i < 10; ++i) {
    list->GetList()->SelectItem(i, true);
    model.OnItemChanged(true, true);
  }
  EXPECT_EQ(model.selectChanges, 0);
  Wait(400);
  EXPECT_EQ(model.selectChanges, 1);
  EXPECT_EQ(model.List().GetSelectedItemData(), (std::vector<uint32_t>{9}));
}

TEST_F(ViewsGuiTest, SplitPointComesFromTheProfileAndIsKeptAtHideAndReplace) {
  struct Case {
    int saved, percent;
  } cases[] = {{40, 40}, {95, 66}, {5, 66}};
  for (const Case& c : cases) {
    m_frame->ShowLowerPane(2, false);  // saves the share shown before
    theApp.GetProfile().WriteInt("View", "SplitPoint", c.saved);
    m_frame->ShowLowerPane(2, true);
    ZQPump(3);
    wxSplitterWindow* rows = Rows();
    ASSERT_TRUE(rows && rows->IsSplit());
    const int height = rows->GetClientSize().GetHeight();
    EXPECT_NEAR(rows->GetSashPosition(), height * c.percent / 100, 2) << c.saved;
  }
  // The user drags the bar; hiding saves it and showing brings it back.
  wxSplitterWindow* rows = Rows();
  const int height = rows->GetClientSize().GetHeight();
  rows->SetSashPosition(height / 4);
  ZQPump(2);
  m_frame->ShowLowerPane(2, false);
  EXPECT_NEAR(theApp.GetProfile().GetInt("View", "SplitPoint"), 25, 1);
  EXPECT_FALSE(m_frame->IsLowerPaneShown());
  m_frame->ShowLowerPane(2, true);
  ZQPump(2);
  EXPECT_NEAR(Rows()->GetSashPosition(), height / 4, 3);
  // Replacing the upper view while the lower row shows saves the point first.
  Rows()->SetSashPosition(height / 2);
  ZQPump(2);
  ShowList();
  EXPECT_NEAR(theApp.GetProfile().GetInt("View", "SplitPoint"), 50, 1);
  ZQScreenshot(m_frame, "views_split_point");
}

TEST_F(ViewsGuiTest, ClickOnADisabledFormAsksOnceForEditPermission) {
  CountingDoc doc;
  doc.editable = true;
  auto* form = static_cast<SampleFormWx*>(m_frame->ReplaceView(
      1, [](wxWindow* parent, IZQCmdTarget*) { return new SampleFormWx(parent); }, nullptr));
  form->Disable();
  ZQPump(3);
  ZQScreenshot(m_frame, "views_disabled_form");
  auto* splitter = dynamic_cast<CZQSplitterWnd*>(Rows());
  ASSERT_TRUE(splitter);
  const wxPoint inside = form->first->GetPosition() + form->GetPosition() + wxPoint(5, 5);
  EXPECT_TRUE(splitter->OnClickAt(inside));
  EXPECT_EQ(doc.asks, 1);
  EXPECT_TRUE(form->IsThisEnabled());
  // Enabled now: a second click asks nothing more.
  EXPECT_FALSE(splitter->OnClickAt(inside));
  form->Disable();
  EXPECT_TRUE(splitter->OnClickAt(inside));
  EXPECT_EQ(doc.asks, 1);
}

TEST_F(ViewsGuiTest, LeavingARefusedFieldPutsTheFocusBack) {
  CountingDoc doc;
  auto* form = static_cast<SampleFormWx*>(m_frame->ReplaceView(
      1, [](wxWindow* parent, IZQCmdTarget*) { return new SampleFormWx(parent); }, nullptr));
  auto& model = static_cast<SampleForm&>(form->Form());
  ZQPump(3);
  form->first->SetValue("bad");
  form->first->SetFocus();
  ZQPump(3);
  form->second->SetFocus();
  ZQPump(5);
  EXPECT_GE(model.checks, 1);
  EXPECT_EQ(wxWindow::FindFocus(), form->first);
  ZQScreenshot(m_frame, "views_form_refused_field");
  form->first->SetValue("Lobby");
  const int before = model.checks;
  form->second->SetFocus();
  ZQPump(5);
  EXPECT_EQ(model.checks, before + 1);
  EXPECT_EQ(wxWindow::FindFocus(), form->second);
}

TEST_F(ViewsGuiTest, ListPagePrintsOnAScreenDeviceContext) {
  CZQVwBaseListWx* list = ShowList();
  ZQPump(3);
  wxBitmap page(850, 1100);
  wxMemoryDC dc(page);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  CZQWxDCSurface surface(dc, ZQWxPageCaps{100, 100, 850, 1100});
  surface.SelectFont({"Sans", -12, 400, false});
  ZQPrintInfo info;
  info.draw = {60, 40, 800, 1060};
  auto& model = static_cast<CZQVwBaseList&>(list->Model());
  EXPECT_EQ(model.GetPageCount(surface, info), 1);
  model.PrintPage(surface, info, "Job / Loop 1", 0);
  dc.SelectObject(wxNullBitmap);
  std::filesystem::create_directories("screenshots");
  ASSERT_TRUE(page.SaveFile("screenshots/views_list_printed_page.png", wxBITMAP_TYPE_PNG));
  // Something dark was drawn where the first row goes.
  wxImage image = page.ConvertToImage();
  int dark = 0;
  for (int y = 40; y < 120; ++y)
    for (int x = 60; x < 400; ++x)
      if (image.GetRed(x, y) < 128) ++dark;
  EXPECT_GT(dark, 50);
}

// Heights are logical units whatever resolution the page claims: a printer
// page of 300 pixels per inch drawn by a device context that sizes fonts at
// the screen's resolution still gets characters of the height asked for.
TEST_F(ViewsGuiTest, FontHeightsAreLogicalUnitsAtAnyPageResolution) {
  wxBitmap page(400, 400);
  wxMemoryDC dc(page);
  const int screen = dc.GetPPI().GetHeight() > 0 ? dc.GetPPI().GetHeight() : 96;
  struct Case {
    int ppi, fontPPI, height;
  };
  const Case cases[] = {{300, screen, -50}, {300, screen, -24}, {100, 0, -12}, {600, screen, 80}};
  for (const Case& c : cases) {
    CZQWxDCSurface surface(dc, ZQWxPageCaps{c.ppi, c.ppi, 2550, 3300, 2400, 3150, c.fontPPI});
    EXPECT_EQ(surface.GetHorzRes(), 2400);
    EXPECT_EQ(surface.GetVertRes(), 3150);
    surface.SelectFont({"Sans", c.height, 400, false});
    const int asked = std::abs(c.height);
    const ZQTextMetrics tm = surface.GetTextMetrics();
    EXPECT_GE(tm.height, asked * 9 / 10) << c.ppi << " " << c.height;
    EXPECT_LE(tm.height, asked * 3 / 2) << c.ppi << " " << c.height;
  }
  dc.SelectObject(wxNullBitmap);
}

TEST_F(ViewsGuiTest, RealClickOnADisabledFormReachesTheSplitter) {
  CountingDoc doc;
  auto* form = static_cast<SampleFormWx*>(m_frame->ReplaceView(
      1, [](wxWindow* parent, IZQCmdTarget*) { return new SampleFormWx(parent); }, nullptr));
  m_frame->Raise();
  ZQPump(10);
  wxUIActionSimulator sim;
  int downs = 0;
  form->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& e) { ++downs; e.Skip(); });
  sim.MouseMove(form->GetScreenPosition() + wxPoint(300, 150));
  ZQPump(5);
  sim.MouseClick();
  ZQPump(10);
  EXPECT_EQ(downs, 1) << "the simulator's click";
  form->Disable();
  ZQPump(5);
  ZQScreenshot(m_frame, "views_disabled_form_shielded");
  sim.MouseMove(form->first->GetScreenPosition() + wxPoint(5, 5));
  ZQPump(5);
  sim.MouseClick();
  ZQPump(10);
  EXPECT_EQ(doc.asks, 1);
  EXPECT_TRUE(form->IsThisEnabled());
}

// The user drags the bar between the rows to 88 percent of the pane, then
// makes the window so low that the 12 percent left to the lower row are less
// than a row's least height: the bar moves up to keep it. Replacing the upper
// view and hiding the lower row, each in the low window, save the 88 percent
// the user chose, and the window made high again shows the rows at 88.
TEST_F(ViewsGuiTest, AVeryLowWindowKeepsTheSharesTheUserDragged) {
  ShowTabList();
  ZQPump(5);
  wxSplitterWindow* rows = Rows();
  ASSERT_TRUE(rows && rows->IsSplit());
  m_frame->Raise();
  ZQPump(10);
  const wxSize tall = m_frame->GetSize();
  const int height = rows->GetClientSize().GetHeight();
  const int dragged = DragTheBarTo(rows, height * 88 / 100);
  ASSERT_FALSE(HasFailure());
  ASSERT_NEAR(dragged, 88, 1);

  const auto lowWindow = [&] {
    // The pane 200 pixels high: 12 percent of it is below the lower row's
    // least height and the bar.
    m_frame->SetSize(tall.GetWidth(), tall.GetHeight() - (rows->GetClientSize().GetHeight() - 200));
    ZQPump(20);
    const int low = rows->GetClientSize().GetHeight();
    EXPECT_GT(low * dragged / 100, low - rows->GetMinimumPaneSize() - rows->GetSashSize())
        << "the window is not low enough: " << low;
    EXPECT_LT(rows->GetSashPosition(), low * dragged / 100) << "the bar did not move up";
  };
  struct Step {
    const char* what;
    std::function<void()> save;
  } steps[] = {
      {"replacing the upper view", [&] { ShowList(); }},
      {"hiding the lower row", [&] { m_frame->ShowLowerPane(2, false); }},
  };
  for (Step& s : steps) {
    lowWindow();
    ZQScreenshot(m_frame, "views_split_point_low_window");
    s.save();
    ZQPump(5);
    EXPECT_EQ(theApp.GetProfile().GetInt("View", "SplitPoint"), dragged) << s.what;
    m_frame->ShowLowerPane(2, true);
    m_frame->SetSize(tall);
    ZQPump(20);
    EXPECT_NEAR(rows->GetSashPosition(), rows->GetClientSize().GetHeight() * dragged / 100, 3) << s.what;
  }
}

// The user drags the bar between the rows to 40 percent of the pane, then
// makes the window so low that the pane is 30 to 90 pixels high: too low for
// two lists with their scroll bars. The lists are never given a height they
// cannot lay out (no toolkit complaint about a scroll bar of negative size),
// and the window made high again shows, and hiding the lower row saves, the
// 40 percent the user chose.
TEST_F(ViewsGuiTest, APaneTooLowForTheListsLaysThemOutAndKeepsTheShare) {
  ShowTabList();
  ShowList();
  ZQPump(5);
  wxSplitterWindow* rows = Rows();
  ASSERT_TRUE(rows && rows->IsSplit());
  m_frame->Raise();
  ZQPump(10);
  const wxSize tall = m_frame->GetSize();
  const int dragged = DragTheBarTo(rows, rows->GetClientSize().GetHeight() * 40 / 100);
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(dragged, 40);

  wxWindow* pane = rows->GetParent();
  const int paneHeight = pane->GetClientSize().GetHeight();
  for (const int low : {45, 30, 60, 90}) {
    SCOPED_TRACE(low);
    m_frame->SetSize(tall.GetWidth(), tall.GetHeight() - (paneHeight - low));
    ZQPump(20);
    ASSERT_NEAR(pane->GetClientSize().GetHeight(), low, 2) << "the window did not get that low";
    // Each row keeps at least the bar's least pane.
    EXPECT_GE(rows->GetSashPosition(), rows->GetMinimumPaneSize());
    EXPECT_GE(rows->GetClientSize().GetHeight() - rows->GetSashPosition() - rows->GetSashSize(),
              rows->GetMinimumPaneSize());
    ZQScreenshot(m_frame, "views_split_pane_too_low");
  }
  m_frame->SetSize(tall);
  ZQPump(20);
  EXPECT_NEAR(rows->GetSashPosition(), rows->GetClientSize().GetHeight() * 40 / 100, 3);
  m_frame->ShowLowerPane(2, false);
  EXPECT_EQ(theApp.GetProfile().GetInt("View", "SplitPoint"), 40);
}
