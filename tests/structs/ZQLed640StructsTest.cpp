// The LED and frame tables of the ZQ-640 family: the main panel's frame
// list, LED index, bypass and group LED lookups, the annunciators' frame
// list and group LED lookup with their circuit-list pools, built from the
// sample jobs and from small versions, their errors, C-source text and
// archive records, and the extraction of a built set into an empty version.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "core/ZQConfigApp.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQStructRegistry.h"
#include "tests/structs/ZQLedStructsTestSupport.h"
#include "tests/structs/ZQSettingsDbTest.h"
#include "tests/support/ZQVersionCompare.h"
#include "tests/support/ZQTestNames.h"

namespace {

using Lines = std::vector<std::string>;

// Exposes the entry count and valid flag, to stand for tables read from a panel.
template <class T>
struct CZQPanelTable : T {
  using T::T;
  using T::SetEntryCount;
  using T::SetValid;
};

class Led640Structs : public ZQSettingsDbTest {
protected:
  // One line per LED of the version's annunciator CPUs (1 to 8): where it
  // is, its group's type, tag and states, the group's circuits and
  // statuses and the position of the bypass group it shows. LED group
  // numbers are left out: extraction numbers the groups anew.
  Lines AnnunciatorLeds(int job, int version) {
    CZQSqliteDb raw(m_fx.Path(), true);
    const auto rows = raw.Rows(
        "SELECT l.CPUNo || '/' || l.FrameNo || '/' || l.LedNo || ' type ' || d.LedType || ' tag \"' || d.Tag ||"
        " '\" states ' || d.AllActive || d.Alert || d.SomeActive || d.PreAlarm || d.Unbypass || d.ManCtrl0 ||"
        " d.ManCtrl1 || d.ManCtrl2 || d.Trouble ||"
        " ' ipts ' || COALESCE((SELECT GROUP_CONCAT(c, ' ') FROM (SELECT i.IptCkt || ':' || i.ChkActive AS c"
        "   FROM LedIpts i WHERE i.JobID = l.JobID AND i.VersionNo = l.VersionNo AND i.LedGrp = l.LedGrp"
        "   ORDER BY 1)), '') ||"
        " ' opts ' || COALESCE((SELECT GROUP_CONCAT(c, ' ') FROM (SELECT o.OptCkt || ':' || o.ChkActive AS c"
        "   FROM LedOpts o WHERE o.JobID = l.JobID AND o.VersionNo = l.VersionNo AND o.LedGrp = l.LedGrp"
        "   ORDER BY 1)), '') ||"
        " ' stat ' || COALESCE((SELECT GROUP_CONCAT(s, ' ') FROM (SELECT s.Status AS s FROM LedComCtlStat s"
        "   WHERE s.JobID = l.JobID AND s.VersionNo = l.VersionNo AND s.LedGrp = l.LedGrp ORDER BY 1)), '') ||"
        " ' bypass ' || COALESCE((SELECT (SELECT COUNT(*) FROM BypGrps b WHERE b.JobID = g.JobID"
        "   AND b.VersionNo = g.VersionNo AND b.BypGrpNo < g.BypGrpNo) FROM BypGrps g WHERE g.JobID = l.JobID"
        "   AND g.VersionNo = l.VersionNo AND g.LEDGrp = l.LedGrp), '-')"
        " FROM LedLookup l JOIN LedDefinitions d ON d.JobID = l.JobID AND d.VersionNo = l.VersionNo"
        "   AND d.LedGrp = l.LedGrp"
        " WHERE l.JobID = ?1 AND l.VersionNo = ?2 AND l.CPUNo BETWEEN 1 AND 8 ORDER BY 1",
        {job, version});
    Lines out;
    for (const auto& r : rows) out.push_back(r[0]);
    return out;
  }
  // The main panel's LEDs of bypass zone LED pairs (types 94 and 95): where
  // each is, its type and the position of the bypass group it shows.
  Lines MainPanelBypassLeds(int job, int version) {
    CZQSqliteDb raw(m_fx.Path(), true);
    Lines out;
    for (const auto& r : raw.Rows(
             "SELECT l.FrameNo || '/' || l.LedNo || ' type ' || d.LedType || ' bypass ' || COALESCE((SELECT"
             " (SELECT COUNT(*) FROM BypGrps b WHERE b.JobID = g.JobID AND b.VersionNo = g.VersionNo AND"
             " b.BypGrpNo < g.BypGrpNo) FROM BypGrps g WHERE g.JobID = l.JobID AND g.VersionNo = l.VersionNo AND"
             " g.LEDGrp = l.LedGrp), '-') FROM LedLookup l JOIN LedDefinitions d ON d.JobID = l.JobID AND"
             " d.VersionNo = l.VersionNo AND d.LedGrp = l.LedGrp WHERE l.JobID = ?1 AND l.VersionNo = ?2 AND"
             " l.CPUNo = 0 AND d.LedType IN (94, 95) ORDER BY 1",
             {job, version}))
      out.push_back(r[0]);
    return out;
  }
  static Lines Minus(const Lines& a, const Lines& b) {
    Lines out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
  }
  void NewVersion(int job, int version) {
    Exec("INSERT INTO [JobVersions] ([JobID], [VersionNo], [CreationDate], [Description], [Type], [Status],"
         " [ChangedBy], [VersionGUID]) SELECT [JobID], " + std::to_string(version) +
         ", [CreationDate], 'Target', [Type], [Status], [ChangedBy], '{guid {00000000-0000-0000-0000-0000000000" +
         std::to_string(10 + version) + "}}' FROM [JobVersions] WHERE [JobID] = " + std::to_string(job) +
         " AND [VersionNo] = 1");
  }
};

// ---- build ----

TEST_F(Led640Structs, SampleJobOneBuildsEveryTable) {
  CZQLed640Set a(kJob, kVersion);
  a.Build();
  for (CZQStruct* s : a.List()) EXPECT_TRUE(s->IsValid()) << s->GetName();

  // Main panel: the own display (type 12) and its zone LED pair, frames 0 and 1.
  EXPECT_EQ(12, a.fpuFrames.GetFrameType(0));
  EXPECT_EQ(0, a.fpuFrames.GetFrameType(1));
  EXPECT_EQ(0, a.fpuFrames.GetFrameType(2));
  // 32 LEDs of the own display, then the 10 LEDs of [LedLookup] in group order.
  EXPECT_EQ(43, a.fpuLeds.GetEntryCount());
  for (int d = 0; d < 32; ++d) EXPECT_EQ(d, a.fpuLeds.GetEntry(d).LedNo);
  EXPECT_EQ(0, a.fpuLeds.GetEntry(31).FrameNo);
  EXPECT_EQ(1, a.fpuLeds.GetEntry(32).FrameNo);  // frame 0, LED 0 (group 0)
  EXPECT_EQ(1, a.fpuLeds.GetEntry(41).FrameNo);  // frame 0, LED 9 (group 9)
  EXPECT_EQ(9, a.fpuLeds.GetEntry(41).LedNo);
  EXPECT_EQ(0xFF, a.fpuLeds.GetEntry(42).FrameNo);
  // Bypass group 1 (position 0) is shown by the pair of groups 6 and 7 at
  // LED indexes 38 and 39; bypass group 2's pair is on the annunciator.
  EXPECT_EQ(3, a.fpuBypLeds.GetEntryCount());
  EXPECT_EQ(38, a.fpuBypLeds.GetFirstLed(0));
  EXPECT_EQ(0xFFFF, a.fpuBypLeds.GetFirstLed(1));
  // The main panel's group LEDs (groups 0, 2, 4 and 8, each with its
  // second LED in the next group) by their LED indexes, each with its
  // circuit list and its label.
  ASSERT_EQ(5, a.fpuGrpLeds.GetEntryCount());
  const struct {
    int firstLed;
    uint16_t list;
  } groupLeds[] = {{32, 0}, {34, 2}, {36, 4}, {40, 7}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(groupLeds[i].firstLed, a.fpuGrpLeds.GetFirstLed(i));
    EXPECT_EQ(groupLeds[i].list, a.fpuGrpLeds.GetCktListOffset(i));
  }
  EXPECT_EQ((Lines{"Lobby Smoke", "Corridor Smoke", "Floor 1-2 Signals", "Elevator Recall"}), a.labels.m_labels);

  // Annunciators: CPU 1 (type 19) frames 12 and 13, CPU 2 (type 16) frames 4 and 14.
  EXPECT_EQ(12, a.rauFrames.GetFrameType(1, 0));
  EXPECT_EQ(13, a.rauFrames.GetFrameType(1, 1));
  EXPECT_EQ(0xFF, a.rauFrames.GetFrameType(1, 2));
  EXPECT_EQ(4, a.rauFrames.GetFrameType(2, 0));
  EXPECT_EQ(14, a.rauFrames.GetFrameType(2, 1));
  EXPECT_EQ(0xFF, a.rauFrames.GetFrameType(2, 2));
  EXPECT_EQ(0xFF, a.rauFrames.GetFrameType(0, 0));
  EXPECT_EQ(45, a.rauFrames.GetEntryCount());
  struct Entry {
    int kind, led1, led2, value;
  };
  const Entry expected[] = {
      {9, 36 | 1 << 10, 37 | 1 << 10, 4},   // status LED frame 1 LED 4 (after 32 LEDs of frame 0)
      {1, 32 | 1 << 10, 33 | 1 << 10, 0},   // group LED 88 at frame 1 LED 0: input list at 0
      {2, 34 | 1 << 10, 35 | 1 << 10, 2},   // group LED 89: input list at 2
      {1, 12 | 2 << 10, 13 | 2 << 10, 4},   // CPU 2 (type 16, code 2, no zone LEDs): group LED 88 at frame 0 LED 12
      {8, 76 | 2 << 10, 77 | 2 << 10, 1},   // bypass pair of the group at position 1, frame 1 LED 0 (after 76 LEDs)
  };
  // No hazard zone LEDs: a job of product type 5 has no hazard zones.
  ASSERT_EQ(6, a.rauGrpLeds.GetEntryCount());
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i].kind, a.rauGrpLeds.GetKind(i));
    EXPECT_EQ(expected[i].led1, a.rauGrpLeds.GetLed1(i));
    EXPECT_EQ(expected[i].led2, a.rauGrpLeds.GetLed2(i));
    EXPECT_EQ(expected[i].value, a.rauGrpLeds.GetValue(i));
  }
  EXPECT_EQ(0xFF, a.rauGrpLeds.GetKind(5));
  // Circuit lists: inputs 0, 5 and 2, each with its terminator.
  const uint16_t ckts[] = {0, 0xFFFF, 5, 0xFFFF, 2, 0xFFFF, 0xFFFF};
  EXPECT_EQ(7, a.rauCkts.GetEntryCount());
  for (int n = 0; n < 7; ++n) EXPECT_EQ(ckts[n], a.rauCkts.GetCkt(n)) << n;
  // One label per group LED: zone and group tags, empty for the status LED.
  EXPECT_EQ((Lines{"", "Lobby Smoke", "Valve Tamper", "Kitchen Photo/Heat", "Kitchen Bypass"}), a.remLabels.m_labels);
}

