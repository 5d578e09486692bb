/*
 * Drives the dialer settings form off screen against a sample job database and checks what reaches
 * the database, the panel tables, the message prompt and the printed lines. The usual path is to
 * set controls, call EditDone for the control being left, then read the DialerConfig row back with
 * SQL and look at the recorded prompts and document updates. Tests that need a clean start per
 * case build their own environment, node and view instead of the fixture's. A second fixture
 * builds jobs with circuits and compares the CID report file written from them as text. Database
 * changes meant for a form must be made before that form loads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <fstream>
#include <sstream>

#include "core/ZQStrings.h"
#include "jobmodel/ZQNodeParts.h"
#include "structs/ZQDCUAccnt.h"
#include "structs/ZQDCUPanelOper.h"
#include "structs/ZQDCURingDet.h"
#include "structs/ZQDCUTelcoSetting.h"
#include "structs/ZQDCUTimeOper.h"
#include "tests/support/ZQFileBytes.h"
#include "tests/views/ZQFakeViewWindow.h"
#include "tests/views/ZQFormTestEnv.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwDialer.h"
#include "views/ZQVwFormAsList.h"

namespace {

using D = CZQVwDialer;

std::vector<std::string> Values(const CZQVwBaseForm& form) {
  std::vector<std::string> values;
  for (int n = 0; n < form.GetPrintLineCount(); ++n) values.push_back(form.GetPrintLine(n).value);
  return values;
}

// The dialer's panel tables of a job version, in the order a Get Job
// extracts them (the panel operation first: it makes the row).
std::vector<std::unique_ptr<CZQStruct>> DialerTables(int16_t job, int16_t version) {
  // The position in this list is also the position in the result of Built: index 2 is the second
  // account, and the test of the empty account 2 picks its image by that number.
  std::vector<std::unique_ptr<CZQStruct>> list;
  list.emplace_back(new CZQDCUPanelOper(job, version));
  list.emplace_back(new CZQDCUAccnt(job, version, 1));
  list.emplace_back(new CZQDCUAccnt(job, version, 2));
  list.emplace_back(new CZQDCURingDet(job, version));
  list.emplace_back(new CZQDCUTimeOper(job, version));
  list.emplace_back(new CZQDCUTelcoSetting(job, version));
  return list;
}

// The built images of the tables, one per table.
std::vector<std::vector<uint8_t>> Built(int16_t job, int16_t version) {
  std::vector<std::vector<uint8_t>> images;
  for (auto& table : DialerTables(job, version)) {
    table->BuildData();
    // The image belongs to the table, and the tables die with the temporary list when the loop
    // ends, so the bytes are copied out here. The length is entry count times entry size, widened
    // to size_t before the multiplication.
    const uint8_t* p = table->GetImage();
    images.emplace_back(p, p + static_cast<size_t>(table->GetEntryCount()) * table->GetEntrySize());
  }
  return images;
}

}  // namespace

class VwDialerTest : public CZQNodeFormTest<CZQNodeDialer, CZQVwDialer> {
protected:
  // Reads from job 1, version 1, whatever version is open. The argument is pasted into the SELECT,
  // so an expression such as AccountID1 || '/' || Tone2 works as well as a plain column name.
  std::string Column(const char* column) {
    return env.Text(std::string("SELECT ") + column + " FROM DialerConfig WHERE JobID = 1 AND VersionNo = 1");
  }
};

TEST_F(VwDialerTest, TheNodeTableShowsTheDialerAsAForm) {
  const SZQNodeViewRow* row = ZQFindNodeView(m_node);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->shape, EZQViewShape::Form);
  EXPECT_EQ(std::string(Form().GetClassName()), "CZQVwDialer");
  EXPECT_EQ(Form().GetHelpID(), 0x2800Eu);
}

TEST_F(VwDialerTest, PrintLinesOfTheSampleJobs) {
  struct Case {
    int16_t job;
    std::vector<std::string> values;
  };
  const Case cases[] = {
      // Line 2 dials by its own settings; the test day is unused.
      {1, {"4711", "5550142", "Contact ID", "4711", "5550199", "Contact ID", "Yes", "Yes", "Yes", "Yes", "Account 1",
           "Account 1", "Account 1", "6", "No", "N/A", "02:30 AM", "5", "0", "UDACT", "Yes", "No"}},
      // The cellular test takes line 2; the unknown format 0 shows the first entry.
      {2, {"2207", "5550177", "SIA300", "", "", "Contact ID", "Yes", "Yes", "N/A", "N/A", "Account 1", "Account 1",
           "Account 1", "6", "Yes", "1", "03:00 AM", "5", "2", "UDACT", "Yes", "Yes"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.job);
    env.doc.Open(c.job, 1);
    // The view still shows the job opened before. Dropping it makes the next Form() call load a
    // view for the version just opened.
    m_view.reset();
    EXPECT_EQ(Values(Form()), c.values);
  }
  // The form is still the one of job 2 from the last round. Its first line carries a section id
  // beside its name id; the second carries -1 in place of a section.
  const FormPrintLine first = Form().GetPrintLine(0);
  EXPECT_EQ(first.section, 3092);
  EXPECT_EQ(first.name, 3093);
  EXPECT_EQ(Form().GetPrintLine(1).section, -1);
  EXPECT_EQ(Form().GetPrintLine(16).name, 3108);
}

TEST_F(VwDialerTest, StoredValuesOutsideTheListsShowDefaults) {
  // The row is changed before the first Form() call, so the load itself meets the odd values. Day
  // 0 lies below the range 1 to 28 and is shown as 1. The cellular test is switched on because the
  // day is in use only with it.
  env.Exec("UPDATE DialerConfig SET CellTestDay = 0, CellTest = 1, ReportFormat1 = 3, Mode = 9 WHERE JobID = 1");
  EXPECT_EQ(Form().GetControlText(D::IDC_TESTDAY), "1");
  EXPECT_EQ(Form().GetControlText(D::IDC_FORMAT1), "Contact ID");
  // The selected code follows the entry shown, not the stored 3, so a later store would take 1
  // from this list.
  EXPECT_EQ(Form().GetSelectedCode(D::IDC_FORMAT1), 1);
  EXPECT_EQ(Form().GetControlText(D::IDC_MODE), "UDACT");
}

TEST_F(VwDialerTest, EditDoneStoresOrRefusesByTheControlsRules) {
  struct Case {
    int control;
    std::string text;
    bool stored;
    const char* column;
    std::string expected;  // the column after the edit
    int message;           // the string id shown, 0: none; -1 a field message
  };
  // Many cases sit on either side of a limit: 3 digits against a minimum of 4 for an account, 7
  // against a maximum of 6, 20 digits against 19 for a phone, 10 and 11 retries, 8 and 9 rings,
  // day 28 and 29. A refused case expects the sample's stored value. Spaces around an account are
  // trimmed and the case of its letters is kept; a phone number may be empty or hold a comma, but
  // not a dash.
  const Case cases[] = {
      {D::IDC_ACCOUNT1, "12ab", true, "AccountID1", "12ab", 0},
      {D::IDC_ACCOUNT1, " 1A2B ", true, "AccountID1", "1A2B", 0},
      {D::IDC_ACCOUNT1, "12abcx", false, "AccountID1", "4711", 1352},
      {D::IDC_ACCOUNT1, "123", false, "AccountID1", "4711", 1352},
      {D::IDC_ACCOUNT1, "", false, "AccountID1", "4711", 1352},
      {D::IDC_ACCOUNT2, "ABCDEF", true, "AccountID2", "ABCDEF", 0},
      {D::IDC_ACCOUNT2, "1234567", false, "AccountID2", "4711", -1},
      {D::IDC_PHONE1, "9,555", true, "Telephone1", "9,555", 0},
      {D::IDC_PHONE1, "", true, "Telephone1", "", 0},
      {D::IDC_PHONE1, "555-12", false, "Telephone1", "5550142", 1351},
      {D::IDC_PHONE2, "12345678901234567890", false, "Telephone2", "5550199", -1},
      {D::IDC_RETRIES, "10", true, "Retries", "10", 0},
      {D::IDC_RETRIES, "11", false, "Retries", "5", -1},
      {D::IDC_RETRIES, "x", false, "Retries", "5", -1},
      {D::IDC_RINGS, "8", true, "RingDetCount", "8", 0},
      {D::IDC_RINGS, "9", false, "RingDetCount", "0", -1},
      {D::IDC_TESTDAY, "28", true, "CellTestDay", "28", 0},
      {D::IDC_TESTDAY, "29", false, "CellTestDay", "0", -1},
      {D::IDC_ACLOSS, "20", true, "ACLossDelay", "20", 0},
      {D::IDC_ACLOSS, "40000", false, "ACLossDelay", "6", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.control) + " '" + c.text + "'");
    // The order of the declarations matters: the view is made from the node, and both work on the
    // environment, so they are destroyed in the order view, node, environment.
    CZQFormTestEnv local;  // a fresh database per case
    CZQNodeDialer node(false);
    std::unique_ptr<CZQVwBase> view = ZQMakeVwDialer(node);
    auto& form = static_cast<CZQVwDialer&>(*view);
    form.CreateOffScreen(&node);
    // The sample's ring count is 0, and leaving a count of 0 asks a question of its own. Putting 3
    // there keeps that question away from the cases that count messages. The ring cases skip it,
    // as their own text goes into the field next.
    if (c.control != D::IDC_RINGS) form.SetControlText(D::IDC_RINGS, "3");
    if (c.control == D::IDC_TESTDAY) form.SetCheck(D::IDC_CELLTEST, true);  // the day is edited with the test
    form.SetControlText(c.control, c.text);
    EXPECT_EQ(form.EditDone(static_cast<unsigned>(c.control)), c.stored);
    // The row is read for stored and refused edits alike, so a refusal that still wrote the value
    // would show up here.
    EXPECT_EQ(local.Text(std::string("SELECT ") + c.column + " FROM DialerConfig WHERE JobID = 1"), c.expected);
    if (c.message == 0) {
      EXPECT_TRUE(local.prompt.GetShown().empty());
    } else {
      ASSERT_EQ(local.prompt.GetShown().size(), 1u);
      EXPECT_EQ(local.prompt.GetShown()[0].stringId, c.message);
    }
    if (c.stored) {
      ASSERT_FALSE(local.doc.updates.empty());
      // A store tells the document with the pair 1 and null as its latest update. A refused edit
      // must leave the list of updates empty.
      EXPECT_EQ(local.doc.updates.back(), (std::pair<long, CZQNodeBase*>(1, nullptr)));
    } else {
      EXPECT_TRUE(local.doc.updates.empty());
    }
  }
}

TEST_F(VwDialerTest, AnAccountIDOfTheWrongLengthNamesTheLimits) {
  // Three digits is one below the minimum. The table of edits checks this message by its id alone;
  // here the wording with both limits is checked.
  Form().SetControlText(D::IDC_ACCOUNT1, "123");
  EXPECT_FALSE(Form().EditDone(D::IDC_ACCOUNT1));
  ASSERT_EQ(env.prompt.GetShown().size(), 1u);
  EXPECT_EQ(env.prompt.GetShown()[0].text, "Account ID must be min 4 and max 6 hexadecimal digits.");
}

TEST_F(VwDialerTest, EveryStoreWritesTheWholeRow) {
  // None of these controls is left with an EditDone of its own, so the values wait in the form
  // until the single call below.
  Form().SetControlText(D::IDC_PHONE2, " 777 ");
  Form().SelectCode(D::IDC_TROUBLE, 2);
  Form().SelectCode(D::IDC_FORMAT2, 4);
  Form().SetCheck(D::IDC_TONE1, false);
  Form().SetCheck(D::IDC_PULSE1, true);
  // Stored as two columns on the 24-hour clock: 04:15 PM becomes hour 16 and minute 15.
  Form().SetControlText(D::IDC_AUTOTEST, "04:15 PM");
  Form().SetControlText(D::IDC_RINGS, "4");
  // The user leaves another control: everything shown is stored.
  EXPECT_TRUE(Form().EditDone(D::IDC_ENABLE));
  EXPECT_EQ(Column("Telephone2"), "777");
  // The store also puts the trimmed text back into the field, so the form and the row agree.
  EXPECT_EQ(Form().GetControlText(D::IDC_PHONE2), "777");
  EXPECT_EQ(Column("TrblReport"), "2");
  EXPECT_EQ(Column("ReportFormat2"), "4");
  EXPECT_EQ(Column("Tone1"), "0");
  EXPECT_EQ(Column("AutoTestHour"), "16");
  EXPECT_EQ(Column("AutoTestMin"), "15");
  EXPECT_EQ(Column("RingDetCount"), "4");
}

TEST_F(VwDialerTest, ARingCountOfZeroOffersTheDefault) {
  struct Case {
    const char* typed;
    int answer;
    std::string stored;
  };
  // The count is compared as the number typed.
  for (const Case& c : {Case{"0", ZQ_IDYES, "5"}, Case{"0", ZQ_IDNO, "0"}, Case{"00", ZQ_IDYES, "5"},
                        Case{" 00", ZQ_IDNO, "0"}}) {
    SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(c.answer));
    // Storing 3 first gives every round a count other than zero, so a 0 found afterwards was
    // written by this round and not left by the sample or the round before.
    Form().SetControlText(D::IDC_RINGS, "3");
    ASSERT_TRUE(Form().EditDone(D::IDC_RINGS));
    // Cleared after the preparing store, so the single message expected at the end can come only
    // from the zero count.
    env.prompt.Clear();
    env.prompt.Answer(c.answer);
    Form().SetControlText(D::IDC_RINGS, c.typed);
    // Both answers let the edit through: Yes stores the default 5, No stores the 0 as typed. The
    // return value therefore does not tell them apart, only the column does.
    EXPECT_TRUE(Form().EditDone(D::IDC_RINGS));
    EXPECT_EQ(Column("RingDetCount"), c.stored);
    ASSERT_EQ(env.prompt.GetShown().size(), 1u);
    EXPECT_EQ(env.prompt.GetShown()[0].text, D::kRingQuestion);
  }
}

TEST_F(VwDialerTest, TheCellularTestTakesLineTwo) {
  Form().SetCheck(D::IDC_CELLTEST, true);
  Form().EnableLine2();
  for (int id : {D::IDC_WAIT2, D::IDC_TONE2, D::IDC_PULSE2}) EXPECT_FALSE(Form().IsControlEnabled(id)) << id;
  EXPECT_TRUE(Form().IsControlEnabled(D::IDC_TESTDAY));
  EXPECT_TRUE(Form().GetCheck(D::IDC_TONE2));
  EXPECT_FALSE(Form().GetCheck(D::IDC_WAIT2));
  EXPECT_EQ(Values(Form())[8], "N/A");
  EXPECT_EQ(Values(Form())[9], "N/A");
  // Job 1 stores day 0. With the test on, the day counts and is shown as 1, the lowest day
  // allowed; with the test off again the same line prints N/A.
  EXPECT_EQ(Values(Form())[15], "1");
  // The row is set to the opposite of what the cellular test demands. Tone2 going from 0 to 1 and
  // Wait2 from 1 to 0 below then proves that the store wrote them, which the sample's own values
  // would not show for the tone.
  env.Exec("UPDATE DialerConfig SET Tone2 = 0, Wait2 = 1 WHERE JobID = 1");
  m_view.reset();
  Form().SetCheck(D::IDC_CELLTEST, true);
  Form().EnableLine2();
  EXPECT_TRUE(Form().EditDone(D::IDC_CELLTEST));
  EXPECT_EQ(Column("CellTest"), "1");
  EXPECT_EQ(Column("Tone2"), "1");
  EXPECT_EQ(Column("Wait2"), "0");
  Form().SetCheck(D::IDC_CELLTEST, false);
  Form().EnableLine2();
  EXPECT_EQ(Values(Form())[15], "N/A");
  EXPECT_TRUE(Form().IsControlEnabled(D::IDC_WAIT2));
}

TEST_F(VwDialerTest, TestTimesThePanelClockMayRepeatAskToRevert) {
  struct Case {
    std::string time;
    bool asks;
  };
  // The pairs 01:54 and 01:55 and 02:00 and 02:01 mark both edges of the span that asks; 12:00 AM
  // and 03:00 AM ask as single times. 03:00 PM shows that the half of the day counts, not just the
  // digits.
  const Case cases[] = {{"12:00 AM", true},  {"12:01 AM", false}, {"01:54 AM", false}, {"01:55 AM", true},
                        {"02:00 AM", true},  {"02:01 AM", false}, {"03:00 AM", true},  {"03:00 PM", false},
                        {"12:30 AM", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    env.prompt.Clear();
    env.prompt.Answer(ZQ_IDYES);
    Form().SetControlText(D::IDC_AUTOTEST, c.time);
    Form().OnAutoTestTimeChange();
    EXPECT_EQ(env.prompt.WasShown(3119), c.asks);
    // Yes replaces the time by 12:30 AM. The last case shows that 12:30 AM does not ask, so the
    // replacement cannot lead to the same question again.
    EXPECT_EQ(Form().GetControlText(D::IDC_AUTOTEST), c.asks ? "12:30 AM" : c.time);
  }
  // With No the time stays in the field, and EditDone then stores it as hour 2, minute 0: the
  // question is advice and not a refusal.
  env.prompt.Clear();
  env.prompt.Answer(ZQ_IDNO);
  Form().SetControlText(D::IDC_AUTOTEST, "02:00 AM");
  Form().OnAutoTestTimeChange();
  EXPECT_EQ(Form().GetControlText(D::IDC_AUTOTEST), "02:00 AM");
  EXPECT_TRUE(Form().EditDone(D::IDC_AUTOTEST));
  EXPECT_EQ(Column("AutoTestHour"), "2");
  EXPECT_EQ(Column("AutoTestMin"), "0");
}

TEST_F(VwDialerTest, TimesOfThePicker) {
  struct Case {
    int hour, minute;
    std::string text;
  };
  // The cases cover the turns of the 12-hour clock: hour 0 is written as 12 AM, hour 12 stays 12
  // PM and hour 23 becomes 11 PM. Each text is parsed back and must give the same numbers.
  for (const Case& c : {Case{0, 0, "12:00 AM"}, Case{0, 30, "12:30 AM"}, Case{11, 59, "11:59 AM"},
                        Case{12, 0, "12:00 PM"}, Case{23, 5, "11:05 PM"}}) {
    EXPECT_EQ(D::FormatTime(c.hour, c.minute), c.text);
    // Started at -1, which no case expects, so a parse that returns true without writing both
    // numbers is noticed.
    int hour = -1, minute = -1;
    EXPECT_TRUE(D::ParseTime(c.text, hour, minute)) << c.text;
    EXPECT_EQ(hour, c.hour);
    EXPECT_EQ(minute, c.minute);
  }
  int hour = 0, minute = 0;
  // In turn: nothing at all, an hour above 12, a minute above 59, no colon, no half of the day, an
  // unknown half, and a character too many after a good time.
  for (const char* bad : {"", "13:00 AM", "12:60 PM", "1200 AM", "12:00", "12:00 XM", "12:00 AMX"})
    EXPECT_FALSE(D::ParseTime(bad, hour, minute)) << bad;
}

TEST_F(VwDialerTest, SuspendedEditsStoreNothing) {
  Form().SetEditsSuspended(true);
  Form().SetControlText(D::IDC_ACCOUNT1, "BEEF");
  // True here does not mean stored. While edits are suspended the call lets the user go on, and
  // the untouched column and the empty update list show that nothing was written.
  EXPECT_TRUE(Form().EditDone(D::IDC_ACCOUNT1));
  EXPECT_EQ(Column("AccountID1"), "4711");
  EXPECT_TRUE(env.doc.updates.empty());
}

// A load that meets an error (another program holds the database for
// reading too) says so, and the form takes no input: its fields show no
// version's values, and a click's store said the dialer settings were
// missing. The next load shows the version and gives the fields back as the
// load before the failure had them (line 2's follow the cellular test).
TEST_F(VwDialerTest, AFailedLoadLeavesNoFieldToEditUntilTheNextLoad) {
  const int inputs[] = {D::IDC_ACCOUNT1, D::IDC_PHONE1,   D::IDC_FORMAT1, D::IDC_TONE1,   D::IDC_PULSE1,
                        D::IDC_WAIT1,    D::IDC_TONE2,    D::IDC_PULSE2,  D::IDC_WAIT2,   D::IDC_ALARM,
                        D::IDC_ACLOSS,   D::IDC_CELLTEST, D::IDC_TESTDAY, D::IDC_AUTOTEST, D::IDC_RINGS,
                        D::IDC_MODE,     D::IDC_ENABLE,   D::IDC_AUXDISC};
  std::map<int, bool> loaded;
  for (int id : inputs) loaded[id] = Form().IsControlEnabled(id);
  const std::string account = Form().GetControlText(D::IDC_ACCOUNT1);
  ASSERT_FALSE(account.empty()) << "the sample version has an account";
  const std::string row = Column("AccountID1 || '/' || Tone2 || '/' || CellTest || '/' || Enable");
  {
    // A second connection to the same file takes SQLite's exclusive lock, which makes the reload
    // fail. The rollback comes before the block ends, so the second reload finds the database
    // free.
    CZQSqliteDb other(env.fx.Path());
    other.Exec("BEGIN EXCLUSIVE");
    env.prompt.Clear();
    Reload();
    other.Exec("ROLLBACK");
  }
  EXPECT_FALSE(env.prompt.GetShown().empty());
  for (int id : inputs) EXPECT_FALSE(Form().IsControlEnabled(id)) << id;

  env.prompt.Clear();
  Reload();
  EXPECT_TRUE(env.prompt.GetShown().empty());
  for (int id : inputs) EXPECT_EQ(Form().IsControlEnabled(id), loaded[id]) << id;
  EXPECT_EQ(Form().GetControlText(D::IDC_ACCOUNT1), account);
  // The row is compared as one joined string: neither the failed load nor the good one after it
  // may store anything.
  EXPECT_EQ(Column("AccountID1 || '/' || Tone2 || '/' || CellTest || '/' || Enable"), row);
}

TEST_F(VwDialerTest, ClosingWithAnInvalidAccountShowsTheFieldError) {
  env.doc.Open(2, 1);  // account 2 is empty, and every report goes to account 1
  EXPECT_TRUE(Form().CanClose());
  EXPECT_TRUE(env.prompt.GetShown().empty());
  // The choice is made in the form without leaving the control, so CanClose is the one to notice
  // that reports now go to an account without an ID. It answers with message 1328, not the 1352 an
  // EditDone gives.
  Form().SelectCode(D::IDC_SUPERVISORY, 2);
  EXPECT_FALSE(Form().CanClose());
  ASSERT_EQ(env.prompt.GetShown().size(), 1u);
  EXPECT_EQ(env.prompt.GetShown()[0].stringId, 1328);
  env.prompt.Clear();
  Form().SetControlText(D::IDC_ACCOUNT2, "ABCD");
  EXPECT_TRUE(Form().CanClose());
  EXPECT_TRUE(env.prompt.GetShown().empty());
  // Account 1 may not be empty, even though account 2 now holds a valid ID.
  Form().SetControlText(D::IDC_ACCOUNT1, "");
  EXPECT_FALSE(Form().CanClose());
}

// A dialer with one account (sample job 2) leaves account 2 empty: the
// form stores it as it stands and the panel gets an empty account. Once a
// report priority sends reports to account 2, its ID is needed.
TEST_F(VwDialerTest, AnEmptyAccount2IsTakenWhileNoReportGoesToIt) {
  struct Case {
    const char* routed;  // a priority column set to account 2 in the row, or none
    int control;         // the control the user leaves
    bool stored;
  };
  const Case cases[] = {
      {nullptr, D::IDC_ACCOUNT2, true},
      {nullptr, D::IDC_ENABLE, true},
      {"AlarmReport", D::IDC_ACCOUNT2, false},
      {"SupvReport", D::IDC_ACCOUNT2, false},
      {"TrblReport", D::IDC_ACCOUNT2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.control) + " " + (c.routed ? c.routed : "-"));
    CZQFormTestEnv local;
    // The priority is written straight into the row, since the form refuses to turn a report to an
    // empty account 2. It must be there before the form loads.
    if (c.routed) local.Exec(std::string("UPDATE DialerConfig SET ") + c.routed + " = 2 WHERE JobID = 2");
    local.doc.Open(2, 1);
    // Telephone1 is left out on purpose: it is the column the test changes, so the rest of the row
    // can be compared as unchanged while the phone number is checked apart.
    const auto rowOf = [&](int job) {
      return local.Text(ZQFormat("SELECT AccountID1 || '|' || AccountID2 || '|' || Telephone2 || '|' || AlarmReport || "
                                 "'|' || SupvReport || '|' || TrblReport || '|' || CellTestDay FROM DialerConfig "
                                 "WHERE JobID = %d",
                                 job));
    };
    const std::string job1 = rowOf(1), job2 = rowOf(2);
    // Taken before the form exists, to compare the second account's image with the one built after
    // the store.
    const auto built = Built(2, 1);
    CZQNodeDialer node(false);
    std::unique_ptr<CZQVwBase> view = ZQMakeVwDialer(node);
    auto& form = static_cast<CZQVwDialer&>(*view);
    form.CreateOffScreen(&node);
    ASSERT_EQ(form.GetControlText(D::IDC_ACCOUNT2), "");
    form.SetControlText(D::IDC_PHONE1, "5550178");  // a change the store carries
    EXPECT_EQ(form.EditDone(static_cast<unsigned>(c.control)), c.stored);
    // Refused with the account's message.
    if (!c.stored) {
      EXPECT_EQ(local.Shown(), (std::vector<int>{1352}));
    }
    // The stored account 2 the user did not touch holds nobody at the close,
    // as it holds no store of the typed phone number: leaving that field
    // stores it beside the stored account.
    local.prompt.Clear();
    EXPECT_TRUE(form.CanClose());
    EXPECT_TRUE(local.prompt.GetShown().empty());
    // A store for job 2 must not touch the row of job 1.
    EXPECT_EQ(rowOf(1), job1);
    if (c.stored) {
      EXPECT_TRUE(local.prompt.GetShown().empty());
      EXPECT_EQ(rowOf(2), job2);
      EXPECT_EQ(local.Text("SELECT Telephone1 FROM DialerConfig WHERE JobID = 2"), "5550178");
      // The second account reaches the panel empty: eight NULs of ID.
      const auto after = Built(2, 1);
      EXPECT_EQ(after[2], built[2]);
      EXPECT_EQ(std::vector<uint8_t>(after[2].begin(), after[2].begin() + 8), std::vector<uint8_t>(8, 0));
    } else {
      // Nothing is stored; the phone number then goes in with its own field.
      EXPECT_EQ(rowOf(2), job2);
      EXPECT_EQ(local.Text("SELECT Telephone1 FROM DialerConfig WHERE JobID = 2"), "5550177");
      EXPECT_TRUE(form.EditDone(D::IDC_PHONE1));
      EXPECT_EQ(rowOf(2), job2);
      EXPECT_EQ(local.Text("SELECT Telephone1 FROM DialerConfig WHERE JobID = 2"), "5550178");
    }
  }
}

// Reports go to account 2 only once it has an ID. On sample job 2 (account
// 2 empty) the user turns a report priority to account 2: refused with a
// message naming account 2 and its rule, the list back on the stored
// account, the row unchanged. With an account 2 typed (or stored) the same
// choice is stored, with the account.
TEST_F(VwDialerTest, AReportTurnedToAnAccount2WithoutAnIDIsRefusedNamingIt) {
  struct Case {
    int job;
    int priority;
    const char* column;
    const char* account2;  // typed into account 2 first; none: untouched
    bool stored;
  };
  // The account typed as 12 is too short and is refused like an empty one. Job 1 has an ID stored
  // in account 2, so there the choice is taken without typing anything.
  const Case cases[] = {
      {2, D::IDC_ALARM, "AlarmReport", nullptr, false},
      {2, D::IDC_SUPERVISORY, "SupvReport", nullptr, false},
      {2, D::IDC_TROUBLE, "TrblReport", "12", false},
      {2, D::IDC_ALARM, "AlarmReport", "2208", true},
      {1, D::IDC_TROUBLE, "TrblReport", nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " job " + std::to_string(c.job) + " " + (c.account2 ? c.account2 : "-"));
    CZQFormTestEnv local;
    local.doc.Open(static_cast<int16_t>(c.job), 1);
    const std::string row = ZQFormat("FROM DialerConfig WHERE JobID = %d AND VersionNo = 1", c.job);
    // The joined text holds account 2 and all three priorities, so a refusal that stored part of
    // the edit would be seen.
    const std::string before = local.Text("SELECT AccountID2 || '|' || AlarmReport || '|' || SupvReport || '|' || "
                                          "TrblReport " + row);
    const std::string account2Before = local.Text("SELECT AccountID2 " + row);
    CZQNodeDialer node(false);
    std::unique_ptr<CZQVwBase> view = ZQMakeVwDialer(node);
    auto& form = static_cast<CZQVwDialer&>(*view);
    form.CreateOffScreen(&node);
    if (c.account2) form.SetControlText(D::IDC_ACCOUNT2, c.account2);
    form.SelectCode(c.priority, 2);
    EXPECT_EQ(form.EditDone(static_cast<unsigned>(c.priority)), c.stored);
    if (c.stored) {
      EXPECT_TRUE(local.prompt.GetShown().empty());
      EXPECT_EQ(local.Text(std::string("SELECT ") + c.column + " " + row), "2");
      // A typed account must be stored together with the priority; an untouched one must keep its
      // earlier ID.
      EXPECT_EQ(local.Text("SELECT AccountID2 " + row), c.account2 ? c.account2 : account2Before.c_str());
    } else {
      ASSERT_EQ(local.prompt.GetShown().size(), 1u);
      const std::string said = local.prompt.GetShown()[0].text;
      EXPECT_NE(said.find("Account 2"), std::string::npos) << said;
      EXPECT_NE(said.find("Account ID must be min 4 and max 6 hexadecimal digits."), std::string::npos) << said;
      // The list returns to 1, the account stored for that priority, so the form does not go on
      // showing the refused choice.
      EXPECT_EQ(form.GetSelectedCode(c.priority), 1);
      EXPECT_EQ(local.Text("SELECT AccountID2 || '|' || AlarmReport || '|' || SupvReport || '|' || TrblReport " + row),
                before);
    }
  }
}

// A Get Job writes the dialer's tables into a new version; storing its form
// unchanged leaves that row as the panel gave it, and the row builds the
// same tables again (the test day of a dialer without the cellular test
// comes back as 0, and the form keeps it so).
TEST_F(VwDialerTest, GetJobThenAStoreOfTheFormBuildsTheSameTables) {
  struct Case {
    int cellTest, day;
  };
  for (const Case& c : {Case{0, 0}, Case{0, 15}, Case{1, 1}, Case{1, 28}}) {
    SCOPED_TRACE(ZQFormat("cellular test %d, day %d", c.cellTest, c.day));
    CZQFormTestEnv local;
    // Wait2 is cleared because a store with the cellular test on writes 0 there. Left at 1, the
    // unchanged form would alter the row in those cases.
    local.Exec(ZQFormat("UPDATE DialerConfig SET CellTest = %d, CellTestDay = %d, Wait2 = 0 WHERE JobID = 1",
                        c.cellTest, c.day));
    constexpr int16_t kRead = 9;  // the version the Get Job makes
    local.Exec(ZQFormat("INSERT INTO JobVersions (JobID, VersionNo, Description) VALUES (1, %d, 'Read from panel')",
                        kRead));
    auto tables = DialerTables(1, 1);
    for (auto& table : tables) {
      // The order carries the test: the image is built from version 1, then SetJob points the same
      // table at version 9, and ExtractData writes the image there. Calling SetJob first would
      // build from the version still to be filled.
      table->BuildData();
      table->SetJob(1, kRead);
      table->ExtractData();
    }
    const auto rows = [&](int16_t version) {
      return local.Text(ZQFormat(
          "SELECT AccountID1 || '|' || Telephone1 || '|' || ReportFormat1 || '|' || AccountID2 || '|' || Telephone2 "
          "|| '|' || ReportFormat2 || '|' || Tone1 || '|' || Wait1 || '|' || Tone2 || '|' || Wait2 || '|' || "
          "AlarmReport || '|' || SupvReport || '|' || TrblReport || '|' || ACLossDelay || '|' || Retries || '|' || "
          "RingDetCount || '|' || AutoTestHour || '|' || AutoTestMin || '|' || CellTest || '|' || CellTestDay || "
          "'|' || Mode || '|' || Enable || '|' || AuxDisc FROM DialerConfig WHERE JobID = 1 AND VersionNo = %d",
          version));
    };
    const std::string read = rows(kRead), original = rows(1);
    // With the test off and day 15 stored, the version read back holds 0, so the two rows differ
    // in the day. The tables built from both must still be equal at the end, which shows that the
    // unused day does not reach the panel image.
    EXPECT_EQ(local.Value(ZQFormat("SELECT CellTestDay FROM DialerConfig WHERE JobID = 1 AND VersionNo = %d", kRead)),
              c.cellTest ? c.day : 0);
    const auto sent = Built(1, 1);
    local.doc.Open(1, kRead);
    CZQNodeDialer node(false);
    std::unique_ptr<CZQVwBase> view = ZQMakeVwDialer(node);
    view->CreateOffScreen(&node);
    EXPECT_TRUE(static_cast<CZQVwDialer&>(*view).EditDone(D::IDC_ENABLE));
    // Compared with the row as read, before the form was opened: the store may not turn the day 0
    // into the 1 that a day field shows for it.
    EXPECT_EQ(rows(kRead), read);
    EXPECT_EQ(rows(1), original);
    EXPECT_EQ(Built(1, kRead), sent);
  }
}

TEST_F(VwDialerTest, TheFormIsEnabledOnlyOnAnEditableVersion) {
  ExpectEnabledOnlyOnAnEditableVersion(0);
}

TEST_F(VwDialerTest, DifferencesModeListsTheChangedLines) {
  env.Exec("UPDATE DialerConfig SET Telephone1 = '5550000', CellTest = 1 WHERE JobID = 1");
  // The copies name no target columns, so the selected values must keep the column order of the
  // table. Version 1 takes the changed row of job 1; version 2 gets the old phone number and a
  // cellular test of 0 as literals in their places.
  env.Exec("INSERT INTO DialerConfig SELECT 3, 1, AccountID1, Telephone1, ReportFormat1, AccountID2, Telephone2, "
           "ReportFormat2, Tone1, Wait1, Tone2, Wait2, AlarmReport, SupvReport, TrblReport, ACLossDelay, Retries, "
           "RingDetCount, AutoTestHour, AutoTestMin, CellTest, CellTestDay, Mode, Enable, AuxDisc FROM DialerConfig "
           "WHERE JobID = 1 AND VersionNo = 1");
  env.Exec("INSERT INTO DialerConfig SELECT 3, 2, AccountID1, '5550142', ReportFormat1, AccountID2, Telephone2, "
           "ReportFormat2, Tone1, Wait1, Tone2, Wait2, AlarmReport, SupvReport, TrblReport, ACLossDelay, Retries, "
           "RingDetCount, AutoTestHour, AutoTestMin, 0, CellTestDay, Mode, Enable, AuxDisc FROM DialerConfig "
           "WHERE JobID = 1 AND VersionNo = 1");
  env.doc.Open(3, 1);
  env.doc.compared = {3, 2};
  env.doc.diffMode = true;
  env.doc.showIdentical = false;
  CZQNodeDialer node(false);
  // The partner node stands for the compared version; the print view below is made from the node
  // that holds it.
  node.SetPartner(std::make_unique<CZQNodeDialer>(true));
  std::unique_ptr<CZQVwBase> print = ZQMakePrintView(node);
  auto* list = dynamic_cast<CZQVwFormAsList*>(print.get());
  ASSERT_NE(list, nullptr);
  std::vector<std::vector<std::string>> rows;
  // Each row is reduced to name, value and image number. Image 5 marks the line of the open
  // version and 6 the line of the compared one, whose name is printed as dashes.
  for (int r = 0; r < list->List().GetRowCount(); ++r)
    rows.push_back({list->List().GetText(r, 1), list->List().GetText(r, 2), std::to_string(list->List().GetRow(r).image)});
  // The telephone, the cellular test and what it changes on line 2 and the test day.
  const std::vector<std::vector<std::string>> expected = {
      {"Telephone", "5550000", "5"},       {"---", "5550142", "6"},
      {"Dial using tone", "N/A", "5"},     {"---", "Yes", "6"},
      {"Wait for dial tone", "N/A", "5"},  {"---", "Yes", "6"},
      {"Line 2 cellular test", "Yes", "5"}, {"---", "No", "6"},
      {"Day of month", "1", "5"},          {"---", "N/A", "6"},
  };
  EXPECT_EQ(rows, expected);
  // Two changed columns give five differing lines, yet the node counts as one difference.
  EXPECT_EQ(node.GetDiffCount(), 1);
}

// ---- the Advanced CID Report ----

class VwDialerReportTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Job 12 has two inputs and an output, job 13 a single output and no inputs. The point at
    // address 245 names 17 as its primary, and two tags hold a comma or quotes to test the
    // quoting.
    CZQVersionBuilder v = env.fx.AddJob(12, "North Wing", 5).AddVersion(3);
    v.Options(3, 1).Cpu(0, 0).Loop(1, 8);
    v.Row("InputCircuits", {{"CktNo", 0}, {"LoopNo", 1}, {"DevAddr", 17}, {"DevType", 2304}, {"ProcessType", 2},
                            {"Tag", "Lobby, east"}});
    v.Row("InputCircuits", {{"CktNo", 1}, {"LoopNo", 1}, {"DevAddr", 245}, {"DevType", 2304}, {"ProcessType", 2},
                            {"PrimDevAddr", 17}, {"Tag", "Say \"hi\""}});
    v.Row("OutputCircuits", {{"CktNo", 0}, {"LoopNo", 1}, {"DevAddr", 101}, {"DevType", 2308}, {"ProcessType", 15},
                             {"Tag", "Bell"}});
    env.fx.AddJob(13, "Outputs/only", 5).AddVersion(1).Options(3, 1).Cpu(0, 0).Loop(1, 8).Row(
        "OutputCircuits",
        {{"CktNo", 4}, {"LoopNo", 1}, {"DevAddr", 3}, {"DevType", 2308}, {"ProcessType", 15}, {"Tag", "Horn"}});
    env.fx.CloseDb();
  }
  std::string Report(int16_t job, int16_t version) {
    env.doc.Open(job, version);
    CZQNodeDialer node(false);
    CZQVwDialer form;
    form.SetNode(&node);
    const std::string path = m_dir.File("report.csv");
    // EXPECT and not ASSERT, because a gtest ASSERT can stand only in a function that returns
    // void.
    EXPECT_TRUE(form.WriteCIDReport(path));
    return ZQReadFileText(path);
  }

  CZQFormTestEnv env;
  CZQTempDir m_dir;
};

TEST_F(VwDialerReportTest, SectionsOfCircuitsWithQuotedTags) {
  // The same header opens both sections. The UDACT reference is the circuit number plus one, so
  // circuit 0 gives 001, while the contact ID carries the address in three digits, 17 as 017. A
  // plain tag follows a space; a quoted one follows its comma directly, with inner quotes doubled.
  const std::string header = "CktNo, Loop, Addr, Sub-Addr, Contact ID (GG CCC), UDACT Ref (SIA), DevType,Tag,\r\n";
  // A tag with a comma or quotes is one quoted field; the point at 245 is
  // written at its primary's address 17.
  const std::string expected = "Input Summary,,,,,,,\r\n" + header +
                               "0, 1, 17, 1, CID (11 017), UDACT(001), KR Photo Detector,\"Lobby, east\"\r\n"
                               "1, 1, 17, 1, CID (11 017), UDACT(002), KR Photo Detector,\"Say \"\"hi\"\"\"\r\n"
                               "Output Summary,,,,,,,\r\n" +
                               header + "0, 1, 101, 1, CID (11 101), UDACT(001), KR Relay Module, Bell\r\n";
  EXPECT_EQ(Report(12, 3), expected);
}

TEST_F(VwDialerReportTest, AJobWithoutInputsStartsWithTheOutputs) {
  // Without inputs the whole input section is left out, title and header included. Circuit 4 gives
  // reference 005.
  const std::string report = Report(13, 1);
  EXPECT_TRUE(report.starts_with("Output Summary,,,,,,,\r\nCktNo,")) << report;
  EXPECT_NE(report.find("4, 1, 3, "), std::string::npos) << report;
  EXPECT_NE(report.find(", UDACT(005), "), std::string::npos) << report;
}

// The report chosen onto the file of the open job database is refused and
// shown; the job database keeps every byte.
TEST_F(VwDialerReportTest, TheReportIsNeverWrittenOverTheOpenJobDatabase) {
  env.doc.Open(12, 3);
  CZQNodeDialer node(false);
  CZQVwDialer form;
  form.SetNode(&node);
  const auto size = std::filesystem::file_size(env.fx.Path());
  EXPECT_FALSE(form.WriteCIDReport(env.fx.Path()));
  ASSERT_EQ(env.prompt.GetShown().size(), 1u);
  EXPECT_NE(env.prompt.GetShown()[0].text.find(env.fx.Path()), std::string::npos);
  EXPECT_EQ(std::filesystem::file_size(env.fx.Path()), size);
  // The size alone would miss bytes changed in place, so a query also shows that the file still
  // opens as the job database.
  EXPECT_EQ(env.Value("SELECT COUNT(*) FROM Jobs WHERE JobID = 12"), 1);
}

TEST_F(VwDialerReportTest, AFileThatCannotBeCreatedIsReported) {
  CZQVwDialer form;
  // The folder named missing does not exist in the temporary directory, so the file cannot be
  // created. The form has no node here, so the failure must be reported without one.
  EXPECT_FALSE(form.WriteCIDReport(m_dir.File("missing/report.csv")));
  ASSERT_EQ(env.prompt.GetShown().size(), 1u);
  EXPECT_EQ(env.prompt.GetShown()[0].text, D::kCannotCreate);
}

TEST_F(VwDialerReportTest, TheDefaultNameIsTheDescriptionJobAndVersionMadeSafe) {
  struct Case {
    int16_t job, version;
    std::string description;
    std::string name;
  };
  // Every dot and slash of the description becomes an underscore, one for one: two dots and a
  // slash give three. The job and the two-digit version follow after another underscore, so
  // version 3 ends in 03. Without an open job the description is empty and asterisks take the
  // place of the numbers.
  const Case cases[] = {
      {12, 3, "North Wing", "North Wing_12-03"},
      {12, 3, "../etc/passwd", "___etc_passwd_12-03"},
      {12, 3, "..", "___12-03"},
      {12, 3, "Job", "Job_12-03"},
      {ZQ_NO_JOB, ZQ_NO_VERSION, "", "_**.**"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    // The description is placed between SQL quotes as it is, so a new case with an apostrophe
    // would have to double it.
    env.Exec("UPDATE Jobs SET Description = '" + c.description + "' WHERE JobID = 12");
    env.doc.Open(c.job, c.version);
    CZQVwDialer form;
    EXPECT_EQ(form.ReportFileName(), c.name);
  }
  // The filter is pairs of label and pattern parted by bars, closed by a double bar, as the
  // Windows file dialog classes expect it.
  EXPECT_EQ(D::ReportFilter(),
            "Comma Separated Values (*.csv)|*.csv|Job Advanced CID Report Files (*.txt)|*.txt||");
}

TEST_F(VwDialerTest, EditsAndSpinsGetTheirLimitsOnLoad) {
  struct Limit {
    int control, chars;
  };
  // These are the limits the edit cases test from the other side. SetControlText can still place a
  // longer text, so EditDone checks the length as well.
  for (const Limit& l : {Limit{D::IDC_ACCOUNT1, 6}, Limit{D::IDC_ACCOUNT2, 6}, Limit{D::IDC_PHONE1, 19},
                         Limit{D::IDC_PHONE2, 19}})
    EXPECT_EQ(Form().GetTextLimit(l.control), l.chars) << l.control;
  struct Range {
    int spin, low, high;
  };
  // The spin ranges must agree with the ranges EditDone accepts. Day 28 is the last day that every
  // month has.
  for (const Range& r : {Range{D::IDC_ACLOSS_SPIN, 0, 20}, Range{D::IDC_TESTDAY_SPIN, 1, 28},
                         Range{D::IDC_RETRIES_SPIN, 5, 10}, Range{D::IDC_RINGS_SPIN, 0, 8}})
    EXPECT_EQ(Form().GetSpinRange(r.spin), std::make_pair(r.low, r.high)) << r.spin;
}
