// The firmware upgrade over the link without the link: the plan from the
// panel's CPU tables (notes 407 to 409, the language choice, the CPUs that
// take no part), the order of the run, and the run against a recording
// link, with a fault in pass 1 leaving configuration mode saving.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "platform/fileio/ZQTempFile.h"
#include "firmware/ZQFirmwareFile.h"
#include "firmware/ZQFirmwareUpgradePlan.h"
#include "products/ZQProductTypes.h"
#include "structs/ZQStructLink.h"
#include "tests/database/archive/ZQArchTestUtil.h"
#include "tests/support/ZQSRecordLines.h"
#include "tests/support/ZQTestEnv.h"

namespace {

// Runs the firmware upgrade from plan to finish with both ends faked. PanelTables answers the
// reads of Collect, RecordingLink logs what ZQRunFirmwareUpgrade does, and the fixture builds the
// archive that lies between them. A test normally goes through Build, SetCPU, Collect, MakeSteps
// and the run, in that order, since each stage works on the result of the one before. Archive
// entries are known by their position in the list given to Build, and the first line of an image
// carries that number, so the log shows which entry reached which CPU.
struct CodeVersion {
  uint32_t firmware;
  uint8_t master, lcd, conv;
  uint32_t second;
};

// The panel's CPU tables: the actual CPU types (CFG 68) and each CPU's code
// version (CFG 32), in the panel's byte order.
class PanelTables : public IZQStructLink {
public:
  // A slot that no SetCPU call fills keeps type 0xFF, and the plan passes over it without asking
  // for its version.
  PanelTables() { std::memset(m_types, 0xFF, sizeof m_types); }
  // Lays out a 67-byte version record: the product name from byte 1, the firmware version in bytes
  // 56 to 59, the master, lcd and conv bytes in 60 to 62, and the second version in 63 to 66.
  void SetCPU(int n, uint8_t type, const CodeVersion& v) {
    m_types[n] = type;
    Bytes r(67, 0);
    const char* name = CZQProductTypes::GetName(0);
    std::memcpy(r.data() + 1, name, std::strlen(name));
    for (int i = 0; i < 4; ++i) {
      // High byte first, whatever the host's byte order: 0x02030001 is stored as 02 03 00 01.
      r[56 + i] = static_cast<uint8_t>(v.firmware >> (24 - 8 * i));
      r[63 + i] = static_cast<uint8_t>(v.second >> (24 - 8 * i));
    }
    r[60] = v.master;
    r[61] = v.lcd;
    r[62] = v.conv;
    m_versions[n] = r;
  }
  // Call it after SetCPU for the same CPU, as at() throws when there is no record yet. It clears
  // bytes 1 to 55, so a shorter name leaves no rest of the old one; a name over 55 bytes would run
  // into the version.
  void SetProductName(int n, const std::string& name) {
    Bytes& r = m_versions.at(n);
    std::fill(r.begin() + 1, r.begin() + 56, 0);
    std::memcpy(r.data() + 1, name.data(), name.size());
  }
  // Collecting the plan may read from the panel but not write to it, so a call here fails the
  // test.
  void SendData(int, CFG_ID, const uint8_t*, int, int, int, int, CZQDlgAbort*) override { ADD_FAILURE(); }
  void GetData(int cpu, CFG_ID id, uint8_t* buffer, int maxEntries, int entrySize, int& count, int,
               CZQDlgAbort*) override {
    if (id == 68) {
      // Bounded by the caller's buffer as well as by the 64 slots.
      std::memcpy(buffer, m_types, std::min(64, maxEntries * entrySize));
      count = std::min(64, maxEntries);
    } else if (id == 32) {
      const Bytes& r = m_versions.at(cpu);
      std::memcpy(buffer, r.data(), std::min<size_t>(r.size(), static_cast<size_t>(entrySize)));
      count = 1;
    } else {
      ADD_FAILURE() << "CFG " << int(id);
    }
    // Kept in call order, so that a test can show which CPUs were asked and that the type table
    // came first.
    reads.push_back({cpu, static_cast<int>(id)});
  }
  std::vector<std::pair<int, int>> reads;

private:
  uint8_t m_types[64];
  std::map<int, Bytes> m_versions;
};

// Records what the run asks of the link.
class RecordingLink : public IZQFirmwareLink {
public:
  void SetConfigMode(CZQDlgAbort*) override {
    calls.push_back("config");
    config = true;
  }
  void SendFile(const std::string& path, int cpu, int map, CZQDlgAbort*) override {
    // The file is read during the call, because the images the run unpacks must be gone from the
    // temporary folder by TearDown. The call is logged before the fault below, so a failed send
    // still shows up.
    calls.push_back(ZQFormat("send %i map %i %s", cpu, map, FirstLine(path).c_str()));
    // Counts down to the send that fails: 2 becomes 1 on the first send and 0 on the second, which
    // throws. The default of -1 moves away from 0 and so lets the sends through.
    if (--failSendAfter == 0) throw CZQError(110, "", "");
  }
  void ExecFile(const std::string& path, int cpu, uint16_t flags, bool shutdown, CZQDlgAbort*) override {
    calls.push_back(ZQFormat("exec %i flags %X%s %s", cpu, flags, shutdown ? " shutdown" : "", FirstLine(path).c_str()));
    // Starting a program with shutdown ends configuration mode by itself, so a run that ends this
    // way needs no ExitConfigMode call.
    if (shutdown) config = false;
  }
  void ExitConfigMode(bool save, CZQDlgAbort*) override {
    calls.push_back(save ? "exit saving" : "exit discarding");
    config = false;
  }
  bool IsConfigMode() const override { return config; }

