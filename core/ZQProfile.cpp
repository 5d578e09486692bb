#include "core/ZQProfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ZQError.h"
#include "core/ZQInputFile.h"
#include "core/ZQProfileBounds.h"
#include "core/ZQProfileValue.h"
#include "core/ZQTrace.h"

namespace fs = std::filesystem;

namespace {

const char* const kBlanks = " \t\r";
// The mark a text editor may put at the start of a UTF-8 file.
const char kByteOrderMark[] = "\xEF\xBB\xBF";

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(kBlanks);
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(kBlanks);
  return s.substr(b, e - b + 1);
}

bool IsBlankOrQuote(char c) { return c == ' ' || c == '\t' || c == '"'; }

// A text with a blank or a quote at either end is written between quotes,
// so that it reads back as it was written; a line edited by hand is read
// without the blanks around its value.
std::string Quote(const std::string& value) {
  if (!value.empty() && (IsBlankOrQuote(value.front()) || IsBlankOrQuote(value.back()))) return '"' + value + '"';
  return value;
}

std::string Unquote(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

// One line of the file: a section header, a value, or anything else (a
// comment, a blank line, a line past the bound, which are kept as they are).
struct SLine {
  enum { Other, Section, Value } kind = Other;
  std::string name;   // the section's, or the value's
  std::string value;  // as written
};

SLine ParseLine(const std::string& raw) {
  SLine out;
  // The bound counts the characters of the line, without a CR before its end.
  if (raw.size() - (!raw.empty() && raw.back() == '\r') > kZQProfileMaxLine) return out;
  const std::string line = Trim(raw);
  if (line.empty() || line[0] == ';' || line[0] == '#') return out;
  if (line.front() == '[' && line.back() == ']') {
    out.kind = SLine::Section;
    out.name = Trim(line.substr(1, line.size() - 2));
    return out;
  }
  const size_t eq = line.find('=');
  if (eq == std::string::npos) return out;
  out.kind = SLine::Value;
  out.name = Trim(line.substr(0, eq));
  out.value = Unquote(Trim(line.substr(eq + 1)));
  return out;
}

// The profile folder, locked against the other programs' writes to its
// files for as long as it lives.
class CFolderLock {
public:
  explicit CFolderLock(const std::string& folder)
      : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (m_fd < 0) return;
    while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~CFolderLock() {
    if (m_fd >= 0) ::close(m_fd);  // the lock goes with the descriptor
  }
  CFolderLock(const CFolderLock&) = delete;
  CFolderLock& operator=(const CFolderLock&) = delete;

private:
  int m_fd;
};

// The lines of the file as they stand, without their line ends (a CR
// before the LF stays with its line), and how the file was written.
struct SFile {
  std::vector<std::string> lines;
  bool whole = true;  // false: a regular file that could not be read whole
  bool byteOrderMark = false;
  std::string eol;  // "\r" when the file's lines end in CR LF: new lines do too
};

// Writes the lines beside `path` and renames the new file over it, so that
// readers and a crash see either the old or the new file, never a partial one.
bool WriteBeside(const std::string& path, const SFile& file) {
  std::string text = file.byteOrderMark ? kByteOrderMark : "";
  for (const std::string& line : file.lines) text += line + '\n';
  std::string tmp = path + ".XXXXXX";
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) return false;
  size_t done = 0;
  bool ok = true;
  while (ok && done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok && std::rename(tmp.c_str(), path.c_str()) == 0) return true;
  ::unlink(tmp.c_str());
  return false;
}

}  // namespace

std::string CZQProfile::GetProfileFolder() {
  std::string base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.config";
  } else {
    base = ".";
  }
  return base + "/Palvane/Configuration Tools";
}

std::string CZQProfile::GetPath() const {
  std::string file = m_strName;
  for (char& c : file)
    if (c == '/') c = '_';
  return GetProfileFolder() + "/" + file + ".ini";
}

void CZQProfile::SetProfileName(const std::string& name) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_strName = name;
  m_unsaved.clear();
  ReloadLocked();
}

