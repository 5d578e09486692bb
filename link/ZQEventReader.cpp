/*
 * Walks an event log backwards and then follows new events, as a state machine on its own thread.
 * The owner calls StartThread and then Start; Run takes one step at a time through DoStep, from
 * opening to reading back, seeking and following. Commands pass through the slot m_nCommand and
 * are applied between steps, so a command waits for a link request in progress. State, counters,
 * status text and command are guarded by m_lock, and m_cond wakes both the thread and its callers.
 * Link requests and sink calls run without the lock.
 */
#include "link/ZQEventReader.h"

#include <algorithm>
#include <chrono>

#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "core/ZQTrace.h"
#include "link/ZQEventText.h"
#include "link/ZQLink.h"

namespace {

constexpr int kNode = 0;
constexpr int kDirNext = 0;
constexpr int kDirPrevious = 1;
constexpr int kTextSize = 128;

}  // namespace

CZQEventReader::CZQEventReader(int log, CZQLink& link, IZQEventSink& sink)
    : m_nLog(log), m_link(link), m_sink(sink) {}

CZQEventReader::~CZQEventReader() {
  // Covers a reader destroyed without Quit: destroying a std::thread that is still joinable ends
  // the program. The flag keeps later posts from reaching the sink.
  if (m_thread.joinable()) {
    {
      std::lock_guard<std::mutex> lock(m_lock);
      m_bQuitting = true;
      m_nCommand = CMD_QUIT;
    }
    m_cond.notify_all();
    m_thread.join();
  }
}

void CZQEventReader::StartThread() {
  if (m_thread.joinable()) return;
  m_thread = std::thread([this] { Run(); });
  std::unique_lock<std::mutex> lock(m_lock);
  // Returns once Run has begun. The predicate also covers a thread that set the flag before this
  // wait started.
  m_cond.wait(lock, [this] { return m_bStarted; });
}

int CZQEventReader::GetState() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_nState;
}

std::string CZQEventReader::GetStatusText() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_strStatus;
}

int CZQEventReader::GetEventsRead() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_nEventsRead;
}

int CZQEventReader::GetEventsInLog() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_nEventsInLog;
}

void CZQEventReader::SendCommand(int cmd) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    // There is one slot and no queue: a command sent before the last one was taken replaces it.
    m_nCommand = cmd;
  }
  m_cond.notify_all();
}

void CZQEventReader::WaitSettled() {
  std::unique_lock<std::mutex> lock(m_lock);
  // Both halves are needed: when a paused reader is told to stop, its state is already a settled
  // one while the command is still pending. Without a thread there is nothing to wait for.
  m_cond.wait(lock, [this] { return !m_thread.joinable() || (m_nCommand == CMD_NONE && IsSettledState(m_nState)); });
}

void CZQEventReader::Start() { SendCommand(CMD_START); }

void CZQEventReader::Stop() {
  if (GetState() == STATE_STOPPED) return;
  SendCommand(CMD_STOP);
  WaitSettled();
  PostStatus(ZQLoadString(449));
}

void CZQEventReader::Pause() {
  const int state = GetState();
  // A second pause must not get through, as it would save STATE_PAUSED as the state to resume.
  if (state == STATE_NOT_STARTED || state == STATE_STOPPED || state == STATE_PAUSED) return;
  SendCommand(CMD_PAUSE);
  WaitSettled();
}

void CZQEventReader::Resume() {
  if (GetState() == STATE_PAUSED) SendCommand(CMD_RESUME);
}

void CZQEventReader::Quit() {
  if (!m_thread.joinable()) return;
  // Stop comes before the flag is set, since its closing status would otherwise not reach the
  // sink.
  Stop();
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_bQuitting = true;
    m_nCommand = CMD_QUIT;
  }
  m_cond.notify_all();
  m_thread.join();
}

void CZQEventReader::SetState(int state) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_nState = state;
  }
  m_cond.notify_all();
}

void CZQEventReader::PostStatus(const std::string& text, int percent) {
  const std::string shown = percent > 0 ? ZQFormat(ZQLoadString(450).c_str(), text.c_str(), percent) : text;
  auto record = std::make_unique<ZQEventStatus>();
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_strStatus = shown;
    // The text is stored even while quitting; only the sink is spared. The record takes the state
    // from m_nState, so callers set a new state before they post.
    if (m_bQuitting) return;
    record->nLog = m_nLog;
    record->nState = m_nState;
    record->strText = shown;
  }
  // Called after the lock is released, so a sink may call GetState or GetStatusText without a
  // deadlock.
  m_sink.PostStatus(std::move(record));
}

void CZQEventReader::PostEvent(const char* text, size_t size, int state) {
  const ZQEventColumns cols = ZQSplitEventText(text, size);
  auto record = std::make_unique<ZQEventRecord>();
  record->nLog = m_nLog;
  record->nState = state;
  record->strDate = cols.strDate;
  record->strDescription = cols.strDescription;
  record->strInformation = cols.strInformation;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_bQuitting) return;
  }
  m_sink.PostEvent(std::move(record));
}

