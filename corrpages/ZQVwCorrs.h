// The correlations pane: the lower right view that shows the correlations of
// the items selected in the list view above it. The list view hands it the
// selection (item keys, ZQCorrKeys.h) with its copy format; the pane rebuilds
// its sheet with one page per kind of correlation that such items can have,
// fills every page and highlights the tabs with rows. It builds the same pages
// for the Add Correlations dialog and takes the dialog's Add, deletes and
// pastes correlations, compares one item's correlations between the open and
// the compared job, and counts and prints an item's correlations for the
// correlation reports. Plain C++: a wx view shows the sheet.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "corrpages/ZQCorrPageHost.h"
#include "corrpages/ZQCorrPageTable.h"
#include "corrpages/ZQKeptLookups.h"
#include "views/ZQCorrsPane.h"
#include "views/ZQVwTabList.h"

class CZQPgBase;
class CZQListModel;
class CZQVwBaseList;

// The Add Correlations dialog as the pane drives it.
class IZQAddCorrsDlg {
public:
  virtual ~IZQAddCorrsDlg() = default;
  // Builds its pages again from the pane's CreatePage.
  virtual void RebuildPages() = 0;
  // Lists the candidates of its active page again.
  virtual void RefreshCandidates() = 0;
  // Activates its page of that kind and caption.
  virtual void ActivatePage(uint8_t kind, unsigned caption) = 0;
  virtual void SetFocus() {}
};

// What CreatePage gives: a page, a page that does not apply, or the end.
struct SZQCreatedPage {
  enum EResult { End, Skip, Page } result = End;
  std::unique_ptr<CZQPgBase> page;
};

// The cell of the page tables that CreatePage makes a page of (result Page).
struct SZQPageCell {
  SZQCreatedPage::EResult result = SZQCreatedPage::End;
  SZQPageDef def;
};

class CZQVwCorrs : public CZQVwTabList, public IZQCorrsPane, public IZQCorrPageHost {
public:
  static constexpr unsigned kContextMenuId = 183;
  static constexpr uint32_t kHelpId = 0x28001;
  static constexpr int kCopyFormat = 8;

  CZQVwCorrs();
  ~CZQVwCorrs() override;
  // ---- the view ----
  const char* GetClassName() const override { return "CZQVwCorrs"; }
  unsigned GetContextMenuID() const override { return kContextMenuId; }
  uint32_t GetHelpID() const override { return kHelpId; }
  int GetCopyFormat() const override { return kCopyFormat; }
  std::unique_ptr<IZQTabPage> CreatePlaceholderPage() override;
  // Command 32796 and the Delete key: deletes the active page's selected
  // rows after confirmation.
  void DeleteItems() override;

  // ---- what the pane showed ----
  // Another program may change the job between the fill of the view above,
  // of the pages or of the Add dialog's candidates and the user's Delete,
  // Add or Paste. Each of them checks, inside its transaction (which holds
  // the job database's write lock) and before it writes, whether another
  // program committed since; if one did, the selection must still be what
  // the view above showed, and the rows the command acts on what the page
  // showed, else nothing is written and the command ends in
  // ZQERR_CHANGED_ELSEWHERE (every view is filled again and the user told).
  bool StillAsShown() override;
  // The list view whose selection the pane shows (none: a pane of its own,
  // such as that of a print run).
  CZQVwBaseList* GetSelectionView() const;

  // ---- IZQCorrPageHost ----
  void OnPageActivated(CZQPgBase& page) override;
  bool SelectionStillAsShown() override;
  // The pages of a print run keep no widths: the user sets none there.
  bool KeepsColumnWidths() const override { return !m_bPrintPane; }
  // The pages are made afresh for every selection; what they read stays here.
  CZQKeptLookups* GetKeptLookups() override { return &m_keptLookups; }

  // ---- IZQCorrsPane ----
  void DisplayCorrs(int format, const std::vector<uint32_t>& items, bool keepActivePage, int mode) override;
  bool SetSelection(int format, const std::vector<uint32_t>& items) override;
  bool IsSelectionValid() const override { return m_bSelectionValid; }
  bool CompareCorrs(int format, uint32_t keyOpen, uint32_t keyCompared) override;
  void PasteCorrs(const std::vector<uint32_t>& keys) override;
  void ShowCorrDlg() override;
  void RemoveAllPages() override;
  int GetTabCount() override;
  int GetPageCorrCount(int page) override;
  int GetTotalCorrCount() override;
  int PrintCorrsForDevice(IZQDrawSurface& dc, const ZQRect& area, int page, int firstRow, int line,
                          int endRow) override;
  std::shared_ptr<const SZQCorrsPageRows> TakePrintedPage(int page) override;

  int GetSelectionFormat() const { return m_nFormat; }
  const std::vector<uint32_t>& GetSelection() const { return m_selection; }

