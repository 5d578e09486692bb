// Copying and moving loop circuits into a loop: the paste of loop circuits,
// one copy of a list of circuits (families kept together, new addresses or
// the retained ones) and the copy of a whole loop for the paste of a CPU.
// A copied circuit takes its correlations along; a moved one keeps its
// circuit number and correlations and changes loop, address and the link
// to its primary.
#include <algorithm>
#include <map>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCktAdders.h"
#include "database/recordsets/SetCktAddersSYS.h"
#include "database/recordsets/SetDisplayCktLists.h"
#include "database/recordsets/SetIOCorrs.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetIptOptZnCorrs.h"
#include "database/recordsets/SetLedCkts.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/SetManCtrlCkts.h"
#include "database/recordsets/SetOptZnCorrs.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "database/recordsets/SetProvingIpts.h"
#include "database/recordsets/SetSYSDevTypes.h"
#include "database/recordsets/SetStatusCorrs.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQCopyMarks.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeLoop.h"
#include "jobmodel/ZQPasteCopies.h"
#include "jobmodel/ZQVisitorPasteItem.h"
#include "platform/dao/DaoTransaction.h"
#include "resources/ZQErrorCodes.h"
#include "database/recordsets/SetSYSDevTypes.h"

struct CZQNodeLoop::SPasteRun {
  SZQJobVersionKey v;
  bool copyIO = true;
  bool copyDisplay = true;
  bool retain = false;
  bool move = false;
  CZQDlgAbort* progress = nullptr;
  std::set<SHandled> handled;
  SZQCircuitCopies* copies = nullptr;
};

namespace {

// Reads the rows of a set that match `filter` = value, then lets `add`
// repeat each one (reading first: the repeat may add rows to the same table).
template <class Set, class Row, class Read, class Add>
void Repeat(const SZQJobVersionKey& v, const char* filter, int value, Read read, Add add) {
  std::vector<Row> rows;
  {
    Set set;
    if (set.OpenVersion(v.jobID, v.versionNo, "", ZQFormat(filter, value)))
      for (; !set.IsEOF(); set.MoveNext()) rows.push_back(read(set));
  }
  if (rows.empty()) return;
  Set target;
  target.OpenVersion(v.jobID, v.versionNo);
  for (const Row& row : rows) add(target, row);
}

template <class Set>
bool OpenAt(Set& set, const SZQJobVersionKey& v, uint32_t loop, int address) {
  return set.OpenLoop(v.jobID, v.versionNo, static_cast<uint8_t>(loop), "", ZQFormat("DevAddr = %i", address));
}

// A further point of a multi-point device: it travels with its primary.
bool IsTravellingPoint(int t) { return t == 2311 || (t >= 2318 && t <= 2320) || t == 2322 || t == 2323; }

// Whether the loop-item key names such a point of the version.
bool NamesTravellingPoint(const SZQJobVersionKey& v, uint32_t key) {
  const SZQLoopItem item = ZQDecodeLoopItem(key);
  if (item.output) {
    CSetOutputCircuits out;
    return OpenAt(out, v, item.loop, static_cast<int>(item.address)) && IsTravellingPoint(out.m_DevType);
  }
  CSetInputCircuits in;
  return OpenAt(in, v, item.loop, static_cast<int>(item.address)) && IsTravellingPoint(in.m_DevType);
}

// A copied device of a type the reference tables lack (another program
// stored it) has no address range to be placed in: nothing is pasted, and
// the message names the device and its type.
void RefuseUnknownDeviceTypes(const SZQJobVersionKey& v, const std::vector<uint32_t>& keys) {
  for (uint32_t key : keys) {
    const SZQLoopItem item = ZQDecodeLoopItem(key);
    int devType = 0;
    std::string tag;
    if (item.output) {
      CSetOutputCircuits out;
      if (!OpenAt(out, v, item.loop, static_cast<int>(item.address))) continue;
      devType = out.m_DevType;
      tag = out.m_Tag;
    } else {
      CSetInputCircuits in;
      if (!OpenAt(in, v, item.loop, static_cast<int>(item.address))) continue;
      devType = in.m_DevType;
      tag = in.m_Tag;
    }
    CSetSYSDevTypes types;
    types.m_strFilter = ZQFormat("DevType = %i", devType);
    if (types.OpenFiltered()) continue;
    const size_t end = tag.find_last_not_of(' ');
    tag = end == std::string::npos ? std::string() : tag.substr(0, end + 1);
    throw CZQError(ZQERR_CLASS_DATA, "CZQNodeLoop",
                   ZQFormat("The %s at address %u of loop %u%s is of device type %i, which the reference tables do "
                            "not hold: nothing is pasted.",
                            item.output ? "output" : "input", item.address, item.loop,
                            tag.empty() ? "" : (" (\"" + tag + "\")").c_str(), devType));
  }
}

}  // namespace