TEST_F(Led640Structs, CSourceText) {
  g_bStructByteSwap = 0;
  CZQLed640Set a(kJob, kVersion);
  a.Build();
  ZQCollectDump d;
  a.fpuFrames.Dump(d);
  a.fpuBypLeds.Dump(d);
  a.rauGrpLeds.Dump(d);
  a.rauCkts.Dump(d);
  EXPECT_NE(std::string::npos,
            d.m_text.find("CFGDFLT BYTE gFPUConfigFrameListDflt[ MAX_FPU_FRAMES ] =\n{\n  12,\n  0,\n  0 \n  };\n"));
  EXPECT_NE(std::string::npos,
            d.m_text.find("CFGDFLT WORD gFPUBypLedLookupDfltSz = 3;\n"
                          "CFGDFLT FPU_BYP_LED_LOOKUP_ENTRY_640 gFPUBypLedLookupDflt[FPU_MAX_BYP_LED_LOOKUP_640]\n"
                          " = {\n   { 0x0026, 0x0027 }, //    0\n"));
  EXPECT_NE(std::string::npos, d.m_text.find("   {     8, 0x084C, 0x084D, 0x0001 }, //    4\n"));
  EXPECT_NE(std::string::npos, d.m_text.find("CFGDFLT CKT_NO gRAUGrpLedCktsDflt[RAU_MAX_GRP_LED_CKTS_640]\n"));
  EXPECT_NE(std::string::npos, d.m_text.find("       5,   //     2\n"));

  CZQRAU6400ConfigFrameList none(kJob, kVersion, 2, 0, nullptr);
  ZQCollectDump invalid;
  none.Dump(invalid);
  EXPECT_EQ("// ****gRAUConfigFrameList <invalid>\n", invalid.m_text);
  CZQRAU640GrpLedLookup noLookup(kJob, kVersion, 2, 0, 6, nullptr, nullptr);
  noLookup.Dump(invalid);
  EXPECT_NE(std::string::npos, invalid.m_text.find("// gRAU640GrpLedLookup\n <invalid>\n"));
}

