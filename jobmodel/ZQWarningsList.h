// The warnings rule of an operation that has collected validation messages
// (the application's CZQWarnErrList): whether it may go on, what the user
// is told, and the text of a saved list. The warnings dialog and the
// console of the command-line build present the same model.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CZQDumpFile;
class CZQWarnErrList;

// The operation that asks: its name stands in the messages.
enum ZQWarnAction : int {
  ZQ_WARN_SEND = 0,      // "Send Job"
  ZQ_WARN_TAGS = 1,      // the device-tag import ("This"); Yes imports the tags
  ZQ_WARN_EXPORT = 2,    // "Export Job"
  ZQ_WARN_VALIDATE = 3,  // validation and the C-source file ("This")
};

class CZQWarningsListModel {
public:
  struct Row {
    std::string type;  // "Error" or "Warning"
    std::string text;
  };

  CZQWarningsListModel(int action, const CZQWarnErrList& list);

  int GetAction() const { return m_nAction; }
  // "Send Job", "This", "Export Job"; an unknown action is reported and named "Unknown".
  std::string GetActionName() const;
  // Errors include messages of an unknown kind.
  bool HasErrors() const;
  bool HasWarnings() const;
  // Only warnings: the user may go on (Yes / No); otherwise only OK. Send Job
  // never goes on: the panel takes only a job without warnings.
  bool CanContinue() const { return !HasErrors() && m_nAction != ZQ_WARN_SEND; }
  // 1568 (errors and warnings), 1569 (errors only) or 1572 (warnings only);
  // -1 for the warnings of Send Job, which stop it.
  int GetMessageId() const;
  std::string GetMessage() const;
  const std::vector<Row>& GetRows() const { return m_rows; }

  // "<job name>_WarnErrList" where "Job" is replaced by the description and
  // "_"; path separators and control characters become "_".
  static std::string DefaultFileName(const std::string& description, int16_t job, int16_t version);
  // The saved list. `date` is the local date and time in the long form.
  void WriteList(CZQDumpFile& file, int16_t job, int16_t version, int dbVersion, const std::string& date) const;
  // Save List: creates (or empties) the file and writes the list with the
  // current date and the job database's version; CZQError 18 with the path
  // when the file cannot be written.
  void SaveList(const std::string& path, int16_t job, int16_t version) const;
  // One message block: number, kind word, the text wrapped at 63 characters.
  static std::string FormatBlock(int number, const Row& row);

private:
  int m_nAction;
  int m_nWarnings;
  int m_nErrors;  // with the messages of unknown kind
  std::vector<Row> m_rows;
};

// Shows the model and returns the answer: ZQ_IDOK lets the operation go on
// (Yes), ZQ_IDCANCEL stops it (OK, No, Esc).
class IZQWarningsPrompt {
public:
  virtual ~IZQWarningsPrompt() = default;
  virtual int ShowWarnings(const CZQWarningsListModel& model) = 0;
};

// The form without a window: every message and the verdict are written to
// the stream (standard error); warnings alone go on, errors stop.
class CZQConsoleWarningsPrompt : public IZQWarningsPrompt {
public:
  explicit CZQConsoleWarningsPrompt(std::FILE* out = stderr) : m_pOut(out) {}
  int ShowWarnings(const CZQWarningsListModel& model) override;

private:
  std::FILE* m_pOut;
};

// The program's build time as "hh:mm:ss Mmm dd yyyy".
std::string ZQProgramBuildTime();
// The local date and time in the long form (C locale), e.g.
// "Saturday, December 12, 2026 23:05:09"; empty when it cannot be formatted.
std::string ZQLongDateNow();
