/*
 * Fills and edits the list of a display adder's items, one row for each LED of its frames, and in
 * a comparison pairs the open job's rows with those of the partner node. InitView opens the node's
 * item sets and BuildAll reads the records and inserts the rows. Each row carries a packed item
 * key, from which ItemOfRow recovers frame, LED and assignment. After an edit or a delete the rows
 * are refilled from records read anew. The records and CPU members describe the side read last, so
 * OpenRecordSets must run before rows are filled or decoded.
 */
#include "views/ZQVwDisplayAdder.h"

#include <algorithm>
#include <set>
#include <utility>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetSYSAdderTypes.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQCopyMarks.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/dao/DaoTransaction.h"
#include "views/ZQAdderStore.h"
#include "views/ZQCorrsPane.h"
#include "views/ZQDeleteProgress.h"
#include "views/ZQVwSysStatus.h"

using namespace ZQAdderCol;

namespace {

// Indexed by the column constants, as are the two edit tables; a new column needs the same
// position in all of them.
const ListColumnInfo kColumns[Count] = {
    {351, 1, 27, 0},  // "Idx"
    {350, 1, 0, 0},   // "CPU"
    {-1, 0, 18, 1},   // "*": the LED's group has further LEDs
    {352, 1, 0, 0},   // "Frame"
    {353, 1, 0, 0},   // "Led"
    {354, 1, 0, 0},   // "Sw"
    {355, 1, 0, 0},   // "Grp"
    {356, 0, 80, 10}, // "Type"
    {357, 0, 80, 15}, // "Assignment"
    {558, 1, 50, 6},  // "Code"
    {616, 0, 27, 2},  // "F1"
    {617, 0, 27, 2},  // "F2"
    {618, 0, 27, 2},  // "F3"
    {358, 0, 90, 20}, // "Tag"
    {359, 0, 90, 20}, // "Tag2"
};

// Product types 1 to 6 keep 15 characters of each tag line, the others 20.
#define ZQ_ADDER_EDITS(tagLimit)                                                                             \
  {                                                                                                          \
    {ZQCellNone, 0}, {ZQCellNone, 0}, {ZQCellNone, 0}, {ZQCellNone, 0}, {ZQCellNone, 0}, {ZQCellNone, 0},    \
        {ZQCellNone, 0}, {ZQCellCombo, 0}, {ZQCellCombo, 0}, {ZQCellCode, 3067}, {ZQCellCombo, 0},           \
        {ZQCellCombo, 0}, {ZQCellCombo, 0}, {ZQCellText, tagLimit}, {ZQCellText, tagLimit},                  \
  }
// The argument of the two tag columns is also the limit that UpdateItemData passes to AcceptLabel,
// so choosing the table decides how long a tag may be.
const CellEditInfo kEditsA[Count] = ZQ_ADDER_EDITS(15);
const CellEditInfo kEditsB[Count] = ZQ_ADDER_EDITS(20);
#undef ZQ_ADDER_EDITS

// Stands for an unknown frame type, a missing switch and the end of a walk through a frame's LEDs;
// passed to GetNextLed, it also starts that walk.
constexpr uint8_t kNone = 255;
// LED numbers have eight bits, so a walk without repeats ends within 256 steps; the bound stops
// one that runs in a circle.
constexpr int kMaxLeds = 256;

// One dialog function shared by all views of this kind. As a local static it is built at first
// use, so it can be set at any point of the start-up; until then it is empty.
CZQVwDisplayAdder::LinkedItemsDialog& LinkedDialog() {
  static CZQVwDisplayAdder::LinkedItemsDialog dialog;
  return dialog;
}

// Without a document the result is 255, which lies outside 1 to 6, so GetEditInfo falls to the
// 20-character table.
int OpenProductType() {
  const IZQNodeDocument* doc = CZQVwBase::GetDocument();
  return doc ? doc->GetProductType() : 255;
}

}  // namespace

CZQVwDisplayAdder::CZQVwDisplayAdder() : CZQVwPartList(ZQ_CF_DISPLAY_ITEMS) {
  // The second function enables the command only when ViewLinkedItems would find something to
  // show; both use the same test.
  m_commands.On(
      kZQCmdViewLinkedItems, [this] { ViewLinkedItems(); },
      [this](CZQCmdUI& ui) { ui.Enable(CanViewLinkedItems()); });
}

CZQVwDisplayAdder::~CZQVwDisplayAdder() = default;

