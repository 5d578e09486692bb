// The comms log: while comms logging is on, every frame the link receives or
// sends is appended to a private record file with a millisecond tick; when
// logging ends the records become a readable text dump and the record file
// is deleted. The payloads of the configuration-password record and of the
// passcode tables never reach the file: they are masked as they are written.
//
// The record file belongs to one program at a time: from its start until
// its dump the program holds it under an exclusive lock, so that a second
// program neither truncates nor deletes the first one's records (it gets no
// record file and is told).
//
// Record file (little-endian): {u32 tick, u16 kind, u16 length, data}; kinds
// 0 start and 1 stop (u32 seconds since 1970), 2 received and 3 sent frame
// (the 260-byte frame buffer), 4 error flags (u16).
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>

#include "link/ZQCommsLog.h"

class CZQProtoLog : public IZQCommsLog {
public:
  // The record file in the user's state folder ($XDG_STATE_HOME/ZQConfig,
  // default ~/.local/state/ZQConfig), or at `path`.
  CZQProtoLog();
  explicit CZQProtoLog(std::string path);
  ~CZQProtoLog() override;
  CZQProtoLog(const CZQProtoLog&) = delete;
  CZQProtoLog& operator=(const CZQProtoLog&) = delete;

  static std::string DefaultPath();
  const std::string& GetPath() const { return m_strPath; }

  // The application's comms-logging switch.
  void SetLogging(bool on) { m_bSwitch = on; }
  bool IsLogging() const override { return m_bSwitch; }
  bool IsOpen() const override;

  enum class Start {
    Started,  // records are written
    Off,      // the switch is off
    InUse,    // another program holds the record file: no records
    Failed,   // the record file cannot be created: no records
  };
  // With the switch on: takes the record file (0600, never through a link)
  // and writes the start record. A fresh record file starts empty; records
  // this object holds and has not dumped yet are kept and followed.
  Start StartLog();
  void AddRecord(uint16_t kind, const void* data, size_t length) override;
  void EndLog() override;
  // With the switch on and no records being written: StartLog.
  void ResumeLog() override;
  // Converts the record file into the text file `outPath` and deletes the
  // record file: the one this object holds, else the one at the path unless
  // another program holds it. False when either file cannot be opened or the
  // text cannot be written (nothing deleted, the records stay held); a FIFO,
  // device or socket at `outPath` is refused with ZQNotRegularFileError.
  bool Dump(const std::string& outPath);

  // Whether a frame carries a masked payload (configuration password or
  // passcodes), and the frame with that payload and its checksum zeroed.
  static bool IsMaskedFrame(const uint8_t* frame, size_t length);
  static void MaskFrame(uint8_t* frame, size_t length);

  // Clocks, replaceable for tests: the millisecond tick and the time of day.
  // The program keeps the system's clocks the constructor sets.
  void SetClocks(std::function<uint32_t()> tick, std::function<std::time_t()> now) {
    m_fnTick = std::move(tick);
    m_fnNow = std::move(now);
  }

private:
  Start StartLocked();
  void Write(uint16_t kind, const void* data, size_t length);
  void WriteTime(uint16_t kind);
  // The record file opened and locked, and still the one at the path; -1
  // when it cannot be opened (errno) or another program holds it (EWOULDBLOCK).
  int TakeFile(int flags) const;
  void Release();

  std::string m_strPath;
  std::atomic<bool> m_bSwitch{false};
  mutable std::mutex m_lock;
  std::FILE* m_pFile = nullptr;  // the records being written
  int m_nHeld = -1;              // the record file, locked, until it is dumped
  std::function<uint32_t()> m_fnTick;
  std::function<std::time_t()> m_fnNow;
};
