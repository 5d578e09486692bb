/*
 * Sends an S-record image to a boot loader over a serial port, on a thread of its own, and reports
 * progress to the target from that thread. Callers leave a command under m_lock; Run picks it up
 * between calls of Step, which advances a state machine by one action: check the image and open
 * the port, await the menu, choose "2", await the prompt, send blocks, await the confirmation.
 * Port, image and text buffers belong to the writer thread and are used without the lock, while
 * state, command flags and step sizes are shared under it. A run needs both StartThread and Start.
 */
#include "firmware/ZQFirmwareWriter640.h"

#include <termios.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQInputFile.h"
#include "core/ZQStrings.h"
#include "firmware/ZQSRecord.h"
#include "platform/serial/ZQSerialPort.h"

namespace {

// Bounds both the text sent by one SendText and the bytes taken in by one WaitText.
constexpr int kMaxText = 1023;
constexpr int kOpenAttempts = 10;
constexpr size_t kMaxReceived = 16 * 1024;

using Clock = std::chrono::steady_clock;

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The rfind calls with position 0 test for a prefix: "/dev/ttyUSB0" counts by its device name,
// while another device counts only if its display name contains "USB".
bool ZQIsUsbLink(const std::string& device, const std::string& name) {
  const std::string base = BaseName(device);
  return base.rfind("ttyUSB", 0) == 0 || base.rfind("ttyACM", 0) == 0 || name.find("USB") != std::string::npos;
}

struct CZQFirmwareWriter640::ImageFile {
  std::FILE* file = nullptr;
  ~ImageFile() {
    if (file) std::fclose(file);
  }
};

// Blocks are 256 bytes only in block mode on a link that is not USB, and 512 otherwise. No thread
// runs until StartThread.
CZQFirmwareWriter640::CZQFirmwareWriter640(const std::string& port, const std::string& imagePath,
                                           IZQWriterTarget* target, bool blockMode, bool usbLink,
                                           const ZQWriterTimings& timings)
    : m_strPort(port),
      m_strImage(imagePath),
      m_pTarget(target),
      m_bBlockMode(blockMode),
      m_nBlockSize(blockMode && !usbLink ? 256 : 512),
      m_timings(timings),
      m_block(static_cast<size_t>(m_nBlockSize), 0) {}

CZQFirmwareWriter640::~CZQFirmwareWriter640() { Stop(); }

// Returns once the thread is running. The new thread needs m_lock to set m_bStarted and gets it
// when the wait releases it. While a thread exists, a further call does nothing.
void CZQFirmwareWriter640::StartThread() {
  std::unique_lock lock(m_lock);
  if (m_thread.joinable()) return;
  m_bStarted = false;
  m_thread = std::thread([this] { Run(); });
  m_cv.wait(lock, [this] { return m_bStarted; });
}

// Only leaves the command and returns. There is one command slot, so a later command replaces one
// not yet picked up.
void CZQFirmwareWriter640::Start() {
  std::lock_guard lock(m_lock);
  m_nCommand = kCmdStart;
  m_bCommandSet = true;
  m_bFinished = false;
  m_cv.notify_all();
}

// Blocks until the thread has closed port and image, which can take as long as the Step in
// progress. It must not be called from PostProgress during a run: that is the writer thread, which
// would wait for itself.
void CZQFirmwareWriter640::Abort() {
  std::unique_lock lock(m_lock);
  if (m_nState == kFinished || !m_thread.joinable()) return;
  m_nCommand = kCmdAbort;
  m_bCommandSet = true;
  m_bFinished = false;
  m_cv.notify_all();
  m_cv.wait(lock, [this] { return m_bFinished; });
}

void CZQFirmwareWriter640::Stop() {
  Abort();
  {
    // The lock is given up before the join, because Run needs it to pick up the quit command.
    // After the join the thread is no longer joinable, so a second Stop returns here.
    std::lock_guard lock(m_lock);
    if (!m_thread.joinable()) return;
    m_nCommand = kCmdQuit;
    m_bCommandSet = true;
    m_cv.notify_all();
  }
  m_thread.join();
}

int CZQFirmwareWriter640::GetState() const {
  std::lock_guard lock(m_lock);
  return m_nState;
}

std::vector<size_t> CZQFirmwareWriter640::GetStepSizes() const {
  std::lock_guard lock(m_lock);
  return m_stepSizes;
}

void CZQFirmwareWriter640::SetState(int state) {
  std::lock_guard lock(m_lock);
  m_nState = state;
  // The state and the flag change under one lock, so an Abort that wakes up finds the state
  // finished as well.
  if (state == kFinished) {
    m_bFinished = true;
    m_cv.notify_all();
  }
}

// ---- the thread ----

void CZQFirmwareWriter640::Run() {
  {
    std::lock_guard lock(m_lock);
    m_bStarted = true;
    m_cv.notify_all();
  }
  for (;;) {
    Step();
    std::unique_lock lock(m_lock);
    // Doubles as the pause between two steps; a command cuts it short. Without a command the loop
    // goes on with the next step.
    m_cv.wait_for(lock, std::chrono::milliseconds(m_timings.commandWaitMs), [this] { return m_bCommandSet; });
    if (!m_bCommandSet) continue;
    m_bCommandSet = false;
    const int command = m_nCommand;
    // SetState takes m_lock itself, so it has to be free before the command is carried out.
    lock.unlock();
    if (command == kCmdStart) {
      SetState(kOpenPort);
    } else if (command == kCmdAbort || command == kCmdQuit) {
      ClosePort();
      CloseImage();
      SetState(kFinished);
      if (command == kCmdQuit) break;
    }
  }
  ClosePort();
  CloseImage();
}

void CZQFirmwareWriter640::Post(int state, const std::string& text, int percent) {
  {
    std::lock_guard lock(m_lock);
    // After a quit nothing more is posted. The lock is released before PostProgress, so the target
    // may call GetState from it.
    if (!m_pTarget || m_nCommand == kCmdQuit) return;
  }
  ZQWriterProgress record{state, text, percent};
  // Drops an exact repeat, so a long wait posts "Waiting..." once per state and not on every
  // attempt.
  if (m_bPosted && record == m_last) return;
  m_last = record;
  m_bPosted = true;
  m_pTarget->PostProgress(std::make_unique<ZQWriterProgress>(std::move(record)));
}

namespace {

// Whether the image is a file that can be opened for reading.
bool CanReadImage(const std::string& path) {
  std::error_code ec;
  // A directory or device is refused before fopen; the error code keeps a missing path from
  // throwing.
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::fclose(file);
  return true;
}

}  // namespace

// Port and image are closed and the state is finished before the message goes out, so a target
// that reacts to it finds the run over.
void CZQFirmwareWriter640::Fail(int stringId, const std::string& arg) {
  const std::string text = ZQFormatMessage(ZQLoadString(stringId), arg, "");
  theApp.Trace("CZQFirmwareWriter640: %s\n", text.c_str());
  ClosePort();
  CloseImage();
  SetState(kFinished);
  Post(kFinished, text, 0);
}

void CZQFirmwareWriter640::Step() {
  switch (GetState()) {
    case kOpenPort:
      SetExpected(std::string(), 10);
      // The whole image is read and checked before the boot loader is asked
      // to take it (and erases the application).
      // An image that cannot be read is no image of a wrong format.
      if (!CanReadImage(m_strImage)) {
        theApp.Trace("Cannot open firmware image %s\n", m_strImage.c_str());
        Fail(309);
        return;
      }
      try {
        m_image = ZQReadRegularFile(m_strImage, kZQSRecordMaxFileSize);
      } catch (const CZQError&) {
        // Makes sure that no bytes of an earlier run's image are checked and sent in place of the
        // unreadable one.
        m_image.clear();
      }
      if (!ZQCheckSRecordText(std::string_view(reinterpret_cast<const char*>(m_image.data()), m_image.size()))) {
        theApp.Trace("Invalid firmware image %s\n", m_strImage.c_str());
        Fail(2031);
        return;
      }
      if (!OpenPort()) {
        Fail(304, m_strPort);
        return;
      }
      SetState(kWaitMenu);
      SetExpected("2. Read Application S-Record", 10);
      return;
    case kWaitMenu:
      // A missing menu is no error: with the limit of 10 the eleventh miss moves on and sends "2"
      // all the same.
      if (WaitText() || m_nAttempts > m_nLimit) SetState(kSendCommand);
      return;
    case kSendCommand:
      if (!SendText("2")) {
        Fail(307);
        return;
      }
      SetState(kWaitPrompt);
      SetExpected("Waiting for Application S-Record", 2);
      return;
    case kWaitPrompt:
      if (WaitText()) {
        if (!OpenImage()) {
          Fail(309);
          return;
        }
        SetState(kSendImage);
        return;
      }
      // Each miss repeats the choice in case the loader did not take it. With the limit of 2 the
      // third miss ends the run.
      SendText("2");
      if (m_nAttempts > m_nLimit) Fail(308);
      return;
    case kSendImage: {
      // A positive result leaves the state as it is, so the next Step sends the next portion.
      const int result = SendBlocks();
      if (result < 0) {
        Fail(326);
      } else if (result == 0) {
        SetState(kWaitConfirm);
        SetExpected("Data words.", 8);
      }
      return;
    }
    case kWaitConfirm:
      if (WaitText()) {
        // The image was already closed by SendBlocks when it reached the end, so only the port is
        // left to close.
        ClosePort();
        SetState(kFinished);
        Post(kFinished, ZQLoadString(328), 100);
      } else if (m_nAttempts > m_nLimit) {
        Fail(327);
      }
      return;
    default:
      return;
  }
}

// ---- port ----

bool CZQFirmwareWriter640::OpenPort() {
  // A bare name such as "ttyS0" becomes "/dev/ttyS0"; a name with a slash is used as it stands.
  const std::string device = m_strPort.find('/') == std::string::npos ? "/dev/" + m_strPort : m_strPort;
  // Block mode opens the port afresh, while otherwise a port that is still open is used again.
  if (m_bBlockMode) ClosePort();
  if (m_pPort && m_pPort->IsOpen()) return true;
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    if (attempt > 0) {
      theApp.Trace("Waiting for port to open...\n");
      std::unique_lock lock(m_lock);
      // An abort or quit ends the waiting at once.
      if (m_cv.wait_for(lock, std::chrono::milliseconds(m_timings.openRetryMs),
                        [this] { return m_bCommandSet && m_nCommand != kCmdStart; }))
        return false;
    }
    auto port = std::make_unique<CZQSerialPort>();
    try {
      port->Open(device);
    } catch (const CZQError&) {
      theApp.Trace("Failed to open up the port %s \n", device.c_str());
      continue;
    }
    try {
      // 8N1 with XON/XOFF; DTR and RTS stay as the port had them.
      port->SetBaudRate(115200, true, CZQSerialPort::EModemLines::Keep);
    } catch (const CZQError&) {
      theApp.Trace("Failed to setup comm port state\n");
      continue;
    }
    // Purge both directions.
    port->Purge();
    // The member is set only once the port is open, configured and purged; a failed attempt
    // destroys its own port object.
    m_pPort = std::move(port);
    theApp.Trace("Port %s open successfully\n", device.c_str());
    return true;
  }
  return false;
}

