/*
 * Shows the display settings of one CPU in a form and writes them back when the user finishes an
 * edit. SetCPUNo loads the form through OnUpdate and LoadData, which opens the CPU's row in
 * m_pDisplay; EditDone later edits that same record set, so a load has to come before a store.
 * While the CPU number is 255 neither loading nor storing takes place. Every store writes the
 * messages, passcodes and access levels together in one transaction, and CanClose checks the
 * fields without storing them.
 */
#include "views/ZQVw640Display.h"

#include <iterator>

#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetDisplayConfig.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/dao/DaoTransaction.h"

using V6 = CZQVw640Display;

// Index n means the same access level here, in kLevelSpins and in LevelColumn, so a level added or
// moved in one has to be added or moved in all three.
const int CZQVw640Display::kLevelEdits[kAccessLevels] = {1322, 1052, 1053, 1414, 1054, 1055, 1056,
                                                         1057, 1417, 1058, 1059, 1408, 1411, 1420};
const int CZQVw640Display::kLevelSpins[kAccessLevels] = {1323, 1311, 1312, 1415, 1313, 1314, 1315,
                                                         1316, 1418, 1317, 1318, 1409, 1412, 1421};
const int CZQVw640Display::kMaxLevel = CSetDisplayConfig::kMaxAccessLevel;
const int CZQVw640Display::kNormalLines[3] = {IDC_NORMAL1, IDC_NORMAL2, IDC_NORMAL3};
const int CZQVw640Display::kAfterHoursLines[3] = {IDC_AFTERHRS1, IDC_AFTERHRS2, IDC_AFTERHRS3};
const int CZQVw640Display::kPasscodes[3] = {IDC_PASSCODE1, IDC_PASSCODE2, IDC_PASSCODE3};

namespace {

// Read in two ways: GetPrintLine takes an entry by its index, and CanClose looks up by control id
// the field name that its refusals show.
const SZQFormPrintDef kPrintLines[] = {
    {3044, 3046, V6::IDC_NORMAL1, false},   {-1, 3047, V6::IDC_NORMAL2, false},   {-1, 3048, V6::IDC_NORMAL3, false},
    {3045, 3046, V6::IDC_AFTERHRS1, false}, {-1, 3047, V6::IDC_AFTERHRS2, false}, {-1, 3048, V6::IDC_AFTERHRS3, false},
    {3050, 3051, V6::IDC_PASSCODE1, false}, {-1, 3052, V6::IDC_PASSCODE2, false}, {-1, 3053, V6::IDC_PASSCODE3, false},
    {3054, 520, 1322, false},               {-1, 521, 1052, false},               {-1, 522, 1053, false},
    {-1, 506, 1414, false},                 {-1, 523, 1054, false},               {-1, 524, 1055, false},
    {-1, 525, 1056, false},                 {-1, 526, 1057, false},               {-1, 507, 1417, false},
    {-1, 527, 1058, false},                 {-1, 528, 1059, false},               {-1, 508, 1408, false},
    {-1, 509, 1411, false},                 {-1, 510, 1420, false},
};
constexpr int kPrintLineCount = static_cast<int>(std::size(kPrintLines));
constexpr size_t kLineChars = CSetDisplayConfig::kMessageLineChars;

// The access-level columns, in the order of the edits.
uint8_t* LevelColumn(CSetDisplayConfig& row, int n) {
  // The pointers lead into the row passed in, so LoadData reads and EditDone writes through the
  // same table; n must lie between 0 and kAccessLevels - 1.
  uint8_t* columns[CZQVw640Display::kAccessLevels] = {
      &row.m_ALReports,     &row.m_ALAuxBypass,     &row.m_ALDevBypass,        &row.m_ALGroupBypass,
      &row.m_ALLoopBypass,  &row.m_ALWalkTest,      &row.m_ALSetAfterHrs,      &row.m_ALSetTimeDate,
      &row.m_ALDaylightAndClock, &row.m_ALClrEventLog, &row.m_ALClrVerifCnt, &row.m_ALDiallerTest,
      &row.m_ALDiallerConfig, &row.m_ALPanelConfig};
  return columns[n];
}

}  // namespace

CZQVw640Display::CZQVw640Display()
    : CZQVwSettingsForm(kTemplate), m_pDisplay(std::make_unique<CSetDisplayConfig>()) {}

CZQVw640Display::~CZQVw640Display() = default;

