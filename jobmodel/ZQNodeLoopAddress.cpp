// The device addresses of a loop: the range a device type may take (split
// at the loop's AP start between the CP and the AP device types), free
// addresses, the partner address of devices that take two, and the high
// addresses of sub-circuits.
#include <set>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "database/recordsets/SetSYSDevTypes.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQNodeLoop.h"
#include "products/ZQProductLimits.h"
#include "resources/ZQErrorCodes.h"

namespace {

struct SDevType {
  bool found = false;
  std::string tag;
  int minAddress = 0;
  int maxAddress = 0;
  int highByte = 0;
};

// The type's row; a type the reference tables lack is refused. A type of a
// hardwired kind has no address on an addressable loop: a version whose loop
// type and devices disagree (brought in from a damaged file) is refused here.
SDevType ReadDevType(int devType) {
  SDevType t;
  CSetSYSDevTypes types;
  types.m_strFilter = "DevType = " + std::to_string(devType);
  if (types.OpenFiltered()) {
    t.found = true;
    t.tag = types.m_Tag;
    t.minAddress = types.m_MinAddress;
    t.maxAddress = types.m_MaxAddress;
    t.highByte = (devType >> 8) & 0xFF;
    if (types.m_LoopType == 0 || types.m_LoopType == 5)
      throw CZQError(ZQERR_CLASS_DATA, "CZQNodeLoop",
                     ZQFormat("%s is a device of a hardwired loop: it takes no address on an addressable loop.",
                              t.tag.c_str()));
  } else {
    // A type another program stored that the reference tables lack.
    throw CZQError(ZQERR_CLASS_DATA, "CZQNodeLoop",
                   ZQFormat("Device type %i is not in the reference tables: it takes no address.", devType));
  }
  return t;
}

// Every address of the loop that an input or an output occupies.
std::set<int> UsedAddresses(const SZQJobVersionKey& v, uint8_t loopNo) {
  std::set<int> used;
  CSetInputCircuits inputs;
  if (inputs.OpenLoop(v.jobID, v.versionNo, loopNo))
    for (; !inputs.IsEOF(); inputs.MoveNext()) used.insert(inputs.m_DevAddr);
  CSetOutputCircuits outputs;
  if (outputs.OpenLoop(v.jobID, v.versionNo, loopNo))
    for (; !outputs.IsEOF(); outputs.MoveNext()) used.insert(outputs.m_DevAddr);
  return used;
}

int APStart(const SZQJobVersionKey& v, uint8_t loopNo, bool* found = nullptr) {
  CSetLoopConfig loop;
  const bool any = loop.OpenLoop(v.jobID, v.versionNo, loopNo);
  if (found) *found = any;
  return any ? loop.m_APStartAddr : 0;
}

}  // namespace

int CZQNodeLoop::PartnerOffset(int devType) {
  switch (devType) {
    case 264: case 267: case 2048: return 200;
    case 2057: return 1;
    default: return 0;
  }
}

int16_t CZQNodeLoop::FindFreeAddress(int16_t devType, bool dual) {
  const SDevType t = ReadDevType(devType);
  const SZQJobVersionKey open = GetJobInfo();
  int start = t.minAddress;
  int end = t.maxAddress;
  const int firstModule = CZQJobInfo::GetProductLimit(ZQLimit::AP_FIRST_MODULE_ADDR, 3, 3, -1);
  const int apStart = APStart(open, m_nLoopNo);
  if (t.highByte == 1) {
    end = t.minAddress < firstModule ? apStart - 1 : firstModule + apStart - 2;
  } else if (t.highByte == 8) {
    start = t.minAddress < firstModule ? apStart : firstModule + apStart - 1;
  } else if (t.highByte == 6) {
    CZQJobInfo info(open.jobID, open.versionNo);
    end = info.GetLimit(ZQLimit::ALU_MAX_DEVICES);
  }
  const std::set<int> used = UsedAddresses(open, m_nLoopNo);
  const int offset = dual ? PartnerOffset(devType) : 0;
  for (int a = start; a <= end; ++a) {
    if (used.count(a)) continue;
    if (offset != 0 && used.count(a + offset)) continue;
    return static_cast<int16_t>(a);
  }
  throw CZQError(ZQERR_NO_DEVICE_ADDRESS, t.tag, std::to_string(m_nLoopNo));
}

bool CZQNodeLoop::CheckAddress(int16_t address, int16_t devType, bool dual) {
  const SDevType t = ReadDevType(devType);
  const SZQJobVersionKey open = GetJobInfo();
  const std::set<int> used = UsedAddresses(open, m_nLoopNo);
  const int low = t.minAddress + (t.highByte == 1 ? 1 : 0);
  bool ok = address >= low && address <= t.maxAddress && !used.count(address);
  const int offset = dual ? PartnerOffset(devType) : 0;
  if (ok && offset != 0) {
    theApp.Trace(" Got %i and %i for dual\n", address, address + offset);
    ok = !used.count(address + offset);
  }
  if (!ok) throw CZQError(ZQERR_ADDRESS_NOT_AVAILABLE, t.tag, std::to_string(address));
  return true;
}

int CZQNodeLoop::FindFreeAddresses(uint8_t loopNo, std::vector<uint16_t>& out, int16_t devType, bool dual) {
  out.clear();
  const SDevType t = ReadDevType(devType);
  const SZQJobVersionKey open = GetJobInfo();
  const int apStart = APStart(open, loopNo);
  int start = t.minAddress;
  int end = t.maxAddress;
  const int s = t.minAddress + apStart;
  if (t.highByte == 1) {
    if (apStart < 2) return 0;
    end = s - 2;
  } else if (t.highByte == 8) {
    start = s - 1;
  }
  const std::set<int> used = UsedAddresses(open, loopNo);
  for (int a = start; a <= end; ++a) {
    if (used.count(a)) continue;
    if (dual) {
      if (devType == 2057 || devType == 2311) {
        if (a + 1 > end || used.count(a + 1)) continue;
      } else if (used.count(a + 200)) {
        continue;
      }
    }
    out.push_back(static_cast<uint16_t>(a));
  }
  return static_cast<int>(out.size());
}

int16_t CZQNodeLoop::NextHighAddress() {
  const SZQJobVersionKey open = GetJobInfo();
  int high = kHighAddressBase;
  const std::string filter = "DevAddr > " + std::to_string(kHighAddressBase);
  CSetInputCircuits inputs;
  if (inputs.OpenLoop(open.jobID, open.versionNo, m_nLoopNo, "DevAddr DESC", filter)) high = inputs.m_DevAddr;
  CSetOutputCircuits outputs;
  if (outputs.OpenLoop(open.jobID, open.versionNo, m_nLoopNo, "DevAddr DESC", "DevAddr > " + std::to_string(high)))
    high = outputs.m_DevAddr;
  return static_cast<int16_t>(high + 1);
}
