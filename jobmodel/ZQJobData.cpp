// The structure set: make order, build, warnings rule, delete and lookups.
#include "jobmodel/ZQJobData.h"

#include <algorithm>
#include <map>
#include <memory>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCktAdders.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetHazardZones.h"
#include "database/recordsets/SetJob.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetSYSProdBrand.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQRecordset.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQStructSet.h"
#include "jobmodel/ZQWarningsList.h"
#include "products/ZQFirmwareRule.h"
#include "products/ZQProductLimits.h"
#include "products/ZQSystemTypes.h"
#include "structs/ZQDSU640LEDGrpLabels.h"
#include "structs/ZQIOUConfigAdders.h"
#include "structs/ZQLoopTableIds.h"
#include "structs/ZQSCUCPUTypes.h"
#include "structs/ZQSCUFeatureFlags.h"
#include "structs/ZQSCUHWInfoReq.h"
#include "structs/ZQSCUIptProcessInfo.h"
#include "structs/ZQSCULoopInfo.h"

namespace {

void TraceOpenSets(const char* what, const char* when) {
  theApp.Trace("%s open recordsets %s: %i, %i\n", what, when, CZQRecordset::s_nOpenSets, CZQRecordset::s_nMaxOpenSets);
}

// The circuit tables of the structure sets after product type 0 place the
// circuits of an I/O loop 0's base adder alone: an adder after it, which
// only a panel's or an archive's adder table brings into a version, names
// circuits that no table of the version places. The adder table of loop 0
// is named.
constexpr uint8_t kIOLoop = 5;
void CheckLoop0Adders(int16_t jobID, int16_t versionNo, uint8_t systemType) {
  CSetLoopConfig loops;
  if (!loops.OpenLoop(jobID, versionNo, 0) || loops.m_LoopType != kIOLoop) return;
  CSetCktAdders adders;
  if (!adders.OpenLoop(jobID, versionNo, 0, "AdderNo DESC") || adders.m_AdderNo == 0) return;
  const CZQIOUConfigAdders table(jobID, versionNo, 2, systemType, loops.m_CPUNo, 0, 0);
  throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, &table, adders.m_AdderNo - 1);
}

}  // namespace

CZQJobData::CZQJobData() { m_list.reserve(64); }

CZQJobData::~CZQJobData() { DeleteStructs(); }

void CZQJobData::DeleteStructList(CZQStructList& list) {
  while (!list.empty()) {
    CZQStruct* s = list.back();
    list.pop_back();
    theApp.Trace("Deleting struct : %s\n", s->GetRuntimeClass()->m_pszClassName);
    delete s;
  }
}

void CZQJobData::DeleteStructs() {
  DeleteStructList(m_list);
  delete m_pCPUTypes;
  delete m_pLoopInfo;
  delete m_pHardware;
  m_pCPUTypes = nullptr;
  m_pLoopInfo = nullptr;
  m_pHardware = nullptr;
}

CZQStruct* CZQJobData::FindStruct(CFG_ID cfgId) const {
  for (CZQStruct* s : m_list)
    if (s->GetCfgID() == cfgId) return s;
  return nullptr;
}

void CZQJobData::LinkStructs() {
  // The input process table reads the two-stage flags of the feature flags
  // of the same set when it is extracted.
  auto* flags = dynamic_cast<CZQSCUFeatureFlags*>(FindStruct(CZQSCUFeatureFlags().GetCfgID()));
  for (CZQStruct* s : m_list)
    if (auto* ipt = dynamic_cast<CZQSCUIptProcessInfo*>(s)) ipt->SetFeatureFlags(flags);
}

uint8_t CZQJobData::GetProductType(int16_t jobID) {
  CSetJob job;
  if (!job.OpenVersion(jobID, ZQ_NO_VERSION))
    throw CZQError(201, "[Jobs]", "");
  return job.GetProduct();
}

