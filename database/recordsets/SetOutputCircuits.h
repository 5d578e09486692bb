// The output circuits of a job version ([OutputCircuits]), numbered 0, 1, 2 ...
// without gaps.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetOutputCircuits : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetOutputCircuits)
public:
  explicit CSetOutputCircuits(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[OutputCircuits]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  // Adds an output circuit to the set's job version with the next circuit
  // number and returns it; CZQError ZQERR_MAX_CIRCUITS at the product's output-circuit limit.
  int16_t AddCircuit(uint8_t loopNo, int16_t devAddr, int16_t devType, uint8_t processType, uint8_t devOptions,
                     int16_t primDevAddr, bool silenceable, bool nonCoded, bool auxReset, const char* tag,
                     int16_t delay, bool classA, bool ledOff);
  // Deletes an output circuit and numbers the later circuits (and every row
  // that names them) one lower; what names the deleted circuit goes with it.
  static void DeleteCircuit(int16_t jobID, int16_t versionNo, int16_t cktNo, CZQDatabase* pDatabase = nullptr);
  // The same for the circuit of the current row.
  void DeleteThisCircuit();
  // CZQError ZQERR_SYSTEM_CIRCUIT_LIMIT when the version's highest circuit number reaches the
  // output-circuit limit of the product and system type.
  static bool CheckMaxCircuits(int16_t jobID, int16_t versionNo, uint8_t productType, uint8_t systemType,
                               CZQDatabase* pDatabase = nullptr);


  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_CktNo = 0;
  uint8_t m_LoopNo = 0;
  int16_t m_DevAddr = 0;
  int16_t m_DevType = 0;
  uint8_t m_ProcessType = 0;
  bool m_Silenceable = false;
  std::string m_Tag;
  bool m_NonCoded = false;
  bool m_AuxReset = false;
  int16_t m_Delay = 0;
  bool m_ClassA = false;
  bool m_LEDOff = false;
  int16_t m_PrimDevAddr = 0;
  uint8_t m_DevOptions = 0;
};