const ListColumnInfo* CZQVwDisplayAdder::GetColumns() const { return kColumns; }

const CellEditInfo* CZQVwDisplayAdder::GetEditInfo() const {
  const int product = OpenProductType();
  return product >= 1 && product <= 6 ? kEditsA : kEditsB;
}

// Null when the view has no node or one of another kind, which is why the callers test the result
// before using it.
CZQNodeDispAdder* CZQVwDisplayAdder::Adder() const { return dynamic_cast<CZQNodeDispAdder*>(GetNode()); }

// While BuildAll reads the compared job, FillRow has to ask the partner for its assignments; at
// other times the node itself answers. The result may be null.
CZQNodeDispAdder* CZQVwDisplayAdder::CurrentNode() const {
  CZQNodeDispAdder* node = Adder();
  if (m_bComparedSide && node) return dynamic_cast<CZQNodeDispAdder*>(node->GetPartner());
  return node;
}

bool CZQVwDisplayAdder::IsStatusOffered(int status) {
  return CZQVwSysStatus::IsStatusOffered(status, OpenProductType());
}

// ---------------------------------------------------------------- rows

void CZQVwDisplayAdder::OpenRecordSets(CZQNodeDispAdder& node) {
  // Turns the view to the given node: FillRow and ItemOfRow work from these members, so after a
  // switch to the partner they must be read again for the node itself.
  m_nCPUNo = node.GetCPUNo();
  m_nCPUType = node.GetCPUType();
  m_nAdderType = node.GetAdderType();
  m_nFirstFrame = node.GetFirstFrame();
  m_records = ZQReadAdderRecords(node.GetJobInfo(), m_nCPUNo, m_nCPUType, m_nAdderType, m_nFirstFrame);
  // Product type and coded-system option come from the open job even when the node is the partner,
  // so both sides of a comparison are worded by the same settings.
  m_context = {OpenProductType(), ZQReadAdderOptions(CZQNodeBase::OpenVersion()).codedSystem, m_nCPUNo};
  // The item sets are queried again, so that assignments and records come from the same state of
  // the database.
  node.RequeryItemSets();
}

void CZQVwDisplayAdder::FillRow(int row, uint8_t frame, uint8_t frameType, uint8_t led, int index) {
  if (IsDiffMode() && m_pProgress) {
    m_pProgress->SetText(ZQFormat(ZQLoadString(3078).c_str(), m_strProgressText.c_str(), row));
    m_pProgress->Step(0);
  }
  // The assignment is looked up afresh here, so a refilled row gets a new key as well as new
  // texts; without a node it counts as 0.
  CZQNodeDispAdder* node = CurrentNode();
  const uint16_t assignment = node ? node->GetItemAssignment(frameType, frame, led) : 0;
  const std::optional<uint32_t> key = CZQNodeDispAdder::MakeItemKey(m_nCPUNo, frame, led, assignment);
  // ListLeds has already turned away frames for which no key can be made, so a missing key is not
  // expected; the row would then carry key 0.
  ZQASSERT(key.has_value());
  ZQListRow& r = List().GetRow(row);
  r.data = key.value_or(0);
  r.texts = ZQAdderRowTexts(m_records, m_context, frame, frameType, led, assignment, index);
}

// Walks the frames the adder type prescribes, and each frame's LEDs in the order of GetNextLed. It
// returns false only when the type has no frame list. A stored frame that does not fit gives true,
// with its number in gone and leds holding those of the frames before it: with first frame 4 and
// three frames, a missing frame 5 leaves gone at 5 and the LEDs of frame 4.
bool CZQVwDisplayAdder::ListLeds(std::vector<SAdderLed>& leds, int& gone) const {
  leds.clear();
  gone = -1;
  // The adder type fixes its frames and the frame type of each.
  std::vector<uint8_t> frameTypes;
  if (!CSetSYSAdderTypes::GetAdderFrames(m_nAdderType, frameTypes)) return false;
  for (size_t i = 0; i < frameTypes.size(); ++i) {
    // Added as int, so a number past 255 is seen as such. The range test must stay ahead of
    // MakeItemKey in the condition, where the cast to uint8_t would turn 256 into 0.
    const int frameNo = m_nFirstFrame + static_cast<int>(i);
    const auto frame = m_records.frames.find(frameNo);
    // A frame whose items no item key can name (a CPU or frame number
    // beyond what the program makes, stored by another program or an
    // import) is named as well: a row of it would stand for another item.
    if (frame == m_records.frames.end() || frameNo > 255 || frame->second != frameTypes[i] ||
        !CZQNodeDispAdder::MakeItemKey(m_nCPUNo, static_cast<uint8_t>(frameNo), 0, 0)) {
      gone = frameNo;
      return true;
    }
    const uint8_t frameType = frame->second;
    // Passing kNone asks for the first LED of the frame; the loop then hands each LED back to get
    // the next.
    uint8_t led = CSetSYSFrameTypes::GetNextLed(frameType, kNone, m_nAdderType);
    for (int n = 0; led != kNone && n < kMaxLeds; ++n) {
      leds.push_back({static_cast<uint8_t>(frameNo), frameType, led});
      led = CSetSYSFrameTypes::GetNextLed(frameType, led, m_nAdderType);
    }
  }
  return true;
}

