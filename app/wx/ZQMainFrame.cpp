#include "app/wx/ZQMainFrame.h"

#include "platform/ui/wx/ZQWxPch.h"

#include <algorithm>
#include <memory>

#include <wx/display.h>
#include <wx/cshelp.h>
#include <wx/textentry.h>

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/ZQPlacement.h"
#include "platform/ui/wx/ZQWxMenus.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQPasteRule.h"
#include "views/wx/ZQVwBaseWx.h"
#include "views/wx/ZQVwSplitterFrame.h"

namespace {

// The first command id of the program and the last one of the framework's.
constexpr int kFirstCommand = ZQWxId(32768);
constexpr int kLastCommand = ZQWxId(57999);

// A small image of our own where the desktop has no stock icon for a command.
wxBitmap OwnImage(const wxString& letters, const wxColour& colour) {
  wxBitmap bmp(16, 16, 32);
  bmp.UseAlpha();
  wxMemoryDC dc(bmp);
  dc.SetBackground(*wxTRANSPARENT_BRUSH);
  dc.SetBackground(wxBrush(wxColour(240, 240, 240)));
  dc.Clear();
  dc.SetPen(wxPen(colour.ChangeLightness(70)));
  dc.SetBrush(wxBrush(colour));
  dc.DrawRoundedRectangle(0, 0, 16, 16, 3);
  dc.SetTextForeground(*wxWHITE);
  wxFont font(wxFontInfo(7).Bold().Family(wxFONTFAMILY_SWISS));
  dc.SetFont(font);
  const wxSize ext = dc.GetTextExtent(letters);
  dc.DrawText(letters, (16 - ext.x) / 2, (16 - ext.y) / 2);
  dc.SelectObject(wxNullBitmap);
  return bmp;
}

wxBitmap ToolImage(const wxArtID& art, const wxString& letters, const wxColour& colour) {
  if (!art.empty()) {
    wxBitmap bmp = wxArtProvider::GetBitmap(art, wxART_TOOLBAR, wxSize(16, 16));
    if (bmp.IsOk()) return bmp;
  }
  return OwnImage(letters, colour);
}

struct ToolButton {
  int id;
  const char* art;  // stock icon, or empty
  const char* letters;
  unsigned colour;
  bool check = false;  // shows its command's check mark as pressed
};

// The tool bar of resource 128 in order; 0 is a gap.
const ToolButton kTools[] = {
    {ZQCmd::NewJob, wxART_NEW, "N", 0x3060C0},
    {ZQCmd::OpenJob, wxART_FILE_OPEN, "O", 0x3060C0},
    {0, "", "", 0},
    {ZQCmd::EditJob, wxART_EDIT, "E", 0x3060C0, true},
    {0, "", "", 0},
    {ZQCmd::Copy, wxART_COPY, "C", 0x606060},
    {ZQCmd::Paste, wxART_PASTE, "P", 0x606060},
    {ZQCmd::PasteSpecial, "", "PS", 0x806020},
    {0, "", "", 0},
    {ZQCmd::DeleteItem, wxART_DELETE, "X", 0xC03030},
    {0, "", "", 0},
    {ZQCmd::Print, wxART_PRINT, "Pr", 0x606060},
    {0, "", "", 0},
    {ZQCmd::CompareJobs, "", "<>", 0x208040, true},
    {0, "", "", 0},
    {ZQCmd::Connect, "", "L", 0x208080, true},
    {ZQCmd::SendJob, wxART_GO_UP, "S", 0x208080, true},
    {ZQCmd::GetJob, wxART_GO_DOWN, "G", 0x208080, true},
    {0, "", "", 0},
    {ZQCmd::PanelInfo, wxART_INFORMATION, "i", 0x208080},
    {0, "", "", 0},
    {ZQCmd::About, "", "?", 0x404080},
    {ZQCmd::ContextHelp, wxART_HELP, "?", 0x404080},
};

wxColour ColourOf(unsigned rgb) { return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace

CZQMainFrame::CZQMainFrame(CZQCmdRouter& router, const ZQViewFactory& treeFactory, IZQCmdTarget* document)
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(theApp.GetTitle())),
      m_router(router),
      m_menus(ZQLoadMenu(ZQMenuRes::MainFrame)),
      m_pDocument(document) {
  CZQProfile& profile = theApp.GetProfile();

  // Placement: corrected when too small, moved only inside the desktop,
  // shown no larger than the desktop's work area.
  const wxDisplay display(0u);
  const wxRect desktop = display.GetGeometry();
  const ZQPlacement place = ZQLoadPlacement(profile, desktop.GetWidth(), desktop.GetHeight());
  const wxRect work = display.GetClientArea();
  const ZQSize shown = ZQFitToWorkArea(place, work.GetWidth(), work.GetHeight());
  SetSize(shown.width, shown.height);
  if (place.centre) Centre();
  else Move(place.x, place.y);

  // Tool bar and status bar.
  m_pToolBar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TOP);
  CreateToolBarButtons();
  CreateStatusBar(4);
  const int widths[4] = {-1, 50, 50, 50};
  GetStatusBar()->SetStatusWidths(4, widths);

