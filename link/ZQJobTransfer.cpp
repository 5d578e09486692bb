#include "link/ZQJobTransfer.h"

#include <chrono>
#include <ctime>
#include <optional>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQFields.h"
#include "core/ZQScopedValue.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetSYSProdBrand.h"
#include "database/recordsets/ZQDatabase.h"
#include "link/ZQConfigModeExit.h"
#include "link/ZQDlgSend.h"
#include "link/ZQJobPasswordSend.h"
#include "link/ZQLink.h"
#include "platform/dao/DaoTransaction.h"
#include "products/ZQFirmwareRule.h"
#include "products/ZQProductTypes.h"
#include "resources/ZQErrorCodes.h"
#include "structs/ZQSCUCPUTypes.h"
#include "structs/ZQSCUConfigInfo.h"
#include "structs/ZQSCUCodeVersion.h"
#include "structs/ZQSCUHWInfo.h"
#include "structs/ZQSCUHWInfoReq.h"
#include "structs/ZQLoopTableIds.h"
#include "structs/ZQSCULoopInfo.h"
#include "structs/ZQSDUActualCPUType.h"

namespace {

constexpr int kMaxCPUs = CZQSCUCPUTypes::MAX_CPUS;

std::string Elapsed(std::chrono::steady_clock::time_point start) {
  const auto s = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
  return ZQFormat("%02lld:%02lld", static_cast<long long>(s / 60), static_cast<long long>(s % 60));
}

wxWindow* MainWindow(CZQLink& link) { return link.GetHost() ? link.GetHost()->GetMainWindow() : nullptr; }

// A CPU's code version, read into its longest record whatever the panel's
// firmware.
void ReadCodeVersion(CZQSCUCodeVersion& code, CZQLink& link) {
  code.SetByteSwap(true);
  code.SetProduct(CZQStruct::NO_PRODUCT, 0, CZQStruct::NO_SYSTEM);
  code.ReceiveData(link);
}

}  // namespace

void CZQJobTransfer::CheckJobCPUs(int16_t jobId, int16_t versionNo, uint16_t productType, CZQLink& link,
                                  uint8_t systemType) {
  CZQSCUCPUTypes types(jobId, versionNo, productType);
  types.SetByteSwap(true);
  types.BuildData();
  CheckCPUs(link, types, true, systemType);
}

bool CZQJobTransfer::CheckHardware(int16_t jobId, int16_t versionNo, uint16_t productType, CZQLink& link,
                                   const CZQSCUHWInfoReq& request) {
  theApp.Trace("CZQJobData::CheckCPUs\n");
  CZQSCUHWInfo hardware(jobId, versionNo, productType, 0, link.GetVersNo(), static_cast<uint8_t>(link.GetSystemType()));
  hardware.SetByteSwap(true);
  hardware.ReceiveData(link);
  return hardware.CheckHardware(request, true) != 0;
}

void CZQJobTransfer::SendStruct(CZQStruct& s, CZQLink& link, const CZQSCUCPUTypes& cpuTypes, CZQDlgSend* dlg) {
  if (s.GetCPUNo() != CZQStruct::NO_CPU) {
    if (dlg) dlg->StepStruct(s, s.GetCPUNo());
    s.SendData(link, CZQStruct::NO_CPU, dlg);
    return;
  }
  for (int cpu = 0; cpu < kMaxCPUs; ++cpu) {
    if (IsSkippedCPUType(cpuTypes.GetEntry(cpu))) continue;
    if (dlg) dlg->StepStruct(s, cpu);
    s.SendData(link, cpu, dlg);
  }
}