void CZQEventReader::Run() {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_bStarted = true;
  }
  m_cond.notify_all();
  while (true) {
    int state;
    {
      std::lock_guard<std::mutex> lock(m_lock);
      if (m_nCommand == CMD_QUIT) {
        m_nState = STATE_STOPPED;
        m_nCommand = CMD_NONE;
        m_bQuitting = true;
        break;
      }
      // The step works on this copy, so other threads can read the state and leave a command
      // during a slow link request.
      state = m_nState;
    }
    bool active = state >= STATE_OPENING && state <= STATE_FOLLOWING;
    if (active && m_link.GetLinkStatus() == 0) {
      // The reader stays offline even if the link returns; it takes a new start command to open
      // the log again.
      SetState(STATE_OFFLINE);
      PostStatus(ZQLoadString(289));
      active = false;
    } else if (active) {
      try {
        DoStep(state);
      } catch (const CZQError&) {
        // The failed request must not stay pending in the engine.
        m_link.GetHandler().ClearPendingRequest();
        SetState(STATE_OFFLINE);
        // The status says why reading ended: a panel gone away leaves the
        // link down; otherwise the request failed.
        PostStatus(ZQLoadString(m_link.GetLinkStatus() == 0 ? 289 : 455));
      }
    }
    std::unique_lock<std::mutex> lock(m_lock);
    // Busy states go straight on; following new events, and every settled
    // state, waits for a command at most one idle step.
    const bool busy = m_nState >= STATE_OPENING && m_nState <= STATE_SEEKING;
    // The predicate is tested before sleeping, so a command left during the step is taken at once.
    if (!busy) m_cond.wait_for(lock, std::chrono::milliseconds(m_nIdleMs), [this] { return m_nCommand != CMD_NONE; });
    switch (m_nCommand) {
      case CMD_START:
        m_nState = STATE_OPENING;
        break;
      case CMD_STOP:
        m_nState = STATE_STOPPED;
        break;
      case CMD_PAUSE:
        // Saved here and not in Pause, because the step that was running may have changed the
        // state since the call.
        m_nSavedState = m_nState;
        m_nState = STATE_PAUSED;
        break;
      case CMD_RESUME:
        m_nState = m_nSavedState;
        break;
      default:
        break;
    }
    // CMD_QUIT stays in the slot, because the test at the top of the loop is what ends the thread.
    if (m_nCommand != CMD_QUIT) m_nCommand = CMD_NONE;
    lock.unlock();
    m_cond.notify_all();
  }
  m_cond.notify_all();
}

// A failed opening stops the reader, while a failure in a later step goes back to opening, which
// clears the counters. Reading back repeats while events arrive (1) and moves on to seeking at the
// end of the log (0).
void CZQEventReader::DoStep(int state) {
  switch (state) {
    case STATE_OPENING:
      if (InitEvt() < 0) {
        SetState(STATE_STOPPED);
        PostStatus(ZQLoadString(455));
      } else {
        SetState(STATE_READING_BACK);
      }
      break;
    case STATE_READING_BACK: {
      const int r = ReadPrevEvt();
      if (r == 0) SetState(STATE_SEEKING);
      if (r < 0) SetState(STATE_OPENING);
      break;
    }
    case STATE_SEEKING:
      SetState(SeekFirstEvt() < 0 ? STATE_OPENING : STATE_FOLLOWING);
      break;
    case STATE_FOLLOWING:
      if (ReadNextEvt() < 0) SetState(STATE_OPENING);
      break;
    default:
      break;
  }
}

int CZQEventReader::InitEvt() {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_nEventsRead = 0;
    m_nEventsInLog = 0;
  }
  PostStatus(ZQLoadString(447));
  const int n = m_link.InitEventLog(kNode, m_nLog);
  if (n < 0) {
    ZQTrace("CZQEventReader::InitEvt: InitEventLog failed\n");
    return -1;
  }
  std::lock_guard<std::mutex> lock(m_lock);
  m_nEventsInLog = n;
  return n;
}

int CZQEventReader::ReadPrevEvt() {
  char text[kTextSize] = {};
  const int r = m_link.GetEvent(kNode, m_nLog, 1, kDirPrevious, text);
  if (r < 0) {
    ZQTrace("CZQEventReader::ReadPrevEvt: GetPrevEvent failed\n");
    return -1;
  }
  // The buffer starts zeroed, so an empty text also means that there was no event.
  if (r == 0 || text[0] == '\0') return 0;
  int percent = 0;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    ++m_nEventsRead;
    // No percent while the log reported no events; never past 100.
    if (m_nEventsInLog > 0) percent = std::min(100, m_nEventsRead * 100 / m_nEventsInLog);
  }
  PostEvent(text, sizeof text, STATE_READING_BACK);
  PostStatus(ZQLoadString(445), percent);
  return 1;
}

int CZQEventReader::SeekFirstEvt() {
  PostStatus(ZQLoadString(448));
  const int read = GetEventsRead();
  // Nothing was read back, so there is no position to seek. Otherwise the index counts from 0:
  // after 120 events it is 119.
  if (read < 1) return 0;
  const int n = m_link.SeekEvent(kNode, m_nLog, read - 1);
  if (n < 0) {
    ZQTrace("CZQEventReader::SeekFirstEvt: SeekEvent failed\n");
    return -1;
  }
  std::lock_guard<std::mutex> lock(m_lock);
  m_nEventsInLog = n;
  return 0;
}

int CZQEventReader::ReadNextEvt() {
  char text[kTextSize] = {};
  const int r = m_link.GetEvent(kNode, m_nLog, 1, kDirNext, text);
  if (r < 0) {
    ZQTrace("CZQEventReader::ReadNextEvt: GetNextEvent failed\n");
    return -1;
  }
  if (r == 0 || text[0] == '\0') {
    // Clears the status once after the last event; without the test an idle log would post an
    // empty status on every poll.
    if (!GetStatusText().empty()) PostStatus(std::string());
    return 0;
  }
  {
    std::lock_guard<std::mutex> lock(m_lock);
    ++m_nEventsRead;
  }
  PostEvent(text, sizeof text, STATE_FOLLOWING);
  PostStatus(ZQLoadString(445) + "...");
  return 1;
}
