// What a form lets the user enter reaches the panel: on the sample jobs of
// each product (job 1 of type 5, job 2 of type 6) the job document opens the
// version and builds its tree, the form of a tree item is made as the node
// table makes it, one field is changed as the user changes it (and left, so
// that the form stores it), and the version is built before and after:
// exactly the tables the field travels in differ. Fields that are kept only
// in the job database are listed with their reason; a field the product's
// form keeps disabled or hidden is not the user's to change and is left out
// for that product.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/jobdoc/ZQHolidaysPresenter.h"
#include "core/ZQConfigApp.h"
#include "core/ZQWarnErrList.h"
#include "jobmodel/ZQNodeBase.h"
#include "tests/app/ZQFieldReach.h"
#include "tests/app/ZQJobDocFixture.h"
#include "tests/support/ZQTestEnv.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVw640Display.h"
#include "views/ZQVw640JobDetails.h"
#include "views/ZQVwBaseIO.h"
#include "views/ZQVwDialer.h"

namespace {

namespace fs = std::filesystem;

// A copy of the sample job database with the document and its tree, the
// version open and changeable (the sample versions are released).
struct CFormFields : CZQJobDocFixture {
  CFormFields(int16_t job, const char* setup) : job(job) {
    const std::string where = " WHERE JobID = " + std::to_string(job);
    Exec("UPDATE JobVersions SET Status = 0" + where);
    if (setup && *setup) Exec(std::string(setup) + where);
    Open(job, 1);
  }
  // The first tree item whose text starts with `prefix`.
  CZQNodeBase* Node(const std::string& prefix, IZQTreeSink::Item parent = nullptr) {
    CZQTreeModel* m = tree.GetModel();
    for (IZQTreeSink::Item item = m ? m->GetFirstChild(parent) : nullptr; item; item = m->GetNextSibling(item)) {
      if (m->GetText(item).rfind(prefix, 0) == 0) return m->GetNode(item);
      if (CZQNodeBase* found = Node(prefix, item)) return found;
    }
    return nullptr;
  }
  // The form of the tree item, made off screen as the node table makes it.
  template <class View>
  std::unique_ptr<View> Form(const char* item) {
    CZQNodeBase* node = Node(item);
    EXPECT_NE(node, nullptr) << item;
    if (!node) return nullptr;
    std::unique_ptr<CZQVwBase> view = ZQFindNodeView(*node)->make(*node);
    view->CreateOffScreen(node);
    auto* form = dynamic_cast<View*>(view.release());
    EXPECT_NE(form, nullptr) << item;
    return std::unique_ptr<View>(form);
  }

