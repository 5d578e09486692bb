// The image step's comparison of a panel's table with the one a version
// builds back: texts up to their NUL, bit fields under the bits rows hold,
// presets apart; and a finding of presets alone judged by its table's point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/random/ZQRandomFinding.h"
#include "tests/random/ZQRandomImageLayouts.h"
#include "tests/random/ZQRandomKnown.h"
#include "tests/random/ZQRandomStep.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Label(const std::string& text, size_t size = 16) {
  Bytes b(size, 0);
  std::copy(text.begin(), text.end(), b.begin());
  return b;
}

TEST(RandomImageLayouts, ComparesWhatTheFieldsCarry) {
  Bytes afterNul = Label("Lobby");
  afterNul[10] = 'x';
  Bytes banner = Label("After hours", 21);
  banner[15] = 'x';
  Bytes flagsPrinter = {0, 0, 0, 0x41}, flagsPlain = {0, 0, 0, 0x01};
  Bytes flagsReport = {0, 0, 0x01, 0x01}, flagsTwoStage = {0, 0, 0, 0x00};
  // Port 0: protocol, three zero bytes, the baud rate, eight zero bytes.
  Bytes port(16, 0), portPreset(16, 0), portBaud(16, 0);
  portPreset[9] = 7;
  portBaud[5] = 0x25;
  const struct {
    const char* what;
    const char* table;
    size_t entrySize;
    Bytes panel, built;
    EZQImageDiff expected;
  } cases[] = {
      {"a label with bytes after its NUL", "gDSULedGrpLabels", 16, afterNul, Label("Lobby"), EZQImageDiff::Same},
      {"a label of another text", "gDSULedGrpLabels", 16, Label("Lobby"), Label("Lobbz"), EZQImageDiff::Carried},
      {"a label cut by a NUL", "gDSULedGrpLabels", 16, Label("Lo"), Label("Lobby"), EZQImageDiff::Carried},
      {"a banner text with bytes after its NUL", "gSTRDSUSysOffHours", 21, banner,
       Label("After hours", 21), EZQImageDiff::Same},
      {"a banner text of another text", "gSTRDSUSysOffHours", 21, Label("After hours", 21), Label("After hour", 21),
       EZQImageDiff::Carried},
      {"a feature word's printer bit", "gSCUFeatureFlags", 4, flagsPrinter, flagsPlain, EZQImageDiff::Same},
      {"a feature bit no option holds", "gSCUFeatureFlags", 4, flagsReport, flagsPlain, EZQImageDiff::Same},
      {"a feature bit an option holds", "gSCUFeatureFlags", 4, flagsPlain, flagsTwoStage, EZQImageDiff::Carried},
      {"a port byte the build presets", "gHWUPortInfo", 16, portPreset, port, EZQImageDiff::Presets},
      {"port 0's baud rate", "gHWUPortInfo", 16, portBaud, port, EZQImageDiff::Carried},
      {"a table of no layout, one byte other", "gSCUOptDlyInfo", 2, Bytes{0, 1}, Bytes{0, 2}, EZQImageDiff::Carried},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ZQCompareImage(ZQImageLayoutOf(c.table), c.entrySize, c.panel, c.built), c.expected);
  }
}

// A finding whose only differences are presets is judged by the point of
// its table; one with a difference of job data beside them is not.
TEST(RandomImageLayouts, FindingsOfPresetsAloneAreJudged) {
  SZQStep image;
  image.verb = "image";
  const std::vector<SZQStep> steps = {image};
  const std::string head = "gHWUPortInfo of CPU 0: byte 9 set to 7: ";
  const SZQFinding presets("image-build-back", "gHWUPortInfo", head + "gHWUPortInfo (CPU 0): other presets\n");
  EXPECT_EQ(ZQKnownFaultOf(presets, steps), ZQImageLayoutOf("gHWUPortInfo")->presets);
  const SZQFinding data("image-build-back", "gHWUPortInfo",
                        head + "gHWUPortInfo (CPU 0): other presets\ngSCUOptDlyInfo (CPU 0): other bytes\n");
  EXPECT_EQ(ZQKnownFaultOf(data, steps), "");
}

}  // namespace