uint8_t CZQJobData::GetSystemType(int16_t jobID, int16_t versionNo) {
  CSetOptions options;
  if (!options.OpenVersion(jobID, versionNo))
    throw CZQError(201, "[Options]", "");
  return options.m_SystemType;
}

void CZQJobData::UpgradeImportedSystemType(int16_t jobID, int16_t versionNo) {
  if (GetProductType(jobID) != 1 || GetSystemType(jobID, versionNo) != 1) return;
  CSetOptions options;
  if (!options.OpenVersion(jobID, versionNo)) throw CZQError(201, "[Options]", "");
  options.Edit();
  options.m_SystemType = 2;
  options.Update();
}

uint8_t CZQJobData::GetModel(int16_t jobID, int16_t versionNo) {
  CSetOptions options;
  if (!options.OpenVersion(jobID, versionNo))
    throw CZQError(201, "[Options]", "");
  return options.m_Model;
}

bool CZQJobData::HasHazardZones(int16_t jobID, int16_t versionNo) {
  // The job's own product decides, by the one rule of the hazard zones: rows
  // of a product without hazard zones are no zones the panel must carry.
  if (!CSetHazardZones::IsPartOfProduct(GetProductType(jobID))) return false;
  CSetHazardZones zones;
  if (!zones.OpenVersion(jobID, versionNo, "ZoneNo")) return false;
  zones.MoveLast();
  return zones.GetRecordCount() > 0;
}

void CZQJobData::CheckStructureSet(int16_t jobID, int productType) {
  if (!HasStructureSet(productType)) throw ProductNotSupported(productType, GetBrand(jobID));
}

void CZQJobData::CheckSystemType(int16_t jobID, int16_t versionNo, int productType, uint8_t systemType) {
  if (!ZQIsProductSystemType(productType, systemType))
    throw CZQError(ZQERR_INVALID_VALUE, ZQFormat("[Options] of Job %d, Version %d", jobID, versionNo),
                   ZQFormat("SystemType %d", systemType));
}

void CZQJobData::CheckBuildable(int16_t jobID, int16_t versionNo, int productType, uint32_t firmwareVersion,
                                uint8_t systemType) {
  // Every capacity of the build depends on the system type: one the product
  // does not have is refused before anything is built.
  CheckSystemType(jobID, versionNo, productType, systemType);
  // So is a firmware the set is not made for, or one without a loop table
  // for the system type.
  ZQCheckFirmware(productType, systemType, firmwareVersion);
}

CZQError CZQJobData::ProductNotSupported(int productType, int brand) {
  return CZQError(411, CSetSYSProdBrand::ProductName(productType, brand), "");
}

int16_t CZQJobData::GetBrand(int16_t jobID) {
  CSetJob job;
  if (!job.OpenVersion(jobID, ZQ_NO_VERSION)) throw CZQError(201, "[Jobs]", "");
  return job.GetBrand();
}

int CZQJobData::AskWarnings(int action) {
  CZQWarningsListModel model(action, theApp.GetWarnErrList());
  if (m_pWarnings) return m_pWarnings->ShowWarnings(model);
  CZQConsoleWarningsPrompt console;
  return console.ShowWarnings(model);
}

void CZQJobData::BuildSingles(int16_t jobID, int16_t versionNo, int productType, uint32_t firmwareVersion,
                              uint8_t systemType) {
  DeleteStructs();
  const auto f = static_cast<int32_t>(firmwareVersion);
  const auto product = static_cast<uint16_t>(productType);
  m_pCPUTypes = new CZQSCUCPUTypes(jobID, versionNo, product);
  m_pLoopInfo = new CZQSCULoopInfo(jobID, versionNo, product, f, systemType);
  m_pHardware = new CZQSCUHWInfoReq(jobID, versionNo, product, 0, f, systemType);
  m_pCPUTypes->BuildData();
  m_pLoopInfo->BuildData();
  m_pHardware->BuildData();
}

