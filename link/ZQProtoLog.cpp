/*
 * Frames and events are appended to a record file as binary records, and the finished file is
 * later decoded into text. The public methods that touch the file take m_lock and leave the work
 * to private helpers that expect it held. Two descriptors share the file: m_nHeld keeps it locked
 * from the start of a log until its dump, while m_pFile writes through a duplicate and may close
 * earlier. A log is started, fed and ended, then dumped, which deletes the records once the text
 * is written. For the dump, Frame renders one frame buffer, passing its message to Message and
 * each record in it to Record.
 */
#include "link/ZQProtoLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQFileUtil.h"
#include "core/ZQStrings.h"
#include "link/ZQLinkDefs.h"
#include "link/ZQProtoLogNames.h"

namespace {

// Seven blanks, the width of the "%4i - " that opens a dump entry, so continuation lines start
// below the tick column.
constexpr const char* kIndent = "       ";
// The structures whose payload is never written: the configuration-password
// record and the passcode tables.
constexpr uint8_t kMaskedIds[] = {170, 58, 221};
constexpr size_t kFrameRecord = ZQ_FRAME_SIZE;

// The steady clock is not moved by changes to the time of day. Cut to 32 bits it wraps after about
// 49 days; Dump subtracts ticks unsigned, so a difference across one wrap still comes out right.
uint32_t SteadyTick() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint16_t LE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t LE32(const uint8_t* p) {
  // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would be
  // shifted into the sign bit.
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// asctime form of a local time ("Sat Dec 12 22:48:18 2026\n").
std::string AscTime(std::time_t t) {
  std::tm tm{};
  char buf[64];
  if (!localtime_r(&t, &tm) || !asctime_r(&tm, buf)) return "???\n";
  return buf;
}

// "%02x " per byte; a new indented line after every 16th byte, one more
// blank after every other 4th.
std::string HexDump(const uint8_t* p, size_t n, bool newLine) {
  std::string text = newLine ? std::string("\n") + kIndent : std::string();
  for (size_t i = 0; i < n; ++i) {
    text += ZQFormat("%02x ", p[i]);
    // Tested before the 4-byte case because every 16th byte is also a 4th. A dump of exactly 16
    // bytes therefore ends with an empty indented line.
    if ((i + 1) % 16 == 0) {
      text += std::string("\n") + kIndent;
    } else if ((i + 1) % 4 == 0) {
      text += " ";
    }
  }
  return text;
}

// Renders one application record; the type in r[4] decides how the bytes from r[5] on are read.
// The default branch reads up to r[19], so the caller must have 20 bytes there. Multi-byte fields
// are big-endian, unlike the headers of the record file.
std::string Record(const uint8_t* r) {
  using namespace ZQProtoLogNames;
  std::string text = ZQFormat("%s CPU %02i Task %02i ", RecordType(r[4]).c_str(), r[3], r[2]);
  switch (r[4]) {
    case RECTYPE_IPTEVENT:
      return text + ZQFormat("CktType %i CktNo %i", r[5], ZQGetBE16(r + 6));
    case RECTYPE_IPTSTATUS:
      return text + ZQFormat("CktType %i CktNo %i Stat 0x%02x Mask 0x%02x", r[5], ZQGetBE16(r + 6), ZQGetBE16(r + 8),
                             ZQGetBE16(r + 10));
    case RECTYPE_STATCHG:
      return text + ZQFormat("CktType %i CktNo %i Old 0x%02x New 0x%02x PType 0x%02x", r[5], ZQGetBE16(r + 6),
                             ZQGetBE16(r + 8), ZQGetBE16(r + 10), r[12]);
    case RECTYPE_TROUBLE:
      return text + ZQFormat("Code 0x%02x Info 0x%08lx Node %i Stat %i Sev %i", r[5],
                             static_cast<unsigned long>(ZQGetBE32(r + 8)), r[12], r[6] != 0 ? 1 : 0, r[7]);
    case RECTYPE_SETDATA:
      return text + ZQFormat("%s Node %i Offset %i Entries %i TotEntries %i", CfgId(r[6]).c_str(), r[5],
                             ZQGetBE16(r + 7), ZQGetBE16(r + 9), ZQGetBE16(r + 15));
    case RECTYPE_GETDATA:
      return text + ZQFormat("%s Node %i Offset %i Entries %i", CfgId(r[6]).c_str(), r[5], ZQGetBE16(r + 7),
                             ZQGetBE16(r + 9));
    case RECTYPE_GETDATAINF:
      return text + CfgId(r[6]);
    default:
      return text + HexDump(r + 5, 15, false);
  }
}

// The message of a CMD or ACK frame; `m` holds `len` (>= 1) bytes.
std::string Message(const uint8_t* m, size_t len, bool masked) {
  const uint8_t type = m[0];
  std::string text = " " + ZQProtoLogNames::MsgType(type);
  if (len <= 1) return text;
  text += " ";
  const std::string line = std::string("\n") + kIndent;
  if (type <= MSG_BUSYSEND) {
    if (type == MSG_QUERYMSG || type == MSG_BUSYQUERY) {
      text += line + "**** What's this ? :" + HexDump(m + 1, len - 1, false);
    } else {
      // Only whole records inside the message.
      for (size_t at = 1; at + ZQ_RECORD_SIZE <= len; at += ZQ_RECORD_SIZE) text += line + Record(m + at);
    }
  } else if ((type >= MSG_RACHGLED && type <= MSG_RACHGBUZ) || (type >= MSG_DEVTYPE && type <= MSG_SYSBUSY) ||
             type == MSG_DUMMY) {
    text += HexDump(m + 1, len - 1, type == MSG_CPUINFO);
  } else if (type >= MSG_BLKREQ && type <= MSG_BLKFAIL) {
    // m[1] exists because messages of a single byte have already returned above.
    text += ZQFormat("MsgNo %i ", m[1]);
    if (type == MSG_BLKREQ || type == MSG_BLKREPLY) {
      if (len >= 2 + ZQ_RECORD_SIZE) text += line + Record(m + 2);
      // A block message holds its type, its number, the record from byte 2, a big-endian data
      // length at byte 22 and the data from byte 24. With a length field of 100 in a message of 60
      // bytes, min(100, 36) shows 36 bytes.
      if (len >= 24) {
        // The data as far as the message holds it, whatever its length field says.
        const size_t dataLen = std::min<size_t>(ZQGetBE16(m + 22), len - 24);
        if (dataLen != 0) text += masked ? line + "*** masked ***" : HexDump(m + 24, dataLen, true);
      }
    } else if (len > 2) {
      text += line + "  *** What's this ??: " + HexDump(m + 2, len - 2, false);
    }
  } else {
    text += HexDump(m + 1, len - 1, false);
  }
  return text;
}

// A frame is kind and address in f[0], flags in f[1], message length in f[2], the message, then a
// little-endian checksum. The longest message, 255 bytes, puts the checksum in bytes 258 and 259,
// the last two of the 260-byte buffer, so the read stays inside for any length byte.
std::string Frame(const uint8_t* f) {
  const size_t len = f[2];
  const uint8_t kind = f[0] & FRAME_TYPE_MASK;
  std::string text = ZQFormat("%02x %02x %02x %04x (%s, CPU %02i)", f[0], f[1], f[2], LE16(f + 3 + len),
                              ZQProtoLogNames::FrameType(f[0]).c_str(), f[0] & FRAME_ADDR_MASK);
  if (f[1] & FRAME_RETRY) text += " *** RETRY ***";
  if (len == 0) return text;
  if (kind == FRAME_CMD || kind == FRAME_ACK) {
    text += Message(f + 3, len, CZQProtoLog::IsMaskedFrame(f, ZQ_FRAME_SIZE));
  } else {
    text += std::string("\n") + kIndent + "*** What's this ??: ";
    if (len > 2) text += HexDump(f + 5, len - 2, false);
  }
  return text;
}

}  // namespace

CZQProtoLog::CZQProtoLog() : CZQProtoLog(DefaultPath()) {}

CZQProtoLog::CZQProtoLog(std::string path)
    : m_strPath(std::move(path)), m_fnTick(SteadyTick), m_fnNow([] { return std::time(nullptr); }) {}

// Closing the stream writes out its buffer, and Release then drops the lock. Records not yet
// dumped stay in the file, where a later Dump can still find them until a new log truncates it.
CZQProtoLog::~CZQProtoLog() {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_pFile) std::fclose(m_pFile);
  Release();
}

