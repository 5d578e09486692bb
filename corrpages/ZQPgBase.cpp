/*
 * Carries a correlation page from a selection to a filled list. SetItems stores the selection and
 * mode and has the derived page's ShowCorrs read row keys into m_items or m_comparedItems;
 * FillList then turns those keys into rows and, in Both mode, merges the rows of the two job
 * versions. OnSetActive drives this and reads the items again when the database has changed since
 * m_shown was noted. SelectJob has to come before each read or fill, because a page's lookups
 * belong to one job version. CorrsEqual compares two versions by queries alone, without the list.
 */
#include "corrpages/ZQPgBase.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <typeinfo>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQCorrPageHost.h"
#include "core/ZQStrings.h"
#include "jobmodel/ZQClipboard.h"
#include "database/recordsets/ZQRecordset.h"
#include "jobmodel/ZQNodeBase.h"
#include "resources/ZQErrorCodes.h"

namespace {

// Orders keys by bits 16-31, keeping the order of equal numbers.
void SortByNumber(std::vector<uint32_t>& keys) {
  std::stable_sort(keys.begin(), keys.end(),
                   [](uint32_t a, uint32_t b) { return ZQRowNumber(a) < ZQRowNumber(b); });
}

}  // namespace

CZQPgBase::CZQPgBase(CZQPgParent* host, unsigned caption, uint8_t kind, uint8_t type)
    : m_nCaption(caption), m_pHost(host), m_nKind(kind), m_nType(type) {}

CZQPgBase::~CZQPgBase() = default;

// Keys compare as signed 32-bit numbers, so one with its top bit set sorts before 0. The
// subtraction needs 64 bits: 0x80000000 against 1 gives -2147483649, which an int cannot hold.
int CZQPgBase::CompareKeys(uint32_t a, uint32_t b) const {
  // The signed difference of the two keys, without overflow.
  const long long d = static_cast<long long>(static_cast<int32_t>(a)) - static_cast<int32_t>(b);
  return d < 0 ? -1 : d > 0 ? 1 : 0;
}

bool CZQPgBase::IsOwnRowKey(uint32_t key) const { return ZQRowKind(key) == GetKind() && ZQRowType(key) == GetType(); }

// typeid(*this) yields the class of the actual page, so each page class gets its own key, and
// renaming a class changes the key its widths are stored under. The mangled name serves when
// demangling fails. __cxa_demangle allocates with malloc, hence std::free as the deleter.
std::string CZQPgBase::GetSettingsKey() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

SZQJobVersionKey CZQPgBase::OpenJob() {
  const IZQNodeDocument* doc = CZQNodeBase::GetDocument();
  return doc ? doc->GetJobVersion(false) : SZQJobVersionKey{};
}

// Outside differences mode this is a default key, as it is without a document.
SZQJobVersionKey CZQPgBase::ComparedJob() {
  const IZQNodeDocument* doc = CZQNodeBase::GetDocument();
  return doc && doc->IsDiffMode() ? doc->GetJobVersion(true) : SZQJobVersionKey{};
}

std::string CZQPgBase::GetCaption() const { return ZQLoadString(static_cast<int>(m_nCaption)); }

// Gives nullptr both for a null host and for one that does not implement the page notices, so
// callers test the result before using it.
IZQCorrPageHost* CZQPgBase::GetPageHost() const { return dynamic_cast<IZQCorrPageHost*>(m_pHost); }

bool CZQPgBase::HasSelectedRow() const {
  return m_list.HasColumns() && !m_list.Model().GetSelectedRows().empty();
}

void CZQPgBase::CopyItems() {
  const IZQNodeDocument* doc = CZQNodeBase::GetDocument();
  IZQClipboard* clipboard = doc ? doc->GetClipboard() : nullptr;
  if (clipboard && CanCopy()) CopyRows(*clipboard);
}

std::optional<uint32_t> CZQPgBase::RowKeyOfCopy(uint32_t copyKey) {
  if (!NamesItem(copyKey)) return std::nullopt;
  return copyKey;
}

