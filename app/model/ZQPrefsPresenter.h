// The User Preferences dialog without its window: the values it edits, the
// port list, the tests of OK in their order, and the store into the profile.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ZQUserName.h"
#include "platform/serial/ZQComPorts.h"

class CZQProfile;

// Control ids of dialog 142.
namespace ZQPrefsId {
enum : int {
  Dialog = 142,
  DbPath = 1009,
  BackupPath = 1010,
  JobPath = 1011,
  UserName = 1012,
  BrowseDb = 1013,
  BrowseBackup = 1014,
  BrowseJob = 1015,
  BuildPath = 1016,
  BrowseBuild = 1017,
  SerialPort = 1141,
  BdmPort = 1143,
  ShowTools = 1362,
  KeepLatest = 1363,
};
}

// What the preferences ask of the main window: its menu operations.
class IZQMenuHost {
public:
  virtual ~IZQMenuHost() = default;
  virtual int FindMenu(const std::string& text) = 0;
  virtual bool DeleteMenu(int position) = 0;
  virtual bool InsertMenu(int resourceId, int position) = 0;
};

struct ZQPrefsFields {
  std::string dbPath, backupPath, jobPath, buildPath, userName;
  bool showTools = false;
  bool keepLatest = false;  // checked: Backup purges (Misc/KeepLatestVer 1)
  int portIndex = 0;  // 0 "<None>", else 1 + index into the port list
  int bdmIndex = 0;   // 0..3 for LPT1..LPT4
};

class CZQPrefsPresenter {
public:
  static constexpr int kUserNameLimit = static_cast<int>(kZQUserNameChars);

  // Reads the values the profile holds now, whatever another program wrote
  // since this one started (the ports are read by FillPorts).
  explicit CZQPrefsPresenter(CZQProfile& profile);

  ZQPrefsFields& Fields() { return m_fields; }
  const ZQPrefsFields& Fields() const { return m_fields; }

  // The port list: "<None>", then each port's friendly name. The port stored
  // in Link/Port is selected; one not found is listed last, selected; with
  // no port stored "<None>" is.
  void FillPorts(std::vector<ZQComPortInfo> ports);
  std::vector<std::string> GetPortTexts() const;
  const std::vector<ZQComPortInfo>& GetPorts() const { return m_ports; }
  // "LPT1".."LPT4" and the device each stands for.
  static std::vector<std::string> GetBdmTexts();

  // The folder chooser's title for a Browse button (string 133, 132, 134 or 146).
  static int BrowseTitleId(int buttonId);
  // The field a Browse button fills.
  std::string* BrowseField(int buttonId);

  // The first failing test of OK: its message id (-1: a message of its own),
  // the field to focus, and the message's text when it is formatted (empty:
  // the string of the id as it stands).
  struct Failure {
    int messageId;
    int focusId;
    std::string text;
  };
  std::optional<Failure> Check() const;
  // OK: shows the first failure's message and returns false with `focusId`
  // set; else shows 157 when the database folder changed while a job
  // database is open (not at start-up, which opens the new one), switches the Tools
  // menu of `host` (none: only the value is stored), writes the values the
  // user changed (the others keep what the profile holds, also what another
  // program wrote while the dialog was open) and returns true. A database
  // field that names the job database file itself stands for its folder.
  bool OnOK(IZQMenuHost* host, int* focusId = nullptr);

  // The start-up's five tests on the stored values, in order (user name,
  // database file, backup, job and build folders): true when all pass.
  static bool PreferencesComplete(const CZQProfile& profile);
  // Fills the empty folder fields of a first start with folders under
  // `dataFolder` (made when missing): the database folder itself, "Backups",
  // "Jobs" and "Build".
  void ApplyFirstStartDefaults(const std::string& dataFolder);

  // Whether `folder` holds a usable job database file (present, not a
  // folder, not read-only).
  static bool IsDatabaseFolder(const std::string& folder);
  static bool IsFolder(const std::string& path);

private:
  CZQProfile& m_profile;
  ZQPrefsFields m_fields;
  ZQPrefsFields m_shown;  // the values as the dialog opened on them
  std::vector<ZQComPortInfo> m_ports;
};