std::unique_ptr<CZQVwBase> ZQMakeVw640Display(CZQNodeBase& node) {
  auto view = std::make_unique<CZQVw640Display>();
  view->SetNode(&node);
  // Comes after SetNode because it loads at once: without a node OnUpdate would read the open
  // version instead of the node's job.
  view->SetCPUNo(node.GetCPUNo());
  return view;
}

void CZQVw640Display::SetCPUNo(uint8_t cpuNo) {
  m_nCPUNo = cpuNo;
  OnUpdate(ZQ_HINT_ALL);
}

void CZQVw640Display::OnUpdate(long) {
  if (m_nCPUNo == 255) return;
  CZQNodeBase* node = GetNode();
  LoadData(node ? node->GetJobInfo() : CZQNodeBase::OpenVersion());
  EnableForm();
  // The texts are noted after LoadData has filled the controls, so that the loaded values are the
  // ones noted, not those of the CPU shown before.
  NoteShownTexts(kNormalLines);
  NoteShownTexts(kAfterHoursLines);
  NoteShownTexts(kPasscodes);
  NoteShownTexts(kLevelEdits);
}

void CZQVw640Display::LoadData(const SZQJobVersionKey& job) {
  if (m_nCPUNo == 255) return;
  m_job = job.IsValid() ? job : SZQJobVersionKey{};
  try {
    // The record set is a member because EditDone edits the row found here without opening it
    // again.
    const bool found = m_pDisplay->OpenCPU(m_job.jobID, m_job.versionNo, m_nCPUNo);
    // A version without the row shows empty, never the last version's values.
    CSetDisplayConfig none;
    CSetDisplayConfig& row = found ? *m_pDisplay : none;
    LoadMessage(row.m_SysNormalMsg, kNormalLines, GetMessageLines(true));
    LoadMessage(row.m_AfterHrsMsg, kAfterHoursLines, GetMessageLines(false));
    SetControlText(IDC_PASSCODE1, row.m_PassCode1);
    SetControlText(IDC_PASSCODE2, row.m_PassCode2);
    SetControlText(IDC_PASSCODE3, row.m_PassCode3);
    for (int n = 0; n < kAccessLevels; ++n) {
      SetSpinRange(kLevelSpins[n], 0, kMaxLevel);
      SetControlText(kLevelEdits[n], std::to_string(*LevelColumn(row, n)));
    }
  } catch (const CZQError& e) {
    // A failed read is reported here and not passed on to the caller; controls filled before the
    // failure keep their new texts.
    e.ReportError();
  }
  for (int id : kPasscodes) SetTextLimit(id, kMaxPasscode);
}

bool CZQVw640Display::IsAllDigits(const std::string& text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  // An empty text gets here too, so it counts as all digits; its length is judged separately in
  // IsPasscodeValid.
  return true;
}

bool CZQVw640Display::IsPasscodeValid(const std::string& passcode) {
  const size_t chars = ZQCharCount(passcode);
  // The length counts characters while the digits are tested byte by byte; a UTF-8 character of
  // several bytes therefore fails the digit test, whatever the length.
  return chars >= kMinPasscode && chars <= kMaxPasscode && IsAllDigits(passcode);
}

bool CZQVw640Display::ReadMembers(std::optional<int> (&levels)[kAccessLevels]) const {
  if (!ReadMessage(kNormalLines, GetMessageLines(true)) || !ReadMessage(kAfterHoursLines, GetMessageLines(false)))
    return false;
  for (int n = 0; n < kAccessLevels; ++n)
    if (!ReadTypedInt(kLevelEdits[n], 0, kMaxLevel, levels[n])) return false;
  return true;
}

std::string CZQVw640Display::PasscodeRefusal(const std::string& passcode) {
  if (IsPasscodeValid(passcode)) return std::string();
  // The refusal names the rule the passcode breaks: its digits or its length.
  if (IsAllDigits(passcode)) return ZQFormat("Passcode must be %zu to %zu digits long", kMinPasscode, kMaxPasscode);
  // Reached when some character is not a digit, so a passcode that is both too short and holds a
  // letter gets this message and not the one on length.
  return CZQError(ZQERR_PASSCODE_DIGITS_0_9, "", "").GetErrorMessage();
}

