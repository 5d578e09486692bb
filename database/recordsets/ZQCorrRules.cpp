/*
 * Answers two questions about a version's output circuits by searching its record sets: whether a
 * zone already claims a circuit, and which circuits hang on a given device. The zone check looks
 * at the circuit itself first and follows the primary address only for a further point.
 */
#include "database/recordsets/ZQCorrRules.h"

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetOptZnCorrs.h"
#include "database/recordsets/SetOutputCircuits.h"

const char* const kZQMsgIOCorrInZone =
    "This correlation cannot be added because the output device has already been correlated to an output zone";
const char* const kZQMsgStatusCorrInZone =
    "The correlation cannot be added because the output device has been correlated to an output zone";

bool ZQIsOutputInZone(CZQDatabase* pDatabase, int16_t jobID, int16_t versionNo, int16_t optCkt,
                      const char* firstMessage) {
  CSetOptZnCorrs zones(pDatabase);
  zones.OpenVersion(jobID, versionNo);
  if (zones.FindFirstInt("OptCkt", optCkt)) {
    theApp.MessageBox(firstMessage, ZQ_MB_OK);
    return true;
  }

  CSetOutputCircuits outputs(pDatabase);
  outputs.OpenVersion(jobID, versionNo);
  // A circuit that is not in the table, or is no further point, has no primary device to check and
  // is not refused.
  if (!outputs.FindFirstInt("CktNo", optCkt) || outputs.m_DevType != ZQ_DEVTYPE_FURTHER_POINT) return false;

  // A further point: its primary device decides.
  CSetOutputCircuits primaries(pDatabase);
  primaries.OpenVersion(jobID, versionNo);
  // The loop must match as well as the address, since devices on different loops can have the same
  // address.
  if (primaries.FindFirstInt("DevAddr", outputs.m_PrimDevAddr, "LoopNo", outputs.m_LoopNo) &&
      zones.FindFirstInt("OptCkt", primaries.m_CktNo)) {
    theApp.MessageBox(kZQMsgIOCorrInZone, ZQ_MB_OK);
    return true;
  }
  return false;
}

std::string ZQGetSubDeviceCkts(CZQDatabase* pDatabase, int16_t jobID, int16_t versionNo, int loopNo, int devAddr) {
  CSetOutputCircuits subDevices(pDatabase);
  std::string list;
  // OpenVersion returns false when no row matches, and the loop body is then never entered.
  for (bool any = subDevices.OpenVersion(jobID, versionNo, "CktNo",
                                         ZQFormat("LoopNo = %i AND PrimDevAddr = %i", loopNo, devAddr));
       any && !subDevices.IsEOF(); subDevices.MoveNext())
    list += ZQFormat("%i,", subDevices.m_CktNo);
  // Drops the comma after the last number: "12,13," becomes "12,13".
  if (!list.empty()) list.pop_back();
  return list;
}
