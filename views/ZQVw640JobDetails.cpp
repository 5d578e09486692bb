#include "views/ZQVw640JobDetails.h"

#include <iterator>
#include <optional>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQFields.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetCktAddersSYS.h"
#include "database/recordsets/SetJobVersion.h"
#include "database/recordsets/SetOptions.h"
#include "jobmodel/ZQNodeBase.h"
#include "platform/dao/DaoTransaction.h"

namespace {

using J = CZQVw640JobDetails;

constexpr int kIdsLanguages = 500;
constexpr int kResoundMin = CSetOptions::kResoundMinMinutes;
constexpr int kResoundMax = CSetOptions::kResoundMaxMinutes;
constexpr int kClockMin = -15;
constexpr int kClockMax = 15;
constexpr uint8_t kProtocolPrinter = 0;
constexpr uint8_t kProtocolSovra = 3;

const J::SCheckColumn kChecks[] = {
    {J::IDC_MANSIGSIL, &CSetOptions::m_ManSigSil},
    {J::IDC_FIREDRILL, &CSetOptions::m_FireDrill},
    {J::IDC_WATERFLOW, &CSetOptions::m_WaterflowRetOp},
    {J::IDC_AUXDISCONNECT, &CSetOptions::m_AutoDiscntCorr},
    {J::IDC_ALMXMITSIL, &CSetOptions::m_AlmXmitSil},
    {J::IDC_SUBSEQUENT, &CSetOptions::m_SubsequentAlarmPerZone},
    {J::IDC_COMSUPVRELAY, &CSetOptions::m_ComSupvRelay},
    {J::IDC_SIGNALISO, &CSetOptions::m_SignalCrtIso},
    {J::IDC_TWOSTAGE, &CSetOptions::m_TwoStage},
    {J::IDC_GARELAY, &CSetOptions::m_GARelay},
    {J::IDC_PAS, &CSetOptions::m_PosAlmSeqGlobalFlag},
    {J::IDC_MONALERT, &CSetOptions::m_MonAlert},
    {J::IDC_LCUDEVFLASH, &CSetOptions::m_LCUDevFlash},
    {J::IDC_CLASSALOOP, &CSetOptions::m_ClassALoop},
    {J::IDC_DISABLEAUTOTEST, &CSetOptions::m_ClassAIpts},
    {J::IDC_ARBUZZSILENCE, &CSetOptions::m_ARBuzzSilence},
    {J::IDC_DAYLIGHT, &CSetOptions::m_DaylightSaving},
    {J::IDC_AUTOAFTHRS, &CSetOptions::m_AutoAftHrs},
};

// The code lists and their string-table entries.
constexpr int kStrobeList = 427;
constexpr int kEvacList = 428;
constexpr int kInhibitList = 429;
constexpr int kAutoSigSilList = 430;
constexpr int kGeneralAlarmList = 431;
constexpr int kPowerfailList = 432;
constexpr int kProtocolList = 475;
constexpr int kBaudList = 476;

// The controls locked in the scratch job of modify mode.
const int kScratchLocked[] = {J::IDC_COMMENTS,       J::IDC_CLOCK,    J::IDC_STROBES,  J::IDC_EVACCODE,
                              J::IDC_AGENCY,         J::IDC_INHIBIT,  J::IDC_AUTOSIGSIL, J::IDC_GENERALALARM,
                              J::IDC_POWERFAIL,      J::IDC_NEWALARM, J::IDC_RESOUND,  J::IDC_PORTPROTOCOL,
                              J::IDC_PORTBAUD,       J::IDC_LANGUAGE};

// Lines 5 to 33, between the job rows and the schedule rows (lines 34 to
// 40); lines 41 to 55 continue the holiday list.
const J::SPrintRow kPrintRows[] = {
    {3075, 3157, J::IDC_LANGUAGE, false},
    {3005, 3009, J::IDC_MANSIGSIL, true},
    {-1, 3008, J::IDC_FIREDRILL, true},
    {-1, 433, J::IDC_WATERFLOW, true},
    {-1, 434, J::IDC_AUXDISCONNECT, true},
    {-1, 3040, J::IDC_ALMXMITSIL, true},
    {-1, 435, J::IDC_COMSUPVRELAY, true},
    {-1, 436, J::IDC_SIGNALISO, true},
    {-1, 437, J::IDC_STROBES, false},
    {-1, 438, J::IDC_EVACCODE, false},
    {-1, 3151, J::IDC_TWOSTAGE, true},
    {-1, 3152, J::IDC_GARELAY, true},
    {-1, 3012, J::IDC_MONALERT, true},
    {-1, 3015, J::IDC_LCUDEVFLASH, true},
    {-1, 3011, J::IDC_CLASSALOOP, true},
    {-1, 3153, J::IDC_AGENCY, false},
    {-1, 3155, J::IDC_PAS, true},
    {-1, 3164, J::IDC_DISABLEAUTOTEST, true},
    {-1, 3166, J::IDC_ARBUZZSILENCE, true},
    {-1, 3167, J::IDC_SUBSEQUENT, true},
    {3016, 439, J::IDC_INHIBIT, false},
    {-1, 440, J::IDC_AUTOSIGSIL, false},
    {-1, 564, J::IDC_NEWALARM, false},
    {-1, 441, J::IDC_GENERALALARM, false},
    {-1, 442, J::IDC_POWERFAIL, false},
    {-1, 565, J::IDC_RESOUND, false},
    {3072, 3123, J::IDC_DAYLIGHT, true},
    {-1, 3124, J::IDC_CLOCK, false},
    {-1, 3020, J::IDC_AUTOAFTHRS, true},
};

// The number fields, in the order EditDone reads them.
const J::SNumberField kNumberFields[] = {
    {J::IDC_RESOUND, J::IDC_RESOUND_SPIN, "Auto Resound (Mins)", kResoundMin, kResoundMax},
    {J::IDC_CLOCK, J::IDC_CLOCK_SPIN, "Clock Daily Compensation (sec)", kClockMin, kClockMax},
};
constexpr size_t kResoundField = 0;
constexpr size_t kClockField = 1;

// The refusal of a change that needs the version's CPU row when it has none.
CZQError NoCPURow(const SZQJobVersionKey& job) {
  return CZQError(ZQERR_NO_JOB_RECORDS, ZQFormat("Job %d, Version %d", job.jobID, job.versionNo), "CPUConfig");
}

}  // namespace

