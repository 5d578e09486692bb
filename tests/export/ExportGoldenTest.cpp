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
  const std::string text = ZQReadFile(path);
  const std::string golden = std::string(ZQ_GOLDEN_DIR) + "/" + c.golden;
  if (std::getenv("ZQ_UPDATE_GOLDEN")) ZQWriteFile(golden, text);
  EXPECT_EQ(text, ZQReadFile(golden)) << "differs from " << golden;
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
                                           // Sample job 1 with a master CPU of a type the second
                                           // dialect exports: multi-point devices, a manual-control
                                           // switch, an LED annunciator.
                                           SGoldenCase{1, EZQExportFormat::Xml2, "job1-cpu9-xml2.xml",
                                                       "UPDATE [CPUConfig] SET [CPUType] = 9 "
                                                       "WHERE [JobID] = 1 AND [CPUNo] = 0"}),
                         [](const ::testing::TestParamInfo<SGoldenCase>& info) { return ZQTestName(info.param.golden); });

// Sample job 1's master CPU is of type 8, which neither XML dialect exports:
// the export fails naming the CPU and writes nothing.
TEST_F(ExportTest, SampleJob1RefusedByBothXmlDialectsNamingItsCPU) {
  OpenDb();
  for (EZQExportFormat format : {EZQExportFormat::Xml1, EZQExportFormat::Xml2}) {
    try {
      Export(1, 1, format, "job1.xml");
      ADD_FAILURE() << "exported";
    } catch (const CZQError& e) {
      EXPECT_EQ(e.GetCode(), 310);
      EXPECT_NE(e.GetErrorMessage().find("CPU 0 (CPU type 8)"), std::string::npos) << e.GetErrorMessage();
    }
    EXPECT_FALSE(std::ifstream(m_out.File("job1.xml")).good());
  }
}

}  // namespace
