// The Add Devices dialog without its window, on a copy of the sample job
// database: the lists that follow the device type, devices with their
// companions at the next high addresses, the question at an address gap,
// bases with their status and input correlations, and Adds that fail or are
// cancelled leaving nothing behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/jobdoc/ZQAddDev.h"
#include "core/ZQAppServices.h"
#include "tests/views/ZQDevLoopFixture.h"

namespace {

using namespace zqdevloop;

class AddDevTest : public DevLoopTest {
 protected:
  AddDevTest() { Start(view, node); }

  static int TypeIndex(const CZQAddDev& p, int devType) {
    for (size_t i = 0; i < p.DevTypes().entries.size(); ++i)
      if (p.DevTypes().entries[i].data == static_cast<uint32_t>(devType)) return static_cast<int>(i);
    ADD_FAILURE() << "no entry for device type " << devType;
    return -1;
  }
  static int AddressIndex(const CZQAddDev& p, int address) {
    for (size_t i = 0; i < p.Addresses().size(); ++i)
      if (p.Addresses()[i] == address) return static_cast<int>(i);
    ADD_FAILURE() << "address " << address << " is not offered";
    return -1;
  }
  void Choose(CZQAddDev& p, int devType, int address, int option = -1) {
    p.SelectDevType(TypeIndex(p, devType));
    if (option >= 0) p.SelectOption(option);
    p.SelectAddress(AddressIndex(p, address));
  }
  // "DevAddr DevType PrimDevAddr ProcessType" of the loop's circuits above `from`.
  Rows Circuits(const char* table, int from) {
    return Query(std::string("SELECT DevAddr, DevType, PrimDevAddr, ProcessType, DevOptions FROM ") + table +
                 " WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 1 AND CktNo >= " + std::to_string(from) +
                 " ORDER BY DevAddr");
  }
  long long Total() {
    return std::stoll(One("SELECT (SELECT COUNT(*) FROM InputCircuits) + (SELECT COUNT(*) FROM OutputCircuits) + "
                          "(SELECT COUNT(*) FROM StatusCorrs) + (SELECT COUNT(*) FROM IOCorrs)"));
  }

  CZQNodeLoop node{0, 1, 8, false};
  CZQVwDevLoop view;
};

// Loop 1 of job 2 uses addresses 1-6, 20 and 21 and the high addresses 247
// and 262: five devices from address 17 meet the gap after 19.
TEST_F(AddDevTest, DevicesOverAGapAskOnceAndTakeCompanionsAtTheNextHighAddresses) {
  CZQAddDev p(view);
  EXPECT_EQ(p.GetNextHighAddress(), 263);
  Choose(p, 2305, 17);
  const int rowsBefore = view.List().GetRowCount();
  prompt.Answer(ZQ_IDYES);
  int added = 0;
  ASSERT_TRUE(p.Add(5, &added));
  EXPECT_EQ(added, 5);
  int asked = 0;
  for (const auto& shown : prompt.GetShown()) asked += shown.stringId == 624;
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Circuits("InputCircuits", 7),
            (Rows{{"17", "2305", "263", "1", "0"}, {"18", "2305", "264", "1", "0"}, {"19", "2305", "265", "1", "0"},
                  {"22", "2305", "266", "1", "0"}, {"23", "2305", "267", "1", "0"}, {"263", "2323", "17", "1", "0"},
                  {"264", "2323", "18", "1", "0"}, {"265", "2323", "19", "1", "0"}, {"266", "2323", "22", "1", "0"},
                  {"267", "2323", "23", "1", "0"}}));
  EXPECT_EQ(p.GetNextHighAddress(), 268);
  // The list shows the devices and their companions; the addresses are taken.
  EXPECT_EQ(view.List().GetRowCount(), rowsBefore + 10);
  EXPECT_EQ(p.Addresses().front(), 7);
  for (int used : {17, 18, 19, 22, 23})
    EXPECT_EQ(std::count(p.Addresses().begin(), p.Addresses().end(), used), 0) << used;
}

