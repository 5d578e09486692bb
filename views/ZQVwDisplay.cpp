/*
 * Loads and stores the settings form of one panel display, which draws on a CPU row and a display
 * row. SetCPUNo and later updates run OnUpdate, where LoadData fills the controls and the shown
 * texts are then noted, so that storing and closing can tell typed text from loaded text. EditDone
 * reads the fields first, writes both rows under one commit and only then moves the view and its
 * node to a new number. CPU number 255 means none is set, and nothing is loaded or stored.
 * IsMainDisplay chooses between passcodes and tag with node number in loading, storing, checking
 * and printing.
 */
#include "views/ZQVwDisplay.h"

#include <iterator>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQFields.h"
#include "core/ZQPanelText.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetDisplayConfig.h"
#include "database/recordsets/SetSYSTemplates.h"
#include "database/recordsets/SetSYSTimeFormats.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/dao/DaoTransaction.h"

using V = CZQVwDisplay;

// Index n means the same level here, in kLevelSpins and in LevelColumn: 1322 at index 0 edits
// m_ALReports, 1061 at index 10 edits m_ALManualEnable. Reordering one of the three alone would
// store levels in the wrong columns.
const int CZQVwDisplay::kLevelEdits[kAccessLevels] = {1322, 1052, 1053, 1054, 1055, 1056,
                                                      1057, 1058, 1059, 1060, 1061};
const int CZQVwDisplay::kLevelSpins[kAccessLevels] = {1323, 1311, 1312, 1313, 1314, 1315,
                                                      1316, 1317, 1318, 1319, 1321};
const int CZQVwDisplay::kMaxLevel = CSetDisplayConfig::kMaxAccessLevel;
const int CZQVwDisplay::kNormalLines[3] = {IDC_NORMAL1, IDC_NORMAL2, IDC_NORMAL3};
const int CZQVwDisplay::kAfterHoursLines[3] = {IDC_AFTERHRS1, IDC_AFTERHRS2, IDC_AFTERHRS3};

