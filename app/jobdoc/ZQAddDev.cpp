/*
 * Fills the lists behind the Add Devices dialog and writes the chosen devices to the job. A chosen
 * type drives FillForType, which sets the options, the input or output side and the process types,
 * then has FillAddresses search the loop. Add copies the choices into one SAddRun and walks the
 * free addresses inside a single transaction, so an error takes back each device of that call.
 * Each device writes its own circuit first, then its companions, then its base. These share
 * m_nNextHigh, which is read for the link to a partner before TakeHigh hands the address out, so
 * the order of these steps matters.
 */
#include "app/jobdoc/ZQAddDev.h"

#include <algorithm>
#include <utility>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQFields.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetIOCorrs.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetLedCkts.h"
#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "database/recordsets/SetSYSCktLevels.h"
#include "database/recordsets/SetSYSDevTypes.h"
#include "database/recordsets/SetStatusCorrs.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeLoop.h"
#include "platform/dao/DaoTransaction.h"
#include "resources/ZQErrorCodes.h"
#include "views/ZQVwDevLoop.h"

namespace {

constexpr int kBaseOptions = 483;
constexpr int kWiringOptions = 485;
constexpr int kAddingText = 286;
constexpr int kCopiesMade = 180;
constexpr int kNoMoreSequential = 624;

bool In(int v, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), v) != list.end(); }
bool Between(int v, int low, int high) { return v >= low && v <= high; }

// Gives the string resource with the type's options, or 0 when it has none. FillForType tests the
// result as a condition, so 0 must stay free as the "no options" value.
int OptionListOf(int devType) {
  if (In(devType, {2304, 2305, 2306, 2312, 2313, 2314, 2321, 2324, 2325})) return kBaseOptions;
  if (In(devType, {2309, 2310, 2315})) return kWiringOptions;
  return 0;
}

// Covers 2326 as well, which has no option list: its option stays 0 and AddBase returns at once
// for it.
bool HasBase(int devType) {
  return Between(devType, 2304, 2306) || Between(devType, 2312, 2314) || devType == 2321 ||
         Between(devType, 2324, 2326);
}

// The type the free addresses are searched for, and whether the partner
// address must be free as well.
std::pair<int16_t, bool> AddressSearchOf(int devType) {
  // The four types named here are those whose companion in CompanionsOf sits at a fixed distance,
  // +1 for 2058 and +200 for the others. A type given such an offset there needs an entry here
  // too, or its partner address is not searched for.
  switch (devType) {
    case 265: return {264, true};
    case 2062: return {2048, true};
    case 2058: return {2057, true};
    case 267: return {267, true};
    default: return {static_cast<int16_t>(devType), false};
  }
}

// Gives a circuit its two status correlations, 8 and 10. The callers use it for circuits of
// process type 13 or 14 and for the bases other than 2319.
void AddSignalStatusCorrs(const SZQJobVersionKey& open, int16_t cktNo) {
  CSetStatusCorrs status;
  status.OpenVersion(open.jobID, open.versionNo);
  for (uint8_t s : {uint8_t{8}, uint8_t{10}}) status.AddCorrelation(s, cktNo);
}

}  // namespace

// What one Add makes, for the list and the progress window.
struct CZQAddDev::SAddRun {
  SZQJobVersionKey open;
  int16_t devType = 0;
  uint8_t processType = 0;
  // Taken from the upper half of the process entry's data; see the split in Add.
  uint8_t remoteSw = 0;
  // The position in the option list, not the code parsed with its name. CompanionsOf and AddBase
  // compare against this position.
  uint8_t option = 0;
  // Circuit numbers gathered while writing and handed to the owning list after the commit, so a
  // rolled back Add shows nothing there.
  std::vector<int> inputs;
  std::vector<int> outputs;
  std::vector<int> relays268;
};

CZQAddDev::CZQAddDev(CZQVwDevLoop& owner, wxWindow* progressParent)
    : m_owner(owner), m_pNode(dynamic_cast<CZQNodeLoop*>(owner.GetNode())), m_pProgressParent(progressParent) {
  // A node that is not a loop leaves the lists empty and the addresses unfilled; CanAdd is then
  // false and Add refuses.
  if (!m_pNode) return;
  m_nLoopNo = m_pNode->GetLoopNo();
  // The companions and bases are numbered upwards from here; Add reads the value again from the
  // node after a rollback.
  m_nNextHigh = m_pNode->NextHighAddress();
  m_devTypes = ZQLoopDevTypes(m_pNode->GetLoopType());
  FillForType();
}

