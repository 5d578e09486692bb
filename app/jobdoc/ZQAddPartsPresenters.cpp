/*
 * Serves four add dialogs: annunciator CPUs, loop controllers, display adders and messages. Each
 * presenter fills its type list when built, and its OnAdd checks the entered fields where there
 * are any, writes in a transaction, and reports errors itself, so callers see a result and no
 * exception. The two CPU dialogs add in a run with one transaction per CPU, so earlier ones stay
 * when a later one fails. A display adder is written whole or not at all, and its frame number is
 * checked against what the dialog had read. Views are told after the writing is over.
 */
#include "app/jobdoc/ZQAddPartsPresenters.h"

#include <algorithm>

#include "core/ZQConfigApp.h"
#include "core/ZQPanelText.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQFields.h"
#include "core/ZQNumberText.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetDisplayConfig.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/SetMessages.h"
#include "database/recordsets/SetSYSAdderTypes.h"
#include "database/recordsets/SetSYSAdderTypesFrames.h"
#include "database/recordsets/SetSYSCPUTypesProd.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "database/recordsets/SetSYSModelFeatures.h"
#include "database/recordsets/SetSYSStandardLEDs.h"
#include "database/recordsets/SetSYSStandardSwitches.h"
#include "database/recordsets/SetSwComCtrl.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "platform/dao/DaoTransaction.h"
#include "products/ZQProductLimits.h"
#include "views/ZQTagLines.h"

