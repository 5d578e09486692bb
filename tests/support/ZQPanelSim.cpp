/*
 * Runs a worker thread that polls the line until an ACK comes, goes through the start-up script
 * and then repeats Cycle. The answer to a query may bring a system record or a block request; its
 * outcome waits in m_panelRecords or m_blocks until a later cycle sends it. The test thread sets
 * tables and fault counters under m_lock, and the worker picks them up at its next step. The mutex
 * is not recursive, so Error, ServeBlock and Command, which lock it themselves, must be called
 * without it. An unanswered command leads back to synchronisation through m_bResync or the online
 * flag.
 */
#include "tests/support/ZQPanelSim.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint8_t ESC = 0x1B;
constexpr uint8_t SPV = 0x20, CMD = 0x40, ACK = 0x60, SYNC = 0xC0;
constexpr uint8_t PANEL_NODE = 0;  // the panel's main CPU

uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
void PutBe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
void PutBe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// Node 1 with structure 5 gives 0x0105.
uint32_t TableKey(uint8_t node, uint8_t cfg) { return (uint32_t{node} << 8) | cfg; }

}  // namespace

CZQPanelSim::CZQPanelSim(const ZQPanelSimOptions& options) : m_opt(options), m_pty("panel simulator") {
  m_nClock = m_opt.clock;
}

CZQPanelSim::~CZQPanelSim() {
  Stop();
}

bool CZQPanelSim::GetLineSettings(termios& tio) const { return tcgetattr(m_pty.Slave(), &tio) == 0; }

void CZQPanelSim::Start() {
  if (m_thread.joinable()) return;
  m_bStop = false;
  m_thread = std::thread(&CZQPanelSim::Run, this);
}

void CZQPanelSim::Stop() {
  // The flag must be set before the join: the worker leaves its loops by looking at it. A second
  // call finds no joinable thread and does nothing.
  m_bStop = true;
  if (m_thread.joinable()) m_thread.join();
}

// ---- model and faults (test thread) ---------------------------------------

void CZQPanelSim::SetTable(uint8_t node, uint8_t cfgId, const Table& table) {
  std::lock_guard<std::mutex> lock(m_lock);
  Table t = table;
  // Short contents are padded with zeros and long ones cut, because ServeBlock finds an entry by
  // its offset and relies on the vector having this size.
  t.bytes.resize(size_t{t.entrySize} * t.maxEntries);
  m_tables[TableKey(node, cfgId)] = std::move(t);
}

void CZQPanelSim::AddTable(uint8_t node, uint8_t cfgId, uint16_t entrySize, uint16_t maxEntries,
                           uint16_t active) {
  Table t;
  t.entrySize = entrySize;
  t.maxEntries = maxEntries;
  t.active = active;
  t.bytes.resize(size_t{entrySize} * maxEntries);
  // Structure 5 starts with 35, 48, 61. Since i * 13 repeats modulo 256 after 256 bytes, the i /
  // 251 term shifts the later ones: byte 256 is 36 and not 35 again, so data read from a wrong
  // offset shows up.
  for (size_t i = 0; i < t.bytes.size(); ++i) t.bytes[i] = static_cast<uint8_t>(cfgId * 7 + i * 13 + i / 251);
  SetTable(node, cfgId, t);
}

std::optional<CZQPanelSim::Table> CZQPanelSim::GetTable(uint8_t node, uint8_t cfgId) const {
  std::lock_guard<std::mutex> lock(m_lock);
  auto it = m_tables.find(TableKey(node, cfgId));
  if (it == m_tables.end()) return std::nullopt;
  return it->second;
}

std::map<uint32_t, CZQPanelSim::Table> CZQPanelSim::GetTables() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_tables;
}

uint8_t CZQPanelSim::ReadMemory(uint8_t node, uint32_t address) const {
  std::lock_guard<std::mutex> lock(m_lock);
  auto it = m_memory.find((uint64_t{node} << 32) | address);
  // Memory is kept sparsely: an address that was not written reads as 0xFF, here and in ReadMem
  // alike.
  return it == m_memory.end() ? 0xFF : it->second;
}

void CZQPanelSim::LoseAcks(int n) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_nLoseAcks = n;
}
void CZQPanelSim::CorruptCommands(int n) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_nCorrupt = n;
}
void CZQPanelSim::SetSilent(bool silent) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_bSilent = silent;
}
void CZQPanelSim::FailBlocks(int n, int after) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_nFailBlocks = n;
  m_nFailBlocksAfter = after;
}
void CZQPanelSim::SetBusy(int cycles) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_nBusy = cycles;
}
void CZQPanelSim::HoldBlocks(bool hold) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_bHoldBlocks = hold;
}
void CZQPanelSim::SetMode(int mode) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_nAnnounceMode = mode;
}
void CZQPanelSim::IgnoreCfgRequests(bool ignore) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_bIgnoreCfg = ignore;
}
void CZQPanelSim::SetQueries(bool on) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_bQueries = on;
}
void CZQPanelSim::Resync() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_bResync = true;
}

