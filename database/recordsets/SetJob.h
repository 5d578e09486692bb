// [Jobs]: one row per job, read and written by column name. Jobs 0 to 4 are
// the sample jobs (job 0 the scratch job of modify mode); JobID -1 is the
// template job. Brand and ProductType exist from database version 122 on,
// JobGUID from version 131 revision 21 on.
#pragma once

#include <cstdint>
#include <string>

#include "core/ZQGUID.h"
#include "database/recordsets/ZQRecordset.h"

class CSetJob : public CZQRecordset {
public:
  explicit CSetJob(CZQDatabase* pDatabase = nullptr);
  ~CSetJob() override;

  // An empty SQL text opens "SELECT * FROM [Jobs]".
  void Open(int nOpenType = AFX_DAO_USE_DEFAULT_TYPE, const std::string& sql = std::string(),
            int nOptions = 0) override;
  using CZQRecordset::Open;

  // ---- the current row ----
  // JobID; an engine error is traced and gives 0.
  int16_t GetJobID();
  // Description; an engine error is traced and gives the empty text.
  std::string GetDescription();
  // ProductType (0 before database version 122); an engine error is traced
  // and thrown as CZQError ZQERR_DATABASE.
  uint8_t GetProduct();
  // Brand (0 before database version 122); errors as GetProduct.
  int16_t GetBrand();
  // JobGUID: the null GUID without GUID columns or when the column holds no
  // GUID text; errors as GetProduct.
  CZQGUID GetJobGUID();

  // ---- the edit buffer (between AddNew or Edit and Update) ----
  void SetJobID(int16_t jobID);
  void SetDescription(const std::string& description);
  void SetBrand(int16_t brand);
  void SetProduct(uint8_t productType);
  // Without GUID columns only traced.
  void SetJobGUID(const CZQGUID& guid);

  // Deletes the job of the current row with all its versions and their rows.
  void DeleteJob();
  void Delete() override { CZQRecordset::Delete(); }

  std::string GetDefaultSQL() const override { return "[Jobs]"; }
  ZQ_DECLARE_RECORDSET(CSetJob)

private:
  // Reads a column by name; an engine error is traced with `what` and thrown
  // as CZQError ZQERR_DATABASE.
  CDaoVariant ReadColumn(const char* column, const char* method);
};
