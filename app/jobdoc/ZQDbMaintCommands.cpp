/*
 * Keeps the document's window on a version that exists while the database beneath it is purged or
 * replaced. Backup hands the window hook to the plain ZQBackupDatabase, which moves the document
 * off a doomed version and reports or undoes the move. Restore suspends form edits, replaces the
 * jobs, picks the version to show and refreshes, in that order.
 */
#include "app/jobdoc/ZQDbMaintCommands.h"

#include "app/jobdoc/ZQJobDoc.h"
#include "app/model/ZQDbCommands.h"
#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQJobInfo.h"
#include "platform/dao/DaoVariant.h"

namespace {

// The document around the purge of Backup: a purge keeps only the latest
// version of each job, so a window on an older one moves to its job's latest
// before the purge, and back when the purge failed.
class CBackupWindow : public IZQBackupWindow {
public:
  CBackupWindow(CZQDatabase& db, CZQJobDoc& doc) : m_db(db), m_doc(doc) {}

  void BeforePurge() override {
    if (!m_doc.IsJobOpen()) return;
    m_job = m_doc.GetOpenJobID();
    m_version = m_doc.GetOpenVersionNo();
    const CDaoVariant latest = m_db.GetDaoDatabase().GetValue(
        "SELECT MAX([VersionNo]) FROM [JobVersions] WHERE [JobID] = ?1", {CDaoVariant(m_job)});
    if (latest.IsNull() || latest.AsInt() == m_version) return;
    m_latest = static_cast<int16_t>(latest.AsInt());
    m_doc.SetActiveJob(m_job, m_latest);
    // The position is read back rather than assumed: if the document did not arrive at the latest
    // version, AfterPurge neither moves it back nor adds text.
    m_moved = m_doc.GetOpenJobID() == m_job && m_doc.GetOpenVersionNo() == m_latest;
  }

  std::string AfterPurge(bool purged) override {
    if (!m_moved) return {};
    if (!purged) {
      // The version the window showed is still there.
      m_doc.SetActiveJob(m_job, m_version);
      return {};
    }
    return ZQFormat("\n\nJob %i, Version %i, which the window showed, is no longer in the current database: the "
                    "window shows Job %i, Version %i.",
                    m_job, m_version, m_job, m_latest);
  }

private:
  CZQDatabase& m_db;
  CZQJobDoc& m_doc;
  int16_t m_job = 0, m_version = 0, m_latest = 0;
  bool m_moved = false;
};

}  // namespace

bool ZQBackupDatabase(CZQDatabase& db, CZQJobDoc* doc, const std::string& path) {
  if (!doc) return ZQBackupDatabase(db, path);
  CBackupWindow window(db, *doc);
  return ZQBackupDatabase(db, path, &window);
}

bool ZQRestoreDatabase(CZQDatabase& db, CZQJobDoc* doc, const std::string& path) {
  if (doc) doc->Shell().SuspendFormEdits(true);
  const bool restored = db.Restore(path);
  if (restored) theApp.MessageBoxId(199, ZQ_MB_OK | ZQ_MB_ICONINFORMATION);
  if (doc) {
    const int16_t job = doc->GetOpenJobID(), version = doc->GetOpenVersionNo();
    CZQJobInfo chosen(ZQ_NO_JOB, ZQ_NO_VERSION);
    // After a restore this is false at once, since the same numbers may now belong to another job.
    // Otherwise the selected row must carry both numbers asked for, so a selection that landed
    // elsewhere does not count.
    const bool stays = !restored && doc->IsJobOpen() && chosen.SelectVersion(job, version) &&
                       chosen.GetJobID() == job && chosen.GetVersionNo() == version;
    if (!stays && chosen.SelectVersion(ZQ_NO_JOB, ZQ_NO_VERSION))
      doc->SetActiveJob(chosen.GetJobID(), chosen.GetVersionNo());
    doc->RefreshAll();
    // Edits are resumed last, so that they stay suspended through the job switch and the refresh.
    doc->Shell().SuspendFormEdits(false);
  }
  return restored;
}
