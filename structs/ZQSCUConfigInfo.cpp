/*
 * Builds, reads and prints the configuration record of a CPU in one of three layouts, chosen by
 * product type and firmware. BuildData fills it from the job's database rows, BuildDataSpecial
 * from the panel record that the link holds. Builders, getters and Dump find the fields that move
 * between layouts through one offset table, where -1 marks a field the layout lacks. ExtractData
 * only checks that the record is valid and writes nothing to the database.
 */
#include "structs/ZQSCUConfigInfo.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "core/ZQCText.h"
#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "core/ZQTimeStamp.h"
#include "database/recordsets/SetJob.h"
#include "database/recordsets/SetJobVersion.h"
#include "structs/ZQPanelLinkState.h"
#include "products/ZQProductTypes.h"

ZQ_IMPLEMENT_SERIAL(CZQSCUConfigInfo, CZQCPUStruct, CZQStruct::SCHEMA)

namespace {
// The fields every layout holds at the same place.
constexpr int kCPUNo = 0;
constexpr int kConfiguratorType = 1;
// Two bytes, 2 and 3. Layouts 1 and 2 go on with the time stamp at 4; layout 3 puts the system
// type there and moves the stamp to 5.
constexpr int kVersionNo = 2;

constexpr int32_t kV2_1 = 0x02010000;
constexpr int32_t kV2_3 = 0x02030000;

// The location of the job name's errors.
constexpr int kJobDescriptionLocation = 3083;

// Row n - 1 is layout n, and the columns must keep the member order of Layout, since the values
// are assigned by position. The fields join without gaps: in layout 1 the time stamp takes bytes 4
// to 7 and the 51-byte name 8 to 58, which gives size 59. A changed offset therefore moves all
// that follow it and the size.
const CZQSCUConfigInfo::Layout kLayouts[3] = {
    // size sys ts name jobGUID versGUID prog ts2 inc cks  reserved 32-bit  reserved byte
    {59, -1, 4, 8, -1, -1, -1, -1, -1, -1, {-1, -1, -1}, -1},
    {84, -1, 4, 8, -1, -1, 68, 72, 76, 82, {59, 63, 78}, 67},
    {113, 4, 5, 9, 65, 81, 97, 101, 105, 111, {60, 107, -1}, 64},
};

// Values as the image holds them, for the C-source text.
uint16_t RawWord(const uint8_t* p) {
  // Copied bytewise because fields may stand at odd offsets, such as 105, and taken in the byte
  // order of the host, without going through GetWord.
  uint16_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
uint32_t RawDWord(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
}  // namespace

CZQSCUConfigInfo::CZQSCUConfigInfo(uint8_t cpuNo) { m_nCPUNo = cpuNo; }

CZQSCUConfigInfo::CZQSCUConfigInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                                   int32_t firmwareVersion, uint8_t systemType)
    : CZQCPUStruct(jobId, versionNo, productType, firmwareVersion, systemType) {
  m_nCPUNo = cpuNo;
}

const CZQSCUConfigInfo::Layout& CZQSCUConfigInfo::GetLayoutOffsets(int layout) {
  if (layout < 1 || layout > 3) {
    ZQVERIFY_FAILED();
    // Falling back to layout 3 keeps the index below within 0 to 2.
    layout = 3;
  }
  return kLayouts[layout - 1];
}

// For a ZQ-7000, 0x02020000 gives layout 2 and 0x02030000 layout 3. Another product has layout 3
// whatever its firmware, so the product must be tested first.
int CZQSCUConfigInfo::GetLayout() const {
  if (m_nProductType != ZQProduct::ZQ7000) return 3;
  if (m_nFirmwareVersion < kV2_1) return 1;
  return m_nFirmwareVersion < kV2_3 ? 2 : 3;
}

int CZQSCUConfigInfo::GetEntrySize() const { return GetLayoutOffsets(GetLayout()).size; }

const CZQSCUConfigInfo::Layout& CZQSCUConfigInfo::AccessLayout() const {
  // A record read from a panel that reports no firmware has the layout of
  // the oldest firmware: its fields are read within the record either way.
  return GetLayoutOffsets(GetLayout());
}

// ---- building ----

void CZQSCUConfigInfo::Preset() {
  std::memset(m_image, 0, sizeof m_image);
  const Layout& l = GetLayoutOffsets(GetLayout());
  m_image[kCPUNo] = 0xFF;
  m_image[kConfiguratorType] = 0xFF;
  // BuildData leaves this stamp invalid; the time of the build goes into timeStamp2, which layout
  // 1 does not have.
  PutDWord(m_image + l.timeStamp, CZQTimeStamp::kInvalid);
  // Without the tests, layout 1 with its offset of -1 would write in front of the image.
  if (l.programVersion >= 0) PutDWord(m_image + l.programVersion, 0xFFFFFFFFu);
  if (l.timeStamp2 >= 0) PutDWord(m_image + l.timeStamp2, 0xFFFFFFFFu);
}

void CZQSCUConfigInfo::PutStampNow(int offset) {
  CZQTimeStamp now;
  now.SetNow();
  PutDWord(m_image + offset, static_cast<uint32_t>(now.GetValue()));
}

void CZQSCUConfigInfo::PutGUID(int offset, const CZQGUID& guid) {
  // The 16 bytes go in as they are, with no PutDWord or PutWord; CZQGUID::FromBytes reads them
  // back in the getters.
  std::memcpy(m_image + offset, guid.GetBytes().data(), CZQGUID::kSize);
}

void CZQSCUConfigInfo::WriteJobName(int offset, const std::string& name) {
  // A name that does not fit its 51 bytes stops the build here rather than reaching the panel cut
  // short.
  if (ZQConvertT2A(m_image + offset, JOB_NAME_SIZE, name) != 0)
    throw CZQError(ZQERR_INVALID_TEXT, ZQLoadString(kJobDescriptionLocation), name);
}

std::string CZQSCUConfigInfo::ReadJobName(int offset) const {
  std::string name;
  // The error carries the raw field as text, because the conversion that would have given the name
  // is what failed.
  if (ZQConvertA2T(name, m_image + offset, JOB_NAME_SIZE) != 0)
    throw CZQError(ZQERR_INVALID_TEXT, ZQLoadString(kJobDescriptionLocation), ZQFieldText(reinterpret_cast<const char*>(m_image + offset), JOB_NAME_SIZE));
  return name;
}

void CZQSCUConfigInfo::BuildData() {
  BeginBuild();
  // GetLayout needs the product and firmware, and the rows need the job and version. If one is
  // missing, the build ends before EndBuild with the image unchanged.
  if (m_nFirmwareVersion == NO_FIRMWARE || m_nSystemType == NO_SYSTEM || m_nProductType == NO_PRODUCT ||
      m_nJobID == NO_JOB || m_nVersionNo == NO_JOB) {
    ZQVERIFY_FAILED();
    return;
  }
  // Comes after the check above, since the presets are placed by the layout.
  Preset();

  CSetJob job;
  CSetJobVersion version;
  if (!job.OpenVersion(m_nJobID, NO_JOB) || !version.OpenVersion(m_nJobID, m_nVersionNo))
    throw CZQError(ZQERR_NO_JOB_RECORDS, this, "[Job], [JobVersion]");

  const int layout = GetLayout();
  const Layout& l = GetLayoutOffsets(layout);
  m_image[kCPUNo] = static_cast<uint8_t>(GetCPUNo());
  m_image[kConfiguratorType] = CONFIGURATOR_TYPE;
  PutWord(m_image + kVersionNo, static_cast<uint16_t>(version.m_VersionNo));
  WriteJobName(l.jobName, job.GetDescription());
  // Layout 1 has -1 for these three offsets, so nothing may be written through them there. The inc
  // version starts at 0 in the job's own record, while BuildDataSpecial carries the panel's over.
  if (layout >= 2) {
    PutDWord(m_image + l.programVersion, PROGRAM_VERSION);
    PutWord(m_image + l.incVersion, 0);
    PutStampNow(l.timeStamp2);
  }
  if (layout == 3) {
    m_image[l.systemType] = m_nSystemType;
    PutGUID(l.jobGUID, job.GetJobGUID());
    PutGUID(l.versionGUID, version.GetVersionGUID());
    // The link is optional here and serves only this trace line; BuildDataSpecial cannot work
    // without it.
    if (m_pLink && m_pLink->GetPasswordState() == 1) theApp.Trace("The panel is PASSWORD_PROTECTED\n");
  }
  EndBuild(1);
}

void CZQSCUConfigInfo::BuildDataSpecial(int /*flag*/) {
  theApp.Trace("BuildDataSpecial Data for \"%s\"\n", GetName().c_str());
  // Marked invalid and empty first, so that a throw further down, from a missing link or a bad job
  // name, leaves no record that looks usable.
  SetValid(false);
  SetEntryCount(0);
  std::memset(m_image, 0, sizeof m_image);
  if (!m_pLink) {
    // The job data gives the link before it asks for this record.
    ZQVERIFY_FAILED();
    throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  }
  const CZQSCUConfigInfo& panel = m_pLink->GetConfigInfo();
  // The offsets are those of layout 3 whatever this object's own values say, yet GetEntrySize
  // still goes by GetLayout. The object must therefore have a product and firmware that lead to
  // layout 3.
  const Layout& l = GetLayoutOffsets(3);
  m_image[kCPUNo] = static_cast<uint8_t>(GetCPUNo());
  m_image[kConfiguratorType] = CONFIGURATOR_TYPE;
  PutDWord(m_image + l.timeStamp, CZQTimeStamp::kInvalid);
  PutDWord(m_image + l.programVersion, PROGRAM_VERSION);
  m_image[l.systemType] = panel.CZQStruct::GetSystemType();
  // A panel holding version 7 gets 8. The panel's getters read by the panel's own layout, so an
  // older panel yields null GUIDs, and layout 1 also an inc version of 0.
  PutWord(m_image + kVersionNo, static_cast<uint16_t>(panel.GetVersionNo() + 1));
  WriteJobName(l.jobName, panel.GetJobName());
  PutWord(m_image + l.incVersion, static_cast<uint16_t>(panel.GetIncVersion()));
  PutGUID(l.jobGUID, panel.GetJobGUID());
  PutGUID(l.versionGUID, panel.GetVersionGUID());
  PutStampNow(l.timeStamp2);
  EndBuild(1);
}

void CZQSCUConfigInfo::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  if (!IsValid()) throw CZQError(ZQERR_NO_VALID_DATA, "", "");
}

