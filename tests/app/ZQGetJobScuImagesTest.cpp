// Get Job of the panel's circuit tables (device, process and status tables)
// holding what no version of ours sends: a mark the rows cannot hold is
// refused naming the table, a device placed where the loop tables do not
// place it is refused naming both tables, and a coded input comes back so
// that the new version sends the panel's table again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "jobmodel/ZQJobData.h"
#include "structs/ZQStruct.h"
#include "tests/app/ZQGetJobImagesFixture.h"
#include "tests/support/ZQBuildCompare.h"

namespace {

using Bytes = std::vector<uint8_t>;
using GetJobScuLoopImagesTest = CZQGetJobLoopDevicesTest;

constexpr uint8_t kIptProcess = 36, kOptProcess = 37, kStatProcess = 38, kIptDevices = 39, kOptDevices = 40;

class GetJobScuImagesTest : public CZQGetJobImagesTest {
protected:
  using TextRows = std::vector<std::vector<std::string>>;
  // Get Job of the sent version from the panel as it stands: the new
  // version, or 0 when it was refused.
  int16_t GetVersion() {
    doc->SetActiveJob(job, version);
    return Get() ? static_cast<int16_t>(doc->GetOpenVersionNo()) : 0;
  }
  // The circuit tables a build of `got` makes other than the panel holds
  // them (the identity tables, which every Get Job writes anew, aside).
  std::vector<std::string> NotBuiltBack(int16_t got) {
    std::vector<std::string> diffs;
    CZQJobData data;
    ZQBuildForCompare(data, job, got, kPanelFirmware);
    for (const CZQStruct* s : data.GetStructList()) {
      if (!s || !s->IsValid() || s->IsPanelState() || s->GetName().rfind("gSCU", 0) != 0) continue;
      if (s->GetName() == "gSCUConfigInfo" || s->GetName() == "gSCUCodeVersion") continue;
      const uint8_t node = s->GetCPUNo() == CZQStruct::NO_CPU ? 0 : static_cast<uint8_t>(s->GetCPUNo());
      const auto t = sim.GetTable(node, static_cast<uint8_t>(s->GetCfgID()));
      if (!t) continue;
      const size_t size = static_cast<size_t>(s->GetEntrySize()) * static_cast<size_t>(s->GetEntryCount());
      const uint8_t* image = const_cast<CZQStruct*>(s)->GetImage();
      if (static_cast<size_t>(s->GetEntryCount()) != t->active ||
          Bytes(image, image + size) != Bytes(t->bytes.begin(), t->bytes.begin() + static_cast<long>(size)))
        diffs.push_back(s->GetName());
    }
    return diffs;
  }
  // Every column of a version's rows of `table` but the version number.
  TextRows RowsOf(const std::string& table, int16_t versionNo) {
    TextRows rows;
    CZQSqliteDb raw(fx.Path(), true);
    for (auto row : raw.Rows("SELECT * FROM " + table + " WHERE JobID = " + std::to_string(job) +
                             " AND VersionNo = " + std::to_string(versionNo) + " ORDER BY 3")) {
      row.erase(row.begin() + 1);
      rows.push_back(row);
    }
    return rows;
  }
};

uint16_t WordAt(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] << 8 | b[at + 1]); }
void PutWordAt(Bytes& b, size_t at, int w) {
  b[at] = static_cast<uint8_t>(w >> 8);
  b[at + 1] = static_cast<uint8_t>(w);
}