  int16_t job;
};

using EChange = EZQFieldChange;

// What the user does to a field. A form's first store also writes what the
// form shows of values it does not offer (in the sample jobs: a second-stage
// relay without two stage, a report format outside the list); the form is
// therefore left once unchanged before `snapshot` builds the version, so
// that the field's own change is what differs.
using Change = std::function<EChange(CFormFields& fx, const std::function<void()>& snapshot)>;

// One field: what the user does to it on its form, and the tables it
// travels in (empty: it stays in the job database, for `reason`).
struct Field {
  const char* name;
  Change change;
  const char* tables;
  const char* tables2 = nullptr;  // job 2's tables where they differ
  const char* reason = "";
  const char* setup = "";  // an UPDATE of the version's rows that opens the field
};

bool Offered(const CZQVwSettingsForm& form, int id) { return form.IsControlEnabled(id) && form.IsControlShown(id); }

EChange Left(CZQVwSettingsForm& form, int id) {
  return form.EditDone(static_cast<unsigned>(id)) ? EChange::Stored : EChange::Refused;
}

constexpr const char* kJobDetails = "Job Details: ";
constexpr const char* kDialer = "Dialer";
constexpr const char* kBaseIO = "Base I/O";
constexpr const char* kMainDisplay = "Main Display";

// The control of each form that is left unchanged before the snapshot: one
// that every value passes (an account ID is checked on leaving, and an empty
// one is refused; a ring count of 0 asks to revert).
int SettleControl(const std::string& item) {
  if (item == kDialer) return CZQVwDialer::IDC_ENABLE;
  if (item == kBaseIO) return CZQVwBaseIO::kRows[0].apStart;
  if (item == kMainDisplay) return CZQVw640Display::IDC_NORMAL1;
  return CZQVw640JobDetails::IDC_LANGUAGE;
}

// The form of the tree item, left once unchanged, and the snapshot taken.
template <class View>
std::unique_ptr<View> Settled(CFormFields& fx, const char* item, const std::function<void()>& snapshot) {
  auto form = fx.Form<View>(item);
  const int id = SettleControl(item);
  if (form && Offered(*form, id)) {
    fx.prompt.Clear();
    EXPECT_EQ(Left(*form, id), EChange::Stored) << "unchanged";
    for (const auto& shown : fx.prompt.GetShown()) ADD_FAILURE() << "shown " << shown.stringId << " " << shown.text;
  }
  snapshot();
  return form;
}

// Toggles a check box of a form and leaves it.
template <class View>
Change Toggle(const char* item, int id) {
  return [item, id](CFormFields& fx, const std::function<void()>& snapshot) {
    auto form = Settled<View>(fx, item, snapshot);
    if (!form) return EChange::Refused;
    if (!Offered(*form, id)) return EChange::Disabled;
    form->SetCheck(id, !form->GetCheck(id));
    return Left(*form, id);
  };
}

// Chooses another entry of a list of a form (the next one, or the first).
template <class View>
Change NextEntry(const char* item, int id) {
  return [item, id](CFormFields& fx, const std::function<void()>& snapshot) {
    auto form = Settled<View>(fx, item, snapshot);
    if (!form) return EChange::Refused;
    if (!Offered(*form, id)) return EChange::Disabled;
    const int count = static_cast<int>(form->GetListEntries(id).size());
    if (count < 2) return EChange::Disabled;
    form->SelectIndex(id, (form->GetSelectedIndex(id) + 1) % count);
    return Left(*form, id);
  };
}

// Types a text into an edit of a form and leaves it.
template <class View>
Change Type(const char* item, int id, const char* text) {
  return [item, id, text](CFormFields& fx, const std::function<void()>& snapshot) {
    auto form = Settled<View>(fx, item, snapshot);
    if (!form) return EChange::Refused;
    if (!Offered(*form, id)) return EChange::Disabled;
    form->SetControlText(id, text);
    return Left(*form, id);
  };
}

// Two-stage operation opens the second stage's fields.
constexpr const char* kTwoStage = "UPDATE Options SET TwoStage = 1, PosAlmSeqGlobalFlag = 0";
constexpr const char* kAccount2 = "UPDATE DialerConfig SET AccountID2 = '2208'";

using J = CZQVw640JobDetails;
using D = CZQVwDialer;
template <int id> auto JToggle() { return Toggle<J>(kJobDetails, id); }
template <int id> auto JNext() { return NextEntry<J>(kJobDetails, id); }
template <int id> auto JType(const char* text) { return Type<J>(kJobDetails, id, text); }
template <int id> auto DToggle() { return Toggle<D>(kDialer, id); }
template <int id> auto DNext() { return NextEntry<D>(kDialer, id); }
template <int id> auto DType(const char* text) { return Type<D>(kDialer, id, text); }
using M = CZQVw640Display;
template <int id> auto MType(const char* text) { return Type<M>(kMainDisplay, id, text); }
// An access level of the main display, by its place among the form's edits.
auto MLevel(int n, const char* text) { return Type<M>(kMainDisplay, M::kLevelEdits[n], text); }
auto APStart(int loop, const char* text) { return Type<CZQVwBaseIO>(kBaseIO, CZQVwBaseIO::kRows[loop - 1].apStart, text); }

const std::vector<Field>& Fields() {
  static const std::vector<Field> fields = {
      // the job details form
      {"comments", JType<J::IDC_COMMENTS>("New comments"), "", nullptr,
       "the version's description, kept in the job database"},
      {"language", JNext<J::IDC_LANGUAGE>(), "gDSULanguage gSCUCodeVersion"},
      {"manual signal silence", JToggle<J::IDC_MANSIGSIL>(), "gSCUFeatureFlags"},
      {"fire drill", JToggle<J::IDC_FIREDRILL>(), "gSCUFeatureFlags"},
      {"waterflow retard", JToggle<J::IDC_WATERFLOW>(), "gSCUFeatureFlags"},
      {"auxiliary disconnect", JToggle<J::IDC_AUXDISCONNECT>(), "gSCUFeatureFlags"},
      {"alarm transmit silence", JToggle<J::IDC_ALMXMITSIL>(), "gSCUFeatureFlags"},
      {"subsequent alarm per zone", JToggle<J::IDC_SUBSEQUENT>(), "gSCUFeatureFlags"},
      {"strobes type", JNext<J::IDC_STROBES>(), "gIOUStrobesType"},
      {"common supervisory relay", JToggle<J::IDC_COMSUPVRELAY>(), "gSCUFeatureFlags"},
      {"signal isolator", JToggle<J::IDC_SIGNALISO>(), "gSCUFeatureFlags"},
      {"two stage", JToggle<J::IDC_TWOSTAGE>(), "gSCUFeatureFlags"},
      {"second stage alarm relay", JToggle<J::IDC_GARELAY>(), "gSCUFeatureFlags", nullptr, "", kTwoStage},
      {"positive alarm sequence", JToggle<J::IDC_PAS>(), "gSCUFeatureFlags gSCUIptProcessInfo", "gSCUFeatureFlags"},
      {"evacuation code", JNext<J::IDC_EVACCODE>(), "gFCUGaRate"},
      {"building alert", JToggle<J::IDC_MONALERT>(), "gSCUFeatureFlags"},
      {"polled device flashes", JToggle<J::IDC_LCUDEVFLASH>(), "gSCUFeatureFlags"},
      {"class A loops", JToggle<J::IDC_CLASSALOOP>(), "gSCUFeatureFlags"},
      {"disable auto test", JToggle<J::IDC_DISABLEAUTOTEST>(), "gSCUFeatureFlags"},
      {"AR/buzzer silence", JToggle<J::IDC_ARBUZZSILENCE>(), "gSCUFeatureFlags"},
      {"agency", JNext<J::IDC_AGENCY>(), "gALUAgencyInfo"},
      {"signal silence inhibit", JNext<J::IDC_INHIBIT>(), "gTMUCfgTimerInfo"},
      {"auto signal silence", JNext<J::IDC_AUTOSIGSIL>(), "gTMUCfgTimerInfo"},
      {"general alarm", JNext<J::IDC_GENERALALARM>(), "gTMUCfgTimerInfo", nullptr, "", kTwoStage},
      {"power fail delay", JNext<J::IDC_POWERFAIL>(), "gTMUCfgTimerInfo"},
      {"new alarm", JNext<J::IDC_NEWALARM>(), "gTMUCfgTimerInfo"},
      {"auto resound", JType<J::IDC_RESOUND>("11"), "gTMUCfgTimerInfo"},
      {"daylight saving", JToggle<J::IDC_DAYLIGHT>(), "gTMUDaylightSave"},
      {"clock compensation", JType<J::IDC_CLOCK>("7"), "gTMUClkAdjust"},
      {"auto after hours", JToggle<J::IDC_AUTOAFTHRS>(), "gSCUFeatureFlags"},
      // The form keeps the day as two intervals of its type, one with the
      // day's start and one with its end: a changed day turns job 1's one row
      // of the night into two, split at midnight.
      {"day start", JType<J::IDC_DAY_STARTHH>("05"), "gTMU640IntvlRanges gTMUIntvlDefs"},
      {"day end", JType<J::IDC_DAY_ENDHH>("20"), "gTMU640IntvlRanges gTMUIntvlDefs"},
      {"weekend start", JType<J::IDC_WEEKEND_STARTHH>("13"), "gTMU640IntvlRanges"},
      {"weekend end", JType<J::IDC_WEEKEND_ENDHH>("04"), "gTMU640IntvlRanges"},
      {"port protocol", JNext<J::IDC_PORTPROTOCOL>(), "gHWUPortInfo"},
      {"port baud rate", JNext<J::IDC_PORTBAUD>(), "gHWUPortInfo"},
      // the holidays dialog
      {"holiday",
       [](CFormFields& fx, const std::function<void()>& snapshot) {
         snapshot();
         CZQHolidaysPresenter p(fx.job, 1, [&fx] { return fx.doc.CheckEditable(); });
         p.day = "24";
         p.month = "12";
         p.year = "9999";
         p.duration = "3";
         return p.Add() ? EChange::Stored : EChange::Refused;
       },
       "gTMU640IntvlRanges gTMUIntvlDefs"},
      // the dialer form
      {"account 1", DType<D::IDC_ACCOUNT1>("1A2B"), "gDCUAccnt"},
      {"telephone 1", DType<D::IDC_PHONE1>("5551234"), "gDCUAccnt"},
      {"report format 1", DNext<D::IDC_FORMAT1>(), "gDCUAccnt"},
      {"account 2", DType<D::IDC_ACCOUNT2>("3C4D"), "gDCUAccnt"},
      {"telephone 2", DType<D::IDC_PHONE2>("5554321"), "gDCUAccnt"},
      {"report format 2", DNext<D::IDC_FORMAT2>(), "gDCUAccnt"},
      {"tone 1", DToggle<D::IDC_TONE1>(), "gDCUTelcoSetting"},
      {"wait for tone 1", DToggle<D::IDC_WAIT1>(), "gDCUTelcoSetting"},
      {"tone 2", DToggle<D::IDC_TONE2>(), "gDCUTelcoSetting"},
      {"wait for tone 2", DToggle<D::IDC_WAIT2>(), "gDCUTelcoSetting"},
      // Reports go to account 2 once it has an ID (job 2 leaves it empty).
      {"alarm account", DNext<D::IDC_ALARM>(), "gDCUPanelOper", nullptr, "", kAccount2},
      {"supervisory account", DNext<D::IDC_SUPERVISORY>(), "gDCUPanelOper", nullptr, "", kAccount2},
      {"trouble account", DNext<D::IDC_TROUBLE>(), "gDCUPanelOper", nullptr, "", kAccount2},
      {"AC loss delay", DType<D::IDC_ACLOSS>("9"), "gDCUTimeOper"},
      {"cellular test", DToggle<D::IDC_CELLTEST>(), "gDCUTimeOper"},
      {"test day", DType<D::IDC_TESTDAY>("12"), "gDCUTimeOper"},
      {"auto test time", DType<D::IDC_AUTOTEST>("04:15 PM"), "gDCUTimeOper"},
      {"retries", DType<D::IDC_RETRIES>("7"), "gDCUTelcoSetting"},
      {"rings", DType<D::IDC_RINGS>("4"), "gDCURingDetNum"},
      {"mode", DNext<D::IDC_MODE>(), "gDCUPanelOper"},
      {"enable", DToggle<D::IDC_ENABLE>(), "gDCUPanelOper"},
      {"auxiliary disconnect report", DToggle<D::IDC_AUXDISC>(), "gDCUPanelOper"},
      // the main display form: the panel's own display (CPU 8 of its
      // display rows), shown beside the base I/O
      {"system normal message", MType<M::IDC_NORMAL1>("Open Hours"), "gSTRDSUSysNormal"},
      {"after hours message", MType<M::IDC_AFTERHRS2>("Ring Bell"), "gSTRDSUSysOffHours"},
      {"passcode 1", MType<M::IDC_PASSCODE1>("98765"), "gCMD640Passcodes"},
      {"passcode 3", MType<M::IDC_PASSCODE3>("0000111122"), "gCMD640Passcodes"},
      {"reports access level", MLevel(0, "0"), "gCMDAccessLevels"},
      {"panel configuration access level", MLevel(13, "1"), "gCMDAccessLevels"},
      // the base I/O form
      {"loop 1 AP start", APStart(1, "50"), "", nullptr,
       "every address of this family's loops is an AP address: the form keeps 1 whatever is typed"},
      {"loop 2 AP start", APStart(2, "0"), "", nullptr,
       "every address of this family's loops is an AP address: the form keeps 1 whatever is typed"},
  };
  return fields;
}

TEST(FormFieldsReachPanel, EveryFieldOfEveryFormOfEachProduct) {
  for (const Field& f : Fields()) {
    int changed = 0;
    for (const int16_t job : {1, 2}) {
      SCOPED_TRACE(std::string("job ") + std::to_string(job) + ": " + f.name);
      CFormFields fx(job, f.setup);
      std::unique_ptr<CZQJobData> before;
      const EChange done = f.change(fx, [&] { before = ZQFieldBuild(job, 1); });
      if (done == EChange::Disabled) continue;
      ++changed;
      ASSERT_EQ(done, EChange::Stored) << "the form refused the change";
      ZQExpectFieldReaches(*before, *ZQFieldBuild(job, 1), job == 2 && f.tables2 ? f.tables2 : f.tables, f.reason);
    }
    EXPECT_GT(changed, 0) << f.name << ": no sample job lets the user change it";
  }
}

}  // namespace