void CZQVwDisplayAdder::BuildRows(int image) {
  // Without open records the list simply stays empty.
  if (!m_records.open) return;
  std::vector<SAdderLed> leds;
  int gone = -1;
  if (!ListLeds(leds, gone)) {
    ZQVERIFY_FAILED();
    return;
  }
  for (int k = 0; k < static_cast<int>(leds.size()); ++k) {
    // Inserting at k keeps the LED order and lets FillRow address the new row by k. On the second
    // pass of a comparison these rows go in at the top and push the open job's rows down; the sort
    // in BuildAll then brings the pairs together.
    List().InsertRow(k, 0, std::vector<std::string>(Count), image);
    FillRow(k, leds[k].frame, leds[k].frameType, leds[k].led, k);
  }
  if (gone < 0) return;
  // Another program took the adder's frame or stored another type in it
  // since the tree was built: what is stored is named, not listed.
  const std::string where = ZQFormat("[DisplayFrames] of CPU %d, frame %d", m_nCPUNo, gone);
  const auto frame = m_records.frames.find(gone);
  if (frame == m_records.frames.end())
    CZQError(ZQERR_INVALID_VALUE, where, "FrameNo").ReportError();
  else if (!CZQNodeDispAdder::MakeItemKey(m_nCPUNo, static_cast<uint8_t>(gone), 0, 0))
    CZQError(ZQERR_INVALID_VALUE, where, "CPUNo, FrameNo").ReportError();
  else
    CZQError(ZQERR_INVALID_VALUE, where, ZQFormat("FrameType (%d)", frame->second)).ReportError();
}

// Compares the frame and LED pairs the records call for with those in the row keys. Assignments
// are left out, since a refill in place renews them, and the order of the rows does not matter.
bool CZQVwDisplayAdder::RowsStand() const {
  std::set<std::pair<int, int>> wanted;
  if (m_records.open) {
    std::vector<SAdderLed> leds;
    int gone = -1;
    // An adder with a frame that does not fit counts as changed, so FillList goes to BuildAll,
    // which reports the frame.
    if (!ListLeds(leds, gone) || gone >= 0) return false;
    for (const SAdderLed& l : leds) wanted.insert({l.frame, l.led});
  }
  std::set<std::pair<int, int>> listed;
  for (int row = 0; row < List().GetRowCount(); ++row) {
    const SZQDisplayItem key = ZQDecodeDisplayItem(List().GetRow(row).data);
    listed.insert({static_cast<int>(key.frame), static_cast<int>(key.led)});
  }
  // A set drops duplicates, so equal sets alone would accept two rows for one LED; the row count
  // rules that out.
  return listed == wanted && static_cast<int>(wanted.size()) == List().GetRowCount();
}

