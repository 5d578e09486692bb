// The dialogs of job management as windows over their presenters: Create Job
// (226), New Job Version (143), Version History (160), the job chooser (133)
// with its compare form (223) and the advanced compare options (1554).
#pragma once

#include <memory>

#include <wx/dialog.h>

#include "app/wx/ZQCtlJobLists.h"
#include "app/jobdoc/ZQJobChooserPresenter.h"
#include "app/jobdoc/ZQJobDlgPresenters.h"

class wxCheckBox;
class wxChoice;
class wxListBox;
class wxListCtrl;
class wxStaticText;
class wxTextCtrl;

class CZQDlgNewVersion : public wxDialog {
public:
  CZQDlgNewVersion(wxWindow* parent, const std::string& jobName);
  bool DoOK();
  CZQNewVersionPresenter& Presenter() { return m_presenter; }
  wxTextCtrl* GetField(int id) const;

private:
  CZQNewVersionPresenter m_presenter;
};

class CZQDlgNewJob : public wxDialog {
public:
  CZQDlgNewJob(wxWindow* parent, bool copyAllowed, bool chooseTemplate, uint8_t openModel);
  bool DoOK();
  CZQNewJobPresenter& Presenter() { return m_presenter; }
  wxTextCtrl* GetField(int id) const;
  wxChoice* GetModelList() const { return m_pModels; }
  CZQCtlTemplateList* GetTemplateList() const { return m_pTemplates; }
  wxCheckBox* GetCopyBox() const { return m_pCopy; }
  // The line that says why OK is disabled (empty while it is enabled).
  wxStaticText* GetOKDisabledReason() const { return m_pReason; }
  void SelectModel(int index);

private:
  void ShowTemplates();
  // A selection change of the template list (-1: none).
  void OnTemplateSelected(long item);
  void UpdateOK();
  CZQNewJobPresenter m_presenter;
  wxChoice* m_pModels = nullptr;
  CZQCtlTemplateList* m_pTemplates = nullptr;
  wxCheckBox* m_pCopy = nullptr;
  wxStaticText* m_pReason = nullptr;
};

class CZQDlgVersionHistory : public wxDialog {
public:
  CZQDlgVersionHistory(wxWindow* parent, int16_t jobID);
  wxListCtrl* GetList() const { return m_pList; }

private:
  wxListCtrl* m_pList;
};

class CZQDlgCompareJobAdv : public wxDialog {
public:
  CZQDlgCompareJobAdv(wxWindow* parent, const ZQCompareOptions& options);
  // The shown values read back (SAME as it came).
  ZQCompareOptions GetOptions() const;

private:
  ZQCompareOptions m_options;
  wxCheckBox* m_pBoxes[3];
};

class CZQDlgJobVersion : public wxDialog {
public:
  // The plain chooser on `db` (none: the application's database).
  CZQDlgJobVersion(wxWindow* parent, CZQDatabase* db);
  // The compare form.
  CZQDlgJobVersion(wxWindow* parent, CZQJobChooserPresenter presenter);
  void DoOK();
  void DoAdvanced();
  const ZQJobChoice& GetChoice() const { return m_choice; }
  CZQJobChooserPresenter& Presenter() { return *m_pPresenter; }
  CZQCtlJobList* GetJobList() const { return m_pJobs; }
  wxListBox* GetVersionList() const { return m_pVersions; }
  // A selection change of the job list: the row (-1: none) names its job.
  void SelectJob(int row);

private:
  void Build();
  void ShowJobs();
  void ShowVersions();
  bool m_bFilling = false;
  std::unique_ptr<CZQJobChooserPresenter> m_pPresenter;
  CZQCtlJobList* m_pJobs = nullptr;
  wxListBox* m_pVersions = nullptr;
  wxCheckBox* m_pSame = nullptr;
  ZQJobChoice m_choice;
};
