#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZQStrings.h"
#include "jobmodel/ZQNodeParts.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "tests/views/ZQFakeViewWindow.h"
#include "tests/views/ZQFormTestEnv.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwJobDetails.h"

namespace {

using J = CZQVwJobDetails;

struct SInterval {
  int type, startHr, startMin, startDow, endHr, endMin, endDow;
  bool operator==(const SInterval&) const = default;
};

}  // namespace

class VwJobDetailsTest : public CZQNodeFormTest<CZQNodeJobDetails, J> {
protected:
  // The [Intervals] rows of one type, by IntervalNo.
  std::vector<SInterval> Intervals(int type) {
    std::vector<SInterval> rows;
    const long long count = env.Value(
        "SELECT COUNT(*) FROM Intervals WHERE JobID = 1 AND VersionNo = 1 AND Type = " + std::to_string(type));
    for (long long n = 0; n < count; ++n) {
      const std::string where = " FROM Intervals WHERE JobID = 1 AND VersionNo = 1 AND Type = " +
                                std::to_string(type) + " ORDER BY IntervalNo LIMIT 1 OFFSET " + std::to_string(n);
      auto v = [&](const char* c) { return static_cast<int>(env.Value(std::string("SELECT ") + c + where)); };
      rows.push_back({type, v("StartHr"), v("StartMin"), v("StartDow"), v("EndHr"), v("EndMin"), v("EndDow")});
    }
    return rows;
  }
};

TEST_F(VwJobDetailsTest, TheNodeTableShowsBothJobDetailsForms) {
  const SZQNodeViewRow* row = ZQFindNodeView(m_node);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->shape, EZQViewShape::Form);
  EXPECT_STREQ(Form().GetClassName(), "CZQVwJobDetails");
  EXPECT_EQ(Form().GetHelpID(), 0x20000u + 145u);
  EXPECT_EQ(Form().GetPrintLineCount(), 72);
  CZQNode640JobDetails other(false);
  const SZQNodeViewRow* otherRow = ZQFindNodeView(other);
  ASSERT_NE(otherRow, nullptr);
  EXPECT_EQ(otherRow->shape, EZQViewShape::Form);
  EXPECT_STREQ(otherRow->make(other)->GetClassName(), "CZQVw640JobDetails");
}

TEST_F(VwJobDetailsTest, PrintLinesOfTheSampleJob) {
  const SZQPrintLineCase cases[] = {
      {0, 3001, 3001, "Job 1:  \"Harbour View Tower\""},
      {1, -1, 3002, "Version 1: "},
      {2, -1, 3071, "Commissioned configuration"},
      {3, -1, 3003, "2025-01-14"},
      {4, -1, 3004, "Installer"},
      {5, 3005, 3007, "No"},    // two stage
      {6, -1, 3008, "Yes"},     // fire drill
      {12, -1, 3013, "No"},     // second stage alarm relay
      {13, -1, 3014, "No"},     // drift compensation (product type 5)
      {17, -1, 3028, "ULI"},
      {19, -1, 3023, "N/A"},    // extended code needs Coded System
      {21, 3025, 3026, "Temporal Code 3"},
      {22, -1, 3027, "N/A"},    // Alert needs two stage
      {23, 3016, 3017, "N/A"},  // Auto GA needs two stage
      {24, -1, 3018, "10 Min"},
      {25, -1, 3019, "60"},
      {26, -1, 3041, "0"},
      {27, -1, 3042, "30"},
      {28, 3072, 3020, "Yes"},
      // One day row holds the night from 18:00 to 07:00: the day runs from
      // its end to its start.
      {29, -1, 3030, "07:00"},
      {30, -1, 3031, "18:00"},
      {31, -1, 3033, "Monday 07:00"},
      {32, -1, 3034, "Friday 18:00"},
      {35, -1, 3036, "2025-12-25 - 2025-12-26"},
      {71, -1, -1, ""},
  };
  ExpectPrintLines(cases);
}

TEST_F(VwJobDetailsTest, DriftCompensationPrintsNotApplicableForProductTypesFourAndSix) {
  for (int product : {4, 5, 6}) {
    env.Exec("UPDATE Jobs SET ProductType = " + std::to_string(product) + " WHERE JobID = 1");
    m_view.reset();
    const FormPrintLine line = Form().GetPrintLine(13);
    EXPECT_EQ(line.name, 3014);
    EXPECT_EQ(line.value, product == 5 ? "No" : "N/A") << product;
  }
}

TEST_F(VwJobDetailsTest, AutoSignalSilenceOffersOnlyStepsLongerThanAutoGA) {
  struct Case {
    bool twoStage;
    int autoGA, autoSigSil;
    std::vector<int> steps;
    int selected;
  };
  const Case cases[] = {
      {false, 180, 600, {30, 60, 180, 300, 600, 900, 1200, 1800, -1}, 600},
      {true, 180, 600, {300, 600, 900, 1200, 1800, -1}, 600},
      {true, 180, 60, {300, 600, 900, 1200, 1800, -1}, -1},
      {true, -1, 60, {30, 60, 180, 300, 600, 900, 1200, 1800, -1}, 60},
      {true, 1800, -1, {-1}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.autoGA);
    env.Exec("UPDATE Options SET TwoStage = " + std::to_string(c.twoStage) + ", AutoGATm = " +
             std::to_string(c.autoGA) + ", AutoSigSilTm = " + std::to_string(c.autoSigSil) + " WHERE JobID = 1");
    Reload();
    EXPECT_EQ(ZQListCodes(Form(), J::IDC_AUTOSIGSIL), c.steps);
    EXPECT_EQ(Form().GetSelectedCode(J::IDC_AUTOSIGSIL), c.selected);
    EXPECT_EQ(Form().IsControlEnabled(J::IDC_AUTOGA), c.twoStage);
    EXPECT_EQ(Form().IsControlEnabled(J::IDC_ALERT), c.twoStage);
  }
}