namespace {

// The view hints of the add dialogs.
constexpr long kHintRefresh = 1;
constexpr long kHintNodesAdded = 4;

SZQJobVersionKey OpenKey() { return CZQNodeBase::OpenVersion(); }

// Returns 255 when no document is open, so callers need no check of their own.
int ProductType() {
  IZQNodeDocument* doc = CZQNodeBase::GetDocument();
  return doc ? doc->GetProductType() : 255;
}

// No open document counts as not editable.
bool CheckEditable() {
  IZQNodeDocument* doc = CZQNodeBase::GetDocument();
  return doc && doc->CheckEditable();
}

void UpdateAllViews(long hint, CZQNodeBase* node) {
  if (IZQNodeDocument* doc = CZQNodeBase::GetDocument()) doc->UpdateAllViews(hint, node);
}

CDaoParams Keys(const SZQJobVersionKey& v) {
  return {CDaoVariant(static_cast<int>(v.jobID)), CDaoVariant(static_cast<int>(v.versionNo))};
}

// A Null value gives the fallback, so a caller can tell a missing setting from a stored 0.
long long QueryInt(const std::string& sql, const CDaoParams& params, long long fallback) {
  const CDaoVariant v = theApp.GetDatabase()->GetValue(sql, params);
  return v.IsNull() ? fallback : v.AsInt();
}

// The data exchange's own messages of a failed integer or text field.
ZQFieldFailure RangeFailure(int low, int high, int focus) { return {-1, ZQIntegerRangeRefusal(low, high), focus}; }
// A text field of `limit` characters: too long, or a character the panel
// cannot show.
std::optional<ZQFieldFailure> TextFailure(const std::string& text, size_t limit, int focus) {
  std::string refusal = ZQFieldTextRefusal(text, limit);
  if (refusal.empty()) return std::nullopt;
  return ZQFieldFailure{-1, std::move(refusal), focus};
}

// Returns true when there is nothing to show, so callers write "if not shown, stop". The focus id
// is set just on a failure, with the field the cursor should go to.
bool ShowFailure(const std::optional<ZQFieldFailure>& failure, int* focusId) {
  if (!failure) return true;
  theApp.MessageBox(failure->text, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION, failure->messageId);
  if (focusId) *focusId = failure->focusId;
  return false;
}

int Limit(const SZQJobVersionKey& key, int limitId) {
  CZQJobInfo info(key.jobID, key.versionNo);
  return info.GetLimit(limitId);
}

// Throws `error` with the limit when `count` has reached it.
void TestLimit(int count, int limit, int error) {
  // Tested before the comparison, as the no-limit value is a marker and not a number to compare
  // with.
  if (CZQProductLimits::IsNoLimit(limit)) return;
  // The count is taken before the new item is added: with a limit of 24, 23 present passes and 24
  // present is refused.
  if (count >= limit) throw CZQError(error, std::to_string(limit), "");
}

// The frame type of the standard switches of a CPU type. A CPU of type 1
// gets its standard items on the frame type of its own frame 0 (3).
uint8_t StandardFrameType(uint8_t cpuType) {
  // Must agree with the frame types AddOne gives to frame 0: 3 for CPU type 1, 4 for 16, 12 for 19
  // and 20.
  switch (cpuType) {
    case 16: return 4;
    case 19: case 20: return 12;
    default: return 3;
  }
}

// Adds the standard switches with their LEDs and the standard status LEDs of
// the CPU type to the CPU.
void AddStandardItems(const SZQJobVersionKey& key, uint8_t cpuNo, uint8_t cpuType) {
  const std::string filter = "CPUType = " + std::to_string(cpuType);
  CSetSYSStandardSwitches switches;
  switches.m_strFilter = filter;
  // A CPU type without standard switches is no error; the LEDs below are still looked up on their
  // own.
  if (switches.OpenFiltered()) {
    CSetSwComCtrl target;
    target.OpenCPU(key.jobID, key.versionNo, cpuNo);
    for (; !switches.IsEOF(); switches.MoveNext())
      target.AddSwitchLed(StandardFrameType(cpuType), switches.m_Frame, switches.m_SwitchNo, switches.m_SwType,
                          switches.m_Switch);
  }
  CSetSYSStandardLEDs leds;
  leds.m_strFilter = filter;
  if (leds.OpenFiltered()) {
    CSetLedLookup target;
    target.OpenCPU(key.jobID, key.versionNo, cpuNo);
    for (; !leds.IsEOF(); leds.MoveNext()) target.AddComCtrlStat(leds.m_Frame, leds.m_LED, leds.m_Status);
  }
}

void AddFrames(const SZQJobVersionKey& key, uint8_t cpuNo, std::initializer_list<std::pair<uint8_t, uint8_t>> frames) {
  CSetDisplayFrames set;
  set.OpenCPU(key.jobID, key.versionNo, cpuNo);
  for (const auto& [frameNo, frameType] : frames) set.AddFrame(frameNo, frameType);
}

// Returns the number the new CPU received, which the frames, standard items and loops of that CPU
// are then filed under.
uint8_t AddTaggedCPU(const SZQJobVersionKey& key, uint8_t cpuType, const std::string& tag) {
  CSetCPUConfig cpus;
  cpus.OpenVersion(key.jobID, key.versionNo);
  return cpus.AddCPU(cpuType, tag.c_str());
}

// The annunciators that limit 24 + 1 counts for CPU types 16, 18, 19 and
// 20: the version's annunciator CPUs, and the main display's place. Where
// the main display is an LCD annunciator of its own it is a CPU 8 among
// them; where the fire CPU drives it, its rows hold CPU 8 without a CPU
// row, and it takes that place all the same.
int AnnunciatorPlaces(const SZQJobVersionKey& key, uint8_t product) {
  constexpr int kMainDisplayCPU = 8;
  CSetCPUConfig counter;
  // The callers compare this with the limit plus one, because the main display takes a place here
  // but is not meant to use up one of the allowed annunciators.
  int places = counter.GetAnnunCount(key.jobID, key.versionNo, product);
  CSetCPUConfig display;
  if (!display.OpenCPU(key.jobID, key.versionNo, kMainDisplayCPU) &&
      CSetCPUConfig::IsCPUNoTaken(nullptr, key.jobID, key.versionNo, kMainDisplayCPU))
    ++places;
  return places;
}

// The type lists of the annunciator and loop-controller dialogs.
template <class Open>
std::vector<ZQAddTypeEntry> CpuTypes(Open open) {
  // The caller passes which opening to use, so both dialogs build their entries alike; an opening
  // that fails gives an empty list.
  std::vector<ZQAddTypeEntry> types;
  CSetSYSCPUTypesProd set;
  if (open(set))
    for (; !set.IsEOF(); set.MoveNext()) types.push_back({set.m_Tag, set.m_SYSCPUTypesCPUType});
  return types;
}

// Runs `count` adds, each in its own transaction, under the progress window;
// the first error is reported and ends the run. The number added.
template <class AddOne>
int RunAdds(int count, int textId, wxWindow* parent, AddOne addOne) {
  CZQDlgAbort progress(false, false, parent);
  progress.Start(textId, 0, count, 1);
  int added = 0;
  try {
    // The counter moves on after a full pass, so the failing add is not counted. When the third of
    // five throws, its transaction is left without a commit, the two before it stay, and 2 is
    // returned.
    for (; added < count; ++added) {
      CDaoTransactionOf<CZQConfigApp> trans(theApp);
      addOne();
      trans.Commit();
      progress.Step(1);
    }
  } catch (const CZQError& e) {
    e.ReportError();
  }
  return added;
}

}  // namespace

