/*
 * Builds error values from a code, a location and an info text, and turns them into trace lines,
 * message text and a message box. The message is put together from the string table only when it
 * is asked for, so an error holds just its parts until then. Both what() and ReportError get their
 * text from GetErrorMessage. Errors of system calls put the system's reason into the info text.
 */
#include "core/ZQError.h"

#include <cerrno>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQStrings.h"
#include "core/ZQTrace.h"
#include "resources/ZQStringIds.h"

CZQError::CZQError(int code, std::string_view location, std::string_view info)
    : m_nCode(code), m_strLocation(location), m_strInfo(info) {
  // Code 0 is also what Clear leaves behind; an error made with it here writes no trace line.
  if (code != 0) TraceCreated();
}

CZQError::CZQError(int code, int a, int b)
    : m_nCode(code), m_strLocation(std::to_string(a)), m_strInfo(std::to_string(b)) {
  TraceCreated();
}

CZQError::CZQError(int code, std::string_view location, int n)
    : m_nCode(code), m_strLocation(location), m_strInfo(std::to_string(n)) {
  TraceCreated();
}

CZQError::CZQError(int code, const CZQErrorSource* source, int n)
    : m_nCode(code), m_strLocation(SourceLocation(source)), m_strInfo(std::to_string(n)) {
  TraceCreated();
}

CZQError::CZQError(int code, const CZQErrorSource* source, std::string_view info)
    : m_nCode(code), m_strLocation(SourceLocation(source)), m_strInfo(info) {
  TraceCreated();
}

CZQError CZQError::Database(int status, std::string_view location, std::string_view description) {
  // The default constructor does not trace, so the fields are filled first and the trace line then
  // shows the final texts.
  CZQError e;
  e.m_nCode = ZQERR_DATABASE;
  e.m_strLocation = location;
  e.m_strInfo = description;
  e.m_nExtra = status;
  e.TraceCreated();
  return e;
}

CZQError CZQError::File(std::string_view fileName, std::string_view message) {
  CZQError e;
  e.m_nCode = ZQERR_FILE_ACCESS;
  e.m_strLocation = fileName;
  // The cut counts characters, not bytes, so no UTF-8 sequence is split.
  e.m_strInfo = ZQFirstChars(message, 256);
  e.TraceCreated();
  return e;
}

std::string CZQError::SourceLocation(const CZQErrorSource* source) {
  if (!source) return std::string();
  const std::string name = source->GetName();
  const int loop = source->GetLoopNo();
  const int cpu = source->GetCPUNo();
  // 255 is treated as "no number". Loop 255 with CPU 2 gives the CPU form, 255 for both gives the
  // bare name, and any other loop gives the form with both numbers.
  if (loop != 255) return ZQFormat(ZQLoadString(ZQ_IDS_LOCATION_LOOP_CPU).c_str(), name.c_str(), loop, cpu);
  if (cpu == 255) return name;
  return ZQFormat(ZQLoadString(ZQ_IDS_LOCATION_CPU).c_str(), name.c_str(), cpu);
}

void CZQError::TraceCreated() const {
  ZQTrace("CZQError %i: szLocation=%s, szInfo=%s\n", m_nCode, m_strLocation.c_str(), m_strInfo.c_str());
}

std::string CZQError::GetErrorMessage() const {
  if (m_nCode != ZQERR_UNKNOWN && ZQHasString(ZQ_IDS_ERROR_BASE + m_nCode))
    return ZQFormatMessage(ZQLoadString(ZQ_IDS_ERROR_BASE + m_nCode), m_strLocation, m_strInfo);
  // A code without a text of its own: the code, then where and what, which
  // are all the user has to go on.
  std::string message = ZQFormatMessage(ZQLoadString(ZQ_IDS_ERROR_BASE), std::to_string(m_nCode), std::string());
  if (!m_strLocation.empty() || !m_strInfo.empty()) {
    message += "\n\n" + m_strLocation;
    if (!m_strLocation.empty() && !m_strInfo.empty()) message += "\n";
    message += m_strInfo;
  }
  return message;
}

const char* CZQError::what() const noexcept {
  // Building the message allocates memory and can throw, which a noexcept function must not let
  // out, so a fixed text stands in. The pointer returned otherwise belongs to m_strWhat and holds
  // only until the next what() call or the end of the object.
  try {
    m_strWhat = GetErrorMessage();
  } catch (...) {
    return "CZQError";
  }
  return m_strWhat.c_str();
}

void CZQError::ReportError() const {
  // Repeats the test of GetErrorMessage so that the box gets the id of the string its text came
  // from; change the two together.
  const int id = (m_nCode != ZQERR_UNKNOWN && ZQHasString(ZQ_IDS_ERROR_BASE + m_nCode)) ? ZQ_IDS_ERROR_BASE + m_nCode
                                                                                      : ZQ_IDS_ERROR_BASE;
  theApp.MessageBox(GetErrorMessage(), ZQ_MB_OK | ZQ_MB_ICONERROR, id);
}

void CZQError::Clear() {
  m_nCode = 0;
  m_strLocation.clear();
  m_strInfo.clear();
}

namespace {

// The system's text for an error number; empty when it has none.
std::string SystemMessage(int err) {
  if (err == 0) return std::string();
  char buf[256];
  const char* text = strerror_r(err, buf, sizeof buf);  // GNU form
  std::string s = text ? text : "";
  // glibc gives this text for numbers it does not know. The empty result makes the caller show the
  // number instead.
  if (s.rfind("Unknown error", 0) == 0) return std::string();
  return s.substr(0, 80);
}

}  // namespace

// errno must still hold the value of the failed call, so make this object before calling anything
// else that may set it.
CZQErrWinAPI::CZQErrWinAPI(int code, std::string_view location) : CZQErrWinAPI(code, location, errno) {}

CZQErrWinAPI::CZQErrWinAPI(int code, std::string_view location, int sysErr)
    : CZQError(code, location, std::string_view()), m_nSysErr(sysErr) {
  // The base constructor ran with an empty info, so the reason is filled in now and traced on a
  // line of its own. A number without a system text is shown in hex, for example 5000 as
  // 0x00001388.
  m_strInfo = SystemMessage(sysErr);
  if (m_strInfo.empty()) m_strInfo = ZQFormat("%#010x", static_cast<unsigned>(sysErr));
  ZQTrace("CZQErrWinAPI %i: szLocation=%s, Err=%#010x: %s\n", code, m_strLocation.c_str(),
          static_cast<unsigned>(sysErr), m_strInfo.c_str());
}
