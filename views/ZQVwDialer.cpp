#include "views/ZQVwDialer.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <iterator>
#include <type_traits>

#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQError.h"
#include "core/ZQFields.h"
#include "core/ZQFileUtil.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetDialerConfig.h"
#include "database/recordsets/SetInputCircuitsSYS.h"
#include "database/recordsets/SetJob.h"
#include "database/recordsets/SetOutputCircuitsSYS.h"
#include "database/recordsets/ZQDialerTexts.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQJobDbFile.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/dao/DaoTransaction.h"
#include "views/ZQViewWindow.h"

namespace {

using D = CZQVwDialer;

const SZQFormPrintDef kPrintLines[] = {
    {3092, 3093, D::IDC_ACCOUNT1, false},   {-1, 3094, D::IDC_PHONE1, false},
    {-1, 3095, D::IDC_FORMAT1, false},      {3096, 3093, D::IDC_ACCOUNT2, false},
    {-1, 3094, D::IDC_PHONE2, false},       {-1, 3095, D::IDC_FORMAT2, false},
    {3097, 3098, D::IDC_TONE1, true},       {-1, 3099, D::IDC_WAIT1, true},
    {3100, 3098, D::IDC_TONE2, true},       {-1, 3099, D::IDC_WAIT2, true},
    {3101, 3102, D::IDC_ALARM, false},      {-1, 3103, D::IDC_SUPERVISORY, false},
    {-1, 3104, D::IDC_TROUBLE, false},      {3016, 3105, D::IDC_ACLOSS, false},
    {-1, 3106, D::IDC_CELLTEST, true},      {-1, 3107, D::IDC_TESTDAY, false},
    {-1, 3108, D::IDC_AUTOTEST, false},     {3109, 3110, D::IDC_RETRIES, false},
    {-1, 3111, D::IDC_RINGS, false},        {-1, 3112, D::IDC_MODE, false},
    {-1, 3128, D::IDC_ENABLE, true},        {-1, 3113, D::IDC_AUXDISC, true},
};
constexpr int kPrintLineCount = static_cast<int>(std::size(kPrintLines));

// The entries of the drop-down lists: {string id, code}.
struct SEntryDef {
  int stringId;
  int code;
};
const SEntryDef kFormats[] = {{3114, 1}, {3116, 2}, {3115, 4}};
constexpr int kAccount2 = 2;
const SEntryDef kAccounts[] = {{3092, 1}, {3096, kAccount2}};
const SEntryDef kModes[] = {{3118, 1}, {3117, 2}};

template <size_t N>
std::vector<SZQListEntry> Entries(const SEntryDef (&defs)[N]) {
  std::vector<SZQListEntry> entries;
  for (const SEntryDef& def : defs) entries.push_back({ZQLoadString(def.stringId), def.code});
  return entries;
}

// The fields the close check asks about, in the order of the form, with
// the range of the numbers.
const int kCloseTexts[] = {D::IDC_ACCOUNT1, D::IDC_PHONE1, D::IDC_ACCOUNT2, D::IDC_PHONE2};
struct SNumberDef {
  int control;
  int low;
  int high;
};
// The panel holds the AC loss delay as an unsigned word: a negative delay
// would reach it as some 65,000 hours. Above the spin's 20 hours any
// number is taken as typed.
const SNumberDef kNumbers[] = {
    {D::IDC_ACLOSS, 0, INT16_MAX}, {D::IDC_TESTDAY, 1, 28}, {D::IDC_RETRIES, 5, 10}, {D::IDC_RINGS, 0, 8}};
// The report priorities: choosing account 2 in one asks for account 2.
const int kPriorities[] = {D::IDC_ALARM, D::IDC_SUPERVISORY, D::IDC_TROUBLE};
// The fields the user stores from: after a load that failed they show no
// version's values, and take no input until a load succeeds.
const int kInputs[] = {D::IDC_ACCOUNT1,   D::IDC_PHONE1,      D::IDC_FORMAT1,     D::IDC_ACCOUNT2, D::IDC_PHONE2,
                       D::IDC_FORMAT2,    D::IDC_TONE1,       D::IDC_PULSE1,      D::IDC_WAIT1,    D::IDC_TONE2,
                       D::IDC_PULSE2,     D::IDC_WAIT2,       D::IDC_ALARM,       D::IDC_SUPERVISORY,
                       D::IDC_TROUBLE,    D::IDC_ACLOSS,      D::IDC_ACLOSS_SPIN, D::IDC_CELLTEST, D::IDC_TESTDAY,
                       D::IDC_TESTDAY_SPIN, D::IDC_AUTOTEST,  D::IDC_RETRIES,     D::IDC_RETRIES_SPIN,
                       D::IDC_RINGS,      D::IDC_RINGS_SPIN,  D::IDC_MODE,        D::IDC_ENABLE,   D::IDC_AUXDISC};

// Limits of the edits.
constexpr size_t kAccountLength = kZQAccountIDMax;
constexpr size_t kPhoneLength = kZQTelephoneMax;
constexpr int kDefaultRings = 5;
constexpr int kDefaultTestHour = 0;
constexpr int kDefaultTestMinute = 30;

// A field of the report: as it stands, or quoted when a comma, quote or
// line break would split it (then without the blank before it).
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return " " + text;
  return ZQQuoteCSV(text);
}

