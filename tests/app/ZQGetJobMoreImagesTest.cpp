// Get Job of panel tables no version of ours writes, changed the way a
// damaged panel or another firmware holds them: a loop device table whose
// entries hold values no build sends, interval definitions of more ranges
// than a build places, a status LED with a label, inputs of an output zone
// without outputs. Each is refused naming the table and writes nothing,
// or comes back into a version that builds the panel's table again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "jobmodel/ZQJobData.h"
#include "structs/ZQStruct.h"
#include "tests/app/ZQPanelDocTest.h"
#include "tests/support/ZQBuildCompare.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The firmware of the simulated panel, for which a build lays out its tables.
constexpr uint32_t kPanelFirmware = 0x0201000C;

void PutWord(Bytes& b, size_t at, uint16_t w) {
  b[at] = static_cast<uint8_t>(w >> 8);
  b[at + 1] = static_cast<uint8_t>(w);
}

// A table of the version's build: where the panel holds it.
struct STableAt {
  uint8_t node = 0;
  uint8_t id = 0;
  bool found = false;
};

// One change of a panel table and what Get Job does with it: refused
// naming the table (code), or carried (0): the version Get Job makes
// builds the panel's table again.
struct SChange {
  const char* what;
  const char* table;
  std::function<void(CZQPanelSim::Table&)> change;
  int refused;
};

class GetJobMoreImagesTest : public CZQPanelDocTest {
protected:
  void Open(int16_t jobID, int16_t versionNo) {
    job = jobID;
    version = versionNo;
    Start(job, version);
    ASSERT_TRUE(Send()) << Shown();
  }
  long long Versions() { return Int("SELECT COUNT(*) FROM JobVersions WHERE JobID = " + std::to_string(job)); }
  // The panel's table of that name (the first, in the build's order).
  STableAt Find(const std::string& name) {
    CZQJobData data;
    ZQBuildForCompare(data, job, version, kPanelFirmware);
    for (const CZQStruct* s : data.GetStructList()) {
      if (!s || s->GetName() != name) continue;
      const uint8_t node = s->GetCPUNo() == CZQStruct::NO_CPU ? 0 : static_cast<uint8_t>(s->GetCPUNo());
      if (sim.GetTable(node, static_cast<uint8_t>(s->GetCfgID())))
        return {node, static_cast<uint8_t>(s->GetCfgID()), true};
    }
    return {};
  }
  // The bytes of table `name` in use as a build of `versionNo` makes them;
  // of two tables that share the id (the CP tables of a CP and an AP loop),
  // the last, which a send leaves on the panel.
  Bytes Built(int16_t versionNo, const std::string& name, const STableAt& at) {
    CZQJobData data;
    ZQBuildForCompare(data, job, versionNo, kPanelFirmware);
    Bytes built;
    for (CZQStruct* s : data.GetStructList())
      if (s && s->GetName() == name && static_cast<uint8_t>(s->GetCfgID()) == at.id)
        built.assign(s->GetImage(), s->GetImage() + static_cast<size_t>(s->GetEntrySize()) * s->GetEntryCount());
    return built;
  }
  // Each change in turn on the panel's table as the version sent it.
  void Check(const std::vector<SChange>& changes) {
    for (const SChange& c : changes) {
      SCOPED_TRACE(c.what);
      const STableAt at = Find(c.table);
      ASSERT_TRUE(at.found) << c.table;
      const auto sent = *sim.GetTable(at.node, at.id);
      auto held = sent;
      c.change(held);
      ASSERT_TRUE(held.bytes != sent.bytes || held.active != sent.active);
      sim.SetTable(at.node, at.id, held);
      const long long versions = Versions();
      doc->SetActiveJob(job, version);
      const bool got = Get();
      sim.SetTable(at.node, at.id, sent);
      if (c.refused) {
        EXPECT_FALSE(got);
        EXPECT_TRUE(ZQTestPrompt().WasShown(c.refused)) << Shown();
        EXPECT_NE(Shown().find(c.table), std::string::npos) << Shown();
        EXPECT_EQ(Versions(), versions);
        continue;
      }
      ASSERT_TRUE(got) << Shown();
      const int16_t made = static_cast<int16_t>(doc->GetOpenVersionNo());
      const size_t used = size_t{held.entrySize} * held.active;
      EXPECT_EQ(Built(made, c.table, at), Bytes(held.bytes.begin(), held.bytes.begin() + static_cast<long>(used)));
    }
  }
  int16_t job = 1;
  int16_t version = 1;
};

// Sets byte `at` of entry `entry` to `value`.
std::function<void(CZQPanelSim::Table&)> SetByte(size_t entry, size_t at, uint8_t value) {
  return [=](CZQPanelSim::Table& t) { t.bytes[entry * t.entrySize + at] = value; };
}
// Sets the word at byte `at` of entry `entry` to `value`.
std::function<void(CZQPanelSim::Table&)> SetWord(size_t entry, size_t at, uint16_t value) {
  return [=](CZQPanelSim::Table& t) { PutWord(t.bytes, entry * t.entrySize + at, value); };
}

}  // namespace

