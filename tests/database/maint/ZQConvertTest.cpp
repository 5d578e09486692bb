// Job versions of older job databases copied into the job database through
// the table converters.
#include "tests/database/maint/ZQMaintTestBase.h"

#include "core/ZQError.h"
#include "core/ZQGUID.h"

namespace {

using Rows = std::vector<std::string>;

class ZQConvertTest : public ZQMaintTest {
protected:
  // Copies a version of job 1 of an old fixture into a new ZQ-7000 job (product
  // type 0, brand 1) and returns the new job's number.
  int16_t Import(const std::string& fixture, int16_t versionNo) {
    if (!m_source.IsOpen()) m_source.Open(ZQMaintFixture(fixture), true);
    m_job = m_db.CreateJob("Imported", 0, "Imported version", "tester", CZQGUID::Null(), CZQGUID::Null(), 0, 1);
    m_db.CopyJobData(m_job, 1, 1, versionNo, &m_source);
    return m_job;
  }
  // Rows of the imported version: "SELECT <columns> FROM <table> WHERE <the version> ORDER BY <order>".
  Rows Query(const std::string& columns, const std::string& table, const std::string& order,
             const std::string& where = "") {
    return ZQQueryRows(Path(), "SELECT " + columns + " FROM " + table + " WHERE JobID = " + std::to_string(m_job) +
                                   " AND VersionNo = 1" + (where.empty() ? "" : " AND (" + where + ")") + " ORDER BY " +
                                   order);
  }
  long long Count(const std::string& table) {
    return ZQQueryInt(Path(), "SELECT count(*) FROM " + table + " WHERE JobID = " + std::to_string(m_job));
  }

  CZQDatabase m_source;
  int16_t m_job = 0;
};

}  // namespace

TEST_F(ZQConvertTest, Version40MessagesBecomeTagsAndTheFirstGenerationIsRebuilt) {
  Import("v040.mdb", 1);
  // Messages of CPU 0 in queues up to 4: no question, and no assertion either.
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
  EXPECT_EQ(ZQIntegrity(Path()), "ok");

  // Device types widened (0x11 -> 257, 0x91 -> 2305, 0x12 -> 258), tags from
  // the messages, sensitivities from tenths to levels (150 -> 11, 200 -> 16,
  // at least 10), the 2305 detector's companion at its virtual address.
  EXPECT_EQ(Query("CktNo, LoopNo, DevAddr, DevType, Tag, DaySens, NightSens, PrimDevAddr", "InputCircuits", "CktNo"),
            (Rows{"0|0|1|257|Lobby smoke|11|16|-1", "1|0|2|2305|Beam|0|0|243", "2|0|3|258|Kitchen heat|10|10|-1",
                  "3|0|243|2323||0|0|2"}));
  EXPECT_EQ(Query("ProcessType, Silenceable, [2ndStage], EnableRqd, Code", "InputCircuits", "CktNo", "CktNo = 3"),
            Rows{"1|1|0|0|0"});

  // The model of the options comes from system type and brand.
  EXPECT_EQ(Query("Model", "Options", "JobID"), Rows{"3"});
  // Statuses of later databases, the system-normal text of the display.
  EXPECT_EQ(Query("Status, Silenceable", "StatusFlags", "Status"),
            (Rows{"1|1", "2|1", "45|1", "52|1", "53|1", "54|1"}));
  EXPECT_EQ(Query("CPUNo, SysNormalMsg", "DisplayConfig", "CPUNo"), Rows{"0| - System Normal - "});

  // The main display's frames as they were; the annunciator's frames
  // belong to its CPU (type 16).
  EXPECT_EQ(Query("CPUNo, FrameNo, FrameType", "DisplayFrames", "CPUNo, FrameNo"),
            (Rows{"0|0|3", "0|1|0", "33|0|4", "33|1|5"}));

  // Switches: the template's on the main panel, switch 18 as it was, the
  // annunciator's switch of frame 0 on its CPU; switch 3 is not standard.
  const Rows switches = Query("CPUNo, FrameNo, SwitchNo, SwType, Switch", "SwComCtrl", "CPUNo, SwitchNo");
  EXPECT_EQ(switches.size(), 12u);
  EXPECT_EQ(switches.front(), "0|0|8|64|3");
  EXPECT_EQ(switches[10], "0|0|18|64|7");
  EXPECT_EQ(switches.back(), "33|0|1|64|3");

  // LEDs: the template's groups 0-10 and LEDs 0-12 of frame 0; status LED 14
  // (status 5) shows the template's group 1; status LED 13 (status 11) a new
  // group 11 of the status's LED type; the annunciator's status LED (status
  // 2) the template's group 3; LED group 0 of the old tables two groups (12
  // of the first circuit's LED type, 13 of type 10) on the old LEDs and the
  // ones beside them, with both of its input circuits.
  EXPECT_EQ(Count("LedDefinitions"), 14);
  EXPECT_EQ(Query("LedGrp, LedType, Tag", "LedDefinitions", "LedGrp", "LedGrp >= 11"),
            (Rows{"11|22|Battery", "12|88|Zone 1", "13|10|"}));
  EXPECT_EQ(Query("CPUNo, FrameNo, LedNo, LedGrp", "LedLookup", "CPUNo, FrameNo, LedNo, LedGrp",
                  "LedNo >= 13 OR FrameNo > 0 OR CPUNo > 0"),
            (Rows{"0|0|13|11", "0|0|14|1", "0|1|0|12", "0|1|1|13", "33|0|2|3", "33|0|4|12", "33|0|5|13"}));
  EXPECT_EQ(Count("LedLookup"), 13 + 7);
  EXPECT_EQ(Query("LedGrp, Status", "LedComCtlStat", "LedGrp", "LedGrp = 11"), Rows{"11|11"});
  EXPECT_EQ(Query("IptCkt, LedGrp, ChkActive", "LedIpts", "IptCkt, LedGrp"),
            (Rows{"0|12|1", "0|13|1", "2|12|1", "2|13|1"}));

  // Tables that did not exist then stay empty.
  for (const char* table : {"ManCtrlGroups", "ProvingCtrl", "Messages", "DialerConfig", "BypGrps", "OutputZones"})
    EXPECT_EQ(Count(table), 0) << table;
}