bool CZQJobData::BuildStructs(int16_t jobID, int16_t versionNo, uint32_t firmwareVersion, uint8_t systemType,
                              int warningsMode, bool byteSwap) {
  BuildSet(jobID, versionNo, firmwareVersion, systemType, byteSwap);
  CZQDSU640LEDGrpLabels::WarnCutLabels(m_list);
  // A table that its build left without valid data (the build's warning
  // says why) cannot travel: a send or a job archive of the set that
  // carried it would be refused by the panel or by Import Job. For those
  // the table is an error, and they cannot go on.
  if (warningsMode == ZQ_WARN_SEND || warningsMode == ZQ_WARN_EXPORT)
    for (const CZQStruct* s : m_list)
      if (!s->IsValid())
        theApp.GetWarnErrList().Add(CZQWarnErrList::Error, CZQError(ZQERR_NO_VALID_DATA, s, "").GetErrorMessage());
  if (theApp.GetWarnErrList().GetCount() == 0) return true;

  const int answer = AskWarnings(warningsMode);
  if (warningsMode == ZQ_WARN_SEND) {
    if (answer == ZQ_IDCANCEL) throw CZQError(3, "", "");
    throw CZQError(240, "", "");
  }
  return answer == ZQ_IDOK;
}

void CZQJobData::CheckWrittenVersion(int16_t jobID, int16_t versionNo, uint32_t firmwareVersion) {
  if (CZQDatabase* db = theApp.GetDatabase()) {
    const std::vector<std::string> dangling = CZQReferenceMap::Get().FindDanglingReferences(*db, jobID, versionNo);
    if (!dangling.empty())
      throw CZQError(ZQERR_INVALID_VALUE, ZQFormat("Job %d, Version %d", jobID, versionNo), dangling.front());
  }
  const uint8_t product = GetProductType(jobID);
  // Exports and builds know products 0 to 6 only.
  if (product > 6) throw ProductNotSupported(product, GetBrand(jobID));
  if (theApp.GetDatabase()) {
    // The display frames form whole adders, as the tree and the adder views
    // read them.
    CSetDisplayFrames::CheckVersionAdders(jobID, versionNo, product);
    // The circuit adders of every loop are numbered without gaps: the
    // addresses of a loop's circuits are counted over them.
    CSetCktAdders::CheckAdderNumbers(jobID, versionNo);
  }
  // Every capacity of a job is asked for its system type (the product
  // limits): a version of a system type its product does not have, or of
  // none, is no version any command can use, with a structure set or not.
  CheckSystemType(jobID, versionNo, product, GetSystemType(jobID, versionNo));
  if (!HasStructureSet(product)) return;
  if (product != 0 && theApp.GetDatabase()) CheckLoop0Adders(jobID, versionNo, GetSystemType(jobID, versionNo));
  const int32_t saved = g_bStructByteSwap;
  try {
    if (firmwareVersion == 0) firmwareVersion = static_cast<uint32_t>(CZQProductLimits::GetDefaultFirmware(product));
    BuildSet(jobID, versionNo, firmwareVersion, GetSystemType(jobID, versionNo), true);
  } catch (...) {
    g_bStructByteSwap = saved;
    DeleteStructs();
    theApp.GetWarnErrList().Reset();
    throw;
  }
  g_bStructByteSwap = saved;
  DeleteStructs();
  theApp.GetWarnErrList().Reset();
}