// A copied loop item names its circuit by what the user knows it by: its
// side, loop and address. Its circuit number is no name: a delete of an
// earlier circuit renumbers the later ones, and the number then belongs to
// another circuit. A circuit deleted since the copy, or moved to another loop
// or address, stands there no more.
bool CZQNodeLoop::NamesCircuit(const SZQJobVersionKey& v, uint32_t key) {
  const SZQLoopItem item = ZQDecodeLoopItem(key);
  if (item.output) {
    CSetOutputCircuits out;
    return OpenAt(out, v, item.loop, static_cast<int>(item.address));
  }
  CSetInputCircuits in;
  return OpenAt(in, v, item.loop, static_cast<int>(item.address));
}

namespace {

bool IsDualSubPrimary(int t) {
  return (t >= 2304 && t <= 2306) || (t >= 2312 && t <= 2314) || t == 2321 || (t >= 2324 && t <= 2326);
}

// The number of sub-circuit addresses of a primary with sub-circuits of one kind.
int SubCircuitCount(int t) {
  switch (t) {
    case 2310: case 2307: return 1;
    case 2315: return 11;
    case 2316: return 7;
    default: return 0;
  }
}

struct SPair {
  int first;
  int second;
  bool secondIsOutput;
};
constexpr SPair kPairs[] = {{264, 265, false}, {2048, 2062, false}, {267, 268, true}, {2057, 2058, false}};

// Names `prim` as the primary address of the circuit at the loop and address.
template <class Set>
void SetPrimaryAt(const SZQJobVersionKey& v, uint8_t loopNo, int16_t address, int16_t prim) {
  Set set;
  if (!OpenAt(set, v, loopNo, address)) {
    ZQVERIFY_FAILED();
    return;
  }
  if (set.m_PrimDevAddr == prim) return;
  set.Edit();
  set.m_PrimDevAddr = prim;
  set.Update();
}

// Moves the circuit at the set's row to the loop and address (and, when given,
// its primary's address) and returns its circuit number.
template <class Set>
int16_t MoveCircuit(Set& src, uint8_t loopNo, int16_t address, uint16_t primAddr) {
  src.Edit();
  src.m_LoopNo = loopNo;
  src.m_DevAddr = address;
  if (primAddr != CZQNodeLoop::kNoPrimary) src.m_PrimDevAddr = static_cast<int16_t>(primAddr);
  src.Update();
  return src.m_CktNo;
}

}  // namespace

