// The tables that only come in through structure archives: a ZQ-7000 job
// version (product type 0) built into its display pools, circuit,
// manual-control and proving display tables, manual-control and proving
// pools, correlation list, coded inputs and remote switches; written as a
// structure archive by our own writer, loaded back by name, relinked and
// extracted into a new version, which then holds the source's rows. Damaged
// archives give CZQError 343.
#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQDSUGroupDispInfo.h"
#include "structs/ZQDSUIODispInfo.h"
#include "structs/ZQDSUMessages.h"
#include "structs/ZQFCUCodedInputs.h"
#include "structs/ZQFCUCorrs.h"
#include "structs/ZQFCUManCtrl.h"
#include "structs/ZQFCUProving.h"
#include "structs/ZQFCURemSw.h"
#include "structs/ZQSCUPartitionMap.h"
#include "structs/ZQStructRegistry.h"
#include "tests/structs/ZQStructArchiveRoundTrip.h"
#include "tests/structs/ZQStructDbTest.h"
#include "tests/support/ZQVersionCompare.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int16_t kJob = 9;
constexpr int32_t kFw = 0x02090000;  // V2.9: 3-byte display entries
constexpr uint8_t kSys = 1;

class ZQ7000Archive : public StructDbTest {
protected:
  void SetUp() override {
    m_fx.RemoveSampleJobs();
    CZQVersionBuilder v = m_fx.AddJob(kJob, "ZQ-7000 job", 0).AddVersion(1);
    v.Options(kSys, 1).Cpu(0, 1, "Main Panel").Cpu(1, 2, "Annunciator").Loop(0, 1, 0, 0);
    m_fx.Db().Exec("UPDATE [Options] SET [CodedSystem] = 1 WHERE [JobID] = 9");
    v.Row("DisplayConfig", {{"CPUNo", 0}, {"TimeFmt", 2}, {"SysNormalMsg", "System Normal"}, {"AfterHrsMsg", "After Hours"}});
    v.Row("DisplayFrames", {{"CPUNo", 0}, {"FrameNo", 1}, {"FrameType", 1}});
    v.Row("DisplayFrames", {{"CPUNo", 1}, {"FrameNo", 1}, {"FrameType", 1}});  // holds a manual-control switch
    const struct {
      int type;
      const char* tag;
    } inputs[] = {{0, "Smoke 1"}, {0, "Smoke 2"}, {3, "Door"}, {8, "Key Switch"}};
    for (int n = 0; n < 4; ++n)
      v.Row("InputCircuits", {{"CktNo", n}, {"LoopNo", 0}, {"DevAddr", n + 1}, {"DevType", 2304},
                              {"ProcessType", inputs[n].type}, {"Tag", inputs[n].tag}, {"RemoteSw", n == 3 ? 5 : 0},
                              {"Code", n == 2 ? 0x0123 : 0}, {"CodeCycles", n == 2 ? 3 : 0}});
    for (int n = 0; n < 3; ++n)
      v.Row("OutputCircuits", {{"CktNo", n}, {"LoopNo", 0}, {"DevAddr", n + 11}, {"DevType", 2308},
                               {"Tag", "Bell " + std::to_string(n)}});
    v.IOCorr(0, 1).IOCorr(1, 2).IOCorr(3, 0);
    v.Row("StatusCorrs", {{"Status", 2}, {"OptCkt", 1}});
    // Inputs 0 and 2 share a message (a display group); input 1 has its own;
    // output 1 shows a custom text.
    v.Row("Messages", {{"MsgNo", 5}, {"Message", "Shared text"}, {"CPUNo", 0}});
    v.Row("Messages", {{"MsgNo", 6}, {"Message", "Custom one"}, {"CPUNo", 0}});
    v.Row("Messages", {{"MsgNo", 7}, {"Message", "Bell custom"}, {"CPUNo", 0}});
    v.Row("DisplayIptCkts", {{"CPUNo", 0}, {"CktNo", 0}, {"MsgNo", 5}});
    v.Row("DisplayIptCkts", {{"CPUNo", 0}, {"CktNo", 2}, {"MsgNo", 5}});
    v.Row("DisplayIptCkts", {{"CPUNo", 0}, {"CktNo", 1}, {"MsgNo", 6}});
    v.Row("DisplayOptCkts", {{"CPUNo", 0}, {"CktNo", 1}, {"MsgNo", 7}});
    // Manual control: group 0 of type 1, group 1 of type 0 on a switch of CPU 1.
    v.Row("ManCtrlGroups", {{"CtrlGrp", 0}, {"CtrlType", 1}, {"IptDelay", 1}});
    v.Row("ManCtrlGroups", {{"CtrlGrp", 1}, {"CtrlType", 0}, {"AuxReset", 1}, {"ManEnable", 1}});
    v.Row("SwManCtrl", {{"CPUNo", 1}, {"FrameNo", 1}, {"SwitchNo", 2}, {"CtrlGrp", 1}});
    v.Row("ManCtrlOpts", {{"CtrlGrp", 0}, {"State", 0}, {"OptCkt", 1}, {"TurnOn", 1}});
    v.Row("ManCtrlOpts", {{"CtrlGrp", 0}, {"State", 0}, {"OptCkt", 2}, {"TurnOn", 1}});
    v.Row("ManCtrlOpts", {{"CtrlGrp", 1}, {"State", 1}, {"OptCkt", 1}, {"TurnOn", 1}});
    v.Row("ManCtrlOpts", {{"CtrlGrp", 1}, {"State", 1}, {"OptCkt", 2}, {"TurnOn", 1}});
    v.Row("ManCtrlIpts", {{"CtrlGrp", 1}, {"State", 2}, {"IptCkt", 3}});
    v.Row("DisplayManCtrlGrps", {{"CtrlGrp", 0}, {"CPUNo", 0}, {"Tag0", "Kitchen on"}, {"Tag1", "Kitchen off"}, {"Tag2", ""}});
    // Proving groups 0 and 2 (index 1 stays empty).
    v.Row("ProvingCtrl", {{"ProvingGrp", 0}, {"OptCkt", 2}});
    v.Row("ProvingCtrl", {{"ProvingGrp", 2}, {"OptCkt", 0}});
    v.Row("ProvingIpts", {{"ProvingGrp", 0}, {"IptCkt", 1}, {"MatchState", 1}});
    v.Row("ProvingIpts", {{"ProvingGrp", 0}, {"IptCkt", 3}, {"MatchState", 0}});
    v.Row("ProvingIpts", {{"ProvingGrp", 2}, {"IptCkt", 1}, {"MatchState", 1}});
    v.Row("DisplayProvingCtrl", {{"ProvingGrp", 2}, {"CPUNo", 0}, {"Tag", "Sprinkler check"}});

    // The target: what other tables extract first, without these tables'
    // values. The circuits keep their tags: a text equal to the tag is then
    // no custom text (an empty tag takes the text, see below).
    CZQSqliteDb& db = m_fx.Db();
    CZQJobBuilder(db, kJob).AddVersion(2, "Loaded from archive");
    const struct {
      const char* table;
      const char* resets;
    } copies[] = {
        {"Options", ""},
        {"CPUConfig", "[Tag] = ''"},
        {"DisplayConfig", "[SysNormalMsg] = '', [AfterHrsMsg] = '', [TimeFmt] = 0"},
        {"LoopConfig", ""},
        {"DisplayFrames", ""},
        {"SwManCtrl", ""},
        {"InputCircuits", "[RemoteSw] = 0, [Code] = 0, [CodeCycles] = 0"},
        {"OutputCircuits", ""},
    };
    for (const auto& c : copies) {
      std::string columns, values;
      for (const auto& row : db.Rows("SELECT [name] FROM pragma_table_info(?1)", {std::string(c.table)})) {
        columns += (columns.empty() ? "[" : ", [") + row[0] + "]";
        values += (values.empty() ? "" : ", ") + (row[0] == "VersionNo" ? std::string("2") : "[" + row[0] + "]");
      }
      db.Exec("INSERT INTO [" + std::string(c.table) + "] (" + columns + ") SELECT " + values + " FROM [" + c.table +
              "] WHERE [JobID] = 9 AND [VersionNo] = 1");
      if (*c.resets) db.Exec("UPDATE [" + std::string(c.table) + "] SET " + c.resets + " WHERE [JobID] = 9 AND [VersionNo] = 2");
    }
    OpenDb();
  }