  static std::string FirstLine(const std::string& path) {
    const Bytes b = ReadBytes(path);
    const std::string text(b.begin(), b.end());
    return text.substr(0, text.find('\n'));
  }

  std::vector<std::string> calls;
  bool config = false;
  int failSendAfter = -1;
};

// A record image whose first line names the image: a header record, data in
// the flash of memory map 0, and a start address, as real images have.
std::string ImageText(int n) {
  // The checksum is the ones' complement of the low byte of the sum of the count (4), the zero
  // address and n. For n = 1 the sum is 5 and the line reads S004000001FA.
  const unsigned check = ~(4u + static_cast<unsigned>(n)) & 0xFF;
  return ZQFormat("S0040000%02X%02X\n", n, check) + ZQSRecordS3(0x1000, {uint8_t(n), 1, 2, 3}) +
         ZQSRecordS7(0x1000);
}

// The expected side of the log: what RecordingLink::FirstLine reads back from a sent file when
// entry n was the one unpacked.
std::string FirstLine(int n) { return ImageText(n).substr(0, ImageText(n).find('\n')); }

class UpgradePlan : public ::testing::Test {
protected:
  void TearDown() override {
    // Checked after every test of the fixture, so the refused and failed runs have to remove their
    // unpacked images too.
    EXPECT_EQ(ListFolder(ZQGetTempFolder()), std::vector<std::string>{});
    EXPECT_EQ(theApp.GetAssertCount(), m_nAsserts);
  }

  // An archive of the named images; image n holds ImageText(n).
  void Build(const std::vector<std::string>& names, const std::map<size_t, std::string>& texts = {}) {
    m_path = m_dir.File("fw.zq7");
    CZQFirmwareFile arch;
    arch.Create(m_path);
    for (size_t i = 0; i < names.size(); ++i) {
      // An entry of texts replaces the image at that position; the others get the default text.
      const std::string text = texts.count(i) ? texts.at(i) : ImageText(static_cast<int>(i));
      WriteBytes(m_dir.File(names[i]), Bytes(text.begin(), text.end()));
      arch.AddEntry(m_dir.File(names[i]));
    }
    arch.Close();
    ASSERT_EQ(m_archive.Open(m_path), static_cast<int>(names.size()));
  }

