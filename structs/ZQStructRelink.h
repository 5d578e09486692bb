// Relinking of a structure's reference to another structure of the job's
// structure list: before storing, the pointer becomes the position in the
// list; after loading, the position becomes the pointer again. A loaded
// position that names no structure of the expected class is a damaged
// archive (CZQError 343).
#pragma once

#include <cstdint>
#include <string>

#include "core/ZQConfigApp.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQStruct.h"

// A reference every loaded record must have.
template <class T>
void ZQRelinkRequired(const CZQStruct& self, int flag, const CZQStructList& list, T*& target, int32_t& index) {
  if (flag) {
    index = CZQStruct::RelinkIndex(target, list);
    ZQASSERT(index >= 0);
    return;
  }
  target = dynamic_cast<T*>(CZQStruct::RelinkPointer(index, list));
  if (!target)
    throw CZQArchiveException(CZQArchiveException::badIndex, self.GetName() + ": reference out of range");
}

// A reference that may be absent (position -1).
template <class T>
void ZQRelinkOptional(const CZQStruct& self, int flag, const CZQStructList& list, T*& target, int32_t& index) {
  if (flag) {
    index = target ? CZQStruct::RelinkIndex(target, list) : -1;
    ZQASSERT(!target || index >= 0);
    return;
  }
  if (index == -1) {
    target = nullptr;
    return;
  }
  ZQRelinkRequired(self, flag, list, target, index);
}