CZQPanelSim::Stats CZQPanelSim::GetStats() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_stats;
}

bool CZQPanelSim::WaitFor(const std::function<bool(const Stats&)>& pred, int ms) const {
  std::unique_lock<std::mutex> lock(m_lock);
  // The predicate runs with m_lock held, so it must look at its argument and not call back into
  // the simulator, which would deadlock. It is tested again at each notification; a counter that
  // changes without one, such as cmdsSent, is noticed at the next, at the latest when a cycle
  // ends. On a timeout the result is the predicate's last value.
  return m_changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return pred(m_stats); });
}

void CZQPanelSim::Error(const std::string& text) {
  // Code that already holds m_lock appends to m_stats.errors directly instead of calling this.
  std::lock_guard<std::mutex> lock(m_lock);
  m_stats.errors.push_back(text);
  m_changed.notify_all();
}

// ---- the line ---------------------------------------------------------------

void CZQPanelSim::WriteFrame(uint8_t h0, uint8_t h1, const std::vector<uint8_t>& msg, bool corrupt) {
  std::vector<uint8_t> plain{h0, h1, static_cast<uint8_t>(msg.size())};
  plain.insert(plain.end(), msg.begin(), msg.end());
  unsigned sum = 0;
  for (uint8_t b : plain) sum += b;
  // The check is the two's complement of the sum over header, length and message. A poll to node
  // 31 with sequence 5 is 3F 05 00, sum 0x44, check 0xFFBC: sent as BC FF in the long form (low
  // byte first) or as BC in the short one.
  uint16_t check = static_cast<uint16_t>(0x10000u - (sum & 0xFFFF));
  // One bit changes in each byte, so the frame is wrong in the short form too, where the high byte
  // is not sent.
  if (corrupt) check ^= 0x0101;
  plain.push_back(static_cast<uint8_t>(check));
  if (m_bTxLong) plain.push_back(static_cast<uint8_t>(check >> 8));
  std::vector<uint8_t> line{ESC};
  for (uint8_t b : plain) {
    line.push_back(b);
    // A data byte equal to ESC is doubled, so that a single ESC marks the start of a frame.
    // Neither the length byte nor the checksum counts the added bytes.
    if (b == ESC) line.push_back(ESC);
  }
  Pace(line.size());
  size_t done = 0;
  const auto deadline = Clock::now() + std::chrono::milliseconds(500);
  // A program that does not read lets the terminal fill up. The rest of the frame is dropped after
  // 500 ms, so the worker does not hang here and Stop can still join it.
  while (done < line.size() && Clock::now() < deadline) {
    ssize_t n = ::write(m_pty.Master(), line.data() + done, line.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else {
      pollfd pfd{m_pty.Master(), POLLOUT, 0};
      ::poll(&pfd, 1, 10);
    }
  }
}

void CZQPanelSim::Pace(size_t bytes) {
  // Without pacing nothing is counted either, so wireBytes stays 0. At 9600 baud, 6 bytes sleep
  // for 6250 microseconds.
  if (m_opt.wireBaud <= 0) return;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_stats.wireBytes += bytes;
  }
  // 10 bit times a byte (8N1).
  std::this_thread::sleep_for(std::chrono::microseconds(bytes * 10'000'000ull / static_cast<unsigned>(m_opt.wireBaud)));
}

void CZQPanelSim::Drain(int quietMs) {
  // Bytes already taken off the terminal by ReadFrame are dropped along with those still in it.
  // quietMs is the gap without input that ends the drain, not its total time; 0 takes just what is
  // there now.
  m_in.clear();
  uint8_t buf[512];
  for (;;) {
    pollfd pfd{m_pty.Master(), POLLIN, 0};
    if (::poll(&pfd, 1, quietMs) <= 0 || !(pfd.revents & POLLIN)) return;
    if (::read(m_pty.Master(), buf, sizeof buf) <= 0) return;
  }
}

