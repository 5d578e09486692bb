// The panel state of the simulated panel beyond its configuration tables:
// flash (erased by sector), the programs started, the two event logs, and the
// faults of structure writes (a write refused outside configuration mode, a
// write that fails after a number of others). The simulator asks it first
// for every request it serves; it answers the ones it owns.
//
// Event-log indices: event 0 is the oldest. InitLog puts the read position
// after the newest event; SeekLog(i) puts it after event i; GetLogTxt reads
// the event before the position (direction 1, moving back) or at it
// (direction 0, moving on).
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class CZQPanelSim;

class CZQPanelSimState {
public:
  struct Exec {
    uint8_t node;
    uint32_t address;
    uint16_t flags;
  };

  // ---- flash ----
  uint8_t ReadFlash(uint8_t node, uint32_t address) const;  // 0xFF when erased
  std::vector<uint32_t> GetWipedSectors() const;
  std::vector<Exec> GetExecs() const;

  // ---- event logs (0 and 1) ----
  void SetEvents(int log, std::vector<std::string> events);
  void AddEvent(int log, const std::string& event);
  void SetLogStatus(int log, uint16_t status);
  // Replies of InitLog and SeekLog shorter than their status word.
  void TruncateLogReplies(bool on);

  // ---- structure writes ----
  // SetData outside configuration mode is refused (BlkFail).
  void RequireConfigMode(bool on);
  // The next SetData of the table fails (BlkFail).
  void FailSetDataOf(uint8_t node, uint8_t cfgId);
  // The SetData after `n` more succeed fails (BlkFail); -1: none.
  void FailSetDataAfter(int n);
  int GetSetDataCount() const;

  // ---- for the simulator (its lock held) ----
  // A system record (WipeFlash, Exec); true when handled.
  bool SystemRecord(const std::vector<uint8_t>& rec);
  // A block request; true when handled here (reply data in `reply`, or
  // `fail` set). `configMode`: the panel is in configuration mode.
  bool ServeBlock(const std::vector<uint8_t>& rec, const uint8_t* data, size_t dataLen, bool configMode,
                  std::vector<uint8_t>& reply, bool& fail);

private:
  struct Log {
    std::vector<std::string> events;
    size_t pos = 0;
    uint16_t status = 0;
  };

  mutable std::mutex m_lock;
  std::map<uint64_t, uint8_t> m_flash;  // key: node << 32 | address
  std::vector<uint32_t> m_wiped;
  std::vector<Exec> m_execs;
  Log m_logs[2];
  bool m_bTruncateLog = false;
  bool m_bRequireConfig = false;
  int m_nFailAfter = -1;
  int m_nFailTable = -1;  // node << 8 | cfg id
  int m_nSetData = 0;
};