int16_t CZQNodeLoop::CopyInputCircuit(CSetInputCircuits& src, int16_t address, bool move, bool copyIO,
                                      bool copyDisplay, uint16_t primAddr, SZQCircuitCopies* copies) {
  if (move) return MoveCircuit(src, m_nLoopNo, address, primAddr);
  const SZQJobVersionKey v = GetJobInfo();
  const int16_t from = src.m_CktNo;
  CSetInputCircuits target;
  target.OpenVersion(v.jobID, v.versionNo, "", "CktNo < 0");
  const int16_t ckt = target.AddCircuit(m_nLoopNo, address, src.m_DevType, src.m_ProcessType, src.m_RemoteSw,
                                        src.m_DevOptions, static_cast<int16_t>(primAddr), src.m_Silenceable,
                                        src.m_2ndStage, src.m_EnableRqd, src.m_DaySens, src.m_NightSens, src.m_Code,
                                        src.m_CodeCycles, src.m_Tag.c_str(), src.m_PosAlmSeq, src.m_ClassA,
                                        src.m_AdvDayParamIdx, src.m_AdvNightParamIdx, src.m_LEDOff);
  if (copyIO) {
    if (copies)
      copies->inputs[from] = ckt;
    else
      Repeat<CSetIOCorrs, int16_t>(v, "IptCkt = %i", from, [](CSetIOCorrs& s) { return s.m_OptCkt; },
                                   [&](CSetIOCorrs& t, int16_t opt) { t.AddCorrelation(ckt, opt); });
    Repeat<CSetProvingIpts, std::pair<int16_t, bool>>(
        v, "IptCkt = %i", from, [](CSetProvingIpts& s) { return std::make_pair(s.m_ProvingGrp, s.m_MatchState); },
        [&](CSetProvingIpts& t, const std::pair<int16_t, bool>& r) { t.AddProvingIpt(ckt, r.first, r.second); });
    Repeat<CSetIptOptZnCorrs, int16_t>(v, "IptCkt = %i", from, [](CSetIptOptZnCorrs& s) { return s.m_OptZnCkt; },
                                       [&](CSetIptOptZnCorrs& t, int16_t zone) { t.AddCorrelation(ckt, zone); });
  }
  if (copyDisplay) {
    Repeat<CSetLedIpts, std::pair<int16_t, bool>>(
        v, "IptCkt = %i", from, [](CSetLedIpts& s) { return std::make_pair(s.m_LedGrp, s.m_ChkActive); },
        [&](CSetLedIpts& t, const std::pair<int16_t, bool>& r) { t.AddCkt(ckt, r.first, r.second); });
    Repeat<CSetManCtrlIpts, std::pair<int16_t, uint8_t>>(
        v, "IptCkt = %i", from, [](CSetManCtrlIpts& s) { return std::make_pair(s.m_CtrlGrp, s.m_State); },
        [&](CSetManCtrlIpts& t, const std::pair<int16_t, uint8_t>& r) { t.AddGroupIpt(r.first, ckt, r.second); });
    Repeat<CSetDisplayIptCkts, std::pair<uint8_t, int32_t>>(
        v, "CktNo = %i", from, [](CSetDisplayIptCkts& s) { return std::make_pair(s.m_CPUNo, s.m_MsgNo); },
        [&](CSetDisplayIptCkts& t, const std::pair<uint8_t, int32_t>& r) { t.AddDisplayIpt(r.first, ckt, r.second); });
  }
  return ckt;
}

int16_t CZQNodeLoop::CopyOutputCircuit(CSetOutputCircuits& src, int16_t address, bool move, bool copyIO,
                                       bool copyDisplay, uint16_t primAddr, SZQCircuitCopies* copies) {
  if (move) return MoveCircuit(src, m_nLoopNo, address, primAddr);
  const SZQJobVersionKey v = GetJobInfo();
  const int16_t from = src.m_CktNo;
  if (copyIO && src.m_DevType == 268) {
    // A fire telephone correlated with its switches would end up on two modules.
    CSetIOCorrs corrs;
    if (corrs.OpenVersion(v.jobID, v.versionNo, "", ZQFormat("OptCkt = %i", from)))
      throw CZQError(ZQERR_FIRE_PHONE_CORRELATED, "", "");
  }
  CSetOutputCircuits target;
  target.OpenVersion(v.jobID, v.versionNo, "", "CktNo < 0");
  const int16_t ckt = target.AddCircuit(m_nLoopNo, address, src.m_DevType, src.m_ProcessType, src.m_DevOptions,
                                        static_cast<int16_t>(primAddr), src.m_Silenceable, src.m_NonCoded,
                                        src.m_AuxReset, src.m_Tag.c_str(), src.m_Delay, src.m_ClassA, src.m_LEDOff);
  if (copyIO) {
    if (copies)
      copies->outputs[from] = ckt;
    else
      Repeat<CSetIOCorrs, int16_t>(v, "OptCkt = %i", from, [](CSetIOCorrs& s) { return s.m_IptCkt; },
                                   [&](CSetIOCorrs& t, int16_t ipt) { t.AddCorrelation(ipt, ckt); });
    Repeat<CSetStatusCorrs, uint8_t>(v, "OptCkt = %i", from, [](CSetStatusCorrs& s) { return s.m_Status; },
                                     [&](CSetStatusCorrs& t, uint8_t status) { t.AddCorrelation(status, ckt); });
    Repeat<CSetOptZnCorrs, int16_t>(v, "OptCkt = %i", from, [](CSetOptZnCorrs& s) { return s.m_OptZnCkt; },
                                    [&](CSetOptZnCorrs& t, int16_t zone) { t.AddCorrelation(ckt, zone); });
  }
  if (copyDisplay) {
    Repeat<CSetLedOpts, std::pair<int16_t, bool>>(
        v, "OptCkt = %i", from, [](CSetLedOpts& s) { return std::make_pair(s.m_LedGrp, s.m_ChkActive); },
        [&](CSetLedOpts& t, const std::pair<int16_t, bool>& r) { t.AddCkt(ckt, r.first, r.second); });
    struct SManOpt {
      int16_t grp;
      uint8_t state;
      bool turnOn;
    };
    Repeat<CSetManCtrlOpts, SManOpt>(
        v, "OptCkt = %i", from, [](CSetManCtrlOpts& s) { return SManOpt{s.m_CtrlGrp, s.m_State, s.m_TurnOn}; },
        [&](CSetManCtrlOpts& t, const SManOpt& r) { t.AddGroupOpt(r.grp, ckt, r.state, r.turnOn); });
    Repeat<CSetDisplayOptCkts, std::pair<uint8_t, int32_t>>(
        v, "CktNo = %i", from, [](CSetDisplayOptCkts& s) { return std::make_pair(s.m_CPUNo, s.m_MsgNo); },
        [&](CSetDisplayOptCkts& t, const std::pair<uint8_t, int32_t>& r) { t.AddDisplayOpt(r.first, ckt, r.second); });
  }
  return ckt;
}

