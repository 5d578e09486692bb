/*
 * Converts between a CPU's circuit display assignments in the job database and a binary table
 * indexed by circuit number. BuildData walks the circuits and puts their texts into the shared
 * message pool, opening a display group where circuits share a message; ExtractData turns the
 * entries back into circuit tags, messages and display rows. The templates Build and Extract serve
 * inputs and outputs alike and reach the image only through SetEntry, GetMsgIndex and
 * IsGroupEntry, which hide the two entry sizes. The pool and the group table must be built first,
 * because both refuse additions until then.
 */
#include "structs/ZQDSUIODispInfo.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetDisplayCktLists.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetMessages.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "products/ZQProductLimits.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQDSUMessages.h"
#include "structs/ZQStructRelink.h"

ZQ_IMPLEMENT_RUNTIME(CZQDSUIODispInfo, CZQCPUStruct)
ZQ_IMPLEMENT_SERIAL(CZQDSUIptDispInfo, CZQDSUIODispInfo, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQDSUOptDispInfo, CZQDSUIODispInfo, CZQStruct::SCHEMA)

namespace {

constexpr uint32_t kV2_5 = 0x0205;
constexpr uint32_t kV2_8 = 0x0208;
// A pool offset cannot collide with this mark, since AddMessage keeps the pool shorter than 65535
// bytes.
constexpr uint16_t kEmpty = 0xFFFF;

// Removes trailing spaces only, so a tag of nothing but spaces counts as empty and "Pump  "
// compares equal to "Pump".
std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The text of message `msgNo` of the version, empty when it has no row.
std::string MessageText(int16_t jobId, int16_t versionNo, int32_t msgNo) {
  CSetMessages messages;
  if (!messages.OpenVersion(jobId, versionNo, "MsgNo")) return std::string();
  return messages.FindFirstInt("MsgNo", msgNo) ? TrimRight(messages.m_Message) : std::string();
}

// The two recordsets name their insert method differently; these overloads give Extract one name
// to call for both.
void AddDisplay(CSetDisplayIptCkts& d, uint8_t cpu, int16_t ckt, int32_t msgNo) { d.AddDisplayIpt(cpu, ckt, msgNo); }
void AddDisplay(CSetDisplayOptCkts& d, uint8_t cpu, int16_t ckt, int32_t msgNo) { d.AddDisplayOpt(cpu, ckt, msgNo); }

// A circuit without a display row shows its own tag, one with a row shows the assigned message,
// and one whose message is shared gets a group number in place of a text.
template <class TCkts, class TDisplay>
void Build(CZQDSUIODispInfo& s, CZQDSUMessages& pool, CZQDSUGrpInfo& groups, int& count) {
  const int max = s.GetMaxEntries();
  TCkts ckts;
  count = 0;
  if (!ckts.OpenVersion(s.GetJobID(), s.GetVersionNo(), "CktNo")) return;
  for (; !ckts.IsEOF(); ckts.MoveNext()) {
    const int ckt = ckts.m_CktNo;
    if (ckt < 0 || ckt >= max) throw CZQError(210, &s, "");
    // Rows are requested in CktNo order, so the last one sets the table length: circuits 0, 3 and
    // 7 give 8, and the gaps keep the empty entries written by ClearEntries.
    count = ckt + 1;
    TDisplay display;
    const bool assigned =
        display.OpenCPU(s.GetJobID(), s.GetVersionNo(), static_cast<uint8_t>(s.GetCPUNo()), "CktNo") &&
        display.FindFirstInt("CktNo", ckt);
    std::string text = TrimRight(ckts.m_Tag);
    if (assigned) {
      const int32_t msgNo = display.m_MsgNo;
      text = MessageText(s.GetJobID(), s.GetVersionNo(), msgNo);
      if (display.IsMsgShared(msgNo)) {
        // The first circuit of a shared message fills in the entire group below. A later member
        // therefore already has its entry; without this skip it would open another group for the
        // same message.
        if (s.GetMsgIndex(ckt) != kEmpty) continue;
        // A message that has no row or holds only spaces arrives here as empty. That is an error
        // for a group, while a single circuit just gets an empty entry.
        if (text.empty()) throw CZQError(222, &s, ckt);
        const int g = groups.AddGroup(pool.AddMessage(text));
        s.SetEntry(ckt, static_cast<uint16_t>(g), true);
        TDisplay members;
        if (members.OpenCPU(s.GetJobID(), s.GetVersionNo(), static_cast<uint8_t>(s.GetCPUNo()), "CktNo", "MsgNo = ?",
                            {CDaoVariant(static_cast<int>(msgNo))})) {
          for (; !members.IsEOF(); members.MoveNext()) {
            if (members.m_CktNo < 0 || members.m_CktNo >= max) throw CZQError(210, &s, "");
            s.SetEntry(members.m_CktNo, static_cast<uint16_t>(g), true);
          }
        }
        continue;
      }
    }
    // With 2-byte entries the order of pool additions matters: a text placed beyond offset 0x7FFF
    // makes SetEntry throw.
    s.SetEntry(ckt, text.empty() ? kEmpty : pool.AddMessage(text), false);
  }
}

// Works in two passes: group entries first, with one message per group number, then the single
// entries, which may end up as a tag, as a message or as nothing new.
template <class TCkts, class TDisplay>
void Extract(CZQDSUIODispInfo& s, CZQDSUMessages& pool, CZQDSUGrpInfo* groups, const char* displayTable, bool traceGroups) {
  const uint8_t cpu = static_cast<uint8_t>(s.GetCPUNo());
  TDisplay display;
  // Extraction refuses a CPU whose display rows can already be opened, so the rows added below do
  // not mix with earlier ones.
  if (display.OpenCPU(s.GetJobID(), s.GetVersionNo(), cpu)) throw CZQError(215, &s, displayTable);
  CSetMessages messages;
  messages.OpenVersion(s.GetJobID(), s.GetVersionNo());
  const int count = std::min(s.GetEntryCount(), s.GetMaxEntries());

  int lowest = CZQProductLimits::GetProductLimit(ZQLimit::MAX_IO_CKTS_640_LARGEST, s.GetProductType(),
                                                 s.GetSystemType(), s.GetFirmwareVersion());
  // Stays at -1 when no entry belongs to a group; the group table is then not needed and may be
  // null.
  int highest = -1;
  for (int i = 0; i < count; ++i) {
    if (!s.IsGroupEntry(i)) continue;
    lowest = std::min(lowest, static_cast<int>(s.GetMsgIndex(i)));
    highest = std::max(highest, static_cast<int>(s.GetMsgIndex(i)));
  }
  if (highest >= 0) {
    if (!groups) throw CZQError(213, &s, "");
    if (traceGroups) theApp.Trace("Process grps %d to %d \n", lowest, highest);
    // Each number in the range gets a message, even one that no circuit uses: entries with groups
    // 0 and 2 also read and add the text of group 1.
    for (int g = lowest; g <= highest; ++g) {
      const std::string text = groups->GetGroupMessage(g);
      const int32_t msgNo = messages.AddMessage(cpu, 0, text);
      if (traceGroups) theApp.Trace("Added message >%s< number %i for grp %i\n", text.c_str(), g, msgNo);
      for (int i = 0; i < count; ++i) {
        if (!s.IsGroupEntry(i) || s.GetMsgIndex(i) != g) continue;
        if (traceGroups) theApp.Trace("Adding ckt %i for the above message\n", i);
        // The members all receive the same message number, which is the sharing Build asks about
        // through IsMsgShared.
        AddDisplay(display, cpu, static_cast<int16_t>(i), msgNo);
      }
    }
  }
  TCkts ckts;
  ckts.OpenVersion(s.GetJobID(), s.GetVersionNo(), "CktNo");
  for (int i = 0; i < count; ++i) {
    if (s.IsGroupEntry(i) || s.GetMsgIndex(i) == kEmpty) continue;
    const std::string text = pool.GetMessage(s.GetMsgIndex(i));
    // A text of a circuit the version does not hold has nothing to belong to.
    if (!ckts.FindFirstInt("CktNo", i)) continue;
    const std::string tag = TrimRight(ckts.m_Tag);
    // A circuit without a tag takes the text as its tag and needs no display row, because Build
    // falls back to the tag.
    if (tag.empty()) {
      ckts.Edit();
      ckts.m_Tag = text;
      ckts.Update();
      continue;
    }
    // With the tag "Pump", the text "Pump" adds nothing, while "Pump fault" keeps the tag and adds
    // a message and a display row.
    if (tag == text) continue;
    const int32_t msgNo = messages.AddMessage(cpu, 0, text);
    AddDisplay(display, cpu, static_cast<int16_t>(i), msgNo);
  }
}

}  // namespace

