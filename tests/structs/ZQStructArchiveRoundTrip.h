// Structures stored as the job archive stores them: each relinked to its
// related structures' positions in the list, then written in order; and
// loaded back, every object of the archive, relinked to one another.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQStruct.h"
#include "structs/ZQStructRegistry.h"

inline std::vector<uint8_t> ZQStoreStructs(const CZQStructList& list) {
  for (CZQStruct* s : list) s->Relink(1, list);
  std::vector<uint8_t> out;
  {
    CZQObjArchive ar(out);
    for (CZQStruct* s : list) ar.WriteObject(s);
  }
  return out;
}

// The structures of the whole archive, relinked; CZQError 343 on a damaged
// one.
inline std::vector<std::unique_ptr<CZQStruct>> ZQLoadStructs(const std::vector<uint8_t>& data) {
  CZQStructRegistry classes;
  CZQObjArchive ar(data, classes);
  std::vector<std::unique_ptr<CZQStruct>> loaded;
  while (!ar.AtEnd()) loaded.emplace_back(static_cast<CZQStruct*>(ar.ReadObject(&CZQStruct::classCZQStruct)));
  CZQStructList list;
  for (auto& s : loaded) list.push_back(s.get());
  for (auto& s : loaded) s->Relink(0, list);
  return loaded;
}

// The loaded structures as a list, in the archive's order.
inline CZQStructList ZQStructListOf(const std::vector<std::unique_ptr<CZQStruct>>& loaded) {
  CZQStructList list;
  for (const auto& s : loaded) list.push_back(s.get());
  return list;
}
