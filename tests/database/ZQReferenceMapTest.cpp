// The map of references inside a job version: its text, the shipped
// database, and deletes and renumbers on a small version.
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/ZQStrings.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "tests/database/ZQDbTestUtil.h"

namespace {

const CZQReferenceMap& Map() { return CZQReferenceMap::Get(); }

// Every table and column the map names exists, in both tables where the
// column is a scope column.
TEST(ZQReferenceMap, NamesOnlyTablesAndColumnsOfTheDatabase) {
  CZQDbTestCopy copy;
  ASSERT_GT(Map().GetReferences().size(), 50u);
  auto hasColumn = [&](const std::string& table, const std::string& column) {
    for (const CDaoFieldInfo& f : copy.Db().GetFieldInfo(table))
      if (f.m_strName == column) return true;
    return false;
  };
  for (const SZQReference& r : Map().GetReferences()) {
    SCOPED_TRACE(r.table + "." + r.column);
    EXPECT_TRUE(hasColumn(r.table, r.column));
    EXPECT_TRUE(hasColumn(r.refTable, r.refColumn));
    for (const std::string& s : r.scope) {
      EXPECT_TRUE(hasColumn(r.table, s)) << s;
      EXPECT_TRUE(hasColumn(r.refTable, s)) << s;
    }
  }
}

TEST(ZQReferenceMap, ShippedDatabaseHasNoDanglingReference) {
  CZQDbTestCopy copy;
  const auto findings = Map().FindDanglingReferences(copy.Db(), ZQ_NO_JOB, ZQ_NO_VERSION);
  EXPECT_TRUE(findings.empty()) << findings.front();
}

TEST(ZQReferenceMap, ParseRefusesFaultyLines) {
  const char* const good = "T\tC\tR\tRC\tJobID,VersionNo\t-1,255\tsentinel\tfollow\tA::B,C::D\tDevType=1024\n";
  const CZQReferenceMap map = CZQReferenceMap::Parse(std::string("# comment\n\n") + good);
  ASSERT_EQ(map.GetReferences().size(), 1u);
  const SZQReference& r = map.GetReferences()[0];
  EXPECT_EQ(r.sentinels, (std::vector<int>{-1, 255}));
  EXPECT_EQ(r.onDelete, SZQReference::kSentinel);
  EXPECT_TRUE(r.IsExplicitFor("C::D"));
  EXPECT_FALSE(r.IsExplicitFor(""));
  EXPECT_EQ(r.exceptColumn, "DevType");
  EXPECT_EQ(r.exceptValue, 1024);

  const char* const bad[] = {
      "T\tC\tR\tRC\tJobID,VersionNo\t-\tcascade\tfollow\t-\n",                 // 9 fields
      "T\tC\tR\tRC\tJobID,VersionNo\t-\tremove\tfollow\t-\t-\n",               // on_delete
      "T\tC\tR\tRC\tJobID,VersionNo\t-\tcascade\tmaybe\t-\t-\n",               // on_renumber
      "T\tC\tR\tRC\tJobID,VersionNo\t-\tsentinel\tfollow\t-\t-\n",             // no sentinel
      "T\tC\tR\tRC\tJobID,CPUNo\t-\tcascade\tfollow\t-\t-\n",                  // no VersionNo
      "T\tC\tR\tRC\tJobID,VersionNo\tx\tcascade\tfollow\t-\t-\n",              // sentinel no number
      "T\tC;DROP\tR\tRC\tJobID,VersionNo\t-\tcascade\tfollow\t-\t-\n",         // no name
      "T\tC\tR\tRC\tJobID,VersionNo\t-\tcascade\tfollow\t-\tDevType\n",        // except without value
      "T\tC\tR\tRC\tJobID,VersionNo\t-\tcascade\tfollow\t-\tDevType=x\n",      // except value no number
      "T\tC\tR\tRC\tJobID,VersionNo\t-\tcascade\tfollow\t-\tDev;Type=1\n",     // except column no name
  };
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    try {
      CZQReferenceMap::Parse(std::string(good) + line);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    }
  }
}