// ------------------------------------------------------------- CPU fields

int CZQAddCpusFields::SelectedCPUType() const {
  // A -1 from here means no type is selected; it must be tested before the value is narrowed to a
  // byte, where it would become 255.
  if (m_nType < 0 || m_nType >= static_cast<int>(m_types.size())) return -1;
  return m_types[static_cast<size_t>(m_nType)].data;
}

std::optional<ZQFieldFailure> CZQAddCpusFields::Check(int maxNumber, bool tagEnabled) const {
  // Reports the first failure: the text must be a whole number, then lie from 1 to maxNumber, and
  // then the tag is looked at. OnAdd relies on this when it reads the number again without a test.
  const std::optional<int> n = ZQWholeNumber(number);
  if (!n) return ZQFieldFailure{-1, ZQIntegerRefusal(), ZQAddDlgId::Number};
  if (*n < 1 || *n > maxNumber) return RangeFailure(1, maxNumber, ZQAddDlgId::Number);
  if (!tagEnabled) return std::nullopt;
  return TextFailure(tag, kTagLimit, ZQAddDlgId::Tag);
}

// ------------------------------------------------------------- annunciators

CZQAddAnnunciatorPresenter::CZQAddAnnunciatorPresenter(CZQNodeBase* owner, uint8_t cpuType, wxWindow* progressParent)
    : m_pOwner(owner), m_pProgressParent(progressParent) {
  m_types = CpuTypes([](CSetSYSCPUTypesProd& set) { return set.OpenAnnunciators(); });
  // The first type is the fallback; the loop below replaces it when the requested CPU type is in
  // the list.
  if (!m_types.empty()) m_nType = 0;
  for (size_t i = 0; i < m_types.size(); ++i)
    if (m_types[i].data == cpuType) m_nType = static_cast<int>(i);
}

// Types 1 and 17 carry a tag of the user's. For other types OnAdd passes an empty text, whatever
// is left in the field, and Check does not look at it.
bool CZQAddAnnunciatorPresenter::IsTagEnabled() const {
  const int type = SelectedCPUType();
  return type == 1 || type == 17;
}

