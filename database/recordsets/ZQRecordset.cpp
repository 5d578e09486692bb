/*
 * Turns job, version, CPU and loop keys into filter text and opens record sets on it. OpenCPU and
 * OpenLoop note their key and go through OpenKeyed, or through OpenVersion when the key is 255;
 * both paths end in OpenFiltered, which adds the join condition, reopens the set and moves to the
 * first row. The three Open overrides and Close keep one open count shared by all sets of the
 * program. The finds open a closed set themselves, so a caller may search without opening first.
 */
#include "database/recordsets/ZQRecordset.h"

#include <strings.h>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQDatabase.h"

int CZQRecordset::s_nOpenSets = 0;
int CZQRecordset::s_nMaxOpenSets = 0;

namespace {
// Evaluated anew for each use in the constructor's initializers. The result may still be null when
// the application has no database; the base class then gets a null pointer instead of a
// dereferenced one.
CZQDatabase* OrMainDatabase(CZQDatabase* db) { return db ? db : theApp.GetDatabase(); }
}  // namespace

CZQRecordset::CZQRecordset(CZQDatabase* pDatabase)
    : CDaoRecordset(OrMainDatabase(pDatabase) ? &OrMainDatabase(pDatabase)->GetDaoDatabase() : nullptr),
      m_pZQDatabase(OrMainDatabase(pDatabase)) {
  m_nDefaultType = dbOpenDynaset;
}

// Close is named with its class because overrides of derived classes are already gone at this
// point. An exception leaving a destructor would end the program, so errors of the close are
// dropped here.
CZQRecordset::~CZQRecordset() {
  try {
    CZQRecordset::Close();
  } catch (...) {
  }
}

// Both branches throw, which the [[noreturn]] declaration requires. An operation added to
// EDaoOperation falls into the default and passes on as a plain CDaoException until it is listed
// here.
void CZQRecordset::ThrowError(const CDaoException& e, EDaoOperation op) {
  switch (op) {
    case opOpen:
    case opClose:
    case opMove:
    case opFind:
    case opAddNew:
    case opEdit:
    case opUpdate:
    case opDelete:
    case opCancel:
      throw CZQError::Database(e.GetError(), GetClassName(), e.GetDescription());
    default:
      throw e;
  }
}

// Runs after the framework's open has returned, so an open that throws is not counted.
void CZQRecordset::CountOpen() {
  ++s_nOpenSets;
  if (s_nOpenSets > s_nMaxOpenSets) s_nMaxOpenSets = s_nOpenSets;
}

void CZQRecordset::Open(int nOpenType, const std::string& sql, int nOptions) {
  CDaoRecordset::Open(nOpenType, sql, nOptions);
  CountOpen();
}

void CZQRecordset::Open(CDaoQueryDef* pQueryDef, int nOpenType, int nOptions) {
  CDaoRecordset::Open(pQueryDef, nOpenType, nOptions);
  CountOpen();
}

void CZQRecordset::Open(CDaoTableDef* pTableDef, int nOpenType, int nOptions) {
  CDaoRecordset::Open(pTableDef, nOpenType, nOptions);
  CountOpen();
}

void CZQRecordset::Close() {
  // Read before the base call, which ends the open state. Closing a closed set thus leaves the
  // count alone, and the destructor may follow an explicit Close.
  const bool wasOpen = IsOpen();
  CDaoRecordset::Close();
  if (wasOpen) --s_nOpenSets;
}

bool CZQRecordset::OpenFiltered(const char* sql) {
  const std::string join = GetJoinSQL();
  // The join text is searched for in the filter, because m_strFilter survives from one open to the
  // next and would otherwise grow by one join each time.
  if (!join.empty() && m_strFilter.find(join) == std::string::npos) {
    if (!m_strFilter.empty()) m_strFilter += " and ";
    m_strFilter += join;
  }
  if (IsOpen()) Close();
  Open(AFX_DAO_USE_DEFAULT_TYPE, sql ? std::string(sql) : GetDefaultSQL(), 0);
  if (IsEOF() && IsBOF()) return false;
  MoveFirst();
  return true;
}

void CZQRecordset::OpenSQL(const std::string& sql) { Open(AFX_DAO_USE_DEFAULT_TYPE, sql, 0); }

// For job 3, version 1 and table T the text is "T.JobId = 3 and T.VersionNo = 1 "; the trailing
// blank is harmless when " and " follows.
std::string CZQRecordset::FormatVersionFilter(int16_t jobID, int16_t versionNo) const {
  std::string prefix = GetTableName();
  if (!prefix.empty()) prefix += ".";
  if (versionNo == ZQ_NO_VERSION) return ZQFormat("%sJobId = %d ", prefix.c_str(), jobID);
  return ZQFormat("%sJobId = %d and %sVersionNo = %d ", prefix.c_str(), jobID, prefix.c_str(), versionNo);
}

