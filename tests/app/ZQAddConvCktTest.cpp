// The Add circuit adders dialog without its window, on a copy of the sample
// job database made a ZQ-640 job (its loop 0 hardwired): each Add puts one
// adder after the base signal circuits with its circuits at the next
// addresses, in one transaction, and the loop list shows and selects them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/jobdoc/ZQAddConvCkt.h"
#include "core/ZQStrings.h"
#include "resources/ZQErrorCodes.h"
#include "resources/ZQStringIds.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "tests/views/ZQDevLoopFixture.h"

namespace {

using namespace zqdevloop;

class AddConvCktTest : public DevLoopTest {
 protected:
  AddConvCktTest() {
    Exec("UPDATE Jobs SET ProductType = 1 WHERE JobID = 2");
    Exec("UPDATE Options SET SystemType = 0, Model = 0 WHERE JobID = 2");
    Exec("UPDATE LoopConfig SET LoopType = 0 WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0");
  }
  // "AdderNo:AdderType" of loop 0.
  Rows Adders() {
    return Query("SELECT AdderNo || ':' || AdderType FROM CktAdders WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0 "
                 "ORDER BY AdderNo");
  }
  // "DevAddr DevType ProcessType" of the circuits of loop 0 above the base signal circuits.
  Rows Circuits(const char* table) {
    return Query(std::string("SELECT DevAddr || ' ' || DevType || ' ' || ProcessType FROM ") + table +
                 " WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0 AND DevAddr > 4 ORDER BY DevAddr");
  }
  static int TypeIndex(const CZQAddConvCkt& p, int adderType) {
    for (size_t i = 0; i < p.Types().size(); ++i)
      if (p.Types()[i].data == adderType) return static_cast<int>(i);
    ADD_FAILURE() << "adder type " << adderType << " is not offered";
    return -1;
  }
  bool Add(int adderType) {
    CZQAddConvCkt p(view);
    p.SetSelection(TypeIndex(p, adderType));
    return p.Add();
  }