  // Menus: the Tools menu before Help when asked; the About text with the title.
  if (profile.GetInt("View", "ShowToolsMenu", 0) != 0) m_menus.InsertMenu(ZQMenuRes::Tools, 5);
  m_menus.SetMenuItemText(ZQLoadString(3147), ZQCmd::About, ZQLoadString(3148) + " " + theApp.GetTitle());
  SetMenuBar(ZQCreateWxMenuBar(m_menus));
  SyncMenuBar();
  CreateAccelerators();

  // Client area: the job tree beside the right-hand pane of two rows.
  m_pSplitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D | wxSP_LIVE_UPDATE);
  m_pSplitter->SetMinimumPaneSize(20);
  m_pRightFrame = new CZQVwSplitterFrame(m_pSplitter);
  m_pRight = m_pRightFrame->GetSplitter();
  m_pPanes[0] = treeFactory(m_pSplitter, document);
  m_pPanes[1] = ZQNullViewFactory()(m_pRight, document);
  m_pPanes[2] = ZQNullViewFactory()(m_pRight, document);
  m_pSplitter->SplitVertically(m_pPanes[0], m_pRightFrame, 200);
  m_pRightFrame->SetRows(m_pPanes[1], m_pPanes[2]);
  for (CZQView* view : m_pPanes) view->OnInitialUpdate();
  m_pPanes[0]->SetFocus();

  // Routing: the pre-routes, the views, the document, the frame.
  m_router.AddPreRoute({ZQCmd::AddItem, ZQCmd::AddCorrelations}, [this]() -> IZQCmdTarget* { return m_pPanes[1]; });
  m_router.AddPreRoute({ZQCmd::AddLoopControllers, ZQCmd::AddAnnunciators, ZQCmd::AddDisplayAdder, ZQCmd::AddMessage},
                       [this]() -> IZQCmdTarget* { return m_pPanes[0]; });
  m_router.SetTarget(CZQCmdRouter::ActiveView, [this]() -> IZQCmdTarget* { return GetActiveView(); });
  m_router.SetTarget(CZQCmdRouter::ViewNode, [this]() -> IZQCmdTarget* {
    CZQView* view = GetActiveView();
    return view ? view->GetNode() : nullptr;
  });
  m_router.SetTarget(CZQCmdRouter::Document, [this]() { return m_pDocument; });
  m_router.SetTarget(CZQCmdRouter::Frame, [this]() -> IZQCmdTarget* { return &m_commands; });

  m_commands.On(ZQCmd::Exit, [this] { Close(); });
  m_commands.On(ZQCmd::ContextHelp, [this] { OnContextHelp(); });
  m_commands.On(ZQCmd::NextPane, [this] { CyclePane(false); });
  m_commands.On(ZQCmd::PrevPane, [this] { CyclePane(true); });

  Bind(wxEVT_MENU, &CZQMainFrame::OnMenu, this, kFirstCommand, kLastCommand);
  Bind(wxEVT_TOOL, &CZQMainFrame::OnMenu, this, kFirstCommand, kLastCommand);
  Bind(wxEVT_UPDATE_UI, &CZQMainFrame::OnUpdateUI, this, kFirstCommand, kLastCommand);
  Bind(wxEVT_CHAR_HOOK, &CZQMainFrame::OnCharHook, this);
  Bind(wxEVT_CLOSE_WINDOW, &CZQMainFrame::OnClose, this);
  Bind(wxEVT_IDLE, &CZQMainFrame::OnIdleStatus, this);
}