int16_t CZQNodeLoop::NewAddress(SPasteRun& run, int16_t srcAddr, int16_t devType, bool dual) {
  // A device of a type the reference tables lack (another program stored
  // it) takes no address here: the paste is refused, naming the device.
  CSetSYSDevTypes types;
  if (!types.FindFirstInt("DevType", devType))
    throw CZQError(ZQERR_CLASS_DATA, "CZQNodeLoop",
                   ZQFormat("The device at address %i has device type %i, which this program does not know: it "
                            "cannot be pasted.",
                            srcAddr, devType));
  if (!run.retain) return FindFreeAddress(devType, dual);
  CheckAddress(srcAddr, devType, dual);
  return srcAddr;
}

void CZQNodeLoop::PastePair(SPasteRun& run, int first, bool secondIsOutput, uint8_t srcLoop, int16_t firstAddr) {
  const int offset = PartnerOffset(first);
  const int16_t n = NewAddress(run, firstAddr, static_cast<int16_t>(first), true);
  // The copied device went since the copy (another program deleted it).
  CSetInputCircuits a;
  if (!OpenAt(a, run.v, srcLoop, firstAddr)) throw CZQError(ZQERR_SOURCE_DELETED, "", "");
  CopyInputCircuit(a, n, run.move, run.copyIO, run.copyDisplay, kNoPrimary, run.copies);
  if (secondIsOutput) {
    CSetOutputCircuits b;
    if (OpenAt(b, run.v, srcLoop, firstAddr + offset))
      CopyOutputCircuit(b, static_cast<int16_t>(n + offset), run.move, run.copyIO, run.copyDisplay, kNoPrimary,
                        run.copies);
  } else {
    CSetInputCircuits b;
    if (OpenAt(b, run.v, srcLoop, firstAddr + offset))
      CopyInputCircuit(b, static_cast<int16_t>(n + offset), run.move, run.copyIO, run.copyDisplay, kNoPrimary,
                       run.copies);
  }
  run.handled.insert({srcLoop, static_cast<uint32_t>(firstAddr), false});
  run.handled.insert({srcLoop, static_cast<uint32_t>(firstAddr + offset), secondIsOutput});
}

