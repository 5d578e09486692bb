// Run-time class information for archivable objects: each class names
// itself, its base and its schema, and an archivable class can be created
// by its name through a class resolver (the object stream asks one when it
// meets a class name it has not seen in the stream yet).
#pragma once

#include <string_view>

class CZQObject;
class CZQObjArchive;

struct CZQRuntimeClass {
  // Schema of a class that carries run-time information but is not archived.
  static constexpr unsigned NO_SCHEMA = 0xFFFF;

  const char* m_pszClassName;
  unsigned m_nSchema;                  // stored in the stream for each new class
  CZQObject* (*m_pfnCreate)();         // none: not creatable by name
  const CZQRuntimeClass* m_pBaseClass;  // none: the root

  bool IsDerivedFrom(const CZQRuntimeClass* base) const;
  bool IsCreatable() const { return m_pfnCreate != nullptr; }
  // A new default-constructed object, or none when the class cannot be created.
  CZQObject* CreateObject() const { return m_pfnCreate ? m_pfnCreate() : nullptr; }
};

// Finds the run-time class of a stored class name; none when the name is
// unknown or its class cannot be created.
class IZQClassResolver {
public:
  virtual ~IZQClassResolver() = default;
  virtual const CZQRuntimeClass* FindClass(std::string_view name) const = 0;
};

class CZQObject {
public:
  static const CZQRuntimeClass classCZQObject;

  virtual ~CZQObject() = default;
  virtual const CZQRuntimeClass* GetRuntimeClass() const { return &classCZQObject; }
  virtual void Serialize(CZQObjArchive& ar) {}

  bool IsKindOf(const CZQRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

protected:
  CZQObject() = default;
  CZQObject(const CZQObject&) = default;
  CZQObject& operator=(const CZQObject&) = default;
};

// Run-time class information of a class, inside its declaration:
//   ZQ_DECLARE_RUNTIME(CZQFoo)
// and in its source, one of
//   ZQ_IMPLEMENT_RUNTIME(CZQFoo, CZQBase)               not creatable
//   ZQ_IMPLEMENT_SERIAL(CZQFoo, CZQBase, 0x100)          creatable by name
#define ZQ_DECLARE_RUNTIME(cls)                                          \
public:                                                                  \
  static const CZQRuntimeClass class##cls;                               \
  const CZQRuntimeClass* GetRuntimeClass() const override { return &class##cls; }

#define ZQ_DECLARE_SERIAL(cls) \
  ZQ_DECLARE_RUNTIME(cls)      \
  static CZQObject* CreateObject();

#define ZQ_IMPLEMENT_RUNTIME(cls, base) \
  const CZQRuntimeClass cls::class##cls = {#cls, CZQRuntimeClass::NO_SCHEMA, nullptr, &base::class##base};

#define ZQ_IMPLEMENT_SERIAL(cls, base, schema)                                          \
  CZQObject* cls::CreateObject() { return new cls; }                                    \
  const CZQRuntimeClass cls::class##cls = {#cls, (schema), &cls::CreateObject, &base::class##base};
