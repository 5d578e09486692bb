#include "core/ZQProfile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

#include "core/ZQError.h"
#include "core/ZQInputFile.h"
#include "core/ZQProfileBounds.h"
#include "core/ZQTrace.h"

namespace fs = std::filesystem;

namespace {

std::string Trim(const std::string& s) {
  const char* ws = " \t\r";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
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
  m_strName = name;
  Reload();
}

void CZQProfile::Reload() {
  m_values.clear();
  if (m_strName.empty()) return;
  // Profile reads never fail: a profile that is missing, no regular file, too
  // large or not readable reads as empty, and every value as its default.
  if (::access(GetPath().c_str(), F_OK) != 0) return;
  try {
    CZQLineReader in(GetPath(), kZQProfileMaxFileSize, kZQProfileMaxLine);
    std::string line, section;
    while (in.ReadLine(line)) {
      line = Trim(line);
      if (line.empty() || line[0] == ';' || line[0] == '#') continue;
      if (line.front() == '[' && line.back() == ']') {
        section = line.substr(1, line.size() - 2);
        continue;
      }
      size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      m_values[section][Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
    }
  } catch (const CZQError& e) {
    ZQTrace("CZQProfile::Reload: %s\n", e.GetErrorMessage().c_str());
    m_values.clear();
  } catch (const std::bad_alloc&) {
    ZQTrace("CZQProfile::Reload: out of memory\n");
    m_values.clear();
  }
}

std::string CZQProfile::GetString(const std::string& section, const std::string& entry,
                                  const std::string& def) const {
  auto s = m_values.find(section);
  if (s == m_values.end()) return def;
  auto v = s->second.find(entry);
  return v == s->second.end() ? def : v->second;
}

int CZQProfile::GetInt(const std::string& section, const std::string& entry, int def) const {
  auto s = m_values.find(section);
  if (s == m_values.end()) return def;
  auto v = s->second.find(entry);
  if (v == s->second.end()) return def;
  char* end = nullptr;
  long n = std::strtol(v->second.c_str(), &end, 10);
  return end == v->second.c_str() ? def : static_cast<int>(n);
}

bool CZQProfile::Has(const std::string& section, const std::string& entry) const {
  auto s = m_values.find(section);
  return s != m_values.end() && s->second.count(entry) != 0;
}

void CZQProfile::WriteString(const std::string& section, const std::string& entry,
                             const std::string& value) {
  std::string flat = value;
  for (char& c : flat)
    if (c == '\n' || c == '\r') c = ' ';
  std::map<std::string, std::string>& entries = m_values[section];
  const auto kept = entries.find(entry);
  // The file holds the value already: a list that keeps its column widths
  // each time a page of it closes writes the same values again and again.
  if (kept != entries.end() && kept->second == flat) return;
  entries[entry] = flat;
  Save();
}

void CZQProfile::WriteInt(const std::string& section, const std::string& entry, int value) {
  WriteString(section, entry, std::to_string(value));
}

void CZQProfile::Remove(const std::string& section, const std::string& entry) {
  auto s = m_values.find(section);
  if (s == m_values.end() || s->second.erase(entry) == 0) return;
  Save();
}

void CZQProfile::Save() const {
  if (m_strName.empty()) return;
  const std::string path = GetPath();
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::ostringstream out;
  for (const auto& [section, entries] : m_values) {
    out << '[' << section << "]\n";
    for (const auto& [key, value] : entries) out << key << '=' << value << '\n';
    out << '\n';
  }
  // Written beside the file and renamed over it, so that readers and a crash
  // see either the old or the new file, never a partial one.
  std::string tmp = path + ".XXXXXX";
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) return;
  const std::string text = out.str();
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
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) ::unlink(tmp.c_str());
}
