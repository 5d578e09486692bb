// Every job version the job database ships with (the template job, the
// scratch job and the sample jobs, which are the templates of new jobs)
// loads into its job details form with no field out of its range.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ZQStrings.h"
#include "database/recordsets/SetOptions.h"
#include "jobmodel/ZQNodeParts.h"
#include "platform/dao/DaoRecordset.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "tests/views/ZQFormTestEnv.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVw640JobDetails.h"
#include "views/ZQVwDialer.h"
#include "views/ZQVwJobDetails.h"
#include "views/ZQVwJobDetailsBase.h"

namespace {

// A job version the database ships with, and its job's product type.
struct SVersion {
  int16_t job, version;
  int product;
};

// The shipped versions (`where`: a condition on the version `v`), in key
// order.
std::vector<SVersion> ShippedVersions(CZQDatabase& db, const std::string& where) {
  std::vector<SVersion> versions;
  CDaoRecordset set(&db);
  set.Open(AFX_DAO_USE_DEFAULT_TYPE,
           "SELECT v.JobID, v.VersionNo, j.ProductType FROM JobVersions AS v JOIN Jobs AS j ON j.JobID = v.JobID " +
               where + "ORDER BY v.JobID, v.VersionNo");
  for (; !set.IsEOF(); set.MoveNext())
    versions.push_back({static_cast<int16_t>(set.GetFieldValue(0).AsInt()),
                        static_cast<int16_t>(set.GetFieldValue(1).AsInt()),
                        static_cast<int>(set.GetFieldValue(2).AsInt())});
  return versions;
}

// The job details form of the product's family, made off screen for the
// open version as the tree shows it.
class CDetailsForm {
public:
  explicit CDetailsForm(int product)
      : m_node(product == 0 ? static_cast<CZQNodeBase&>(m_plain) : m_family), m_view(ZQFindNodeView(m_node)->make(m_node)) {
    m_view->CreateOffScreen(&m_node);
  }
  CZQVwJobDetailsBase& operator*() { return static_cast<CZQVwJobDetailsBase&>(*m_view); }

private:
  CZQNodeJobDetails m_plain{false};
  CZQNode640JobDetails m_family{false};
  CZQNodeBase& m_node;
  std::unique_ptr<CZQVwBase> m_view;
};

}  // namespace

TEST(JobDetailsShippedTest, EveryShippedVersionHoldsNumbersWithinTheFormsRanges) {
  CZQFormTestEnv env;
  const std::vector<SVersion> versions = ShippedVersions(env.db, "");
  ASSERT_GE(versions.size(), 7u);
  int loaded = 0;
  for (const SVersion& v : versions) {
    SCOPED_TRACE(ZQFormat("job %d, version %d", v.job, v.version));
    env.doc.Open(v.job, v.version);
    CDetailsForm made(v.product);
    CZQVwJobDetailsBase& form = *made;
    EXPECT_EQ(form.GetControlFlags(), std::vector<std::string>());
    // The agency list fills only with a whole load.
    if (!form.GetListEntries(CZQVwJobDetailsBase::IDC_AGENCY).empty()) ++loaded;
    // The scratch job has no CPU row for the form to show; its Auto Resound
    // counts all the same, as every job of these products keeps one.
    if (v.product >= 1 && v.product <= 6) {
      EXPECT_TRUE(CSetOptions::IsResoundLegal(static_cast<int>(env.Value(ZQFormat(
          "SELECT AutoSuiteResoundTm FROM Options WHERE JobID = %d AND VersionNo = %d", v.job, v.version)))));
    }
  }
  // The template job and the sample jobs 1 to 4 came into their forms.
  EXPECT_EQ(loaded, static_cast<int>(versions.size()) - 1);
}