std::optional<CZQPanelSim::Frame> CZQPanelSim::ReadFrame(int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // Counts raw bytes, with doubled ESCs and anything skipped before the frame, so that Pace
  // charges the time they took on the line.
  size_t consumed = 0;
  auto next = [&](uint8_t& c) {
    while (m_in.empty()) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (m_bStop) return false;
      // Past the deadline, what the program sent in time is still taken:
      // the window is the program's, and this thread may have been kept
      // from running past its end (a busy machine).
      pollfd pfd{m_pty.Master(), POLLIN, 0};
      // Waiting in slices of at most 20 ms lets the loop notice Stop soon, however long the
      // timeout is.
      if (::poll(&pfd, 1, static_cast<int>(std::clamp<long long>(left, 0, 20))) <= 0) {
        if (left <= 0) return false;
        continue;
      }
      uint8_t buf[512];
      ssize_t n = ::read(m_pty.Master(), buf, sizeof buf);
      if (n > 0) m_in.insert(m_in.end(), buf, buf + n);
    }
    c = m_in.front();
    m_in.pop_front();
    ++consumed;
    return true;
  };
  uint8_t c = 0;
  // Find the start of a frame.
  for (;;) {
    if (!next(c)) return std::nullopt;
    if (c != ESC) continue;
    if (!next(c)) return std::nullopt;
    if (c != ESC) break;  // ESC ESC outside a frame: keep looking
  }
  // At this point c is the first header byte of a frame. When a single ESC cuts a frame short, c
  // holds the first byte of the next one, so the loop begins again with it and the broken frame is
  // dropped without a report.
  for (;;) {
    std::vector<uint8_t> bytes{c};
    bool restart = false;
    size_t want = 3;
    while (bytes.size() < want) {
      if (!next(c)) return std::nullopt;
      if (c == ESC) {
        if (!next(c)) return std::nullopt;
        if (c != ESC) {  // a new frame starts
          restart = true;
          break;
        }
      }
      bytes.push_back(c);
      // The total is known once the length byte is in: a message of 2 bytes with a long checksum
      // makes 3 + 2 + 2 = 7. Doubled ESCs have been undone by then and do not count.
      if (bytes.size() == 3) want = 3 + bytes[2] + (m_bRxLong ? 2 : 1);
    }
    if (restart) continue;
    Frame f;
    f.h0 = bytes[0];
    f.h1 = bytes[1];
    const size_t len = bytes[2];
    f.msg.assign(bytes.begin() + 3, bytes.begin() + 3 + static_cast<long>(len));
    unsigned sum = 0;
    for (size_t i = 0; i < 3 + len; ++i) sum += bytes[i];
    const uint16_t expect = static_cast<uint16_t>(0x10000u - (sum & 0xFFFF));
    uint16_t got = bytes[3 + len];
    if (m_bRxLong) got = static_cast<uint16_t>(got | (bytes[4 + len] << 8));
    // In the short form one byte arrived, so it is compared with the low byte of the expected
    // value. A mismatch still returns the frame; the caller decides what it means.
    f.checksumOk = m_bRxLong ? got == expect : got == (expect & 0xFF);
    Pace(consumed);
    return f;
  }
}

std::optional<CZQPanelSim::Frame> CZQPanelSim::ReadAnswer(int timeoutMs,
                                                         const std::function<bool(const Frame&)>& late) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Passing over a late answer does not extend the window, as each read gets what is left of it.
    // With 0 left, ReadFrame still takes input that has already arrived.
    auto f = ReadFrame(static_cast<int>(std::max<long long>(left, 0)));
    // A frame with a bad checksum goes back to the caller and is not tested for lateness, since
    // its sequence number may be the damaged part.
    if (!f || !f->checksumOk || (f->h0 & 0xE0) != ACK || !late(*f)) return f;
    std::lock_guard<std::mutex> lock(m_lock);
    ++m_stats.lateAnswers;
  }
}

std::optional<CZQPanelSim::Frame> CZQPanelSim::ReadAnswer(uint8_t seq) {
  return ReadAnswer(m_opt.replyTimeoutMs, [seq](const Frame& f) { return f.h1 != seq; });
}

bool CZQPanelSim::ExpectAck(uint8_t h1Expected, const char* what) {
  auto f = ReadAnswer(h1Expected);
  if (!f) {
    // Not a fault of the program: a program that has not found the line yet
    // (or was kept from running) misses it, and the panel searches again.
    std::lock_guard<std::mutex> lock(m_lock);
    ++m_stats.replyTimeouts;
    return false;
  }
  // The top three bits of the first header byte are the frame kind and the low five the node: an
  // ACK from node 31 is 0x60 | 0x1F = 0x7F.
  if ((f->h0 & 0xE0) != ACK || (f->h0 & 0x1F) != (m_opt.programNode & 0x1F) || f->h1 != h1Expected ||
      !f->msg.empty() || !f->checksumOk) {
    Error(std::string("bad answer to ") + what);
    return false;
  }
  return true;
}