void CZQJobTransfer::SendData(int16_t jobId, int16_t versionNo, CZQLink& link, IZQJobTransferSource& source) {
  theApp.Trace("CZQJobData: Sending Job %d, Version %d\n", jobId, versionNo);
  link.CheckLinkState(1);
  const int passwordState = link.GetPasswordState();
  const int32_t firmware = link.GetVersNo();
  uint8_t system = source.GetSystemType(jobId, versionNo);
  const uint16_t product = source.GetProductType(jobId);
  if (link.GetProductType() == 1 && link.GetSystemType() == 1 && product == 1 && system == 2) system = 1;
  // Nothing is built or sent for a firmware the job's set is not made for.
  ZQCheckPanelFirmware(product, system, static_cast<uint32_t>(firmware));
  source.CheckJob(jobId, versionNo, link, system);
  CheckJobCPUs(jobId, versionNo, product, link, system);
  {
    CZQSCUHWInfoReq request(jobId, versionNo, product, 0, firmware, system);
    request.BuildData();
    CheckHardware(jobId, versionNo, product, link, request);
  }
  source.BuildStructs(jobId, versionNo, firmware, system);

  const auto start = std::chrono::steady_clock::now();
  const CZQStructList& list = source.GetStructList();
  CZQSCUCPUTypes& cpuTypes = source.GetCPUTypes();
  // The bar moves by the weight of each structure, system-wide ones once per
  // node that takes them.
  CZQDlgSend progress(system, MainWindow(link));
  int nodes = 0;
  for (int cpu = 0; cpu < kMaxCPUs; ++cpu) {
    const uint8_t type = cpuTypes.GetEntry(cpu);
    if (type != 255 && type != 16) ++nodes;
  }
  progress.BeginSend(nodes);
  progress.AddStructs(std::vector<const CZQStruct*>(list.begin(), list.end()));
  progress.AddStruct(cpuTypes);
  progress.AddStruct(source.GetLoopInfo());
  CZQStruct* current = nullptr;
  // From the request for configuration mode to the save, every way out
  // leaves it without saving: a refused block, a cut line, a silent panel,
  // Cancel, or a save that did not complete.
  try {
    link.SetConfigMode();
    SendStruct(cpuTypes, link, cpuTypes, &progress);
    SendStruct(source.GetLoopInfo(), link, cpuTypes, &progress);
    for (CZQStruct* s : list) {
      // A loop table that names no circuit, under the id of one that does,
      // is left out: the panel keeps the table that carries the circuits.
      if (ZQIsShadowedLoopTable(list, *s)) continue;
      current = s;
      SendStruct(*s, link, cpuTypes, &progress);
    }
    current = nullptr;
    if (passwordState == 1 && link.GetPasswordInfo().GetMode() == 2)
      ZQSendPasswordInfo(link, CZQSCUPasswordInfo::MODE_CONFIG_PASSWORD, -1);
    theApp.Trace("CZQJobData::SendData Elapsed time: %s\n", Elapsed(start).c_str());
    progress.SetText(189);
    progress.CheckCancel();
    const int position = progress.GetPos();
    progress.CheckCancel();
    progress.SetPos(position + 100);
    link.ExitConfigMode(true);
  } catch (const CZQError& e) {
    ZQLeaveConfigModeDiscarding(link);
    if (!current) throw;
    e.ReportError();
    if (current->GetCPUNo() == CZQStruct::NO_CPU) throw CZQError(108, current->GetName(), "");
    throw CZQError(109, current->GetName(), std::to_string(current->GetCPUNo()));
  }
  source.DeleteStructs();
}

namespace {

// The panel's CPU types, loop information and hardware, read for a Get.
struct CZQPanelBasics {
  CZQPanelBasics(int16_t jobId, int16_t versionNo, CZQLink& link)
      : product(static_cast<uint16_t>(link.GetProductType())),
        firmware(link.GetVersNo()),
        system(static_cast<uint8_t>(link.GetSystemType())),
        cpuTypes(jobId, versionNo, product),
        loopInfo(jobId, versionNo, product, firmware, system),
        hardware(jobId, versionNo, product, 0, firmware, system) {
    CZQJobTransfer::CheckPanelFirmware(link);
  }

