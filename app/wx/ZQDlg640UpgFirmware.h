// The "Upgrade Firmware Wizard" of the ZQ-640 boot loader: page 0 the
// firmware file, page 1 the power and jumper instructions, page 2 the
// upgrade itself (the writer's progress), page 3 the final instructions.
// The behaviour is CZQ640WizardPresenter's; the writer's records come from
// its thread and are handed to the page on the window's thread.
#pragma once

#include <wx/wizard.h>

#include "firmware/ZQ640WizardPresenter.h"

class wxGauge;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

class CZQDlg640UpgFirmware : public wxWizard, public IZQWriterTarget {
public:
  // `stopLink` stops the panel link before the writer takes the port.
  CZQDlg640UpgFirmware(wxWindow* parent, std::function<void()> stopLink,
                       const ZQWriterTimings& timings = ZQWriterTimings());
  ~CZQDlg640UpgFirmware() override;
  // Runs the wizard from page 0; returns the toolkit's result id.
  int DoModal();

  // Next and Back as the buttons do them (false: the page stays), Cancel,
  // Browse (tests use them).
  bool GoNext();
  bool GoBack();
  bool DoCancel();
  void DoBrowse();
  int GetPageIndex() const;
  wxTextCtrl* GetPathEdit() const { return m_pPath; }
  CZQ640WizardPresenter& Presenter() { return m_presenter; }

  void PostProgress(std::unique_ptr<ZQWriterProgress> record) override;

private:
  void OnPageChanging(wxWizardEvent& event);
  void OnPageChanged(wxWizardEvent& event);
  void OnCancel(wxWizardEvent& event);
  bool CanLeave(int page, bool forward);
  void ActivatePage(int page);
  void ShowBitmaps();
  void ShowPage2();
  void EnableButton(int id, bool on);
  void ApplyButtons();

  CZQ640WizardPresenter m_presenter;
  wxWizardPageSimple* m_pPages[4] = {nullptr, nullptr, nullptr, nullptr};
  wxStaticBitmap* m_pBitmaps[4] = {nullptr, nullptr, nullptr, nullptr};
  wxTextCtrl* m_pPath = nullptr;
  wxStaticText* m_p1489 = nullptr;
  wxStaticText* m_p1490 = nullptr;
  wxStaticText* m_p1491 = nullptr;
  wxStaticText* m_pStatus = nullptr;
  wxGauge* m_pProgress = nullptr;
  wxStaticText* m_pResult = nullptr;
  wxStaticText* m_p1492 = nullptr;
  wxStaticText* m_p1493 = nullptr;
  bool m_bLeaving = false;  // a page change the wizard itself makes
  bool m_bPlaced = false;   // centred on its owner once it had its size
};
