/*
 * Implements what the nodes of the job tree share: identity in the registry, the list of views,
 * page numbers and the clipboard commands. All nodes reach the job version, the clipboard and the
 * editability check through one static document pointer, and mostly fall back to a default or a
 * refusal when it is null. A paste runs from the command through PasteFromClipboard, which reads
 * and checks the keys, to the virtual PasteData of the concrete node. ZQPasteRefusal answers
 * beforehand whether the command is enabled, and if not, why.
 */
#include "jobmodel/ZQNodeBase.h"

#include <algorithm>
#include <utility>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQCopyMarks.h"
#include "jobmodel/ZQNodeLabels.h"
#include "jobmodel/ZQNodeRegistry.h"
#include "jobmodel/ZQPasteRule.h"

namespace {
// Shared by all nodes and not owned. It has to be set before nodes are made, because the
// constructor asks it for the job version.
IZQNodeDocument* s_pDocument = nullptr;
}

void CZQNodeBase::SetDocument(IZQNodeDocument* doc) { s_pDocument = doc; }
IZQNodeDocument* CZQNodeBase::GetDocument() { return s_pDocument; }

// The CPU type is read once, here, and stays 255 if the CPU has no row. SetCPUNo and SetSecondary
// change what the node stands for later without reading the type again.
CZQNodeBase::CZQNodeBase(uint8_t cpuNo, bool secondary) : m_nCPUNo(cpuNo), m_bSecondary(secondary) {
  m_nId = CZQNodeRegistry::Register(this);
  if (cpuNo != 255) {
    const SZQJobVersionKey version = GetJobInfo();
    CSetCPUConfig cpu;
    if (cpu.OpenCPU(version.jobID, version.versionNo, cpuNo)) m_nCPUType = cpu.m_CPUType;
  }
}

CZQNodeBase::~CZQNodeBase() {
  // A view left behind keeps no pointer to this node.
  DetachViews();
  CZQNodeRegistry::Unregister(m_nId);
}

void CZQNodeBase::DetachViews() {
  // The list is emptied before the first view is told, so a view that calls RemoveView from
  // OnNodeDeleted does not change the list this loop walks.
  for (IZQNodeView* view : std::exchange(m_views, {})) view->OnNodeDeleted();
}

void CZQNodeBase::AddView(IZQNodeView* view) {
  // Null and a view already listed are ignored, so each view is asked and told once.
  if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end()) m_views.push_back(view);
}

void CZQNodeBase::RemoveView(IZQNodeView* view) { std::erase(m_views, view); }

bool CZQNodeBase::CanCloseFrame() {
  theApp.Trace("CZQNodeBase::CanCloseFrame\n");
  // A view's answer may show a message, during which views may come or go:
  // each view is asked once, and only while it still shows this node.
  const std::vector<IZQNodeView*> views = m_views;
  for (IZQNodeView* view : views) {
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end()) continue;
    if (!view->AnswerClose()) return false;
  }
  return true;
}

SZQJobVersionKey CZQNodeBase::OpenVersion() {
  // Without a document the result is a default key, not an error.
  return s_pDocument ? s_pDocument->GetJobVersion(false) : SZQJobVersionKey{};
}

SZQJobVersionKey CZQNodeBase::GetJobInfo() const {
  return s_pDocument ? s_pDocument->GetJobVersion(m_bSecondary) : SZQJobVersionKey{};
}

int CZQNodeBase::Compare(const CZQNodeBase& other) const {
  // The CPU number decides first and the type only breaks a tie, so CPU 2 goes before CPU 3
  // whatever their types are.
  if (m_nCPUNo != other.m_nCPUNo) return ZQCompareInts(m_nCPUNo, other.m_nCPUNo);
  return ZQCompareInts(GetCPUType(), other.GetCPUType());
}

std::string CZQNodeBase::GetLabel(int16_t jobID, int16_t versionNo) const {
  return ZQNodeBaseLabel(jobID, versionNo, m_nCPUNo);
}

