// The Add Output Zone dialog without its window: the zone types, how many
// zones the version may still take, and the Add, which writes the zones of
// one Add in one transaction at the lowest free addresses.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CZQNodeBase;

class CZQAddOptZnPresenter {
 public:
  // The highest address of an output zone.
  static constexpr int kMaxAddress = 254;

  // `owner`: the node whose views are refreshed after an Add (may be none).
  explicit CZQAddOptZnPresenter(CZQNodeBase* owner);

  // The zone types: name and process type, the first one selected.
  const std::vector<std::pair<std::string, uint8_t>>& Types() const { return m_types; }
  int GetTypeSelection() const { return m_nType; }
  void SelectType(int index) { m_nType = index; }
  // How many zones may still be added (the number's upper bound, 0: none).
  int Remaining() const;
  // Adds `count` zones of the selected type; false when the Add failed (the
  // error was shown unless cancelled, nothing of the Add remains).
  bool OnAdd(int count);

 private:
  CZQNodeBase* m_pOwner;
  std::vector<std::pair<std::string, uint8_t>> m_types;
  int m_nType = 0;
};