CZQMainFrame::~CZQMainFrame() {
  m_router.SetTarget(CZQCmdRouter::ActiveView, nullptr);
  m_router.SetTarget(CZQCmdRouter::ViewNode, nullptr);
  m_router.SetTarget(CZQCmdRouter::Document, nullptr);
  m_router.SetTarget(CZQCmdRouter::Frame, nullptr);
  m_router.ClearPreRoutes();
}

void CZQMainFrame::CreateToolBarButtons() {
  for (const ToolButton& b : kTools) {
    if (b.id == 0) {
      m_pToolBar->AddSeparator();
      continue;
    }
    std::string tip;
    const std::string prompt = ZQLoadString(b.id);
    if (const size_t nl = prompt.find('\n'); nl != std::string::npos) tip = prompt.substr(nl + 1);
    if (tip.empty()) {
      const ZQMenuItem* item = m_menus.FindItem(b.id);
      tip = item ? ZQStripMenuText(item->text) : std::string();
      if (b.id == ZQCmd::ContextHelp) tip = "Help";
    }
    // Our own images are greyed by hand for a command that is not available.
    const wxBitmap image = ToolImage(b.art, b.letters, ColourOf(b.colour));
    m_pToolBar->AddTool(ZQWxId(b.id), wxString::FromUTF8(tip), image, image.ConvertToDisabled(),
                        b.check ? wxITEM_CHECK : wxITEM_NORMAL, wxString::FromUTF8(tip));
  }
  m_pToolBar->Realize();
}

void CZQMainFrame::CreateAccelerators() {
  struct Key {
    int flags, key, id;
  };
  static const Key keys[] = {
      {wxACCEL_CTRL, 'B', ZQCmd::BuildJob},        {wxACCEL_CTRL, 'C', ZQCmd::Copy},
      {wxACCEL_CTRL, 'D', ZQCmd::DeleteJobVersion}, {wxACCEL_CTRL, 'E', ZQCmd::ExportJob},
      {wxACCEL_CTRL, 'G', ZQCmd::GetJob},           {wxACCEL_CTRL, 'U', ZQCmd::QuickUpdate},
      {wxACCEL_CTRL, 'L', ZQCmd::Connect},          {wxACCEL_CTRL, 'M', ZQCmd::ModifyItem},
      {wxACCEL_CTRL, 'N', ZQCmd::NewJob},           {wxACCEL_CTRL, 'O', ZQCmd::OpenJob},
      {wxACCEL_CTRL, 'P', ZQCmd::Print},            {wxACCEL_CTRL, 'R', ZQCmd::CtrlR},
      {wxACCEL_CTRL, 'S', ZQCmd::SendJob},          {wxACCEL_CTRL, 'V', ZQCmd::Paste},
      {wxACCEL_CTRL | wxACCEL_SHIFT, 'V', ZQCmd::PasteSpecial},
      {wxACCEL_ALT, WXK_BACK, ZQCmd::Undo},         {wxACCEL_SHIFT, WXK_DELETE, ZQCmd::Cut},
      {wxACCEL_NORMAL, WXK_F1, ZQCmd::HelpIndex},   {wxACCEL_SHIFT, WXK_F1, ZQCmd::ContextHelp},
      {wxACCEL_NORMAL, WXK_F6, ZQCmd::NextPane},    {wxACCEL_SHIFT, WXK_F6, ZQCmd::PrevPane},
      {wxACCEL_CTRL, WXK_INSERT, ZQCmd::Copy},      {wxACCEL_SHIFT, WXK_INSERT, ZQCmd::Paste},
      {wxACCEL_CTRL, 'W', ZQCmd::NewVersion},       {wxACCEL_CTRL, 'X', ZQCmd::Cut},
      {wxACCEL_CTRL, 'Z', ZQCmd::Undo},
  };
  m_accelerators.clear();
  for (const Key& k : keys) m_accelerators.emplace_back(k.flags, k.key, ZQWxId(k.id));
  SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(m_accelerators.size()), m_accelerators.data()));
}

