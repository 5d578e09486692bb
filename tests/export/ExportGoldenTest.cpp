// The exports of the shipped sample jobs against the files kept beside the
// tests (tests/export/golden). Set ZQ_UPDATE_GOLDEN=1 to write them anew
// after a deliberate change, and read the difference before committing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

#include "core/ZQError.h"
#include "tests/export/ZQExportTestUtil.h"
#include "tests/support/ZQTestNames.h"

namespace {

struct SGoldenCase {
  int16_t job;
  EZQExportFormat format;
  const char* golden;
  const char* change;  // SQL run on the copy first, or null
};

void PrintTo(const SGoldenCase& c, std::ostream* os) { *os << c.golden; }

class ExportGoldenTest : public ExportTest, public ::testing::WithParamInterface<SGoldenCase> {};

TEST_P(ExportGoldenTest, MatchesGoldenFileAndParses) {
  const SGoldenCase& c = GetParam();
  if (c.change) m_fx.Db().ExecScript(c.change);
  OpenDb();
  const std::string path = Export(c.job, 1, c.format, c.golden);
  const std::string text = ZQReadFileText(path);
  const std::string golden = std::string(ZQ_GOLDEN_DIR) + "/" + c.golden;
  if (std::getenv("ZQ_UPDATE_GOLDEN")) ZQWriteFileText(golden, text);
  EXPECT_EQ(text, ZQReadFileText(golden)) << "differs from " << golden;
  if (c.format == EZQExportFormat::Json) {
    EXPECT_TRUE(nlohmann::json::accept(text));
  } else {
    const SXmlNode root = ZQReadXml(path);
    EXPECT_EQ(root.name, "Config");
    EXPECT_EQ(root.All("JobInfo").size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(SampleJobs, ExportGoldenTest,
                         ::testing::Values(SGoldenCase{1, EZQExportFormat::Json, "job1.json", nullptr},
                                           SGoldenCase{2, EZQExportFormat::Xml1, "job2-xml1.xml", nullptr},
                                           SGoldenCase{2, EZQExportFormat::Xml2, "job2-xml2.xml", nullptr},
                                           SGoldenCase{2, EZQExportFormat::Json, "job2.json", nullptr},
                                           // Sample job 1, on a ZQ-6400-KR main CPU (type 8):
                                           // multi-point devices, a manual-control switch, an LED
                                           // annunciator. (Its photo duct detector has no type in
                                           // the first dialect.)
                                           SGoldenCase{1, EZQExportFormat::Xml2, "job1-xml2.xml", nullptr},
                                           // Sample job 3 on the same main CPU: a hardwired loop.
                                           SGoldenCase{3, EZQExportFormat::Xml1, "job3-xml1.xml", nullptr}),
                         [](const ::testing::TestParamInfo<SGoldenCase>& info) { return ZQTestName(info.param.golden); });

// The main CPUs of the ZQ-6400 family (types 7 and 8) are written as those of
// types 0, 6 and 9: a CPU group with the CPU's status objects, and under it
// the groups of its loops with every circuit. Sample job 3 has such a CPU in
// both its versions.
TEST_F(ExportTest, MainCPUsOfTheZQ6400FamilyHoldTheirLoops) {
  for (int cpuType : {7, 8}) {
    m_db.reset();
    m_fx.Db().Exec("UPDATE [CPUConfig] SET [CPUType] = ?1 WHERE [JobID] = 3", {cpuType});
    OpenDb();
    for (int16_t version : {1, 2}) {
      SCOPED_TRACE(std::to_string(cpuType) + ", version " + std::to_string(version));
      const long long circuits =
          m_db->GetValue("SELECT (SELECT COUNT(*) FROM [InputCircuits] WHERE [JobID] = 3 AND [VersionNo] = ?1 AND "
                         "[DevType] <> 1024) + (SELECT COUNT(*) FROM [OutputCircuits] WHERE [JobID] = 3 AND "
                         "[VersionNo] = ?1)",
                         {CDaoVariant(version)})
              .AsInt();
      const long long loops =
          m_db->GetValue("SELECT COUNT(*) FROM [LoopConfig] WHERE [JobID] = 3 AND [VersionNo] = ?1",
                         {CDaoVariant(version)})
              .AsInt();
      ASSERT_GT(circuits, 0);
      // Second dialect: JobInfo / the CPU group "Base I/O" / its status group and loop groups.
      const SXmlNode second = ZQReadXml(Export(3, version, EZQExportFormat::Xml2, "second.xml"));
      std::vector<const SXmlNode*> cpus;
      for (const SXmlNode* g : second.Child("JobInfo").All("ObjectGroup"))
        if (g->attrs.at("Type") == "CPU") cpus.push_back(g);
      ASSERT_EQ(cpus.size(), 1u);
      EXPECT_EQ(cpus[0]->attrs.at("Tag"), "Base I/O");
      size_t loopGroups = 0, objects = 0, statusGroups = 0;
      for (const SXmlNode* g : cpus[0]->All("ObjectGroup")) {
        if (g->attrs.at("Type") == "CPUStatus") ++statusGroups;
        if (g->attrs.at("Type") != "Loop") continue;
        ++loopGroups;
        objects += g->All("Object").size();
      }
      EXPECT_EQ(statusGroups, 1u);
      EXPECT_EQ(loopGroups, static_cast<size_t>(loops));
      EXPECT_EQ(objects, static_cast<size_t>(circuits));
      // First dialect: JobInfo / CPU with its CPU status objects and its loops.
      const SXmlNode first = ZQReadXml(Export(3, version, EZQExportFormat::Xml1, "first.xml"));
      const std::vector<const SXmlNode*> firstCpus = first.Child("JobInfo").All("CPU");
      ASSERT_EQ(firstCpus.size(), 1u);
      EXPECT_EQ(firstCpus[0]->Text("CPUNo"), "000");
      EXPECT_EQ(firstCpus[0]->Child("CPUStatus").All("FireObject").size(), 4u);
      size_t fireObjects = 0;
      for (const SXmlNode* loop : firstCpus[0]->All("Loop")) fireObjects += loop->All("FireObject").size();
      EXPECT_EQ(firstCpus[0]->All("Loop").size(), static_cast<size_t>(loops));
      EXPECT_EQ(fireObjects, static_cast<size_t>(circuits));
    }
  }
}

}  // namespace
