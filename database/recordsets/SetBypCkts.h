// [BypIptCkts] and [BypOptCkts]: the input and output circuits of the bypass
// groups.
#pragma once

#include <cstdint>

#include "database/recordsets/ZQRecordset.h"

// The templates AddMember and DeleteMember reach the members by name, so both classes must keep
// the same names for keys, group and circuit.
class CSetBypIptCkts : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetBypIptCkts)
public:
  explicit CSetBypIptCkts(CZQDatabase* pDatabase = nullptr);

  // False without change when the pair exists.
  bool AddCkt(int16_t bypGrpNo, int16_t cktNo);
  // Throws a refusal when the pair does not exist.
  void DeleteCkt(int16_t bypGrpNo, int16_t cktNo);

  std::string GetDefaultSQL() const override { return "[BypIptCkts]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  // These mirror the current row through DoFieldExchange; AddCkt overwrites them when it adds one.
  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_BypGrpNo = 0;
  int16_t m_CktNo = 0;
};

class CSetBypOptCkts : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetBypOptCkts)
public:
  explicit CSetBypOptCkts(CZQDatabase* pDatabase = nullptr);

  // Returns false, as for input circuits, when the pair exists already.
  bool AddCkt(int16_t bypGrpNo, int16_t cktNo);
  void DeleteCkt(int16_t bypGrpNo, int16_t cktNo);

  std::string GetDefaultSQL() const override { return "[BypOptCkts]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_BypGrpNo = 0;
  int16_t m_CktNo = 0;
};
