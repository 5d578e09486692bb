// When a page read its lookups (the rows it formats its list from): on which
// database, for which job version, at which data stamp of the database.
// Lookups so read are taken again while all three are unchanged: a write of
// the connection, a rollback, a commit of another connection that the
// connection has noticed and a close of the database all change the stamp.
#pragma once

#include <cstdint>

#include "jobmodel/ZQNodeDocument.h"

class CDaoDatabase;

struct SZQLookupStamp {
  CDaoDatabase* db = nullptr;
  SZQJobVersionKey job;
  uint64_t stamp = 0;  // 0: nothing kept

  // The data stamp of a database now, never 0 (0: no database).
  static uint64_t Now(CDaoDatabase* database);
  // Whether lookups read under this stamp still hold for the version on the
  // database at `now` (from Now).
  bool Holds(const SZQJobVersionKey& version, const CDaoDatabase* database, uint64_t now) const {
    return stamp != 0 && stamp == now && db == database && job == version;
  }
  // Notes that lookups of the version were read now.
  void Take(const SZQJobVersionKey& version, CDaoDatabase* database) {
    db = database;
    job = version;
    stamp = Now(database);
  }
  // Forgets the lookups: the next selection reads them again.
  void Drop() { stamp = 0; }
};
