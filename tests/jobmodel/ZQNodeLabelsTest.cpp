// The labels of the CPU and loop nodes of the job tree.
#include <gtest/gtest.h>

#include "jobmodel/ZQNodeLabels.h"
#include "tests/database/ZQDbTestUtil.h"

namespace {

TEST(ZQNodeLabels, CpuLabelIsTheTypeTagAndTheCpuTagOrItsNumber) {
  CZQDbTestCopy copy;
  copy.Db().Execute("INSERT INTO [Jobs] ([JobID], [Description], [Brand], [ProductType]) VALUES (30, 'j', 1, 5)");
  copy.Db().Execute("INSERT INTO [JobVersions] ([JobID], [VersionNo], [Description]) VALUES (30, 1, 'v')");
  copy.Db().Execute(
      "INSERT INTO [CPUConfig] ([JobID], [VersionNo], [CPUNo], [CPUType], [Tag]) VALUES "
      "(30, 1, 2, 3, 'East Wing'), (30, 1, 3, 4, '')");
  EXPECT_EQ(ZQNodeBaseLabel(30, 1, 2), "AP Loop Controller: East Wing");
  EXPECT_EQ(ZQNodeBaseLabel(30, 1, 3), "KR Loop Controller: Node 3");
  // A CPU another program deleted, or gave a type the reference lacks: no
  // label and no trap.
  copy.Db().Execute("UPDATE [CPUConfig] SET [CPUType] = 200 WHERE [JobID] = 30 AND [CPUNo] = 3");
  EXPECT_EQ(ZQNodeBaseLabel(30, 1, 3), "");
  EXPECT_EQ(ZQNodeBaseLabel(30, 1, 7), "");
}

TEST(ZQNodeLabels, FixedLabels) {
  EXPECT_EQ(ZQNode6400AnnunLabel(16), "DL-5000");
  EXPECT_EQ(ZQNode6400AnnunLabel(19), "DLM-6400");
  EXPECT_EQ(ZQNode6400AnnunLabel(20), "DLM-6400");
  EXPECT_EQ(ZQNodeBaseIOLabel(), "Base I/O");
  EXPECT_EQ(ZQNodeLoopLabel(0, 0), "Loop 0  (Hardwired)");
  EXPECT_EQ(ZQNodeLoopLabel(1, 5), "Loop 1  (Hardwired)");
  EXPECT_EQ(ZQNodeLoopLabel(2, 8), "Loop 2");
}

}  // namespace
