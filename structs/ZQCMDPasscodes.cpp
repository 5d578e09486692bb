/*
 * Packs three passcodes made of the digits 0 to 3 into 6-byte entries, two bits per digit behind a
 * length byte, and unpacks them again. The build reads the display row with CPUNo 8, while
 * extraction edits the existing row of its own CPUNo + 8. GetPasscode reverses the packing and
 * serves ExtractData, which decodes the whole table before it touches the database. Build and
 * extraction both expect product type 0.
 */
#include "structs/ZQCMDPasscodes.h"

#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetDisplayConfig.h"

ZQ_IMPLEMENT_SERIAL(CZQCMDPasscodes, CZQCPUStruct, CZQStruct::SCHEMA)

namespace {
constexpr int kDisplayCPUOffset = 8;

using PasscodeMember = std::string CSetDisplayConfig::*;
constexpr PasscodeMember kColumns[CZQCMDPasscodes::MAX_PASSCODES] = {
    &CSetDisplayConfig::m_PassCode1, &CSetDisplayConfig::m_PassCode2, &CSetDisplayConfig::m_PassCode3};

// Shared by the build and GetPasscode, so a long column and a long length byte from a panel give
// the same message.
std::string TooLong(int n) {
  return ZQFormat("[DisplayConfig] Passcode%d size exceeds MAX_PASSCODE = %d", n, CZQCMDPasscodes::MAX_PASSCODE);
}
}  // namespace

CZQCMDPasscodes::CZQCMDPasscodes(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo)
    : CZQCPUStruct(jobId, versionNo, productType, NO_FIRMWARE, NO_SYSTEM) {
  m_nCPUNo = cpuNo;
}

void CZQCMDPasscodes::BuildData() {
  BeginBuild();
  ZQASSERT(m_nProductType == 0);
  // The digits are added with |=, so the bytes must start at zero or bits of an earlier build
  // would mix in.
  std::memset(m_image, 0, sizeof m_image);

  CSetDisplayConfig set;
  if (!set.OpenVersion(m_nJobID, m_nVersionNo, "CPUNo", "CPUNo = 8"))
    throw CZQError(ZQERR_NO_JOB_RECORDS, this, "");
  for (int n = 1; n <= MAX_PASSCODES; ++n) {
    const std::string& code = set.*kColumns[n - 1];
    // There is no minimum: an empty passcode is stored as length 0 with zero digit bytes.
    if (ZQCharCount(code) > static_cast<size_t>(MAX_PASSCODE)) throw CZQError(ZQERR_CLASS_DATA, this, TooLong(n));
    for (char c : code)
      if (c < '0' || c > '3')
        throw CZQError(ZQERR_CLASS_DATA, this, ZQFormat("[DisplayConfig] Passcode%d chars must be '0' - '3'", n));
    uint8_t* entry = m_image + (n - 1) * ENTRY_SIZE;
    entry[0] = static_cast<uint8_t>(code.size());
    // The first digit takes the lowest two bits. "1230" packs as 1 + (2 << 2) + (3 << 4) + (0 <<
    // 6) = 0x39 with length 4. Digit 20 (k = 19) lands in entry[5], the last byte of the entry,
    // which is why 20 is the limit.
    for (size_t k = 0; k < code.size(); ++k)
      entry[1 + k / 4] |= static_cast<uint8_t>((code[k] - '0') << ((k % 4) * 2));
  }
  EndBuild(MAX_PASSCODES);
}

std::string CZQCMDPasscodes::GetPasscode(int n) const {
  if (n < 1 || n > MAX_PASSCODES) {
    ZQVERIFY_FAILED();
    return std::string();
  }
  const uint8_t* entry = m_image + (n - 1) * ENTRY_SIZE;
  // A length from the panel never reads past the entry's five digit bytes.
  if (entry[0] > MAX_PASSCODE) throw CZQError(ZQERR_CLASS_DATA, this, TooLong(n));
  std::string code;
  // The length byte is what tells a final digit 0 from padding: 0x39 reads as "1230" with length 4
  // but as "123" with length 3.
  for (int k = 0; k < entry[0]; ++k) code += static_cast<char>('0' + ((entry[1 + k / 4] >> ((k % 4) * 2)) & 3));
  return code;
}

void CZQCMDPasscodes::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  ZQASSERT(m_nProductType == 0);
  if (!IsValid())
    throw CZQError(ZQERR_CLASS_DATA, this, ZQFormat("Cannot ExtractData() from \"%s\"\n\nData is not valid!", GetName().c_str()));
  std::string codes[MAX_PASSCODES];
  // A length above 20 throws here, while the row is still unopened.
  for (int n = 1; n <= MAX_PASSCODES; ++n) codes[n - 1] = GetPasscode(n);

  CSetDisplayConfig set;
  if (!set.OpenCPU(m_nJobID, m_nVersionNo, static_cast<uint8_t>(m_nCPUNo + kDisplayCPUOffset)))
    throw CZQError(ZQERR_NO_JOB_RECORDS, this, "");
  set.Edit();
  for (int n = 0; n < MAX_PASSCODES; ++n) set.*kColumns[n] = codes[n];
  set.Update();
  set.Close();
}

void CZQCMDPasscodes::Dump(CZQDumpFile& dc) const {
  if (!IsValid()) {
    dc << "// " << GetName() << "\n <invalid>\n";
    return;
  }
  dc << "CFGDFLT PASSCODE gCMDPasscodesDflt[ MAX_ACCESS_LEVEL - 1 ]\n";
  dc << " ={\n";
  const int entries = m_nEntries < MAX_PASSCODES ? m_nEntries : MAX_PASSCODES;
  for (int i = 0; i < entries; ++i) {
    const uint8_t* entry = m_image + i * ENTRY_SIZE;
    dc << "  { " << ZQFormat("%d, {", entry[0]);
    // Prints the five packed bytes as they are, the unused ones included, so the digits have to be
    // unpacked by hand.
    for (int k = 0; k < ENTRY_SIZE - 1; ++k)
      dc << ZQFormat("  0x%02X", entry[1 + k]) << (k + 1 < ENTRY_SIZE - 1 ? "," : " } }");
    if (i + 1 < entries) dc << ",";
    dc << "\n";
  }
  dc << "  };\n";
}
