// The reference of one structure to another through an archive: stored as
// the target's position in the structure list and turned back into a
// pointer after loading. A position that names no structure of the expected
// class is a damaged archive (CZQError 343).
#pragma once

#include <cstdint>
#include <string>

#include "core/ZQConfigApp.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQStruct.h"

template <class T>
void ZQRelinkRef(int flag, const CZQStructList& list, T*& pointer, int32_t& index, const CZQStruct& owner,
                 const CZQRuntimeClass& cls) {
  if (flag) {
    index = pointer ? CZQStruct::RelinkIndex(pointer, list) : -1;
    ZQASSERT(!pointer || index >= 0);
    return;
  }
  if (index == -1) {
    pointer = nullptr;
    return;
  }
  CZQStruct* p = CZQStruct::RelinkPointer(index, list);
  if (!p || !p->IsKindOf(&cls)) {
    pointer = nullptr;
    throw CZQArchiveException(CZQArchiveException::badData, owner.GetName() + ": reference out of range");
  }
  pointer = static_cast<T*>(p);
}

// The same for a pointer of a class: ZQ_RELINK(flag, list, m_pMap, m_nMapIndex, CZQSCUPartitionMap).
#define ZQ_RELINK(flag, list, pointer, index, cls) \
  ZQRelinkRef<cls>(flag, list, pointer, index, *this, cls::class##cls)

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