// Version 1 of job 50 (version 2 is a copy that no operation may touch):
// CPU 0 with loops 0 and 1, CPU 33 with loop 2 and frames 0 and 1; input
// circuits 0-4 (circuit n on loop n % 3), output circuits 0-2; correlations
// of every input with every output; control groups 0-2 naming inputs 0-2;
// LED groups 0-2 lit by inputs, on frame LEDs of CPU 33, two bypass groups
// naming LED groups 0 and 2 and one naming none (-1); the panel display's
// own row (CPU 8).
class CVersionFixture {
public:
  CVersionFixture() {
    for (int version : {1, 2}) Fill(version);
  }
  CZQDatabase& Db() { return m_copy.Db(); }
  long long Count(const std::string& where) { return m_copy.Count("SELECT count(*) FROM " + where); }
  // The values of one column of version 1, in order, as text.
  std::string Values(const std::string& table, const std::string& column) {
    return Db()
        .GetValue("SELECT group_concat(v, ' ') FROM (SELECT [" + column + "] AS v FROM [" + table +
                  "] WHERE [JobID] = 50 AND [VersionNo] = 1 ORDER BY 1)")
        .AsText();
  }
  bool Consistent() {
    const auto findings = CZQReferenceMap::Get().FindDanglingReferences(Db(), 50, 1);
    for (const std::string& f : findings) ADD_FAILURE() << f;
    return findings.empty();
  }
  // Version 2 still has its rows.
  void ExpectVersion2Whole() {
    EXPECT_EQ(Count("[InputCircuits] WHERE [JobID] = 50 AND [VersionNo] = 2"), 5);
    EXPECT_EQ(Count("[IOCorrs] WHERE [JobID] = 50 AND [VersionNo] = 2"), 15);
    EXPECT_EQ(Count("[LoopConfig] WHERE [JobID] = 50 AND [VersionNo] = 2 AND [CPUNo] = 33"), 1);
    EXPECT_EQ(Count("[SwInputs] WHERE [JobID] = 50 AND [VersionNo] = 2 AND [FrameNo] = 1"), 1);
  }

private:
  void Fill(int v) {
    const std::string k = "50, " + std::to_string(v) + ", ";
    std::string sql;
    auto add = [&](const std::string& table, const std::string& columns, const std::string& values) {
      sql += "INSERT INTO [" + table + "] ([JobID], [VersionNo], " + columns + ") VALUES (" + k + values + ");";
    };
    if (v == 1) sql += "INSERT INTO [Jobs] ([JobID], [ProductType]) VALUES (50, 5);";
    sql += "INSERT INTO [JobVersions] ([JobID], [VersionNo]) VALUES (" + k + "'x');";
    sql.replace(sql.rfind(", 'x')"), 6, ")");
    add("CPUConfig", "[CPUNo], [CPUType]", "0, 8");
    add("CPUConfig", "[CPUNo], [CPUType]", "33, 2");
    add("LoopConfig", "[LoopNo], [CPUNo]", "0, 0");
    add("LoopConfig", "[LoopNo], [CPUNo]", "1, 0");
    add("LoopConfig", "[LoopNo], [CPUNo]", "2, 33");
    add("DisplayConfig", "[CPUNo]", "8");
    for (int f = 0; f < 2; ++f) add("DisplayFrames", "[CPUNo], [FrameNo], [FrameType]", "33, " + std::to_string(f) + ", 1");
    for (int c = 0; c < 5; ++c) {
      add("InputCircuits", "[CktNo], [LoopNo]", std::to_string(c) + ", " + std::to_string(c % 3));
      for (int o = 0; o < 3; ++o)
        add("IOCorrs", "[IptCkt], [OptCkt]", std::to_string(c) + ", " + std::to_string(o));
    }
    for (int o = 0; o < 3; ++o) add("OutputCircuits", "[CktNo], [LoopNo]", std::to_string(o) + ", 0");
    for (int g = 0; g < 3; ++g) {
      const std::string n = std::to_string(g);
      add("ManCtrlGroups", "[CtrlGrp]", n);
      add("ManCtrlIpts", "[CtrlGrp], [State], [IptCkt]", n + ", 0, " + n);
      add("LedDefinitions", "[LedGrp]", n);
      add("LedIpts", "[LedGrp], [IptCkt]", n + ", " + std::to_string(g + 2));
      add("LedLookup", "[CPUNo], [FrameNo], [LedNo], [LedGrp]", "33, " + std::to_string(g % 2) + ", " + n + ", " + n);
    }
    add("BypGrps", "[BypGrpNo], [LEDGrp]", "1, 0");
    add("BypGrps", "[BypGrpNo], [LEDGrp]", "2, 2");
    add("BypGrps", "[BypGrpNo], [LEDGrp]", "3, -1");
    add("SwInputs", "[CPUNo], [FrameNo], [SwitchNo], [IptCkt]", "33, 0, 0, 4");
    add("SwInputs", "[CPUNo], [FrameNo], [SwitchNo], [IptCkt]", "33, 1, 0, 3");
    Db().Execute(sql);
  }

