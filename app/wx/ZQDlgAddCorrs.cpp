/*
 * Shows the pages of a correlations presenter as notebook tabs and keeps both sides in step. The
 * presenter reports removed, rebuilt, activated and refilled pages through four callbacks set in
 * the constructor; tab changes, page sizes, Add and Close travel the other way. Tab numbers equal
 * the presenter's page numbers throughout. The pane holds only a small handle, whose destruction
 * saves the window's place and has the window destroyed.
 */
#include "app/wx/ZQDlgAddCorrs.h"

#include <wx/display.h>
#include <wx/notebook.h>

#include "core/ZQConfigApp.h"
#include "corrpages/ZQPgBase.h"
#include "corrpages/ZQVwCorrs.h"
#include "corrpages/wx/ZQCtlCorrList.h"
#include "platform/ui/wx/ZQDialogPlace.h"
#include "views/ZQViewWindow.h"
#include "platform/ui/wx/ZQDialogFocus.h"
#include "platform/ui/wx/ZQWxPch.h"

namespace {

// What the pane holds: closing it saves the place and lets the window go
// once its events are done (Close comes from the window's own handler).
class CAddCorrsHandle : public IZQAddCorrsDlg {
public:
  explicit CAddCorrsHandle(CZQDlgAddCorrs* dlg) : m_pDlg(dlg) {}
  ~CAddCorrsHandle() override {
    m_pDlg->SavePlace();
    m_pDlg->Destroy();
  }
  void RebuildPages() override { m_pDlg->Sheet().RebuildPages(); }
  void RefreshCandidates() override { m_pDlg->Sheet().RefreshCandidates(); }
  void ActivatePage(uint8_t kind, unsigned caption) override { m_pDlg->Sheet().ActivatePage(kind, caption); }
  void SetFocus() override {
    m_pDlg->Raise();
    m_pDlg->SetFocus();
  }

private:
  CZQDlgAddCorrs* m_pDlg;
};

}  // namespace

void CZQDlgAddCorrs::InstallMaker() {
  CZQVwCorrs::SetAddDialogMaker([](CZQVwCorrs& pane) -> std::unique_ptr<IZQAddCorrsDlg> {
    // The pane's window comes through an interface that need not be a toolkit window; when the
    // cast fails the application's top window is the parent, or none at all.
    wxWindow* parent = dynamic_cast<wxWindow*>(pane.GetWindow());
    if (!parent) parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    return std::make_unique<CAddCorrsHandle>(new CZQDlgAddCorrs(pane, parent));
  });
}

CZQDlgAddCorrs::CZQDlgAddCorrs(CZQVwCorrs& pane, wxWindow* parent)
    : wxDialog(parent, CZQAddCorrsPresenter::kDialogId, "Select items to add", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_sheet(pane) {
  m_pNotebook = new wxNotebook(this, wxID_ANY);
  m_pAdd = new wxButton(this, CZQAddCorrsPresenter::kAddId, "&Add");
  auto* close = new wxButton(this, wxID_CANCEL, "&Close");
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(m_pAdd, 0, wxRIGHT, 8);
  buttons->Add(close, 0);
  // The template's size is the least the tabs take; a page whose columns
  // need more widens the tabs, and with them the window (the notebook itself
  // keeps no fixed least size, which would hide its pages' needs).
  auto* book = new wxBoxSizer(wxVERTICAL);
  book->SetMinSize(wxSize(420, 260));
  book->Add(m_pNotebook, 1, wxEXPAND);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(book, 1, wxEXPAND | wxALL, 8);
  top->Add(buttons, 0, wxALIGN_CENTER | wxBOTTOM, 8);
  SetSizer(top);

  // The callbacks are set before AddFirstPage, so that what it reports already reaches the
  // notebook.
  m_sheet.m_pagesRemoving = [this] { m_pNotebook->DeleteAllPages(); };
  m_sheet.m_pagesChanged = [this] { BuildNotebook(); };
  m_sheet.m_activeChanged = [this](int index) {
    // ChangeSelection sends no page-changed event, unlike SetSelection, so a change that began in
    // the presenter does not come back to it through ActivatePageAt.
    if (index >= 0 && index < static_cast<int>(m_pNotebook->GetPageCount()))
      m_pNotebook->ChangeSelection(static_cast<size_t>(index));
  };
  m_sheet.m_rowsChanged = [this](CZQPgBase& page) { ShowRows(page); };
  m_sheet.AddFirstPage();

  m_pNotebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
    // Book events travel up through parent windows; the test leaves out those of another book
    // inside a page.
    if (e.GetEventObject() == m_pNotebook) m_sheet.ActivatePageAt(e.GetSelection());
  });
  m_pNotebook->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    e.Skip();
    // The measuring waits until the toolkit has laid out the pages for the new size, which Skip
    // lets it do. Sizes set while the constructor still runs are ignored through m_bCreated.
    if (m_bCreated) CallAfter([this] { UpdatePageRect(); });
  });
  // A page that widens the window may push it past the screen's edge: it
  // moves back inside.
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    e.Skip();
    if (m_bCreated) CallAfter([this] { KeepOnScreen(); });
  });
  m_pAdd->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoAdd(); });
  // Neither this handler nor the one for the window's close box skips its event, so the toolkit
  // does not hide or end the dialog by itself; the window goes when the pane drops its handle.
  close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoClose(); });
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { DoClose(); });
  SetEscapeId(wxID_CANCEL);

  // The size of the template is the smallest the window takes.
  Fit();
  const wxSize minimum = GetSize();
  SetMinSize(minimum);
  // GetFromWindow gives -1 for a window on no screen; the maximum turns that into screen 0.
  const wxRect desktop = wxDisplay(static_cast<unsigned>(std::max(0, wxDisplay::GetFromWindow(this)))).GetGeometry();
  const ZQAddCorrsPlacement place = CZQAddCorrsPresenter::Place(theApp.GetProfile(), desktop.GetWidth(),
                                                                desktop.GetHeight(), minimum.GetWidth(),
                                                                minimum.GetHeight());
  // The size comes before the position, since centring depends on it.
  SetSize(place.width, place.height);
  if (place.centre)
    ZQCentreOnOwner(this);
  else
    Move(place.x, place.y);
  m_bCreated = true;
  Show();
  UpdatePageRect();
}

