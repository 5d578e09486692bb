/*
 * Holds the settings row of a job version, chooses its panel model and keeps its Auto Resound time
 * within limits. Choosing the model combines the job's product and brand with the row's system
 * type and the panel hardware, and writes the row only when a model fits. The resound rule lives
 * in one test that both the correction of a value and the repair of a stored row use, so the two
 * can't disagree.
 */
#include "database/recordsets/SetOptions.h"

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetJob.h"
#include "database/recordsets/SetSYSModels.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQShownGate.h"

CSetOptions::CSetOptions(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}
// Closing here happens while the members bound in DoFieldExchange still exist; by the time the
// base destructor runs they are gone.
CSetOptions::~CSetOptions() { Close(); }

// The same list serves reading a row into the members and writing them back, so a new column needs
// its member and a DFX call of the matching type.
void CSetOptions::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Byte(pFX, "[DevParamType]", m_DevParamType);
  DFX_Bool(pFX, "[TwoStage]", m_TwoStage);
  DFX_Bool(pFX, "[GARelay]", m_GARelay);
  DFX_Bool(pFX, "[MonAlert]", m_MonAlert);
  DFX_Bool(pFX, "[FireDrill]", m_FireDrill);
  DFX_Bool(pFX, "[ManSigSil]", m_ManSigSil);
  DFX_Bool(pFX, "[ClassAIpts]", m_ClassAIpts);
  DFX_Bool(pFX, "[AutoAftHrs]", m_AutoAftHrs);
  DFX_Bool(pFX, "[ClassALoop]", m_ClassALoop);
  DFX_Bool(pFX, "[LCUDevFlash]", m_LCUDevFlash);
  DFX_Bool(pFX, "[DriftComp]", m_DriftComp);
  DFX_Short(pFX, "[SigSilInhibTm]", m_SigSilInhibTm);
  DFX_Short(pFX, "[AutoGATm]", m_AutoGATm);
  DFX_Short(pFX, "[AutoSigSilTm]", m_AutoSigSilTm);
  DFX_Byte(pFX, "[GARate]", m_GARate);
  DFX_Byte(pFX, "[PSRate]", m_PSRate);
  DFX_Bool(pFX, "[LongCode]", m_LongCode);
  DFX_Bool(pFX, "[DelayCode]", m_DelayCode);
  DFX_Bool(pFX, "[CodedSystem]", m_CodedSystem);
  DFX_Short(pFX, "[ProvingCktTm]", m_ProvingCktTm);
  DFX_Bool(pFX, "[AlmXmitSil]", m_AlmXmitSil);
  DFX_Short(pFX, "[PowerfailDelayTm]", m_PowerfailDelayTm);
  DFX_Bool(pFX, "[ClassATel]", m_ClassATel);
  DFX_Byte(pFX, "[SystemType]", m_SystemType);
  DFX_Byte(pFX, "[Model]", m_Model);
  DFX_Bool(pFX, "[AutoDiscntCorr]", m_AutoDiscntCorr);
  DFX_Bool(pFX, "[SignalCrtIso]", m_SignalCrtIso);
  DFX_Bool(pFX, "[WaterflowRetOp]", m_WaterflowRetOp);
  DFX_Bool(pFX, "[ComSupvRelay]", m_ComSupvRelay);
  DFX_Short(pFX, "[StrobeType]", m_StrobeType);
  DFX_Short(pFX, "[ClockAdjust]", m_ClockAdjust);
  DFX_Bool(pFX, "[DaylightSaving]", m_DaylightSaving);
  DFX_Bool(pFX, "[PosAlmSeqGlobalFlag]", m_PosAlmSeqGlobalFlag);
  DFX_Byte(pFX, "[PortProtocol]", m_PortProtocol);
  DFX_Long(pFX, "[PortBaudRate]", m_PortBaudRate);
  DFX_Bool(pFX, "[ARBuzzSilence]", m_ARBuzzSilence);
  DFX_Bool(pFX, "[SubsequentAlarmPerZone]", m_SubsequentAlarmPerZone);
  DFX_Bool(pFX, "[COTakePriority]", m_COTakePriority);
  DFX_Short(pFX, "[SubsAlarmTm]", m_SubsAlarmTm);
  DFX_Short(pFX, "[AutoSuiteResoundTm]", m_AutoSuiteResoundTm);
}

uint8_t CSetOptions::SetModel(const IZQPanelHardware* hardware) {
  theApp.Trace("CSetOptions::SetModel:\n");
  CSetJob job(GetZQDatabase());
  // A missing job throws here, before the options row is touched.
  if (!job.OpenVersion(m_nFilterJobID, ZQ_NO_VERSION))
    throw CZQShownGate::Refusal(ZQFormat("Job %i", static_cast<int>(m_nFilterJobID)));
  CSetSYSModels models(GetZQDatabase());
  // m_SystemType comes from the current row, so the set must be open and on the version's row
  // before the call.
  const uint8_t model = models.GetModel(job.GetProduct(), m_SystemType, static_cast<uint8_t>(job.GetBrand()), hardware);
  // A panel whose hardware fits no model of the reference keeps the model stored.
  if (model == 255) {
    theApp.Trace("CSetOptions::SetModel: no model fits; the stored model %i stays\n", m_Model);
    // The result is 255 and not the stored model, which lets the caller tell that nothing fitted.
    return model;
  }
  Edit();
  m_Model = model;
  Update();
  return model;
}

bool CSetOptions::IsResoundLegal(int seconds) {
  // Legal values run from 300 to 720 in steps of 60. 330 fails as a part minute, and 0 passes the
  // remainder test but fails the minimum.
  return seconds % kSecondsPerMinute == 0 && seconds >= kResoundMinMinutes * kSecondsPerMinute &&
         seconds <= kResoundMaxMinutes * kSecondsPerMinute;
}

int16_t CSetOptions::LegalResound(int seconds) {
  // A legal value is at most 720, so the cast to 16 bits loses nothing.
  return IsResoundLegal(seconds) ? static_cast<int16_t>(seconds) : kResoundDefault;
}

bool CSetOptions::MendResound(CZQDatabase* pDatabase, int16_t jobID, int16_t versionNo, int productType) {
  // Other product types return before the database is opened, and their stored value stays
  // whatever it is.
  if (productType < 1 || productType > 6) return false;
  CSetOptions options(pDatabase);
  // A version without a row and a row that is already legal both give false, and nothing is
  // written.
  if (!options.OpenVersion(jobID, versionNo) || IsResoundLegal(options.m_AutoSuiteResoundTm)) return false;
  options.Edit();
  // The value is known to be illegal here, so it becomes 300 whichever side it missed on: 90 and
  // 800 both end as 300, not as the nearest limit.
  options.m_AutoSuiteResoundTm = LegalResound(options.m_AutoSuiteResoundTm);
  options.Update();
  return true;
}