// Expects the node's item sets to be open. It ends in one of three states: a plain list, one side
// of a comparison without a partner, or both sides merged.
void CZQVwDisplayAdder::BuildAll() {
  CZQNodeDispAdder* node = Adder();
  List().DeleteAllRows();
  m_bComparedSide = false;
  SetCompareFill(false);
  if (!node) return;
  auto* partner = dynamic_cast<CZQNodeDispAdder*>(node->GetPartner());
  OpenRecordSets(*node);
  // A secondary node without a partner has nothing to be paired with, so its rows are marked as
  // added; any other node without a partner gets them marked as deleted further down.
  if (!IsDiffMode() || (!partner && node->IsSecondary())) {
    BuildRows(IsDiffMode() ? ZQImgAdded : ZQImgNone);
    List().SortByColumn(Idx, false);
    return;
  }
  BuildRows(ZQImgDeleted);
  if (!partner) {
    List().SortByColumn(Idx, false);
    return;
  }
  // Within this method the item sets of the two nodes take turns: the node's are closed before the
  // partner's are opened.
  node->CloseItemSets();
  // From here CurrentNode gives the partner, so the second BuildRows reads the partner's
  // assignments; left set, later edits would show those of the wrong job.
  m_bComparedSide = true;
  SetCompareFill(true);
  partner->OpenItemSets();
  OpenRecordSets(*partner);
  BuildRows(ZQImgAdded);
  partner->CloseItemSets();
  // The pairs must meet: each open job's row right before the compared
  // job's row of the same LED.
  std::vector<ZQListRow> rows;
  for (int i = 0; i < List().GetRowCount(); ++i) rows.push_back(List().GetRow(i));
  // Frame and LED decide first; the image only breaks the tie within a pair. Two rows with the
  // same LED and image compare as equal, as the sort requires of its ordering.
  std::stable_sort(rows.begin(), rows.end(), [this](const ZQListRow& a, const ZQListRow& b) {
    const SZQDisplayItem x = ZQDecodeDisplayItem(a.data), y = ZQDecodeDisplayItem(b.data);
    if (x.frame != y.frame) return x.frame < y.frame;
    if (x.led != y.led) return x.led < y.led;
    return a.image == ZQImgDeleted && b.image != ZQImgDeleted;
  });
  List().DeleteAllRows();
  // The texts are moved out of the copies, which are not used after this.
  for (ZQListRow& r : rows) List().InsertRow(List().GetRowCount(), r.data, std::move(r.texts), r.image);
  IZQNodeDocument* doc = GetDocument();
  const bool differs = List().MergeCompareItems(*this, doc->ShowIdenticalItems(), doc->ShowModifiedItems(),
                                                doc->ShowComparedOnlyItems(), doc->ShowOpenOnlyItems());
  // The count says only whether the adder differs, not in how many rows.
  if (GetCorrsPane()) node->SetDiffCount(differs ? 1 : 0);
  // Edits and refills read the open job's records again.
  m_bComparedSide = false;
  SetCompareFill(false);
  // Puts the CPU, frame and record members back on the node, as BuildRows last used them for the
  // partner.
  OpenRecordSets(*node);
}

void CZQVwDisplayAdder::InitView(IZQCorrsPane* pane, CZQDlgAbort* progress) {
  CZQNodeDispAdder* node = Adder();
  if (!node) return;
  NoteShown();
  // A command of the node may hold its item sets open while this list is
  // filled (the twin the gate fills to see whether the rows still stand as
  // shown, in the middle of a paste): they stay open for it, read anew.
  const bool held = node->AreItemSetsOpen();
  node->OpenItemSets();
  // Pane and progress are set before BuildAll, because the comparison asks CompareDetails, which
  // uses both.
  SetCorrsPane(pane);
  m_pProgress = progress;
  // The caption is kept for two reasons: the messages of FillRow and CompareDetails are built
  // around it, and it is put back once the list is filled.
  m_strProgressText = progress ? progress->GetText() : std::string();
  LockRedraw(true);
  BuildAll();
  LockRedraw(false);
  if (progress) progress->SetText(m_strProgressText);
  if (m_nCPUType == 7 || m_nCPUType == 16) List().HideColumn(Tag2, true);
  if (!held) node->CloseItemSets();
  // SelectChanged does nothing while this is false, so it is set when the rows are complete but
  // before the first one is selected.
  m_bFilled = true;
  SelectOnly(0);
}

// Recovers the item from the row's key and looks up its frame type in the records. A row outside
// the list gives a default item; a frame no longer in the records gives kNone for frame type and
// switch, which callers such as RefillRow must test.
CZQVwDisplayAdder::SRowItem CZQVwDisplayAdder::ItemOfRow(int row) const {
  SRowItem item;
  if (row < 0 || row >= List().GetRowCount()) return item;
  const SZQDisplayItem key = ZQDecodeDisplayItem(List().GetRow(row).data);
  item.frame = static_cast<uint8_t>(key.frame);
  item.led = static_cast<uint8_t>(key.led);
  const uint16_t assignment = CZQNodeDispAdder::KeyAssignment(List().GetRow(row).data);
  // The assignment holds the category in its high byte and the value in its low byte: 0x0803 is
  // category 8, value 3.
  item.category = static_cast<uint8_t>(assignment >> 8);
  item.value = static_cast<uint8_t>(assignment & 0xFF);
  const auto frame = m_records.frames.find(item.frame);
  item.frameType = frame == m_records.frames.end() ? kNone : frame->second;
  item.sw = item.frameType == kNone ? kNone : CSetSYSFrameTypes::GetLedSwitch(item.frameType, item.led);
  return item;
}

