/*
 * Moves table images between memory, archive and panel, and keeps an entry count and a valid flag
 * that say how much of an image may be used. A build runs between BeginBuild and EndBuild;
 * ReceiveData likewise clears both fields first and sets them last, so an exception on the way
 * leaves the structure invalid and empty. SendData tests that state before it hands the image to
 * the link, and the Require and Check methods test it for extractions and accessors. The archive
 * record is layered: header and image first, then the CPU number, then the loop fields.
 */
#include "structs/ZQStruct.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "platform/archive/ZQObjArchive.h"
#include "products/ZQSystemTypes.h"
#include "resources/ZQStringIds.h"

// Each structure copies this value when it is constructed, so a later change does not reach
// structures already made.
int32_t g_bStructByteSwap = 1;

ZQ_IMPLEMENT_RUNTIME(CZQStruct, CZQObject)
ZQ_IMPLEMENT_RUNTIME(CZQCPUStruct, CZQStruct)
ZQ_IMPLEMENT_RUNTIME(CZQLoopStruct, CZQCPUStruct)

CZQStruct::CZQStruct(int16_t jobId, int16_t versionNo, uint16_t productType, int32_t firmwareVersion,
                     uint8_t systemType)
    : m_bByteSwap(g_bStructByteSwap),
      m_nJobID(jobId),
      m_nVersionNo(versionNo),
      m_nFirmwareVersion(firmwareVersion),
      m_nProductType(productType),
      m_nSystemType(systemType) {}

// NO_JOB also makes ReceiveData skip its probe for entries past the end.
CZQStruct::CZQStruct() : CZQStruct(NO_JOB, NO_JOB, NO_PRODUCT, NO_FIRMWARE, NO_SYSTEM) {}

void CZQStruct::SetProduct(uint16_t productType, int32_t firmwareVersion, uint8_t systemType) {
  // The image, entry count and valid flag stay as they are, so a class whose layout depends on
  // these fields needs them set before it is built or received.
  m_nProductType = productType;
  m_nFirmwareVersion = firmwareVersion;
  m_nSystemType = systemType;
}

// ---- byte order ----

uint16_t CZQStruct::SwapWord(uint16_t v) const {
  return m_bByteSwap ? static_cast<uint16_t>(v << 8 | v >> 8) : v;
}

uint32_t CZQStruct::SwapDWord(uint32_t v) const {
  if (!m_bByteSwap) return v;
  // 0x11223344 becomes 0x44332211; the masks cut away the neighbouring bytes that the 8-bit shifts
  // bring along.
  return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}

void CZQStruct::PutWord(uint8_t* p, uint16_t v) const {
  // Writing single bytes makes the result independent of the host's byte order and of the
  // alignment of p: 0x1234 is stored as 12 34 with the flag and as 34 12 without it.
  if (m_bByteSwap) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
  } else {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
  }
}

uint16_t CZQStruct::GetWord(const uint8_t* p) const {
  return m_bByteSwap ? static_cast<uint16_t>(p[0] << 8 | p[1]) : static_cast<uint16_t>(p[1] << 8 | p[0]);
}

uint8_t CZQStruct::GetByteWord(const uint8_t* p, const char* field) const {
  const uint16_t value = GetWord(p);
  // With the flag set, the bytes 01 2C read as 300 and are refused; a plain cast would have turned
  // them into 44.
  if (value > 0xFF) throw CZQError(ZQERR_INVALID_VALUE, this, ZQFormat("%s %u", field, static_cast<unsigned>(value)));
  return static_cast<uint8_t>(value);
}

void CZQStruct::PutDWord(uint8_t* p, uint32_t v) const {
  for (int i = 0; i < 4; ++i) {
    // The shifts run 24, 16, 8, 0 with the flag and 0, 8, 16, 24 without it. GetDWord uses the
    // same sequence, so it reads back what PutDWord wrote under the same flag.
    const int shift = m_bByteSwap ? 8 * (3 - i) : 8 * i;
    p[i] = static_cast<uint8_t>(v >> shift);
  }
}

