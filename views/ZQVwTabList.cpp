/*
 * Owns the pages of a tabbed view and the index of the active one, and reports each change to a
 * sheet window when there is one; without it the page list works the same. AddPage, RemovePage and
 * SetActivePage keep the index valid, with -1 standing for no pages. OnInitialUpdate adds a
 * placeholder page and sets the two flags that OnSize waits for before it lays a page out.
 */
#include "views/ZQVwTabList.h"

#include <algorithm>

#include "core/ZQConfigApp.h"
#include "platform/ui/ZQCmdIds.h"

CZQVwTabList::CZQVwTabList() : CZQVwBase(kZQTabListTemplate) {
  // The handlers repeat the test that enables the command, so one that arrives after the selection
  // changed does nothing; the test also ensures there is an active page to call.
  m_commands.On(
      ZQCmd::Copy,
      [this] {
        if (CanCopyNow()) GetActivePage()->CopyItems();
      },
      [this](CZQCmdUI& ui) { ui.Enable(CanCopyNow()); });
  m_commands.On(
      ZQCmd::DeleteItem,
      [this] {
        if (CanDeleteNow()) DeleteItems();
      },
      [this](CZQCmdUI& ui) { ui.Enable(CanDeleteNow()); });
}

CZQVwTabList::~CZQVwTabList() {
  // The window goes first; the pages follow without telling it.
  m_pSheet = nullptr;
}

void CZQVwTabList::DeleteItems() { Beep(); }

std::unique_ptr<IZQTabPage> CZQVwTabList::CreatePlaceholderPage() { return std::make_unique<CZQPgEmpty>(); }

IZQTabPage* CZQVwTabList::GetSheetPage(int index) const {
  if (index < 0 || index >= GetSheetPageCount()) return nullptr;
  return m_pages[static_cast<size_t>(index)].get();
}

int CZQVwTabList::AddPage(std::unique_ptr<IZQTabPage> page) {
  if (!page) {
    ZQVERIFY_FAILED();
    return -1;
  }
  m_pages.push_back(std::move(page));
  const int index = GetSheetPageCount() - 1;
  // The window learns of the page before it can be made active. Only the first page is activated
  // by itself; later ones leave the active page alone.
  if (m_pSheet) m_pSheet->OnPageAdded(index, *m_pages.back());
  if (m_nActive < 0) SetActivePage(index);
  return index;
}

void CZQVwTabList::RemovePage(int index) {
  if (index < 0 || index >= GetSheetPageCount()) {
    ZQVERIFY_FAILED();
    return;
  }
  // The window lets go of the page before the page goes.
  if (m_pSheet) m_pSheet->OnPageRemoved(index);
  m_pages.erase(m_pages.begin() + index);
  if (m_pages.empty()) {
    // With three pages and the last active (2), removing page 0 gives index 1, still the same
    // page. Removing page 2 itself also gives 1, now its left neighbour. Removing an active page 0
    // keeps index 0, and the page that moved up is activated.
    m_nActive = -1;
  } else if (m_nActive > index || m_nActive >= GetSheetPageCount()) {
    m_nActive = std::max(0, m_nActive - 1);
    SetActivePage(m_nActive);
  } else if (m_nActive == index) {
    SetActivePage(m_nActive);
  }
}

void CZQVwTabList::RemoveSheetPages() {
  // Every page is marked first because each RemovePage(0) can activate the next page, which is
  // itself about to go.
  for (auto& page : m_pages) page->SetClosing(true);
  while (!m_pages.empty()) RemovePage(0);
}

std::vector<std::unique_ptr<IZQTabPage>> CZQVwTabList::TakeSheetPages() {
  // The window lets go of the last page first, so that no other page
  // becomes its active one on the way.
  if (m_pSheet)
    for (int i = GetSheetPageCount() - 1; i >= 0; --i) m_pSheet->OnPageRemoved(i);
  // Ownership passes to the caller, and no page is activated or marked as closing on this way out.
  std::vector<std::unique_ptr<IZQTabPage>> pages = std::move(m_pages);
  m_pages.clear();
  m_nActive = -1;
  return pages;
}

bool CZQVwTabList::SetActivePage(int index) {
  if (index < 0 || index >= GetSheetPageCount()) return false;
  // The index is set before the window and the page are told, so both calls already find the new
  // page active. Choosing the current page again repeats both calls.
  m_nActive = index;
  if (m_pSheet) m_pSheet->OnActivePageChanged(index);
  m_pages[static_cast<size_t>(index)]->OnActivate();
  return true;
}

int CZQVwTabList::FindPage(const IZQTabPage* page) const {
  for (int i = 0; i < GetSheetPageCount(); ++i)
    if (m_pages[static_cast<size_t>(i)].get() == page) return i;
  return -1;
}

void CZQVwTabList::SetSheetRedraw(bool redraw) {
  if (m_pSheet) m_pSheet->SetSheetRedraw(redraw);
}

void CZQVwTabList::OnInitialUpdate() {
  CZQVwBase::OnInitialUpdate();
  AddPage(CreatePlaceholderPage());
  m_bSheetMade = true;
  // The page rectangle starts as it will be after the first resize.
  m_rcPage = m_pSheet ? m_pSheet->GetActivePageRect() : ZQRect{};
  m_rcPage.right = m_nViewWidth - 14;
  m_rcPage.bottom = m_nViewHeight - 14;
  m_bLayoutReady = true;
  SetSheetRedraw(false);
}

void CZQVwTabList::OnSize(int cx, int cy, bool restored) {
  // The size is kept even when the layout is skipped, because OnInitialUpdate computes the page
  // rectangle from it. A 640 by 480 view gives right 626 and bottom 466.
  m_nViewWidth = cx;
  m_nViewHeight = cy;
  if (!restored || !m_bLayoutReady || !m_bSheetMade) return;
  IZQTabPage* page = GetActivePage();
  if (!page || !page->IsCorrPage()) return;
  ZQRect rc = m_pSheet ? m_pSheet->GetActivePageRect() : m_rcPage;
  rc.right = cx - 14;
  rc.bottom = cy - 14;
  m_rcPage = rc;
  page->FitToParent();
}

bool CZQVwTabList::CanCopyNow() const {
  const IZQTabPage* page = GetActivePage();
  return GetCopyFormat() != 0 && m_bSheetMade && page && page->CanCopy() && page->HasSelectedRow();
}

bool CZQVwTabList::CanDeleteNow() const {
  const IZQTabPage* page = GetActivePage();
  return m_bSheetMade && page && page->HasSelectedRow();
}