void CZQVwDisplayAdder::RefillRow(int row) {
  // Frame and LED are kept from the old key while FillRow reads the assignment anew, so the row
  // stays in place even when its item changes type.
  const SRowItem item = ItemOfRow(row);
  if (item.frameType == kNone) {
    ZQVERIFY_FAILED();
    return;
  }
  FillRow(row, item.frame, item.frameType, item.led, row);
}

void CZQVwDisplayAdder::FillList() {
  CZQNodeDispAdder* node = Adder();
  // Before InitView has filled the list there are no rows to renew.
  if (!m_bFilled || !node) return;
  LockRedraw(true);
  // A comparison is built from scratch, since one change can alter the pairing and the images of
  // neighbouring rows.
  if (IsDiffMode()) {
    node->OpenItemSets();
    BuildAll();
  } else {
    OpenRecordSets(*node);
    // Another program may have changed the adder's frames under the rows (a
    // restored backup, frames deleted or renumbered while the node kept its
    // keys): the rows are built again from the frames as they stand now. A
    // node given new keys lets go of this view, and the tree shows a new one.
    if (RowsStand()) {
      for (int row = 0; row < List().GetRowCount(); ++row) RefillRow(row);
    } else {
      BuildAll();
    }
  }
  LockRedraw(false);
}

void CZQVwDisplayAdder::OnUpdate(long hint) {
  // Other hints are ignored; this one makes the view read the item sets and rows again.
  if (hint != ZQ_HINT_NODE_CHANGED || !Adder()) return;
  Adder()->OpenItemSets();
  RefillAndReselect();
}

void CZQVwDisplayAdder::AdjustColumns() {
  CZQNodeBase* node = GetNode();
  // Without a node the CPU type of the last read is used.
  const uint8_t cpuType = node ? node->GetCPUType() : m_nCPUType;
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  List().HideColumn(Code, !(open.IsValid() && ZQReadAdderOptions(open).codedSystem));
  if (cpuType == 7 || cpuType == 16)
    List().HideColumn(CPU, true);
  else
    List().HideColumn(CPU, false, 35);
}

// ---------------------------------------------------------------- comparison

int CZQVwDisplayAdder::CompareKeys(uint32_t a, uint32_t b) const {
  // Frame decides before LED, LED before kind and kind before value, and 0 means the same item
  // with the same assignment. The CPU takes no part in the order; a difference in it is expected
  // for CPU types 16 and 17 and flagged for others.
  const SZQDisplayItem x = ZQDecodeDisplayItem(a), y = ZQDecodeDisplayItem(b);
  if (x.cpu != y.cpu && m_nCPUType != 16 && m_nCPUType != 17) ZQVERIFY_FAILED();
  if (const int c = ZQCompareInts(x.frame, y.frame)) return c;
  if (const int c = ZQCompareInts(x.led, y.led)) return c;
  if (const int c = ZQCompareInts(x.kind, y.kind)) return c;
  return ZQCompareInts(x.value, y.value);
}

int CZQVwDisplayAdder::CompareDetails(uint32_t a, uint32_t b) const {
  IZQCorrsPane* pane = GetCorrsPane();
  // Without a pane there are no details to compare, so the two items count as alike.
  if (!pane) return 0;
  std::string previous;
  if (m_pProgress) {
    previous = m_pProgress->GetText();
    m_pProgress->SetText(ZQFormat(ZQLoadString(3079).c_str(), m_strProgressText.c_str()));
    m_pProgress->Step(0);
  }
  // CompareCorrs answers whether the two agree, and the sense is turned here: 1 means different, 0
  // alike.
  const bool differ = !pane->CompareCorrs(ZQ_CF_DISPLAY_ITEMS, a, b);
  if (m_pProgress) m_pProgress->SetText(previous);
  return differ ? 1 : 0;
}

// ---------------------------------------------------------------- selection