// Job 3 version 2: on CPU 0 an AP loop (loop 1: a detector with levels,
// circuit 0 at address 1; a module without, circuit 1 at address 2; an
// output, circuit 5 at address 20) beside a CP loop (loop 2: detectors at
// addresses 1 and 2, an output at address 10).
class GetJobLoopImagesTest : public GetJobMoreImagesTest {
protected:
  void SetUp() override { Open(3, 2); }
};

// A CP entry holds the circuit word and a day and a night level: 10 to 29
// for a device type with levels, 0 for one without and for an output. Any
// other level would come back as a row no build sends again, or one no
// build takes at all.
TEST_F(GetJobLoopImagesTest, CpLevelsNoBuildSendsAreRefusedAndOthersCarried) {
  Check({
      {"an output with a day level", "gLCUDevInfoCP", SetByte(10, 2, 22), 1216},
      {"an output with a night level", "gLCUDevInfoCP", SetByte(10, 3, 1), 1216},
      {"a detector's day level past the levels", "gLCUDevInfoCP", SetByte(1, 2, 0x7F), 1216},
      {"a detector's night level of 0", "gLCUDevInfoCP", SetByte(2, 3, 0), 1216},
      {"a detector's day level below the levels", "gLCUDevInfoCP", SetByte(1, 2, 9), 1216},
      {"a detector's day level of another level", "gLCUDevInfoCP", SetByte(1, 2, 15), 0},
      {"a detector's night level at the top", "gLCUDevInfoCP", SetByte(2, 3, 29), 0},
  });
}

// An AP entry: the circuit word, a day and a night word, the Class A byte
// and the primary address. An address without a device holds the preset
// alone; an output's words are the device-parameter index of its address
// (none here); a detector's words are "no value" or the value of a level;
// a device stands at its own address. Anything else is refused naming the
// table; a level, a Class A flag and a primary address a build sends come
// back.
TEST_F(GetJobLoopImagesTest, ApEntriesNoBuildSendsAreRefusedAndOthersCarried) {
  const auto moved = [](CZQPanelSim::Table& t) {
    // The module at address 2 named at address 3 instead.
    std::copy_n(t.bytes.begin() + 2 * 9, 9, t.bytes.begin() + 3 * 9);
    PutWord(t.bytes, 2 * 9, 0x3FFF);
    PutWord(t.bytes, 2 * 9 + 2, 0xFFFF);
    PutWord(t.bytes, 2 * 9 + 4, 0xFFFF);
    t.bytes[2 * 9 + 6] = 0;
    PutWord(t.bytes, 2 * 9 + 7, 0xFFFF);
  };
  Check({
      {"an address without a device with a Class A byte", "gLCUDevInfoAP", SetByte(5, 6, 1), 1216},
      {"an address without a device with a primary address", "gLCUDevInfoAP", SetWord(5, 7, 0), 1216},
      {"an address without a device with a day word", "gLCUDevInfoAP", SetWord(700, 2, 0x0001), 1216},
      {"an address without a device with the LED-off bit", "gLCUDevInfoAP", SetWord(5, 0, 0x7FFF), 1216},
      {"an output with a parameter index", "gLCUDevInfoAP", SetWord(20, 2, 0), 1216},
      {"a detector's day word of no level", "gLCUDevInfoAP", SetWord(1, 2, 0x7FFF), 1216},
      {"a detector's night word between two levels", "gLCUDevInfoAP", SetWord(1, 4, 297), 1216},
      {"a module's day word", "gLCUDevInfoAP", SetWord(2, 2, 295), 1216},
      {"a module named at the next address", "gLCUDevInfoAP", moved, 1216},
      {"a detector's day word of another level", "gLCUDevInfoAP", SetWord(1, 2, 295), 0},
      {"a detector's night word of no value", "gLCUDevInfoAP", SetWord(1, 4, 0xFFFF), 0},
      {"a module wired Class A", "gLCUDevInfoAP", SetByte(2, 6, 1), 0},
      {"a module's primary address", "gLCUDevInfoAP", SetWord(2, 7, 7), 0},
  });
}

// Job 1 version 1: three intervals (types 1, 2 and 3), the remote
// annunciator's group LEDs, the first of them a status LED, and inputs
// correlated to output zones.
class GetJobOfficeImagesTest : public GetJobMoreImagesTest {
protected:
  void SetUp() override { Open(1, 1); }
};

// A build places the ranges of every definition one after the other from
// range 1 on, 19 at most: definitions holding more (one of 20 ranges, or
// two sharing many) would come back as rows no build takes. Refused naming
// the definitions.
TEST_F(GetJobOfficeImagesTest, DefinitionsOfMoreRangesThanABuildPlacesAreRefused) {
  Check({
      {"a definition of the 20 ranges", "gTMUIntvlDefs",
       [](CZQPanelSim::Table& t) {
         PutWord(t.bytes, 1, 0);
         PutWord(t.bytes, 3, 20);
       },
       1216},
      {"two definitions sharing ten ranges each", "gTMUIntvlDefs",
       [](CZQPanelSim::Table& t) {
         for (size_t e : {0, 4}) {
           PutWord(t.bytes, e * 5 + 1, 1);
           PutWord(t.bytes, e * 5 + 3, 10);
         }
       },
       1216},
  });
}