  // The ZQ-7000 tables of CPU 0 in the order the structure set makes them.
  CZQStructList MakeSet() {
    auto* map = Own(new CZQSCUPartitionMap(kJob, 1, 0, kFw, kSys));
    auto* provingIpts = Own(new CZQFCUProvingIpts(kJob, 1, 0, 0, kFw, kSys));
    m_proving = Own(new CZQFCUProvingCtrl(kJob, 1, 0, 0, provingIpts, kFw, kSys));
    m_ckts = Own(new CZQFCUManCtrlCkts(kJob, 1, 0, 0, kFw, kSys));
    auto* lookup = Own(new CZQFCUManCtrlLookup(kJob, 1, 0, 0, m_ckts, kFw, kSys));
    m_info = Own(new CZQFCUManCtrlInfo(kJob, 1, 0, 0, lookup, kFw, kSys));
    Own(new CZQFCUCorrs(kJob, 1, 0, 0, map, kFw, kSys));
    Own(new CZQFCUCodedInputs(kJob, 1, 0, 0, kFw, kSys));
    Own(new CZQFCU7000RemSw(kJob, 1, 0, kFw, kSys));
    m_pool = Own(new CZQDSUMessages(kJob, 1, 0, 0, kSys));
    auto* groups = Own(new CZQDSUGrpInfo(kJob, 1, 0, 0, m_pool, kSys));
    Own(new CZQDSUCPUDispInfo(kJob, 1, 0, m_pool));
    Own(new CZQDSUStrings(kJob, 1, 0, m_pool));
    m_ipt = Own(new CZQDSUIptDispInfo(kJob, 1, 0, 0, m_pool, groups, kFw, kSys));
    Own(new CZQDSUOptDispInfo(kJob, 1, 0, 0, m_pool, groups, kFw, kSys));
    Own(new CZQDSUManCtrlDispInfo(kJob, 1, 0, 0, m_pool, kFw, kSys));
    Own(new CZQDSUProvingDispInfo(kJob, 1, 0, 0, m_pool, kFw, kSys));
    return m_list;
  }
  template <class T>
  T* Own(T* s) {
    m_owned.emplace_back(s);
    m_list.push_back(s);
    return s;
  }