uint32_t CZQStruct::GetDWord(const uint8_t* p) const {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    const int shift = m_bByteSwap ? 8 * (3 - i) : 8 * i;
    // The cast must come before the shift: a byte of 0x80 or more, promoted to int and shifted by
    // 24, would reach the sign bit.
    v |= static_cast<uint32_t>(p[i]) << shift;
  }
  return v;
}

// ---- archive record ----

void CZQStruct::RequireProductType(uint16_t productType) const {
  if (m_nProductType != productType)
    throw CZQError(ZQERR_INVALID_VALUE, this, ZQFormat("ProductType %u", static_cast<unsigned>(m_nProductType)));
}

void CZQStruct::RequireFirmware() const {
  if (m_nFirmwareVersion == NO_FIRMWARE)
    throw CZQError(ZQERR_INVALID_VALUE, this, ZQFormat("FirmwareVersion %d", m_nFirmwareVersion));
}

void CZQStruct::RequireSystemType() const {
  if (m_nSystemType == NO_SYSTEM)
    throw CZQError(ZQERR_INVALID_VALUE, this, ZQFormat("SystemType %u", static_cast<unsigned>(m_nSystemType)));
}

void CZQStruct::RequireLimits(uint8_t systemType) const {
  if (!ZQLimitsAnswerFor(m_nProductType, systemType))
    throw CZQError(ZQERR_INVALID_VALUE, this,
                   ZQFormat("ProductType %u, SystemType %u", static_cast<unsigned>(m_nProductType),
                            static_cast<unsigned>(systemType)));
}

void CZQStruct::Serialize(CZQObjArchive& ar) {
  CZQObject::Serialize(ar);
  if (ar.IsStoring()) {
    const uint8_t* image = GetImage();
    const int entrySize = GetEntrySize();
    // Computed in 64 bits so that a large entry count cannot wrap around and pass the capacity
    // test.
    const int64_t bytes = static_cast<int64_t>(m_nEntries) * entrySize;
    if (image && (m_nEntries < 0 || bytes < 0 || static_cast<uint64_t>(bytes) > GetImageCapacity())) {
      ZQVERIFY_FAILED();
      throw CZQArchiveException(CZQArchiveException::badData, GetName());
    }
    // This order is the record format and must match the reads below. The product type comes last
    // because older records lack it and continue directly with the image.
    ar << m_bByteSwap << m_nJobID << m_nVersionNo << m_nFirmwareVersion << m_nSystemType << m_bValid
       << m_nEntries << m_nProductType;
    // A structure without an image stores its header alone, and loading stops at the same point.
    if (image) ar.Write(image, static_cast<size_t>(bytes));
    return;
  }

  ar >> m_bByteSwap >> m_nJobID >> m_nVersionNo >> m_nFirmwareVersion >> m_nSystemType >> m_bValid >>
      m_nEntries;
  // SCHEMA is 0x100, so a nonzero high byte means that a product type follows; reading it from an
  // older record would consume image bytes.
  if (ar.GetObjectSchema() & 0xFF00) {
    ar >> m_nProductType;
  } else {
    m_nProductType = 0;
  }
  // The image, its capacity and the entry size may depend on the firmware
  // version, product and system type just loaded: only now may they be
  // asked, and only of a table that exists for them.
  if (!HasImage()) {
    m_bValid = 0;
    m_nEntries = 0;
    throw CZQArchiveException(CZQArchiveException::badData,
                              GetName() + ": no such table for its product, firmware and system type");
  }
  uint8_t* image = GetImage();
  if (!image) return;
  const int size = GetEntrySize();
  const int64_t bytes = static_cast<int64_t>(m_nEntries) * size;
  // The count comes from the archive, so it is checked before ar.Read can write past the image.
  // The flag is cleared because the loaded header may have claimed valid data.
  if (m_nEntries < 0 || size < 0 || bytes > static_cast<int64_t>(GetImageCapacity())) {
    m_bValid = 0;
    m_nEntries = 0;
    throw CZQArchiveException(CZQArchiveException::badData,
                              GetName() + ": entry count out of range");
  }
  try {
    ar.Read(image, static_cast<size_t>(bytes));
  } catch (...) {
    // A read that stops midway has already overwritten part of the image.
    m_bValid = 0;
    m_nEntries = 0;
    throw;
  }
}