std::unique_ptr<CZQNodeBase> CZQNodeBase::Clone() const {
  ZQVERIFY_FAILED();
  return nullptr;
}

// Takes ownership and deletes the former partner, if there was one. Marking the new partner
// secondary makes its GetJobInfo return the compared version. On a node that is itself secondary
// the call changes nothing and the partner passed in is deleted on return.
void CZQNodeBase::SetPartner(std::unique_ptr<CZQNodeBase> partner) {
  ZQASSERT(!m_bSecondary);
  if (m_bSecondary) return;
  m_pPartner = std::move(partner);
  if (m_pPartner) m_pPartner->SetSecondary(true);
}

bool CZQNodeBase::IsUnchanged() const {
  return s_pDocument && s_pDocument->IsDiffMode() && !s_pDocument->ShowIdenticalItems() && m_pPartner &&
         m_nDiffCount == 0 && !m_bSecondary;
}

// The checked at() throws std::out_of_range for a pass outside 0 to 3; a negative pass becomes a
// huge index and throws as well.
void CZQNodeBase::SetFirstPage(int pass, int page) { m_firstPage.at(static_cast<size_t>(pass)) = page; }
void CZQNodeBase::SetLastPage(int pass, int page) { m_lastPage.at(static_cast<size_t>(pass)) = page; }
int CZQNodeBase::GetFirstPage(int pass) const { return m_firstPage.at(static_cast<size_t>(pass)); }
int CZQNodeBase::GetLastPage(int pass) const { return m_lastPage.at(static_cast<size_t>(pass)); }

bool CZQNodeBase::IsTreeSelection() const {
  const CZQNodeBase* selected = s_pDocument ? s_pDocument->GetTreeSelection() : nullptr;
  return selected == this;
}

bool CZQNodeBase::CopyToClipboard() {
  IZQClipboard* clipboard = s_pDocument ? s_pDocument->GetClipboard() : nullptr;
  if (!CanCopy() || !clipboard) return false;
  return CZQOleDataSource::CopyToClipboard(*clipboard, ZQ_CF_TREE_NODE, {m_nId}, this);
}

// Ends quietly when the node takes no format, there is no clipboard or no key is read. Items that
// no longer stand where they were copied raise ZQERR_SOURCE_DELETED, which the handler below shows
// like other errors.
void CZQNodeBase::PasteFromClipboard(int mode) {
  const uint32_t mask = GetPasteFormats();
  IZQClipboard* clipboard = s_pDocument ? s_pDocument->GetClipboard() : nullptr;
  if (mask == 0 || !clipboard) return;
  try {
    std::vector<uint32_t> keys;
    if (CZQOleDataSource::ReadClipboard(*clipboard, mask, keys) == 0) return;
    const uint32_t format = CZQOleDataSource::FindFormat(mask, *clipboard);
    // Keys that name items by their place take only the items the copy saw there.
    if (!ZQItemsStand(*clipboard, format, keys, EZQItemsTaken::Copied)) throw CZQError(ZQERR_SOURCE_DELETED, "", "");
    PasteData(format, keys, mode, -1);
  } catch (const CZQError& e) {
    // A paste refused because another program changed what it was to go
    // into (also while its dialog was up) ends the command: the command
    // loop fills the views again and says why.
    if (e.GetCode() == ZQERR_CHANGED_ELSEWHERE) throw;
    e.ReportError();
  }
}

void CZQNodeBase::OnEditPaste() {
  theApp.Trace("CZQNodeBase::OnEditPaste\n");
  PasteFromClipboard(ZQ_PASTE_COPY);
}

void CZQNodeBase::OnEditPasteSpecial() { PasteFromClipboard(ZQ_PASTE_SPECIAL); }

bool CZQNodeBase::IsPasteEnabled() const { return ZQPasteRefusal(*this).empty(); }

