#include "database/recordsets/SetInputCircuits.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "core/ZQCodeText.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetAdvProperties.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetSYSDevLevels.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQDevicePoints.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "database/recordsets/ZQVersionLimits.h"
#include "products/ZQProductLimits.h"
#include "database/recordsets/ZQShownGate.h"

CSetInputCircuits::CSetInputCircuits(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetInputCircuits::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[CktNo]", m_CktNo);
  DFX_Byte(pFX, "[LoopNo]", m_LoopNo);
  DFX_Short(pFX, "[DevAddr]", m_DevAddr);
  DFX_Short(pFX, "[DevType]", m_DevType);
  DFX_Byte(pFX, "[ProcessType]", m_ProcessType);
  DFX_Bool(pFX, "[Silenceable]", m_Silenceable);
  DFX_Bool(pFX, "[2ndStage]", m_2ndStage);
  DFX_Byte(pFX, "[DaySens]", m_DaySens);
  DFX_Byte(pFX, "[NightSens]", m_NightSens);
  DFX_Short(pFX, "[RemoteSw]", m_RemoteSw);
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Short(pFX, "[Code]", m_Code);
  DFX_Byte(pFX, "[CodeCycles]", m_CodeCycles);
  DFX_Bool(pFX, "[EnableRqd]", m_EnableRqd);
  DFX_Bool(pFX, "[RateOfRise]", m_RateOfRise);
  DFX_Bool(pFX, "[PosAlmSeq]", m_PosAlmSeq);
  DFX_Bool(pFX, "[ClassA]", m_ClassA);
  DFX_Short(pFX, "[AdvDayParamIdx]", m_AdvDayParamIdx);
  DFX_Short(pFX, "[AdvNightParamIdx]", m_AdvNightParamIdx);
  DFX_Bool(pFX, "[LEDOff]", m_LEDOff);
  DFX_Short(pFX, "[PrimDevAddr]", m_PrimDevAddr);
  DFX_Byte(pFX, "[DevOptions]", m_DevOptions);
}

namespace {

// Addressable detectors (high byte 8): the types that may have advanced properties.
bool IsAddressableDetector(int devType) { return devType >= 2048 && devType <= 2303; }

// The address layout of an analog-addressable loop whose range starts at
// `start` (0: any address fits). Returns 0 when the address fits, else the
// number CZQError ZQERR_MAX_CIRCUITS names. Switch inputs are not on the loop and always fit.
int CheckAddress(int start, int devType, int devAddr, int circuitLimit) {
  if (start <= 0 || devType == CSetInputCircuits::kSwitchInputType) return 0;
  const int a1 = CZQProductLimits::GetProductLimit(ZQLimit::AP_FIRST_SENSOR_ADDR, 3, 3, -1);
  const int a2 = CZQProductLimits::GetProductLimit(ZQLimit::AP_LAST_SENSOR_ADDR, 3, 3, -1);
  const int a3 = CZQProductLimits::GetProductLimit(ZQLimit::AP_FIRST_MODULE_ADDR, 3, 3, -1);
  const int a4 = CZQProductLimits::GetProductLimit(ZQLimit::AP_LAST_MODULE_ADDR, 3, 3, -1);
  // Further points of multi-point devices have virtual addresses above 240.
  if (ZQIsFurtherPoint(devType)) return devAddr >= 242 && devAddr <= 1023 ? 0 : circuitLimit;
  if (IsAddressableDetector(devType)) {
    const bool sensorRange = devAddr >= start && devAddr <= a2;
    const bool moduleRange = devAddr >= start + a3 - 1 && devAddr <= a4;
    if (!sensorRange && !moduleRange) return circuitLimit;
  }
  if (devAddr > 240 || (devAddr < a1 && devAddr < a3)) return 240;
  return 0;
}

// The device types that have sensitivity levels without a row of their own.
bool HasBuiltInLevels(int devType) {
  switch (devType) {
    case 2304: case 2305: case 2312: case 2317: case 2321: case 2324: case 2325: return true;
    default: return false;
  }
}

// Whether the level table of a parameter type and drift setting has levels for a type.
bool HasLevels(CZQDatabase* db, int devType, uint8_t devParamType, bool drift) {
  CSetSYSDevLevels levels(db);
  try {
    levels.OpenLevels(devParamType, drift);
  } catch (const CZQError& e) {
    // A parameter type with no levels at all (a row another program wrote)
    // holds none for this type either.
    if (e.GetCode() != ZQERR_NO_JOB_RECORDS) throw;
    return HasBuiltInLevels(devType);
  }
  const int lookup = devType == 265 ? 264 : devType == 2062 ? 2048 : devType;
  if (levels.FindFirstInt("DevType", lookup)) return true;
  return HasBuiltInLevels(devType);
}

// The default sensitivity level of a device type with levels.
uint8_t DefaultSensitivity(int devType) { return devType == 264 || devType == 2048 ? 22 : 29; }

}  // namespace

