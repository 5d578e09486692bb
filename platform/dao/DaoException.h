// The error value of the record-set layer: an engine error number, the object
// that raised it and a description. Thrown by value, caught by reference.
#pragma once

#include <exception>
#include <string>

// Engine error numbers. They keep the numbers callers test for (a duplicate
// key is 3022); the descriptions are our own. See platform/dao/README.md.
enum EDaoError : int {
  kDaoErrOutOfMemory = 7,
  kDaoErrReserved = 3000,           // any engine failure without a closer number
  kDaoErrInvalidArgument = 3001,
  kDaoErrNoCurrentIndex = 3019,     // Seek without a current index
  kDaoErrUpdateWithoutEdit = 3020,  // Update or CancelUpdate without AddNew or Edit
  kDaoErrNoCurrentRecord = 3021,
  kDaoErrDuplicateKey = 3022,
  kDaoErrFileNotFound = 3024,
  kDaoErrDiskFull = 3026,
  kDaoErrReadOnly = 3027,           // read-only database or read-only record set
  kDaoErrNoTransaction = 3034,      // commit or rollback without BeginTrans
  kDaoErrDiskIO = 3043,
  kDaoErrNotADatabase = 3049,       // not a database file, or a damaged one
  kDaoErrCannotOpen = 3051,
  kDaoErrUnknownColumn = 3061,      // an SQL text names a column that does not exist
  kDaoErrSyntax = 3075,             // an SQL, filter, sort or criteria text the engine refuses
  kDaoErrUnknownTable = 3078,       // a table or query that does not exist
  kDaoErrFieldTooSmall = 3163,     // a text longer than its binding allows
  kDaoErrRecordDeleted = 3167,
  kDaoErrRelatedRecords = 3200,     // a delete or change leaves rows of another table orphaned
  kDaoErrRelatedRecordRequired = 3201,  // an add or change refers to a missing row
  kDaoErrDatabaseExists = 3204,     // compaction or copy onto an existing file
  kDaoErrInvalidOperation = 3219,
  kDaoErrNotSupported = 3251,       // the operation does not suit this kind of record set
  kDaoErrLocked = 3260,
  kDaoErrItemNotFound = 3265,       // no field, index, query or parameter of that name
  kDaoErrNullNotAllowed = 3314,
  kDaoErrValidationRule = 3317,
  kDaoErrObjectClosed = 3420,       // the record set or database is not open
  kDaoErrConversion = 3421,
};

class CDaoException : public std::exception {
public:
  CDaoException() = default;
  CDaoException(int error, std::string source, std::string description, int engineCode = 0)
      : m_nError(error), m_strSource(std::move(source)), m_strDescription(std::move(description)),
        m_nEngineCode(engineCode) {}

  int GetError() const { return m_nError; }
  const std::string& GetSource() const { return m_strSource; }
  const std::string& GetDescription() const { return m_strDescription; }
  // The SQLite extended result code behind the error, 0 for the layer's own.
  int GetEngineCode() const { return m_nEngineCode; }
  const char* what() const noexcept override { return m_strDescription.c_str(); }

  int m_nError = 0;
  std::string m_strSource;
  std::string m_strDescription;
  int m_nEngineCode = 0;
};

// Sources of the errors, by the object that raised them.
inline constexpr const char* kDaoSrcDatabase = "DAO.Database";
inline constexpr const char* kDaoSrcWorkspace = "DAO.Workspace";
inline constexpr const char* kDaoSrcRecordset = "DAO.Recordset";
inline constexpr const char* kDaoSrcQueryDef = "DAO.QueryDef";
inline constexpr const char* kDaoSrcField = "DAO.Field";

