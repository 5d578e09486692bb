// The LED, frame and switch tables of the product-type-0 panel (main panel
// and remote annunciator): built from a small version, written to and read
// from structure archive records of our own writer, extracted into an empty
// product-type-0 version, and their errors and C-source text.
#include <gtest/gtest.h>

#include <memory>

#include "core/ZQConfigApp.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQFPURAULedCkts.h"
#include "structs/ZQFPURAULedList.h"
#include "structs/ZQFPURAULedTags.h"
#include "structs/ZQFPUFrameLookups.h"
#include "structs/ZQRAUFrameLookups.h"
#include "structs/ZQStructRegistry.h"
#include "tests/structs/ZQSettingsDbTest.h"
#include "tests/support/ZQVersionCompare.h"

namespace {

using Lines = std::vector<std::string>;

constexpr int16_t kJob0 = 9;
constexpr int32_t kFwV29 = 0x02090000;
constexpr int32_t kFwV20 = 0x02000000;

// The tables of both units, made in the order of a product-type-0 structure list.
struct CZQLed7000Set {
  CZQLed7000Set(int16_t job, int16_t version, int32_t fw = kFwV29)
      : fpuTags(job, version, 0, 0, fw, 0),
        fpuTagLookup(job, version, 0, 0, &fpuTags, fw, 0),
        fpuLeds(job, version, 0, 0, &fpuTagLookup),
        fpuSwitches(job, version, 0),
        fpuFrames(job, version, 0, 0, &fpuLeds, &fpuSwitches, fw),
        fpuLedList(job, version, 0, &fpuTagLookup),
        fpuLedState(job, version, 0, &fpuTagLookup),
        fpuLedCkts(job, version, 0, 0, &fpuLedList, &fpuTagLookup, 0),
        rauTags(job, version, 0, 0, fw, 0),
        rauTagLookup(job, version, 0, 0, &rauTags, fw, 0),
        rauLeds(job, version, 0, &rauTagLookup),
        rauSwitches(job, version, 0),
        rauFrames(job, version, 0, &rauLeds, &rauSwitches),
        rauLedList(job, version, 0, &rauTagLookup),
        rauLedState(job, version, 0, &rauTagLookup),
        rauLedCkts(job, version, 0, 0, &rauLedList, &rauTagLookup, 0) {}

  CZQStructList List() {
    return {&fpuTags, &fpuTagLookup, &fpuLeds, &fpuSwitches, &fpuFrames, &fpuLedList, &fpuLedState, &fpuLedCkts,
            &rauTags, &rauTagLookup, &rauLeds, &rauSwitches, &rauFrames, &rauLedList, &rauLedState, &rauLedCkts};
  }
  void Build() {
    for (CZQStruct* s : List()) s->BuildData();
  }

