// The time intervals of a job version ([Intervals]): holidays and times of
// day, numbered 0, 1, 2 ... without gaps; -1 in a time field means any value.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetIntervals : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetIntervals)
public:
  explicit CSetIntervals(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[Intervals]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  // Adds an interval of the type with the next number; CZQError ZQERR_MAX_INTERVALS when the
  // product allows no more intervals.
  int16_t AddInterval(uint8_t type);
  // Deletes an interval and numbers the later ones (and what refers to them)
  // one lower; an interval that is not there (another program deleted it) is
  // refused with ZQERR_CHANGED_ELSEWHERE.
  static void DeleteInterval(int16_t jobID, int16_t versionNo, int16_t intervalNo, CZQDatabase* pDatabase = nullptr);
  // Opens the intervals of one type of a job version.
  bool OpenType(int16_t jobID, int16_t versionNo, uint8_t type);

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_IntervalNo = 0;
  uint8_t m_Type = 0;
  int16_t m_StartMin = 0;
  int16_t m_StartHr = 0;
  int16_t m_StartDay = 0;
  int16_t m_StartMon = 0;
  int16_t m_StartYr = 0;
  int16_t m_StartDow = 0;
  int16_t m_EndMin = 0;
  int16_t m_EndHr = 0;
  int16_t m_EndDay = 0;
  int16_t m_EndMon = 0;
  int16_t m_EndYr = 0;
  int16_t m_EndDow = 0;
};