void CZQVwDisplayAdder::SelectChanged() {
  IZQCorrsPane* pane = GetCorrsPane();
  // Also returns during the first fill, when the rows are still being inserted.
  if (!m_bFilled || !pane) return;
  const std::vector<int> rows = List().GetSelectedRows();
  if (rows.empty()) return;
  std::vector<uint32_t> keys;
  for (int row : rows) keys.push_back(List().GetRow(row).data);
  int mode = ZQCorrsMode::Open;
  if (IsDiffMode()) {
    const int row = rows.front();
    const uint32_t key = keys.front();
    // The image of the first selected row tells the pane which job the keys come from; an image
    // without a case of its own leaves the mode at 0.
    mode = 0;
    switch (List().GetRow(row).image) {
      case ZQImgAdded: mode = ZQCorrsMode::Compared; break;
      case ZQImgDeleted: mode = ZQCorrsMode::OpenMarked; break;
      case ZQImgDetails:
        // One row stands for both jobs here, so its key is sent twice, once for each side.
        keys = {key, key};
        mode = ZQCorrsMode::Both;
        break;
      case ZQImgChanged:
        // A changed item takes two neighbouring rows, the open job's first. Selecting row 4 or row
        // 5 of such a pair sends the same two keys in the same order. At the edge of the list,
        // where the partner row is missing, the keys and mode stay as they were.
        if (row + 1 < List().GetRowCount()) {
          keys = {key, List().GetRow(row + 1).data};
          mode = ZQCorrsMode::Both;
        }
        break;
      case ZQImgChangedTo:
        if (row > 0) {
          keys = {List().GetRow(row - 1).data, key};
          mode = ZQCorrsMode::Both;
        }
        break;
      default: break;
    }
  }
  pane->DisplayCorrs(ZQ_CF_DISPLAY_ITEMS, keys, false, mode);
}

// With full set, the pane is given the items again; otherwise it only receives the keys that are
// now selected. Without a pane SelectChanged returns at once.
void CZQVwDisplayAdder::ShowSelection(bool full) {
  IZQCorrsPane* pane = GetCorrsPane();
  if (full || !pane) {
    SelectChanged();
    return;
  }
  pane->SetSelection(ZQ_CF_DISPLAY_ITEMS, SelectedKeys());
}

// ---------------------------------------------------------------- delete

void CZQVwDisplayAdder::DeleteItems() {
  IZQNodeDocument* doc = GetDocument();
  CZQNodeDispAdder* node = Adder();
  if (!doc || !node || !doc->CheckEditable()) return;
  // Taken before anything is deleted, because the refill gives the cleared rows new keys, while
  // the clipboard check at the end needs the old ones.
  const std::vector<uint32_t> keys = SelectedKeys();
  if (keys.empty()) return;
  if (theApp.MessageBoxId(747, ZQ_MB_YESNO | ZQ_MB_ICONQUESTION) != ZQ_IDYES) return;
  node->OpenItemSets();
  std::unique_ptr<CZQDlgAbort> progress = ZQDeleteProgress(keys.size(), GetProgressParent());
  try {
    // The keys are deleted under one commit; an error on a later key leaves it out for the earlier
    // ones too.
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    CZQNodeDispAdder::DeleteItems(keys, progress.get());
    trans.Commit();
  } catch (const CZQError& e) {
    progress.reset();
    ReportStoreError(e);
    // Refilled after a failure as well, so that the rows show what the database holds.
    FillList();
    return;
  }
  FillList();
  progress.reset();
  // Copied items of this adder that were just cleared can no longer be pasted.
  if (IZQClipboard* clipboard = doc->GetClipboard()) {
    std::vector<uint32_t> copied;
    CZQOleClipBoardHdr header;
    // Marked as deleted only if the copy came from this node and shares at least one key with the
    // deletion: after copying A and B, deleting B and C is enough, deleting C alone is not.
    if (CZQOleDataSource::GetClipboardSourceNode(*clipboard) == node &&
        CZQOleDataSource::ReadData(*clipboard, ZQ_CF_DISPLAY_ITEMS, copied, &header) > 0 &&
        std::any_of(copied.begin(), copied.end(),
                    [&](uint32_t key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); }))
      CZQOleDataSource::SetDataSourceDeleted(*clipboard, node);
  }
  SelectChanged();
}

// ---------------------------------------------------------------- editing