TEST_F(AddDevTest, TheAnswerAtTheGapDecidesWhatRemains) {
  struct Case {
    int answer;
    int kept;           // devices kept
    bool reportsCopies; // message 180
  };
  const Case cases[] = {{ZQ_IDNO, 3, true}, {ZQ_IDCANCEL, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    prompt.Clear();
    const long long before = Total();
    CZQAddDev p(view);
    Choose(p, 2305, 17);
    prompt.Answer(c.answer);
    int added = -1;
    EXPECT_EQ(p.Add(5, &added), c.kept > 0);
    EXPECT_EQ(Total(), before + 2 * c.kept);
    EXPECT_EQ(prompt.WasShown(1000 + 3), false);  // a cancel ends silently
    bool copies = false;
    for (const auto& shown : prompt.GetShown()) copies = copies || shown.text == "3 copies successfully made.";
    EXPECT_EQ(copies, c.reportsCopies);
    if (c.kept) {
      EXPECT_EQ(added, c.kept);
      EXPECT_EQ(One("SELECT MAX(DevAddr) FROM InputCircuits WHERE JobID = 2 AND LoopNo = 1 AND DevType = 2305"), "19");
      Exec("DELETE FROM InputCircuits WHERE JobID = 2 AND LoopNo = 1 AND (DevAddr IN (17, 18, 19) OR DevAddr > 262)");
    }
  }
}

TEST_F(AddDevTest, AFailingAddLeavesNoRowsAndTakesTheHighAddressAgain) {
  struct Case {
    const char* name;
    int count;
    const char* trigger;  // an SQL trigger that makes a write fail
  };
  const Case cases[] = {
      // A typed number beyond the free addresses: the last device finds none.
      {"beyond the addresses", 300, nullptr},
      // The second device's companion cannot be written.
      {"companion refused", 2,
       "CREATE TRIGGER Refuse BEFORE INSERT ON InputCircuits WHEN NEW.DevAddr = 264 "
       "BEGIN SELECT RAISE(ABORT, 'refused'); END"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompt.Clear();
    if (c.trigger) Exec(c.trigger);
    const long long before = Total();
    CZQAddDev p(view);
    Choose(p, 2305, 7);
    prompt.Answer(ZQ_IDYES);
    EXPECT_FALSE(p.Add(c.count));
    EXPECT_EQ(Total(), before);
    EXPECT_EQ(p.GetNextHighAddress(), 263);
    ASSERT_FALSE(prompt.GetShown().empty());
    if (c.trigger) {
      Exec("DROP TRIGGER Refuse");
    } else {
      EXPECT_EQ(prompt.GetShown().back().text,
                "Cannot add KR Photo/Heat Detector to loop 1\nNo device address available.");
    }
  }
}

// The dialog is up on loop 1 as the tree showed it; another program then
// gives the loop another type or deletes it with its circuits. Add writes
// nothing and says that the loop is missing, where it put devices on a loop
// the version no longer holds.
TEST_F(AddDevTest, AnAddOnALoopAnotherProgramDeletedOrChangedWritesNothing) {
  const struct {
    const char* what;
    std::vector<std::string> change;
  } cases[] = {
      {"of another type", {"UPDATE LoopConfig SET LoopType = 1 WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 1"}},
      {"deleted",
       {"DELETE FROM IOCorrs WHERE JobID = 2 AND VersionNo = 1",
        "DELETE FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 1",
        "DELETE FROM OutputCircuits WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 1",
        "DELETE FROM LoopConfig WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    prompt.Clear();
    CZQAddDev p(view);
    Choose(p, 2305, 7);
    for (const std::string& sql : c.change) Exec(sql);
    const long long before = Total();
    EXPECT_FALSE(p.Add(1));
    EXPECT_EQ(Total(), before);
    EXPECT_EQ(One("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND DevAddr = 7"), "0");
    ASSERT_EQ(prompt.GetShown().size(), 1u);
    EXPECT_NE(prompt.GetShown()[0].text.find("The settings of the loop are missing."), std::string::npos)
        << prompt.GetShown()[0].text;
  }
}

TEST_F(AddDevTest, BasesFollowTheOption) {
  struct Case {
    int option;
    bool correlate;
    std::string baseType, baseProcess;
    long long statusCorrs, ioCorrs;
  };
  const Case cases[] = {
      {1, false, "2318", "13", 2, 0},  // sounder base: a signal with status correlations 8 and 10
      {2, true, "2319", "15", 0, 1},   // relay base: a relay without them
      {3, true, "2320", "13", 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    CZQAddDev p(view);
    Choose(p, 2304, 7, c.option);
    EXPECT_TRUE(p.IsCorrBaseEnabled());
    p.correlateWithBase = c.correlate;
    ASSERT_TRUE(p.Add(1));
    const std::string in = One("SELECT CktNo FROM InputCircuits WHERE JobID = 2 AND LoopNo = 1 AND DevAddr = 7");
    EXPECT_EQ(One("SELECT PrimDevAddr || ' ' || DevOptions FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND CktNo = " + in),
              "263 " + std::to_string(c.option));
    EXPECT_EQ(Circuits("OutputCircuits", 7),
              (Rows{{"263", c.baseType, "7", c.baseProcess, std::to_string(c.option)}}));
    const std::string base = One("SELECT CktNo FROM OutputCircuits WHERE JobID = 2 AND LoopNo = 1 AND DevAddr = 263");
    EXPECT_EQ(std::stoll(One("SELECT COUNT(*) FROM StatusCorrs WHERE JobID = 2 AND VersionNo = 1 AND OptCkt = " + base)),
              c.statusCorrs);
    EXPECT_EQ(std::stoll(One("SELECT COUNT(*) FROM IOCorrs WHERE JobID = 2 AND VersionNo = 1 AND IptCkt = " + in +
                             " AND OptCkt = " + base)),
              c.ioCorrs);
    Exec("DELETE FROM IOCorrs WHERE JobID = 2 AND IptCkt = " + in);
    Exec("DELETE FROM StatusCorrs WHERE JobID = 2 AND OptCkt = " + base);
    Exec("DELETE FROM OutputCircuits WHERE JobID = 2 AND VersionNo = 1 AND CktNo = " + base);
    Exec("DELETE FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND CktNo = " + in);
  }
}

TEST_F(AddDevTest, TheListsFollowTheDeviceType) {
  struct Case {
    int devType;
    size_t options;
    bool output;
    uint32_t process;  // the process type selected
  };
  const Case cases[] = {
      {2305, 4, false, 1}, {2310, 2, false, 1}, {2308, 0, true, 13},
      {2307, 0, true, 15}, {2317, 0, false, 7},
  };
  CZQAddDev p(view);
  EXPECT_EQ(p.SelectedDevType(), 2304);
  EXPECT_EQ(p.GetNumber(), 1);
  EXPECT_EQ(p.NumberMin(), 1);
  EXPECT_EQ(p.NumberMax(), static_cast<int>(p.Addresses().size()));
  EXPECT_EQ(p.AddressTexts().front(), "7.1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.devType);
    p.SelectDevType(TypeIndex(p, c.devType));
    EXPECT_EQ(p.Options().size(), c.options);
    EXPECT_EQ(p.IsOptionsEnabled(), c.options > 0);
    EXPECT_FALSE(p.IsCorrBaseEnabled());
    EXPECT_EQ(p.IsOutputDevice(), c.output);
    ASSERT_GE(p.ProcessTypes().selected, 0);
    EXPECT_EQ(p.ProcessTypes().entries[static_cast<size_t>(p.ProcessTypes().selected)].data, c.process);
    for (const ZQTypeEntry& e : p.ProcessTypes().entries) {
      EXPECT_NE(e.data, 11u);
      EXPECT_NE(e.data, 16u);
    }
  }
  // Only the relay and sounder bases of a detector correlate with the base.
  p.SelectDevType(TypeIndex(p, 2310));
  p.SelectOption(1);
  EXPECT_FALSE(p.IsCorrBaseEnabled());
}

TEST_F(AddDevTest, DualAddressDevicesNeedTheirPartnerAddressFree) {
  // Loop 2 of job 3 takes the devices of two addresses 200 apart below its
  // start address; address 4's partner 204 is taken.
  doc.Open(3, 2);
  Exec("UPDATE LoopConfig SET APStartAddr = 100 WHERE JobID = 3 AND VersionNo = 2 AND LoopNo = 2");
  Exec("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType) VALUES (3, 2, 6, 2, 204, 265)");
  CZQNodeLoop loop(0, 2, 1, false);
  CZQVwDevLoop list;
  Start(list, loop);
  CZQAddDev p(list);
  p.SelectDevType(TypeIndex(p, 265));
  ASSERT_FALSE(p.Addresses().empty());
  EXPECT_EQ(p.Addresses().front(), 5);
  ASSERT_TRUE(p.Add(2));
  EXPECT_EQ(Query("SELECT DevAddr, DevType, PrimDevAddr FROM InputCircuits WHERE JobID = 3 AND VersionNo = 2 AND "
                  "LoopNo = 2 AND CktNo > 6 ORDER BY DevAddr"),
            (Rows{{"5", "265", "-1"}, {"6", "265", "-1"}, {"205", "265", "-1"}, {"206", "265", "-1"}}));
}

TEST_F(AddDevTest, CompanionsFollowTheDeviceTypeAndOption) {
  struct Case {
    int devType, option;
    Rows inputs, outputs;  // DevAddr DevType PrimDevAddr ProcessType DevOptions
    long long statusCorrs = 0;
  };
  const Case cases[] = {
      {2307, -1, {}, {{"7", "2307", "263", "15", "0"}, {"263", "2322", "7", "15", "0"}}},
      // A signal output gets status correlations 8 and 10.
      {2308, -1, {}, {{"7", "2308", "-1", "13", "0"}}, 2},
      {2310, 1, {{"7", "2310", "-1", "1", "1"}}, {}},
      {2310, 0, {{"7", "2310", "263", "1", "0"}, {"263", "2311", "7", "1", "0"}}, {}},
      {2315, 1,
       {{"7", "2315", "263", "1", "1"}, {"263", "2311", "7", "1", "1"}, {"264", "2311", "7", "1", "1"},
        {"265", "2311", "7", "1", "1"}, {"266", "2311", "7", "1", "1"}, {"267", "2311", "7", "1", "1"}},
       {}},
      {2326, -1, {{"7", "2326", "263", "1", "0"}}, {{"263", "2322", "7", "15", "0"}}},
      // An eight-relay module: its first relay and seven more at the next high addresses.
      {2316, -1, {},
       {{"7", "2316", "263", "15", "0"}, {"263", "2322", "7", "15", "0"}, {"264", "2322", "7", "15", "0"},
        {"265", "2322", "7", "15", "0"}, {"266", "2322", "7", "15", "0"}, {"267", "2322", "7", "15", "0"},
        {"268", "2322", "7", "15", "0"}, {"269", "2322", "7", "15", "0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.devType);
    CZQAddDev p(view);
    Choose(p, c.devType, 7, c.option);
    ASSERT_TRUE(p.Add(1));
    EXPECT_EQ(Circuits("InputCircuits", 7), c.inputs);
    EXPECT_EQ(Circuits("OutputCircuits", 7), c.outputs);
    EXPECT_EQ(std::stoll(One("SELECT COUNT(*) FROM StatusCorrs WHERE JobID = 2 AND VersionNo = 1 AND OptCkt >= 7")),
              c.statusCorrs);
    Exec("DELETE FROM StatusCorrs WHERE JobID = 2 AND VersionNo = 1 AND OptCkt >= 7");
    Exec("DELETE FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 1 AND (DevAddr = 7 OR DevAddr > 262)");
    Exec("DELETE FROM OutputCircuits WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 1 AND (DevAddr = 7 OR DevAddr > 262)");
  }
}

TEST_F(AddDevTest, DevicesOfTwoNeighbouringAddressesLeaveTheSecondFree) {
  // Loop 1 of job 2 as an empty loop of type 7 starting at address 1.
  Exec("DELETE FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 1");
  Exec("DELETE FROM OutputCircuits WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 1");
  Exec("UPDATE LoopConfig SET LoopType = 7, APStartAddr = 1 WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 1");
  struct Case {
    const char* used;  // an address taken before, or none
    int questions;
    Rows devices;      // DevAddr DevType PrimDevAddr
  };
  const Case cases[] = {
      {nullptr, 0, {{"1", "2058", "-1"}, {"2", "2058", "-1"}, {"3", "2058", "-1"}, {"4", "2058", "-1"},
                    {"5", "2058", "-1"}, {"6", "2058", "-1"}}},
      // 4 cannot take its second address: 6 follows 3 after the gap at 5.
      {"5", 1, {{"1", "2058", "-1"}, {"2", "2058", "-1"}, {"3", "2058", "-1"}, {"4", "2058", "-1"},
                {"5", "2306", "-1"}, {"6", "2058", "-1"}, {"7", "2058", "-1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.questions);
    prompt.Clear();
    Exec("DELETE FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 1");
    if (c.used)
      Exec(std::string("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, PrimDevAddr) "
                       "SELECT 2, 1, COALESCE(MAX(CktNo) + 1, 0), 1, ") + c.used + ", 2306, -1 FROM InputCircuits WHERE JobID = 2");
    CZQNodeLoop loop7(0, 1, 7, false);
    CZQVwDevLoop list;
    Start(list, loop7);
    CZQAddDev p(list);
    Choose(p, 2058, 1);
    prompt.Answer(ZQ_IDYES);
    ASSERT_TRUE(p.Add(3));
    int asked = 0;
    for (const auto& shown : prompt.GetShown()) asked += shown.stringId == 624;
    EXPECT_EQ(asked, c.questions);
    EXPECT_EQ(Query("SELECT DevAddr, DevType, PrimDevAddr FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND "
                    "LoopNo = 1 ORDER BY DevAddr"),
              c.devices);
  }
}

}  // namespace
