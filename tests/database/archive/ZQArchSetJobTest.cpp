// The index record of a job version read from a job database.
#include <gtest/gtest.h>

#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/dao/DaoVariant.h"
#include "tests/database/archive/ZQArchTestUtil.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/support/ZQExpectAsserts.h"

namespace {

// A copy of the generated job database (with its sample jobs) as the
// application's database, with three small jobs added:
//   7/1 description of 50 characters, product 2, brand 3, system type 1, model 4;
//   7/2 user name of 16 characters and no [Options] row;
//   8/1 description of 51 characters.
class ArchSetJob : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string j50(50, 'J'), j51(51, 'J'), u16(16, 'u');
    Exec("INSERT INTO [Jobs] ([JobID], [Description], [Brand], [ProductType]) VALUES (7, '" + j50 + "', 3, 2)");
    Exec("INSERT INTO [Jobs] ([JobID], [Description], [Brand], [ProductType]) VALUES (8, '" + j51 + "', 1, 5)");
    Exec("INSERT INTO [JobVersions] ([JobID], [VersionNo], [CreationDate], [ChangedBy]) VALUES "
         "(7, 1, '2024-05-01 08:00:00', 'me'), (7, 2, NULL, '" + u16 + "'), (8, 1, NULL, 'me')");
    Exec("INSERT INTO [Options] ([JobID], [VersionNo], [SystemType], [Model]) VALUES (7, 1, 1, 4), (8, 1, 6, 21)");
  }
  void Exec(const std::string& sql) { m_copy.Db().Execute(sql); }

  CZQDbTestCopy m_copy;
  CZQTempDir m_dir;
};

TEST_F(ArchSetJob, SampleJobReadsBackFromTheArchive) {
  const std::string path = m_dir.File("job1.zq7job");
  WriteBytes(m_dir.File("export"), MakeContent(5000));
  {
    CZQArchFileJob arch;
    arch.Create(path);
    arch.SetJob(1, 1);
    arch.AddFile(m_dir.File("export"));
    arch.Close();
  }
  CZQArchFileJob arch;
  ASSERT_EQ(arch.Open(path), 1);
  arch.GetEntry(0);
  const CZQArchIdxJob& idx = arch.GetJobIndex();
  EXPECT_EQ(idx.GetEntryType(), 0);
  EXPECT_EQ(idx.GetJobID(), 1);
  EXPECT_EQ(idx.GetVersionNo(), 1);
  EXPECT_EQ(idx.GetDescription(), "Harbour View Tower");
  EXPECT_EQ(idx.GetChangedBy(), "Installer");
  EXPECT_EQ(idx.GetProduct(), 5);
  EXPECT_EQ(idx.GetBrand(), 1);
  EXPECT_EQ(idx.GetModel(), 21);
  EXPECT_EQ(idx.GetSystemType(), 6);
  EXPECT_EQ(idx.GetFirmwareVersion(), 0x01080000u);
  EXPECT_EQ(idx.GetProgramVersion(), 0x02010005u);
  EXPECT_TRUE(idx.GetTimeStamp().IsValid());
  const CDaoDateTime created(2025, 1, 14, 10, 30);
  EXPECT_EQ(idx.GetCreationDate(), (ZQArchDate{created.GetDays(), ZQArchDate::kValid}));
  EXPECT_EQ(idx.GetJobGUID(), CZQGUID("{guid {3F2A8C41-9D0E-4B7A-A1C3-5E6F70819203}}", true));
  EXPECT_EQ(idx.GetVersionGUID(), CZQGUID("{guid {8B4D2E6F-1A3C-4E5D-9F70-A1B2C3D4E5F6}}", true));
  const std::string out = arch.ExtractEntry(0);
  EXPECT_EQ(ReadBytes(out) == MakeContent(5000), true);
  ::unlink(out.c_str());
}

TEST_F(ArchSetJob, FillsTheVersion4RecordOfAnyJob) {
  CZQArchIdxJob idx;
  idx.SetJob(7, 1);
  EXPECT_EQ(idx.GetVersion(), 4);
  EXPECT_EQ(idx.GetDescription(), std::string(50, 'J'));
  EXPECT_EQ(idx.GetProduct(), 2);
  EXPECT_EQ(idx.GetBrand(), 3);
  EXPECT_EQ(idx.GetSystemType(), 1);
  EXPECT_EQ(idx.GetModel(), 4);
  EXPECT_EQ(idx.GetFirmwareVersion(), 0x01000000u);
  EXPECT_EQ(idx.GetCreationDate(), (ZQArchDate{CDaoDateTime(2024, 5, 1, 8).GetDays(), ZQArchDate::kValid}));
  EXPECT_EQ(idx.GetChangedBy(), "me");
  EXPECT_TRUE(idx.GetJobGUID().IsNull());  // a job without GUID text
}

TEST_F(ArchSetJob, Refusals) {
  const struct {
    int16_t jobID, versionNo;
    int code;
    const char* location;
  } rows[] = {
      {99, 1, 201, "[Job], [JobVersion]"},
      {7, 9, 201, "[Job], [JobVersion]"},
      {8, 1, 223, "in Job Description"},
      {7, 2, 201, "[Options]"},  // a version without its options row, before its texts
  };
  for (const auto& row : rows) {
    CZQExpectAsserts traps;
    CZQArchIdxJob idx;
    try {
      idx.SetJob(row.jobID, row.versionNo);
      ADD_FAILURE() << row.jobID << "/" << row.versionNo;
    } catch (const CZQError& e) {
      EXPECT_EQ(e.GetCode(), row.code) << row.jobID << "/" << row.versionNo;
      EXPECT_EQ(e.GetLocation(), row.location);
    }
    EXPECT_EQ(traps.Count(), 0) << row.jobID << "/" << row.versionNo;
  }
}

// A version without its options row (a damaged file) has no model or
// system type to archive: refused, and no trap.
TEST_F(ArchSetJob, VersionWithoutOptionsIsRefused) {
  Exec("UPDATE [JobVersions] SET [ChangedBy] = 'ok' WHERE [JobID] = 7 AND [VersionNo] = 2");
  CZQExpectAsserts traps;
  CZQArchIdxJob idx;
  try {
    idx.SetJob(7, 2);
    ADD_FAILURE() << "a version without options was archived";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 201);
    EXPECT_EQ(e.GetLocation(), "[Options]");
  }
  EXPECT_EQ(traps.Count(), 0);
}

// Records of index versions 1 and 2 hold no model: it comes from
// [SYSModels] for product type 0, the record's system type and brand 0. A
// system type of an archive without model gives 255, never an assertion
// (an archive is outside input).
TEST_F(ArchSetJob, ModelOfOldRecordsComesFromTheReferenceTable) {
  const struct {
    uint8_t systemType;
    uint8_t model;
  } rows[] = {{0, 1}, {1, 2}, {2, 2}, {9, 255}};
  for (int version : {1, 2}) {
    for (const auto& row : rows) {
      JobRecordValues v;
      v.systemType = row.systemType;
      const Bytes record = JobRecord(version, v);
      CZQArchIdxJob idx;
      idx.SetVersion(version);
      std::memcpy(idx.GetData(), record.data(), record.size());
      const int before = theApp.GetAssertCount();
      EXPECT_EQ(idx.GetModel(), row.model) << version << "/" << int(row.systemType);
      EXPECT_EQ(theApp.GetAssertCount(), before);
    }
  }
}

}  // namespace
