/*
 * Puts output circuits into output zones and takes them out, treating the points of a multi-point
 * device as consecutive circuit numbers. Both operations look up the device type in the version's
 * output circuits to learn how many points to handle. Before a pair is added, the output and, for
 * most device types, the sub devices on it are checked against the input and status correlations.
 * A conflict is shown to the user in a message box and stops the addition.
 */
#include "database/recordsets/SetOptZnCorrs.h"

#include <string>

#include "database/recordsets/SetIOCorrs.h"
#include "database/recordsets/SetOutputCircuitsSYS.h"
#include "database/recordsets/SetStatusCorrs.h"
#include "database/recordsets/ZQCorrRules.h"
#include "database/recordsets/ZQSetHelpers.h"

namespace {

const char* const kMsgDeviceToInput =
    "The correlation cannot be added, because this device has already been correlated to an input device";
const char* const kMsgSubDeviceToInput =
    "The correlation cannot be added, because one of the sub devices has already been correlated to an input device";
const char* const kMsgDeviceToStatus =
    "The correlation cannot be added, because this device has already been correlated to an system status";
const char* const kMsgSubDeviceToStatus =
    "The correlation cannot be added, because one of the sub devices has already been correlated to an system status";

// The output circuit `optCkt` of the version on a CSetOutputCircuitsSYS; its
// device type, or -1 when the version has no such circuit.
int FindOutputType(CSetOutputCircuitsSYS& outputs, int16_t jobID, int16_t versionNo, int16_t optCkt) {
  // On success the caller's set is left on the circuit found, so that its loop and address can be
  // read from it afterwards.
  outputs.OpenVersion(jobID, versionNo);
  if (!outputs.FindFirstInt("CktNo", optCkt)) return -1;
  return outputs.m_OutputCircuitsDevType;
}

// Device types in this range, both ends included, skip the sub-device checks of
// IsOutputCorrelated; the output itself is still checked.
bool MaySharePoints(int devType) { return devType >= ZQ_DEVTYPE_SUB_FIRST && devType <= ZQ_DEVTYPE_SUB_LAST; }

}  // namespace

CSetOptZnCorrs::CSetOptZnCorrs(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetOptZnCorrs::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[OptCkt]", m_OptCkt);
  DFX_Short(pFX, "[OptZnCkt]", m_OptZnCkt);
}

// Any other value counts as one point, including the -1 that FindOutputType gives for a missing
// circuit.
int CSetOptZnCorrs::GetPointCount(int devType) {
  switch (devType) {
    case ZQ_DEVTYPE_DUAL_OUTPUT:
      return 2;
    case ZQ_DEVTYPE_OCTAL_OUTPUT:
      return 8;
    default:
      return 1;
  }
}

bool CSetOptZnCorrs::AddCorrelation(int16_t optCkt, int16_t optZnCkt) {
  theApp.Trace("CSetOptZnCorrs::AddCorrelation: OptCkt %i, OptZnCkt %i\n", optCkt, optZnCkt);
  CSetOutputCircuitsSYS outputs(GetZQDatabase());
  const int devType = FindOutputType(outputs, m_nFilterJobID, m_nFilterVersionNo, optCkt);
  if (devType < 0) return false;
  // The existing pair is tested before the conflicts, so that adding it again fails without a
  // message box.
  if (FindFirstInt("OptCkt", optCkt, "OptZnCkt", optZnCkt)) return false;
  if (IsOutputCorrelated(optCkt)) return false;

  const int points = GetPointCount(devType);
  // An eight-point device at circuit 10 adds circuits 10 to 17 to the zone, one row each.
  for (int i = 0; i < points; ++i) {
    const auto ckt = static_cast<int16_t>(optCkt + i);
    // A further point that joined the zone on its own is not added twice.
    if (i > 0 && FindFirstInt("OptCkt", ckt, "OptZnCkt", optZnCkt)) continue;
    AddNew();
    m_JobID = m_nFilterJobID;
    m_VersionNo = m_nFilterVersionNo;
    m_OptCkt = ckt;
    m_OptZnCkt = optZnCkt;
    Update();
  }
  return true;
}