// Runs inside the transaction that RunAdds opened for this one CPU. A limit error can therefore
// simply be thrown, and rows written before a later error go with the rollback.
void CZQAddAnnunciatorPresenter::AddOne(uint8_t cpuType, const std::string& tag) {
  const SZQJobVersionKey key = OpenKey();
  const uint8_t product = static_cast<uint8_t>(ProductType());
  CSetCPUConfig counter;
  switch (cpuType) {
    case 1: {
      TestLimit(counter.GetCPUTypeCount(key.jobID, key.versionNo, 1), Limit(key, ZQLimit::MAX_DLW),
                ZQERR_SYSTEM_ANNUNCIATOR_LIMIT);
      // A copy of the master CPU's settings and display under the next number.
      CSetCPUConfig cpus;
      cpus.OpenVersion(key.jobID, key.versionNo);
      // The number is settled before any row is written, since the settings, display, frames and
      // standard items are all filed under it.
      const uint8_t cpuNo = cpus.GetNextCPU(1);
      cpus.Close();
      // CPU 0 is the source of both copies, the CPU settings and the display settings.
      CSetCPUConfig cpu0, cpuTarget;
      cpu0.OpenCPU(key.jobID, key.versionNo, 0);
      cpuTarget.OpenCPU(key.jobID, key.versionNo, cpuNo);
      cpuTarget.CopyToCPU(cpu0, cpuNo);
      CSetDisplayConfig disp0, dispTarget;
      disp0.OpenCPU(key.jobID, key.versionNo, 0);
      dispTarget.OpenCPU(key.jobID, key.versionNo, cpuNo);
      dispTarget.CopyToCPU(disp0, cpuNo);
      // A master CPU without display settings (jobs of the oldest product
      // keep none there) gives the annunciator a row of the table's
      // defaults: its display form edits that row, and the CPU's delete
      // removes it with the CPU.
      theApp.GetDatabase()->Execute(
          "INSERT OR IGNORE INTO DisplayConfig (JobID, VersionNo, CPUNo) VALUES (?, ?, ?)",
          {CDaoVariant(static_cast<int>(key.jobID)), CDaoVariant(static_cast<int>(key.versionNo)),
           CDaoVariant(static_cast<int>(cpuNo))});
      // Comes after the copy because an UPDATE needs the row to exist. It sets the type and tag
      // explicitly, so the new row is a CPU of type 1 whatever the copy put there.
      theApp.GetDatabase()->Execute(
          "UPDATE CPUConfig SET CPUType = 1, Tag = ? WHERE JobID = ? AND VersionNo = ? AND CPUNo = ?",
          {CDaoVariant(tag), CDaoVariant(static_cast<int>(key.jobID)), CDaoVariant(static_cast<int>(key.versionNo)),
           CDaoVariant(static_cast<int>(cpuNo))});
      // Frame 0 gets type 3, the same type StandardFrameType gives for CPU type 1, and the
      // standard items follow on it.
      AddFrames(key, cpuNo, {{0, 3}});
      AddStandardItems(key, cpuNo, 1);
      break;
    }
    case 16:
    case 17: {
      // Must be read before the CPU is added; afterwards the new row would be counted too and the
      // first one would not be recognised.
      const bool first = counter.GetCPUTypeCount(key.jobID, key.versionNo, 16) == 0;
      if (cpuType == 16) {
        // The extra place is for the main display: a limit of 24 lets the add pass until 25 places
        // are taken. The no-limit marker is handed on unchanged, since adding one would turn it
        // into an ordinary number.
        const int limit = Limit(key, ZQLimit::MAX_DLW);
        TestLimit(AnnunciatorPlaces(key, product), CZQProductLimits::IsNoLimit(limit) ? limit : limit + 1,
                  ZQERR_SYSTEM_ANNUNCIATOR_LIMIT);
      } else {
        // The choice 17 has its own limit and counts CPUs of type 16 directly, without the main
        // display, so no extra place is added.
        TestLimit(counter.GetCPUTypeCount(key.jobID, key.versionNo, 16), Limit(key, ZQLimit::MAX_DL5000),
                  ZQERR_SYSTEM_LED_ANNUNCIATOR_LIMIT);
      }
      // Both choices are stored as CPU type 16. The 17 exists only as a choice in the list and
      // shows in the row through its tag, and in the frames of the first CPU.
      const uint8_t cpuNo = AddTaggedCPU(key, 16, tag);
      // The frames and standard items are written for the first CPU of type 16; later ones get
      // just their CPU row.
      if (first) {
        // The choice 17 starts with one frame more, number 1 of type 0.
        if (cpuType == 16)
          AddFrames(key, cpuNo, {{0, 4}});
        else
          AddFrames(key, cpuNo, {{0, 4}, {1, 0}});
        AddStandardItems(key, cpuNo, 16);
      }
      break;
    }
    case 18: {
      const int limit = Limit(key, ZQLimit::MAX_DLW);
      TestLimit(AnnunciatorPlaces(key, product), CZQProductLimits::IsNoLimit(limit) ? limit : limit + 1,
                ZQERR_SYSTEM_ANNUNCIATOR_LIMIT);
      // This type gets its CPU row and neither frames nor standard items.
      AddTaggedCPU(key, 18, tag);
      break;
    }
    case 19:
    case 20: {
      const int limit = Limit(key, ZQLimit::MAX_DLW);
      TestLimit(AnnunciatorPlaces(key, 2), CZQProductLimits::IsNoLimit(limit) ? limit : limit + 1,
                ZQERR_SYSTEM_ANNUNCIATOR_LIMIT);
      // Types 19 and 20 are counted together, and before the add, as either kind decides whether
      // the new CPU needs frames.
      const int present = counter.GetCPUTypeCount(key.jobID, key.versionNo, 19) +
                          counter.GetCPUTypeCount(key.jobID, key.versionNo, 20);
      if (present == 0) break;
      const uint8_t cpuNo = AddTaggedCPU(key, cpuType, tag);
      // With one present this is the second of the two types together and gets frame 0 and the
      // standard items; from the third on the CPU row is enough.
      if (present < 2) {
        AddFrames(key, cpuNo, {{0, 12}});
        AddStandardItems(key, cpuNo, cpuType);
      }
      break;
    }
    default: break;
  }
}