// A text safe as a file name of the save dialog: no folder separators or
// NULs, and no leading dots.
std::string SafeFileName(std::string name) {
  for (char& c : name)
    if (c == '/' || c == '\0') c = '_';
  for (char& c : name) {
    if (c != '.') break;
    c = '_';
  }
  return name;
}

// One section of the report: its title, the header and a line per circuit;
// nothing when the set has no rows.
template <class Set>
void WriteSection(std::ostream& out, Set& set, const char* title) {
  if (set.IsEOF()) return;
  out << title << "\r\n";
  out << "CktNo, Loop, Addr, Sub-Addr, Contact ID (GG CCC), UDACT Ref (SIA), DevType,Tag,\r\n";
  for (; !set.IsEOF(); set.MoveNext()) {
    int loopNo;
    std::string tag;
    if constexpr (std::is_same_v<Set, CSetInputCircuitsSYS>) {
      loopNo = set.m_InputCircuitsLoopNo;
      tag = set.m_InputCircuitsTag;
    } else {
      loopNo = set.m_LoopConfigLoopNo;
      tag = set.m_OutputCircuitsTag;
    }
    const int address = set.m_DevAddr > 240 ? set.m_PrimDevAddr : set.m_DevAddr;
    out << ZQFormat("%d, %d, %d, %d,", set.m_CktNo, loopNo, address, set.GetSubAddr())
        << CsvField("CID (" + set.GetContactID() + ")") << "," << CsvField(ZQFormat("UDACT(%03d)", set.m_CktNo + 1))
        << "," << CsvField(set.m_SYSDevTypesTag) << "," << CsvField(tag) << "\r\n";
  }
}

}  // namespace

CZQVwDialer::CZQVwDialer() : CZQVwSettingsForm(kTemplate), m_pSet(std::make_unique<CSetDialerConfig>()) {
  // The initial values of the members.
  SetControlText(IDC_RETRIES, "5");
  SetControlText(IDC_TESTDAY, "1");
  SetControlText(IDC_AUTOTEST, FormatTime(kDefaultTestHour, kDefaultTestMinute));
}

CZQVwDialer::~CZQVwDialer() = default;

std::unique_ptr<CZQVwBase> ZQMakeVwDialer(CZQNodeBase& node) { return std::make_unique<CZQVwDialer>(); }