bool CZQRecordset::OpenVersion(int16_t jobID, int16_t versionNo, const std::string& sort, const std::string& filter,
                               const CDaoParams& filterParams) {
  m_strFilter = FormatVersionFilter(jobID, versionNo);
  if (!filter.empty()) m_strFilter += " and " + filter;
  m_strSort = sort;
  m_filterParams = filterParams;
  m_nFilterJobID = jobID;
  m_nFilterVersionNo = versionNo;
  // Resets keys left by an earlier OpenCPU or OpenLoop, so that the filter keys describe the set
  // as it is open now.
  m_nFilterCPUNo = 255;
  m_nFilterLoopNo = 255;
  return OpenFiltered(nullptr);
}

// Leaves m_nFilterCPUNo and m_nFilterLoopNo to its callers, which set them first. The extra
// filter's '?' values travel separately in m_filterParams and must match its order.
bool CZQRecordset::OpenKeyed(int16_t jobID, int16_t versionNo, const char* column, uint8_t value,
                             const std::string& sort, const std::string& filter, const CDaoParams& filterParams) {
  std::string prefix = GetTableName();
  if (!prefix.empty()) prefix += ".";
  const char* p = prefix.c_str();
  m_strFilter = ZQFormat("%sJobId = %d and %sVersionNo = %d and %s%s = %d", p, jobID, p, versionNo, p, column, value);
  if (!filter.empty()) m_strFilter += " and " + filter;
  m_strSort = sort;
  m_filterParams = filterParams;
  m_nFilterJobID = jobID;
  m_nFilterVersionNo = versionNo;
  return OpenFiltered(nullptr);
}

bool CZQRecordset::OpenCPU(int16_t jobID, int16_t versionNo, uint8_t cpuNo, const std::string& sort,
                           const std::string& filter, const CDaoParams& filterParams) {
  if (cpuNo == 255) return OpenVersion(jobID, versionNo, sort, filter, filterParams);
  m_nFilterCPUNo = cpuNo;
  m_nFilterLoopNo = 255;
  return OpenKeyed(jobID, versionNo, "CPUNo", cpuNo, sort, filter, filterParams);
}

bool CZQRecordset::OpenLoop(int16_t jobID, int16_t versionNo, uint8_t loopNo, const std::string& sort,
                            const std::string& filter, const CDaoParams& filterParams) {
  if (loopNo == 255) return OpenVersion(jobID, versionNo, sort, filter, filterParams);
  m_nFilterCPUNo = 255;
  m_nFilterLoopNo = loopNo;
  return OpenKeyed(jobID, versionNo, "LoopNo", loopNo, sort, filter, filterParams);
}

bool CZQRecordset::FindFirstInt(const char* column1, int value1, const char* column2, int value2,
                                const char* column3, int value3) {
  if (!IsOpen()) OpenFiltered(nullptr);
  // The values are bound, so the criteria text is the same for every value.
  std::string criteria = ZQFormat("%s = ?", column1);
  CDaoParams params{CDaoVariant(value1)};
  if (column2 && *column2) {
    criteria += ZQFormat(" AND %s = ?", column2);
    params.emplace_back(value2);
    if (column3 && *column3) {
      criteria += ZQFormat(" AND %s = ?", column3);
      params.emplace_back(value3);
    }
  }
  return FindFirst(criteria, params);
}

bool CZQRecordset::FindFirstStr(const char* column1, const std::string& text1, const char* column2,
                                const std::string& text2, const char* column3, const std::string& text3) {
  if (!IsOpen()) OpenFiltered(nullptr);
  std::string criteria = ZQFormat("%s = ?", column1);
  CDaoParams params{CDaoVariant(text1)};
  if (column2 && *column2) {
    criteria += ZQFormat(" AND %s = ?", column2);
    params.emplace_back(text2);
    if (column3 && *column3) {
      criteria += ZQFormat(" AND %s = ?", column3);
      params.emplace_back(text3);
    }
  }
  return FindFirst(criteria, params);
}

// Leaves the source past its last row. An error midway keeps the rows already added, as no
// transaction is opened here.
void CZQRecordset::CopyToCPU(CZQRecordset& source, uint8_t cpuNo) {
  if (source.IsBOF() && source.IsEOF()) return;
  source.MoveFirst();
  while (!source.IsEOF()) {
    AddNew();
    SetFieldValue("CPUNo", CDaoVariant(cpuNo));
    const int count = source.GetFieldCount();
    for (int i = 0; i < count; ++i) {
      const std::string name = source.GetFieldName(i);
      // The new CPUNo was set above; copying the source's value would overwrite it.
      if (strcasecmp(name.c_str(), "CPUNo") == 0) continue;
      SetFieldValue(name, source.GetFieldValue(i));
    }
    Update();
    source.MoveNext();
  }
}