namespace {

using Values = CZQProfile::Values;
using Stamp = CZQProfile::SFileStamp;

Stamp StampOf(const std::string& path) {
  Stamp stamp;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return stamp;
  constexpr long long kNano = 1000000000LL;
  stamp.exists = true;
  stamp.device = static_cast<unsigned long long>(st.st_dev);
  stamp.inode = static_cast<unsigned long long>(st.st_ino);
  stamp.size = static_cast<unsigned long long>(st.st_size);
  stamp.modified = static_cast<long long>(st.st_mtim.tv_sec) * kNano + st.st_mtim.tv_nsec;
  stamp.changed = static_cast<long long>(st.st_ctim.tv_sec) * kNano + st.st_ctim.tv_nsec;
  return stamp;
}

SFile ReadFile(const std::string& path) {
  SFile file;
  if (::access(path.c_str(), F_OK) != 0) return file;
  std::vector<uint8_t> bytes;
  try {
    bytes = ZQReadRegularFile(path, kZQProfileMaxFileSize);
  } catch (const CZQError& e) {
    // No settings stand in a FIFO, a folder or a device: it reads as empty.
    // A regular file that could not be read whole holds values that a
    // write of ours would lose.
    ZQTrace("CZQProfile: %s\n", e.GetErrorMessage().c_str());
    struct stat st {};
    file.whole = !(::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode));
    return file;
  } catch (const std::bad_alloc&) {
    ZQTrace("CZQProfile: out of memory\n");
    file.whole = false;
    return file;
  }
  size_t begin = 0;
  // A file a text editor saved may begin with a byte order mark; it is kept.
  if (bytes.size() >= 3 && std::string_view(reinterpret_cast<const char*>(bytes.data()), 3) == kByteOrderMark) {
    file.byteOrderMark = true;
    begin = 3;
  }
  while (begin < bytes.size()) {
    size_t end = begin;
    while (end < bytes.size() && bytes[end] != '\n') ++end;
    file.lines.emplace_back(reinterpret_cast<const char*>(bytes.data()) + begin, end - begin);
    begin = end + 1;
  }
  if (!file.lines.empty() && !file.lines.front().empty() && file.lines.front().back() == '\r') file.eol = "\r";
  return file;
}

Values ValuesOf(const std::vector<std::string>& lines) {
  Values values;
  std::string section;
  for (const std::string& raw : lines) {
    const SLine line = ParseLine(raw);
    if (line.kind == SLine::Section) section = line.name;
    else if (line.kind == SLine::Value) values[section][line.name] = line.value;
  }
  return values;
}

// Sets (value) or removes (none) one value in the lines; true when they
// changed.
bool ChangeLines(SFile& file, const std::string& section, const std::string& entry, const std::string* value) {
  std::vector<std::string>& lines = file.lines;
  std::string current;
  int firstOfSection = -1, lastOfSection = -1;  // the section's first block: its header, its last line
  bool inFirstBlock = false;
  std::vector<size_t> matches;
  for (size_t i = 0; i < lines.size(); ++i) {
    const SLine line = ParseLine(lines[i]);
    if (line.kind == SLine::Section) {
      current = line.name;
      inFirstBlock = firstOfSection < 0 && SameName(current, section);
      if (inFirstBlock) firstOfSection = lastOfSection = static_cast<int>(i);
      continue;
    }
    if (inFirstBlock && !Trim(lines[i]).empty()) lastOfSection = static_cast<int>(i);
    if (line.kind == SLine::Value && SameName(current, section) && SameName(line.name, entry)) matches.push_back(i);
  }
  if (!value) {
    for (size_t k = matches.size(); k-- > 0;) lines.erase(lines.begin() + static_cast<long>(matches[k]));
    return !matches.empty();
  }
  const std::string newLine = entry + "=" + Quote(*value);
  if (!matches.empty()) {
    // The file holds the value already: a list that keeps its column widths
    // each time a page of it closes writes the same values again and again.
    const std::string& old = lines[matches.front()];
    const std::string kept = newLine + (!old.empty() && old.back() == '\r' ? "\r" : "");
    if (matches.size() == 1 && old == kept) return false;
    lines[matches.front()] = kept;
    for (size_t k = matches.size(); k-- > 1;) lines.erase(lines.begin() + static_cast<long>(matches[k]));
  } else if (firstOfSection >= 0) {
    lines.insert(lines.begin() + lastOfSection + 1, newLine + file.eol);
  } else {
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.push_back(file.eol);
    lines.push_back("[" + section + "]" + file.eol);
    lines.push_back(newLine + file.eol);
    lines.push_back(file.eol);
  }
  return true;
}