  // Receives the three and checks the panel's configured CPUs against those
  // it reports.
  void Receive(CZQLink& link) {
    cpuTypes.ReceiveData(link);
    loopInfo.ReceiveData(link);
    hardware.ReceiveData(link);
    CZQJobTransfer::CheckCPUs(link, cpuTypes, false, 255);
  }
  // The panel's model must be known.
  void CheckModel(CZQLink& link) {
    if (!link.GetHost() || link.GetHost()->GetModel(product, system, hardware) == 255) throw CZQError(227, "", "");
  }

  uint16_t product;
  int32_t firmware;
  uint8_t system;
  CZQSCUCPUTypes cpuTypes;
  CZQSCULoopInfo loopInfo;
  CZQSCUHWInfo hardware;
};

// Receives one structure of the set; a failure is shown, then reported as 107.
void ReceiveStruct(CZQStruct& s, CZQLink& link, CZQDlgAbort* progress = nullptr) {
  const int node = s.GetCPUNo() == CZQStruct::NO_CPU ? 0 : s.GetCPUNo();
  try {
    s.ReceiveData(link, progress);
  } catch (const CZQError& e) {
    e.ReportError();
    throw CZQError(107, s.GetName(), std::to_string(node));
  }
}

// The rows of a received set are written in one transaction: committed row
// by row, every row would wait for the database file to reach the disk
// (minutes for a large job). A failure rolls the rows back; the caller
// removes the version itself.
class CReceivedRowsTransaction {
public:
  CReceivedRowsTransaction() {
    if (theApp.GetDatabase()) m_trans.emplace(theApp);
  }
  void Commit() {
    if (m_trans) m_trans->Commit();
  }

private:
  std::optional<CDaoTransactionOf<CZQConfigApp>> m_trans;
};

void StepIf(CZQDlgAbort* progress) {
  if (progress) progress->Step();
}

// The panel's correlation list names the members of its hazard zones by the
// zones' positions, but no table of the set carries the zones themselves: a
// received member whose zone the version does not hold is dropped, so that
// no row names a missing zone (and the version can be sent again). Get Job
// and modify mode's read both write the correlation list.
void DropMembersOfMissingHazardZones(int16_t jobId, int16_t versionNo) {
  CZQDatabase* db = theApp.GetDatabase();
  if (!db) return;
  for (const char* table : {"HazardIptCkts", "HazardOptCkts"}) {
    const int dropped = db->Execute(
        std::string("DELETE FROM [") + table + "] WHERE [JobID] = ?1 AND [VersionNo] = ?2 AND [ZoneNo] NOT IN "
            "(SELECT [ZoneNo] FROM [HazardZones] WHERE [JobID] = ?1 AND [VersionNo] = ?2)",
        {CDaoVariant(jobId), CDaoVariant(versionNo)});
    if (dropped > 0)
      theApp.Trace("CZQJobData: %d rows of [%s] name no hazard zone: dropped\n", dropped, table);
  }
}

}  // namespace

