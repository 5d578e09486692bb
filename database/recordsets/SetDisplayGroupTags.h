// [DisplayManCtrlGrps] and [DisplayProvingCtrl]: the texts a display CPU shows
// for manual-control groups and proving groups.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetDisplayManCtrlGrps : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetDisplayManCtrlGrps)
public:
  explicit CSetDisplayManCtrlGrps(CZQDatabase* pDatabase = nullptr);

  // Sets the three texts of the group; false when the set has no row of it.
  bool SetTags(int16_t ctrlGrp, const std::string& tag0, const std::string& tag1 = std::string(),
               const std::string& tag2 = std::string());

  std::string GetDefaultSQL() const override { return "[DisplayManCtrlGrps]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_CtrlGrp = 0;
  uint8_t m_CPUNo = 0;
  std::string m_Tag1;
  std::string m_Tag2;
  std::string m_Tag0;
};

class CSetDisplayProvingCtrl : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetDisplayProvingCtrl)
public:
  explicit CSetDisplayProvingCtrl(CZQDatabase* pDatabase = nullptr);

  std::string GetDefaultSQL() const override { return "[DisplayProvingCtrl]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_ProvingGrp = 0;
  uint8_t m_CPUNo = 0;
  std::string m_Tag;
};