void CZQMainFrame::SyncMenuBar() {
  // The status-bar prompt of each command: its string-table text up to "\n".
  wxMenuBar* bar = GetMenuBar();
  if (!bar) return;
  std::function<void(const std::vector<ZQMenuItem>&)> visit = [&](const std::vector<ZQMenuItem>& items) {
    for (const ZQMenuItem& item : items) {
      visit(item.items);
      if (item.id == 0 || !ZQHasString(item.id)) continue;
      std::string prompt = ZQLoadString(item.id);
      if (const size_t nl = prompt.find_first_of("\n\\"); nl != std::string::npos) prompt.resize(nl);
      bar->SetHelpString(ZQWxId(item.id), wxString::FromUTF8(prompt));
    }
  };
  visit(m_menus.GetMenus());
}

wxWindow* CZQMainFrame::PaneParent(int pane) const { return pane == 0 ? m_pSplitter : m_pRight; }

CZQView* CZQMainFrame::GetPane(int pane) const {
  if (pane < 0 || pane > 2) {
    ZQVERIFY_FAILED();
    return nullptr;
  }
  return m_pPanes[pane];
}

bool CZQMainFrame::IsLowerPaneShown() const { return m_pRight->IsSplit(); }

CZQView* CZQMainFrame::ReplaceView(int pane, const ZQViewFactory& factory, IZQCmdTarget* node) {
  if (pane < 0 || pane > 2) {
    ZQVERIFY_FAILED();
    return nullptr;
  }
  if (pane > 0) m_pRightFrame->SaveSplitPoint();
  CZQView* old = m_pPanes[pane];
  CZQView* view = factory(PaneParent(pane), node);
  wxSplitterWindow* splitter = pane == 0 ? m_pSplitter : m_pRight;
  if (splitter->GetWindow1() == old || splitter->GetWindow2() == old) {
    splitter->ReplaceWindow(old, view);
  } else {
    view->Hide();
  }
  m_pPanes[pane] = view;
  // The old view goes once the handlers that are running have returned.
  if (old) {
    old->Hide();
    CallAfter([old] { old->Destroy(); });
  }
  view->OnInitialUpdate();
  if (pane == 1) UpdateInsertMenu();
  return view;
}

void CZQMainFrame::ShowLowerPane(int pane, bool show) {
  if (pane != 2) {
    ZQVERIFY_FAILED();
    return;
  }
  if (!show) {
    ReplaceView(2, ZQNullViewFactory(), m_pDocument);
  }
  m_pRightFrame->SetLowerWindow(m_pPanes[2]);
  m_pRightFrame->ShowLowerRow(show);
}

CZQView* CZQMainFrame::GetActiveView() const {
  for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
    for (CZQView* view : m_pPanes)
      if (w == view) return view;
  return m_pPanes[0];
}

void CZQMainFrame::UpdateInsertMenu() {
  ZQMenuItem* insert = m_menus.GetMenu(2);
  wxMenuBar* bar = GetMenuBar();
  if (!insert || !bar) return;
  ZQRebuildInsertMenu(*insert, m_pPanes[1] ? m_pPanes[1]->GetContextMenu() : std::vector<ZQMenuItem>{});
  wxMenu* old = bar->Replace(2, ZQCreateWxMenu(insert->items), wxString::FromUTF8(insert->text));
  delete old;
}

