// [StatusFlags]: three flags per system status of a job version. A status
// the job's product offers that has no row has the flags of
// DEFAULT_FLAGS (Silenceable): the System Status list and the status pages
// show it so, the build sends it so and a job read from a panel comes back
// with it. A status the product does not offer (the panel's own) has no
// flags without a row. Nothing writes such a row but a change of its flags.
#pragma once

#include <cstdint>
#include <set>

#include "database/recordsets/ZQRecordset.h"

class CSetStatusFlags : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetStatusFlags)
public:
  // Flag bits of SetFlag.
  enum : uint8_t { FLAG_SILENCEABLE = 0x10, FLAG_2NDSTAGE = 0x20, FLAG_ENABLERQD = 0x80 };

  static constexpr uint8_t DEFAULT_FLAGS = FLAG_SILENCEABLE;

  explicit CSetStatusFlags(CZQDatabase* pDatabase = nullptr);

  // Whether a job of the product keeps flags for the status: every status
  // for product types other than 3 to 6; for those all but the statuses 0,
  // 24, 30 to 44 and 46, which the panel keeps to itself.
  static bool IsStatusOffered(int status, int productType);
  // The statuses of [SYSStatusTypes] that the product offers.
  static std::set<int> OfferedStatuses(int productType);

  // The flag bits a status has in a job version: its row's, else
  // DEFAULT_FLAGS when the job's product offers the status, else none.
  static uint8_t VersionFlags(int16_t jobID, int16_t versionNo, int status);

  // Sets or clears one flag of a status; a status without a row gets one
  // (with DEFAULT_FLAGS, then the change) when the change makes its flags
  // other than those.
  void SetFlag(uint8_t status, uint8_t flag, bool bSet);
  // The flag bits of the current row.
  uint8_t GetFlags() const;

  std::string GetDefaultSQL() const override { return "[StatusFlags]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  uint8_t m_Status = 0;
  bool m_2ndStage = false;
  bool m_Silenceable = false;
  bool m_EnableRqd = false;
};