void CZQVwDialer::OnUpdate(long) {
  // The fields a failed load turned off come back with this load (which
  // then applies line 2's rule to them).
  for (int id : m_offAfterFailedLoad) EnableControl(id, true);
  m_offAfterFailedLoad.clear();
  m_bLoadFailed = false;
  CZQNodeBase* node = GetNode();
  LoadData(node ? node->GetJobInfo() : CZQNodeBase::OpenVersion());
  // A load that met an error (another program holds the database) leaves
  // fields that show nothing of the version: a store from them would write
  // them over it, and would say the settings are missing.
  if (m_bLoadFailed)
    for (int id : kInputs)
      if (IsControlEnabled(id)) {
        EnableControl(id, false);
        m_offAfterFailedLoad.push_back(id);
      }
  EnableForm();
  NoteShownTexts(kCloseTexts);
  NoteShownTexts(kPriorities);
  for (const SNumberDef& number : kNumbers) NoteShownTexts({number.control});
  NoteShownTexts({IDC_AUTOTEST});
}

void CZQVwDialer::LoadData(const SZQJobVersionKey& job) {
  try {
    if (job.IsValid() && m_pSet->OpenVersion(job.jobID, job.versionNo)) {
      const CSetDialerConfig& row = *m_pSet;
      SetControlText(IDC_ACCOUNT1, row.m_AccountID1);
      SetControlText(IDC_PHONE1, row.m_Telephone1);
      SetControlText(IDC_ACCOUNT2, row.m_AccountID2);
      SetControlText(IDC_PHONE2, row.m_Telephone2);
      SetCheck(IDC_TONE1, row.m_Tone1);
      SetCheck(IDC_PULSE1, !row.m_Tone1);
      SetCheck(IDC_TONE2, row.m_Tone2);
      SetCheck(IDC_PULSE2, !row.m_Tone2);
      SetCheck(IDC_WAIT1, row.m_Wait1);
      SetCheck(IDC_WAIT2, row.m_Wait2);
      const struct {
        int control;
        std::vector<SZQListEntry> entries;
        int code;
      } lists[] = {
          {IDC_FORMAT1, Entries(kFormats), row.m_ReportFormat1}, {IDC_FORMAT2, Entries(kFormats), row.m_ReportFormat2},
          {IDC_ALARM, Entries(kAccounts), row.m_AlarmReport},    {IDC_SUPERVISORY, Entries(kAccounts), row.m_SupvReport},
          {IDC_TROUBLE, Entries(kAccounts), row.m_TrblReport},   {IDC_MODE, Entries(kModes), row.m_Mode},
      };
      for (const auto& list : lists) {
        SetListEntries(list.control, list.entries);
        SelectCode(list.control, list.code);
      }
      SetControlText(IDC_ACLOSS, std::to_string(row.m_ACLossDelay));
      SetCheck(IDC_CELLTEST, row.m_CellTest);
      const int day = row.m_CellTestDay >= 1 && row.m_CellTestDay <= 28 ? row.m_CellTestDay : 1;
      SetControlText(IDC_TESTDAY, std::to_string(day));
      SetControlText(IDC_RETRIES, std::to_string(row.m_Retries));
      SetControlText(IDC_RINGS, std::to_string(row.m_RingDetCount));
      SetControlText(IDC_AUTOTEST, FormatTime(row.m_AutoTestHour, row.m_AutoTestMin));
      SetCheck(IDC_AUXDISC, row.m_AuxDisc);
      SetCheck(IDC_ENABLE, row.m_Enable);
    }
    SetSpinRange(IDC_ACLOSS_SPIN, 0, 20);
    SetSpinRange(IDC_TESTDAY_SPIN, 1, 28);
    SetSpinRange(IDC_RETRIES_SPIN, 5, 10);
    SetSpinRange(IDC_RINGS_SPIN, 0, 8);
  } catch (const CZQError& e) {
    m_bLoadFailed = true;
    e.ReportError();
  }
  SetTextLimit(IDC_ACCOUNT1, kAccountLength);
  SetTextLimit(IDC_ACCOUNT2, kAccountLength);
  SetTextLimit(IDC_PHONE1, kPhoneLength);
  SetTextLimit(IDC_PHONE2, kPhoneLength);
  // Line 2's controls follow the loaded version (print lines and comparisons read them).
  EnableLine2();
}