namespace {

// Bounds the passcodes, the tag and, when the form closes, each message line, in characters.
constexpr size_t kTextLength = 20;
// The text whose field n names language n; LoadData reads it up to the first empty field.
constexpr int kLanguageList = 500;
// Includes the closing zero, so an entry has at most 127 characters.
constexpr size_t kTimeTextSize = 128;

// Which displays print a line.
enum EPrintOn { kBoth, kMainOnly, kOthersOnly };
struct SDisplayPrintDef {
  SZQFormPrintDef def;
  EPrintOn on;
};

// The order here is the print order, since GetPrintLine counts through the table, and CanClose
// takes the field names of its refusals from the same lines. The main display gets 26 lines, 23
// shared ones and its three passcodes; another display gets 25, with tag and node number instead.
const SDisplayPrintDef kPrintLines[] = {
    {{3005, 3063, V::IDC_PRINTER, true}, kBoth},
    {{-1, 3064, V::IDC_FORMFEED, true}, kBoth},
    {{-1, 3065, V::IDC_LAMPTEST, true}, kBoth},
    {{-1, 3066, V::IDC_MANENABLE_MENU, true}, kBoth},
    {{3050, 3051, V::IDC_PASSCODE1, false}, kMainOnly},
    {{-1, 3052, V::IDC_PASSCODE2, false}, kMainOnly},
    {{-1, 3053, V::IDC_PASSCODE3, false}, kMainOnly},
    {{3069, 3068, V::IDC_TAG, false}, kOthersOnly},
    {{-1, 3061, V::IDC_NODENO, false}, kOthersOnly},
    {{3044, 3046, V::IDC_NORMAL1, false}, kBoth},
    {{-1, 3047, V::IDC_NORMAL2, false}, kBoth},
    {{-1, 3048, V::IDC_NORMAL3, false}, kBoth},
    {{3045, 3046, V::IDC_AFTERHRS1, false}, kBoth},
    {{-1, 3047, V::IDC_AFTERHRS2, false}, kBoth},
    {{-1, 3048, V::IDC_AFTERHRS3, false}, kBoth},
    {{3076, 3075, V::IDC_LANGUAGE, false}, kBoth},
    {{-1, 3049, V::IDC_TIMEFMT, false}, kBoth},
    {{3054, 520, 1322, false}, kBoth},
    {{-1, 521, 1052, false}, kBoth},
    {{-1, 522, 1053, false}, kBoth},
    {{-1, 523, 1054, false}, kBoth},
    {{-1, 524, 1055, false}, kBoth},
    {{-1, 525, 1056, false}, kBoth},
    {{-1, 526, 1057, false}, kBoth},
    {{-1, 527, 1058, false}, kBoth},
    {{-1, 528, 1059, false}, kBoth},
    {{-1, 529, 1060, false}, kBoth},
    {{-1, 619, 1061, false}, kBoth},
};

// OnUpdate shows this group exactly when it hides kNodeGroup. Frame and labels are listed with the
// edits, because a control left out would stay visible on the wrong kind of display.
const int kPasscodeGroup[] = {V::IDC_PASSCODE_GROUP, V::IDC_PASSCODE_LABEL1, V::IDC_PASSCODE_LABEL2,
                              V::IDC_PASSCODE_LABEL3, V::IDC_PASSCODE1,      V::IDC_PASSCODE2,
                              V::IDC_PASSCODE3};
const int kNodeGroup[] = {V::IDC_NODE_GROUP, V::IDC_NODENO_LABEL, V::IDC_NODENO, V::IDC_TAG, V::IDC_TAG_LABEL};
const int kPasscodes[] = {V::IDC_PASSCODE1, V::IDC_PASSCODE2, V::IDC_PASSCODE3};

// The access-level columns of a display row, in the order of the edits.
uint8_t* LevelColumn(CSetDisplayConfig& row, int n) {
  // The pointer returned reaches into the row itself, so writing through it changes the field, and
  // it lasts no longer than the row. n must lie in 0 to 10, which the callers' loops over
  // kAccessLevels ensure.
  uint8_t* columns[CZQVwDisplay::kAccessLevels] = {
      &row.m_ALReports,   &row.m_ALAuxBypass,   &row.m_ALDevBypass,   &row.m_ALLoopBypass,
      &row.m_ALWalkTest,  &row.m_ALSetAfterHrs, &row.m_ALSetTimeDate, &row.m_ALClrEventLog,
      &row.m_ALClrVerifCnt, &row.m_ALAutoProgram, &row.m_ALManualEnable};
  return columns[n];
}

// For a kMainOnly line the inner comparison is true and matches the main display; for a
// kOthersOnly line it is false and matches the displays for which mainDisplay is false.
bool IsPrinted(const SDisplayPrintDef& line, bool mainDisplay) {
  return line.on == kBoth || (line.on == kMainOnly) == mainDisplay;
}

}  // namespace

CZQVwDisplay::CZQVwDisplay()
    : CZQVwSettingsForm(kTemplate),
      m_pDisplay(std::make_unique<CSetDisplayConfig>()),
      m_pCPU(std::make_unique<CSetCPUConfig>()) {
  // One moment for the form's life, so that both versions of a comparison
  // show their time formats alike.
  m_now = std::time(nullptr);
}

// Defaulted here because the header only declares the two record-set classes, and unique_ptr needs
// their full definition to delete them.
CZQVwDisplay::~CZQVwDisplay() = default;

// The node is set before the number, since SetCPUNo loads the form at once and the load takes its
// job version from the node.
std::unique_ptr<CZQVwBase> ZQMakeVwDisplay(CZQNodeBase& node) {
  auto view = std::make_unique<CZQVwDisplay>();
  view->SetNode(&node);
  view->SetCPUNo(node.IsKindOf<CZQNodeMainDisplay>() ? CZQVwDisplay::kMainDisplayCPU : node.GetCPUNo());
  return view;
}

void CZQVwDisplay::SetCPUNo(uint8_t cpuNo) {
  m_nCPUNo = cpuNo;
  OnUpdate(ZQ_HINT_ALL);
}

void CZQVwDisplay::OnUpdate(long) {
  // The form has no row to show before SetCPUNo, so an early OnInitialUpdate ends here.
  if (m_nCPUNo == 255) return;
  CZQNodeBase* node = GetNode();
  LoadData(node ? node->GetJobInfo() : CZQNodeBase::OpenVersion());
  for (int id : kPasscodeGroup) ShowControl(id, IsMainDisplay());
  for (int id : kNodeGroup) ShowControl(id, !IsMainDisplay());
  EnableForm();
  // The texts are noted after LoadData has filled the fields; noted earlier, they would be those
  // of the former load, and untouched fields could pass for typed ones.
  NoteShownTexts(kNormalLines);
  NoteShownTexts(kAfterHoursLines);
  NoteShownTexts(kPasscodes);
  NoteShownTexts({IDC_TAG});
  NoteShownTexts(kLevelEdits);
}

