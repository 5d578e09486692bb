#include "corrpages/ZQVwCorrs.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "platform/dao/DaoTransaction.h"
#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQCorrPageTable.h"
#include "corrpages/ZQPgDevDispCorrs.h"
#include "corrpages/ZQPgDevManCtlCorrs.h"
#include "corrpages/ZQPgDeviceCorrs.h"
#include "corrpages/ZQPgNoCorrs.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/ZQListModel.h"
#include "views/ZQCorrsPageRows.h"
#include "views/ZQPrtRect.h"
#include "database/recordsets/ZQRecordset.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeBase.h"
#include "resources/ZQErrorCodes.h"
#include "views/ZQVwBaseList.h"

namespace {

std::function<std::unique_ptr<IZQAddCorrsDlg>(CZQVwCorrs&)>& AddDialogMaker() {
  static std::function<std::unique_ptr<IZQAddCorrsDlg>(CZQVwCorrs&)> maker;
  return maker;
}

IZQNodeDocument* Doc() { return CZQNodeBase::GetDocument(); }
bool DiffMode() { return Doc() && Doc()->IsDiffMode(); }
SZQJobVersionKey OpenVersion() { return Doc() ? Doc()->GetJobVersion(false) : SZQJobVersionKey{}; }
int Product() { return Doc() ? Doc()->GetProductType() : 255; }
bool SmallProduct(int product) { return product >= 4 && product <= 6; }

// The rows of a query on the job database, integers formatted into the text.
std::vector<std::vector<CDaoVariant>> Query(const std::string& sql) {
  std::vector<std::vector<CDaoVariant>> rows;
  CZQRecordset set(theApp.GetDatabase());
  set.OpenSQL(sql);
  for (; !set.IsEOF(); set.MoveNext()) {
    std::vector<CDaoVariant> row;
    for (int i = 0; i < set.GetFieldCount(); ++i) row.push_back(set.GetFieldValue(i));
    rows.push_back(std::move(row));
  }
  return rows;
}

// A circuit of the open version: ProcessType (255 without a row), DevType, LoopNo.
struct SCircuit {
  bool found = false;
  int processType = 255;
  int devType = 0;
  int loopNo = 0;
};

SCircuit ReadCircuit(bool output, uint32_t cktNo) {
  const SZQJobVersionKey v = OpenVersion();
  const auto rows = Query(ZQFormat("SELECT ProcessType, DevType, LoopNo FROM %s WHERE JobID = %d AND VersionNo = %d "
                                   "AND CktNo = %u",
                                   output ? "OutputCircuits" : "InputCircuits", v.jobID, v.versionNo, cktNo));
  SCircuit c;
  if (!rows.empty()) {
    c.found = true;
    c.processType = static_cast<int>(rows[0][0].AsInt());
    c.devType = static_cast<int>(rows[0][1].AsInt());
    c.loopNo = static_cast<int>(rows[0][2].AsInt());
  }
  return c;
}

bool SupportsStatusCorrs() {
  if (!OpenVersion().IsValid()) return false;
  const auto rows = Query(ZQFormat("SELECT SupportsStatusCorrs FROM SYSProducts WHERE ProductType = %d", Product()));
  return !rows.empty() && rows[0][0].AsBool();
}

bool HasMessageCPU() {
  const SZQJobVersionKey v = OpenVersion();
  return !Query(ZQFormat("SELECT CPUNo FROM CPUConfig WHERE JobID = %d AND VersionNo = %d AND CPUType = 1", v.jobID,
                         v.versionNo))
              .empty();
}

bool HasManCtrlFrames() {
  const SZQJobVersionKey v = OpenVersion();
  return CZQPgDevManCtlIptCorrs::HasManCtrlSwitchFrames(v.jobID, v.versionNo);
}

// Every selected circuit of the side has the process type.
bool AllProcessType(const std::vector<uint32_t>& selection, bool output, int processType) {
  return std::all_of(selection.begin(), selection.end(), [&](uint32_t key) {
    const SCircuit c = ReadCircuit(output, ZQSelCktNo(key));
    return c.found && c.processType == processType;
  });
}

// One row of a page table: the cell and its condition.
enum ECond { kAlways, kProvingOutputs, kProvingInputs, kStatusCorrs, kMessageCPU, kManCtrl, kOptZnOutput, kHazInput };

struct SRow {
  SZQPageDef def;
  ECond cond;
};

SZQPageDef PageDef(const char* cls, uint8_t type, unsigned caption, int side = -1) {
  SZQPageDef s;
  s.className = cls;
  s.type = type;
  s.caption = caption;
  s.side = side;
  return s;
}

// The hazard-zone page of circuits, with its own item kind.
SZQPageDef DevHaz(int side) {
  SZQPageDef s = PageDef("CZQPgDevHazCorrs", 0, 658, side);
  s.kind = ZQ_KIND_DEVHAZ;
  return s;
}

const std::vector<SRow>& OutputCircuitRows() {
  static const std::vector<SRow> rows = {
      {PageDef("CZQPgDevDevCorrs", 4, 640), kAlways},
      {PageDef("CZQPgDevDevCorrs", 5, 641), kAlways},
      {PageDef("CZQPgDevDevCorrs", 6, 642), kAlways},
      {PageDef("CZQPgDevDevCorrs", 7, 643), kAlways},
      {PageDef("CZQPgProvDevCorrs", 7, 646), kProvingOutputs},
      {PageDef("CZQPgDevStatusCorrs", 0, 648), kStatusCorrs},
      {PageDef("CZQPgDevMsgCorrs", 0, 649, 1), kMessageCPU},
      {PageDef("CZQPgDevDispOptCorrs", 0, 650), kAlways},
      {PageDef("CZQPgDevManCtlOptCorrs", 0, 651), kManCtrl},
      {PageDef("CZQPgDevOptZnCorrs", 0, 664), kOptZnOutput},
  };
  return rows;
}

const std::vector<SRow>& InputCircuitRows() {
  static const std::vector<SRow> rows = {
      {PageDef("CZQPgDevDevCorrs", 8, 644), kAlways},
      {PageDef("CZQPgDevDevCorrs", 9, 645), kAlways},
      {PageDef("CZQPgProvDevCorrs", 9, 647), kProvingInputs},
      {PageDef("CZQPgDevMsgCorrs", 0, 649, 0), kMessageCPU},
      {PageDef("CZQPgDevDispIptCorrs", 0, 650), kAlways},
      {PageDef("CZQPgDevManCtlIptCorrs", 0, 651), kManCtrl},
      {DevHaz(0), kHazInput},
      {PageDef("CZQPgDevOptZnCorrs", 0, 664), kAlways},
  };
  return rows;
}

// Display items: the pages by LED type code.
std::vector<SZQPageDef> DisplayItemPages(int ledType) {
  const auto ipt = [](const char* cls, std::initializer_list<int> types) {
    static const unsigned captions[] = {0, 0, 0, 0, 640, 641, 642, 643, 644, 645};
    std::vector<SZQPageDef> v;
    for (int t : types) v.push_back(PageDef(cls, static_cast<uint8_t>(t), captions[t]));
    return v;
  };
  const auto join = [](std::vector<SZQPageDef> a, const std::vector<SZQPageDef>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  switch (ledType) {
    case 1: return ipt("CZQPgDispIptDevCorrs", {4, 5, 6, 7});
    case 2: case 88: return ipt("CZQPgDispIptDevCorrs", {4});
    case 3: case 89: return ipt("CZQPgDispIptDevCorrs", {5});
    case 4: case 90: return ipt("CZQPgDispIptDevCorrs", {6});
    case 5: case 6: case 91: return ipt("CZQPgDispIptDevCorrs", {7});
    case 7: case 92: return ipt("CZQPgDispOptDevCorrs", {8});
    case 8: case 9: case 93: return ipt("CZQPgDispOptDevCorrs", {9});
    case 10: case 94:
      return join(ipt("CZQPgDispIptDevCorrs", {4, 5, 6, 7}), ipt("CZQPgDispOptDevCorrs", {8, 9}));
    case 30: case 40: return ipt("CZQPgManCtlIptDevCorrs", {4});
    case 31: case 41: return ipt("CZQPgManCtlIptDevCorrs", {5});
    case 32: case 42: return ipt("CZQPgManCtlIptDevCorrs", {6});
    case 33: case 43: return ipt("CZQPgManCtlIptDevCorrs", {7});
    case 34: case 44: return ipt("CZQPgManCtlOptDevCorrs", {8});
    case 35: case 45: return ipt("CZQPgManCtlOptDevCorrs", {9});
    case 36: case 46:
      return join(ipt("CZQPgManCtlIptDevCorrs", {4, 5, 6, 7}), ipt("CZQPgManCtlOptDevCorrs", {8, 9}));
    case 60: case 61: case 62: case 63: case 65: case 66: case 67: case 68:
      return ipt("CZQPgZoneDevCorrs", {9, 8});
    case 70: case 71: case 73: case 74: return ipt("CZQPgManCtlOptDevCorrs", {9, 8});
    case 83: return ipt("CZQPgPhoneSelDevCorrs", {9});
    default: return {};
  }
}

SZQPageCell Made(const SZQPageDef& def) { return {SZQCreatedPage::Page, def}; }
SZQPageCell Skipped() { return {SZQCreatedPage::Skip, SZQPageDef()}; }

bool SameCell(const SZQPageDef& a, const SZQPageDef& b) {
  return std::strcmp(a.className, b.className) == 0 && a.type == b.type && a.caption == b.caption &&
         a.side == b.side && a.hazardCorrType == b.hazardCorrType && a.kind == b.kind;
}

SZQPageDef Hazard(const char* cls, uint8_t type, unsigned caption, int corrType) {
  SZQPageDef s = PageDef(cls, type, caption);
  s.kind = ZQ_KIND_HAZARD;
  s.hazardCorrType = corrType;
  return s;
}

}  // namespace

CZQVwCorrs::CZQVwCorrs() {
  // Nothing is pasted into the pane itself: correlations are pasted onto the
  // items of the list view above it.
  const auto disabled = [](CZQCmdUI& ui) { ui.Enable(false); };
  m_commands.On(ZQCmd::Paste, [] {}, disabled);
  m_commands.On(ZQCmd::PasteSpecial, [] {}, disabled);
}

CZQVwCorrs::~CZQVwCorrs() {
  CloseCorrDlg();
  m_highlightsChanged = nullptr;
  m_pageActivated = nullptr;
  for (int i = 0; i < GetPageCount(); ++i) GetSheetPage(i)->SetClosing(true);
  for (SSpare& spare : m_spare) spare.page->SetClosing(true);
  m_spare.clear();
}

void CZQVwCorrs::SetAddDialogMaker(std::function<std::unique_ptr<IZQAddCorrsDlg>(CZQVwCorrs&)> maker) {
  AddDialogMaker() = std::move(maker);
}

void CZQVwCorrs::InstallHiddenPane() {
  IZQCorrsPane::SetHiddenFactory([](CZQNodeBase* node) -> std::unique_ptr<IZQCorrsPane> {
    auto pane = std::make_unique<CZQVwCorrs>();
    pane->SetPrintPane(true);
    pane->CreateOffScreen(node);
    return pane;
  });
}

std::unique_ptr<IZQTabPage> CZQVwCorrs::CreatePlaceholderPage() { return std::make_unique<CZQPgNoCorrs>(this); }

// ---- pages ----

CZQPgBase* CZQVwCorrs::GetPage(int index) const { return dynamic_cast<CZQPgBase*>(GetSheetPage(index)); }

bool CZQVwCorrs::IsHighlighted(int index) const {
  return index >= 0 && index < static_cast<int>(m_highlights.size()) && m_highlights[static_cast<size_t>(index)];
}

void CZQVwCorrs::SetHighlight(int index, bool on) {
  if (index < 0) return;
  if (static_cast<int>(m_highlights.size()) < GetPageCount()) m_highlights.resize(static_cast<size_t>(GetPageCount()));
  if (index < static_cast<int>(m_highlights.size())) m_highlights[static_cast<size_t>(index)] = on;
  if (m_highlightsChanged) m_highlightsChanged();
}

void CZQVwCorrs::RemoveAllPages() {
  ++m_nPagesRead;
  if (CZQPgBase* active = GetActiveCorrPage()) active->OnKillActive();
  RemoveSheetPages();
  m_cells.clear();
  m_highlights.clear();
  if (m_highlightsChanged) m_highlightsChanged();
}

void CZQVwCorrs::SparePages() {
  ++m_nPagesRead;
  if (CZQPgBase* active = GetActiveCorrPage()) active->OnKillActive();
  std::vector<std::unique_ptr<IZQTabPage>> pages = TakeSheetPages();
  // The pages stand for the cells they were made of; a placeholder page
  // (no cells) is not kept.
  if (pages.size() == m_cells.size()) {
    for (size_t i = 0; i < pages.size(); ++i) {
      if (!dynamic_cast<CZQPgBase*>(pages[i].get())) continue;
      // One spare page per cell: a page the sheet showed twice goes.
      const auto known = std::find_if(m_spare.begin(), m_spare.end(),
                                      [&](const SSpare& spare) { return SameCell(spare.cell, m_cells[i]); });
      if (known == m_spare.end()) m_spare.push_back({m_cells[i], std::move(pages[i])});
    }
  }
  for (auto& page : pages)
    if (page) page->SetClosing(true);
  pages.clear();
  m_cells.clear();
  m_highlights.clear();
  if (m_highlightsChanged) m_highlightsChanged();
}

std::unique_ptr<IZQTabPage> CZQVwCorrs::SparePage(const SZQPageDef& def) {
  const auto known =
      std::find_if(m_spare.begin(), m_spare.end(), [&](const SSpare& spare) { return SameCell(spare.cell, def); });
  if (known == m_spare.end()) return ZQMakeCorrPage(this, def);
  std::unique_ptr<IZQTabPage> page = std::move(known->page);
  m_spare.erase(known);
  if (auto* corrPage = dynamic_cast<CZQPgBase*>(page.get())) {
    corrPage->Items().clear();
    corrPage->ComparedItems().clear();
  }
  return page;
}

void CZQVwCorrs::ActivatePageAt(int index) {
  if (!GetSheetPage(index)) return;
  if (index != GetActiveIndex())
    if (CZQPgBase* old = GetActiveCorrPage()) old->OnKillActive();
  // The page fills its rows on every activation, also when it is the active one.
  SetActivePage(index);
}

void CZQVwCorrs::ActivatePage(uint8_t kind, unsigned caption) {
  for (int i = 0; i < GetPageCount(); ++i) {
    CZQPgBase* page = GetPage(i);
    if (page && page->GetKind() == kind && page->GetCaptionId() == caption) {
      page->SetEchoSuppressed(true);
      ActivatePageAt(i);
      page->SetEchoSuppressed(false);
      return;
    }
  }
}

// ---- what the pane showed ----

CZQVwBaseList* CZQVwCorrs::GetSelectionView() const {
  const CZQNodeBase* node = GetNode();
  if (!node) return nullptr;
  for (IZQNodeView* view : node->GetViews()) {
    auto* list = dynamic_cast<CZQVwBaseList*>(view);
    if (list && list->GetCorrsPane() == this) return list;
  }
  return nullptr;
}

bool CZQVwCorrs::SelectionStillAsShown() {
  if (CZQVwBaseList* view = GetSelectionView()) return view->StillAsShown();
  // A pane outside the job's tree shows the selection its caller handed it.
  return !GetNode() || CZQVwBase::StillAsShown();
}

bool CZQVwCorrs::StillAsShown() {
  if (!SelectionStillAsShown()) return false;
  return !m_pChosen || m_pChosen->ChosenRowsStillAsShown();
}

void CZQVwCorrs::CheckShown(CZQPgBase* chosen) {
  // Nothing to read again while no other program committed since the view
  // above, the pages and the chosen rows were filled.
  const bool unchanged = GetShown().Unchanged() && m_selectionMark.Unchanged() &&
                         (!chosen || chosen->GetShown().Unchanged());
  CZQPgBase* const before = std::exchange(m_pChosen, chosen);
  try {
    CZQShownGate::Check(unchanged ? GetShown() : SZQShownMark{}, [this] { return StillAsShown(); }, std::string());
  } catch (...) {
    m_pChosen = before;
    throw;
  }
  m_pChosen = before;
}

void CZQVwCorrs::OnPageActivated(CZQPgBase& page) {
  if (m_pAddDlg && !page.IsEchoSuppressed()) m_pAddDlg->ActivatePage(page.GetKind(), page.GetCaptionId());
  m_nLastKind = page.GetKind();
  m_nLastCaption = page.GetCaptionId();
  if (m_pageActivated) m_pageActivated(page);
}

bool CZQVwCorrs::RebuildPages() {
  if (!HasSheet()) OnInitialUpdate();
  if (!SetSelection(m_nFormat, m_selection)) {
    SetSheetRedraw(false);
    RemoveAllPages();
    AddPage(std::make_unique<CZQPgNoCorrs>(this));
    m_highlights.assign(static_cast<size_t>(GetPageCount()), false);
    ActivatePageAt(0);
    SetSheetRedraw(true);
    return false;
  }
  SetSheetRedraw(false);
  // The window's pane starts afresh; an error while the pages are read
  // leaves no rows of the item shown before.
  if (!m_bPrintPane) RemoveAllPages();
  std::vector<SZQPageDef> cells;
  for (int n = 0;; ++n) {
    const SZQPageCell cell = PageCell(n);
    if (cell.result == SZQCreatedPage::End) break;
    if (cell.result == SZQCreatedPage::Page) cells.push_back(cell.def);
  }
  // A print run shows one item after another, most of them with the same
  // pages: those stay, with the lookups they opened, and only take the new
  // item (the pane's caller hands every page its items next).
  const bool same = m_bPrintPane && cells.size() == m_cells.size() && GetPageCount() == static_cast<int>(cells.size()) &&
                    std::equal(cells.begin(), cells.end(), m_cells.begin(), SameCell);
  if (same) {
    for (int i = 0; i < GetPageCount(); ++i) {
      if (CZQPgBase* page = GetPage(i)) {
        page->Items().clear();
        page->ComparedItems().clear();
      }
    }
  } else if (m_bPrintPane) {
    // Other pages: those of the cells shown before wait aside, and a cell
    // met again takes its page back. Reports alternate between a few sets
    // of pages, and a page made afresh reads all circuits of its type.
    SparePages();
    for (const SZQPageDef& def : cells) AddPage(SparePage(def));
    m_cells = std::move(cells);
  } else {
    for (const SZQPageDef& def : cells) AddPage(ZQMakeCorrPage(this, def));
    m_cells = std::move(cells);
  }
  m_highlights.assign(static_cast<size_t>(GetPageCount()), false);
  if (same && m_highlightsChanged) m_highlightsChanged();
  ActivatePageAt(0);
  SetSheetRedraw(true);
  return true;
}

// ---- the selection ----

void CZQVwCorrs::DisplayCorrs(int format, const std::vector<uint32_t>& items, bool keepActivePage, int mode) {
  ZQTrace("CZQVwCorrs::DisplayCorrs\n");
  if (&items != &m_selection) m_selection = items;
  m_nFormat = format;
  const uint8_t lastKind = m_nLastKind;
  const unsigned lastCaption = m_nLastCaption;
  if (m_selection.empty()) return;
  // What the pages show from here: the selection as its view showed it, the
  // items as they stand now.
  const CZQVwBaseList* view = GetSelectionView();
  m_selectionMark = view ? view->GetShown() : SZQShownMark::Now();
  NoteShown();
  // Adding to a compared pair would write the compared job's numbers into the
  // open job: the dialog goes when differences mode is on.
  if (DiffMode()) CloseCorrDlg();
  try {
    m_bSelectionValid = RebuildPages();
    int target = 0;
    if (m_bSelectionValid) {
      for (int i = 0; i < GetPageCount(); ++i) {
        CZQPgBase* page = GetPage(i);
        if (!page) continue;
        page->Items().clear();
        page->SetItems(m_selection, mode);
        if (DiffMode()) ActivatePageAt(i);
        SetHighlight(i, page->GetCorrCount() > 0);
        if (page->GetKind() == lastKind && page->GetCaptionId() == lastCaption) target = i;
      }
    }
    if (!keepActivePage) {
      ActivatePageAt(target);
      if (m_pAddDlg) m_pAddDlg->RebuildPages();
    }
  } catch (const CZQError& e) {
    // A row another program took away while the pages were read: the
    // command that showed them is refused, and every view is filled again.
    if (e.GetCode() == ZQERR_CHANGED_ELSEWHERE) throw;
    e.ReportError();
  }
}

bool CZQVwCorrs::SetSelection(int format, const std::vector<uint32_t>& items) {
  if (items.empty()) return false;
  if (&items != &m_selection) m_selection = items;
  m_nFormat = format;
  const size_t single = DiffMode() ? 2 : 1;
  bool valid = true;
  switch (format) {
    case ZQ_CORRFMT_CIRCUITS: {
      const bool output = ZQSelIsOutput(m_selection[0]);
      for (uint32_t key : m_selection) {
        if (ZQSelIsOutput(key) != output) {
          valid = false;
          break;
        }
        const SCircuit c = ReadCircuit(output, ZQSelCktNo(key));
        if (!output) {
          if (c.found && c.devType == 267) return false;  // not stored
          if (c.found && c.processType == 8) valid = false;
        } else if (c.found && c.devType == 268 && m_selection.size() != single) {
          valid = false;
        }
      }
      break;
    }
    case ZQ_CORRFMT_DISPLAY_ITEMS: {
      const uint8_t category = ZQSelCategory(m_selection[0]);
      const uint8_t ledType = ZQSelLedType(m_selection[0]);
      for (uint32_t key : m_selection)
        if (ZQSelCategory(key) != category || ZQSelLedType(key) != ledType) valid = false;
      if (valid) {
        if ((category >= 3 && category <= 11) || category == 15 || category == 16)
          valid = true;
        else if (category == 13)
          valid = m_selection.size() == single;
        else
          valid = false;
      }
      break;
    }
    case ZQ_CORRFMT_STATUS:
    case ZQ_CORRFMT_BYPASS_GROUPS:
    case ZQ_CORRFMT_HAZARD_ZONES:
    case ZQ_CORRFMT_OUTPUT_ZONES:
      break;
    case ZQ_CORRFMT_MESSAGES:
      // Only messages of inputs (0) and outputs (1) are assigned to
      // circuits; a "Man Ctrl" message (2) of an older job has no pages.
      valid = m_selection.size() == single &&
              std::all_of(m_selection.begin(), m_selection.end(), [](uint32_t key) { return ZQSelMessageType(key) <= 1; });
      break;
    default:
      ZQVERIFY_FAILED();
      break;
  }
  m_bSelectionValid = valid;
  return valid;
}

// ---- the page tables ----

SZQPageCell CZQVwCorrs::CircuitCell(int n, int product) const {
  const uint32_t first = m_selection[0];
  const bool output = ZQSelIsOutput(first);
  const SCircuit c = ReadCircuit(output, ZQSelCktNo(first));
  const std::vector<SRow>* rows = nullptr;
  if (output) {
    if (c.found && c.devType == 268) {
      if (n != 0) return {};
      return Made(PageDef("CZQPgDevPhoneConnectCorrs", 0, 651));
    }
    if (c.processType == 12) {
      if (SmallProduct(product) || n != 0) return {};
      return Made(DevHaz(1));
    }
    rows = &OutputCircuitRows();
  } else {
    if (c.processType == 9 || c.processType == 10) {
      if (SmallProduct(product) || n != 0) return {};
      return Made(DevHaz(0));
    }
    rows = &InputCircuitRows();
  }
  if (n < 0 || n >= static_cast<int>(rows->size())) return {};
  const SRow& row = (*rows)[static_cast<size_t>(n)];
  bool ok = true;
  switch (row.cond) {
    case kAlways: break;
    case kProvingOutputs: ok = HasManCtrlFrames() && AllProcessType(m_selection, true, 15); break;
    case kProvingInputs: ok = HasManCtrlFrames() && AllProcessType(m_selection, false, 7); break;
    case kStatusCorrs: ok = SupportsStatusCorrs(); break;
    case kMessageCPU: ok = HasMessageCPU(); break;
    case kManCtrl: ok = HasManCtrlFrames(); break;
    case kOptZnOutput: ok = c.loopNo != 0 && c.devType != 2322; break;
    case kHazInput: ok = !SmallProduct(product) && c.processType == 1; break;
  }
  if (!ok) return Skipped();
  return Made(row.def);
}

SZQPageCell CZQVwCorrs::DisplayItemCell(int n) const {
  const std::vector<SZQPageDef> pages = DisplayItemPages(ZQSelLedType(m_selection[0]));
  if (n < 0 || n >= static_cast<int>(pages.size())) return {};
  return Made(pages[static_cast<size_t>(n)]);
}

SZQPageCell CZQVwCorrs::StatusCell(int n, int product) const {
  const size_t single = DiffMode() ? 2 : 1;
  const bool oneOnMain = OpenVersion().IsValid() && product == 0 && m_selection.size() == single;
  switch (n) {
    case 0: return Made(PageDef("CZQPgStatusDevCorrs", 8, 644));
    case 1: return Made(PageDef("CZQPgStatusDevCorrs", 9, 645));
    case 2:
      if (!oneOnMain) return Skipped();
      return Made(PageDef("CZQPgStatusSysLedCorrs", 0, 650));
    case 3: {
      if (!oneOnMain) return Skipped();
      const bool common =
          !Query(ZQFormat("SELECT Switch FROM SYSSwitchTypes WHERE SwType = 64 AND StatusLed = %d",
                          ZQSelNumber(m_selection[0])))
               .empty();
      if (!common) return Skipped();
      return Made(PageDef("CZQPgStatusComCtlIptCorrs", 0, 651));
    }
    default: return {};
  }
}

SZQCreatedPage CZQVwCorrs::CreatePage(CZQPgParent* host, int n) {
  const SZQPageCell cell = PageCell(n);
  if (cell.result != SZQCreatedPage::Page) return {cell.result, nullptr};
  return {SZQCreatedPage::Page, ZQMakeCorrPage(host, cell.def)};
}

SZQPageCell CZQVwCorrs::PageCell(int n) {
  if (!SetSelection(m_nFormat, m_selection)) return {};
  const int product = OpenVersion().IsValid() ? Product() : 255;
  const uint32_t first = m_selection[0];
  const auto fromList = [&](const std::vector<SZQPageDef>& list) -> SZQPageCell {
    if (n < 0 || n >= static_cast<int>(list.size())) return {};
    return Made(list[static_cast<size_t>(n)]);
  };
  switch (m_nFormat) {
    case ZQ_CORRFMT_CIRCUITS: return CircuitCell(n, product);
    case ZQ_CORRFMT_DISPLAY_ITEMS: return DisplayItemCell(n);
    case ZQ_CORRFMT_STATUS: return StatusCell(n, product);
    case ZQ_CORRFMT_MESSAGES:
      if (ZQSelMessageType(first) == 1)
        return fromList({PageDef("CZQPgMsgDevCorrs", 8, 644), PageDef("CZQPgMsgDevCorrs", 9, 645)});
      return fromList({PageDef("CZQPgMsgDevCorrs", 4, 640), PageDef("CZQPgMsgDevCorrs", 5, 641),
                       PageDef("CZQPgMsgDevCorrs", 6, 642), PageDef("CZQPgMsgDevCorrs", 7, 643)});
    case ZQ_CORRFMT_BYPASS_GROUPS:
      return fromList({PageDef("CZQPgBypIptCorrs", 4, 640), PageDef("CZQPgBypIptCorrs", 5, 641),
                       PageDef("CZQPgBypIptCorrs", 6, 642), PageDef("CZQPgBypIptCorrs", 7, 643),
                       PageDef("CZQPgBypOptCorrs", 8, 644), PageDef("CZQPgBypOptCorrs", 9, 645),
                       PageDef("CZQPgBypLedCorrs", 0, 650)});
    case ZQ_CORRFMT_HAZARD_ZONES: {
      if (n == 5) {
        const SZQJobVersionKey v = OpenVersion();
        const auto rows = Query(ZQFormat("SELECT Type FROM HazardZones WHERE JobID = %d AND VersionNo = %d AND "
                                         "ZoneNo = %d",
                                         v.jobID, v.versionNo, ZQSelNumber(first)));
        if (SmallProduct(product) || rows.empty() || rows[0][0].AsInt() != 2) return {};
        return Made(Hazard("CZQPgHazIptCorrs", 10, 653, 5));
      }
      return fromList({Hazard("CZQPgHazIptCorrs", 4, 640, 1), Hazard("CZQPgHazOptCorrs", 12, 655, 2),
                       Hazard("CZQPgHazOptCorrs", 8, 656, 3), Hazard("CZQPgHazOptCorrs", 8, 657, 4),
                       Hazard("CZQPgHazIptCorrs", 11, 654, 6)});
    }
    case ZQ_CORRFMT_OUTPUT_ZONES:
      switch (n) {
        case 0: case 1: case 2: case 3:
          return Made(PageDef("CZQPgOptZnDevCorrs", static_cast<uint8_t>(4 + n), static_cast<unsigned>(640 + n)));
        case 4:
          if (!SupportsStatusCorrs()) return Skipped();
          return Made(PageDef("CZQPgOptZnStatusCorrs", 0, 648));
        case 5: return Made(PageDef("CZQPgOptZnDevCorrs", 9, 806));
        default: return {};
      }
    default:
      ZQVERIFY_FAILED();
      return {};
  }
}

// ---- commands ----

void CZQVwCorrs::ReadPagesAgain() {
  const CZQPgBase* active = GetActiveCorrPage();
  const int mode = active ? active->GetMode() : ZQ_CORRMODE_OPEN;
  const std::vector<uint32_t> selection = m_selection;
  DisplayCorrs(m_nFormat, selection, true, mode);
  if (m_pAddDlg) m_pAddDlg->RefreshCandidates();
}

bool CZQVwCorrs::WriteTogether(const std::function<bool()>& write) {
  try {
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    if (write()) {
      trans.Commit();
      return true;
    }
    trans.Rollback();
  } catch (...) {
    ReadPagesAgain();
    throw;
  }
  ReadPagesAgain();
  return false;
}

bool CZQVwCorrs::AddCorrs(CZQListModel& candidates, unsigned caption, CZQPgBase* from) {
  // The dialog is modeless: the version may have been loaded on a panel or
  // protected since it opened.
  if (!Doc() || !Doc()->CheckEditable()) return false;
  m_bLinkedConfirmed = false;
  // A page that refuses a candidate ends the add; the candidates added
  // before it stay. An error takes back the whole add.
  bool added = true;
  WriteTogether([&] {
    // The candidates and the selection as they were shown, or nothing.
    CheckShown(from);
    for (;;) {
      const std::vector<int> selected = candidates.GetSelectedRows();
      if (selected.empty()) return true;
      const int row = selected.front();
      const uint32_t key = candidates.GetRow(row).data;
      int index = -1;
      for (int i = 0; i < GetPageCount(); ++i)
        if (GetPage(i) && GetPage(i)->GetKind() == ZQRowKind(key) && GetPage(i)->GetCaptionId() == caption) index = i;
      // The dialog's pages are the pane's; the pane's pages of a selection
      // follow what is stored (a circuit's process type), which another
      // program may have changed since the dialog built its pages.
      if (index < 0) CZQPgBase::ThrowGone(std::string());
      CZQPgBase* page = GetPage(index);
      if (!page->AddCorr(m_selection, key, index == GetActiveIndex())) {
        added = false;
        return true;
      }
      if (page->GetCorrCount() > 0) SetHighlight(index, true);
      candidates.DeleteRow(row);
    }
  });
  if (!added) return false;
  if (m_pAddDlg) m_pAddDlg->RefreshCandidates();
  return true;
}

void CZQVwCorrs::DeleteItems() {
  // The Delete key reaches here wherever the focus is in the pane: with no
  // correlation selected (the empty page has none at all) there is nothing
  // to ask about.
  CZQPgBase* page = GetActiveCorrPage();
  if (!page || !page->HasSelectedRow()) return;
  if (!Doc() || !Doc()->CheckEditable()) return;
  // No question about rows another program has changed since.
  CheckShown(page);
  const uint64_t pages = m_nPagesRead;
  if (theApp.MessageBoxId(735, ZQ_MB_YESNO | ZQ_MB_ICONQUESTION) != ZQ_IDYES) return;
  // While the question was up the pane may have read its pages again (the
  // window fills every view again after another program's change): the rows
  // the user was asked about are no longer shown, and their page is gone.
  if (m_nPagesRead != pages) CZQPgBase::ThrowGone(std::string());
  try {
    // One transaction around the page's own (one per row): it holds the
    // write lock from the check on, so nothing changes under the delete.
    // A row that fails keeps the rows deleted before it, as the page says.
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    CheckShown(page);
    page->DeleteCorrs(m_selection);
    trans.Commit();
  } catch (const CZQError& e) {
    if (e.GetCode() == ZQERR_CHANGED_ELSEWHERE) throw;
    if (e.GetCode() != ZQERR_ABORTED) e.ReportError();
  }
  if (m_nPagesRead == pages) SetHighlight(GetActiveIndex(), page->GetCorrCount() > 0);
  if (m_pAddDlg) m_pAddDlg->RefreshCandidates();
}

int CZQVwCorrs::PastePageOf(uint32_t key) const {
  const uint8_t kind = ZQRowKind(key);
  int ofKind = -1;
  for (int i = 0; i < GetPageCount(); ++i) {
    const CZQPgBase* page = GetPage(i);
    // A page whose rows cannot be copied takes no pasted rows either: the
    // status pages share their kinds with the LEDs and switches of circuits,
    // but add free positions only; a pasted LED or switch is assigned already.
    if (!page || page->GetKind() != kind || !page->CanCopy() || page->IsForeignRowKey(key)) continue;
    // Pages that share a kind ("Signal" and "Relay" of a status, the
    // circuit pages of a type each, the signal pages of a hazard zone by
    // their role) tell their rows apart by what the row key carries.
    if (page->IsOwnRowKey(key)) return i;
    if (ofKind < 0 && (kind & 0x7F) != 0) ofKind = i;
  }
  return ofKind;
}

std::vector<uint32_t> CZQVwCorrs::CopiedMarks(const std::vector<uint32_t>& keys) const {
  IZQClipboard* clipboard = Doc() ? Doc()->GetClipboard() : nullptr;
  if (!clipboard) return {};
  std::vector<uint32_t> copied;
  if (CZQOleDataSource::ReadData(*clipboard, ZQ_CF_CORRELATIONS, copied) == 0 || copied != keys) return {};
  return CZQOleDataSource::ReadMarks(*clipboard, ZQ_CF_CORRELATIONS);
}

void CZQVwCorrs::PasteCorrs(const std::vector<uint32_t>& keys) {
  if (keys.empty()) return;
  if (!Doc() || !Doc()->CheckEditable()) return;
  m_bLinkedConfirmed = false;
  std::vector<int> targets;
  for (uint32_t key : keys) {
    targets.push_back(PastePageOf(key));
    if (targets.back() < 0) {
      theApp.MessageBoxId(422, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
      return;
    }
  }
  // A copied row names its item by what the user knows it by; the item may
  // have been deleted, moved or changed since (a relay made a signal), or its
  // key may name another item now (the marks the copy kept tell): such a
  // paste writes nothing.
  const std::vector<uint32_t> marks = CopiedMarks(keys);
  std::vector<uint32_t> rows;
  for (size_t k = 0; k < keys.size(); ++k) {
    CZQPgBase* page = GetPage(targets[k]);
    std::optional<uint32_t> row = page->RowKeyOfCopy(keys[k]);
    if (row && !marks.empty() && page->CopyMarkOf(*row) != marks[k]) row.reset();
    if (!row) {
      CZQError(ZQERR_SOURCE_DELETED, "", "").ReportError();
      return;
    }
    rows.push_back(*row);
  }
  // Each row goes to its own page; a refusal takes back the whole paste.
  const bool pasted = WriteTogether([&] {
    // The items the rows go to as the view above showed them, or nothing.
    CheckShown(nullptr);
    for (size_t k = 0; k < rows.size(); ++k) {
      const int index = targets[k];
      if (!GetPage(index)->AddCorr(m_selection, rows[k], index == GetActiveIndex())) return false;
    }
    return true;
  });
  if (!pasted) return;
  for (int index : std::set<int>(targets.begin(), targets.end()))
    SetHighlight(index, GetPage(index)->GetCorrCount() > 0);
}

void CZQVwCorrs::ShowCorrDlg() {
  if (!Doc() || !Doc()->CheckEditable()) return;
  if (!m_pAddDlg) {
    ZQTrace("CZQVwCorrs::ShowCorrDlg Creating CZQDlgAddCorrs\n");
    if (!AddDialogMaker()) return;
    m_pAddDlg = AddDialogMaker()(*this);
    if (!m_pAddDlg) return;
    m_pAddDlg->RebuildPages();
  }
  m_pAddDlg->SetFocus();
}

void CZQVwCorrs::CloseCorrDlg() {
  if (!m_pAddDlg) return;
  ZQTrace("CZQVwCorrs::CloseCorrDlg\n");
  m_pAddDlg.reset();
}

bool CZQVwCorrs::CopyItems() {
  CZQPgBase* page = GetActiveCorrPage();
  IZQClipboard* clipboard = Doc() ? Doc()->GetClipboard() : nullptr;
  if (!page || !clipboard || !page->CanCopy() || page->GetKind() == ZQ_KIND_NONE) return false;
  return page->CopyRows(*clipboard);
}

std::string CZQVwCorrs::GetExcludeList(uint8_t kind) const {
  std::string joined;
  for (int i = 0; i < GetPageCount(); ++i) {
    CZQPgBase* page = GetPage(i);
    if (!page || page->GetKind() != kind) continue;
    const std::string text = page->GetExcludeList();
    if (!text.empty()) joined += text + ",";
  }
  if (!joined.empty()) joined.pop_back();
  return joined;
}

uint8_t CZQVwCorrs::GetSelProcessType() const {
  if (m_nFormat != ZQ_CORRFMT_CIRCUITS) {
    ZQVERIFY_FAILED();
    return 0;
  }
  if (m_selection.empty()) return 0;
  const bool output = ZQSelIsOutput(m_selection[0]);
  std::set<int> types;
  for (uint32_t key : m_selection) {
    if (ZQSelIsOutput(key) != output) continue;
    // The selection was read earlier: another program may have deleted the
    // circuit since.
    const SCircuit c = ReadCircuit(output, ZQSelCktNo(key));
    if (!c.found) CZQPgBase::ThrowGone(CZQPgDeviceCorrs::CircuitName(ZQSelCktNo(key)));
    types.insert(c.processType);
  }
  if (types.size() != 1) return 0;
  const auto rows = Query(ZQFormat("SELECT LedCktType FROM SYSProcTypes WHERE ProcessType = %d", *types.begin()));
  // A process type the reference does not know (stored by another program).
  if (rows.empty())
    CZQPgBase::ThrowUnknown(output ? "[OutputCircuits]" : "[InputCircuits]",
                            ZQFormat("ProcessType (%d)", *types.begin()));
  return static_cast<uint8_t>(rows[0][0].AsInt());
}

bool CZQVwCorrs::CompareCorrs(int format, uint32_t keyOpen, uint32_t keyCompared) {
  m_nFormat = format;
  m_selection = {keyOpen, keyCompared};
  try {
    for (int n = 0;; ++n) {
      SZQCreatedPage made = CreatePage(this, n);
      if (made.result == SZQCreatedPage::End) break;
      if (made.result == SZQCreatedPage::Skip) continue;
      // A page class not built yet stands as the placeholder, which has nothing to compare.
      if (made.page->GetKind() == ZQ_KIND_NONE) continue;
      made.page->SetClosing(true);
      if (!made.page->CorrsEqual(keyOpen, keyCompared)) return false;
    }
  } catch (const CZQError& e) {
    e.ReportError();
  }
  return true;
}

// ---- counts and printing ----

int CZQVwCorrs::GetTabCount() { return m_bSelectionValid ? GetPageCount() : 0; }

int CZQVwCorrs::GetPageCorrCount(int page) {
  CZQPgBase* p = GetPage(page);
  if (!p) {
    ZQVERIFY_FAILED();
    return 0;
  }
  return p->GetCorrCount();
}

int CZQVwCorrs::GetTotalCorrCount() {
  int total = 0;
  for (int i = 0; i < GetPageCount(); ++i) {
    ActivatePageAt(i);
    if (CZQPgBase* page = GetPage(i)) total += page->GetCorrCount();
  }
  return total;
}

int CZQVwCorrs::PrintCorrsForDevice(IZQDrawSurface& dc, const ZQRect& area, int page, int firstRow, int line,
                                    int endRow) {
  constexpr int kToEnd = 0x7FFFFFFF;
  ZQTrace("CZQVwCorrs::PrintCorrsForDevice Start at tab %i / row %i, end %i\n", page, firstRow,
          endRow == kToEnd ? 9999 : endRow);
  if (!GetPage(page)) {
    ZQVERIFY_FAILED();
    return 0;
  }
  ActivatePageAt(page);
  return ZQPrintCorrsRows(dc, area, *TakePrintedPage(page), firstRow, line, endRow);
}

std::shared_ptr<const SZQCorrsPageRows> CZQVwCorrs::TakePrintedPage(int page) {
  CZQPgBase* p = GetPage(page);
  if (!p) return nullptr;
  return std::make_shared<const SZQCorrsPageRows>(p->GetCaption(), p->GetColumns(), p->GetColumnCount(),
                                                  p->List().Model(), p->GetCorrCount(), DiffMode());
}