// Yields -1 when the selection is outside the list. The callers test for a negative value before
// they search addresses or add.
int16_t CZQAddDev::SelectedDevType() const {
  const int sel = m_devTypes.selected;
  if (sel < 0 || sel >= static_cast<int>(m_devTypes.entries.size())) return -1;
  return static_cast<int16_t>(m_devTypes.entries[static_cast<size_t>(sel)].data);
}

void CZQAddDev::SelectDevType(int index) {
  m_devTypes.selected = index;
  FillForType();
}

// Position 0 of the base options is the choice without a base circuit, so there is nothing to
// correlate with. Wiring options do not enable the box either.
bool CZQAddDev::IsCorrBaseEnabled() const {
  return OptionListOf(SelectedDevType()) == kBaseOptions && m_nOption > 0;
}

std::vector<std::string> CZQAddDev::AddressTexts() const {
  std::vector<std::string> texts;
  for (uint16_t a : m_addresses) texts.push_back(ZQFormat("%i.1", static_cast<int>(a)));
  return texts;
}

void CZQAddDev::FillForType() {
  const int type = SelectedDevType();
  m_options.clear();
  m_nOption = -1;
  // A tick left from the type before must not carry over, as the new type starts at option 0,
  // where the box is disabled.
  correlateWithBase = false;
  if (const int list = OptionListOf(type)) {
    const std::string text = ZQLoadString(list);
    // The list has no stored length: names are parsed by position until an empty one comes back.
    for (int n = 0;; ++n) {
      int code = 0;
      const std::string name = ZQParseNameCode(text, n, code);
      if (name.empty()) break;
      m_options.push_back({name, code});
    }
    m_nOption = 0;
  }
  // Reset first, so a type missing from the system table counts as an input device with an empty
  // tag.
  m_bOutput = false;
  m_strTag.clear();
  CSetSYSDevTypes types;
  if (type >= 0 && types.FindFirstInt("DevType", type)) {
    m_bOutput = types.m_Output;
    m_strTag = types.m_Tag;
  }
  if (!m_bOutput) {
    const bool noneType = In(type, {261, 1541, 1542, 2055, 2056, 2057, 2059, 2306, 2309, 2310, 2311, 2313, 2314,
                                    2315, 2317, 2323});
    // The third slot drops 0 for the listed types and 5 for all others: 2306 excludes 11, 16 and
    // 0, while 2304 excludes 11, 16 and 5.
    std::vector<uint8_t> excluded = {11, 16, static_cast<uint8_t>(noneType ? 0 : 5)};
    if (Between(type, 1536, 1791)) excluded.push_back(2);
    const bool switches = In(type, {261, 1541, 1542, 2055, 2056, 2057, 2059, 2310, 2315});
    // Without a document the product falls back to 255.
    const int product = m_pNode && CZQNodeBase::GetDocument() ? CZQNodeBase::GetDocument()->GetProductType() : 255;
    m_procTypes = ZQInputProcTypes(type == 267 || type == 2317 ? 7 : 1, switches, excluded, product);
  } else {
    std::vector<uint8_t> excluded = {11, 16};
    // Process type 12 stays on offer just for 262 and 2060.
    if (type != 262 && type != 2060) excluded.push_back(12);
    m_procTypes = ZQOutputProcTypes(In(type, {263, 1546, 1547, 2061, 2307, 2316}) ? 15 : 13, excluded);
  }
  // Comes last and is also reached when the type has no options, so that addresses found for the
  // former type are not offered for the new one.
  FillAddresses();
}

void CZQAddDev::FillAddresses() {
  m_addresses.clear();
  const int type = SelectedDevType();
  if (m_pNode && type >= 0) {
    // The search may run under another type than the one added: 265 looks for places as 264 with a
    // free partner, and 2057 stands in for 2058.
    const auto [search, dual] = AddressSearchOf(type);
    m_pNode->FindFreeAddresses(m_nLoopNo, m_addresses, search, dual);
  }
  // Selects the first free address; -1 marks an empty list, which Add turns into the no-address
  // error.
  m_nAddress = m_addresses.empty() ? -1 : 0;
  const int count = static_cast<int>(m_addresses.size());
  // Lowers the wanted number to what fits: with 5 wanted and 3 addresses free it becomes 3. With
  // none free, number and bounds are all 0.
  if (count < m_nNumber) m_nNumber = count;
  m_nNumberMin = count == 0 ? 0 : 1;
  m_nNumberMax = count;
}