// ---- the circuit-list pools ----

TEST_F(Led640Structs, GroupListsAndTheirCapacity) {
  CZQRAU640LedCkts ckts(kJob, kVersion, 2, 1, 6);
  EXPECT_EQ(9304, ckts.GetMaxEntries());
  EXPECT_EQ(528, CZQRAU640LedCkts(kJob, kVersion, 2, 1, 3).GetMaxEntries());
  EXPECT_EQ(1024, CZQFPU640LedCkts(kJob, kVersion, 2, 0, 6).GetMaxEntries());
  EXPECT_EQ(448, CZQFPU640LedCkts(kJob, kVersion, 2, 0, 3).GetMaxEntries());
  EXPECT_EQ(220, ckts.GetCfgID());
  EXPECT_EQ(218, CZQFPU640LedCkts().GetCfgID());
  ckts.BuildData();
  // A group without circuits: one word, the terminator.
  EXPECT_EQ(0, ckts.BuildGroupList(6, false));
  EXPECT_EQ(2, ckts.GetEntryCount());
  EXPECT_EQ(1, ckts.BuildGroupList(4, true));  // outputs 0 and 1
  EXPECT_EQ(0, ckts.GetCkt(1));
  EXPECT_EQ(1, ckts.GetCkt(2));
  EXPECT_EQ(0xFFFF, ckts.GetCkt(3));
  EXPECT_EQ(5, ckts.GetEntryCount());

  // Extraction: by the LED type of group A, to both groups.
  Exec("INSERT INTO [LedDefinitions] SELECT 1, 2, 0, [AllActive], [Alert], [SomeActive], [PreAlarm], [Unbypass],"
       " [ManCtrl0], [ManCtrl1], [ManCtrl2], [Trouble], 'A', [LedType] FROM [SYSLedTypes] WHERE [LedType] = 92");
  Exec("INSERT INTO [LedDefinitions] SELECT 1, 2, 1, [AllActive], [Alert], [SomeActive], [PreAlarm], [Unbypass],"
       " [ManCtrl0], [ManCtrl1], [ManCtrl2], [Trouble], '', [LedType] FROM [SYSLedTypes] WHERE [LedType] = 10");
  ckts.SetJob(kJob, kNewVersion);
  ckts.ExtractGroupList(1, 0, 1);
  EXPECT_EQ("0:0,0:1,1:0,1:1,", Text("SELECT GROUP_CONCAT(x, '') FROM (SELECT [LedGrp] || ':' || [OptCkt] || ',' AS x"
                                     " FROM [LedOpts] WHERE [JobID] = 1 AND [VersionNo] = 2 ORDER BY 1)"));
  // A list that runs past the words in use is refused.
  EXPECT_EQ(214, Thrown([&] { ckts.ExtractGroupList(5, 0, 1); }).GetCode());
}

TEST_F(Led640Structs, FullPoolGivesError355) {
  // Sample job 1: group 8 has one output circuit, group 0 one input.
  for (bool output : {false, true}) {
    SCOPED_TRACE(output);
    CZQPanelTable<CZQRAU640LedCkts> ckts(kJob, kVersion, 2, 1, 6);
    ckts.BuildData();
    const int max = ckts.GetMaxEntries();
    // A list takes at most max - 1 - count circuits, an output list as an
    // input list: the pool's entry count (the words in use and one more)
    // never passes the panel's capacity.
    const int16_t group = output ? 8 : 0;  // one output circuit, one input circuit
    ckts.SetEntryCount(max - 2);
    EXPECT_EQ(max - 3, ckts.BuildGroupList(group, output));
    EXPECT_EQ(max, ckts.GetEntryCount());
    ckts.SetEntryCount(max - 1);
    const CZQError e = Thrown([&] { ckts.BuildGroupList(group, output); });
    EXPECT_EQ(355, e.GetCode());
    EXPECT_EQ("Remote LED Groups", e.GetLocation());
    // A group without circuits still needs its terminator's word.
    ckts.SetEntryCount(max);
    EXPECT_EQ(355, Thrown([&] { ckts.BuildGroupList(6, output); }).GetCode());
  }
  CZQPanelTable<CZQFPU640LedCkts> fpu(kJob, kVersion, 2, 0, 6);
  fpu.BuildData();
  fpu.SetEntryCount(fpu.GetMaxEntries());
  const CZQError e = Thrown([&] { fpu.BuildGroupList(4, true); });
  EXPECT_EQ(355, e.GetCode());
  EXPECT_EQ("LED Groups", e.GetLocation());
}

// ---- main panel errors ----

