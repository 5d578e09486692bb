/*
 * Keeps the flash cells, started programs, log events and planned write faults under one mutex,
 * which each method holds for its whole run. Tests prepare and read this state through the small
 * accessors, while SystemRecord and ServeBlock act on requests. Both choose by the type in rec[4],
 * take the node from rec[5], and return false to leave the request to the caller. A record must
 * reach the last byte its type reads, such as byte 11 for Exec.
 */
#include "tests/support/ZQPanelSimState.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kSectorSize = 0x10000;

uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
void PutBe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}

}  // namespace

uint8_t CZQPanelSimState::ReadFlash(uint8_t node, uint32_t address) const {
  std::lock_guard<std::mutex> lock(m_lock);
  // Only cells that were written have an entry, so an absent key reads as erased.
  auto it = m_flash.find((uint64_t{node} << 32) | address);
  return it == m_flash.end() ? 0xFF : it->second;
}

std::vector<uint32_t> CZQPanelSimState::GetWipedSectors() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_wiped;
}

std::vector<CZQPanelSimState::Exec> CZQPanelSimState::GetExecs() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_execs;
}

void CZQPanelSimState::SetEvents(int log, std::vector<std::string> events) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_logs[log & 1].events = std::move(events);
  // The read position goes after the newest event, as InitLog would put it, so a read moving back
  // starts with the last one.
  m_logs[log & 1].pos = m_logs[log & 1].events.size();
}

void CZQPanelSimState::AddEvent(int log, const std::string& event) {
  std::lock_guard<std::mutex> lock(m_lock);
  // The position stays where it was, so a reader that stood at the end finds the new event when
  // moving on.
  m_logs[log & 1].events.push_back(event);
}

void CZQPanelSimState::SetLogStatus(int log, uint16_t status) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_logs[log & 1].status = status;
}

void CZQPanelSimState::TruncateLogReplies(bool on) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_bTruncateLog = on;
}

void CZQPanelSimState::RequireConfigMode(bool on) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_bRequireConfig = on;
}

void CZQPanelSimState::FailSetDataAfter(int n) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_nFailAfter = n;
}

void CZQPanelSimState::FailSetDataOf(uint8_t node, uint8_t cfgId) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_nFailTable = (node << 8) | cfgId;
}

int CZQPanelSimState::GetSetDataCount() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_nSetData;
}

bool CZQPanelSimState::SystemRecord(const std::vector<uint8_t>& rec) {
  std::lock_guard<std::mutex> lock(m_lock);
  const uint8_t node = rec[5];
  switch (rec[4]) {
    case 0x22: {  // WipeFlash: the sector holding the address
      // Clearing the low 16 bits gives the sector start: 0x00123456 becomes 0x00120000. The list
      // of wipes keeps the address as it was sent.
      const uint32_t start = Be32(&rec[6]) & ~(kSectorSize - 1);
      m_wiped.push_back(Be32(&rec[6]));
      auto first = m_flash.lower_bound((uint64_t{node} << 32) | start);
      auto last = m_flash.lower_bound((uint64_t{node} << 32) | (uint64_t{start} + kSectorSize));
      m_flash.erase(first, last);
      return true;
    }
    case 0x23:  // Exec
      m_execs.push_back({node, Be32(&rec[6]), Be16(&rec[10])});
      return true;
    default:
      return false;
  }
}

bool CZQPanelSimState::ServeBlock(const std::vector<uint8_t>& rec, const uint8_t* data, size_t dataLen,
                                  bool configMode, std::vector<uint8_t>& reply, bool& fail) {
  std::lock_guard<std::mutex> lock(m_lock);
  const uint8_t node = rec[5];
  switch (rec[4]) {
    case 0x80:  // SetData: only the faults are decided here
      // Checked first, so a write refused for the mode uses up neither of the planned faults
      // below.
      if (m_bRequireConfig && !configMode) {
        fail = true;
        return true;
      }
      // The fault fires once and is then cleared; -1 matches no table, since node and id together
      // are never negative.
      if (m_nFailTable == ((node << 8) | rec[6])) {
        m_nFailTable = -1;
        fail = true;
        return true;
      }
      // With a count of 2, two writes pass and bring it to 0, the third fails here, and -1
      // switches the fault off.
      if (m_nFailAfter == 0) {
        m_nFailAfter = -1;
        fail = true;
        return true;
      }
      if (m_nFailAfter > 0) --m_nFailAfter;
      // Counts only writes that passed the checks above. The false result leaves the storing of
      // the data to the caller.
      ++m_nSetData;
      return false;
    case 0x86: {  // WriteFlash: flash programs only ones to zeros
      const uint32_t addr = Be32(&rec[6]);
      for (size_t i = 0; i < dataLen; ++i) {
        // A cell not yet present starts as 0xFF, and AND can only clear bits: 0xF0 followed by
        // 0x0F leaves 0x00 until the sector is wiped.
        auto& cell = m_flash.try_emplace((uint64_t{node} << 32) | (addr + i), 0xFF).first->second;
        cell &= data[i];
      }
      return true;
    }
    case 0x88:    // InitLog
    case 0x8A: {  // SeekLog
      Log& log = m_logs[rec[6] & 1];
      // With five events, InitLog sets the position to 5 and SeekLog(2) sets it to 3. A seek past
      // the end, such as to 9, stops at 5. The sum is done in size_t, so index 0xFFFF does not
      // wrap to 0.
      if (rec[4] == 0x88)
        log.pos = log.events.size();
      else
        log.pos = std::min<size_t>(size_t{Be16(&rec[7])} + 1, log.events.size());
      reply.assign(6, 0);
      PutBe16(&reply[2], static_cast<uint16_t>(log.events.size()));
      PutBe16(&reply[4], log.status);
      if (m_bTruncateLog) reply.resize(3);
      return true;
    }
    case 0x89: {  // GetLogTxt
      Log& log = m_logs[rec[6] & 1];
      // Six bytes of header and 128 of text. At either end of the log the text stays zero and the
      // position does not move; a longer event is cut.
      reply.assign(134, 0);
      PutBe16(&reply[4], log.status);
      const std::string* text = nullptr;
      if (rec[8] == 1) {
        if (log.pos > 0) text = &log.events[--log.pos];
      } else if (log.pos < log.events.size()) {
        text = &log.events[log.pos++];
      }
      if (text) std::memcpy(&reply[6], text->data(), std::min<size_t>(text->size(), 128));
      if (m_bTruncateLog) reply.resize(3);
      return true;
    }
    default:
      return false;
  }
}
