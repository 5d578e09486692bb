/*
 * Fills the fixed byte positions of three blocking messages that describe, write and read entries
 * of a configuration structure. The entry size in a layout, as GetLayout decodes it, is what the
 * set and get messages multiply or divide by to turn entries into bytes and back.
 */
#include "link/ZQMsgData.h"

CZQMsgSetData::CZQMsgSetData(uint8_t node, uint8_t cfgId, uint16_t first, uint16_t entries,
                             const uint8_t* data, uint16_t totEntries, const CZQDataLayout& layout)
    : CZQMsgBlocking(RECTYPE_SETDATA), m_pData(data), m_layout(layout) {
  PutByte(5, node);
  PutByte(6, cfgId);
  PutWord(7, first);
  PutWord(9, entries);
  PutWord(15, totEntries);
}

CZQMsgGetData::CZQMsgGetData(uint8_t node, uint8_t cfgId, uint16_t first, uint16_t entries,
                             uint16_t* count, uint8_t* buffer, const CZQDataLayout& layout)
    : CZQMsgBlocking(RECTYPE_GETDATA), m_pCount(count), m_pBuffer(buffer), m_layout(layout) {
  PutByte(5, node);
  PutByte(6, cfgId);
  PutWord(7, first);
  PutWord(9, entries);
}

void CZQMsgGetData::OnReceived(size_t length) {
  // A trailing partial entry is dropped: 25 bytes at an entry size of 10 count as 2. An entry size
  // of zero gives 0 instead of dividing by it.
  if (!m_pCount) return;
  *m_pCount = m_layout.entrySize ? static_cast<uint16_t>(length / m_layout.entrySize) : 0;
}

CZQMsgGetDataInfo::CZQMsgGetDataInfo(uint8_t node, uint8_t cfgId) : CZQMsgBlocking(RECTYPE_GETDATAINF) {
  PutByte(5, node);
  PutByte(6, cfgId);
}

CZQDataLayout CZQMsgGetDataInfo::GetLayout() const {
  CZQDataLayout layout;
  layout.cfgId = m_reply[0];
  layout.extra1 = m_reply[1];
  layout.extra2 = m_reply[2];
  layout.entrySize = ZQGetBE16(&m_reply[3]);
  layout.maxEntries = ZQGetBE16(&m_reply[13]);
  return layout;
}