  // Version 2 receives the control groups of version 1, as their own table
  // extracts them first; then `tables` are extracted into it in turn (in
  // the order of a structure archive), with the pools they read.
  void ExtractManCtrlIntoVersion2(std::initializer_list<CZQStruct*> pools, std::initializer_list<CZQStruct*> tables) {
    CloseDb();
    CZQSqliteDb& db = m_fx.Db();
    std::string columns, values;
    for (const auto& row : db.Rows("SELECT [name] FROM pragma_table_info('ManCtrlGroups')")) {
      columns += (columns.empty() ? "[" : ", [") + row[0] + "]";
      values += (values.empty() ? "" : ", ") + (row[0] == "VersionNo" ? std::string("2") : "[" + row[0] + "]");
    }
    db.Exec("INSERT INTO [ManCtrlGroups] (" + columns + ") SELECT " + values +
            " FROM [ManCtrlGroups] WHERE [JobID] = 9 AND [VersionNo] = 1");
    OpenDb();
    for (CZQStruct* s : pools) s->SetJob(kJob, 2);
    for (CZQStruct* s : tables) {
      s->SetJob(kJob, 2);
      s->ExtractData();
    }
    CloseDb();
  }

  std::vector<std::unique_ptr<CZQStruct>> m_owned;
  CZQStructList m_list;
  CZQFCUProvingCtrl* m_proving = nullptr;
  CZQFCUManCtrlCkts* m_ckts = nullptr;
  CZQFCUManCtrlInfo* m_info = nullptr;
  CZQDSUMessages* m_pool = nullptr;
  CZQDSUIptDispInfo* m_ipt = nullptr;
};

