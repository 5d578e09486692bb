// Dialog 162 "Panel Information" over CZQPanelInfoPresenter, and dialog 232
// "Password", the entry of passwords and passcodes.
#pragma once

#include <wx/dialog.h>

#include "app/panel/ZQPanelInfoAdvPresenter.h"
#include "app/panel/ZQPanelInfoPresenter.h"
#include "link/ZQLinkHost.h"

class wxButton;
class wxCheckBox;
class wxListCtrl;
class wxStaticText;
class wxTextCtrl;

namespace ZQPanelInfoId {
enum : int {
  Dialog = 162, JobName = 1017, Version = 1145, LastChanged = 1146, ConfiguredBy = 1147, Date = 1148,
  PanelTime = 1149, Model = 1150, Title = 1241, Advanced = 1263, Config = 1275, AutoConfigured = 1276,
  UpdateTime = 1277, ChangePassword = 1279,
};
}
namespace ZQPasscodeId {
enum : int { Dialog = 232, ShowPassword = 1138, Prompt = 1143, Entry = 1416, CapsLock = 1417 };
}

class CZQDlgPanelInfo : public wxDialog {
public:
  CZQDlgPanelInfo(wxWindow* parent, CZQLink& link);
  CZQPanelInfoPresenter& GetPresenter() { return m_presenter; }
  wxButton* GetPasswordButton() const { return m_pPassword; }
  void DoUpdateTime();
  void DoAdvanced();
  // "&Change Password" (or "New Password", "Reset Password"): the password
  // check and the new password, then the button as the panel's password
  // record now asks.
  void DoChangePassword();

private:
  void ShowPasswordButton();

  CZQLink& m_link;
  CZQPanelInfoPresenter m_presenter;
  wxButton* m_pPassword;
  wxStaticText* m_pPanelTime;
};

// Dialog 199 "Advanced Panel Information": one row per CPU (list 1264).
class CZQDlgPanelInfoAdv : public wxDialog {
public:
  CZQDlgPanelInfoAdv(wxWindow* parent, CZQLink& link);
  // Reads the rows from the panel; false when Cancel closed the dialog.
  bool FillList();
  wxListCtrl* GetList() const { return m_pList; }

private:
  CZQPanelInfoAdvPresenter m_presenter;
  wxListCtrl* m_pList;
};

class CZQDlgPasscode : public wxDialog {
public:
  explicit CZQDlgPasscode(wxWindow* parent);
  void SetPrompt(const std::string& text);
  // The entry; the caller wipes its copy after use.
  std::string GetEntry() const;
  void SetShowPassword(bool show);
  // Shows the Caps Lock warning while Caps Lock is on.
  void UpdateCapsLock();

private:
  wxStaticText* m_pPrompt;
  wxTextCtrl* m_pHidden;
  wxTextCtrl* m_pClear;
  wxCheckBox* m_pShow;
  wxStaticText* m_pCaps;
};

// The link's passcode prompt through dialog 232.
class CZQWxPasscodePrompt : public IZQPasscodePrompt {
public:
  bool AskPasscode(const std::string& prompt, std::string& entry) override;
};
