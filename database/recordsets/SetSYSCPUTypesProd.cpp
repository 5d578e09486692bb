/*
 * Lists the CPU types that a product offers by joining the type table with the product table. Each
 * opening method writes its own condition into m_strFilter, takes the product number from the open
 * job and returns the result of OpenFiltered.
 */
#include "database/recordsets/SetSYSCPUTypesProd.h"

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"

CSetSYSCPUTypesProd::CSetSYSCPUTypesProd(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

// Without this condition the two-table source would pair each CPU type with every product row,
// whatever type that row names.
std::string CSetSYSCPUTypesProd::GetJoinSQL() const {
  return " SYSCPUTypes.CPUType = SYSProdCPUTypes.CPUType ";
}

void CSetSYSCPUTypesProd::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Text(pFX, "[Tag]", m_Tag);
  // Both tables have a CPUType column, so the name must carry its table to be unambiguous.
  DFX_Byte(pFX, "[SYSCPUTypes].[CPUType]", m_SYSCPUTypesCPUType);
  DFX_Bool(pFX, "[External Bus]", m_ExternalBus);
  DFX_Bool(pFX, "[Master CPU]", m_MasterCPU);
  DFX_Bool(pFX, "[Annunciator]", m_Annunciator);
  DFX_Bool(pFX, "[LoopController]", m_LoopController);
  DFX_Byte(pFX, "[ProductType]", m_ProductType);
  DFX_Byte(pFX, "[SYSProdCPUTypes].[CPUType]", m_SYSProdCPUTypesCPUType);
}

namespace {
// Read at each opening; a set opened before the job changes has to be opened again to follow the
// new product.
int OpenJobProduct() {
  const IZQJobContext& job = theApp.GetJob();
  return job.IsJobSelected() ? job.GetProductType() : 255;
}
}  // namespace

bool CSetSYSCPUTypesProd::OpenAnnunciators() {
  m_strFilter = ZQFormat("[Annunciator] = TRUE AND SYSProdCPUTypes.ProductType = %d ", OpenJobProduct());
  // The values are already formatted into the filter text, so parameters left from an earlier
  // filter must go.
  m_filterParams.clear();
  return OpenFiltered();
}

bool CSetSYSCPUTypesProd::OpenAnnunType(uint8_t cpuType) {
  if (cpuType == 16)
    m_strFilter = ZQFormat("[Annunciator] = TRUE AND SYSProdCPUTypes.ProductType = %d AND SYSProdCPUTypes.CPUType = %i",
                           OpenJobProduct(), 16);
  else
    m_strFilter = ZQFormat(
        "[Annunciator] = TRUE AND SYSProdCPUTypes.ProductType = %d AND (SYSProdCPUTypes.CPUType = %i OR "
        "SYSProdCPUTypes.CPUType = %i)",
        OpenJobProduct(), 19, 20);
  m_filterParams.clear();
  return OpenFiltered();
}

bool CSetSYSCPUTypesProd::OpenLoopControllers() {
  // A main CPU is never added beside CPU 0, whatever the reference rows of
  // a job database written before say of it (they flagged the main types
  // as loop controllers too).
  m_strFilter = ZQFormat("[LoopController] = TRUE AND [Master CPU] = FALSE AND SYSProdCPUTypes.ProductType = %d ",
                         OpenJobProduct());
  m_filterParams.clear();
  return OpenFiltered();
}