CZQDSUIODispInfo::CZQDSUIODispInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                                   CZQDSUMessages* messages, CZQDSUGrpInfo* groups, int32_t firmwareVersion,
                                   uint8_t systemType)
    : CZQCPUStruct(jobId, versionNo, productType, firmwareVersion, systemType),
      m_pMessages(messages),
      m_pGroups(groups) {
  m_nCPUNo = cpuNo;
}

void CZQDSUIODispInfo::Serialize(CZQObjArchive& ar) {
  CZQCPUStruct::Serialize(ar);
  // The archive holds list indexes instead of pointers, so after a load the object needs Relink
  // before it can build or extract. Both branches must keep the same field order.
  if (ar.IsStoring()) {
    ar << m_nMessagesIndex << m_nGroupsIndex;
  } else {
    ar >> m_nMessagesIndex >> m_nGroupsIndex;
  }
}

void CZQDSUIODispInfo::Relink(int flag, const CZQStructList& list) {
  ZQ_RELINK(flag, list, m_pMessages, m_nMessagesIndex, CZQDSUMessages);
  ZQ_RELINK(flag, list, m_pGroups, m_nGroupsIndex, CZQDSUGrpInfo);
}

bool CZQDSUIODispInfo::LayoutServed() const {
  if (m_nFirmwareVersion == NO_FIRMWARE || m_nSystemType == NO_SYSTEM) return false;
  // The version is the upper half of the firmware number: 0x02070003 gives 0x0207, which is past
  // V2.5 and so needs system type 0 or 1, but still has 2-byte entries.
  const uint32_t version = static_cast<uint32_t>(m_nFirmwareVersion) >> 16;
  return version < kV2_5 || m_nSystemType <= 1;
}

