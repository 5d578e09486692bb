// Names and numbers of the panel link: frames, messages, records, link states.
#pragma once

#include <cstddef>
#include <cstdint>

// Frame buffer: 3 header bytes, up to 255 message bytes, 2 checksum bytes.
constexpr size_t ZQ_FRAME_SIZE = 260;
constexpr size_t ZQ_FRAME_HEADER = 3;
constexpr size_t ZQ_MSG_MAX = 255;
constexpr uint8_t ZQ_ESC = 0x1B;

// Frame types (header byte 0, bits 5-7).
enum : uint8_t {
  FRAME_SPV = 0x20,
  FRAME_CMD = 0x40,
  FRAME_ACK = 0x60,
  FRAME_SYNC = 0xC0,
  FRAME_NACK = 0xE0,
  FRAME_TYPE_MASK = 0xE0,
  FRAME_ADDR_MASK = 0x1F,
  FRAME_RETRY = 0x80,
  FRAME_SEQ_MASK = 0x7F,
};

// Error flags of the last frame.
enum : uint16_t {
  FRAMEERR_TX_TMOUT = 0x01,
  FRAMEERR_RX_TMOUT = 0x02,
  FRAMEERR_CHAR_TMOUT = 0x04,
  FRAMEERR_MSG_TMOUT = 0x08,
  FRAMEERR_CHECKSUM = 0x10,
  FRAMEERR_CHAR_ERROR = 0x20,
};

// Message types (message byte 0) and their classes (type & 0xE0).
enum : uint8_t {
  MSGCLASS_SYSTEM = 0x00,
  MSGCLASS_RA = 0x40,
  MSGCLASS_BLOCKING = 0x60,
  MSGCLASS_GENERIC = 0xE0,

  MSG_SENDMSG = 0x00,
  MSG_QUERYMSG = 0x01,
  MSG_BUSYQUERY = 0x02,
  MSG_BUSYSEND = 0x03,
  MSG_RACHGLED = 0x40,
  MSG_RAQRYSW = 0x41,
  MSG_RAQRYSTAT = 0x42,
  MSG_RACHGCFG = 0x43,
  MSG_RACHGBUZ = 0x44,
  MSG_BLKREQ = 0x60,
  MSG_BLKACK = 0x61,
  MSG_BLKREPLY = 0x62,
  MSG_BLKFAIL = 0x63,
  MSG_DEVTYPE = 0xE0,
  MSG_CPUINFO = 0xE1,
  MSG_TIMESTAMP = 0xE2,
  MSG_TIMECHG = 0xE3,
  MSG_MINSIG = 0xE4,
  MSG_SYSBUSY = 0xE5,
  MSG_DUMMY = 0xFF,
};

// Application record (20 bytes in SendMsg, BusySend, BlkReq and BlkReply).
constexpr size_t ZQ_RECORD_SIZE = 20;
enum : size_t {
  REC_TASK = 2,
  REC_SOURCE = 3,
  REC_TYPE = 4,
  REC_NODE = 5,
};
constexpr uint8_t ZQ_TASK_HOST = 0xFF;

// Record types (record byte 4).
enum : uint8_t {
  RECTYPE_IPTEVENT = 1,
  RECTYPE_IPTSTATUS = 2,
  RECTYPE_STATCHG = 3,
  RECTYPE_STARTUP = 7,
  RECTYPE_TROUBLE = 8,
  RECTYPE_SYSUPDATE = 12,
  RECTYPE_CPUSTATE = 18,
  RECTYPE_CFGREQ = 19,
  RECTYPE_CFGACTIVE = 20,
  RECTYPE_CPUOFFLINE = 21,
  RECTYPE_MEMSET = 33,
  RECTYPE_WIPEFLASH = 34,
  RECTYPE_EXEC = 35,
  RECTYPE_SETDATA = 0x80,
  RECTYPE_GETDATA = 0x81,
  RECTYPE_GETDATAINF = 0x82,
  RECTYPE_WRITEMEM = 0x85,
  RECTYPE_WRITEFLASH = 0x86,
  RECTYPE_READMEM = 0x87,
  RECTYPE_INITLOG = 0x88,
  RECTYPE_GETLOGTXT = 0x89,
  RECTYPE_SEEKLOG = 0x8A,
};

// Blocking requests: slots and the largest data block of one request.
constexpr int ZQ_BLOCKING_SLOTS = 8;
constexpr size_t ZQ_BLOCK_DATA_MAX = 200;

// Link state of the link layer.
enum : uint8_t { LINKSTATE_UNSYNC = 0, LINKSTATE_SYNC = 6 };

// Offline codes (the last offline code of the statistics).
enum : int {
  OFFLINE_CMD_FAILED = 0x00,
  OFFLINE_RX_TIMEOUT = 0x01,
  OFFLINE_RETRY_LOST = 0x02,
  OFFLINE_BROADCAST_SYNC = 0x04,
  OFFLINE_DIRECTED_SYNC = 0x05,
  OFFLINE_PORT_CLOSED = 0x11,
};

// Panel system mode.
enum : int { SYSMODE_NORMAL = 1, SYSMODE_CONFIG = 2, SYSMODE_OFFLINE = 3 };

// Link status as the whole link reports it.
enum : int { LINK_OFFLINE = 0, LINK_ONLINE = 1, LINK_CONFIG = 2, LINK_BUSY = 3 };

// Commands handed to the link worker.
enum : int {
  LINKCMD_NONE = 0,
  LINKCMD_START = 1,
  LINKCMD_STOP = 2,
  LINKCMD_SEND_MSG = 3,
  LINKCMD_CFG_REQUEST = 4,
  LINKCMD_SET_TIME = 5,
  LINKCMD_SEND_SYSMSG = 6,
  LINKCMD_STOP_TIMEOUT = 7,
};

// Configuration requests (command 4).
enum : int { CFGREQ_ENTER = 0, CFGREQ_LEAVE_SAVE = 1, CFGREQ_LEAVE_DISCARD = 2 };

// Node addresses of this program and the device type it reports.
constexpr int ZQ_NODE_INTERNAL = 31;
constexpr int ZQ_NODE_EXTERNAL = 63;
constexpr uint8_t ZQ_DEVTYPE = 32;
constexpr uint32_t ZQ_PROGRAM_VERSION = 0x02010005;

// Big-endian fields of messages and records.
inline uint16_t ZQGetBE16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
inline uint32_t ZQGetBE32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
inline void ZQPutBE16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
inline void ZQPutBE32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}
