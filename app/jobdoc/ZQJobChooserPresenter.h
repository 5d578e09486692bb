// The job chooser without its window: "Select Job and Version" (133) for Open
// Job and Import Job, and "Select Job to Compare" (223) with the compare
// options. The job list, the version list of the selected job and the result.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobDocShell.h"
#include "database/recordsets/ZQShownGate.h"

class CZQDatabase;
class CZQProfile;

namespace ZQChooserId {
enum : int {
  JobVersionDialog = 133,
  CompareDialog = 223,
  AdvancedDialog = 1554,
  VersionList = 1007,
  PrimaryLine = 1370,
  JobList = 1405,
  ShowIdentical = 1366,
  Modified = 1367,
  OnlySecondary = 1368,
  OnlyPrimary = 1369,
  Advanced = 1375,
};
}

class CZQJobChooserPresenter {
public:
  struct JobRow {
    int16_t jobID;
    std::string number, description, product;
  };
  struct VersionEntry {
    int16_t versionNo;
    std::string text;
  };

  // The plain chooser on `db` (none: the application's database).
  CZQJobChooserPresenter(CZQProfile& profile, CZQDatabase* db = nullptr);
  // The compare chooser: jobs of the open job's product type only, never the
  // open version itself.
  static CZQJobChooserPresenter ForCompare(CZQProfile& profile, int16_t openJobID, int16_t openVersionNo,
                                           int openProductType, const ZQCompareOptions& options);

  // Lists the jobs, selects the last selected one and lists its versions.
  void FillJobList();
  const std::vector<JobRow>& Jobs() const { return m_jobs; }
  int GetJobSelection() const { return m_nJob; }
  // A selection change of the job list (-1: none); refills the versions when
  // another job is selected.
  void SelectJob(int index);
  const std::vector<VersionEntry>& Versions() const { return m_versions; }
  int GetVersionSelection() const { return m_nVersion; }
  void SelectVersion(int index) { m_nVersion = index; }
  // The sort column of the job list, from the profile (Jobs/LastSort).
  int GetSortColumn() const { return m_nSortColumn; }
  // Sorts the job list ascending by a column (0 the number, 1 the
  // description, 2 the product); the selected job stays selected.
  void SortByColumn(int column);

  // OK: the chosen job and version (0x8000 each when none is selected); the
  // sort column is written to the profile when a job was chosen.
  ZQJobChoice OnOK(int sortColumn);
  // Before OK: whether the chosen job and version stand as the lists show
  // them. When another program has committed to the job database since the
  // lists were filled, the chosen job's row and version are read again; when
  // they no longer read as listed (deleted, or changed), the user is told
  // (ZQERR_CHANGED_ELSEWHERE), the lists are filled again with the chosen
  // job still selected where it stands, and the dialog stays open.
  bool ChoiceStands();

  // ---- the compare form ----
  bool IsCompare() const { return m_bCompare; }
  const std::string& GetPrimaryLine() const { return m_strPrimary; }
  ZQCompareOptions options;
  // The trace line of the options.
  ZQCompareOptions GetCompareOptions() const;

private:
  void FillVersionList();
  // The job list's rows and a job's version entries as the job database holds them now.
  std::vector<JobRow> ReadJobs() const;
  std::vector<VersionEntry> ReadVersions(int16_t jobID) const;
  std::string VersionFilter() const;

  CZQProfile& m_profile;
  CZQDatabase* m_pDb;
  std::string m_strJobFilter;
  bool m_bCompare = false;
  int16_t m_nOpenJob = static_cast<int16_t>(0x8000);
  int16_t m_nOpenVersion = static_cast<int16_t>(0x8000);
  std::string m_strPrimary;
  std::vector<JobRow> m_jobs;
  int m_nJob = -1;
  int16_t m_nShownJob = static_cast<int16_t>(0x8000);
  std::vector<VersionEntry> m_versions;
  int m_nVersion = -1;
  int m_nSortColumn = 0;
  SZQShownMark m_shown;  // the job database when the lists were filled
};