// Offset 0 asks for the next high address, other offsets are counted from the device. A 267 at
// address 10 thus brings a 268 output at 210, and a 2315 takes 11 high addresses with option 0 but
// 5 with another option. An empty result means the device stands alone, which also decides whether
// it gets a partner address.
std::vector<SZQDevCompanion> CZQAddDev::CompanionsOf(int devType, int option) {
  switch (devType) {
    case 265: return {{265, false, 200, 1}};
    case 267: return {{268, true, 200, 1}};
    case 2058: return {{2058, false, 1, 1}};
    case 2062: return {{2062, false, 200, 1}};
    case 2305: case 2312: case 2324: case 2325: return {{2323, false, 0, 1}};
    case 2307: case 2326: return {{2322, true, 0, 1}};
    case 2316: return {{2322, true, 0, 7}};
    case 2310: return option == 0 ? std::vector<SZQDevCompanion>{{2311, false, 0, 1}} : std::vector<SZQDevCompanion>{};
    case 2315: return {{2311, false, 0, option == 0 ? 11 : 5}};
    default: return {};
  }
}

bool CZQAddDev::Add(int count, int* added) {
  if (added) *added = 0;
  IZQNodeDocument* doc = CZQNodeBase::GetDocument();
  // CheckEditable stands last, so the document is asked only when there is something that could be
  // added.
  if (!doc || !m_pNode || SelectedDevType() < 0 || !doc->CheckEditable()) return false;
  SAddRun run;
  run.open = CZQNodeBase::OpenVersion();
  run.devType = SelectedDevType();
  const int sel = m_procTypes.selected;
  const uint32_t proc =
      sel >= 0 && sel < static_cast<int>(m_procTypes.entries.size()) ? m_procTypes.entries[static_cast<size_t>(sel)].data
                                                                     : (m_bOutput ? 13u : 1u);
  // The entry packs two values: the low byte is the process type and the bits from 16 up are the
  // remote switch. For example 0x00020001 gives process type 1 and switch 2. With no valid
  // selection the defaults above are 13 for outputs and 1 for inputs.
  run.processType = static_cast<uint8_t>(proc & 0xFF);
  run.remoteSw = static_cast<uint8_t>(proc >> 16);
  // No option list means -1, which is stored as 0.
  run.option = static_cast<uint8_t>(std::max(0, m_nOption));
  const bool withCompanion = !CompanionsOf(run.devType, run.option).empty();

  CZQDlgAbort progress(true, true, m_pProgressParent);
  // Doubled in 64 bits, because twice a large count would overflow an int; the clamp then brings
  // it back into the range of the int cast.
  const long long steps = withCompanion ? 2LL * count : count;
  progress.Start(kAddingText, 0, static_cast<int>(std::clamp(steps, 0LL, 1LL << 30)), 1);
  int made = 0;
  bool stoppedAtGap = false;
  try {
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    m_pNode->CheckStands();
    // The question about a gap comes at most once per Add: after a Yes, later gaps are passed
    // without asking.
    bool asked = false;
    int previous = -1;  // the last address taken, a second address included
    // Starts at the chosen entry and runs forward, so free addresses before it stay unused.
    size_t next = static_cast<size_t>(std::max(0, m_nAddress));
    for (int j = 0; j < count; ++j) {
      // Entries taken by the second address of the device before are passed over.
      while (next < m_addresses.size() && m_addresses[next] <= previous) ++next;
      if (m_nAddress < 0 || next >= m_addresses.size())
        throw CZQError(ZQERR_NO_DEVICE_ADDRESS, m_strTag, std::to_string(m_nLoopNo));
      const int16_t address = static_cast<int16_t>(m_addresses[next++]);
      // With 5, 6 and 9 free and three devices wanted, the third finds 9 where 7 was expected and
      // asks. Yes goes on at 9, No keeps the two already made, and Cancel throws so that those two
      // are rolled back as well.
      if (j > 0 && address != previous + 1 && !asked) {
        asked = true;
        const int answer = theApp.MessageBoxId(kNoMoreSequential, ZQ_MB_YESNOCANCEL | ZQ_MB_ICONQUESTION);
        if (answer == ZQ_IDCANCEL) throw CZQError(ZQERR_ABORTED, "", "");
        if (answer == ZQ_IDNO) {
          stoppedAtGap = true;
          break;
        }
      }
      AddDevice(run, address);
      ++made;
      progress.Step(1);
      // A 2058 also occupies the address after its own. One placed at 10 leaves 11 here, so entry
      // 11 is skipped and 12 still counts as the next in sequence.
      previous = run.devType == 2058 ? address + 1 : address;
    }
    // Reached after a No at a gap too, which is why the devices made until then are kept.
    trans.Commit();
  } catch (const CZQError& e) {
    // Nothing of this Add remains: the next high address is the loop's again.
    m_nNextHigh = m_pNode->NextHighAddress();
    // A cancel is the user's own choice and gets no error box; other errors are reported.
    if (e.GetCode() != ZQERR_ABORTED) e.ReportError();
    FillAddresses();
    return false;
  }
  // Shown after the commit, so the transaction is not held open while the box waits.
  if (stoppedAtGap)
    theApp.MessageBox(ZQFormat(ZQLoadString(kCopiesMade).c_str(), made), ZQ_MB_OK | ZQ_MB_ICONINFORMATION,
                      kCopiesMade);
  // Set after the commit alone; on an error the caller keeps the 0 written at the start.
  if (added) *added = made;
  FillAddresses();
  // The 268 relays of an input device are output circuits, so they go to the list in a call of
  // their own.
  if (m_bOutput) {
    m_owner.AddCircuitItems(run.outputs, true);
  } else {
    m_owner.AddCircuitItems(run.inputs, false);
    m_owner.AddCircuitItems(run.relays268, true);
  }
  doc->UpdateAllViews(ZQ_HINT_NODE_CHANGED, m_owner.GetNode());
  return made > 0;
}