  CZQFPULedTags fpuTags;
  CZQFPULedTagLookup fpuTagLookup;
  CZQFPULedLookup fpuLeds;
  CZQFPUSwiLookup fpuSwitches;
  CZQFPUConfigFrameList fpuFrames;
  CZQFPULedList fpuLedList;
  CZQFPULedState fpuLedState;
  CZQFPULedCkts fpuLedCkts;
  CZQRAULedTags rauTags;
  CZQRAULedTagLookup rauTagLookup;
  CZQRAULedLookup rauLeds;
  CZQRAUSwiLookup rauSwitches;
  CZQRAUConfigFrameList rauFrames;
  CZQRAULedList rauLedList;
  CZQRAULedState rauLedState;
  CZQRAULedCkts rauLedCkts;
};

class Led7000Structs : public ZQSettingsDbTest {
protected:
  void SetUp() override {
    CZQVersionBuilder v = m_fx.AddJob(kJob0, "ZQ-7000 job", 0).AddVersion(1);
    CZQJobBuilder(m_fx.Db(), kJob0).AddVersion(2, "Read from panel");
    v.Cpu(0, 0, "Main").Cpu(1, 16, "Annunciator");
    m_fx.Version(kJob0, 2).Cpu(0, 0, "Main").Cpu(1, 16, "Annunciator");
    v.Frame(0, 0, 0).Frame(0, 1, 1).Frame(1, 0, 4).Frame(1, 1, 8);
    const int zone = v.LedGroup(88, "Zone A");
    const int second = v.LedGroup(10);
    const int bells = v.LedGroup(92, "Bells  ");
    const int alarm = v.LedGroup(20, "Alarm");
    v.Led(0, 0, 0, zone).Led(0, 0, 1, second).Led(0, 0, 2, zone).Led(0, 1, 0, bells).Led(0, 1, 5, alarm);
    v.Led(1, 0, 3, zone).Led(1, 1, 2, bells);
    v.Row("LedIpts", {{"LedGrp", zone}, {"IptCkt", 3}, {"ChkActive", 1}});
    v.Row("LedIpts", {{"LedGrp", zone}, {"IptCkt", 4}, {"ChkActive", 0}});
    v.Row("LedIpts", {{"LedGrp", second}, {"IptCkt", 3}, {"ChkActive", 0}});
    v.Row("LedOpts", {{"LedGrp", bells}, {"OptCkt", 7}, {"ChkActive", 0}});
    v.Row("LedQueueStat", {{"LedGrp", alarm}, {"Status", 1}, {"Type", 43}});
    v.Row("LedQueueStat", {{"LedGrp", alarm}, {"Status", 4}, {"Type", 43}});
    v.Row("LedQueueStat", {{"LedGrp", alarm}, {"Status", 2}, {"Type", 44}});
    v.Row("LedComCtlStat", {{"LedGrp", alarm}, {"Status", 2}});
    v.Row("ManCtrlGroups", {{"CtrlGrp", 0}, {"CtrlType", 0}});
    v.Row("LedManCtrlStat", {{"LedGrp", bells}, {"CtrlGrp", 0}});
    v.Row("ProvingCtrl", {{"ProvingGrp", 1}, {"OptCkt", 7}});
    m_fx.Version(kJob0, 2).Row("ProvingCtrl", {{"ProvingGrp", 1}, {"OptCkt", 7}});
    v.Row("LedProvingStat", {{"LedGrp", bells}, {"ProvingGrp", 1}});
    v.Row("LedProvingStat", {{"LedGrp", bells}, {"ProvingGrp", 5}});
    v.Row("SwComCtrl", {{"CPUNo", 0}, {"FrameNo", 1}, {"SwitchNo", 0}, {"SwType", 64}, {"Switch", 3}});
    v.Row("SwManCtrl", {{"CPUNo", 0}, {"FrameNo", 1}, {"SwitchNo", 1}, {"CtrlGrp", 0}});
    v.Row("SwInputs", {{"CPUNo", 0}, {"FrameNo", 1}, {"SwitchNo", 2}, {"IptCkt", 3}});
    v.Row("SwComCtrl", {{"CPUNo", 1}, {"FrameNo", 0}, {"SwitchNo", 2}, {"SwType", 64}, {"Switch", 1}});
    v.Row("SwInputs", {{"CPUNo", 1}, {"FrameNo", 1}, {"SwitchNo", 0}, {"IptCkt", 4}});
    ZQSettingsDbTest::SetUp();
  }