std::string CZQVwDialer::FormatTime(int hour, int minute) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) hour = minute = 0;
  const int shown = hour % 12 == 0 ? 12 : hour % 12;
  return ZQFormat("%02d:%02d %s", shown, minute, hour < 12 ? "AM" : "PM");
}

bool CZQVwDialer::ParseTime(const std::string& text, int& hour, int& minute) {
  int h = 0, m = 0;
  char half[3] = {};
  int used = 0;
  const std::string t = TrimText(text);
  if (std::sscanf(t.c_str(), "%2d:%2d %2[AaPpMm]%n", &h, &m, half, &used) != 3 ||
      used != static_cast<int>(t.size()))
    return false;
  const char ap = static_cast<char>(std::toupper(static_cast<unsigned char>(half[0])));
  if (h < 1 || h > 12 || m < 0 || m > 59 || (ap != 'A' && ap != 'P') ||
      std::toupper(static_cast<unsigned char>(half[1])) != 'M')
    return false;
  hour = h % 12 + (ap == 'P' ? 12 : 0);
  minute = m;
  return true;
}

bool CZQVwDialer::IsAccount2Used() const {
  for (int id : kPriorities)
    if (GetSelectedCode(id, 0) == kAccount2) return true;
  return false;
}

bool CZQVwDialer::IsAccountIDValid(int controlId, const std::string& text) const {
  // A dialer with one account leaves the second empty: the panel takes an
  // empty account, and no report goes to it.
  return ZQIsDialerAccountID(text, controlId == IDC_ACCOUNT2 && !IsAccount2Used());
}

bool CZQVwDialer::IsPhoneNumberValid(const std::string& text) { return ZQIsDialerTelephone(text); }

void CZQVwDialer::CheckAccountID(int controlId) const {
  if (IsAccountIDValid(controlId, TrimText(GetControlText(controlId)))) return;
  if (IZQViewWindow* window = GetWindow()) window->FocusControl(controlId);
  throw ZQDialerAccountIDError();
}

void CZQVwDialer::CheckPhoneNumber(int controlId) const {
  if (IsPhoneNumberValid(TrimText(GetControlText(controlId)))) return;
  if (IZQViewWindow* window = GetWindow()) window->FocusControl(controlId);
  throw ZQDialerTelephoneError();
}

bool CZQVwDialer::ReadNumbers(std::optional<int> (&values)[4]) const {
  for (size_t n = 0; n < std::size(kNumbers); ++n)
    if (!ReadTypedInt(kNumbers[n].control, kNumbers[n].low, kNumbers[n].high, values[n])) return false;
  return true;
}

void CZQVwDialer::CheckRingCount(int rings) {
  if (rings != 0) return;
  if (theApp.MessageBox(kRingQuestion, ZQ_MB_YESNO | ZQ_MB_ICONQUESTION, -1) == ZQ_IDYES)
    SetControlText(IDC_RINGS, std::to_string(kDefaultRings));
}

void CZQVwDialer::EnableLine2() {
  const bool cellular = GetCheck(IDC_CELLTEST);
  EnableControl(IDC_TESTDAY, cellular);
  EnableControl(IDC_TESTDAY_SPIN, cellular);
  for (int id : {IDC_WAIT2, IDC_TONE2, IDC_PULSE2}) EnableControl(id, !cellular);
  if (cellular) {
    SetCheck(IDC_WAIT2, false);
    SetCheck(IDC_TONE2, true);
    SetCheck(IDC_PULSE2, false);
  }
}

