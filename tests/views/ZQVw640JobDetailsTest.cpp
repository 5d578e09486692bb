/*
 * Checks the 640 job-details form against a sample database: the controls it enables, the choices
 * its lists offer, the lines it prints and the columns it writes. The usual path is to change rows
 * with env.Exec, call Reload so that the form reads them, set a control, call EditDone for it and
 * read the columns back. Setting a control stores nothing by itself; EditDone validates and
 * stores, and it can write other changed fields along with the one it names. The tests read
 * results from the Options row, the CPU row and the Intervals rows, and messages from env.prompt.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/ZQStrings.h"
#include "platform/dao/DaoRecordset.h"
#include "jobmodel/ZQNodeParts.h"
#include "platform/ui/ZQMenuModel.h"
#include "tests/views/ZQFormTestEnv.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVw640JobDetails.h"

namespace {

using P = CZQVw640JobDetails;

std::vector<SZQListEntry> Entries(const CZQVwSettingsForm& form, int id) { return form.GetListEntries(id); }

// Every column of the [Options] row of a job version, as text.
std::map<std::string, std::string> OptionsRow(CZQDatabase& db, int job, int version) {
  // Keyed by column name, so two rows can be compared as a whole. If no row matches, the map stays
  // empty and a later at() throws.
  std::map<std::string, std::string> row;
  CDaoRecordset set(&db);
  set.Open(AFX_DAO_USE_DEFAULT_TYPE,
           ZQFormat("SELECT * FROM Options WHERE JobID = %d AND VersionNo = %d", job, version));
  if (!set.IsEOF())
    for (int i = 0; i < set.GetFieldCount(); ++i) row[set.GetFieldName(i)] = set.GetFieldValue(i).AsText();
  return row;
}

}  // namespace

class Vw640JobDetailsTest : public CZQNodeFormTest<CZQNode640JobDetails, P> {
protected:
  // The column name is pasted into the SQL text, so pass a literal column of CPUConfig. The row is
  // fixed to CPU 0 of job 1, version 1.
  long long Cpu(const char* column) {
    return env.Value(std::string("SELECT ") + column + " FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 0");
  }
};

TEST_F(Vw640JobDetailsTest, TheFormNamesItsMenuHelpAndLineCount) {
  EXPECT_EQ(Form().GetHelpID(), 0x2800Cu);
  EXPECT_EQ(Form().GetPrintLineCount(), 56);
  const std::vector<ZQMenuItem> menu = Form().GetContextMenu();
  ASSERT_FALSE(menu.empty());
  EXPECT_EQ(menu.front().id, 57634);
  bool quickUpdate = false;
  // The search looks one level down, in the submenus; an entry with this id at the top level would
  // not count.
  for (const ZQMenuItem& item : menu)
    for (const ZQMenuItem& sub : item.items) quickUpdate = quickUpdate || sub.id == 32882;
  EXPECT_TRUE(quickUpdate);
}

TEST_F(Vw640JobDetailsTest, CodeListsTakeImplicitCodesAndChooseOnlyAnEqualCode) {
  // The last argument is the code to choose, not a position: 6 selects Wheelock, which stands at
  // index 4 because no entry has code 5.
  Form().FillCodeList(P::IDC_STROBES, 427, 6);
  EXPECT_EQ(Entries(Form(), P::IDC_STROBES),
            (std::vector<SZQListEntry>{{"Normal", 1}, {"Gentex", 2}, {"System Sensor", 3}, {"KRD", 4}, {"Wheelock", 6}}));
  EXPECT_EQ(Form().GetControlText(P::IDC_STROBES), "Wheelock");
  // "English|French": entries without codes count from 0.
  Form().FillCodeList(P::IDC_LANGUAGE, 500, 1);
  EXPECT_EQ(ZQListCodes(Form(), P::IDC_LANGUAGE), (std::vector<int>{0, 1}));
  EXPECT_EQ(Form().GetControlText(P::IDC_LANGUAGE), "French");
  // Code 1 would be a valid position in this list of three, but the codes are 255, 0 and 3. The
  // selection must therefore stay empty instead of falling on the second entry.
  Form().FillCodeList(P::IDC_PORTPROTOCOL, 475, 1);
  EXPECT_EQ(ZQListCodes(Form(), P::IDC_PORTPROTOCOL), (std::vector<int>{255, 0, 3}));
  EXPECT_EQ(Form().GetSelectedIndex(P::IDC_PORTPROTOCOL), -1);
}

TEST_F(Vw640JobDetailsTest, PrintLinesOfTheSampleJob) {
  // A case gives the line index, two string ids, of which the second is the line's name, and the
  // value; -1 stands for no id. Several values are worked out from stored units, so 300 seconds of
  // auto resound print as 5.
  const SZQPrintLineCase cases[] = {
      {0, 3001, 3001, "Job 1:  \"Harbour View Tower\""},
      {2, -1, 3071, "Commissioned configuration"},
      {5, 3075, 3157, "English"},
      {6, 3005, 3009, "Yes"},  // manual signal silence
      {8, -1, 433, "Yes"},     // waterflow retard
      {13, -1, 437, "Normal"},
      {14, -1, 438, ""},  // the stored rate 2 is no evacuation code
      {15, -1, 3151, "No"},
      {16, -1, 3152, "N/A"},  // the second-stage relay needs two stage
      {20, -1, 3153, "ULI"},
      {21, -1, 3155, "No"},
      {25, 3016, 439, "1 min"},
      {26, -1, 440, "10 min"},
      {27, -1, 564, "10"},
      {28, -1, 441, "N/A"},
      {29, -1, 442, "None"},
      {30, -1, 565, "5"},
      {31, 3072, 3123, "Yes"},
      {32, -1, 3124, "0"},
      {33, -1, 3020, "Yes"},
      {34, -1, 3030, "07:00"},
      {35, -1, 3031, "18:00"},  // the night's start, held in the day start's row
      {36, -1, 3033, "Monday 07:00"},
      {37, -1, 3034, "Friday 18:00"},
      {38, 3035, 3037, "No"},  // no holiday-trouble date
      {40, -1, 3036, "2025-12-25 - 2025-12-26"},
      {55, -1, -1, ""},
  };
  ExpectPrintLines(cases);
}

TEST_F(Vw640JobDetailsTest, ListsWithoutAChoiceKeepTheirStoredValues) {
  // Port protocol 1 and evacuation rate 2 are in no list: nothing is chosen.
  env.Exec("UPDATE Options SET PortProtocol = 1 WHERE JobID = 1 AND VersionNo = 1");
  // The row was changed before the first call of Form() in this test, so no Reload comes in
  // between.
  EXPECT_EQ(Form().GetSelectedIndex(P::IDC_PORTPROTOCOL), -1);
  EXPECT_EQ(Form().GetSelectedIndex(P::IDC_EVACCODE), -1);
  // Fire drill is an unrelated field. Its store must not write an empty selection back, so the
  // protocol stays 1 and the rate stays 2.
  Form().SetCheck(P::IDC_FIREDRILL, false);
  ASSERT_TRUE(Form().EditDone(P::IDC_FIREDRILL));
  EXPECT_EQ(Option("FireDrill"), 0);
  EXPECT_EQ(Option("PortProtocol"), 1);
  EXPECT_EQ(Option("GARate"), 2);
  EXPECT_EQ(Option("StrobeType"), 1);
  EXPECT_EQ(Option("PortBaudRate"), 9600);
  EXPECT_EQ(Option("AutoSigSilTm"), 600);
}

// A stored new-alarm time no entry has shows the first entry; a store of
// another field keeps the stored time, a time the user chooses is stored.
TEST_F(Vw640JobDetailsTest, AStoredNewAlarmOutsideTheListShowsTheFirstEntryAndIsKeptUntilChosen) {
  // The first entry, 10, is only displayed for the stored 25. The test needs the two to differ, so
  // that a store of the displayed value would be noticed.
  env.Exec("UPDATE Options SET SubsAlarmTm = 25 WHERE JobID = 1");
  Reload();
  EXPECT_EQ(Form().GetControlText(P::IDC_NEWALARM), "10");
  Form().SelectCode(P::IDC_STROBES, 6);
  ASSERT_TRUE(Form().EditDone(P::IDC_STROBES));
  EXPECT_EQ(Option("SubsAlarmTm"), 25);
  EXPECT_EQ(Option("StrobeType"), 6);
  // Leaving the list without choosing is no change: 25 must survive although the control reads 10.
  ASSERT_TRUE(Form().EditDone(P::IDC_NEWALARM));
  EXPECT_EQ(Option("SubsAlarmTm"), 25);
  Form().SelectCode(P::IDC_NEWALARM, 30);
  ASSERT_TRUE(Form().EditDone(P::IDC_NEWALARM));
  EXPECT_EQ(Option("SubsAlarmTm"), 30);
}

// The list is rebuilt from the other timers on each load. The code -1 stands for Disabled and is
// offered in all four cases, so there is an entry to fall back on when the stored time is no
// longer offered.
TEST_F(Vw640JobDetailsTest, AutoSignalSilenceOffersOnlyTimesBeyondGeneralAlarmAndInhibit) {
  struct Case {
    int twoStage, autoGA, inhibit, autoSigSil;
    std::vector<int> codes;
    std::string shown;
  };
  // With two stage on and General Alarm at 600, both 300 and 600 drop out, so a time equal to the
  // General Alarm time is not enough. A stored 300 then shows Disabled, while a stored 1200 is
  // still offered and shows 20 min. In the third case two stage is off, the 600 is ignored, and
  // 300 stays because it lies beyond the inhibit time of 30.
  const Case cases[] = {
      {1, 600, 30, 300, {-1, 900, 1200, 1800}, "Disabled"},
      {1, 600, 30, 1200, {-1, 900, 1200, 1800}, "20 min"},
      // Without two stage General Alarm is disabled and does not count.
      {0, 600, 30, 300, {-1, 300, 600, 900, 1200, 1800}, "5 min"},
      {0, -1, 0, 600, {-1, 300, 600, 900, 1200, 1800}, "10 min"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.autoSigSil);
    env.Exec(ZQFormat("UPDATE Options SET TwoStage = %d, AutoGATm = %d, SigSilInhibTm = %d, AutoSigSilTm = %d "
                      "WHERE JobID = 1",
                      c.twoStage, c.autoGA, c.inhibit, c.autoSigSil));
    // The row was changed behind the form's back, so the form must read it again before its list
    // can be checked.
    Reload();
    EXPECT_EQ(ZQListCodes(Form(), P::IDC_AUTOSIGSIL), c.codes);
    EXPECT_EQ(Form().GetControlText(P::IDC_AUTOSIGSIL), c.shown);
  }
}

TEST_F(Vw640JobDetailsTest, PositiveAlarmSequenceAndTwoStageExcludeEachOther) {
  // Positive Alarm Sequence checked: Two Stage is disabled and cleared.
  Form().SetCheck(P::IDC_PAS, true);
  ASSERT_TRUE(Form().EditDone(P::IDC_PAS));
  Reload();
  EXPECT_FALSE(Form().IsControlEnabled(P::IDC_TWOSTAGE));
  EXPECT_FALSE(Form().GetCheck(P::IDC_TWOSTAGE));
  EXPECT_TRUE(Form().IsControlEnabled(P::IDC_PAS));
  // General Alarm depends on Two Stage, so clearing that option disables it as well.
  EXPECT_FALSE(Form().IsControlEnabled(P::IDC_GENERALALARM));
  EXPECT_EQ(Option("PosAlmSeqGlobalFlag"), 1);

  // Cleared again, then Two Stage checked: PAS is disabled and cleared.
  Form().SetCheck(P::IDC_PAS, false);
  // This store has to come first: while Positive Alarm Sequence is set, the Two Stage box is
  // disabled and could not be ticked by a user.
  ASSERT_TRUE(Form().EditDone(P::IDC_PAS));
  Reload();
  EXPECT_TRUE(Form().IsControlEnabled(P::IDC_TWOSTAGE));
  Form().SetCheck(P::IDC_TWOSTAGE, true);
  ASSERT_TRUE(Form().EditDone(P::IDC_TWOSTAGE));
  Reload();
  EXPECT_FALSE(Form().IsControlEnabled(P::IDC_PAS));
  EXPECT_FALSE(Form().GetCheck(P::IDC_PAS));
  EXPECT_TRUE(Form().IsControlEnabled(P::IDC_GENERALALARM));
  EXPECT_TRUE(Form().IsControlEnabled(P::IDC_GARELAY));
  EXPECT_EQ(Option("TwoStage"), 1);
  // Both columns are checked because the two options must not end up stored as 1 together.
  EXPECT_EQ(Option("PosAlmSeqGlobalFlag"), 0);
}

TEST_F(Vw640JobDetailsTest, ThePortProtocolSetsThePrinterFlagOfTheCPU) {
  struct Case {
    int protocol;
    int printer;
  };
  // The order matters. The sample holds protocol 0, and a protocol left unchanged does not touch
  // the flag, so 0 is tried last, when it is a real change from 3. It also leaves 0 stored, which
  // the next loop expects.
  for (const Case& c : {Case{255, 0}, Case{3, 1}, Case{0, 1}}) {
    SCOPED_TRACE(c.protocol);
    Reload();
    ASSERT_TRUE(Form().SelectCode(P::IDC_PORTPROTOCOL, c.protocol));
    ASSERT_TRUE(Form().EditDone(P::IDC_PORTPROTOCOL));
    EXPECT_EQ(Option("PortProtocol"), c.protocol);
    EXPECT_EQ(Cpu("Printer"), c.printer);
  }
  // The protocol left as stored (a printer) keeps the flag as it is, set or
  // not: the sample jobs hold a printer protocol without the flag.
  for (int printer : {0, 1}) {
    SCOPED_TRACE(printer);
    env.Exec(ZQFormat("UPDATE CPUConfig SET Printer = %d WHERE JobID = 1 AND CPUNo = 0", printer));
    Reload();
    // EditDone runs with the selection untouched. With protocol 0 a recomputed flag would be 1, so
    // the pass that starts from 0 proves that nothing is recomputed.
    ASSERT_TRUE(Form().EditDone(P::IDC_PORTPROTOCOL));
    EXPECT_EQ(Option("PortProtocol"), 0);
    EXPECT_EQ(Cpu("Printer"), printer);
  }
  // Another field leaves the printer flag alone.
  env.Exec("UPDATE CPUConfig SET Printer = 1 WHERE JobID = 1 AND CPUNo = 0");
  // The flag was set to 1 directly in the row, so a store that cleared it would show below.
  Form().SelectCode(P::IDC_PORTBAUD, 2400);
  ASSERT_TRUE(Form().EditDone(P::IDC_PORTBAUD));
  EXPECT_EQ(Option("PortBaudRate"), 2400);
  EXPECT_EQ(Cpu("Printer"), 1);
}

TEST_F(Vw640JobDetailsTest, TheLanguageIsStoredInTheCPURowByPosition) {
  // The language is kept with the CPU, not in Options. The list has no codes of its own, so
  // position 1 is French and position 0 English, and the position is the stored number.
  env.Exec("UPDATE CPUConfig SET Language = 1 WHERE JobID = 1 AND CPUNo = 0");
  Reload();
  EXPECT_EQ(Form().GetControlText(P::IDC_LANGUAGE), "French");
  Form().SelectIndex(P::IDC_LANGUAGE, 0);
  ASSERT_TRUE(Form().EditDone(P::IDC_LANGUAGE));
  EXPECT_EQ(Cpu("Language"), 0);
}

TEST_F(Vw640JobDetailsTest, NumbersAreCheckedAndStoredInTheirUnits) {
  // Minutes below 5 are refused; the form shows minutes while the column holds seconds.
  Form().SetControlText(P::IDC_RESOUND, "4");
  EXPECT_FALSE(Form().EditDone(P::IDC_RESOUND));
  // The bad 4 is replaced before the clock is tried, so the next refusal can only come from the
  // clock. No EditDone for this field follows: the store made for the clock writes it too, as 12 *
  // 60 = 720 seconds.
  Form().SetControlText(P::IDC_RESOUND, "12");
  Form().SetControlText(P::IDC_CLOCK, "-16");
  EXPECT_FALSE(Form().EditDone(P::IDC_CLOCK));
  Form().SetControlText(P::IDC_CLOCK, "-15");
  ASSERT_TRUE(Form().EditDone(P::IDC_CLOCK));
  EXPECT_EQ(Option("AutoSuiteResoundTm"), 720);
  EXPECT_EQ(Option("ClockAdjust"), -15);
  Reload();
  EXPECT_EQ(Form().GetPrintLine(30).value, "12");
  EXPECT_EQ(Form().GetPrintLine(32).value, "-15");
}

TEST_F(Vw640JobDetailsTest, ClosingRefusesAnAutoResoundTypedOutOfItsRangeOnlyWhileEnabled) {
  // The text is typed without EditDone, so CanClose has to run the range check itself.
  Form().SetControlText(P::IDC_RESOUND, "4");
  EXPECT_FALSE(Form().CanClose());
  ASSERT_FALSE(env.prompt.GetShown().empty());
  env.prompt.Clear();
  // The control still holds the bad 4. Disabling it takes it out of the check, since a user could
  // not correct it, and the form closes without a message.
  Form().EnableControl(P::IDC_RESOUND, false);
  EXPECT_TRUE(Form().CanClose());
  EXPECT_TRUE(env.prompt.GetShown().empty());
}

TEST_F(Vw640JobDetailsTest, ProductRulesDisableWaterflowAndTwoStage) {
  struct Case {
    int product;
    bool waterflow, twoStage;
  };
  // The two rules are separate: products 4 and 6 both lose waterflow, but only 6 of these three
  // also loses two stage.
  for (const Case& c : {Case{5, true, true}, Case{4, false, true}, Case{6, false, false}}) {
    SCOPED_TRACE(c.product);
    env.Exec("UPDATE Jobs SET ProductType = " + std::to_string(c.product) + " WHERE JobID = 1");
    Reload();
    EXPECT_EQ(Form().IsControlEnabled(P::IDC_WATERFLOW), c.waterflow);
    EXPECT_EQ(Form().IsControlEnabled(P::IDC_TWOSTAGE), c.twoStage);
  }
}

TEST_F(Vw640JobDetailsTest, TheScratchJobLocksItsJobFields) {
  // Job 0, version 0 is the scratch job. It is opened before the first Form() call, so the form is
  // locked from its first load.
  env.doc.Open(0, 0);
  const int locked[] = {P::IDC_COMMENTS, P::IDC_CLOCK,      P::IDC_STROBES,        P::IDC_EVACCODE,
                        P::IDC_AGENCY,   P::IDC_INHIBIT,    P::IDC_AUTOSIGSIL,     P::IDC_GENERALALARM,
                        P::IDC_POWERFAIL, P::IDC_NEWALARM,  P::IDC_RESOUND,        P::IDC_PORTPROTOCOL,
                        P::IDC_PORTBAUD, P::IDC_LANGUAGE,   P::IDC_DAY_STARTHH,    P::IDC_WEEKEND_ENDDAY,
                        P::IDC_MODIFY,   P::IDC_TROUBLE_DATE};
  for (int id : locked) EXPECT_FALSE(Form().IsControlEnabled(id)) << id;
  // The lock does not cover the whole form: these check boxes stay usable on the scratch job.
  for (int id : std::vector<int>{P::IDC_FIREDRILL, P::IDC_MANSIGSIL, P::IDC_AUTOAFTHRS, P::IDC_DAYLIGHT})
    EXPECT_TRUE(Form().IsControlEnabled(id)) << id;
  {
    // With job 0 open, the compared version of the differences mode is
    // loaded by the same form: its fields are its own, not the scratch job's.
    SCOPED_TRACE("compared version");
    // The document still has job 0 open here. The lock must follow the version being loaded, not
    // the open one, or the compared side would lose its fields and its printed values.
    Form().LoadData({1, 1});
    for (int id : locked) {
      if (id == P::IDC_TROUBLE_DATE || id == P::IDC_GENERALALARM) continue;
      EXPECT_TRUE(Form().IsControlEnabled(id)) << id;
    }
    EXPECT_EQ(Form().GetPrintLine(2).value, "Commissioned configuration");
    EXPECT_EQ(Form().GetPrintLine(5).value, "English");
    EXPECT_EQ(Form().GetPrintLine(34).value, "07:00");
  }
  // The open job's other nodes are not locked.
  env.doc.Open(1, 1);
  // The document has moved to job 1, and the form has to load again before its lock can change.
  Reload();
  for (int id : locked) {
    // The picker follows its check box, General Alarm the two-stage option.
    if (id == P::IDC_TROUBLE_DATE || id == P::IDC_GENERALALARM) continue;
    EXPECT_TRUE(Form().IsControlEnabled(id)) << id;
  }
}

TEST_F(Vw640JobDetailsTest, TheScheduleIsStoredAsOnTheOtherFormButNotByAutoAfterHours) {
  Form().SetControlText(P::IDC_DAY_STARTHH, "05");
  ASSERT_TRUE(Form().EditDone(P::IDC_DAY_STARTHH));
  // The start of the day is stored as an end: the row of Type 1 keeps it in EndHr, so typing 05
  // gives 5 there.
  EXPECT_EQ(env.Value("SELECT EndHr FROM Intervals WHERE JobID = 1 AND VersionNo = 1 AND Type = 1"), 5);
  // Clearing Enable Auto After Hours leaves the trouble date as it was: none.
  Form().SetCheck(P::IDC_AUTOAFTHRS, false);
  ASSERT_TRUE(Form().EditDone(P::IDC_AUTOAFTHRS));
  EXPECT_EQ(Option("AutoAftHrs"), 0);
  // The trouble date has a row of its own, Type 0. A count of 0 shows that the store did not
  // create one.
  EXPECT_EQ(env.Value("SELECT COUNT(*) FROM Intervals WHERE JobID = 1 AND VersionNo = 1 AND Type = 0"), 0);
  Reload();
  EXPECT_FALSE(Form().IsControlEnabled(P::IDC_DAY_STARTHH));
  EXPECT_EQ(Form().GetPrintLine(34).value, "N/A");
  // The hidden trouble date still stores while After Hours is on.
  Form().SetCheck(P::IDC_AUTOAFTHRS, true);
  Form().SetCheck(P::IDC_TROUBLE, true);
  Form().SetControlText(P::IDC_TROUBLE_DATE, "2028-07-04");
  // One EditDone stores the two boxes and the date set above. The row keeps year, month and day as
  // separate numbers, which is why the text read back has no leading zeros.
  ASSERT_TRUE(Form().EditDone(P::IDC_TROUBLE));
  EXPECT_EQ(env.Text("SELECT StartYr || '-' || StartMon || '-' || StartDay FROM Intervals WHERE JobID = 1 AND "
                     "VersionNo = 1 AND Type = 0"),
            "2028-7-4");
  Form().SetCheck(P::IDC_AUTOAFTHRS, false);
  ASSERT_TRUE(Form().EditDone(P::IDC_AUTOAFTHRS));
  // A day-start hour of 24 is refused.
  Form().SetCheck(P::IDC_AUTOAFTHRS, true);
  Form().SetControlText(P::IDC_DAY_STARTHH, "24");
  EXPECT_FALSE(Form().EditDone(P::IDC_DAY_STARTHH));
  EXPECT_TRUE(env.prompt.WasShown(1330));
  // After Hours was ticked just before the bad hour was typed. A refusal stores nothing at all, so
  // the column must still hold the earlier 0.
  EXPECT_EQ(Option("AutoAftHrs"), 0);
}

TEST_F(Vw640JobDetailsTest, AtMostSixteenHolidaysArePrinted) {
  std::string rows;
  // Builds twenty one-day holidays, 1 to 20 June 2026, as rows of Type 3 with interval numbers 3
  // to 22, so that there are more than the form has lines for.
  for (int n = 0; n < 20; ++n)
    rows += (rows.empty() ? "" : ", ") +
            ZQFormat("(1, 1, %d, 3, %d, 6, 2026, %d, 6, 2026)", 3 + n, n + 1, n + 1);
  env.Exec("INSERT INTO Intervals (JobID, VersionNo, IntervalNo, Type, StartDay, StartMon, StartYr, EndDay, EndMon, "
           "EndYr) VALUES " + rows);
  Reload();
  EXPECT_EQ(Form().GetPrintLine(40).value, "2026-06-20");
  EXPECT_EQ(Form().GetPrintLine(40).name, 3036);
  EXPECT_EQ(Form().GetPrintLine(55).value, "2026-06-05");
  // The name stands on the first holiday line alone; the lines after it continue the list.
  EXPECT_EQ(Form().GetPrintLine(55).name, -1);
}

TEST_F(Vw640JobDetailsTest, EmptyCommentsAreRefused) {
  // The comment text is the version's Description in JobVersions, not a column of Options.
  Form().SetControlText(P::IDC_COMMENTS, "");
  EXPECT_FALSE(Form().EditDone(P::IDC_COMMENTS));
  EXPECT_TRUE(env.prompt.WasShown(1349));
  Form().SetControlText(P::IDC_COMMENTS, "Second phase");
  ASSERT_TRUE(Form().EditDone(P::IDC_COMMENTS));
  EXPECT_EQ(env.Text("SELECT Description FROM JobVersions WHERE JobID = 1 AND VersionNo = 1"), "Second phase");
}

TEST_F(Vw640JobDetailsTest, TickingABoxStoresThatBoxInTheOpenVersionAndNothingElse) {
  // An auto resound of part minutes (as a panel may hold it) shows as whole
  // minutes; a click elsewhere keeps the stored seconds.
  env.Exec("UPDATE Options SET AutoSuiteResoundTm = 330 WHERE JobID = 1 AND VersionNo = 1");
  // Taken after the update above and before the click, so that the differences found later come
  // from the store alone. The row of job 2 would reveal a store that reached too many rows.
  const auto before = OptionsRow(env.db, 1, 1);
  const auto otherJob = OptionsRow(env.db, 2, 1);
  ASSERT_EQ(before.at("MonAlert"), "0");
  EXPECT_TRUE(Form().GetControlFlags().empty());
  Form().SetCheck(P::IDC_MONALERT, true);
  ASSERT_TRUE(Form().EditDone(P::IDC_MONALERT));
  EXPECT_TRUE(env.Shown().empty());
  auto expected = before;
  expected["MonAlert"] = "1";
  // Without two-stage operation the form shows the second-stage relay
  // cleared, and stores it so.
  expected["GARelay"] = "0";
  // Comparing the whole row, not just the ticked column, also catches a column that was written by
  // accident.
  EXPECT_EQ(OptionsRow(env.db, 1, 1), expected);
  EXPECT_EQ(OptionsRow(env.db, 2, 1), otherJob);
  Reload();
  EXPECT_TRUE(Form().GetCheck(P::IDC_MONALERT));
}

TEST_F(Vw640JobDetailsTest, AStoredNumberOutOfRangeIsNamedAndKeptWhileOtherFieldsAreStored) {
  // The typed texts are in the unit the form shows and storedGood in the unit of the column: 7
  // minutes typed become 420 seconds stored.
  struct Case {
    const char* column;
    int stored;
    int control;
    const char* name;
    const char* typedBad;
    const char* typedGood;
    int storedGood;
  };
  // 0 is below the resound range, 780 seconds are 13 minutes and so above its limit of 12, and 16
  // is beyond the clock's range.
  const Case cases[] = {
      {"AutoSuiteResoundTm", 0, P::IDC_RESOUND, "Auto Resound (Mins)", "4", "7", 420},
      {"AutoSuiteResoundTm", 780, P::IDC_RESOUND, "Auto Resound (Mins)", "14", "12", 720},
      {"ClockAdjust", 16, P::IDC_CLOCK, "Clock Daily Compensation (sec)", "-16", "-15", -15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    env.Exec(ZQFormat("UPDATE Options SET %s = %d WHERE JobID = 1 AND VersionNo = 1", c.column, c.stored));
    env.prompt.Clear();
    Reload();
    ASSERT_EQ(Form().GetControlFlags().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // mark begins with the field's name and a colon.
    EXPECT_EQ(Form().GetControlFlag(c.control).rfind(std::string(c.name) + ":", 0), 0u)
        << Form().GetControlFlag(c.control);

    // A click on a box is stored; the bad field keeps its value and its mark.
    const bool drill = Option("FireDrill") != 0;
    Form().SetCheck(P::IDC_FIREDRILL, !drill);
    ASSERT_TRUE(Form().EditDone(P::IDC_FIREDRILL));
    EXPECT_EQ(Option("FireDrill"), drill ? 0 : 1);
    EXPECT_EQ(Option(c.column), c.stored);
    Reload();
    EXPECT_NE(Form().GetControlFlag(c.control), "");
    // Passing through the field without a change refuses nothing either.
    ASSERT_TRUE(Form().EditDone(static_cast<unsigned>(c.control)));
    EXPECT_EQ(Option(c.column), c.stored);
    EXPECT_TRUE(env.Shown().empty());

    // A value typed into it is checked, and a good one clears the mark.
    Form().SetControlText(c.control, c.typedBad);
    EXPECT_FALSE(Form().EditDone(static_cast<unsigned>(c.control)));
    EXPECT_EQ(env.Shown().size(), 1u);
    EXPECT_EQ(Option(c.column), c.stored);
    Form().SetControlText(c.control, c.typedGood);
    ASSERT_TRUE(Form().EditDone(static_cast<unsigned>(c.control)));
    EXPECT_EQ(Option(c.column), c.storedGood);
    Reload();
    EXPECT_TRUE(Form().GetControlFlags().empty());
    // Puts both columns back in range, so the next case starts with one bad value and can expect
    // exactly one mark.
    env.Exec("UPDATE Options SET AutoSuiteResoundTm = 300, ClockAdjust = 0 WHERE JobID = 1 AND VersionNo = 1");
  }
}