std::optional<std::vector<uint8_t>> CZQPanelSim::Command(const std::vector<uint8_t>& msg, bool broadcast) {
  // Sequence numbers have seven bits, so 127 is followed by 0. Broadcasts use one up as well.
  m_nSeq = static_cast<uint8_t>((m_nSeq + 1) & 0x7F);
  const uint8_t h0 = static_cast<uint8_t>(CMD | (broadcast ? 0 : (m_opt.programNode & 0x1F)));
  bool corrupt = false;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    ++m_stats.cmdsSent;
    if (m_nCorrupt > 0) {
      --m_nCorrupt;
      corrupt = true;
    }
  }
  if (broadcast) {  // nobody answers a broadcast
    Drain(0);
    WriteFrame(h0, m_nSeq, msg, corrupt);
    return std::vector<uint8_t>{};
  }
  // Holds an answer dropped on behalf of LoseAcks. The program has already acted on that command,
  // so its answer to the retry must be the same one and not the result of running the command
  // twice.
  std::optional<std::vector<uint8_t>> lost;
  // With maxRetries at 3 the command goes out up to four times.
  for (int attempt = 0; attempt <= m_opt.maxRetries && !m_bStop; ++attempt) {
    Drain(0);
    // Bit 0x80 marks a resend: sequence 6 goes out as 0x86, while the answer is still expected to
    // carry 6. Only the first attempt is corrupted, so a resend can succeed.
    WriteFrame(h0, static_cast<uint8_t>(m_nSeq | (attempt > 0 ? 0x80 : 0)), msg, corrupt && attempt == 0);
    if (attempt > 0) {
      std::lock_guard<std::mutex> lock(m_lock);
      ++m_stats.retriesSent;
    }
    auto f = ReadAnswer(m_nSeq);
    if (!f || !f->checksumOk) {
      std::lock_guard<std::mutex> lock(m_lock);
      if (f)
        ++m_stats.checksumErrors;
      else
        ++m_stats.replyTimeouts;
      continue;
    }
    if ((f->h0 & 0xE0) != ACK || (f->h0 & 0x1F) != (m_opt.programNode & 0x1F) || f->h1 != m_nSeq) {
      Error("answer with a wrong header to a command");
      continue;
    }
    {
      std::lock_guard<std::mutex> lock(m_lock);
      if (m_nLoseAcks > 0) {
        --m_nLoseAcks;
        ++m_stats.acksLost;
        lost = f->msg;
        continue;
      }
      if (lost && attempt > 0) {
        if (*lost == f->msg)
          ++m_stats.acksRecovered;
        else
          m_stats.errors.push_back("a retried command got a different answer");
      }
      m_changed.notify_all();
    }
    return f->msg;
  }
  // Every attempt failed or Stop was called. The callers take this as a lost link.
  return std::nullopt;
}

// ---- the panel's behaviour ---------------------------------------------------

void CZQPanelSim::Run() {
  // A panel is a device of its own that never pauses: like the link's
  // worker, the simulated one asks for real-time scheduling, so that a busy
  // machine holds neither side off the line. Not required.
  sched_param param{};
  param.sched_priority = sched_get_priority_min(SCHED_FIFO);
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
  while (!m_bStop) {
    bool silent, resync;
    {
      std::lock_guard<std::mutex> lock(m_lock);
      silent = m_bSilent;
      resync = m_bResync;
      // The request is used up on reading it, even while silent or offline. Nothing is lost by
      // that, as the way back online runs the start-up script anyway.
      m_bResync = false;
      if (silent && m_stats.online) {
        m_stats.online = false;
        m_changed.notify_all();
      }
    }
    if (silent) {
      // Deaf as well: nothing the program sends meanwhile is taken for an
      // answer once the panel speaks again.
      Drain(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    bool online;
    {
      std::lock_guard<std::mutex> lock(m_lock);
      online = m_stats.online;
    }
    if (resync && online) {
      if (!StartScript()) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stats.online = false;
      }
      continue;
    }
    if (!online) {
      // If either step fails, online stays false and the next pass searches again.
      if (Search() && StartScript()) continue;
      continue;
    }
    Cycle();
    {
      std::lock_guard<std::mutex> lock(m_lock);
      ++m_stats.cycles;
      m_changed.notify_all();
    }
    // Within a transfer the program's next request follows the last reply
    // at once: the panel asks again without its idle pause.
    const int pause = InTransfer() ? m_opt.transferIntervalMs : m_opt.pollIntervalMs;
    if (pause > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause));
  }
}

bool CZQPanelSim::InTransfer() const {
  constexpr int kTransferCycles = 4;
  // A transfer last seen in cycle 10 counts as going on through cycle 14. The start value of -1000
  // keeps this false until a first block request arrives.
  return !m_blocks.empty() || m_nCycle - m_nLastBlockCycle <= kTransferCycles;
}

