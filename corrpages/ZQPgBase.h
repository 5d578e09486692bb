// The base of every correlation page. A page lists, for the items selected
// in a list view, the items correlated with them in one job table, one row
// per correlated item, each row carrying its row key (ZQCorrKeys.h). The base
// owns the list, the item lists of the open and the compared job, the display
// modes of a compare, the intersection over a selection of several items,
// the window-free comparison of one item's correlations between two job
// versions, activation and the keys of the list. What the rows mean, the SQL
// that reads them and how rows are added and deleted is each page's own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "corrpages/ZQCorrPageTable.h"
#include "corrpages/ZQCtlAddCorrs.h"
#include "database/recordsets/ZQShownGate.h"
#include "jobmodel/ZQNodeDocument.h"
#include "platform/ui/ZQListModel.h"
#include "views/ZQCorrsPane.h"
#include "views/ZQTabPage.h"

class CZQError;

class IZQCorrPageHost;

// Display modes of SetItems.
enum EZQCorrMode : int {
  ZQ_CORRMODE_OPEN = ZQCorrsMode::Open,                // the open job
  ZQ_CORRMODE_OPEN_MARKED = ZQCorrsMode::OpenMarked,  // the open job, rows with compare marks
  ZQ_CORRMODE_COMPARED = ZQCorrsMode::Compared,        // the compared job (one item)
  ZQ_CORRMODE_BOTH = ZQCorrsMode::Both,                // both jobs (two items: open, compared)
};

class CZQPgBase : public IZQTabPage, public IZQCompareKeys {
public:
  // Caption: string id of the tab; kind: the low byte of every row key;
  // type: the page's circuit type ([SYSProcTypes].LedCktType) or 0.
  CZQPgBase(CZQPgParent* host, unsigned caption, uint8_t kind, uint8_t type);
  ~CZQPgBase() override;
  CZQPgBase(const CZQPgBase&) = delete;
  CZQPgBase& operator=(const CZQPgBase&) = delete;

  // ---- IZQCompareKeys: rows of the same key are the same item ----
  int CompareKeys(uint32_t a, uint32_t b) const override;
  int CompareDetails(uint32_t, uint32_t) const override { return 0; }

