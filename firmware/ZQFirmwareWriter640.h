// The ZQ-640 boot-loader upgrade: a worker thread that talks to the boot
// menu of the panel's main board over a serial port at 115200 baud 8N1 with
// XON/XOFF, chooses "2. Read Application S-Record", sends the raw image and
// waits for the boot loader's "Data words." confirmation.
//
// The owner (the wizard's page) talks to the thread only through a command
// (Start, Abort, Stop) and reads its state; the thread reports progress by
// posting records {state, text, percent} to the target, which owns them.
// A record equal to the one posted before is not posted.
//
// States: 0 idle, 1 open the port, 2 wait for the menu, 3 send "2",
// 4 wait for the download prompt, 5 send the image, 6 wait for the
// confirmation, 7 finished (success at 100 %, a failure at 0 % with its
// text).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CZQSerialPort;

struct ZQWriterProgress {
  int state = 0;
  std::string text;
  int percent = 0;
  bool operator==(const ZQWriterProgress&) const = default;
};

// Receives the writer's records, on the writer's thread.
class IZQWriterTarget {
public:
  virtual ~IZQWriterTarget() = default;
  virtual void PostProgress(std::unique_ptr<ZQWriterProgress> record) = 0;
};

// The writer's waits; the tests shorten them.
struct ZQWriterTimings {
  int readMs = 1000;         // one wait for a text from the boot loader
  int openRetryMs = 1000;    // between attempts to open the port
  int commandWaitMs = 50;    // between steps
  int writeMsPerByte = 1;    // write time-out: per byte ...
  int writeExtraMs = 500;    // ... plus this
};

// Whether the port counts as a USB link: its device is ttyUSB* or ttyACM*,
// or its name says USB.
bool ZQIsUsbLink(const std::string& device, const std::string& name);

class CZQFirmwareWriter640 {
public:
  enum : int { kIdle = 0, kOpenPort, kWaitMenu, kSendCommand, kWaitPrompt, kSendImage, kWaitConfirm, kFinished };
  enum : int { kCmdNone = 0, kCmdStart = 1, kCmdAbort = 2, kCmdQuit = 3 };

  // `port`: a device path, or a name under /dev. In block mode the image
  // goes in blocks of 512 bytes over a USB link and 256 otherwise, as many
  // whole blocks per step as the image holds; without block mode one block
  // of 512 bytes per step.
  CZQFirmwareWriter640(const std::string& port, const std::string& imagePath, IZQWriterTarget* target,
                       bool blockMode, bool usbLink, const ZQWriterTimings& timings = ZQWriterTimings());
  // Stops the thread.
  ~CZQFirmwareWriter640();
  CZQFirmwareWriter640(const CZQFirmwareWriter640&) = delete;
  CZQFirmwareWriter640& operator=(const CZQFirmwareWriter640&) = delete;

  // Starts the thread and returns once it runs.
  void StartThread();
  // Command 1: (re)starts the upgrade from state 1.
  void Start();
  // Command 2, then waits until the writer has finished; nothing in state 7.
  void Abort();
  // Abort, command 3, and the thread ends.
  void Stop();

  int GetState() const;
  int GetBlockSize() const { return m_nBlockSize; }
  // Bytes of the image written by each sending step, in order.
  std::vector<size_t> GetStepSizes() const;

private:
  void Run();
  void Step();
  void Fail(int stringId, const std::string& arg = std::string());
  void Post(int state, const std::string& text, int percent);
  bool OpenPort();
  void ClosePort();
  void SetExpected(const std::string& text, int limit);
  bool SendText(const std::string& text);
  bool WaitText();
  int SendBlocks();
  bool OpenImage();
  void CloseImage();
  void SetState(int state);

  const std::string m_strPort;
  const std::string m_strImage;
  IZQWriterTarget* const m_pTarget;
  const bool m_bBlockMode;
  const int m_nBlockSize;
  const ZQWriterTimings m_timings;

  // Shared with the owner.
  mutable std::mutex m_lock;
  std::condition_variable m_cv;
  int m_nCommand = kCmdNone;
  bool m_bCommandSet = false;
  bool m_bStarted = false;
  bool m_bFinished = false;
  int m_nState = kIdle;
  std::vector<size_t> m_stepSizes;
  std::thread m_thread;

  // The thread's own.
  std::unique_ptr<CZQSerialPort> m_pPort;
  struct ImageFile;
  std::unique_ptr<ImageFile> m_pImage;
  // The image as it was read and checked: the file under its fixed name
  // may be written or deleted by a second program meanwhile.
  std::vector<uint8_t> m_image;
  uint64_t m_nImageSize = 0;
  uint64_t m_nSent = 0;
  std::vector<uint8_t> m_block;
  std::string m_strExpected;
  std::string m_strReceived;
  int m_nAttempts = 0;
  int m_nLimit = 0;
  bool m_bPosted = false;
  ZQWriterProgress m_last;
};
