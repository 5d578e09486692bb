/*
 * Gives the job-tree nodes their labels, sort order and visitor entry points, and carries out
 * pasting for the custom-messages node. Job details and dialer nodes pass a visitor to the open
 * version's record, while the other nodes treat a walk as a failed check. A message paste runs
 * from PasteData to PasteDataMessages, which checks every key before it starts a transaction, then
 * copies and, for a move, deletes. CopyMessages and DeleteMessages hold no transaction of their
 * own, so a caller that needs all or nothing must supply one.
 */
#include "jobmodel/ZQNodeParts.h"

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetDisplayCktLists.h"
#include "database/recordsets/SetJobVersion.h"
#include "database/recordsets/SetMessages.h"
#include "database/recordsets/ZQDatabase.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/dao/DaoTransaction.h"
#include "resources/ZQErrorCodes.h"

namespace {

// The early return covers empty or all-blank text, so the second search must find a character. For
// "  AB \n", first is 2 and last is 3, giving a length of 2 and the result "AB".
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The visitor sees nothing when the open version's record cannot be opened; no error is raised.
void AcceptOpenVersion(CSetVisitor& visitor) {
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  CSetJobVersion version;
  if (version.OpenVersion(open.jobID, open.versionNo)) version.Accept(visitor);
}

// Dereferences the pointer unchecked, so the application's database must exist before a label is
// asked for.
CZQDatabase& Db() { return *theApp.GetDatabase(); }

}  // namespace

// ---- job details ----
std::string CZQNodeJobDetails::GetLabel(int16_t jobID, int16_t versionNo) const {
  // Looks up the version passed in, which need not be the open one that Accept walks. A null tag
  // becomes empty text, so the label is still formatted.
  const CDaoVariant tag = Db().GetValue(
      "SELECT SYSModels.Tag FROM Options, SYSModels WHERE Options.JobID = ? AND Options.VersionNo = ? "
      "AND SYSModels.Model = Options.Model",
      {CDaoVariant(static_cast<int32_t>(jobID)), CDaoVariant(static_cast<int32_t>(versionNo))});
  return ZQFormat(ZQLoadString(639).c_str(), Trim(tag.IsNull() ? std::string() : tag.AsText()).c_str());
}

// Two job details nodes are ordered by CPU number alone: 0 against 8 gives -1, the reverse gives
// 1.
int CZQNodeJobDetails::Compare(const CZQNodeBase& other) const {
  if (!other.IsKindOf<CZQNodeJobDetails>()) return CZQNodeBase::Compare(other);
  return GetCPUNo() == other.GetCPUNo() ? 0 : (GetCPUNo() < other.GetCPUNo() ? -1 : 1);
}

void CZQNodeJobDetails::Accept(CSetVisitor& visitor) {
  // 8 is the number CZQNode640JobDetails hands to its base; here it selects only the trace text,
  // and the walk is the same.
  theApp.Trace(m_nCPUNo == 8 ? "CZQNode640JobDetails::Accept\n" : "CZQNodeJobDetails::Accept\n");
  AcceptOpenVersion(visitor);
}

// ---- dialer ----
int CZQNodeDialer::Compare(const CZQNodeBase& other) const { return other.IsKindOf<CZQNodeDialer>() ? 0 : 1; }
std::string CZQNodeDialer::GetLabel(int16_t, int16_t) const { return ZQLoadString(638); }
void CZQNodeDialer::Accept(CSetVisitor& visitor) {
  theApp.Trace("CZQNodeDialer::Accept\n");
  AcceptOpenVersion(visitor);
}

// ---- zone lists ----
template <int LabelKind>
std::string CZQNodeZoneList<LabelKind>::GetLabel(int16_t, int16_t) const {
  // The template argument is the index, so the order here and in kTraces must match the aliases: 1
  // is CZQNodeOptZn and reads "Output Zone".
  static const char* const kLabels[] = {"Bypass Groups", "Output Zone", "Hazard Zones"};
  return kLabels[LabelKind];
}
template <int LabelKind>
void CZQNodeZoneList<LabelKind>::Accept(CSetVisitor&) {
  static const char* const kTraces[] = {"CZQNodeBypGrp::Accept\n", "CZQNodeOptZn::Accept\n",
                                        "CZQNodeHazardZone::Accept\n"};
  theApp.Trace("%s", kTraces[LabelKind]);
  ZQVERIFY_FAILED();
}
// The member bodies live in this source file, so other files can link only to the kinds
// instantiated here. A further kind needs its own line plus an entry in both arrays.
template class CZQNodeZoneList<0>;
template class CZQNodeZoneList<1>;
template class CZQNodeZoneList<2>;

// ---- system status and circuit summaries ----
std::string CZQNodeSysStatus::GetLabel(int16_t, int16_t) const { return ZQLoadString(634); }
void CZQNodeSysStatus::Accept(CSetVisitor&) { ZQVERIFY_FAILED(); }