void CZQAddDev::AddDevice(SAddRun& run, int16_t address) {
  if (m_bOutput) AddOutputDevice(run, address);
  else AddInputDevice(run, address);
}

void CZQAddDev::AddInputDevice(SAddRun& run, int16_t address) {
  const int type = run.devType;
  const std::vector<SZQDevCompanion> companions = CompanionsOf(type, run.option);
  const bool withCompanion = !companions.empty();
  // 255 stands for types without a level of their own; the branches below replace it where one
  // applies.
  uint8_t sens = 255;
  int16_t primary = -1;
  if (In(type, {2304, 2305, 2312, 2321, 2324, 2325})) {
    CSetSYSCktLevels levels;
    sens = levels.GetDefaultLevel();
    // The partner address is only peeked at here; the first companion, or else the base, takes it
    // with TakeHigh further down. With next high 242, a 2305 at 20 with option 1 points to 242.
    // Its 2323 then takes 242 and its base 243, and both point back to 20. A circuit that took a
    // high address before this line would break the link.
    if (run.option != 0 || withCompanion) primary = m_nNextHigh;
  } else if (In(type, {2306, 2313, 2314})) {
    // These types bring no companion, so the partner is the base that AddBase writes, and there is
    // none with option 0.
    if (run.option != 0) primary = m_nNextHigh;
  } else if (type == 2310) {
    if (withCompanion) primary = m_nNextHigh;
  } else if (In(type, {2315, 2326})) {
    primary = m_nNextHigh;
  } else if (type == 2317) {
    sens = 100;
    primary = m_nNextHigh;
  }
  CSetInputCircuits inputs;
  inputs.OpenVersion(run.open.jobID, run.open.versionNo);
  const int16_t ckt = inputs.AddCircuit(m_nLoopNo, address, static_cast<int16_t>(type), run.processType, run.remoteSw,
                                        run.option, primary, true, false, false, sens, sens, 0, 0, "", false, false,
                                        -1, -1, false);
  run.inputs.push_back(ckt);

  int16_t heatCkt = -1;
  bool relay268 = false;
  for (const SZQDevCompanion& c : companions) {
    for (int k = 0; k < c.count; ++k) {
      // A companion at a high address points back to the device and shares its option. One at a
      // fixed offset has neither: primary -1 and option 0.
      const bool high = c.offset == 0;
      const int16_t at = high ? TakeHigh() : static_cast<int16_t>(address + c.offset);
      const int16_t prim = high ? address : int16_t{-1};
      const uint8_t option = high ? run.option : uint8_t{0};
      if (c.output) {
        CSetOutputCircuits outputs;
        outputs.OpenVersion(run.open.jobID, run.open.versionNo);
        const int16_t out = outputs.AddCircuit(m_nLoopNo, at, c.devType, 15, option, prim, true, false, false, "", 0,
                                               false, false);
        // Remembered so that the device joins the frame LEDs once its circuits are written.
        if (c.devType == 268) {
          run.relays268.push_back(out);
          relay268 = true;
        }
      } else {
        const int16_t in = inputs.AddCircuit(m_nLoopNo, at, c.devType, run.processType, run.remoteSw, option, prim,
                                             true, false, false, 255, 255, 0, 0, "", false, false, -1, -1, false);
        run.inputs.push_back(in);
        // Kept for AddBase, which may correlate this circuit with the base alongside the device's
        // own.
        if (c.devType == 2323) heatCkt = in;
      }
    }
  }
  AddBase(run, address, ckt, heatCkt);
  if (relay268) JoinFrameLeds(run, ckt);
}