// Keys and marks run parallel, one entry per selected row. One row without a copy key ends the
// whole copy before the clipboard is touched, so a partial selection is not published.
bool CZQPgBase::CopyRows(IZQClipboard& clipboard) {
  std::vector<uint32_t> keys, marks;
  for (uint32_t row : List().Model().GetSelectedItemData()) {
    const std::optional<uint32_t> key = CopyKeyOf(row);
    if (!key) return false;
    keys.push_back(*key);
    marks.push_back(CopyMarkOf(row));
  }
  // Rows whose keys say it all travel without marks.
  if (std::all_of(marks.begin(), marks.end(), [](uint32_t mark) { return mark == 0; })) marks.clear();
  return List().CopyKeys(clipboard, keys, marks);
}

// Sets up the columns on first use, through virtual functions that are pure in this class, so it
// must not be reached from a constructor. Const methods and OnKillActive test m_list.HasColumns()
// instead, which leaves a list that was not needed unbuilt.
CZQCtlAddCorrs& CZQPgBase::List() {
  if (!m_list.HasColumns()) {
    m_list.SetColumns(GetColumnCount(), GetColumns(), GetSettingsKey());
    // Rows sort by the page's key columns from the start, so that the rows
    // of the two versions pair up also before the first activation.
    if (const int* keys = GetKeyColumns()) m_list.Model().Sort(keys, false);
  }
  return m_list;
}

// ---- items ----

bool CZQPgBase::SetItems(const std::vector<uint32_t>& selection, int mode) {
  // Noted before anything is read, so that a commit arriving during the read still counts as a
  // change at the next activation.
  NoteShown();
  // OnSetActive passes m_selection itself, so that case skips the assignment.
  if (&selection != &m_selection) m_selection = selection;
  m_nMode = mode;
  // MergeItems intersects with what m_items already holds, so leftovers of the previous selection
  // would narrow the new one. A row count of -1 marks the list as not filled for these items.
  m_items.clear();
  m_comparedItems.clear();
  m_nRowCount = -1;
  if (mode < 0 || mode > ZQ_CORRMODE_BOTH) {
    ZQVERIFY_FAILED();
    return false;
  }
  if (mode == ZQ_CORRMODE_COMPARED) {
    if (selection.size() != 1) {
      ZQVERIFY_FAILED();
      return false;
    }
    SelectJob(ComparedJob());
    return ShowCorrs(selection, ComparedJob(), false);
  }
  if (mode == ZQ_CORRMODE_BOTH) {
    if (selection.size() != 2) {
      ZQVERIFY_FAILED();
      return false;
    }
    // The first selected item is read in the open job and the second in the compared job, with the
    // lookups switched in between. The result returned is that of the compared side.
    SelectJob(OpenJob());
    ShowCorrs({selection[0]}, OpenJob(), false);
    SelectJob(ComparedJob());
    return ShowCorrs({selection[1]}, ComparedJob(), true);
  }
  SelectJob(OpenJob());
  return ShowCorrs(selection, OpenJob(), false);
}

// Keeps the items whose number also occurs among the new keys: items 3, 5, 7 merged with keys 5,
// 7, 9 leave 5, 7. Empty keys clear all items, since nothing can be shared with a selected item
// that has no correlations. The keys are sorted in place, so the caller's vector changes. False
// means that no item of this kind is left.
bool CZQPgBase::MergeItems(std::vector<uint32_t>& keys, uint8_t kind) {
  if (keys.empty()) {
    m_items.clear();
    return false;
  }
  // Both lists are walked as ascending by bits 16-31; pages read their rows
  // in the order of their own filter column, so the new keys are put in that
  // order first (the items already are).
  SortByNumber(keys);
  const auto first = std::find_if(m_items.begin(), m_items.end(), [kind](uint32_t k) { return ZQRowKind(k) == kind; });
  // With no item of this kind yet there is nothing to intersect with, so the keys of the first
  // selected item are taken whole.
  if (first == m_items.end()) {
    m_items.insert(m_items.end(), keys.begin(), keys.end());
    return true;
  }
  // Items ahead of the first one of this kind are carried over untouched; the walk covers the
  // rest. Equal numbers pair one to one, and items left over when the keys run out are dropped.
  std::vector<uint32_t> merged(m_items.begin(), first);
  auto item = first;
  auto key = keys.begin();
  while (item != m_items.end() && key != keys.end()) {
    const uint32_t a = ZQRowNumber(*item);
    const uint32_t b = ZQRowNumber(*key);
    if (a < b) {
      ++item;  // not shared: dropped
    } else if (a == b) {
      merged.push_back(*item);
      ++item;
      ++key;
    } else {
      ++key;
    }
  }
  m_items = std::move(merged);
  return std::any_of(m_items.begin(), m_items.end(), [kind](uint32_t k) { return ZQRowKind(k) == kind; });
}

