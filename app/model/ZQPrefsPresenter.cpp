/*
 * Holds the preferences being edited and moves them between the profile and the dialog. Two copies
 * of the fields carry the work: m_fields is what the user edits, m_shown is what was loaded, and a
 * difference between them marks a change to be written. The ports are filled in after
 * construction, and OnOK checks everything before it saves.
 */
#include "app/model/ZQPrefsPresenter.h"

#include <sys/stat.h>

#include <filesystem>

#include "app/model/ZQJobDbCheck.h"
#include "core/ZQAppServices.h"
#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"
#include "core/ZQProfileValue.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/ui/ZQCmdIds.h"

namespace fs = std::filesystem;

CZQPrefsPresenter::CZQPrefsPresenter(CZQProfile& profile) : m_profile(profile) {
  profile.Reload();
  m_fields.dbPath = profile.GetString("Database", "DbPath");
  m_fields.backupPath = profile.GetString("Folders", "BackupPath");
  m_fields.jobPath = profile.GetString("Folders", "JobFilePath");
  m_fields.buildPath = profile.GetString("Folders", "BuildFilePath");
  m_fields.userName = profile.GetString("User", "UserName");
  m_fields.showTools = profile.GetInt("View", "ShowToolsMenu", 0) != 0;
  // Backup purges only on 1: any other value shows as not checked, and is
  // kept unless the user changes the box.
  m_fields.keepLatest = profile.GetInt("Misc", "KeepLatestVer", 0) == 1;
  // The profile counts from 1, the list from 0: a stored 3 selects row 2, while 0 or 9 falls back
  // to row 0. The snapshot below takes the fallback too, so the stored value is not rewritten
  // unless the user picks another row.
  const int bdm = profile.GetInt("BDM", "Port", 1) - 1;
  m_fields.bdmIndex = bdm >= 0 && bdm < 4 ? bdm : 0;
  m_shown = m_fields;
}

// Selects the row of the stored port. Row 0 is "<None>", so m_ports[i] is row i + 1, and
// GetPortTexts() builds its list in the same order.
void CZQPrefsPresenter::FillPorts(std::vector<ZQComPortInfo> ports) {
  m_ports = std::move(ports);
  const std::string stored = m_profile.GetString("Link", "Port");
  m_fields.portIndex = 0;
  for (size_t i = 0; i < m_ports.size(); ++i)
    if (!stored.empty() && m_ports[i].device == stored) m_fields.portIndex = static_cast<int>(i) + 1;
  // The snapshot follows the selection, so that finding the stored port does not count as a change
  // by the user.
  m_shown.portIndex = m_fields.portIndex;
  if (stored.empty() || m_fields.portIndex != 0) return;
  // The port stored before is not there now (an adapter unplugged, a port the
  // search does not find): it stays in the list, selected, so that OK keeps
  // it unless the user chooses another port or "<None>".
  std::string name = m_profile.GetString("Link", "FileName");
  if (name.empty() || name == "<None>") name = stored;
  m_ports.push_back({stored, name, ""});
  // The size after the push is the row of the new last entry: with two ports found, the stored one
  // becomes m_ports[2] and row 3.
  m_fields.portIndex = m_shown.portIndex = static_cast<int>(m_ports.size());
}

std::vector<std::string> CZQPrefsPresenter::GetPortTexts() const {
  std::vector<std::string> texts{"<None>"};
  for (const ZQComPortInfo& p : m_ports) texts.push_back(p.friendlyName);
  return texts;
}

std::vector<std::string> CZQPrefsPresenter::GetBdmTexts() { return {"LPT1", "LPT2", "LPT3", "LPT4"}; }

int CZQPrefsPresenter::BrowseTitleId(int buttonId) {
  switch (buttonId) {
    case ZQPrefsId::BrowseDb: return 133;
    case ZQPrefsId::BrowseBackup: return 132;
    case ZQPrefsId::BrowseJob: return 134;
    case ZQPrefsId::BrowseBuild: return 146;
    default: return -1;
  }
}

// The pointer leads into m_fields, so a path written through it is pending until OnOK saves it.
// The buttons are the same four as in BrowseTitleId().
std::string* CZQPrefsPresenter::BrowseField(int buttonId) {
  switch (buttonId) {
    case ZQPrefsId::BrowseDb: return &m_fields.dbPath;
    case ZQPrefsId::BrowseBackup: return &m_fields.backupPath;
    case ZQPrefsId::BrowseJob: return &m_fields.jobPath;
    case ZQPrefsId::BrowseBuild: return &m_fields.buildPath;
    default: return nullptr;
  }
}

