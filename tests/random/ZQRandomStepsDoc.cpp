// The steps of the File and Job menus and of the database commands: open a
// job version, new version, new job from a template or a copy, delete a
// version, Edit Job, Validate, Build, Export and Import (job archive, job
// database, tags), Compact, Backup and Restore Database, Convert Job and
// Compare Job Versions.
#include <filesystem>

#include "app/model/ZQCompactCommand.h"
#include "app/model/ZQDbCommands.h"
#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQJobInfo.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/random/ZQRandomSteps.h"
#include "tests/random/ZQRandomUser.h"

namespace {

// Runs a document command as the menu does: the document is the target of
// the routing for the File and Job menus whichever pane has the focus.
void Menu(CZQRandomUser& u, int id, SZQStepOutcome& out, bool expectChange = false) {
  // What Route returns becomes the step's ran flag. A change is expected only when the command
  // ran, so a command that Route turns down never leaves expectChange set, whatever the caller
  // passed.
  out.ran = u.Route(id);
  out.expectChange = out.ran && expectChange;
}

// Shared by new-version, import and convert, so the three store the same two names, "by" and
// "comments". A name changed here changes in all of them.
void DrawVersionDialog(SZQStep& s) {
  s.Set("by", ZQDraw::Text(20));
  s.Set("comments", ZQDraw::Text(50));
}

}  // namespace

