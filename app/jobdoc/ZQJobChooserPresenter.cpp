/*
 * Offers the jobs of a job database with the versions of the selected job, and turns the selection
 * into a job and version pair. FillJobList has to run first: it marks the state of the database,
 * reads and sorts the jobs, selects one and fills its versions. A later selection goes through
 * SelectJob, which replaces the version list when the job differs. ChoiceStands belongs before
 * OnOK and reads both lists again, by the same two read methods, if the mark is outdated. An index
 * of -1 means no selection, and 0x8000 is the job number that goes with it.
 */
#include "app/jobdoc/ZQJobChooserPresenter.h"

#include <algorithm>

#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetJob.h"
#include "database/recordsets/SetJobVersion.h"
#include "database/recordsets/SetSYSProdBrand.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/maintenance/ZQSourceBrand.h"

namespace {
// The lambda takes an unsigned char because std::tolower is undefined for negative values, which
// bytes above 0x7F have where char is signed.
std::string ZQLowerText(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}
}  // namespace

CZQJobChooserPresenter::CZQJobChooserPresenter(CZQProfile& profile, CZQDatabase* db)
    : m_profile(profile), m_pDb(db) {}

// The open job and version set here take effect in VersionFilter, the product type in ReadJobs.
// The presenter keeps a reference to the profile, which must outlive it.
CZQJobChooserPresenter CZQJobChooserPresenter::ForCompare(CZQProfile& profile, int16_t openJobID,
                                                          int16_t openVersionNo, int openProductType,
                                                          const ZQCompareOptions& options) {
  CZQJobChooserPresenter p(profile);
  p.m_bCompare = true;
  p.m_nOpenJob = openJobID;
  p.m_nOpenVersion = openVersionNo;
  p.m_strPrimary = ZQFormat(ZQLoadString(3082).c_str(), openJobID, openVersionNo);
  p.m_strJobFilter = ZQFormat("ProductType = %i", openProductType);
  p.options = options;
  return p;
}

std::vector<CZQJobChooserPresenter::JobRow> CZQJobChooserPresenter::ReadJobs() const {
  std::vector<JobRow> rows;
  CSetJob jobs(m_pDb);
  // For a compare with product type 3 this gives "JobID > 0 AND ProductType = 3". As no number
  // below 1 is listed, 0x8000 (-32768) cannot match a row.
  jobs.m_strFilter = "JobID > 0" + (m_strJobFilter.empty() ? std::string() : " AND " + m_strJobFilter);
  jobs.m_strSort = "JobID";
  jobs.Open();
  CSetSYSProdBrand brands(m_pDb);
  const int16_t brand = theApp.GetBrand();
  for (; !jobs.IsEOF(); jobs.MoveNext()) {
    const uint8_t product = jobs.GetProduct();
    if (!theApp.IsProductTypeEnabled(product, ZQSourceJobBrand(*jobs.GetZQDatabase(), jobs.GetBrand()))) continue;
    const int16_t id = jobs.GetJobID();
    rows.push_back({id, ZQFormat("%i", id), jobs.GetDescription(), brands.GetTag(product, static_cast<uint8_t>(brand))});
  }
  return rows;
}

void CZQJobChooserPresenter::FillJobList() {
  const int last = m_profile.GetInt("Jobs", "LastSelected", 1);
  m_nSortColumn = m_profile.GetInt("Jobs", "LastSort", 0);
  // The mark is taken before the reading: a commit during the reading then makes it outdated, and
  // ChoiceStands looks again. Taken afterwards, it would hide that commit.
  m_shown = SZQShownMark::Now();
  m_jobs = ReadJobs();
  m_nJob = -1;
  for (size_t i = 0; i < m_jobs.size(); ++i)
    if (m_jobs[i].jobID == last) m_nJob = static_cast<int>(i);
  // The rows are still in JobID order here, so the fallback is the lowest job number listed,
  // whatever the sort column.
  if (m_nJob < 0 && !m_jobs.empty()) m_nJob = 0;
  SortByColumn(m_nSortColumn);
  m_nShownJob = static_cast<int16_t>(0x8000);
  FillVersionList();
}

void CZQJobChooserPresenter::SortByColumn(int column) {
  if (column < 0 || column > 2) column = 0;
  m_nSortColumn = column;
  // Sorting moves the rows, so the selection is kept by job number and its index looked up again
  // afterwards.
  const int16_t selected = m_nJob >= 0 ? m_jobs[static_cast<size_t>(m_nJob)].jobID : static_cast<int16_t>(0x8000);
  // Rows with equal text keep their former order: sorted by number and then by description, jobs
  // of the same description stay in number order.
  std::stable_sort(m_jobs.begin(), m_jobs.end(), [column](const JobRow& a, const JobRow& b) {
    if (column == 1) return ZQLowerText(a.description) < ZQLowerText(b.description);
    if (column == 2) return ZQLowerText(a.product) < ZQLowerText(b.product);
    return a.jobID < b.jobID;
  });
  m_nJob = -1;
  for (size_t i = 0; i < m_jobs.size(); ++i)
    if (m_jobs[i].jobID == selected) m_nJob = static_cast<int>(i);
}

