// Structure transfer messages: the layout query, reading and writing entries
// of a configuration structure.
#pragma once

#include <array>
#include <cstdint>

#include "link/ZQMsg.h"

// The panel's description of one configuration structure (host order).
struct CZQDataLayout {
  uint8_t cfgId = 0;
  uint8_t extra1 = 0;  // two further bytes as the panel sends them
  uint8_t extra2 = 0;
  uint8_t reserved0 = 0;
  uint16_t entrySize = 0;   // bytes of one entry
  uint16_t maxEntries = 0;  // entries the panel can hold
  uint8_t reserved[24] = {};
};
static_assert(sizeof(CZQDataLayout) == 32);

// Writes `entries` entries from `first` on; the data are entry size x entries bytes.
class CZQMsgSetData : public CZQMsgBlocking {
public:
  CZQMsgSetData(uint8_t node, uint8_t cfgId, uint16_t first, uint16_t entries, const uint8_t* data,
                uint16_t totEntries, const CZQDataLayout& layout);

  const uint8_t* GetSendData() const override { return m_pData; }
  size_t GetSendLen() const override { return size_t{m_layout.entrySize} * GetEntries(); }

  uint8_t GetCfgID() const { return Byte(6); }
  uint16_t GetOffset() const { return Word(7); }
  uint16_t GetEntries() const { return Word(9); }
  uint16_t GetTotEntries() const { return Word(15); }

private:
  const uint8_t* m_pData;
  CZQDataLayout m_layout;
};

// Reads up to `entries` entries from `first` on into `buffer`; the number of
// entries received goes to `count`.
class CZQMsgGetData : public CZQMsgBlocking {
public:
  CZQMsgGetData(uint8_t node, uint8_t cfgId, uint16_t first, uint16_t entries, uint16_t* count,
                uint8_t* buffer, const CZQDataLayout& layout);

  uint8_t* GetRecvBuffer() override { return m_pBuffer; }
  size_t GetRecvLen() const override { return size_t{m_layout.entrySize} * GetEntries(); }
  void OnReceived(size_t length) override;

  uint8_t GetCfgID() const { return Byte(6); }
  uint16_t GetOffset() const { return Word(7); }
  uint16_t GetEntries() const { return Word(9); }

private:
  uint16_t* m_pCount;
  uint8_t* m_pBuffer;
  CZQDataLayout m_layout;
};

// Asks the panel for the layout of one structure.
class CZQMsgGetDataInfo : public CZQMsgBlocking {
public:
  static constexpr size_t kReplyLen = 31;

  CZQMsgGetDataInfo(uint8_t node, uint8_t cfgId);

  uint8_t* GetRecvBuffer() override { return m_reply.data(); }
  size_t GetRecvLen() const override { return kReplyLen; }

  uint8_t GetCfgID() const { return Byte(6); }
  // The layout the reply describes.
  CZQDataLayout GetLayout() const;
  const std::array<uint8_t, kReplyLen>& GetReply() const { return m_reply; }

private:
  std::array<uint8_t, kReplyLen> m_reply{};
};
