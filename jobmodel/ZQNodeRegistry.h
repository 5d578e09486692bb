// The ids by which the clipboard and drags name job-tree nodes. A node takes
// a 32-bit id when it is made and gives it back when it is destroyed, so a
// key of a node that is gone names nothing (never a freed object). The
// instance id, random per running program, tells our data from data that
// another program put on the clipboard or into a drag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

class CZQNodeBase;

class CZQNodeRegistry {
public:
  // This program's instance id: random, never 0, fixed for the process.
  static uint32_t InstanceId();
  // A new id (never 0, never one in use) for the node.
  static uint32_t Register(CZQNodeBase* node);
  static void Unregister(uint32_t id);
  // The live node of an id, or nullptr.
  static CZQNodeBase* Find(uint32_t id);
  static size_t LiveCount();

private:
  struct SState {
    std::unordered_map<uint32_t, CZQNodeBase*> nodes;
    uint32_t next = 1;
  };
  static SState& State();
};