// ---- rows ----

void CZQPgBase::AppendRows(const std::vector<uint32_t>& keys, int image) {
  CZQListModel& rows = List().Model();
  const bool output = ZQIsOutputKind(m_nKind);
  for (uint32_t key : keys) {
    if (ZQRowKind(key) != m_nKind) {
      ZQVERIFY_FAILED();
      continue;
    }
    // The row goes in with blank texts first, because the fill functions write into a row by its
    // index.
    const int row = rows.InsertRow(rows.GetRowCount(), key,
                                   std::vector<std::string>(static_cast<size_t>(rows.GetColumnCount())), image);
    if (output)
      FillOptRow(row, key);
    else
      FillIptRow(row, key);
  }
}

void CZQPgBase::FillList() {
  if (m_pHost && m_pHost->IsAddDialog()) {
    ZQVERIFY_FAILED();
    return;
  }
  int image = ZQImgNone;
  // In Both mode the open job's rows start out marked as deleted and the compared job's as added;
  // the merge below then deals with rows found on both sides.
  if (m_nMode == ZQ_CORRMODE_OPEN_MARKED || m_nMode == ZQ_CORRMODE_BOTH) {
    SelectJob(OpenJob());
    image = ZQImgDeleted;
  } else if (m_nMode == ZQ_CORRMODE_COMPARED) {
    SelectJob(ComparedJob());
    image = ZQImgAdded;
  }
  CZQListModel& rows = List().Model();
  rows.DeleteAllRows();
  AppendRows(m_items, image);
  if (m_nMode == ZQ_CORRMODE_BOTH) {
    SelectJob(ComparedJob());
    AppendRows(m_comparedItems, ZQImgAdded);
  }
  // The rows of both versions were appended one block after the other, so they are sorted before
  // the merge, which is given this page as its key comparer.
  rows.SortByColumn(-1, rows.IsDescending());
  if (m_nMode == ZQ_CORRMODE_BOTH) {
    const IZQNodeDocument* doc = CZQNodeBase::GetDocument();
    rows.MergeCompareItems(*this, doc && doc->ShowIdenticalItems(), true, true, true);
  }
  m_nRowCount = rows.GetRowCount();
}

// In Both mode the count is known only after the two sides are merged, so asking for it may fill
// the list. In the other modes the items are counted without touching rows.
int CZQPgBase::GetCorrCount() {
  if (m_nMode == ZQ_CORRMODE_BOTH) {
    if (m_nRowCount == -1) FillList();
    return m_nRowCount;
  }
  return static_cast<int>(m_items.size());
}

// ---- comparison of two job versions ----

long long CZQPgBase::CountOf(const std::string& sql) {
  // A page with a fixed count spares the query: "=12" gives 12.
  if (!sql.empty() && sql[0] == '=') return std::strtoll(sql.c_str() + 1, nullptr, 10);
  CZQRecordset set(theApp.GetDatabase());
  long long count = 0;
  // The first field is summed over all rows, so a query returning 2 and 3 counts 5. A query that
  // does not open counts 0.
  if (set.OpenFiltered(sql.c_str())) {
    for (; !set.IsEOF(); set.MoveNext()) {
      const CDaoVariant value = set.GetFieldValue(0);
      if (value.GetType() != CDaoVariant::Long && value.GetType() != CDaoVariant::Short &&
          value.GetType() != CDaoVariant::Byte)
        ZQVERIFY_FAILED();
      count += value.AsInt();
    }
  }
  return count;
}