bool CZQVwDisplayAdder::IsItemEditable(int item, int column) {
  // The base list can refuse first; the rules below only narrow what it allows.
  if (!CZQVwBaseList::IsItemEditable(item, column)) return false;
  const SRowItem it = ItemOfRow(item);
  const int c = it.category;
  auto in = [c](std::initializer_list<int> set) { return std::find(set.begin(), set.end(), c) != set.end(); };
  const SZQAdderOptions options = ZQReadAdderOptions(CZQNodeBase::OpenVersion());
  // The plain numbers in the cases are item categories, the high byte of the assignment.
  switch (column) {
    case Type: return c != ZQ_DK_COMMON_CTRL;
    case Assignment: return !in({0, 255, 1, 5, 12, 13, 14, 17});
    case Code: return in({8, 9}) && options.codedSystem;
    case F1: {
      if (m_nAdderType == 2) return false;
      if (in({6, 7, 8, 9, 10, 11})) return true;
      if (c != ZQ_DK_COMMON_CTRL) return false;
      // A common control has this flag only if its switch has a status LED. The lookup goes by
      // frame and switch, not by LED.
      const auto sw = m_records.comCtrl.find({it.frame, it.sw});
      return sw != m_records.comCtrl.end() && sw->second.statusLed != 0;
    }
    case F2: return in({8, 9, 10});
    case F3: return c == 10 || (in({8, 9}) && options.twoStage);
    case Tag: return !in({0, 255, 1, 2, 12, 17});
    case Tag2: return in({8, 9});
    default: return false;
  }
}

int CZQVwDisplayAdder::FillCombo(int item, int column, std::vector<std::pair<std::string, uint32_t>>& entries) {
  std::vector<int> rows = List().GetSelectedRows();
  // If the edited row is part of the selection, the choices must suit all selected rows; otherwise
  // the selection is ignored and the row stands alone.
  if (std::find(rows.begin(), rows.end(), item) == rows.end()) rows = {item};
  std::vector<SRowItem> items;
  for (int row : rows) items.push_back(ItemOfRow(row));
  if (items.empty()) return 0;
  const SRowItem& first = items.front();
  switch (column) {
    case Type: {
      for (const SRowItem& it : items) {
        const std::vector<ZQAdderEntry> offered = ZQAdderTypeEntries(m_nCPUType, it.frameType, it.led, it.category);
        // The first row supplies the entries, and each further row strikes out those it does not
        // offer: A, B, C against B, C, D leaves B, C. Entries are matched by their text, and the
        // values kept are the first row's.
        if (&it == &items.front()) {
          entries = offered;
          continue;
        }
        std::erase_if(entries, [&](const ZQAdderEntry& e) {
          return std::none_of(offered.begin(), offered.end(), [&](const ZQAdderEntry& o) { return o.first == e.first; });
        });
      }
      break;
    }
    case Assignment:
      // Assignments depend on the category, so a mixed selection gets no entries.
      for (const SRowItem& it : items)
        if (it.category != first.category) return 0;
      entries = ZQAdderAssignmentEntries(first.category, OpenProductType());
      break;
    case F1:
    case F2:
    case F3: entries = ZQAdderFlagEntries(column, first.category); break;
    default: ZQVERIFY_FAILED(); return 0;
  }
  return static_cast<int>(entries.size());
}

bool CZQVwDisplayAdder::UpdateItemData(int item, int column, int value, const std::string& text) {
  CZQNodeDispAdder* node = Adder();
  if (!node || item < 0 || item >= List().GetRowCount()) return false;
  // Read before the store, since a new type or assignment changes the key this is decoded from.
  const SRowItem it = ItemOfRow(item);
  // Every tag the list stores, of whatever item, fits its field in the
  // panel's characters, or is refused whole.
  if ((column == Tag || column == Tag2) && !AcceptLabel(text, static_cast<size_t>(GetEditInfo()[column].argument)))
    return false;
  try {
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    // The old category, value and key travel with the new value, so the store knows which item it
    // replaces.
    SZQAdderEdit edit{m_nCPUNo, it.frame, it.frameType, it.led, it.sw, it.category, it.value,
                      List().GetRow(item).data, column, value, text, std::string()};
    // The tag has two lines and the edit changes one; the other goes along as the list shows it.
    if (column == Tag) edit.otherLine = List().GetText(item, Tag2);
    if (column == Tag2) edit.otherLine = List().GetText(item, Tag);
    ZQStoreAdderEdit(*node, m_records, edit);
    trans.Commit();
  } catch (const CZQError& e) {
    ReportStoreError(e);
    return false;
  }
  // The commit is done at this point, so the rows are read back from the database and show what
  // was stored, not what was typed.
  node->OpenItemSets();
  FillList();
  // The rows are filled again in place: a new type or assignment gives the
  // item another key on the same row, where the edit goes on.
  EditGoesOnAt(item);
  // A new type or assignment gives the item another key, so the pane has to load it again; for the
  // other columns passing the selection is enough.
  ShowSelection(column == Type || column == Assignment);
  return true;
}

