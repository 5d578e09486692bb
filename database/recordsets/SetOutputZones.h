// [OutputZones]: output zones of a job version, numbered from 0; deleting one
// renumbers the later zones and every correlation that names them.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetOutputZones : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetOutputZones)
public:
  explicit CSetOutputZones(CZQDatabase* pDatabase = nullptr);

  // Adds a zone with the next number; CZQError ZQERR_MAX_CIRCUITS when that number reaches
  // the product's limit. Returns the number.
  int16_t AddCircuit(int16_t devAddr, uint8_t processType, bool silenceable, bool auxReset,
                     const std::string& tag = std::string());
  // CZQError ZQERR_SYSTEM_CIRCUIT_LIMIT when the version's highest zone has reached the limit of the
  // product and system type; else true.
  static bool CheckMaxCircuits(int16_t jobID, int16_t versionNo, int productType, int systemType,
                               CZQDatabase* pDatabase = nullptr);
  void DeleteThisCircuit();
  // Deletes the zone with its correlations and renumbers the later zones; a
  // zone that is not there (another program deleted it) is refused with
  // ZQERR_CHANGED_ELSEWHERE.
  static void DeleteCircuit(int16_t jobID, int16_t versionNo, int16_t cktNo, CZQDatabase* pDatabase = nullptr);

  void Accept(CSetVisitor& visitor) override;

  void Delete() override { CZQRecordset::Delete(); }
  std::string GetDefaultSQL() const override { return "[OutputZones]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_CktNo = 0;
  int16_t m_DevAddr = 0;
  uint8_t m_ProcessType = 0;
  bool m_Silenceable = false;
  std::string m_Tag;
  bool m_AuxReset = false;
};