// Looks at the version alone, so LayoutServed has to be checked first, as GetEntrySize and Dump
// do.
bool CZQDSUIODispInfo::IsWide() const { return (static_cast<uint32_t>(m_nFirmwareVersion) >> 16) >= kV2_8; }

bool CZQDSUIODispInfo::HasImage() const { return LayoutServed(); }

uint8_t* CZQDSUIODispInfo::GetImage() {
  if (!HasImage()) {
    ZQVERIFY_FAILED();
    return nullptr;
  }
  return m_Image;
}

int CZQDSUIODispInfo::GetEntrySize() const {
  if (!LayoutServed()) {
    ZQVERIFY_FAILED();
    // Zero means there is no layout: GetMaxEntries then returns 0, the readers report an empty
    // entry and SetEntry throws.
    return 0;
  }
  return IsWide() ? 3 : 2;
}

int CZQDSUIODispInfo::GetMaxEntries() const {
  const int size = GetEntrySize();
  if (size == 0) return 0;
  const int limit = CZQProductLimits::GetProductLimit(IsInput() ? ZQLimit::MAX_IPT_CKTS : ZQLimit::MAX_OPT_CKTS,
                                                      m_nProductType, m_nSystemType, m_nFirmwareVersion);
  // The image holds 1500 entries of 3 bytes or 2250 of 2 bytes; a product limit can only lower
  // that.
  const int fit = IMAGE_BYTES / size;
  if (CZQProductLimits::IsNoLimit(limit)) return fit;
  return std::clamp(limit, 0, fit);
}

void CZQDSUIODispInfo::ClearEntries() {
  const int max = GetMaxEntries();
  // Goes through SetEntry because filling the image with 0xFF would set the flag byte of 3-byte
  // entries and turn them into group entries.
  for (int i = 0; i < max; ++i) SetEntry(i, kEmpty, false);
}

void CZQDSUIODispInfo::SetEntry(int cktNo, uint16_t number, bool group) {
  const int size = GetEntrySize();
  // Checks against the image size, not the product limit: with 3-byte entries circuit 1499 ends
  // exactly at byte 4500 and circuit 1500 is refused.
  if (size == 0 || cktNo < 0 || (cktNo + 1) * size > IMAGE_BYTES) throw CZQError(210, this, "");
  uint8_t* p = m_Image + size * cktNo;
  if (size == 3) {
    p[0] = group ? 1 : 0;
    PutWord(p + 1, number);
  } else {
    // Bit 15 marks a display group: a number from 0x8000 on has no 2-byte form.
    if (number != kEmpty && number > 0x7FFF) throw CZQError(210, this, "");
    // Group 5 is stored as 0x8005, which GetMsgIndex returns as 5 and IsGroupEntry reports as a
    // group. The empty mark is written unchanged.
    PutWord(p, group && number != kEmpty ? static_cast<uint16_t>(number | 0x8000) : number);
  }
}