std::string CZQProtoLog::DefaultPath() {
  const char* state = std::getenv("XDG_STATE_HOME");
  std::string dir;
  // An empty variable counts as unset. Without HOME as well, the path becomes relative to the
  // working directory.
  if (state && *state) {
    dir = state;
  } else {
    const char* home = std::getenv("HOME");
    dir = std::string(home ? home : ".") + "/.local/state";
  }
  return dir + "/ZQConfig/proto.dmp";
}

bool CZQProtoLog::IsOpen() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_pFile != nullptr;
}

int CZQProtoLog::TakeFile(int flags) const {
  // A program that locks a file another one has just dumped and deleted
  // holds a name-less file: it takes the one at the path again.
  for (int attempt = 0; attempt < 5; ++attempt) {
    // O_NOFOLLOW refuses a symbolic link as the last part of the path. The mode matters only when
    // the flags contain O_CREAT; Dump passes O_RDONLY, so a missing file fails there instead of
    // being created.
    const int fd = ::open(m_strPath.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      // Saved because close may change errno. An interrupted lock attempt is reported like a held
      // one.
      const int error = errno;
      ::close(fd);
      errno = error == EINTR ? EWOULDBLOCK : error;
      return -1;
    }
    struct stat held{}, named{};
    // The lock belongs to the opened file, not to its name, so device and inode are compared once
    // the lock is held. A mismatch means the name has gone or now leads elsewhere, and the next
    // attempt opens it again.
    if (::fstat(fd, &held) == 0 && ::stat(m_strPath.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino)
      return fd;
    ::close(fd);
  }
  errno = EWOULDBLOCK;
  return -1;
}

// Needs m_lock held. The lock on the file ends only when the duplicates of this descriptor are
// closed too, so callers close m_pFile first. A second call does nothing.
void CZQProtoLog::Release() {
  if (m_nHeld >= 0) ::close(m_nHeld);
  m_nHeld = -1;
}

CZQProtoLog::Start CZQProtoLog::StartLog() {
  std::lock_guard<std::mutex> lock(m_lock);
  return StartLocked();
}

void CZQProtoLog::ResumeLog() {
  std::lock_guard<std::mutex> lock(m_lock);
  // A running log is left alone; StartLocked would close its stream and add another start record.
  if (m_pFile) return;
  StartLocked();
}

// Needs m_lock held. With the switch off nothing changes, not even an open stream. With a log
// already running, the stream is reopened and a further start record follows the earlier records.
CZQProtoLog::Start CZQProtoLog::StartLocked() {
  if (!m_bSwitch) return Start::Off;
  if (m_pFile) {
    std::fclose(m_pFile);
    m_pFile = nullptr;
  }
  if (m_nHeld < 0) {
    // The folder and the file are the user's alone.
    const size_t slash = m_strPath.rfind('/');
    if (slash != std::string::npos && slash > 0) {
      const std::string dir = m_strPath.substr(0, slash);
      // Creates each leading folder in turn, searching from 1 to skip the root slash: "/a/b/c"
      // makes "/a", "/a/b" and "/a/b/c". Results are ignored because existing folders fail too; a
      // folder that is really missing shows when the file is opened.
      for (size_t at = dir.find('/', 1);; at = dir.find('/', at + 1)) {
        ::mkdir(dir.substr(0, at).c_str(), 0700);
        if (at == std::string::npos) break;
      }
    }
    const int fd = TakeFile(O_RDWR | O_CREAT);
    if (fd < 0) {
      // errno is read before Trace can change it; TakeFile leaves EWOULDBLOCK there for a file in
      // use.
      const bool inUse = errno == EWOULDBLOCK;
      theApp.Trace("CZQProtoLog::StartLog cannot take the log: %s\n",
                   inUse ? "held by another program" : std::strerror(errno));
      return inUse ? Start::InUse : Start::Failed;
    }
    // Records left by a program that ended without its dump: this log
    // starts afresh.
    if (::ftruncate(fd, 0) != 0) {
      ::close(fd);
      return Start::Failed;
    }
    ::fchmod(fd, 0600);
    // From here the object owns the lock. If opening the stream below fails, it stays held and the
    // next StartLog goes straight to the stream.
    m_nHeld = fd;
  }
  // The records are written through a second descriptor: closing it at the
  // end of the log keeps the file and its lock held for the dump.
  const int fd = ::fcntl(m_nHeld, F_DUPFD_CLOEXEC, 0);
  m_pFile = fd >= 0 ? ::fdopen(fd, "ab") : nullptr;
  if (!m_pFile) {
    if (fd >= 0) ::close(fd);
    return Start::Failed;
  }
  WriteTime(COMMSLOG_START);
  theApp.Trace("CZQProtoLog::StartLog \n");
  return Start::Started;
}

void CZQProtoLog::AddRecord(uint16_t kind, const void* data, size_t length) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (!m_pFile) return;
  // Only a full frame buffer is trimmed and masked, so callers must pass frames with length
  // ZQ_FRAME_SIZE, not the length of the message.
  if ((kind == COMMSLOG_RECEIVE || kind == COMMSLOG_SEND) && length == kFrameRecord) {
    // The frame buffers keep what longer frames left behind them: only the
    // frame itself and its checksum are written, the rest of the record is 0.
    std::array<uint8_t, kFrameRecord> copy{};
    const auto* frame = static_cast<const uint8_t*>(data);
    // Header, message and two checksum bytes: a length byte of 10 keeps 3 + 10 + 2 = 15 bytes and
    // leaves the other 245 zero.
    const size_t used = std::min(kFrameRecord, ZQ_FRAME_HEADER + size_t{frame[2]} + 2);
    std::memcpy(copy.data(), frame, used);
    // Masking works on the copy, so the link's own buffer stays intact.
    MaskFrame(copy.data(), length);
    Write(kind, copy.data(), length);
    return;
  }
  Write(kind, data, length);
}