CZQVw640JobDetails::CZQVw640JobDetails() : CZQVwJobDetailsBase(kTemplate) {
  // Hidden on this form: the system type, and the trouble date (which still
  // loads and stores as on the other form).
  for (int id : {IDC_SYSTEMTYPE, IDC_TROUBLE, IDC_TROUBLE_DATE}) ShowControl(id, false);
  ResetFields();
}

CZQVw640JobDetails::~CZQVw640JobDetails() = default;

std::unique_ptr<CZQVwBase> ZQMakeVw640JobDetails(CZQNodeBase&) { return std::make_unique<CZQVw640JobDetails>(); }

// The scratch job of modify mode is the loaded version's job, not the open
// one: in differences mode the form also loads the compared version, whose
// fields are not locked.
bool CZQVw640JobDetails::IsScratchJob() const { return m_job.IsValid() && m_job.jobID == 0; }

void CZQVw640JobDetails::ResetFields() {
  CZQVwJobDetailsBase::ResetFields();
  ResetChecks(kChecks);
  SetControlText(IDC_CLOCK, std::string());
  SetControlText(IDC_RESOUND, std::to_string(kResoundMin));
  // The locks of a product or of the scratch job are set again by the load.
  for (int id : kScratchLocked) EnableControl(id, true);
  EnableControl(IDC_WATERFLOW, true);
}