uint16_t CZQDSUIODispInfo::GetMsgIndex(int cktNo) const {
  const int size = GetEntrySize();
  if (size == 0 || cktNo < 0 || (cktNo + 1) * size > IMAGE_BYTES) return kEmpty;
  const uint8_t* p = m_Image + size * cktNo;
  if (size == 3) return GetWord(p + 1);
  const uint16_t word = GetWord(p);
  // The empty mark must be tested before masking, or 0xFFFF would come back as 0x7FFF.
  return word == kEmpty ? kEmpty : static_cast<uint16_t>(word & 0x7FFF);
}

bool CZQDSUIODispInfo::IsGroupEntry(int cktNo) const {
  const int size = GetEntrySize();
  if (size == 0 || cktNo < 0 || (cktNo + 1) * size > IMAGE_BYTES) return false;
  const uint8_t* p = m_Image + size * cktNo;
  if (size == 3) return p[0] != 0;
  const uint16_t word = GetWord(p);
  return word != kEmpty && (word & 0x8000) != 0;
}

// Has no range check of its own: the caller must have a served layout and a circuit number inside
// the image, as Dump ensures.
std::string CZQDSUIODispInfo::FormatEntry(int cktNo) const {
  const int size = GetEntrySize();
  const uint8_t* p = m_Image + size * cktNo;
  uint16_t word;  // as it stands in the image
  if (size == 3) {
    std::memcpy(&word, p + 1, sizeof word);
    return ZQFormat(m_nSystemType == 0 ? "   {%s, 0x%04X }" : "   { %s, 0x%04X }", p[0] ? "TRUE " : "FALSE", word);
  }
  std::memcpy(&word, p, sizeof word);
  return ZQFormat("  0x%04X ", word);
}

void CZQDSUIODispInfo::BuildData() {
  BeginBuild();
  if (!LayoutServed()) {
    ZQVERIFY_FAILED();
    throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  }
  if (!m_pMessages || !m_pGroups) throw CZQError(213, this, "");
  // Must come before Build, which takes a non-empty entry as a sign that the circuit's group is
  // already done.
  ClearEntries();
  int count = 0;
  if (IsInput())
    Build<CSetInputCircuits, CSetDisplayIptCkts>(*this, *m_pMessages, *m_pGroups, count);
  else
    Build<CSetOutputCircuits, CSetDisplayOptCkts>(*this, *m_pMessages, *m_pGroups, count);
  EndBuild(count);
}

void CZQDSUIODispInfo::ExtractData() {
  if (!m_bValid) throw CZQError(213, this, "");
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  // A missing group table is not refused here; Extract throws for it only when it meets a group
  // entry.
  if (!LayoutServed() || !m_pMessages) throw CZQError(213, this, "");
  if (IsInput())
    Extract<CSetInputCircuits, CSetDisplayIptCkts>(*this, *m_pMessages, m_pGroups, "[DisplayIptCkts]", true);
  else
    Extract<CSetOutputCircuits, CSetDisplayOptCkts>(*this, *m_pMessages, m_pGroups, "[DisplayOptCkts]", false);
}

void CZQDSUIODispInfo::Dump(CZQDumpFile& dc) const {
  const std::string name = GetName();
  if (!m_bValid || !LayoutServed()) {
    dc << "// " << name << "\n <invalid>\n";
    return;
  }
  const char* limit = IsInput() ? "MAX_IPT_CKTS" : "MAX_OPT_CKTS";
  dc << "CFGDFLT WORD " << name << "DfltSz = " << ZQFormat("%d", m_nEntries) << ";\n";
  if (IsWide())
    dc << "CFGDFLT DSU_IO_DISP_INFO_ENTRY " << name << "Dflt[ " << limit << " ]\n";
  else
    dc << "CFGDFLT WORD " << name << "Dflt[ " << limit << " ]\n";
  if (m_nEntries == 0) {
    dc << " = { 0 };\n";
    return;
  }
  dc << " = {\n";
  // Limits the stored count to what fits the image, since FormatEntry reads without a check.
  const int count = std::min(m_nEntries, IMAGE_BYTES / GetEntrySize());
  for (int i = 0; i < count; ++i)
    dc << FormatEntry(i) << (IsInput() ? ",   // IptCktNo# " : ",    // OptCktNo# ") << i << "\n";
  dc << "};\n";
}
