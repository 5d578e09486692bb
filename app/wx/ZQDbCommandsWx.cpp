/*
 * Registers the backup, restore and compact commands. Their handlers do nothing without a
 * database, and they fetch the window and document when the command runs, so either may change
 * after registration. Backup and restore ask for a path and stop if none is chosen; compaction
 * brackets its work with callbacks that suspend and resume form edits.
 */
#include "app/wx/ZQDbCommandsWx.h"

#include "platform/ui/wx/ZQWxPch.h"

#include <ctime>

#include "app/model/ZQCompactCommand.h"
#include "app/model/ZQDbCommands.h"
#include "app/jobdoc/ZQJobDoc.h"
#include "app/jobdoc/ZQDbMaintCommands.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/ZQCmdRouter.h"
#include "platform/ui/wx/ZQChoosers.h"

namespace {

void OnBackup(wxWindow* frame, CZQJobDoc* doc) {
  CZQDatabase* db = theApp.GetDatabase();
  if (!db) return;
  const auto path =
      ZQChooseFile(frame, {ZQChooserRequest::SaveFile, ZQLoadString(147),
                           theApp.GetProfile().GetString("Folders", "BackupPath"), ZQBackupFileName(std::time(nullptr)),
                           ZQLoadString(131), "mdb"});
  if (!path) return;
  ZQBackupDatabase(*db, doc, *path);
}

void OnRestore(CZQJobDoc* doc) {
  CZQDatabase* db = theApp.GetDatabase();
  if (!db) return;
  // The question comes before the file chooser and defaults to No, so pressing Enter by reflex
  // does not start a restore.
  if (theApp.MessageBoxId(198, ZQ_MB_YESNO | ZQ_MB_DEFBUTTON2) != ZQ_IDYES) return;
  const auto path = ZQChooseFile(nullptr, {ZQChooserRequest::OpenFile, ZQLoadString(179),
                                           theApp.GetProfile().GetString("Folders", "BackupPath"), "",
                                           ZQLoadString(131), std::string()});
  if (!path) return;
  ZQRestoreDatabase(*db, doc, *path);
}

}  // namespace

void ZQAddDatabaseCommands(CZQCmdMap& commands, std::function<wxWindow*()> frame, std::function<CZQJobDoc*()> doc,
                           std::function<void()> endProgram) {
  commands.On(ZQCmd::BackupDb, [frame, doc] { OnBackup(frame ? frame() : nullptr, doc ? doc() : nullptr); });
  commands.On(ZQCmd::RestoreDb, [doc] { OnRestore(doc ? doc() : nullptr); });
  commands.On(ZQCmd::CompactDb, [doc, endProgram] {
    CZQDatabase* db = theApp.GetDatabase();
    if (!db) return;
    CZQJobDoc* open = doc ? doc() : nullptr;
    // Both callbacks hold the document fetched above, so edits resume on the same document on
    // which they were suspended. Without a document they do nothing.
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