// ---- the record ----

uint8_t CZQSCUConfigInfo::GetRazodozudeziType() const {
  AccessLayout();
  return IsValid() ? m_image[kConfiguratorType] : 0xFF;
}

int CZQSCUConfigInfo::GetVersionNo() const {
  AccessLayout();
  // The stored word is read as signed: 0xFFFF comes back as -1, not 65535.
  return IsValid() ? static_cast<int16_t>(GetWord(m_image + kVersionNo)) : 0;
}

int32_t CZQSCUConfigInfo::GetTimeStamp() const {
  const Layout& l = AccessLayout();
  return IsValid() ? static_cast<int32_t>(GetDWord(m_image + l.timeStamp)) : -1;
}

std::string CZQSCUConfigInfo::GetJobName() const {
  const Layout& l = AccessLayout();
  return IsValid() ? ReadJobName(l.jobName) : std::string();
}

CZQGUID CZQSCUConfigInfo::GetJobGUID() const {
  const Layout& l = AccessLayout();
  // Layouts 1 and 2 have no GUID; the offset test keeps FromBytes from reading at -1.
  return IsValid() && l.jobGUID >= 0 ? CZQGUID::FromBytes(m_image + l.jobGUID) : CZQGUID::Null();
}

CZQGUID CZQSCUConfigInfo::GetVersionGUID() const {
  const Layout& l = AccessLayout();
  return IsValid() && l.versionGUID >= 0 ? CZQGUID::FromBytes(m_image + l.versionGUID) : CZQGUID::Null();
}