TEST_F(Led640Structs, MainPanelErrors) {
  const auto build = [&] {
    CZQLed640Set a(kJob, kVersion);
    return Thrown([&] { a.Build(); });
  };
  // A bypass pair whose group no bypass group shows: 231 with the frame and
  // the LED as the display adder's list shows it (its Idx, 3; LED 6 of the
  // frame in the database).
  Exec("UPDATE [BypGrps] SET [LEDGrp] = -1 WHERE [VersionNo] = 1 AND [BypGrpNo] = 1");
  CZQError e = build();
  EXPECT_EQ(231, e.GetCode());
  EXPECT_EQ("0 for CPU 0", e.GetLocation());
  EXPECT_EQ("3", e.GetInfo());
  // Frame 0 is on more CPUs than one: the message names the main panel's.
  EXPECT_EQ("A Bypass Zone Led is not assigned to any bypass group (Display Adder Frame 0 for CPU 0, Led 3)",
            e.GetErrorMessage());
  Exec("UPDATE [BypGrps] SET [LEDGrp] = 6 WHERE [VersionNo] = 1 AND [BypGrpNo] = 1");
  // Two first LEDs of bypass pairs without a second LED between them.
  Exec("UPDATE [LedDefinitions] SET [LedType] = 94 WHERE [VersionNo] = 1 AND [LedGrp] = 7");
  EXPECT_EQ(213, build().GetCode());
  Exec("UPDATE [LedDefinitions] SET [LedType] = 95 WHERE [VersionNo] = 1 AND [LedGrp] = 7");
  // A third display frame.
  Exec("INSERT INTO [DisplayFrames] VALUES (1, 1, 0, 2, 5)");
  EXPECT_EQ(210, build().GetCode());
  // A frame type that is no CPU frame type.
  Exec("UPDATE [DisplayFrames] SET [FrameType] = 4 WHERE [VersionNo] = 1 AND [CPUNo] = 0 AND [FrameNo] = 2");
  Exec("DELETE FROM [DisplayFrames] WHERE [VersionNo] = 1 AND [CPUNo] = 0 AND [FrameNo] = 2");
  Exec("UPDATE [DisplayFrames] SET [FrameType] = 7 WHERE [VersionNo] = 1 AND [CPUNo] = 0 AND [FrameNo] = 1");
  e = build();
  EXPECT_EQ(200, e.GetCode());
  EXPECT_EQ("FrameType", e.GetInfo());

  // A frame list whose first byte is not the own display cannot be extracted.
  CZQLed640Set a(kJob, kVersion);
  Exec("UPDATE [DisplayFrames] SET [FrameType] = 14 WHERE [VersionNo] = 1 AND [CPUNo] = 0 AND [FrameNo] = 1");
  a.Build();
  a.fpuFrames.GetImage()[0] = 5;
  a.fpuFrames.SetJob(kJob, kNewVersion);
  EXPECT_EQ(213, Thrown([&] { a.fpuFrames.ExtractData(); }).GetCode());
}

TEST_F(Led640Structs, GroupLedsReadFromAPanel) {
  CZQLed640Set a(kJob, kVersion);
  a.Build();
  CZQPanelTable<CZQFPU640GrpLedLookup> grp(kJob, kVersion, 2, 0, CZQLed640Set::kFw, 6, &a.labels);
  grp.BuildData();
  a.labels.m_labels = {"Lobby"};
  // Kind 1 (LED type 88) at LED indexes 32/33 (frame 0, LEDs 0 and 1), circuit list at 0.
  GRP_LED_LOOKUP_ENTRY_640& e = reinterpret_cast<GRP_LED_LOOKUP_ENTRY_640*>(grp.GetImage())[0];
  e.Kind = 1;
  grp.PutWord(e.Led1, 32);
  grp.PutWord(e.Led2, 33);
  grp.PutWord(e.Value, 0);
  grp.SetEntryCount(2);
  CZQPanelTable<CZQFPU640LedCkts> ckts(kJob, kVersion, 2, 0, 6);
  ckts.BuildData();
  ckts.PutWord(ckts.GetImage(), 7);
  ckts.SetEntryCount(3);
  CZQPanelTable<CZQFPU640LedLookup> leds(kJob, kVersion, 2, 0, CZQLed640Set::kFw, 6, &grp, &a.fpuBypLeds, &ckts);
  std::memcpy(leds.GetImage(), a.fpuLeds.GetImage(), 143 * 2);
  leds.BuildData();
  std::memcpy(leds.GetImage(), a.fpuLeds.GetImage(), 143 * 2);
  leds.SetEntryCount(58);
  for (CZQStruct* s : std::initializer_list<CZQStruct*>{&grp, &ckts, &leds, &a.fpuBypLeds})
    s->SetJob(kJob, kNewVersion);
  // The bypass groups the panel's bypass tables give (extracted before the LEDs).
  Exec("INSERT INTO [BypGrps] ([JobID], [VersionNo], [BypGrpNo]) VALUES (1, 2, 1), (1, 2, 2)");
  // The frame the frame list's extraction writes before the LEDs.
  Exec("INSERT INTO [DisplayFrames] ([JobID], [VersionNo], [CPUNo], [FrameNo], [FrameType]) VALUES (1, 2, 0, 0, 12)");
  const int asserts = theApp.GetAssertCount();
  leds.ExtractLeds();
  EXPECT_EQ(asserts, theApp.GetAssertCount());
  // The group LED pair, then the bypass pair of position 0 (LED indexes 38
  // and 39: frame 0, LEDs 6 and 7).
  EXPECT_EQ("0/0/0/88/Lobby;0/0/1/10/;0/0/6/94/;0/0/7/95/;",
            Text("SELECT GROUP_CONCAT(x, '') FROM (SELECT l.[CPUNo] || '/' || l.[FrameNo] || '/' || l.[LedNo] || '/' ||"
                 " d.[LedType] || '/' || d.[Tag] || ';' AS x FROM [LedLookup] l JOIN [LedDefinitions] d"
                 " ON d.[JobID] = l.[JobID] AND d.[VersionNo] = l.[VersionNo] AND d.[LedGrp] = l.[LedGrp]"
                 " WHERE l.[JobID] = 1 AND l.[VersionNo] = 2 ORDER BY 1)"));
  EXPECT_EQ(2, Int("SELECT COUNT(*) FROM [LedIpts] WHERE [VersionNo] = 2 AND [IptCkt] = 7"));
  // The bypass pair of position 0 makes groups 94 and 95 on its two LEDs, the first shown by bypass group 1.
  EXPECT_EQ("94,95", Text("SELECT GROUP_CONCAT([LedType]) FROM [LedDefinitions] WHERE [JobID] = 1"
                          " AND [VersionNo] = 2 AND [LedType] >= 94"));
  EXPECT_EQ(94, Int("SELECT d.[LedType] FROM [BypGrps] b JOIN [LedDefinitions] d ON d.[JobID] = 1"
                    " AND d.[VersionNo] = 2 AND d.[LedGrp] = b.[LEDGrp] WHERE b.[JobID] = 1 AND b.[VersionNo] = 2"
                    " AND b.[BypGrpNo] = 1"));

  // A LED index past the table: 200 "LED Index".
  grp.PutWord(e.Led2, 143);
  const CZQError err = Thrown([&] { leds.ExtractLeds(); });
  EXPECT_EQ(200, err.GetCode());
  EXPECT_EQ("LED Index", err.GetInfo());
}