void CZQVwDialer::OnAutoTestTimeChange() {
  int hour = 0, minute = 0;
  if (!ParseTime(GetControlText(IDC_AUTOTEST), hour, minute)) return;
  const int at = hour * 60 + minute;
  const bool repeats = at == 0 || (at >= 1 * 60 + 55 && at <= 2 * 60) || at == 3 * 60;
  if (!repeats) return;
  if (theApp.MessageBoxId(3119, ZQ_MB_YESNO | ZQ_MB_ICONQUESTION) != ZQ_IDYES) return;
  SetControlText(IDC_AUTOTEST, FormatTime(kDefaultTestHour, kDefaultTestMinute));
  if (IZQViewWindow* window = GetWindow()) window->FocusControl(IDC_AUTOTEST);
}

bool CZQVwDialer::EditDone(unsigned controlId) {
  // The members from the controls. A field the user did not type that holds
  // a stored value the form does not take refuses no store: its column
  // keeps what is stored.
  std::optional<std::string> texts[4];
  const int textIds[4] = {IDC_ACCOUNT1, IDC_PHONE1, IDC_ACCOUNT2, IDC_PHONE2};
  const size_t textLimits[4] = {kAccountLength, kPhoneLength, kAccountLength, kPhoneLength};
  for (int n = 0; n < 4; ++n)
    if (!ReadTypedText(textIds[n], textLimits[n], texts[n])) return false;
  std::optional<int> numbers[4];
  if (!ReadNumbers(numbers)) return false;
  auto& [acLoss, day, retries, rings] = numbers;
  if (AreEditsSuspended()) return true;

  try {
    switch (controlId) {
      case IDC_ACCOUNT1:
      case IDC_ACCOUNT2: CheckAccountID(static_cast<int>(controlId)); break;
      case IDC_PHONE1:
      case IDC_PHONE2: CheckPhoneNumber(static_cast<int>(controlId)); break;
      case IDC_RINGS:
        if (rings) {
          CheckRingCount(*rings);
          if (!ReadTypedInt(IDC_RINGS, 0, 8, rings)) return false;
        }
        break;
      default: break;
    }
  } catch (const CZQError& e) {
    e.ReportError();
    return false;
  }

  if (!m_pSet->IsOpen() || m_pSet->IsEOF()) {
    CZQError::Database(0, m_pSet->GetClassName(), "The dialer settings of the job version are missing.").ReportError();
    return false;
  }
  // Reports go to account 2 only once it has an ID: a priority the user
  // turns to account 2 is refused, naming it, while the account the row
  // would keep is no account ID.
  if (std::find(std::begin(kPriorities), std::end(kPriorities), static_cast<int>(controlId)) !=
          std::end(kPriorities) &&
      GetSelectedCode(static_cast<int>(controlId), 0) == kAccount2) {
    const std::string typed = texts[2] ? TrimText(*texts[2]) : std::string();
    const std::string account2 = texts[2] && IsAccountIDValid(IDC_ACCOUNT2, typed) ? typed : m_pSet->m_AccountID2;
    if (!IsAccountIDValid(IDC_ACCOUNT2, TrimText(account2))) {
      const CZQError why = ZQDialerAccountIDError();
      theApp.MessageBox(ZQFormat("%s: reports cannot go to %s while it has no Account ID.\n\n%s",
                                 FieldName(kPrintLines, static_cast<int>(controlId)).c_str(),
                                 TrimText(ZQLoadString(3096)).c_str(), why.GetErrorMessage().c_str()),
                        ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION, -1);
      const CSetDialerConfig& row = *m_pSet;
      const int stored = controlId == IDC_ALARM         ? row.m_AlarmReport
                         : controlId == IDC_SUPERVISORY ? row.m_SupvReport
                                                        : row.m_TrblReport;
      SelectCode(static_cast<int>(controlId), stored);
      return false;
    }
  }

  try {
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    for (int n = 0; n < 4; ++n) {
      if (!texts[n]) continue;
      // A text the user did not change stays as stored, blanks and all.
      if (!IsChanged(textIds[n])) {
        texts[n].reset();
        continue;
      }
      texts[n] = TrimText(*texts[n]);
      SetControlText(textIds[n], *texts[n]);
    }
    CSetDialerConfig& row = *m_pSet;
    // The picker shows a stored time it cannot show as midnight: untouched,
    // the columns keep what they hold.
    int hour = row.m_AutoTestHour, minute = row.m_AutoTestMin;
    if (IsChanged(IDC_AUTOTEST) && !ParseTime(GetControlText(IDC_AUTOTEST), hour, minute)) hour = minute = -1;
    const bool cellTestWas = row.m_CellTest;
    row.Edit();
    // An account or telephone goes into the row only as the form takes it:
    // one refused when it was left keeps the stored text while another
    // control stores the row.
    if (texts[0] && IsAccountIDValid(IDC_ACCOUNT1, *texts[0])) row.m_AccountID1 = *texts[0];
    if (texts[1] && IsPhoneNumberValid(*texts[1])) row.m_Telephone1 = *texts[1];
    if (texts[2] && IsAccountIDValid(IDC_ACCOUNT2, *texts[2])) row.m_AccountID2 = *texts[2];
    if (texts[3] && IsPhoneNumberValid(*texts[3])) row.m_Telephone2 = *texts[3];
    // A stored code no entry has stays while its list is untouched.
    row.m_ReportFormat1 = static_cast<int16_t>(CodeToStore(IDC_FORMAT1, row.m_ReportFormat1));
    row.m_ReportFormat2 = static_cast<int16_t>(CodeToStore(IDC_FORMAT2, row.m_ReportFormat2));
    row.m_AlarmReport = static_cast<uint8_t>(CodeToStore(IDC_ALARM, row.m_AlarmReport));
    row.m_SupvReport = static_cast<uint8_t>(CodeToStore(IDC_SUPERVISORY, row.m_SupvReport));
    row.m_TrblReport = static_cast<uint8_t>(CodeToStore(IDC_TROUBLE, row.m_TrblReport));
    row.m_Mode = static_cast<uint8_t>(CodeToStore(IDC_MODE, row.m_Mode));
    row.m_Tone1 = GetCheck(IDC_TONE1);
    row.m_Tone2 = GetCheck(IDC_TONE2);
    row.m_Wait1 = GetCheck(IDC_WAIT1);
    row.m_Wait2 = GetCheck(IDC_WAIT2);
    row.m_CellTest = GetCheck(IDC_CELLTEST);
    row.m_AuxDisc = GetCheck(IDC_AUXDISC);
    row.m_Enable = GetCheck(IDC_ENABLE);
    if (acLoss) row.m_ACLossDelay = static_cast<int16_t>(*acLoss);
    // The panel keeps a test day only with the cellular test (day 0 without
    // it), and so does the row: what the panel sends back is what is stored.
    // A stored day the edit shows as 1 stays while the user does not type
    // one and the cellular test was on before.
    if (!row.m_CellTest) row.m_CellTestDay = 0;
    else if (day && (IsChanged(IDC_TESTDAY) || !cellTestWas)) row.m_CellTestDay = static_cast<int16_t>(*day);
    if (retries) row.m_Retries = static_cast<int16_t>(*retries);
    if (rings) row.m_RingDetCount = static_cast<int16_t>(*rings);
    row.m_AutoTestHour = static_cast<int16_t>(hour);
    row.m_AutoTestMin = static_cast<int16_t>(minute);
    row.Update();
    trans.Commit();
  } catch (const CZQError& e) {
    e.ReportError();
    return false;
  }
  if (IZQNodeDocument* doc = GetDocument()) doc->UpdateAllViews(ZQ_HINT_NODE_CHANGED, nullptr);
  EnableLine2();
  return true;
}

