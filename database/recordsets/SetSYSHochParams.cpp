/*
 * Ties the columns of a sensor range row to the recordset's members, so that the base class can
 * exchange a whole row through one virtual call.
 */
#include "database/recordsets/SetSYSHochParams.h"

CSetSYSHochParams::CSetSYSHochParams(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSHochParams::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Byte(pFX, "[DevParamType]", m_DevParamType);
  DFX_Byte(pFX, "[SensorType]", m_SensorType);
  // Columns come in Min and Max pairs, four for Zp and the same four for Fp. A swapped pair would
  // still compile, because all the members are bytes.
  DFX_Byte(pFX, "[ZpNormalMin]", m_ZpNormalMin);
  DFX_Byte(pFX, "[ZpNormalMax]", m_ZpNormalMax);
  DFX_Byte(pFX, "[ZpMaintLowMin]", m_ZpMaintLowMin);
  DFX_Byte(pFX, "[ZpMaintLowMax]", m_ZpMaintLowMax);
  DFX_Byte(pFX, "[ZpMaintHighMin]", m_ZpMaintHighMin);
  DFX_Byte(pFX, "[ZpMaintHighMax]", m_ZpMaintHighMax);
  DFX_Byte(pFX, "[ZpFaultMin]", m_ZpFaultMin);
  DFX_Byte(pFX, "[ZpFaultMax]", m_ZpFaultMax);
  DFX_Byte(pFX, "[FpNormalMin]", m_FpNormalMin);
  DFX_Byte(pFX, "[FpNormalMax]", m_FpNormalMax);
  DFX_Byte(pFX, "[FpMaintLowMin]", m_FpMaintLowMin);
  DFX_Byte(pFX, "[FpMaintLowMax]", m_FpMaintLowMax);
  DFX_Byte(pFX, "[FpMaintHighMin]", m_FpMaintHighMin);
  DFX_Byte(pFX, "[FpMaintHighMax]", m_FpMaintHighMax);
  DFX_Byte(pFX, "[FpFaultMin]", m_FpFaultMin);
  DFX_Byte(pFX, "[FpFaultMax]", m_FpFaultMax);
}