void CZQNodeLoop::PasteWithSubCircuits(SPasteRun& run, bool output, uint8_t srcLoop, int16_t srcAddr) {
  // The primary first, linked to nothing yet: it names the copy of its own
  // sub-circuit once that has its address.
  int devType = 0;
  int16_t srcPrim = -1;
  int16_t n = 0;
  if (output) {
    CSetOutputCircuits p;
    if (!OpenAt(p, run.v, srcLoop, srcAddr)) return;
    devType = p.m_DevType;
    srcPrim = p.m_PrimDevAddr;
    n = NewAddress(run, srcAddr, static_cast<int16_t>(devType), false);
    CopyOutputCircuit(p, n, run.move, run.copyIO, run.copyDisplay, kNoPrimary, run.copies);
  } else {
    CSetInputCircuits p;
    if (!OpenAt(p, run.v, srcLoop, srcAddr)) return;
    devType = p.m_DevType;
    srcPrim = p.m_PrimDevAddr;
    n = NewAddress(run, srcAddr, static_cast<int16_t>(devType), false);
    CopyInputCircuit(p, n, run.move, run.copyIO, run.copyDisplay, kNoPrimary, run.copies);
  }
  run.handled.insert({srcLoop, static_cast<uint32_t>(srcAddr), output});

  // A sub-circuit goes to its own address (retained) or the next high one,
  // naming the new primary.
  std::map<int16_t, int16_t> placed;  // a sub-circuit's source address -> its new one
  auto subAddress = [&](int16_t own, int16_t type) {
    if (!run.retain) return NextHighAddress();
    CheckAddress(own, type, false);
    return own;
  };
  auto copySub = [&](bool subOutput, const std::string& where) {
    if (subOutput) {
      CSetOutputCircuits s;
      if (!s.OpenLoop(run.v.jobID, run.v.versionNo, srcLoop, "", where)) return;
      const int16_t own = s.m_DevAddr;
      const int16_t at = subAddress(own, s.m_DevType);
      CopyOutputCircuit(s, at, run.move, run.copyIO, run.copyDisplay, static_cast<uint16_t>(n), run.copies);
      placed[own] = at;
      run.handled.insert({srcLoop, static_cast<uint32_t>(own), true});
    } else {
      CSetInputCircuits s;
      if (!s.OpenLoop(run.v.jobID, run.v.versionNo, srcLoop, "", where)) return;
      const int16_t own = s.m_DevAddr;
      const int16_t at = subAddress(own, s.m_DevType);
      CopyInputCircuit(s, at, run.move, run.copyIO, run.copyDisplay, static_cast<uint16_t>(n), run.copies);
      placed[own] = at;
      run.handled.insert({srcLoop, static_cast<uint32_t>(own), false});
    }
  };
  const std::string naming = ZQFormat("PrimDevAddr = %i", srcAddr);
  if (IsDualSubPrimary(devType)) {
    copySub(false, naming);
    copySub(true, naming);
  } else if (srcPrim > kHighAddressBase) {
    const int count = SubCircuitCount(devType);
    for (int i = 0; i < count; ++i) copySub(output, naming + ZQFormat(" AND DevAddr = %i", srcPrim + i));
  }

  // The primary names where its sub-circuit went; a copy without one names
  // nothing (-1), a moved primary keeps a link that no sub-circuit answers.
  const auto sub = placed.find(srcPrim);
  const int16_t link = sub != placed.end() ? sub->second : run.move ? srcPrim : static_cast<int16_t>(-1);
  if (output)
    SetPrimaryAt<CSetOutputCircuits>(run.v, m_nLoopNo, n, link);
  else
    SetPrimaryAt<CSetInputCircuits>(run.v, m_nLoopNo, n, link);
}

void CZQNodeLoop::PasteAddressed(SPasteRun& run, uint32_t key) {
  const SZQLoopItem item = ZQDecodeLoopItem(key);
  if (run.handled.count({item.loop, item.address, item.output})) return;
  const uint8_t srcLoop = static_cast<uint8_t>(item.loop);
  const int16_t s = static_cast<int16_t>(item.address);
  int t = 0;
  if (item.output) {
    CSetOutputCircuits out;
    if (!OpenAt(out, run.v, srcLoop, s)) throw CZQError(ZQERR_SOURCE_DELETED, "", "");
    t = out.m_DevType;
  } else {
    CSetInputCircuits in;
    if (!OpenAt(in, run.v, srcLoop, s)) return;
    t = in.m_DevType;
  }
  // Pairs: the first of the pair decides the addresses of both.
  for (const SPair& pair : kPairs) {
    const int offset = PartnerOffset(pair.first);
    if (t == pair.first && !item.output) {
      bool partner = false;
      if (pair.secondIsOutput) {
        CSetOutputCircuits b;
        partner = OpenAt(b, run.v, srcLoop, s + offset) && b.m_DevType == pair.second;
      } else {
        CSetInputCircuits b;
        partner = OpenAt(b, run.v, srcLoop, s + offset) && b.m_DevType == pair.second;
      }
      if (partner) {
        PastePair(run, pair.first, pair.secondIsOutput, srcLoop, s);
        return;
      }
    }
    if (t == pair.second && item.output == pair.secondIsOutput) {
      CSetInputCircuits a;
      if (OpenAt(a, run.v, srcLoop, s - offset) && a.m_DevType == pair.first) {
        PastePair(run, pair.first, pair.secondIsOutput, srcLoop, static_cast<int16_t>(s - offset));
        return;
      }
    }
  }
  if (IsDualSubPrimary(t) || SubCircuitCount(t) > 0) {
    PasteWithSubCircuits(run, item.output, srcLoop, s);
    return;
  }
  if (IsTravellingPoint(t)) return;  // travel with their primaries
  const int16_t n = NewAddress(run, s, static_cast<int16_t>(t), false);
  if (item.output) {
    CSetOutputCircuits out;
    OpenAt(out, run.v, srcLoop, s);
    CopyOutputCircuit(out, n, run.move, run.copyIO, run.copyDisplay, kNoPrimary, run.copies);
  } else {
    CSetInputCircuits in;
    OpenAt(in, run.v, srcLoop, s);
    CopyInputCircuit(in, n, run.move, run.copyIO, run.copyDisplay, kNoPrimary, run.copies);
  }
  run.handled.insert({item.loop, item.address, item.output});
}

