// Every kind of view of the sample jobs against another program's change
// between its fill and the user's action: a delete of the chosen row, a
// delete that renumbers it, an insert, and a change of its type. The user's
// Delete or store of a cell (a form: leaving a field it changed) either goes
// on as ever, acting on the chosen row, or is refused with one message and
// writes nothing; never a trap, never another row.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetInputCircuits.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/app/ZQShownChangeFixture.h"
#include "tests/views/ZQFakeFormWindow.h"
#include "views/ZQAdderRows.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwBaseForm.h"
#include "views/ZQVwDevLoop.h"
#include "views/ZQVwDialer.h"
#include "views/ZQViewWindow.h"

namespace {

using Lines = std::vector<std::string>;
using Change = std::function<void(CZQDatabase&)>;

enum class EKind { Loop, Annunciators, Adder, DialerForm };
enum class EChange { Delete, RenumberingDelete, Insert, TypeChange };
enum class EAction { Delete, Store };
enum class EOutcome { Refused, GoesOn };

const char* Name(EKind k) {
  switch (k) {
    case EKind::Loop: return "LoopList";
    case EKind::Annunciators: return "AnnunciatorList";
    case EKind::Adder: return "DisplayAdder";
    case EKind::DialerForm: return "DialerForm";
  }
  return "";
}
const char* Name(EChange c) {
  switch (c) {
    case EChange::Delete: return "Delete";
    case EChange::RenumberingDelete: return "RenumberingDelete";
    case EChange::Insert: return "Insert";
    case EChange::TypeChange: return "TypeChange";
  }
  return "";
}

// Sample job 1. The loop list of Loop 1: "Valve Tamper" (circuit 5 at 5).
// The annunciator list of the DLM-6400: "Lobby Annunciator" (CPU 1). The
// DL-5000's "24 Switch Frame" (CPU 2, frame 1): the "Kitchen Bypass" item.
// The dialer form: account 1 "4711".
Change ChangeOf(EKind kind, EChange change) {
  switch (kind) {
    case EKind::Loop:
      switch (change) {
        case EChange::Delete: return [](CZQDatabase& db) { CSetInputCircuits::DeleteCircuit(1, 1, 5, &db); };
        case EChange::RenumberingDelete:
          return [](CZQDatabase& db) { CSetInputCircuits::DeleteCircuit(1, 1, 0, &db); };
        case EChange::Insert:
          return [](CZQDatabase& db) {
            db.Execute("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Tag)"
                       " VALUES (1, 1, 15, 1, 30, 2309, 0, 'Added Elsewhere')");
          };
        case EChange::TypeChange:
          return [](CZQDatabase& db) {
            db.Execute("UPDATE InputCircuits SET DevType = 2309 WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 5");
          };
      }
      break;
    case EKind::Annunciators:
      switch (change) {
        case EChange::Delete:
          return [](CZQDatabase& db) {
            CSetCPUConfig cpu(&db);
            cpu.OpenCPU(1, 1, 1);
            cpu.DeleteCPU();
          };
        case EChange::RenumberingDelete:
          return [](CZQDatabase& db) {
            CSetCPUConfig cpu(&db);
            cpu.OpenCPU(1, 1, 1);
            cpu.ChangeCPUNo(3);
          };
        case EChange::Insert:
          return [](CZQDatabase& db) {
            CSetCPUConfig cpus(&db);
            cpus.OpenVersion(1, 1);
            cpus.AddCPU(19, "Added Elsewhere");
          };
        case EChange::TypeChange:
          return [](CZQDatabase& db) {
            db.Execute("UPDATE CPUConfig SET CPUType = 20 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1");
          };
      }
      break;
    case EKind::Adder:
      switch (change) {
        case EChange::Delete:
          // The item's assignment cleared, as Delete in the list does.
          return [](CZQDatabase&) { CZQNodeDispAdder::DeleteItems({0x2f442100u}, nullptr); };
        case EChange::RenumberingDelete:
          return [](CZQDatabase& db) { CSetDisplayFrames::DeleteFrame(1, 1, 2, 0, &db); };
        case EChange::Insert:
          return [](CZQDatabase& db) {
            db.Execute("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (1, 1, 2, 2, 15)");
          };
        case EChange::TypeChange:
          return [](CZQDatabase& db) {
            db.Execute("UPDATE DisplayFrames SET FrameType = 13 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 2 AND "
                       "FrameNo = 1");
          };
      }
      break;
    case EKind::DialerForm:
      switch (change) {
        case EChange::Delete:
          return [](CZQDatabase& db) { db.Execute("DELETE FROM DialerConfig WHERE JobID = 1 AND VersionNo = 1"); };
        case EChange::Insert:
          // Something else in the job: the form still stands as shown.
          return ChangeOf(EKind::Loop, EChange::Insert);
        case EChange::TypeChange:
          return [](CZQDatabase& db) {
            db.Execute("UPDATE DialerConfig SET AccountID1 = '9999' WHERE JobID = 1 AND VersionNo = 1");
          };
        default: break;
      }
      break;
  }
  return nullptr;
}

struct SSweepCase {
  EKind kind;
  EChange change;
  EAction action;
  EOutcome outcome;
};

const SSweepCase kSweep[] = {
    {EKind::Loop, EChange::Delete, EAction::Delete, EOutcome::Refused},
    {EKind::Loop, EChange::Delete, EAction::Store, EOutcome::Refused},
    {EKind::Loop, EChange::RenumberingDelete, EAction::Delete, EOutcome::Refused},
    {EKind::Loop, EChange::RenumberingDelete, EAction::Store, EOutcome::Refused},
    {EKind::Loop, EChange::Insert, EAction::Delete, EOutcome::GoesOn},
    {EKind::Loop, EChange::Insert, EAction::Store, EOutcome::GoesOn},
    {EKind::Loop, EChange::TypeChange, EAction::Delete, EOutcome::Refused},
    {EKind::Loop, EChange::TypeChange, EAction::Store, EOutcome::Refused},
    {EKind::Annunciators, EChange::Delete, EAction::Delete, EOutcome::Refused},
    {EKind::Annunciators, EChange::Delete, EAction::Store, EOutcome::Refused},
    {EKind::Annunciators, EChange::RenumberingDelete, EAction::Delete, EOutcome::Refused},
    {EKind::Annunciators, EChange::RenumberingDelete, EAction::Store, EOutcome::Refused},
    {EKind::Annunciators, EChange::Insert, EAction::Delete, EOutcome::GoesOn},
    {EKind::Annunciators, EChange::Insert, EAction::Store, EOutcome::GoesOn},
    {EKind::Annunciators, EChange::TypeChange, EAction::Delete, EOutcome::Refused},
    {EKind::Annunciators, EChange::TypeChange, EAction::Store, EOutcome::Refused},
    {EKind::Adder, EChange::Delete, EAction::Delete, EOutcome::Refused},
    {EKind::Adder, EChange::Delete, EAction::Store, EOutcome::Refused},
    {EKind::Adder, EChange::RenumberingDelete, EAction::Delete, EOutcome::Refused},
    {EKind::Adder, EChange::RenumberingDelete, EAction::Store, EOutcome::Refused},
    {EKind::Adder, EChange::Insert, EAction::Delete, EOutcome::GoesOn},
    {EKind::Adder, EChange::Insert, EAction::Store, EOutcome::GoesOn},
    {EKind::Adder, EChange::TypeChange, EAction::Delete, EOutcome::Refused},
    {EKind::Adder, EChange::TypeChange, EAction::Store, EOutcome::Refused},
    {EKind::DialerForm, EChange::Delete, EAction::Store, EOutcome::Refused},
    {EKind::DialerForm, EChange::Insert, EAction::Store, EOutcome::GoesOn},
    {EKind::DialerForm, EChange::TypeChange, EAction::Store, EOutcome::Refused},
};

struct ShownSweepTest : ::testing::TestWithParam<SSweepCase>, CZQShownChangeFixture {
  ShownSweepTest() { Open(1, 1); }