  // Taken when the fixture is constructed, before the test body, so TearDown sees asserts raised
  // by this test alone.
  int m_nAsserts = theApp.GetAssertCount();
  CZQTempDir m_dir;
  std::string m_path;
  CZQFirmwareFile m_archive;
  PanelTables m_panel;
};

const std::vector<std::string> kImages = {
    "zq7000big-2030001-s500_master-english-base-1020000.s",           // 0
    "zq7000big-2030001-s500_master-french-base-1020000.s",            // 1
    "zq7000big-2030001-s500_master-english-base-1020000-updatefw.s",  // 2
    "zq7000big-2030001-s500_lc-french-base-1000000.s",                // 3
    "zq7000base-2030001-s500_lc-english-base-1000000-updatefw.s",     // 4: the compact build only
};

// The last field is the hardware version, V1.2.5. It matches the images named 1020000 because its
// build number is not compared.
const CodeVersion kMaster = {0x02030001, 1, 0, 0, 0x01020005};
const CodeVersion kLoop = {0x02030001, 1, 0, 0, 0x01000003};

TEST_F(UpgradePlan, CpuWithoutDownloadProgramGetsNote409) {
  Build(kImages);
  m_panel.SetCPU(0, 0, kMaster);
  m_panel.SetCPU(5, 2, kLoop);
  m_panel.SetCPU(7, 16, kLoop);   // never listed
  m_panel.SetCPU(31, 0, kLoop);   // never listed
  CZQFirmwareUpgradePlan plan(m_archive);
  plan.Collect(m_panel, nullptr);
  ASSERT_EQ(plan.GetRows().size(), 2u);
  // The type table is read once, then the versions of CPUs 0 and 5. CPUs 7 and 31 are dropped on
  // type or number before their versions are asked for.
  EXPECT_EQ(m_panel.reads, (std::vector<std::pair<int, int>>{{0, 68}, {0, 32}, {5, 32}}));
  EXPECT_EQ(plan.GetSystemType(), 1);
  const ZQUpgradeRow& cpu0 = plan.GetRows()[0];
  EXPECT_EQ(cpu0.note, 0);
  EXPECT_EQ(cpu0.GetItemData(), 0x02000000u | 0 << 16 | 0 << 8 | 0);
  const ZQUpgradeRow& cpu5 = plan.GetRows()[1];
  EXPECT_EQ(cpu5.cpuNo, 5);
  EXPECT_EQ(cpu5.firmwareEntry, 3);  // a loop controller takes any language
  EXPECT_EQ(cpu5.language, 0xFF);
  EXPECT_EQ(cpu5.note, 409);
  // Language FF, entry 03, CPU type 02 and CPU number 05, from the high byte down. The language is
  // FF although entry 3 is named French, as it plays no part for this CPU type.
  EXPECT_EQ(cpu5.GetItemData(), 0xFF030205u);
  // One row with a note blocks the whole upgrade, even though CPU 0 has both of its images.
  EXPECT_FALSE(plan.IsUpgradePossible());
  EXPECT_FALSE(plan.IsLanguageEditable(1));
}

TEST_F(UpgradePlan, NotesInOrder) {
  Build(kImages);
  struct Row {
    CodeVersion version;
    uint8_t type;
    int note;
  };
  const Row rows[] = {
      {{0x0202FFFF, 1, 0, 0, 0x01020000}, 0, 407},   // V2.2.x, whatever the archive holds
      {{0x02030001, 1, 0, 1, 0x01020000}, 0, 408},   // no image for the expansion master
      {{0x02030001, 1, 0, 0, 0x01030000}, 0, 408},   // nor for hardware V1.3
      {{0x02030001, 1, 1, 0, 0x01020009}, 0, 0},     // French, the build of the hardware ignored
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.note);
    // A new panel for each row, so neither the CPU record nor the logged reads carry over.
    PanelTables panel;
    panel.SetCPU(0, row.type, row.version);
    CZQFirmwareUpgradePlan plan(m_archive);
    plan.Collect(panel, nullptr);
    ASSERT_EQ(plan.GetRows().size(), 1u);
    EXPECT_EQ(plan.GetRows()[0].note, row.note);
    EXPECT_EQ(plan.IsUpgradePossible(), row.note == 0);
  }
}

TEST_F(UpgradePlan, FrenchChoiceAndRunOrder) {
  std::vector<std::string> images = kImages;
  images.push_back("zq7000big-2030001-s500_lc-english-base-1000000-updatefw.s");  // 5
  Build(images);
  m_panel.SetCPU(0, 0, kMaster);
  m_panel.SetCPU(5, 2, kLoop);
  CZQFirmwareUpgradePlan plan(m_archive);
  plan.Collect(m_panel, nullptr);
  ASSERT_TRUE(plan.IsUpgradePossible());

  ASSERT_TRUE(plan.IsLanguageEditable(0));
  // Both images fit CPU 0 in build, type and hardware and differ in language alone. Entry 3,
  // refused below, belongs to another CPU type.
  EXPECT_EQ(plan.GetLanguageEntries(0), (std::vector<int>{0, 1}));
  EXPECT_FALSE(plan.SetFirmwareEntry(0, 3));
  ASSERT_TRUE(plan.SetFirmwareEntry(0, 1));

  using S = ZQUpgradeStep;
  // The fields are the kind of step, CPU number, CPU type, archive entry and memory map. The
  // firmware goes to both CPUs first and the download programs start afterwards. CPU 0 comes last,
  // because its start shuts configuration mode down and CPU 5 could not be served after that.
  EXPECT_EQ(plan.MakeSteps(), (std::vector<S>{{S::kSend, 0, 0, 1, 0},
                                              {S::kSend, 5, 2, 3, 0},
                                              {S::kExec, 5, 2, 5, 0},
                                              {S::kExecLast, 0, 0, 2, 0}}));
  // Selected CPUs without CPU 0: leave configuration mode discarding.
  EXPECT_EQ(plan.MakeSteps({1}),
            (std::vector<S>{{S::kSend, 5, 2, 3, 0}, {S::kExec, 5, 2, 5, 0}, {S::kExitDiscarding, 0, 0xFF, -1, 0}}));

  RecordingLink link;
  ASSERT_TRUE(ZQRunFirmwareUpgrade(m_archive, plan.MakeSteps(), link, nullptr,
                                   [](int type) { return ZQFormat("type%i", type); }));
  // CPU 0 receives entry 1, the French image chosen above. No exit call follows, since the last
  // start has already ended configuration mode.
  EXPECT_EQ(link.calls, (std::vector<std::string>{"config", "send 0 map 0 " + FirstLine(1), "send 5 map 0 " + FirstLine(3),
                                                  "exec 5 flags E " + FirstLine(5),
                                                  "exec 0 flags E shutdown " + FirstLine(2)}));
  EXPECT_FALSE(link.IsConfigMode());
}

