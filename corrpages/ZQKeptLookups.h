// Lookups that outlive the pages that read them. The correlations pane makes
// its pages afresh for every selection; a page that reads the same rows for
// every selection (all circuits of its type in the job version) keeps them
// here, under a name that says what was read, and the next page of the same
// name takes them while they hold (SZQLookupStamp). Two job versions are kept
// per name, as a compare alternates between two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "views/ZQLookupStamp.h"

class CZQKeptLookups {
public:
  // The lookup of type T kept under the name for the version on the
  // database at `now` (SZQLookupStamp::Now); nullptr: none holds.
  template <class T>
  std::shared_ptr<const T> Find(const std::string& name, const SZQJobVersionKey& job, const CDaoDatabase* db,
                                uint64_t now) {
    return std::static_pointer_cast<const T>(FindAny(Key<T>(name), job, db, now));
  }
  // Keeps a lookup read under `read` in place of the older of the name's two.
  template <class T>
  void Keep(const std::string& name, const SZQLookupStamp& read, std::shared_ptr<const T> lookup) {
    KeepAny(Key<T>(name), read, std::move(lookup));
  }
  // How often a lookup was found.
  size_t GetFound() const { return m_nFound; }
  void Clear() { m_kept.clear(); }

private:
  struct SKept {
    SZQLookupStamp read;
    std::shared_ptr<const void> lookup;
  };
  template <class T>
  static std::string Key(const std::string& name) {
    std::string key = typeid(T).name();
    key += '\n';
    key += name;
    return key;
  }
  std::shared_ptr<const void> FindAny(const std::string& key, const SZQJobVersionKey& job, const CDaoDatabase* db,
                                      uint64_t now);
  void KeepAny(const std::string& key, const SZQLookupStamp& read, std::shared_ptr<const void> lookup);

  // Per name the newer and the older lookup.
  std::map<std::string, std::pair<SKept, SKept>> m_kept;
  size_t m_nFound = 0;
};
