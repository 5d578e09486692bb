// Helpers of the archive tests: whole files as bytes, the archive digest
// computed the plain way (256-byte reads into one buffer), hand-made archive
// images, and the system's gzip tool.
#pragma once

#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <openssl/evp.h>

using Bytes = std::vector<uint8_t>;

inline Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline uint32_t LE32(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
inline uint16_t LE16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
inline void PutLE32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void PutLE16(Bytes& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Deterministic content: text-like lines with numbers, compressible about
// as well as an exported job.
inline Bytes MakeContent(size_t size, uint32_t seed = 1) {
  static const char* kWords[] = {"Loop", "Zone", "Smoke", "Heat", "Relay", "Sounder", "Input",
                                 "Output", "Panel", "Fault", "Alarm", "Isolator", "Module", "Call Point"};
  Bytes out;
  out.reserve(size + 64);
  uint32_t x = seed * 2654435761u + 12345;
  while (out.size() < size) {
    x = x * 1664525u + 1013904223u;
    const std::string line = std::string(kWords[(x >> 8) % 14]) + "," + std::to_string((x >> 12) % 512) + "," +
                             std::to_string(x % 97) + ";" + char('A' + (x >> 27)) + "\n";
    out.insert(out.end(), line.begin(), line.end());
  }
  out.resize(size);
  return out;
}

// Header size of an archive image by its version word (24 for version 1).
inline size_t HeaderSizeOf(const Bytes& image) { return LE32(image, 0) == 1 ? 24 : 28; }
inline size_t HashOffsetOf(const Bytes& image) { return LE32(image, 0) == 1 ? 8 : 12; }

// The digest of an archive image: the header with a zero digest field, then
// the rest in 256-byte reads, each followed by hashing the whole buffer.
inline Bytes ArchiveDigest(const Bytes& image, bool staleTail = true) {
  const size_t headerSize = HeaderSizeOf(image);
  Bytes header(image.begin(), image.begin() + static_cast<long>(headerSize));
  std::memset(&header[HashOffsetOf(image)], 0, 16);
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
  EVP_DigestUpdate(ctx, header.data(), header.size());
  uint8_t buffer[256] = {};
  for (size_t pos = headerSize; pos < image.size(); pos += 256) {
    const size_t n = std::min<size_t>(256, image.size() - pos);
    if (!staleTail) std::memset(buffer, 0, sizeof buffer);
    std::memcpy(buffer, &image[pos], n);
    EVP_DigestUpdate(ctx, buffer, sizeof buffer);
  }
  Bytes digest(16);
  unsigned size = 0;
  EVP_DigestFinal_ex(ctx, digest.data(), &size);
  EVP_MD_CTX_free(ctx);
  return digest;
}

// Stores the digest of the image in its header.
inline void Seal(Bytes& image, bool staleTail = true) {
  const Bytes digest = ArchiveDigest(image, staleTail);
  std::memcpy(&image[HashOffsetOf(image)], digest.data(), 16);
}

// Runs a program with its arguments (no shell); stdout goes to `outFile`
// and stderr to `errFile` when given. Returns the exit status, or -1.
inline int RunProgram(const std::vector<std::string>& args, const std::string& outFile = std::string(),
                      const std::string& errFile = std::string()) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!outFile.empty())
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (!errFile.empty())
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The names of the files in a folder.
inline std::vector<std::string> ListFolder(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    closedir(d);
  }
  return names;
}

// One job index record made by hand, at the offsets of its index version.
struct JobRecordValues {
  uint32_t start = 0, end = 0;
  uint8_t type = 0;
  int32_t timeStamp = 0;
  int16_t jobID = 0, versionNo = 0;
  uint32_t firmware = 0, program = 0;
  int16_t product = 0, brand = 0;
  uint8_t model = 0, systemType = 0;
  double date = 0.0;
  int32_t dateStatus = 0;
  std::string description, userName;  // Windows-1252 bytes
  uint8_t guidSeed = 0;               // version 4: GUID bytes seed + i, seed + 16 + i
};

inline size_t JobRecordSize(int version) { return version <= 2 ? 112 : version == 3 ? 116 : 148; }