TEST_F(ZQ7000Archive, BuildStoreLoadAndExtract) {
  CZQByteSwapDefault swap(1);
  const CZQStructList set = MakeSet();
  for (CZQStruct* s : set) {
    SCOPED_TRACE(s->GetName());
    s->BuildData();
    ASSERT_TRUE(s->IsValid());
  }
  // A few values of the build.
  CZQDSUIptDispInfo* ipt = m_ipt;
  EXPECT_EQ(3, ipt->GetEntrySize());
  EXPECT_TRUE(ipt->IsGroupEntry(0));
  EXPECT_TRUE(ipt->IsGroupEntry(2));
  EXPECT_EQ(0, ipt->GetMsgIndex(0));
  EXPECT_FALSE(ipt->IsGroupEntry(1));
  CZQFCUProvingCtrl* proving = m_proving;
  EXPECT_EQ(3, proving->GetEntryCount());
  EXPECT_EQ(0xFFFF, proving->GetWordOf(1, 0));
  CZQFCUManCtrlInfo* info = m_info;
  EXPECT_EQ(3, info->GetEntryCount());
  EXPECT_EQ(1, info->GetEntry(1)[2]);  // the CPU of the type-0 group's switch
  EXPECT_EQ(0x12, info->GetEntry(1)[1]);
  CZQFCUManCtrlCkts* ckts = m_ckts;
  // Groups 0 and 1 turn on the same outputs {1, 2}: stored once.
  EXPECT_EQ(6, ckts->GetEntryCount());

  const Bytes archive = ZQStoreStructs(set);
  std::vector<std::unique_ptr<CZQStruct>> loaded = ZQLoadStructs(archive);
  ASSERT_EQ(set.size(), loaded.size());
  for (size_t i = 0; i < set.size(); ++i) {
    SCOPED_TRACE(set[i]->GetName());
    EXPECT_EQ(set[i]->GetRuntimeClass(), loaded[i]->GetRuntimeClass());
    EXPECT_EQ(Image(*set[i]), Image(*loaded[i]));
  }
  for (auto& s : loaded) {
    SCOPED_TRACE(s->GetName());
    s->SetJob(kJob, 2);
    s->ExtractData();
  }
  CloseDb();
  // Message numbers are given anew by the extraction: the assignments are
  // compared by their texts.
  const std::set<std::string> ignored = {"Messages.MsgNo", "DisplayIptCkts.MsgNo", "DisplayOptCkts.MsgNo"};
  const std::vector<std::string> tables = {
      "IOCorrs",        "StatusCorrs",        "InputCircuits",  "OutputCircuits", "CPUConfig",
      "DisplayConfig",  "Messages",           "DisplayIptCkts", "DisplayOptCkts", "ManCtrlGroups",
      "ManCtrlIpts",    "ManCtrlOpts",        "DisplayManCtrlGrps", "ProvingCtrl", "ProvingIpts",
      "DisplayProvingCtrl"};
  for (const std::string& d : ZQCompareVersions(m_fx.Path(), kJob, 1, 2, tables, ignored)) ADD_FAILURE() << d;
  CZQSqliteDb raw(m_fx.Path(), true);
  for (const char* table : {"DisplayIptCkts", "DisplayOptCkts"}) {
    const std::string sql = std::string("SELECT d.[CktNo], m.[Message] FROM [") + table +
                            "] d JOIN [Messages] m ON m.[JobID] = d.[JobID] AND m.[VersionNo] = d.[VersionNo]"
                            " AND m.[MsgNo] = d.[MsgNo] WHERE d.[JobID] = 9 AND d.[VersionNo] = ?1 ORDER BY d.[CktNo]";
    EXPECT_EQ(raw.Rows(sql, {1LL}), raw.Rows(sql, {2LL})) << table;
  }
}

TEST_F(ZQ7000Archive, DamagedArchives) {
  CZQByteSwapDefault swap(1);
  const CZQStructList set = MakeSet();
  for (CZQStruct* s : set) s->BuildData();
  const Bytes archive = ZQStoreStructs(set);

  // Every cut ends with 343, never a read past the data.
  for (size_t n = 1; n < archive.size(); n += 97) {
    const Bytes cut(archive.begin(), archive.begin() + static_cast<long>(n));
    try {
      ZQLoadStructs(cut);
      ADD_FAILURE() << "loaded a cut at " << n;
    } catch (const CZQError& e) {
      EXPECT_EQ(343, e.GetCode()) << n;
    }
  }

  // A reference to a position the list does not hold, or to a table of
  // another class.
  CZQDSUStrings strings(kJob, 1, 0, m_pool);
  strings.BuildData();
  CZQStructList pair = {m_pool, &strings};
  const Bytes two = ZQStoreStructs(pair);
  {
    CZQStructRegistry classes;
    CZQObjArchive ar(two, classes);
    std::unique_ptr<CZQStruct> pool(static_cast<CZQStruct*>(ar.ReadObject(&CZQStruct::classCZQStruct)));
    std::unique_ptr<CZQStruct> user(static_cast<CZQStruct*>(ar.ReadObject(&CZQStruct::classCZQStruct)));
    EXPECT_STRUCT_ERROR(user->Relink(0, CZQStructList{user.get()}), 343, "gDSUStrings: reference out of range");
    EXPECT_STRUCT_ERROR(user->Relink(0, CZQStructList{user.get(), user.get()}), 343,
                        "gDSUStrings: reference out of range");
    user->Relink(0, CZQStructList{pool.get(), user.get()});
    EXPECT_EQ(pool.get(), static_cast<CZQDSUStrings*>(user.get())->GetMessages());
  }

  // An entry count beyond the table: the message pool record claims more
  // bytes than its image holds.
  Bytes big = ZQStoreStructs(CZQStructList{m_pool});
  // The count follows the record header: class tag, schema, name, byte-swap
  // flag, job, version, firmware, system type, valid flag.
  const size_t countAt = 6 + std::string("CZQDSUMessages").size() + 4 + 2 + 2 + 4 + 1 + 4;
  big[countAt + 2] = 0x10;  // 0x100000 bytes
  EXPECT_THROW(ZQLoadStructs(big), CZQArchiveException);
}