void CZQJobData::BuildSet(int16_t jobID, int16_t versionNo, uint32_t firmwareVersion, uint8_t systemType,
                          bool byteSwap) {
  DeleteStructs();
  theApp.GetWarnErrList().Reset();
  g_bStructByteSwap = byteSwap ? 1 : 0;

  const uint8_t productType = GetProductType(jobID);
  // Only products with a structure set are built: the others would build
  // nothing and report success.
  CheckStructureSet(jobID, productType);
  CheckBuildable(jobID, versionNo, productType, firmwareVersion, systemType);
  BuildSingles(jobID, versionNo, productType, firmwareVersion, systemType);
  MakeStructs(jobID, versionNo, productType, firmwareVersion, systemType, false);

  {
    CZQDlgAbort dlg(true, true, m_pProgressParent);
    dlg.Start(ZQFormat(ZQLoadString(158).c_str(), jobID, versionNo), 0, static_cast<int>(m_list.size()), 1);
    // The builds only read: one transaction saves every statement taking
    // and dropping the database file's lock. It ends as it would without
    // it, committed, also when a build fails or is cancelled.
    theApp.BeginTrans();
    try {
      for (CZQStruct* s : m_list) {
        s->BuildData();
        dlg.Step();
      }
    } catch (...) {
      theApp.CommitTrans();
      throw;
    }
    theApp.CommitTrans();
  }
  CheckLoopTableIds(m_list);
}

void CZQJobData::CheckLoopTableIds(const CZQStructList& list) {
  const auto [first, second] = ZQFindLoopTableClash(list);
  if (!first) return;
  throw CZQError(ZQERR_CLASS_DATA, second,
                 ZQFormat("[LoopConfig], 'CPUNo' = %d:\n\n Loop %d and loop %d would both be sent as structure %d "
                          "(\"%s\"), and the panel keeps only one of them.",
                          second->GetCPUNo(), first->GetLoopNo(), second->GetLoopNo(),
                          static_cast<int>(second->GetCfgID()), second->GetName().c_str()));
}

void CZQJobData::MakeStructs(int16_t jobID, int16_t versionNo, int productType, uint32_t firmwareVersion,
                             uint8_t systemType, bool withHardware) {
  TraceOpenSets("CZQJobData::MakeStructs", "on entry");
  if (HasStructureSet(productType)) {
    MakeZQ6400Structs(jobID, versionNo, productType, firmwareVersion, systemType, withHardware, m_pCPUTypes,
                      m_pLoopInfo, m_pHardware);
  } else {
    theApp.Trace("CZQJobData::MakeStructs: product type %i has no structure set\n", productType);
  }
  TraceOpenSets("CZQJobData::MakeStructs", "on exit");
}

void CZQJobData::MakeStructsFor(int16_t jobID, int16_t versionNo, int productType, uint32_t firmwareVersion,
                                uint8_t systemType, bool withHardware, const CZQSCUCPUTypes& cpuTypes,
                                const CZQSCULoopInfo& loopInfo, const CZQSCUHWInfo& hardware) {
  DeleteStructs();
  // A product without a structure set would receive nothing and look done.
  CheckStructureSet(jobID, productType);
  CheckBuildable(jobID, versionNo, productType, firmwareVersion, systemType);
  MakeZQ6400Structs(jobID, versionNo, productType, firmwareVersion, systemType, withHardware, &cpuTypes, &loopInfo,
                    &hardware);
}

void CZQJobData::BuildPart(int16_t jobID, int16_t versionNo, uint32_t firmwareVersion, uint8_t systemType,
                           const std::vector<std::string>& classNames) {
  DeleteStructs();
  const int32_t saved = g_bStructByteSwap;
  g_bStructByteSwap = 1;
  try {
    const uint8_t productType = GetProductType(jobID);
    CheckStructureSet(jobID, productType);
    CheckBuildable(jobID, versionNo, productType, firmwareVersion, systemType);
    BuildSingles(jobID, versionNo, productType, firmwareVersion, systemType);
    MakeZQ6400Structs(jobID, versionNo, productType, firmwareVersion, systemType, false, m_pCPUTypes, m_pLoopInfo,
                      m_pHardware, &classNames);
    for (CZQStruct* s : m_list) s->BuildData();
  } catch (...) {
    g_bStructByteSwap = saved;
    throw;
  }
  g_bStructByteSwap = saved;
  CZQStructList ordered;
  for (const std::string& name : classNames)
    for (CZQStruct* s : m_list)
      if (name == s->GetRuntimeClass()->m_pszClassName) ordered.push_back(s);
  m_list = std::move(ordered);
}