// Tables read from a panel (or an archive) that name a kind without a LED
// type or a bypass group the version lacks are refused with error 200,
// before any group is made, never with an internal-rule failure.
TEST_F(Led640Structs, DamagedGroupLedTablesAreRefused) {
  const auto groupCount = [&] {
    return Int("SELECT COUNT(*) FROM [LedDefinitions] WHERE [JobID] = 1 AND [VersionNo] = 2");
  };
  const int asserts = theApp.GetAssertCount();
  CZQLed640Set a(kJob, kVersion);
  a.Build();
  for (CZQStruct* s : a.List()) s->SetJob(kJob, kNewVersion);

  // Main panel: a group LED entry of kind 7 (a hazard zone kind, no group LED).
  {
    CZQPanelTable<CZQFPU640GrpLedLookup> grp(kJob, kNewVersion, 2, 0, CZQLed640Set::kFw, 6, nullptr);
    grp.BuildData();
    GRP_LED_LOOKUP_ENTRY_640& e = reinterpret_cast<GRP_LED_LOOKUP_ENTRY_640*>(grp.GetImage())[0];
    e.Kind = 7;
    grp.PutWord(e.Led1, 32);
    grp.PutWord(e.Led2, 33);
    grp.PutWord(e.Value, 0);
    grp.SetEntryCount(2);
    CZQPanelTable<CZQFPU640LedLookup> leds(kJob, kNewVersion, 2, 0, CZQLed640Set::kFw, 6, &grp, &a.fpuBypLeds,
                                           &a.fpuCkts);
    leds.BuildData();
    std::memcpy(leds.GetImage(), a.fpuLeds.GetImage(), 143 * 2);
    leds.SetEntryCount(58);
    const CZQError e1 = Thrown([&] { leds.ExtractLeds(); });
    EXPECT_EQ(200, e1.GetCode());
    EXPECT_EQ("LedType", e1.GetInfo());
    // A bypass LED pair of a bypass group the version does not hold.
    grp.SetEntryCount(1);
    const CZQError e2 = Thrown([&] { leds.ExtractLeds(); });
    EXPECT_EQ(200, e2.GetCode());
    EXPECT_EQ("BypGrpNo", e2.GetInfo());
    EXPECT_EQ(0, groupCount());
  }

  // Annunciators: an entry of kind 0 on CPU 1 (code 1, positions 32 and 33),
  // then a bypass pair of bypass group position 5.
  Exec("INSERT INTO [DisplayFrames] SELECT [JobID], 2, [CPUNo], [FrameNo], [FrameType] FROM [DisplayFrames]"
       " WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CPUNo] = 1");
  CZQPanelTable<CZQRAU640GrpLedLookup> rau(kJob, kNewVersion, 2, 0, 6, &a.rauCkts, nullptr);
  rau.BuildData();
  GRP_LED_LOOKUP_ENTRY_640& r = reinterpret_cast<GRP_LED_LOOKUP_ENTRY_640*>(rau.GetImage())[0];
  r.Kind = 0;
  rau.PutWord(r.Led1, 32 | 1 << 10);
  rau.PutWord(r.Led2, 33 | 1 << 10);
  rau.PutWord(r.Value, 0);
  rau.SetEntryCount(2);
  const CZQError e3 = Thrown([&] { rau.ExtractLedGroups(1, 12); });
  EXPECT_EQ(200, e3.GetCode());
  EXPECT_EQ("LedType", e3.GetInfo());
  r.Kind = 8;
  rau.PutWord(r.Value, 5);
  const CZQError e4 = Thrown([&] { rau.ExtractLedGroups(1, 12); });
  EXPECT_EQ(200, e4.GetCode());
  EXPECT_EQ("BypGrpNo", e4.GetInfo());
  EXPECT_EQ(0, groupCount());
  EXPECT_EQ(asserts, theApp.GetAssertCount());
}

// ---- annunciator errors and edge cases ----

TEST_F(Led640Structs, AnnunciatorErrors) {
  const auto build = [&] {
    CZQLed640Set a(kJob, kVersion);
    return Thrown([&] { a.Build(); });
  };
  // An annunciator's bypass pair whose group no bypass group shows: 231
  // names the frame and LED, and the annunciator's CPU.
  Exec("UPDATE [BypGrps] SET [LEDGrp] = -1 WHERE [VersionNo] = 1 AND [BypGrpNo] = 2");
  const CZQError bypass = build();
  EXPECT_EQ(231, bypass.GetCode());
  EXPECT_EQ("A Bypass Zone Led is not assigned to any bypass group (Display Adder Frame 1 for CPU 2, Led 0)",
            bypass.GetErrorMessage());
  Exec("UPDATE [BypGrps] SET [LEDGrp] = 25 WHERE [VersionNo] = 1 AND [BypGrpNo] = 2");
  // Two group LEDs without their second LED between them.
  Exec("UPDATE [LedDefinitions] SET [LedType] = 88 WHERE [VersionNo] = 1 AND [LedGrp] = 22");
  EXPECT_EQ(213, build().GetCode());
  Exec("UPDATE [LedDefinitions] SET [LedType] = 10 WHERE [VersionNo] = 1 AND [LedGrp] = 22");
  // A LED beyond the last programmable position.
  // Five frames of 96 LEDs: frame 4 LED 94 has position 478.
  // A first frame of 96 LEDs brings no standard LEDs: none stand there.
  Exec("UPDATE [DisplayFrames] SET [FrameType] = 15 WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CPUNo] = 1");
  Exec("DELETE FROM [LedLookup] WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CPUNo] = 1 AND [FrameNo] = 0 AND"
       " [LedNo] <= 12");
  for (int f = 2; f <= 4; ++f)
    Exec("INSERT INTO [DisplayFrames] VALUES (1, 1, 1, " + std::to_string(f) + ", 15)");
  Exec("INSERT INTO [LedLookup] VALUES (1, 1, 1, 4, 94, 27)");
  Exec("INSERT INTO [LedLookup] VALUES (1, 1, 1, 4, 95, 28)");
  EXPECT_EQ(307, build().GetCode());
  // A sixth frame does not fit the annunciator's row.
  Exec("DELETE FROM [LedLookup] WHERE [VersionNo] = 1 AND [CPUNo] = 1 AND [FrameNo] = 4");
  Exec("INSERT INTO [DisplayFrames] VALUES (1, 1, 1, 5, 15)");
  EXPECT_EQ(210, build().GetCode());

  // The capacity of the group LED lookup: 230 naming capacity - 1.
  CZQPanelTable<CZQRAU640GrpLedLookup> grp(kJob, kVersion, 2, 0, 6, nullptr, nullptr);
  grp.BuildData();
  grp.SetEntryCount(grp.GetMaxEntries());
  const CZQError e = Thrown([&] { grp.AddLed(88, 1, 2, "", "LED Group 1", 1); });
  EXPECT_EQ(230, e.GetCode());
  EXPECT_EQ("626", e.GetLocation());
}