void CZQCPUStruct::Serialize(CZQObjArchive& ar) {
  CZQStruct::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_nCPUNo;
  } else {
    ar >> m_nCPUNo;
  }
}

void CZQLoopStruct::Serialize(CZQObjArchive& ar) {
  CZQCPUStruct::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_nLoopIndex << m_nLoopNo;
  } else {
    ar >> m_nLoopIndex >> m_nLoopNo;
  }
}

// ---- panel link ----

void CZQStruct::SendData(IZQStructLink& link, int cpu, CZQDlgAbort* dlg) {
  if (!m_bValid) {
    ZQVERIFY_FAILED();
    throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  }
  // NO_CPU is both the default argument and what GetCPUNo returns for a structure of no CPU, hence
  // the second test after the substitution.
  if (cpu == NO_CPU) cpu = GetCPUNo();
  if (cpu == NO_CPU) {
    // A structure of no CPU must be told where it goes.
    ZQVERIFY_FAILED();
    throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  }
  const int entrySize = GetEntrySize();
  if (m_nEntries < 0 || static_cast<int64_t>(m_nEntries) * entrySize > static_cast<int64_t>(GetImageCapacity())) {
    ZQVERIFY_FAILED();
    throw CZQError(ZQERR_STRUCT_OVERFLOW, this, "");
  }
  // A table whose image is refused (its system type does not fit its
  // product) sends nothing.
  const uint8_t* image = GetImage();
  if (!image) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  // The count is passed twice: as the number of entries to send and as the capacity the panel must
  // have for them.
  link.SendData(cpu, GetCfgID(), image, m_nEntries, entrySize, m_nEntries, 0, dlg);
  theApp.Trace("CZQStruct::SendData: %s, %i entries sent\n", GetName().c_str(), m_nEntries);
}

void CZQStruct::ReceiveData(IZQStructLink& link, int firstEntry, int maxEntries, CZQDlgAbort* dlg) {
  m_nEntries = 0;
  m_bValid = 0;
  // A panel whose firmware and system type have no such table cannot be read.
  if (!HasImage()) throw CZQError(ZQERR_STRUCT_INCOMPATIBLE, GetCfgID(), 0);
  const int entrySize = GetEntrySize();
  // Never ask for more than the image holds.
  const int fit = entrySize > 0 ? static_cast<int>(GetImageCapacity() / entrySize) : 0;
  if (maxEntries < 0 || maxEntries > fit) {
    ZQVERIFY_FAILED();
    maxEntries = maxEntries < 0 ? 0 : fit;
  }
  // A structure of no CPU reads from CPU 0, whereas SendData refuses one unless the caller names a
  // CPU.
  const int cpu = GetCPUNo() == NO_CPU ? 0 : GetCPUNo();
  int count = 0;
  uint8_t* image = GetImage();
  if (!image) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  link.GetData(cpu, GetCfgID(), image, maxEntries, entrySize, count, firstEntry, dlg);
  if (count < 0 || count > maxEntries) throw CZQError(ZQERR_STRUCT_INCOMPATIBLE, GetCfgID(), 0);
  // A whole table of a job version read full to our capacity: the panel must
  // hold no entry past it, or the version would keep only part of the table.
  if (firstEntry == 0 && m_nJobID != NO_JOB && count > 0 && count == maxEntries && maxEntries == GetMaxEntries()) {
    // One entry is requested at position maxEntries, into a scratch buffer so that the image stays
    // as read. After a full read of 64 entries this asks for entry 64, the first beyond 0 to 63.
    std::vector<uint8_t> past(static_cast<size_t>(entrySize));
    int more = 0;
    link.GetData(cpu, GetCfgID(), past.data(), 1, entrySize, more, maxEntries, nullptr);
    if (more > 0) throw CZQError(ZQERR_PAST_END, this, maxEntries);
  }
  m_nEntries = count;
  m_bValid = 1;
  theApp.Trace("CZQStruct::ReceiveData: %s, %i entries received\n", GetName().c_str(), m_nEntries);
}

