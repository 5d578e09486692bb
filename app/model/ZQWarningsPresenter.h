// What the validation warnings dialog (1561) shows and does, as a small
// interface, and its presenter over the job data's list of one operation
// (CZQWarningsListModel): the rows, the message line, Yes and the Save List
// file named after the open job.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CZQWarningsListModel;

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
  // `model`: the operation's list (it outlives the presenter); `jobID`,
  // `versionNo`, `jobDescription`: the open job, for the saved file.
  CZQWarningsList(const CZQWarningsListModel& model, int16_t jobID, int16_t versionNo, std::string jobDescription);

  int GetRowCount() const override;
  std::string GetKindText(int row) const override;
  std::string GetMessage(int row) const override;
  std::string GetMessageLine() const override;
  bool IsWarningsOnly() const override;
  void OnYes() override;
  std::string GetDefaultFileName() const override;
  std::string GetInitialFolder() const override;
  void SaveList(const std::string& path) override;

  std::function<void()> m_onYes;  // the tag import of the device-tag import's Yes

private:
  const CZQWarningsListModel& m_model;
  int16_t m_nJobID, m_nVersionNo;
  std::string m_strDescription;
};
