// Link layer of the panel protocol: synchronisation, sequence numbers, the
// replies to polls and commands, and the pool of the last eight replies.
#pragma once

#include <array>

#include "link/ZQProto0.h"

class CZQProto1 : public CZQProto0 {
public:
  CZQProto1();

  // Handles the frame in the receive buffer (after ReceiveFrame).
  void ProcessResyncMsg();
  void GoOffline(int code) override;

  uint8_t GetLinkState() const { return m_nLinkState; }
  uint8_t GetLastSeq() const { return m_nLastSeq; }

protected:
  // Message handlers of the layers above. Each returns true when it has put a
  // reply message (and its length, transmit header byte 2) into the transmit
  // buffer.
  virtual bool HandleGenericMsg() = 0;
  virtual void SetConnectOffline(int code) = 0;
  virtual bool HandleSystemMsg() = 0;
  virtual bool HandleRAMsg() = 0;
  virtual bool HandleBlockingReply() = 0;

  // The message part of the received frame and its length.
  const uint8_t* RxMsg() const { return RxFrame() + ZQ_FRAME_HEADER; }
  size_t RxMsgLen() const { return RxFrame()[2]; }
  // The message part of the transmit buffer; SetTxMsgLen sets its length.
  uint8_t* TxMsg() { return TxFrame() + ZQ_FRAME_HEADER; }
  void SetTxMsgLen(size_t n) { TxFrame()[2] = static_cast<uint8_t>(n); }

  void HandleCmdFrame();
  void ReplySlaveMsgPool(uint8_t seq);

private:
  bool DispatchMessage();
  // An empty ACK carrying `seq`, sent directly (not kept for resending).
  void SendEmptyAck(uint8_t seq);
  // Sends the transmit buffer's message in an ACK with the last sequence and
  // keeps the frame for resending.
  void SendPooledAck();

  uint8_t OwnAddr() const { return static_cast<uint8_t>(GetNodeAddr() & FRAME_ADDR_MASK); }

  uint8_t m_nLinkState = LINKSTATE_UNSYNC;
  uint8_t m_nLastSeq = 0;
  std::array<std::array<uint8_t, ZQ_FRAME_SIZE>, 8> m_pool{};
  std::array<bool, 8> m_poolUsed{};
  int m_nPoolIndex = 0;
};
