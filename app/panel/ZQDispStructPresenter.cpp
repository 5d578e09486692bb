/*
 * Chooses which CPUs and structures can be displayed, checks the entered range and period, and
 * turns received entries into text. ReadStruct receives the data, then has the structure dump
 * itself into this object, which is its text sink. Everything passes through AppendText, which
 * grows the output and, while a log is open, writes the same text to the file. The presenter owns
 * the log handle and closes it in the destructor.
 */
#include "app/panel/ZQDispStructPresenter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "core/ZQError.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQJobDbFile.h"
#include "structs/ZQStruct.h"

CZQDispStructPresenter::~CZQDispStructPresenter() { CloseLog(); }

std::vector<int> CZQDispStructPresenter::DisplayCpus(const uint8_t configured[64], const uint8_t actual[64]) {
  auto repeater = [](uint8_t type) { return type >= 16 && type <= 18; };
  std::vector<int> cpus;
  for (int n = 0; n < 64; ++n) {
    if (n == 31) continue;
    // A CPU present in just one of the tables is still offered; a repeater type in either table
    // rules it out.
    if (configured[n] == 0xFF && actual[n] == 0xFF) continue;
    if (repeater(configured[n]) || repeater(actual[n])) continue;
    cpus.push_back(n);
  }
  return cpus;
}

std::string CZQDispStructPresenter::CpuText(int cpu, const std::string& tag) {
  // The precision pads to two digits, so CPU 5 reads "05".
  return ZQFormat("%-2.2d %s", cpu, tag.c_str());
}

std::vector<CZQStruct*> CZQDispStructPresenter::StructsOfCpu(const std::vector<CZQStruct*>& set, int cpu) {
  std::vector<CZQStruct*> out;
  for (CZQStruct* s : set)
    if (s->GetCPUNo() == CZQStruct::NO_CPU || s->GetCPUNo() == cpu) out.push_back(s);
  return out;
}

std::string CZQDispStructPresenter::StructText(const CZQStruct& s) {
  if (s.GetLoopNo() != CZQStruct::NO_LOOP) return ZQFormat("%s - Loop %d", s.GetName().c_str(), s.GetLoopNo());
  return s.GetName();
}

CZQDispStructPresenter::Ranges CZQDispStructPresenter::GetRanges(int maxEntries, int start) {
  Ranges r;
  // With 32 entries and start 30 the start runs to 31 and the count to 2, the entries 30 and 31.
  // countMax depends on `start`, so it must be worked out again when the start changes.
  r.startMax = maxEntries > 0 ? maxEntries - 1 : 0;
  r.countMax = maxEntries < 2 ? 1 : maxEntries - start;
  return r;
}

std::optional<CZQDispStructPresenter::Refused> CZQDispStructPresenter::Refusal(int maxEntries, int start, int count,
                                                                               int hours, int minutes, int seconds) {
  const struct {
    Field field;
    int value, low, high;
    const char* name;
  } values[] = {
      {Field::Start, start, 0, maxEntries - 1, "start entry"},
      {Field::Count, count, 1, maxEntries, "number of entries"},
      {Field::Hours, hours, 0, 23, "refresh hours"},
      {Field::Minutes, minutes, 0, 59, "refresh minutes"},
      {Field::Seconds, seconds, 0, 59, "refresh seconds"},
  };
  // The order of the table decides which field is reported when several are wrong. For a structure
  // without entries the start's upper bound is -1, so every start is refused; std::max makes the
  // text say 0 and 0 then.
  for (const auto& v : values)
    if (v.value < v.low || v.value > v.high)
      return Refused{v.field, ZQFormat("Please enter an integer between %d and %d for the %s.", v.low,
                                       std::max(v.low, v.high), v.name)};
  return std::nullopt;
}

void CZQDispStructPresenter::ReadStruct(CZQStruct& s, IZQStructLink& link, int start, int count, std::time_t now) {
  // Receiving comes first because it can throw: a failed read then leaves no heading in the output
  // or the log. Start 4 with count 3 is headed "entries 4 - 6".
  s.ReceiveData(link, start, count, nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char clock[16];
  std::strftime(clock, sizeof clock, "%H:%M:%S", &tm);
  AppendText(ZQFormat("%s %s entries %d - %d", clock, s.GetName().c_str(), start, start + count - 1));
  AppendText("\r\n");
  s.HexDump(*this);
  AppendText("\r\n");
}

void CZQDispStructPresenter::AppendText(const std::string& text) {
  m_strOutput += text;
  // Flushed after each text, so the file is current while the dialog stays open.
  if (m_pLog) {
    std::fputs(text.c_str(), m_pLog);
    std::fflush(m_pLog);
  }
}

bool CZQDispStructPresenter::OpenLog(const std::string& path, std::time_t now) {
  // Any earlier log ends here, even if opening the new one fails afterwards; m_pLog is then null
  // and logging is off.
  CloseLog();
  try {
    ZQRefuseJobDbFile(path);
  } catch (const CZQError& e) {
    e.ReportError();
    return false;
  }
  // Replaced, never followed through a link, private to the user.
  ::unlink(path.c_str());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) m_pLog = ::fdopen(fd, "w");
  if (!m_pLog) {
    // Saved before close, which may overwrite errno. The descriptor is closed by hand only here;
    // once fdopen succeeds, fclose in CloseLog closes it.
    const int error = errno;
    if (fd >= 0) ::close(fd);
    CZQError::File(path, std::strerror(error)).ReportError();
    return false;
  }
  char when[64] = {};
  std::tm tm{};
  localtime_r(&now, &tm);
  asctime_r(&tm, when);
  // The text from asctime_r already ends in a line break, so the format adds none.
  std::fprintf(m_pLog, "\n******* %s opened: %s", path.c_str(), when);
  std::fflush(m_pLog);
  return true;
}

void CZQDispStructPresenter::CloseLog() {
  // Makes repeated calls harmless, which the destructor and OpenLog rely on.
  if (!m_pLog) return;
  std::fflush(m_pLog);
  std::fclose(m_pLog);
  m_pLog = nullptr;
}

std::string CZQDispStructPresenter::DefaultLogName() {
  const IZQJobContext& job = theApp.GetJob();
  if (!job.IsJobSelected()) return "Panel.log";
  return CZQJobInfo::FormatJobName(job.GetJobID(), job.GetVersionNo()) + ".log";
}