void CZQVw640JobDetails::FillCodeList(int controlId, int stringId, int stored) {
  const std::string list = ZQLoadString(stringId);
  std::vector<SZQListEntry> entries;
  int code = -1;
  for (int n = 0; !ZQGetField(list, n, '|').empty(); ++n) {
    code = n == 0 ? 0 : code + 1;
    std::string name = ZQParseNameCode(list, n, code, '|');
    entries.push_back({std::move(name), code});
  }
  SetListEntries(controlId, std::move(entries));
  SelectExactCode(controlId, stored);
}

void CZQVw640JobDetails::LoadData(const SZQJobVersionKey& job) {
  if (!job.IsValid()) return;
  m_bHaveCPU = false;
  try {
    CSetJobVersion version;
    CSetCPUConfig cpu;
    const bool header = LoadHeader(job, version);
    m_bHaveCPU = cpu.OpenVersion(job.jobID, job.versionNo);
    if (header && m_bHaveCPU) {
      const CSetOptions& row = *m_pOptions;
      LoadChecks(kChecks, row);
      FillCodeList(IDC_STROBES, kStrobeList, row.m_StrobeType);
      FillCodeList(IDC_EVACCODE, kEvacList, row.m_GARate);
      FillCodeList(IDC_INHIBIT, kInhibitList, row.m_SigSilInhibTm);
      FillCodeList(IDC_AUTOSIGSIL, kAutoSigSilList, row.m_AutoSigSilTm);
      FillCodeList(IDC_GENERALALARM, kGeneralAlarmList, row.m_AutoGATm);
      FillCodeList(IDC_POWERFAIL, kPowerfailList, row.m_PowerfailDelayTm);
      FillCodeList(IDC_PORTPROTOCOL, kProtocolList, row.m_PortProtocol);
      FillCodeList(IDC_PORTBAUD, kBaudList, row.m_PortBaudRate);
      std::vector<SZQListEntry> languages;
      for (int n = 0; !ZQLoadField(kIdsLanguages, n, '|').empty(); ++n)
        languages.push_back({ZQLoadField(kIdsLanguages, n, '|'), n});
      SetListEntries(IDC_LANGUAGE, std::move(languages));
      SelectIndex(IDC_LANGUAGE, cpu.m_Language);
      std::vector<SZQListEntry> newAlarm;
      for (int seconds = 10; seconds <= 120; seconds += 10) newAlarm.push_back({std::to_string(seconds), seconds});
      SetListEntries(IDC_NEWALARM, std::move(newAlarm));
      SelectCode(IDC_NEWALARM, row.m_SubsAlarmTm);
      SetSpinRange(IDC_RESOUND_SPIN, kResoundMin, kResoundMax);
      SetControlText(IDC_RESOUND, std::to_string(row.m_AutoSuiteResoundTm / CSetOptions::kSecondsPerMinute));
      FillAgency(row.m_DevParamType);
      SetSpinRange(IDC_CLOCK_SPIN, kClockMin, kClockMax);
      SetControlText(IDC_CLOCK, std::to_string(row.m_ClockAdjust));
      LoadSchedule();
      FlagNumbers();
    }
  } catch (const CZQError& e) {
    ReportLoadError(e);
  }
  // Each load starts the option rules afresh: what a version shows does not
  // depend on the version the form showed before (the differences mode
  // loads two in turn).
  for (int id : kScratchLocked) EnableControl(id, true);
  EnableControl(IDC_WATERFLOW, true);
  EnableControl(IDC_PAS, true);
  EnableControl(IDC_TWOSTAGE, true);
  UpdatePASState();
  UpdateTwoStageState();
  FilterAutoSigSil();
  UpdateAfterHoursState();
  const int product = ProductType();
  if (product == 4 || product == 6) EnableControl(IDC_WATERFLOW, false);
  if (product == 6) EnableControl(IDC_TWOSTAGE, false);
  if (IsScratchJob())
    for (int id : kScratchLocked) EnableControl(id, false);
}

