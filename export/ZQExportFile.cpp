#include "export/ZQExportFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/ZQError.h"

namespace {

// The new file beside the target, removed unless it was renamed.
class CTempFile {
public:
  explicit CTempFile(const std::string& target) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    m_path = folder + "." + name + ".XXXXXX";
    m_fd = ::mkostemp(m_path.data(), O_CLOEXEC);
    if (m_fd < 0) m_path.clear();
  }
  ~CTempFile() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_path.empty()) ::unlink(m_path.c_str());
  }
  CTempFile(const CTempFile&) = delete;
  CTempFile& operator=(const CTempFile&) = delete;

  bool IsOpen() const { return m_fd >= 0; }
  // Writes everything, gives the file the mode of an ordinary new file and
  // closes it; 0 or the error number. The file is not synced: the rename
  // shows readers the old or the whole new file, and an export lost to a
  // power failure is made again from the job database.
  int WriteAndClose(const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += static_cast<size_t>(n);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(m_fd, 0666 & ~mask) != 0) return errno;
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }
  // Renames the file over `target`; 0 or the error number.
  int RenameTo(const std::string& target) {
    if (std::rename(m_path.c_str(), target.c_str()) != 0) return errno;
    m_path.clear();
    return 0;
  }

private:
  std::string m_path;
  int m_fd = -1;
};

}  // namespace

void ZQWriteExportFile(const std::string& path, const std::string& bytes, int errorCode) {
  CTempFile file(path);
  if (!file.IsOpen()) {
    const int err = errno;
    // The one reason the user can mend at once: say it in plain words.
    if (err == ENOENT || err == ENOTDIR) {
      const size_t slash = path.rfind('/');
      const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
      throw CZQError(ZQERR_FILE_ACCESS, path, "The folder \"" + folder + "\" does not exist");
    }
    throw CZQError(errorCode, path, std::strerror(err));
  }
  int err = file.WriteAndClose(bytes);
  if (!err) err = file.RenameTo(path);
  if (err) throw CZQError(errorCode, path, std::strerror(err));
}
