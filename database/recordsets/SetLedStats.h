// The status members of LED groups: common-control statuses ([LedComCtlStat]),
// manual-control groups ([LedManCtrlStat]), proving groups ([LedProvingStat])
// and queue statuses ([LedQueueStat]) that an LED group shows.
#pragma once

#include <cstdint>

#include "database/recordsets/ZQRecordset.h"

class CSetLedComCtrlStat : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetLedComCtrlStat)
public:
  explicit CSetLedComCtrlStat(CZQDatabase* pDatabase = nullptr);

  void AddStat(uint8_t status, int16_t ledGrp);
  // The statuses of a group, sorted by Status.
  bool OpenGroup(int16_t jobID, int16_t versionNo, int16_t ledGrp);
  // The groups that show a status.
  bool OpenStatus(int16_t jobID, int16_t versionNo, uint8_t status);

  std::string GetDefaultSQL() const override { return "[LedComCtlStat]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_LedGrp = 0;
  uint8_t m_Status = 0;
};

class CSetLedManCtrlStat : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetLedManCtrlStat)
public:
  explicit CSetLedManCtrlStat(CZQDatabase* pDatabase = nullptr);

  void AddCtrlGrp(int16_t ctrlGrp, int16_t ledGrp);
  // The control groups of an LED group, sorted by CtrlGrp.
  bool OpenGroup(int16_t jobID, int16_t versionNo, int16_t ledGrp);

  std::string GetDefaultSQL() const override { return "[LedManCtrlStat]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_LedGrp = 0;
  int16_t m_CtrlGrp = 0;
};

class CSetLedProvingStat : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetLedProvingStat)
public:
  explicit CSetLedProvingStat(CZQDatabase* pDatabase = nullptr);

  void AddCtrlGrp(int16_t provingGrp, int16_t ledGrp);
  void DeleteCtrlGrp(int16_t provingGrp, int16_t ledGrp);
  // The proving groups of an LED group, sorted by ProvingGrp.
  bool OpenGroup(int16_t jobID, int16_t versionNo, int16_t ledGrp);

  std::string GetDefaultSQL() const override { return "[LedProvingStat]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_LedGrp = 0;
  int16_t m_ProvingGrp = 0;
};

class CSetLedQueueStat : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetLedQueueStat)
public:
  explicit CSetLedQueueStat(CZQDatabase* pDatabase = nullptr);

  void AddStat(uint8_t status, uint8_t type, int16_t ledGrp);
  // The queue statuses of an LED group (of one Type; 0: all), sorted by Type
  // and Status.
  bool OpenGroup(int16_t jobID, int16_t versionNo, int16_t ledGrp, uint8_t type);

  std::string GetDefaultSQL() const override { return "[LedQueueStat]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_LedGrp = 0;
  uint8_t m_Status = 0;
  uint8_t m_Type = 0;
};
