// [DisplayConfig]: the display settings of each display CPU of a job version
// (time format, passcodes, system messages, access levels), and its join
// with the time formats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetDisplayConfig : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetDisplayConfig)
public:
  explicit CSetDisplayConfig(CZQDatabase* pDatabase = nullptr);

  // The highest access level a display command can ask for: the panel's
  // tables hold 0 to 4 (4 is also what a command without a level gets).
  static constexpr uint8_t kMaxAccessLevel = 4;

  // The two messages of a display and the characters the panel's table of
  // each holds: lines of 20 characters, three for every message but the
  // ZQ-640's system-normal text, which has one line.
  enum class EMessage { SysNormal, AfterHours };
  static constexpr size_t kMessageLineChars = 20;
  static constexpr int kMaxMessageLines = 3;
  static int MessageLines(int productType, EMessage message);
  static size_t MessageChars(int productType, EMessage message) {
    return kMessageLineChars * static_cast<size_t>(MessageLines(productType, message));
  }

  // Deletes the settings row of a display CPU (255: the current row) and
  // empties the CPU's four display lists.
  void DeleteDisplay(uint8_t cpuNo);

  void Delete() override { CZQRecordset::Delete(); }
  std::string GetDefaultSQL() const override { return "[DisplayConfig]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  uint8_t m_CPUNo = 0;
  uint8_t m_TimeFmt = 0;
  std::string m_PassCode1;
  std::string m_PassCode2;
  std::string m_PassCode3;
  std::string m_SysNormalMsg;
  std::string m_AfterHrsMsg;
  uint8_t m_ALReports = 0;
  uint8_t m_ALAuxBypass = 0;
  uint8_t m_ALDevBypass = 0;
  uint8_t m_ALLoopBypass = 0;
  uint8_t m_ALWalkTest = 0;
  uint8_t m_ALSetAfterHrs = 0;
  uint8_t m_ALSetTimeDate = 0;
  uint8_t m_ALClrEventLog = 0;
  uint8_t m_ALClrVerifCnt = 0;
  uint8_t m_ALAutoProgram = 0;
  std::string m_Tag;
  uint8_t m_ALManualEnable = 0;
  uint8_t m_ALDaylightAndClock = 0;
  uint8_t m_ALDiallerConfig = 0;
  uint8_t m_ALDiallerTest = 0;
  uint8_t m_ALGroupBypass = 0;
  uint8_t m_ALPanelConfig = 0;
};

// [DisplayConfig] with the example and format text of each row's time format.
class CSetDisplayConfigSYS : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetDisplayConfigSYS)
public:
  explicit CSetDisplayConfigSYS(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[DisplayConfig],[SYSTimeFormats]"; }
  std::string GetJoinSQL() const override { return "DisplayConfig.TimeFmt = SYSTimeFormats.TimeFmt"; }
  std::string GetTableName() const override { return "DisplayConfig"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  uint8_t m_CPUNo = 0;
  uint8_t m_DisplayConfigTimeFmt = 0;
  std::string m_PassCode1;
  std::string m_PassCode2;
  std::string m_PassCode3;
  std::string m_SysNormalMsg;
  std::string m_AfterHrsMsg;
  uint8_t m_ALReports = 0;
  uint8_t m_ALAuxBypass = 0;
  uint8_t m_ALDevBypass = 0;
  uint8_t m_ALLoopBypass = 0;
  uint8_t m_ALWalkTest = 0;
  uint8_t m_ALSetAfterHrs = 0;
  uint8_t m_ALSetTimeDate = 0;
  uint8_t m_ALClrEventLog = 0;
  uint8_t m_ALClrVerifCnt = 0;
  uint8_t m_ALAutoProgram = 0;
  std::string m_Tag;
  std::string m_Example;
  uint8_t m_SYSTimeFormatsTimeFmt = 0;
  std::string m_FmtString;
  uint8_t m_ALManualEnable = 0;
};
