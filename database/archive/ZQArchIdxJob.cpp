/*
 * Encodes and decodes the fixed-size index records of job archives. Three byte images stand side
 * by side; m_nVersion picks the one GetData returns and the Layout that gives its offsets, so
 * SetVersion has to come before the getters can give stored values. Fields with the same place in
 * each version use constant offsets, the others go through the layout. New entries are built as
 * version 4 by SetJobInfo, while the archive writer adds start and end separately.
 */
#include "database/archive/ZQArchIdxJob.h"

#include <cstring>
#include <string>

#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "platform/fileio/ZQArchBytes.h"

using zqarch::GetU16;
using zqarch::GetU32;
using zqarch::PutU16;
using zqarch::PutU32;

namespace {

// Fields every version has at the same place.
enum : int {
  kOffStart = 0,
  kOffEnd = 4,
  kOffType = 8,
  kOffTimeStamp = 12,
  kOffJobID = 16,
  kOffVersionNo = 18,
  kOffFirmware = 20,
  kOffProgram = 24,
};

//                                      size prod brand model sys mark date desc user jobG versG
constexpr CZQArchIdxJob::Layout kLayout12{112, -1, -1, -1, 28, 29, 32, 44, 95, -1, -1};
// Product, brand and model push the system type from 28 to 33 and the later fields back by four
// bytes, hence 116 bytes instead of 112.
constexpr CZQArchIdxJob::Layout kLayout3{116, 28, 30, 32, 33, 34, 36, 48, 99, -1, -1};
// Keeps the version-3 offsets and appends two 16-byte GUIDs: 116 + 16 = 132, and 132 + 16 = 148.
constexpr CZQArchIdxJob::Layout kLayout4{148, 28, 30, 32, 33, 34, 36, 48, 99, 116, 132};

// Firmware version of each product type: major, minor, build (16 bits).
constexpr uint32_t kFirmwareByProduct[] = {
    0x02090000, 0x02000000, 0x01000000, 0x01070000, 0x01000000, 0x01080000, 0x01000000,
};

// Text string ids of the two text fields, the location of a CZQError ZQERR_INVALID_TEXT.
constexpr int kStrInJobDescription = 3083;
constexpr int kStrInUserName = 3084;

}  // namespace

const CZQArchIdxJob::Layout* CZQArchIdxJob::GetLayout() const {
  switch (m_nVersion) {
    case 1:
    case 2: return &kLayout12;
    case 3: return &kLayout3;
    case 4: return &kLayout4;
    default: ZQVERIFY_FAILED(); return nullptr;
  }
}

uint8_t* CZQArchIdxJob::GetData() {
  switch (m_nVersion) {
    case 1:
    case 2: return m_rec12.data();
    case 3: return m_rec3.data();
    case 4: return m_rec4.data();
    default: ZQVERIFY_FAILED(); return nullptr;
  }
}

int CZQArchIdxJob::GetSize() const {
  const Layout* layout = GetLayout();
  return layout ? layout->size : 0;
}

uint32_t CZQArchIdxJob::GetStart() const {
  const uint8_t* rec = GetData();
  return rec ? GetU32(rec + kOffStart) : 0;
}

void CZQArchIdxJob::SetStart(uint32_t start) {
  if (uint8_t* rec = GetData()) PutU32(rec + kOffStart, start);
}

uint32_t CZQArchIdxJob::GetEnd() const {
  const uint8_t* rec = GetData();
  return rec ? GetU32(rec + kOffEnd) : 0;
}

void CZQArchIdxJob::SetEnd(uint32_t end) {
  if (uint8_t* rec = GetData()) PutU32(rec + kOffEnd, end);
}

// Leaves m_nVersion alone, so the marker is what GetData returns only while version 4 is selected,
// as Create does. The fill wipes start and end too.
void CZQArchIdxJob::SetEndMarker() {
  m_rec4.fill(0);
  m_rec4[kOffType] = kTypeEnd;
}

