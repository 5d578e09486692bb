/*
 * Keeps a set of correlation pages in step with the pane that creates them, and tells the window
 * about changes through optional callbacks. RebuildPages replaces the whole set for the pane's
 * selection, and tab changes from either side meet in Activate. Its echo flag decides whether a
 * change is passed back to the pane, which keeps the two from calling each other in a circle. The
 * pages are owned here, so a page pointer is good only until the next rebuild.
 */
#include "app/addcorrs/ZQAddCorrsPresenter.h"

#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"
#include "corrpages/ZQCorrPageTable.h"
#include "corrpages/ZQPgBase.h"
#include "corrpages/ZQPgNoCorrs.h"
#include "corrpages/ZQVwCorrs.h"

CZQAddCorrsPresenter::CZQAddCorrsPresenter(CZQVwCorrs& pane) : m_pane(pane) {}

CZQAddCorrsPresenter::~CZQAddCorrsPresenter() { RemovePages(); }

// An index out of range gives null; with m_nActive at -1 this is how GetActivePage reports that
// there is no active page.
CZQPgBase* CZQAddCorrsPresenter::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)].get() : nullptr;
}

void CZQAddCorrsPresenter::SetPageRect(const ZQRect& rect) {
  // Stored before the page fits itself, so that GetPageRect already answers with the new area.
  m_rcPage = rect;
  if (CZQPgBase* page = GetActivePage()) page->FitToParent();
}

void CZQAddCorrsPresenter::AddFirstPage() {
  SZQPageDef def;
  def.className = "CZQPgDevDevCorrs";
  def.type = kFirstType;
  def.caption = kFirstCaption;
  m_pages.push_back(ZQMakeCorrPage(this, def));
  m_nActive = 0;
  if (m_pagesChanged) m_pagesChanged();
}

void CZQAddCorrsPresenter::RemovePages() {
  // All pages are marked as closing before the first one is destroyed.
  for (const auto& page : m_pages) page->SetClosing(true);
  m_pages.clear();
  m_nActive = -1;
}

void CZQAddCorrsPresenter::Activate(int index, bool echo) {
  CZQPgBase* page = GetPage(index);
  if (!page) return;
  // After a rebuild m_nActive is -1, so no page is told that it lost activation; the former one is
  // already gone.
  if (CZQPgBase* before = GetActivePage(); before && before != page) before->OnKillActive();
  m_nActive = index;
  if (m_activeChanged) m_activeChanged(index);
  // The suppression covers just the OnSetActive call: an OnPageActivated raised for this page
  // meanwhile is not forwarded to the pane unless echo is true.
  page->SetEchoSuppressed(!echo);
  page->OnSetActive();
  page->SetEchoSuppressed(false);
  if (m_rowsChanged) m_rowsChanged(*page);
}

void CZQAddCorrsPresenter::RebuildPages() {
  m_bAddEnabled = true;
  const CZQPgBase* active = GetActivePage();
  const int previousIndex = m_nActive;
  // Kind and caption are copied now because RemovePages destroys the page that active points to.
  const uint8_t previousKind = active ? active->GetKind() : 0;
  const unsigned previousCaption = active ? active->GetCaptionId() : 0;
  if (m_pagesRemoving) m_pagesRemoving();
  RemovePages();
  int target = -1;
  if (m_pane.IsSelectionValid()) {
    for (int n = 0;; ++n) {
      SZQCreatedPage made = m_pane.CreatePage(this, n);
      if (made.result == SZQCreatedPage::End) break;
      // A result that is neither Page nor End is skipped, so a page's index here can be lower than
      // the pane's n.
      if (made.result == SZQCreatedPage::Page && made.page) m_pages.push_back(std::move(made.page));
    }
    // A selection may have no kind of correlation at all: the blank page.
    if (!m_pages.empty()) {
      target = 0;
      const CZQPgBase* same = GetPage(previousIndex);
      // The former tab is kept only if the same index again holds the same kind and caption. If
      // tab 2 was active and just two pages come back, GetPage(2) is null and tab 0 is chosen.
      if (same && same->GetKind() == previousKind && same->GetCaptionId() == previousCaption) target = previousIndex;
    }
  }
  if (m_pages.empty()) {
    // The set is never left empty, so Activate below has a page to show, though Add is disabled
    // for it.
    m_pages.push_back(std::make_unique<CZQPgNoCorrs>(this));
    m_bAddEnabled = false;
    target = 0;
  }
  // The window hears of the new set before Activate reports an index into it.
  if (m_pagesChanged) m_pagesChanged();
  // The pane chose its own page already: the dialog follows, not the reverse.
  Activate(target, false);
}