// Uses the example of each format row as a strftime pattern for m_now and pairs the result with
// the row's code. A pattern %H:%M, for instance, would be listed as 14:05 at five past two in the
// afternoon.
std::vector<SZQListEntry> CZQVwDisplay::TimeFormatEntries() {
  std::vector<SZQListEntry> entries;
  const std::time_t now = m_now;
  std::tm local{};
  // Converted once before the loop, so that all entries show the same moment.
  localtime_r(&now, &local);
  CSetSYSTimeFormats formats;
  formats.Open();
  for (; !formats.IsEOF(); formats.MoveNext()) {
    // The row's example is a format of the time; the text is bounded and a
    // format that gives nothing shows as it stands.
    char text[kTimeTextSize] = {};
    const std::string format = formats.m_Example.substr(0, kTimeTextSize - 1);
    // strftime returns 0 for an empty result and also for one that does not fit with its closing
    // zero; the buffer cannot be relied on then, so the length decides which text is listed.
    const size_t length = std::strftime(text, sizeof text, format.c_str(), &local);
    entries.push_back({length ? std::string(text, length) : format, formats.m_TimeFmt});
  }
  return entries;
}

// Reopens both record sets for the given version and fills the form from them. A CZQError ends the
// filling at the point where it arises and is reported; the steps after the try block run in
// either case.
void CZQVwDisplay::LoadData(const SZQJobVersionKey& job) {
  if (m_nCPUNo == 255) return;
  // An invalid key is replaced by a default one, so m_job does not go on naming the version shown
  // before.
  m_job = job.IsValid() ? job : SZQJobVersionKey{};
  try {
    // Both rows are opened before either is judged, so a version that has only one of them still
    // shows that part.
    const bool hasCPU = m_pCPU->OpenCPU(m_job.jobID, m_job.versionNo, m_nCPUNo);
    const bool hasDisplay = m_pDisplay->OpenCPU(m_job.jobID, m_job.versionNo, m_nCPUNo);
    // A part the version lacks (another program may have deleted the CPU
    // after the tree was made) shows empty, never the last version's values.
    CSetCPUConfig noCPU;
    CSetDisplayConfig noDisplay;
    CSetCPUConfig& cpu = hasCPU ? *m_pCPU : noCPU;
    CSetDisplayConfig& display = hasDisplay ? *m_pDisplay : noDisplay;

    SetControlText(IDC_TAG, cpu.m_Tag);
    for (int n = 0; n < kAccessLevels; ++n) {
      SetSpinRange(kLevelSpins[n], 0, kMaxLevel);
      SetControlText(kLevelEdits[n], std::to_string(*LevelColumn(display, n)));
    }
    // The entries go in before the code is selected, because the selection looks for the code
    // among them.
    SetListEntries(IDC_TIMEFMT, TimeFormatEntries());
    SelectCode(IDC_TIMEFMT, display.m_TimeFmt);

    std::vector<SZQListEntry> languages;
    // The language code is the field index: with names in fields 0, 1 and 2, the codes are 0 to 2.
    // An empty field ends the list, so a gap would hide the names behind it.
    for (int n = 0;; ++n) {
      std::string name = ZQLoadField(kLanguageList, n);
      if (name.empty()) break;
      languages.push_back({std::move(name), n});
    }
    SetListEntries(IDC_LANGUAGE, std::move(languages));
    SelectCode(IDC_LANGUAGE, cpu.m_Language);

    // The flag belongs to the message: true goes with the normal lines and false with the
    // after-hours lines. ReadMembers, ChangeLanguage and EditDone must keep the same pairing.
    LoadMessage(display.m_SysNormalMsg, kNormalLines, GetMessageLines(true));
    LoadMessage(display.m_AfterHrsMsg, kAfterHoursLines, GetMessageLines(false));

    SetCheck(IDC_PRINTER, cpu.m_Printer);
    SetCheck(IDC_FORMFEED, cpu.m_ReportFF);
    SetCheck(IDC_LAMPTEST, cpu.m_IncrLampTest);
    SetCheck(IDC_MANENABLE_MENU, cpu.m_ManEnableMenu);

    if (IsMainDisplay()) {
      SetControlText(IDC_PASSCODE1, display.m_PassCode1);
      SetControlText(IDC_PASSCODE2, display.m_PassCode2);
      SetControlText(IDC_PASSCODE3, display.m_PassCode3);
    } else {
      std::vector<SZQListEntry> numbers;
      CSetCPUConfig all;
      std::vector<uint16_t> free;
      // If the version has no CPU rows to open, free stays empty and the list holds just the
      // display's own number.
      if (all.OpenVersion(m_job.jobID, m_job.versionNo, "CPUNo")) all.GetFreeCPUs(free, true);
      for (uint16_t number : free) numbers.push_back({ZQFormat("%02i", number), number});
      // The display's own number is in use and so not among the free ones; without this entry the
      // selection below would find nothing. With 9 and 10 free and CPU 12 shown, the list reads
      // 09, 10, 12.
      numbers.push_back({ZQFormat("%02i", m_nCPUNo), m_nCPUNo});
      SetListEntries(IDC_NODENO, std::move(numbers));
      SelectCode(IDC_NODENO, m_nCPUNo);
      NoteShownEntries({IDC_NODENO});
    }
  } catch (const CZQError& e) {
    e.ReportError();
  }
  // Placed after the try block, so that the limits and the state of the manual-enable controls are
  // also set when the load failed.
  for (int id : kPasscodes) SetTextLimit(id, kTextLength);
  SetTextLimit(IDC_TAG, kTextLength);
  OnManualEnableMenu();
}