TEST_F(ZQConvertTest, Version40GroupedMessagesAreImportedOnlyWhenTheUserGoesOn) {
  ZQTestPrompt().Answer(ZQ_IDNO);
  try {
    Import("v040.mdb", 2);
    FAIL() << "no error";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 3);
  }
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].stringId, 2023);
  // Nothing of the version was written.
  EXPECT_EQ(Count("InputCircuits") + Count("Options") + Count("CPUConfig"), 0);

  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDYES);
  Import("v040.mdb", 2);
  EXPECT_TRUE(ZQTestPrompt().WasShown(2023));
  // Queue 5 is not imported, but the rest of the version is.
  EXPECT_EQ(Query("CktNo, Tag", "InputCircuits", "CktNo"), Rows{"0|Lobby smoke"});
}

TEST_F(ZQConvertTest, Version50StatusLedOfAnUnknownStatusIsRefused) {
  try {
    Import("v050.mdb", 1);
    FAIL() << "no error";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 310);
    EXPECT_EQ(e.GetLocation(), "[SYSStatusTypes].Status");
    EXPECT_EQ(e.GetInfo(), "99");
  }
  EXPECT_EQ(Count("InputCircuits") + Count("LedLookup") + Count("LedDefinitions"), 0);
}

TEST_F(ZQConvertTest, Version100TimersGroupTextsMessagesAndLedTypes) {
  Import("v100.mdb", 1);
  // Auto GA 60 s with Auto Signal Silence 30 s: Auto GA goes.
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].stringId, 2041);
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].text,
            "Original job had Auto GA Timer = 60 and Auto Sig Sil = 30.\nAuto GA has been disabled");
  EXPECT_EQ(Query("TwoStage, AutoGATm, AutoSigSilTm, SigSilInhibTm, Model", "Options", "JobID"),
            Rows{"1|-1|30|-1|3"});

  // LED types of 20-29 stay, others become 0.
  EXPECT_EQ(Query("LedGrp, LedType, Tag", "LedDefinitions", "LedGrp"),
            (Rows{"0|25|Auxiliary", "1|0|Old kind", "2|27|Fans"}));

  // Group 0 has texts of its own: one row per display CPU; group 1 has the
  // texts its switch's LED tag gives, which the displays make themselves.
  EXPECT_EQ(Query("CtrlGrp, CPUNo, Tag0, Tag1, Tag2", "DisplayManCtrlGrps", "CtrlGrp, CPUNo"),
            (Rows{"0|0|Hall doors|Hall doors off|", "0|1|Hall doors|Hall doors off|"}));
  EXPECT_EQ(Query("ProvingGrp, CPUNo, Tag", "DisplayProvingCtrl", "ProvingGrp, CPUNo"),
            (Rows{"0|0|Valve not proven", "0|1|Valve not proven"}));

  // A message shown on two CPUs gets a copy for the second one.
  EXPECT_EQ(Query("MsgNo, Message, MsgType, CPUNo", "Messages", "MsgNo"),
            (Rows{"1|Hall smoke detector|0|0", "2|Stairwell|0|0", "3|Hall smoke detector|0|1", "4|Stairwell|1|1"}));
  EXPECT_EQ(Query("CPUNo, CktNo, MsgNo", "DisplayIptCkts", "CPUNo, CktNo"), (Rows{"0|0|1", "0|1|2", "1|0|3"}));
  EXPECT_EQ(Query("CPUNo, CktNo, MsgNo", "DisplayOptCkts", "CPUNo, CktNo"), Rows{"1|0|4"});

  // Tables of later layouts without converter are left out.
  for (const char* table : {"BypGrps", "HazardZones", "AdvProperties", "OutputZones", "OptZnCorrs", "DialerConfig"})
    EXPECT_EQ(Count(table), 0) << table;
  EXPECT_EQ(ZQIntegrity(Path()), "ok");
}