TEST_F(VwJobDetailsTest, ChoosingAnAutoGAStepRefillsAutoSignalSilenceAndStoresBoth) {
  env.Exec("UPDATE Options SET TwoStage = 1, AutoGATm = -1, AutoSigSilTm = 60 WHERE JobID = 1");
  Reload();
  Form().SelectCode(J::IDC_AUTOGA, 180);
  ASSERT_TRUE(Form().EditDone(J::IDC_AUTOGA));
  EXPECT_EQ(ZQListCodes(Form(), J::IDC_AUTOSIGSIL), (std::vector<int>{300, 600, 900, 1200, 1800, -1}));
  EXPECT_EQ(Option("AutoGATm"), 180);
  EXPECT_EQ(Option("AutoSigSilTm"), -1);
  EXPECT_EQ(Form().GetPrintLine(23).value, "3 Min");
  EXPECT_EQ(Form().GetPrintLine(24).value, "Disabled");
}

// A stored automatic signal silence the list does not offer (no step, or a
// step the Auto GA time leaves out) shows "Disabled"; a store of another
// field, Auto GA among them, keeps it; a step the user chooses is stored.
TEST_F(VwJobDetailsTest, AStoredAutoSignalSilenceTheListLacksIsKeptUntilAStepIsChosen) {
  struct Case {
    int twoStage, autoGA, stored;
    int control;  // the field the user changes
    int shown;    // the step chosen then
  };
  const Case cases[] = {
      {0, -1, 1000, J::IDC_AGENCY, 0},  {1, 180, 1000, J::IDC_AUTOGA, 300}, {1, 180, 60, J::IDC_CLASSATEL, 0},
      {1, 180, 60, J::IDC_AUTOGA, 600}, {0, -1, 1000, J::IDC_AUTOGA, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ZQFormat("two stage %d, Auto GA %d, stored %d, control %d", c.twoStage, c.autoGA, c.stored,
                          c.control));
    env.Exec(ZQFormat("UPDATE Options SET TwoStage = %d, AutoGATm = %d, AutoSigSilTm = %d, SigSilInhibTm = 10, "
                      "ClassATel = 0, DevParamType = 0 WHERE JobID = 1",
                      c.twoStage, c.autoGA, c.stored));
    Reload();
    ASSERT_EQ(Form().GetControlText(J::IDC_AUTOSIGSIL), "Disabled");
    if (c.control == J::IDC_AGENCY) Form().SelectIndex(J::IDC_AGENCY, 1);
    else if (c.control == J::IDC_AUTOGA && c.twoStage) Form().SelectCode(J::IDC_AUTOGA, c.shown);
    else Form().SetCheck(J::IDC_CLASSATEL, true);
    ASSERT_TRUE(Form().EditDone(static_cast<unsigned>(c.control)));
    EXPECT_EQ(Option("AutoSigSilTm"), c.stored);
    EXPECT_EQ(Form().GetControlText(J::IDC_AUTOSIGSIL), "Disabled");
    if (c.control == J::IDC_AGENCY) {
      EXPECT_EQ(Option("DevParamType"), Form().GetListEntries(J::IDC_AGENCY).at(1).code);
    }
    // Left again untouched, the list keeps it; a chosen step is stored.
    ASSERT_TRUE(Form().EditDone(J::IDC_AUTOSIGSIL));
    EXPECT_EQ(Option("AutoSigSilTm"), c.stored);
    Form().SelectCode(J::IDC_AUTOSIGSIL, 1800);
    ASSERT_TRUE(Form().EditDone(J::IDC_AUTOSIGSIL));
    EXPECT_EQ(Option("AutoSigSilTm"), 1800);
    EXPECT_EQ(Form().GetControlText(J::IDC_AUTOSIGSIL), "30 Min");
  }
}

TEST_F(VwJobDetailsTest, TheInhibitTimeStaysBelowTheAutomaticSignalSilence) {
  struct Case {
    int autoSigSil, inhibit;
    int high;
    std::string shown;
  };
  const Case cases[] = {
      {60, 60, 59, "59"}, {60, 90, 59, "59"}, {60, 30, 59, "30"}, {-1, 120, 180, "120"}, {300, 170, 180, "170"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.autoSigSil);
    env.Exec("UPDATE Options SET AutoSigSilTm = " + std::to_string(c.autoSigSil) +
             ", SigSilInhibTm = " + std::to_string(c.inhibit) + " WHERE JobID = 1");
    Reload();
    EXPECT_EQ(Form().GetSpinRange(J::IDC_INHIBIT_SPIN), std::make_pair(0, c.high));
    EXPECT_EQ(Form().GetControlText(J::IDC_INHIBIT), c.shown);
  }
}