TEST_F(ZQ7000Archive, PoolsAndTablesOnTheirOwn) {
  CZQByteSwapDefault swap(1);
  CZQDSUMessages pool(kJob, 1, 0, 0, kSys);
  pool.BuildData();
  EXPECT_EQ(1, pool.AddMessage("FIRE"));
  EXPECT_EQ(6, pool.GetEntryCount());
  EXPECT_EQ(1, pool.AddMessage("FIRE"));
  EXPECT_EQ(6, pool.AddMessage("Fire"));
  EXPECT_EQ(0, pool.AddMessage(""));
  EXPECT_EQ("Fire", pool.GetMessage(6));
  EXPECT_STRUCT_ERROR(pool.GetMessage(11), 214, "11");

  // Firmware V2.4 keeps 2-byte entries: a group entry carries bit 15.
  CZQDSUGrpInfo groups(kJob, 1, 0, 0, &pool, kSys);
  groups.BuildData();
  CZQDSUMessages pool24(kJob, 1, 0, 0, kSys);
  pool24.BuildData();
  CZQDSUIptDispInfo old(kJob, 1, 0, 0, &pool24, &groups, 0x02040000, kSys);
  old.BuildData();
  const uint8_t* p = old.GetImage();
  EXPECT_EQ(2, old.GetEntrySize());
  EXPECT_EQ((Bytes{0x80, 0x00}), Bytes(p, p + 2));
  EXPECT_EQ((Bytes{0x80, 0x00}), Bytes(p + 4, p + 6));
  CZQDumpText dump;
  old.Dump(dump);
  EXPECT_NE(std::string::npos, dump.m_text.find("CFGDFLT WORD gDSUIptDispInfoDflt[ MAX_IPT_CKTS ]\n"));
  // A message from offset 0x8000 on (the 64 KB pools) cannot be named in 2
  // bytes without reading as a group: refused, never sent as one.
  EXPECT_STRUCT_ERROR(old.SetEntry(3, 0x8000, false), 210, "");
  old.SetEntry(3, 0x7FFF, false);
  EXPECT_EQ(0x7FFF, old.GetMsgIndex(3));
  EXPECT_FALSE(old.IsGroupEntry(3));

  // A tag token with another conversion than one text is refused by name.
  m_db->Execute("UPDATE [SYSTagTokens] SET [Text] = '%s%n' WHERE [Language] = 0 AND [ID] = 6");
  CZQDSUProvingDispInfo provingText(kJob, 1, 0, 0, &pool, kFw, kSys);
  m_db->Execute("DELETE FROM [DisplayProvingCtrl] WHERE [JobID] = 9");
  EXPECT_STRUCT_ERROR(provingText.BuildData(), 200, "%s%n");

  // Proving groups need V2.3.
  CZQFCUProvingIpts ipts(kJob, 1, 0, 0, 0x02020000, kSys);
  ipts.BuildData();
  CZQFCUProvingCtrl ctrl(kJob, 1, 0, 0, &ipts, 0x02020000, kSys);
  EXPECT_STRUCT_ERROR(ctrl.BuildData(), 221, "");
  // An output in two proving groups.
  m_db->Execute("UPDATE [ProvingCtrl] SET [OptCkt] = 2 WHERE [JobID] = 9");
  CZQFCUProvingCtrl twice(kJob, 1, 0, 0, &ipts, kFw, kSys);
  EXPECT_STRUCT_ERROR(twice.BuildData(), 200, "OptCkt");
  // Gaps in the manual-control groups.
  m_db->Execute("UPDATE [ManCtrlGroups] SET [CtrlGrp] = 3 WHERE [JobID] = 9 AND [CtrlGrp] = 1");
  CZQFCUManCtrlCkts mc(kJob, 1, 0, 0, kFw, kSys);
  mc.BuildData();
  CZQFCUManCtrlLookup ml(kJob, 1, 0, 0, &mc, kFw, kSys);
  CZQFCUManCtrlInfo mi(kJob, 1, 0, 0, &ml, kFw, kSys);
  EXPECT_STRUCT_ERROR(mi.BuildData(), 7, "CtrlGrp");
}

