// The job document: the one document of the program. It holds the job
// version open in the job database, a second version for comparing, the
// edit protection and the panel operation; it opens versions, builds the
// title, swaps the Panel menu for the open job's product family, decides
// whether the open version may be changed, tells its views to refresh, and
// handles the Job menu's commands. Plain C++: the windows come in through
// IZQJobDocShell.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobDocShell.h"
#include "app/model/ZQJobDocState.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQCmdRouter.h"

class CZQDatabase;
class CZQJobData;
class CZQJobInfo;
class CZQJobInfoContext;

// A file name made from a text: path separators and control characters
// become "_".
std::string ZQSafeFileName(const std::string& name);
// The filter of the Export Job dialog.
std::string ZQJobDocExportFilter();

// View hints of the document: those of the nodes (ZQNodeKeys.h), and after
// Edit Job the re-read of every item's text.
enum : long { ZQ_HINT_EDIT_JOB = ZQ_HINT_NODE_CHANGED };

class CZQJobDoc : public IZQJobDocState, public IZQCmdTarget {
public:
  // Panel operations.
  enum : int { OpIdle = 0, OpGetJob = 1, OpSendJob = 2 };

  // Both selections start unset on `db` (none: the application's database).
  explicit CZQJobDoc(IZQJobDocShell* shell = nullptr, CZQDatabase* db = nullptr);
  // Deletes the scratch job 0 of modify mode.
  ~CZQJobDoc() override;
  CZQJobDoc(const CZQJobDoc&) = delete;
  CZQJobDoc& operator=(const CZQJobDoc&) = delete;

  void SetShell(IZQJobDocShell* shell);
  IZQJobDocShell& Shell() { return *m_pShell; }

  // Opens the job of Jobs/LastSelected, latest version, write-protected.
  bool OnNewDocument();

  // ---- the open job ----
  // Makes (jobID, versionNo) the open version (0x8000: the latest version /
  // the last job of an enabled product type); a missing one falls back to
  // job 4, latest version.
  void SetActiveJob(int16_t jobID, int16_t versionNo) override;
  bool IsJobOpen() const;
  // The open keys; 0x8000 each with no job open.
  int16_t GetOpenJobID() const override;
  int16_t GetOpenVersionNo() const;
  CZQJobInfo& GetJobInfo() { return *m_pJob; }
  CZQJobInfo& GetSecondaryJob() { return *m_pSecondary; }
  CZQJobData& GetJobData() { return *m_pJobData; }
  const std::string& GetTitle() const { return m_strTitle; }

  // True when the open version may be changed now; asks 339 on a
  // write-protected one and reports its refusals (178, 345, a version that
  // another program deleted) itself.
  bool CheckEditable();
  // No job open, or the open version has been loaded on a panel.
  bool IsLocked() const override;
  bool IsWriteProtected() const override { return m_bWriteProtected; }
  void SetWriteProtected(bool on) override { m_bWriteProtected = on; }

  // Re-reads both selections and updates every view, then the views of the
  // tree's selected node. Hint 3: `object` is a removed node.
  void RefreshAll(const void* sender, long hint, const void* object);
  void RefreshAll() override { RefreshAll(nullptr, ZQ_HINT_ALL, nullptr); }

  // The Panel menu of the product family of job `jobID` (229 or 231).
  void UpdatePanelMenu(int16_t jobID);
  bool IsProduct0Menu() const { return m_bProduct0Menu; }

  // ---- differences mode ----
  // Selects the version compared with the open one and sets the title
  // "open / secondary".
  void SetSecondaryJob(int16_t jobID, int16_t versionNo);
  bool IsDifferencesMode() const;
  // Differences mode off.
  void ClearSecondaryJob();

  // ---- panel operation, firmware of an imported archive ----
  int GetPanelOperation() const { return m_nPanelOperation; }
  void SetPanelOperation(int op) { m_nPanelOperation = op; }
  bool IsSending() const { return m_nPanelOperation == OpSendJob; }
  int32_t GetArchiveFirmwareVersion() const { return m_nArchiveFirmware; }
  // Also the firmware version lower code reads from the open job.
  void SetArchiveFirmwareVersion(int32_t version);
  bool HasHazardZones();

  // ---- views and the job tree ----
  void AddView(IZQJobDocView* view);
  void RemoveView(IZQJobDocView* view);
  void SetJobTree(IZQJobTree* tree);
  // The root node of the job tree; the document owns it.
  void SetRootNode(std::unique_ptr<IZQJobDocNode> root);
  IZQJobDocNode* GetRootNode() const { return m_pRoot.get(); }
  // Updates the document's views only (no re-read).
  void UpdateAllViews(const void* sender, long hint, const void* object);