  // ---- pages ----
  // The n-th page of the current selection for a host.
  SZQCreatedPage CreatePage(CZQPgParent* host, int n);
  bool RebuildPages();
  // Activates the page of that kind and caption without echoing it to the dialog.
  void ActivatePage(uint8_t kind, unsigned caption);
  // Activates a page (the one shown before is told first).
  void ActivatePageAt(int index);
  void ActivateFromTab(int index) override { ActivatePageAt(index); }
  // The pages of the sheet; the printed pages stay the base's count.
  using CZQVwBase::GetPageCount;
  int GetPageCount() const { return GetSheetPageCount(); }
  CZQPgBase* GetPage(int index) const;
  CZQPgBase* GetActiveCorrPage() const { return GetPage(GetActiveIndex()); }
  // The tab's highlight: the page has rows.
  bool IsHighlighted(int index) const;
  uint8_t GetLastPageKind() const { return m_nLastKind; }
  unsigned GetLastPageCaption() const { return m_nLastCaption; }

  // ---- commands ----
  // The dialog's Add: the selected candidate rows, each to its page of the
  // caption. `from`: the dialog's page whose rows the candidates are (its
  // chosen rows are read again when another program changed the job).
  bool AddCorrs(CZQListModel& candidates, unsigned caption, CZQPgBase* from = nullptr);
  void CloseCorrDlg();
  IZQAddCorrsDlg* GetAddDialog() const { return m_pAddDlg.get(); }
  // Copy on the active page (format 8); false when nothing was copied.
  bool CopyItems();
  std::string GetExcludeList(uint8_t kind) const;
  uint8_t GetSelProcessType() const;
  void SetLinkedItemsConfirmed(bool confirmed) override { m_bLinkedConfirmed = confirmed; }
  bool IsLinkedItemsConfirmed() const override { return m_bLinkedConfirmed; }

  // The maker of the Add dialog, installed by the windows.
  static void SetAddDialogMaker(std::function<std::unique_ptr<IZQAddCorrsDlg>(CZQVwCorrs&)> maker);
  // Makes CZQVwCorrs the hidden pane of the list views' print runs.
  static void InstallHiddenPane();
  // The hidden pane of a print run: a new selection whose pages are the
  // ones it holds keeps them, with the lookups they opened, and its pages
  // never write their column widths to the profile.
  void SetPrintPane(bool on) { m_bPrintPane = on; }
  bool IsPrintPane() const { return m_bPrintPane; }
  // Told after the tab highlights changed and after a page's activation
  // filled its rows, for the window.
  std::function<void()> m_highlightsChanged;
  std::function<void(CZQPgBase& page)> m_pageActivated;

private:
  // Runs the writes of one add or paste (rows for several pages) as one
  // transaction, kept when `write` returns true: false or an error takes
  // back what every page wrote, and the pages and the candidates are read
  // again from the job; the error goes on to the command's caller.
  bool WriteTogether(const std::function<bool()>& write);
  // The gate of a write on what the pane showed, run inside the write's
  // transaction: `chosen` is the page whose selected rows the command acts
  // on (a page of the pane, or the dialog's candidates), none for a command
  // on the selection alone (a paste).
  void CheckShown(CZQPgBase* chosen);
  void ReadPagesAgain();
  // The n-th cell of the current selection's page table.
  SZQPageCell PageCell(int n);
  SZQPageCell CircuitCell(int n, int product) const;
  SZQPageCell DisplayItemCell(int n) const;
  SZQPageCell StatusCell(int n, int product) const;
  void SetHighlight(int index, bool on);
  // The page that takes a pasted row: of the row's kind, with rows that can
  // be copied, and of the row's page type where the row carries one; -1
  // when there is none.
  int PastePageOf(uint32_t key) const;
  // The marks the copy kept with the keys, when the keys are those on the
  // clipboard and it carries marks; empty otherwise.
  std::vector<uint32_t> CopiedMarks(const std::vector<uint32_t>& keys) const;
  // A print run's pages: puts the sheet's pages aside, and takes the spare
  // page of a cell back (else makes one).
  void SparePages();
  std::unique_ptr<IZQTabPage> SparePage(const SZQPageDef& def);

  int m_nFormat = 0;
  std::vector<uint32_t> m_selection;
  // The mark of the view above when it handed the selection.
  SZQShownMark m_selectionMark;
  // The page whose chosen rows the gate reads again, while it checks.
  CZQPgBase* m_pChosen = nullptr;
  // Counts the times the pages were let go of (read again for a selection
  // or put aside): a page taken before a question is still there after it
  // when the count is the same.
  uint64_t m_nPagesRead = 0;
  bool m_bSelectionValid = false;
  bool m_bLinkedConfirmed = false;
  std::unique_ptr<IZQAddCorrsDlg> m_pAddDlg;
  uint8_t m_nLastKind = 127;
  unsigned m_nLastCaption = 0;
  std::vector<bool> m_highlights;
  bool m_bPrintPane = false;
  // The cells the sheet's pages were made of (none: the placeholder).
  std::vector<SZQPageDef> m_cells;
  CZQKeptLookups m_keptLookups;
  // A print run's pages of the cells shown before, with what they read.
  struct SSpare {
    SZQPageDef cell;
    std::unique_ptr<IZQTabPage> page;
  };
  std::vector<SSpare> m_spare;
};
