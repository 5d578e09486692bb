// A hardwired loop whose adder numbers have a gap (adders 0 and 2 of job 2's
// loop 0, as a restored backup or a database of an older release may hold):
// the circuits of the adder after the gap are on no adder. A Delete of them
// in the loop list, or a paste of them copied there, is refused naming the
// loop, as an Add on that loop is, and changes no row of any job.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/ZQStrings.h"
#include "platform/ui/ZQCmdIds.h"
#include "resources/ZQErrorCodes.h"
#include "resources/ZQStringIds.h"
#include "tests/app/ZQPasteChainFixture.h"
#include "tests/support/ZQExpectAsserts.h"
#include "views/ZQVwDevLoop.h"

namespace {

using Lines = std::vector<std::string>;
constexpr const char* kLoop0 = "Loop 0  (Hardwired)";

struct SGapCommand {
  const char* name;
  Lines rows;  // the rows of loop 0 selected
  std::function<void(PasteDeleteChain&)> run;
};
void PrintTo(const SGapCommand& c, std::ostream* os) { *os << c.name; }

const SGapCommand kCommands[] = {
    {"Delete of a relay after the gap",
     {"Relay 5"},
     [](PasteDeleteChain& t) {
       t.prompt.Answer(ZQ_IDYES);
       t.List().OnCommand(ZQCmd::DeleteItem);
     }},
    {"Delete of every relay after the gap",
     {"Relay 5", "Relay 6", "Relay 7", "Relay 8"},
     [](PasteDeleteChain& t) {
       t.prompt.Answer(ZQ_IDYES);
       t.List().OnCommand(ZQCmd::DeleteItem);
     }},
    {"Copy of a relay after the gap, Paste in the tree",
     {"Relay 6"},
     [](PasteDeleteChain& t) {
       ASSERT_TRUE(t.List().OnCommand(ZQCmd::Copy));
       t.tree.Select(t.Find(kLoop0));
       t.cmds.Run(ZQ_ID_TREE_PASTE);
     }},
};

class AdderGapTest : public ::testing::TestWithParam<SGapCommand>, public PasteDeleteChain {
public:
  AdderGapTest() {
    Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 2");
    // A loop of circuit adders (kind 0), whose circuits may be deleted.
    Exec("UPDATE LoopConfig SET LoopType = 0 WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0");
    Exec("INSERT INTO CktAdders (JobID, VersionNo, LoopNo, AdderNo, AdderType) VALUES (2, 1, 0, 2, 3)");
    for (int a = 5; a <= 8; ++a)
      Exec(ZQFormat("INSERT INTO OutputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, "
                    "Silenceable, Tag, PrimDevAddr) VALUES (2, 1, %d, 0, %d, 515, 15, 0, 'Relay %d', -1)",
                    a + 2, a, a));
  }
};

TEST_P(AdderGapTest, IsRefusedNamingTheLoopAndChangesNothing) {
  Select(2, kLoop0);
  SelectRows(GetParam().rows, ZQLoopCol::Tag1);
  const CZQVersionSnapshot before = Snapshot(2), others = Outside(2);
  CZQExpectAsserts traps;
  prompt.Clear();
  GetParam().run(*this);
  EXPECT_EQ(traps.Count(), 0) << traps.First();
  ASSERT_TRUE(prompt.WasShown(static_cast<int>(ZQ_IDS_ERROR_BASE) + static_cast<int>(ZQERR_NOT_SEQUENTIAL)))
      << Shown();
  EXPECT_NE(Shown().find("LoopNo 0"), std::string::npos) << Shown();
  EXPECT_EQ(before.Diff(Snapshot(2)), Lines{});
  EXPECT_EQ(others.Diff(Outside(2)), Lines{});
}

INSTANTIATE_TEST_SUITE_P(OnALoopWithAnAdderGap, AdderGapTest, ::testing::ValuesIn(kCommands));

}  // namespace