void CSetOptZnCorrs::DeleteCorr(int16_t optCkt, int16_t optZnCkt) {
  CSetOutputCircuitsSYS outputs(GetZQDatabase());
  // A circuit missing from the version gives -1 and so one point: its pair can still be removed,
  // but no further circuits are touched.
  const int devType = FindOutputType(outputs, m_nFilterJobID, m_nFilterVersionNo, optCkt);
  // When the pair of the first point is absent, nothing is removed, not even pairs of the further
  // points.
  if (!FindFirstInt("OptCkt", optCkt, "OptZnCkt", optZnCkt)) return;
  theApp.Trace("CSetOptZnCorrs::DeleteCorr: OptCkt %i, OptZnCkt %i\n", optCkt, optZnCkt);
  Delete();
  const int points = GetPointCount(devType);
  // Starts at 1 because the first point is already gone; a two-point device at 10 also removes 11.
  // Points that are not in the zone are passed over.
  for (int i = 1; i < points; ++i) {
    const auto ckt = static_cast<int16_t>(optCkt + i);
    if (FindFirstInt("OptCkt", ckt, "OptZnCkt", optZnCkt)) {
      theApp.Trace("CSetOptZnCorrs::DeleteCorr: OptCkt %i, OptZnCkt %i\n", ckt, optZnCkt);
      Delete();
    }
  }
}

// The checks run in a fixed order: input, sub device to input, status, sub device to status. The
// first hit shows its own text and ends the method, so the user sees one message at most. An
// unknown circuit counts as not correlated.
bool CSetOptZnCorrs::IsOutputCorrelated(int16_t optCkt) {
  CSetOutputCircuitsSYS outputs(GetZQDatabase());
  const int devType = FindOutputType(outputs, m_nFilterJobID, m_nFilterVersionNo, optCkt);
  if (devType < 0) return false;

  // The sub devices on the output's loop in the set's version.
  const std::string subDevices = ZQGetSubDeviceCkts(GetZQDatabase(), m_nFilterJobID, m_nFilterVersionNo,
                                                    outputs.m_OutputCircuitsLoopNo, outputs.m_DevAddr);
  // A list such as 12,13 becomes OptCkt IN ( 12,13 ). An empty list gives no filter and turns the
  // sub-device checks off, because IN needs at least one value.
  const std::string subFilter = subDevices.empty() ? std::string() : "OptCkt IN ( " + subDevices + " )";
  const bool checkSubs = !subFilter.empty() && !MaySharePoints(devType);

  CSetIOCorrs inputs(GetZQDatabase());
  inputs.OpenVersion(m_nFilterJobID, m_nFilterVersionNo);
  if (inputs.FindFirstInt("OptCkt", optCkt)) {
    theApp.MessageBox(kMsgDeviceToInput, ZQ_MB_OK);
    return true;
  }
  // Here the result of OpenVersion is the test itself: true means that at least one input row
  // names a sub device.
  if (checkSubs && inputs.OpenVersion(m_nFilterJobID, m_nFilterVersionNo, std::string(), subFilter)) {
    theApp.MessageBox(kMsgSubDeviceToInput, ZQ_MB_OK);
    return true;
  }

  CSetStatusCorrs statuses(GetZQDatabase());
  statuses.OpenVersion(m_nFilterJobID, m_nFilterVersionNo);
  if (statuses.FindFirstInt("OptCkt", optCkt)) {
    theApp.MessageBox(kMsgDeviceToStatus, ZQ_MB_OK);
    return true;
  }
  if (checkSubs) {
    CSetStatusCorrs subStatuses(GetZQDatabase());
    if (subStatuses.OpenVersion(m_nFilterJobID, m_nFilterVersionNo, std::string(), subFilter)) {
      theApp.MessageBox(kMsgSubDeviceToStatus, ZQ_MB_OK);
      return true;
    }
  }
  return false;
}
