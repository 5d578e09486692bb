// The CPUs (panel nodes) of a job version ([CPUConfig]). CPU 0 is the master
// CPU; CPU types on the internal bus take 1 to 30, those on the external bus 33
// to 63.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/recordsets/ZQRecordset.h"

class CSetCPUConfig : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetCPUConfig)
public:
  explicit CSetCPUConfig(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[CPUConfig]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  // Adds a CPU of the type with the first free number of its range (the set
  // is open on the job version); returns the number.
  uint8_t AddCPU(uint8_t cpuType, const char* tag = nullptr);
  // The first free CPU number of the type in the set's job version: 0 for
  // the master CPU type, else the first of 1 to 30 (internal bus) or 33 to
  // 63 (external bus) that is not taken (IsCPUNoTaken); CZQError
  // ZQERR_MAX_NODES when the range is full.
  uint8_t GetNextCPU(uint8_t cpuType);
  // Whether a CPU of the version has the number, or a row of the version
  // names it as its CPU: the rows of a display without a CPU row of its own
  // (the main display that the fire CPU drives, CPU 8) take its number as
  // much as a CPU does. The application's database when none is given.
  static bool IsCPUNoTaken(CZQDatabase* pDatabase, int16_t jobID, int16_t versionNo, int cpuNo);
  // The numbers 1 to 7 (external bus: 33 to 62) that no row of the open set
  // uses and no other row of its version takes (IsCPUNoTaken), rising;
  // returns their count.
  int GetFreeCPUs(std::vector<uint16_t>& cpus, bool externalBus);
  // Deletes the CPU of the current row (the set is open on that CPU) with its
  // display frames and display, loops, unused LED groups and messages.
  void DeleteCPU();
  // Gives the CPU of the current row a new number, and every row of the
  // version that belongs to the CPU with it. A number in use is refused
  // (CZQError ZQERR_DATABASE, engine error 3022) and nothing changes.
  void ChangeCPUNo(uint8_t newCPUNo);
  // The number of CPUs of a type in a job version (0 when none).
  int GetCPUTypeCount(int16_t jobID, int16_t versionNo, uint8_t cpuType);
  // The number of annunciator CPUs of a job version: types 17 and 18 for
  // product type 1, 16, 19 and 20 for product types 2 to 6.
  int GetAnnunCount(int16_t jobID, int16_t versionNo, uint8_t productType);
  // The number of annunciator CPUs of one kind: type 16 alone, or types 19
  // and 20 with a CPU number below 8 (17 and 18 for product type 1).
  int GetAnnunTypeCount(int16_t jobID, int16_t versionNo, uint8_t productType, uint8_t cpuType);
  // CZQError ZQERR_SYSTEM_ANNUNCIATOR_LIMIT (ZQERR_SYSTEM_LED_ANNUNCIATOR_LIMIT) when the version has
  // more CPUs of type 1 (16) than the product and system type allow; a limit the product does not have is no limit.
  static bool CheckCPULimits(int16_t jobID, int16_t versionNo, uint8_t productType, uint8_t systemType,
                             CZQDatabase* pDatabase = nullptr);

private:
  // Opens this set on the version with an extra filter and counts its rows.
  int CountRows(int16_t jobID, int16_t versionNo, const std::string& sort, const std::string& filter);

public:

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  uint8_t m_CPUNo = 0;
  uint8_t m_CPUType = 0;
  bool m_Printer = false;
  bool m_ReportFF = false;
  std::string m_Tag;
  bool m_ManEnableMenu = false;
  bool m_IncrLampTest = false;
  uint8_t m_Language = 0;
};