TEST_F(ZQ7000Archive, CodedInputsAndAlarmInputsWithoutCorrelation) {
  CZQByteSwapDefault swap(1);
  CZQFCUCodedInputs coded(kJob, 1, 0, 0, kFw, kSys);
  coded.BuildData();
  EXPECT_EQ(4, coded.GetEntryCount());
  const uint8_t* p = coded.GetImage();
  EXPECT_EQ((Bytes{0, 0, 0, 0, 0, 0, 0x01, 0x23, 0x03, 0, 0, 0}), Bytes(p, p + 12));
  m_db->Execute("UPDATE [InputCircuits] SET [CodeCycles] = 0 WHERE [JobID] = 9 AND [CktNo] = 2");
  EXPECT_STRUCT_ERROR(coded.BuildData(), 203, "2");

  CZQSCUPartitionMap map(kJob, 1, 0, kFw, kSys);
  map.BuildData();
  m_db->Execute("DELETE FROM [IOCorrs] WHERE [JobID] = 9 AND [IptCkt] = 1");
  CZQFCUCorrs corrs(kJob, 1, 0, 0, &map, kFw, kSys);
  try {
    corrs.BuildData();
    ADD_FAILURE() << "built";
  } catch (const CZQError& e) {
    EXPECT_EQ(234, e.GetCode());
    EXPECT_EQ("0", e.GetLocation());
  }
}

}  // namespace

namespace {

TEST_F(ZQ7000Archive, SharedCircuitListsAndEmptyStates) {
  CZQByteSwapDefault swap(1);
  // Groups 2 and 3 turn on outputs {12, 15} in state 0; group 3 also {15}.
  m_db->Execute("INSERT INTO [ManCtrlGroups] ([JobID], [VersionNo], [CtrlGrp], [CtrlType]) VALUES (9, 1, 2, 2), (9, 1, 3, 2)");
  m_db->Execute("INSERT INTO [ManCtrlOpts] ([JobID], [VersionNo], [CtrlGrp], [State], [OptCkt], [TurnOn]) VALUES"
                " (9, 1, 2, 0, 12, 1), (9, 1, 2, 0, 15, 1), (9, 1, 3, 0, 12, 1), (9, 1, 3, 0, 15, 1),"
                " (9, 1, 3, 1, 15, 1)");
  CZQFCUManCtrlCkts ckts(kJob, 1, 0, 0, kFw, kSys);
  ckts.BuildData();
  CZQFCUManCtrlLookup lookup(kJob, 1, 0, 0, &ckts, kFw, kSys);
  CZQFCUManCtrlInfo info(kJob, 1, 0, 0, &lookup, kFw, kSys);
  info.BuildData();
  EXPECT_EQ(5, info.GetEntryCount());
  EXPECT_EQ(5, lookup.GetEntryCount());  // the last group and a free entry
  // Both groups start at the same stored list; {15} gets a list of its own.
  EXPECT_EQ(lookup.GetStart(2, 0), lookup.GetStart(3, 0));
  const uint16_t start = lookup.GetStart(2, 0);
  EXPECT_EQ(12, ckts.GetCkt(start));
  EXPECT_EQ(15, ckts.GetCkt(start + 1));
  EXPECT_EQ(0xFFFF, ckts.GetCkt(start + 2));
  EXPECT_NE(start + 1, lookup.GetStart(3, 1));
  EXPECT_EQ(15, ckts.GetCkt(lookup.GetStart(3, 1)));
  // A state without bypassed inputs names the empty list.
  EXPECT_EQ(0, lookup.GetStart(0, 7));
  EXPECT_EQ(0xFF, info.GetEntry(4)[0]);

  CZQFCUProvingIpts ipts(kJob, 1, 0, 0, kFw, kSys);
  ipts.BuildData();
  CZQFCUProvingCtrl ctrl(kJob, 1, 0, 0, &ipts, kFw, kSys);
  ctrl.BuildData();
  // Groups 0 and 2 both wait for input 1 matching: one list.
  EXPECT_EQ(ctrl.GetWordOf(0, 1), ctrl.GetWordOf(2, 1));
  EXPECT_EQ(0, ctrl.GetWordOf(2, 2));
  EXPECT_EQ((std::vector<uint16_t>{0xFFFF, 1, 0xFFFF, 3, 0xFFFF}),
            (std::vector<uint16_t>{ipts.GetCkt(0), ipts.GetCkt(1), ipts.GetCkt(2), ipts.GetCkt(3), ipts.GetCkt(4)}));
  EXPECT_EQ(5, ipts.GetEntryCount());
}

TEST_F(ZQ7000Archive, DisplayTextsDerivedFromTheJob) {
  CZQByteSwapDefault swap(1);
  CZQDSUMessages pool(kJob, 1, 0, 0, kSys);
  pool.BuildData();
  // Without custom texts a type-1 group shows tokens 1 and 2 with its LED
  // tag (none here) and nothing on its third line.
  m_db->Execute("DELETE FROM [DisplayManCtrlGrps] WHERE [JobID] = 9");
  CZQDSUManCtrlDispInfo man(kJob, 1, 0, 0, &pool, kFw, kSys);
  man.BuildData();
  EXPECT_EQ("Enabled", pool.GetMessage(man.GetLine(0, 0)).substr(20));
  EXPECT_EQ(std::string(20, ' ') + "Bypassed", pool.GetMessage(man.GetLine(0, 1)));
  EXPECT_EQ(0xFFFF, man.GetLine(0, 2));

  // A proving text takes at most 20 characters of its output's text.
  m_db->Execute("DELETE FROM [DisplayProvingCtrl] WHERE [JobID] = 9");
  m_db->Execute("UPDATE [OutputCircuits] SET [Tag] = 'A very long output name here' WHERE [JobID] = 9 AND [CktNo] = 0");
  CZQDSUProvingDispInfo proving(kJob, 1, 0, 0, &pool, kFw, kSys);
  proving.BuildData();
  EXPECT_EQ(3, proving.GetEntryCount());
  EXPECT_EQ(0xFFFF, proving.GetEntry(1));
  EXPECT_EQ("A very long output nFailure", pool.GetMessage(proving.GetEntry(2)));
  // Output 2 shows its custom message on this CPU? No: its tag.
  EXPECT_EQ("Bell 2              Failure", pool.GetMessage(proving.GetEntry(0)));

  // A shared message without text stops the circuit display build.
  m_db->Execute("UPDATE [Messages] SET [Message] = '  ' WHERE [JobID] = 9 AND [MsgNo] = 5");
  CZQDSUGrpInfo groups(kJob, 1, 0, 0, &pool, kSys);
  groups.BuildData();
  CZQDSUIptDispInfo ipt(kJob, 1, 0, 0, &pool, &groups, kFw, kSys);
  EXPECT_STRUCT_ERROR(ipt.BuildData(), 222, "0");
}

TEST_F(ZQ7000Archive, ExtractedTextsBecomeTagsOrCustomMessages) {
  CZQByteSwapDefault swap(1);
  CZQDSUMessages pool(kJob, 1, 0, 0, kSys);
  pool.BuildData();
  CZQDSUGrpInfo groups(kJob, 1, 0, 0, &pool, kSys);
  groups.BuildData();
  CZQDSUIptDispInfo ipt(kJob, 1, 0, 0, &pool, &groups, kFw, kSys);
  ipt.BuildData();
  // Into version 2, whose input 1 has no tag and input 3 its own.
  m_db->Execute("UPDATE [InputCircuits] SET [Tag] = '' WHERE [JobID] = 9 AND [VersionNo] = 2 AND [CktNo] = 1");
  ipt.SetJob(kJob, 2);
  groups.SetJob(kJob, 2);
  pool.SetJob(kJob, 2);
  ipt.ExtractData();
  EXPECT_EQ("Custom one",
            m_db->GetValue("SELECT [Tag] FROM [InputCircuits] WHERE [JobID] = 9 AND [VersionNo] = 2 AND [CktNo] = 1").AsText());
  // Inputs 0 and 2 (the group) have rows; input 1 took the text as tag; input 3's text equals its tag.
  EXPECT_EQ("0,2", m_db->GetValue("SELECT GROUP_CONCAT([CktNo], ',') FROM (SELECT [CktNo] FROM [DisplayIptCkts]"
                                  " WHERE [JobID] = 9 AND [VersionNo] = 2 ORDER BY [CktNo])")
                       .AsText());
  // Extracting again finds the rows: refused.
  EXPECT_STRUCT_ERROR(ipt.ExtractData(), 215, "[DisplayIptCkts]");
}

}  // namespace