namespace {

// The numbers the forms take, typed as a user may type them: the bounds, one
// past them, and other spellings of the same number. Each is stored as the
// number, or refused with a message that names the rule and the row kept.
struct SEdge {
  const char* form;
  int control;
  const char* text;
  const char* column;  // SQL of the stored value of job 2, version 1
  const char* stored;  // nullptr: refused
  const char* message = "";  // what the refusal or question says
};

constexpr const char* kResound = "SELECT AutoSuiteResoundTm / 60 FROM Options WHERE JobID = 2 AND VersionNo = 1";
constexpr const char* kClock = "SELECT ClockAdjust FROM Options WHERE JobID = 2 AND VersionNo = 1";
constexpr const char* kACLoss = "SELECT ACLossDelay FROM DialerConfig WHERE JobID = 2 AND VersionNo = 1";
constexpr const char* kDay = "SELECT CellTestDay FROM DialerConfig WHERE JobID = 2 AND VersionNo = 1";
constexpr const char* kRetries = "SELECT Retries FROM DialerConfig WHERE JobID = 2 AND VersionNo = 1";
constexpr const char* kRings = "SELECT RingDetCount FROM DialerConfig WHERE JobID = 2 AND VersionNo = 1";
// The main display's row is CPU 8's; the panel's fire CPU (0) has none.
constexpr const char* kPanelLevel =
    "SELECT group_concat(CPUNo || ':' || ALPanelConfig) FROM DisplayConfig WHERE JobID = 2 AND VersionNo = 1";

const SEdge kEdges[] = {
    {kJobDetails, J::IDC_RESOUND, "5", kResound, "5"},
    {kJobDetails, J::IDC_RESOUND, "12", kResound, "12"},
    {kJobDetails, J::IDC_RESOUND, "4", kResound, nullptr, "between 5 and 12"},
    {kJobDetails, J::IDC_RESOUND, "13", kResound, nullptr, "between 5 and 12"},
    {kJobDetails, J::IDC_RESOUND, "07", kResound, "7"},
    {kJobDetails, J::IDC_RESOUND, " 8 ", kResound, "8"},
    {kJobDetails, J::IDC_RESOUND, "", kResound, nullptr, "integer"},
    {kJobDetails, J::IDC_RESOUND, "7 min", kResound, nullptr, "integer"},
    {kJobDetails, J::IDC_CLOCK, "-15", kClock, "-15"},
    {kJobDetails, J::IDC_CLOCK, "15", kClock, "15"},
    {kJobDetails, J::IDC_CLOCK, "-16", kClock, nullptr, "between -15 and 15"},
    {kJobDetails, J::IDC_CLOCK, "16", kClock, nullptr, "between -15 and 15"},
    {kJobDetails, J::IDC_CLOCK, "-0", kClock, "0"},
    {kJobDetails, J::IDC_CLOCK, "00", kClock, "0"},
    {kJobDetails, J::IDC_CLOCK, "99999999999", kClock, nullptr, "integer"},
    {kDialer, D::IDC_ACLOSS, "0", kACLoss, "0"},
    {kDialer, D::IDC_ACLOSS, "20", kACLoss, "20"},
    // The spin stops at 20 hours; a typed number above is taken. The panel's
    // word is unsigned: a negative delay is refused.
    {kDialer, D::IDC_ACLOSS, "21", kACLoss, "21"},
    {kDialer, D::IDC_ACLOSS, "-1", kACLoss, nullptr, "between 0 and 32767"},
    {kDialer, D::IDC_ACLOSS, "-0", kACLoss, "0"},
    {kDialer, D::IDC_TESTDAY, "1", kDay, "1"},
    {kDialer, D::IDC_TESTDAY, "28", kDay, "28"},
    {kDialer, D::IDC_TESTDAY, "0", kDay, nullptr, "between 1 and 28"},
    {kDialer, D::IDC_TESTDAY, "29", kDay, nullptr, "between 1 and 28"},
    {kDialer, D::IDC_TESTDAY, "015", kDay, "15"},
    {kDialer, D::IDC_RETRIES, "5", kRetries, "5"},
    {kDialer, D::IDC_RETRIES, "10", kRetries, "10"},
    {kDialer, D::IDC_RETRIES, "4", kRetries, nullptr, "between 5 and 10"},
    {kDialer, D::IDC_RETRIES, "11", kRetries, nullptr, "between 5 and 10"},
    {kDialer, D::IDC_RETRIES, " 7", kRetries, "7"},
    {kDialer, D::IDC_RINGS, "8", kRings, "8"},
    {kDialer, D::IDC_RINGS, "9", kRings, nullptr, "between 0 and 8"},
    {kDialer, D::IDC_RINGS, "-1", kRings, nullptr, "between 0 and 8"},
    // A ring count of zero, however typed, asks to revert to the default (5).
    {kDialer, D::IDC_RINGS, "0", kRings, "5", "ring detection count of zero"},
    {kDialer, D::IDC_RINGS, "00", kRings, "5", "ring detection count of zero"},
    {kDialer, D::IDC_RINGS, "-0", kRings, "5", "ring detection count of zero"},
    {kDialer, D::IDC_RINGS, " 0", kRings, "5", "ring detection count of zero"},
    // Every level the panel's table takes (0 to 4) is stored; job 2 holds 4.
    {kMainDisplay, M::kLevelEdits[13], "0", kPanelLevel, "8:0"},
    {kMainDisplay, M::kLevelEdits[13], "3", kPanelLevel, "8:3"},
    {kMainDisplay, M::kLevelEdits[13], "4", kPanelLevel, "8:4"},
    {kMainDisplay, M::kLevelEdits[13], "5", kPanelLevel, nullptr, "between 0 and 4"},
    {kMainDisplay, M::kLevelEdits[13], "-1", kPanelLevel, nullptr, "between 0 and 4"},
};

TEST(FormFieldsReachPanel, NumbersAreStoredAsTheNumberOrRefusedByTheirRule) {
  for (const SEdge& e : kEdges) {
    SCOPED_TRACE(std::string(e.form) + " " + std::to_string(e.control) + " '" + e.text + "'");
    CFormFields fx(2, "");
    const std::string before = fx.copy.Db().GetValue(e.column).AsText();
    const auto form = fx.Form<CZQVwSettingsForm>(e.form);
    ASSERT_TRUE(form);
    ASSERT_TRUE(Offered(*form, e.control));
    fx.prompt.Clear();
    form->SetControlText(e.control, e.text);
    const bool stored = form->EditDone(static_cast<unsigned>(e.control));
    const std::string now = fx.copy.Db().GetValue(e.column).AsText();
    const std::string shown = fx.Shown();
    if (e.stored) {
      EXPECT_TRUE(stored) << shown;
      EXPECT_EQ(now, e.stored);
    } else {
      EXPECT_FALSE(stored);
      EXPECT_EQ(now, before);
    }
    if (*e.message)
      EXPECT_NE(shown.find(e.message), std::string::npos) << shown;
    else
      EXPECT_EQ(shown, "");
  }
}

// The dialer form and the build of the dialer's tables take an account ID
// and a telephone number by one rule. Each text is typed into the form of
// job 2 (a dialer with one account: account 2 empty, every report to
// account 1) and left; on a fresh copy the row holds it as another program
// or an older database would leave it, and the version is validated and
// built. A text the form refuses is an error of Validate Job and Build Job
// naming the account, the field and the text, and no C file is written; a
// text the form stores builds.
TEST(FormFieldsReachPanel, TheDialerFormAndTheBuildTakeTheSameAccountsAndTelephones) {
  struct Case {
    int control;
    const char* column;
    const char* text;
  };
  // Each text with the build's error; none: the form stores it and the version builds.
  const std::string idRule = "Account ID must be min 4 and max 6 hexadecimal digits.";
  const std::string telRule = "Invalid phone number. Max 19 digits. Use comma for a delay.";
  const std::string a2 = "Dialer, Account 2 Account ID ", a1 = "Dialer, Account 1 Account ID ";
  const std::string t1 = "Dialer, Account 1 Telephone ", t2 = "Dialer, Account 2 Telephone ";
  const std::vector<std::pair<Case, std::string>> cases = {
      {{D::IDC_ACCOUNT2, "AccountID2", "12"}, a2 + "\"12\": " + idRule},
      {{D::IDC_ACCOUNT2, "AccountID2", "12G4"}, a2 + "\"12G4\": " + idRule},
      {{D::IDC_ACCOUNT2, "AccountID2", "ABCDEF"}, ""},
      {{D::IDC_ACCOUNT2, "AccountID2", ""}, ""},
      {{D::IDC_ACCOUNT1, "AccountID1", "123"}, a1 + "\"123\": " + idRule},
      {{D::IDC_ACCOUNT1, "AccountID1", ""}, a1 + "\"\": " + idRule},
      {{D::IDC_ACCOUNT1, "AccountID1", "12ab"}, ""},
      {{D::IDC_PHONE1, "Telephone1", "555-12"}, t1 + "\"555-12\": " + telRule},
      {{D::IDC_PHONE2, "Telephone2", "5 55"}, t2 + "\"5 55\": " + telRule},
      {{D::IDC_PHONE2, "Telephone2", "9,555"}, ""},
      {{D::IDC_PHONE1, "Telephone1", ""}, ""},
  };
  CZQTempDir out;
  theApp.GetProfile().WriteString("Folders", "BuildFilePath", out.Path());
  const fs::path cFile = fs::path(out.Path()) / "Job2-01.c";
  const auto errors = [] {
    std::vector<std::string> texts;
    for (const auto& entry : theApp.GetWarnErrList().GetEntries())
      if (entry.kind == CZQWarnErrList::Error) texts.push_back(entry.text);
    return texts;
  };
  for (const auto& [c, refusal] : cases) {
    SCOPED_TRACE(std::string(c.column) + " '" + c.text + "'");
    const std::string column = std::string("SELECT ") + c.column + " FROM DialerConfig WHERE JobID = 2 AND VersionNo = 1";
    {
      CFormFields fx(2, "");
      const std::string before = fx.copy.Db().GetValue(column).AsText();
      const auto form = fx.Form<CZQVwDialer>(kDialer);
      ASSERT_TRUE(form);
      fx.prompt.Clear();
      form->SetControlText(c.control, c.text);
      const bool stored = Left(*form, c.control) == EChange::Stored;
      EXPECT_EQ(stored, refusal.empty()) << "the form " << fx.Shown();
      EXPECT_EQ(fx.copy.Db().GetValue(column).AsText(), stored ? c.text : before);
    }
    CFormFields fx(2, "");
    fx.copy.Db().Execute(std::string("UPDATE DialerConfig SET ") + c.column + " = ? WHERE JobID = 2 AND VersionNo = 1",
                         {std::string(c.text)});
    const std::vector<std::string> expected =
        refusal.empty() ? std::vector<std::string>{} : std::vector<std::string>{refusal};
    fx.doc.OnValidateJob();
    EXPECT_EQ(errors(), expected) << "Validate Job";
    fs::remove(cFile);
    fx.doc.OnBuildJob();
    EXPECT_EQ(errors(), expected) << "Build Job";
    EXPECT_EQ(fs::exists(cFile), refusal.empty());
  }
  theApp.GetProfile().Remove("Folders", "BuildFilePath");
}

}  // namespace
