// A job with display adders for the display-adder tests (job 40, product 0):
//   CPU 0 (type 0): frame 0 type 3 (base adder 0), 1 type 1 (adder 3),
//     2 type 2 (adder 4), 3 type 8 (adder 8), 4 type 9 (adder 9), 5 type 1
//   CPU 1 (type 1): frame 0 type 1, 1 type 2, 2 type 8
//   CPU 3 (type 16): frame 0 type 13 (adder 10)
//   loop 0 (hardwired, the switch inputs), loop 2 (CP) with a relay at 5.
// The LED types of the zone, bypass, auto/manual and master-telephone items
// are added to the reference rows of the copy.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/recordsets/ZQReferenceMap.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/jobmodel/ZQTestNodeDoc.h"
#include "tests/support/ZQScriptedPrompt.h"

class CZQDispAdderFixture : public ::testing::Test {
protected:
  CZQDispAdderFixture() {
    m_nAsserts = theApp.GetAssertCount();
    for (int t : {1, 2, 3, 4, 5, 6, 7, 8, 9, 30, 31, 32, 33, 34, 35, 36, 40, 41, 42, 43, 44, 45, 46, 50, 51, 52, 53, 54,
                  55, 56, 70, 71, 86, 87})
      Exec("INSERT OR IGNORE INTO SYSLedTypes (Description, LedType) VALUES ('Type " + std::to_string(t) + "', " +
           std::to_string(t) + ")");
    Exec("INSERT INTO Jobs (JobID, Description, Brand, ProductType) VALUES (40, 'display', 1, 0)");
    Exec("INSERT INTO JobVersions (JobID, VersionNo, Description) VALUES (40, 1, 'v')");
    Exec("INSERT INTO Options (JobID, VersionNo, SystemType, Model) VALUES (40, 1, 0, 1)");
    Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (40, 1, 0, 0, ''), "
         "(40, 1, 1, 1, ''), (40, 1, 3, 16, '')");
    Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (40, 1, 0, 0, 3), "
         "(40, 1, 0, 1, 1), (40, 1, 0, 2, 2), (40, 1, 0, 3, 8), (40, 1, 0, 4, 9), (40, 1, 0, 5, 1), "
         "(40, 1, 1, 0, 1), (40, 1, 1, 1, 2), (40, 1, 1, 2, 8), (40, 1, 3, 0, 13)");
    Exec("INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo, APStartAddr) VALUES (40, 1, 0, 5, 0, 0), "
         "(40, 1, 2, 1, 0, 0)");
    Output(2, 5, 263);
    doc.Open(40, 1);
  }

  void Exec(const std::string& sql) { db.Db().Execute(sql); }
  long long Count(const std::string& sql) { return db.Count(sql); }
  int Input(int loop, int addr, int type) { return Add("InputCircuits", loop, addr, type); }
  int Output(int loop, int addr, int type) { return Add("OutputCircuits", loop, addr, type); }
  int Add(const std::string& table, int loop, int addr, int type) {
    const int ckt = static_cast<int>(Count("SELECT COUNT(*) FROM " + table + " WHERE JobID = 40"));
    Exec("INSERT INTO " + table + " (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Tag) VALUES "
         "(40, 1, " + std::to_string(ckt) + ", " + std::to_string(loop) + ", " + std::to_string(addr) + ", " +
         std::to_string(type) + ", 0, '')");
    return ckt;
  }
  uint8_t FrameType(int cpu, int frame) {
    return static_cast<uint8_t>(Count("SELECT FrameType FROM DisplayFrames WHERE JobID = 40 AND CPUNo = " +
                                      std::to_string(cpu) + " AND FrameNo = " + std::to_string(frame)));
  }
  void ExpectConsistent() {
    EXPECT_EQ(CZQReferenceMap::Get().FindDanglingReferences(db.Db(), 40, 1), std::vector<std::string>{});
  }
  void ExpectNoAssertion() { EXPECT_EQ(theApp.GetAssertCount(), m_nAsserts); }

  CZQDbTestCopy db;
  CZQTestNodeDoc doc;
  CZQInstalledPrompt prompt;

private:
  int m_nAsserts = 0;
};
