// [HazardIptCkts] and [HazardOptCkts]: the input and output circuits of the
// hazard zones, each with its role in the zone (CorrType).
#pragma once

#include <cstdint>

#include "database/recordsets/ZQRecordset.h"

class CSetHazIptCkts : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetHazIptCkts)
public:
  explicit CSetHazIptCkts(CZQDatabase* pDatabase = nullptr);

  // False without change when (zone, circuit, CorrType) exists.
  bool AddCkt(int16_t zoneNo, int16_t cktNo, uint8_t corrType);
  // Deletes the first row of the zone and circuit, whatever its CorrType.
  void DeleteCkt(int16_t zoneNo, int16_t cktNo);

  std::string GetDefaultSQL() const override { return "[HazardIptCkts]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_ZoneNo = 0;
  int16_t m_CktNo = 0;
  uint8_t m_CorrType = 0;
};

class CSetHazOptCkts : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetHazOptCkts)
public:
  explicit CSetHazOptCkts(CZQDatabase* pDatabase = nullptr);

  bool AddCkt(int16_t zoneNo, int16_t cktNo, uint8_t corrType);
  void DeleteCkt(int16_t zoneNo, int16_t cktNo);
  // The zone of the first row of the circuit, -1 when it is in no zone.
  int CktIsCorred(int16_t cktNo);

  std::string GetDefaultSQL() const override { return "[HazardOptCkts]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_ZoneNo = 0;
  int16_t m_CktNo = 0;
  uint8_t m_CorrType = 0;
};