// An index out of range becomes -1. The job number is compared, not the index, so selecting the
// same job again, even at a new place after a sort, keeps its version selection.
void CZQJobChooserPresenter::SelectJob(int index) {
  m_nJob = index >= 0 && index < static_cast<int>(m_jobs.size()) ? index : -1;
  const int16_t job = m_nJob >= 0 ? m_jobs[static_cast<size_t>(m_nJob)].jobID : static_cast<int16_t>(0x8000);
  if (job != m_nShownJob) FillVersionList();
}

std::string CZQJobChooserPresenter::VersionFilter() const {
  if (m_bCompare && m_nJob >= 0 && m_jobs[static_cast<size_t>(m_nJob)].jobID == m_nOpenJob)
    return ZQFormat(" AND VersionNo <> %i ", m_nOpenVersion);
  return std::string();
}

// The version filter looks at the selected job, not at `jobID`, so callers must pass the number of
// the selected job.
std::vector<CZQJobChooserPresenter::VersionEntry> CZQJobChooserPresenter::ReadVersions(int16_t jobID) const {
  std::vector<VersionEntry> entries;
  CSetJobVersion set(m_pDb);
  set.m_strFilter = ZQFormat("JobId = %d %s", jobID, VersionFilter().c_str());
  set.m_strSort = "VersionNo DESC";
  set.Open();
  for (; !set.IsEOF(); set.MoveNext()) {
    const CDaoDateTime& d = set.m_CreationDate;
    const bool ok = d.IsValid();
    // An invalid date shows -1 in each part: "  -1--1--1".
    const std::string date =
        ZQFormat("%4d-%02d-%02d", ok ? d.GetYear() : -1, ok ? d.GetMonth() : -1, ok ? d.GetDay() : -1);
    entries.push_back({set.m_VersionNo, ZQFormat("%3d - %s - %s - %s", set.m_VersionNo, date.c_str(),
                                                 set.m_ChangedBy.c_str(), set.m_Description.c_str())});
  }
  return entries;
}

void CZQJobChooserPresenter::FillVersionList() {
  m_versions.clear();
  m_nVersion = -1;
  m_nShownJob = static_cast<int16_t>(0x8000);
  if (m_nJob < 0) return;
  m_nShownJob = m_jobs[static_cast<size_t>(m_nJob)].jobID;
  m_versions = ReadVersions(m_nShownJob);
  // The versions are read in descending order, so the first entry is the newest.
  if (!m_versions.empty()) m_nVersion = 0;
}

bool CZQJobChooserPresenter::ChoiceStands() {
  // With nothing chosen there is nothing to compare; OnOK then returns an empty choice.
  if (m_nJob < 0 || m_nVersion < 0 || m_nVersion >= static_cast<int>(m_versions.size())) return true;
  // Only the application's job database has a mark; a source database of
  // an import is read as it is.
  if ((m_pDb && m_pDb != theApp.GetDatabase()) || m_shown.Unchanged()) return true;
  // Copies, not references: FillJobList below replaces both vectors, and the job number is still
  // needed after it.
  const JobRow job = m_jobs[static_cast<size_t>(m_nJob)];
  const VersionEntry version = m_versions[static_cast<size_t>(m_nVersion)];
  const std::vector<JobRow> jobs = ReadJobs();
  const std::vector<VersionEntry> versions = ReadVersions(job.jobID);
  const bool jobStands = std::any_of(jobs.begin(), jobs.end(), [&](const JobRow& r) {
    return r.jobID == job.jobID && r.number == job.number && r.description == job.description &&
           r.product == job.product;
  });
  const bool versionStands = std::any_of(versions.begin(), versions.end(), [&](const VersionEntry& v) {
    return v.versionNo == version.versionNo && v.text == version.text;
  });
  if (jobStands && versionStands) return true;
  CZQShownGate::Refusal(ZQFormat("Job %d, version %d", job.jobID, version.versionNo)).ReportError();
  // The lists as the job database holds them now, the chosen job selected
  // where it stands.
  FillJobList();
  // FillJobList has selected the job remembered in the profile. The chosen job takes its place if
  // it is still listed; otherwise that selection remains.
  for (size_t i = 0; i < m_jobs.size(); ++i)
    if (m_jobs[i].jobID == job.jobID) SelectJob(static_cast<int>(i));
  return false;
}

ZQJobChoice CZQJobChooserPresenter::OnOK(int sortColumn) {
  ZQJobChoice choice;
  // SelectVersion stores its index unchecked, so the upper bound is tested here before the access.
  if (m_nJob >= 0 && m_nVersion >= 0 && m_nVersion < static_cast<int>(m_versions.size())) {
    choice.jobID = m_jobs[static_cast<size_t>(m_nJob)].jobID;
    choice.versionNo = m_versions[static_cast<size_t>(m_nVersion)].versionNo;
    m_profile.WriteInt("Jobs", "LastSort", sortColumn);
  }
  return choice;
}

ZQCompareOptions CZQJobChooserPresenter::GetCompareOptions() const {
  auto yn = [](bool b) { return b ? "yes" : "no"; };
  theApp.Trace("CZQDlgCompareJob::GetCompareOptions SAME %s, CHANGED %s, ADDED %s, DELETED %s\n", yn(options.same),
               yn(options.changed), yn(options.added), yn(options.deleted));
  return options;
}