// An empty result means that pasting is allowed. The tests run from the general to the particular,
// so the text names the first obstacle: the node, the clipboard's content, the running copy, the
// job version and last the format.
std::string ZQPasteRefusal(const CZQNodeBase& node) {
  const uint32_t mask = node.GetPasteFormats();
  if (mask == 0) return "Nothing can be pasted here.";
  IZQNodeDocument* doc = CZQNodeBase::GetDocument();
  IZQClipboard* clipboard = doc ? doc->GetClipboard() : nullptr;
  // The lowest format offered holds the header of the data (as IsOurs reads it).
  const uint32_t format = clipboard ? CZQOleDataSource::FindFormat(0xFFFFFFFFu, *clipboard) : 0;
  std::vector<uint32_t> keys;
  CZQOleClipBoardHdr header;
  std::vector<uint8_t> block;
  // A null clipboard has left format at 0, so the first test also guards the call through the
  // pointer. Decoding fills the header that the following tests read.
  if (format == 0 || !clipboard->GetData(format, block) ||
      !ZQDecodeClipData(block.data(), block.size(), header, keys)) {
    if (clipboard)
      if (std::string emptied = clipboard->GetEmptiedNote(); !emptied.empty()) return emptied;
    return "The clipboard holds nothing that this program can paste.";
  }
  // A copied tree node is only a registry id, which names a node nowhere but in the running copy
  // that registered it.
  if (header.instance != CZQNodeRegistry::InstanceId())
    return "The clipboard holds items copied in another running copy of this program: they can be pasted only "
           "there.";
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  if (header.jobID != open.jobID || header.versionNo != open.versionNo)
    return ZQFormat("The clipboard holds items copied in %s: they can be pasted only into that job version.",
                    CZQJobInfo::FormatJobName(header.jobID, header.versionNo).c_str());
  // Only now does the node's own mask count; the lookup above accepted any format in order to
  // reach the header.
  if (CZQOleDataSource::FindFormat(mask, *clipboard) == 0) return "The items on the clipboard cannot be pasted here.";
  return std::string();
}

bool CZQNodeBase::CanPasteSpecial() const {
  IZQClipboard* clipboard = s_pDocument ? s_pDocument->GetClipboard() : nullptr;
  if (!clipboard || !CZQOleDataSource::IsOurs(*clipboard)) return false;
  const uint32_t format = CZQOleDataSource::FindFormat(GetPasteFormats(), *clipboard);
  // Correlations on the clipboard rule out the special paste, even where the plain paste takes
  // them.
  return format != 0 && format != ZQ_CF_CORRELATIONS;
}

// CanPasteSpecial can be overridden by a node; IsPasteEnabled adds the tests for the running copy
// and the job version with their refusal texts.
bool CZQNodeBase::IsPasteSpecialEnabled() const { return CanPasteSpecial() && IsPasteEnabled(); }

bool CZQNodeBase::CheckEditable() { return s_pDocument && s_pDocument->CheckEditable(); }

void CZQNodeBase::UpdateAllViews(long hint) {
  if (s_pDocument) s_pDocument->UpdateAllViews(hint, this);
}

void CZQNodeBase::PasteCorrelationKeys(const std::vector<uint32_t>& keys, int refusedId) {
  IZQNodeDocument* doc = GetDocument();
  if (!doc) return;
  // The document does the paste. The two refusals get a message here, and any other result passes
  // without one.
  switch (doc->PasteCorrelations(*this, keys)) {
    case ZQ_CORRPASTE_NOT_SHOWN: theApp.MessageBoxId(422); break;
    case ZQ_CORRPASTE_REFUSED: theApp.MessageBoxId(refusedId); break;
    default: break;
  }
}

bool CZQNodeBase::AskYes(int stringId) {
  return theApp.MessageBoxId(stringId, ZQ_MB_YESNO | ZQ_MB_ICONQUESTION) == ZQ_IDYES;
}
