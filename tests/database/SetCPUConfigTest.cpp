// CPU numbering, counts and limits, and moving a CPU to a new number.
#include <gtest/gtest.h>

#include "core/ZQError.h"
#include "database/recordsets/SetCPUConfig.h"
#include "products/ZQProductLimits.h"
#include "tests/database/HwTestDb.h"

namespace {

class SetCPUConfigTest : public HwDbTest {};

struct NextCPUCase {
  const char* name;
  std::vector<int> present;  // CPU numbers of the version (all of type 16)
  uint8_t cpuType;
  int expected;       // the number, or -1 for error 316
  const char* limit;  // the error's %1
};

TEST_F(SetCPUConfigTest, NextCPUNumberPerTypeAndBus) {
  std::vector<int> internalFull, externalFull;
  for (int i = 1; i <= 30; ++i) internalFull.push_back(i);
  for (int i = 33; i <= 63; ++i) externalFull.push_back(i);
  // The numbers in use are judged by range, not by the stored type: the rows of the full external
  // case have type 16 too. Number 0 belongs to the master, so an empty version starts at 1 for
  // type 16, and {0, 1, 2, 4} gives the gap 3. Types 8 and 0 get 0 even when it is taken.
  const NextCPUCase cases[] = {
      {"internal gap", {0, 1, 2, 4}, 16, 3, ""},
      {"internal empty version", {}, 1, 1, ""},
      {"internal full", internalFull, 19, -1, "30"},
      {"external first", {0, 1}, 20, 33, ""},
      {"external full", externalFull, 18, -1, "31"},
      {"master whatever exists", {0, 1, 2}, 8, 0, ""},
      {"master on an empty version", {}, 0, 0, ""},
  };
  NewVersion();
  OpenDb();
  // Incremented before use, so the cases take the versions after kVersion and none sees the CPUs
  // of another.
  int16_t version = kVersion;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One version per case.
    ++version;
    {
      CZQSqliteDb raw(m_fx.Path());
      raw.Exec("INSERT INTO JobVersions (JobID, VersionNo) VALUES (?1, ?2)", {(long long)kJob, (long long)version});
      for (int cpu : c.present)
        raw.Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType) VALUES (?1, ?2, ?3, 16)",
                 {(long long)kJob, (long long)version, (long long)cpu});
    }
    CSetCPUConfig cpus;
    cpus.OpenVersion(kJob, version);
    if (c.expected >= 0) {
      EXPECT_EQ(cpus.GetNextCPU(c.cpuType), c.expected);
    } else {
      EXPECT_ZQERROR(cpus.GetNextCPU(c.cpuType), 316, c.limit);
    }
  }
}

TEST_F(SetCPUConfigTest, AddCPUTakesTheNextNumberAndTheTag) {
  NewVersion().Cpu(0, 8).Cpu(1, 19);
  OpenDb();
  CSetCPUConfig cpus;
  cpus.OpenVersion(kJob, kVersion, "CPUNo");
  EXPECT_EQ(cpus.AddCPU(19, "Lobby"), 2);
  // Type 20 starts the external range at 33, though 3 is still free.
  EXPECT_EQ(cpus.AddCPU(20), 33);
  // A tag left out is stored as an empty text: a NULL would make the whole joined text NULL in
  // SQL.
  EXPECT_EQ(Column("SELECT CPUNo || ':' || CPUType || ':' || Tag FROM CPUConfig WHERE JobID = 7 ORDER BY CPUNo"),
            (std::vector<std::string>{"0:8:", "1:19:", "2:19:Lobby", "33:20:"}));
}