TEST_F(Led640Structs, AnnunciatorWithoutFramesOfItsOwn) {
  // CPU 3 (type 19) without frames takes the frames of CPU 1 (frame type 12).
  Exec("INSERT INTO [CPUConfig] VALUES (1, 1, 3, 19, 0, 0, 'Third', 0, 0, 0)");
  CZQLed640Set a(kJob, kVersion);
  a.Build();
  EXPECT_EQ(12, a.rauFrames.GetFrameType(3, 0));
  EXPECT_EQ(13, a.rauFrames.GetFrameType(3, 1));
  EXPECT_EQ(0xFF, a.rauFrames.GetFrameType(3, 2));

  // Without any annunciator frames of its kind it has none (no error, and
  // never the frames of another CPU).
  for (const char* table : {"LedLookup", "SwComCtrl", "DisplayFrames", "CPUConfig"})
    Exec(std::string("DELETE FROM [") + table + "] WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CPUNo] IN (1, 2)");
  CZQLed640Set b(kJob, kVersion);
  b.Build();
  for (int r = 0; r < 9; ++r) EXPECT_EQ(0xFF, b.rauFrames.GetFrameType(r, 0)) << r;
  // Hazard zone LEDs only for an annunciator with frames.
  EXPECT_EQ(1, b.rauGrpLeds.GetEntryCount());

  // A CPU type that cannot share another annunciator's frames.
  Exec("INSERT INTO [CPUConfig] VALUES (1, 1, 4, 8, 0, 0, 'Panel', 0, 0, 0)");
  CZQLed640Set c(kJob, kVersion);
  c.rauCkts.BuildData();
  c.rauGrpLeds.BuildData();
  const CZQError e = Thrown([&] { c.rauFrames.BuildData(); });
  EXPECT_EQ(200, e.GetCode());
  EXPECT_EQ("CPUType", e.GetInfo());
}

TEST_F(Led640Structs, StandardLedsOfTheAnnunciatorTypeAreLeftOut) {
  // Frame 0 LED 12 of CPU 1 shows a status (9): a standard LED of a type-19
  // annunciator (LEDs up to 12), but not of a type-16 one (up to 11).
  const auto statusLedsAt12 = [&](uint8_t code) {
    CZQLed640Set a(kJob, kVersion);
    a.Build();
    int n = 0;
    for (int i = 0; i < a.rauGrpLeds.GetEntryCount() - 1; ++i)
      if (a.rauGrpLeds.GetKind(i) == 9 && a.rauGrpLeds.GetLed1(i) == (12 | code << 10)) ++n;
    return n;
  };
  EXPECT_EQ(0, statusLedsAt12(1));
  Exec("UPDATE [CPUConfig] SET [CPUType] = 16 WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CPUNo] = 1");
  Exec("DELETE FROM [CPUConfig] WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CPUNo] = 2");
  EXPECT_EQ(1, statusLedsAt12(2));
}

TEST_F(Led640Structs, AnnunciatorRowsComeBackUnlessTheyRepeatTheRowOfTheCPUWithFramesOfTheirKind) {
  // The target version already has a frame of type 12 on CPU 3, whose row
  // of the table is not CPU 1's: CPU 1's row holds frames of its own and
  // comes back, as does CPU 2's. (A row equal to that CPU's is the copy the
  // build sends a CPU without frames: the round trips of versions with
  // several annunciators hold that case.)
  Exec("INSERT INTO [DisplayFrames] VALUES (1, 2, 3, 0, 12)");
  CZQLed640Set a(kJob, kVersion);
  a.Build();
  a.ExtractInto(kJob, kNewVersion);
  EXPECT_EQ(2, Int("SELECT COUNT(*) FROM [DisplayFrames] WHERE [JobID] = 1 AND [VersionNo] = 2 AND [CPUNo] = 1"));
  EXPECT_EQ(2, Int("SELECT COUNT(*) FROM [DisplayFrames] WHERE [JobID] = 1 AND [VersionNo] = 2 AND [CPUNo] = 2"));
}

TEST_F(Led640Structs, SingleAnnunciatorForm) {
  CZQRAU640LedCkts ckts(kJob, kVersion, 2, 0, 6);
  CZQRAU640GrpLedLookup grp(kJob, kVersion, 2, 0, 6, &ckts, nullptr);
  CZQRAU640ConfigFrameList frames(kJob, kVersion, 2, 0, &grp);
  ckts.BuildData();
  grp.BuildData();
  frames.BuildData();
  // The one DL5000 annunciator (CPU 2): its frames from byte 0 on.
  EXPECT_EQ(4, frames.GetImage()[0]);
  EXPECT_EQ(14, frames.GetImage()[1]);
  EXPECT_EQ(0xFF, frames.GetImage()[2]);
  // Its zone LED (its bypass LEDs are the multi-annunciator form's).
  EXPECT_EQ(2, grp.GetEntryCount());
  // Two DL5000 annunciators with frames: 206.
  Exec("INSERT INTO [CPUConfig] VALUES (1, 1, 3, 16, 0, 0, 'Second', 0, 0, 0)");
  Exec("INSERT INTO [DisplayFrames] VALUES (1, 1, 3, 0, 4)");
  grp.BuildData();
  EXPECT_EQ(206, Thrown([&] { frames.BuildData(); }).GetCode());
}

// ---- the standard switches and LEDs of the shipped database ----