void CZQNodeLoop::PasteAdders(SPasteRun& run, const std::vector<uint32_t>& entries) {
  std::vector<uint32_t> adders = entries;
  for (size_t i = 0; i < adders.size(); ++i) {
    const SZQAdderEntry entry = ZQDecodeAdderEntry(adders[i]);
    const uint8_t srcLoop = static_cast<uint8_t>(entry.loop);
    CSetCktAddersSYS sys;
    sys.OpenVersion(run.v.jobID, run.v.versionNo);
    const int first = sys.GetFirstAddressOfAdder(srcLoop, static_cast<uint8_t>(entry.adderNo));
    if (first == CSetCktAddersSYS::NOT_FOUND) continue;
    if (sys.m_CktAddersAdderType == 0) throw CZQError(ZQERR_BASE_SIGNAL_CIRCUITS, "", "");
    const int count = sys.GetCktCount();
    CSetCktAdders target;
    target.OpenLoop(run.v.jobID, run.v.versionNo, m_nLoopNo);
    const uint8_t added = target.AddAdder(sys.m_CktAddersAdderType);
    CSetCktAddersSYS placed;
    placed.OpenVersion(run.v.jobID, run.v.versionNo);
    const int g = placed.GetFirstAddressOfAdder(m_nLoopNo, added);
    for (int c = 0; c < count; ++c) {
      const int at = first + c;
      CSetOutputCircuits out;
      CSetInputCircuits in;
      if (OpenAt(out, run.v, srcLoop, at))
        CopyOutputCircuit(out, static_cast<int16_t>(g + c), run.move, run.copyIO, run.copyDisplay, kNoPrimary,
                          run.copies);
      else if (OpenAt(in, run.v, srcLoop, at))
        CopyInputCircuit(in, static_cast<int16_t>(g + c), run.move, run.copyIO, run.copyDisplay, kNoPrimary,
                         run.copies);
      else
        throw CZQError(ZQERR_SOURCE_DELETED, "", "");  // a circuit of the copied adder went since the copy
      if (run.progress) run.progress->Step();
    }
    if (run.progress && count < 8) run.progress->Step(8 - count);
    if (run.move) {
      CSetCktAdders::DeleteAdder(run.v.jobID, run.v.versionNo, srcLoop, static_cast<uint8_t>(entry.adderNo));
      for (size_t j = i + 1; j < adders.size(); ++j) {
        SZQAdderEntry later = ZQDecodeAdderEntry(adders[j]);
        if (later.loop == entry.loop && later.adderNo > entry.adderNo) {
          --later.adderNo;
          adders[j] = *ZQEncodeAdderEntry(later);
        }
      }
    }
  }
}

