// The CPU types each product offers: the join of [SYSCPUTypes] and
// [SYSProdCPUTypes].
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetSYSCPUTypesProd : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSCPUTypesProd)
public:
  explicit CSetSYSCPUTypesProd(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSCPUTypes],[SYSProdCPUTypes]"; }
  std::string GetJoinSQL() const override;
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  // The annunciator CPU types of the product of the job open in the
  // application (255 when none is open).
  bool OpenAnnunciators();
  // Those of one kind: type 16, or types 19 and 20 for any other type.
  bool OpenAnnunType(uint8_t cpuType);
  // The loop-controller CPU types of the open job's product; never a main
  // CPU type.
  bool OpenLoopControllers();

  std::string m_Tag;
  uint8_t m_SYSCPUTypesCPUType = 0;
  bool m_ExternalBus = false;
  bool m_MasterCPU = false;
  bool m_Annunciator = false;
  bool m_LoopController = false;
  uint8_t m_ProductType = 0;
  uint8_t m_SYSProdCPUTypesCPUType = 0;
};
