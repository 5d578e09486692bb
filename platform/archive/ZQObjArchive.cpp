/*
 * Turns values and object graphs into a byte stream and back. An archive works in one direction,
 * fixed by its constructor: m_pOut is set for storing and null for loading, and Write and Read
 * refuse the wrong one. Values pass through PutLE or GetLE into those two, so the bounds check
 * sits in Read alone. WriteObject and ReadObject number classes and objects in the order they meet
 * them; the numbers of new entries are not stored, so a change to the order on one side must be
 * made on the other.
 */
#include "platform/archive/ZQObjArchive.h"

#include <cstring>
#include <memory>

namespace {

constexpr uint16_t NULL_TAG = 0;
constexpr uint16_t NEW_CLASS_TAG = 0xFFFF;
constexpr uint16_t CLASS_TAG = 0x8000;
constexpr uint16_t BIG_INDEX_TAG = 0x7FFF;
constexpr uint32_t BIG_CLASS_TAG = 0x80000000u;
constexpr uint16_t BIG_COUNT_TAG = 0xFFFF;
// Indexes above this are refused when loading and never written: the
// index space of one stream holds far fewer classes and objects.
constexpr uint32_t MAX_INDEX = 0x00FFFFFF;

}  // namespace

CZQArchiveException::CZQArchiveException(Cause cause, std::string_view info)
    : CZQError(ZQERR_CORRUPT_JOB_ARCHIVE, "", info), m_cause(cause) {}

CZQObjArchive::CZQObjArchive(std::vector<uint8_t>& out) : m_pOut(&out) {}

CZQObjArchive::CZQObjArchive(std::span<const uint8_t> data, const IZQClassResolver& classes)
    : m_in(data), m_pClasses(&classes) {}

void CZQObjArchive::Write(const void* data, size_t size) {
  if (!m_pOut) throw CZQArchiveException(CZQArchiveException::generic, "write to a loading archive");
  const auto* p = static_cast<const uint8_t*>(data);
  m_pOut->insert(m_pOut->end(), p, p + size);
}

void CZQObjArchive::Read(void* data, size_t size) {
  if (m_pOut) throw CZQArchiveException(CZQArchiveException::generic, "read from a storing archive");
  // m_nPos never passes the end, so the subtraction cannot wrap, and a refused read leaves the
  // position where it was.
  if (size > GetRemaining()) throw CZQArchiveException(CZQArchiveException::endOfFile, "end of data");
  if (size) std::memcpy(data, m_in.data() + m_nPos, size);
  m_nPos += size;
}