int16_t CSetInputCircuits::AddCircuit(uint8_t loopNo, int16_t devAddr, int16_t devType, uint8_t processType,
                                      int16_t remoteSw, uint8_t devOptions, int16_t primDevAddr, bool silenceable,
                                      bool secondStage, bool enableRqd, uint8_t daySens, uint8_t nightSens,
                                      int16_t code, uint8_t codeCycles, const char* tag, bool posAlmSeq, bool classA,
                                      int16_t advDayParamIdx, int16_t advNightParamIdx, bool ledOff) {
  theApp.Trace("CSetInputCircuits::AddCircuit: Loop %i, DevAddr %i\n", loopNo, devAddr);
  ZQASSERT(m_nFilterJobID != ZQ_NO_VERSION && m_nFilterVersionNo != ZQ_NO_VERSION);
  CZQDatabase* db = GetZQDatabase();
  const int16_t jobID = m_nFilterJobID;
  const int16_t versionNo = m_nFilterVersionNo;

  int cktNo = 0;
  {
    CSetInputCircuits last(db);
    if (last.OpenVersion(jobID, versionNo, "CktNo DESC")) cktNo = last.m_CktNo + 1;
  }
  int maxCircuits = 0;
  {
    maxCircuits = ZQGetVersionLimit(db, jobID, versionNo, ZQLimit::MAX_IPT_CKTS);
  }
  if (!CZQProductLimits::IsNoLimit(maxCircuits) && cktNo >= maxCircuits)
    throw CZQError(ZQERR_MAX_CIRCUITS, std::to_string(maxCircuits), "");

  // The address must fit the loop's address layout.
  int apStart = 0;
  {
    CSetLoopConfig loop(db);
    if (loop.OpenVersion(jobID, versionNo, "LoopNo", ZQFormat("LoopNo = %i", loopNo))) apStart = loop.m_APStartAddr;
  }
  if (const int refused = CheckAddress(apStart, devType, devAddr, maxCircuits))
    throw CZQError(ZQERR_MAX_CIRCUITS, std::to_string(refused), "");

  // Default sensitivities and advanced properties of detectors, under the
  // parameter set of the version the circuit is added to (which need not be
  // the job open in the application: imports and conversions add circuits
  // too); the open job's when the version has no options row.
  uint8_t devParamType = 0;
  bool drift = false;
  {
    CSetOptions options(db);
    if (options.OpenVersion(jobID, versionNo)) {
      devParamType = options.m_DevParamType;
      drift = options.m_DriftComp;
    } else {
      const IZQJobContext& job = theApp.GetJob();
      devParamType = static_cast<uint8_t>(job.GetDevParamType());
      drift = job.GetDriftComp();
    }
  }
  if (HasLevels(db, devType, devParamType, drift)) {
    if (daySens == 255) daySens = DefaultSensitivity(devType);
    if (nightSens == 255) nightSens = DefaultSensitivity(devType);
    if (IsAddressableDetector(devType) && CSetAdvProperties::HasProperties(devType)) {
      // The properties belong to the version the circuit is added to.
      CSetAdvProperties properties(db);
      properties.OpenVersion(jobID, versionNo);
      const uint8_t kind = CSetAdvProperties::GetPropertyKind(devType);
      if (advDayParamIdx == -1) advDayParamIdx = properties.AddProperty(devType, kind, daySens);
      if (advNightParamIdx == -1) advNightParamIdx = properties.AddProperty(devType, kind, nightSens);
    }
  } else {
    daySens = 0;
    nightSens = 0;
  }
  if ((devType == 2309 || devType == 2310 || devType == 2315) && devOptions == 1) classA = true;

  if (!IsOpen()) OpenFiltered();
  AddNew();
  m_JobID = jobID;
  m_VersionNo = versionNo;
  m_CktNo = static_cast<int16_t>(cktNo);
  m_LoopNo = loopNo;
  m_DevAddr = devAddr;
  m_DevType = devType;
  m_ProcessType = processType;
  m_Silenceable = silenceable;
  m_2ndStage = secondStage;
  m_DaySens = daySens;
  m_NightSens = nightSens;
  m_RemoteSw = remoteSw;
  m_Tag = tag ? tag : "";
  m_Code = code;
  m_CodeCycles = codeCycles;
  m_EnableRqd = enableRqd;
  m_PosAlmSeq = posAlmSeq;
  m_ClassA = classA;
  m_AdvDayParamIdx = advDayParamIdx;
  m_AdvNightParamIdx = advNightParamIdx;
  m_LEDOff = ledOff;
  m_PrimDevAddr = primDevAddr;
  m_DevOptions = devOptions;
  Update();
  return static_cast<int16_t>(cktNo);
}

