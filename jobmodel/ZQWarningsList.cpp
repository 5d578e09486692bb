/*
 * Turns a collected list of validation messages into a verdict, a message for the user and a saved
 * text report. The constructor copies the rows and counts, so later answers come from that copy
 * and not from the list. The counts and the action pick the message id, and the id picks the text.
 * SaveList opens the file and passes it to WriteList, which prints a heading and then the rows
 * through FormatBlock. The console prompt prints the same rows and message and returns the verdict
 * as a dialog answer.
 */
#include "jobmodel/ZQWarningsList.h"

#include <ctime>

#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQDumpFile.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "core/ZQWarnErrList.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQJobDbFile.h"

namespace {
constexpr size_t kWrapWidth = 63;
// Matches the prefix FormatBlock writes: 4 for the number, 3 blanks and 10 for the padded kind
// word, so wrapped lines start under the text.
constexpr const char* kIndent = "                 ";  // 17 blanks
const std::string kDashLine = "//" + std::string(78, '-');
}  // namespace

CZQWarningsListModel::CZQWarningsListModel(int action, const CZQWarnErrList& list)
    : m_nAction(action),
      m_nWarnings(list.GetWarningCount()),
      m_nErrors(list.GetErrorCount() + list.GetOtherCount()) {
  // Every kind but Warning becomes an "Error" row, in step with m_nErrors, which counts the other
  // kinds too.
  for (const CZQWarnErrList::Entry& e : list.GetEntries())
    m_rows.push_back({e.kind == CZQWarnErrList::Warning ? "Warning" : "Error", e.text});
}

std::string CZQWarningsListModel::GetActionName() const {
  switch (m_nAction) {
    case ZQ_WARN_SEND: return "Send Job";
    case ZQ_WARN_TAGS: return "This";
    case ZQ_WARN_EXPORT: return "Export Job";
    case ZQ_WARN_VALIDATE: return "This";
    default:
      theApp.Trace("CZQDlgWarningsList: called with invalid Build Type %d\n", m_nAction);
      ZQVERIFY_FAILED();
      return "Unknown";
  }
}

bool CZQWarningsListModel::HasErrors() const { return m_nErrors > 0; }
bool CZQWarningsListModel::HasWarnings() const { return m_nWarnings > 0; }

int CZQWarningsListModel::GetMessageId() const {
  // Without errors Send Job gives -1 and other actions 1572, even for an empty list. With errors
  // the action plays no part: 2 errors and 1 warning give 1568, 2 errors alone 1569.
  if (!HasErrors()) return m_nAction == ZQ_WARN_SEND ? -1 : 1572;
  return HasWarnings() ? 1568 : 1569;
}

std::string CZQWarningsListModel::GetMessage() const {
  const int id = GetMessageId();
  if (id == 1572) return ZQLoadString(id);
  // Has to come before the load below, since -1 is a marker and not a string id.
  if (id == -1)
    return ZQFormat("Your current job has Warnings.\n%s action can't continue: only a job without warnings is sent to "
                    "the panel.",
                    GetActionName().c_str());
  return ZQFormat(ZQLoadString(id).c_str(), GetActionName().c_str());
}

std::string CZQWarningsListModel::DefaultFileName(const std::string& description, int16_t job, int16_t version) {
  std::string name = CZQJobInfo::FormatJobName(job, version);
  // Only a leading "Job" is replaced: with the description "Pump", a job name "Job12" would become
  // "Pump_12". The clean-up runs afterwards so that it covers the description as well.
  if (name.rfind("Job", 0) == 0) name = description + "_" + name.substr(3);
  for (char& c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
  // A leading dot would hide the file on Unix-like systems.
  if (name.empty() || name[0] == '.') name.insert(0, "_");
  return name + "_WarnErrList";
}

std::string CZQWarningsListModel::FormatBlock(int number, const Row& row) {
  std::string out = ZQFormat("%4d", number) + "   " + (row.type == "Warning" ? "Warning   " : "Error     ");
  std::string rest = row.text;
  // Each pass moves one line from the front of rest to out. If the last blank is at index 60, the
  // line takes 60 bytes and the blank is dropped, as the rest starts at 61.
  while (ZQCharCount(rest) > kWrapWidth) {
    // Up to the last blank within the first 63 characters (positions 0 to
    // 62); without one the line is cut after 63 characters (never inside
    // one) so that the text is still written whole.
    const std::string first = ZQFirstChars(rest, kWrapWidth);
    size_t cut = first.rfind(' ');
    size_t next = cut + 1;
    // A blank at position 0 counts as none, because cutting there would write an empty line.
    if (cut == std::string::npos || cut == 0) {
      cut = first.size();
      next = first.size();
    }
    out += rest.substr(0, cut);
    out += "\n";
    out += kIndent;
    rest.erase(0, next);
  }
  out += rest;
  out += "\n\n";
  return out;
}

void CZQWarningsListModel::WriteList(CZQDumpFile& f, int16_t job, int16_t version, int dbVersion,
                                     const std::string& date) const {
  f << "\n" << "\n" << kDashLine << "\n" << "\n";
  f << "Warnings and Errors List for \n Job: " << job << ", Version: " << version << " on " << date << "\n\n";
  f << " ZQConfig Version " << ZQ_VERSION_MAJOR << "." << ZQ_VERSION_MINOR << "." << ZQ_VERSION_BUILD
    << ", Built " << ZQProgramBuildTime() << ", Database Version " << dbVersion << "\n\n";
  f << " For ZQ7000 Firmware Version: " << 2 << "." << 9 << "." << 0 << "\n\n";
  f << " Warnings and Errors count: \n" << "   Warnings: " << m_nWarnings << "\n" << "   Errors: " << m_nErrors
    << "\n";
  f << "\n" << "\n" << kDashLine << "\n" << "\n";
  int n = 1;
  for (const Row& row : m_rows) f << FormatBlock(n++, row);
}

void CZQWarningsListModel::SaveList(const std::string& path, int16_t job, int16_t version) const {
  // Must run before Open, which already creates or empties the file.
  ZQRefuseJobDbFile(path);
  CZQDumpFile file;
  if (!file.Open(path)) throw CZQError(18, path, "");
  int dbVersion = -1;
  if (CZQDatabase* db = theApp.GetDatabase()) dbVersion = db->GetDbVersion();
  try {
    WriteList(file, job, version, dbVersion, ZQLongDateNow());
    // Close stays inside the try so that a CZQError it raises is also reported as error 18 with
    // the path.
    file.Close();
  } catch (const CZQError&) {
    throw CZQError(18, path, "");
  }
}

int CZQConsoleWarningsPrompt::ShowWarnings(const CZQWarningsListModel& model) {
  for (const CZQWarningsListModel::Row& row : model.GetRows())
    std::fprintf(m_pOut, "%s: %s\n", row.type.c_str(), row.text.c_str());
  std::string message = model.GetMessage();
  // Line breaks become blanks so that the message takes one line of the stream, whatever its text.
  for (char& c : message)
    if (c == '\n') c = ' ';
  std::fprintf(m_pOut, "%s\n", message.c_str());
  std::fflush(m_pOut);
  return model.CanContinue() ? ZQ_IDOK : ZQ_IDCANCEL;
}

std::string ZQProgramBuildTime() { return std::string(__TIME__) + " " + __DATE__; }

std::string ZQLongDateNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return std::string();
  char text[128];
  const size_t n = std::strftime(text, sizeof text, "%A, %B %d, %Y %H:%M:%S", &local);
  // strftime returns 0 when the text does not fit, and the buffer is then unspecified; taking n
  // characters gives an empty string.
  return std::string(text, n);
}