TEST_F(ZQConvertTest, Version100AutoSignalSilenceAfterAutoGAChangesNoTimer) {
  Import("v100.mdb", 2);
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
  EXPECT_EQ(Query("TwoStage, AutoGATm, AutoSigSilTm, SigSilInhibTm", "Options", "JobID"), Rows{"1|60|90|-1"});
}

TEST_F(ZQConvertTest, Version120GetsFourStatuses) {
  Import("v120.mdb", 1);
  EXPECT_EQ(Query("Status, [2ndStage], Silenceable, EnableRqd", "StatusFlags", "Status"),
            (Rows{"1|1|0|1", "2|0|1|0", "45|0|1|0", "52|0|1|0", "53|0|1|0", "54|0|1|0"}));
  EXPECT_EQ(Query("MsgNo, Message", "Messages", "MsgNo"), Rows{"0|Lobby"});
}

TEST_F(ZQConvertTest, Version150RelaysGetTheirVirtualAddress) {
  CZQTraceCapture trace;
  Import("v150.mdb", 1);
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
  // Byte 0x93 is device type 0x0903 (2307); its second address is a circuit
  // of type 2322 at address 5 + 241 on the same loop.
  EXPECT_EQ(Query("CktNo, LoopNo, DevAddr, DevType, ProcessType, PrimDevAddr, Silenceable, LEDOff, Tag",
                  "OutputCircuits", "CktNo"),
            (Rows{"0|2|5|2307|15|246|1|0|Door relay", "1|2|246|2322|15|5|1|1|"}));
  EXPECT_EQ(Query("CktNo, DevType", "InputCircuits", "CktNo"), Rows{"0|257"});
  // Options come as they are; the statuses of later databases are added.
  EXPECT_EQ(Query("AutoGATm, AutoSigSilTm, Model", "Options", "JobID"), Rows{"60|30|3"});
  EXPECT_EQ(Query("Status", "StatusFlags", "Status"), (Rows{"1", "45", "52", "53", "54"}));
  // Tables of version 124 are copied; the output zones of 152 are not.
  EXPECT_EQ(Query("BypGrpNo, Tag", "BypGrps", "BypGrpNo"), Rows{"1|East wing"});
  EXPECT_EQ(Count("OutputZones"), 0);
  EXPECT_EQ(trace.Count("ConvertOptCkts: Converting relay device types to virtual address..."), 1);
  EXPECT_EQ(trace.Count("ConvertOptCkts: Converting relay device types...\n"), 0);
  EXPECT_EQ(ZQIntegrity(Path()), "ok");
}

