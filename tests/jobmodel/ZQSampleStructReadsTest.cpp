// The structures of the ZQ-640 family read no switch inputs and no
// manual-control switches: sample jobs 1 and 2 build the same images with
// those tables and without them (an open of a dropped table would fail the
// build). The configuration information carries the time of its build, which
// two builds may not share: it is left out of the comparison.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQWarnErrList.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQWarningsList.h"
#include "structs/ZQSCUConfigInfo.h"
#include "structs/ZQStruct.h"
#include "tests/database/ZQDbTestUtil.h"

namespace {

// Every structure's name and the bytes of its entries.
std::vector<std::pair<std::string, std::vector<uint8_t>>> Build(int16_t job) {
  CZQJobData data;
  const uint8_t system = CZQJobData::GetSystemType(job, 1);
  EXPECT_TRUE(data.BuildStructs(job, 1, 0x01080000, system, ZQ_WARN_VALIDATE, true));
  std::vector<std::pair<std::string, std::vector<uint8_t>>> images;
  for (const CZQStruct* s : data.GetStructList()) {
    const size_t bytes = static_cast<size_t>(s->GetEntryCount()) * static_cast<size_t>(s->GetEntrySize());
    const uint8_t* image = s->GetImage();
    std::vector<uint8_t> entries(image, image + std::min(bytes, s->GetImageCapacity()));
    if (const auto* info = dynamic_cast<const CZQSCUConfigInfo*>(s)) {
      const int at = CZQSCUConfigInfo::GetLayoutOffsets(info->GetLayout()).timeStamp2;
      if (at >= 0 && static_cast<size_t>(at) + 4 <= entries.size()) std::fill_n(entries.begin() + at, 4, 0);
    }
    images.emplace_back(s->GetName(), std::move(entries));
  }
  return images;
}

TEST(SampleStructReads, TheFamilyStructuresReadNoSwitchInputsOrManualControlSwitches) {
  CZQDbTestCopy copy;
  std::map<int, std::vector<std::pair<std::string, std::vector<uint8_t>>>> before;
  for (int16_t job : {1, 2}) {
    before[job] = Build(job);
    ASSERT_FALSE(before[job].empty());
  }
  for (const char* table : {"SwInputs", "SwManCtrl"}) copy.Db().Execute(std::string("DROP TABLE [") + table + "]");
  for (int16_t job : {1, 2}) {
    SCOPED_TRACE("job " + std::to_string(job));
    const auto after = Build(job);
    ASSERT_EQ(after.size(), before[job].size());
    for (size_t i = 0; i < after.size(); ++i) {
      EXPECT_EQ(after[i].first, before[job][i].first);
      EXPECT_EQ(after[i].second, before[job][i].second) << after[i].first;
    }
  }
}

}  // namespace
