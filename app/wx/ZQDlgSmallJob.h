// Smaller job dialogs: Holidays (1541), the print options (1538) and the
// About box (100).
#pragma once

#include <functional>
#include <memory>

#include <wx/dialog.h>

#include "app/jobdoc/ZQHolidaysPresenter.h"
#include "app/jobdoc/ZQLinkedItems.h"

class wxButton;
class wxCheckBox;
class wxListCtrl;
class wxRadioButton;
class wxTextCtrl;

class CZQDlgEditHolidays : public wxDialog {
public:
  // `openerList`: the opener's own holiday list, refilled with the dialog's.
  CZQDlgEditHolidays(wxListCtrl* openerList, wxWindow* parent, int16_t jobID, int16_t versionNo,
                     std::function<bool()> checkEditable);
  void DoAdd();
  void DoDelete();
  CZQHolidaysPresenter& Presenter() { return m_presenter; }
  wxListCtrl* GetList() const { return m_pList; }
  wxTextCtrl* GetField(int id) const;

private:
  void Refill();
  CZQHolidaysPresenter m_presenter;
  wxListCtrl* m_pOpenerList;
  wxListCtrl* m_pList;
  wxButton* m_pDelete;
  int16_t m_nSelected = -1;
};

// The columns and rows of a holiday list (the dialog's and its opener's).
void ZQInitHolidayListColumns(wxListCtrl* list);
void ZQFillHolidayList(wxListCtrl* list, const std::vector<ZQHolidayRow>& rows);

// The print range of the job tree.
struct ZQPrintOptions {
  bool completeJob = true, currentNode = false, subnodes = false;
  bool displayCorrs = false, inputsWithOutputs = false, outputsWithInputs = false;
};

class CZQDlgPrint : public wxDialog {
public:
  CZQDlgPrint(wxWindow* parent, const ZQPrintOptions& options, bool pageRangesAllowed);
  // The options; the subnodes are part of the complete job.
  ZQPrintOptions GetOptions() const;
  bool UsePages() const;
  int GetFromPage() const;
  int GetToPage() const;

private:
  wxRadioButton* m_pRange[3];
  wxCheckBox* m_pCorrs[3];
  wxCheckBox* m_pPages;
  wxTextCtrl* m_pFrom;
  wxTextCtrl* m_pTo;
};

class CZQDlgLinkedItems : public wxDialog {
public:
  // `keys`: the chosen display items; `infoOnly`: OK alone, no Cancel.
  CZQDlgLinkedItems(const std::vector<uint32_t>& keys, bool infoOnly, wxWindow* parent, int16_t jobID,
                    int16_t versionNo);
  wxListCtrl* GetList() const { return m_pList; }

private:
  wxListCtrl* m_pList;
};

class CZQDlgAbout : public wxDialog {
public:
  // `showHelp`: opens a help topic by context id.
  CZQDlgAbout(wxWindow* parent, std::function<void(int)> showHelp = nullptr);
};
