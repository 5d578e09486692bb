// Small helpers that the record sets of correlations, groups, displays,
// switches and LEDs share.
#pragma once

#include <cstdint>

#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQRecordset.h"

// Opens a set that is not open yet on its current filter (an add needs an
// open set).
inline void ZQEnsureOpen(CZQRecordset& rs) {
  if (!rs.IsOpen()) rs.OpenFiltered();
}

// True when the set's JobID key (and, with bVersion, its VersionNo key) is set.
inline bool ZQHasKeys(const CZQRecordset& rs, bool bVersion = true) {
  return rs.m_nFilterJobID != ZQ_NO_JOB && (!bVersion || rs.m_nFilterVersionNo != ZQ_NO_VERSION);
}

// Asserts the keys (a broken internal rule when unset).
#define ZQASSERT_KEYS(rs) ZQASSERT(ZQHasKeys(rs, true))
#define ZQASSERT_JOBKEY(rs) ZQASSERT(ZQHasKeys(rs, false))
#define ZQASSERT_CPUKEY(rs) ZQASSERT((rs).m_nFilterCPUNo != 255)

// The number of rows of an open set (moves to the last row).
inline long ZQCountRows(CZQRecordset& rs) {
  if (!rs.IsOpen() || (rs.IsBOF() && rs.IsEOF())) return 0;
  rs.MoveLast();
  return rs.GetRecordCount();
}

// The database a set or operation works on: the given one, else the main one.
inline CZQDatabase& ZQDb(CZQDatabase* pDatabase) { return pDatabase ? *pDatabase : *theApp.GetDatabase(); }

// Marks bound members of the row being added or edited as set, so that they
// are written also when they hold the column's default (a key column has no
// default that a 0 could stand for).
template <class... TMembers>
void ZQMarkFieldsSet(CZQRecordset& rs, TMembers&... members) {
  (rs.SetFieldNull(&members, false), ...);
}