CZQDlgAddCorrs::~CZQDlgAddCorrs() {
  // The lists refer to the pages: they go first.
  m_sheet.m_pagesRemoving = nullptr;
  // Cleared so that no late call from the presenter reaches a notebook that is already deleted.
  m_sheet.m_pagesChanged = nullptr;
  m_sheet.m_activeChanged = nullptr;
  m_sheet.m_rowsChanged = nullptr;
  // The base class would delete the child windows only after m_sheet and its pages are gone, so
  // they are deleted here while the pages still exist.
  DestroyChildren();
}

void CZQDlgAddCorrs::SavePlace() {
  const wxRect r = GetRect();
  CZQAddCorrsPresenter::SavePlace(theApp.GetProfile(), r.GetX(), r.GetY(), r.GetWidth(), r.GetHeight());
}

// Gives nullptr for an index outside the tabs, such as -1 for no active page or 3 with three tabs,
// and for a page without a candidate list, so callers test the result.
CZQCtlCorrList* CZQDlgAddCorrs::GetList(int index) const {
  if (index < 0 || index >= static_cast<int>(m_pNotebook->GetPageCount())) return nullptr;
  wxWindow* page = m_pNotebook->GetPage(static_cast<size_t>(index));
  return page ? dynamic_cast<CZQCtlCorrList*>(page->FindWindow(CZQCtlCorrList::kId)) : nullptr;
}

// Starts again from an empty notebook and adds the tabs in the presenter's order, which GetList
// and ShowRows rely on. Tabs are added unselected and the active one is chosen silently at the
// end.
void CZQDlgAddCorrs::BuildNotebook() {
  m_pNotebook->DeleteAllPages();
  for (int i = 0; i < m_sheet.GetPageCount(); ++i) {
    CZQPgBase* page = m_sheet.GetPage(i);
    CZQCtlCorrList* list = nullptr;
    m_pNotebook->AddPage(ZQCreateCorrPageWindow(m_pNotebook, *page, &list), wxString::FromUTF8(page->GetCaption()),
                         false);
    if (list) list->SetGrowsItsWindow(true);
  }
  const int active = m_sheet.GetActiveIndex();
  if (active >= 0 && active < static_cast<int>(m_pNotebook->GetPageCount()))
    m_pNotebook->ChangeSelection(static_cast<size_t>(active));
  // Add greys when the pane's selection has no kind of correlation, also
  // while the user works in the main window: the keyboard goes on to Close.
  ZQEnableButtons({{m_pAdd, m_sheet.IsAddEnabled()}, {FindWindow(wxID_CANCEL), true}});
}

// Finds the tab by the page's address; a page that has no columns yet is left alone.
void CZQDlgAddCorrs::ShowRows(CZQPgBase& page) {
  for (int i = 0; i < m_sheet.GetPageCount(); ++i)
    if (m_sheet.GetPage(i) == &page)
      if (CZQCtlCorrList* list = GetList(i); list && page.GetColumnCount() > 0) list->ShowPage();
}

void CZQDlgAddCorrs::KeepOnScreen() {
  const wxRect area = wxDisplay(static_cast<unsigned>(std::max(0, wxDisplay::GetFromWindow(this)))).GetClientArea();
  const wxRect now = GetScreenRect();
  // GetRight is the last pixel inside, hence the + 1. On a work area from 0 to 1919, a window 600
  // wide at 1500 moves to 1920 - 600 = 1320. The outer maximum wins, so a window wider than the
  // area keeps its left edge visible; the next line does the same for the height.
  const int x = std::max(area.GetLeft(), std::min(now.GetLeft(), area.GetRight() + 1 - now.GetWidth()));
  const int y = std::max(area.GetTop(), std::min(now.GetTop(), area.GetBottom() + 1 - now.GetHeight()));
  if (x != now.GetLeft() || y != now.GetTop()) Move(x, y);
}

void CZQDlgAddCorrs::UpdatePageRect() {
  wxWindow* page = m_pNotebook->GetCurrentPage();
  // Without a current page the presenter keeps the last rectangle it was given.
  if (!page) return;
  const wxSize size = page->GetClientSize();
  m_sheet.SetPageRect({0, 0, size.GetWidth(), size.GetHeight()});
}

void CZQDlgAddCorrs::DoAdd() {
  // Tested here too, because DoAdd can be called without the button, whose greying would otherwise
  // stop it.
  if (!m_sheet.IsAddEnabled()) return;
  // The list's selection has to be pushed before OnAdd acts on it.
  if (CZQCtlCorrList* list = GetList(m_sheet.GetActiveIndex())) list->PushSelection();
  m_sheet.OnAdd();
}

void CZQDlgAddCorrs::DoClose() {
  if (CZQCtlCorrList* list = GetList(m_sheet.GetActiveIndex())) list->PushSelection();
  m_sheet.OnClose();
}