// ---------------------------------------------------------------- drag and drop

int CZQVwDisplayAdder::DragOverEffect(const IZQDataObject& data, int row, bool shift, bool ctrl) const {
  theApp.Trace("CZQVwDisplayAdder::OnDragOver: KeyState %p\n",
               reinterpret_cast<void*>(static_cast<uintptr_t>((shift ? 4 : 0) | (ctrl ? 8 : 0))));
  if (row < 0 || row >= List().GetRowCount()) return ZQ_DROP_NONE;
  // Only a row whose item is unassigned is offered as a target; Drop makes the same test again
  // when the data arrive.
  if (CZQNodeDispAdder::KeyAssignment(List().GetRow(row).data) >> 8 != ZQ_DK_UNASSIGNED) return ZQ_DROP_NONE;
  return CZQOleDataSource::GetDropEffect(ZQ_CF_DISPLAY_ITEMS, data, shift, ctrl);
}

bool CZQVwDisplayAdder::Drop(const IZQDataObject& data, int row, int effect) {
  theApp.Trace("CZQVwDisplayAdder::OnDrop\n");
  IZQNodeDocument* doc = GetDocument();
  CZQNodeDispAdder* node = Adder();
  if (!doc || !node || row < 0 || row >= List().GetRowCount()) return false;
  // Kept as the key shown at the time of the drop; PasteData later receives it as the place to
  // start from.
  const uint32_t target = List().GetRow(row).data;
  // Only an unassigned item takes dropped items.
  if (CZQNodeDispAdder::KeyAssignment(target) >> 8 != ZQ_DK_UNASSIGNED) return false;
  std::vector<uint32_t> keys;
  // Data in another format, or in the right one but without keys, end the drop before anything is
  // opened.
  if (CZQOleDataSource::FindFormat(ZQ_CF_DISPLAY_ITEMS, data) == 0 ||
      CZQOleDataSource::ReadDropData(ZQ_CF_DISPLAY_ITEMS, data, keys) == 0)
    return false;
  // The items land from the row on: the row and the adder as shown, and the
  // dragged items still what their list showed (another program's delete of
  // an adder before their frame gives their keys to other items).
  const auto stand = [&data, &keys] { return ZQItemsStand(data, ZQ_CF_DISPLAY_ITEMS, keys, EZQItemsTaken::Dragged); };
  return RunOnShownRow(
      row,
      [&] {
        if (!doc->CheckEditable()) return false;
        // Asked again right before the paste, as the items may have changed since the first check;
        // a refusal leaves through the exception, so nothing is pasted.
        if (!stand()) throw CZQShownGate::Refusal(std::string());
        node->PasteData(ZQ_CF_DISPLAY_ITEMS, keys, effect, static_cast<int32_t>(target));
        return true;
      },
      stand);
}

// ---------------------------------------------------------------- linked items

bool CZQVwDisplayAdder::CanViewLinkedItems() const {
  // Exactly one row must be selected, its item assigned, and its LED's group among those the
  // records list as shared.
  const std::vector<int> rows = List().GetSelectedRows();
  if (rows.size() != 1) return false;
  const SRowItem it = ItemOfRow(rows.front());
  if (it.category == ZQ_DK_UNASSIGNED) return false;
  const auto led = m_records.leds.find({it.frame, it.led});
  return led != m_records.leds.end() && m_records.sharedGroups.count(led->second.group) != 0;
}

void CZQVwDisplayAdder::ViewLinkedItems() {
  // Does nothing until a dialog has been set. The test also guarantees one selected row, so taking
  // the first key below is valid.
  if (!CanViewLinkedItems() || !LinkedDialog()) return;
  LinkedDialog()({SelectedKeys().front()});
}

// Replaces the dialog for all views of this kind; an empty function turns the command's action
// off.
void CZQVwDisplayAdder::SetLinkedItemsDialog(LinkedItemsDialog dialog) { LinkedDialog() = std::move(dialog); }

// The node is not used here: the view starts without one, and until it is set Adder returns null
// and methods such as InitView return early.
std::unique_ptr<CZQVwBase> ZQMakeVwDisplayAdder(CZQNodeBase&) { return std::make_unique<CZQVwDisplayAdder>(); }