int CZQMainFrame::FindMenu(const std::string& text) { return GetMenuBar() ? m_menus.FindMenu(text) : -1; }

bool CZQMainFrame::DeleteMenu(int position) {
  wxMenuBar* bar = GetMenuBar();
  if (!bar || !m_menus.DeleteMenu(position)) return false;
  delete bar->Remove(static_cast<size_t>(position));
  return true;
}

bool CZQMainFrame::InsertMenu(int resourceId, int position) {
  wxMenuBar* bar = GetMenuBar();
  if (!bar) return false;
  const int at = std::min(position, m_menus.GetMenuCount());
  if (!m_menus.InsertMenu(resourceId, at)) return false;
  const ZQMenuItem& popup = *m_menus.GetMenu(at);
  bar->Insert(static_cast<size_t>(at), ZQCreateWxMenu(popup.items), wxString::FromUTF8(popup.text));
  SyncMenuBar();
  return true;
}

bool CZQMainFrame::SetMenuItemText(const std::string& menuText, int id, const std::string& text) {
  if (!m_menus.SetMenuItemText(menuText, id, text)) return false;
  if (wxMenuBar* bar = GetMenuBar()) {
    const int pos = m_menus.FindMenu(menuText);
    if (wxMenuItem* item = bar->GetMenu(static_cast<size_t>(pos))->FindItem(ZQWxId(id))) item->SetItemLabel(wxString::FromUTF8(text));
  }
  return true;
}

bool CZQMainFrame::IsDescendant(wxWindow* window) const {
  for (wxWindow* w = window; w; w = w->GetParent())
    if (w == this) return true;
  return false;
}

bool CZQMainFrame::RouteCommand(int id) { return m_router.Route(id); }

CZQCmdUI CZQMainFrame::QueryCommand(int id) {
  CZQCmdUI ui;
  ui.id = id;
  if (!m_router.UpdateUI(ui)) ui.enabled = false;
  return ui;
}

void CZQMainFrame::OnMenu(wxCommandEvent& event) {
  if (IsKeyOfTheFocus(event.GetId())) return;
  if (!m_router.Route(ZQCmdOfWxId(event.GetId()))) event.Skip();
}

void CZQMainFrame::OnCharHook(wxKeyEvent& event) {
  m_nKeyCode = event.GetKeyCode();
  m_nKeyModifiers = event.GetModifiers();
  CallAfter([this] { m_nKeyCode = 0; });
  event.Skip();
  // A key of a greyed Paste does nothing by itself: the status line says why
  // the paste rule refuses it on the node the upper panes show. Keys typed
  // into a text field are the field's own.
  if (!GetStatusBar() || dynamic_cast<wxTextEntry*>(FindFocus())) return;
  const auto isPasteKey = [&](const wxAcceleratorEntry& a) {
    return a.GetKeyCode() == event.GetKeyCode() && a.GetFlags() == event.GetModifiers() &&
           ZQCmdOfWxId(a.GetCommand()) == ZQCmd::Paste;
  };
  if (std::none_of(m_accelerators.begin(), m_accelerators.end(), isPasteKey) || QueryCommand(ZQCmd::Paste).enabled)
    return;
  const CZQView* active = GetActiveView();
  const CZQNodeBase* node = nullptr;
  if (active && active == m_pPanes[1]) {
    if (const auto* view = dynamic_cast<const CZQVwBaseWx*>(active)) node = view->Model().GetNode();
  } else if (active && active == m_pPanes[0] && CZQNodeBase::GetDocument()) {
    node = CZQNodeBase::GetDocument()->GetTreeSelection();
  }
  if (!node) return;
  const std::string why = ZQPasteRefusal(*node);
  if (!why.empty()) GetStatusBar()->SetStatusText(wxString::FromUTF8(why), 0);
}