bool CZQPanelSim::Search() {
  // Polls to the program until it answers one.
  m_bTxLong = m_bRxLong = true;
  const uint8_t h0 = static_cast<uint8_t>(SPV | (m_opt.programNode & 0x1F));
  WriteFrame(h0, 0, {});
  auto f = ReadFrame(m_opt.searchIntervalMs);
  if (!f || (f->h0 & 0xE0) != ACK) return false;
  // Let the program work off the polls it had buffered.
  Drain(30);
  return true;
}

bool CZQPanelSim::StartScript() {
  m_bTxLong = m_bRxLong = true;
  m_nSeq = m_opt.syncSeq;
  // Pending blocks belong to the session that ends here, and their readyCycle refers to the cycle
  // count that is set back to 0 below.
  m_blocks.clear();
  Drain(0);
  WriteFrame(static_cast<uint8_t>(SYNC | (m_opt.programNode & 0x1F)), m_nSeq, {});
  if (!ExpectAck(m_nSeq, "SYNC")) return false;

  // A program that does not answer has lost the link again (after a failed
  // command it drops its synchronisation): the panel starts over.
  auto dev = Command({0xE0});
  if (!dev) return false;
  if (*dev != std::vector<uint8_t>{0xE0, 32}) {
    Error("bad answer to DevType");
    return false;
  }

  std::vector<uint8_t> info(181, 0);
  info[0] = 0xE1;
  info[1] = PANEL_NODE;
  info[2] = 1;
  std::memcpy(&info[3], "ZQ-PANEL", 8);
  PutBe32(&info[58], m_opt.cpuVersion);
  // Both sides change their checksum size with this command: the answer
  // already comes in the new size.
  const bool shortSum = (m_opt.cpuVersion >> 24) == 0 && ((m_opt.cpuVersion >> 16) & 0xFF) != 0;
  m_nSeq = static_cast<uint8_t>((m_nSeq + 1) & 0x7F);
  Drain(0);
  // Sent without Command, because the size has to change between writing the frame and reading its
  // answer. For that reason there is no resend, and cmdsSent is counted by hand below.
  WriteFrame(static_cast<uint8_t>(CMD | (m_opt.programNode & 0x1F)), m_nSeq, info);
  m_bTxLong = m_bRxLong = !shortSum;
  auto cpu = ReadAnswer(m_nSeq);
  if (!cpu) return false;
  if (!cpu->checksumOk || cpu->msg.size() != 181 || cpu->msg[0] != 0xE1) {
    Error("bad answer to CPUInfo");
    return false;
  }
  int mode;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    ++m_stats.cmdsSent;
    m_stats.programInfo = cpu->msg;
    // Mode 3 is the value before the first start, which takes startMode. A later start keeps the
    // mode reached so far, so a lost link does not end the configuration mode.
    mode = m_stats.mode == 3 ? m_opt.startMode : m_stats.mode;
  }

  std::vector<uint8_t> stamp(6);
  stamp[0] = 0xE2;
  PutBe32(&stamp[1], m_nClock);
  stamp[5] = static_cast<uint8_t>(mode);
  auto ts = Command(stamp);
  if (!ts) return false;
  // The program must repeat the clock it was given and put 3 in the last byte, whatever mode the
  // panel sent.
  if (ts->size() != 6 || (*ts)[0] != 0xE2 || Be32(&(*ts)[1]) != m_nClock || (*ts)[5] != 3) {
    Error("bad answer to TimeStamp");
    return false;
  }
  std::lock_guard<std::mutex> lock(m_lock);
  m_stats.online = true;
  m_stats.mode = mode;
  ++m_stats.starts;
  m_nCycle = 0;
  m_nLastBlockCycle = -1000;
  m_changed.notify_all();
  return true;
}

std::vector<uint8_t> CZQPanelSim::PanelRecord(uint8_t type) const {
  std::vector<uint8_t> rec(20, 0);
  rec[2] = 1;           // task
  rec[3] = PANEL_NODE;  // source
  rec[4] = type;
  rec[5] = PANEL_NODE;
  return rec;
}

