// Files that a reader of outside files must refuse at once, made in a private
// folder: a FIFO (which would block a reader for ever), a directory, the
// endless devices /dev/zero and /dev/urandom (behind a link of their own
// name), a file of one line just past a bound and a sparse file just past a
// size bound (so that no test writes gigabytes).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ZQTestEnv.h"

struct SZQHostileFile {
  std::string name;  // what the case is, for the failure messages
  std::string path;
};

class CZQHostileFiles {
public:
  // The FIFO, directory and device cases.
  std::vector<SZQHostileFile> NotRegular() const {
    return {{"fifo", Make("fifo", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); })},
            {"directory", Make("directory", [](const std::string& p) { std::filesystem::create_directory(p); })},
            {"/dev/zero", Make("zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); })},
            {"/dev/urandom",
             Make("urandom", [](const std::string& p) { std::filesystem::create_symlink("/dev/urandom", p); })}};
  }

  // A file of `head` followed by one line of `length` characters `fill`.
  std::string LongLine(const std::string& name, size_t length, const std::string& head = std::string(),
                       char fill = 'S') const {
    const std::string path = m_dir.File(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << head << std::string(length, fill) << "\n";
    return path;
  }

  // A sparse file of `size` bytes (holes read as zero bytes).
  std::string Sparse(const std::string& name, uint64_t size) const {
    const std::string path = m_dir.File(name);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
      if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {}
      ::close(fd);
    }
    return path;
  }

  // Places a case at `path` (a link to it, or a FIFO or folder of its own).
  static void PlaceAt(const SZQHostileFile& file, const std::string& path) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    struct stat st {};
    if (::lstat(file.path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) ::mkfifo(path.c_str(), 0600);
    else if (S_ISDIR(st.st_mode)) std::filesystem::create_directory(path);
    else std::filesystem::create_symlink(std::filesystem::read_symlink(file.path), path);
  }

  const CZQTempDir& Dir() const { return m_dir; }

private:
  template <class F> std::string Make(const std::string& name, F make) const {
    const std::string path = m_dir.File(name);
    if (!std::filesystem::exists(std::filesystem::symlink_status(path))) make(path);
    return path;
  }
  CZQTempDir m_dir;
};
