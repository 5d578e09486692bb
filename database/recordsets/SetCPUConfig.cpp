#include "database/recordsets/SetCPUConfig.h"

#include <set>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetSYSCPUTypes.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "products/ZQProductLimits.h"

namespace {

// The engine's number for a key that is in use.
constexpr int kDuplicateKey = 3022;

// The CPU numbers a CPU type may take.
struct SCPURange {
  int first;
  int last;
};
constexpr SCPURange kInternalBus{1, 30};
constexpr SCPURange kExternalBus{33, 63};

}  // namespace

CSetCPUConfig::CSetCPUConfig(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetCPUConfig::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Byte(pFX, "[CPUType]", m_CPUType);
  DFX_Bool(pFX, "[Printer]", m_Printer);
  DFX_Bool(pFX, "[ReportFF]", m_ReportFF);
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Bool(pFX, "[ManEnableMenu]", m_ManEnableMenu);
  DFX_Bool(pFX, "[IncrLampTest]", m_IncrLampTest);
  DFX_Byte(pFX, "[Language]", m_Language);
}

uint8_t CSetCPUConfig::AddCPU(uint8_t cpuType, const char* tag) {
  theApp.Trace("CSetCPUConfig::AddCPU: CPUType %i\n", cpuType);
  ZQASSERT(m_nFilterJobID != ZQ_NO_VERSION && m_nFilterVersionNo != ZQ_NO_VERSION);
  const uint8_t cpuNo = GetNextCPU(cpuType);
  if (!IsOpen()) OpenFiltered();
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_CPUNo = cpuNo;
  m_CPUType = cpuType;
  m_Tag = tag ? tag : "";
  Update();
  return cpuNo;
}

uint8_t CSetCPUConfig::GetNextCPU(uint8_t cpuType) {
  theApp.Trace("CSetCPUConfig::GetNextCPU: CPUType %i\n", cpuType);
  ZQASSERT(m_nFilterJobID != ZQ_NO_VERSION);
  CSetSYSCPUTypes types(GetZQDatabase());
  // A type the reference tables lack (another program stored it) takes no number.
  if (!types.FindFirstInt("CPUType", cpuType))
    throw CZQError(ZQERR_LOOKUP, "[SYSCPUTypes]", ZQFormat("CPUType %i", cpuType));
  if (types.m_MasterCPU) return 0;

  const SCPURange range = types.m_ExternalBus ? kExternalBus : kInternalBus;
  int cpuNo = range.first;
  while (IsCPUNoTaken(GetZQDatabase(), m_nFilterJobID, m_nFilterVersionNo, cpuNo)) {
    if (++cpuNo > range.last) throw CZQError(ZQERR_MAX_NODES, std::to_string(range.last - range.first + 1), "");
  }
  return static_cast<uint8_t>(cpuNo);
}

bool CSetCPUConfig::IsCPUNoTaken(CZQDatabase* pDatabase, int16_t jobID, int16_t versionNo, int cpuNo) {
  CZQDatabase* db = pDatabase ? pDatabase : theApp.GetDatabase();
  // The CPU rows, and every row that names a CPU by its number: a display
  // keeps its rows under a number of its own without a CPU row (the main
  // display of a panel whose fire CPU drives it is CPU 8).
  std::string sql = "SELECT EXISTS (SELECT 1 FROM [CPUConfig] WHERE JobID = ?1 AND VersionNo = ?2 AND CPUNo = ?3)";
  std::set<std::string> tables;
  for (const SZQReference* r : CZQReferenceMap::Get().ReferencesTo("CPUConfig", "CPUNo"))
    if (tables.insert(r->table + "." + r->column).second)
      sql += " OR EXISTS (SELECT 1 FROM [" + r->table + "] WHERE JobID = ?1 AND VersionNo = ?2 AND [" + r->column +
             "] = ?3" + r->ReferringRows() + ")";
  const CDaoVariant taken = db->GetValue(sql, {CDaoVariant(static_cast<int>(jobID)),
                                              CDaoVariant(static_cast<int>(versionNo)), CDaoVariant(cpuNo)});
  return !taken.IsNull() && taken.AsInt() != 0;
}

