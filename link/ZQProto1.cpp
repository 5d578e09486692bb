/*
 * Answers the panel's frames and keeps step with the sequence number counted on the bus.
 * ProcessResyncMsg sorts a frame already received: sync frames set m_nLastSeq and the SYNC state,
 * without which HandleCmdFrame ignores commands. An accepted command goes by message class to a
 * handler, whose result decides whether SendPooledAck replies. The pool keeps recent replies for
 * repeats.
 */
#include "link/ZQProto1.h"

#include "core/ZQConfigApp.h"

CZQProto1::CZQProto1() = default;

void CZQProto1::GoOffline(int code) {
  m_nLinkState = LINKSTATE_UNSYNC;
  SetConnectOffline(code);
}

// This frame is not kept in the pool, so it cannot be asked for again.
void CZQProto1::SendEmptyAck(uint8_t seq) {
  uint8_t* tx = TxFrame();
  tx[0] = static_cast<uint8_t>(FRAME_ACK | OwnAddr());
  tx[1] = seq;
  tx[2] = 0;
  SendFrame();
}

// The message and its length must already be in the transmit buffer; only the first two header
// bytes are set here.
void CZQProto1::SendPooledAck() {
  uint8_t* tx = TxFrame();
  tx[0] = static_cast<uint8_t>(FRAME_ACK | OwnAddr());
  tx[1] = m_nLastSeq;
  // Keep the frame: the panel may ask for it again with the retry bit.
  m_nPoolIndex = (m_nPoolIndex + 1) % 8;
  std::copy_n(tx, ZQ_FRAME_SIZE, m_pool[m_nPoolIndex].begin());
  m_poolUsed[m_nPoolIndex] = true;
  const uint8_t newSeq = tx[1] & FRAME_SEQ_MASK;
  // Within the pool the retry bit marks an entry as too old to repeat. The masked difference holds
  // across a wrap of the sequence: a reply 7 behind stays available, one 8 behind is retired.
  for (int i = 0; i < 8; ++i) {
    auto& entry = m_pool[i];
    if (!m_poolUsed[i] || (entry[1] & FRAME_RETRY)) continue;
    const int behind = (newSeq - (entry[1] & FRAME_SEQ_MASK)) & FRAME_SEQ_MASK;
    if (behind >= 8) entry[1] |= FRAME_RETRY;
  }
  SendFrame();
}

void CZQProto1::ReplySlaveMsgPool(uint8_t seq) {
  for (int i = 0; i < 8; ++i) {
    const auto& entry = m_pool[i];
    if (!m_poolUsed[i] || (entry[1] & FRAME_RETRY) || entry[1] != seq) continue;
    // Repeated under its old sequence number and without a new pool entry, so it can be asked for
    // once more.
    std::copy(entry.begin(), entry.end(), TxFrame());
    SendFrame();
    return;
  }
  theApp.Trace("CZQProto1::ReplySlaveMsgPool: msg not found, going offline\n");
  GoOffline(OFFLINE_RETRY_LOST);
}

bool CZQProto1::DispatchMessage() {
  if (RxMsgLen() == 0) return false;
  // The top three bits select the class: a first byte of 0x6A gives 0x60.
  switch (RxMsg()[0] & 0xE0) {
    case MSGCLASS_SYSTEM:
      return HandleSystemMsg();
    case MSGCLASS_RA:
      return HandleRAMsg();
    case MSGCLASS_BLOCKING:
      return HandleBlockingReply();
    case MSGCLASS_GENERIC:
      return HandleGenericMsg();
    default:
      return false;
  }
}

void CZQProto1::ProcessResyncMsg() {
  const uint16_t flags = GetFlags();
  if (flags != 0) {
    // Only silence takes the link down. After a bad checksum the frame is dropped and the sequence
    // stays as it was.
    if (flags & FRAMEERR_RX_TMOUT) GoOffline(OFFLINE_RX_TIMEOUT);
    return;
  }
  const uint8_t* rx = RxFrame();
  const uint8_t type = rx[0] & FRAME_TYPE_MASK;
  const uint8_t addr = rx[0] & FRAME_ADDR_MASK;
  const uint8_t seq = rx[1] & FRAME_SEQ_MASK;
  const bool mine = (addr == OwnAddr());
  const bool broadcast = (addr == 0);

  switch (type) {
    case FRAME_SYNC:
      if (broadcast) {
        theApp.Trace("CZQProto1::ProcessResyncMsg: Broadcast resync!\n");
        m_nLastSeq = seq;
        m_nLinkState = LINKSTATE_SYNC;
        SetConnectOffline(OFFLINE_BROADCAST_SYNC);
      } else if (mine) {
        theApp.Trace("CZQProto1::ProcessResyncMsg: directed resync!\n");
        m_nLastSeq = seq;
        m_nLinkState = LINKSTATE_SYNC;
        SetConnectOffline(OFFLINE_DIRECTED_SYNC);
        SendEmptyAck(m_nLastSeq);
      }
      break;
    case FRAME_SPV:
      if (broadcast) {
        if (m_nLinkState == LINKSTATE_SYNC && m_nLastSeq != seq) SendEmptyAck(m_nLastSeq);
      } else if (mine) {
        // Out of step, the reply carries the number after the panel's, so it cannot match the one
        // sent.
        if (m_nLinkState == LINKSTATE_SYNC)
          SendEmptyAck(m_nLastSeq);
        else
          SendEmptyAck(static_cast<uint8_t>((seq + 1) & FRAME_SEQ_MASK));
      }
      break;
    case FRAME_CMD:
      HandleCmdFrame();
      break;
    default:
      break;  // ACK, NACK and the rest are not for us
  }
}

void CZQProto1::HandleCmdFrame() {
  if (m_nLinkState != LINKSTATE_SYNC) return;
  const uint8_t* rx = RxFrame();
  const uint8_t addr = rx[0] & FRAME_ADDR_MASK;
  const uint8_t seq = rx[1] & FRAME_SEQ_MASK;
  const bool retry = (rx[1] & FRAME_RETRY) != 0;
  // With 5 as the last number, a frame numbered 6 gives 0 and is the one expected, 8 gives 2
  // because two were missed, and 5 again gives the highest value, which falls to the retry branch.
  const int d = (seq - (m_nLastSeq + 1)) & FRAME_SEQ_MASK;

  if (addr == OwnAddr()) {
    if (d == 0) {
      // Stored before the dispatch because SendPooledAck numbers the reply with it.
      m_nLastSeq = seq;
      if (DispatchMessage()) SendPooledAck();
    } else if (d < 8) {
      // A command was missed: repeat the last message sent.
      SendPooledAck();
    } else if (retry) {
      ReplySlaveMsgPool(seq);
    }
  } else if (addr == 0) {
    if (d == 0) {
      m_nLastSeq = seq;
      DispatchMessage();  // no reply to a broadcast
    } else if (!retry) {
      // The transmit buffer may still hold an earlier message, which must not go out with this
      // acknowledgement.
      SetTxMsgLen(0);
      SendPooledAck();
    }
  } else if (d == 0) {
    m_nLastSeq = seq;  // the sequence is counted bus-wide
  }
}
