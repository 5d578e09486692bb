// Job information: selection of a job version by keys, by GUIDs and by
// description, the version status, the limits of the selected job and the
// open-job context.
#include <gtest/gtest.h>

#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQJobInfo.h"
#include "database/recordsets/ZQVersionLimits.h"
#include "products/ZQProductLimits.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/support/ZQExpectAsserts.h"

namespace {

// The code of the CZQError `work` throws; 0 when it throws none.
template <class Work>
int ErrorOf(Work&& work) {
  try {
    work();
  } catch (const CZQError& e) {
    return e.GetCode();
  }
  return 0;
}


// Adds job `job` with the given versions (in this order), each with an
// options row of system type `systemType`.
void AddJob(CZQDatabase& db, int job, int product, std::initializer_list<int> versions,
            const std::string& description = "job", int systemType = 0) {
  db.Execute("INSERT INTO [Jobs] ([JobID], [Description], [Brand], [ProductType]) VALUES (?1, ?2, 0, ?3)",
             {CDaoVariant(job), CDaoVariant(description), CDaoVariant(product)});
  for (int version : versions) {
    const CDaoParams keys{CDaoVariant(job), CDaoVariant(version)};
    db.Execute("INSERT INTO [JobVersions] ([JobID], [VersionNo], [Description]) VALUES (?1, ?2, 'v' || ?2)", keys);
    db.Execute("INSERT INTO [Options] ([JobID], [VersionNo], [SystemType]) VALUES (?1, ?2, ?3)",
               {CDaoVariant(job), CDaoVariant(version), CDaoVariant(systemType)});
  }
}

void SetVersionGUID(CZQDatabase& db, int job, int version, const CZQGUID& guid) {
  db.Execute("UPDATE [JobVersions] SET [VersionGUID] = ?3 WHERE [JobID] = ?1 AND [VersionNo] = ?2",
             {CDaoVariant(job), CDaoVariant(version), CDaoVariant(guid.Format())});
}

TEST(ZQJobInfo, SelectsAVersionAndItsRows) {
  CZQDbTestCopy copy;
  AddJob(copy.Db(), 20, 5, {3, 1, 2}, "twenty", 3);
  CZQJobInfo info(20, ZQ_NO_VERSION);
  ASSERT_TRUE(info.IsValid());
  EXPECT_EQ(info.GetJobID(), 20);
  EXPECT_EQ(info.GetVersionNo(), 3);  // the highest, whatever the order of creation
  EXPECT_EQ(info.GetProduct(), 5);
  EXPECT_EQ(info.GetSystemType(), 3);
  EXPECT_EQ(info.m_setProduct.m_Tag, "ZQ-6400-KR");
  EXPECT_TRUE(info.SupportsStatusCorrs());
  EXPECT_EQ(info.m_setVersion.m_Description, "v3");

  EXPECT_TRUE(info.SelectVersion(20, 2));
  EXPECT_EQ(info.GetVersionNo(), 2);
  EXPECT_EQ(info.m_setOptions.m_VersionNo, 2);

  EXPECT_FALSE(info.SelectVersion(20, 4));
  EXPECT_EQ(info.GetJobID(), ZQ_NO_JOB);
  EXPECT_EQ(info.GetVersionNo(), ZQ_NO_VERSION);
  EXPECT_EQ(info.GetProduct(), 0xFF);
  EXPECT_EQ(info.GetSystemType(), 0xFF);
  EXPECT_FALSE(info.SupportsStatusCorrs());
  EXPECT_FALSE(CZQJobInfo(21, ZQ_NO_VERSION).IsValid());
}

// Without keys the last job above 0 of an enabled product type is chosen;
// job 0 never is.
TEST(ZQJobInfo, DefaultSelection) {
  CZQDbTestCopy copy;
  copy.Db().Execute("DELETE FROM [Jobs]");
  AddJob(copy.Db(), 0, 5, {0});
  AddJob(copy.Db(), -1, 5, {1});
  EXPECT_FALSE(CZQJobInfo().IsValid());

  AddJob(copy.Db(), 3, 2, {1, 2});
  AddJob(copy.Db(), 9, 0xFF, {1});  // a product type the program does not know
  CZQJobInfo info;
  ASSERT_TRUE(info.IsValid());
  EXPECT_EQ(info.GetJobID(), 3);
  EXPECT_EQ(info.GetVersionNo(), 2);
  EXPECT_FALSE(CZQJobInfo(9, ZQ_NO_VERSION).IsValid());
}

// After a selection the search without keys stays within the selected job.
TEST(ZQJobInfo, KeylessSelectionStaysWithinTheSelectedJob) {
  CZQDbTestCopy copy;
  AddJob(copy.Db(), 7, 5, {1, 2});
  AddJob(copy.Db(), 8, 5, {1});
  CZQJobInfo info(7, 1);
  ASSERT_TRUE(info.SelectVersion(ZQ_NO_JOB, ZQ_NO_VERSION));
  EXPECT_EQ(info.GetJobID(), 7);
  EXPECT_EQ(info.GetVersionNo(), 2);
  copy.Db().Execute("DELETE FROM [Jobs] WHERE [JobID] = 7");
  EXPECT_FALSE(info.SelectVersion(ZQ_NO_JOB, ZQ_NO_VERSION));
}

TEST(ZQJobInfo, ReselectShowsChangesMadeElsewhere) {
  CZQDbTestCopy copy;
  AddJob(copy.Db(), 20, 5, {1}, "twenty", 0);
  CZQJobInfo info(20, 1);
  copy.Db().Execute("UPDATE [Options] SET [SystemType] = 3 WHERE [JobID] = 20");
  copy.Db().Execute("UPDATE [JobVersions] SET [Description] = 'renamed' WHERE [JobID] = 20");
  info.Reselect();
  ASSERT_TRUE(info.IsValid());
  EXPECT_EQ(info.GetSystemType(), 3);
  EXPECT_EQ(info.m_setVersion.m_Description, "renamed");
}

// A refresh selects the same job version again, also when the selection was
// made without keys; a version gone meanwhile leaves nothing selected.
TEST(ZQJobInfo, ReselectKeepsTheSelectedVersion) {
  CZQDbTestCopy copy;
  CZQJobInfo info;  // the last job: sample job 4, whose version 1 shares its number with the template job's
  ASSERT_TRUE(info.IsValid());
  ASSERT_EQ(info.GetJobID(), 4);
  ASSERT_EQ(info.GetVersionNo(), 1);
  info.Reselect();
  ASSERT_TRUE(info.IsValid());
  EXPECT_EQ(info.GetJobID(), 4);
  EXPECT_EQ(info.GetVersionNo(), 1);

  ASSERT_TRUE(info.SelectVersion(3, 1));
  info.Reselect();
  EXPECT_EQ(info.GetJobID(), 3);
  EXPECT_EQ(info.GetVersionNo(), 1);

  copy.Db().Execute("DELETE FROM [Jobs] WHERE [JobID] = 3");
  info.Reselect();
  EXPECT_FALSE(info.IsValid());
  EXPECT_EQ(info.GetJobID(), ZQ_NO_JOB);
}

// A version without [Options] row exists and is selected (it can be copied),
// but it has no system type: its options are never read from another
// version's row, and asking a limit of it is an internal error, answered the
// same way by the job information and by the record sets' lookup.
TEST(ZQJobInfo, AVersionWithoutOptionsRowHasNoSystemType) {
  CZQDbTestCopy copy;
  AddJob(copy.Db(), 20, 0, {1}, "seven", 1);
  copy.Db().Execute("UPDATE [Options] SET [DevParamType] = 2, [DriftComp] = 1 WHERE [JobID] = 20");
  copy.Db().Execute("INSERT INTO [JobVersions] ([JobID], [VersionNo]) VALUES (20, 2)");

  CZQJobInfo info(20, 1);
  CZQJobInfoContext context(info);
  ASSERT_TRUE(info.HasOptions());
  EXPECT_EQ(info.GetSystemType(), 1);
  EXPECT_EQ(context.GetDevParamType(), 2);
  EXPECT_TRUE(context.GetDriftComp());
  const int asserts = theApp.GetAssertCount();
  EXPECT_EQ(info.GetLimit(ZQLimit::MAX_LOOPS), 32);
  EXPECT_EQ(theApp.GetAssertCount(), asserts);

  for (int16_t version : {int16_t{2}, ZQ_NO_VERSION}) {
    SCOPED_TRACE(version);
    ASSERT_TRUE(info.SelectVersion(20, version));
    EXPECT_EQ(info.GetVersionNo(), 2);
    EXPECT_FALSE(info.HasOptions());
    EXPECT_EQ(info.GetSystemType(), 0xFF);
    EXPECT_EQ(context.GetDevParamType(), 0);
    EXPECT_FALSE(context.GetDriftComp());
    // Its limits cannot be told: refused, naming the missing options.
    EXPECT_EQ(ErrorOf([&] { info.GetLimit(ZQLimit::MAX_LOOPS); }), ZQERR_NO_JOB_RECORDS);
    EXPECT_EQ(ErrorOf([&] { ZQGetVersionLimit(&copy.Db(), 20, version, ZQLimit::MAX_LOOPS); }), ZQERR_NO_JOB_RECORDS);
  }
  EXPECT_EQ(CZQJobInfo(20, 2).GetSystemType(), 0xFF);

  // The version counts as existing where one is copied.
  EXPECT_EQ(copy.Db().CreateJobVersion(20, 0, CZQGUID::Null(), "copy", "test", 2), 3);
}

// The record sets' limit lookup answers as the job information does.
TEST(ZQJobInfo, RecordSetsAskTheSameLimits) {
  CZQDbTestCopy copy;
  AddJob(copy.Db(), 20, 5, {1, 2}, "kr", 3);
  AddJob(copy.Db(), 21, 0, {1}, "7000", 0);
  copy.Db().Execute("UPDATE [Options] SET [SystemType] = 0 WHERE [JobID] = 20 AND [VersionNo] = 1");
  struct Case {
    int16_t job, version;
    int limitId;
    int value;
    bool gone;  // a version another program deleted: refused as a change elsewhere
  };
  const Case cases[] = {
      {20, 1, ZQLimit::MAX_IPT_CKTS, 954, false},
      {20, 2, ZQLimit::MAX_IPT_CKTS, 600, false},
      {20, ZQ_NO_VERSION, ZQLimit::MAX_IPT_CKTS, 600, false},
      {21, 1, ZQLimit::MAX_LOOPS, 7, false},
      {21, 1, ZQLimit::MAX_DL5000, 4, false},
      {20, 1, ZQLimit::MAX_DL5000, CZQProductLimits::NO_LIMIT, false},
      {20, 3, ZQLimit::MAX_LOOPS, 0, true},
      {22, 1, ZQLimit::MAX_LOOPS, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.job << "/" << c.version << " limit " << c.limitId);
    CZQExpectAsserts traps;
    CZQJobInfo info(c.job, c.version);
    if (c.gone) {
      EXPECT_EQ(ErrorOf([&] { info.GetLimit(c.limitId); }), ZQERR_CHANGED_ELSEWHERE);
      EXPECT_EQ(ErrorOf([&] { ZQGetVersionLimit(&copy.Db(), c.job, c.version, c.limitId); }), ZQERR_CHANGED_ELSEWHERE);
    } else {
      EXPECT_EQ(info.GetLimit(c.limitId), c.value);
      EXPECT_EQ(ZQGetVersionLimit(&copy.Db(), c.job, c.version, c.limitId), c.value);
    }
    EXPECT_EQ(traps.Count(), 0);
  }
}

TEST(ZQJobInfo, StatusKeepsTheVersionGUIDInStep) {
  CZQDbTestCopy copy;
  AddJob(copy.Db(), 20, 5, {1, 2});
  const CZQGUID known;
  SetVersionGUID(copy.Db(), 20, 2, known);
  auto storedGUID = [&](int version) {
    return copy.Db()
        .GetValue("SELECT [VersionGUID] FROM [JobVersions] WHERE [JobID] = 20 AND [VersionNo] = ?1",
                  {CDaoVariant(version)})
        .AsText();
  };

  CZQJobInfo info(20, 1);
  info.SetStatus(1);  // a new GUID
  const std::string made = storedGUID(1);
  EXPECT_FALSE(ZQParseGUIDColumn(made, "test").IsNull());
  EXPECT_EQ(copy.Count("SELECT [Status] FROM [JobVersions] WHERE [JobID] = 20 AND [VersionNo] = 1"), 1);
  info.SetStatus(1);  // kept
  EXPECT_EQ(storedGUID(1), made);

  info.SelectVersion(20, 2);
  info.SetStatus(1);
  EXPECT_EQ(storedGUID(2), known.Format());
  info.SetStatus(0);
  EXPECT_TRUE(ZQParseGUIDColumn(storedGUID(2), "test").IsNull());
  EXPECT_EQ(copy.Count("SELECT [Status] FROM [JobVersions] WHERE [JobID] = 20 AND [VersionNo] = 2"), 0);

  // Nothing happens without a selection.
  info.SelectVersion(20, 9);
  info.SetStatus(1);
  EXPECT_EQ(copy.Count("SELECT count(*) FROM [JobVersions] WHERE [JobID] = 20 AND [Status] = 1"), 1);
}

TEST(ZQJobInfo, LimitsOfTheSelectedJob) {
  CZQDbTestCopy copy;
  AddJob(copy.Db(), 20, 5, {1}, "kr", 3);
  AddJob(copy.Db(), 21, 5, {1}, "kr", 0xFF);
  CZQJobInfo info(20, 1);
  EXPECT_EQ(info.GetLimit(ZQLimit::MAX_IPT_CKTS), 600);
  EXPECT_EQ(info.GetLimit(ZQLimit::MAX_OPT_CKTS), 304);
  // An id the product's table does not hold is no limit, and no error.
  const int asserts = theApp.GetAssertCount();
  EXPECT_TRUE(CZQProductLimits::IsNoLimit(info.GetLimit(ZQLimit::MAX_DL5000)));
  EXPECT_EQ(theApp.GetAssertCount(), asserts);

  // Without a selection (the version is gone), or with system type 255, the
  // lookup is refused; no trap.
  CZQExpectAsserts traps;
  info.SelectVersion(20, 5);
  EXPECT_EQ(ErrorOf([&] { info.GetLimit(ZQLimit::MAX_LOOPS); }), ZQERR_CHANGED_ELSEWHERE);
  CZQJobInfo unset(21, 1);
  ASSERT_TRUE(unset.IsValid());
  EXPECT_EQ(ErrorOf([&] { unset.GetLimit(ZQLimit::MAX_LOOPS); }), ZQERR_NO_JOB_RECORDS);
  EXPECT_EQ(traps.Count(), 0);
}

// The version's counts against the capacities of a system type: the first
// check that fails throws its error.
TEST(ZQJobInfo, CheckLimits) {
  CZQDbTestCopy copy;
  AddJob(copy.Db(), 20, 5, {1}, "kr", 6);
  AddJob(copy.Db(), 21, 0, {1}, "7000", 0);
  CZQJobInfo kr(20, 1), large(21, 1);
  EXPECT_TRUE(kr.CheckLimits(0xFF));
  EXPECT_TRUE(large.CheckLimits(1));
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());