  CZQDbTestCopy m_copy;
};

TEST(ZQReferenceMap, DeletingACircuitRenumbersEveryReference) {
  CVersionFixture f;
  ASSERT_TRUE(f.Consistent());
  CZQReferenceMap::Get().DeleteAndRenumber(f.Db(), {"InputCircuits", "CktNo", 50, 1, {}, 1});
  EXPECT_EQ(f.Values("InputCircuits", "CktNo"), "0 1 2 3");
  EXPECT_EQ(f.Values("InputCircuits", "LoopNo"), "0 0 1 2");  // circuits 0, 2, 3, 4 were on loops 0, 2, 0, 1
  EXPECT_EQ(f.Values("IOCorrs", "IptCkt"), "0 0 0 1 1 1 2 2 2 3 3 3");
  EXPECT_EQ(f.Values("ManCtrlIpts", "IptCkt"), "0 1");      // group 1 named circuit 1
  EXPECT_EQ(f.Values("ManCtrlIpts", "CtrlGrp"), "0 2");     // groups are not renumbered by a circuit
  EXPECT_EQ(f.Values("LedIpts", "IptCkt"), "1 2 3");
  EXPECT_EQ(f.Values("SwInputs", "IptCkt"), "2 3");
  EXPECT_TRUE(f.Consistent());
  f.ExpectVersion2Whole();
}

TEST(ZQReferenceMap, DeletingALedGroupSetsSentinelsAndRenumbers) {
  CVersionFixture f;
  CZQReferenceMap::Get().DeleteAndRenumber(f.Db(), {"LedDefinitions", "LedGrp", 50, 1, {}, 0});
  EXPECT_EQ(f.Values("LedDefinitions", "LedGrp"), "0 1");
  EXPECT_EQ(f.Values("BypGrps", "LEDGrp"), "-1 -1 1");  // group 0 became none; -1 stayed
  EXPECT_EQ(f.Values("LedLookup", "LedGrp"), "0 1");
  EXPECT_EQ(f.Values("LedIpts", "LedGrp"), "0 1");
  EXPECT_TRUE(f.Consistent());
  f.ExpectVersion2Whole();
}

