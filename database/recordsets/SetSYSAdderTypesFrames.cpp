/*
 * Reads which adder types a product offers to a CPU type, along with the data of their first
 * frame's type. OpenCPUAdders must come first; FindFirstFrameType then searches the opened rows,
 * and its caller reads the adder from the members.
 */
#include "database/recordsets/SetSYSAdderTypesFrames.h"

#include "core/ZQStrings.h"

CSetSYSAdderTypesFrames::CSetSYSAdderTypesFrames(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) { m_nDefaultType = dbOpenSnapshot; }

std::string CSetSYSAdderTypesFrames::GetJoinSQL() const {
  // ProductType is not part of the join, so an adder type offered by two products appears twice
  // until OpenCPUAdders filters on one product.
  return " SYSAdderTypes.FrameType = SYSFrameTypes.FrameType  AND SYSAdderTypes.AdderType = SYSProdAdderTypes.AdderType ";
}

void CSetSYSAdderTypesFrames::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Byte(pFX, "[SYSAdderTypes].[AdderType]", m_SYSAdderTypesAdderType);
  DFX_Byte(pFX, "[SYSAdderTypes].[FrameType]", m_SYSAdderTypesFrameType);
  DFX_Byte(pFX, "[FrameCount]", m_FrameCount);
  DFX_Byte(pFX, "[CPUType]", m_CPUType);
  DFX_Bool(pFX, "[BaseAdder]", m_BaseAdder);
  DFX_Byte(pFX, "[SYSFrameTypes].[FrameType]", m_SYSFrameTypesFrameType);
  DFX_Byte(pFX, "[LedCount]", m_LedCount);
  DFX_Byte(pFX, "[SwitchCount]", m_SwitchCount);
  DFX_Bool(pFX, "[CPUFrame]", m_CPUFrame);
  DFX_Bool(pFX, "[RAFrame]", m_RAFrame);
  DFX_Text(pFX, "[SYSAdderTypes].[Tag]", m_SYSAdderTypesTag);
  DFX_Text(pFX, "[SYSFrameTypes].[Tag]", m_SYSFrameTypesTag);
  DFX_Byte(pFX, "[ProductType]", m_ProductType);
  DFX_Byte(pFX, "[SYSProdAdderTypes].[AdderType]", m_SYSProdAdderTypesAdderType);
}

bool CSetSYSAdderTypesFrames::OpenCPUAdders(int productType, int cpuType) {
  m_strFilter = ZQFormat("SYSProdAdderTypes.ProductType = %d  AND (CPUType = %i OR CPUType = %i)", productType, cpuType,
                         255);
  // Puts the CPU type's own rows before those of 255, so a search from the start meets the
  // specific row first.
  m_strSort = "CPUType";
  m_filterParams.clear();
  return OpenFiltered();
}

bool CSetSYSAdderTypesFrames::FindFirstFrameType(uint8_t frameType) {
  // FrameType occurs in two of the joined tables, so the name needs its table.
  return FindFirstInt("SYSAdderTypes.FrameType", frameType);
}
