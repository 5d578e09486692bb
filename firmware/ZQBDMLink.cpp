/*
 * Drives a target CPU through a pod driver library bound at run time; target access goes through
 * the function table m_api. OpenLink has to come first: it loads the library on first use, stops
 * the target, sets the chip selects, loads the monitor and fills m_params with the stack, buffer
 * and routine addresses read back from it. The erase and programming methods hand registers to
 * RunMonitor, which starts a routine and polls until the target freezes again. SendImage walks the
 * pieces of a parsed image, and LoadArchiveEntry runs the whole sequence of extracting, erasing
 * and programming.
 */
#include "firmware/ZQBDMLink.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "platform/fileio/ZQTempFile.h"
#include "firmware/ZQBDMMonitor.h"
#include "firmware/ZQFirmwareFile.h"
#include "firmware/ZQSRecord.h"

#ifndef ZQ_BDM_LIBRARY_DEFAULT
#define ZQ_BDM_LIBRARY_DEFAULT "/usr/local/lib/zqconfig/libunit_16z.so"
#endif

namespace {

// CZQErrWinAPI 55 with the loader's own text as the reason.
class CZQErrLoadLibrary : public CZQErrWinAPI {
public:
  CZQErrLoadLibrary(const std::string& name, const char* reason) : CZQErrWinAPI(55, name, 0) {
    // dlerror may give null, which must not reach the std::string assignment.
    m_strInfo = reason ? reason : "";
    theApp.Trace("CZQBDMLink: %s: %s\n", name.c_str(), m_strInfo.c_str());
  }
};

// Where the parameter block's ten values lie.
constexpr uint32_t kParamOffsets[10] = {0x00, 0x04, 0x08, 0x0C, 0x10, 0x18, 0x24, 0x2C, 0x38, 0x48};
// Indexes into m_params, not byte offsets: 6 is the value read at 0x24, 7 the one at 0x2C and 9
// the one at 0x48. Each is the entry address that RunMonitor puts into the program counter.
// Reordering kParamOffsets would break them, as well as StackValue (0) and BufferAddress (1).
enum { kParamChipErase = 6, kParamProgram = 7, kParamBlockErase = 9 };

std::string Hex(uint32_t value) { return ZQFormat("%X", value); }

// A silent progress window for callers without one.
CZQDlgAbort& OrSilent(CZQDlgAbort* dlg, std::unique_ptr<CZQDlgAbort>& silent) {
  if (dlg) return *dlg;
  // The caller's pointer owns the window, so the returned reference is valid only as long as that
  // pointer lives.
  silent = std::make_unique<CZQDlgAbort>(false, false, nullptr);
  return *silent;
}

}  // namespace

CZQBDMLink::CZQBDMLink() = default;

CZQBDMLink::~CZQBDMLink() {
  // The pointers in m_api lead into this library and are dead from here on.
  if (m_hLibrary) ::dlclose(m_hLibrary);
}

std::string CZQBDMLink::GetLibraryPath() {
  const std::string path = theApp.GetProfile().GetString("BDM", "Library");
  return path.empty() ? std::string(ZQ_BDM_LIBRARY_DEFAULT) : path;
}

void CZQBDMLink::LoadLibrary() {
  const std::string path = GetLibraryPath();
  // Never by a bare or relative name: the loader's search path (or the
  // current folder) could hand us another library.
  if (path.empty() || path[0] != '/') throw CZQErrLoadLibrary(path, "The library path is not absolute.");
  ::dlerror();
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw CZQErrLoadLibrary(path, ::dlerror());
  ZQBDMPodApi api;
  const char* missing = nullptr;
  // A copy of the loader's text, because the dlclose before the throw may overwrite the buffer
  // that dlerror returned.
  std::string reason;
  // Only the first missing name is kept; after it the remaining calls do nothing, so the error
  // names the entry that failed first.
  auto bind = [&](const char* name, void** slot) {
    if (missing) return;
    ::dlerror();
    *slot = ::dlsym(handle, name);
    if (!*slot) {
      missing = name;
      const char* text = ::dlerror();
      reason = text ? text : "";
    }
  };
// The slot is the table's function pointer seen as a void*, since dlsym returns an untyped
// address.
#define ZQ_BDM_BIND(name, result, params) bind(#name, reinterpret_cast<void**>(&api.name));
  ZQ_BDM_ENTRY_POINTS(ZQ_BDM_BIND)
#undef ZQ_BDM_BIND
  if (missing) {
    ::dlclose(handle);
    throw CZQErrLoadLibrary(missing, reason.c_str());
  }
  // The members are set only once every entry is bound. After a failure m_hLibrary stays null, and
  // the next OpenLink tries the load again.
  m_hLibrary = handle;
  m_api = api;
  const char* version = m_api.version();
  theApp.Trace("CZQBDMLink::OpenLink %s Loaded %s\n", path.c_str(), version ? version : "");
}