std::vector<int> CZQVw640JobDetails::GetInputControls() const {
  std::vector<int> ids = CZQVwJobDetailsBase::GetInputControls();
  for (const SCheckColumn& check : kChecks) ids.push_back(check.control);
  ids.insert(ids.end(), {IDC_LANGUAGE, IDC_STROBES, IDC_EVACCODE, IDC_INHIBIT, IDC_AUTOSIGSIL, IDC_GENERALALARM,
                         IDC_POWERFAIL, IDC_NEWALARM, IDC_PORTPROTOCOL, IDC_PORTBAUD});
  return ids;
}

std::span<const CZQVwJobDetailsBase::SNumberField> CZQVw640JobDetails::GetNumberFields() const {
  return kNumberFields;
}

void CZQVw640JobDetails::UpdatePASState() {
  if (IsControlEnabled(IDC_PAS) && GetCheck(IDC_PAS)) {
    EnableControl(IDC_TWOSTAGE, false);
    SetCheck(IDC_TWOSTAGE, false);
  } else {
    EnableControl(IDC_TWOSTAGE, true);
  }
}

void CZQVw640JobDetails::UpdateTwoStageState() {
  const bool twoStage = IsControlEnabled(IDC_TWOSTAGE) && GetCheck(IDC_TWOSTAGE);
  if (!twoStage) {
    SetCheck(IDC_GARELAY, false);
    SelectIndex(IDC_GENERALALARM, 0);
  }
  EnableControl(IDC_GARELAY, twoStage);
  EnableControl(IDC_GENERALALARM, twoStage);
  EnableControl(IDC_PAS, !twoStage);
  if (twoStage) SetCheck(IDC_PAS, false);
}

void CZQVw640JobDetails::FilterAutoSigSil() {
  const auto codeOf = [this](int id) { return GetSelectedIndex(id) < 0 ? -1 : GetSelectedCode(id); };
  const bool gaOn = IsControlEnabled(IDC_GENERALALARM);
  const bool inhOn = IsControlEnabled(IDC_INHIBIT);
  const int ga = codeOf(IDC_GENERALALARM);
  const int inh = codeOf(IDC_INHIBIT);
  const bool chosen = GetSelectedIndex(IDC_AUTOSIGSIL) >= 0;
  const int cur = codeOf(IDC_AUTOSIGSIL);
  const auto covered = [&](int code) { return (gaOn && ga >= code) || (inhOn && inh >= code); };
  std::vector<SZQListEntry> entries;
  for (const SZQListEntry& entry : GetListEntries(IDC_AUTOSIGSIL))
    if (entry.code == -1 || !covered(entry.code)) entries.push_back(entry);
  SetListEntries(IDC_AUTOSIGSIL, std::move(entries));
  if (chosen && covered(cur)) SelectIndex(IDC_AUTOSIGSIL, 0);
  else if (chosen) SelectExactCode(IDC_AUTOSIGSIL, cur);
}

void CZQVw640JobDetails::UpdateAfterHoursState() {
  CZQVwJobDetailsBase::UpdateAfterHoursState(!IsScratchJob());
}

bool CZQVw640JobDetails::StoreCPURow(unsigned controlId) {
  try {
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    CSetCPUConfig cpu;
    if (!cpu.OpenVersion(m_job.jobID, m_job.versionNo)) throw NoCPURow(m_job);
    cpu.Edit();
    if (controlId == IDC_LANGUAGE) {
      if (GetSelectedIndex(IDC_LANGUAGE) >= 0) cpu.m_Language = static_cast<uint8_t>(GetSelectedCode(IDC_LANGUAGE));
    } else {
      // A protocol left as stored keeps the printer flag as it is (Get Job
      // and other forms set it too).
      const int protocol = GetSelectedIndex(IDC_PORTPROTOCOL) < 0 ? -1 : (GetSelectedCode(IDC_PORTPROTOCOL) & 0xFF);
      if (protocol >= 0 && protocol != m_pOptions->m_PortProtocol)
        cpu.m_Printer = protocol == kProtocolPrinter || protocol == kProtocolSovra;
    }
    cpu.Update();
    trans.Commit();
  } catch (const CZQError& e) {
    e.ReportError();
    return false;
  }
  return true;
}

