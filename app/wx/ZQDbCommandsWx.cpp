#include "app/wx/ZQDbCommandsWx.h"

#include "platform/ui/wx/ZQWxPch.h"

#include <ctime>

#include "app/model/ZQCompactCommand.h"
#include "app/model/ZQDbCommands.h"
#include "app/jobdoc/ZQJobDoc.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQJobInfo.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/ZQCmdRouter.h"
#include "platform/ui/wx/ZQChoosers.h"

namespace {

void OnBackup(wxWindow* frame) {
  CZQDatabase* db = theApp.GetDatabase();
  if (!db) return;
  const auto path =
      ZQChooseFile(frame, {ZQChooserRequest::SaveFile, ZQLoadString(147),
                           theApp.GetProfile().GetString("Folders", "BackupPath"), ZQBackupFileName(std::time(nullptr)),
                           ZQLoadString(131), "mdb"});
  if (!path) return;
  ZQBackupDatabase(*db, *path);
}

void OnRestore(CZQJobDoc* doc) {
  CZQDatabase* db = theApp.GetDatabase();
  if (!db) return;
  if (theApp.MessageBoxId(198, ZQ_MB_YESNO | ZQ_MB_DEFBUTTON2) != ZQ_IDYES) return;
  const auto path = ZQChooseFile(nullptr, {ZQChooserRequest::OpenFile, ZQLoadString(179),
                                           theApp.GetProfile().GetString("Folders", "BackupPath"), "",
                                           ZQLoadString(131), std::string()});
  if (!path) return;
  if (doc) doc->Shell().SuspendFormEdits(true);
  if (db->Restore(*path)) theApp.MessageBoxId(199, ZQ_MB_OK | ZQ_MB_ICONINFORMATION);
  if (doc) {
    CZQJobInfo chosen(ZQ_NO_JOB, ZQ_NO_VERSION);
    if (chosen.SelectVersion(ZQ_NO_JOB, ZQ_NO_VERSION)) doc->SetActiveJob(chosen.GetJobID(), chosen.GetVersionNo());
    doc->RefreshAll();
    doc->Shell().SuspendFormEdits(false);
  }
}

}  // namespace

void ZQAddDatabaseCommands(CZQCmdMap& commands, std::function<wxWindow*()> frame, std::function<CZQJobDoc*()> doc,
                           std::function<void()> endProgram) {
  commands.On(ZQCmd::BackupDb, [frame] { OnBackup(frame ? frame() : nullptr); });
  commands.On(ZQCmd::RestoreDb, [doc] { OnRestore(doc ? doc() : nullptr); });
  commands.On(ZQCmd::CompactDb, [doc, endProgram] {
    CZQDatabase* db = theApp.GetDatabase();
    if (!db) return;
    CZQJobDoc* open = doc ? doc() : nullptr;
    auto suspend = [open] {
      if (open) open->Shell().SuspendFormEdits(true);
    };
    auto resume = [open] {
      if (open) open->Shell().SuspendFormEdits(false);
    };
    // A failed compaction was shown and the program goes on; only a job
    // database that cannot be opened again ends it.
    if (!ZQCompactDatabase(*db, suspend, resume)) {
      theApp.MessageBoxId(229, ZQ_MB_OK | ZQ_MB_ICONERROR);
      if (endProgram) endProgram();
    }
  });
}