bool CZQVwDialer::CanClose() {
  const auto field = [](int controlId) { return FieldName(kPrintLines, controlId); };
  for (int n = 0; n < static_cast<int>(std::size(kCloseTexts)); ++n) {
    const int id = kCloseTexts[n];
    const bool account = id == IDC_ACCOUNT1 || id == IDC_ACCOUNT2;
    // Account 2 is asked for too once the user turns a report to it, as the
    // store asks; a stored account the user did not touch is not asked, as
    // the store keeps it beside any typed change.
    bool asked = IsTyped(id);
    if (id == IDC_ACCOUNT2)
      for (int priority : kPriorities) asked = asked || (IsTyped(priority) && GetSelectedCode(priority, 0) == kAccount2);
    if (!asked) continue;
    if (!CloseCheckText(id, account ? kAccountLength : kPhoneLength, field(id))) return false;
    const std::string text = TrimText(GetControlText(id));
    if (account ? IsAccountIDValid(id, text) : IsPhoneNumberValid(text)) continue;
    const CZQError why = account ? ZQDialerAccountIDError() : ZQDialerTelephoneError();
    return RefuseClose(id, FieldWithText(field(id), id), why.GetErrorMessage());
  }
  for (const SNumberDef& number : kNumbers)
    if (!CloseCheckInt(number.control, number.low, number.high, field(number.control))) return false;
  return true;
}

