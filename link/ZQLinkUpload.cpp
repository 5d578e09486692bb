// CZQLink: firmware upload into a CPU's flash or memory, erasing, starting
// an uploaded program, and the event-log requests.
#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "link/ZQLink.h"
#include "link/ZQMsgLog.h"
#include "link/ZQMsgMemory.h"
#include "link/ZQMsgSystem.h"
#include "link/ZQSRecordImage.h"

// Loads the image, splits it into packets, erases the flash if it is the target, and sends the
// packets in order. Each SendCmd blocks until the panel has answered, so a failure throws before
// the next packet goes out.
long CZQLink::SendFile(const std::string& path, int node, bool intoFlash, bool writeFlash, CZQDlgAbort* dlg,
                       int memIndex) {
  theApp.Trace("CZQLink::SendFile: Sending %s to CPU %i\n", path.c_str(), node);
  if (intoFlash && !CZQSRecordImage::GetMemoryMap(memIndex)) {
    ZQVERIFY_FAILED();
    throw CZQError(ZQERR_INVALID_VALUE, "CZQLink::SendFile", "memory map " + std::to_string(memIndex));
  }
  // The whole image is read and checked before the panel is touched: a bad
  // record never leaves a CPU with erased flash.
  CZQSRecordImage image;
  image.Load(path);
  const std::vector<CZQSRecordImage::Packet> packets = image.Plan(intoFlash, writeFlash, memIndex);
  // Progress is measured in bytes of the file, not in packets, matching the filePos set after each
  // packet.
  if (dlg) dlg->Start(dlg->GetText(), 0, static_cast<int>(image.GetFileSize()), 1);

  // Flash must be erased before it can be programmed, so this precedes the first packet. It wipes
  // the sectors of the whole memory map, whatever part the image fills.
  if (intoFlash) EraseMemory(node, memIndex);
  const uint8_t cpu = static_cast<uint8_t>(node);
  for (size_t i = 0; i < packets.size(); ++i) {
    const auto& p = packets[i];
    const uint16_t length = static_cast<uint16_t>(p.data.size());
    theApp.Trace(i + 1 == packets.size() ? "...Sending final packet: %i bytes to 0x%08lx\n"
                                         : "...Sending %i bytes to 0x%08lx\n",
                 static_cast<int>(length), static_cast<unsigned long>(p.address));
    if (p.flash) {
      CZQMsgWriteFlash msg(cpu, p.address, p.data.data(), length);
      m_handler.SendCmd(LINKCMD_SEND_MSG, msg);
    } else {
      CZQMsgWriteMem msg(cpu, p.address, p.data.data(), length);
      m_handler.SendCmd(LINKCMD_SEND_MSG, msg);
    }
    if (dlg) {
      // Cancel is looked at between packets, after the panel has answered the last one; what was
      // sent until then stays in the CPU.
      dlg->CheckCancel();
      dlg->SetPos(static_cast<int>(p.filePos));
    }
  }
  return image.GetStartAddress();
}

// Wipes the map's sectors one request at a time, then sets the map's fill range to 0xFF.
void CZQLink::EraseMemory(int node, int memIndex) {
  const CZQSRecordImage::MemoryMap* map = CZQSRecordImage::GetMemoryMap(memIndex);
  if (!map) {
    ZQVERIFY_FAILED();
    throw CZQError(ZQERR_INVALID_VALUE, "CZQLink::EraseMemory", "memory map " + std::to_string(memIndex));
  }
  const uint8_t cpu = static_cast<uint8_t>(node);
  for (uint32_t i = 0; i < map->sectors; ++i) {
    // With a base of 0x100000 and sectors of 0x10000, the third request (i = 2) goes to 0x120000.
    CZQMsgWipeFlash wipe(cpu, map->flashBase + i * map->sectorSize);
    m_handler.SendCmd(LINKCMD_SEND_SYSMSG, wipe);
  }
  if (map->fillStart < map->fillEnd) {
    // The fill bounds are offsets from workBase and fillEnd is inclusive, hence the + 1: 0x100 to
    // 0x1FF fills 0x100 bytes.
    CZQMsgMemSet fill(cpu, map->workBase + map->fillStart, map->fillEnd - map->fillStart + 1, 0xFF);
    m_handler.SendCmd(LINKCMD_SEND_SYSMSG, fill);
  }
}

// Sends the program with intoFlash false, so SendFile erases nothing, then has the CPU start it at
// the image's start address.
void CZQLink::ExecFile(const std::string& path, int node, bool writeFlash, uint16_t flags, bool shutDown,
                       CZQDlgAbort* dlg) {
  theApp.Trace("CZQLink::ExecFile: File %s, CPU %i, Flags %#04x\n", path.c_str(), node, flags);
  const long start = SendFile(path, node, false, writeFlash, dlg);
  // The packets have already been sent at this point; without a start address the program is just
  // not started.
  if (start == -1) throw CZQError(12, path, "");
  theApp.Trace("CZQLink::ExecFile: Execution start address %li\n", start);
  CZQMsgExec exec(static_cast<uint8_t>(node), static_cast<uint32_t>(start), flags);
  m_handler.SendCmd(LINKCMD_SEND_SYSMSG, exec);
  if (shutDown) {
    theApp.Trace("CZQLink::ExecFile: Shutting down link\n");
    // Stopping comes last, because the start request above still needs the running worker.
    m_handler.Stop(false);
  }
}

// ---- event log ----------------------------------------------------------------------

int CZQLink::InitEventLog(int node, int log) {
  CZQMsgInitLog msg(static_cast<uint8_t>(node), static_cast<uint8_t>(log));
  m_handler.SendCmd(LINKCMD_SEND_MSG, msg);
  // SendCmd puts the reply into the message object itself, so the status is readable only after it
  // returns. A refusal by the panel gives -1, while a link failure throws.
  if (!msg.HasStatus() || msg.GetStatus() != 0) return -1;
  theApp.Trace("CZQLink::InitEventLog %i event(s) in log", msg.GetLogCount());
  return msg.GetLogCount();
}

int CZQLink::SeekEvent(int node, int log, int index) {
  CZQMsgSeekLog msg(static_cast<uint8_t>(node), static_cast<uint8_t>(log), static_cast<uint16_t>(index));
  m_handler.SendCmd(LINKCMD_SEND_MSG, msg);
  // On success the result is the event count of the log, not the position reached.
  if (!msg.HasStatus() || msg.GetStatus() != 0) return -1;
  theApp.Trace("CZQLink::SeekEvent %i event(s) in log", msg.GetLogCount());
  return msg.GetLogCount();
}

// `count` and `direction` travel as single bytes, so values above 255 would wrap. Returns the
// number of events received, or -1 with `text` left untouched.
int CZQLink::GetEvent(int node, int log, int count, int direction, char text[128]) {
  CZQMsgGetLogTxt msg(static_cast<uint8_t>(node), static_cast<uint8_t>(log), static_cast<uint8_t>(count),
                      static_cast<uint8_t>(direction));
  m_handler.SendCmd(LINKCMD_SEND_MSG, msg);
  if (!msg.HasStatus() || msg.GetStatus() != 0) return -1;
  theApp.Trace("CZQLink::GetEvent %i event(s) requested, %i event(s) received", count, msg.GetEvents());
  // Copies the full kTextLen bytes however short the reply was, so the caller's buffer must hold
  // that many.
  std::memcpy(text, msg.GetTextBytes(), CZQMsgGetLogTxt::kTextLen);
  return msg.GetEvents();
}