TEST_F(Led640Structs, StandardItemsCoverEveryStandardLedOfEachAnnunciatorType) {
  // Annunciators of type 16 (first frame of type 4, standard LEDs 0-11)
  // and of types 19 and 20 (first frame of type 12, standard LEDs 0-12):
  // the standard switches and LEDs place a LED on each of them, on groups
  // of known statuses.
  struct Case {
    uint8_t cpuType, firstFrame;
    int lastStandardLed;
  };
  for (const Case c : {Case{16, 4, 11}, Case{19, 12, 12}, Case{20, 12, 12}}) {
    SCOPED_TRACE(c.cpuType);
    Exec("DELETE FROM [LedLookup] WHERE [JobID] = 1 AND [VersionNo] = 2");
    Exec("DELETE FROM [SwComCtrl] WHERE [JobID] = 1 AND [VersionNo] = 2");
    CZQRAU6400ConfigFrameList frames(kJob, kNewVersion, 2, 0, nullptr);
    frames.AddStandardItems(3, c.firstFrame);
    const std::string leds = Text(
        "SELECT GROUP_CONCAT([LedNo]) FROM (SELECT DISTINCT [LedNo] FROM [LedLookup] WHERE [JobID] = 1"
        " AND [VersionNo] = 2 AND [CPUNo] = 3 AND [FrameNo] = 0 AND [LedNo] <= " +
        std::to_string(c.lastStandardLed) + " ORDER BY [LedNo])");
    std::string all;
    for (int led = 0; led <= c.lastStandardLed; ++led) all += (led ? "," : "") + std::to_string(led);
    EXPECT_EQ(all, leds);
    EXPECT_LT(0, Int("SELECT COUNT(*) FROM [SwComCtrl] WHERE [JobID] = 1 AND [VersionNo] = 2 AND [CPUNo] = 3"));
  }
  // A display whose first frame is another adder (a 96 LED frame, a 48 LED
  // remote frame) has none: no annunciator was given them with it.
  for (const uint8_t firstFrame : {uint8_t{13}, uint8_t{7}}) {
    SCOPED_TRACE(int{firstFrame});
    Exec("DELETE FROM [LedLookup] WHERE [JobID] = 1 AND [VersionNo] = 2");
    Exec("DELETE FROM [SwComCtrl] WHERE [JobID] = 1 AND [VersionNo] = 2");
    CZQRAU6400ConfigFrameList frames(kJob, kNewVersion, 2, 0, nullptr);
    frames.AddStandardItems(3, firstFrame);
    EXPECT_EQ(0, Int("SELECT (SELECT COUNT(*) FROM [LedLookup] WHERE [JobID] = 1 AND [VersionNo] = 2) + (SELECT "
                     "COUNT(*) FROM [SwComCtrl] WHERE [JobID] = 1 AND [VersionNo] = 2)"));
  }
  // Every standard row names a switch function and a status the reference tables hold.
  EXPECT_EQ(0, Int("SELECT COUNT(*) FROM [SYSStandardSwitches] s WHERE NOT EXISTS (SELECT 1 FROM [SYSSwitchTypes] t"
                   " WHERE t.[SwType] = s.[SwType] AND t.[Switch] = s.[Switch])"));
  EXPECT_EQ(0, Int("SELECT COUNT(*) FROM [SYSStandardLEDs] s WHERE NOT EXISTS (SELECT 1 FROM [SYSStatusTypes] t"
                   " WHERE t.[Status] = s.[Status])"));
  EXPECT_EQ("16,19", Text("SELECT GROUP_CONCAT([CPUType]) FROM (SELECT DISTINCT [CPUType] FROM [SYSStandardSwitches]"
                          " ORDER BY 1)"));
  EXPECT_EQ("16,19", Text("SELECT GROUP_CONCAT([CPUType]) FROM (SELECT DISTINCT [CPUType] FROM [SYSStandardLEDs]"
                          " ORDER BY 1)"));
}

// ---- archive ----

TEST_F(Led640Structs, ArchiveRecordsKeepImagesAndReferences) {
  CZQLed640Set a(kJob, kVersion);
  a.Build();
  CZQStructList list = a.List();
  for (CZQStruct* s : list) s->Relink(1, list);
  std::vector<uint8_t> bytes;
  {
    CZQObjArchive ar(bytes);
    for (CZQStruct* s : list) {
      if (dynamic_cast<CZQTestLabelTable*>(s)) continue;
      ar.WriteObject(s);
    }
  }
  CZQStructRegistry registry;
  CZQObjArchive in(bytes, registry);
  std::vector<std::unique_ptr<CZQObject>> loaded;
  CZQStructList back;
  for (CZQStruct* s : list) {
    if (dynamic_cast<CZQTestLabelTable*>(s)) {
      back.push_back(s);  // the label tables stand at their positions
      continue;
    }
    loaded.emplace_back(in.ReadObject(&CZQStruct::classCZQStruct));
    back.push_back(static_cast<CZQStruct*>(loaded.back().get()));
    EXPECT_EQ(s->GetName(), back.back()->GetName());
    EXPECT_EQ(Image(*s), Image(*back.back())) << s->GetName();
  }
  for (CZQStruct* s : back) s->Relink(0, back);
  auto* fpuLeds = dynamic_cast<CZQFPU640LedLookup*>(back[11]);
  ASSERT_NE(nullptr, fpuLeds);
  EXPECT_EQ(back[9], static_cast<CZQStruct*>(fpuLeds->GetGrpLeds()));
  EXPECT_EQ(back[7], static_cast<CZQStruct*>(fpuLeds->GetCkts()));
  auto* rauGrp = dynamic_cast<CZQRAU640GrpLedLookup*>(back[5]);
  ASSERT_NE(nullptr, rauGrp);
  EXPECT_EQ(back[4], rauGrp->GetLabels());
  // The firmware version comes from the record itself.
  EXPECT_EQ(CZQLed640Set::kFw, back[11]->GetFirmwareVersion());

  // A position that names no structure (or one of another class) is a damaged archive.
  const CZQStructList shortList(back.begin(), back.begin() + 3);
  EXPECT_EQ(343, Thrown([&] { back[12]->Relink(0, shortList); }).GetCode());
  EXPECT_EQ(343, Thrown([&] { back[6]->Relink(0, CZQStructList(back.size(), back[0])); }).GetCode());
}

