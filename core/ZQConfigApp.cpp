#include "core/ZQConfigApp.h"

#include <atomic>
#include <cstdarg>
#include <ctime>
#include <filesystem>
#include <unistd.h>

#include "core/ZQAssertObserver.h"
#include "core/ZQChangedElsewhere.h"
#include "core/ZQCommandLine.h"
#include "core/ZQFileUtil.h"
#include "core/ZQProfileLists.h"
#include "core/ZQStrings.h"
#include "resources/ZQErrorCodes.h"
#include "resources/ZQStringIds.h"

CZQConfigApp theApp;

namespace {
std::atomic<ZQAssertObserver> g_assertObserver{nullptr};
}  // namespace

ZQAssertObserver ZQSetAssertObserver(ZQAssertObserver observer) { return g_assertObserver.exchange(observer); }

// The application object is the trace sink of the program while no other
// sink is set.
CZQConfigApp::CZQConfigApp() {
  if (!ZQGetTraceSink()) ZQSetTraceSink(this);
}

CZQConfigApp::~CZQConfigApp() {
  if (ZQGetTraceSink() == this) ZQSetTraceSink(nullptr);
  std::lock_guard<std::mutex> lock(m_traceLock);
  if (m_pTraceFile) std::fclose(m_pTraceFile);
  m_pTraceFile = nullptr;
  m_bTrace = false;
}

void CZQConfigApp::Trace(const char* format, ...) {
  // The text is formatted even while the trace is off.
  va_list args;
  va_start(args, format);
  char small[512];
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  std::string big;
  const char* text = small;
  if (n >= static_cast<int>(sizeof small)) {
    big.resize(static_cast<size_t>(n));
    std::vsnprintf(big.data(), big.size() + 1, format, args);
    text = big.c_str();
  }
  va_end(args);
  if (n <= 0 || !IsTraceOn()) return;
  WriteTrace(text, static_cast<size_t>(n));
}

void CZQConfigApp::WriteTrace(const char* text, size_t size) {
  std::lock_guard<std::mutex> lock(m_traceLock);
  if (!m_pTraceFile) return;
  std::fwrite(text, 1, size, m_pTraceFile);
  std::fflush(m_pTraceFile);
}

std::string CZQConfigApp::GetTraceLogPath() const { return ZQBuildFilePath("ZQConfig.log"); }

bool CZQConfigApp::OpenTraceFile(const std::string& path) {
  {
    std::lock_guard<std::mutex> lock(m_traceLock);
    if (m_pTraceFile) return true;
  }
  // The log is an outside file: only a regular file is written, and it is
  // opened without the trace lock, which every thread's trace waits for.
  // Another program may write the same log: it is then added to, not emptied.
  const int fd = ZQOpenSharedLog(path);
  std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "a");
  if (!file) {
    if (fd >= 0) ::close(fd);
    return false;
  }
  std::lock_guard<std::mutex> lock(m_traceLock);
  if (m_pTraceFile) {  // another thread opened it meanwhile
    std::fclose(file);
    return true;
  }
  m_pTraceFile = file;
  m_strTracePath = path;
  m_bTrace = true;
  return true;
}

void CZQConfigApp::OpenTraceLog(bool open) {
  if (open) {
    if (!IsTraceOn()) {
      if (OpenTraceFile(GetTraceLogPath())) {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[32];
        asctime_r(&local, stamp);
        Trace("\n******* ZQConfig.log opened: %s", stamp);
        Trace("****** ZQConfig V%i.%i.%i: %s - %s******\n\n", ZQ_VERSION_MAJOR, ZQ_VERSION_MINOR,
              ZQ_VERSION_BUILD, __DATE__, __TIME__);
      } else {
        MessageBoxId(ZQ_IDS_TRACE_OPEN_FAILED);
      }
    }
  } else if (IsTraceOn()) {
    std::lock_guard<std::mutex> lock(m_traceLock);
    m_bTrace = false;
    std::fclose(m_pTraceFile);
    m_pTraceFile = nullptr;
  }
  m_profile.WriteInt("Test", "Trace", IsTraceOn() ? 1 : 0);
}

int CZQConfigApp::AssertFailed(const char* file, int line) {
  ++m_nAsserts;
  Trace("**** ASSERT failure in: %s, line %i\n", file, line);
  std::filesystem::path p(file ? file : "");
  const std::string stem = p.stem().string();
  const std::string ext = p.extension().string();
  MessageBox(ZQFormat(ZQLoadString(ZQ_IDS_ASSERT_TRAP).c_str(), stem.c_str(), ext.c_str(), line),
             ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION, ZQ_IDS_ASSERT_TRAP);
  if (m_fnCloseMainWindow) m_fnCloseMainWindow();
  if (ZQAssertObserver observer = g_assertObserver.load()) observer(file, line);
  return 0;
}

