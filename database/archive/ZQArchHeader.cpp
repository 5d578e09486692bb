/*
 * Keeps the archive header as one byte image whose layout follows m_nVersion, so Make or
 * SetVersion must come before the size or digest is asked for.
 */
#include "database/archive/ZQArchHeader.h"

#include <cstring>

#include "core/ZQConfigApp.h"
#include "platform/fileio/ZQArchBytes.h"

void CZQArchHeader::Make(int version, uint32_t created, uint8_t type) {
  m_nVersion = version;
  m_image.fill(0);
  zqarch::PutU32(&m_image[0], static_cast<uint32_t>(version));
  zqarch::PutU32(&m_image[4], created);
  if (version >= 2) m_image[8] = type;
}

int CZQArchHeader::GetSize() const {
  if (!IsValidVersion(m_nVersion)) {
    ZQVERIFY_FAILED();
    return 0;
  }
  return m_nVersion == 1 ? 24 : 28;
}

uint32_t CZQArchHeader::GetCreationTime() const { return zqarch::GetU32(&m_image[4]); }

uint8_t CZQArchHeader::GetType() const { return m_nVersion >= 2 ? m_image[8] : 0; }

uint8_t* CZQArchHeader::GetHash() {
  if (!IsValidVersion(m_nVersion)) {
    ZQVERIFY_FAILED();
    return nullptr;
  }
  // Version 1 lacks the type byte and its padding: 8 + 16 = 24 bytes, against 12 + 16 = 28.
  return &m_image[m_nVersion == 1 ? 8 : 12];
}

void CZQArchHeader::ClearHash() {
  if (uint8_t* hash = GetHash()) std::memset(hash, 0, kHashSize);
}
