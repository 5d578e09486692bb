// What the validation warnings dialog (1561) shows and does, as a small
// interface: the job data's presenter implements it in full; CZQWarningsList
// gives the rows, the message line and the file name from the application's
// validation list and hands Yes and Save List to functions of its opener.
#pragma once

#include <functional>
#include <string>

class CZQWarnErrList;

class IZQWarningsPresenter {
public:
  virtual ~IZQWarningsPresenter() = default;
  virtual int GetRowCount() const = 0;
  virtual std::string GetKindText(int row) const = 0;  // "Error" or "Warning"
  virtual std::string GetMessage(int row) const = 0;
  // String 1568, 1569 or 1572 with the action's name.
  virtual std::string GetMessageLine() const = 0;
  // Warnings only: Yes and No in place of OK.
  virtual bool IsWarningsOnly() const = 0;
  // Yes: for the tag import the tags are imported, then the dialog ends with OK.
  virtual void OnYes() = 0;
  virtual std::string GetDefaultFileName() const = 0;
  virtual std::string GetInitialFolder() const = 0;
  // Writes the list to the file; throws CZQError 18 when it cannot.
  virtual void SaveList(const std::string& path) = 0;
};

// Control ids of dialog 1561.
namespace ZQWarnId {
enum : int { Dialog = 1561, MessageLine = 1353, List = 1564, Yes = 1565, No = 1566, OK = 1567, SaveList = 1571 };
}

class CZQWarningsList : public IZQWarningsPresenter {
public:
  enum Action { SendJob = 0, ImportTags = 1, ExportJob = 2 };

  // `jobDescription`, `jobID`, `versionNo`: the open job, for the file name.
  CZQWarningsList(const CZQWarnErrList& list, int action, std::string jobDescription, int jobID, int versionNo);

  int GetRowCount() const override;
  std::string GetKindText(int row) const override;
  std::string GetMessage(int row) const override;
  std::string GetMessageLine() const override;
  bool IsWarningsOnly() const override;
  void OnYes() override;
  std::string GetDefaultFileName() const override;
  std::string GetInitialFolder() const override;
  void SaveList(const std::string& path) override;

  // The action's name in the messages ("Send Job", "This", "Export Job";
  // "Unknown" for any other action).
  static std::string ActionName(int action);

  std::function<void()> m_onYes;                          // the tag import of action 1
  std::function<void(const std::string&)> m_saveList;    // the file writer

private:
  const CZQWarnErrList& m_list;
  int m_nAction;
  std::string m_strDescription;
  int m_nJobID, m_nVersionNo;
};
