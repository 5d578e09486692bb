/*
 * Walks the base chain comparing descriptor addresses, so a class counts as derived from itself.
 */
#include "platform/archive/ZQObject.h"

const CZQRuntimeClass CZQObject::classCZQObject = {"CZQObject", CZQRuntimeClass::NO_SCHEMA, nullptr, nullptr};

bool CZQRuntimeClass::IsDerivedFrom(const CZQRuntimeClass* base) const {
  for (const CZQRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == base) return true;
  return false;
}
