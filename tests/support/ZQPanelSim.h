// A simulated panel on a pseudo-terminal: the bus master side of the panel's
// serial protocol, for tests of the link. The program under test opens
// SlavePath() as its serial port.
//
// The panel searches for the program with polls, synchronises, runs the
// start-up commands, then alternates polls and queries. Blocking requests are
// served from an in-memory model of configuration structures (and a small
// memory image); configuration requests switch its system mode. Faults can be
// injected: lost ACKs, bad checksums, silence, failed block requests, a
// configuration-mode start, a busy panel. An Exec of CPU 0 (the master
// restarting into another program) leaves the panel silent.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <termios.h>

#include "tests/support/ZQPanelSimState.h"
#include "tests/support/ZQSimPty.h"

struct ZQPanelSimOptions {
  int searchIntervalMs = 5;  // between two polls while looking for the program
  int pollIntervalMs = 3;    // between two frames once online, when the line is idle
  // Between two frames while blocks are moving (a block request pending or
  // served in the last few cycles): a panel polls back to back then, and an
  // unpaced line carries no time of its own.
  int transferIntervalMs = 0;
  int replyTimeoutMs = 150;  // how long the panel waits for an answer
  int maxRetries = 3;        // resends of an unanswered command
  uint32_t cpuVersion = 0x02010007;  // in CPUInfo; 0x00xx.... with xx != 0 selects Short checksums
  int startMode = 1;                 // system mode reported in the time stamp
  uint32_t clock = 0x2B3C4D5E;       // panel clock
  int programNode = 31;              // address the program answers on
  int cfgDelayCycles = 2;            // query cycles until a configuration request takes effect
  uint8_t syncSeq = 5;               // sequence number of the SYNC frame
  int wireBaud = 0;                  // paces every byte of the line at this speed (0: no pacing)
};

class CZQPanelSim {
public:
  // One configuration structure of the panel.
  struct Table {
    uint16_t entrySize = 0;
    uint16_t maxEntries = 0;
    uint8_t extra1 = 0;
    uint8_t extra2 = 0;
    uint16_t active = 0;         // entries in use
    std::vector<uint8_t> bytes;  // entry size x max entries
  };

  // What the panel saw and did.
  struct Stats {
    bool online = false;         // start-up finished
    int starts = 0;              // start-up scripts completed
    int mode = 3;                // system mode as the panel reports it
    int cycles = 0;              // poll or query cycles run while online
    int cmdsSent = 0;
    int retriesSent = 0;
    int replyTimeouts = 0;       // commands that got no answer in time
    int acksLost = 0;            // answers dropped by LoseAcks
    int acksRecovered = 0;       // retries answered with the identical frame
    int checksumErrors = 0;      // frames from the program with a bad checksum
    int lateAnswers = 0;         // answers to frames given up on, passed over
    int blockRequests = 0;
    int blockReplies = 0;
    int blockFails = 0;
    int cfgRequests = 0;
    int lastCfgRequest = -1;
    int64_t lastTimeChange = -1;
    std::vector<uint8_t> programInfo;  // the program's answer to CPUInfo
    std::vector<std::vector<uint8_t>> systemRecords;  // records the program sent
    std::vector<std::string> errors;   // protocol violations seen
    uint64_t wireBytes = 0;            // bytes on the line, both directions
  };

  explicit CZQPanelSim(const ZQPanelSimOptions& options = {});
  ~CZQPanelSim();
  CZQPanelSim(const CZQPanelSim&) = delete;
  CZQPanelSim& operator=(const CZQPanelSim&) = delete;

  const std::string& SlavePath() const { return m_pty.SlavePath(); }
  // The terminal settings the program left on the line (speed, mode).
  bool GetLineSettings(termios& tio) const;

  void Start();
  void Stop();

  // ---- the table model ----
  void SetTable(uint8_t node, uint8_t cfgId, const Table& table);
  // A table of `maxEntries` entries of `entrySize` bytes, `active` of them in
  // use, filled with a pattern derived from the id.
  void AddTable(uint8_t node, uint8_t cfgId, uint16_t entrySize, uint16_t maxEntries, uint16_t active);
  std::optional<Table> GetTable(uint8_t node, uint8_t cfgId) const;
  // Every table the panel holds, by node << 8 | structure id.
  std::map<uint32_t, Table> GetTables() const;
  uint8_t ReadMemory(uint8_t node, uint32_t address) const;