void CZQPanelSim::Cycle() {
  ++m_nCycle;
  bool queries, busy, hold;
  int announce;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    queries = m_bQueries;
    hold = m_bHoldBlocks;
    busy = m_nBusy > 0;
    announce = m_nAnnounceMode;
    // An announcement is made once: mode 2 becomes a record of type 20, mode 1 one of type 12. It
    // is ready at once but goes out behind a block reply and behind records queued earlier.
    m_nAnnounceMode = 0;
  }
  if (announce == 1 || announce == 2) {
    m_panelRecords.emplace_back(m_nCycle, PanelRecord(announce == 2 ? 20 : 12));
  }

  // A block reply that is ready goes first, the lowest slot first.
  std::sort(m_blocks.begin(), m_blocks.end(),
            [](const PendingBlock& a, const PendingBlock& b) { return a.slot < b.slot; });
  for (auto it = m_blocks.begin(); it != m_blocks.end() && !hold; ++it) {
    if (it->readyCycle > m_nCycle) continue;
    // Copied because erase invalidates the iterator. The loop does not go on after that: each path
    // below returns, so one cycle sends at most one block reply.
    PendingBlock block = *it;
    m_blocks.erase(it);
    std::vector<uint8_t> msg;
    if (block.fail) {
      msg = {0x63, block.slot};
    } else {
      // A reply holds the code, the slot, the 20 record bytes of the request, the data length with
      // its high byte first, and the data. A failure is just the code and the slot.
      msg = {0x62, block.slot};
      msg.insert(msg.end(), block.record.begin(), block.record.end());
      msg.push_back(static_cast<uint8_t>(block.data.size() >> 8));
      msg.push_back(static_cast<uint8_t>(block.data.size()));
      msg.insert(msg.end(), block.data.begin(), block.data.end());
    }
    auto reply = Command(msg);
    // The block has left the queue already. If this command fails, the reply is not sent again and
    // the link is synchronised anew.
    if (!reply) {
      std::lock_guard<std::mutex> lock(m_lock);
      m_bResync = true;
      return;
    }
    if (!reply->empty()) Error("bad answer to a block reply");
    m_nLastBlockCycle = m_nCycle;
    std::lock_guard<std::mutex> lock(m_lock);
    ++(block.fail ? m_stats.blockFails : m_stats.blockReplies);
    m_changed.notify_all();
    return;
  }

  // Then the panel's own records (mode changes).
  if (!m_panelRecords.empty() && m_panelRecords.front().first <= m_nCycle) {
    std::vector<uint8_t> msg{0x00};
    const auto& rec = m_panelRecords.front().second;
    msg.insert(msg.end(), rec.begin(), rec.end());
    // rec refers to the front element, so the type is copied before pop_front destroys it.
    const uint8_t type = rec[4];
    m_panelRecords.pop_front();
    {
      // The panel is in its new mode as it announces it.
      std::lock_guard<std::mutex> lock(m_lock);
      if (type == 20) m_stats.mode = 2;
      if (type == 12 || type == 7) m_stats.mode = 1;
      m_changed.notify_all();
    }
    auto reply = Command(msg);
    if (!reply) {
      std::lock_guard<std::mutex> lock(m_lock);
      m_bResync = true;
      return;
    }
    if (!reply->empty()) Error("bad answer to SendMsg");
    return;
  }

  // Polls and queries take turns; while blocks are moving the panel only
  // queries, so that the program's next request goes out at once.
  if ((m_nCycle % 2 == 1 && !InTransfer()) || !queries) {
    // A poll: the program answers with an empty ACK carrying the last sequence.
    Drain(0);
    // A poll repeats the last sequence number instead of taking a new one, so the program can show
    // in its ACK how far it has followed.
    WriteFrame(static_cast<uint8_t>(SPV | (m_opt.programNode & 0x1F)), m_nSeq, {});
    // An answer with a message is a late one to an earlier command.
    auto f = ReadAnswer(m_opt.replyTimeoutMs, [](const Frame& a) { return !a.msg.empty(); });
    std::lock_guard<std::mutex> lock(m_lock);
    if (!f) {
      // A missed poll is counted and nothing more: the link stays online, and it takes an
      // unanswered command to start it again.
      ++m_stats.replyTimeouts;
    } else if ((f->h0 & 0xE0) == ACK && f->msg.empty() && f->h1 == ((m_nSeq + 1) & 0x7F)) {
      // After sequence 8 an empty ACK with 8 is right, while one with 9 means that the program is
      // waiting for a new synchronisation.
      m_bResync = true;  // the program has lost the link: synchronise again
    } else if ((f->h0 & 0xE0) != ACK || f->h1 != m_nSeq || !f->msg.empty()) {
      m_stats.errors.push_back("bad answer to a poll");
    }
    return;
  }

  if (busy) {
    std::vector<uint8_t> sysBusy{0xE5, 1};
    // The broadcast takes a sequence number of its own; the query that follows uses the next one.
    Command(sysBusy, true);
  }
  auto reply = Command({static_cast<uint8_t>(busy ? 0x02 : 0x01)});
  if (!reply) {
    // The program does not follow the commands any more: start again.
    std::lock_guard<std::mutex> lock(m_lock);
    m_bResync = true;
    return;
  }
  HandleQueryReply(*reply);
}