  CZQNodeLoop node{0, 0, 0, false};
  CZQVwDevLoop view;
};

TEST_F(AddConvCktTest, AddersFollowTheBaseSignalCircuitsWithTheirCircuits) {
  Start(view, node);
  {
    CZQAddConvCkt p(view);
    std::vector<std::string> texts;
    for (const ZQAddTypeEntry& e : p.Types()) texts.push_back(e.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Input Adder - 8 Ckts", "Signal Adder - 4 Ckts", "Relay Adder - 4 Ckts"}));
    EXPECT_EQ(p.GetSelection(), 0);
  }
  const std::string statusBefore = One("SELECT COUNT(*) FROM StatusCorrs WHERE JobID = 2 AND VersionNo = 1");
  ASSERT_TRUE(Add(1));
  ASSERT_TRUE(Add(2));
  ASSERT_TRUE(Add(3));
  EXPECT_EQ(Adders(), (Rows{{"0:0"}, {"1:1"}, {"2:2"}, {"3:3"}}));
  EXPECT_EQ(Circuits("InputCircuits"), (Rows{{"5 513 1"}, {"6 513 1"}, {"7 513 1"}, {"8 513 1"}, {"9 513 1"},
                                              {"10 513 1"}, {"11 513 1"}, {"12 513 1"}}));
  EXPECT_EQ(Circuits("OutputCircuits"), (Rows{{"13 514 13"}, {"14 514 13"}, {"15 514 13"}, {"16 514 13"},
                                               {"17 515 15"}, {"18 515 15"}, {"19 515 15"}, {"20 515 15"}}));
  // The signal circuits, and they alone, follow statuses 8 and 10.
  EXPECT_EQ(Query("SELECT o.DevAddr || ':' || s.Status FROM StatusCorrs s JOIN OutputCircuits o ON o.JobID = "
                  "s.JobID AND o.VersionNo = s.VersionNo AND o.CktNo = s.OptCkt WHERE s.JobID = 2 AND s.VersionNo = 1 "
                  "AND o.LoopNo = 0 AND o.DevAddr > 4 ORDER BY o.DevAddr, s.Status"),
            (Rows{{"13:8"}, {"13:10"}, {"14:8"}, {"14:10"}, {"15:8"}, {"15:10"}, {"16:8"}, {"16:10"}}));
  EXPECT_EQ(std::stoi(One("SELECT COUNT(*) FROM StatusCorrs WHERE JobID = 2 AND VersionNo = 1")),
            std::stoi(statusBefore) + 8);
  // The list shows every new circuit at its adder point and selects the last one.
  const Rows rows = Texts(view, {Addr, LpAddr});
  ASSERT_EQ(rows.size(), 4u + 16u);
  EXPECT_EQ(rows[4], (std::vector<std::string>{"1.0", "5"}));
  EXPECT_EQ(rows[12], (std::vector<std::string>{"2.0", "13"}));
  EXPECT_EQ(rows[19], (std::vector<std::string>{"3.3", "20"}));
  EXPECT_EQ(view.List().GetSelectedRows(), (std::vector<int>{19}));
}

// An input adder of a job with class A inputs takes half its circuits; the
// next adder starts right after them.
TEST_F(AddConvCktTest, ClassAInputAddersTakeHalfTheirCircuits) {
  Exec("UPDATE Options SET ClassAIpts = 1 WHERE JobID = 2");
  Start(view, node);
  {
    CZQAddConvCkt p(view);
    ASSERT_FALSE(p.Types().empty());
    EXPECT_EQ(p.Types()[0].text, "Input Adder - 4 Ckts");
  }
  ASSERT_TRUE(Add(1));
  ASSERT_TRUE(Add(3));
  EXPECT_EQ(Circuits("InputCircuits"), (Rows{{"5 513 1"}, {"6 513 1"}, {"7 513 1"}, {"8 513 1"}}));
  EXPECT_EQ(Circuits("OutputCircuits"), (Rows{{"9 515 15"}, {"10 515 15"}, {"11 515 15"}, {"12 515 15"}}));
  EXPECT_EQ(Texts(view, {Addr}).back(), (std::vector<std::string>{"2.3"}));
}

// Loop 0 takes nine adders; the tenth Add is refused with 314 and leaves
// nothing; a version that may not be changed takes none.
TEST_F(AddConvCktTest, RefusedAddsLeaveTheLoopAsItWas) {
  Start(view, node);
  for (int i = 1; i <= 8; ++i) ASSERT_TRUE(Add(3)) << i;
  const Rows adders = Adders();
  const Rows outputs = Circuits("OutputCircuits");
  ASSERT_EQ(adders.size(), 9u);
  EXPECT_FALSE(Add(3));
  EXPECT_TRUE(prompt.WasShown(static_cast<int>(ZQ_IDS_ERROR_BASE) + static_cast<int>(ZQERR_MAX_IO_ADDERS)));
  EXPECT_EQ(Adders(), adders);
  EXPECT_EQ(Circuits("OutputCircuits"), outputs);

  Exec("DELETE FROM CktAdders WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0 AND AdderNo > 0");
  Exec("DELETE FROM OutputCircuits WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0 AND DevAddr > 4");
  doc.editable = false;
  EXPECT_FALSE(Add(1));
  EXPECT_EQ(Adders(), (Rows{{"0:0"}}));
  EXPECT_EQ(Circuits("InputCircuits"), Rows{});
}

// A loop whose adder numbers have a gap (adders 0 and 2, a version written
// before imports refused it): the adder after the gap has no addresses, and
// a new adder would take none. Add refuses it with the loop named, without a
// trap, and changes no row of the loop; every circuit stays at its address.
TEST_F(AddConvCktTest, AnAddOnALoopWhoseAdderNumbersHaveAGapIsRefused) {
  Exec("INSERT INTO CktAdders (JobID, VersionNo, LoopNo, AdderNo, AdderType) VALUES (2, 1, 0, 2, 3)");
  for (int a = 5; a <= 8; ++a)
    Exec(ZQFormat("INSERT INTO OutputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, "
                  "Silenceable, Tag, PrimDevAddr) VALUES (2, 1, %d, 0, %d, 515, 15, 0, 'Relay %d', -1)",
                  a + 2, a, a));
  Start(view, node);
  const Rows adders = Adders();
  const Rows inputs = Query("SELECT CktNo || '@' || LoopNo || '.' || DevAddr FROM InputCircuits WHERE JobID = 2 AND "
                            "VersionNo = 1 ORDER BY CktNo");
  const Rows outputs = Query("SELECT CktNo || '@' || LoopNo || '.' || DevAddr FROM OutputCircuits WHERE JobID = 2 "
                             "AND VersionNo = 1 ORDER BY CktNo");
  CZQExpectAsserts traps;
  for (const int type : {1, 2, 3}) {
    SCOPED_TRACE(type);
    prompt.Clear();
    EXPECT_FALSE(Add(type));
    EXPECT_EQ(traps.Count(), 0) << traps.First();
    EXPECT_TRUE(prompt.WasShown(static_cast<int>(ZQ_IDS_ERROR_BASE) + static_cast<int>(ZQERR_NOT_SEQUENTIAL)));
    ASSERT_FALSE(prompt.GetShown().empty());
    EXPECT_NE(prompt.GetShown().back().text.find("LoopNo 0"), std::string::npos) << prompt.GetShown().back().text;
  }
  EXPECT_EQ(Adders(), adders);
  EXPECT_EQ(Query("SELECT CktNo || '@' || LoopNo || '.' || DevAddr FROM InputCircuits WHERE JobID = 2 AND "
                  "VersionNo = 1 ORDER BY CktNo"),
            inputs);
  EXPECT_EQ(Query("SELECT CktNo || '@' || LoopNo || '.' || DevAddr FROM OutputCircuits WHERE JobID = 2 AND "
                  "VersionNo = 1 ORDER BY CktNo"),
            outputs);
}

// The dialog is up on loop 0 as the tree showed it; another program then
// moves the loop to another CPU, gives it an addressed type, or deletes it
// (loop 1 takes its number). Add writes nothing, to this version or any
// other, and says that the loop is missing, where it laid an adder and its
// circuits on a loop the version no longer holds.
TEST_F(AddConvCktTest, AnAddOnALoopAnotherProgramDeletedOrChangedWritesNothing) {
  const struct {
    const char* what;
    std::vector<std::string> change, undo;
  } cases[] = {
      {"on another CPU",
       {"UPDATE LoopConfig SET CPUNo = 1 WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0"},
       {"UPDATE LoopConfig SET CPUNo = 0 WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0"}},
      {"of an addressed type",
       {"UPDATE LoopConfig SET LoopType = 1 WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0"},
       {"UPDATE LoopConfig SET LoopType = 0 WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0"}},
      {"deleted",
       {"DELETE FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0",
        "DELETE FROM OutputCircuits WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0",
        "DELETE FROM CktAdders WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0",
        "DELETE FROM LoopConfig WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0",
        "UPDATE LoopConfig SET LoopNo = 0 WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 1",
        "UPDATE InputCircuits SET LoopNo = 0 WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 1",
        "UPDATE OutputCircuits SET LoopNo = 0 WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 1"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    prompt.Clear();
    Start(view, node);
    CZQAddConvCkt p(view);
    p.SetSelection(TypeIndex(p, 3));
    for (const std::string& sql : c.change) Exec(sql);
    const CZQVersionSnapshot version(db.JobDbPath(), 2, 1), others(db.JobDbPath(), 2, 1, true);
    CZQExpectAsserts traps;
    EXPECT_FALSE(p.Add());
    EXPECT_EQ(traps.Count(), 0) << traps.First();
    EXPECT_TRUE(version.Diff(CZQVersionSnapshot(db.JobDbPath(), 2, 1)).empty());
    EXPECT_TRUE(others.Diff(CZQVersionSnapshot(db.JobDbPath(), 2, 1, true)).empty());
    ASSERT_EQ(prompt.GetShown().size(), 1u);
    EXPECT_NE(prompt.GetShown()[0].text.find("The settings of the loop are missing."), std::string::npos)
        << prompt.GetShown()[0].text;
    for (const std::string& sql : c.undo) Exec(sql);
  }
}

}  // namespace
