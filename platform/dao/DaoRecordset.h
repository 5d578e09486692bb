// A record set: the rows of a table, a join of tables, an SQL text or a stored
// query, walked and changed row by row.
//
// Kinds (the open type):
// - dynaset: the keys of the rows are taken at open in sort order; the values
//   are read at each move, so changes made through other record sets show;
//   rows deleted meanwhile are skipped; rows added through this set come at
//   the end. Updatable when the source is a list of tables or a plain SELECT
//   of columns from a list of tables.
// - snapshot: the rows as they were at open; read-only.
// - table: one table in the order of its current index (else its primary
//   key), with Seek on that index.
// Any other source (DISTINCT, GROUP BY, UNION, expressions, views) is read as
// a whole at open and is read-only.
//
// Filter, sort and find criteria are texts in the Jet dialect (bracketed
// names, [T].[C], TRUE/FALSE, IN lists and sub-queries, Is Null, Like with *
// and ?); every text literal in them and every '?' is bound as a parameter.
// Without a sort the rows come in primary-key order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dao/DaoException.h"
#include "platform/dao/DaoFieldExchange.h"
#include "platform/dao/DaoVariant.h"

class CDaoDatabase;
class CDaoQueryDef;

using CDaoParams = std::vector<CDaoVariant>;

enum EDaoOpenType : int {
  AFX_DAO_USE_DEFAULT_TYPE = -1,
  dbOpenTable = 1,
  dbOpenDynaset = 2,
  dbOpenSnapshot = 4,
};

enum EDaoEditMode : int { dbEditNone = 0, dbEditInProgress = 1, dbEditAdd = 2 };

enum EDaoFindType : int { AFX_DAO_NEXT = 1, AFX_DAO_PREV = 2, AFX_DAO_FIRST = 3, AFX_DAO_LAST = 4 };

// A table definition to open a table-type record set on.
struct CDaoTableDef {
  std::string m_strName;
};

class CDaoRecordset {
public:
  explicit CDaoRecordset(CDaoDatabase* pDatabase);
  virtual ~CDaoRecordset();
  CDaoRecordset(const CDaoRecordset&) = delete;
  CDaoRecordset& operator=(const CDaoRecordset&) = delete;

  // ---- open and close ----
  // Opens on an SQL text or a list of tables (empty: GetDefaultSQL), with
  // m_strFilter, m_strSort and m_filterParams.
  virtual void Open(int nOpenType = AFX_DAO_USE_DEFAULT_TYPE, const std::string& sql = std::string(),
                    int nOptions = 0);
  virtual void Open(CDaoQueryDef* pQueryDef, int nOpenType = AFX_DAO_USE_DEFAULT_TYPE, int nOptions = 0);
  virtual void Open(CDaoTableDef* pTableDef, int nOpenType = dbOpenTable, int nOptions = 0);
  virtual void Close();
  bool IsOpen() const;
  // Runs the source again with the current filter, sort and parameters.
  virtual void Requery();

  // ---- position ----
  void MoveFirst();
  void MoveNext();
  void MovePrev();
  void MoveLast();
  // Moves by a number of rows from the current one.
  virtual void Move(long rows);
  bool IsBOF() const;
  bool IsEOF() const;
  // True while the current row is one this set (or another) has deleted.
  bool IsDeleted() const;
  // The rows of the set (rows known to be deleted do not count).
  long GetRecordCount() const;

  // ---- finds: the first, next, previous or last row matching the criteria;
  // false leaves the position unchanged ----
  bool FindFirst(const std::string& criteria, const CDaoParams& params = {});
  bool FindNext(const std::string& criteria, const CDaoParams& params = {});
  bool FindPrev(const std::string& criteria, const CDaoParams& params = {});
  bool FindLast(const std::string& criteria, const CDaoParams& params = {});
  virtual bool Find(int nFindType, const std::string& criteria, const CDaoParams& params = {});

  // ---- table-type sets ----
  // Names an index of the table ("PrimaryKey" for the primary key); an open
  // set is re-read in its order.
  void SetCurrentIndex(const std::string& index);
  const std::string& GetCurrentIndex() const;
  // Finds the first row whose index columns compare with the keys: "=",
  // "<", "<=", ">" or ">="; false leaves the position unchanged.
  bool Seek(const char* comparison, const CDaoParams& keys);

  // ---- changes ----
  virtual void AddNew();
  virtual void Edit();
  virtual void Update();
  virtual void Delete();
  virtual void CancelUpdate();
  int GetEditMode() const;
  bool CanUpdate() const;

  // ---- fields: bound columns in binding order, else the source's columns ----
  int GetFieldCount() const;
  std::string GetFieldName(int index) const;
  int GetFieldType(int index) const;  // EDaoFieldType, 0 when unknown
  // A name may be "C", "[C]", "T.C" or "[T].[C]". On a set over tables any
  // column of its tables can be read and written by name, bound or not.
  virtual CDaoVariant GetFieldValue(const std::string& name);
  virtual CDaoVariant GetFieldValue(int index);
  virtual void SetFieldValue(const std::string& name, const CDaoVariant& value);
  virtual void SetFieldValue(int index, const CDaoVariant& value);
  void SetFieldValueNull(const std::string& name) { SetFieldValue(name, CDaoVariant()); }
  // Null status of a bound member (by its address) or of a field by index.
  bool IsFieldNull(const void* pMember) const;
  bool IsFieldNull(int index);
  void SetFieldNull(void* pMember, bool bNull = true);

  // ---- parameters of a stored query ----
  void SetParamValue(const std::string& name, const CDaoVariant& value);
  CDaoVariant GetParamValue(const std::string& name) const;

  // ---- what derived sets supply ----
  virtual std::string GetDefaultSQL() const { return std::string(); }
  virtual void DoFieldExchange(CDaoFieldExchange* pFX) {}

  // The SQLite statement that selected the rows (for traces and tests).
  std::string GetSQL() const;
  CDaoDatabase* GetDatabase() const { return m_pDatabase; }

  CDaoDatabase* m_pDatabase;
  std::string m_strFilter;
  std::string m_strSort;
  CDaoParams m_filterParams;  // values of the '?' in m_strFilter, in order
  int m_nDefaultType = dbOpenDynaset;

protected:
  enum EDaoOperation { opOpen, opClose, opMove, opFind, opAddNew, opEdit, opUpdate, opDelete, opCancel,
                       opFieldValue, opRequery, opParam, opSeek };
  // Every engine error of an operation passes through here; the base throws
  // it unchanged.
  [[noreturn]] virtual void ThrowError(const CDaoException& e, EDaoOperation op);

private:
  struct Impl;
  std::unique_ptr<Impl> m_pImpl;
  friend struct Impl;
};
