// Import Job of a job archive of the ZQ-7000 (product type 0), whose switch
// lookups name what each display switch operates in a 16-bit word: the job
// database keeps a common control's switch number in a byte. A word above
// 255 (an archive another installation wrote, or a damaged one) is refused,
// naming the table and the value, and nothing is imported; before, 0x0103
// came back as switch 3 ("Acknowledge") without a word. The main panel's
// lookup and the remote annunciator's take the same road.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobNodeTree.h"
#include "core/ZQConfigApp.h"
#include "jobmodel/ZQJobData.h"
#include "platform/archive/ZQObjArchive.h"
#include "products/ZQProductLimits.h"
#include "structs/ZQFPUFrameLookups.h"
#include "structs/ZQFPURAULedTags.h"
#include "structs/ZQRAUFrameLookups.h"
#include "structs/ZQSCUCPUTypes.h"
#include "structs/ZQSCULoopInfo.h"
#include "structs/ZQTMUTimerInfo.h"
#include "tests/app/ZQJobDocTestUtil.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQKeptDamage.h"

namespace {

constexpr int16_t kJob = 9;  // the ZQ-7000 job written to the archive

struct ImportSwitchValueTest : ::testing::Test {
  ImportSwitchValueTest() {
    theApp.GetProfile().WriteString("Folders", "JobFilePath", out.Path());
    theApp.GetProfile().WriteString("Folders", "BuildFilePath", out.Path());
    theApp.GetProfile().WriteInt("Jobs", "Brand", 1);
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("127"));
    shell.newVersion = ZQNewVersionResult{"Ann", "From archive"};
    ZQTestPrompt().Clear();
    // A ZQ-7000 version: the main panel (CPU 0, its base loop) with its main
    // display (a common-control frame and a zone LED frame) and the remote
    // annunciator (CPU 1, type 16) with an 8-switch frame; one common-control
    // switch on each ("Silence" and "Acknowledge").
    CZQSqliteDb raw(copy.JobDbPath());
    raw.Exec("INSERT INTO Jobs (JobID, Description, Brand, ProductType) VALUES (?1, 'Dock Warehouse', 1, 0)",
             {static_cast<long long>(kJob)});
    CZQVersionBuilder v = CZQJobBuilder(raw, kJob).AddVersion(1, "Panel and annunciator");
    v.Options(0, 3).Cpu(0, 0, "Main").Cpu(1, 16, "Annunciator").Loop(0, 0).Frame(0, 0, 3).Frame(0, 1, 0).Frame(1, 0, 2);
    v.Row("SwComCtrl", {{"CPUNo", 0}, {"FrameNo", 0}, {"SwitchNo", 0}, {"SwType", 64}, {"Switch", 2}});
    v.Row("SwComCtrl", {{"CPUNo", 1}, {"FrameNo", 0}, {"SwitchNo", 2}, {"SwType", 64}, {"Switch", 3}});
  }
  ~ImportSwitchValueTest() override {
    for (const char* e : {"JobFilePath", "BuildFilePath"}) theApp.GetProfile().Remove("Folders", e);
  }

  // The job's archive as a ZQ-7000 installation writes it: the CPU types,
  // the loop table, the timers (which write the version's options row), then
  // the display tables of both units. `patch` changes
  // a built table before it is written.
  std::string WriteArchive(const std::function<void(CZQFPUSwiLookup&, CZQRAUSwiLookup&)>& patch) {
    const int32_t fw = CZQProductLimits::GetDefaultFirmware(0);
    CZQSCUCPUTypes cpuTypes(kJob, 1, 0);
    CZQSCULoopInfo loopInfo(kJob, 1, 0, fw, 0);
    CZQTMUTimerInfo timers(kJob, 1, 0, fw, 0);
    CZQFPULedTags fpuTags(kJob, 1, 0, 0, fw, 0);
    CZQFPULedTagLookup fpuTagLookup(kJob, 1, 0, 0, &fpuTags, fw, 0);
    CZQFPULedLookup fpuLeds(kJob, 1, 0, 0, &fpuTagLookup);
    CZQFPUSwiLookup fpuSwitches(kJob, 1, 0);
    CZQFPUConfigFrameList fpuFrames(kJob, 1, 0, 0, &fpuLeds, &fpuSwitches, fw);
    CZQRAULedTags rauTags(kJob, 1, 0, 0, fw, 0);
    CZQRAULedTagLookup rauTagLookup(kJob, 1, 0, 0, &rauTags, fw, 0);
    CZQRAULedLookup rauLeds(kJob, 1, 0, &rauTagLookup);
    CZQRAUSwiLookup rauSwitches(kJob, 1, 0);
    CZQRAUConfigFrameList rauFrames(kJob, 1, 0, &rauLeds, &rauSwitches);
    CZQStructList list = {&timers,       &fpuTags, &fpuTagLookup, &fpuLeds,     &fpuSwitches, &fpuFrames,
                          &rauTags,      &rauTagLookup, &rauLeds,  &rauSwitches, &rauFrames};
    cpuTypes.BuildData();
    loopInfo.BuildData();
    for (CZQStruct* s : list) s->BuildData();
    patch(fpuSwitches, rauSwitches);
    for (CZQStruct* s : list) s->Relink(1, list);
    std::vector<uint8_t> stream;
    {
      CZQObjArchive ar(stream);
      const std::string description = "Panel and annunciator";
      ar << static_cast<int32_t>(description.size());
      ar.Write(description.data(), description.size());
      ar.WriteObject(&cpuTypes);
      ar.WriteObject(&loopInfo);
      for (CZQStruct* s : list) ar.WriteObject(s);
    }
    const std::string path = out.File("dock.zq7Job");
    ZQWriteJobArchive(path, kJob, 1, stream, out.Path());
    return path;
  }

