// [BypGrps]: bypass groups of a job version, numbered from 1, each with an
// optional LED group (-1 for none) that shows the bypass.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetBypGrp : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetBypGrp)
public:
  explicit CSetBypGrp(CZQDatabase* pDatabase = nullptr);

  // Adds a group with the next number of the set's version; returns it.
  int16_t AddGroup(const std::string& tag, int16_t ledGrp);
  // The highest BypGrpNo of the set's version, 0 when there is none.
  int16_t GetMaxGroupNo();
  // The changes and the delete of a group that is not in the set's version
  // (another program deleted it) are refused: ZQERR_CHANGED_ELSEWHERE.
  void ChangeLEDGrp(int16_t bypGrpNo, int16_t ledGrp);
  void ChangeTag(int16_t bypGrpNo, const std::string& tag);
  // Deletes the group with its member circuits. Groups are not renumbered.
  void DeleteGroup(int16_t bypGrpNo);

  void Accept(CSetVisitor& visitor) override;

  std::string GetDefaultSQL() const override { return "[BypGrps]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_BypGrpNo = 0;
  std::string m_Tag;
  int16_t m_LEDGrp = -1;

private:
  // Stands on the group, or refuses it as gone.
  void FindGroup(int16_t bypGrpNo);
};