int CZQVwDialer::GetPrintLineCount() const { return kPrintLineCount; }

FormPrintLine CZQVwDialer::GetPrintLine(int index) const {
  if (index < 0 || index >= kPrintLineCount) {
    ZQVERIFY_FAILED();
    return {-1, -1, std::string()};
  }
  return PrintLine(kPrintLines[index]);
}

// ---- the Advanced CID Report ----

std::string CZQVwDialer::ReportFilter() { return ZQLoadString(280) + "|" + ZQLoadString(1077) + "||"; }

SZQJobVersionKey CZQVwDialer::ReportJob() const {
  const CZQNodeBase* node = GetNode();
  return node ? node->GetJobInfo() : CZQNodeBase::OpenVersion();
}

std::string CZQVwDialer::ReportFileName() const {
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  std::string description;
  if (open.IsValid()) {
    try {
      CSetJob job;
      if (job.OpenVersion(open.jobID, ZQ_NO_VERSION)) description = job.GetDescription();
    } catch (const CZQError& e) {
      e.ReportError();
    }
  }
  std::string name = CZQJobInfo::FormatJobName(open.jobID, open.versionNo);
  const std::string replacement = description + "_";
  for (size_t at = name.find("Job"); at != std::string::npos; at = name.find("Job", at + replacement.size()))
    name.replace(at, 3, replacement);
  return SafeFileName(name);
}

bool CZQVwDialer::WriteCIDReport(const std::string& path) {
  // The report is made whole before it goes to the file: a failed read
  // leaves no half report under the name.
  std::ostringstream out;
  try {
    ZQRefuseJobDbFile(path);
    const SZQJobVersionKey job = ReportJob();
    CSetInputCircuitsSYS inputs;
    inputs.OpenVersion(job.jobID, job.versionNo, "CktNo");
    WriteSection(out, inputs, "Input Summary,,,,,,,");
    CSetOutputCircuitsSYS outputs;
    outputs.OpenVersion(job.jobID, job.versionNo, "CktNo");
    WriteSection(out, outputs, "Output Summary,,,,,,,");
    // Only a regular file is written (a FIFO would hold the program).
    if (!ZQWriteOutputFile(path, out.str())) {
      theApp.MessageBox(kCannotCreate, ZQ_MB_OK, -1);
      return false;
    }
  } catch (const CZQError& e) {
    e.ReportError();
    return false;
  }
  return true;
}