int32_t CZQSCUConfigInfo::GetProgramVersion() const {
  const Layout& l = AccessLayout();
  return IsValid() && l.programVersion >= 0 ? static_cast<int32_t>(GetDWord(m_image + l.programVersion)) : -1;
}

int32_t CZQSCUConfigInfo::GetTimeStamp2() const {
  const Layout& l = AccessLayout();
  return IsValid() && l.timeStamp2 >= 0 ? static_cast<int32_t>(GetDWord(m_image + l.timeStamp2)) : -1;
}

int CZQSCUConfigInfo::GetIncVersion() const {
  const Layout& l = AccessLayout();
  return IsValid() && l.incVersion >= 0 ? GetWord(m_image + l.incVersion) : 0;
}

// ---- C source ----

void CZQSCUConfigInfo::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  const int layout = GetLayout();
  const Layout& l = GetLayoutOffsets(layout);
  // Read before the first output, so a name that does not convert throws without leaving half a
  // definition in the dump.
  const std::string name = ZQEscapeCString(ReadJobName(l.jobName));
  char line[512];
  // The variadic call checks no types, so each value is cast to what its format expects, such as
  // unsigned long for %lu. Text beyond 511 characters is cut.
  auto put = [&](const char* format, auto... values) {
    std::snprintf(line, sizeof line, format, values...);
    dc << line;
  };
  // The reserved fields before (true) or after (false) the program version.
  auto reserved = [&](bool before) {
    // Going through the offsets in rising order prints the fields as they stand in the image. In
    // layout 2 the program version is at 68, so 59, 63 and 67 come before it and 78 after. Entries
    // of -1 match no offset.
    for (int offset = 0; offset < l.size; ++offset) {
      if ((offset < l.programVersion) != before) continue;
      if (offset == l.reserved1) put("  %12u,           // Reserved\n", static_cast<unsigned>(m_image[offset]));
      for (int r : l.reserved4)
        if (r == offset) put("  %12lu,           // Reserved\n", static_cast<unsigned long>(RawDWord(m_image + r)));
    }
  };

  dc << "CFGDFLT SCU_CPU_CONFIG_INFO_ENTRY gSCUConfigInfoDflt =\n";
  dc << "  {\n";
  if (layout == 1) {
    put("  %12d,   // CPUNo\n  RAZODOZUDEZI_TYPE_BDM, \n  %12d,   // Version No\n  %12lu,    // Time Stamp\n"
        "  \"%s\" // Job Name\n",
        static_cast<int>(m_image[kCPUNo]), static_cast<int>(RawWord(m_image + kVersionNo)),
        static_cast<unsigned long>(RawDWord(m_image + l.timeStamp)), name.c_str());
  } else {
    put("  %12i,           // CPU No\n", static_cast<int>(m_image[kCPUNo]));
    dc << "  RAZODOZUDEZI_TYPE_BDM, \n";
    put("  %12i,           // Version No\n", static_cast<int>(RawWord(m_image + kVersionNo)));
    if (layout == 3) put("  %12i,           // System Type\n", static_cast<int>(m_image[l.systemType]));
    put("  %12lu,           // Time Stamp\n", static_cast<unsigned long>(RawDWord(m_image + l.timeStamp)));
    put("  \"%s\",        // Job Name\n", name.c_str());
    reserved(true);
    // The GUIDs at 65 and 81 lie between the reserved bytes and the program version at 97, so
    // their place in the output follows the image.
    if (layout == 3) {
      const CZQGUID job = CZQGUID::FromBytes(m_image + l.jobGUID);
      const CZQGUID version = CZQGUID::FromBytes(m_image + l.versionGUID);
      dc << "   //\n   // JobGUID " << job.Format() << "\n   //\n" << job.FormatCInit() << ",\n";
      dc << "   //\n   // VersGUID " << version.Format() << "\n   //\n" << version.FormatCInit() << ",\n";
    }
    put("    0x%08lx,           // ZQConfig Version No\n", static_cast<unsigned long>(RawDWord(m_image + l.programVersion)));
    put("  %12lu,           // Time Stamp\n", static_cast<unsigned long>(RawDWord(m_image + l.timeStamp2)));
    put("  %12i,           // Inc Version\n", static_cast<int>(RawWord(m_image + l.incVersion)));
    reserved(false);
    // The last initializer, hence no comma after the value.
    put("  %12u            // CheckSum\n", static_cast<unsigned>(RawWord(m_image + l.checksum)));
  }
  dc << "  };\n";
}