namespace {

// Letter case counts in the manual-control display texts. CPU 0 shows, as
// custom texts, the texts CPU 1 derives for control group 1, in capitals.
// Extracted into version 2 in the order of a structure archive (CPU 0's
// table first), CPU 1's derived texts remove no row: CPU 0's custom texts
// stay as they were.
TEST_F(ZQ7000Archive, CustomTextsThatDifferFromTheDerivedOnesInCaseOnlyStay) {
  CZQByteSwapDefault swap(1);
  m_db->Execute("DELETE FROM [DisplayManCtrlGrps] WHERE [JobID] = 9");
  CZQDSUMessages pool1(kJob, 1, 0, 1, kSys);
  pool1.BuildData();
  CZQDSUManCtrlDispInfo man1(kJob, 1, 0, 1, &pool1, kFw, kSys);
  man1.BuildData();
  std::vector<std::string> derived, capitals;
  for (int l = 0; l < 3; ++l) {
    const uint16_t number = man1.GetLine(1, l);
    derived.push_back(number == 0xFFFF ? std::string() : pool1.GetMessage(number));
    std::string upper = derived.back();
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    capitals.push_back(upper);
  }
  ASSERT_NE(derived, capitals);
  m_db->Execute("INSERT INTO [DisplayManCtrlGrps] ([JobID], [VersionNo], [CtrlGrp], [CPUNo], [Tag0], [Tag1], [Tag2]) "
                "VALUES (9, 1, 1, 0, ?, ?, ?)",
                {CDaoVariant(capitals[0]), CDaoVariant(capitals[1]), CDaoVariant(capitals[2])});
  CZQDSUMessages pool0(kJob, 1, 0, 0, kSys);
  pool0.BuildData();
  CZQDSUManCtrlDispInfo man0(kJob, 1, 0, 0, &pool0, kFw, kSys);
  man0.BuildData();
  EXPECT_EQ(capitals[0], pool0.GetMessage(man0.GetLine(1, 0)));

  ExtractManCtrlIntoVersion2({&pool0, &pool1}, {&man0, &man1});
  CZQSqliteDb raw(m_fx.Path(), true);
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"0", capitals[0], capitals[1], capitals[2]}}),
            raw.Rows("SELECT [CPUNo], [Tag0], [Tag1], [Tag2] FROM [DisplayManCtrlGrps] WHERE [JobID] = 9 AND "
                     "[VersionNo] = 2 AND [CtrlGrp] = 1"));
}