bool CZQPrefsPresenter::IsFolder(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Only the file tests run here: the database file must exist in the folder and be writable, but it
// is not opened.
bool CZQPrefsPresenter::IsDatabaseFolder(const std::string& folder) {
  return !folder.empty() && ZQCheckJobDbFile((fs::path(folder) / kZQJobDbName).string()) == ZQJobDbFault::None;
}

namespace {

// The failure carries its own text and the id -1; OnOK shows the text when there is one and loads
// the message by id otherwise.
CZQPrefsPresenter::Failure LineBreakIn(int focusId, const char* what) {
  return {-1, focusId,
          std::string(what) + " holds a line break, which the settings cannot keep.\nPlease " +
              (focusId == ZQPrefsId::UserName ? "enter your user name on one line." : "choose another folder.")};
}

}  // namespace

// Stops at the first failure and names the control to focus. The line break test comes before the
// folder test, so that a path the profile cannot keep is refused even if the folder exists.
std::optional<CZQPrefsPresenter::Failure> CZQPrefsPresenter::Check() const {
  if (!ZQProfileKeepsText(m_fields.dbPath)) return LineBreakIn(ZQPrefsId::DbPath, "The path of the database folder");
  if (!IsDatabaseFolder(m_fields.dbPath)) return Failure{135, ZQPrefsId::DbPath, {}};
  const struct {
    const std::string& path;
    int focusId;
    const char* what;
  } folders[] = {
      {m_fields.backupPath, ZQPrefsId::BackupPath, "The path of the backup folder"},
      {m_fields.jobPath, ZQPrefsId::JobPath, "The path of the job edit folder"},
      {m_fields.buildPath, ZQPrefsId::BuildPath, "The path of the job build folder"},
  };
  for (const auto& folder : folders) {
    if (!ZQProfileKeepsText(folder.path)) return LineBreakIn(folder.focusId, folder.what);
    if (!IsFolder(folder.path)) return Failure{136, folder.focusId, {}};
  }
  if (m_fields.userName.empty()) return Failure{138, ZQPrefsId::UserName, {}};
  if (!ZQProfileKeepsText(m_fields.userName)) return LineBreakIn(ZQPrefsId::UserName, "The user name");
  // The job dialogs preset this name and store it with each version: it
  // goes by their rule.
  if (std::string refusal = ZQUserNameRefusal(m_fields.userName); !refusal.empty())
    return Failure{1223, ZQPrefsId::UserName, std::move(refusal)};
  // A port whose name the settings cannot keep would name another port at
  // the next start.
  if (m_fields.portIndex != m_shown.portIndex && m_fields.portIndex > 0 &&
      m_fields.portIndex <= static_cast<int>(m_ports.size())) {
    // Only a newly chosen port is tested, since an unchanged one is not written.
    const ZQComPortInfo& port = m_ports[static_cast<size_t>(m_fields.portIndex - 1)];
    if (!ZQProfileKeepsText(port.device) || !ZQProfileKeepsText(port.friendlyName))
      return Failure{-1, ZQPrefsId::SerialPort,
                     "The name of the serial port holds a line break, which the settings cannot keep.\nPlease "
                     "choose another port."};
  }
  return std::nullopt;
}

bool CZQPrefsPresenter::OnOK(IZQMenuHost* host, int* focusId) {
  // Message 135 asks for the path of the database file: that path names
  // its folder.
  if (const fs::path named(m_fields.dbPath);
      named.filename() == kZQJobDbName && !IsFolder(m_fields.dbPath) && IsDatabaseFolder(named.parent_path().string()))
    m_fields.dbPath = named.parent_path().string();
  // The check comes before the menu and the profile are touched, so a refusal leaves both as they
  // were; only a database path cut back to its folder stays changed.
  if (const auto failure = Check()) {
    if (failure->text.empty())
      theApp.MessageBoxId(failure->messageId, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
    else
      theApp.MessageBox(failure->text, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION, failure->messageId);
    if (focusId) *focusId = failure->focusId;
    return false;
  }
  // A running program keeps the database it has open; at start-up there is
  // none yet, and the one chosen here is opened next.
  if (theApp.GetDatabase() && m_fields.dbPath != m_profile.GetString("Database", "DbPath"))
    theApp.MessageBoxId(157, ZQ_MB_OK | ZQ_MB_ICONINFORMATION);
  // The menu is looked up first, so that it is neither inserted twice nor deleted when absent.
  // Without a host only the setting is saved.
  if (m_fields.showTools != m_shown.showTools && host) {
    const int pos = host->FindMenu(ZQLoadString(3120));
    if (!m_fields.showTools) {
      if (pos >= 0) host->DeleteMenu(pos);
    } else if (pos < 0) {
      host->InsertMenu(ZQMenuRes::Tools, 5);
    }
  }
  // Only what the user changed is written: the other values keep what the
  // profile holds, whatever another program wrote since the dialog opened.
  const auto text = [&](const char* section, const char* entry, std::string ZQPrefsFields::*field) {
    // The member pointer reads the same field from both copies, so each call below names its field
    // once.
    if (m_fields.*field != m_shown.*field) m_profile.WriteString(section, entry, m_fields.*field);
  };
  const auto flag = [&](const char* section, const char* entry, bool ZQPrefsFields::*field) {
    if (m_fields.*field != m_shown.*field) m_profile.WriteInt(section, entry, m_fields.*field ? 1 : 0);
  };
  text("Database", "DbPath", &ZQPrefsFields::dbPath);
  text("Folders", "JobFilePath", &ZQPrefsFields::jobPath);
  text("Folders", "BuildFilePath", &ZQPrefsFields::buildPath);
  text("Folders", "BackupPath", &ZQPrefsFields::backupPath);
  text("User", "UserName", &ZQPrefsFields::userName);
  flag("View", "ShowToolsMenu", &ZQPrefsFields::showTools);
  flag("Misc", "KeepLatestVer", &ZQPrefsFields::keepLatest);
  // The three Link entries describe one port and are written together. PortNum is the list row,
  // while FillPorts() finds the port again by its device in Link/Port.
  if (m_fields.portIndex != m_shown.portIndex) {
    const bool hasPort = m_fields.portIndex > 0 && m_fields.portIndex <= static_cast<int>(m_ports.size());
    const ZQComPortInfo none;
    const ZQComPortInfo& port = hasPort ? m_ports[static_cast<size_t>(m_fields.portIndex - 1)] : none;
    m_profile.WriteInt("Link", "PortNum", hasPort ? m_fields.portIndex : 0);
    m_profile.WriteString("Link", "FileName", hasPort ? port.friendlyName : std::string("<None>"));
    m_profile.WriteString("Link", "Port", port.device);
  }
  if (m_fields.bdmIndex != m_shown.bdmIndex) m_profile.WriteInt("BDM", "Port", m_fields.bdmIndex + 1);
  // The saved values become the new baseline, so a second OK writes only what changed since this
  // one.
  m_shown = m_fields;
  return true;
}

// Judges the stored profile, not the fields being edited, and asks less than Check(): the user
// name only has to be present here.
bool CZQPrefsPresenter::PreferencesComplete(const CZQProfile& profile) {
  return !profile.GetString("User", "UserName").empty() &&
         IsDatabaseFolder(profile.GetString("Database", "DbPath")) &&
         IsFolder(profile.GetString("Folders", "BackupPath")) &&
         IsFolder(profile.GetString("Folders", "JobFilePath")) &&
         IsFolder(profile.GetString("Folders", "BuildFilePath"));
}

// Fills only fields that are still empty and leaves m_shown alone, so OnOK sees the defaults as
// changes and writes them. A database folder filled in here must still pass Check(), which wants
// the database file in it.
void CZQPrefsPresenter::ApplyFirstStartDefaults(const std::string& dataFolder) {
  auto fill = [&](std::string& field, const std::string& sub) {
    if (!field.empty()) return;
    const fs::path folder = sub.empty() ? fs::path(dataFolder) : fs::path(dataFolder) / sub;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // A folder that could not be made leaves its field empty, and Check() then refuses it.
    if (!ec || fs::is_directory(folder)) field = folder.string();
  };
  fill(m_fields.dbPath, "");
  fill(m_fields.backupPath, "Backups");
  fill(m_fields.jobPath, "Jobs");
  fill(m_fields.buildPath, "Build");
}