  // Five loops where the KR panel takes four.
  for (int loop = 0; loop < 5; ++loop)
    copy.Db().Execute("INSERT INTO [LoopConfig] ([JobID], [VersionNo], [LoopNo], [LoopType], [CPUNo]) "
                      "VALUES (20, 1, ?1, 1, 0)",
                      {CDaoVariant(loop)});
  try {
    kr.CheckLimits(0xFF);
    ADD_FAILURE() << "no error";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 334);
  }

  // 26 proving groups where a small ZQ-7000 takes 25.
  for (int group = 0; group <= 25; ++group)
    copy.Db().Execute("INSERT INTO [ProvingCtrl] ([JobID], [VersionNo], [ProvingGrp], [OptCkt]) VALUES (21, 1, ?1, 0)",
                      {CDaoVariant(group)});
  try {
    large.CheckLimits(0);
    ADD_FAILURE() << "no error";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 336);
  }
  EXPECT_TRUE(large.CheckLimits(1));  // a large one takes 75
  copy.Db().Execute("DELETE FROM [ProvingCtrl] WHERE [JobID] = 21");

  // Adders on loop 1 of a ZQ-7000 made a large system: asked, and No stops.
  copy.Db().Execute(
      "INSERT INTO [LoopConfig] ([JobID], [VersionNo], [LoopNo], [CPUNo]) VALUES (21, 1, 0, 0), (21, 1, 1, 0);"
      "INSERT INTO [CktAdders] ([JobID], [VersionNo], [LoopNo], [AdderNo], [AdderType]) VALUES (21, 1, 1, 0, 1)");
  EXPECT_TRUE(large.CheckLimits(0));
  ZQTestPrompt().Answer(ZQ_IDNO);
  try {
    large.CheckLimits(1);
    ADD_FAILURE() << "no error";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 3);
  }
  EXPECT_TRUE(ZQTestPrompt().WasShown(2026));
  ZQTestPrompt().Answer(ZQ_IDYES);
  EXPECT_TRUE(large.CheckLimits(1));
}