// A group's derived texts stand for no row of another group or CPU. CPU 0
// shows for control group 0 (which has no LED tag, so its texts are always
// custom) the very texts that group 1 derives; CPU 1 shows group 1's own
// derived texts. Extracted into version 2 in the order of a structure
// archive, each group's derived texts delete rows of that group on that CPU
// only: CPU 0's custom row of group 0 stays, beside CPU 1's.
TEST_F(ZQ7000Archive, DerivedTextsOfOneGroupLeaveAnotherGroupsCustomTexts) {
  CZQByteSwapDefault swap(1);
  m_db->Execute("DELETE FROM [DisplayManCtrlGrps] WHERE [JobID] = 9");
  CZQDSUMessages pool1(kJob, 1, 0, 1, kSys);
  pool1.BuildData();
  CZQDSUManCtrlDispInfo man1(kJob, 1, 0, 1, &pool1, kFw, kSys);
  man1.BuildData();
  std::vector<std::string> derived, group0;  // CPU 1's texts of groups 1 and 0
  for (int l = 0; l < 3; ++l) {
    for (auto [group, texts] : {std::make_pair(1, &derived), std::make_pair(0, &group0)}) {
      const uint16_t number = man1.GetLine(group, l);
      texts->push_back(number == 0xFFFF ? std::string() : pool1.GetMessage(number));
    }
  }
  m_db->Execute("INSERT INTO [DisplayManCtrlGrps] ([JobID], [VersionNo], [CtrlGrp], [CPUNo], [Tag0], [Tag1], [Tag2]) "
                "VALUES (9, 1, 0, 0, ?, ?, ?)",
                {CDaoVariant(derived[0]), CDaoVariant(derived[1]), CDaoVariant(derived[2])});
  CZQDSUMessages pool0(kJob, 1, 0, 0, kSys);
  pool0.BuildData();
  CZQDSUManCtrlDispInfo man0(kJob, 1, 0, 0, &pool0, kFw, kSys);
  man0.BuildData();
  for (int l = 0; l < 3; ++l) {
    ASSERT_EQ(man0.GetLine(0, l) == 0xFFFF ? std::string() : pool0.GetMessage(man0.GetLine(0, l)), derived[static_cast<size_t>(l)]);
    ASSERT_EQ(man0.GetLine(1, l) == 0xFFFF ? std::string() : pool0.GetMessage(man0.GetLine(1, l)), derived[static_cast<size_t>(l)]);
  }

  ExtractManCtrlIntoVersion2({&pool0, &pool1}, {&man0, &man1});
  CZQSqliteDb raw(m_fx.Path(), true);
  // Group 0 has no LED tag: its texts are custom on both CPUs. Group 1's
  // derived texts have no row.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"0", "0", derived[0], derived[1], derived[2]},
                                                   {"1", "0", group0[0], group0[1], group0[2]}}),
            raw.Rows("SELECT [CPUNo], [CtrlGrp], [Tag0], [Tag1], [Tag2] FROM [DisplayManCtrlGrps] WHERE [JobID] = 9 "
                     "AND [VersionNo] = 2 ORDER BY [CPUNo], [CtrlGrp]"));
}

}  // namespace