void CZQBDMLink::OpenLink(bool mapping) {
  theApp.Trace("CZQBDMLink::OpenLink \n");
  // The library is loaded once, but the steps below run on every call, so a second OpenLink can
  // change the mapping and gets a fresh monitor.
  if (!m_hLibrary) LoadLibrary();
  m_api.init_port(theApp.GetProfile().GetInt("BDM", "Port", 1));
  // Zero means failure here, while check_critical_error below reports success with zero.
  if (m_api.force_background_mode() == 0) throw CZQError(16, "force_background_mode", "");
  const int critical = m_api.check_critical_error();
  if (critical != 0) throw CZQError(16, "check_critical_error", critical);
  PrepareFlash(mapping);
  LoadFlashMonitor();
}

void CZQBDMLink::PrepareFlash(bool mapping) {
  if (m_api.force_background_mode() == 0) throw CZQError(16, "force_background_mode", "");
  // The boot chip select must be as the board leaves reset; nothing is
  // written before that is known.
  if (m_api.read_data_word(0xFFA48) != 7) throw CZQError(16, "PrepareFlash", "CSBARBT");
  if (m_api.read_data_word(0xFFA4A) != 0x7B70) throw CZQError(16, "PrepareFlash", "CSORBT");
  // These 21 words must all read zero. Together with the two checks above this means that a
  // repeated OpenLink passes only when the registers show their reset values again, although the
  // writes below changed them the time before.
  for (uint32_t reg = 0xFFA4C; reg <= 0xFFA74; reg += 2) {
    const uint16_t value = m_api.read_data_word(reg);
    if (value != 0) throw CZQError(16, "PrepareFlash", Hex(value));
  }
  m_api.write_data_word(0xFFA04, 0x7F00);
  m_api.write_data_byte(0xFFA21, 0x00);
  m_api.write_data_word(0xFFB04, 0x00F8);
  m_api.write_data_word(0xFFB00, 0);
  m_api.write_data_word(0xFFA44, 0x3FFF);
  m_api.write_data_word(0xFFA46, 0x03FF);
  // The pair 6 and 0x7870 is written either way. With the mapping it goes to 0xFFA58 and 0xFFA5A,
  // and the boot select gets 0xFC00; without it the boot select itself takes the pair.
  if (mapping) {
    m_api.write_data_word(0xFFA48, 0xFC00);
    m_api.write_data_word(0xFFA4A, 0x7870);
    m_api.write_data_word(0xFFA58, 6);
    m_api.write_data_word(0xFFA5A, 0x7870);
  } else {
    m_api.write_data_word(0xFFA48, 6);
    m_api.write_data_word(0xFFA4A, 0x7870);
  }
}

void CZQBDMLink::LoadFlashMonitor() {
  for (int i = 0; i < kMonitorWords; ++i) m_api.write_data_word(kMonitorAddress + 2 * i, kZQBDMMonitor[i]);
  // Reading back in a second pass also catches a word that a later write disturbed. The error
  // carries the index of the first wrong word.
  for (int i = 0; i < kMonitorWords; ++i)
    if (m_api.read_data_word(kMonitorAddress + 2 * i) != kZQBDMMonitor[i]) throw CZQError(16, "LoadFlashMonitor", i);
  // Until this has run the parameters are zero, and RunMonitor would start at address 0 with a
  // zero stack.
  for (int i = 0; i < 10; ++i) m_params[i] = m_api.read_data_long(kMonitorAddress + kParamOffsets[i]);
}

