// A stored query of a database: its SQL text (the Jet dialect of record-set
// sources) with named parameters written ":Name". Stored in the database's
// [ZQQueryDefs] table.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dao/DaoVariant.h"

class CDaoDatabase;

class CDaoQueryDef {
public:
  explicit CDaoQueryDef(CDaoDatabase* pDatabase) : m_pDatabase(pDatabase) {}

  // Opens the stored query of that name; 3265 when there is none.
  void Open(const std::string& name);
  // A new query, stored by Append.
  void Create(const std::string& name, const std::string& sql);
  void Append();
  void Close();
  bool IsOpen() const { return m_bOpen; }

  const std::string& GetName() const { return m_strName; }
  const std::string& GetSQL() const { return m_strSQL; }
  CDaoDatabase* GetDatabase() const { return m_pDatabase; }

  // Parameter names in order of first use, without the ':'.
  std::vector<std::string> GetParameterNames() const;
  int GetParameterCount() const { return static_cast<int>(GetParameterNames().size()); }
  // 3265 when the query has no parameter of that name.
  void SetParamValue(const std::string& name, const CDaoVariant& value);
  CDaoVariant GetParamValue(const std::string& name) const;
  const std::unordered_map<std::string, CDaoVariant>& GetParamValues() const { return m_params; }

  // Runs an action query; returns the rows it changed.
  int Execute();

private:
  CDaoDatabase* m_pDatabase;
  bool m_bOpen = false;
  std::string m_strName;
  std::string m_strSQL;
  std::unordered_map<std::string, CDaoVariant> m_params;
};