TEST(ZQJobInfo, ProductLimitsAreTheOneLookup) {
  for (int id : {ZQLimit::MAX_IPT_CKTS, ZQLimit::MAX_LOOPS, ZQLimit::MAX_STAT, ZQLimit::TMU_TIMER_OWNER})
    for (int product = 0; product <= 6; ++product)
      for (int32_t fw : {-1, 0x02040000, 0x03000000})
        EXPECT_EQ(CZQJobInfo::GetProductLimit(id, product, product == 1 ? 2 : 1, fw),
                  CZQProductLimits::GetProductLimit(id, product, product == 1 ? 2 : 1, fw));
  EXPECT_EQ(CZQJobInfo::GetProductLimit(ZQLimit::MAX_IPT_CKTS, 5, 3, -1), 600);
  EXPECT_EQ(CZQJobInfo::GetProductLimit(ZQLimit::MAX_IPT_CKTS, 5, 0, -1), 954);
}

TEST(ZQJobInfo, FormatJobName) {
  struct Case {
    int16_t job, version;
    const char* name;
  };
  for (const Case& c : {Case{12, 3, "Job12-03"}, Case{7, 1, "Job7-01"}, Case{5, ZQ_NO_VERSION, "Job**.**"},
                        Case{ZQ_NO_JOB, 1, "Job**.**"}, Case{-1, 1, "Job-1-01"}, Case{4, 123, "Job4-123"}})
    EXPECT_EQ(CZQJobInfo::FormatJobName(c.job, c.version), c.name);
}

