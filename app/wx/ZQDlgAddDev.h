// The Add Devices dialog (166) in a window, over CZQAddDev: the device-type,
// option, process-type and address lists, the number with its arrows,
// "Correlate with Base", Add and Close; it stays open after Add.
#pragma once

#include <wx/dialog.h>

#include "app/jobdoc/ZQAddDev.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxSpinButton;
class wxTextCtrl;
class CZQCtlDeviceTypes;
class CZQCtlProcessTypes;

class CZQDlgAddDev : public wxDialog {
public:
  CZQDlgAddDev(CZQVwDevLoop& owner, wxWindow* parent);
  // Presses Add (also for tests); true when devices were added.
  bool DoAdd();
  // Chooses a device type as the user would (also for tests).
  void ChooseDevType(int index);
  void ChooseOption(int index);

  CZQAddDev& Presenter() { return m_presenter; }
  CZQCtlDeviceTypes* GetTypeCtrl() const { return m_pType; }
  wxChoice* GetOptionsCtrl() const { return m_pOptions; }
  CZQCtlProcessTypes* GetProcessCtrl() const { return m_pProcess; }
  wxChoice* GetAddressCtrl() const { return m_pAddress; }
  wxTextCtrl* GetNumberCtrl() const { return m_pNumber; }
  wxSpinButton* GetNumberSpin() const { return m_pSpin; }
  wxCheckBox* GetCorrBaseCtrl() const { return m_pCorrBase; }
  wxButton* GetAddButton() const { return m_pAdd; }

private:
  // Shows the presenter's lists after a type change or an Add.
  void ShowLists();
  void ShowAddresses();

  CZQAddDev m_presenter;  // made before the window (see the constructor)
  CZQCtlDeviceTypes* m_pType = nullptr;
  wxChoice* m_pOptions = nullptr;
  CZQCtlProcessTypes* m_pProcess = nullptr;
  wxChoice* m_pAddress = nullptr;
  wxTextCtrl* m_pNumber = nullptr;
  wxSpinButton* m_pSpin = nullptr;
  wxCheckBox* m_pCorrBase = nullptr;
  wxButton* m_pAdd = nullptr;
};