TEST_F(UpgradePlan, FaultInPassOneLeavesConfigurationSaving) {
  std::vector<std::string> images = kImages;
  images.push_back("zq7000big-2030001-s500_lc-english-base-1000000-updatefw.s");
  Build(images);
  m_panel.SetCPU(0, 0, kMaster);
  m_panel.SetCPU(5, 2, kLoop);
  CZQFirmwareUpgradePlan plan(m_archive);
  plan.Collect(m_panel, nullptr);

  RecordingLink link;
  // CPU 0 gets its firmware and the send to CPU 5 fails.
  link.failSendAfter = 2;
  EXPECT_FALSE(ZQRunFirmwareUpgrade(m_archive, plan.MakeSteps(), link, nullptr, nullptr));
  // The four calls are config, two sends and the exit, so no download program was started after
  // the fault.
  ASSERT_EQ(link.calls.size(), 4u);
  EXPECT_EQ(link.calls[0], "config");
  EXPECT_EQ(link.calls.back(), "exit saving");
  // The link threw code 110, and the user is shown message 1110; the run itself returns false
  // instead of passing the exception on.
  EXPECT_TRUE(ZQTestPrompt().WasShown(1110));
}

TEST_F(UpgradePlan, AnImageTheUploadCannotUseStopsTheRunBeforeThePanel) {
  // Each image is well-formed as a record file; what the upload would make
  // of it is checked before configuration mode.
  const std::string kData = ZQSRecordS3(0x1000, {1, 2, 3, 4});
  struct Case {
    const char* what;
    size_t image;  // 0 the firmware image, 1 the download program
    std::string text;
    int message;
  };
  // Message 1014 stands for firmware without S3 data, 1011 for a line that cannot be read or data
  // outside the memory map, and 1012 for a download program without a usable start address. The S9
  // record used here gives address 0.
  const Case cases[] = {
      {"firmware without a data record", 0, "S107100001020304DE\nS9030000FC\n", 1014},
      {"firmware with S2 records only", 0, "S00600004844521B\nS20800100001020304DD\n" + ZQSRecordS7(0x1000), 1014},
      {"firmware past the memory map", 0, ZQSRecordS3(0x40000, {1}) + ZQSRecordS7(0x1000), 1011},
      {"download program without a start", 1, kData + "S9030000FC\n", 1012},
      {"a line that is no record", 1, kData + "\n" + ZQSRecordS7(0x1000), 1011},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared on each pass, because the count of shown prompts below must be exactly 1.
    ZQTestPrompt().Clear();
    Build({"zq7000big-2030001-s500_master-english-base-1020000.s",
           "zq7000big-2030001-s500_master-english-base-1020000-updatefw.s"},
          {{c.image, c.text}});
    m_panel.SetCPU(0, 0, kMaster);
    CZQFirmwareUpgradePlan plan(m_archive);
    plan.Collect(m_panel, nullptr);
    // The plan goes by the index entries and not by the records, so a bad image is first noticed
    // when the run starts.
    ASSERT_TRUE(plan.IsUpgradePossible());
    RecordingLink link;
    EXPECT_FALSE(ZQRunFirmwareUpgrade(m_archive, plan.MakeSteps(), link, nullptr, nullptr));
    // Not even "config" is logged: the refusal comes before the panel leaves normal operation.
    EXPECT_TRUE(link.calls.empty());
    ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
    EXPECT_EQ(ZQTestPrompt().GetShown()[0].stringId, c.message);
    EXPECT_NE(ZQTestPrompt().GetShown()[0].text.find("fw.zq7"), std::string::npos);
    // Releases the archive before the next pass, in which Build creates fw.zq7 at the same path
    // and opens it through m_archive again.
    m_archive.Close();
  }
}