void CSetInputCircuits::DeleteCircuit(int16_t jobID, int16_t versionNo, int16_t cktNo, CZQDatabase* pDatabase) {
  theApp.Trace("CSetInputCircuits::DeleteCircuit: CktNo %i\n", cktNo);
  CZQDatabase* db = pDatabase ? pDatabase : theApp.GetDatabase();
  CSetInputCircuits circuits(db);
  circuits.OpenVersion(jobID, versionNo, "CktNo");
  if (!circuits.FindFirstInt("CktNo", cktNo)) throw CZQShownGate::Refusal(ZQFormat("Input circuit %i", cktNo));
  const int devType = circuits.m_DevType;
  const std::array<int16_t, 2> advIndexes = {circuits.m_AdvDayParamIdx, circuits.m_AdvNightParamIdx};
  circuits.Close();
  // The circuit goes with the rows that name it (correlations, proving
  // inputs, group members ...); later circuits move down by one, with every
  // row that names them.
  CZQReferenceMap::Get().DeleteAndRenumber(*db, {"InputCircuits", "CktNo", jobID, versionNo, {}, cktNo},
                                           "CSetInputCircuits::DeleteCircuit");

  // Advanced properties that no remaining circuit uses.
  if (!IsAddressableDetector(devType)) return;
  for (size_t i = 0; i < advIndexes.size(); ++i) {
    const int16_t index = advIndexes[i];
    if (index == -1 || (i == 1 && index == advIndexes[0])) continue;
    CSetInputCircuits users(db);
    if (users.OpenVersion(jobID, versionNo, "", ZQFormat("(AdvDayParamIdx = %i OR AdvNightParamIdx = %i)", index, index)))
      continue;
    CSetAdvProperties properties(db);
    properties.OpenVersion(jobID, versionNo);
    if (properties.FindIndex(index)) properties.Delete();
  }
}

void CSetInputCircuits::DeleteThisCircuit() { DeleteCircuit(m_JobID, m_VersionNo, m_CktNo, GetZQDatabase()); }

bool CSetInputCircuits::CheckMaxCircuits(int16_t jobID, int16_t versionNo, uint8_t productType, uint8_t systemType,
                                         CZQDatabase* pDatabase) {
  CSetInputCircuits last(pDatabase);
  const int highest = last.OpenVersion(jobID, versionNo, "CktNo DESC") ? last.m_CktNo : 0;
  const int limit = CZQProductLimits::GetProductLimit(ZQLimit::MAX_IPT_CKTS, productType, systemType, -1);
  if (!CZQProductLimits::IsNoLimit(limit) && highest >= limit)
    throw CZQError(ZQERR_MAX_CIRCUITS, std::to_string(limit), "");
  return true;
}

void CSetInputCircuits::AddTag(const std::string& tag, uint16_t cktNo) {
  if (cktNo != 0xFFFF && !FindFirstInt("CktNo", static_cast<int16_t>(cktNo)))
    throw CZQError(ZQERR_LOOKUP, "[InputCircuits]", ZQFormat("CktNo %i", cktNo));
  theApp.Trace("CSetInputCircuits::AddTag: CktNo %i, Tag %s\n", m_CktNo, tag.c_str());
  Edit();
  m_Tag = tag;
  Update();
}

std::string CSetInputCircuits::FormatCode(int16_t code, uint8_t codeCycles) {
  return ZQCodeText(static_cast<uint16_t>(code), codeCycles);
}

std::string CSetInputCircuits::GetCodeCount() const { return FormatCode(m_Code, m_CodeCycles); }

void CSetInputCircuits::SetCodeCount(const std::string& text) {
  theApp.Trace("CSetInputCircuits::SetCodeCount - received %s\n", text.c_str());
  const std::optional<SZQCode> code = ZQReadCodeText(text);
  if (!code) throw CZQError(ZQERR_CODE_CYCLE_COUNT, "", "");
  Edit();
  m_Code = static_cast<int16_t>(code->code);
  m_CodeCycles = code->cycles;
  Update();
}

bool CSetInputCircuits::HasDevLevels(int devType) {
  const IZQJobContext& job = theApp.GetJob();
  return HasLevels(GetZQDatabase(), devType, static_cast<uint8_t>(job.GetDevParamType()), job.GetDriftComp());
}

bool CSetInputCircuits::HasDevLevelsInVersion(int devType, int16_t jobID, int16_t versionNo) {
  CSetOptions options(GetZQDatabase());
  if (!options.OpenVersion(jobID, versionNo)) return false;
  return HasLevels(GetZQDatabase(), devType, options.m_DevParamType, options.m_DriftComp);
}