// Each entry holds two functions. The first makes all the random choices and stores them in the
// step under names; the second acts on the user and draws nothing itself, so a stored step can be
// run again with the same choices. A new random choice belongs in the first function.
void ZQAddDocSteps(std::vector<SZQStepKind>& kinds) {
  kinds.push_back({"open", 8,
                   [](SZQStep& s) {
                     s.Set("job", ZQDraw::Open());
                     s.Set("version", ZQDraw::Open());
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) { Menu(u, ZQCmd::OpenJob, out); }});
  kinds.push_back({"edit-job", 4, [](SZQStep& s) { s.Set("answers", ZQDraw::Answers()); },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     Menu(u, ZQCmd::EditJob, out);
                   }});
  // Unlike open and edit-job, this step passes true to Menu, so a run that goes through is marked
  // as expected to change something.
  kinds.push_back({"new-version", 4,
                   [](SZQStep& s) {
                     DrawVersionDialog(s);
                     s.Set("answers", ZQDraw::Answers());
                   },
                   [](CZQRandomUser& u, SZQStep&, SZQStepOutcome& out) { Menu(u, ZQCmd::NewVersion, out, true); }});
  kinds.push_back({"new-job", 3,
                   [](SZQStep& s) {
                     s.Set("copy", ZQDraw::Chance(30) ? "1" : "0");
                     s.Set("model", ZQDraw::Open());
                     s.Set("template", ZQDraw::Open());
                     s.Set("description", ZQDraw::Text(50));
                     s.Set("author", ZQDraw::Text(15));
                     s.Set("comments", ZQDraw::Text(50));
                     s.Set("answers", ZQDraw::Answers());
                   },
                   [](CZQRandomUser& u, SZQStep&, SZQStepOutcome& out) { Menu(u, ZQCmd::NewJob, out, true); }});
  kinds.push_back({"delete-version", 2, [](SZQStep& s) { s.Set("answers", ZQDraw::Answers()); },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     // The argument is evaluated before Menu routes the command, so the ID is that
                     // of the job about to lose a version, not of whatever is open afterwards.
                     // With job 5 open a change is expected if the command runs; with job 4 or
                     // lower the command is still routed but no change is expected.
                     Menu(u, ZQCmd::DeleteJobVersion, out, u.doc.GetOpenJobID() > 4);
                   }});
  kinds.push_back({"validate", 4, [](SZQStep& s) { s.Set("answers", ZQDraw::Answers()); },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     Menu(u, ZQCmd::ValidateJob, out);
                   }});
  kinds.push_back({"build", 3, [](SZQStep& s) { s.Set("answers", ZQDraw::Answers()); },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     Menu(u, ZQCmd::BuildJob, out);
                   }});
  kinds.push_back({"export", 4,
                   [](SZQStep& s) {
                     // The repeated names weight the choice: the job archive and the job database
                     // hold two of the six places each, xml and json one each.
                     s.Set("format", ZQDraw::OneOf({"zq7job", "zq7job", "mdb", "mdb", "xml", "json"}));
                     s.Set("answers", ZQDraw::Answers());
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     // The file name below is built from the open job and version, so without an
                     // open job the step ends before ran is set.
                     if (!u.doc.IsJobOpen()) return;
                     const std::string format = s.Get("format", "zq7job");
                     const std::string name = CZQJobInfo::FormatJobName(u.doc.GetOpenJobID(), u.doc.GetOpenVersionNo());
                     // The count of recorded files keeps names apart: with three files recorded,
                     // the next name ends in "-3". The count grows only when a file is recorded,
                     // so an xml or json export, which is not, can be followed by another export
                     // under the same name.
                     const std::string path = u.File(name + "-" + std::to_string(u.exported.size()) + "." + format);
                     // The filter number has to agree with the extension in path: zq7job gives 1,
                     // mdb 2, xml 3, and what remains, json, gives 5.
                     const int filter = format == "zq7job" ? 1 : format == "mdb" ? 2 : format == "xml" ? 3 : 5;
                     u.shell.file = ZQFileChoice{path, filter};
                     Menu(u, ZQCmd::ExportJob, out);
                     // The existence test keeps an export that wrote nothing out of the list, from
                     // which later steps choose their files. Only the two formats named here are
                     // recorded.
                     if (std::filesystem::exists(path) && (format == "zq7job" || format == "mdb"))
                       u.exported.push_back(path);
                   }});
  kinds.push_back({"import", 4,
                   [](SZQStep& s) {
                     s.Set("file", ZQDraw::Open());
                     s.Set("job", ZQDraw::Open());
                     s.Set("version", ZQDraw::Open());
                     DrawVersionDialog(s);
                     s.Set("answers", ZQDraw::Answers());
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     std::vector<std::string> files;
                     // The list is not narrowed by kind, so tag files and database backups can be
                     // picked for a job import too. A "backup-2.mdb" then goes in with filter 2, a
                     // "tags-0.csv" with filter 1.
                     for (const std::string& f : u.exported) files.push_back(std::filesystem::path(f).filename().string());
                     const int at = ZQPickEntry(s, "file", files);
                     // A negative index means no file was picked, for which files must not be
                     // indexed. The step ends with ran unset.
                     if (at < 0) return;
                     const std::string path = u.File(files[static_cast<size_t>(at)]);
                     u.shell.file = ZQFileChoice{path, path.ends_with(".mdb") ? 2 : 1};
                     Menu(u, ZQCmd::ImportJob, out, true);
                     // Taken from ran after Menu has set it, so a message is expected only of an
                     // import that was really started.
                     out.expectMessage = out.ran;
                   }});
  kinds.push_back({"export-tags", 2, [](SZQStep&) {},
                   [](CZQRandomUser& u, SZQStep&, SZQStepOutcome& out) {
                     if (!u.doc.IsJobOpen()) return;
                     const std::string path = u.File("tags-" + std::to_string(u.exported.size()) + ".csv");
                     u.shell.file = ZQFileChoice{path, 1};
                     Menu(u, ZQCmd::ExportTags, out);
                     if (std::filesystem::exists(path)) u.exported.push_back(path);
                   }});
  kinds.push_back({"import-tags", 2,
                   [](SZQStep& s) {
                     s.Set("file", ZQDraw::Open());
                     s.Set("answers", ZQDraw::Answers());
                     s.Set("go-on", ZQDraw::Chance(70) ? "1" : "0");
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     std::vector<std::string> files;
                     // Also takes in the files of the spreadsheet-tags step, which records its CSV
                     // in the same list.
                     for (const std::string& f : u.exported)
                       if (f.ends_with(".csv")) files.push_back(std::filesystem::path(f).filename().string());
                     const int at = ZQPickEntry(s, "file", files);
                     if (at < 0) return;
                     u.shell.file = ZQFileChoice{u.File(files[static_cast<size_t>(at)]), 1};
                     // Assigned on every run, for 0 as well as 1, so that the choice of an earlier
                     // step does not carry over.
                     u.shell.continueWarnings = s.Get("go-on") == "1";
                     Menu(u, ZQCmd::ImportTags, out);
                   }});
  kinds.push_back({"compact", 2, [](SZQStep&) {},
                   [](CZQRandomUser& u, SZQStep&, SZQStepOutcome& out) {
                     // As the window's handler: the form's edits suspended around it.
                     out.ran = true;
                     // The command is run directly rather than through Menu, which is why ran is
                     // set by hand above. Suspending and resuming the form's edits are handed over
                     // as two callbacks, and message 229 appears only when the compaction returns
                     // false.
                     ZQRunCommand([&u] {
                       if (!ZQCompactDatabase(u.copy.Db(), [&u] { u.shell.SuspendFormEdits(true); },
                                              [&u] { u.shell.SuspendFormEdits(false); }))
                         theApp.MessageBoxId(229, ZQ_MB_OK | ZQ_MB_ICONERROR);
                     });
                   }});
  kinds.push_back({"backup", 2, [](SZQStep& s) { s.Set("keep-latest", ZQDraw::Chance(30) ? "1" : "0"); },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     // The setting stands in the profile while the backup runs and is removed
                     // right after it, so later steps find no entry left by this one.
                     theApp.GetProfile().WriteInt("Misc", "KeepLatestVer", s.GetInt("keep-latest"));
                     // The "backup-" prefix is what the restore step searches for; the two must be
                     // changed together.
                     const std::string path = u.File("backup-" + std::to_string(u.exported.size()) + ".mdb");
                     out.ran = true;
                     // The path is captured by reference and its file looked for just below, so
                     // the command has to be finished when ZQRunCommand returns.
                     ZQRunCommand([&u, &path] { ZQBackupDatabase(u.copy.Db(), path); });
                     theApp.GetProfile().Remove("Misc", "KeepLatestVer");
                     if (std::filesystem::exists(path)) u.exported.push_back(path);
                   }});
  kinds.push_back({"restore", 1,
                   [](SZQStep& s) {
                     s.Set("file", ZQDraw::Open());
                     s.Set("answers", ZQDraw::Answers());
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     std::vector<std::string> files;
                     // The extension would not do as a test here, since exported job databases end
                     // in .mdb as well.
                     for (const std::string& f : u.exported)
                       if (std::filesystem::path(f).filename().string().starts_with("backup-"))
                         files.push_back(std::filesystem::path(f).filename().string());
                     const int at = ZQPickEntry(s, "file", files);
                     if (at < 0) return;
                     const std::string path = u.File(files[static_cast<size_t>(at)]);
                     // Set before the question is asked, so the step counts as run even when the
                     // answer is No.
                     out.ran = true;
                     // As the window's handler (question 198, the chooser, the restore,
                     // then the document on the job to select).
                     ZQRunCommand([&u, &path] {
                       // Any answer but Yes leaves before the form's edits are suspended, so
                       // nothing has to be resumed on this path.
                       if (theApp.MessageBoxId(198, ZQ_MB_YESNO | ZQ_MB_DEFBUTTON2) != ZQ_IDYES) return;
                       u.shell.SuspendFormEdits(true);
                       // Only the message depends on success. Choosing a job, refreshing and
                       // resuming the edits follow a failed restore too.
                       if (u.copy.Db().Restore(path)) theApp.MessageBoxId(199, ZQ_MB_OK | ZQ_MB_ICONINFORMATION);
                       CZQJobInfo chosen(ZQ_NO_JOB, ZQ_NO_VERSION);
                       // When no version is selected the active job is not set anew, but the
                       // document is still refreshed below.
                       if (chosen.SelectVersion(ZQ_NO_JOB, ZQ_NO_VERSION))
                         u.doc.SetActiveJob(chosen.GetJobID(), chosen.GetVersionNo());
                       u.doc.RefreshAll();
                       u.shell.SuspendFormEdits(false);
                     });
                   }});
  kinds.push_back({"convert", 6,
                   [](SZQStep& s) {
                     s.Set("to", ZQDraw::Open());
                     // Most users who convert have a job of an earlier release
                     // to convert: brought in first when none is open.
                     if (ZQDraw::Chance(80)) {
                       // Left out when the chance fails, so the run function's test for "1" also
                       // covers a step without this value. The older job's own values are drawn
                       // into the same step, where ZQRunOlderJob gets them.
                       s.Set("older", "1");
                       ZQDrawOlderJob(s);
                     }
                     DrawVersionDialog(s);
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     // Convert Job is offered for a job of the oldest product only.
                     if (s.Get("older") == "1" && !(u.doc.IsJobOpen() && u.doc.IsProduct0Menu())) {
                       // The older job is brought in under an outcome of its own, which is then
                       // dropped, so that out reports on Convert Job alone.
                       SZQStepOutcome in;
                       ZQRunOlderJob(u, s, in);
                     }
                     // Routed whether or not an older job was brought in; ran then tells whether
                     // the command was taken.
                     Menu(u, ZQCmd::ConvertJob, out, true);
                   }});
  kinds.push_back({"compare", 2,
                   [](SZQStep& s) {
                     s.Set("job", ZQDraw::Open());
                     s.Set("version", ZQDraw::Open());
                     s.Set("same", ZQDraw::Chance(50) ? "1" : "0");
                     s.Set("answers", ZQDraw::Answers());
                   },
                   [](CZQRandomUser& u, SZQStep&, SZQStepOutcome& out) { Menu(u, ZQCmd::CompareJobs, out); }});
  // As with compare, Menu is called without its last argument, so expectChange stays false even
  // when the command runs.
  kinds.push_back({"build-old", 1,
                   [](SZQStep& s) {
                     s.Set("major", ZQDraw::Number(1, 3));
                     s.Set("minor", ZQDraw::Number(0, 20));
                     s.Set("french", ZQDraw::Chance(20) ? "1" : "0");
                     s.Set("answers", ZQDraw::Answers());
                   },
                   [](CZQRandomUser& u, SZQStep&, SZQStepOutcome& out) { Menu(u, ZQCmd::BuildOldVersions, out); }});
}
