// Every job version the job database ships with (the template job, the
// scratch job and the sample jobs, which are the templates of new jobs)
// loads into its job details form with no field out of its range.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/ZQStrings.h"
#include "database/recordsets/SetOptions.h"
#include "jobmodel/ZQNodeParts.h"
#include "platform/dao/DaoRecordset.h"
#include "tests/views/ZQFormTestEnv.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwJobDetailsBase.h"

TEST(JobDetailsShippedTest, EveryShippedVersionHoldsNumbersWithinTheFormsRanges) {
  CZQFormTestEnv env;
  struct SVersion {
    int16_t job, version;
    int product;
  };
  std::vector<SVersion> versions;
  {
    CDaoRecordset set(&env.db);
    set.Open(AFX_DAO_USE_DEFAULT_TYPE,
             "SELECT v.JobID, v.VersionNo, j.ProductType FROM JobVersions AS v JOIN Jobs AS j ON j.JobID = v.JobID "
             "ORDER BY v.JobID, v.VersionNo");
    for (; !set.IsEOF(); set.MoveNext())
      versions.push_back({static_cast<int16_t>(set.GetFieldValue(0).AsInt()),
                          static_cast<int16_t>(set.GetFieldValue(1).AsInt()),
                          static_cast<int>(set.GetFieldValue(2).AsInt())});
  }
  ASSERT_GE(versions.size(), 7u);
  int loaded = 0;
  for (const SVersion& v : versions) {
    SCOPED_TRACE(ZQFormat("job %d, version %d", v.job, v.version));
    env.doc.Open(v.job, v.version);
    CZQNodeJobDetails plain(false);
    CZQNode640JobDetails family(false);
    CZQNodeBase& node = v.product == 0 ? static_cast<CZQNodeBase&>(plain) : family;
    std::unique_ptr<CZQVwBase> view = ZQFindNodeView(node)->make(node);
    view->CreateOffScreen(&node);
    auto& form = static_cast<CZQVwJobDetailsBase&>(*view);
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
