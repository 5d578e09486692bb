// The table of archivable structure classes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "structs/ZQStructRegistry.h"

namespace {

TEST(StructRegistry, HoldsTheArchivableClassNames) {
  const auto entries = CZQStructRegistry::GetEntries();
  ASSERT_EQ(134u, entries.size());
  std::set<std::string> names;
  for (const auto& e : entries) {
    EXPECT_EQ(0, std::string(e.name).rfind("CZQ", 0)) << e.name;
    names.insert(e.name);
    if (e.cls) {
      // A class that is part of the program carries its own name and schema.
      EXPECT_STREQ(e.name, e.cls->m_pszClassName);
      EXPECT_EQ(0x100u, e.cls->m_nSchema);
      EXPECT_TRUE(e.cls->IsCreatable());
    }
  }
  EXPECT_EQ(134u, names.size());
  for (const char* n : {"CZQALUAgencyInfo", "CZQSCUCodeVersion", "CZQTMUClockAdjust", "CZQSCUOptZnInfo",
                        "CZQLCU6400KRDevInfo", "CZQFCU900Corrs"})
    EXPECT_NE(nullptr, CZQStructRegistry::FindEntry(n)) << n;
  for (const char* n : {"CZQStruct", "CZQCPUStruct", "CZQLoopStruct", "CZQTMUClkAdjust", ""})
    EXPECT_EQ(nullptr, CZQStructRegistry::FindEntry(n)) << n;
  EXPECT_EQ(nullptr, CZQStructRegistry().FindClass("CZQStruct"));
}

}  // namespace