// Sets (value) or removes (none) one value of the profile file at `path`;
// `values` then holds what the file holds and `stamp` which file that is.
// True when the file holds the change.
bool ChangeValue(const std::string& path, Values& values, Stamp& stamp, const std::string& section,
                 const std::string& entry, const std::string* value) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  // Read, change and write under the lock that the other programs take
  // too, so that no program's value is lost between another's read and
  // write; this program then also holds what the others wrote.
  CFolderLock folderLock(fs::path(path).parent_path().string());
  SFile file = ReadFile(path);
  bool kept = true;
  if (!file.whole) {
    ZQTrace("CZQProfile: %s was not read whole and is left as it is; [%s] %s holds for this run only\n",
            path.c_str(), section.c_str(), entry.c_str());
    kept = false;
  } else if (ChangeLines(file, section, entry, value)) {
    kept = WriteBeside(path, file);
  }
  values = ValuesOf(file.lines);
  stamp = StampOf(path);
  return kept;
}

}  // namespace

bool ZQProfileNameLess::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
}

namespace {

template <class Unsaved>
void ApplyUnsaved(Values& values, const Unsaved& unsaved) {
  for (const auto& [section, entries] : unsaved)
    for (const auto& [entry, value] : entries) {
      if (value) values[section][entry] = *value;
      else if (auto s = values.find(section); s != values.end()) s->second.erase(entry);
    }
}

}  // namespace

void CZQProfile::Reload() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  ReloadLocked();
}

void CZQProfile::ReloadLocked() const {
  m_values.clear();
  m_stamp.reset();
  if (!m_strName.empty()) {
    // The stamp before the read: a file replaced in between is read again
    // at the next value.
    const std::string path = GetPath();
    m_stamp = StampOf(path);
    m_values = ValuesOf(ReadFile(path).lines);
  }
  ApplyUnsaved(m_values, m_unsaved);
}

void CZQProfile::Refresh() const {
  if (m_strName.empty()) return;
  if (!m_stamp || !(*m_stamp == StampOf(GetPath()))) ReloadLocked();
}

const std::string* CZQProfile::Find(const std::string& section, const std::string& entry) const {
  Refresh();
  auto s = m_values.find(section);
  if (s == m_values.end()) return nullptr;
  auto v = s->second.find(entry);
  return v == s->second.end() ? nullptr : &v->second;
}

void CZQProfile::Change(const std::string& section, const std::string& entry, const std::string* value) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  // A profile without a name lives in memory only; a write that did not
  // reach the file (a folder that cannot be written) still holds for this
  // run, also after a reread.
  Stamp stamp;
  const bool named = !m_strName.empty();
  const bool kept = named && ChangeValue(GetPath(), m_values, stamp, section, entry, value);
  if (named) m_stamp = stamp;
  if (kept) {
    if (auto s = m_unsaved.find(section); s != m_unsaved.end()) s->second.erase(entry);
  } else {
    m_unsaved[section][entry] = value ? std::optional<std::string>(*value) : std::nullopt;
  }
  ApplyUnsaved(m_values, m_unsaved);
}

std::string CZQProfile::GetString(const std::string& section, const std::string& entry,
                                  const std::string& def) const {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  const std::string* v = Find(section, entry);
  return v ? *v : def;
}

int CZQProfile::GetInt(const std::string& section, const std::string& entry, int def) const {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  const std::string* v = Find(section, entry);
  if (!v) return def;
  char* end = nullptr;
  long n = std::strtol(v->c_str(), &end, 10);
  return end == v->c_str() ? def : static_cast<int>(n);
}

bool CZQProfile::Has(const std::string& section, const std::string& entry) const {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return Find(section, entry) != nullptr;
}

bool CZQProfile::WriteString(const std::string& section, const std::string& entry, const std::string& value) {
  if (!ZQProfileKeepsText(value)) {
    // Written, the line break would end the value and the next reader would
    // get another text (another folder, another file).
    ZQTrace("CZQProfile: [%s] %s holds a line break and is not written\n", section.c_str(), entry.c_str());
    return false;
  }
  Change(section, entry, &value);
  return true;
}

void CZQProfile::WriteInt(const std::string& section, const std::string& entry, int value) {
  WriteString(section, entry, std::to_string(value));
}

void CZQProfile::Remove(const std::string& section, const std::string& entry) { Change(section, entry, nullptr); }