// The counts are compared first, so 2 against 3 is settled without reading either list, and two
// zeros are equal. Otherwise the lists are walked in step, field by field. That works only while
// GetListSQL has a fixed order: the same rows in another order would compare as different.
bool CZQPgBase::CorrsEqual(uint32_t keyOpen, uint32_t keyCompared) {
  const IZQNodeDocument* doc = CZQNodeBase::GetDocument();
  if (!doc || !doc->IsDiffMode()) ZQVERIFY_FAILED();
  const SZQJobVersionKey open = OpenJob();
  const SZQJobVersionKey compared = ComparedJob();
  const long long countOpen = CountOf(GetCountSQL(open.jobID, open.versionNo, keyOpen));
  const long long countCompared = CountOf(GetCountSQL(compared.jobID, compared.versionNo, keyCompared));
  if (countOpen != countCompared) return false;
  if (countOpen == 0) return true;

  CZQRecordset a(theApp.GetDatabase());
  CZQRecordset b(theApp.GetDatabase());
  const std::string sqlA = GetListSQL(open.jobID, open.versionNo, keyOpen);
  const std::string sqlB = GetListSQL(compared.jobID, compared.versionNo, keyCompared);
  a.OpenFiltered(sqlA.c_str());
  b.OpenFiltered(sqlB.c_str());
  for (; !a.IsEOF() && !b.IsEOF(); a.MoveNext(), b.MoveNext()) {
    const int fields = a.GetFieldCount();
    for (int i = 0; i < fields; ++i) {
      // Integers, texts (exact: a change of letter case is a change) and
      // empty columns; a value of another type that another program stored
      // in a column compares as it stands.
      if (a.GetFieldValue(i) != b.GetFieldValue(i)) return false;
    }
  }
  // Both lists must end together; a row left on one side is a difference even though the counts,
  // which come from another query, agreed.
  return a.IsEOF() && b.IsEOF();
}

// ---- what the page showed ----

std::vector<std::string> CZQPgBase::ShownRowTexts(int row) {
  const ZQListRow& shown = List().Model().GetRow(row);
  std::vector<std::string> texts = shown.texts;
  texts.push_back(std::to_string(shown.data));
  return texts;
}

// Fills a second page of the same class for the same selection and looks up each selected row in
// it by texts and key. With nothing selected the answer is true; a twin of another class, or one
// whose items cannot be set, gives false.
bool CZQPgBase::ChosenRowsStillAsShown() {
  CZQListModel& rows = List().Model();
  const std::vector<int> chosen = rows.GetSelectedRows();
  if (chosen.empty()) return true;
  const std::unique_ptr<CZQPgBase> twin = ZQMakeCorrPage(m_pHost, m_def);
  if (!twin || typeid(*twin) != typeid(*this)) return false;
  // A closing page returns from OnSetActive at once, so the twin cannot announce itself to the
  // shared host as activated.
  twin->SetClosing(true);
  try {
    if (m_pHost && m_pHost->IsAddDialog()) {
      twin->RefreshList();
    } else {
      if (!twin->SetItems(m_selection, m_nMode)) return false;
      twin->FillList();
    }
  } catch (const CZQError& e) {
    // A row of the twin whose item went while it was filled: not as shown.
    if (e.GetCode() != ZQERR_CHANGED_ELSEWHERE) throw;
    return false;
  }
  std::multiset<std::vector<std::string>> now;
  CZQListModel& twinRows = twin->List().Model();
  for (int row = 0; row < twinRows.GetRowCount(); ++row) now.insert(twin->ShownRowTexts(row));
  for (int row : chosen) {
    const auto it = now.find(ShownRowTexts(row));
    if (it == now.end()) return false;
    // Each match is used up, so two identical selected rows need two such rows in the twin.
    now.erase(it);
  }
  return true;
}