// A deleted CPU takes its loops, their circuits and everything naming those,
// and its frames with their switches and LEDs; nothing is renumbered.
TEST(ZQReferenceMap, DeletesFollowChains) {
  CVersionFixture f;
  CZQReferenceMap::Get().DeleteNumber(f.Db(), {"CPUConfig", "CPUNo", 50, 1, {}, 33});
  EXPECT_EQ(f.Values("CPUConfig", "CPUNo"), "0");
  EXPECT_EQ(f.Values("LoopConfig", "LoopNo"), "0 1");
  EXPECT_EQ(f.Values("InputCircuits", "CktNo"), "0 1 3 4");  // circuit 2 was on loop 2
  EXPECT_EQ(f.Values("IOCorrs", "IptCkt"), "0 0 0 1 1 1 3 3 3 4 4 4");
  EXPECT_EQ(f.Values("ManCtrlIpts", "IptCkt"), "0 1");
  EXPECT_EQ(f.Count("[DisplayFrames] WHERE [JobID] = 50 AND [VersionNo] = 1"), 0);
  EXPECT_EQ(f.Count("[SwInputs] WHERE [JobID] = 50 AND [VersionNo] = 1"), 0);
  EXPECT_EQ(f.Count("[LedLookup] WHERE [JobID] = 50 AND [VersionNo] = 1"), 0);
  EXPECT_EQ(f.Values("DisplayConfig", "CPUNo"), "8");  // the panel's own display names no CPU
  EXPECT_TRUE(f.Consistent());
  f.ExpectVersion2Whole();
}

// Frames are numbered within their CPU: the switches of later frames of that
// CPU follow.
TEST(ZQReferenceMap, ScopedNumbersRenumberWithinTheirScope) {
  CVersionFixture f;
  EXPECT_THROW(CZQReferenceMap::Get().DeleteAndRenumber(f.Db(), {"DisplayFrames", "FrameNo", 50, 1, {}, 0}),
               std::invalid_argument);
  EXPECT_EQ(f.Count("[DisplayFrames] WHERE [JobID] = 50 AND [VersionNo] = 1"), 2);
  CZQReferenceMap::Get().DeleteAndRenumber(f.Db(), {"DisplayFrames", "FrameNo", 50, 1, {{"CPUNo", 33}}, 0});
  EXPECT_EQ(f.Values("DisplayFrames", "FrameNo"), "0");
  EXPECT_EQ(f.Values("SwInputs", "IptCkt"), "3");
  EXPECT_EQ(f.Values("SwInputs", "FrameNo"), "0");
  EXPECT_EQ(f.Values("LedLookup", "LedNo"), "1");  // the LED of frame 1
  EXPECT_EQ(f.Values("LedLookup", "FrameNo"), "0");
  EXPECT_TRUE(f.Consistent());
  f.ExpectVersion2Whole();
}

TEST(ZQReferenceMap, ChangeNumberMovesEveryReferenceOrRefuses) {
  CVersionFixture f;
  EXPECT_FALSE(CZQReferenceMap::Get().ChangeNumber(f.Db(), {"CPUConfig", "CPUNo", 50, 1, {}, 33}, 0));
  EXPECT_EQ(f.Values("LoopConfig", "CPUNo"), "0 0 33");
  EXPECT_TRUE(CZQReferenceMap::Get().ChangeNumber(f.Db(), {"CPUConfig", "CPUNo", 50, 1, {}, 33}, 34));
  EXPECT_EQ(f.Values("CPUConfig", "CPUNo"), "0 34");
  EXPECT_EQ(f.Values("LoopConfig", "CPUNo"), "0 0 34");
  EXPECT_EQ(f.Values("DisplayFrames", "CPUNo"), "34 34");
  EXPECT_EQ(f.Values("SwInputs", "CPUNo"), "34 34");
  EXPECT_EQ(f.Values("LedLookup", "CPUNo"), "34 34 34");
  EXPECT_EQ(f.Values("DisplayConfig", "CPUNo"), "8");
  EXPECT_TRUE(f.Consistent());
  f.ExpectVersion2Whole();
}