uint32_t CZQArchIdxJob::FirmwareVersionOf(int productType) {
  // A product the program does not know (another program stored it) has no archive.
  if (productType < 0 || productType >= static_cast<int>(std::size(kFirmwareByProduct)))
    throw CZQError(ZQERR_INVALID_VALUE, "[Jobs]", "ProductType " + std::to_string(productType));
  // The table has seven entries, so 0 to 6 get here, while -1 or 7 has thrown. Type 3 gives
  // 0x01070000: major 1, minor 7, build 0.
  return kFirmwareByProduct[productType];
}

// Builds the record in a local image and assigns it to m_rec4 last, so a throw from a text or from
// FirmwareVersionOf leaves the old bytes whole. The version is already 4 by then.
void CZQArchIdxJob::SetJobInfo(const ZQArchJobInfo& info) {
  m_nVersion = 4;
  const Layout& layout = kLayout4;
  // Zeroed, so the gaps between fields (bytes 9-11, 35 and 115) reach the file as zero.
  std::array<uint8_t, 148> rec{};
  // The texts first: a refusal leaves the record as it was.
  if (ZQConvertT2A(&rec[layout.description], kDescriptionSize, info.m_strDescription) != 0)
    throw CZQError(ZQERR_INVALID_TEXT, ZQLoadString(kStrInJobDescription), info.m_strDescription);
  if (ZQConvertT2A(&rec[layout.userName], kUserNameSize, info.m_strChangedBy) != 0)
    throw CZQError(ZQERR_INVALID_TEXT, ZQLoadString(kStrInUserName), info.m_strChangedBy);

  rec[kOffType] = kTypeJobVersion;
  CZQTimeStamp now;
  now.SetNow();
  now.ToLittleEndian(&rec[kOffTimeStamp]);
  PutU16(&rec[kOffJobID], static_cast<uint16_t>(info.m_nJobID));
  PutU16(&rec[kOffVersionNo], static_cast<uint16_t>(info.m_nVersionNo));
  PutU32(&rec[kOffFirmware], FirmwareVersionOf(info.m_nProductType));
  PutU32(&rec[kOffProgram], kProgramVersion);
  // FirmwareVersionOf has already held the product type to 0-6, so narrowing it to 16 bits loses
  // nothing.
  PutU16(&rec[layout.product], static_cast<uint16_t>(info.m_nProductType));
  PutU16(&rec[layout.brand], static_cast<uint16_t>(info.m_nBrand));
  rec[layout.model] = info.m_nModel;
  rec[layout.systemType] = info.m_nSystemType;
  rec[layout.marker] = 0xFF;
  uint64_t days = 0;
  // Holds the bit pattern of the double, not a number of days. Writing it as two halves, low one
  // first, fixes the byte order: 1.0 is 0x3FF0000000000000, stored as 0 and then 0x3FF00000.
  std::memcpy(&days, &info.m_creationDate.m_dt, sizeof days);
  PutU32(&rec[layout.date], static_cast<uint32_t>(days));
  PutU32(&rec[layout.date + 4], static_cast<uint32_t>(days >> 32));
  PutU32(&rec[layout.date + 8], static_cast<uint32_t>(info.m_creationDate.m_status));
  std::memcpy(&rec[layout.jobGUID], info.m_jobGUID.GetBytes().data(), CZQGUID::kSize);
  std::memcpy(&rec[layout.versionGUID], info.m_versionGUID.GetBytes().data(), CZQGUID::kSize);
  // Start and end belong to the archive writer; keep them.
  std::memcpy(&rec[kOffStart], &m_rec4[kOffStart], 8);
  m_rec4 = rec;
}

uint8_t CZQArchIdxJob::GetEntryType() const {
  const uint8_t* rec = GetData();
  // Without a valid version the record counts as the end record, not as a job version.
  return rec ? rec[kOffType] : kTypeEnd;
}

CZQTimeStamp CZQArchIdxJob::GetTimeStamp() const {
  const uint8_t* rec = GetData();
  return rec ? CZQTimeStamp::FromLittleEndian(rec + kOffTimeStamp) : CZQTimeStamp();
}

int16_t CZQArchIdxJob::GetJobID() const {
  const uint8_t* rec = GetData();
  // The cast back to signed undoes the one in SetJobInfo: -1 is stored as 0xFFFF and read as -1.
  return rec ? static_cast<int16_t>(GetU16(rec + kOffJobID)) : 0;
}

