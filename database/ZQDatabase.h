// The program's database object: one job database file on the process's
// workspace. The application owns the main one (theApp.GetDatabase()).
#pragma once

#include <string>

#include "platform/dao/DaoDatabase.h"

class CZQDatabase {
public:
  CZQDatabase() = default;
  ~CZQDatabase() = default;
  CZQDatabase(const CZQDatabase&) = delete;
  CZQDatabase& operator=(const CZQDatabase&) = delete;

  // Opens an existing file (never creates one); throws CDaoException.
  void Open(const std::string& path, bool readOnly = false) { m_db.Open(path, readOnly); }
  // Closes the file and every record set open on it.
  void Close() { m_db.Close(); }
  bool IsOpen() const { return m_db.IsOpen(); }
  const std::string& GetPath() const { return m_db.GetName(); }
  CDaoDatabase& GetDaoDatabase() { return m_db; }

private:
  CDaoDatabase m_db;
};
