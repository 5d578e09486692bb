// [ProvingIpts]: the inputs that prove a proving group's output, and the join
// of the groups with their inputs.
#pragma once

#include <cstdint>

#include "database/recordsets/ZQRecordset.h"

class CSetProvingIpts : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetProvingIpts)
public:
  explicit CSetProvingIpts(CZQDatabase* pDatabase = nullptr);

  // Makes the group and match state current and opens the whole version.
  bool OpenGroup(int16_t jobID, int16_t versionNo, int16_t provingGrp, bool matchState);
  void AddProvingIpt(int16_t iptCkt, int16_t provingGrp, bool matchState);
  // Adds to the current group with the current match state.
  void AddProvingIpts(int16_t iptCkt);

  std::string GetDefaultSQL() const override { return "[ProvingIpts]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_ProvingGrp = 0;
  int16_t m_IptCkt = 0;
  bool m_MatchState = false;

  int16_t m_nCurrentGroup = -1;
  int32_t m_nCurrentMatchState = 0;
};

// Every proving input with the output its group proves.
class CSetProvingCorrs : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetProvingCorrs)
public:
  explicit CSetProvingCorrs(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[ProvingCtrl],[ProvingIpts]"; }
  std::string GetJoinSQL() const override;
  std::string GetTableName() const override { return "ProvingCtrl"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_IptCkt = 0;
  bool m_MatchState = false;
  int16_t m_OptCkt = 0;
  int16_t m_ProvingCtrlJobID = 0;
  int16_t m_ProvingCtrlProvingGrp = 0;
  int16_t m_ProvingCtrlVersionNo = 0;
  int16_t m_ProvingIptsProvingGrp = 0;
  int16_t m_ProvingIptsVersionNo = 0;
  int16_t m_ProvingIptsJobID = 0;
};
