// The loops of a job version ([LoopConfig]), numbered 0, 1, 2 ... over the
// whole version without gaps.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetLoopConfig : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetLoopConfig)
public:
  explicit CSetLoopConfig(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[LoopConfig]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  // Adds the next loop of the set's job version (highest LoopNo + 1) on a
  // CPU; CZQError ZQERR_MAX_LOOPS when the product allows no more loops.
  uint8_t AddLoop(uint8_t loopType, uint8_t cpuNo);
  // CZQError ZQERR_SYSTEM_LOOP_LIMIT when the version's highest loop number reaches the loop
  // limit of the product and system type.
  static bool CheckMaxLoops(int16_t jobID, int16_t versionNo, uint8_t productType, uint8_t systemType,
                            CZQDatabase* pDatabase = nullptr);
  // Deletes a loop with its circuits and adders, and numbers the later loops
  // (and every row that names them) one lower.
  static void DeleteLoop(int16_t jobID, int16_t versionNo, uint8_t loopNo, CZQDatabase* pDatabase = nullptr);
  // The same for the loop of the current row.
  void DeleteThisLoop();
  // Lets the visitor visit the loop of the current row.
  void Accept(CSetVisitor& visitor) override;


  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  uint8_t m_LoopNo = 0;
  uint8_t m_LoopType = 0;
  uint8_t m_CPUNo = 0;
  int16_t m_APStartAddr = 0;
};
