// Reads one of the panel's two event logs on a thread of its own: back from
// the newest event, then following the new ones, and posts what it finds to
// a sink (the event-log dialog) as status and event records. The dialog's
// thread only gives commands and waits for the reader to settle.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class CZQLink;

// Posted whenever the reader's status text or state changes.
struct ZQEventStatus {
  int nLog = 0;
  int nState = 0;
  std::string strText;
};

// One event read from the panel.
struct ZQEventRecord {
  int nLog = 0;
  int nState = 0;  // 4: a new event (goes on top); else read back (goes at the end)
  std::string strDate;
  std::string strDescription;
  std::string strInformation;
};

// Where the records go; called from the reader's thread. The dialog forwards
// them to its own thread.
class IZQEventSink {
public:
  virtual ~IZQEventSink() = default;
  virtual void PostStatus(std::unique_ptr<ZQEventStatus> status) = 0;
  virtual void PostEvent(std::unique_ptr<ZQEventRecord> event) = 0;
};

class CZQEventReader {
public:
  enum State : int {
    STATE_NOT_STARTED = 0,
    STATE_OPENING = 1,
    STATE_READING_BACK = 2,
    STATE_SEEKING = 3,
    STATE_FOLLOWING = 4,
    STATE_STOPPED = 5,
    STATE_PAUSED = 6,
    STATE_OFFLINE = 7,
  };
  enum Command : int { CMD_NONE = 0, CMD_START = 1, CMD_STOP = 2, CMD_PAUSE = 3, CMD_RESUME = 4, CMD_QUIT = 5 };

  // `log`: 0 the alarm log, 1 the general log. Link and sink outlive the reader.
  CZQEventReader(int log, CZQLink& link, IZQEventSink& sink);
  virtual ~CZQEventReader();
  CZQEventReader(const CZQEventReader&) = delete;
  CZQEventReader& operator=(const CZQEventReader&) = delete;

  // The idle step while following new events (100 ms); tests shorten it.
  void SetIdleMs(int ms) { m_nIdleMs = ms; }

  void StartThread();
  void Start();
  // Unless stopped: stops and waits until the reader has settled; posts "Stopped".
  void Stop();
  // Unless not started, stopped or paused: pauses and waits until settled.
  void Pause();
  // When paused: goes on where it paused.
  void Resume();
  // Stop, then ends the thread and waits for it.
  void Quit();

  int GetState() const;
  std::string GetStatusText() const;
  int GetLog() const { return m_nLog; }
  int GetEventsRead() const;
  int GetEventsInLog() const;

private:
  void Run();
  // One step of the current state; false when the thread should end.
  void DoStep(int state);
  int InitEvt();
  int ReadPrevEvt();
  int SeekFirstEvt();
  int ReadNextEvt();
  void PostEvent(const char* text, size_t size, int state);
  // Sets the status text (with the percent, when above 0) and posts it.
  void PostStatus(const std::string& text, int percent = 0);
  void SetState(int state);
  // Hands a command to the thread.
  void SendCommand(int cmd);
  void WaitSettled();
  bool IsSettledState(int state) const {
    return state == STATE_STOPPED || state == STATE_PAUSED || state == STATE_OFFLINE;
  }

  const int m_nLog;
  CZQLink& m_link;
  IZQEventSink& m_sink;
  int m_nIdleMs = 100;

  mutable std::mutex m_lock;
  std::condition_variable m_cond;
  int m_nState = STATE_NOT_STARTED;
  int m_nSavedState = STATE_NOT_STARTED;
  int m_nCommand = CMD_NONE;
  bool m_bQuitting = false;
  bool m_bStarted = false;
  int m_nEventsRead = 0;
  int m_nEventsInLog = 0;
  std::string m_strStatus;
  std::thread m_thread;
};