  static const inline Lines kTables = {"DisplayFrames", "LedLookup",      "LedDefinitions", "LedIpts",
                                       "LedOpts",       "LedQueueStat",   "LedComCtlStat",  "LedManCtrlStat",
                                       "LedProvingStat", "SwComCtrl",     "SwManCtrl",      "SwInputs"};
};

TEST_F(Led7000Structs, BuildOfBothUnits) {
  CZQLed7000Set s(kJob0, 1);
  s.Build();
  for (CZQStruct* t : s.List()) EXPECT_TRUE(t->IsValid()) << t->GetName();

  // Main panel: frames 0 and 1 (types 0 and 1), five LEDs in frame order.
  EXPECT_EQ(0, s.fpuFrames.GetFrameType(0));
  EXPECT_EQ(1, s.fpuFrames.GetFrameType(1));
  EXPECT_EQ(0xFF, s.fpuFrames.GetFrameType(2));
  EXPECT_EQ(6, s.fpuLeds.GetEntryCount());
  EXPECT_EQ(1, s.fpuLeds.GetEntry(3).FrameNo);
  EXPECT_EQ(5, s.fpuLeds.GetEntry(4).LedNo);
  EXPECT_EQ(0xFF, s.fpuLeds.GetEntry(5).FrameNo);
  // Tag lookup: the LED groups in LED order; an empty tag has no text, a
  // repeated tag is stored twice, trailing blanks are trimmed.
  EXPECT_EQ(6, s.fpuTagLookup.GetEntryCount());
  const int groups[] = {0, 1, 0, 2, 3, -1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(groups[i], s.fpuTagLookup.GetLedGrp(i)) << i;
  EXPECT_EQ(1 + 7 + 7 + 6 + 6, s.fpuTags.GetEntryCount());
  EXPECT_EQ("Zone A", s.fpuTags.GetText(8));
  EXPECT_EQ("Bells", s.fpuTags.GetText(15));
  // LED list: queue statuses 1 and 4 of type 43 and 2 of type 44.
  EXPECT_EQ(6, s.fpuLedList.GetEntryCount());
  EXPECT_EQ(0x0502, s.fpuLedList.GetWordAt(4, 7));
  // Circuit lists: LED 0's inputs (4 when not checked active, 3 when
  // checked), LED 1's unchecked list equal to LED 0's checked one is shared.
  EXPECT_EQ(1, s.fpuLedList.GetListOffset(0, 2));
  EXPECT_EQ(3, s.fpuLedList.GetListOffset(0, 0));
  EXPECT_EQ(3, s.fpuLedList.GetListOffset(1, 2));
  EXPECT_EQ(0, s.fpuLedList.GetListOffset(0, 1));
  EXPECT_EQ(0, s.fpuLedList.GetListOffset(0, 3));
  EXPECT_EQ(1, s.fpuLedList.GetListOffset(2, 2));
  EXPECT_EQ(5, s.fpuLedList.GetListOffset(3, 5));   // proving groups 1, 5
  EXPECT_EQ(8, s.fpuLedList.GetListOffset(3, 4));   // control group 0
  EXPECT_EQ(10, s.fpuLedList.GetListOffset(3, 3));  // output 7
  EXPECT_EQ(12, s.fpuLedList.GetListOffset(4, 6));  // status 2
  EXPECT_EQ(14, s.fpuLedCkts.GetEntryCount());
  const uint16_t words[] = {0xFFFF, 4, 0xFFFF, 3, 0xFFFF, 1, 5, 0xFFFF, 0, 0xFFFF, 7, 0xFFFF, 2, 0xFFFF};
  for (int n = 0; n < 14; ++n) EXPECT_EQ(words[n], s.fpuLedCkts.GetValue(n)) << n;
  // LED states: the nine state settings of each LED's group.
  EXPECT_EQ(Int("SELECT [Alert] FROM [LedDefinitions] WHERE [JobID] = 9 AND [VersionNo] = 1 AND [LedGrp] = 0"),
            s.fpuLedState.GetEntry(2).States[1]);
  // Switch lookup: common-control, manual-control, input.
  EXPECT_EQ(64, s.fpuSwitches.GetEntry(0).Kind);
  EXPECT_EQ(3, s.fpuSwitches.GetValue(0));
  EXPECT_EQ(36, s.fpuSwitches.GetEntry(1).Kind);
  EXPECT_EQ(0x80, s.fpuSwitches.GetEntry(1).Flags);
  EXPECT_EQ(32, s.fpuSwitches.GetEntry(2).Kind);
  EXPECT_EQ(3, s.fpuSwitches.GetValue(2));
  EXPECT_EQ(0xFF, s.fpuSwitches.GetEntry(3).FrameNo);

  // Annunciator: frame 4 (76 LEDs, 7 switches), then frame 8.
  EXPECT_EQ(4, s.rauFrames.GetFrameType(0));
  EXPECT_EQ(8, s.rauFrames.GetFrameType(1));
  EXPECT_EQ(3, s.rauLeds.GetEntryCount());
  EXPECT_EQ(3, s.rauLeds.GetOffset(0));
  EXPECT_EQ(78, s.rauLeds.GetOffset(1));
  EXPECT_EQ(0xFFFF, s.rauLeds.GetOffset(2));
  EXPECT_EQ(2, s.rauSwitches.GetWord(s.rauSwitches.GetEntry(0).Offset));
  EXPECT_EQ(7, s.rauSwitches.GetWord(s.rauSwitches.GetEntry(1).Offset));
  EXPECT_EQ(32, s.rauSwitches.GetEntry(1).Kind);
}

TEST_F(Led7000Structs, ArchiveRecordsAndExtractionIntoAnEmptyVersion) {
  CZQLed7000Set s(kJob0, 1);
  s.Build();
  CZQStructList list = s.List();
  for (CZQStruct* t : list) t->Relink(1, list);
  std::vector<uint8_t> bytes;
  {
    CZQObjArchive ar(bytes);
    for (CZQStruct* t : list) ar.WriteObject(t);
  }
  CZQStructRegistry registry;
  CZQObjArchive in(bytes, registry);
  std::vector<std::unique_ptr<CZQObject>> owned;
  CZQStructList loaded;
  for (CZQStruct* t : list) {
    owned.emplace_back(in.ReadObject(&CZQStruct::classCZQStruct));
    loaded.push_back(static_cast<CZQStruct*>(owned.back().get()));
    EXPECT_EQ(t->GetRuntimeClass(), loaded.back()->GetRuntimeClass());
    EXPECT_EQ(Image(*t), Image(*loaded.back())) << t->GetName();
  }
  for (CZQStruct* t : loaded) t->Relink(0, loaded);
  for (CZQStruct* t : loaded) t->SetJob(kJob0, 2);
  for (CZQStruct* t : loaded) t->ExtractData();

  // The loaded tables write the version back; tags travel without their
  // trailing blanks, and a proving group the target version does not hold
  // is dropped.
  EXPECT_EQ((Lines{"[LedDefinitions] only in version 1: LedGrp=2, AllActive=1, Alert=0, SomeActive=2, PreAlarm=0,"
                   " Unbypass=0, ManCtrl0=0, ManCtrl1=0, ManCtrl2=0, Trouble=3, Tag=Bells  , LedType=92",
                   "[LedDefinitions] only in version 2: LedGrp=2, AllActive=1, Alert=0, SomeActive=2, PreAlarm=0,"
                   " Unbypass=0, ManCtrl0=0, ManCtrl1=0, ManCtrl2=0, Trouble=3, Tag=Bells, LedType=92",
                   "[LedProvingStat] only in version 1: LedGrp=2, ProvingGrp=5"}),
            ZQCompareVersions(m_fx.Path(), kJob0, 1, 2, kTables));
  // Built from the version they wrote, the frame lists and the LED and
  // switch lookups are again the tables that travelled, byte for byte.
  // (The control group travels in the manual-control tables.)
  Exec("INSERT INTO [ManCtrlGroups] ([JobID], [VersionNo], [CtrlGrp], [CtrlType]) VALUES (9, 2, 0, 0)");
  CZQLed7000Set again(kJob0, 2);
  again.Build();
  const std::pair<CZQStruct*, CZQStruct*> tables[] = {
      {&s.fpuFrames, &again.fpuFrames},     {&s.fpuLeds, &again.fpuLeds}, {&s.fpuSwitches, &again.fpuSwitches},
      {&s.rauFrames, &again.rauFrames},     {&s.rauLeds, &again.rauLeds}, {&s.rauSwitches, &again.rauSwitches}};
  for (const auto& [built, rebuilt] : tables) {
    EXPECT_EQ(built->GetEntryCount(), rebuilt->GetEntryCount()) << built->GetName();
    EXPECT_EQ(Image(*built), Image(*rebuilt)) << built->GetName();
  }
}

// The tags stand in the C file as string literals that hold them as they
// are: a quote, a backslash and question marks that would make a trigraph
// ("??/" a backslash) are escaped.
TEST_F(Led7000Structs, TagsOfTheCFileAreEscaped) {
  Exec("UPDATE [LedDefinitions] SET [Tag] = 'Say \"hi\" \\ ?\?/' WHERE [JobID] = 9 AND [VersionNo] = 1 AND "
       "[LedGrp] = 2");
  CZQLed7000Set s(kJob0, 1, kFwV29);
  s.Build();
  ZQCollectDump d;
  s.fpuTags.Dump(d);
  EXPECT_NE(std::string::npos, d.m_text.find("   \"Say \\\"hi\\\" \\\\ \\?\\?/\\0\"")) << d.m_text;
}

TEST_F(Led7000Structs, FourByteTagLookupOfOlderFirmware) {
  CZQLed7000Set s(kJob0, 1, kFwV20);
  s.Build();
  EXPECT_EQ(4, s.fpuTagLookup.GetEntrySize());
  EXPECT_EQ(5, CZQFPULedTagLookup(kJob0, 1, 0, 0, nullptr, kFwV29, 0).GetEntrySize());
  EXPECT_EQ(2, s.fpuTagLookup.GetLedGrp(3));
  g_bStructByteSwap = 0;
  CZQLed7000Set plain(kJob0, 1, kFwV20);
  plain.Build();
  ZQCollectDump d;
  plain.fpuTagLookup.Dump(d);
  plain.fpuTags.Dump(d);
  EXPECT_NE(std::string::npos, d.m_text.find("   {     2, 0x000F }, //    3\n"));
  // The text quoted and padded to 45 characters, its number and offset.
  EXPECT_NE(std::string::npos, d.m_text.find("CFGDFLT char gFPULedTagsDflt [ MAX_FPU_TAGS ]\n = {\n   \"\\0\"" +
                                             std::string(41 + 3, ' ') + "//   0: Idx    0 (0x0000)\n"));
  EXPECT_NE(std::string::npos, d.m_text.find("//   4: Idx   21 (0x0015)\n   };"));
  EXPECT_NE(std::string::npos, d.m_text.find("\"Bells\\0\""));
  // Extraction of two LEDs of one group: the first adds it, the second finds it.
  plain.fpuTagLookup.SetJob(kJob0, 2);
  int16_t g = -1;
  EXPECT_EQ(1, plain.fpuTagLookup.ExtractTag(0, g));
  EXPECT_EQ(0, g);
  EXPECT_EQ(0, plain.fpuTagLookup.ExtractTag(2, g));
  // A received LED whose group exists with another tag.
  Exec("UPDATE [LedDefinitions] SET [Tag] = 'Other' WHERE [JobID] = 9 AND [VersionNo] = 2 AND [LedGrp] = 0");
  const CZQError e = Thrown([&] { plain.fpuTagLookup.ExtractTag(2, g); });
  EXPECT_EQ(200, e.GetCode());
  EXPECT_EQ("LedTag", e.GetInfo());
}

TEST_F(Led7000Structs, Errors) {
  const auto build = [&] {
    CZQLed7000Set s(kJob0, 1);
    return Thrown([&] { s.Build(); });
  };
  // Frames 0, 1, 3: error 7 at the third frame.
  Exec("INSERT INTO [DisplayFrames] VALUES (9, 1, 0, 3, 5)");
  CZQError e = build();
  EXPECT_EQ(7, e.GetCode());
  EXPECT_EQ("FrameNo", e.GetInfo());
  // A main-panel frame type that is no CPU frame type, and one of 16 or more.
  Exec("UPDATE [DisplayFrames] SET [FrameNo] = 2, [FrameType] = 4 WHERE [JobID] = 9 AND [CPUNo] = 0 AND [FrameNo] = 3");
  EXPECT_EQ(200, build().GetCode());
  Exec("DELETE FROM [DisplayFrames] WHERE [JobID] = 9 AND [CPUNo] = 0 AND [FrameNo] = 2");
  // A LED number equal to the frame type's LED count.
  Exec("INSERT INTO [LedLookup] VALUES (9, 1, 0, 1, 24, 0)");
  e = build();
  EXPECT_EQ(200, e.GetCode());
  EXPECT_EQ("LedNo", e.GetInfo());
  Exec("DELETE FROM [LedLookup] WHERE [JobID] = 9 AND [LedNo] = 24");
  // A switch number beyond the frame type's switches.
  Exec("INSERT INTO [SwInputs] VALUES (9, 1, 0, 1, 12, 3)");
  e = build();
  EXPECT_EQ(200, e.GetCode());
  EXPECT_EQ("SwitchNo", e.GetInfo());
  Exec("DELETE FROM [SwInputs] WHERE [JobID] = 9 AND [SwitchNo] = 12");
  // A manual-control switch whose group does not exist.
  Exec("UPDATE [SwManCtrl] SET [CtrlGrp] = 9 WHERE [JobID] = 9");
  e = build();
  EXPECT_EQ(200, e.GetCode());
  EXPECT_EQ("CtrlGrp", e.GetInfo());
  Exec("UPDATE [SwManCtrl] SET [CtrlGrp] = 0 WHERE [JobID] = 9");
  // Two DL5000 annunciators with frames.
  Exec("INSERT INTO [CPUConfig] ([JobID], [VersionNo], [CPUNo], [CPUType], [Tag]) VALUES (9, 1, 2, 16, 'B')");
  Exec("INSERT INTO [DisplayFrames] VALUES (9, 1, 2, 0, 4)");
  EXPECT_EQ(206, build().GetCode());
  Exec("DELETE FROM [DisplayFrames] WHERE [JobID] = 9 AND [CPUNo] = 2");
  // No DL5000 annunciator: an empty frame list.
  Exec("DELETE FROM [CPUConfig] WHERE [JobID] = 9 AND [CPUType] = 16");
  CZQLed7000Set s(kJob0, 1);
  s.Build();
  EXPECT_EQ(0xFF, s.rauFrames.GetFrameType(0));
  EXPECT_EQ(1, s.rauLeds.GetEntryCount());
}

TEST_F(Led7000Structs, SwitchLookupHolds228Switches) {
  // Input switches 0-47 on frames 2 to 5 and 0-35 on frame 6: 228 switches.
  Exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 227)"
       " INSERT INTO [SwInputs] SELECT 9, 1, 0, 2 + i / 48, i % 48, 3 FROM n");
  CZQFPUSwiLookup switches(kJob0, 1, 0);
  switches.BuildData();
  for (uint8_t f = 2; f <= 6; ++f) switches.AddFrameSwitches(f, 47);
  EXPECT_EQ(32, switches.GetEntry(227).Kind);
  EXPECT_EQ(0xFF, switches.GetEntry(228).FrameNo);
  Exec("INSERT INTO [SwInputs] VALUES (9, 1, 0, 7, 0, 3)");
  EXPECT_EQ(210, Thrown([&] { switches.AddFrameSwitches(7, 47); }).GetCode());
}

