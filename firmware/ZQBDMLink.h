// The BDM pod: loads a panel CPU's firmware through the pod driver library,
// without the panel link. It stops the target in background mode, sets up
// its chip selects, writes the flash monitor into the target's working
// memory, erases the flash with the monitor's routines and programs a
// hexadecimal record image through the monitor's buffer, verifying every
// write.
//
// The driver library is loaded only from an absolute path: profile value
// BDM/Library, by default the program's library folder. Every entry point
// is bound when it is loaded (RTLD_NOW); a library that cannot be loaded or
// lacks one of them is CZQErrWinAPI 55. Target faults are CZQError 16.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "firmware/ZQBDMPodApi.h"

class CZQDlgAbort;
class CZQFirmwareFile;
struct ZQS3Image;

class CZQBDMLink {
public:
  static constexpr uint32_t kMonitorAddress = 0x80000;
  static constexpr int kMonitorWords = 184;
  static constexpr uint32_t kMaxAddress = 0xFFFFF;
  static constexpr int kMaxPiece = 512;

  CZQBDMLink();
  // Unloads the library when it was loaded.
  virtual ~CZQBDMLink();
  CZQBDMLink(const CZQBDMLink&) = delete;
  CZQBDMLink& operator=(const CZQBDMLink&) = delete;

  // The library path BDM/Library, or the install default.
  static std::string GetLibraryPath();

  // Loads the library on first use, opens the pod's port (BDM/Port, default
  // 1), stops the target, checks the pod, prepares the chip selects for the
  // mapping and loads the flash monitor.
  void OpenLink(bool mapping);
  void PrepareFlash(bool mapping);
  void LoadFlashMonitor();
  void EraseFlashBlock(int block, CZQDlgAbort* dlg);
  void EraseFlashChip(CZQDlgAbort* dlg);

  // Reads and checks the whole record file, then writes its S3 data into
  // flash (or memory), verified. Returns the S7 start address, -1 without.
  int64_t SendFile(const std::string& path, bool intoFlash, CZQDlgAbort* dlg);
  int64_t SendImage(const ZQS3Image& image, bool intoFlash, CZQDlgAbort* dlg);

  // The upload of one archive image (the BDM dialog's Upgrade): the image is
  // extracted to a private temporary file (removed on every path) and
  // checked whole before the target is touched; then the flash is wiped
  // (blocks 4 to 6 with the mapping, then the whole chip without it) and the
  // image programmed. `cpuTag` names the CPU in the progress texts.
  int64_t LoadArchiveEntry(CZQFirmwareFile& archive, int entry, const std::string& cpuTag, CZQDlgAbort* dlg);

  void WriteMem(uint32_t address, const uint8_t* data, uint32_t length, bool verify);
  void ReadMem(uint8_t* buffer, uint32_t address, uint32_t length);
  void VerifyMem(uint32_t address, const uint8_t* data, uint32_t length);
  void WriteFlash(uint32_t address, const uint8_t* data, uint32_t length, CZQDlgAbort* dlg, bool verify);
  uint32_t WriteFlashWords(uint32_t address, const uint8_t* data, uint32_t length, CZQDlgAbort* dlg);
  void WriteFlashByte(uint32_t address, uint8_t value, CZQDlgAbort* dlg);

  // How long a monitor routine may run before the target counts as lost
  // (CZQError 16, "test_for_freeze").
  void SetFreezeTimeout(int ms) { m_nFreezeTimeoutMs = ms; }
  bool IsLoaded() const { return m_hLibrary != nullptr; }
  // The monitor's parameter block as read back: the ten values at 0x80000,
  // 0x80004, 0x80008, 0x8000C, 0x80010, 0x80018, 0x80024, 0x8002C, 0x80038
  // and 0x80048.
  const uint32_t* GetParameters() const { return m_params; }

private:
  void LoadLibrary();
  void RunMonitor(uint32_t entry, const uint32_t* registers, CZQDlgAbort* dlg);
  void WaitForFreeze(CZQDlgAbort* dlg);
  uint32_t StackValue() const { return m_params[0]; }
  uint32_t BufferAddress() const { return m_params[1]; }

  void* m_hLibrary = nullptr;
  ZQBDMPodApi m_api;
  uint32_t m_params[10] = {};
  int m_nFreezeTimeoutMs = 120000;
};