// An inhibit time stored from the automatic signal silence on (from outside:
// the form never stores one) is not the form's to change while the user
// changes another field: a time the field does not take is shown as stored
// and named; one the field takes shows lowered below the silence, as the
// form's rule has it, and either keeps its column through a store of the
// proving delay. Left as shown, the lowered time is the user's and stored.
TEST_F(VwJobDetailsTest, AStoredInhibitTimeFromTheSignalSilenceOnIsKeptByStoresOfOtherFields) {
  struct Case {
    int autoSigSil, inhibit;
    std::string shown;
    bool named;
  };
  const Case cases[] = {{180, 32767, "32767", true}, {60, 150, "59", false}, {60, 60, "59", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inhibit);
    env.Exec(ZQFormat("UPDATE Options SET TwoStage = 0, AutoSigSilTm = %d, SigSilInhibTm = %d, ProvingCktTm = 30 "
                      "WHERE JobID = 1 AND VersionNo = 1",
                      c.autoSigSil, c.inhibit));
    Reload();
    EXPECT_EQ(Form().GetControlText(J::IDC_INHIBIT), c.shown);
    EXPECT_EQ(Form().GetControlFlag(J::IDC_INHIBIT).rfind("Signal Silence Inhibit (Secs):", 0) == 0, c.named)
        << Form().GetControlFlag(J::IDC_INHIBIT);
    const CZQVersionSnapshot version(env.fx.Path(), 1, 1);
    const CZQVersionSnapshot others(env.fx.Path(), 1, 1, true);
    Form().SetControlText(J::IDC_PROVING, "40");
    ASSERT_TRUE(Form().EditDone(J::IDC_PROVING));
    EXPECT_EQ(version.Diff(CZQVersionSnapshot(env.fx.Path(), 1, 1)), ZQRenumberedRows(version, "ProvingCktTm", 30, 40));
    EXPECT_EQ(others.Diff(CZQVersionSnapshot(env.fx.Path(), 1, 1, true)), std::vector<std::string>());
    EXPECT_EQ(Option("SigSilInhibTm"), c.inhibit);
    EXPECT_EQ(Form().GetControlText(J::IDC_INHIBIT), c.shown);
    if (c.named) continue;
    ASSERT_TRUE(Form().EditDone(J::IDC_INHIBIT));
    EXPECT_EQ(Option("SigSilInhibTm"), 59);
  }
  EXPECT_EQ(env.Shown(), std::vector<int>());
}

TEST_F(VwJobDetailsTest, ACheckBoxStoresTheWholeRow) {
  env.Exec("UPDATE Options SET PowerfailDelayTm = 7200 WHERE JobID = 1");
  Reload();
  EXPECT_EQ(Form().GetControlText(J::IDC_POWERFAIL), "2");
  Form().SetCheck(J::IDC_CLASSATEL, true);
  Form().SetCheck(J::IDC_CODEDSYSTEM, true);
  Form().SetControlText(J::IDC_POWERFAIL, "18");
  Form().SetControlText(J::IDC_PROVING, "90");
  Form().SelectCode(J::IDC_EVAC, 4);
  ASSERT_TRUE(Form().EditDone(J::IDC_CLASSATEL));
  EXPECT_EQ(Option("ClassATel"), 1);
  EXPECT_EQ(Option("CodedSystem"), 1);
  EXPECT_EQ(Option("GARate"), 4);
  EXPECT_EQ(Option("ProvingCktTm"), 90);
  // 18 hours are 64800 seconds, kept as an unsigned 16-bit value.
  EXPECT_EQ(static_cast<uint16_t>(Option("PowerfailDelayTm")), 64800);
  ASSERT_EQ(env.doc.updates.size(), 1u);
  EXPECT_EQ(env.doc.updates[0].first, 1);
  // Coded System now enables its options.
  EXPECT_TRUE(Form().IsControlEnabled(J::IDC_LONGCODE));
  Reload();
  EXPECT_EQ(Form().GetControlText(J::IDC_POWERFAIL), "18");
  EXPECT_EQ(Form().GetPrintLine(21).value, "Slow March 60");
}