TEST_F(Led7000Structs, DamagedRecordsGive343) {
  CZQLed7000Set s(kJob0, 1);
  s.Build();
  CZQStructList list = s.List();
  for (CZQStruct* t : list) t->Relink(1, list);
  for (CZQStruct* t : list) {
    SCOPED_TRACE(t->GetName());
    std::vector<uint8_t> bytes;
    {
      CZQObjArchive ar(bytes);
      ar.WriteObject(t);
    }
    // Every cut of a record is refused.
    for (size_t n : {bytes.size() - 1, bytes.size() / 2}) {
      const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
      CZQStructRegistry registry;
      CZQObjArchive in(cut, registry);
      EXPECT_EQ(343, Thrown([&] { std::unique_ptr<CZQObject>(in.ReadObject(nullptr)); }).GetCode());
    }
    // A reference to a position that names no structure.
    CZQStructRegistry registry;
    CZQObjArchive in(bytes, registry);
    std::unique_ptr<CZQObject> o(in.ReadObject(nullptr));
    auto* back = static_cast<CZQStruct*>(o.get());
    const CZQStructList none;
    const bool references = !dynamic_cast<CZQFPUSwiLookup*>(back) && !dynamic_cast<CZQRAUSwiLookup*>(back) &&
                            !dynamic_cast<CZQFPURAULedTags*>(back);
    EXPECT_EQ(references ? 343 : 0, Thrown([&] { back->Relink(0, none); }).GetCode());
  }
}