// A switch input (an input circuit of DevType 1024) holds loop 0 but names
// no loop: a version without loop 0 passes the check, a deleted loop 0
// leaves it, and renumbered loops do not move it.
TEST(ZQReferenceMap, ASwitchInputNamesNoLoop) {
  CVersionFixture f;
  f.Db().Execute("UPDATE [InputCircuits] SET [DevType] = 1024 WHERE [JobID] = 50 AND [VersionNo] = 1 AND [CktNo] = 3");
  ASSERT_TRUE(f.Consistent());
  CZQReferenceMap::Get().DeleteAndRenumber(f.Db(), {"LoopConfig", "LoopNo", 50, 1, {}, 0});
  EXPECT_EQ(f.Values("LoopConfig", "LoopNo"), "0 1");
  EXPECT_EQ(f.Values("InputCircuits", "CktNo"), "1 2 3 4");  // circuit 0 was on loop 0
  EXPECT_EQ(f.Count("[InputCircuits] WHERE [JobID] = 50 AND [VersionNo] = 1 AND [CktNo] = 3 AND [LoopNo] = 0"), 1);
  EXPECT_EQ(f.Values("SwInputs", "IptCkt"), "3 4");
  EXPECT_TRUE(f.Consistent());  // no loop 0 now
  EXPECT_TRUE(CZQReferenceMap::Get().ChangeNumber(f.Db(), {"LoopConfig", "LoopNo", 50, 1, {}, 1}, 5));
  CZQReferenceMap::Get().OpenGap(f.Db(), {"LoopConfig", "LoopNo", 50, 1, {}, 0});
  EXPECT_EQ(f.Values("LoopConfig", "LoopNo"), "1 6");
  EXPECT_EQ(f.Count("[InputCircuits] WHERE [JobID] = 50 AND [VersionNo] = 1 AND [CktNo] = 3 AND [LoopNo] = 0"), 1);
  EXPECT_TRUE(CZQReferenceMap::Get().DropDanglingReferences(f.Db(), 50, 1).empty());
  EXPECT_EQ(f.Count("[InputCircuits] WHERE [JobID] = 50 AND [VersionNo] = 1 AND [CktNo] = 3"), 1);
  f.ExpectVersion2Whole();
}

TEST(ZQReferenceMap, OpenGapMakesRoomForANumber) {
  CVersionFixture f;
  CZQReferenceMap::Get().OpenGap(f.Db(), {"OutputCircuits", "CktNo", 50, 1, {}, 1});
  EXPECT_EQ(f.Values("OutputCircuits", "CktNo"), "0 2 3");
  EXPECT_EQ(f.Values("IOCorrs", "OptCkt"), "0 0 0 0 0 2 2 2 2 2 3 3 3 3 3");
  EXPECT_TRUE(f.Consistent());
}