// With just one flag set, one string is used; equal flags fall through to the joined "635/636"
// form.
std::string CZQNodeCktList::GetLabel(int16_t, int16_t) const {
  if (m_bInputs && !m_bOutputs) return ZQLoadString(635);
  if (m_bOutputs && !m_bInputs) return ZQLoadString(636);
  return ZQLoadString(635) + "/" + ZQLoadString(636);
}
void CZQNodeCktList::Accept(CSetVisitor&) { ZQVERIFY_FAILED(); }

// ---- custom messages ----
int CZQNodeCustomMessages::Compare(const CZQNodeBase& other) const {
  // Nodes of this kind use the base order. The only other kind expected beside them is
  // CZQNodeDispAdder, after which this node sorts.
  if (other.IsKindOf<CZQNodeCustomMessages>()) return CZQNodeBase::Compare(other);
  ZQASSERT(other.IsKindOf<CZQNodeDispAdder>());
  return 1;
}
std::string CZQNodeCustomMessages::GetLabel(int16_t, int16_t) const { return ZQLoadString(637); }
void CZQNodeCustomMessages::Accept(CSetVisitor&) { ZQVERIFY_FAILED(); }
// Each format bit offered here needs a branch in PasteData, otherwise an accepted paste ends in
// the failed check there.
uint32_t CZQNodeCustomMessages::GetPasteFormats() const { return ZQ_CF_CUSTOM_MESSAGES | ZQ_CF_CORRELATIONS; }

void CZQNodeCustomMessages::PasteData(uint32_t format, const std::vector<uint32_t>& keys, int mode, int32_t) {
  if (!CheckEditable()) return;
  if (format == ZQ_CF_CUSTOM_MESSAGES) {
    PasteDataMessages(keys, mode);
  } else if (format == ZQ_CF_CORRELATIONS) {
    // Correlations go to the correlations pane of the node's shown list: 422
    // when the list is not shown, 367 when its selection cannot take them.
    PasteCorrelationKeys(keys, 367);
  } else {
    ZQVERIFY_FAILED();
  }
}

void CZQNodeCustomMessages::PasteDataMessages(const std::vector<uint32_t>& keys, int mode) {
  theApp.Trace("CZQNodeCustomMessages::PasteDataMessages With %i items\n", static_cast<int>(keys.size()));
  // Tested again because this method is public and can be called without PasteData. The empty test
  // also makes keys.front() below valid.
  if (!CheckEditable() || keys.empty()) return;
  // Messages have no Paste Special: a drop with the link effect (Shift
  // held), which the tree accepts for them, copies them as Ctrl does.
  if (mode == ZQ_PASTE_SPECIAL) mode = ZQ_PASTE_COPY;
  if (mode != ZQ_PASTE_COPY && mode != ZQ_PASTE_MOVE) return;
  // Messages copied earlier may have been deleted since, or gone with their
  // CPU: such a paste writes nothing.
  {
    // Checks all keys before anything is written. The block ends this recordset's life before the
    // transaction begins.
    const SZQJobVersionKey open = OpenVersion();
    CSetMessages messages;
    messages.OpenVersion(open.jobID, open.versionNo);
    for (uint32_t key : keys) {
      const SZQMessageItem item = ZQDecodeMessageItem(key);
      // The search must come first, since it positions the record whose fields are compared next.
      // The number alone is not enough: a key for message 12 on CPU 2 is refused if 12 now belongs
      // to CPU 3.
      if (!messages.FindFirstInt("MsgNo", static_cast<int>(item.msgNo)) ||
          static_cast<uint32_t>(messages.m_CPUNo) != item.cpu ||
          static_cast<uint32_t>(messages.m_MsgType) != item.msgType) {
        CZQError(ZQERR_SOURCE_DELETED, "", "").ReportError();
        return;
      }
    }
  }
  CZQDlgAbort progress(false, false, nullptr);
  progress.Start(ZQLoadString(369), 0, static_cast<int>(keys.size()), 1);
  // The first key decides the source CPU for the whole paste, so all keys must come from one CPU;
  // CopyMessages looks up each of them among that CPU's messages.
  const uint8_t sourceCPU = static_cast<uint8_t>(ZQDecodeMessageItem(keys.front()).cpu);
  try {
    // Declared inside the try block, so an error destroys the transaction uncommitted before the
    // message is shown.
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    CopyMessages(keys, sourceCPU);
    // Deleting must follow copying, because the copy reads the source messages and their
    // assignments.
    if (mode == ZQ_PASTE_MOVE) DeleteMessages(keys);
    trans.Commit();
    progress.Step();
  } catch (const CZQError& e) {
    e.ReportError();
  }
  // Also reached after a reported CZQError, so the views refresh whether or not the paste was
  // committed.
  UpdateAllViews(ZQ_HINT_NODE_CHANGED);
}