void CZQVwDisplay::OnManualEnableMenu() {
  const bool enable = GetCheck(IDC_MANENABLE_MENU);
  for (int id : {int(IDC_MANENABLE_LABEL), int(IDC_MANENABLE), int(IDC_MANENABLE_SPIN)}) EnableControl(id, enable);
}

// 0123 passes, while 0124 fails at its last digit. The length is not judged here; the text limit
// and CanClose see to that.
bool CZQVwDisplay::IsPasscodeValid(const std::string& passcode) {
  if (passcode.empty()) return false;
  for (char c : passcode)
    if (c < '0' || c > '3') return false;
  return true;
}

bool CZQVwDisplay::ReadMembers(std::optional<int> (&levels)[kAccessLevels], std::optional<std::string>& tag) const {
  // Cleared first, because the main display does not read a tag and the caller must not take an
  // older value for a typed one.
  tag.reset();
  if (!ReadMessage(kNormalLines, GetMessageLines(true)) || !ReadMessage(kAfterHoursLines, GetMessageLines(false)))
    return false;
  std::optional<std::string> text;
  if (IsMainDisplay()) {
    // The passcodes are read just to have them checked; text is overwritten each time, and
    // EditDone fetches them from the controls again.
    for (int id : kPasscodes)
      if (!ReadTypedText(id, kTextLength, text)) return false;
  } else if (!ReadTypedText(IDC_TAG, kTextLength, tag)) {
    return false;
  }
  // A level left without a value tells EditDone to keep the stored one.
  for (int n = 0; n < kAccessLevels; ++n)
    if (!ReadTypedInt(kLevelEdits[n], 0, kMaxLevel, levels[n])) return false;
  return true;
}

// Runs inside EditDone's transaction, so the exception on a refusal skips all the writes. After a
// yes, the template's messages go into the controls, from where EditDone stores them. If the
// language has no template, or the template no display row, the language still changes and the
// messages stay as they are.
void CZQVwDisplay::ChangeLanguage(int language) {
  if (theApp.MessageBoxId(826, ZQ_MB_YESNO | ZQ_MB_ICONQUESTION) != ZQ_IDYES) {
    // The list goes back to what the load showed: the stored language, or,
    // for one it does not offer (another program stored it), the entry the
    // load fell back on, with the stored code kept.
    SelectCode(IDC_LANGUAGE, m_pCPU->m_Language);
    throw CZQError(ZQERR_ABORTED, "", "");
  }
  CSetSYSTemplates templates;
  if (!templates.FindFirstInt("Language", language)) return;
  // Template jobs keep their messages with the main display; a template
  // whose row lies under the master CPU is read there.
  CSetDisplayConfig source;
  if (!source.OpenCPU(templates.m_JobID, 1, kMainDisplayCPU) && !source.OpenCPU(templates.m_JobID, 1, 0)) return;
  LoadMessage(source.m_SysNormalMsg, kNormalLines, GetMessageLines(true));
  LoadMessage(source.m_AfterHrsMsg, kAfterHoursLines, GetMessageLines(false));
}

