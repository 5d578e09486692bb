// [Options]: the version-wide settings of a job version (one row per
// version). DevParamType selects the device parameter set, DriftComp the
// drift-compensated sensitivity levels; SystemType and Model are the
// version's system type and model.
#pragma once

#include <cstdint>

#include "database/recordsets/ZQRecordset.h"

class IZQPanelHardware;

class CSetOptions : public CZQRecordset {
public:
  explicit CSetOptions(CZQDatabase* pDatabase = nullptr);
  ~CSetOptions() override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  uint8_t m_DevParamType = 0;
  bool m_TwoStage = false;
  bool m_GARelay = false;
  bool m_MonAlert = false;
  bool m_FireDrill = false;
  bool m_ManSigSil = false;
  bool m_ClassAIpts = false;
  bool m_AutoAftHrs = false;
  bool m_ClassALoop = false;
  bool m_LCUDevFlash = false;
  bool m_DriftComp = false;
  int16_t m_SigSilInhibTm = 0;
  int16_t m_AutoGATm = 0;
  int16_t m_AutoSigSilTm = 0;
  uint8_t m_GARate = 0;
  uint8_t m_PSRate = 0;
  bool m_LongCode = false;
  bool m_DelayCode = false;
  bool m_CodedSystem = false;
  int16_t m_ProvingCktTm = 0;
  bool m_AlmXmitSil = false;
  int16_t m_PowerfailDelayTm = 0;
  bool m_ClassATel = false;
  uint8_t m_SystemType = 0;
  uint8_t m_Model = 0;
  bool m_AutoDiscntCorr = false;
  bool m_SignalCrtIso = false;
  bool m_WaterflowRetOp = false;
  bool m_ComSupvRelay = false;
  int16_t m_StrobeType = 0;
  int16_t m_ClockAdjust = 0;
  bool m_DaylightSaving = false;
  bool m_PosAlmSeqGlobalFlag = false;
  uint8_t m_PortProtocol = 0;
  int32_t m_PortBaudRate = 0;
  bool m_ARBuzzSilence = false;
  bool m_SubsequentAlarmPerZone = false;
  bool m_COTakePriority = false;
  int16_t m_SubsAlarmTm = 0;
  int16_t m_AutoSuiteResoundTm = 0;

  // Chooses the model of the set's job (its product type and brand) and the
  // current row's SystemType that fits the panel's hardware, and writes it
  // into the current row's Model. Returns the model; 255, and the row left
  // as it was, when the job is missing or no model fits (both internal
  // errors).
  uint8_t SetModel(const IZQPanelHardware* hardware);

  // Auto Resound of product types 1 to 6: whole minutes from 5 to 12, held
  // in [AutoSuiteResoundTm] as seconds. A new or received job version whose
  // value lies outside takes the shortest time.
  static constexpr int kResoundMinMinutes = 5;
  static constexpr int kResoundMaxMinutes = 12;
  static constexpr int kSecondsPerMinute = 60;
  static constexpr int16_t kResoundDefault = kResoundMinMinutes * kSecondsPerMinute;
  // Whether the seconds are a whole number of minutes within the limits.
  static bool IsResoundLegal(int seconds);
  // The seconds when they are legal, else kResoundDefault.
  static int16_t LegalResound(int seconds);
  // Gives the version's row a legal Auto Resound when the product type is
  // one of 1 to 6 and the row holds none; true when the row was changed.
  static bool MendResound(CZQDatabase* pDatabase, int16_t jobID, int16_t versionNo, int productType);

  std::string GetDefaultSQL() const override { return "[Options]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;
  ZQ_DECLARE_RECORDSET(CSetOptions)
};