// Tables whose entries hold what no row of the version can send again, or
// that place a device where the loop tables do not: a status entry with a
// bit other than its three flags, an output marked as a proving output on a
// panel without proving groups, an AP input moved to a free address of its
// loop (the loop's AP table names it at the old one), an input turned into
// a CP device that the loop's CP table does not poll, an output moved
// onto another physical circuit of the panel's own I/O loop, and an input
// or an output moved onto a loop the panel's loop table lacks (where the
// version's check named only the circuit's LoopNo). Get Job refuses each
// naming the changed table (beside the loop table it disagrees with), and
// writes no version.
TEST_F(GetJobScuImagesTest, EntriesNoRowCanHoldAreRefusedNamingTheChangedTable) {
  // Input 2, an AP device of a loop that also runs CP devices (none yet).
  ASSERT_EQ(Int("SELECT COUNT(*) FROM InputCircuits c JOIN LoopConfig l ON l.JobID = c.JobID AND l.VersionNo = "
                "c.VersionNo AND l.LoopNo = c.LoopNo WHERE c.JobID = 1 AND c.VersionNo = 1 AND c.CktNo = 2 AND "
                "c.DevType / 256 = 9 AND l.LoopType = 8"),
            1);
  ASSERT_EQ(Int("SELECT COUNT(*) FROM SYSDevTypes WHERE DevType = 256 + (SELECT DevType % 256 FROM InputCircuits "
                "WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 2) AND Output = 0"),
            1);
  // Input 0, an AP device on loop 1, where address 100 is free.
  ASSERT_EQ(Int("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 0 AND LoopNo = 1 "
                "AND DevType / 256 = 9"),
            1);
  ASSERT_EQ(Int("SELECT (SELECT COUNT(*) FROM InputCircuits WHERE JobID = 1 AND VersionNo = 1 AND LoopNo = 1 AND "
                "DevAddr = 100) + (SELECT COUNT(*) FROM OutputCircuits WHERE JobID = 1 AND VersionNo = 1 AND LoopNo = 1 "
                "AND DevAddr = 100)"),
            0);
  // The first two outputs stand on the I/O loop 0 at physical circuits 1
  // and 2, stored one less on that loop.
  ASSERT_EQ(Int("SELECT COUNT(*) FROM OutputCircuits WHERE JobID = 1 AND VersionNo = 1 AND LoopNo = 0 AND "
                "((CktNo = 0 AND DevAddr = 1) OR (CktNo = 1 AND DevAddr = 2))"),
            2);
  // Output 5 stands on loop 1 too; the panel has no loop 9.
  ASSERT_EQ(Int("SELECT COUNT(*) FROM OutputCircuits WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 5 AND LoopNo = 1"),
            1);
  ASSERT_EQ(Int("SELECT COUNT(*) FROM LoopConfig WHERE JobID = 1 AND VersionNo = 1 AND LoopNo = 9"), 0);
  const auto toLoop9 = [](size_t entry) {
    return [=](Bytes& b) { PutWordAt(b, 4 * entry + 2, 0x9000 | (WordAt(b, 4 * entry + 2) & 0x0FFF)); };
  };
  const struct {
    const char* what;
    uint8_t id;
    const char* name;
    std::function<void(Bytes&)> change;
  } cases[] = {
      {"a status with a bit past its flags", kStatProcess, "gSCUStatProcessInfo",
       [](Bytes& b) { b[1] |= 0x01; }},
      {"a status with the coded bit", kStatProcess, "gSCUStatProcessInfo",
       [](Bytes& b) { b[0] |= 0x40; }},
      {"an output marked proving", kOptProcess, "gSCUOptProcessInfo", [](Bytes& b) { b[0] |= 0x80; }},
      {"an AP input moved to a free address of its loop", kIptDevices, "gSCUIptDevInfo",
       [](Bytes& b) { PutWordAt(b, 2, (WordAt(b, 2) & 0xF000) | 100); }},
      {"an input of the loop's CP devices that the loop's CP table does not poll", kIptDevices, "gSCUIptDevInfo",
       [](Bytes& b) { PutWordAt(b, 8, 0x0100 | (WordAt(b, 8) & 0xFF)); }},
      {"an output moved onto the next physical circuit", kOptDevices, "gSCUOptDevInfo",
       [](Bytes& b) { PutWordAt(b, 2, WordAt(b, 6)); }},
      {"an input on a loop the panel lacks", kIptDevices, "gSCUIptDevInfo", toLoop9(0)},
      {"an output on a loop the panel lacks", kOptDevices, "gSCUOptDevInfo", toLoop9(5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectGetRefusedBytes(c.id, c.change, {c.name}, {1216, 1217});
  }
  EXPECT_GT(GetVersion(), 0) << Shown();
}

// Device types that a build of the rows cannot send beside the other
// tables: a dual-address device whose first address became another device,
// an input that became the input half of a dual-address device without its
// output, and an input that became a device that takes sensitivity levels
// where the loop's CP table holds none for it. Get Job refuses each naming
// the changed device table (beside the other table it disagrees with), and
// writes no version.
TEST_F(GetJobScuLoopImagesTest, DeviceTypesNoBuildCanSendAreRefusedNamingTheDeviceTable) {
  ASSERT_EQ(Int("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 3 AND VersionNo = 2 AND LoopNo = 2 AND "
                "((CktNo = 3 AND DevType = 264 AND DevAddr = 2) OR (CktNo = 4 AND DevType = 265 AND DevAddr = 202) OR "
                "(CktNo = 5 AND DevType = 261 AND DevAddr = 3))"),
            3);
  const auto devType = [](int entry, int type) {
    return [=](Bytes& b) { PutWordAt(b, 4 * static_cast<size_t>(entry), type); };
  };
  const struct {
    const char* what;
    const char* name;
    std::function<void(Bytes&)> change;
  } cases[] = {
      {"a dual-address device without its first address", "gSCUIptDevInfo", devType(3, 257)},
      {"an input half of a dual-address device without its output", "gSCUIptDevInfo", devType(5, 267)},
      {"a device with sensitivity levels its loop table does not hold", "gSCUIptDevInfo", devType(5, 257)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectGetRefusedBytes(kIptDevices, c.change, {c.name}, {1216, 1217});
  }
  doc->SetActiveJob(job, version);
  EXPECT_TRUE(Get()) << Shown();
}

// The coded mark of an input (bit 6 of its process entry) is all the panel
// holds of its code. Get Job makes the version a coded system and gives the
// marked input, which has no code, the shortest code, so that the new
// version sends the panel's table again; no other row differs from the
// version read from the panel without the mark. An input's code survives a
// table without marks only as "no code", as before.
TEST_F(GetJobScuImagesTest, ACodedInputComesBackCodedAndBuildsTheTableAgain) {
  const int16_t plain = GetVersion();
  ASSERT_GT(plain, 0) << Shown();
  EXPECT_TRUE(NotBuiltBack(plain).empty());
  const Table sent = *sim.GetTable(0, kIptProcess);
  ASSERT_GT(sent.active, 3);
  const int marked = 2;
  ASSERT_EQ(sent.bytes[marked] & 0x40, 0);
  Table held = sent;
  held.bytes[marked] |= 0x40;
  sim.SetTable(0, kIptProcess, held);
  const int16_t coded = GetVersion();
  ASSERT_GT(coded, 0) << Shown();
  EXPECT_TRUE(NotBuiltBack(coded).empty()) << ZQJoinedDiffs(NotBuiltBack(coded));
  const std::string at = " WHERE JobID = 1 AND VersionNo = " + std::to_string(coded);
  EXPECT_EQ(Int("SELECT CodedSystem FROM Options" + at), 1);
  EXPECT_EQ(Int("SELECT Code FROM InputCircuits" + at + " AND CktNo = " + std::to_string(marked)), 1);
  EXPECT_EQ(Int("SELECT CodeCycles FROM InputCircuits" + at + " AND CktNo = " + std::to_string(marked)), 1);
  // Only the marked input's code differs from the version read without it.
  TextRows before = RowsOf("InputCircuits", plain), after = RowsOf("InputCircuits", coded);
  ASSERT_EQ(before.size(), after.size());
  for (size_t r = 0; r < before.size(); ++r) {
    if (static_cast<int>(r) == marked) {
      EXPECT_NE(before[r], after[r]);
      continue;
    }
    EXPECT_EQ(before[r], after[r]) << "circuit " << r;
  }
  EXPECT_EQ(RowsOf("OutputCircuits", plain), RowsOf("OutputCircuits", coded));
}

}  // namespace