void CZQJobTransfer::GetData(int16_t jobId, int16_t versionNo, CZQLink& link, IZQJobTransferSource& source) {
  theApp.Trace("CZQJobData: Getting Job %d, Version %d\n", jobId, versionNo);
  link.CheckLinkState(1);
  source.DeleteStructs();
  // The structures made meanwhile swap their bytes (the program-wide default).
  const CZQScopedValue<int32_t> swap(g_bStructByteSwap, 1);
  const auto start = std::chrono::steady_clock::now();
  CZQPanelBasics panel(jobId, versionNo, link);
  panel.Receive(link);
  panel.CheckModel(link);

  source.MakeStructs(jobId, versionNo, panel.product, panel.firmware, panel.system, false,
                     panel.cpuTypes, panel.loopInfo, panel.hardware);
  const CZQStructList& list = source.GetStructList();
  {
    CZQDlgSend progress(panel.system, MainWindow(link));
    progress.BeginGet();
    progress.AddStructs(std::vector<const CZQStruct*>(list.begin(), list.end()));
    for (CZQStruct* s : list) {
      progress.StepStruct(*s, s->GetCPUNo() == CZQStruct::NO_CPU ? 0 : s->GetCPUNo());
      ReceiveStruct(*s, link, &progress);
    }
  }
  theApp.Trace("CZQJobData::GetData Elapsed time: %s\n", Elapsed(start).c_str());
  source.OnReceived();
  CZQStruct::CheckLeastEntries(list);

  CZQDlgAbort saving(true, false, MainWindow(link));
  saving.Start(205, 0, static_cast<int>(list.size()) + 2, 1);
  {
    CReceivedRowsTransaction rows;
    panel.cpuTypes.ExtractData();
    saving.Step();
    panel.loopInfo.ExtractData();
    saving.Step();
    for (CZQStruct* s : list) {
      s->ExtractData();
      saving.Step();
    }
    DropMembersOfMissingHazardZones(jobId, versionNo);
    source.SetModel(jobId, versionNo, panel.hardware);
    rows.Commit();
  }
  source.DeleteStructs();
}

void CZQJobTransfer::GetBasicData(int16_t jobId, int16_t versionNo, CZQLink& link, IZQJobTransferSource& source,
                                  CZQDlgAbort* progress) {
  theApp.Trace("CZQJobData: GetBasicData from Job %d, Version %d\n", jobId, versionNo);
  link.CheckLinkState(1);
  source.DeleteStructs();
  const CZQScopedValue<int32_t> swap(g_bStructByteSwap, 1);
  StepIf(progress);
  CZQPanelBasics panel(jobId, versionNo, link);
  panel.Receive(link);
  panel.CheckModel(link);
  source.MakeStructs(jobId, versionNo, panel.product, panel.firmware, panel.system, false,
                     panel.cpuTypes, panel.loopInfo, panel.hardware);
  // The scratch version holds the panel's whole configuration, as Get Job
  // reads it: the updates rebuild whole tables from its rows (the partition
  // map counts the output zones and bypass groups, the correlation list
  // names every zone), so a table left unread would reach the panel empty;
  // and the forms show what the panel holds.
  const CZQStructList& list = source.GetStructList();
  if (progress) progress->Start(progress->GetText(), 0, 2 * static_cast<int>(list.size()) + 2, 1);
  for (CZQStruct* s : list) {
    ReceiveStruct(*s, link);
    StepIf(progress);
  }
  CZQStruct::CheckLeastEntries(list);
  {
    CReceivedRowsTransaction rows;
    panel.cpuTypes.ExtractData();
    panel.loopInfo.ExtractData();
    for (CZQStruct* s : list) {
      theApp.Trace("Data structure: %s 0X%02X\n", s->GetName().c_str(), s->GetCfgID());
      s->ExtractData();
      StepIf(progress);
    }
    DropMembersOfMissingHazardZones(jobId, versionNo);
    source.SetModel(jobId, versionNo, panel.hardware);
    rows.Commit();
  }
  source.DeleteStructs();
  StepIf(progress);
}

void CZQJobTransfer::ReadyDisplayData(int16_t jobId, int16_t versionNo, CZQLink& link,
                                      IZQJobTransferSource& source) {
  theApp.Trace("CZQJobData:ReadyDisplayData Job %d, Version %d\n", jobId, versionNo);
  link.CheckLinkState(1);
  source.DeleteStructs();
  const CZQScopedValue<int32_t> swap(g_bStructByteSwap, 1);
  CZQPanelBasics panel(jobId, versionNo, link);
  panel.Receive(link);
  source.MakeStructs(jobId, versionNo, panel.product, panel.firmware, panel.system, true,
                     panel.cpuTypes, panel.loopInfo, panel.hardware);
}

void CZQJobTransfer::CheckPanelFirmware(CZQLink& link) {
  ZQCheckPanelFirmware(link.GetProductType(), link.GetSystemType(), static_cast<uint32_t>(link.GetVersNo()));
}

