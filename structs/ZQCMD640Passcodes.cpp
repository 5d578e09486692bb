/*
 * Converts three decimal passcodes between text columns of [DisplayConfig] and fixed 12-byte
 * entries, each a digit count followed by one byte per digit. The build reads the version's first
 * display row, while extraction writes to the row of its own CPUNo + 8. GetPasscode is the one
 * decoder: ExtractData calls it for each entry, and it can also be called alone on a filled image.
 * Extraction edits a row and does not add one, so the row must exist beforehand.
 */
#include "structs/ZQCMD640Passcodes.h"

#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetDisplayConfig.h"

ZQ_IMPLEMENT_SERIAL(CZQCMD640Passcodes, CZQCPUStruct, CZQStruct::SCHEMA)

namespace {
constexpr int kDisplayCPUOffset = 8;

using PasscodeMember = std::string CSetDisplayConfig::*;
constexpr PasscodeMember kColumns[CZQCMD640Passcodes::MAX_PASSCODES] = {
    &CSetDisplayConfig::m_PassCode1, &CSetDisplayConfig::m_PassCode2, &CSetDisplayConfig::m_PassCode3};
}  // namespace

CZQCMD640Passcodes::CZQCMD640Passcodes(int16_t jobId, int16_t versionNo, uint8_t cpuNo)
    : CZQCPUStruct(jobId, versionNo, 1, NO_FIRMWARE, NO_SYSTEM) {
  m_nCPUNo = cpuNo;
}

void CZQCMD640Passcodes::BuildData() {
  BeginBuild();
  // The digit loop below writes just as many bytes as the passcode has digits; clearing first
  // keeps the rest of each entry zero when a shorter code replaces a longer one.
  std::memset(m_image, 0, sizeof m_image);

  // The first display row of the version, the lowest CPU first.
  CSetDisplayConfig set;
  if (!set.OpenVersion(m_nJobID, m_nVersionNo, "CPUNo")) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "");
  for (int n = 1; n <= MAX_PASSCODES; ++n) {
    const std::string& code = set.*kColumns[n - 1];
    // Counted in characters: a character that is no digit gets the message
    // about the characters allowed, whatever its bytes.
    const int digits = static_cast<int>(ZQCharCount(code));
    // An empty column is refused too, since 0 is below the minimum of 4: the table can't be built
    // with a passcode left out.
    if (digits < MIN_DIGITS || digits > MAX_DIGITS)
      throw CZQError(ZQERR_CLASS_DATA, this,
                     ZQFormat("[DisplayConfig] Passcode%d must have %d to %d digits", n, MIN_DIGITS, MAX_DIGITS));
    for (char c : code)
      if (c < '0' || c > '9')
        throw CZQError(ZQERR_CLASS_DATA, this, ZQFormat("[DisplayConfig] Passcode%d chars must be '0' - '9'", n));
    // Passcode 2 starts at byte 12: its count is in bytes 12 and 13, its digits from byte 14 on.
    // "1234" gives a count of 4, the bytes 1, 2, 3, 4 and six zeros.
    uint8_t* entry = m_image + (n - 1) * ENTRY_SIZE;
    PutWord(entry, static_cast<uint16_t>(digits));
    // By now each character is a one-byte digit, so the character count equals the string's size
    // and code[k] stays in range.
    for (int k = 0; k < digits; ++k) entry[2 + k] = static_cast<uint8_t>(code[k] - DIGIT_OFFSET);
  }
  EndBuild(MAX_PASSCODES);
}

// Numbers start at 1, and a number outside 1 to 3 gives an empty string after the failed check. A
// count of 0 gives an empty string as well.
std::string CZQCMD640Passcodes::GetPasscode(int n) const {
  if (n < 1 || n > MAX_PASSCODES) {
    ZQVERIFY_FAILED();
    return std::string();
  }
  const uint8_t* entry = m_image + (n - 1) * ENTRY_SIZE;
  const int digits = GetWord(entry);
  // A count from the panel never reads past the entry's ten digit bytes.
  if (digits > MAX_DIGITS)
    throw CZQError(ZQERR_CLASS_DATA, this, ZQFormat("[DisplayConfig] Passcode%d must have %d to %d digits", n, MIN_DIGITS, MAX_DIGITS));
  std::string code;
  for (int k = 0; k < digits; ++k) code += static_cast<char>(entry[2 + k] + DIGIT_OFFSET);
  return code;
}

void CZQCMD640Passcodes::ExtractData() {
  BeginExtract();
  std::string codes[MAX_PASSCODES];
  // Decoding the three entries before the row is opened means that a bad count throws with the row
  // unchanged.
  for (int n = 1; n <= MAX_PASSCODES; ++n) codes[n - 1] = GetPasscode(n);

  CSetDisplayConfig set;
  if (!set.OpenCPU(m_nJobID, m_nVersionNo, static_cast<uint8_t>(m_nCPUNo + kDisplayCPUOffset)))
    throw CZQError(ZQERR_NO_JOB_RECORDS, this, "");
  set.Edit();
  for (int n = 0; n < MAX_PASSCODES; ++n) set.*kColumns[n] = codes[n];
  set.Update();
  set.Close();
}

void CZQCMD640Passcodes::Dump(CZQDumpFile& dc) const {
  if (!IsValid()) {
    dc << "// " << GetName() << "\n <invalid>\n";
    return;
  }
  dc << "CFGDFLT PASSCODE_640 gCMD640PasscodesDflt[ MAX_ACCESS_LEVEL - 1 ]\n";
  dc << " ={\n";
  const int entries = m_nEntries < MAX_PASSCODES ? m_nEntries : MAX_PASSCODES;
  for (int i = 0; i < entries; ++i) {
    const uint8_t* entry = m_image + i * ENTRY_SIZE;
    uint16_t digits;  // as it stands in the image
    std::memcpy(&digits, entry, sizeof digits);
    dc << "  { " << ZQFormat("%d, {", digits);
    // The ten digit bytes are printed whatever the count, and as stored: a 7 shows as 0x07, not as
    // its character code 0x37.
    for (int k = 0; k < MAX_DIGITS; ++k) dc << ZQFormat("  0x%02X", entry[2 + k]) << (k + 1 < MAX_DIGITS ? "," : " } }");
    if (i + 1 < entries) dc << ",";
    dc << "\n";
  }
  dc << "  };\n";
}