void CZQPanelSim::HandleQueryReply(const std::vector<uint8_t>& reply) {
  if (reply.empty()) {
    Error("empty answer to a query");
    return;
  }
  switch (reply[0]) {
    case 0x00:
      // A lone 0x00 says that the program has nothing to send. With a record the answer is 1 + 20
      // = 21 bytes, and HandleSystemRecord relies on that length when it indexes the record.
      if (reply.size() == 1) return;
      if (reply.size() != 21) {
        Error("system message of a bad length");
        return;
      }
      HandleSystemRecord(std::vector<uint8_t>(reply.begin() + 1, reply.end()));
      return;
    case 0xE3:
      if (reply.size() != 5) {
        Error("time change of a bad length");
        return;
      }
      // The new clock is what the next start-up script sends in its time stamp.
      m_nClock = Be32(&reply[1]);
      {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stats.lastTimeChange = m_nClock;
        m_changed.notify_all();
      }
      return;
    case 0x60:
      HandleBlockRequest(reply);
      return;
    default:
      Error("unexpected answer to a query");
  }
}

void CZQPanelSim::HandleSystemRecord(const std::vector<uint8_t>& rec) {
  // Held to the end, so that the tables, the snapshot, the memory and m_state change in one step
  // as seen from the test thread. Errors are therefore appended directly.
  std::lock_guard<std::mutex> lock(m_lock);
  m_stats.systemRecords.push_back(rec);
  if (rec[2] != 0xFF || rec[3] != static_cast<uint8_t>(m_opt.programNode)) m_stats.errors.push_back("bad record header");
  const uint8_t type = rec[4];
  if (type == 0x13) {  // configuration request
    ++m_stats.cfgRequests;
    m_stats.lastCfgRequest = rec[5];
    if (!m_bIgnoreCfg) {
      // With a delay of 2, a request that arrives in cycle 10 is confirmed by a record that is
      // ready in cycle 12.
      const int ready = m_nCycle + m_opt.cfgDelayCycles;
      if (rec[5] == 0) {
        // Request 0 opens the configuration mode. The tables are copied first, so that the changes
        // made from here on can be undone.
        m_snapshot = m_tables;
        m_bHaveSnapshot = true;
        m_panelRecords.emplace_back(ready, PanelRecord(20));
      } else {
        // Request 2 puts the tables back as they were at the opening. Any other non-zero value
        // keeps the changes. Both end the mode and drop the snapshot, so a second request 2
        // without a new opening restores nothing.
        if (rec[5] == 2 && m_bHaveSnapshot) m_tables = m_snapshot;
        m_bHaveSnapshot = false;
        m_panelRecords.emplace_back(ready, PanelRecord(12));
      }
    }
  } else if (type == 0x21) {  // MemSet
    const uint32_t addr = Be32(&rec[6]);
    // The length comes from the program and is cut to 1 MiB, since each byte becomes an entry in a
    // map.
    const uint32_t len = std::min<uint32_t>(Be32(&rec[10]), 1u << 20);
    for (uint32_t i = 0; i < len; ++i) m_memory[(uint64_t{rec[5]} << 32) | (addr + i)] = rec[14];
  } else {
    m_state.SystemRecord(rec);
    // The master CPU restarts into the program it was told to run: the
    // panel falls silent on the line.
    if (type == 0x23 && rec[5] == 0) m_bSilent = true;
  }
  m_changed.notify_all();
}

void CZQPanelSim::HandleBlockRequest(const std::vector<uint8_t>& reply) {
  // The fixed part is 1 code byte, 1 slot byte, 20 record bytes and 2 length bytes, 24 in all; the
  // data follows.
  if (reply.size() < 24) {
    Error("block request of a bad length");
    return;
  }
  PendingBlock block;
  block.slot = reply[1];
  block.record.assign(reply.begin() + 2, reply.begin() + 22);
  const size_t dataLen = Be16(&reply[22]);
  if (reply.size() != 24 + dataLen) {
    Error("block request whose data length does not match");
    return;
  }
  for (const auto& b : m_blocks)
    if (b.slot == block.slot) return;  // already being served
  int busy;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    ++m_stats.blockRequests;
    busy = m_nBusy;
    // FailBlocks(1, 2) lets two requests through, fails the third and serves the fourth.
    if (m_nFailBlocks > 0 && m_nFailBlocksAfter > 0) {
      --m_nFailBlocksAfter;
    } else if (m_nFailBlocks > 0) {
      --m_nFailBlocks;
      block.fail = true;
    }
    if (block.record[2] != 0xFF || block.record[3] != static_cast<uint8_t>(m_opt.programNode))
      m_stats.errors.push_back("bad record header");
  }
  // The reply is ready in the next cycle at the earliest: a request in cycle 10 with a busy count
  // of 3 is ready in cycle 14.
  block.readyCycle = m_nCycle + 1 + busy;
  m_nLastBlockCycle = m_nCycle;
  // The request is carried out on arrival, not when its reply goes out. A held or delayed reply
  // thus carries the data as it was now, and a write shows in the tables before it is confirmed.
  if (!block.fail) ServeBlock(block, reply.data() + 24, dataLen);
  m_blocks.push_back(std::move(block));
}

