// [ProvingCtrl]: proving groups of a job version, each proving one output;
// a new group takes the first free number, deleting one renumbers the later
// groups and every row that names them.
#pragma once

#include <cstdint>

#include "database/recordsets/ZQRecordset.h"

class CSetProvingCtrl : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetProvingCtrl)
public:
  explicit CSetProvingCtrl(CZQDatabase* pDatabase = nullptr);

  // Adds a group for the output with the first free number; CZQError ZQERR_MAX_PROVING_CIRCUITS when
  // every number below the product's limit is taken. Returns the number.
  int16_t AddNewProvingGrp(int16_t optCkt);
  void AddProvingGrp(int16_t provingGrp, int16_t optCkt);
  // CZQError ZQERR_SYSTEM_PROVING_LIMIT when the version's highest group has reached the limit of
  // the product and system type; else true.
  static bool CheckMaxGroups(int16_t jobID, int16_t versionNo, int productType, int systemType,
                             CZQDatabase* pDatabase = nullptr);
  // Deletes a group (negative: the current row's) and renumbers.
  void DeleteProvingGrp(int16_t provingGrp);

  void Delete() override { CZQRecordset::Delete(); }
  std::string GetDefaultSQL() const override { return "[ProvingCtrl]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_ProvingGrp = 0;
  int16_t m_OptCkt = 0;
};