void CZQNodeLoop::PasteCircuits(const std::vector<uint32_t>& keys, const std::vector<uint32_t>& adders, bool copyIO,
                                bool copyDisplay, bool retainAddress, int mode, CZQDlgAbort* progress,
                                SZQCircuitCopies* copies) {
  SPasteRun run;
  run.v = GetJobInfo();
  run.copyIO = copyIO;
  run.copyDisplay = copyDisplay;
  run.retain = retainAddress;
  run.move = mode == ZQ_PASTE_MOVE;
  run.progress = progress;
  SZQCircuitCopies own;
  run.copies = copies ? copies : &own;
  if (IsHardwired()) {
    PasteAdders(run, adders);
  } else {
    RefuseUnknownDeviceTypes(run.v, keys);
    for (uint32_t key : keys) {
      PasteAddressed(run, key);
      if (progress) progress->Step();
    }
  }
  if (!copies) RepeatIOCorrs(own);
}

void CZQNodeLoop::RepeatIOCorrs(const SZQCircuitCopies& copies) {
  if (copies.inputs.empty() && copies.outputs.empty()) return;
  const SZQJobVersionKey v = OpenVersion();
  // Read first: the repeats add rows to the same table, and only the rows
  // that were there before the paste are repeated.
  std::vector<std::pair<int16_t, int16_t>> rows;
  {
    CSetIOCorrs set;
    if (set.OpenVersion(v.jobID, v.versionNo, "IptCkt, OptCkt"))
      for (; !set.IsEOF(); set.MoveNext()) {
        const auto in = copies.inputs.find(set.m_IptCkt);
        const auto out = copies.outputs.find(set.m_OptCkt);
        if (in == copies.inputs.end() && out == copies.outputs.end()) continue;
        rows.emplace_back(in != copies.inputs.end() ? in->second : set.m_IptCkt,
                          out != copies.outputs.end() ? out->second : set.m_OptCkt);
      }
  }
  if (rows.empty()) return;
  CSetIOCorrs target;
  target.OpenVersion(v.jobID, v.versionNo);
  for (const auto& [ipt, opt] : rows) target.AddCorrelation(ipt, opt);
}

