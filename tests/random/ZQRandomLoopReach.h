// What a store into a cell of a device loop list changes besides the rows
// the user edited. Editing a loop keeps it consistent: a device moved takes
// its partner and the address of its further points with it; a new device
// type or a Class A/B option adds or removes the device's companion
// circuits; the points of a device are numbered from its base, so a base
// that moves shows its points at other numbers. Deleting a circuit numbers
// the later circuits of its side down by one: the rows are told apart as
// the user tells them, by side, loop and address, and their numbers may
// show the circuits gone before them.
#pragma once

#include <map>
#include <set>
#include <string>

// A circuit of a loop list's row as the job database holds it.
struct SZQLoopCircuit {
  bool output = false;
  int loop = 0;
  int devAddr = 0;
  int devType = 0;
  int primDevAddr = -1;
  int devOptions = 0;
  int cktNo = 0;  // its side's circuit number
};

// The circuits of a job version by the identity of their rows (side, loop
// and address); none when the database cannot be read.
std::map<std::string, SZQLoopCircuit> ZQReadLoopCircuits(const std::string& dbPath, int job, int version);

// The identity of a loop list's row from its key (the key's text).
std::string ZQLoopRowIdentity(const std::string& key);

// The rows (identities) that the store of `header` on the edited rows may
// change besides them: rows that may go (deleted, or moved to another
// address), and columns of rows that may show another text.
struct SZQLoopReach {
  std::set<std::string> mayGo;
  std::map<std::string, std::set<std::string>> mayShow;  // identity -> headers
};
SZQLoopReach ZQLoopStoreReach(const std::map<std::string, SZQLoopCircuit>& before,
                              const std::map<std::string, SZQLoopCircuit>& after, const std::set<std::string>& edited,
                              const std::string& header);