// A menu text may show a key that is no accelerator of the frame ("&Delete
// Item\tDel"): the key is the focused control's, which acts on it itself.
// The toolkit makes every key shown in a menu an accelerator of its own; the
// menu command it runs for such a key is dropped, so that one key press is
// one command.
bool CZQMainFrame::IsKeyOfTheFocus(int wxId) const {
  if (m_nKeyCode == 0 || !GetMenuBar()) return false;
  const wxMenuItem* item = GetMenuBar()->FindItem(wxId);
  const std::unique_ptr<wxAcceleratorEntry> shown(item ? item->GetAccel() : nullptr);
  if (!shown || shown->GetKeyCode() != m_nKeyCode || shown->GetFlags() != m_nKeyModifiers) return false;
  for (const wxAcceleratorEntry& a : m_accelerators)
    if (a.GetKeyCode() == m_nKeyCode && a.GetFlags() == m_nKeyModifiers) return false;
  return true;
}

void CZQMainFrame::OnUpdateUI(wxUpdateUIEvent& event) {
  CZQCmdUI ui;
  ui.id = ZQCmdOfWxId(event.GetId());
  // Commands nobody handles are greyed, as are the items the menu greys.
  const bool handled = m_router.UpdateUI(ui);
  event.Enable(handled && ui.enabled);
  if (ui.checked) event.Check(*ui.checked);
  if (ui.text) event.SetText(wxString::FromUTF8(*ui.text));
}

void CZQMainFrame::OnIdleStatus(wxIdleEvent& event) {
  event.Skip();
  wxStatusBar* status = GetStatusBar();
  if (!status) return;
  // Scroll lock cannot be read on every desktop: its field stays blank.
  const wxString cap = wxGetKeyState(WXK_CAPITAL) ? "CAP" : "";
  const wxString num = wxGetKeyState(WXK_NUMLOCK) ? "NUM" : "";
  if (status->GetStatusText(1) != cap) status->SetStatusText(cap, 1);
  if (status->GetStatusText(2) != num) status->SetStatusText(num, 2);
}

void CZQMainFrame::OnContextHelp() {
  theApp.Trace("CZQMainFrame::OnContextHelp\n");
  if (ZQContextHelpAllowed(m_pDocState)) wxContextHelp help(this);
}

void CZQMainFrame::CyclePane(bool backwards) {
  std::vector<CZQView*> shown;
  for (CZQView* view : m_pPanes)
    if (view && view->IsShown()) shown.push_back(view);
  if (shown.empty()) return;
  const CZQView* active = GetActiveView();
  size_t at = std::find(shown.begin(), shown.end(), active) - shown.begin();
  at = backwards ? (at + shown.size() - 1) % shown.size() : (at + 1) % shown.size();
  shown[at]->SetFocus();
}

void CZQMainFrame::SavePlacement() {
  if (m_bPlacementSaved) return;
  m_bPlacementSaved = true;
  theApp.Trace("CZQMainFrame::DestroyWindow\n");
  const wxRect r = GetRect();
  ZQSavePlacement(theApp.GetProfile(), r.x, r.y, r.width, r.height);
}

bool CZQMainFrame::CanCloseActiveNode() {
  // Only the active view's node is asked; the job tree's document has
  // nothing to check.
  auto* view = dynamic_cast<CZQVwBaseWx*>(GetActiveView());
  CZQNodeBase* node = view ? view->Model().GetNode() : nullptr;
  return !node || node->CanCloseFrame();
}

void CZQMainFrame::OnClose(wxCloseEvent& event) {
  theApp.Trace("CZQMainFrame::OnClose\n");
  if (event.CanVeto() && !m_bClosing) {
    // A close that comes while the question of an earlier one is open (the
    // toolkit's window close and the program's own) waits for its answer.
    if (m_bAskingClose) {
      event.Veto();
      return;
    }
    m_bAskingClose = true;
    const bool mayClose = CanCloseActiveNode();
    m_bAskingClose = false;
    if (!mayClose) {
      event.Veto();  // the window stays as it was, with the refused field
      return;
    }
  }
  m_bClosing = true;
  SavePlacement();
  event.Skip();  // the frame is destroyed; the main loop then ends
}