void CZQJobData::MakeZQ6400Structs(int16_t jobID, int16_t versionNo, int productType, uint32_t firmwareVersion,
                                   uint8_t systemType, bool withHardware, const CZQSCUCPUTypes* cpuTypes,
                                   const CZQSCULoopInfo* loopInfo, const CZQSCUHWInfo* hardware,
                                   const std::vector<std::string>* only) {
  TraceOpenSets("CZQJobData::MakeZQ6400Structs", "on entry");
  // The firmware rules follow the product of the job being built.
  if (firmwareVersion < 0x10000) {
    theApp.Trace("*** TEST PRODUCT BUILD: Assuming compatible with latest version\n");
    firmwareVersion = productType == 5 ? 0x01080000 : 0x01000000;
  } else {
    ZQCheckFirmware(productType, systemType, firmwareVersion);
  }

  std::map<int, CZQStruct*> made;
  ZQStructMakeArgs args;
  args.job = jobID;
  args.version = versionNo;
  args.firmware = static_cast<int32_t>(firmwareVersion);
  args.systemType = systemType;
  args.withHardware = withHardware;
  args.hasDialer = hardware && hardware->HasDialer();
  args.cpuType = cpuTypes ? cpuTypes->GetEntry(0) : 0xFF;
  args.made = &made;

  const std::vector<const ZQStructRow*> order = ZQStructMakeOrder();
  auto makeRow = [&](const ZQStructRow& row) {
    if (row.condition && !row.condition(args)) return;
    if (only && std::find(only->begin(), only->end(), row.className) == only->end()) return;
    std::unique_ptr<CZQStruct> s(row.make(args));
    if (!s) return;
    m_list.push_back(s.get());
    if (row.group != ZQStructGroup::Loop) made[ZQStructMakeArgs::Key(row.group, row.number)] = s.get();
    s.release();
  };
  bool cpuTraced = false;
  for (const ZQStructRow* row : order) {
    if (row->group == ZQStructGroup::Loop) break;
    if (row->group == ZQStructGroup::CPU && !cpuTraced) {
      theApp.Trace("CZQJobData::MakeZQ6400CPUStructs\n");
      ZQASSERT(only || made.count(ZQStructMakeArgs::Key(ZQStructGroup::System, 6)) == 1);
      cpuTraced = true;
    }
    makeRow(*row);
  }

  // The loop structures, loop by loop, by the kind of each loop: a loop
  // table received from a panel addresses no CPU outside 0 to 63.
  if (loopInfo && loopInfo->IsValid()) loopInfo->CheckEntries();
  const int loops = CZQJobInfo::GetProductLimit(21, 2, systemType, static_cast<int32_t>(firmwareVersion));
  for (int loop = 0; loop < loops; ++loop) {
    const CZQSCULoopInfo::SCU_LOOP_INFO_ENTRY* entry = loopInfo ? loopInfo->GetEntry(loop) : nullptr;
    if (!entry || entry->LoopType == CZQSCULoopInfo::EMPTY) continue;
    args.loopNo = static_cast<uint8_t>(loop);
    args.cpuNo = entry->CPUNo;
    args.loopIndex = entry->LoopIndex;
    bool known = false;
    for (const ZQStructRow* row : order) {
      if (row->group != ZQStructGroup::Loop || row->loopKind != entry->LoopType) continue;
      known = true;
      makeRow(*row);
    }
    if (!known) theApp.Trace("CZQJobData::MakeZQ6400Structs: loop %i of kind %i has no tables\n", loop,
                             entry->LoopType);
  }
  LinkStructs();
  TraceOpenSets("CZQJobData::MakeZQ6400Structs", "on exit");
}