// True means the entries passed the checks, not that something was added: after an error in the
// run it is still true. The number through `added` tells how many CPUs the run completed.
bool CZQAddAnnunciatorPresenter::OnAdd(int* focusId, int* added) {
  if (added) *added = 0;
  if (!ShowFailure(Check(kMaxNumber, IsTagEnabled()), focusId)) return false;
  const int type = SelectedCPUType();
  if (type < 0) return true;
  // Copied before the run, so every CPU of the run gets the same tag.
  const std::string text = IsTagEnabled() ? tag : std::string();
  const int made = RunAdds(*ZQWholeNumber(number), 278, m_pProgressParent,
                           [&] { AddOne(static_cast<uint8_t>(type), text); });
  if (added) *added = made;
  // One CPU is enough to refresh, because those added before an error remain in the job.
  if (made > 0) {
    UpdateAllViews(kHintNodesAdded, m_pOwner);
    UpdateAllViews(kHintRefresh, m_pOwner);
  }
  return true;
}

// ------------------------------------------------------------- loop controllers

CZQAddLoopCtrlPresenter::CZQAddLoopCtrlPresenter(CZQNodeBase* owner, wxWindow* progressParent)
    : m_pOwner(owner), m_pProgressParent(progressParent) {
  m_types = CpuTypes([](CSetSYSCPUTypesProd& set) { return set.OpenLoopControllers(); });
  if (!m_types.empty()) m_nType = 0;
}

// Gives -1 for a CPU type without loops of its own; OnAdd then adds the CPU alone.
int CZQAddLoopCtrlPresenter::LoopTypeOf(int cpuType) {
  switch (cpuType) {
    case 2: case 8: return 1;
    case 4: return 0;
    case 7: return 4;
    case 9: return 7;
    case 10: return 8;
    default: return -1;
  }
}

bool CZQAddLoopCtrlPresenter::OnAdd(int* focusId, int* added) {
  if (added) *added = 0;
  if (!IsAddEnabled()) return false;
  if (!ShowFailure(Check(kMaxNumber), focusId)) return false;
  const int type = SelectedCPUType();
  // Worked out once, as the whole run adds controllers of a single type.
  const int loopType = LoopTypeOf(type);
  const SZQJobVersionKey key = OpenKey();
  const int made = RunAdds(*ZQWholeNumber(number), 279, m_pProgressParent, [&] {
    const uint8_t cpuNo = AddTaggedCPU(key, static_cast<uint8_t>(type), tag);
    // Leaves just this pass of the run; the transaction still commits the CPU row without loops.
    if (loopType < 0) return;
    CSetLoopConfig loops;
    loops.OpenVersion(key.jobID, key.versionNo);
    // Each controller gets two loops of the same type, both filed under its number.
    loops.AddLoop(static_cast<uint8_t>(loopType), cpuNo);
    loops.AddLoop(static_cast<uint8_t>(loopType), cpuNo);
  });
  if (added) *added = made;
  if (made > 0) UpdateAllViews(kHintNodesAdded, m_pOwner);
  return true;
}

// ------------------------------------------------------------- display adders

CZQAddDispFramePresenter::CZQAddDispFramePresenter(CZQNodeBase* display, uint8_t cpuType)
    : m_pDisplay(display), m_nCPUNo(display ? display->GetCPUNo() : 0), m_nCPUType(cpuType) {
  Fill();
}

