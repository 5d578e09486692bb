// [JobVersions]: one row per version of a job. Every job table is keyed by a
// version of this table (JobID, VersionNo) and goes with it when it is
// deleted. VersionGUID exists from database version 131 revision 21 on; the
// set binds 8 columns then and 7 before.
#pragma once

#include <cstdint>
#include <string>

#include "core/ZQGUID.h"
#include "database/recordsets/ZQRecordset.h"

// Version types.
enum : uint8_t { kZQVersionUser = 0, kZQVersionFromPanel = 1, kZQVersionScratch = 2 };

class CSetJobVersion : public CZQRecordset {
public:
  explicit CSetJobVersion(CZQDatabase* pDatabase = nullptr);
  ~CSetJobVersion() override;

  // The characters [Description] holds.
  static constexpr int kDescriptionChars = 255;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  CDaoDateTime m_CreationDate;
  std::string m_Description;
  uint8_t m_Type = 0;
  uint8_t m_Status = 0;  // 1 once sent to a panel (it then has a VersionGUID)
  std::string m_ChangedBy;
  std::string m_VersionGUID;  // database text form; bound only with GUID columns

  // The number of bound columns (7 or 8), fixed at construction.
  int GetBoundColumnCount() const { return m_nFields; }

  // The VersionGUID of the current row: the null GUID without GUID columns
  // or when the column holds no GUID text.
  CZQGUID GetVersionGUID();
  // Writes VersionGUID into the edit buffer; without GUID columns only traced.
  void SetVersGUID(const CZQGUID& guid);

  // Walks the version of the current row through a record-set visitor
  // (SetVisitor.h); defined with the walk in SetJobVersionAccept.cpp.
  void Accept(CSetVisitor& visitor) override;

  // Deletes the version of the current row with every row of it.
  void DeleteJobVersion();
  void Delete() override { CZQRecordset::Delete(); }

  std::string GetDefaultSQL() const override { return "[JobVersions]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;
  ZQ_DECLARE_RECORDSET(CSetJobVersion)

private:
  int m_nFields = 7;
};

// The GUID of a GUID column's text: the database form, or (as older copies
// wrote the null GUID) the braced form without the "guid" wrapper; anything
// else, and the empty text, is the null GUID (traced when not empty).
CZQGUID ZQParseGUIDColumn(const std::string& text, const char* where);
