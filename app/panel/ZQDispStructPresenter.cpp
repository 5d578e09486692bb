#include "app/panel/ZQDispStructPresenter.h"

#include <fcntl.h>
#include <unistd.h>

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
    if (configured[n] == 0xFF && actual[n] == 0xFF) continue;
    if (repeater(configured[n]) || repeater(actual[n])) continue;
    cpus.push_back(n);
  }
  return cpus;
}

std::string CZQDispStructPresenter::CpuText(int cpu, const std::string& tag) {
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
  r.startMax = maxEntries > 0 ? maxEntries - 1 : 0;
  r.countMax = maxEntries < 2 ? 1 : maxEntries - start;
  return r;
}

bool CZQDispStructPresenter::CheckValues(int maxEntries, int start, int count, int hours, int minutes, int seconds) {
  return start >= 0 && start <= maxEntries - 1 && count >= 1 && count <= maxEntries && hours >= 0 && hours <= 23 &&
         minutes >= 0 && minutes <= 59 && seconds >= 0 && seconds <= 59;
}

void CZQDispStructPresenter::ReadStruct(CZQStruct& s, IZQStructLink& link, int start, int count, std::time_t now) {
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
  if (m_pLog) {
    std::fputs(text.c_str(), m_pLog);
    std::fflush(m_pLog);
  }
}

bool CZQDispStructPresenter::OpenLog(const std::string& path, std::time_t now) {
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
  if (fd < 0) return false;
  m_pLog = ::fdopen(fd, "w");
  if (!m_pLog) {
    ::close(fd);
    return false;
  }
  char when[64] = {};
  std::tm tm{};
  localtime_r(&now, &tm);
  asctime_r(&tm, when);
  std::fprintf(m_pLog, "\n******* %s opened: %s", path.c_str(), when);
  std::fflush(m_pLog);
  return true;
}

void CZQDispStructPresenter::CloseLog() {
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