namespace {

// Every row of a table of one version, as text.
std::vector<std::vector<std::string>> VersionRows(CZQDatabase& db, const std::string& table, int16_t job,
                                                  int16_t version) {
  std::vector<std::vector<std::string>> rows;
  CDaoRecordset set(&db);
  set.Open(AFX_DAO_USE_DEFAULT_TYPE,
           ZQFormat("SELECT * FROM [%s] WHERE JobID = %d AND VersionNo = %d ORDER BY rowid", table.c_str(), job,
                    version));
  for (; !set.IsEOF(); set.MoveNext()) {
    std::vector<std::string> row;
    for (int i = 0; i < set.GetFieldCount(); ++i) row.push_back(set.GetFieldValue(i).AsText());
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

// What a shipped version holds is what its forms can hold: the job details
// form, stored unchanged from each of its fields, leaves every row of the
// version and of every other version as it was (a second-stage relay
// without two-stage operation would be cleared, a holiday-trouble date of no
// valid year would become today's, a night held in one row would be split),
// each list of the dialer shows the code the row holds (a report format
// outside the list shows no choice), a dialer with the cellular test
// dials its second line by tone, as its form stores it, and the dialer form
// stored unchanged leaves its row as it was.
TEST(JobDetailsShippedTest, EveryShippedVersionIsStoredUnchangedByItsForms) {
  CZQFormTestEnv env;
  const std::vector<SVersion> versions = ShippedVersions(env.db, "WHERE v.Type <> 2 ");
  ASSERT_GE(versions.size(), 6u);
  int dialers = 0;
  for (const SVersion& v : versions) {
    SCOPED_TRACE(ZQFormat("job %d, version %d", v.job, v.version));
    env.doc.Open(v.job, v.version);
    env.prompt.Clear();
    const auto options = VersionRows(env.db, "Options", v.job, v.version);
    const auto intervals = VersionRows(env.db, "Intervals", v.job, v.version);
    const CZQVersionSnapshot before(env.fx.Path(), v.job, v.version);
    const CZQVersionSnapshot others(env.fx.Path(), v.job, v.version, true);
    {
      CDetailsForm made(v.product);
      CZQVwJobDetailsBase& form = *made;
      // A box of the options stores every option; the holiday-trouble box
      // stores the date too, where the version holds one.
      EXPECT_TRUE(form.EditDone(v.product == 0 ? unsigned(CZQVwJobDetails::IDC_FIREDRILL)
                                               : unsigned(CZQVw640JobDetails::IDC_FIREDRILL)));
      if (env.Value(ZQFormat("SELECT COUNT(*) FROM Intervals WHERE JobID = %d AND VersionNo = %d AND Type = 0", v.job,
                             v.version)) > 0) {
        EXPECT_TRUE(form.EditDone(CZQVwJobDetailsBase::IDC_TROUBLE));
      }
      // Every field of the schedule left as it shows: the day times (one
      // row of the night in the sample jobs), the weekend and the trouble
      // date write nothing.
      for (int id : CZQVwJobDetailsBase::kAfterHoursControls) {
        if (id == CZQVwJobDetailsBase::IDC_HOLIDAYS || id == CZQVwJobDetailsBase::IDC_MODIFY) continue;
        EXPECT_TRUE(form.EditDone(static_cast<unsigned>(id))) << id;
      }
      EXPECT_EQ(env.Shown(), std::vector<int>());
    }
    EXPECT_EQ(VersionRows(env.db, "Options", v.job, v.version), options);
    EXPECT_EQ(VersionRows(env.db, "Intervals", v.job, v.version), intervals);
    EXPECT_EQ(before.Diff(CZQVersionSnapshot(env.fx.Path(), v.job, v.version)), std::vector<std::string>());
    EXPECT_EQ(others.Diff(CZQVersionSnapshot(env.fx.Path(), v.job, v.version, true)), std::vector<std::string>());

    const auto dialer = VersionRows(env.db, "DialerConfig", v.job, v.version);
    if (dialer.empty()) continue;
    ++dialers;
    CZQNodeDialer node(false);
    std::unique_ptr<CZQVwBase> view = ZQFindNodeView(node)->make(node);
    view->CreateOffScreen(&node);
    auto& form = static_cast<CZQVwDialer&>(*view);
    struct SList {
      int control;
      const char* column;
    } lists[] = {{CZQVwDialer::IDC_FORMAT1, "ReportFormat1"}, {CZQVwDialer::IDC_FORMAT2, "ReportFormat2"},
                 {CZQVwDialer::IDC_ALARM, "AlarmReport"},     {CZQVwDialer::IDC_SUPERVISORY, "SupvReport"},
                 {CZQVwDialer::IDC_TROUBLE, "TrblReport"},    {CZQVwDialer::IDC_MODE, "Mode"}};
    for (const SList& list : lists) {
      const long long stored = env.Value(ZQFormat("SELECT [%s] FROM DialerConfig WHERE JobID = %d AND VersionNo = %d",
                                                  list.column, v.job, v.version));
      ASSERT_GE(form.GetSelectedIndex(list.control), 0) << list.column << " " << stored;
      EXPECT_EQ(form.GetSelectedCode(list.control), stored) << list.column;
    }
    // The second line of a dialer with the cellular test is tone dialling.
    if (form.GetCheck(CZQVwDialer::IDC_CELLTEST)) {
      EXPECT_EQ(env.Value(ZQFormat("SELECT Tone2 FROM DialerConfig WHERE JobID = %d AND VersionNo = %d", v.job,
                                   v.version)),
                1);
    }
    // The form stored unchanged, and closed, leaves the row as it was (the
    // test day of a dialer without the cellular test stays 0; an unused
    // empty account 2 is kept).
    EXPECT_TRUE(form.EditDone(CZQVwDialer::IDC_ENABLE));
    EXPECT_TRUE(form.EditDone(CZQVwDialer::IDC_ACCOUNT2));
    EXPECT_TRUE(form.CanClose());
    EXPECT_EQ(VersionRows(env.db, "DialerConfig", v.job, v.version), dialer);
  }
  // Two sample versions, and the copies of them kept as New Job's templates.
  EXPECT_EQ(dialers, 4);
}
