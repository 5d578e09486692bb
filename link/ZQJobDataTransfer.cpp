/*
 * Gives the job transfer its view of a CZQJobData: most calls forward to the one structure set
 * held there, while the model check compares the database with the panel. A send runs CheckJob,
 * then BuildStructs, then reads the set; a get runs MakeStructs, lets the structures receive, then
 * calls OnReceived and SetModel. DeleteStructs ends either path on success. The object keeps only
 * a reference, so the CZQJobData must outlive it.
 */
#include "link/ZQJobDataTransfer.h"

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetSYSModels.h"
#include "database/recordsets/ZQPanelHardware.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQWarningsList.h"
#include "link/ZQLink.h"
#include "structs/ZQSCUCPUTypes.h"
#include "structs/ZQSCUHWInfo.h"
#include "structs/ZQSCULoopInfo.h"

namespace {

// The hardware a panel reports, as the model choice reads it.
class CZQReportedHardware : public IZQPanelHardware {
public:
  explicit CZQReportedHardware(const CZQSCUHWInfo& hardware) : m_hardware(hardware) {}
  bool HasDialer() const override { return m_hardware.HasDialer() != 0; }
  bool HasDisplayFrames() const override { return m_hardware.HasDisplayFrames() != 0; }

private:
  // Held by reference: an adapter must not outlive the hardware record it was given.
  const CZQSCUHWInfo& m_hardware;
};

}  // namespace

uint16_t CZQJobDataTransfer::GetProductType(int16_t jobId) { return CZQJobData::GetProductType(jobId); }

uint8_t CZQJobDataTransfer::GetSystemType(int16_t jobId, int16_t versionNo) {
  return CZQJobData::GetSystemType(jobId, versionNo);
}

std::string CZQJobDataTransfer::ModelTag(uint8_t model) {
  CSetSYSModels models;
  models.m_strFilter = ZQFormat("Model = %i", static_cast<int>(model));
  // Callers must expect an empty tag; CheckJob puts text 380 in its place for the job's model.
  if (!models.OpenFiltered()) return std::string();
  return models.m_Tag;
}

uint8_t CZQJobDataTransfer::PanelModel(int productType, int systemType, const CZQSCUHWInfo& hardware) {
  const CZQReportedHardware reported(hardware);
  CSetSYSModels models;
  return models.GetModel(static_cast<uint8_t>(productType), static_cast<uint8_t>(systemType),
                         static_cast<uint8_t>(theApp.GetBrand()), &reported);
}

void CZQJobDataTransfer::CheckJob(int16_t jobId, int16_t versionNo, CZQLink& link, uint8_t systemType) {
  // The model depends on the dialer and display frames the panel reports, so its hardware record
  // is read first. The byte swap is set before the receive that needs it.
  CZQSCUHWInfo hardware(jobId, versionNo, GetProductType(jobId), 0, link.GetVersNo(),
                        static_cast<uint8_t>(link.GetSystemType()));
  hardware.SetByteSwap(true);
  hardware.ReceiveData(link);

  const uint8_t panelModel = PanelModel(link.GetProductType(), link.GetSystemType(), hardware);
  const uint8_t jobModel = CZQJobData::GetModel(jobId, versionNo);
  const std::string panelText = panelModel == 255 ? ZQLoadString(380) : ModelTag(panelModel);
  // A job's model comes from its database or an archive: one no model row
  // names is unknown, as a panel's would be.
  std::string jobText = ModelTag(jobModel);
  if (jobText.empty()) jobText = ZQLoadString(380);
  // Comparing the two alone would not do: if both were 255 they would match, yet the panel's model
  // is unknown and the send must be refused.
  if (panelModel == 255 || panelModel != jobModel) throw CZQError(228, panelText, jobText);
  // Matching models can still differ in hazard support, which is taken from the link's own
  // hardware record. The suffix tells this refusal from the one above, as both use error 228.
  if (CZQJobData::HasHazardZones(jobId, versionNo) && !link.GetHWInfo().HasHazardSupport())
    throw CZQError(228, panelText, jobText + " RCU");
}

void CZQJobDataTransfer::BuildStructs(int16_t jobId, int16_t versionNo, int32_t firmware, uint8_t systemType) {
  // With validation messages the send rule throws (240, or 3 after Cancel).
  m_data.BuildStructs(jobId, versionNo, static_cast<uint32_t>(firmware), systemType, ZQ_WARN_SEND, true);
  if (theApp.GetProfile().GetInt("Test", "DumpSend") != 0) m_data.WriteTestDump(1);
}

void CZQJobDataTransfer::OnReceived() {
  // The transfer calls this after the last receive and before the rows are extracted, so the dump
  // is written even if the extraction then fails.
  if (theApp.GetProfile().GetInt("Test", "DumpGet") != 0) m_data.WriteTestDump(0);
}

void CZQJobDataTransfer::MakeStructs(int16_t jobId, int16_t versionNo, uint16_t productType, int32_t firmware,
                                     uint8_t systemType, bool forDisplay, const CZQSCUCPUTypes& cpuTypes,
                                     const CZQSCULoopInfo& loopInfo, const CZQSCUHWInfo& hardware) {
  m_data.MakeStructsFor(jobId, versionNo, productType, static_cast<uint32_t>(firmware), systemType, forDisplay,
                        cpuTypes, loopInfo, hardware);
}

void CZQJobDataTransfer::BuildPart(int16_t jobId, int16_t versionNo, int32_t firmware, uint8_t systemType,
                                   const std::vector<std::string>& classNames) {
  m_data.BuildPart(jobId, versionNo, static_cast<uint32_t>(firmware), systemType, classNames);
}

CZQSCUCPUTypes& CZQJobDataTransfer::GetCPUTypes() {
  // The set must have been built or made first; without CPU types this throws instead of
  // dereferencing null.
  if (!m_data.GetCPUTypes()) throw CZQError(ZQERR_GENERAL, "CZQJobDataTransfer::GetCPUTypes", "");
  return *m_data.GetCPUTypes();
}

CZQStruct& CZQJobDataTransfer::GetLoopInfo() {
  if (!m_data.GetLoopInfo()) throw CZQError(ZQERR_GENERAL, "CZQJobDataTransfer::GetLoopInfo", "");
  return *m_data.GetLoopInfo();
}

const CZQStructList& CZQJobDataTransfer::GetStructList() { return m_data.GetStructList(); }

void CZQJobDataTransfer::DeleteStructs() { m_data.DeleteStructs(); }

// A get calls this inside its row transaction, before the commit, so a throw here also rolls back
// the rows already extracted.
void CZQJobDataTransfer::SetModel(int16_t jobId, int16_t versionNo, const CZQSCUHWInfo& hardware) {
  CSetOptions options;
  // The version another program deleted, or a damaged one, has no options to set.
  if (!options.OpenVersion(jobId, versionNo)) throw CZQError(201, "[Options]", "");
  const CZQReportedHardware reported(hardware);
  options.SetModel(&reported);
}