  // ---- faults ----
  void LoseAcks(int n);          // the next n answers to commands are dropped (the panel retries)
  void CorruptCommands(int n);   // the next n commands go out with a wrong checksum
  void SetSilent(bool silent);   // stop sending; when resumed the panel searches again
  // The next n block requests, after `after` more are served, are answered
  // with BlkFail; FailBlocks(0) ends a fault not reached yet.
  void FailBlocks(int n, int after = 0);
  void SetBusy(int cycles);      // block replies wait this many cycles; BusyQuery and SysBusy are used
  void HoldBlocks(bool hold);    // no block reply goes out while held; then in slot order
  void SetMode(int mode);        // announce system mode 1 (SysUpdate) or 2 (CfgActive)
  void IgnoreCfgRequests(bool ignore);  // configuration requests are never confirmed
  // Off: only polls, so nothing pending goes out. Takes effect with the next
  // cycle (wait for two more cycles to be sure).
  void SetQueries(bool on);
  void Resync();                 // SYNC and the start-up script again

  // Flash, programs started, event logs and structure-write faults.
  CZQPanelSimState& State() { return m_state; }

  Stats GetStats() const;
  // Waits until `pred` holds for the statistics, at most `ms`.
  bool WaitFor(const std::function<bool(const Stats&)>& pred, int ms) const;

private:
  struct Frame {
    uint8_t h0 = 0, h1 = 0;
    std::vector<uint8_t> msg;
    bool checksumOk = true;
  };
  struct PendingBlock {
    uint8_t slot = 0;
    std::vector<uint8_t> record;
    bool fail = false;
    std::vector<uint8_t> data;
    int readyCycle = 0;
  };

  void Run();
  bool Search();
  bool StartScript();
  void Cycle();
  // A block request is pending or was served in the last few cycles.
  bool InTransfer() const;

  void WriteFrame(uint8_t h0, uint8_t h1, const std::vector<uint8_t>& msg, bool corrupt = false);
  std::optional<Frame> ReadFrame(int timeoutMs);
  // The program's answer within `timeoutMs`: an ACK that `late` marks as
  // the late answer to an earlier frame is passed over.
  std::optional<Frame> ReadAnswer(int timeoutMs, const std::function<bool(const Frame&)>& late);
  // The answer to the frame just sent with sequence `seq`, in the reply window.
  std::optional<Frame> ReadAnswer(uint8_t seq);
  void Drain(int quietMs);
  // The time `bytes` take on the line at the paced speed; counts them.
  void Pace(size_t bytes);
  // Sends a command to the program; returns its answer (after retries).
  std::optional<std::vector<uint8_t>> Command(const std::vector<uint8_t>& msg, bool broadcast = false);
  bool ExpectAck(uint8_t h1Expected, const char* what);

  void HandleQueryReply(const std::vector<uint8_t>& reply);
  void HandleSystemRecord(const std::vector<uint8_t>& record);
  void HandleBlockRequest(const std::vector<uint8_t>& reply);
  void ServeBlock(PendingBlock& block, const uint8_t* data, size_t dataLen);
  std::vector<uint8_t> PanelRecord(uint8_t type) const;
  void Error(const std::string& text);

  ZQPanelSimOptions m_opt;
  CZQSimPty m_pty;
  std::thread m_thread;
  std::atomic<bool> m_bStop{false};

  // Worker state (panel thread only).
  bool m_bTxLong = true;
  bool m_bRxLong = true;
  uint8_t m_nSeq = 0;
  int m_nCycle = 0;
  int m_nLastBlockCycle = -1000;  // the last cycle that carried a block request or reply
  uint32_t m_nClock = 0;
  std::deque<uint8_t> m_in;
  std::vector<PendingBlock> m_blocks;
  std::deque<std::pair<int, std::vector<uint8_t>>> m_panelRecords;  // {ready cycle, record}
  std::map<uint32_t, Table> m_snapshot;
  bool m_bHaveSnapshot = false;

  // Shared with the test thread.
  mutable std::mutex m_lock;
  mutable std::condition_variable m_changed;
  Stats m_stats;
  std::map<uint32_t, Table> m_tables;  // key: node << 8 | cfg id
  std::map<uint64_t, uint8_t> m_memory;  // key: node << 32 | address
  CZQPanelSimState m_state;
  int m_nLoseAcks = 0;
  int m_nCorrupt = 0;
  bool m_bSilent = false;
  int m_nFailBlocks = 0;
  int m_nFailBlocksAfter = 0;
  int m_nBusy = 0;
  int m_nAnnounceMode = 0;
  bool m_bIgnoreCfg = false;
  bool m_bQueries = true;
  bool m_bResync = false;
  bool m_bHoldBlocks = false;
};