TEST_F(SetCPUConfigTest, FreeNumbersNeverOfferTheUpperRanges) {
  NewVersion().Cpu(0, 8).Cpu(2, 19).Cpu(7, 19).Cpu(33, 20).Cpu(63, 20);
  OpenDb();
  CSetCPUConfig cpus;
  cpus.OpenVersion(kJob, kVersion, "CPUNo");
  std::vector<uint16_t> free;
  // 2 and 7 are taken, which leaves 1, 3, 4, 5 and 6. The numbers 8 to 30 are free too but are not
  // offered, although GetNextCPU reports the range as full only when they are used up.
  EXPECT_EQ(cpus.GetFreeCPUs(free, false), 5);
  EXPECT_EQ(free, (std::vector<uint16_t>{1, 3, 4, 5, 6}));
  // 33 to 63 are 31 numbers, and less the two taken ends that makes 29. The call replaces the
  // vector's contents: the front is 34 and not the 1 of the call before.
  EXPECT_EQ(cpus.GetFreeCPUs(free, true), 29);
  EXPECT_EQ(free.front(), 34);
  EXPECT_EQ(free.back(), 62);
}

TEST_F(SetCPUConfigTest, CountsOfTypesAndAnnunciators) {
  NewVersion().Cpu(0, 8).Cpu(1, 19).Cpu(2, 20).Cpu(9, 19).Cpu(3, 16).Cpu(33, 20);
  OpenDb();
  CSetCPUConfig cpus;
  EXPECT_EQ(cpus.GetCPUTypeCount(kJob, kVersion, 19), 2);
  EXPECT_EQ(cpus.GetCPUTypeCount(kJob, kVersion, 1), 0);
  // Every CPU of the version but number 0 counts here, whatever its type: 1, 2, 3, 9 and 33.
  EXPECT_EQ(cpus.GetAnnunCount(kJob, kVersion, 5), 5);
  EXPECT_EQ(cpus.GetAnnunTypeCount(kJob, kVersion, 5, 16), 1);
  EXPECT_EQ(cpus.GetAnnunTypeCount(kJob, kVersion, 5, 19), 2);  // 19 and 20 below CPU number 8
  EXPECT_EQ(cpus.GetAnnunCount(kJob, kVersion, 1), 0);
}

TEST_F(SetCPUConfigTest, CPULimitsOfTheProduct) {
  NewVersion().Cpu(0, 0).Cpu(1, 1).Cpu(2, 1).Cpu(3, 16);
  OpenDb();
  // Product types 2 to 6 have no DL5000 limit: that check is skipped.
  const int dlw5 = CZQProductLimits::GetProductLimit(ZQLimit::MAX_DLW, 5, 0, -1);
  ASSERT_TRUE(CZQProductLimits::IsNoLimit(CZQProductLimits::GetProductLimit(ZQLimit::MAX_DL5000, 5, 0, -1)));
  if (dlw5 >= 2) {
    EXPECT_TRUE(CSetCPUConfig::CheckCPULimits(kJob, kVersion, 5, 0));
  }
  // A product whose limit is below the version's count refuses.
  for (int product = 0; product <= 6; ++product) {
    for (int system = 0; system <= 1; ++system) {
      const int dlw = CZQProductLimits::GetProductLimit(ZQLimit::MAX_DLW, product, system, -1);
      const int dl5000 = CZQProductLimits::GetProductLimit(ZQLimit::MAX_DL5000, product, system, -1);
      SCOPED_TRACE(testing::Message() << "product " << product << ", system " << system);
      // The version counts two CPUs against the DLW limit and one against the DL5000 limit, so
      // limits of 1 and 0 are exceeded while 2 and 1 are not. IsNoLimit is asked first, so that
      // the value meaning no limit is not compared as a number.
      const bool dlwExceeded = !CZQProductLimits::IsNoLimit(dlw) && dlw < 2;
      const bool dl5000Exceeded = !CZQProductLimits::IsNoLimit(dl5000) && dl5000 < 1;
      // The DLW limit is checked before the DL5000 one: a product that breaks both reports 339,
      // with the DLW limit as its text.
      if (dlwExceeded) {
        EXPECT_ZQERROR(CSetCPUConfig::CheckCPULimits(kJob, kVersion, product, system), 339, std::to_string(dlw));
      } else if (dl5000Exceeded) {
        EXPECT_ZQERROR(CSetCPUConfig::CheckCPULimits(kJob, kVersion, product, system), 340, std::to_string(dl5000));
      } else {
        EXPECT_TRUE(CSetCPUConfig::CheckCPULimits(kJob, kVersion, product, system));
      }
    }
  }
}