void CZQFirmwareWriter640::ClosePort() {
  if (m_pPort) m_pPort->Close();  // restores the saved settings
  m_pPort.reset();
}

void CZQFirmwareWriter640::SetExpected(const std::string& text, int limit) {
  m_strExpected = text;
  // Old text is dropped so that it cannot satisfy the new expectation.
  m_strReceived.clear();
  m_nAttempts = 0;
  m_nLimit = limit;
}

bool CZQFirmwareWriter640::SendText(const std::string& text) {
  if (!m_pPort) return false;
  const std::string out = text.substr(0, kMaxText);
  // Only what came in is dropped: bytes still on their way out stay.
  ::tcflush(m_pPort->GetFd(), TCIFLUSH);
  size_t written = 0;
  try {
    // The time allowed grows with the length. If the write throws, written stays 0 and the result
    // is false.
    written = m_pPort->Write(reinterpret_cast<const uint8_t*>(out.data()), out.size(),
                             m_timings.writeMsPerByte * static_cast<int>(out.size()) + m_timings.writeExtraMs);
  } catch (const CZQError&) {
    theApp.Trace("Failed in call to WriteFile, Error:%d\n", errno);
  }
  theApp.Trace("SendTxt nCount = %i nLen = %i...\n", static_cast<int>(written), static_cast<int>(out.size()));
  return written == out.size();
}