TEST_F(UpgradePlan, AFirmwareImageOfAHardwareTypeWithoutMemoryMapMakesTheArchiveDamaged) {
  m_path = m_dir.File("fw.zq7");
  {
    CZQFirmwareFile arch;
    arch.Create(m_path);
    const std::string good = m_dir.File("zq7000big-2030001-s500_master-english-base-1020000.s");
    const std::string text = ImageText(0);
    WriteBytes(good, Bytes(text.begin(), text.end()));
    arch.AddEntry(good);
    // A second image whose hardware type no name can give.
    auto* index = static_cast<CZQArchIdxFW*>(arch.GetIndex());
    index->ParseFileName("zq7000big-2030001-s500_lc-english-base-1000000.s");
    // Overwrites the hardware type that ParseFileName has just set with 2, a value without a
    // memory map.
    index->GetData()[20] = 2;
    // Goes through the base class to store the index entry as prepared above. The data is the
    // first image again, so the index alone makes this entry bad.
    static_cast<CZQArchBase&>(arch).AddFile(good);
    arch.Close();
  }
  // Opening succeeds and counts both entries; the hardware type is caught by the separate check
  // that follows.
  ASSERT_EQ(m_archive.Open(m_path), 2);
  try {
    ZQCheckArchiveMemoryMaps(m_archive);
    ADD_FAILURE() << "accepted";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 14);
  }
  // A step through such a map is refused as well, before the panel.
  m_panel.SetCPU(0, 0, kMaster);
  RecordingLink link;
  // Written by hand to bring map 2 (the last field) into the run without a plan. The second step
  // is valid, so the refusal comes from the first.
  const ZQUpgradeStep steps[] = {{ZQUpgradeStep::kSend, 0, 0, 1, 2}, {ZQUpgradeStep::kExecLast, 0, 0, 0, 0}};
  EXPECT_FALSE(ZQRunFirmwareUpgrade(m_archive, {steps[0], steps[1]}, link, nullptr, nullptr));
  EXPECT_TRUE(link.calls.empty());
  EXPECT_TRUE(ZQTestPrompt().WasShown(1014));
}

TEST_F(UpgradePlan, ACPUOfNoKnownProductReportingNoVersionCannotBeUpgraded) {
  Build(kImages);
  m_panel.SetCPU(0, 0, {0, 1, 0, 0, 0x01020005});
  // Replaces the known product name that SetCPU put into the record.
  m_panel.SetProductName(0, "XR-9");
  CZQFirmwareUpgradePlan plan(m_archive);
  plan.Collect(m_panel, nullptr);
  ASSERT_EQ(plan.GetRows().size(), 1u);
  EXPECT_EQ(plan.GetRows()[0].firmwareVersion, 0u);
  // Version 0 gets the same note as firmware that is too old, although the archive holds images
  // that fit this CPU's type and hardware.
  EXPECT_EQ(plan.GetRows()[0].note, 407);
  EXPECT_FALSE(plan.IsUpgradePossible());
}

TEST_F(UpgradePlan, DamagedImageStopsTheRunBeforeThePanel) {
  // The download program is no record file.
  Build({"zq7000big-2030001-s500_master-english-base-1020000.s",
         "zq7000big-2030001-s500_master-english-base-1020000-updatefw.s"},
        {{1, "S1050000GG00\nS9030000FC\n"}});
  m_panel.SetCPU(0, 0, kMaster);
  CZQFirmwareUpgradePlan plan(m_archive);
  plan.Collect(m_panel, nullptr);
  ASSERT_TRUE(plan.IsUpgradePossible());
  RecordingLink link;
  EXPECT_FALSE(ZQRunFirmwareUpgrade(m_archive, plan.MakeSteps(), link, nullptr, nullptr));
  // The firmware image, which would be sent first, is good. That nothing was sent shows that the
  // download program is checked before the first step is carried out.
  EXPECT_TRUE(link.calls.empty());
  EXPECT_TRUE(ZQTestPrompt().WasShown(1011));
}

}  // namespace