TEST_F(SetCPUConfigTest, ChangeCPUNoMovesEveryRowOfTheCPU) {
  CZQVersionBuilder v = NewVersion();
  v.Cpu(0, 8).Cpu(1, 19, "Lobby").Cpu(2, 19).Loop(0, 5).Frame(1, 0, 12).Frame(1, 1, 12).Frame(2, 0, 12);
  const int group = v.LedGroup(60);
  v.Led(1, 0, 8, group);
  for (int i = 0; i < 3; ++i) v.Row("Messages", {{"MsgNo", i}, {"Message", "Text"}, {"MsgType", 0}, {"CPUNo", 1}});
  v.Row("Messages", {{"MsgNo", 3}, {"Message", "Other"}, {"MsgType", 0}, {"CPUNo", 2}});
  v.Row("DisplayConfig", {{"CPUNo", 1}});
  OpenDb();

  CSetCPUConfig cpus;
  ASSERT_TRUE(cpus.OpenCPU(kJob, kVersion, 1));
  // OpenCPU made CPU 1 the current row, and that is the row to be moved. Afterwards the set must
  // stand on the row under its new number, so that the edit below reaches CPU 5 and not a row that
  // is gone.
  cpus.ChangeCPUNo(5);
  EXPECT_EQ(cpus.m_CPUNo, 5);
  // The caller goes on editing the row.
  cpus.Edit();
  cpus.m_Tag = "Entrance";
  cpus.Update();

  EXPECT_EQ(Column("SELECT CPUNo || ':' || Tag FROM CPUConfig WHERE JobID = 7 ORDER BY CPUNo"),
            (std::vector<std::string>{"0:", "2:", "5:Entrance"}));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Messages WHERE JobID = 7 AND CPUNo = 5"), 3);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Messages WHERE JobID = 7 AND CPUNo = 2"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DisplayFrames WHERE JobID = 7 AND CPUNo = 5"), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DisplayConfig WHERE JobID = 7 AND CPUNo = 5"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LedLookup WHERE JobID = 7 AND CPUNo = 5"), 1);
  EXPECT_TRUE(Dangling().empty());
}

TEST_F(SetCPUConfigTest, ChangeCPUNoRefusesANumberInUse) {
  CZQVersionBuilder v = NewVersion();
  v.Cpu(0, 8).Cpu(1, 19).Cpu(2, 19);
  v.Row("Messages", {{"MsgNo", 0}, {"Message", "Text"}, {"MsgType", 0}, {"CPUNo", 1}});
  OpenDb();
  CSetCPUConfig cpus;
  ASSERT_TRUE(cpus.OpenCPU(kJob, kVersion, 1));
  try {
    cpus.ChangeCPUNo(2);
    // Reached only when no exception came; without it a silent success would pass.
    ADD_FAILURE() << "a number in use was taken";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 2);
    EXPECT_EQ(e.GetExtra(), 3022);
    EXPECT_EQ(e.GetLocation(), "CSetCPUConfig");
  }
  // The refusal must leave the dependent rows alone too: the message still names CPU 1, so nothing
  // was half moved.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Messages WHERE JobID = 7 AND CPUNo = 1"), 1);
  EXPECT_EQ(Column("SELECT CPUNo FROM CPUConfig WHERE JobID = 7 ORDER BY CPUNo"),
            (std::vector<std::string>{"0", "1", "2"}));
}

}  // namespace
