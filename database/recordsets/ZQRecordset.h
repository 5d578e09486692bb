// The base of every record set of the job database: the filter keys of the
// job version, CPU or loop a set is opened on, the opens that build those
// filters, finds by column values, the count of open sets, and engine errors
// of opens, closes, moves, finds and changes thrown as CZQError ZQERR_DATABASE naming the
// set's class.
#pragma once

#include <cstdint>
#include <string>

#include "core/ZQJobKeys.h"
#include "platform/dao/DaoRecordset.h"

class CZQDatabase;
class CSetVisitor;

// Gives a record-set class its run-time class name, used in its errors.
#define ZQ_DECLARE_RECORDSET(className) \
public:                                  \
  const char* GetClassName() const override { return #className; }

class CZQRecordset : public CDaoRecordset {
public:
  // On the given database, or on the application's main database when none.
  explicit CZQRecordset(CZQDatabase* pDatabase = nullptr);
  // Closes the set when it is open (the open count drops).
  ~CZQRecordset() override;

  virtual const char* GetClassName() const { return "CZQRecordset"; }
  CZQDatabase* GetZQDatabase() const { return m_pZQDatabase; }

  // The framework's opens and close, counted.
  void Open(int nOpenType = AFX_DAO_USE_DEFAULT_TYPE, const std::string& sql = std::string(),
            int nOptions = 0) override;
  void Open(CDaoQueryDef* pQueryDef, int nOpenType = AFX_DAO_USE_DEFAULT_TYPE, int nOptions = 0) override;
  void Open(CDaoTableDef* pTableDef, int nOpenType = dbOpenTable, int nOptions = 0) override;
  void Close() override;

  // Opens with the current filter and sort, the join condition appended to
  // the filter once; true and on the first row when there are rows.
  bool OpenFiltered(const char* sql = nullptr);
  // Opens on an SQL statement with the default type (counted like every open).
  void OpenSQL(const std::string& sql);
  // Opens on one job version (every version of the job for ZQ_NO_VERSION).
  // `filterParams` are the values of the '?' in the extra filter.
  bool OpenVersion(int16_t jobID, int16_t versionNo, const std::string& sort = std::string(),
                   const std::string& filter = std::string(), const CDaoParams& filterParams = {});
  // Opens on one CPU of a job version; CPUNo 255 is OpenVersion.
  bool OpenCPU(int16_t jobID, int16_t versionNo, uint8_t cpuNo, const std::string& sort = std::string(),
               const std::string& filter = std::string(), const CDaoParams& filterParams = {});
  // Opens on one loop of a job version; LoopNo 255 is OpenVersion.
  bool OpenLoop(int16_t jobID, int16_t versionNo, uint8_t loopNo, const std::string& sort = std::string(),
                const std::string& filter = std::string(), const CDaoParams& filterParams = {});

  // The same three with the job version of a job information (ZQ_NO_JOB / ZQ_NO_VERSION for
  // both keys when it holds none); any type with GetJobID and GetVersionNo.
  template <class JobInfo>
  bool OpenJobVersion(JobInfo* info, const std::string& sort = std::string(), const std::string& filter = std::string(),
                      const CDaoParams& filterParams = {}) {
    return OpenVersion(JobKey(info, true), JobKey(info, false), sort, filter, filterParams);
  }
  template <class JobInfo>
  bool OpenJobCPU(JobInfo* info, uint8_t cpuNo, const std::string& sort = std::string(),
                  const std::string& filter = std::string(), const CDaoParams& filterParams = {}) {
    return OpenCPU(JobKey(info, true), JobKey(info, false), cpuNo, sort, filter, filterParams);
  }
  template <class JobInfo>
  bool OpenJobLoop(JobInfo* info, uint8_t loopNo, const std::string& sort = std::string(),
                   const std::string& filter = std::string(), const CDaoParams& filterParams = {}) {
    return OpenLoop(JobKey(info, true), JobKey(info, false), loopNo, sort, filter, filterParams);
  }

  // Finds the first row whose one, two or three integer columns have the
  // values (a column is used when its name is not empty; the third only with
  // the second). Opens the set first when it is closed.
  bool FindFirstInt(const char* column1, int value1, const char* column2 = "", int value2 = 0,
                    const char* column3 = "", int value3 = 0);
  // The same for text columns; the texts are bound, never put into the criteria.
  bool FindFirstStr(const char* column1, const std::string& text1, const char* column2 = "",
                    const std::string& text2 = std::string(), const char* column3 = "",
                    const std::string& text3 = std::string());

  // Appends a copy of every row of the source (from its first row) with
  // CPUNo replaced. Both sets hold the same columns.
  void CopyToCPU(CZQRecordset& source, uint8_t cpuNo);

  // The WHERE condition joining the tables of a join set; empty in the base.
  virtual std::string GetJoinSQL() const { return std::string(); }
  // The table whose JobId, VersionNo, CPUNo and LoopNo the filters name; empty
  // in the base (unqualified columns).
  virtual std::string GetTableName() const { return std::string(); }
  // Lets a record-set visitor walk the set; nothing in the base.
  virtual void Accept(CSetVisitor& visitor) {}

  // The filter that builds each open's text, in the filter's order.
  std::string FormatVersionFilter(int16_t jobID, int16_t versionNo) const;

  int16_t m_nFilterJobID = ZQ_NO_JOB;
  int16_t m_nFilterVersionNo = ZQ_NO_VERSION;
  uint8_t m_nFilterCPUNo = 255;
  uint8_t m_nFilterLoopNo = 255;

  // Record sets open now, and the most open at once (never lowered).
  static int s_nOpenSets;
  static int s_nMaxOpenSets;

protected:
  // Engine errors of opens, closes, moves, finds and changes become CZQError
  // 2 with the class name; field access, requery and seek pass them on.
  [[noreturn]] void ThrowError(const CDaoException& e, EDaoOperation op) override;

private:
  template <class JobInfo>
  static int16_t JobKey(JobInfo* info, bool job) {
    if (!info) return job ? ZQ_NO_JOB : ZQ_NO_VERSION;
    return job ? static_cast<int16_t>(info->GetJobID()) : static_cast<int16_t>(info->GetVersionNo());
  }
  void CountOpen();
  bool OpenKeyed(int16_t jobID, int16_t versionNo, const char* column, uint8_t value, const std::string& sort,
                 const std::string& filter, const CDaoParams& filterParams);
  CZQDatabase* m_pZQDatabase;
};