// Once the stream is closed, AddRecord drops what it is given until the log is started or resumed.
// A second call writes no second stop record.
void CZQProtoLog::EndLog() {
  theApp.Trace("CZQProtoLog::EndLog \n");
  std::lock_guard<std::mutex> lock(m_lock);
  if (!m_pFile) return;
  WriteTime(COMMSLOG_STOP);
  std::fclose(m_pFile);
  m_pFile = nullptr;
}

// Stores the low 32 bits of the seconds. Dump reads them back unsigned, which carries the time
// past 2038, into 2106.
void CZQProtoLog::WriteTime(uint16_t kind) {
  const uint32_t t = static_cast<uint32_t>(m_fnNow());
  uint8_t data[4];
  for (int i = 0; i < 4; ++i) data[i] = static_cast<uint8_t>(t >> (8 * i));
  Write(kind, data, sizeof data);
}

// Needs m_lock held and m_pFile open. The header is built byte by byte, so the file does not
// depend on the machine's byte order: a received frame, kind 2 and length 260, ends its header
// with 02 00 04 01. Only 16 bits of length are stored, so data must stay below 65536 bytes.
void CZQProtoLog::Write(uint16_t kind, const void* data, size_t length) {
  const uint32_t tick = m_fnTick();
  uint8_t head[8];
  for (int i = 0; i < 4; ++i) head[i] = static_cast<uint8_t>(tick >> (8 * i));
  head[4] = static_cast<uint8_t>(kind);
  head[5] = static_cast<uint8_t>(kind >> 8);
  head[6] = static_cast<uint8_t>(length);
  head[7] = static_cast<uint8_t>(length >> 8);
  std::fwrite(head, 1, sizeof head, m_pFile);
  if (length) std::fwrite(data, 1, length, m_pFile);
}