void CZQBDMLink::WaitForFreeze(CZQDlgAbort* dlg) {
  using Clock = std::chrono::steady_clock;
  // A steady clock keeps the limit right when the system time is changed during an erase.
  const auto deadline = Clock::now() + std::chrono::milliseconds(m_nFreezeTimeoutMs);
  // The freeze is tested before cancel and deadline, so a routine that has just finished is never
  // reported as timed out.
  while (m_api.test_for_freeze() == 0) {
    if (dlg) dlg->CheckCancel();
    if (Clock::now() >= deadline) throw CZQError(16, "test_for_freeze", "");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Program counter, stack and registers must be in place before resume, as the routine runs from
// that moment. The call returns only when the target is back in background mode; a timeout leaves
// by exception.
void CZQBDMLink::RunMonitor(uint32_t entry, const uint32_t* registers, CZQDlgAbort* dlg) {
  m_api.put_pc_value(entry);
  // The stack address is split into bank and offset, the offset made even: 0x803FF would give 0x08
  // and 0x03FE.
  m_api.put_sk_value(static_cast<uint8_t>(StackValue() >> 16));
  m_api.put_sp_value(static_cast<uint16_t>(StackValue() & 0xFFFE));
  if (registers) m_api.put_cpu_things(registers);
  m_api.resume();
  WaitForFreeze(dlg);
}

void CZQBDMLink::EraseFlashBlock(int block, CZQDlgAbort* dlg) {
  theApp.Trace("CZQBDMLink::EraseFlashBlock Block %i\n", block);
  uint32_t registers[kZQBDMRegisterCount] = {};
  // The block erase routine is given its block number in slot 10; the other slots are zero.
  registers[10] = static_cast<uint32_t>(block);
  RunMonitor(m_params[kParamBlockErase], registers, dlg);
}

void CZQBDMLink::EraseFlashChip(CZQDlgAbort* dlg) {
  theApp.Trace("CZQBDMLink::EraseFlashChip\n");
  // Without a register array the CPU registers stay as they are; only program counter and stack
  // are set.
  RunMonitor(m_params[kParamChipErase], nullptr, dlg);
}

// ---- memory ----

namespace {

// The split of a transfer: single bytes up to an even address (never more
// than the length), longs, then the last single bytes.
struct Split {
  // Example: address 0x80003 with length 10 gives lead 3, longs 1 and tail 3, so the long lies at
  // 0x80006. The lead equals the remainder, which makes the next address even but not always a
  // multiple of four.
  uint32_t lead, longs, tail;
  Split(uint32_t address, uint32_t length) {
    lead = std::min(address % 4, length);
    longs = (length - lead) / 4;
    tail = length - lead - 4 * longs;
  }
};

uint32_t BigEndian32(const uint8_t* p) {
  // The casts come before the shifts because a byte promoted to int would overflow at 24 bits.
  // Bytes 12 34 56 78 give 0x12345678.
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

}  // namespace

void CZQBDMLink::WriteMem(uint32_t address, const uint8_t* data, uint32_t length, bool verify) {
  const Split split(address, length);
  uint32_t at = 0;
  for (uint32_t i = 0; i < split.lead; ++i, ++at) m_api.write_data_byte(address + at, data[at]);
  for (uint32_t i = 0; i < split.longs; ++i, at += 4) m_api.write_data_long(address + at, BigEndian32(data + at));
  for (uint32_t i = 0; i < split.tail; ++i, ++at) m_api.write_data_byte(address + at, data[at]);
  if (verify) VerifyMem(address, data, length);
}

void CZQBDMLink::ReadMem(uint8_t* buffer, uint32_t address, uint32_t length) {
  const Split split(address, length);
  uint32_t at = 0;
  for (uint32_t i = 0; i < split.lead; ++i, ++at) buffer[at] = m_api.read_data_byte(address + at);
  for (uint32_t i = 0; i < split.longs; ++i, at += 4) {
    const uint32_t v = m_api.read_data_long(address + at);
    // Undoes BigEndian32: the top byte of the long goes to the lowest buffer position.
    for (int b = 0; b < 4; ++b) buffer[at + b] = static_cast<uint8_t>(v >> (24 - 8 * b));
  }
  for (uint32_t i = 0; i < split.tail; ++i, ++at) buffer[at] = m_api.read_data_byte(address + at);
}

void CZQBDMLink::VerifyMem(uint32_t address, const uint8_t* data, uint32_t length) {
  // The whole range is read before comparing; the error names the first address that differs. A
  // length of zero passes.
  std::vector<uint8_t> read(length);
  ReadMem(read.data(), address, length);
  for (uint32_t i = 0; i < length; ++i)
    if (read[i] != data[i]) throw CZQError(16, "VerifyMem", Hex(address + i));
}

uint32_t CZQBDMLink::WriteFlashWords(uint32_t address, const uint8_t* data, uint32_t length, CZQDlgAbort* dlg) {
  // Returns what was really programmed, so the caller must loop: 600 bytes give 512, 87 give 86,
  // and 1 gives 0.
  length = std::min<uint32_t>(length, kMaxPiece) & ~1u;
  if (length == 0) return 0;
  const uint32_t buffer = BufferAddress();
  // The buffer is not verified here; a fault in it shows when WriteFlash compares the flash
  // itself.
  WriteMem(buffer, data, length, false);
  // Target and buffer addresses travel as high part and low 16 bits: 0x12346 becomes 1 in slot 2
  // and 0x2346 in slot 6. The mask drops bit 0, so the address must already be even. The ten slots
  // not listed are zero.
  const uint32_t registers[kZQBDMRegisterCount] = {
      0, 0, address >> 16, buffer >> 16 & 0xFF, 0, buffer & 0xFFFE, address & 0xFFFE, length};
  RunMonitor(m_params[kParamProgram], registers, dlg);
  return length;
}

void CZQBDMLink::WriteFlashByte(uint32_t address, uint8_t value, CZQDlgAbort* dlg) {
  // The flash is programmed in words: the byte goes into the word that holds
  // it, the other byte as the flash holds it now.
  const uint32_t even = address & ~1u;
  uint8_t word[2];
  ReadMem(word, even, 2);
  // For address 0x1001 the word at 0x1000 was read, and index 1 is replaced.
  word[address & 1u] = value;
  WriteFlashWords(even, word, 2, dlg);
}

void CZQBDMLink::WriteFlash(uint32_t address, const uint8_t* data, uint32_t length, CZQDlgAbort* dlg, bool verify) {
  uint32_t done = 0;
  // Example: 600 bytes at 0x1001 go as 1 single byte, pieces of 512 and 86, and 1 last byte. The
  // length test keeps data[0] from being read for an empty piece.
  if (length > 0 && (address & 1u)) {
    WriteFlashByte(address, data[0], dlg);
    done = 1;
  }
  while (length - done >= 2) done += WriteFlashWords(address + done, data + done, length - done, dlg);
  if (done < length) {
    WriteFlashByte(address + done, data[done], dlg);
    ++done;
  }
  if (verify) VerifyMem(address, data, length);
}

// ---- files ----

int64_t CZQBDMLink::SendImage(const ZQS3Image& image, bool intoFlash, CZQDlgAbort* dlg) {
  std::unique_ptr<CZQDlgAbort> silent;
  CZQDlgAbort& progress = OrSilent(dlg, silent);
  // Progress counts bytes of the record file, capped to what an int holds. Passing the current
  // text back keeps the caption the caller has set.
  progress.Start(progress.GetText(), 0, static_cast<int>(std::min<uint64_t>(image.fileSize, 0x7FFFFFFF)), 1);
  for (const ZQS3Image::Piece& piece : image.pieces) {
    const uint32_t length = static_cast<uint32_t>(piece.data.size());
    if (intoFlash)
      WriteFlash(piece.address, piece.data.data(), length, &progress, true);
    else
      WriteMem(piece.address, piece.data.data(), length, true);
    // For plain memory this is the only point where Cancel is noticed, since WriteMem gets no
    // window; flash programming also checks it in WaitForFreeze.
    progress.CheckCancel();
    progress.SetPos(static_cast<int>(std::min<uint64_t>(piece.filePosition, 0x7FFFFFFF)));
  }
  return image.startAddress;
}

int64_t CZQBDMLink::SendFile(const std::string& path, bool intoFlash, CZQDlgAbort* dlg) {
  // The file is parsed in full before the first write. OpenLink must have run already, as this
  // method does not open the pod.
  const ZQS3Image image = ZQReadS3File(path, kMaxAddress);
  return SendImage(image, intoFlash, dlg);
}

int64_t CZQBDMLink::LoadArchiveEntry(CZQFirmwareFile& archive, int entry, const std::string& cpuTag,
                                     CZQDlgAbort* dlg) {
  std::unique_ptr<CZQDlgAbort> silent;
  CZQDlgAbort& progress = OrSilent(dlg, silent);
  // The whole image is read and checked before anything on the target is
  // erased; its temporary file goes on every path.
  const CZQFileRemover extracted(archive.ExtractEntry(entry));
  const ZQS3Image image = ZQReadS3File(extracted.GetPath(), kMaxAddress);
  // An image with no data for the flash would leave the CPU erased and empty.
  const bool hasData = std::any_of(image.pieces.begin(), image.pieces.end(),
                                   [](const ZQS3Image::Piece& piece) { return !piece.data.empty(); });
  if (!hasData) {
    theApp.Trace("CZQBDMLink: entry %i has no data record\n", entry);
    throw CZQError(ZQERR_CORRUPT_ARCHIVE, archive.GetFileName(), "");
  }

  // Six steps: two OpenLink calls, three block erases and one chip erase.
  progress.Start(416, 0, 6, 1);
  OpenLink(true);
  progress.Step();
  for (int block = 4; block <= 6; ++block) {
    EraseFlashBlock(block, &progress);
    progress.Step();
  }
  // The chip erase needs the other mapping, so the link is opened again, which also reloads the
  // monitor and its parameters.
  OpenLink(false);
  progress.Step();
  EraseFlashChip(&progress);
  progress.Step();

  // The range of 100 is only provisional: SendImage restarts the progress with the file size and
  // keeps this text.
  progress.Start(ZQFormat(ZQLoadString(415).c_str(), cpuTag.c_str()), 0, 100, 1);
  return SendImage(image, true, &progress);
}