// ---- text ----

void CZQStruct::HexDump(IZQTextSink& sink) const {
  const int entrySize = GetEntrySize();
  // Entries of 2 to 16 bytes get a line each; single bytes and larger entries run on in lines of
  // 16.
  const int perLine = entrySize >= 2 && entrySize <= 16 ? entrySize : 16;
  int64_t total = static_cast<int64_t>(entrySize) * m_nEntries;
  if (total > static_cast<int64_t>(GetImageCapacity())) total = static_cast<int64_t>(GetImageCapacity());
  const uint8_t* image = GetImage();
  if (total <= 0 || !image) {
    sink.AppendText("\r\n");
    sink.AppendText(ZQLoadString(ZQ_IDS_NO_DATA_AT_OFFSET));
    return;
  }
  for (int64_t start = 0; start < total; start += perLine) {
    std::string line = "\r\n";
    for (int64_t i = start; i < start + perLine && i < total; ++i) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02X ", image[i]);
      line += hex;
    }
    sink.AppendText(line);
  }
}

void CZQStruct::BeginBuild() {
  theApp.Trace("Building Data for \"%s\"\n", GetName().c_str());
  m_bValid = 0;
  m_nEntries = 0;
}

void CZQStruct::EndBuild(int entries) {
  m_nEntries = entries;
  m_bValid = 1;
}

void CZQStruct::BeginExtract() const {
  const std::string name = GetName();
  if (!m_bValid)
    throw CZQError(ZQERR_CLASS_DATA, this,
                   ZQFormat("Cannot ExtractData() from \"%s\"\n\nData is not valid!", name.c_str()));
  theApp.Trace("Extracting Data from \"%s\"\n", name.c_str());
}

void CZQStruct::CheckValid() const {
  if (!m_bValid) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
}

void CZQStruct::CheckIndex(int index, int limit) const {
  if (index < 0 || index >= limit) throw CZQError(ZQERR_PAST_END, this, index);
}

void CZQStruct::RequireEntries(int count) const {
  // Entries count from 0, so the number held is also the index of the first one lacking: with 3
  // held and 5 required, entry 3 is named.
  if (m_nEntries < count) throw CZQError(ZQERR_PAST_END, this, std::max(m_nEntries, 0));
}

void CZQStruct::RequireExactEntries(int count) const {
  RequireEntries(count);
  // With 5 required and 7 held, entry 5 is named, the first surplus one.
  if (m_nEntries > count) throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, count);
}

void CZQStruct::RequireSpanAndEnd(const uint8_t* entries, int span, int ends, uint8_t end) const {
  // The exact count comes first because it keeps the loop within the entries held: a span of 10
  // with 2 ends requires 12 entries and tests entries 10 and 11.
  RequireExactEntries(span + ends);
  for (int i = span; i < span + ends; ++i)
    if (entries[i] != end) throw CZQError(ZQERR_EXTRACT_INVALID_ENTRY, this, i);
}

void CZQStruct::CheckLeastEntries(const CZQStructList& tables) {
  for (const CZQStruct* s : tables) s->RequireEntries(s->GetLeastEntries());
}

void CZQStruct::SkipSend() const {
  theApp.Trace("CZQStruct::SendData: %s, skipped\n", GetName().c_str());
}

bool CZQStruct::DumpInvalid(CZQDumpFile& dc) const {
  if (m_bValid) return false;
  dc << "// ****" << GetName() << " <invalid>\n";
  return true;
}

// ---- relinking ----

int32_t CZQStruct::RelinkIndex(const CZQStruct* target, const CZQStructList& list) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == target) return static_cast<int32_t>(i);
  // RelinkPointer turns -1 back into nullptr, so a pointer to nothing in the list comes back as
  // none. Positions hold only while the list keeps its order.
  return -1;
}

CZQStruct* CZQStruct::RelinkPointer(int32_t index, const CZQStructList& list) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)];
}