namespace {

// Copies the display assignments of one message of a circuit table.
template <class Set>
void CopyAssignments(const SZQJobVersionKey& open, uint8_t sourceCPU, uint8_t targetCPU, int32_t oldMsgNo,
                     int32_t newMsgNo, void (Set::*add)(uint8_t, int16_t, int32_t)) {
  // Selects the source CPU's rows for the old message; if there are none to open, the target is
  // left alone.
  Set source;
  if (!source.OpenCPU(open.jobID, open.versionNo, sourceCPU, "CktNo", "MsgNo = ?",
                      {CDaoVariant(static_cast<int32_t>(oldMsgNo))}))
    return;
  Set target;
  target.OpenCPU(open.jobID, open.versionNo, targetCPU);
  for (; !source.IsEOF(); source.MoveNext()) {
    const int16_t cktNo = source.m_CktNo;
    // A circuit holds one message per CPU. If circuit 5 is already assigned on the target, the
    // throw abandons the whole copy instead of replacing that assignment.
    if (target.FindFirstInt("CktNo", cktNo)) throw CZQError(ZQERR_MESSAGE_CIRCUIT_ASSIGNED, std::to_string(cktNo), "");
    (target.*add)(targetCPU, cktNo, newMsgNo);
  }
}

}  // namespace

void CZQNodeCustomMessages::CopyMessages(const std::vector<uint32_t>& keys, uint8_t sourceCPU) {
  const SZQJobVersionKey open = OpenVersion();
  CSetMessages sources;
  CSetMessages adder;
  // Separate recordsets keep the search position in the source apart from the adding, which works
  // across the version.
  sources.OpenCPU(open.jobID, open.versionNo, sourceCPU);
  adder.OpenVersion(open.jobID, open.versionNo);
  for (uint32_t key : keys) {
    const SZQMessageItem item = ZQDecodeMessageItem(key);
    // A copied message that went since the copy (another program deleted it).
    if (!sources.FindFirstInt("MsgNo", static_cast<int>(item.msgNo))) throw CZQError(ZQERR_SOURCE_DELETED, "", "");
    const int32_t newMsgNo = adder.AddMessage(m_nCPUNo, static_cast<int16_t>(item.msgType), sources.m_Message);
    // On the same CPU the circuits already have their rows, so copying assignments would throw;
    // only the message is duplicated.
    if (sourceCPU == m_nCPUNo) continue;
    const auto oldMsgNo = static_cast<int32_t>(item.msgNo);
    // The type picks the circuit table: 1 for outputs, 0 for inputs; other types copy the text
    // alone. If message 12 of CPU 2 becomes 40 on CPU 3, rows holding 12 are added for CPU 3
    // holding 40.
    if (item.msgType == 1)
      CopyAssignments<CSetDisplayOptCkts>(open, sourceCPU, m_nCPUNo, oldMsgNo, newMsgNo,
                                          &CSetDisplayOptCkts::AddDisplayOpt);
    else if (item.msgType == 0)
      CopyAssignments<CSetDisplayIptCkts>(open, sourceCPU, m_nCPUNo, oldMsgNo, newMsgNo,
                                          &CSetDisplayIptCkts::AddDisplayIpt);
  }
}

std::vector<uint32_t> CZQNodeCustomMessages::GetMessageKeys() const {
  std::vector<uint32_t> keys;
  const SZQJobVersionKey open = OpenVersion();
  CSetMessages messages;
  if (!messages.OpenCPU(open.jobID, open.versionNo, m_nCPUNo, "MsgNo")) return keys;
  for (; !messages.IsEOF(); messages.MoveNext()) {
    const auto key = ZQEncodeMessageItem({messages.m_CPUNo, static_cast<uint32_t>(messages.m_MsgType),
                                          static_cast<uint32_t>(messages.m_MsgNo)});
    // A message that cannot be encoded is traced and left out, so CopyAllMessages does not copy it
    // either.
    if (key) keys.push_back(*key);
    else theApp.Trace("CZQNodeCustomMessages: message %i of CPU %i has no key\n", messages.m_MsgNo, m_nCPUNo);
  }
  return keys;
}

// Has no edit check, transaction or error display; a CZQError from the copy goes to the caller.
void CZQNodeCustomMessages::CopyAllMessages(const CZQNodeCustomMessages& source) {
  CopyMessages(source.GetMessageKeys(), source.GetCPUNo());
}

void CZQNodeCustomMessages::DeleteMessages(const std::vector<uint32_t>& keys) {
  theApp.Trace("CZQNodeCustomMessages::DeleteMessages %i items\n", static_cast<int>(keys.size()));
  const SZQJobVersionKey open = OpenVersion();
  CSetMessages messages;
  messages.OpenVersion(open.jobID, open.versionNo);
  // Unlike copying, a message already gone is skipped without error. The search positions the
  // record that DeleteThisMsg then removes.
  for (uint32_t key : keys)
    if (messages.FindFirstInt("MsgNo", static_cast<int>(ZQDecodeMessageItem(key).msgNo))) messages.DeleteThisMsg();
}
