// The table of archivable structure classes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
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

// Every structure class of the library whose name the table holds can be
// loaded from an archive: its row names its run-time class, which is
// creatable. A row left empty for a class that is built would make archives
// holding it unreadable.
TEST(StructRegistry, EveryBuiltClassOfTheTableCanBeLoaded) {
  const std::regex implemented(R"(ZQ_IMPLEMENT_(RUNTIME|SERIAL)\((CZQ\w+),)");
  std::set<std::string> built;
  for (const auto& file : std::filesystem::recursive_directory_iterator(ZQ_STRUCTS_SOURCE_DIR)) {
    if (file.path().extension() != ".cpp") continue;
    std::ifstream in(file.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    for (std::sregex_iterator it(source.begin(), source.end(), implemented), end; it != end; ++it)
      built.insert((*it)[2]);
  }
  ASSERT_GT(built.size(), 50u) << ZQ_STRUCTS_SOURCE_DIR;
  ASSERT_TRUE(built.count("CZQSCUPasswordInfo"));
  int inTable = 0;
  for (const std::string& name : built) {
    const CZQStructRegistry::Entry* e = CZQStructRegistry::FindEntry(name);
    if (!e) continue;  // a base or helper class, not archived by name
    ++inTable;
    ASSERT_NE(nullptr, e->cls) << name << " is built but its row names no class";
    EXPECT_TRUE(e->cls->IsCreatable()) << name << " has no schema";
    EXPECT_EQ(e->cls, CZQStructRegistry().FindClass(name)) << name;
  }
  EXPECT_GT(inTable, 50);
}

}  // namespace