int CSetCPUConfig::GetFreeCPUs(std::vector<uint16_t>& cpus, bool externalBus) {
  cpus.clear();
  const int first = externalBus ? 33 : 1;
  const int last = externalBus ? 62 : 7;
  for (int cpuNo = first; cpuNo <= last; ++cpuNo)
    if (!FindFirstInt("CPUNo", cpuNo) &&
        !IsCPUNoTaken(GetZQDatabase(), m_nFilterJobID, m_nFilterVersionNo, cpuNo))
      cpus.push_back(static_cast<uint16_t>(cpuNo));
  return static_cast<int>(cpus.size());
}

void CSetCPUConfig::ChangeCPUNo(uint8_t newCPUNo) {
  const int16_t jobID = m_JobID;
  const int16_t versionNo = m_VersionNo;
  const uint8_t oldCPUNo = m_CPUNo;
  if (newCPUNo == oldCPUNo) return;
  // The CPU row and every row of the version that belongs to the CPU move.
  if (!CZQReferenceMap::Get().ChangeNumber(*GetZQDatabase(), {"CPUConfig", "CPUNo", jobID, versionNo, {}, oldCPUNo},
                                           newCPUNo))
    throw CZQError::Database(kDuplicateKey, GetClassName(),
                             ZQFormat("CPU number %i is in use in this job version.", newCPUNo));
  // The current row shows its new number.
  Edit();
  m_CPUNo = newCPUNo;
  Update();
}

int CSetCPUConfig::CountRows(int16_t jobID, int16_t versionNo, const std::string& sort, const std::string& filter) {
  if (!OpenVersion(jobID, versionNo, sort, filter)) return 0;
  MoveLast();
  return static_cast<int>(GetRecordCount());
}

int CSetCPUConfig::GetCPUTypeCount(int16_t jobID, int16_t versionNo, uint8_t cpuType) {
  return CountRows(jobID, versionNo, "", ZQFormat("CPUType = %i", cpuType));
}

int CSetCPUConfig::GetAnnunCount(int16_t jobID, int16_t versionNo, uint8_t productType) {
  if (productType == 1) return CountRows(jobID, versionNo, "CPUNo", ZQFormat(" (CPUType = %i OR CPUType = %i)", 17, 18));
  if (productType >= 2 && productType <= 6)
    return CountRows(jobID, versionNo, "CPUNo",
                     ZQFormat(" (CPUType = %i OR CPUType = %i OR CPUType = %i) ", 16, 19, 20));
  throw CZQError(ZQERR_INVALID_VALUE, "[Jobs]", ZQFormat("ProductType %i", productType));
}

int CSetCPUConfig::GetAnnunTypeCount(int16_t jobID, int16_t versionNo, uint8_t productType, uint8_t cpuType) {
  if (productType == 1) return CountRows(jobID, versionNo, "CPUNo", ZQFormat(" (CPUType = %i OR CPUType = %i)", 17, 18));
  if (productType >= 2 && productType <= 6) {
    if (cpuType == 16) return CountRows(jobID, versionNo, "CPUNo", ZQFormat(" (CPUType = %i) ", 16));
    return CountRows(jobID, versionNo, "CPUNo", ZQFormat(" (CPUType = %i OR CPUType = %i) AND (CPUNo < 8)", 19, 20));
  }
  throw CZQError(ZQERR_INVALID_VALUE, "[Jobs]", ZQFormat("ProductType %i", productType));
}

bool CSetCPUConfig::CheckCPULimits(int16_t jobID, int16_t versionNo, uint8_t productType, uint8_t systemType,
                                   CZQDatabase* pDatabase) {
  struct SCheck {
    uint8_t cpuType;
    int limitId;
    int error;
  };
  static constexpr SCheck kChecks[] = {{1, ZQLimit::MAX_DLW, ZQERR_SYSTEM_ANNUNCIATOR_LIMIT},
                                        {16, ZQLimit::MAX_DL5000, ZQERR_SYSTEM_LED_ANNUNCIATOR_LIMIT}};
  for (const SCheck& check : kChecks) {
    CSetCPUConfig cpus(pDatabase);
    const int count = cpus.CountRows(jobID, versionNo, "CPUNo", ZQFormat("CPUType = %i", check.cpuType));
    const int limit = CZQProductLimits::GetProductLimit(check.limitId, productType, systemType, -1);
    if (CZQProductLimits::IsNoLimit(limit)) continue;
    if (limit < count) throw CZQError(check.error, std::to_string(limit), "");
  }
  return true;
}
