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
