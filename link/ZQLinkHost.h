// What the panel link asks of the application around it: the main window for
// its progress windows, the brand and model checks of a connection, the
// direct-modification choice of the connection dialog, the clean-up after a
// failed connection, the modem call, and the open job's configuration
// password. The shell implements it; tests give their own.
#pragma once

#include <cstdint>
#include <string>

class wxWindow;
class CZQSCUHWInfo;

class IZQLinkHost {
public:
  virtual ~IZQLinkHost() = default;

  // The parent of the link's progress windows; null: silent progress.
  virtual wxWindow* GetMainWindow() { return nullptr; }
  // Whether the product type is enabled for the brand in use.
  virtual bool IsProductTypeEnabled(int productType) = 0;
  // The model of the panel ([SYSModels] with the brand in use); 255: none.
  virtual uint8_t GetModel(int productType, int systemType, const CZQSCUHWInfo& hardware) = 0;
  // Whether "Direct Modification" was chosen for this connection, and the
  // job document's Modify Mode command.
  virtual bool IsModifyModeChosen() { return false; }
  virtual void RunModifyMode() {}
  // After a failed connection: the scratch job 0 is deleted and the document
  // returns to the last selected job.
  virtual void OnConnectFailed() {}

  // The connection dialog of a job with a dialer, and its modem call: 1 when
  // the call is up (its descriptor in `fd`) or when the user chose the
  // direct serial line (`fd` left below 0: the link opens its port);
  // anything else ends the connection quietly.
  virtual int Dial(int& fd) { return 0; }
  virtual void HangUp() {}

  // The open job's configuration password text (empty: none) and its
  // master-reset flag. Never traced or shown.
  virtual std::string GetCfgPassword() const { return std::string(); }
  virtual void SetCfgPassword(const std::string& text) {}
  virtual bool IsMasterReset() const { return false; }
  virtual void SetMasterReset(bool reset) {}
};

// Asks the user for a password or passcode (the passcode dialog). False on
// Cancel. The caller wipes the entry after use.
class IZQPasscodePrompt {
public:
  virtual ~IZQPasscodePrompt() = default;
  virtual bool AskPasscode(const std::string& prompt, std::string& entry) = 0;
};
