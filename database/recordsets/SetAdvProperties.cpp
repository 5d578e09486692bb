/*
 * Keeps the property rows of one job version so that equal settings share a row. Adding first
 * searches for the same type, mode and threshold and creates a row only when that fails; changing
 * rewrites a row in place under its index. Both use the job and version filter of the set, which
 * must be set beforehand, and both map the device type to its stored form.
 */
#include "database/recordsets/SetAdvProperties.h"

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "core/ZQError.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/dao/DaoQueryDef.h"

CSetAdvProperties::CSetAdvProperties(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetAdvProperties::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[Index]", m_Index);
  DFX_Short(pFX, "[DevType]", m_DevType);
  DFX_Byte(pFX, "[Mode]", m_Mode);
  DFX_Byte(pFX, "[Threshold]", m_Threshold);
  DFX_Short(pFX, "[ParamA]", m_ParamA);
  DFX_Short(pFX, "[ParamB]", m_ParamB);
}

namespace {
// The device type a property row stores.
int StoredType(int devType) { return devType == 2062 ? 2048 : devType; }
}  // namespace

// The cases match those of GetPropertyKind; a type added only here would make that function throw.
bool CSetAdvProperties::HasProperties(int devType) {
  switch (devType) {
    case 2048: case 2049: case 2050: case 2054: case 2062: return true;
    default: return false;
  }
}

uint8_t CSetAdvProperties::GetPropertyKind(int devType) {
  switch (devType) {
    case 2048: case 2062: return 3;
    case 2049: return 2;
    case 2050: return 1;
    case 2054: return 4;
    default:
      // A detector type without advanced properties (another program stored
      // it in the range of such detectors) takes none.
      throw CZQError(ZQERR_INVALID_VALUE, "[InputCircuits]", ZQFormat("DevType %i", devType));
  }
}

int16_t CSetAdvProperties::AddProperty(int devType, uint8_t mode, uint8_t threshold) {
  ZQASSERT(m_nFilterJobID != ZQ_NO_VERSION && m_nFilterVersionNo != ZQ_NO_VERSION);
  if (!HasProperties(devType)) return -1;
  const int stored = StoredType(devType);
  // The search must use the stored type: a request for 2062 finds the row kept as 2048. The find
  // also loads the row, so m_Index is its index.
  if (FindFirstInt("DevType", stored, "Mode", mode, "Threshold", threshold)) return m_Index;
  int index = 100;
  {
    // A second set, sorted downwards, reads the highest index without moving this one: 104 gives
    // 105, and a version without rows keeps 100.
    CSetAdvProperties last(GetZQDatabase());
    if (last.OpenVersion(m_nFilterJobID, m_nFilterVersionNo, "[Index] DESC")) index = last.m_Index + 1;
  }
  if (!IsOpen()) OpenFiltered();
  AddNew();
  // The keys come from the filter, so the new row belongs to the version that was searched.
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_Index = static_cast<int16_t>(index);
  m_DevType = static_cast<int16_t>(stored);
  m_Mode = mode;
  m_Threshold = threshold;
  Update();
  return static_cast<int16_t>(index);
}

bool CSetAdvProperties::ChangeProperty(int16_t index, int devType, uint8_t mode, uint8_t threshold) {
  ZQASSERT(m_nFilterJobID != ZQ_NO_VERSION && m_nFilterVersionNo != ZQ_NO_VERSION);
  if (!FindIndex(index)) return false;
  Edit();
  // The index stays the same, so input circuits that name it now get the new settings.
  m_Index = index;
  m_Mode = mode;
  m_Threshold = threshold;
  m_DevType = static_cast<int16_t>(StoredType(devType));
  Update();
  return true;
}

bool CSetAdvProperties::FindIndex(int16_t index) {
  ZQASSERT(m_nFilterJobID != ZQ_NO_VERSION && m_nFilterVersionNo != ZQ_NO_VERSION);
  return FindFirstInt("[Index]", index);
}

void CSetAdvProperties::OpenOrphanQuery() {
  CDaoQueryDef query(&GetZQDatabase()->GetDaoDatabase());
  try {
    query.Open("DelOrphanAdvProp");
  } catch (const CDaoException& e) {
    throw CZQError::Database(e.GetError(), GetClassName(), e.GetDescription());
  }
  query.Close();
}