TEST_F(VwJobDetailsTest, NumbersOutOfRangeAreRefusedBeforeAnythingIsStored) {
  struct Case {
    int control;
    const char* text;
  };
  const Case cases[] = {{J::IDC_INHIBIT, "181"}, {J::IDC_POWERFAIL, "19"}, {J::IDC_PROVING, "4"},
                        {J::IDC_PROVING, "91"},  {J::IDC_INHIBIT, "x"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Reload();
    Form().SetCheck(J::IDC_FIREDRILL, false);
    Form().SetControlText(c.control, c.text);
    EXPECT_FALSE(Form().EditDone(static_cast<unsigned>(c.control)));
    EXPECT_EQ(Option("FireDrill"), 1);
  }
}

TEST_F(VwJobDetailsTest, TheAgencyIsChosenAndKeptByItsCode) {
  // The first agency of the table carries type 7: its place is not its code.
  env.Exec("UPDATE SYSDevParams SET DevParamType = 7 WHERE DevParamType = 0");
  env.Exec("UPDATE Options SET DevParamType = 7 WHERE JobID = 1");
  Reload();
  EXPECT_EQ(Form().GetPrintLine(17).value, "ULI");
  Form().SetCheck(J::IDC_FIREDRILL, false);
  ASSERT_TRUE(Form().EditDone(J::IDC_FIREDRILL));
  EXPECT_EQ(Option("DevParamType"), 7);
  EXPECT_EQ(Option("FireDrill"), 0);
}

TEST_F(VwJobDetailsTest, WeekendsAreStoredAsOneOrTwoRows) {
  struct Case {
    int startDay, startHr, endDay, endHr;
    std::vector<SInterval> rows;
  };
  const Case cases[] = {
      // Saturday 18:00 to Monday 06:00: the end row first.
      {6, 18, 1, 6, {{2, -1, -1, -1, 6, 0, 1}, {2, 18, 0, 6, -1, -1, -1}}},
      // Friday to Sunday also runs across the week's end.
      {5, 17, 0, 23, {{2, -1, -1, -1, 23, 0, 0}, {2, 17, 0, 5, -1, -1, -1}}},
      {1, 8, 5, 17, {{2, 8, 0, 1, 17, 0, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startDay);
    Reload();
    Form().SelectIndex(J::IDC_WEEKEND_STARTDAY, c.startDay);
    Form().SetControlText(J::IDC_WEEKEND_STARTHH, std::to_string(c.startHr));
    Form().SetControlText(J::IDC_WEEKEND_STARTMM, "00");
    Form().SelectIndex(J::IDC_WEEKEND_ENDDAY, c.endDay);
    Form().SetControlText(J::IDC_WEEKEND_ENDHH, std::to_string(c.endHr));
    Form().SetControlText(J::IDC_WEEKEND_ENDMM, "00");
    ASSERT_TRUE(Form().EditDone(J::IDC_WEEKEND_ENDDAY));
    EXPECT_EQ(Intervals(2), c.rows);
    EXPECT_FALSE(env.prompt.WasShown(798));
    // The form reads back what it stored.
    Reload();
    EXPECT_EQ(Form().GetSelectedIndex(J::IDC_WEEKEND_STARTDAY), c.startDay);
    EXPECT_EQ(Form().GetSelectedIndex(J::IDC_WEEKEND_ENDDAY), c.endDay);
  }
  // The other intervals kept their rows.
  EXPECT_EQ(Intervals(3).size(), 1u);
  EXPECT_EQ(Intervals(1).size(), 1u);
}

TEST_F(VwJobDetailsTest, AnIrregularWeekendIsReplacedAfterTheMessage) {
  env.Exec("INSERT INTO Intervals (JobID, VersionNo, IntervalNo, Type, StartMin, StartHr, StartDay, StartMon, StartYr, "
           "StartDow, EndMin, EndHr, EndDay, EndMon, EndYr, EndDow) VALUES "
           "(1, 1, 3, 2, 0, 9, -1, -1, -1, 6, -1, -1, -1, -1, -1, -1), "
           "(1, 1, 4, 2, -1, -1, -1, -1, -1, -1, 0, 12, -1, -1, -1, 0)");
  Reload();
  // Three rows: the form shows the default weekend.
  EXPECT_EQ(Form().GetPrintLine(31).value, "Sunday 00:00");
  Form().SelectIndex(J::IDC_WEEKEND_STARTDAY, 1);
  Form().SelectIndex(J::IDC_WEEKEND_ENDDAY, 5);
  ASSERT_TRUE(Form().EditDone(J::IDC_WEEKEND_STARTDAY));
  EXPECT_TRUE(env.prompt.WasShown(798));
  EXPECT_EQ(Intervals(2), (std::vector<SInterval>{{2, 0, 0, 1, 0, 0, 5}}));
  EXPECT_EQ(env.Value("SELECT COUNT(*) FROM Intervals WHERE JobID = 1 AND VersionNo = 1"), 3);
}

TEST_F(VwJobDetailsTest, DayTimesAreStoredInTwoRows) {
  Form().SetControlText(J::IDC_DAY_STARTHH, "6");
  Form().SetControlText(J::IDC_DAY_STARTMM, "30");
  Form().SetControlText(J::IDC_DAY_ENDHH, "19");
  Form().SetControlText(J::IDC_DAY_ENDMM, "45");
  ASSERT_TRUE(Form().EditDone(J::IDC_DAY_ENDMM));
  EXPECT_EQ(Intervals(1), (std::vector<SInterval>{{1, -1, -1, -1, 6, 30, -1}, {1, 19, 45, -1, -1, -1, -1}}));
  Reload();
  EXPECT_EQ(Form().GetPrintLine(29).value, "06:30");
  EXPECT_EQ(Form().GetPrintLine(30).value, "19:45");
}

// Every layout of the day rows: the form shows the day times they hold
// (one row holding the whole night, as Get Job writes a night across
// midnight; the form's own two rows in either order; a day start alone; no
// row), leaving any of the four times as shown (also retyped as "7") writes
// no row, and a changed day start is written as the form keeps the day, two
// rows, with the day end it showed.
TEST_F(VwJobDetailsTest, TheDayTimesOfEveryLayoutAreShownKeptAndChanged) {
  struct Case {
    const char* what;
    // (IntervalNo, Type, StartMin, StartHr, EndMin, EndHr) of the day rows.
    const char* rows;
    const char* start;
    const char* end;
    int endHr, endMin;
  };
  const Case cases[] = {
      {"one row of the night", "(0, 1, 0, 18, 0, 7)", "07:00", "18:00", 18, 0},
      {"the form's two rows", "(0, 1, -1, -1, 30, 6), (5, 1, 45, 19, -1, -1)", "06:30", "19:45", 19, 45},
      {"the two rows the other way round", "(0, 1, 45, 19, -1, -1), (5, 1, -1, -1, 30, 6)", "06:30", "19:45", 19,
       45},
      {"the day start alone", "(0, 1, -1, -1, 30, 6)", "06:30", "23:59", 23, 59},
      {"no row", "", "00:00", "23:59", 23, 59},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    env.Exec("DELETE FROM Intervals WHERE JobID = 1 AND VersionNo = 1 AND Type = 1");
    if (*c.rows)
      env.Exec(std::string("INSERT INTO Intervals (JobID, VersionNo, IntervalNo, Type, StartMin, StartHr, EndMin, "
                           "EndHr) SELECT 1, 1, * FROM (VALUES ") +
               c.rows + ")");
    Reload();
    EXPECT_EQ(Form().GetPrintLine(29).value, c.start);
    EXPECT_EQ(Form().GetPrintLine(30).value, c.end);
    const std::vector<SInterval> day = Intervals(1);
    const CZQVersionSnapshot version(env.fx.Path(), 1, 1);
    const CZQVersionSnapshot others(env.fx.Path(), 1, 1, true);
    for (int id : {J::IDC_DAY_STARTHH, J::IDC_DAY_STARTMM, J::IDC_DAY_ENDHH, J::IDC_DAY_ENDMM})
      EXPECT_TRUE(Form().EditDone(static_cast<unsigned>(id))) << id;
    Form().SetControlText(J::IDC_DAY_ENDHH, std::to_string(c.endHr));
    EXPECT_TRUE(Form().EditDone(J::IDC_DAY_ENDHH));
    EXPECT_EQ(version.Diff(CZQVersionSnapshot(env.fx.Path(), 1, 1)), std::vector<std::string>());

    Form().SetControlText(J::IDC_DAY_STARTHH, "05");
    ASSERT_TRUE(Form().EditDone(J::IDC_DAY_STARTHH));
    const int startMin = std::stoi(std::string(c.start).substr(3));
    EXPECT_EQ(Intervals(1), (std::vector<SInterval>{{1, -1, -1, -1, 5, startMin, -1},
                                                    {1, c.endHr, c.endMin, -1, -1, -1, -1}}));
    Reload();
    EXPECT_EQ(Form().GetPrintLine(29).value, "05:" + std::string(c.start).substr(3));
    EXPECT_EQ(Form().GetPrintLine(30).value, c.end);
    // Only the day rows of the open version changed.
    const std::vector<std::string> changed = version.Diff(CZQVersionSnapshot(env.fx.Path(), 1, 1));
    EXPECT_FALSE(changed.empty());
    for (const std::string& line : changed) EXPECT_NE(line.find("[Intervals] "), std::string::npos) << line;
    for (const std::string& line : changed) EXPECT_NE(line.find(", Type=1, "), std::string::npos) << line;
    EXPECT_EQ(others.Diff(CZQVersionSnapshot(env.fx.Path(), 1, 1, true)), std::vector<std::string>());
  }
  EXPECT_EQ(env.Shown(), std::vector<int>());
}

// Every layout of the weekend rows: left as shown, none of the six fields
// writes a row, nor asks (an irregular weekend, which the form shows as the
// default, stays as it is); a changed weekend is written as one or two rows.
TEST_F(VwJobDetailsTest, AWeekendLeftAsShownKeepsItsRows) {
  struct Case {
    const char* what;
    // (IntervalNo, Type, StartMin, StartHr, StartDow, EndMin, EndHr, EndDow) of the weekend rows.
    const char* rows;
    const char* start;
    const char* end;
  };
  const Case cases[] = {
      {"Monday to Friday in one row", "(11, 2, 0, 7, 1, 0, 18, 5)", "Monday 07:00", "Friday 18:00"},
      {"Friday to Monday in two rows", "(11, 2, -1, -1, -1, 0, 7, 1), (15, 2, 30, 18, 5, -1, -1, -1)",
       "Friday 18:30", "Monday 07:00"},
      {"Friday to Monday in one row", "(11, 2, 30, 18, 5, 0, 7, 1)", "Friday 18:30", "Monday 07:00"},
      {"two starts", "(11, 2, 0, 9, 6, -1, -1, -1), (15, 2, 0, 8, 5, 0, 7, 1)", "Sunday 00:00", "Sunday 00:00"},
      {"no row", "", "Sunday 00:00", "Sunday 00:00"},
  };
  const int fields[] = {J::IDC_WEEKEND_STARTDAY, J::IDC_WEEKEND_ENDDAY, J::IDC_WEEKEND_STARTHH,
                        J::IDC_WEEKEND_STARTMM,  J::IDC_WEEKEND_ENDHH,  J::IDC_WEEKEND_ENDMM};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    env.Exec("DELETE FROM Intervals WHERE JobID = 1 AND VersionNo = 1 AND Type = 2");
    if (*c.rows)
      env.Exec(std::string("INSERT INTO Intervals (JobID, VersionNo, IntervalNo, Type, StartMin, StartHr, "
                           "StartDow, EndMin, EndHr, EndDow) SELECT 1, 1, * FROM (VALUES ") +
               c.rows + ")");
    Reload();
    EXPECT_EQ(Form().GetPrintLine(31).value, c.start);
    EXPECT_EQ(Form().GetPrintLine(32).value, c.end);
    const CZQVersionSnapshot version(env.fx.Path(), 1, 1);
    env.prompt.Clear();
    for (int id : fields) EXPECT_TRUE(Form().EditDone(static_cast<unsigned>(id))) << id;
    EXPECT_EQ(version.Diff(CZQVersionSnapshot(env.fx.Path(), 1, 1)), std::vector<std::string>());
    EXPECT_EQ(env.Shown(), std::vector<int>());
    // A changed end hour is stored.
    Form().SetControlText(J::IDC_WEEKEND_ENDHH, "04");
    ASSERT_TRUE(Form().EditDone(J::IDC_WEEKEND_ENDHH));
    Reload();
    EXPECT_EQ(Form().GetPrintLine(32).value, std::string(c.end).substr(0, std::string(c.end).size() - 5) + "04:00");
  }
}

// The trouble date left as shown writes no row: none (no row, or a year
// from 2030 on), a date, and a date before the picker's range, which it
// shows as today.
TEST_F(VwJobDetailsTest, ATroubleDateLeftAsShownKeepsItsRow) {
  const struct {
    const char* what;
    const char* row;  // (StartYr, StartMon, StartDay) of the Type 0 row
    bool checked;
  } cases[] = {
      {"no row", "", false},
      {"none from 2030 on", "(2031, 5, 6)", false},
      {"a date", "(2027, 3, 4)", true},
      {"a date before 1999", "(1998, 5, 5)", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    env.Exec("DELETE FROM Intervals WHERE JobID = 1 AND VersionNo = 1 AND Type = 0");
    if (*c.row)
      env.Exec(std::string("INSERT INTO Intervals (JobID, VersionNo, IntervalNo, Type, StartYr, StartMon, StartDay) "
                           "SELECT 1, 1, 7, 0, * FROM (VALUES ") +
               c.row + ")");
    Reload();
    EXPECT_EQ(Form().GetCheck(J::IDC_TROUBLE), c.checked);
    const CZQVersionSnapshot version(env.fx.Path(), 1, 1);
    EXPECT_TRUE(Form().EditDone(J::IDC_TROUBLE));
    EXPECT_TRUE(Form().EditDone(J::IDC_TROUBLE_DATE));
    EXPECT_EQ(version.Diff(CZQVersionSnapshot(env.fx.Path(), 1, 1)), std::vector<std::string>());
    // Toggled, it is stored: the picker's date, or none.
    Form().SetCheck(J::IDC_TROUBLE, !c.checked);
    Form().SetControlText(J::IDC_TROUBLE_DATE, "2028-02-29");
    ASSERT_TRUE(Form().EditDone(J::IDC_TROUBLE));
    EXPECT_EQ(env.Text("SELECT StartYr || '-' || StartMon || '-' || StartDay FROM Intervals WHERE JobID = 1 AND "
                       "VersionNo = 1 AND Type = 0"),
              c.checked ? "2030-1-1" : "2028-2-29");
  }
}

TEST_F(VwJobDetailsTest, InvalidTimesAreRefusedAndKeepTheRows) {
  const std::vector<SInterval> before = Intervals(1);
  struct Case {
    int control;
    const char* text;
  };
  for (const Case& c : {Case{J::IDC_DAY_STARTHH, "24"}, Case{J::IDC_DAY_ENDMM, "60"},
                        Case{J::IDC_WEEKEND_STARTMM, "60"}, Case{J::IDC_DAY_STARTHH, "ab"}}) {
    SCOPED_TRACE(c.text);
    Reload();
    env.prompt.Clear();
    Form().SetControlText(c.control, c.text);
    EXPECT_FALSE(Form().EditDone(static_cast<unsigned>(c.control)));
    EXPECT_TRUE(env.prompt.WasShown(1330));
    EXPECT_EQ(Intervals(1), before);
  }
}

TEST_F(VwJobDetailsTest, ClearingAutoAfterHoursDropsTheTroubleDateAndDisablesTheSchedule) {
  const std::vector<SInterval> days = Intervals(1), weekend = Intervals(2);
  Form().SetCheck(J::IDC_AUTOAFTHRS, false);
  ASSERT_TRUE(Form().EditDone(J::IDC_AUTOAFTHRS));
  EXPECT_EQ(Option("AutoAftHrs"), 0);
  EXPECT_EQ(env.Text("SELECT StartYr || '-' || StartMon || '-' || StartDay FROM Intervals WHERE JobID = 1 AND "
                     "VersionNo = 1 AND Type = 0"),
            "2030-1-1");
  EXPECT_EQ(Intervals(1), days);
  EXPECT_EQ(Intervals(2), weekend);
  for (int id : CZQVwJobDetailsBase::kAfterHoursControls) EXPECT_FALSE(Form().IsControlEnabled(id)) << id;
  EXPECT_EQ(Form().GetPrintLine(29).value, "N/A");
  EXPECT_EQ(Form().GetPrintLine(33).value, "N/A");
}

TEST_F(VwJobDetailsTest, TheTroubleDateIsStoredWhileReprogrammingIsChecked) {
  Form().SetCheck(J::IDC_TROUBLE, true);
  Form().SetControlText(J::IDC_TROUBLE_DATE, "2027-03-09");
  ASSERT_TRUE(Form().EditDone(J::IDC_TROUBLE_DATE));
  EXPECT_EQ(env.Text("SELECT StartYr || '-' || StartMon || '-' || StartDay FROM Intervals WHERE JobID = 1 AND "
                     "VersionNo = 1 AND Type = 0"),
            "2027-3-9");
  Reload();
  EXPECT_TRUE(Form().GetCheck(J::IDC_TROUBLE));
  EXPECT_EQ(Form().GetPrintLine(34).value, "2027-03-09");
  // A date from 2030 on is refused.
  Form().SetControlText(J::IDC_TROUBLE_DATE, "2030-01-02");
  EXPECT_FALSE(Form().EditDone(J::IDC_TROUBLE_DATE));
  EXPECT_TRUE(env.prompt.WasShown(1331));
  // Without a trouble-date row one is added.
  env.Exec("DELETE FROM Intervals WHERE JobID = 1 AND Type = 0");
  Reload();
  EXPECT_FALSE(Form().GetCheck(J::IDC_TROUBLE));
  Form().SetCheck(J::IDC_TROUBLE, true);
  Form().SetControlText(J::IDC_TROUBLE_DATE, "2026-12-24");
  ASSERT_TRUE(Form().EditDone(J::IDC_TROUBLE));
  EXPECT_EQ(env.Value("SELECT StartYr FROM Intervals WHERE JobID = 1 AND VersionNo = 1 AND Type = 0"), 2026);
}

TEST_F(VwJobDetailsTest, CommentsAreCheckedAndStoredAlone) {
  Form().SetControlText(J::IDC_COMMENTS, "");
  EXPECT_FALSE(Form().EditDone(J::IDC_COMMENTS));
  EXPECT_TRUE(env.prompt.WasShown(1349));
  Form().SetControlText(J::IDC_COMMENTS, "Tower \xe2\x9c\x93 ready");  // a check mark has no Windows-1252 form
  EXPECT_FALSE(Form().EditDone(J::IDC_COMMENTS));
  EXPECT_TRUE(env.prompt.WasShown(1223));
  Form().SetControlText(J::IDC_COMMENTS, std::string(1001, 'x'));
  EXPECT_FALSE(Form().EditDone(J::IDC_COMMENTS));
  EXPECT_EQ(env.Text("SELECT Description FROM JobVersions WHERE JobID = 1 AND VersionNo = 1"),
            "Commissioned configuration");
  Form().SetControlText(J::IDC_COMMENTS, "Caf\xc3\xa9 wing added");
  ASSERT_TRUE(Form().EditDone(J::IDC_COMMENTS));
  EXPECT_EQ(env.Text("SELECT Description FROM JobVersions WHERE JobID = 1 AND VersionNo = 1"),
            "Caf\xc3\xa9 wing added");
}

TEST_F(VwJobDetailsTest, ClassAInputsCannotChangeWhileAnInputAdderExists) {
  env.Exec("INSERT INTO CktAdders (JobID, VersionNo, LoopNo, AdderNo, AdderType) VALUES (1, 1, 2, 3, 1)");
  Form().SetCheck(J::IDC_CLASSAIPTS, true);
  Form().SetCheck(J::IDC_FIREDRILL, false);
  EXPECT_FALSE(Form().EditDone(J::IDC_CLASSAIPTS));
  ASSERT_FALSE(env.prompt.GetShown().empty());
  EXPECT_EQ(env.prompt.GetShown().back().stringId, 1324);
  EXPECT_NE(env.prompt.GetShown().back().text.find("Loop 2, Adder 3"), std::string::npos);
  EXPECT_FALSE(Form().GetCheck(J::IDC_CLASSAIPTS));
  EXPECT_EQ(Option("ClassAIpts"), 0);
  EXPECT_EQ(Option("FireDrill"), 1);  // nothing of the refused change stays
  // Without the input adder the change goes through.
  env.Exec("DELETE FROM CktAdders WHERE AdderType = 1");
  Form().SetCheck(J::IDC_CLASSAIPTS, true);
  ASSERT_TRUE(Form().EditDone(J::IDC_CLASSAIPTS));
  EXPECT_EQ(Option("ClassAIpts"), 1);
}

TEST_F(VwJobDetailsTest, ClosingChecksCommentsAndTimes) {
  EXPECT_TRUE(Form().CanClose());
  Form().SetControlText(J::IDC_WEEKEND_ENDHH, "25");
  EXPECT_FALSE(Form().CanClose());
  EXPECT_TRUE(env.prompt.WasShown(1328));
}

TEST_F(VwJobDetailsTest, ClosingRefusesANumberTypedOutOfItsRangeButNotAStoredOne) {
  struct Case {
    int control;
    const char* text;
    bool closes;
  };
  const Case cases[] = {
      {J::IDC_INHIBIT, "181", false}, {J::IDC_POWERFAIL, "19", false}, {J::IDC_PROVING, "4", false},
      {J::IDC_PROVING, "", false},    {J::IDC_INHIBIT, "x", false},    {J::IDC_PROVING, "90", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Reload();
    env.prompt.Clear();
    Form().SetControlText(c.control, c.text);
    EXPECT_EQ(Form().CanClose(), c.closes);
    EXPECT_EQ(env.prompt.GetShown().empty(), c.closes);
  }
  // A value out of range that the database holds is marked, not a reason to
  // keep the job open.
  env.Exec("UPDATE Options SET ProvingCktTm = 0 WHERE JobID = 1 AND VersionNo = 1");
  Reload();
  env.prompt.Clear();
  EXPECT_TRUE(Form().CanClose());
  EXPECT_TRUE(env.prompt.GetShown().empty());
}

TEST_F(VwJobDetailsTest, SuspendedEditsStoreNothing) {
  Form().SetEditsSuspended(true);
  Form().SetCheck(J::IDC_FIREDRILL, false);
  EXPECT_TRUE(Form().EditDone(J::IDC_FIREDRILL));
  EXPECT_EQ(Option("FireDrill"), 1);
  EXPECT_TRUE(env.doc.updates.empty());
}

// A load that meets an error (another program holds the database for
// reading too) says so, and the form takes no input: what its fields show is
// not the version's, and a store would write it over the version. The next
// load shows the version and gives the fields back, those its rules lock
// (the coding options without a coded system) still locked.
TEST_F(VwJobDetailsTest, AFailedLoadLeavesNoFieldToEditUntilTheNextLoad) {
  const struct {
    const char* name;
    int id;
  } inputs[] = {
      {"comments", J::IDC_COMMENTS}, {"fire drill", J::IDC_FIREDRILL}, {"class A inputs", J::IDC_CLASSAIPTS},
      {"evacuation", J::IDC_EVAC},   {"inhibit", J::IDC_INHIBIT},     {"inhibit spin", J::IDC_INHIBIT_SPIN},
      {"agency", J::IDC_AGENCY},     {"after hours", J::IDC_AUTOAFTHRS},
  };
  const std::string description = env.Text("SELECT Description FROM JobVersions WHERE JobID = 1 AND VersionNo = 1");
  ASSERT_FALSE(Form().GetCheck(J::IDC_CODEDSYSTEM)) << "the sample version is no coded system";
  ASSERT_FALSE(Form().IsControlEnabled(J::IDC_LONGCODE));
  {
    CZQSqliteDb other(env.fx.Path());
    other.Exec("BEGIN EXCLUSIVE");
    Reload();
    other.Exec("ROLLBACK");
  }
  EXPECT_FALSE(env.prompt.GetShown().empty());
  for (const auto& input : inputs) EXPECT_FALSE(Form().IsControlEnabled(input.id)) << input.name;

  env.prompt.Clear();
  Reload();
  EXPECT_TRUE(env.prompt.GetShown().empty());
  for (const auto& input : inputs) EXPECT_TRUE(Form().IsControlEnabled(input.id)) << input.name;
  EXPECT_FALSE(Form().IsControlEnabled(J::IDC_LONGCODE));
  EXPECT_EQ(Form().GetControlText(J::IDC_COMMENTS), description);
  EXPECT_TRUE(Form().GetCheck(J::IDC_FIREDRILL));
}

TEST_F(VwJobDetailsTest, TheFormIsEnabledOnlyOnAnEditableVersion) {
  ExpectEnabledOnlyOnAnEditableVersion(1);
}

TEST_F(VwJobDetailsTest, HolidaysArePrintedNewestFirstAndAtMost37) {
  std::string rows;
  for (int n = 0; n < 40; ++n) {
    const int day = n % 28 + 1, month = n / 28 + 1;
    rows += (rows.empty() ? "" : ", ") + ZQFormat("(1, 1, %d, 3, -1, -1, %d, %d, 2026, -1, -1, -1, %d, %d, 2026, -1)",
                                                  3 + n, day, month, day, month);
  }
  env.Exec("INSERT INTO Intervals (JobID, VersionNo, IntervalNo, Type, StartMin, StartHr, StartDay, StartMon, StartYr, "
           "StartDow, EndMin, EndHr, EndDay, EndMon, EndYr, EndDow) VALUES " + rows);
  env.Exec("UPDATE Intervals SET EndDay = 2 WHERE JobID = 1 AND IntervalNo = 42");
  Reload();
  // The sample's own holiday is the oldest of the 41.
  EXPECT_EQ(Form().GetHolidays().size(), 41u);
  EXPECT_EQ(Form().GetPrintLine(35).value, "2026-02-12 - 2026-02-02");
  EXPECT_EQ(Form().GetPrintLine(36).value, "2026-02-11");
  EXPECT_EQ(Form().GetPrintLine(71).value, "2026-01-04");
  EXPECT_EQ(Form().GetPrintLine(36).name, -1);
}

TEST_F(VwJobDetailsTest, TheHolidayEditorHookRefillsTheList) {
  int runs = 0;
  CZQVwJobDetailsBase::SetHolidaysDialog([&](CZQVwJobDetailsBase&, int16_t job, int16_t version) {
    ++runs;
    EXPECT_EQ(job, 1);
    EXPECT_EQ(version, 1);
    env.Exec("INSERT INTO Intervals (JobID, VersionNo, IntervalNo, Type, StartDay, StartMon, StartYr, EndDay, EndMon, "
             "EndYr) VALUES (1, 1, 3, 3, 25, 12, -1, 25, 12, -1)");
  });
  Form().OnModifyHolidays();
  CZQVwJobDetailsBase::SetHolidaysDialog(nullptr);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Form().GetPrintLine(35).value, "xxxx-12-25");
}

TEST_F(VwJobDetailsTest, AStoredNumberOutOfRangeIsNamedAndKeptWhileOtherFieldsAreStored) {
  struct Case {
    const char* column;
    int stored;
    int control;
    const char* name;
  };
  const Case cases[] = {
      {"SigSilInhibTm", -1, J::IDC_INHIBIT, "Signal Silence Inhibit (Secs)"},
      {"ProvingCktTm", 0, J::IDC_PROVING, "Proving Circuit Delay (Secs)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    env.Exec(ZQFormat("UPDATE Options SET %s = %d WHERE JobID = 1 AND VersionNo = 1", c.column, c.stored));
    Reload();
    ASSERT_EQ(Form().GetControlFlags().size(), 1u);
    EXPECT_EQ(Form().GetControlFlag(c.control).rfind(std::string(c.name) + ":", 0), 0u)
        << Form().GetControlFlag(c.control);
    Form().SetCheck(J::IDC_CLASSATEL, true);
    ASSERT_TRUE(Form().EditDone(J::IDC_CLASSATEL));
    EXPECT_EQ(Option("ClassATel"), 1);
    EXPECT_EQ(Option(c.column), c.stored);
    EXPECT_TRUE(env.Shown().empty());
    env.Exec("UPDATE Options SET ClassATel = 0, SigSilInhibTm = 60, ProvingCktTm = 30 WHERE JobID = 1");
  }
}
