#include "structs/ZQDCUPanelOper.h"

#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "core/ZQWarnErrList.h"
#include "database/recordsets/SetDialerConfig.h"

ZQ_IMPLEMENT_SERIAL(CZQDCUPanelOper, CZQStruct, CZQStruct::SCHEMA)

namespace {
// Settings coded 1 = yes, 2 = no.
constexpr uint16_t kYes = 1;
constexpr uint16_t kNo = 2;
// The report priority that sends a kind of report to account 2.
constexpr uint8_t kAccount2 = 2;
// "Dialer", "Account 2", "Report Priority" and its "Alarm", "Supervisory", "Trouble".
constexpr int kIdsDialer = 638;
constexpr int kIdsAccount2 = 3096;
constexpr int kIdsReportPriority = 3101;

bool HasNoText(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// A report sent to account 2 while that account has no ID would reach no
// monitoring station: each such priority is an error of the build, naming
// the account. Only the builds ask; a panel's own tables are still taken
// as they come.
void CheckReportsToAccount2(const CSetDialerConfig& set) {
  if (!HasNoText(set.m_AccountID2)) return;
  const struct {
    int name;
    uint8_t account;
  } priorities[] = {{3102, set.m_AlarmReport}, {3103, set.m_SupvReport}, {3104, set.m_TrblReport}};
  for (const auto& priority : priorities) {
    if (priority.account != kAccount2) continue;
    theApp.GetWarnErrList().Add(
        CZQWarnErrList::Error,
        ZQFormat("%s, %s %s: reports go to %s, which has no Account ID.", ZQLoadString(kIdsDialer).c_str(),
                 ZQLoadString(kIdsReportPriority).c_str(), ZQLoadString(priority.name).c_str(),
                 ZQLoadString(kIdsAccount2).c_str()));
  }
}
}  // namespace

void CZQDCUPanelOper::BuildData() {
  BeginBuild();
  std::memset(m_image, 0, sizeof m_image);

  CSetDialerConfig set;
  if (!set.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "");
  CheckReportsToAccount2(set);
  const uint16_t words[WORDS] = {set.m_AlarmReport, set.m_TrblReport, set.m_SupvReport,
                                 set.m_AuxDisc ? kYes : kNo, 1, set.m_Mode, 1, set.m_Enable ? kYes : kNo};
  for (int i = 0; i < WORDS; ++i) PutWord(m_image + 2 * i, words[i]);
  EndBuild(1);
}

void CZQDCUPanelOper::ExtractData() {
  BeginExtract();
  const uint16_t auxBypass = GetWord(m_image + 2 * AUX_BYPASS);
  const uint16_t enable = GetWord(m_image + 2 * ENABLE);

  CSetDialerConfig set;
  // The version's one dialer row is this table's to add.
  if (set.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_EXTRACT_EXISTS, this, "[DialerConfig]");
  set.AddDialer();
  set.Close();
  // The coded settings are checked before the new row is edited: a refused
  // record leaves the row with its defaults.
  if (auxBypass != kYes && auxBypass != kNo) throw CZQError(ZQERR_INVALID_VALUE, this, "DCUPanelOper.AuxBypass");
  if (enable != kYes && enable != kNo) throw CZQError(ZQERR_INVALID_VALUE, this, "DCUPanelOper.Enable");
  // The priorities and the mode are bytes of the row: a wider word is refused, never cut.
  const uint8_t alarm = GetByteWord(m_image + 2 * ALARM_PRIO, "DCUPanelOper.AlarmReport");
  const uint8_t trouble = GetByteWord(m_image + 2 * TBL_PRIO, "DCUPanelOper.TrblReport");
  const uint8_t supervisory = GetByteWord(m_image + 2 * SUPV_PRIO, "DCUPanelOper.SupvReport");
  const uint8_t mode = GetByteWord(m_image + 2 * MODE, "DCUPanelOper.Mode");
  if (!set.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "");
  set.Edit();
  set.m_AlarmReport = alarm;
  set.m_TrblReport = trouble;
  set.m_SupvReport = supervisory;
  set.m_Mode = mode;
  set.m_AuxDisc = auxBypass == kYes;
  set.m_Enable = enable == kYes;
  set.Update();
  set.Close();
}

void CZQDCUPanelOper::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  uint16_t w[WORDS];  // as they stand in the image
  std::memcpy(w, m_image, sizeof w);
  dc << "CFGDFLT DCU_PANEL_OPER_PARAM_ENTRY gDCUPanelOper =\n";
  dc << "{\n";
  dc << ZQFormat(
      "  0x%08X,   // AlarmPrio\n  0x%08X,   // TblPrio\n  0x%08X,   // SupvPrio\n  0x%08X,   // AuxBypass\n"
      "  0x%08X,   // Panel\n  0x%08X,   // Mode\n  0x%08X,   // Chksum\n  0x%08X,   // Enable\n",
      w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]);
  dc << "};";
}