  // ---- commands ----
  // The command handlers; other parts of the program add theirs here.
  CZQCmdMap& Commands() { return m_commands; }
  bool OnCommand(int id) override;
  bool OnUpdateCmdUI(CZQCmdUI& ui) override;

  void OnNewJob();
  void OnNewVersion();
  void OnOpenJob();
  void OnEditJob();
  void OnDeleteJobVersion();
  void OnVersionHistory();
  // Compare Job Versions: into differences mode, or out of it after 347.
  void OnVersCompare();

  void OnBuildJob();
  // Build Job (old versions): the build for the firmware the dialog names.
  void OnBuildJobOld();
  // Convert Job: the dialog, the limits of the target, then the conversion.
  void OnConvertJob();
  // The two conversions; each makes a new version of the open job.
  void ConvertToLargeBuild(const std::string& comments, const std::string& convertedBy);
  void ConvertToCompactBuild(const std::string& comments, const std::string& convertedBy);
  void OnExportJob();
  void OnExtractAllDb();
  void OnImportJob();
  void OnExportTags();
  // Command 32826 (always disabled): each alarm input to output circuits 0 to 3.
  void OnCorrelateAll();
  void OnImportTags();
  // Writes the open version to `path`: the format by the file's extension
  // (mdb, zq7job, xml, json), else by the filter chosen (1 archive, 2 job
  // database, 3 and 4 the XML dialects, 5 JSON). True when written.
  bool ExportOpenVersion(const std::string& path, int filterIndex);
  // Imports a job database ("*.mdb") or a job archive, then refreshes.
  void ImportJobFile(const std::string& path);
  bool ImportJobArchive(const std::string& path);
  bool ImportJobDatabase(const std::string& path);
  // Pass 0 checks the tag file, pass 1 stores its tags.
  void ImportDevTags(const std::string& path, int pass);

  // ---- the panel commands ----
  // Get Job: the panel's configuration into a new version of its job, or
  // into a new job. Also after leaving modify mode and from Connect.
  void OnGetJob();
  // Send Job: the open version into the panel (or only a configuration
  // password for a panel that has none).
  void OnSendJob();
  // Modify Mode: into the scratch job 0 read from the panel, or back out.
  void OnModifyMode();
  void DropScratchJob();
  // Leaves modify mode after asking; offers Get Job for a backup. True
  // when the user chose to leave.
  bool LeaveModifyMode();
  void OnValidateJob();
  void OnValidateAll();

  // The version that Delete Job Version opens after deleting (jobID,
  // versionNo): the same keys when they still exist, else walking down.
  ZQJobChoice FindFallbackVersion(int16_t jobID, int16_t versionNo);

private:
  void RegisterUpdateRules();
  void RegisterHandlers();
  // Whether the open version, and in differences mode the compared one, are
  // still in the job database; when not, says so and moves the window to a
  // version that exists (RefreshAll), and the command does not run.
  bool CheckShownVersions();
  // Whether the version is no longer in the job database (another program
  // deleted it); false when the database cannot be read now.
  bool IsVersionGone(int16_t jobID, int16_t versionNo);
  // After a command another program's change refused: fills every view again
  // (after the event); true when the open version itself had gone, which it
  // says then. VersionGone: does nothing unless the open version went.
  bool ShowJobAsItStands(ZQShowWhen when = ZQShowWhen::Always);
  void ChangeNewJobModel(int16_t jobID, uint8_t targetModel);
  // Marks the open version as built around `build`; a failed build of a
  // version that was not marked before takes the mark back.
  void BuildOpenVersion(const std::function<bool()>& build);
  void OpenProfileFolder(const char* entry);
  void SetConvertedSystem(int16_t versionNo, int cpuType, int systemType);
  CZQDatabase* Db() const;
  // Whether the connected panel's password was set by this program after a
  // master reset (its record's mode byte 2); says so when `refusal`.
  bool IsPanelLockedByConfigurator(CZQLink& link, const char* refusal);

  CZQNoJobDocShell m_noShell;
  IZQJobDocShell* m_pShell;
  CZQDatabase* m_pDb;
  int m_nPanelOperation = OpIdle;
  bool m_bWriteProtected = true;
  ZQChangedElsewhereSink m_previousSink;  // the sink this document replaced while it lives
  bool m_bProduct0Menu = false;
  int32_t m_nArchiveFirmware = -1;
  std::unique_ptr<CZQJobData> m_pJobData;
  std::unique_ptr<CZQJobInfo> m_pJob;
  std::unique_ptr<CZQJobInfo> m_pSecondary;
  std::unique_ptr<CZQJobInfoContext> m_pContext;
  std::string m_strTitle;
  std::vector<IZQJobDocView*> m_views;
  IZQJobTree* m_pTree = nullptr;
  std::unique_ptr<IZQJobDocNode> m_pRoot;
  CZQCmdMap m_commands;
  CZQCmdMap m_updates;
};