bool CZQFirmwareWriter640::WaitText() {
  Post(GetState(), "Waiting...", 0);
  if (m_pPort) {
    // One deadline covers all reads of the call, so a steady trickle of bytes cannot prolong it.
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_timings.readMs);
    uint8_t buf[kMaxText];
    size_t total = 0;
    bool any = false;
    while (total < kMaxText) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) break;
      size_t n = 0;
      try {
        n = m_pPort->Read(buf, kMaxText - total, static_cast<int>(left));
      } catch (const CZQError&) {
        theApp.Trace("Failed in call to ReadFile, Error:%d\n", errno);
        break;
      }
      if (n == 0) break;
      any = true;
      total += n;
      m_strReceived.append(reinterpret_cast<const char*>(buf), n);
      // The search covers everything received since SetExpected, so a text split over several
      // reads or calls is still found.
      if (m_strReceived.find(m_strExpected) != std::string::npos) return true;
    }
    if (!any) theApp.Trace("Timed out? No text message is received\n");
    // A boot menu repeated for minutes must not grow the buffer without end.
    if (m_strReceived.size() > kMaxReceived) m_strReceived.erase(0, m_strReceived.size() - kMaxText);
  }
  if (m_strReceived.find(m_strExpected) != std::string::npos) return true;
  ++m_nAttempts;
  return false;
}