// The length test comes first, so the reads below stay inside a full buffer. Only bytes that
// MaskFrame leaves in place are examined, which lets Dump recognise an already masked frame and
// print a marker instead of zeros.
bool CZQProtoLog::IsMaskedFrame(const uint8_t* f, size_t length) {
  if (length < ZQ_FRAME_SIZE) return false;
  const size_t len = f[2];
  const uint8_t kind = f[0] & FRAME_TYPE_MASK;
  if ((kind != FRAME_CMD && kind != FRAME_ACK) || len < 2 + ZQ_RECORD_SIZE) return false;
  const uint8_t* m = f + ZQ_FRAME_HEADER;
  if (m[0] != MSG_BLKREQ && m[0] != MSG_BLKREPLY) return false;
  const uint8_t* rec = m + 2;
  if (rec[REC_TYPE] != RECTYPE_SETDATA && rec[REC_TYPE] != RECTYPE_GETDATA) return false;
  for (uint8_t id : kMaskedIds)
    if (rec[6] == id) return true;
  return false;
}

void CZQProtoLog::MaskFrame(uint8_t* f, size_t length) {
  if (!IsMaskedFrame(f, length)) return;
  const size_t len = f[2];
  uint8_t* m = f + ZQ_FRAME_HEADER;
  // The first 24 message bytes stay readable: type, number, record and data length. A message of
  // 60 bytes has its last 36 zeroed.
  if (len > 24) std::memset(m + 24, 0, len - 24);
  // The checksum would tell something of the payload as well.
  std::memset(f + ZQ_FRAME_HEADER + len, 0, std::min<size_t>(2, ZQ_FRAME_SIZE - ZQ_FRAME_HEADER - len));
}