int16_t CZQArchIdxJob::GetVersionNo() const {
  const uint8_t* rec = GetData();
  return rec ? static_cast<int16_t>(GetU16(rec + kOffVersionNo)) : 0;
}

uint32_t CZQArchIdxJob::GetFirmwareVersion() const {
  const uint8_t* rec = GetData();
  return rec ? GetU32(rec + kOffFirmware) : 0;
}

uint32_t CZQArchIdxJob::GetProgramVersion() const {
  const uint8_t* rec = GetData();
  return rec ? GetU32(rec + kOffProgram) : 0;
}

int16_t CZQArchIdxJob::GetProduct() const {
  const Layout* layout = GetLayout();
  // The offset test must come before the pointer arithmetic, as -1 would point in front of the
  // record. GetLayout and GetData accept the same versions, so a layout also guarantees a record.
  if (!layout || layout->product < 0) return 0;
  return static_cast<int16_t>(GetU16(GetData() + layout->product));
}

int16_t CZQArchIdxJob::GetBrand() const {
  const Layout* layout = GetLayout();
  if (!layout || layout->brand < 0) return 0;
  return static_cast<int16_t>(GetU16(GetData() + layout->brand));
}

uint8_t CZQArchIdxJob::GetSystemType() const {
  const Layout* layout = GetLayout();
  return layout ? GetData()[layout->systemType] : 0;
}

uint8_t CZQArchIdxJob::GetModel() const {
  const Layout* layout = GetLayout();
  // The same value as for a failed lookup below, so callers have one "no model" answer to test.
  if (!layout) return 255;
  if (layout->model >= 0) return GetData()[layout->model];
  // The record comes from an archive file, outside input: a system type
  // without a model is reported to the caller as 255, not as an internal
  // error (which would end the program).
  const uint8_t model = LookUpModel(GetSystemType());
  if (model == 255) theApp.Trace("CZQArchIdxJob::GetModel: no model for system type %i\n", GetSystemType());
  return model;
}

ZQArchDate CZQArchIdxJob::GetCreationDate() const {
  ZQArchDate date;
  const Layout* layout = GetLayout();
  // The default status is kNull, so this result differs from a valid date of 0.0, which is
  // 1899-12-30.
  if (!layout) return date;
  const uint8_t* p = GetData() + layout->date;
  // Joins the halves SetJobInfo wrote. The upper one is widened before the shift, since shifting a
  // 32-bit value by 32 is undefined.
  const uint64_t bits = GetU32(p) | static_cast<uint64_t>(GetU32(p + 4)) << 32;
  std::memcpy(&date.m_dt, &bits, sizeof bits);
  date.m_status = static_cast<int32_t>(GetU32(p + 8));
  return date;
}

// A field holds at most 50 (15) Windows-1252 characters, so its UTF-8 text
// always fits what callers show; it is read within the field only.
std::string CZQArchIdxJob::GetDescription() const {
  const Layout* layout = GetLayout();
  if (!layout) return std::string();
  // The size passed is that of the field, which ends where the user name begins: 48 + 51 = 99 in
  // versions 3 and 4.
  return ZQFieldText(reinterpret_cast<const char*>(GetData() + layout->description), kDescriptionSize);
}

std::string CZQArchIdxJob::GetChangedBy() const {
  const Layout* layout = GetLayout();
  if (!layout) return std::string();
  return ZQFieldText(reinterpret_cast<const char*>(GetData() + layout->userName), kUserNameSize);
}

CZQGUID CZQArchIdxJob::GetJobGUID() const {
  const Layout* layout = GetLayout();
  if (!layout || layout->jobGUID < 0) return CZQGUID::Null();
  return CZQGUID::FromBytes(GetData() + layout->jobGUID);
}

CZQGUID CZQArchIdxJob::GetVersionGUID() const {
  const Layout* layout = GetLayout();
  // Only version 4 has an offset here; the null GUID tells callers that the record holds none.
  if (!layout || layout->versionGUID < 0) return CZQGUID::Null();
  return CZQGUID::FromBytes(GetData() + layout->versionGUID);
}