// Every delete names its operation. The map leaves an operation only the
// deletes it does itself (marked in the map), never the renumbering: with the
// name given, the rows of the later numbers still move down, and the rows of
// an operation that deletes nothing itself still go.
TEST(ZQReferenceMap, ANamedDeleteLeavesItsOperationOnlyTheRowsItDeletes) {
  struct Case {
    const char* caller;
    SZQNumber number;
    bool renumber;
    const char* setup;  // more rows of version 1, or none
    const char* table;
    const char* column;
    const char* expected;  // the column's values after the delete
  };
  const Case cases[] = {
      {"CSetManCtrlGroups::DeleteGroup", {"ManCtrlGroups", "CtrlGrp", 50, 1, {}, 0}, true, nullptr, "ManCtrlIpts",
       "CtrlGrp", "0 1"},
      {"CSetManCtrlGroups::DeleteGroup", {"ManCtrlGroups", "CtrlGrp", 50, 1, {}, 0}, true, nullptr, "ManCtrlIpts",
       "IptCkt", "1 2"},
      // Messages are not renumbered; both display lists lose the message.
      {"CSetMessages::DeleteMsg", {"Messages", "MsgNo", 50, 1, {}, 0}, false,
       "INSERT INTO [Messages] ([JobID], [VersionNo], [MsgNo], [MsgType], [CPUNo]) VALUES (50, 1, 0, 0, 8),"
       " (50, 1, 1, 0, 8);"
       "INSERT INTO [DisplayIptCkts] ([JobID], [VersionNo], [CPUNo], [CktNo], [MsgNo]) VALUES (50, 1, 8, 0, 0),"
       " (50, 1, 8, 1, 1);"
       "INSERT INTO [DisplayOptCkts] ([JobID], [VersionNo], [CPUNo], [CktNo], [MsgNo]) VALUES (50, 1, 8, 0, 0),"
       " (50, 1, 8, 1, 1)",
       "DisplayIptCkts", "MsgNo", "1"},
      {"CSetMessages::DeleteMsg", {"Messages", "MsgNo", 50, 1, {}, 0}, false,
       "INSERT INTO [Messages] ([JobID], [VersionNo], [MsgNo], [MsgType], [CPUNo]) VALUES (50, 1, 0, 0, 8),"
       " (50, 1, 1, 1, 8);"
       "INSERT INTO [DisplayOptCkts] ([JobID], [VersionNo], [CPUNo], [CktNo], [MsgNo]) VALUES (50, 1, 8, 0, 0),"
       " (50, 1, 8, 1, 1)",
       "DisplayOptCkts", "MsgNo", "1"},
      {"CSetLedDefinitions::DeleteGroup", {"LedDefinitions", "LedGrp", 50, 1, {}, 0}, true, nullptr, "BypGrps",
       "LEDGrp", "-1 -1 1"},
      {"CSetInputCircuits::DeleteCircuit", {"InputCircuits", "CktNo", 50, 1, {}, 1}, true, nullptr, "IOCorrs",
       "IptCkt", "0 0 0 1 1 1 2 2 2 3 3 3"},
      {"CSetOutputCircuits::DeleteCircuit", {"OutputCircuits", "CktNo", 50, 1, {}, 0}, true, nullptr, "IOCorrs",
       "OptCkt", "0 0 0 0 0 1 1 1 1 1"},
      // Marked: the operation deletes the loop's circuits itself (here they
      // stay, as nobody deleted them); the circuits of loops 1 and 2 move down.
      {"CSetLoopConfig::DeleteLoop", {"LoopConfig", "LoopNo", 50, 1, {}, 0}, true, nullptr, "InputCircuits",
       "LoopNo", "0 0 0 0 1"},
      // Marked: the operation has deleted the frame's switch; frame 1's moves down.
      {"CSetDisplayFrames::DeleteFrame", {"DisplayFrames", "FrameNo", 50, 1, {{"CPUNo", 33}}, 0}, true,
       "DELETE FROM [SwInputs] WHERE [JobID] = 50 AND [VersionNo] = 1 AND [CPUNo] = 33 AND [FrameNo] = 0",
       "SwInputs", "FrameNo", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caller) + " " + c.table + "." + c.column);
    CVersionFixture f;
    if (c.setup) f.Db().Execute(c.setup);
    if (c.renumber)
      Map().DeleteAndRenumber(f.Db(), c.number, c.caller);
    else
      Map().DeleteNumber(f.Db(), c.number, c.caller);
    EXPECT_EQ(f.Values(c.table, c.column), c.expected);
    EXPECT_TRUE(f.Consistent());
    f.ExpectVersion2Whole();
  }
}

// A renumber moves referring rows only within the scope of the number: the
// frames of CPU 0 and their switches keep their numbers when a frame of CPU
// 33 goes. (Moving them too would still leave every switch on a frame.)
TEST(ZQReferenceMap, ARenumberLeavesOtherScopesAlone) {
  CVersionFixture f;
  f.Db().Execute(
      "INSERT INTO [DisplayFrames] ([JobID], [VersionNo], [CPUNo], [FrameNo], [FrameType])"
      " VALUES (50, 1, 0, 0, 1), (50, 1, 0, 1, 1);"
      "INSERT INTO [SwInputs] ([JobID], [VersionNo], [CPUNo], [FrameNo], [SwitchNo], [IptCkt])"
      " VALUES (50, 1, 0, 1, 0, 2)");
  Map().DeleteAndRenumber(f.Db(), {"DisplayFrames", "FrameNo", 50, 1, {{"CPUNo", 33}}, 0});
  auto frames = [&](int cpu, const char* table) {
    return f.Db()
        .GetValue(std::string("SELECT group_concat([FrameNo], ' ') FROM (SELECT [FrameNo] FROM [") + table +
                  "] WHERE [JobID] = 50 AND [VersionNo] = 1 AND [CPUNo] = " + std::to_string(cpu) + " ORDER BY 1)")
        .AsText();
  };
  EXPECT_EQ(frames(33, "DisplayFrames"), "0");
  EXPECT_EQ(frames(33, "SwInputs"), "0");
  EXPECT_EQ(frames(0, "DisplayFrames"), "0 1");
  EXPECT_EQ(frames(0, "SwInputs"), "1");
  EXPECT_TRUE(f.Consistent());
}

