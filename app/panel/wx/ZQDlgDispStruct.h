// Dialog 227 "Display Firmware Data Structure" over CZQDispStructPresenter:
// a CPU of the connected panel and one of its configuration structures, a
// range of entries read once or periodically and shown as hexadecimal text,
// optionally copied into a log file.
#pragma once

#include <memory>
#include <vector>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "app/panel/ZQDispStructPresenter.h"

class CZQJobData;
class CZQLink;
class CZQStruct;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxSpinCtrl;
class wxTextCtrl;

namespace ZQDispStructId {
enum : int {
  Dialog = 227, Output = 1377, Refresh = 1381, CpuList = 1379, StructList = 1380, Start = 1382,
  StartStop = 1384, Minutes = 1385, Seconds = 1387, Hours = 1389, Clear = 1391, LogToFile = 1392,
  Count = 1050, Timer = 1,
};
}

class CZQDlgDispStruct : public wxDialog {
public:
  CZQDlgDispStruct(wxWindow* parent, CZQLink& link);
  ~CZQDlgDispStruct() override;

  // Reads the panel's CPUs and makes its display set; fills the lists.
  // False when that failed (the error was shown).
  bool Open();

  // The buttons and the timer (tests press them).
  void DoRefresh();
  void DoClear();
  void DoStartStop();
  void DoLogToFile(bool on);
  void OnTick();
  void SelectCpu(int index);
  void SelectStruct(int index);

  bool IsRunning() const { return m_bRunning; }
  int GetPeriodMs() const { return m_nPeriodMs; }
  CZQDispStructPresenter& Presenter() { return m_presenter; }
  wxTextCtrl* GetOutput() const { return m_pOutput; }
  wxChoice* GetCpuList() const { return m_pCpus; }
  wxChoice* GetStructList() const { return m_pStructs; }
  wxSpinCtrl* GetSpin(int id) const;
  wxButton* GetStartButton() const { return m_pStartStop; }

private:
  void FillStructs();
  void UpdateRanges();
  // The entered values into the presenter's checks; false: not valid.
  bool StoreValues();
  // Reads the selected structure; an error is shown and stops the periodic
  // reading.
  void ReadStruct();
  // Ends the periodic reading: "&Start" again, the lists free.
  void Stop();
  void ShowState();
  void ShowOutput();
  CZQStruct* Selected() const;

  CZQLink& m_link;
  std::unique_ptr<CZQJobData> m_pData;
  CZQDispStructPresenter m_presenter;
  std::vector<CZQStruct*> m_structs;  // of the chosen CPU, in the combo's order
  wxChoice* m_pCpus;
  wxChoice* m_pStructs;
  wxSpinCtrl* m_pStart;
  wxSpinCtrl* m_pCount;
  wxSpinCtrl* m_pHours;
  wxSpinCtrl* m_pMinutes;
  wxSpinCtrl* m_pSeconds;
  wxTextCtrl* m_pOutput;
  wxCheckBox* m_pLog;
  wxButton* m_pStartStop;
  wxButton* m_pRefresh;
  wxTimer m_timer;
  bool m_bReady = false;
  bool m_bRunning = false;
  int m_nPeriodMs = 60000;
  int m_nStart = 0, m_nCount = 1;
};