void CZQPgBase::ThrowGone(const std::string& what) {
  throw CZQError(ZQERR_CHANGED_ELSEWHERE, what.empty() ? std::string() : "\n" + what, "");
}

void CZQPgBase::ThrowMissing(const std::string& table, const std::string& what) {
  throw CZQError(ZQERR_LOOKUP, table, what);
}

void CZQPgBase::ThrowUnknown(const std::string& where, const std::string& what) {
  throw CZQError(ZQERR_INVALID_VALUE, where, what);
}

// The rollback comes first so that the transaction level is closed on every way out, whether the
// error is thrown on, reported or, for a cancel, passed over silently.
bool CZQPgBase::WriteFailed(const CZQError& e) {
  theApp.Rollback();
  if (e.GetCode() == ZQERR_CHANGED_ELSEWHERE) throw e;
  if (e.GetCode() != ZQERR_ABORTED) e.ReportError();
  return false;
}

// ---- activation ----

bool CZQPgBase::OnSetActive() {
  if (m_bClosing) return true;
  CZQCtlAddCorrs& list = List();
  if (!m_bColumnsSetUp) {
    list.LoadColumns();
    const IZQNodeDocument* doc = CZQNodeBase::GetDocument();
    if (doc && doc->IsDiffMode()) list.LoadCompareImages();
    list.Model().Sort(GetKeyColumns(), false);
    m_bColumnsSetUp = true;
  } else {
    list.LoadColumns();
  }
  FitToParent();
  if (m_pHost && m_pHost->IsAddDialog()) {
    NoteShown();
    RefreshList();
  } else {
    // An empty selection has nothing to read again, and an unchanged mark means that the items
    // still hold and only the rows need filling.
    if (!m_selection.empty() && !m_shown.Unchanged()) {
      // Another program committed since the items were read: the rows show
      // the items of the selection as they stand now, while the selection
      // itself still names what its view showed.
      IZQCorrPageHost* host = GetPageHost();
      // The selected items are checked before they are read again, because their numbers may by
      // now name something else.
      if (host && !host->SelectionStillAsShown()) ThrowGone(std::string());
      SetItems(m_selection, m_nMode);
    }
    FillList();
  }
  if (IZQCorrPageHost* host = GetPageHost()) host->OnPageActivated(*this);
  return true;
}

bool CZQPgBase::OnKillActive() {
  const IZQCorrPageHost* host = GetPageHost();
  if (m_list.HasColumns() && (!host || host->KeepsColumnWidths())) m_list.SaveColumns();
  return true;
}

void CZQPgBase::FitToParent() {
  if (!m_pHost) return;
  const ZQRect area = m_pHost->GetPageRect();
  // In the dialog nothing happens before it has laid out its page area.
  if (m_pHost->IsAddDialog() && area.Width() <= 0 && area.Height() <= 0) return;
  m_rcPage = area;
  // The list fills the page's client area less 8 units on each side.
  m_list.SetRect({8, 8, std::max(8, area.Width() - 8), std::max(8, area.Height() - 8)});
}

// ---- keys ----

void CZQPgBase::OnKeyDown(int virtualKey) {
  if (virtualKey == 46) {
    if (m_pHost && !m_pHost->IsAddDialog())
      if (IZQCorrPageHost* host = GetPageHost()) host->DeleteItems();
  } else if (virtualKey == 112) {
    m_nHelpId = kHelpId;
  }
}

// Adds the candidate in the dialog; in the pane a double click does nothing here.
void CZQPgBase::OnDoubleClick() {
  if (m_pHost && m_pHost->IsAddDialog())
    if (IZQCorrPageHost* host = GetPageHost()) host->OnAdd();
}

int CZQPgBase::ContextMenuRow(int rowAtPoint) const {
  if (rowAtPoint >= 0) return rowAtPoint;
  return m_list.HasColumns() ? m_list.Model().GetFocusedRow() : -1;
}