// Each row makes one kind of Auxiliary Reset switch or relay in version 1
// of job 20.
TEST(ZQJobInfo, AuxiliaryResetSwitchesAndRelays) {
  struct Case {
    const char* rows;
    bool sw, relay;
  };
  const Case cases[] = {
      {"", false, false},
      {"UPDATE [Options] SET [ARBuzzSilence] = 1 WHERE [JobID] = 20", true, false},
      {"INSERT INTO [SwComCtrl] ([JobID], [VersionNo], [CPUNo], [FrameNo], [SwitchNo], [SwType], [Switch]) "
       "VALUES (20, 1, 8, 0, 0, 64, 12)",
       true, false},
      {"INSERT INTO [SwComCtrl] ([JobID], [VersionNo], [CPUNo], [FrameNo], [SwitchNo], [SwType], [Switch]) "
       "VALUES (20, 1, 8, 0, 0, 64, 11)",
       false, false},
      {"INSERT INTO [InputCircuits] ([JobID], [VersionNo], [CktNo], [RemoteSw]) VALUES (20, 1, 0, 12)", true, false},
      {"INSERT INTO [InputCircuits] ([JobID], [VersionNo], [CktNo], [RemoteSw]) VALUES (20, 2, 0, 12)", false, false},
      {"INSERT INTO [OutputCircuits] ([JobID], [VersionNo], [CktNo], [AuxReset]) VALUES (20, 1, 0, 1)", false, true},
      {"INSERT INTO [ManCtrlGroups] ([JobID], [VersionNo], [CtrlGrp], [AuxReset]) VALUES (20, 1, 0, 1)", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    CZQDbTestCopy copy;
    AddJob(copy.Db(), 20, 5, {1, 2});
    if (*c.rows) copy.Db().Execute(c.rows);
    CZQJobInfo info(20, 1);
    EXPECT_EQ(info.HasAuxResetSwitch(), c.sw);
    EXPECT_EQ(info.HasAuxResetRelay(), c.relay);
  }
}

// Record sets open on the version a job information holds, and on nothing
// while it holds none.
TEST(ZQJobInfo, RecordSetsOpenOnItsVersion) {
  CZQDbTestCopy copy;
  AddJob(copy.Db(), 20, 5, {1, 2}, "sets", 3);
  CZQJobInfo info(20, 1);
  CSetOptions options;
  ASSERT_TRUE(options.OpenJobVersion(&info));
  EXPECT_EQ(options.m_VersionNo, 1);
  EXPECT_EQ(options.GetRecordCount(), 1);
  info.SelectVersion(20, 7);
  EXPECT_FALSE(options.OpenJobVersion(&info));
  EXPECT_EQ(options.m_nFilterJobID, ZQ_NO_JOB);
}

TEST(ZQJobInfo, ContextOfTheOpenJob) {
  CZQDbTestCopy copy;
  AddJob(copy.Db(), 20, 6, {1}, "ctx", 7);
  copy.Db().Execute("UPDATE [Options] SET [DevParamType] = 2, [DriftComp] = 1 WHERE [JobID] = 20");
  CZQJobInfo info(20, 1);
  CZQJobInfoContext context(info);
  theApp.SetJobContext(&context);
  const IZQJobContext& job = theApp.GetJob();
  EXPECT_TRUE(job.IsJobSelected());
  EXPECT_EQ(job.GetJobID(), 20);
  EXPECT_EQ(job.GetVersionNo(), 1);
  EXPECT_EQ(job.GetProductType(), 6);
  EXPECT_EQ(job.GetSystemType(), 7);
  EXPECT_EQ(job.GetDevParamType(), 2);
  EXPECT_TRUE(job.GetDriftComp());
  EXPECT_EQ(job.GetFirmwareVersion(), -1);
  context.SetFirmwareVersion(0x01080000);
  EXPECT_EQ(job.GetFirmwareVersion(), 0x01080000);

  info.SelectVersion(20, 2);
  EXPECT_FALSE(job.IsJobSelected());
  EXPECT_EQ(job.GetProductType(), 0xFF);
  EXPECT_EQ(job.GetSystemType(), 0xFF);
  EXPECT_EQ(job.GetJobID(), ZQ_NO_JOB);
  EXPECT_EQ(job.GetDevParamType(), 0);
  EXPECT_FALSE(job.GetDriftComp());
  theApp.SetJobContext(nullptr);
}

// ---- the light selector ----

TEST(ZQJobInfoSimple, SelectsAnyProductType) {
  CZQDbTestCopy copy;
  AddJob(copy.Db(), 40, 0xFF, {1, 2});
  CZQJobInfo_Simple info(40, ZQ_NO_VERSION);
  ASSERT_TRUE(info.IsValid());
  EXPECT_EQ(info.m_setVersion.m_VersionNo, 2);
  EXPECT_TRUE(info.SelectVersion(ZQ_NO_JOB, 1));
  EXPECT_EQ(info.m_setJob.GetJobID(), 40);
  EXPECT_FALSE(info.SelectVersion(40, 3));
}

// A version GUID is sought within its job: the same GUID in another job
// selects nothing.
TEST(ZQJobInfoSimple, SelectByVersionGUID) {
  CZQDbTestCopy copy;
  AddJob(copy.Db(), 20, 5, {1, 2, 3});
  AddJob(copy.Db(), 21, 5, {1});
  const CZQGUID guid1, guid2, other;
  SetVersionGUID(copy.Db(), 20, 2, guid1);
  SetVersionGUID(copy.Db(), 21, 1, guid2);

  CZQJobInfo_Simple info;
  ASSERT_TRUE(info.SelectVersionByGUID(20, guid1));
  EXPECT_EQ(info.m_setVersion.m_VersionNo, 2);
  ASSERT_TRUE(info.SelectVersionByGUID(20, CZQGUID::Null()));
  EXPECT_EQ(info.m_setVersion.m_VersionNo, 3);
  EXPECT_FALSE(info.SelectVersionByGUID(20, guid2));
  EXPECT_FALSE(info.SelectVersionByGUID(20, other));
  EXPECT_FALSE(info.SelectVersionByGUID(22, CZQGUID::Null()));
  ASSERT_TRUE(info.SelectVersionByGUID(21, guid2));
  EXPECT_EQ(info.m_setJob.GetJobID(), 21);
}

TEST(ZQJobInfoSimple, SelectByJobAndVersionGUIDs) {
  CZQDbTestCopy copy;
  AddJob(copy.Db(), 20, 5, {1, 2});
  const CZQGUID jobGUID, versionGUID;
  copy.Db().Execute("UPDATE [Jobs] SET [JobGUID] = ?1 WHERE [JobID] = 20", {CDaoVariant(jobGUID.Format())});
  SetVersionGUID(copy.Db(), 20, 1, versionGUID);
  CZQJobInfo_Simple info;
  ASSERT_TRUE(info.SelectByGUIDs(jobGUID, versionGUID));
  EXPECT_EQ(info.m_setJob.GetJobID(), 20);
  EXPECT_EQ(info.m_setVersion.m_VersionNo, 1);
  ASSERT_TRUE(info.SelectByGUIDs(jobGUID, CZQGUID::Null()));
  EXPECT_EQ(info.m_setVersion.m_VersionNo, 2);
  EXPECT_FALSE(info.SelectByGUIDs(CZQGUID(), versionGUID));
  EXPECT_FALSE(info.SelectByGUIDs(CZQGUID::Null(), versionGUID));
}

// A search that finds nothing leaves the job set as usable as before: a
// selection without keys still runs (within the description searched for,
// which is the job set's filter then).
TEST(ZQJobInfoSimple, AFailedSearchLeavesTheJobSetUsable) {
  CZQDbTestCopy copy;
  CZQJobInfo_Simple info;
  ASSERT_TRUE(info.IsValid());
  EXPECT_FALSE(info.SelectByGUIDs(CZQGUID(), CZQGUID::Null()));
  ASSERT_TRUE(info.SelectVersion(ZQ_NO_JOB, ZQ_NO_VERSION));
  EXPECT_EQ(info.m_setJob.GetJobID(), 4);

  EXPECT_FALSE(info.SelectByDescription("No job is called so", 1));
  EXPECT_FALSE(info.SelectVersion(ZQ_NO_JOB, ZQ_NO_VERSION));
  EXPECT_TRUE(info.SelectVersion(3, ZQ_NO_VERSION));
  EXPECT_EQ(info.m_setVersion.m_VersionNo, 2);
}

// Descriptions are compared as bound texts: quotes, a column's name or SQL
// in a description match only that description.
TEST(ZQJobInfoSimple, SelectByDescriptionMatchesOnlyThatText) {
  const char* const descriptions[] = {
      "Plant \"North\" wing", "O'Brien's \"hall\"", "Description", "Brand", "x' OR '1'='1", "a\"\" OR 1=1 --",
  };
  CZQDbTestCopy copy;
  int job = 20;
  for (const char* d : descriptions) AddJob(copy.Db(), job++, 5, {1, 2}, d);
  CZQJobInfo_Simple info;
  job = 20;
  for (const char* d : descriptions) {
    SCOPED_TRACE(d);
    ASSERT_TRUE(info.SelectByDescription(d, 1));
    EXPECT_EQ(info.m_setJob.GetJobID(), job++);
    EXPECT_EQ(info.m_setJob.GetDescription(), d);
    EXPECT_EQ(info.m_setVersion.m_VersionNo, 1);
  }
  EXPECT_TRUE(info.SelectByDescription("o'brien's \"HALL\"", ZQ_NO_VERSION));  // without case, as Jet compares
  EXPECT_EQ(info.m_setVersion.m_VersionNo, 2);
  EXPECT_FALSE(info.SelectByDescription("O'Brien", 1));
  EXPECT_FALSE(info.SelectByDescription("Plant \"North\" wing", 3));
}

}  // namespace