void CZQNodeLoop::PasteLoopItems(uint32_t format, const std::vector<uint32_t>& keys, int mode) {
  ZQASSERT(format == ZQ_CF_LOOP_CIRCUITS);
  const SZQJobVersionKey v = GetJobInfo();
  if (m_nLoopType == 0 && m_nLoopNo <= 1) {
    CZQJobInfo info(v.jobID, v.versionNo);
    if (info.GetSystemType() == 1) {
      theApp.MessageBoxId(2027);
      return;
    }
  }
  if (keys.empty()) return;
  // What each copied circuit shows now, as the copy saw it (the clipboard's
  // marks were checked before the paste began). The copied circuits are
  // looked at again in each copy's transaction: another program may change
  // them while Paste Special asks the user, and a copy pasted into the same
  // loop may take the address a deleted one left.
  const std::vector<uint32_t> marks = ZQCopyMarks(v, format, keys);
  const auto sourcesStand = [&] {
    return std::all_of(keys.begin(), keys.end(), [&](uint32_t key) { return NamesCircuit(v, key); }) &&
           ZQCopyMarksStand(v, format, keys, marks);
  };
  // The clipboard may hold keys of circuits that have gone, moved or changed
  // side since they were copied: nothing of such a paste is written.
  if (!sourcesStand()) {
    CZQError(ZQERR_SOURCE_DELETED, "", "").ReportError();
    return;
  }
  if (mode == ZQ_PASTE_MOVE && ZQDecodeLoopItem(keys.front()).loop == m_nLoopNo) {
    theApp.MessageBoxId(2040);
    return;
  }
  for (uint32_t key : keys) {
    CSetLoopConfig loop;
    if (!loop.OpenLoop(v.jobID, v.versionNo, static_cast<uint8_t>(ZQDecodeLoopItem(key).loop)) ||
        loop.m_LoopType != m_nLoopType) {
      theApp.MessageBoxId(173);
      return;
    }
  }
  // Points of multi-point devices travel with their primaries: a paste of
  // nothing but points would paste nothing, and says so.
  if (!IsHardwired() &&
      std::all_of(keys.begin(), keys.end(), [&](uint32_t key) { return NamesTravellingPoint(v, key); })) {
    theApp.MessageBox("The points of a multi-point device are copied and moved with the device: select the device.",
                      ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
    return;
  }
  LoopPasteOptions options;
  std::vector<uint32_t> adders;
  SCopiedCircuits copied;
  try {
    // A copied circuit on no adder the program knows (another program gave
    // its adder a type the reference tables lack) has nothing to copy by.
    std::vector<uint32_t> skipped;
    if (IsHardwired()) CollectAdders(keys, adders, &skipped);
    if (!skipped.empty()) throw CZQError(ZQERR_SOURCE_DELETED, "", "");
    // A move takes the circuits from their loop, and on a hardwired loop the
    // adders after them move down: what the clipboard names may go with them.
    if (mode == ZQ_PASTE_MOVE) copied = CopiedCircuits(adders);
  } catch (const CZQError& e) {
    e.ReportError();
    return;
  }
  if (mode == ZQ_PASTE_SPECIAL) {
    IZQNodeDocument* doc = GetDocument();
    if (!doc || !doc->AskLoopPasteSpecial(format, IsHardwired() ? adders : keys, m_nLoopNo, m_nLoopType, options))
      return;
  }
  const int copies = std::max(1, static_cast<int>(options.copies));
  const int count =
      IsHardwired() ? static_cast<int>(adders.size()) * copies * 8 : copies * static_cast<int>(keys.size());
  CZQDlgAbort progress(true, true, nullptr);
  progress.Start(277, 0, count + 1, 1);
  int made = 0;
  bool failed = false;
  for (int i = 0; i < copies; ++i) {
    try {
      CDaoTransactionOf<CZQConfigApp> trans(theApp);
      // The transaction holds the write lock: the circuits copied are looked
      // at again here, after the dialog and between two copies.
      if (!sourcesStand()) throw CZQError(ZQERR_SOURCE_DELETED, "", "");
      PasteCircuits(keys, adders, options.copyIOCorrelations != 0, options.copyDisplayCorrelations != 0,
                    options.retainAddress != 0, mode, &progress);
      trans.Commit();
      ++made;
    } catch (const CZQError& e) {
      // Refused before the first copy wrote anything: the command ends in it.
      if (e.GetCode() == ZQERR_CHANGED_ELSEWHERE) throw;
      e.ReportError();
      failed = true;
      break;
    }
  }
  if (made > 0) ForgetStaleCopies(copied);
  UpdateAllViews(ZQ_HINT_NODE_CHANGED);
  if (failed) ZQReportCopiesMade(copies, made);
}

bool CZQNodeLoop::CopyNodeLoop(const CZQNodeLoop& source, bool copyIO, bool copyDisplay, bool retainAddress,
                               SZQCircuitCopies* copies) {
  theApp.Trace("CZQNodeLoop::CopyNodeLoop From CPU/Loop %i/%i to %i/%i\n", source.GetCPUNo(), source.GetLoopNo(),
               m_nCPUNo, m_nLoopNo);
  const SZQJobVersionKey v = GetJobInfo();
  std::vector<uint32_t> keys;
  auto add = [&](uint32_t address, uint32_t ckt, bool output) {
    if (const auto key = ZQEncodeLoopItem({address, source.GetLoopNo(), ckt, output})) keys.push_back(*key);
  };
  {
    CSetInputCircuits inputs;
    if (inputs.OpenLoop(v.jobID, v.versionNo, source.GetLoopNo(), "DevAddr",
                         ZQFormat("[InputCircuits].[DevType] <> %i", CSetInputCircuits::kSwitchInputType)))
      for (; !inputs.IsEOF(); inputs.MoveNext())
        add(static_cast<uint32_t>(inputs.m_DevAddr), static_cast<uint32_t>(inputs.m_CktNo), false);
    CSetOutputCircuits outputs;
    if (outputs.OpenLoop(v.jobID, v.versionNo, source.GetLoopNo(), "DevAddr"))
      for (; !outputs.IsEOF(); outputs.MoveNext())
        add(static_cast<uint32_t>(outputs.m_DevAddr), static_cast<uint32_t>(outputs.m_CktNo), true);
  }
  std::vector<uint32_t> adders;
  // A circuit whose adder another program gave a type the reference tables
  // lack has no adder to copy by: the copy of the loop (and of the CPU it is
  // part of) is refused, where it would be made without that circuit.
  std::vector<uint32_t> skipped;
  if (IsHardwired()) CollectAdders(keys, adders, &skipped);
  RefuseSkipped(skipped, "copied");
  PasteCircuits(keys, adders, copyIO, copyDisplay, retainAddress, ZQ_PASTE_COPY, nullptr, copies);
  return true;
}