  // ---- the page's own operations ----
  // Intersects the items with the row keys of one more selected item.
  virtual bool MergeItems(std::vector<uint32_t>& keys, uint8_t kind);
  virtual const ListColumnInfo* GetColumns() const = 0;
  virtual int GetColumnCount() const = 0;
  // Up to four sort columns; a negative entry ends them.
  virtual const int* GetKeyColumns() const = 0;
  // The name under which the list keeps its widths and order: the class name.
  virtual std::string GetSettingsKey() const;
  // Reads the correlations of the selected items in a job version and adds
  // the row keys to the items (through MergeItems) or, compared, appends them
  // to the compared items.
  virtual bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) = 0;
  // Opens the page's lookups on a job version.
  virtual void SelectJob(const SZQJobVersionKey& job) {}
  virtual void FillOptRow(int row, uint32_t key) = 0;
  virtual void FillIptRow(int row, uint32_t key) = 0;
  // SQL counting one selected item's correlations, or "=n" for a fixed count.
  virtual std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) = 0;
  // SQL listing the same correlations in a fixed order.
  virtual std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) = 0;
  // In the Add dialog: fills the list with the candidates.
  virtual void RefreshList() {}
  // Whether the item's correlations on this page are the same in the open
  // (keyOpen) and the compared job (keyCompared). Differences mode only.
  virtual bool CorrsEqual(uint32_t keyOpen, uint32_t keyCompared);
  // Correlates the candidate's item with every selected item.
  virtual bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool active) = 0;
  // Whether a row key copied earlier still names an item of this page in the
  // open job version: the item is there, and of the kind and type the page
  // lists. An item deleted, moved or changed since the copy is not; the pane
  // pastes no key that does not.
  virtual bool NamesItem(uint32_t key) = 0;
  // The key a copy of a row carries: what names the row's item for the user,
  // never a number that a delete renumbers (none when the item is not there).
  // The row key itself here.
  virtual std::optional<uint32_t> CopyKeyOf(uint32_t rowKey) { return rowKey; }
  // The row key of the item a copied key names in the open job version
  // (NamesItem); none when the item is gone or no longer one of this page's.
  virtual std::optional<uint32_t> RowKeyOfCopy(uint32_t copyKey);
  // What names a row's item beyond its copy key, where the key alone can
  // name another item after a change (a display item's key is its place on
  // the frames, which an adder that another program adds or deletes shifts):
  // kept with the copy, and equal at the paste while the row still shows the
  // item that was copied. 0 here: the copy key says it all.
  virtual uint32_t CopyMarkOf(uint32_t rowKey) { return 0; }
  // Copies the copy keys of the selected rows, with their marks, to the
  // clipboard; false (and nothing copied) when there is none or a row's item
  // is not there.
  bool CopyRows(IZQClipboard& clipboard);
  // Deletes the correlations of the selected rows with every selected item.
  virtual bool DeleteCorrs(const std::vector<uint32_t>& selection) = 0;
  // The items already listed, for the Add dialog's candidate query.
  virtual std::string GetExcludeList() = 0;
  bool CanCopy() const override { return true; }
  // Whether a copied row key is one of this page's rows (the paste routes it
  // here): among the pages of its kind, the page of the key's type.
  virtual bool IsOwnRowKey(uint32_t key) const;
  // Whether a copied row key of this page's kind names items of another
  // family than this page lists (never pasted here): pages that share kind
  // and type but list different items tell their keys apart by it.
  virtual bool IsForeignRowKey(uint32_t) const { return false; }

  // ---- refusals ----
  // The item a row or a selected item names by a number read earlier is no
  // longer there (another program deleted or renumbered it): the refusal of
  // a command on what was shown (ZQERR_CHANGED_ELSEWHERE), naming the item.
  [[noreturn]] static void ThrowGone(const std::string& what);
  // A row that a consistent job holds beside the rows just read is missing
  // from the stored data: ZQERR_LOOKUP naming the table and the row.
  [[noreturn]] static void ThrowMissing(const std::string& table, const std::string& what);
  // A stored value the page has no meaning for: ZQERR_INVALID_VALUE.
  [[noreturn]] static void ThrowUnknown(const std::string& where, const std::string& what);
  // The end of a write of the page that failed: its transaction level is
  // rolled back. A refusal because another program changed the job goes on
  // to the command (which then writes nothing); any other error is shown
  // (not the user's cancel) and the page answers false.
  static bool WriteFailed(const CZQError& e);

  // ---- IZQTabPage ----
  // The tab's text: the caption's string.
  std::string GetCaption() const override;
  bool IsCorrPage() const override { return true; }
  bool HasSelectedRow() const override;
  // Copy of the selected rows' keys to the document's clipboard.
  void CopyItems() override;
  void SetClosing(bool closing) override { m_bClosing = closing; }
  void OnActivate() override { OnSetActive(); }

  // ---- activation ----
  // Columns on the first activation (the saved ones later), placement, then
  // the candidates (dialog) or the rows (pane), and the host's notice.
  virtual bool OnSetActive();
  // Saves the list's widths and order.
  virtual bool OnKillActive();
  void FitToParent() override;

  // ---- rows ----
  bool SetItems(const std::vector<uint32_t>& selection, int mode);
  void FillList();
  int GetCorrCount();

  // ---- what the page showed ----
  // Another program may change the job between the page's fill and the
  // user's Add or Delete (the pane's gate, ZQVwCorrs.h, asks the page).
  // The cell of the page tables the page was made of (ZQMakeCorrPage).
  void SetDef(const SZQPageDef& def) { m_def = def; }
  const SZQPageDef& GetDef() const { return m_def; }
  // Notes that the rows show the job as it stands now (before a fill reads).
  void NoteShown() { m_shown = SZQShownMark::Now(); }
  const SZQShownMark& GetShown() const { return m_shown; }
  // Whether the selected rows (of the pane: correlations; of the dialog:
  // candidates) are still rows of the page as it is filled now, with the
  // same key and texts: a twin of the page is filled for the same selection.
  bool ChosenRowsStillAsShown();
  // What a row shows of its item: its texts and its key. A page whose rows
  // stand for more than they show adds that.
  virtual std::vector<std::string> ShownRowTexts(int row);

  // ---- keys and menu of the list ----
  // Virtual key codes: Delete (46) deletes in the pane; F1 (112) asks help.
  void OnKeyDown(int virtualKey);
  void OnDoubleClick();
  // The context menu's position: the point when it lies on a row, else the
  // row of the selection mark (-1: none).
  int ContextMenuRow(int rowAtPoint) const;

  // ---- state ----
  unsigned GetCaptionId() const { return m_nCaption; }
  uint8_t GetKind() const { return m_nKind; }
  uint8_t GetType() const { return m_nType; }
  int GetMode() const { return m_nMode; }
  CZQPgParent* GetHost() const { return m_pHost; }
  // The host's page notices; nullptr for a host without them.
  IZQCorrPageHost* GetPageHost() const;
  bool IsColumnsSetUp() const { return m_bColumnsSetUp; }
  bool IsClosing() const { return m_bClosing; }
  void SetEchoSuppressed(bool on) { m_bEchoSuppressed = on; }
  bool IsEchoSuppressed() const { return m_bEchoSuppressed; }
  std::vector<uint32_t>& Items() { return m_items; }
  std::vector<uint32_t>& ComparedItems() { return m_comparedItems; }
  CZQCtlAddCorrs& List();
  // Set by the F1 key: the help context it asked for (0: none).
  int GetLastHelpId() const { return m_nHelpId; }
  // Where the page lies in its host (the host's page rectangle).
  ZQRect GetPageRect() const { return m_rcPage; }

  static constexpr int kHelpId = 0x28001;

protected:
  // The open or the compared job version of the document.
  static SZQJobVersionKey OpenJob();
  static SZQJobVersionKey ComparedJob();

private:
  void AppendRows(const std::vector<uint32_t>& keys, int image);
  // The count of one side: "=n", else the sum of field 0 over the rows.
  static long long CountOf(const std::string& sql);

  bool m_bColumnsSetUp = false;
  bool m_bClosing = false;
  bool m_bEchoSuppressed = false;
  unsigned m_nCaption;
  int m_nMode = ZQ_CORRMODE_OPEN;
  int m_nRowCount = -1;
  CZQPgParent* m_pHost;
  uint8_t m_nKind;
  uint8_t m_nType;
  std::vector<uint32_t> m_items;
  std::vector<uint32_t> m_comparedItems;
  CZQCtlAddCorrs m_list;
  int m_nHelpId = 0;
  ZQRect m_rcPage;
  SZQPageDef m_def;
  SZQShownMark m_shown;
  // The selection the items were read for (SetItems).
  std::vector<uint32_t> m_selection;
};
