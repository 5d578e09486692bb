#include "tests/random/ZQRandomLoopReach.h"

#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <vector>

#include "jobmodel/ZQNodeKeys.h"
#include "tests/support/ZQJobFixture.h"

namespace {

bool In(int v, std::initializer_list<int> set) {
  for (int s : set)
    if (v == s) return true;
  return false;
}
bool Between(int v, int low, int high) { return v >= low && v <= high; }

std::string Identity(bool output, int loop, int address) {
  return std::string(output ? "o" : "i") + "|" + std::to_string(loop) + "|" + std::to_string(address);
}

// The device types that have a heat companion input (type 2323) beside them.
bool HasHeatCompanion(int t) { return In(t, {2305, 2312, 2324, 2325}); }

// The partner a device takes along to its new address: side, offset, type.
struct SPartner {
  bool output;
  int offset;
  int type;
};
bool PartnerOf(int devType, SPartner& p) {
  switch (devType) {
    case 264: p = {false, 200, 265}; return true;
    case 2048: p = {false, 200, 2062}; return true;
    case 2057: p = {false, 1, 2058}; return true;
    case 267: p = {true, 200, 268}; return true;
    default: return false;
  }
}

}  // namespace

std::map<std::string, SZQLoopCircuit> ZQReadLoopCircuits(const std::string& dbPath, int job, int version) {
  std::map<std::string, SZQLoopCircuit> circuits;
  try {
    CZQSqliteDb db(dbPath, true);
    for (const bool output : {false, true}) {
      const std::string sql =
          std::string("SELECT LoopNo, DevAddr, DevType, PrimDevAddr, CktNo, ") + (output ? "0" : "DevOptions") + " FROM " +
          (output ? "OutputCircuits" : "InputCircuits") + " WHERE JobID = ?1 AND VersionNo = ?2";
      for (const std::vector<std::string>& row : db.Rows(sql, {static_cast<long long>(job), static_cast<long long>(version)})) {
        SZQLoopCircuit c;
        c.output = output;
        c.loop = std::atoi(row[0].c_str());
        c.devAddr = std::atoi(row[1].c_str());
        c.devType = std::atoi(row[2].c_str());
        c.primDevAddr = std::atoi(row[3].c_str());
        c.cktNo = std::atoi(row[4].c_str());
        c.devOptions = std::atoi(row[5].c_str());
        circuits[Identity(output, c.loop, c.devAddr)] = c;
      }
    }
  } catch (const std::exception&) {
    circuits.clear();  // another program holds the database: nothing is known
  }
  return circuits;
}

std::string ZQLoopRowIdentity(const std::string& key) {
  const SZQLoopItem item = ZQDecodeLoopItem(static_cast<uint32_t>(std::strtoul(key.c_str(), nullptr, 10)));
  return Identity(item.output, static_cast<int>(item.loop), static_cast<int>(item.address));
}

SZQLoopReach ZQLoopStoreReach(const std::map<std::string, SZQLoopCircuit>& before,
                              const std::map<std::string, SZQLoopCircuit>& after, const std::set<std::string>& edited,
                              const std::string& header) {
  SZQLoopReach reach;
  for (const std::string& id : edited) {
    const auto found = before.find(id);
    if (found == before.end()) continue;
    const SZQLoopCircuit& d = found->second;
    const auto nowAt = after.find(id);
    const SZQLoopCircuit* now = nowAt == after.end() ? nullptr : &nowAt->second;
    // The circuits of the loop that name the device as theirs.
    std::vector<std::string> points;
    for (const auto& [other, c] : before)
      if (other != id && c.loop == d.loop && c.primDevAddr == d.devAddr) points.push_back(other);
    const auto showAddress = [&] {
      for (const std::string& p : points) reach.mayShow[p].insert("Addr");
    };
    if (header == "Addr") {
      // The partner goes to the new address with the device; the points
      // follow the device's new address.
      SPartner p;
      if (!d.output && PartnerOf(d.devType, p)) {
        const auto partner = before.find(Identity(p.output, d.loop, d.devAddr + p.offset));
        if (partner != before.end() && partner->second.devType == p.type) reach.mayGo.insert(partner->first);
      }
      showAddress();
    } else if (header == "Device") {
      if (d.output) {
        // A further output point of a new kind tells its device which
        // base it sits on.
        if (now && Between(now->devType, 2318, 2320))
          reach.mayShow[Identity(false, d.loop, d.primDevAddr)].insert("Options");
        continue;
      }
      const int t = d.devType;
      const int v = now ? now->devType : t;
      for (const std::string& p : points) {
        const SZQLoopCircuit& c = before.at(p);
        if (!c.output && c.devType == 2323 && !HasHeatCompanion(v)) reach.mayGo.insert(p);
        if (c.output && Between(c.devType, 2318, 2320) && ((HasHeatCompanion(v) && !HasHeatCompanion(t)) || v == 2326))
          reach.mayGo.insert(p);
        if (c.output && c.devType == 2322 && v != 2326) reach.mayGo.insert(p);
      }
      // The points are numbered from the device's base.
      if (now && now->primDevAddr != d.primDevAddr) showAddress();
    } else if (header == "Options" && !d.output && In(d.devType, {2310, 2315})) {
      // Class A of an eight-point module keeps its first five points; every
      // other change of option gives the module its points anew.
      const bool keepsFive = d.devType == 2315 && now && now->devOptions == 1;
      for (const auto& [other, c] : before) {
        if (c.output || c.loop != d.loop || c.devType != 2311) continue;
        if (c.primDevAddr == d.devAddr && (!keepsFive || Between(c.devAddr, d.primDevAddr + 5, d.primDevAddr + 11)))
          reach.mayGo.insert(other);
      }
      if (now && now->primDevAddr != d.primDevAddr) showAddress();
    }
  }
  // Deleting a circuit numbers the later circuits of its side down by one:
  // once the edited device or a companion its rules reach has gone, a row
  // after it shows its number less the circuits gone before it.
  std::map<bool, std::vector<int>> goneNumbers;
  for (const auto& [id, c] : before)
    if (!after.count(id) && (reach.mayGo.count(id) || edited.count(id))) goneNumbers[c.output].push_back(c.cktNo);
  for (const auto& [id, c] : before) {
    const auto now = after.find(id);
    if (now == after.end()) continue;
    int below = 0;
    for (int gone : goneNumbers[c.output]) below += gone < c.cktNo ? 1 : 0;
    if (below > 0 && now->second.cktNo == c.cktNo - below) reach.mayShow[id].insert("CktNo");
  }
  // A row that may go is told by nothing else.
  for (const std::string& gone : reach.mayGo) reach.mayShow.erase(gone);
  return reach;
}