// ---- image ----

bool CZQFirmwareWriter640::OpenImage() {
  CloseImage();
  // The stream reads straight from m_image, so that buffer must stay unchanged for as long as
  // blocks are read.
  auto image = std::make_unique<ImageFile>();
  // What is sent is the image that was checked, not what the file holds now.
  image->file = m_image.empty() ? nullptr : ::fmemopen(m_image.data(), m_image.size(), "rb");
  if (!image->file) {
    theApp.Trace("Failed to open file %s, Error %d\n", m_strImage.c_str(), errno);
    return false;
  }
  std::fseek(image->file, 0, SEEK_END);
  const long size = std::ftell(image->file);
  std::fseek(image->file, 0, SEEK_SET);
  m_nImageSize = size > 0 ? static_cast<uint64_t>(size) : 0;
  m_nSent = 0;
  m_pImage = std::move(image);
  return true;
}

void CZQFirmwareWriter640::CloseImage() { m_pImage.reset(); }

// Returns 1 after sending something, 0 when a call finds nothing left, and a negative value on
// failure.
int CZQFirmwareWriter640::SendBlocks() {
  if (!m_pImage || !m_pPort) return -1;
  const int percent = m_nImageSize ? static_cast<int>(m_nSent * 100 / m_nImageSize) : 100;
  // Only multiples of 5 are posted: 300 of 1200 bytes sent gives 25 and a message, 312 gives 26
  // and none.
  if (percent % 5 == 0) Post(kSendImage, ZQLoadString(329), percent);

  const uint64_t block = static_cast<uint64_t>(m_nBlockSize);
  const uint64_t left = m_nImageSize - std::min(m_nSent, m_nImageSize);
  // In block mode one call sends all whole blocks: with 1000 bytes left and blocks of 256 it sends
  // 3, or 768 bytes. The next call sends the remaining 232, and the one after returns 0.
  const uint64_t blocks = m_bBlockMode && left > block ? left / block : 1;
  size_t stepBytes = 0;
  for (uint64_t i = 0; i < blocks; ++i) {
    const size_t n = std::fread(m_block.data(), 1, m_block.size(), m_pImage->file);
    if (n == 0) {
      if (std::ferror(m_pImage->file)) {
        theApp.Trace("Failed to Read File %s, Error:%d\n", m_strImage.c_str(), errno);
        return -2;
      }
      if (stepBytes > 0) break;
      CloseImage();
      return 0;
    }
    // Input is dropped before a full block but kept before a short last one, so that kWaitConfirm
    // can still read it.
    if (n == m_block.size()) ::tcflush(m_pPort->GetFd(), TCIFLUSH);
    size_t written = 0;
    try {
      written = m_pPort->Write(m_block.data(), n, m_timings.writeMsPerByte * static_cast<int>(n) + m_timings.writeExtraMs);
    } catch (const CZQError&) {
      theApp.Trace("Failed in call to WriteFile, Error:%d\n", errno);
    }
    m_nSent += written;
    stepBytes += written;
    // A partial write ends the transfer, since going on would leave a gap in the records.
    if (written != n) return -3;
  }
  std::lock_guard lock(m_lock);
  m_stepSizes.push_back(stepBytes);
  return 1;
}