  long long Count(const std::string& sql) { return copy.Count(sql); }
  std::string LastMessage() {
    const auto& shown = ZQTestPrompt().GetShown();
    return shown.empty() ? std::string() : shown.back().text;
  }

  CZQDbTestCopy copy;
  CZQTempDir out;
  CZQTestDocShell shell;
};

// The archive as written imports: both switches come back as they are.
TEST_F(ImportSwitchValueTest, AnArchiveOfByteSwitchValuesImportsThem) {
  const std::string path = WriteArchive([](CZQFPUSwiLookup&, CZQRAUSwiLookup&) {});
  CZQJobDoc doc(&shell);
  CZQJobNodeTree tree(doc);
  CZQExpectAsserts traps;
  doc.ImportJobFile(path);
  ASSERT_TRUE(ZQTestPrompt().WasShown(149)) << LastMessage();
  EXPECT_EQ(traps.Count(), 0) << traps.First();
  const std::string of = " WHERE JobID = " + std::to_string(doc.GetOpenJobID()) +
                         " AND VersionNo = " + std::to_string(doc.GetOpenVersionNo());
  EXPECT_EQ(copy.Rows("SELECT CPUNo, FrameNo, SwitchNo, SwType, Switch FROM SwComCtrl" + of + " ORDER BY CPUNo"),
            (std::vector<std::vector<std::string>>{{"0", "0", "0", "64", "2"}, {"1", "0", "2", "64", "3"}}));
}

// A switch word of 0x0103 in either unit's lookup: refused, the message
// names the table and the value, and the database keeps no job or version
// of the archive.
TEST_F(ImportSwitchValueTest, ASwitchValueAboveAByteIsRefusedNamingTheTable) {
  const struct {
    const char* table;
    bool annunciator;
  } cases[] = {{"gFPUSwiLookup", false}, {"gRAUSwiLookup", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    const std::string path = WriteArchive([&](CZQFPUSwiLookup& fpu, CZQRAUSwiLookup& rau) {
      if (c.annunciator) {
        ASSERT_EQ(rau.GetEntry(0).Kind, 64);
        rau.PutWord(const_cast<uint8_t*>(rau.GetEntry(0).Value), 0x0103);
      } else {
        ASSERT_EQ(fpu.GetEntry(0).Kind, 64);
        fpu.PutWord(const_cast<uint8_t*>(fpu.GetEntry(0).Value), 0x0103);
      }
    });
    const long long jobs = Count("SELECT COUNT(*) FROM Jobs");
    const long long versions = Count("SELECT COUNT(*) FROM JobVersions");
    const long long switches = Count("SELECT COUNT(*) FROM SwComCtrl");
    CZQJobDoc doc(&shell);
    CZQJobNodeTree tree(doc);
    CZQExpectAsserts traps;
    ZQTestPrompt().Clear();
    doc.ImportJobFile(path);
    EXPECT_FALSE(ZQTestPrompt().WasShown(149)) << "imported";
    EXPECT_EQ(traps.Count(), 0) << traps.First();
    const std::string message = LastMessage();
    EXPECT_NE(message.find(c.table), std::string::npos) << message;
    EXPECT_NE(message.find("SwComCtrl.Switch 259"), std::string::npos) << message;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Jobs"), jobs);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM JobVersions"), versions);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SwComCtrl"), switches);
  }
}

}  // namespace