void CZQAddDev::AddOutputDevice(SAddRun& run, int16_t address) {
  const std::vector<SZQDevCompanion> companions = CompanionsOf(run.devType, run.option);
  // As for inputs, peeked before the loop takes it, so the device points to its first companion. A
  // 2316 with next high 242 points to 242 and its seven companions take 242 to 248.
  const int16_t primary = companions.empty() ? int16_t{-1} : m_nNextHigh;
  const bool signal = run.processType == 13 || run.processType == 14;
  CSetOutputCircuits outputs;
  outputs.OpenVersion(run.open.jobID, run.open.versionNo);
  const int16_t ckt = outputs.AddCircuit(m_nLoopNo, address, run.devType, run.processType, run.option, primary, true,
                                         false, false, "", 0, false, false);
  run.outputs.push_back(ckt);
  if (signal) AddSignalStatusCorrs(run.open, ckt);
  for (const SZQDevCompanion& c : companions)
    for (int k = 0; k < c.count; ++k) {
      // Unlike the output companions of an input device, which get process type 15, these take
      // over the device's own process type.
      const int16_t out = outputs.AddCircuit(m_nLoopNo, TakeHigh(), c.devType, run.processType, run.option, address,
                                             true, false, false, "", 0, false, false);
      run.outputs.push_back(out);
      if (signal) AddSignalStatusCorrs(run.open, out);
    }
  // The -1 circuits tell AddBase that there is no input to correlate.
  AddBase(run, address, -1, -1);
}

void CZQAddDev::AddBase(SAddRun& run, int16_t address, int16_t inputCkt, int16_t companionCkt) {
  if (!HasBase(run.devType) || run.option < 1 || run.option > 3) return;
  // Options 1, 2 and 3 give the base types 2318, 2319 and 2320. Only 2319 runs with process type
  // 15 and goes without the signal status correlations.
  const int16_t baseType = static_cast<int16_t>(2317 + run.option);
  const uint8_t process = baseType == 2319 ? 15 : 13;
  CSetOutputCircuits outputs;
  outputs.OpenVersion(run.open.jobID, run.open.versionNo);
  const int16_t base =
      outputs.AddCircuit(m_nLoopNo, TakeHigh(), baseType, process, run.option, address, true, false, false, "", 0,
                         false, true);
  if (baseType != 2319) AddSignalStatusCorrs(run.open, base);
  // The base exists by now in either case; what follows merely ties the input to it.
  if (!correlateWithBase || inputCkt < 0) return;
  CSetIOCorrs corrs;
  corrs.OpenVersion(run.open.jobID, run.open.versionNo);
  corrs.AddCorrelation(inputCkt, base);
  if (companionCkt >= 0 && In(run.devType, {2305, 2312, 2324, 2325})) corrs.AddCorrelation(companionCkt, base);
}

void CZQAddDev::JoinFrameLeds(SAddRun& run, int16_t inputCkt) {
  // Collects the frames of type 9 first, then their groups, and writes last, so no set is being
  // walked while the assignments are added. Without such a frame nothing is written.
  std::vector<std::pair<uint8_t, uint8_t>> frames;
  {
    CSetDisplayFrames set;
    if (set.OpenVersion(run.open.jobID, run.open.versionNo, "CPUNo, FrameNo", "FrameType = 9"))
      for (; !set.IsEOF(); set.MoveNext()) frames.emplace_back(set.m_CPUNo, set.m_FrameNo);
  }
  std::vector<int16_t> groups;
  for (const auto& [cpu, frame] : frames) {
    CSetLedLookup lookup;
    // A group is taken where its LED number is 1; the other LEDs of the frame are passed over.
    if (lookup.OpenFrame(run.open.jobID, run.open.versionNo, cpu, frame))
      for (; !lookup.IsEOF(); lookup.MoveNext())
        if (lookup.m_LedNo == 1) groups.push_back(lookup.m_LedGrp);
  }
  CSetLedIpts ipts;
  ipts.OpenVersion(run.open.jobID, run.open.versionNo);
  // The lookup first keeps an input from being assigned twice to the same group.
  for (int16_t group : groups)
    if (!ipts.FindFirstInt("IptCkt", inputCkt, "LedGrp", group)) ipts.AddCkt(inputCkt, group, false);
}