CZQObjArchive& CZQObjArchive::PutLE(uint32_t v, int bytes) {
  uint8_t b[4];
  // 0x1234 in two bytes goes out as 34 12, whatever the byte order of the machine.
  for (int i = 0; i < bytes; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  Write(b, bytes);
  return *this;
}

uint32_t CZQObjArchive::GetLE(int bytes) {
  uint8_t b[4] = {};
  Read(b, bytes);
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(b[i]) << (8 * i);
  return v;
}

void CZQObjArchive::WriteCount(uint32_t count) {
  // 65534 still fits the word; 65535 is itself the marker, so it takes the long form.
  if (count < BIG_COUNT_TAG) {
    *this << static_cast<uint16_t>(count);
  } else {
    *this << BIG_COUNT_TAG << count;
  }
}

uint32_t CZQObjArchive::ReadCount(uint32_t maxCount) {
  uint16_t w;
  *this >> w;
  uint32_t count = w;
  if (w == BIG_COUNT_TAG) *this >> count;
  if (count > maxCount) throw CZQArchiveException(CZQArchiveException::badData, "count out of range");
  return count;
}

void CZQObjArchive::WriteTag(uint32_t index, bool isClass) {
  // A class index of 0x7FFF would give the word 0xFFFF, the new-class tag, so the short form stops
  // at 0x7FFE.
  if (index < BIG_INDEX_TAG) {
    *this << static_cast<uint16_t>(isClass ? (CLASS_TAG | index) : index);
  } else {
    *this << BIG_INDEX_TAG << (isClass ? (BIG_CLASS_TAG | index) : index);
  }
}

void CZQObjArchive::WriteObject(const CZQObject* object) {
  if (!object) {
    *this << NULL_TAG;
    return;
  }
  if (auto it = m_stored.find(object); it != m_stored.end()) {
    WriteTag(it->second, false);
    return;
  }
  const CZQRuntimeClass* cls = object->GetRuntimeClass();
  if (cls->m_nSchema == CZQRuntimeClass::NO_SCHEMA || !cls->IsCreatable())
    throw CZQArchiveException(CZQArchiveException::badClass, cls->m_pszClassName);
  // A new class and its object take two indexes, so room for both is required before anything is
  // written.
  if (m_stored.size() + 2 > MAX_INDEX)
    throw CZQArchiveException(CZQArchiveException::badIndex, "too many objects");
  if (auto it = m_stored.find(cls); it != m_stored.end()) {
    WriteTag(it->second, true);
  } else {
    const size_t len = std::strlen(cls->m_pszClassName);
    *this << NEW_CLASS_TAG << static_cast<uint16_t>(cls->m_nSchema) << static_cast<uint16_t>(len);
    Write(cls->m_pszClassName, len);
    // In a fresh stream the first class gets index 1 and its object 2; a second object of that
    // class writes 0x8001 and becomes 3.
    m_stored.emplace(cls, static_cast<uint32_t>(m_stored.size() + 1));
  }
  // Numbered before its data is written, so that objects stored inside Serialize get higher
  // indexes, as they do on loading.
  m_stored.emplace(object, static_cast<uint32_t>(m_stored.size() + 1));
  m_nObjectSchema = cls->m_nSchema;
  const_cast<CZQObject*>(object)->Serialize(*this);
  m_nObjectSchema = CZQRuntimeClass::NO_SCHEMA;
}

CZQObject* CZQObjArchive::ReadObject(const CZQRuntimeClass* requested) {
  uint16_t tag;
  *this >> tag;
  if (tag == NULL_TAG) return nullptr;

  const CZQRuntimeClass* cls = nullptr;
  unsigned schema = 0;
  if (tag == NEW_CLASS_TAG) {
    uint16_t schemaWord, len;
    *this >> schemaWord >> len;
    if (len == 0 || len > MAX_CLASS_NAME)
      throw CZQArchiveException(CZQArchiveException::badClass, "class name length out of range");
    std::string name(len, '\0');
    Read(name.data(), len);
    cls = m_pClasses ? m_pClasses->FindClass(name) : nullptr;
    if (!cls || !cls->IsCreatable()) throw CZQArchiveException(CZQArchiveException::badClass, name);
    // Each class accepts the records of its own schema and of older ones.
    if (schemaWord > cls->m_nSchema) throw CZQArchiveException(CZQArchiveException::badSchema, name);
    schema = schemaWord;
    if (m_loaded.size() + 2 > MAX_INDEX)
      throw CZQArchiveException(CZQArchiveException::badIndex, "too many objects");
    m_loaded.push_back({cls, schema, nullptr});
  } else {
    uint32_t index = tag;
    bool isClass;
    if (tag == BIG_INDEX_TAG) {
      *this >> index;
      isClass = (index & BIG_CLASS_TAG) != 0;
      index &= ~BIG_CLASS_TAG;
    } else {
      isClass = (tag & CLASS_TAG) != 0;
      index = tag & ~CLASS_TAG;
    }
    if (index == 0 || index > m_loaded.size())
      throw CZQArchiveException(CZQArchiveException::badIndex, "reference to an undefined index");
    // This reference dies with the next push_back, so class and schema are copied out before the
    // object's own entry is added.
    const LoadEntry& entry = m_loaded[index - 1];
    if (!isClass) {
      if (!entry.object)
        throw CZQArchiveException(CZQArchiveException::badIndex, "object reference to a class");
      if (requested && !entry.object->IsKindOf(requested))
        throw CZQArchiveException(CZQArchiveException::badClass, entry.object->GetRuntimeClass()->m_pszClassName);
      return entry.object;
    }
    if (!entry.cls) throw CZQArchiveException(CZQArchiveException::badIndex, "class reference to an object");
    cls = entry.cls;
    schema = entry.schema;
  }

  if (requested && !cls->IsDerivedFrom(requested))
    throw CZQArchiveException(CZQArchiveException::badClass, cls->m_pszClassName);
  if (m_loaded.size() + 1 > MAX_INDEX)
    throw CZQArchiveException(CZQArchiveException::badIndex, "too many objects");
  std::unique_ptr<CZQObject> object(cls->CreateObject());
  if (!object) throw CZQArchiveException(CZQArchiveException::badClass, cls->m_pszClassName);
  const size_t slot = m_loaded.size();
  // The slot is taken before Serialize, which may add entries of its own. The object is filled in
  // only once it has loaded, so a reference to it from within its own data is refused.
  m_loaded.push_back({nullptr, schema, nullptr});
  const unsigned outerSchema = m_nObjectSchema;
  m_nObjectSchema = schema;
  try {
    object->Serialize(*this);
  } catch (...) {
    m_nObjectSchema = outerSchema;
    // Also drops the entries that nested reads added, so that no index leads to the object about
    // to be deleted; its class entry lies before the slot and stays.
    m_loaded.resize(slot);
    throw;
  }
  m_nObjectSchema = outerSchema;
  m_loaded[slot].object = object.get();
  // m_loaded keeps a plain pointer, so the caller must keep the object alive while later
  // references to it may still be read.
  return object.release();
}