void CZQJobTransfer::CheckCPUs(CZQLink& link, const CZQSCUCPUTypes& jobTypes, bool fullCheck, uint8_t systemType) {
  CZQSDUActualCPUType actual;
  actual.SetByteSwap(true);
  actual.ReceiveData(link);
  if (fullCheck) {
    CSetCPUConfig rows;
    if (!rows.OpenVersion(jobTypes.GetJobID(), jobTypes.GetVersionNo(), "CPUNo"))
      throw CZQError(201, "", "");
  }
  CZQDlgAbort progress(true, true, MainWindow(link));
  progress.Start(346, 0, 100, 1);
  theApp.Trace("CZQJobData::CheckCPUs\n");
  const bool check = fullCheck || systemType != 255;
  if (check) {
    int nodes = 0;
    for (int i = 0; i < kMaxCPUs; ++i) {
      const uint8_t a = actual.GetCPUType(i);
      if (a != 255 && a != 16) ++nodes;
    }
    theApp.Trace("CZQJobData::CheckCPUs dlgAbort %i\n", nodes);
    progress.CheckCancel();
    progress.Start(346, 0, nodes, 1);
    progress.Step();
  }
  for (int i = 0; i < kMaxCPUs; ++i) {
    const uint8_t t = jobTypes.GetEntry(i);
    const uint8_t a = actual.GetCPUType(i);
    if (IsSkippedCPUType(t)) continue;
    if (t != a) {
      if (a == 255) throw CZQError(4, std::to_string(i), "");
      CZQSCUCodeVersion code(static_cast<uint8_t>(i), CZQStruct::NO_PRODUCT, CZQStruct::NO_JOB, CZQStruct::NO_JOB);
      ReadCodeVersion(code, link);
      const uint16_t panelProduct = code.GetProductType();
      if (panelProduct == jobTypes.GetProductType()) throw CZQError(5, std::to_string(i), "");
      // A product of ours is named as the brand in use names it.
      throw CZQError(225,
                     panelProduct == ZQProduct::NONE ? code.GetProductName()
                                                     : CSetSYSProdBrand::ProductName(panelProduct, theApp.GetBrand()),
                     "");
    }
    if (!check) continue;
    CZQSCUCodeVersion code(static_cast<uint8_t>(i), CZQStruct::NO_PRODUCT, CZQStruct::NO_JOB, CZQStruct::NO_JOB);
    ReadCodeVersion(code, link);
    if (systemType != 255 && code.GetMasterRev() != systemType) throw CZQError(116, std::to_string(i), "");
    if (fullCheck && !(t == 2 || t == 3 || t == 4 || t == 7 || t == 8 || t == 9)) {
      CSetCPUConfig row;
      // A CPU another program deleted since the job's CPUs were read.
      if (!row.OpenCPU(jobTypes.GetJobID(), jobTypes.GetVersionNo(), static_cast<uint8_t>(i), "CPUNo"))
        throw CZQError(201, "[CPUConfig]", "CPUNo " + std::to_string(i));
      if (code.GetLCDRev() != row.m_Language)
        throw CZQError(17, std::to_string(i), ZQLoadField(500, code.GetLCDRev(), '|'));
    }
    progress.Step();
  }
}

void CZQJobTransfer::SendConfigInfo(CZQLink& link, bool flag, IZQJobTransferSource& source) {
  const IZQJobContext& job = theApp.GetJob();
  CZQSCUConfigInfo info(job.GetJobID(), job.GetVersionNo(), source.GetProductType(job.GetJobID()), 0,
                        link.GetVersNo(), source.GetSystemType(job.GetJobID(), job.GetVersionNo()));
  info.SetByteSwap(true);
  info.SetLinkState(&link);
  info.BuildDataSpecial(flag ? 1 : 0);
  info.SendData(link, CZQStruct::NO_CPU, nullptr);
}