// Stores the whole form whichever control was left; controlId only decides which passcode is
// refused with a message. While edits are suspended or no CPU is set, it returns true without
// storing, but the fields must still be readable.
bool CZQVwDisplay::EditDone(unsigned controlId) {
  theApp.Trace("CZQVwDisplay::EditDone %d\n", controlId);
  std::optional<int> levels[kAccessLevels];
  std::optional<std::string> tag;
  if (!ReadMembers(levels, tag)) return false;
  if (AreEditsSuspended() || m_nCPUNo == 255) return true;

  IZQNodeDocument* doc = GetDocument();
  // A copy, so that m_nCPUNo keeps the old number until the commit has succeeded.
  uint8_t cpuNo = m_nCPUNo;
  try {
    // One transaction spans all the writes, since a renumbering, the CPU row and the display row
    // have to agree.
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    // LoadData shows blank defaults for a missing row; this test keeps them from being stored as
    // if they were the CPU's settings.
    if (!m_pCPU->IsOpen() || m_pCPU->IsEOF() || !m_pDisplay->IsOpen() || m_pDisplay->IsEOF())
      throw CZQError::Database(0, "CZQVwDisplay", "The display settings of the CPU are missing.");
    // A stored language the list does not offer stays while the list is untouched.
    const int language = CodeToStore(IDC_LANGUAGE, m_pCPU->m_Language);
    // Asked before the first write, so a user who declines leaves both rows untouched.
    if (language != m_pCPU->m_Language) ChangeLanguage(language);

    if (!IsMainDisplay()) {
      cpuNo = static_cast<uint8_t>(GetSelectedCode(IDC_NODENO, m_nCPUNo));
      if (cpuNo != m_nCPUNo) {
        m_pCPU->ChangeCPUNo(cpuNo);
        // The rows of the CPU now lie under its new number.
        m_pCPU->OpenCPU(m_job.jobID, m_job.versionNo, cpuNo);
        if (!m_pDisplay->OpenCPU(m_job.jobID, m_job.versionNo, cpuNo))
          throw CZQError::Database(0, "CZQVwDisplay", "The display settings of the CPU are missing.");
      }
      // A stored tag the field does not take stays while the user does not type one.
      m_pCPU->Edit();
      if (tag) m_pCPU->m_Tag = *tag;
      m_pCPU->Update();
    }

    // Only the passcode just left is refused with a message; the others are filtered silently
    // where the row is written. Leaving a passcode field with 0124 or with nothing in it ends the
    // store here.
    if ((controlId == IDC_PASSCODE1 || controlId == IDC_PASSCODE2 || controlId == IDC_PASSCODE3) &&
        !HoldsUnshownValue(static_cast<int>(controlId))) {
      if (!IsPasscodeValid(GetControlText(static_cast<int>(controlId))))
        throw CZQError(ZQERR_PASSCODE_DIGITS_0_3, "", "");
    }

    CSetCPUConfig& cpu = *m_pCPU;
    // Edit opens the row for changes and Update writes them, so the assignments have to stand
    // between the two.
    cpu.Edit();
    cpu.m_Printer = GetCheck(IDC_PRINTER);
    cpu.m_ReportFF = GetCheck(IDC_FORMFEED);
    cpu.m_IncrLampTest = GetCheck(IDC_LAMPTEST);
    cpu.m_ManEnableMenu = GetCheck(IDC_MANENABLE_MENU);
    cpu.m_Language = static_cast<uint8_t>(language);
    cpu.Update();

    CSetDisplayConfig& display = *m_pDisplay;
    display.Edit();
    if (IsMainDisplay()) {
      // A passcode goes into the row only as the user typed it and the form
      // takes it: one refused when it was left, and one the user did not
      // touch (a stored passcode the field cannot show), keep the stored
      // passcode while another control stores the row.
      std::string* columns[] = {&display.m_PassCode1, &display.m_PassCode2, &display.m_PassCode3};
      for (size_t n = 0; n < std::size(kPasscodes); ++n)
        if (const std::string passcode = GetControlText(kPasscodes[n]);
            IsChanged(kPasscodes[n]) && IsPasscodeValid(passcode))
          *columns[n] = passcode;
    }
    for (int n = 0; n < kAccessLevels; ++n)
      if (levels[n]) *LevelColumn(display, n) = static_cast<uint8_t>(*levels[n]);
    display.m_SysNormalMsg = MessageToStore(display.m_SysNormalMsg, kNormalLines, GetMessageLines(true));
    display.m_AfterHrsMsg = MessageToStore(display.m_AfterHrsMsg, kAfterHoursLines, GetMessageLines(false));
    // The stored code is handed over as for the language, so that a format the list does not offer
    // survives while the list is untouched.
    display.m_TimeFmt = static_cast<uint8_t>(CodeToStore(IDC_TIMEFMT, display.m_TimeFmt));
    display.Update();
    trans.Commit();
  } catch (const CZQError& e) {
    // The form still holds input that was not stored, so the document stays marked as changed. A
    // declined language question arrives here as ZQERR_ABORTED and needs no message.
    if (doc) doc->SetModified(true);
    if (e.GetCode() != ZQERR_ABORTED) e.ReportError();
    return false;
  }

  // The view and its node take the new number only now, when the rows are known to lie under it.
  if (!IsMainDisplay() && cpuNo != m_nCPUNo) {
    m_nCPUNo = cpuNo;
    if (CZQNodeBase* node = GetNode()) node->SetCPUNo(cpuNo);
  }
  if (doc) {
    doc->UpdateAllViews(ZQ_HINT_NODE_CHANGED, doc->GetTreeSelection());
    doc->SetModified(false);
  }
  return true;
}