bool CZQVw640JobDetails::EditDone(unsigned controlId) {
  std::string comments;
  if (controlId == IDC_COMMENTS && !ReadText(IDC_COMMENTS, kCommentsLength, comments, false)) return false;
  // A version without its CPU row loads a blank form, whose values are not
  // the version's: nothing of it but the comments is read or stored.
  if (controlId != IDC_COMMENTS && !m_bHaveCPU && m_job.IsValid() && !AreEditsSuspended()) {
    NoCPURow(m_job).ReportError();
    return false;
  }
  std::vector<std::optional<int>> numbers;
  if (!ReadNumbers(controlId, numbers)) return false;
  const std::optional<int>& resound = numbers[kResoundField];
  const std::optional<int>& clock = numbers[kClockField];
  if (AreEditsSuspended()) return true;
  if (!m_job.IsValid()) return true;
  // The selection handler of General Alarm comes first.
  if (controlId == IDC_GENERALALARM) FilterAutoSigSil();

  if (controlId == IDC_COMMENTS) return StoreComments();
  // The CPU row and the options row of one edit change together or not at
  // all: the printer flag goes with the port protocol.
  CDaoTransactionOf<CZQConfigApp> both(theApp);
  if ((controlId == IDC_LANGUAGE || controlId == IDC_PORTPROTOCOL) && !StoreCPURow(controlId)) return false;

  const auto edit = [&](CSetOptions& row) {
    // "Disable Auto Test" is stored in the column that lays out the input
    // adders' circuits: it may not change while the version holds one.
    if (GetCheck(IDC_DISABLEAUTOTEST) != row.m_ClassAIpts)
      CSetCktAddersSYS::CheckClassAChange(m_job.jobID, m_job.versionNo, CSetCktAddersSYS::kDisableAutoTestRefusal);
    row.Edit();
    StoreChecks(kChecks, row);
    int16_t strobe = row.m_StrobeType;
    if (StoreCode(IDC_STROBES, strobe)) row.m_StrobeType = static_cast<int16_t>(strobe & 0xFF);
    StoreCode(IDC_EVACCODE, row.m_GARate);
    StoreCode(IDC_INHIBIT, row.m_SigSilInhibTm);
    StoreCode(IDC_AUTOSIGSIL, row.m_AutoSigSilTm);
    StoreCode(IDC_GENERALALARM, row.m_AutoGATm);
    StoreCode(IDC_POWERFAIL, row.m_PowerfailDelayTm);
    StoreCode(IDC_PORTPROTOCOL, row.m_PortProtocol);
    StoreCode(IDC_PORTBAUD, row.m_PortBaudRate);
    StoreCode(IDC_AGENCY, row.m_DevParamType);
    // A stored time no entry has shows the first entry: untouched, the column
    // keeps it.
    row.m_SubsAlarmTm = static_cast<decltype(row.m_SubsAlarmTm)>(CodeToStore(IDC_NEWALARM, row.m_SubsAlarmTm));
    if (clock) row.m_ClockAdjust = static_cast<int16_t>(*clock);
    // Seconds the minutes shown stand for are kept (a panel may hold part
    // minutes); only other minutes are stored.
    if (resound && *resound != row.m_AutoSuiteResoundTm / CSetOptions::kSecondsPerMinute)
      row.m_AutoSuiteResoundTm = static_cast<int16_t>(*resound * CSetOptions::kSecondsPerMinute);
    row.Update();
  };
  // A refused change leaves nothing on the form either.
  const auto refused = [this] {
    if (!m_pOptions->IsEOF()) SetCheck(IDC_DISABLEAUTOTEST, m_pOptions->m_ClassAIpts);
  };
  if (!StoreOptions(controlId, false, edit, refused)) return false;
  both.Commit();
  return true;
}

FormPrintLine CZQVw640JobDetails::GetPrintLine(int index) const {
  return PrintLineOf(kPrintRows, index);
}
