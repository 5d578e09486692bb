// [OptZnCorrs]: an output circuit belongs to an output zone. An output belongs
// either to output zones or to inputs and statuses, never to both, and the
// points of a multi-point device join and leave a zone together.
#pragma once

#include <cstdint>

#include "database/recordsets/ZQRecordset.h"

class CSetOptZnCorrs : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetOptZnCorrs)
public:
  explicit CSetOptZnCorrs(CZQDatabase* pDatabase = nullptr);

  // Adds the output (all points of a 2307 or 2316 device) to the zone; false
  // when the output is not a circuit of the set's version, the pair exists,
  // or the output is refused by IsOutputCorrelated.
  bool AddCorrelation(int16_t optCkt, int16_t optZnCkt);
  // Removes the pair, and for a 2307 or 2316 device the pairs of its further
  // points.
  void DeleteCorr(int16_t optCkt, int16_t optZnCkt);
  // True (after showing why) when the output, or one of its sub devices, is
  // correlated to an input or a system status.
  bool IsOutputCorrelated(int16_t optCkt);

  std::string GetDefaultSQL() const override { return "[OptZnCorrs]"; }
  std::string GetTableName() const override { return "OptZnCorrs"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_OptCkt = 0;
  int16_t m_OptZnCkt = 0;

  // Device types of multi-point outputs and the number of points they span.
  static int GetPointCount(int devType);
};