void CZQAddCorrsPresenter::RefreshCandidates() {
  CZQPgBase* page = GetActivePage();
  if (!page) return;
  page->NoteShown();
  page->RefreshList();
  if (m_rowsChanged) m_rowsChanged(*page);
}

void CZQAddCorrsPresenter::ActivatePage(uint8_t kind, unsigned caption) {
  for (int i = 0; i < GetPageCount(); ++i) {
    const CZQPgBase* page = GetPage(i);
    if (page->GetKind() == kind && page->GetCaptionId() == caption) {
      // The request comes from the pane, hence no echo; a pair that matches no page changes
      // nothing.
      if (i != m_nActive) Activate(i, false);
      return;
    }
  }
}

void CZQAddCorrsPresenter::ActivatePageAt(int index) {
  if (index != m_nActive) Activate(index, true);
}

void CZQAddCorrsPresenter::OnPageActivated(CZQPgBase& page) {
  if (!page.IsEchoSuppressed()) ActivateOwnerPage(page.GetKind(), page.GetCaptionId());
}

std::string CZQAddCorrsPresenter::GetExclusionList(uint8_t kind) const { return m_pane.GetExcludeList(kind); }

uint8_t CZQAddCorrsPresenter::GetCommonProcessType() const { return m_pane.GetSelProcessType(); }

void CZQAddCorrsPresenter::ActivateOwnerPage(uint8_t kind, unsigned caption) { m_pane.ActivatePage(kind, caption); }

void CZQAddCorrsPresenter::OnAdd() {
  CZQPgBase* page = GetActivePage();
  if (!m_bAddEnabled || !page || page->GetColumnCount() == 0) return;
  CZQListModel& rows = page->List().Model();
  // The pane may rebuild the pages during this call, so page and rows must not be used after it;
  // both are fetched again.
  m_pane.AddCorrs(rows, page->GetCaptionId(), page);
  // The page may have been rebuilt by the pane meanwhile.
  page = GetActivePage();
  if (!page || page->GetColumnCount() == 0) return;
  CZQListModel& now = page->List().Model();
  const std::vector<int> selected = now.GetSelectedRows();
  if (!selected.empty()) {
    // Only the first of the selected rows stays selected: with 2, 5 and 6 returned, just row 2
    // remains.
    for (int row = 0; row < now.GetRowCount(); ++row) now.GetRow(row).selected = row == selected.front();
  }
  if (m_rowsChanged) m_rowsChanged(*page);
}

void CZQAddCorrsPresenter::OnClose() {
  if (CZQPgBase* page = GetActivePage(); page && page->List().HasColumns()) page->List().SaveColumns();
  // Comes last, after the columns are saved, and nothing of this object is used once it returns.
  m_pane.CloseCorrDlg();
}

ZQAddCorrsPlacement CZQAddCorrsPresenter::Place(CZQProfile& profile, int desktopWidth, int desktopHeight, int minWidth,
                                                int minHeight) {
  ZQAddCorrsPlacement place;
  const int x = profile.GetInt("View", "CorrDlgX", -1);
  const int y = profile.GetInt("View", "CorrDlgY", -1);
  const int width = profile.GetInt("View", "CorrDlgWidth", -1);
  const int height = profile.GetInt("View", "CorrDlgHeight", -1);
  // Both bounds are strict, so a coordinate of 0 centres the window just as the default -1 does.
  // Only the corner is tested, not whether the whole window fits.
  place.centre = !(x > 0 && x < desktopWidth && y > 0 && y < desktopHeight);
  if (!place.centre) {
    place.x = x;
    place.y = y;
  }
  // Width and height stand or fall together: with a minimum of 400 x 300, a saved 800 x 250 gives
  // 400 x 300.
  const bool sized = width >= minWidth && height >= minHeight;
  place.width = sized ? width : minWidth;
  place.height = sized ? height : minHeight;
  return place;
}

void CZQAddCorrsPresenter::SavePlace(CZQProfile& profile, int x, int y, int width, int height) {
  profile.WriteInt("View", "CorrDlgWidth", width);
  profile.WriteInt("View", "CorrDlgHeight", height);
  profile.WriteInt("View", "CorrDlgX", x);
  profile.WriteInt("View", "CorrDlgY", y);
}