bool CZQVw640Display::EditDone(unsigned controlId) {
  theApp.Trace("CZQVw640Display::EditDone %d\n", controlId);
  std::optional<int> levels[kAccessLevels];
  // All messages and levels are read before anything is stored, so one unreadable field keeps the
  // whole row from being written. This also comes before the test for suspended edits, so such a
  // field gives false even then.
  if (!ReadMembers(levels)) return false;
  if (AreEditsSuspended() || m_nCPUNo == 255) return true;
  // Just the passcode whose control was left can raise a message here; the other two are tested
  // silently when the row is filled below.
  if ((controlId == IDC_PASSCODE1 || controlId == IDC_PASSCODE2 || controlId == IDC_PASSCODE3) &&
      !HoldsUnshownValue(static_cast<int>(controlId))) {
    const std::string passcode = GetControlText(static_cast<int>(controlId));
    if (!IsPasscodeValid(passcode)) {
      if (IsAllDigits(passcode))
        theApp.MessageBox(PasscodeRefusal(passcode), ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION, -1);
      else
        CZQError(ZQERR_PASSCODE_DIGITS_0_9, "", "").ReportError();
      return false;
    }
  }
  try {
    // Commit is the last step of the block, so an error thrown on the way leaves it without
    // committing.
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    // LoadData shows a missing row as an empty form, but storing needs a real one: none is created
    // here, and the error goes to the handler below.
    if (!m_pDisplay->IsOpen() || m_pDisplay->IsEOF())
      throw CZQError::Database(0, "CZQVw640Display", "The display settings of the CPU are missing.");
    CSetDisplayConfig& row = *m_pDisplay;
    // The columns are assigned between Edit and Update, the order a DAO record set asks for; a
    // value set outside that pair would not be stored.
    row.Edit();
    row.m_SysNormalMsg = MessageToStore(row.m_SysNormalMsg, kNormalLines, GetMessageLines(true));
    row.m_AfterHrsMsg = MessageToStore(row.m_AfterHrsMsg, kAfterHoursLines, GetMessageLines(false));
    // A passcode goes into the row only as the user typed it and the form
    // takes it: one refused when it was left, and one the user did not
    // touch (a stored passcode longer than the field, which shows it empty),
    // keep the stored passcode while another control stores the row.
    std::string* columns[] = {&row.m_PassCode1, &row.m_PassCode2, &row.m_PassCode3};
    // The index n serves both arrays, so columns has to list the passcodes in the order of
    // kPasscodes.
    for (size_t n = 0; n < std::size(kPasscodes); ++n)
      if (const std::string passcode = GetControlText(kPasscodes[n]);
          IsChanged(kPasscodes[n]) && IsPasscodeValid(passcode))
        *columns[n] = passcode;
    // A level that ReadMembers left without a value keeps its stored column.
    for (int n = 0; n < kAccessLevels; ++n)
      if (levels[n]) *LevelColumn(row, n) = static_cast<uint8_t>(*levels[n]);
    row.Update();
    trans.Commit();
  } catch (const CZQError& e) {
    e.ReportError();
    return false;
  }
  // Reached only after the commit, so no view is told of a change that failed to be stored.
  if (IZQNodeDocument* doc = GetDocument()) doc->UpdateAllViews(ZQ_HINT_NODE_CHANGED, nullptr);
  return true;
}

// The first refusal ends the check, in the order messages, passcodes, levels, so the user deals
// with one field at a time.
bool CZQVw640Display::CanClose() {
  const auto field = [](int controlId) { return FieldName(kPrintLines, controlId); };
  for (const int* message : {kNormalLines, kAfterHoursLines})
    for (int k = 0; k < 3; ++k)
      if (!CloseCheckText(message[k], kLineChars, field(message[k]))) return false;
  // A passcode is a secret: the refusal names its field, not what it holds.
  for (int id : kPasscodes)
    if (IsTyped(id))
      if (const std::string refusal = PasscodeRefusal(GetControlText(id)); !refusal.empty())
        return RefuseClose(id, field(id), refusal);
  for (int id : kLevelEdits)
    if (!CloseCheckInt(id, 0, kMaxLevel, field(id))) return false;
  return true;
}

int CZQVw640Display::GetPrintLineCount() const { return kPrintLineCount; }

FormPrintLine CZQVw640Display::GetPrintLine(int index) const {
  if (index < 0 || index >= kPrintLineCount) {
    ZQVERIFY_FAILED();
    // An index outside 0 to 22 yields this blank line instead of a read beyond the table.
    return {-1, -1, std::string()};
  }
  return PrintLine(kPrintLines[index]);
}