// Called by the constructor and again after each attempt to add, so it starts from an empty list.
// An early return leaves no type selected, and OnAdd then refuses.
void CZQAddDispFramePresenter::Fill() {
  m_types.clear();
  m_nType = -1;
  const SZQJobVersionKey key = OpenKey();
  const int product = ProductType();
  bool hasType9 = false;
  // The mark and the next frame number belong together: OnAdd gives the mark to the gate, which
  // compares the number read here with a fresh one. Both must be renewed in the same call.
  m_shown = SZQShownMark::Now();
  m_nNextFrame = ReadNextFrame();
  {
    CSetDisplayFrames frames;
    // Looks through all frames of this CPU, because one of type 9 takes adder type 10 off the list
    // below.
    if (frames.OpenCPU(key.jobID, key.versionNo, m_nCPUNo))
      for (; !frames.IsEOF(); frames.MoveNext()) hasType9 = hasType9 || frames.m_FrameType == 9;
  }
  const std::vector<int> cpuFrame = {0, 1, 6, 7, 8, 9};
  const std::vector<int> raFrame = {16, 17, 19, 20, 255};
  const char* kind = nullptr;
  // The two lists share no CPU type, so at most one of the conditions applies. A CPU type in
  // neither leaves the pointer null.
  if (std::find(cpuFrame.begin(), cpuFrame.end(), m_nCPUType) != cpuFrame.end()) kind = "CPUFrame = TRUE";
  if (std::find(raFrame.begin(), raFrame.end(), m_nCPUType) != raFrame.end()) kind = "RAFrame = TRUE";
  // A CPU type that carries neither kind of frame is offered no adder.
  if (!kind) return;
  CSetSYSAdderTypesFrames set;
  // Rows for CPU type 255 are taken along with those of the CPU's own type. Base adders are left
  // out.
  set.m_strFilter = ZQFormat(
                        "SYSProdAdderTypes.ProductType = %d AND BaseAdder = FALSE AND  (CPUType = %i OR CPUType = %i) AND ",
                        product, m_nCPUType, 255) +
                    kind;
  if (!set.OpenFiltered()) return;
  for (; !set.IsEOF(); set.MoveNext()) {
    const int adder = set.m_SYSAdderTypesAdderType;
    if (adder == 10 && hasType9) continue;
    // An adder type without frames of its own would add nothing.
    std::vector<uint8_t> frameTypes;
    if (!CSetSYSAdderTypes::GetAdderFrames(static_cast<uint8_t>(adder), frameTypes) || frameTypes.empty()) continue;
    // For products 2 to 6 the offer is narrowed to three adder types: 11, 15 and 18 on CPU types 8
    // and 9, and 23, 25 and 26 on the others. Other products see all that passed the filters
    // above.
    if (product >= 2 && product <= 6) {
      const std::vector<int> offered =
          m_nCPUType == 8 || m_nCPUType == 9 ? std::vector<int>{11, 15, 18} : std::vector<int>{23, 25, 26};
      if (std::find(offered.begin(), offered.end(), adder) == offered.end()) continue;
    }
    m_types.push_back({set.m_SYSAdderTypesTag, adder});
  }
  if (!m_types.empty()) m_nType = 0;
}

// Sorted downwards, the first row holds the highest number: with frames 0, 1 and 4 the next is 5,
// so gaps are not filled. A CPU without frames starts at 0.
uint8_t CZQAddDispFramePresenter::ReadNextFrame() const {
  const SZQJobVersionKey key = OpenKey();
  CSetDisplayFrames frames;
  if (!frames.OpenCPU(key.jobID, key.versionNo, m_nCPUNo, "FrameNo DESC")) return 0;
  return static_cast<uint8_t>(frames.m_FrameNo + 1);
}

// Takes the number about to be written and throws when it is too high, which rolls back the
// caller's transaction.
void CZQAddDispFramePresenter::CheckFrameLimit(uint8_t frameNo) const {
  bool refused = false;
  switch (m_nCPUType) {
    case 7: case 8: case 9: {
      const SZQJobVersionKey key = OpenKey();
      const long long model = QueryInt("SELECT Model FROM Options WHERE JobID = ? AND VersionNo = ?", Keys(key), 255);
      const CDaoVariant max = theApp.GetDatabase()->GetValue(
          "SELECT Max FROM SYSModelFeatures WHERE Model = ? AND Feature = ?",
          {CDaoVariant(static_cast<int>(model)), CDaoVariant(static_cast<int>(CSetSYSModelFeatures::FEATURE_DISPLAY_FRAMES))});
      // Each unit of the feature allows two frames. With a Max of 4 the numbers 0 to 7 pass and 8
      // is refused. A Null maximum means no limit here.
      refused = !max.IsNull() && frameNo >= 2 * max.AsInt();
      break;
    }
    case 16: refused = frameNo >= 5; break;
    // CPU 8 may hold frames 0 to 2, the other CPUs of these types frames 0 to 4.
    case 19: case 20: refused = frameNo >= (m_nCPUNo == 8 ? 3 : 5); break;
    // Unlike the cases above this compares with "greater than", so 13 itself is still allowed and
    // fourteen frames fit.
    default: refused = frameNo > 13; break;
  }
  if (refused) throw CZQError(ZQERR_MAX_DISPLAY_ADDERS, "", "");
}