TEST_F(Led7000Structs, EmptyUnitAndCSourceText) {
  g_bStructByteSwap = 0;
  CZQFPULedTags tags(kJob0, 2, 0, 0, kFwV29, 0);
  CZQFPULedTagLookup lookup(kJob0, 2, 0, 0, &tags, kFwV29, 0);
  CZQFPULedList list(kJob0, 2, 0, &lookup);
  CZQFPULedState state(kJob0, 2, 0, &lookup);
  CZQFPULedCkts ckts(kJob0, 2, 0, 0, &list, &lookup, 0);
  for (CZQStruct* t : std::initializer_list<CZQStruct*>{&tags, &lookup, &list, &state, &ckts}) t->BuildData();
  EXPECT_EQ(1, list.GetEntryCount());
  EXPECT_EQ(1, state.GetEntryCount());
  EXPECT_EQ(1, ckts.GetEntryCount());
  ZQCollectDump d;
  ckts.Dump(d);
  list.Dump(d);
  EXPECT_EQ("CFGDFLT WORD gFPULedCktsDfltSz = 1;\nCFGDFLT CKT_NO gFPULedCktsDflt[MAX_FPU_LED_CKTS]\n = {\n"
            "   65535,   //     0\n   };\n"
            "CFGDFLT WORD gFPULedListDfltSz = 1;\nCFGDFLT FPU_LED_LIST_ENTRY gFPULedListDflt[MAX_FPU_LED_LOOKUP]\n"
            " = {\n   {     0,    0,    0,    0,    0,    0,    0, 0x0000 }, //    0\n   };\n",
            d.m_text);
  // The LEDs never run past the images: 450 entries hold 449 LEDs and the closing entry.
  EXPECT_EQ(210, Thrown([&] { lookup.AddTag(0, 449, 88, ""); }).GetCode());
  lookup.AddTag(0, 448, 88, "");
  EXPECT_EQ(450, lookup.GetEntryCount());
}

}  // namespace