std::vector<SZQFormPrintDef> CZQVwDisplay::PrintedLines() const {
  std::vector<SZQFormPrintDef> lines;
  for (const SDisplayPrintDef& line : kPrintLines)
    if (IsPrinted(line, IsMainDisplay())) lines.push_back(line.def);
  return lines;
}

// Checks messages, then passcodes or tag, then levels, and stops at the first refusal, so the user
// meets one at a time. It only checks; storing is left to EditDone.
bool CZQVwDisplay::CanClose() {
  const std::vector<SZQFormPrintDef> lines = PrintedLines();
  // Holds lines by reference and is therefore of use only inside this call. Each control checked
  // below has a line among those this display prints, so a name can be found for it.
  const auto field = [&](int controlId) { return FieldName(lines, controlId); };
  for (const int* message : {kNormalLines, kAfterHoursLines})
    for (int k = 0; k < 3; ++k)
      if (!CloseCheckText(message[k], kTextLength, field(message[k]))) return false;
  if (IsMainDisplay()) {
    // A passcode is a secret: the refusal names its field, not what it holds.
    for (int id : kPasscodes) {
      // A stored passcode that is empty or has digits above 3 does not block closing as long as
      // nobody typed in its field.
      if (!IsTyped(id)) continue;
      const std::string text = GetControlText(id);
      if (const std::string refusal = ZQFieldTextRefusal(text, kTextLength); !refusal.empty())
        return RefuseClose(id, field(id), refusal);
      // The error is built for its text and not thrown, so that this refusal and the one in
      // EditDone read alike.
      if (!IsPasscodeValid(text))
        return RefuseClose(id, field(id), CZQError(ZQERR_PASSCODE_DIGITS_0_3, "", "").GetErrorMessage());
    }
  } else if (!CloseCheckText(IDC_TAG, kTextLength, field(IDC_TAG))) {
    return false;
  }
  for (int id : kLevelEdits)
    if (!CloseCheckInt(id, 0, kMaxLevel, field(id))) return false;
  return true;
}

int CZQVwDisplay::GetPrintLineCount() const {
  int count = 0;
  // Has to use the same test as GetPrintLine, so that the indexes 0 to count minus 1 each find a
  // line.
  for (const SDisplayPrintDef& line : kPrintLines) count += IsPrinted(line, IsMainDisplay());
  return count;
}

FormPrintLine CZQVwDisplay::GetPrintLine(int index) const {
  int n = 0;
  for (const SDisplayPrintDef& line : kPrintLines) {
    if (!IsPrinted(line, IsMainDisplay())) continue;
    // n advances only on lines this display prints. Index 4 is the first passcode on the main
    // display; on another one the three passcode lines are skipped without counting and index 4 is
    // the tag.
    if (n++ == index) return PrintLine(line.def);
  }
  // Reached for a negative index or for one not below GetPrintLineCount.
  ZQVERIFY_FAILED();
  return {-1, -1, std::string()};
}