// A failure part-way leaves the version exactly as it was.
TEST(ZQReferenceMap, AFailureChangesNothing) {
  CVersionFixture f;
  f.Db().Execute(
      "CREATE TRIGGER [RefuseLedOpts] BEFORE UPDATE ON [LedIpts] BEGIN SELECT RAISE(ABORT, 'refused'); END");
  const std::string before = f.Values("IOCorrs", "IptCkt") + "|" + f.Values("InputCircuits", "CktNo") + "|" +
                             f.Values("ManCtrlIpts", "IptCkt");
  EXPECT_THROW(CZQReferenceMap::Get().DeleteAndRenumber(f.Db(), {"InputCircuits", "CktNo", 50, 1, {}, 1}),
               CDaoException);
  EXPECT_EQ(f.Values("IOCorrs", "IptCkt") + "|" + f.Values("InputCircuits", "CktNo") + "|" +
                f.Values("ManCtrlIpts", "IptCkt"),
            before);
  EXPECT_TRUE(f.Consistent());
}

TEST(ZQReferenceMap, TheCheckNamesDanglingValues) {
  CVersionFixture f;
  f.Db().Execute("INSERT INTO [IOCorrs] ([JobID], [VersionNo], [IptCkt], [OptCkt]) VALUES (50, 1, 99, 0)");
  f.Db().Execute("UPDATE [BypGrps] SET [LEDGrp] = 7 WHERE [JobID] = 50 AND [VersionNo] = 1 AND [BypGrpNo] = 3");
  const auto findings = CZQReferenceMap::Get().FindDanglingReferences(f.Db(), 50, 1);
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0], "IOCorrs.IptCkt = 99 in job 50 version 1 names no InputCircuits.CktNo");
  EXPECT_EQ(findings[1], "BypGrps.LEDGrp = 7 in job 50 version 1 names no LedDefinitions.LedGrp");
  EXPECT_TRUE(CZQReferenceMap::Get().FindDanglingReferences(f.Db(), 50, 2).empty());
}

// The check of the tables a change touched finds a dangling value through
// the table that holds it and through the table it names, and looks nowhere
// else.
TEST(ZQReferenceMap, TheCheckOfSomeTablesLooksWhereTheyCanBreakAReference) {
  CVersionFixture f;
  f.Db().Execute("INSERT INTO [IOCorrs] ([JobID], [VersionNo], [IptCkt], [OptCkt]) VALUES (50, 1, 99, 0)");
  const struct {
    std::set<std::string> tables;
    size_t found;
  } cases[] = {{{"IOCorrs"}, 1}, {{"InputCircuits"}, 1}, {{"Options", "LedDefinitions"}, 0}, {{}, 0}};
  for (const auto& c : cases) {
    const auto findings = CZQReferenceMap::Get().FindDanglingReferences(f.Db(), ZQ_NO_JOB, ZQ_NO_VERSION, &c.tables);
    ASSERT_EQ(findings.size(), c.found) << (c.tables.empty() ? std::string() : *c.tables.begin());
    if (c.found) {
      EXPECT_EQ(findings[0], "IOCorrs.IptCkt = 99 in job 50 version 1 names no InputCircuits.CktNo");
    }
  }
}

}  // namespace
