// [HazardZones]: hazard zones of a job version, numbered from 0 and not
// renumbered when one is deleted.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetHazardZones : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetHazardZones)
public:
  explicit CSetHazardZones(CZQDatabase* pDatabase = nullptr);

  // Whether the jobs of a product have hazard zones: not those of product
  // types 4 to 6, whose views show none and whose panels' tables cannot
  // carry a zone's settings (their builds send no hazard zone).
  static bool IsPartOfProduct(int productType);
  // The same for the product of job `jobID` (a job without row: false).
  static bool IsPartOfJob(int16_t jobID, CZQDatabase* pDatabase = nullptr);

  // Adds a zone with the next number; an empty tag becomes "Hazard Zone n".
  int16_t AddZone(const std::string& tag, uint8_t type, uint8_t crossZoneType, uint8_t abortType, int16_t delay,
                  int16_t soakDelay, int16_t manReleaseDelay, bool manOverAbort);
  // The highest ZoneNo of the set's version, -1 when there is none.
  int16_t GetMaxZoneNo();
  // Stores the values (the tag unchanged) in the zone.
  void ChangeZone(int16_t zoneNo, const std::string& tag, uint8_t type, uint8_t crossZoneType, uint8_t abortType,
                  int16_t delay, int16_t soakDelay, int16_t manReleaseDelay, bool manOverAbort);
  // Deletes the zone with its member circuits.
  void DeleteZone(int16_t zoneNo);

  void Accept(CSetVisitor& visitor) override;

  std::string GetDefaultSQL() const override { return "[HazardZones]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_ZoneNo = 0;
  std::string m_Tag;
  uint8_t m_Type = 0;
  uint8_t m_CrossZoneType = 0;
  uint8_t m_AbortType = 0;
  int16_t m_Delay = 0;
  int16_t m_SoakDelay = 0;
  int16_t m_ManReleaseDelay = 0;
  bool m_ManOverAbort = false;
};