bool CZQAddDispFramePresenter::OnAdd() {
  if (m_nType < 0 || m_nType >= static_cast<int>(m_types.size())) return false;
  if (!CheckEditable()) return false;
  const SZQJobVersionKey key = OpenKey();
  const uint8_t adderType = static_cast<uint8_t>(m_types[static_cast<size_t>(m_nType)].data);
  bool done = false;
  try {
    // The frames take the numbers after those the dialog read: another
    // program that added frames to the CPU since took them, and the add is
    // refused before it writes (the dialog then reads the number again).
    // Looked at once the transaction holds the file, as the tree's command
    // may hold the write gate itself.
    CZQShownGate gate(m_shown, [this] { return ReadNextFrame() == m_nNextFrame; });
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    gate.CheckNow();
    CSetDisplayFrames frames;
    frames.OpenCPU(key.jobID, key.versionNo, m_nCPUNo);
    // Stays at the adder's first frame while `next` moves on, because the node built for the LED
    // is identified by the first frame and the assignment by the current one.
    const uint8_t first = m_nNextFrame;
    uint8_t next = m_nNextFrame;
    std::vector<uint8_t> frameTypes;
    CSetSYSAdderTypes::GetAdderFrames(adderType, frameTypes);
    for (const uint8_t frameType : frameTypes) {
      // Checked for every frame and not once in advance: an adder of three frames whose last does
      // not fit throws here, and the two already written are rolled back.
      CheckFrameLimit(next);
      frames.AddFrame(next, frameType);
      if (frameType == 9) {
        // An adder type whose frame has no LED gets no assignment.
        const uint8_t led = CSetSYSFrameTypes::GetNextLed(9, 255, adderType);
        // 255 is the answer for "no LED", so it must not reach AssignItem as an LED number.
        if (led != 255) {
          CZQNodeDispAdder adder(m_nCPUNo, adderType, first, false);
          adder.AssignItem(next, led, 14, 255);
        }
      }
      ++next;
    }
    frames.Close();
    trans.Commit();
    done = true;
  } catch (const CZQError& e) {
    e.ReportError();
  }
  // The frames written (or none, after a rollback) decide the next number.
  Fill();
  // The views are told after Fill, and just for a completed add; a refused one changed nothing
  // they could show.
  if (done) UpdateAllViews(kHintNodesAdded, m_pDisplay);
  return done;
}

// ------------------------------------------------------------- messages

CZQAddMessagePresenter::CZQAddMessagePresenter(uint8_t cpuNo, int msgType) : m_nCPUNo(cpuNo) {
  // The names are two fields of one string resource, and the position serves as the message type
  // that is stored.
  for (int i = 0; i < 2; ++i) m_types.push_back({ZQLoadField(505, i), i});
  // A message type outside the two known ones falls back to the first, so the selection is a valid
  // index from the start.
  m_nType = msgType >= 0 && msgType < 2 ? msgType : 0;
}

std::string CZQAddMessagePresenter::MessageText() const {
  return ZQMessageText(line1, line2);
}

std::optional<ZQFieldFailure> CZQAddMessagePresenter::Check() const {
  // The first line is looked at before the second, so with both wrong the cursor goes to the
  // first.
  if (auto failure = TextFailure(line1, kLineLimit, ZQAddDlgId::Line1)) return failure;
  return TextFailure(line2, kLineLimit, ZQAddDlgId::Line2);
}

// Returns the number of the new message, or nothing when the add is disabled, a line is refused,
// the job may not be changed or the write fails. A caller should test for the presence of a value
// and not for a nonzero number.
std::optional<int32_t> CZQAddMessagePresenter::OnAdd(int* focusId) {
  if (!IsAddEnabled()) return std::nullopt;
  if (!ShowFailure(Check(), focusId)) return std::nullopt;
  // Asked after the text check, so a wrong entry is reported first.
  if (!CheckEditable()) return std::nullopt;
  const SZQJobVersionKey key = OpenKey();
  try {
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    CSetMessages messages;
    messages.OpenVersion(key.jobID, key.versionNo);
    const int32_t msgNo = messages.AddMessage(m_nCPUNo, static_cast<int16_t>(m_types[static_cast<size_t>(m_nType)].data),
                                              MessageText());
    // The set is closed before the commit, as in the display adder's OnAdd.
    messages.Close();
    trans.Commit();
    return msgNo;
  } catch (const CZQError& e) {
    e.ReportError();
    return std::nullopt;
  }
}
