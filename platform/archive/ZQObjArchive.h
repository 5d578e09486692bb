// The object stream of structure and job archives: plain values least
// significant byte first, and objects with their class:
//   null object             word 0
//   new class               word 0xFFFF, schema word, name length word, ASCII name,
//                           then the object's own data
//   class seen before       word 0x8000 | index, then the object's own data
//   object seen before      word index
//   index 0x7FFF or above   word 0x7FFF, then a dword (with bit 31 set for a class)
//   counts                  a word, or word 0xFFFF and a dword
// Classes and objects share one index space that starts at 1.
// The stream is outside input when loading: every read is bounded by the
// data, every index and name is checked, and each refusal is a
// CZQArchiveException.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ZQError.h"
#include "platform/archive/ZQObject.h"

// A stream that cannot be read: CZQError ZQERR_CORRUPT_JOB_ARCHIVE ("Corrupt Job Archive -
// deserialization error") with the cause; the cause endOfFile is the normal
// end of a stream read object by object.
class CZQArchiveException : public CZQError {
public:
  enum Cause {
    generic = 1,
    badIndex = 3,     // a reference to an index the stream has not defined
    badClass = 4,     // an unknown class or one of the wrong kind
    badSchema = 6,    // a class stored with a schema it does not accept
    endOfFile = 8,    // the data ended inside a value
    badData = 9,      // a count or length out of range
  };
  CZQArchiveException(Cause cause, std::string_view info);
  Cause GetCause() const { return m_cause; }

private:
  Cause m_cause;
};

class CZQObjArchive {
public:
  // Longest class name accepted on loading.
  static constexpr size_t MAX_CLASS_NAME = 64;

  // Storing: appends to `out`.
  explicit CZQObjArchive(std::vector<uint8_t>& out);
  // Loading from `data` (which must outlive the archive); class names are
  // looked up in `classes`.
  CZQObjArchive(std::span<const uint8_t> data, const IZQClassResolver& classes);
  CZQObjArchive(const CZQObjArchive&) = delete;
  CZQObjArchive& operator=(const CZQObjArchive&) = delete;

  bool IsStoring() const { return m_pOut != nullptr; }
  bool IsLoading() const { return m_pOut == nullptr; }
  // Loading: bytes not read yet.
  size_t GetRemaining() const { return m_in.size() - m_nPos; }
  bool AtEnd() const { return IsLoading() && GetRemaining() == 0; }

  // Raw bytes.
  void Write(const void* data, size_t size);
  // Reads exactly `size` bytes; endOfFile when fewer are left.
  void Read(void* data, size_t size);

  CZQObjArchive& operator<<(uint8_t v) { return PutLE(v, 1); }
  CZQObjArchive& operator<<(int8_t v) { return PutLE(static_cast<uint8_t>(v), 1); }
  CZQObjArchive& operator<<(uint16_t v) { return PutLE(v, 2); }
  CZQObjArchive& operator<<(int16_t v) { return PutLE(static_cast<uint16_t>(v), 2); }
  CZQObjArchive& operator<<(uint32_t v) { return PutLE(v, 4); }
  CZQObjArchive& operator<<(int32_t v) { return PutLE(static_cast<uint32_t>(v), 4); }
  CZQObjArchive& operator>>(uint8_t& v) { v = static_cast<uint8_t>(GetLE(1)); return *this; }
  CZQObjArchive& operator>>(int8_t& v) { v = static_cast<int8_t>(GetLE(1)); return *this; }
  CZQObjArchive& operator>>(uint16_t& v) { v = static_cast<uint16_t>(GetLE(2)); return *this; }
  CZQObjArchive& operator>>(int16_t& v) { v = static_cast<int16_t>(GetLE(2)); return *this; }
  CZQObjArchive& operator>>(uint32_t& v) { v = static_cast<uint32_t>(GetLE(4)); return *this; }
  CZQObjArchive& operator>>(int32_t& v) { v = static_cast<int32_t>(GetLE(4)); return *this; }

  void WriteCount(uint32_t count);
  // A count above `maxCount` is badData.
  uint32_t ReadCount(uint32_t maxCount);

  // Writes the object with its class (or a reference to it when it was
  // written before), or the null tag.
  void WriteObject(const CZQObject* object);
  // Reads an object written by WriteObject. A new object is created through
  // the class resolver, serialized, and handed to the caller, who owns it;
  // a reference to an object read before gives that same object again; the
  // null tag gives none. The object must be of `requested` (when given),
  // else badClass. When the object's own Serialize throws, the new object
  // is deleted before the exception passes on.
  CZQObject* ReadObject(const CZQRuntimeClass* requested);

  // The schema stored with the class of the object being loaded; meaningful
  // inside its Serialize. Storing: the schema of the object being stored.
  unsigned GetObjectSchema() const { return m_nObjectSchema; }

private:
  CZQObjArchive& PutLE(uint32_t v, int bytes);
  uint32_t GetLE(int bytes);
  void WriteTag(uint32_t index, bool isClass);

  // storing
  std::vector<uint8_t>* m_pOut = nullptr;
  std::unordered_map<const void*, uint32_t> m_stored;  // class or object -> index
  // loading
  std::span<const uint8_t> m_in;
  size_t m_nPos = 0;
  const IZQClassResolver* m_pClasses = nullptr;
  struct LoadEntry {
    const CZQRuntimeClass* cls;  // set for a class entry
    unsigned schema;
    CZQObject* object;           // set for an object entry
  };
  std::vector<LoadEntry> m_loaded;  // index - 1 -> entry

  unsigned m_nObjectSchema = CZQRuntimeClass::NO_SCHEMA;
};