// The remote group LED labels (16 bytes each, a label up to its NUL) stand
// beside the remote group LED lookup, entry for entry. A status LED has no
// label: a build leaves its label empty, so a text there is refused naming
// the label table. A group LED's label comes back as its group's tag.
TEST_F(GetJobOfficeImagesTest, StatusLedLabelsAreRefusedAndGroupLabelsCarried) {
  Check({
      {"a status LED with a label", "gDSURemLedGrpLabels", SetByte(0, 0, 'A'), 1200},
      {"a status LED with a label of 16 characters", "gDSURemLedGrpLabels",
       [](CZQPanelSim::Table& t) { std::fill_n(t.bytes.begin(), 16, 'B'); }, 1200},
      {"a group LED's label of another first letter", "gDSURemLedGrpLabels", SetByte(1, 0, 'Z'), 0},
  });
}

// The output correlations carry the output zones' members; the zone
// correlations which inputs each output zone follows. An input correlated
// to a zone without members is one no build takes: refused naming both
// tables, whichever of them the panel holds other than a build sends.
TEST_F(GetJobOfficeImagesTest, InputsOfOutputZonesWithoutOutputsAreRefusedNamingTheTables) {
  Check({
      {"the output correlations all zero", "gFCU900Corrs",
       [](CZQPanelSim::Table& t) { std::fill(t.bytes.begin(), t.bytes.end(), 0); }, 1202},
  });
}

// The zone correlations: blocks of 1277 cells of 4 bytes (most significant
// first), cell i the output zones input i activates, cells 954 on those of
// the statuses. A bit of an input, zone or cell the version has no row for
// would be dropped: refused naming the table. A bit of the version's inputs,
// statuses and zones comes back as a row and builds the same table again.
TEST_F(GetJobOfficeImagesTest, ZoneCorrelationsNoRowTakesAreRefusedAndOthersCarried) {
  const auto zone = [](size_t cell, int z) {
    return [=](CZQPanelSim::Table& t) { t.bytes[cell * 4 + 3 - z / 8] |= static_cast<uint8_t>(1u << (z % 8)); };
  };
  Check({
      {"input 900, which the version lacks, to zone 0", "gFCUZnCorrs", zone(900, 0), 1216},
      {"input 0 to zone 8, past the version's zones", "gFCUZnCorrs", zone(0, 8), 1216},
      {"status 6 to zone 31, the last of the block", "gFCUZnCorrs", zone(954 + 6, 31), 1216},
      {"a cell past the statuses to zone 0", "gFCUZnCorrs", zone(1100, 0), 1216},
      {"byte 1305 set to 1", "gFCUZnCorrs", SetByte(0, 1305, 1), 1216},
      {"input 1 to zone 1", "gFCUZnCorrs", zone(1, 1), 0},
      {"status 7 to zone 1", "gFCUZnCorrs", zone(954 + 7, 1), 0},
  });
}

// The circuit information tables of a display hold an entry per circuit of
// their kind (the number of its label, 0xFFFF for none) and an end entry
// 0xFFFF. A table cut short names no label for the circuits past it, one
// with an entry more a label no circuit has, and an end entry naming a
// label the same: refused naming the table.
TEST_F(GetJobOfficeImagesTest, CircuitInformationOfAnotherCountIsRefused) {
  Check({
      {"the input information cut to one entry", "gDSUIptCktInfo",
       [](CZQPanelSim::Table& t) { t.active = 1; }, 1216},
      {"the output information one entry short", "gDSUOptCktInfo",
       [](CZQPanelSim::Table& t) { t.active = static_cast<uint16_t>(t.active - 1); }, 1216},
      {"the input information with an entry more", "gDSUIptCktInfo",
       [](CZQPanelSim::Table& t) {
         PutWord(t.bytes, size_t{t.active} * 2, 0xFFFF);
         ++t.active;
       },
       1216},
      {"the input information's end entry naming label 0", "gDSUIptCktInfo",
       [](CZQPanelSim::Table& t) { PutWord(t.bytes, size_t{t.active - 1u} * 2, 0); }, 1216},
  });
}

// The daylight-saving word is a flag a build sends as 1 or 0: another value
// would come back as 1, and is refused naming the table.
TEST_F(GetJobOfficeImagesTest, DaylightSavingWordsOtherThanAFlagAreRefused) {
  Check({
      {"a daylight-saving word of 2", "gTMUDaylightSave", SetWord(0, 0, 2), 1216},
      {"a daylight-saving word of 0x0101", "gTMUDaylightSave", SetWord(0, 0, 0x0101), 1216},
      {"daylight saving the other way", "gTMUDaylightSave",
       [](CZQPanelSim::Table& t) { PutWord(t.bytes, 0, t.bytes[1] ? 0 : 1); }, 0},
  });
}