inline Bytes JobRecord(int version, const JobRecordValues& v) {
  Bytes r(JobRecordSize(version), 0);
  PutLE32(r, 0, v.start);
  PutLE32(r, 4, v.end);
  r[8] = v.type;
  PutLE32(r, 12, static_cast<uint32_t>(v.timeStamp));
  PutLE16(r, 16, static_cast<uint16_t>(v.jobID));
  PutLE16(r, 18, static_cast<uint16_t>(v.versionNo));
  PutLE32(r, 20, v.firmware);
  PutLE32(r, 24, v.program);
  size_t date, desc, user;
  if (version <= 2) {
    r[28] = v.systemType;
    r[29] = 0xFF;
    date = 32, desc = 44, user = 95;
  } else {
    PutLE16(r, 28, static_cast<uint16_t>(v.product));
    PutLE16(r, 30, static_cast<uint16_t>(v.brand));
    r[32] = v.model;
    r[33] = v.systemType;
    r[34] = 0xFF;
    date = 36, desc = 48, user = 99;
  }
  std::memcpy(&r[date], &v.date, 8);
  PutLE32(r, date + 8, static_cast<uint32_t>(v.dateStatus));
  std::memcpy(&r[desc], v.description.data(), std::min<size_t>(v.description.size(), 51));
  std::memcpy(&r[user], v.userName.data(), std::min<size_t>(v.userName.size(), 16));
  if (version == 4)
    for (int i = 0; i < 32; ++i) r[116 + i] = static_cast<uint8_t>(v.guidSeed + i);
  return r;
}

// A sealed archive image: header of the version (type byte from version 2),
// the records, an end record, then the data area.
inline Bytes ArchiveImage(int version, uint8_t type, const std::vector<Bytes>& records, const Bytes& data,
                          uint32_t created = 1700000000) {
  Bytes image(version == 1 ? 24 : 28, 0);
  PutLE32(image, 0, static_cast<uint32_t>(version));
  PutLE32(image, 4, created);
  if (version >= 2) image[8] = type;
  for (const auto& r : records) image.insert(image.end(), r.begin(), r.end());
  Bytes end(JobRecordSize(version), 0);
  end[8] = 0xFF;
  image.insert(image.end(), end.begin(), end.end());
  image.insert(image.end(), data.begin(), data.end());
  Seal(image);
  return image;
}

// ---- archives written through the library ----
#include "core/ZQError.h"
#include "database/archive/ZQArchFileJob.h"
#include "platform/fileio/ZQTempFile.h"
#include "tests/support/ZQTestEnv.h"

inline ZQArchJobInfo JobInfo(int n) {
  ZQArchJobInfo info;
  info.m_nJobID = static_cast<int16_t>(n + 1);
  info.m_nVersionNo = static_cast<int16_t>(n + 10);
  info.m_nProductType = n % 7;
  info.m_nBrand = n % 3;
  info.m_nModel = static_cast<uint8_t>(n + 20);
  info.m_nSystemType = static_cast<uint8_t>(n % 4);
  info.m_creationDate = {44000.0 + n, ZQArchDate::kValid};
  info.m_strDescription = "Job " + std::to_string(n);
  info.m_strChangedBy = "user" + std::to_string(n);
  uint8_t a[16], b[16];
  for (int i = 0; i < 16; ++i) a[i] = static_cast<uint8_t>(n * 32 + i), b[i] = static_cast<uint8_t>(n * 32 + 16 + i);
  info.m_jobGUID = CZQGUID::FromBytes(a);
  info.m_versionGUID = CZQGUID::FromBytes(b);
  return info;
}

// Writes a job archive at `path` with one entry per content (index record
// JobInfo(i)); the contents go through files in `dir`.
inline void WriteJobArchive(const CZQTempDir& dir, const std::string& path, const std::vector<Bytes>& contents) {
  CZQArchFileJob arch;
  arch.Create(path);
  for (size_t i = 0; i < contents.size(); ++i) {
    const std::string source = dir.File("entry" + std::to_string(i));
    WriteBytes(source, contents[i]);
    arch.SetJobInfo(JobInfo(static_cast<int>(i)));
    arch.AddFile(source);
    ::unlink(source.c_str());
  }
  arch.Close();
}

// The code of the CZQError that `f` throws; -1 when it throws nothing.
template <typename F>
int ErrorCodeOf(F&& f) {
  try {
    f();
  } catch (const CZQError& e) {
    return e.GetCode();
  }
  return -1;
}
