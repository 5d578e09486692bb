#include "corrpages/ZQKeptLookups.h"

std::shared_ptr<const void> CZQKeptLookups::FindAny(const std::string& key, const SZQJobVersionKey& job,
                                                    const CDaoDatabase* db, uint64_t now) {
  const auto it = m_kept.find(key);
  if (it == m_kept.end()) return nullptr;
  for (const SKept* kept : {&it->second.first, &it->second.second})
    if (kept->lookup && kept->read.Holds(job, db, now)) {
      ++m_nFound;
      return kept->lookup;
    }
  return nullptr;
}

void CZQKeptLookups::KeepAny(const std::string& key, const SZQLookupStamp& read, std::shared_ptr<const void> lookup) {
  auto& [newer, older] = m_kept[key];
  // A lookup of the same version as the newer one replaces it; else the
  // newer one becomes the older one.
  if (!(newer.read.db == read.db && newer.read.job == read.job)) older = std::move(newer);
  newer = SKept{read, std::move(lookup)};
}
