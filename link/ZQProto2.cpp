/*
 * Answers the panel's general messages by building each reply in place in the transmit buffer; a
 * handler returns true when a reply is there to send. Time stamps, time changes and minute signals
 * all feed one clock. The program information message also settles the checksum size, and a time
 * stamp of sufficient length reports the link as online to the layer above through CPUOnline.
 */
#include "link/ZQProto2.h"

#include <cstring>
#include <string_view>

#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"

CZQProto2::CZQProto2() = default;

std::string CZQProto2::GetInfoText() const { return "Panel configuration tool"; }
std::string CZQProto2::GetProgramName() const { return "ZQConfig"; }
uint8_t CZQProto2::GetDevType() const { return ZQ_DEVTYPE; }
uint32_t CZQProto2::GetVersion() const { return ZQ_PROGRAM_VERSION; }
int CZQProto2::GetNodeStatus() const { return 3; }

bool CZQProto2::HandleGenericMsg() {
  const uint8_t* msg = RxMsg();
  const size_t len = RxMsgLen();
  uint8_t* reply = TxMsg();
  switch (msg[0]) {
    case MSG_DEVTYPE:
      reply[0] = MSG_DEVTYPE;
      reply[1] = GetDevType();
      SetTxMsgLen(2);
      return true;
    case MSG_CPUINFO:
      return HandleCPUInfoMsg();
    case MSG_TIMESTAMP:
      return HandleTimeStampMsg();
    case MSG_TIMECHG:
      theApp.Trace("HandleTimeChangeMsg\n");
      // A message too short to hold the time leaves the clock alone but still gets its empty
      // reply.
      if (len >= 5) m_nClock = ZQGetBE32(msg + 1);
      SetTxMsgLen(0);
      return true;
    case MSG_MINSIG:
      theApp.Trace("HandleMinuteSignalMsg\n");
      m_nClock += 60;
      return false;
    case MSG_SYSBUSY:
      theApp.Trace("HandleSystemBusyMsg bSysBusy = %i\n", len >= 2 ? msg[1] : 0);
      return false;
    case MSG_DUMMY:
      return false;
    default:
      theApp.Trace("CZQProto2::HandleGenericMsg Unknown msg %#x ****\n", msg[0]);
      return false;
  }
}

bool CZQProto2::HandleCPUInfoMsg() {
  const uint8_t* msg = RxMsg();
  // The panel's version chooses the checksum: Short both ways for versions
  // whose top byte is 0 and second byte is not.
  uint32_t version = 0;
  // The version takes bytes 58 to 61, hence 62. For 0x00030000 the sum is Short; for 0x01020000 it
  // is not, nor when the version is missing and stays 0.
  if (RxMsgLen() >= 62) version = ZQGetBE32(msg + 58);
  const bool shortSum = (version >> 24) == 0 && ((version >> 16) & 0xFF) != 0;
  SetChkSumSize(!shortSum, !shortSum);

  uint8_t* reply = TxMsg();
  // Bytes not set below must go out as zero, not as leftovers of an earlier reply.
  std::memset(reply, 0, kCPUInfoReplyLen);
  reply[0] = MSG_CPUINFO;
  reply[1] = static_cast<uint8_t>(GetNodeAddr());
  reply[2] = GetDevType();
  // Windows-1252 fields, NUL-filled; a text that does not fit leaves its
  // field as it was.
  ZQConvertT2A(reply + 3, 15, GetProgramName());
  const std::string info = GetInfoText();
  // Cut to 39 characters, since a text too long for the field would leave it zero.
  ZQConvertT2A(reply + 18, 40, ZQFirstChars(info, 39));
  ZQPutBE32(reply + 58, GetVersion());
  reply[69] = 0xFF;
  reply[70] = 0xFF;
  std::memset(reply + 74, 0xFF, 4);
  SetTxMsgLen(kCPUInfoReplyLen);
  return true;
}

bool CZQProto2::HandleTimeStampMsg() {
  const uint8_t* msg = RxMsg();
  if (RxMsgLen() < 6) return false;  // no time or mode in it
  m_nClock = ZQGetBE32(msg + 1);
  const int mode = msg[5];
  uint8_t* reply = TxMsg();
  reply[0] = MSG_TIMESTAMP;
  ZQPutBE32(reply + 1, m_nClock);
  reply[5] = static_cast<uint8_t>(GetNodeStatus());
  SetTxMsgLen(6);
  theApp.Trace("CZQProto2::HandleTimeStampMsg: m_ConnectState is online\n");
  CPUOnline(true, mode);
  return true;
}

// Takes the system mode offline first, then records the code.
void CZQProto2::SetConnectOffline(int code) {
  theApp.Trace("CZQProto2::SetConnectOffline error code: %#02x\n", code);
  CPUOnline(false, SYSMODE_OFFLINE);
  AddCommsDown(code);
}