// ---- extraction ----

TEST_F(Led640Structs, BypassGroupAfterADeletedOneKeepsItsLed) {
  // Bypass group 2 deleted: the groups are 1 and 3, and group 3's LED pair
  // is on annunciator CPU 2 (frame 1, LEDs 0 and 1).
  for (const char* table : {"BypGrps", "BypIptCkts", "BypOptCkts"})
    Exec(std::string("UPDATE [") + table + "] SET [BypGrpNo] = 3 WHERE [JobID] = 1 AND [VersionNo] = 1"
         " AND [BypGrpNo] = 2");
  CZQLed640Set a(kJob, kVersion);
  a.Build();
  // The annunciator names the bypass group by its position (1), as the main panel does.
  EXPECT_EQ(8, a.rauGrpLeds.GetKind(4));
  EXPECT_EQ(1, a.rauGrpLeds.GetValue(4));
  a.ExtractInto(kJob, kNewVersion);
  // Extraction numbers the groups 1, 2: the second one lights its own LEDs.
  EXPECT_EQ("2/1/0:94;2/1/1:95;",
            Text("SELECT GROUP_CONCAT(x, '') FROM (SELECT l.[CPUNo] || '/' || l.[FrameNo] || '/' || l.[LedNo] || ':' ||"
                 " d.[LedType] || ';' AS x FROM [LedLookup] l JOIN [LedDefinitions] d ON d.[JobID] = l.[JobID]"
                 " AND d.[VersionNo] = l.[VersionNo] AND d.[LedGrp] = l.[LedGrp] WHERE l.[JobID] = 1"
                 " AND l.[VersionNo] = 2 AND d.[LedType] IN (94, 95) AND l.[LedGrp] IN (SELECT [LEDGrp] + k FROM"
                 " [BypGrps], (SELECT 0 AS k UNION SELECT 1) WHERE [JobID] = 1 AND [VersionNo] = 2 AND [BypGrpNo] = 2)"
                 " ORDER BY 1)"));
  EXPECT_EQ("Kitchen Bypass", Text("SELECT d.[Tag] FROM [BypGrps] b JOIN [LedDefinitions] d ON d.[JobID] = 1"
                                   " AND d.[VersionNo] = 2 AND d.[LedGrp] = b.[LEDGrp] WHERE b.[JobID] = 1"
                                   " AND b.[VersionNo] = 2 AND b.[BypGrpNo] = 2"));
}


// The annunciators' LEDs after a round trip (build version 1, extract into
// the empty version 2), by where they are and what they show, and the
// other tables compared row by row. Differences that follow from what the
// tables carry, and that the comparison therefore accepts:
//  - LED group numbers: extraction numbers the groups anew (not compared).
//  - The main panel's group LEDs and switches: its group LED table travels
//    empty, so of CPU 0's LEDs only the bypass zone LED pairs come back.
//  - The groups of the annunciators' status LEDs carry the tag of their
//    status ([SYSStatusTypes]) instead of the user's tag, and a status LED
//    group without its status row is not carried (it is a standard LED).
//  - Bypass group tags travel in the bypass group labels (not in this set).
struct RoundTripCase {
  int job;
  Lines onlyInSource;  // annunciator LED lines of the source not recreated
  Lines onlyInTarget;  // and the lines that stand in their place
  Lines mainPanelBypass;  // the main panel's bypass zone LEDs of both versions
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << "job " << c.job; }

class Led640RoundTrip : public Led640Structs, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(Led640RoundTrip, ExtractionRecreatesTheAnnunciatorsAndBypassLeds) {
  const RoundTripCase& c = GetParam();
  const int16_t job = static_cast<int16_t>(c.job);
  if (job != kJob) NewVersion(job, 2);
  CZQLed640Set a(job, 1);
  a.Build();
  a.ExtractInto(job, 2);

  EXPECT_EQ(Lines{}, ZQCompareVersions(m_fx.Path(), job, 1, 2, {"DisplayFrames"}));
  const Lines source = AnnunciatorLeds(job, 1);
  const Lines target = AnnunciatorLeds(job, 2);
  ASSERT_FALSE(source.empty());
  EXPECT_EQ(c.onlyInSource, Minus(source, target));
  EXPECT_EQ(c.onlyInTarget, Minus(target, source));
  // The main panel's bypass zone LED pairs: the same LEDs, each pair showing
  // the bypass group at the same position.
  EXPECT_EQ(c.mainPanelBypass, MainPanelBypassLeds(job, 1));
  EXPECT_EQ(c.mainPanelBypass, MainPanelBypassLeds(job, 2));
  // Every bypass group shows the LED group it showed, by position.
  EXPECT_EQ(Lines{}, ZQCompareVersions(m_fx.Path(), job, 1, 2, {"BypGrps"}, {"Tag", "LEDGrp"}));
  EXPECT_EQ(0, Int("SELECT COUNT(*) FROM [BypGrps] b WHERE b.[JobID] = " + std::to_string(job) +
                   " AND b.[VersionNo] = 2 AND NOT EXISTS (SELECT 1 FROM [LedDefinitions] d WHERE d.[JobID] = b.[JobID]"
                   " AND d.[VersionNo] = 2 AND d.[LedGrp] = b.[LEDGrp] AND d.[LedType] = 94)"));
  // The statuses the LEDs show, whatever their group numbers.
  EXPECT_EQ(Lines{}, ZQCompareVersions(m_fx.Path(), job, 1, 2, {"LedComCtlStat"}, {"LedGrp"}));
  // The annunciators' standard switches come from [SYSStandardSwitches];
  // only the main panel's switches are not carried.
  for (const std::string& line : ZQCompareVersions(m_fx.Path(), job, 1, 2, {"SwComCtrl"}))
    EXPECT_NE(std::string::npos, line.find("only in version 1: CPUNo=0,")) << line;
}

INSTANTIATE_TEST_SUITE_P(SampleJobs, Led640RoundTrip,
                         ::testing::Values(
                             RoundTripCase{1, {}, {}, {"0/6 type 94 bypass 0", "0/7 type 95 bypass -"}},
                             RoundTripCase{2, {}, {}, {}}),
                         [](const auto& info) { return "Job" + std::to_string(info.param.job); });

}  // namespace