bool CZQProtoLog::Dump(const std::string& outPath) {
  theApp.Trace("CZQProtoLog::Dump to %s\n", outPath.c_str());
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  using FilePtr = std::unique_ptr<std::FILE, Closer>;
  // Held for the whole conversion, so a thread calling AddRecord waits until the dump is finished.
  std::lock_guard<std::mutex> lock(m_lock);
  // Records still in the stream's buffer would be missed by the second descriptor that reads the
  // file.
  if (m_pFile) std::fflush(m_pFile);
  // The records this object holds, else the file at the path when no other
  // program holds it.
  const int held = m_nHeld >= 0 ? m_nHeld : TakeFile(O_RDONLY);
  if (held < 0) return false;
  // The held file is read through a duplicate, so that closing the reader keeps the lock. A file
  // taken just for this dump is handed to the reader, which then owns it.
  const int fd = held == m_nHeld ? ::fcntl(held, F_DUPFD_CLOEXEC, 0) : held;
  // Duplicates share one file offset, which stands wherever the last write or read left it.
  if (fd >= 0) ::lseek(fd, 0, SEEK_SET);
  FilePtr in(fd >= 0 ? ::fdopen(fd, "rb") : nullptr);
  if (!in) {
    if (fd >= 0) ::close(fd);
    return false;
  }
  // The text goes only into a regular file: a FIFO would hold the program.
  const int outFd = ZQCreateOutputFile(outPath);
  FilePtr out(outFd >= 0 ? ::fdopen(outFd, "w") : nullptr);
  if (!out) {
    if (outFd >= 0) ::close(outFd);
    return false;
  }
  std::fprintf(out.get(), "------  Protocol dump file created: %s \n\n", AscTime(m_fnNow()).c_str());

  std::vector<uint8_t> data;
  uint32_t base = 0, previous = 0;
  for (int number = 0;; ++number) {
    uint8_t head[8];
    if (std::fread(head, 1, sizeof head, in.get()) != sizeof head) break;
    const uint32_t tick = LE32(head);
    const uint16_t kind = LE16(head + 4);
    const uint16_t length = LE16(head + 6);
    // The first time column counts from the latest start record, the second from the preceding
    // record. Ticks 1000 (start), 1250 and 1300 print as 000000 0000, 000250 0250 and 000300 0050.
    if (number == 0 || kind == COMMSLOG_START) base = tick;
    if (number == 0) previous = tick;
    size_t expected = 0;
    std::string name;
    switch (kind) {
      case COMMSLOG_START: expected = 4; name = "--- Log Started: "; break;
      case COMMSLOG_STOP: expected = 4; name = "--- Log Stopped: "; break;
      case COMMSLOG_RECEIVE: expected = ZQ_FRAME_SIZE; name = "Rcv:"; break;
      case COMMSLOG_SEND: expected = ZQ_FRAME_SIZE; name = "Snd:"; break;
      case COMMSLOG_ERROR: expected = 2; name = "Error:"; break;
      // An unknown kind keeps an expected length of 0, so it is listed and passed over only when
      // it carries no data.
      default: name = ZQFormat("** %i ??? **", kind); break;
    }
    std::fprintf(out.get(), "%4i - %06lu %04lu %s", number, static_cast<unsigned long>(tick - base),
                 static_cast<unsigned long>(tick - previous), name.c_str());
    previous = tick;
    // The length must match exactly because the decoders below index the data without checks of
    // their own; Frame can reach byte 259. A mismatch ends the listing, but the text so far is
    // still completed.
    if (length != expected) {
      std::fprintf(out.get(), "*** Bad message length %d; Aborting ****\n", static_cast<int>(expected));
      break;
    }
    data.assign(length, 0);
    if (length && std::fread(data.data(), 1, length, in.get()) != length) break;
    std::string text;
    if (kind == COMMSLOG_START || kind == COMMSLOG_STOP)
      text = AscTime(static_cast<std::time_t>(LE32(data.data())));
    else if (kind == COMMSLOG_ERROR)
      text = ZQProtoLogNames::ErrorFlags(LE16(data.data()));
    else if (kind == COMMSLOG_RECEIVE || kind == COMMSLOG_SEND)
      text = Frame(data.data());
    std::fprintf(out.get(), "%s\n", text.c_str());
  }
  // A text that did not reach the disk keeps the records.
  if (std::fclose(out.release()) != 0) return false;
  // The records go while they are still held, and only when the path still
  // names them.
  struct stat records{}, named{};
  if (::fstat(fileno(in.get()), &records) == 0 && ::stat(m_strPath.c_str(), &named) == 0 &&
      records.st_dev == named.st_dev && records.st_ino == named.st_ino)
    ::unlink(m_strPath.c_str());
  // For a file taken just for this dump, closing also drops the lock, so it must come after the
  // unlink.
  in.reset();
  // While a log is still running the descriptor stays held, because the stream goes on writing to
  // the same file.
  if (held == m_nHeld && !m_pFile) Release();
  return true;
}