  // The chosen row's tag and its column; the item of the tree that shows it.
  struct SChosen {
    IZQTreeSink::Item item;
    const char* tag;
    int column;
  };
  SChosen Chosen(EKind kind) {
    switch (kind) {
      case EKind::Loop: return {Find("Loop 1"), "Valve Tamper", ZQLoopCol::Tag1};
      case EKind::Annunciators: return {Find("DLM-6400"), "Lobby Annunciator", 1};
      case EKind::Adder: return {Find("24 Switch Frame", Find("DL-5000")), "Kitchen Bypass", ZQAdderCol::Tag};
      case EKind::DialerForm: return {Find("Dialer"), "4711", 0};
    }
    return {};
  }
  std::unique_ptr<CZQVwBase> form;
  CZQFakeFormWindow window;
};

std::string CaseName(const ::testing::TestParamInfo<SSweepCase>& info) {
  return std::string(Name(info.param.kind)) + "_" + Name(info.param.change) + "_" +
         (info.param.action == EAction::Delete ? "Delete" : "Store");
}

TEST_P(ShownSweepTest, TheActionGoesOnWithTheChosenRowOrIsRefused) {
  const SSweepCase& c = GetParam();
  const SChosen chosen = Chosen(c.kind);
  ASSERT_NE(chosen.item, nullptr);
  tree.Select(chosen.item);
  int row = -1;
  if (c.kind == EKind::DialerForm) {
    CZQNodeBase* node = tree.GetModel()->GetNode(chosen.item);
    form = ZQFindNodeView(*node)->make(*node);
    form->AttachWindow(&window, node);
    form->OnInitialUpdate();
    ASSERT_EQ(window.texts[CZQVwDialer::IDC_ACCOUNT1], chosen.tag);
  } else {
    row = SelectRow(chosen.tag, chosen.column);
    ASSERT_GE(row, 0);
  }
  OtherProgram(ChangeOf(c.kind, c.change));
  const CZQVersionSnapshot before = Snapshot(1), others = Outside(1);

  const bool ran = User([&] {
    if (c.kind == EKind::DialerForm) {
      window.texts[CZQVwDialer::IDC_ACCOUNT1] = "4242";
      dynamic_cast<CZQVwBaseForm&>(*form).OnControlCommand(CZQVwDialer::IDC_ACCOUNT1, ZQCtlNotify::EditKillFocus);
    } else if (c.action == EAction::Store) {
      List().StoreCell(row, chosen.column, 7, "Renamed");
    } else {
      for (int n = 0; n < 3; ++n) prompt.Answer(ZQ_IDYES);
      List().OnCommand(ZQCmd::DeleteItem);
    }
  });
  EXPECT_EQ(others.Diff(Outside(1)), Lines{});
  const Lines changed = before.Diff(Snapshot(1));
  if (c.outcome == EOutcome::Refused) {
    // Refused: said (by the command loop, or by a form's own check, which
    // shows what its store met), and nothing written.
    if (c.kind != EKind::DialerForm) {
      EXPECT_FALSE(ran);
    }
    EXPECT_TRUE(Refused()) << Shown();
    EXPECT_EQ(changed, Lines{});
    return;
  }
  // The chosen row stands: the action goes on and takes the row's old tag
  // (a store renames it, a delete removes it or its assignment); what the
  // other program added stays.
  EXPECT_TRUE(ran);
  EXPECT_FALSE(Refused()) << Shown();
  bool took = false;
  for (const std::string& line : changed) {
    // A delete renumbers what the other program added after the row; a
    // store leaves it alone.
    if (c.action == EAction::Store) {
      EXPECT_EQ(line.find("Added Elsewhere"), std::string::npos) << line;
    }
    took = took || (line.find("] - ") != std::string::npos && line.find(chosen.tag) != std::string::npos);
  }
  EXPECT_TRUE(took) << ::testing::PrintToString(changed);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShownSweepTest, ::testing::ValuesIn(kSweep), CaseName);

}  // namespace
