/*
 * Reads and writes the rows of [Jobs] by column name instead of through bound members, so one
 * class serves databases with and without the newer columns. The getters for product, brand and
 * GUID first ask the database whether their column exists and then read through ReadColumn, which
 * turns engine errors into CZQError. The setters fill the edit buffer, so they belong between
 * AddNew or Edit and Update.
 */
#include "database/recordsets/SetJob.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "database/recordsets/SetJobVersion.h"
#include "database/recordsets/ZQDatabase.h"

CSetJob::CSetJob(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}
CSetJob::~CSetJob() { Close(); }

void CSetJob::Open(int nOpenType, const std::string& sql, int nOptions) {
  // The class binds no fields, so the statement itself asks for every column; that is what lets
  // GetFieldValue find them by name.
  CZQRecordset::Open(nOpenType, sql.empty() ? std::string("SELECT * FROM [Jobs]") : sql, nOptions);
}

int16_t CSetJob::GetJobID() {
  try {
    return static_cast<int16_t>(GetFieldValue("JobID").AsInt());
  } catch (const CDaoException& e) {
    theApp.Trace("CSetJob::GetJobID: Exception: %s", e.GetDescription().c_str());
    return 0;
  }
}

std::string CSetJob::GetDescription() {
  try {
    return GetFieldValue("Description").AsText();
  } catch (const CDaoException& e) {
    theApp.Trace("CSetJob::GetDescription: Exception: %s", e.GetDescription().c_str());
    return std::string();
  }
}

CDaoVariant CSetJob::ReadColumn(const char* column, const char* method) {
  try {
    return GetFieldValue(column);
  } catch (const CDaoException& e) {
    theApp.Trace("CSetJob::%s: Exception: %s, reading %s\n", method, e.GetDescription().c_str(), column);
    throw CZQError::Database(e.GetError(), GetClassName(), e.GetDescription());
  }
}

uint8_t CSetJob::GetProduct() {
  // Without this test, reading the missing column of an older database would raise an engine error
  // instead of giving 0.
  if (!GetZQDatabase()->HasProductColumns()) return 0;
  return static_cast<uint8_t>(ReadColumn("ProductType", "GetProduct").AsInt());
}

int16_t CSetJob::GetBrand() {
  if (!GetZQDatabase()->HasProductColumns()) return 0;
  return static_cast<int16_t>(ReadColumn("Brand", "GetBrand").AsInt());
}

CZQGUID CSetJob::GetJobGUID() {
  if (!GetZQDatabase()->HasGUIDColumns()) return CZQGUID::Null();
  return ZQParseGUIDColumn(ReadColumn("JobGUID", "GetJobGUID").AsText(), "CSetJob::GetJobGUID");
}

void CSetJob::SetJobID(int16_t jobID) { SetFieldValue("JobID", CDaoVariant(jobID)); }

void CSetJob::SetDescription(const std::string& description) {
  SetFieldValue("Description", CDaoVariant(description));
}

void CSetJob::SetBrand(int16_t brand) { SetFieldValue("Brand", CDaoVariant(brand)); }

void CSetJob::SetProduct(uint8_t productType) { SetFieldValue("ProductType", CDaoVariant(productType)); }

void CSetJob::SetJobGUID(const CZQGUID& guid) {
  if (!GetZQDatabase()->HasGUIDColumns()) {
    theApp.Trace("CSetJob::SetJobGUID Attempt to set JobGUID for pre V131 DB\n");
    return;
  }
  try {
    SetFieldValue("JobGUID", CDaoVariant(guid.Format()));
  } catch (const CDaoException& e) {
    theApp.Trace("CSetJob::SetJobGUID: Exception: %s, writing JobGUID\n", e.GetDescription().c_str());
    throw CZQError::Database(e.GetError(), GetClassName(), e.GetDescription());
  }
}

void CSetJob::DeleteJob() {
  const int16_t jobID = GetJobID();
  theApp.Trace("CSetJob::DeleteJob: Job %i\n", jobID);
  CSetJobVersion versions(GetZQDatabase());
  // ZQ_NO_VERSION opens all versions of the job rather than a single one.
  if (versions.OpenVersion(jobID, ZQ_NO_VERSION)) {
    while (!versions.IsEOF()) {
      versions.DeleteJobVersion();
      // A deleted row stays current until the set moves, so the step is needed after each delete
      // too.
      versions.MoveNext();
    }
  }
  versions.Close();
  // The job row goes last, after the rows of its versions.
  Delete();
}
