// The database's version history [SYSDBVersion]: one row per version step.
// The database version is the highest VersionNo and, among its rows, the
// highest IncrVersion (CZQDatabase::GetDbVersion).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

// All five columns.
class CSetSYSDBVersion : public CZQRecordset {
public:
  explicit CSetSYSDBVersion(CZQDatabase* pDatabase = nullptr);
  ~CSetSYSDBVersion() override;

  int32_t m_VersionNo = 0;
  std::string m_By;
  CDaoDateTime m_Date;
  std::string m_Description;
  int16_t m_IncrVersion = 0;

  std::string GetDefaultSQL() const override { return "[SYSDBVersion]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;
  ZQ_DECLARE_RECORDSET(CSetSYSDBVersion)
};

// VersionNo only.
class CSetSYSDBVersion1 : public CZQRecordset {
public:
  explicit CSetSYSDBVersion1(CZQDatabase* pDatabase = nullptr);
  ~CSetSYSDBVersion1() override;

  int32_t m_VersionNo = 0;

  std::string GetDefaultSQL() const override { return "[SYSDBVersion]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;
  ZQ_DECLARE_RECORDSET(CSetSYSDBVersion1)
};
