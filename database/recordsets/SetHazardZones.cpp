/*
 * Adds, changes and deletes the hazard zones of one job version and tells which products and jobs
 * have them. The edits take job and version from the set's filter keys, which must be set
 * beforehand. A new or found row is filled through the members between AddNew or Edit and Update,
 * and DoFieldExchange ties those members to the columns.
 */
#include "database/recordsets/SetHazardZones.h"

#include <cstdio>

#include "database/recordsets/SetJob.h"
#include "database/recordsets/SetVisitor.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "database/recordsets/ZQShownGate.h"
#include "core/ZQStrings.h"

CSetHazardZones::CSetHazardZones(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

bool CSetHazardZones::IsPartOfProduct(int productType) { return productType < 4 || productType > 6; }

bool CSetHazardZones::IsPartOfJob(int16_t jobID, CZQDatabase* pDatabase) {
  CSetJob job(pDatabase);
  // The && keeps GetProduct from being asked when no job row was found.
  return job.OpenVersion(jobID, ZQ_NO_VERSION) && IsPartOfProduct(job.GetProduct());
}

void CSetHazardZones::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[ZoneNo]", m_ZoneNo);
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Byte(pFX, "[Type]", m_Type);
  DFX_Byte(pFX, "[CrossZoneType]", m_CrossZoneType);
  DFX_Byte(pFX, "[AbortType]", m_AbortType);
  DFX_Short(pFX, "[Delay]", m_Delay);
  DFX_Short(pFX, "[SoakDelay]", m_SoakDelay);
  DFX_Short(pFX, "[ManReleaseDelay]", m_ManReleaseDelay);
  DFX_Bool(pFX, "[ManOverAbort]", m_ManOverAbort);
}

int16_t CSetHazardZones::AddZone(const std::string& tag, uint8_t type, uint8_t crossZoneType, uint8_t abortType,
                                 int16_t delay, int16_t soakDelay, int16_t manReleaseDelay, bool manOverAbort) {
  theApp.Trace("CSetHazardZones::AddZone  Tag %s", tag.c_str());
  ZQASSERT_KEYS(*this);
  // With no zones the highest number is -1, so the first zone gets 0. Zones 0, 1 and 4 give 5:
  // gaps stay, but the number of a deleted highest zone is given again.
  const auto zoneNo = static_cast<int16_t>(GetMaxZoneNo() + 1);
  ZQEnsureOpen(*this);
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_ZoneNo = zoneNo;
  if (tag.empty()) {
    char text[32];
    // The number goes in as stored, so the first zone reads "Hazard Zone 0".
    std::snprintf(text, sizeof text, "Hazard Zone %i", zoneNo);
    m_Tag = text;
  } else {
    m_Tag = tag;
  }
  m_Type = type;
  m_CrossZoneType = crossZoneType;
  m_AbortType = abortType;
  m_Delay = delay;
  m_SoakDelay = soakDelay;
  m_ManReleaseDelay = manReleaseDelay;
  m_ManOverAbort = manOverAbort;
  Update();
  return zoneNo;
}

int16_t CSetHazardZones::GetMaxZoneNo() {
  // A second set does the search, so the current row of this one stays where it is.
  CSetHazardZones zones(GetZQDatabase());
  // Descending order puts the highest number in the first row, the one row that is read.
  if (!zones.OpenVersion(m_nFilterJobID, m_nFilterVersionNo, "ZoneNo DESC")) return -1;
  return zones.m_ZoneNo;
}

void CSetHazardZones::ChangeZone(int16_t zoneNo, const std::string& tag, uint8_t type, uint8_t crossZoneType,
                                 uint8_t abortType, int16_t delay, int16_t soakDelay, int16_t manReleaseDelay,
                                 bool manOverAbort) {
  theApp.Trace("CSetHazardZones::ChangeZone: ZoneNo %i", zoneNo);
  ZQASSERT_KEYS(*this);
  // The search also makes the zone the current row, which Edit needs; an unknown number throws
  // before anything is changed.
  if (!FindFirstInt("ZoneNo", zoneNo)) throw CZQShownGate::Refusal(ZQFormat("Hazard zone %i", zoneNo));
  Edit();
  // An empty tag is stored as it is; the default name is given in AddZone alone.
  m_Tag = tag;
  m_Type = type;
  m_CrossZoneType = crossZoneType;
  m_AbortType = abortType;
  m_Delay = delay;
  m_SoakDelay = soakDelay;
  m_ManReleaseDelay = manReleaseDelay;
  m_ManOverAbort = manOverAbort;
  Update();
}

void CSetHazardZones::DeleteZone(int16_t zoneNo) {
  theApp.Trace("CSetHazardZones::DeleteZone: ZoneNo %i\n", zoneNo);
  ZQASSERT_KEYS(*this);
  if (!FindFirstInt("ZoneNo", zoneNo)) throw CZQShownGate::Refusal(ZQFormat("Hazard zone %i", zoneNo));
  // The row's members are not used after this: the clean-up below takes job and version from the
  // filter and the number from the argument.
  Delete();
  // The zone's member circuits go with it.
  CZQReferenceMap::Get().DeleteNumber(ZQDb(GetZQDatabase()),
                                      {"HazardZones", "ZoneNo", m_nFilterJobID, m_nFilterVersionNo, {}, zoneNo},
                                      "CSetHazardZones::DeleteZone");
}

void CSetHazardZones::Accept(CSetVisitor& visitor) {
  theApp.Trace("CSetHazardZones::Accept\n");
  visitor.VisitHazardZone(*this);
}
