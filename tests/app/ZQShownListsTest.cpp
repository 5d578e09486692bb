// The lists act on the rows they showed, not on what another program made of
// them since: another program on the same job database deletes, renumbers,
// adds or retypes rows between the fill of a list and the user's click into a
// cell, store of a cell or Delete. A row that no longer stands as shown is
// refused with one message, nothing is written, the list shows the job as it
// stands, and the same action on a row that stands then goes on.
#include <gtest/gtest.h>

#include <cctype>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "app/jobdoc/ZQHolidaysPresenter.h"
#include "app/jobdoc/ZQJobChooserPresenter.h"
#include "core/ZQProfile.h"
#include "database/recordsets/SetBypGrp.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetIntervals.h"
#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetOutputZones.h"
#include "jobmodel/ZQNodeLoop.h"
#include "jobmodel/ZQNodeParts.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQCmdIds.h"
#include "resources/ZQErrorCodes.h"
#include "resources/ZQStringIds.h"
#include "tests/app/ZQShownChangeFixture.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "views/ZQAdderRows.h"
#include "views/ZQVwDevLoop.h"

namespace {

using Lines = std::vector<std::string>;
using Change = std::function<void(CZQDatabase&)>;

// The user's actions on one row of a list.
enum class EAction { Click, Store, Delete, DeleteKey };
const char* Name(EAction a) {
  switch (a) {
    case EAction::Click: return "click into a cell";
    case EAction::Store: return "store of a cell";
    case EAction::Delete: return "Delete";
    case EAction::DeleteKey: return "the Delete key";
  }
  return "";
}

// Sample job 1: output zones 0 "Evacuation Signals" (signals) and 1 "Smoke
// Control"; bypass groups 1 "Floor 1 Bypass" and 2 "Kitchen Bypass".
struct SListCase {
  const char* name;
  bool zones;            // the output zone list, else the bypass group list
  const char* chosen;    // the tag of the row the user acts on
  Change change;         // what another program does before the action
  bool refused;          // whether the action is refused
  const char* afterward; // the tag of a row the action then goes on with
};

void DeleteZone(CZQDatabase& db, int16_t zone) { CSetOutputZones::DeleteCircuit(1, 1, zone, &db); }

const SListCase kListCases[] = {
    {"zone deleted", true, "Smoke Control", [](CZQDatabase& db) { DeleteZone(db, 1); }, true, "Evacuation Signals"},
    // Smoke Control moves down to zone 0: the row's number is stale.
    {"earlier zone deleted, zones renumbered", true, "Smoke Control", [](CZQDatabase& db) { DeleteZone(db, 0); },
     true, "Smoke Control"},
    {"zone retyped", true, "Evacuation Signals",
     [](CZQDatabase& db) {
       db.Execute("UPDATE OutputZones SET ProcessType = 15 WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 0");
     },
     true, "Smoke Control"},
    {"zone added", true, "Smoke Control",
     [](CZQDatabase& db) {
       CSetOutputZones zones(&db);
       zones.OpenVersion(1, 1);
       zones.AddCircuit(9, 13, true, false, "Added Elsewhere");
     },
     false, "Added Elsewhere"},
    {"group deleted", false, "Kitchen Bypass",
     [](CZQDatabase& db) {
       CSetBypGrp groups(&db);
       groups.OpenVersion(1, 1);
       groups.DeleteGroup(2);
     },
     true, "Floor 1 Bypass"},
    {"group renamed", false, "Kitchen Bypass",
     [](CZQDatabase& db) {
       CSetBypGrp groups(&db);
       groups.OpenVersion(1, 1);
       groups.ChangeTag(2, "Canteen Bypass");
     },
     true, "Canteen Bypass"},
    {"group added", false, "Kitchen Bypass",
     [](CZQDatabase& db) {
       CSetBypGrp groups(&db);
       groups.OpenVersion(1, 1);
       groups.AddGroup("Added Elsewhere", -1);
     },
     false, "Added Elsewhere"},
};

// Whether the changes take away the row with the tag (a store renames it, a
// delete removes it).
bool TakesRow(const Lines& changed, const std::string& tag) {
  for (const std::string& line : changed)
    if (line.find("] - ") != std::string::npos && line.find("Tag=" + tag + ",") != std::string::npos) return true;
  return false;
}

struct ShownListTest : ::testing::TestWithParam<std::tuple<SListCase, EAction>>, CZQShownChangeFixture {
  ShownListTest() { Open(1, 1); }
  void ShowList(bool zones) {
    IZQTreeSink::Item item = zones ? FindKind<CZQNodeOptZn>() : FindKind<CZQNodeBypGrp>();
    ASSERT_NE(item, nullptr);
    tree.Select(item);
  }
  static int TagColumn(bool zones) { return zones ? 4 : 1; }
  // The action on the row with the tag, through the window's command loop.
  bool Act(EAction action, bool zones, const std::string& tag) {
    const int column = TagColumn(zones);
    const int row = SelectRow(tag, column);
    CZQVwBaseList& list = List();
    return User([&, row, column] {
      switch (action) {
        case EAction::Click: list.MayEditCell(row, column); break;
        case EAction::Store: list.StoreCell(row, column, 7, "Renamed"); break;
        case EAction::Delete:
          prompt.Answer(ZQ_IDYES);
          list.OnCommand(ZQCmd::DeleteItem);
          break;
        case EAction::DeleteKey:
          prompt.Answer(ZQ_IDYES);
          list.OnKeyDelete();
          break;
      }
    });
  }
};

TEST_P(ShownListTest, ARowNoLongerAsShownIsRefusedAndTheListGoesOnWithWhatStands) {
  const auto& [c, action] = GetParam();
  SCOPED_TRACE(std::string(c.name) + ", " + Name(action));
  ShowList(c.zones);
  const int column = TagColumn(c.zones);
  ASSERT_GE(SelectRow(c.chosen, column), 0);
  OtherProgram(c.change);
  const CZQVersionSnapshot before = Snapshot(1), others = Outside(1);
  const size_t views = replaced.size();

  const bool ran = Act(action, c.zones, c.chosen);
  EXPECT_EQ(Outside(1).Diff(others), Lines{});
  const Lines changed = before.Diff(Snapshot(1));
  if (c.refused) {
    EXPECT_FALSE(ran);
    EXPECT_TRUE(Refused()) << Shown();
    EXPECT_EQ(changed, Lines{});
    EXPECT_GT(replaced.size(), views) << "the views were not filled again";
  } else {
    // The chosen row stands: the action goes on as ever, on that row, and
    // a write beside the other program's change leaves the views showing
    // both.
    EXPECT_TRUE(ran);
    EXPECT_FALSE(Refused()) << Shown();
    if (action == EAction::Click) {
      EXPECT_EQ(changed, Lines{});
      return;
    }
    EXPECT_TRUE(TakesRow(changed, c.chosen)) << ::testing::PrintToString(changed);
    EXPECT_GT(replaced.size(), views) << "the views were not filled again";
    EXPECT_GE(RowOf(c.afterward, column), 0) << "the list does not show the row the other program added";
    return;
  }

  // The list shows the job as it stands, and the program goes on: the same
  // action on a row that stands acts on that row.
  EXPECT_GE(RowOf(c.afterward, column), 0) << "the list was not filled again";
  const CZQVersionSnapshot again = Snapshot(1);
  EXPECT_TRUE(Act(action, c.zones, c.afterward)) << Shown();
  EXPECT_FALSE(Refused()) << Shown();
  const Lines next = again.Diff(Snapshot(1));
  if (action == EAction::Click)
    EXPECT_EQ(next, Lines{});
  else
    EXPECT_TRUE(TakesRow(next, c.afterward)) << ::testing::PrintToString(next);
}

// "ZoneDeleted_Click" and so on.
std::string CaseName(const ::testing::TestParamInfo<ShownListTest::ParamType>& info) {
  std::string name;
  bool upper = true;
  for (const char* p = std::get<0>(info.param).name; *p; ++p) {
    if (std::isalnum(static_cast<unsigned char>(*p))) {
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
      upper = false;
    } else {
      upper = true;
    }
  }
  static const char* const kActions[] = {"Click", "Store", "Delete", "DeleteKey"};
  return name + "_" + kActions[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Lists, ShownListTest,
                         ::testing::Combine(::testing::ValuesIn(kListCases),
                                            ::testing::Values(EAction::Click, EAction::Store, EAction::Delete,
                                                              EAction::DeleteKey)),
                         CaseName);

// ---------------------------------------------------------------- devices

struct ShownDevicesTest : ::testing::Test, CZQShownChangeFixture {
  ShownDevicesTest() {
    Open(1, 1);
    tree.Select(Find("Loop 1"));
  }
};

// A Delete of a device that another program already deleted said nothing
// and did nothing: it is refused with the message, and the loop list then
// shows the loop as it stands.
TEST_F(ShownDevicesTest, ADeleteOfADeviceAnotherProgramDeletedSaysWhy) {
  ASSERT_GE(SelectRow("Valve Tamper", ZQLoopCol::Tag1), 0);
  OtherProgram([](CZQDatabase& db) { CSetInputCircuits::DeleteCircuit(1, 1, 5, &db); });
  const CZQVersionSnapshot before = Snapshot(1);
  const size_t views = replaced.size();
  EXPECT_FALSE(User([&] {
    prompt.Answer(ZQ_IDYES);
    List().OnCommand(ZQCmd::DeleteItem);
  }));
  EXPECT_TRUE(Refused()) << Shown();
  EXPECT_GT(replaced.size(), views) << "the views were not filled again";
  EXPECT_EQ(before.Diff(Snapshot(1)), Lines{});
  EXPECT_EQ(RowOf("Valve Tamper", ZQLoopCol::Tag1), -1);

  // The next delete acts on the device chosen then.
  ASSERT_GE(SelectRow("Sprinkler Flow", ZQLoopCol::Tag1), 0);
  EXPECT_TRUE(User([&] {
    prompt.Answer(ZQ_IDYES);
    List().OnCommand(ZQCmd::DeleteItem);
  }));
  EXPECT_FALSE(Refused()) << Shown();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 1 AND VersionNo = 1 AND Tag = 'Sprinkler Flow'"),
            0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 1 AND VersionNo = 1"), 13);
}

// ---------------------------------------------------------------- holidays

struct ShownHolidaysTest : ::testing::Test, CZQShownChangeFixture {
  ShownHolidaysTest() {
    Open(1, 1);
    // The job's window shows a list beside the dialog.
    tree.Select(FindKind<CZQNodeOptZn>());
    // Three holidays after the job's own (interval 2): intervals 3, 4, 5.
    CZQHolidaysPresenter adding(1, 1, [] { return true; });
    for (const char* day : {"1", "2", "3"}) {
      adding.year = "2031";
      adding.month = "07";
      adding.day = day;
      adding.duration = "1";
      EXPECT_TRUE(adding.Add()) << Shown();
    }
  }
  static int16_t NumberOf(const std::vector<ZQHolidayRow>& rows, const std::string& start) {
    for (const ZQHolidayRow& r : rows)
      if (r.start == start) return r.intervalNo;
    return -1;
  }
  std::vector<std::string> Holidays() {
    std::vector<std::string> out;
    for (const auto& r : copy.Rows("SELECT StartYr, StartMon, StartDay FROM Intervals WHERE JobID = 1 AND "
                                   "VersionNo = 1 AND Type = 3 ORDER BY IntervalNo"))
      out.push_back(r[0] + "-" + r[1] + "-" + r[2]);
    return out;
  }
};

// Another program deletes the first of the listed holidays: the later ones
// move down one number. Delete of 2031-07-02, listed as interval 4, would
// delete 2031-07-03, which now has that number; it is refused instead, the
// list shows the holidays as they stand, and the holiday chosen from it then
// is the one deleted.
TEST_F(ShownHolidaysTest, ADeleteAfterAnotherProgramRenumberedTheHolidaysDeletesNoOtherHoliday) {
  CZQHolidaysPresenter dialog(1, 1, [] { return true; });
  const int16_t chosen = NumberOf(dialog.Rows(), "2031-07-02");
  ASSERT_EQ(chosen, 4);
  OtherProgram([](CZQDatabase& db) { CSetIntervals::DeleteInterval(1, 1, 3, &db); });
  const CZQVersionSnapshot before = Snapshot(1);
  const size_t views = replaced.size();
  bool deleted = true;
  EXPECT_TRUE(User([&] { deleted = dialog.Delete(chosen); }));
  EXPECT_FALSE(deleted);
  EXPECT_TRUE(Refused()) << Shown();
  // The dialog said it; the job's views show the job as it stands too.
  EXPECT_GT(replaced.size(), views) << "the views were not filled again";
  EXPECT_FALSE(prompt.WasShown(712)) << "asked before the holiday was looked at";
  EXPECT_EQ(before.Diff(Snapshot(1)), Lines{});
  ASSERT_TRUE(dialog.IsListOutdated());

  const int16_t now = NumberOf(dialog.Rows(), "2031-07-02");
  ASSERT_EQ(now, 3);
  deleted = false;
  EXPECT_TRUE(User([&] {
    prompt.Answer(ZQ_IDYES);
    deleted = dialog.Delete(now);
  }));
  EXPECT_TRUE(deleted) << Shown();
  EXPECT_EQ(Holidays(), (Lines{"2025-12-25", "2031-7-3"}));
}

// The holiday chosen is the last one, which another program deleted: there
// is no interval of that number any more.
TEST_F(ShownHolidaysTest, ADeleteOfAHolidayAnotherProgramDeletedIsRefusedNotTrapped) {
  CZQHolidaysPresenter dialog(1, 1, [] { return true; });
  const int16_t chosen = NumberOf(dialog.Rows(), "2031-07-03");
  ASSERT_EQ(chosen, 5);
  OtherProgram([](CZQDatabase& db) { CSetIntervals::DeleteInterval(1, 1, 5, &db); });
  const CZQVersionSnapshot before = Snapshot(1);
  bool deleted = true;
  EXPECT_TRUE(User([&] { deleted = dialog.Delete(chosen); }));
  EXPECT_FALSE(deleted);
  EXPECT_TRUE(Refused()) << Shown();
  EXPECT_EQ(before.Diff(Snapshot(1)), Lines{});
}

// ---------------------------------------------------------------- job chooser

// "Select Job and Version" lists sample job 3's two versions; the user picks
// version 1. Another program deletes that version, or gives it another
// description. OK does not choose it: the user is told, and the lists show
// the versions as they stand, job 3 still selected.
struct SChooserCase {
  const char* name;
  std::function<void(CZQDatabase&)> change;
  size_t versionsAfter;
};

TEST(ShownChooserTest, OkOnAVersionAnotherProgramDeletedOrChangedChoosesNothing) {
  const SChooserCase cases[] = {
      {"version deleted", [](CZQDatabase& db) { db.DeleteJobVersion(3, 1); }, 1},
      {"version described anew",
       [](CZQDatabase& db) { db.Execute("UPDATE JobVersions SET Description = 'Elsewhere' WHERE JobID = 3 AND VersionNo = 1"); },
       2},
  };
  // The chooser lists the jobs of the brand and product types the program
  // runs with: brand 1, product types 5 and 6 (those of the sample jobs).
  CZQProfile& profile = theApp.GetProfile();
  profile.WriteInt("Jobs", "Brand", 1);
  theApp.ReadBrand();
  theApp.ReadProductMask(std::string("96"));
  profile.Remove("Jobs", "Brand");
  for (const SChooserCase& c : cases) {
    SCOPED_TRACE(c.name);
    CZQShownChangeFixture t;
    profile.WriteInt("Jobs", "LastSelected", 3);
    CZQJobChooserPresenter chooser(profile);
    chooser.FillJobList();
    ASSERT_EQ(chooser.Versions().size(), 2u);
    chooser.SelectVersion(1);
    EXPECT_TRUE(chooser.ChoiceStands()) << "nothing changed yet";
    t.OtherProgram(c.change);
    bool stands = true;
    EXPECT_TRUE(t.User([&] { stands = chooser.ChoiceStands(); }));
    EXPECT_FALSE(stands);
    EXPECT_TRUE(t.Refused()) << t.Shown();
    EXPECT_EQ(chooser.Jobs()[static_cast<size_t>(chooser.GetJobSelection())].jobID, 3);
    EXPECT_EQ(chooser.Versions().size(), c.versionsAfter);
    // What the lists show now is chosen.
    chooser.SelectVersion(static_cast<int>(chooser.Versions().size()) - 1);
    EXPECT_TRUE(t.User([&] { stands = chooser.ChoiceStands(); }));
    EXPECT_TRUE(stands);
    EXPECT_EQ(chooser.OnOK(0).jobID, 3);
    profile.Remove("Jobs", "LastSelected");
    profile.Remove("Jobs", "LastSort");
  }
}

// A prompt that notes, as each message comes, how many views the window had
// filled again by then.
class CViewsAtMessages : public CZQScriptedPrompt {
public:
  explicit CViewsAtMessages(std::function<size_t()> filled) : m_filled(std::move(filled)) {}
  int MessageBox(const std::string& text, unsigned style, int stringId) override {
    filledAt.push_back(m_filled());
    return CZQScriptedPrompt::MessageBox(text, style, stringId);
  }
  std::vector<size_t> filledAt;

private:
  std::function<size_t()> m_filled;
};

// Delete of a display item asks first; while it asks, another program
// deletes the item (sample job 1: "Kitchen Bypass" of the DL-5000's 24 Switch
// Frame). The delete is refused inside its transaction: nothing changes, the
// message comes once, and only after the window filled its views again, so
// that the user reads it over the job as it stands.
TEST_F(ShownDevicesTest, ADisplayItemDeleteRefusedWhileItAskedSaysSoOverTheJobAsItStands) {
  tree.Select(Find("24 Switch Frame", Find("DL-5000")));
  ASSERT_GE(SelectRow("Kitchen Bypass", ZQAdderCol::Tag), 0);
  const size_t views = replaced.size();
  CViewsAtMessages watch([this] { return replaced.size(); });
  CZQPromptGuard installed(&watch);
  std::optional<CZQVersionSnapshot> before, others;
  watch.onQuestion = [&] {
    OtherProgram([](CZQDatabase& db) {
      CSetLedLookup leds(&db);
      leds.OpenCPU(1, 1, 2);
      leds.DeleteItem(1, 0);
    });
    before.emplace(Snapshot(1));
    others.emplace(Outside(1));
  };
  watch.Answer(ZQ_IDYES);
  CZQVwBaseList& list = List();
  EXPECT_FALSE(ZQRunCommand([&] { list.OnCommand(ZQCmd::DeleteItem); })) << watch.ShownTexts();
  ASSERT_TRUE(before.has_value()) << "no question: " << watch.ShownTexts();
  EXPECT_EQ(before->Diff(Snapshot(1)), Lines{});
  EXPECT_EQ(others->Diff(Outside(1)), Lines{});
  const int refusal = static_cast<int>(ZQ_IDS_ERROR_BASE) + static_cast<int>(ZQERR_CHANGED_ELSEWHERE);
  const auto& shown = watch.GetShown();
  ASSERT_EQ(std::count_if(shown.begin(), shown.end(), [&](const auto& m) { return m.stringId == refusal; }), 1)
      << watch.ShownTexts();
  for (size_t m = 0; m < shown.size(); ++m) {
    if (shown[m].stringId != refusal) continue;
    EXPECT_GT(watch.filledAt[m], views) << "told before the views were filled again";
  }
  EXPECT_EQ(RowOf("Kitchen Bypass", ZQAdderCol::Tag), -1);
}

}  // namespace