void CZQPanelSim::ServeBlock(PendingBlock& block, const uint8_t* data, size_t dataLen) {
  const auto& rec = block.record;
  const uint8_t node = rec[5];
  std::lock_guard<std::mutex> lock(m_lock);
  // m_state gets the request first, and a true result ends it here. The requests below reach the
  // tables and memory of this class.
  if (m_state.ServeBlock(rec, data, dataLen, m_stats.mode == 2, block.data, block.fail)) return;
  auto table = m_tables.find(TableKey(node, rec[6]));
  switch (rec[4]) {
    case 0x82: {  // GetDataInf
      if (table == m_tables.end()) {
        block.fail = true;
        return;
      }
      block.data.assign(31, 0);
      block.data[0] = rec[6];
      block.data[1] = table->second.extra1;
      block.data[2] = table->second.extra2;
      // Entry size and entry count are stored high byte first at offsets 3 and 13. Bytes that are
      // not set here stay 0.
      PutBe16(&block.data[3], table->second.entrySize);
      PutBe16(&block.data[13], table->second.maxEntries);
      return;
    }
    case 0x81: {  // GetData
      // An entry size of 0 has to fail here, as it is a divisor below.
      if (table == m_tables.end() || table->second.entrySize == 0) {
        block.fail = true;
        return;
      }
      const Table& t = table->second;
      const int first = Be16(&rec[7]);
      int count = std::min<int>(Be16(&rec[9]), std::max(0, t.active - first));
      // A reply carries at most 200 bytes of whole entries. With 60-byte entries, 10 in use and 10
      // asked for from entry 4, the entries in use leave 6 and the size limit leaves 3.
      count = std::min<int>(count, 200 / t.entrySize);
      if (count <= 0) return;  // nothing from there on (also past the table's end)
      block.data.assign(t.bytes.begin() + static_cast<long>(size_t(first) * t.entrySize),
                        t.bytes.begin() + static_cast<long>(size_t(first + count) * t.entrySize));
      return;
    }
    case 0x80: {  // SetData
      if (table == m_tables.end()) {
        block.fail = true;
        return;
      }
      Table& t = table->second;
      const int first = Be16(&rec[7]);
      const int count = Be16(&rec[9]);
      const int total = Be16(&rec[15]);
      // All checks come before the copy, so a refused write leaves the table as it was. Three
      // entries of 8 bytes need exactly 24 bytes of data, and neither the last entry written nor
      // the new total may go past maxEntries.
      if (dataLen != size_t(count) * t.entrySize || first + count > t.maxEntries || total > t.maxEntries) {
        block.fail = true;
        return;
      }
      std::copy(data, data + dataLen, t.bytes.begin() + static_cast<long>(size_t(first) * t.entrySize));
      // The request states the new number of entries in use, which may be lower than before.
      // Entries beyond it keep their bytes but GetData no longer returns them.
      t.active = static_cast<uint16_t>(total);
      return;
    }
    case 0x85:
    case 0x86: {  // WriteMem, WriteFlash
      const uint32_t addr = Be32(&rec[6]);
      for (size_t i = 0; i < dataLen; ++i) m_memory[(uint64_t{node} << 32) | (addr + i)] = data[i];
      return;
    }
    case 0x87: {  // ReadMem
      const uint32_t addr = Be32(&rec[6]);
      // A longer read is cut to 200 bytes without failing; the reply's length field tells the
      // program how much it got.
      const size_t len = std::min<size_t>(Be16(&rec[14]), 200);
      for (size_t i = 0; i < len; ++i) {
        auto it = m_memory.find((uint64_t{node} << 32) | (addr + i));
        block.data.push_back(it == m_memory.end() ? 0xFF : it->second);
      }
      return;
    }
    case 0x88:
    case 0x8A:  // InitLog, SeekLog: an empty log
      block.data.assign(6, 0);
      return;
    case 0x89:  // GetLogTxt: no event
      block.data.assign(134, 0);
      return;
    default:
      // A request type not listed here is answered with the failure code, not with silence.
      block.fail = true;
  }
}