TEST_F(ZQConvertTest, Version152AddsOnlyStatus45) {
  Import("v152.mdb", 1);
  EXPECT_EQ(Query("Status", "StatusFlags", "Status"), (Rows{"1", "45", "52", "53", "54"}));
  // Device types are not widened again and no companion is added.
  EXPECT_EQ(Query("CktNo, DevAddr, DevType, PrimDevAddr", "OutputCircuits", "CktNo"),
            (Rows{"0|5|2307|246", "1|246|2322|5"}));
  EXPECT_EQ(Query("CktNo, Tag", "OutputZones", "CktNo"), Rows{"0|Zone A"});
}

// Databases before 153 hold no Auto Resound: a job of the panels that have
// one gets the shortest time, a ZQ-7000 job keeps the column's 0.
TEST_F(ZQConvertTest, Version152GivesTheAutoResoundOnlyToTheProductsThatShowIt) {
  m_source.Open(ZQMaintFixture("v152.mdb"), true);
  for (const auto& [product, expected] : {std::pair{0, "0"}, std::pair{5, "300"}, std::pair{1, "300"}}) {
    SCOPED_TRACE(product);
    m_job = m_db.CreateJob("Imported", 0, "Imported version", "tester", CZQGUID::Null(), CZQGUID::Null(), product, 1);
    m_db.CopyJobData(m_job, 1, 1, 1, &m_source);
    EXPECT_EQ(Query("AutoSuiteResoundTm", "Options", "JobID"), Rows{expected});
  }
}

// Rows of an old database that point nowhere end the copy with code 310;
// they never raise an assertion, which would end the program.
TEST_F(ZQConvertTest, DataThatPointsNowhereIsRefused) {
  const struct {
    const char* what;
    const char* fixture;
    const char* sql;
    int code;  // -1: converts
    const char* location;
    const char* info;
  } cases[] = {
      {"proved output missing", "v100.mdb", "DELETE FROM OutputCircuits WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 1",
       310, "[OutputCircuits].CktNo", "1"},
      {"proved output without tag", "v100.mdb", "UPDATE OutputCircuits SET Tag = NULL WHERE JobID = 1 AND CktNo = 1", -1,
       "", ""},
      {"system type without model", "v100.mdb", "UPDATE Options SET SystemType = 99 WHERE JobID = 1 AND VersionNo = 1",
       310, "[SYSModels].SystemType", "99"},
      {"negative LED group", "v040.mdb", "UPDATE LedGrps SET LedGroup = -2 WHERE JobID = 1 AND VersionNo = 1", 310,
       "[LedGrps].LedGroup", "-2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CZQJobFixture copy(ZQMaintFixture(c.fixture), "changed.mdb");
    copy.Db().ExecScript(c.sql);
    copy.CloseDb();
    m_source.Open(copy.Path(), true);
    const int asserts = theApp.GetAssertCount();
    int code = -1;
    try {
      Import(c.fixture, 1);
    } catch (const CZQError& e) {
      code = e.GetCode();
      EXPECT_EQ(e.GetLocation(), c.location);
      EXPECT_EQ(e.GetInfo(), c.info);
    }
    m_source.Close();
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(theApp.GetAssertCount(), asserts);
    if (code != -1) {
      EXPECT_EQ(Count("InputCircuits") + Count("Options") + Count("CPUConfig"), 0);
    }
    EXPECT_EQ(ZQIntegrity(Path()), "ok");
  }
}
