// What the panel link asks of the application around it: the main window for
// its progress windows, the brand and model checks of a connection, the
// direct-modification choice of the connection dialog, the clean-up after a
// failed connection, the modem call, and the open job's configuration
// password. Every member is the host's own: a host without a window, a modem
// or a job document says so in its implementation (the program's is the
// panel shell, the windowless tools' the database host; tests give theirs).
#pragma once

#include <cstdint>
#include <string>

class wxWindow;
class CZQSCUHWInfo;

class IZQLinkHost {
public:
  virtual ~IZQLinkHost() = default;

  // The parent of the link's progress windows; null: silent progress.
  virtual wxWindow* GetMainWindow() = 0;
  // Whether the product type is enabled for the brand in use.
  virtual bool IsProductTypeEnabled(int productType) = 0;
  // The model of the panel ([SYSModels] with the brand in use); 255: none.
  virtual uint8_t GetModel(int productType, int systemType, const CZQSCUHWInfo& hardware) = 0;
  // Whether "Direct Modification" was chosen for this connection, and the
  // job document's Modify Mode command.
  virtual bool IsModifyModeChosen() = 0;
  virtual void RunModifyMode() = 0;
  // After a failed connection: the scratch job 0 is deleted and the document
  // returns to the last selected job.
  virtual void OnConnectFailed() = 0;

  // The connection dialog of a job with a dialer, and its modem call: 1 when
  // the call is up (its descriptor in `fd`) or when the user chose the
  // direct serial line (`fd` left below 0: the link opens its port);
  // anything else ends the connection quietly.
  virtual int Dial(int& fd) = 0;
  virtual void HangUp() = 0;

  // The open job's configuration password text (empty: none) and its
  // master-reset flag, kept until the next Send Job empties the text. New
  // Password stores the new text here before it sends its code, and the
  // master-password reset sets the flag that the next password record sends
  // as its mode. Never traced or shown.
  virtual std::string GetCfgPassword() const = 0;
  virtual void SetCfgPassword(const std::string& text) = 0;
  virtual bool IsMasterReset() const = 0;
  virtual void SetMasterReset(bool reset) = 0;
};

// Asks the user for a password or passcode (the passcode dialog). False on
// Cancel. The caller wipes the entry after use.
class IZQPasscodePrompt {
public:
  virtual ~IZQPasscodePrompt() = default;
  virtual bool AskPasscode(const std::string& prompt, std::string& entry) = 0;
};