namespace {
std::atomic<uint64_t> g_changedElsewhereShown{0};
}  // namespace

uint64_t ZQChangedElsewhereShown() { return g_changedElsewhereShown.load(); }

namespace {
std::atomic<uint64_t> g_wentOnAfterOthers{0};
}  // namespace

uint64_t ZQWentOnAfterOthers() { return g_wentOnAfterOthers.load(); }
void ZQNoteWentOnAfterOthers() { ++g_wentOnAfterOthers; }

namespace {
std::atomic<uint64_t> g_userWaits{0};
}  // namespace

uint64_t ZQUserWaits() { return g_userWaits.load(); }
void ZQNoteUserWaited() { ++g_userWaits; }

int CZQConfigApp::MessageBox(const std::string& text, unsigned style, int stringId) {
  if (stringId == static_cast<int>(ZQ_IDS_ERROR_BASE) + static_cast<int>(ZQERR_CHANGED_ELSEWHERE)) ++g_changedElsewhereShown;
  ZQNoteUserWaited();
  return GetPrompt()->MessageBox(text, style, stringId);
}

int CZQConfigApp::MessageBoxId(int stringId, unsigned style) {
  return MessageBox(ZQLoadString(stringId), style, stringId);
}

std::string CZQConfigApp::GetTitle() const { return ZQLoadString(ZQ_IDS_APP_TITLE); }

void CZQConfigApp::SetProfileKey(bool withVersion) {
  std::string name = GetTitle();
  if (withVersion) name = ZQFormat("%s V%i.%i.%i", name.c_str(), ZQ_VERSION_MAJOR, ZQ_VERSION_MINOR, ZQ_VERSION_BUILD);
  m_profile.SetProfileName(name);
}

int CZQConfigApp::GetProfileIntList(const std::string& section, const std::string& entry, std::vector<int>& values,
                                    int maxCount) {
  values = ZQGetProfileIntList(m_profile, section, entry, maxCount);
  return static_cast<int>(values.size());
}

void CZQConfigApp::WriteProfileIntList(const std::string& section, const std::string& entry,
                                       const std::vector<int>& values) {
  ZQWriteProfileIntList(m_profile, section, entry, values);
}

namespace {
// The switch's text up to the next "/", trimmed; none when it is empty.
std::optional<int> SwitchValue(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  std::string text = value->substr(0, value->find('/'));
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  return ZQLeadingInt(text.substr(first));
}
}  // namespace

void CZQConfigApp::ReadBrand(const std::optional<std::string>& brandSwitch) {
  int brand = m_profile.GetInt("Jobs", "Brand", 1);
  if (std::optional<int> v = SwitchValue(brandSwitch)) brand = *v;
  m_nBrand = static_cast<int16_t>(brand);
  m_bBrandRead = true;
}

bool CZQConfigApp::FirstLabelWarning(const std::string& item, const std::string& label) {
  std::lock_guard<std::mutex> lock(m_warnedLabelsLock);
  return m_warnedLabels.insert({item, label}).second;
}

void CZQConfigApp::ForgetLabelWarnings() {
  std::lock_guard<std::mutex> lock(m_warnedLabelsLock);
  m_warnedLabels.clear();
}

void CZQConfigApp::ReadProductMask(const std::optional<std::string>& maskSwitch) {
  auto mask = static_cast<uint32_t>(m_profile.GetInt("Jobs", "PAC", 0));
  if (std::optional<int> v = SwitchValue(maskSwitch)) mask = static_cast<uint32_t>(*v);
  m_productTypes.clear();
  for (uint32_t bit = 0; bit < 32; ++bit)
    if (mask & (1u << bit)) m_productTypes.push_back(bit);
}

int16_t CZQConfigApp::GetBrand() {
  ZQASSERT(m_bBrandRead);
  return m_nBrand;
}

bool CZQConfigApp::IsProductTypeEnabled(int productType, int16_t brand) {
  // The build and test tools run without the start-up that reads the brand
  // and the product types: for them every product type of the system (0 to
  // 6) is offered.
  // A brand of 255 read from the settings is a brand like any other: no job
  // of the database carries it, so nothing is enabled.
  if (!m_bBrandRead) return productType >= 0 && productType <= 6;
  if (brand != GetBrand() || productType == 255) return false;
  for (uint32_t t : m_productTypes)
    if (static_cast<int>(t) == productType) return true;
  return false;
}
