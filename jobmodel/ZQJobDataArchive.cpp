// Job archive entries: the structure stream of one job version.
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetJobVersion.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQStructSet.h"
#include "products/ZQFirmwareRule.h"
#include "products/ZQProductLimits.h"
#include "products/ZQSystemTypes.h"
#include "jobmodel/ZQWarningsList.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQLCU6400APAlmInc.h"
#include "structs/ZQLCU6400APDevInfo.h"
#include "structs/ZQLCU6400KRDevInfo.h"
#include "structs/ZQLCUAlarmIncrement.h"
#include "structs/ZQSCUCPUTypes.h"
#include "structs/ZQSCULoopInfo.h"
#include "structs/ZQStructRegistry.h"
#include "core/ZQError.h"

namespace {

// Room for what a serialised structure holds beside its image: the class
// tag, schema and name, the base fields, CPU and loop numbers and the few
// link positions some classes add.
constexpr uint64_t kObjectOverhead = 256;
// The description: its length and at most 255 characters.
constexpr uint64_t kDescription = 4 + 255;
// CPU numbers 0 to 63.
constexpr uint64_t kCPUNumbers = 64;

uint64_t ImageCapacity(const CZQRuntimeClass* cls) {
  if (!cls) return 0;
  std::unique_ptr<CZQObject> object(cls->CreateObject());
  const auto* s = dynamic_cast<const CZQStruct*>(object.get());
  return s ? s->GetImageCapacity() : 0;
}

uint64_t ImageCapacity(const char* className) { return ImageCapacity(CZQStructRegistry().FindClass(className)); }

CZQJobData::ZQArchiveBounds SingleBounds() {
  CZQJobData::ZQArchiveBounds b;
  b.images = ImageCapacity("CZQSCUCPUTypes") + ImageCapacity("CZQSCULoopInfo");
  b.bytes = kDescription + 2 * kObjectOverhead + b.images;
  return b;
}

// The structure set with every loop: the rows of the system and CPU parts
// once, the loop rows of the kind with the most for every loop.
CZQJobData::ZQArchiveBounds SetBounds() {
  CZQJobData::ZQArchiveBounds b = SingleBounds();
  struct Sum {
    size_t count = 0;
    uint64_t images = 0;
  };
  Sum fixed;
  std::map<int, Sum> perLoopKind;
  for (const ZQStructRow* row : ZQStructMakeOrder()) {
    Sum& sum = row->group == ZQStructGroup::Loop ? perLoopKind[row->loopKind] : fixed;
    ++sum.count;
    sum.images += ImageCapacity(row->className);
  }
  Sum loop;
  for (const auto& [kind, sum] : perLoopKind) {
    loop.count = std::max(loop.count, sum.count);
    loop.images = std::max(loop.images, sum.images);
  }
  b.structures = fixed.count + CZQSCULoopInfo::STORAGE_ENTRIES * loop.count;
  b.images += fixed.images + CZQSCULoopInfo::STORAGE_ENTRIES * loop.images;
  b.bytes += fixed.count * kObjectOverhead + fixed.images +
             CZQSCULoopInfo::STORAGE_ENTRIES * (loop.count * kObjectOverhead + loop.images);
  return b;
}

// Every archivable class once for each CPU number.
CZQJobData::ZQArchiveBounds AnyProductBounds() {
  CZQJobData::ZQArchiveBounds b = SingleBounds();
  uint64_t images = 0;
  for (const CZQStructRegistry::Entry& e : CZQStructRegistry::GetEntries()) images += ImageCapacity(e.cls);
  b.structures = kCPUNumbers * CZQStructRegistry::CLASS_COUNT;
  b.images += kCPUNumbers * images;
  b.bytes += kCPUNumbers * (CZQStructRegistry::CLASS_COUNT * kObjectOverhead + images);
  return b;
}

// The classes of a structure set: those its rows make, the CPU types and
// the loop information, and the KR device table (made only by loading).
class CZQStructSetClasses : public IZQClassResolver {
public:
  CZQStructSetClasses() {
    m_names = {"CZQSCUCPUTypes", "CZQSCULoopInfo", "CZQLCU6400KRDevInfo"};
    for (const ZQStructRow* row : ZQStructMakeOrder()) m_names.insert(row->className);
  }
  const CZQRuntimeClass* FindClass(std::string_view name) const override {
    return m_names.count(std::string(name)) ? m_registry.FindClass(name) : nullptr;
  }

private:
  std::set<std::string> m_names;
  CZQStructRegistry m_registry;
};

// The stream's CPU types and loop information must be those of a job of
// the product: the loop table of a firmware version the set is made for (by
// the firmware rule, which also knows where the table exists), of a system
// type of the product, addressing CPUs 0 to 63.
void CheckSingles(const CZQSCUCPUTypes& cpuTypes, const CZQSCULoopInfo& loopInfo, int product) {
  if (cpuTypes.GetProductType() != product || loopInfo.GetProductType() != product)
    throw CZQArchiveException(CZQArchiveException::badData, "product type");
  if (!CZQJobData::HasStructureSet(product)) return;
  const auto f = static_cast<uint32_t>(loopInfo.GetFirmwareVersion());
  if (f < ZQ_FIRMWARE_FIRST || !ZQFirmwareFits(product, loopInfo.GetSystemType(), f) ||
      !ZQIsProductSystemType(product, loopInfo.GetSystemType()) || !loopInfo.IsValid())
    throw CZQArchiveException(CZQArchiveException::badData, loopInfo.GetName());
  try {
    loopInfo.CheckEntries();
  } catch (const CZQError&) {
    throw CZQArchiveException(CZQArchiveException::badData, loopInfo.GetName());
  }
}

// A structure of a set is made for the set's system type, on a CPU 0 to 63
// or on none. Where any class loads (a product without a set), a structure
// is of a product and system type the capacity tables answer for, or of
// none: its extraction may ask them. No set holds a record of a panel's own
// state.
void CheckMember(const CZQStruct& s, const CZQSCULoopInfo& loopInfo, int product) {
  // A record of a panel's own state is no table of any job.
  if (s.IsPanelState()) throw CZQArchiveException(CZQArchiveException::badData, s.GetName() + ": a panel's state");
  if (!CZQJobData::HasStructureSet(product)) {
    const uint16_t of = s.GetProductType();
    const uint8_t system = s.GetSystemType();
    const bool limits =
        of == CZQStruct::NO_PRODUCT || (of <= 6 && (system == CZQStruct::NO_SYSTEM || ZQLimitsAnswerFor(of, system)));
    if (!limits) throw CZQArchiveException(CZQArchiveException::badData, s.GetName());
    return;
  }
  const bool cpu = s.GetCPUNo() == CZQStruct::NO_CPU || (s.GetCPUNo() >= 0 && s.GetCPUNo() < 64);
  const bool system = s.GetSystemType() == CZQStruct::NO_SYSTEM || s.GetSystemType() == loopInfo.GetSystemType();
  if (!cpu || !system)
    throw CZQArchiveException(CZQArchiveException::badData, s.GetName());
}

}  // namespace

const IZQClassResolver& CZQJobData::GetArchiveClasses(int productType) {
  static const CZQStructSetClasses set;
  static const CZQStructRegistry any;
  if (HasStructureSet(productType)) return set;
  return any;
}

const CZQJobData::ZQArchiveBounds& CZQJobData::GetArchiveBounds(int productType) {
  static const ZQArchiveBounds set = SetBounds();
  static const ZQArchiveBounds any = AnyProductBounds();
  return HasStructureSet(productType) ? set : any;
}

bool CZQJobData::ExportJobArchive(int16_t jobID, int16_t versionNo, const std::string& path) {
  theApp.Trace("CZQJobData: Exporting Job %d, Version %d to %s\n", jobID, versionNo, path.c_str());
  // A product the program does not serve (another program stored it) has no archive.
  const int product = GetProductType(jobID);
  if (product > 6) throw CZQError(ZQERR_INVALID_VALUE, "[Jobs]", ZQFormat("ProductType %i", product));
  const auto f = static_cast<uint32_t>(CZQProductLimits::GetDefaultFirmware(product));
  bool written = false;
  try {
    if (BuildStructs(jobID, versionNo, f, GetSystemType(jobID, versionNo), ZQ_WARN_EXPORT, true)) {
      // What the archive holds, Import Job reads back: never a table
      // without valid data, whatever the warnings prompt answered.
      for (const CZQStruct* s : m_list)
        if (!s->IsValid()) throw CZQError(ZQERR_NO_VALID_DATA, s, "");
      if (theApp.GetProfile().GetInt("Test", "DumpSend") != 0) WriteTestDump(1);
      WriteJobArchive(jobID, versionNo, f, path);
      written = true;
    }
  } catch (...) {
    DeleteStructs();
    throw;
  }
  DeleteStructs();
  return written;
}

void CZQJobData::WriteJobArchive(int16_t jobID, int16_t versionNo, uint32_t firmwareVersion,
                                 const std::string& path) {
  (void)firmwareVersion;
  CZQDlgAbort dlg(false, false, m_pProgressParent);
  dlg.Start(ZQFormat(ZQLoadString(156).c_str(), jobID, versionNo), 0, static_cast<int>(m_list.size()), 1);

  CSetJobVersion version;
  if (!version.OpenVersion(jobID, versionNo)) throw CZQError(201, "[JobVersion]", "");
  // The description as 8-bit text, its first 255 characters: a copy for the
  // reader that nothing reads back (Import Job skips it), cut at a whole
  // character. A character without an 8-bit form is refused, as every text
  // that goes into an 8-bit field.
  std::string description;
  const std::string shown = ZQFirstChars(version.m_Description, 255);
  if (!ZQToCP1252(shown, description)) throw CZQError(223, ZQLoadString(3083), version.m_Description);
  version.Close();

  std::vector<uint8_t> bytes;
  CZQObjArchive ar(bytes);
  ar << static_cast<int32_t>(description.size());
  ar.Write(description.data(), description.size());
  ar.WriteObject(m_pCPUTypes);
  ar.WriteObject(m_pLoopInfo);
  for (CZQStruct* s : m_list) s->Relink(1, m_list);
  for (CZQStruct* s : m_list) {
    ar.WriteObject(s);
    dlg.Step();
  }
  for (CZQStruct* s : m_list) s->Relink(0, m_list);

  std::FILE* file = std::fopen(path.c_str(), "wbe");
  if (!file) throw CZQError(13, path, "");
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (std::fclose(file) != 0 || !ok) throw CZQError(13, path, "");
}

void CZQJobData::ImportStructs(CZQObjArchive& ar, int16_t jobID, int16_t versionNo) {
  DeleteStructs();
  {
    CZQDlgAbort dlg(false, false, m_pProgressParent);
    dlg.Start(153, 0, 0, 1);
    try {
      m_pCPUTypes = static_cast<CZQSCUCPUTypes*>(ar.ReadObject(&CZQSCUCPUTypes::classCZQSCUCPUTypes));
      if (!m_pCPUTypes) throw CZQArchiveException(CZQArchiveException::badClass, "CZQSCUCPUTypes");
      m_pLoopInfo = static_cast<CZQSCULoopInfo*>(ar.ReadObject(&CZQSCULoopInfo::classCZQSCULoopInfo));
      if (!m_pLoopInfo) throw CZQArchiveException(CZQArchiveException::badClass, "CZQSCULoopInfo");
      const int product = GetProductType(jobID);
      CheckSingles(*m_pCPUTypes, *m_pLoopInfo, product);
      // The stream ends at an object boundary (or with a null object); an
      // end inside an object is a damaged stream.
      const ZQArchiveBounds& bounds = GetArchiveBounds(product);
      uint64_t images = m_pCPUTypes->GetImageCapacity() + m_pLoopInfo->GetImageCapacity();
      // A table of the set is there once: its structure id on its CPU and
      // loop. The alarm increments come twice, as ULI and ULC tables.
      std::map<std::tuple<int, int, int>, int> tables;
      while (!ar.AtEnd()) {
        CZQObject* object = ar.ReadObject(&CZQStruct::classCZQStruct);
        if (!object) break;
        auto* s = static_cast<CZQStruct*>(object);
        // A reference to an object read before would be owned twice.
        for (const CZQStruct* known : m_list)
          if (known == s) throw CZQArchiveException(CZQArchiveException::badIndex, s->GetName());
        if (object == m_pCPUTypes || object == m_pLoopInfo)
          throw CZQArchiveException(CZQArchiveException::badIndex, s->GetName());
        // More structures, or larger ones, than a job holds: no job.
        images += s->GetImageCapacity();
        if (m_list.size() >= bounds.structures || images > bounds.images) {
          delete s;
          throw CZQArchiveException(CZQArchiveException::badIndex, "more than a job holds");
        }
        m_list.push_back(s);
        CheckMember(*s, *m_pLoopInfo, product);
        s->CheckRecordHeader();
        const bool twice = dynamic_cast<CZQLCUAlarmIncrement*>(s) || dynamic_cast<CZQLCU6400APAlmInc*>(s);
        if (++tables[{s->GetCfgID(), s->GetCPUNo(), s->GetLoopNo()}] > (twice ? 2 : 1))
          throw CZQArchiveException(CZQArchiveException::badIndex, s->GetName() + " twice");
        theApp.Trace("%s loaded (%i)\n", s->GetRuntimeClass()->m_pszClassName, static_cast<int>(m_list.size()) - 1);
        s->SetJob(jobID, versionNo);
      }
      for (CZQStruct* s : m_list) s->Relink(0, m_list);
      // The device tables of AP and KR loops cannot be used without their
      // device-parameter table.
      for (CZQStruct* s : m_list) {
        auto* ap = dynamic_cast<CZQLCU6400APDevInfo*>(s);
        auto* kr = dynamic_cast<CZQLCU6400KRDevInfo*>(s);
        if ((ap && !ap->GetDevParam()) || (kr && !kr->GetDevParam()))
          throw CZQArchiveException(CZQArchiveException::badIndex, s->GetName());
      }
    } catch (const CZQArchiveException& e) {
      DeleteStructs();
      theApp.Trace("CZQJobData::ImportStructs CArchiveException m_cause %i\n", static_cast<int>(e.GetCause()));
      // The archive's own report says where the stream could not be read
      // (the record's table, when a record stopped it); the refusal follows.
      theApp.MessageBox(ZQFormat("The job archive cannot be read: %s.",
                                 e.GetInfo().empty() ? "damaged data" : e.GetInfo().c_str()),
                        ZQ_MB_OK | ZQ_MB_ICONERROR);
      throw CZQError(343, "", "");
    } catch (const CZQError&) {
      // A record of a table its class does not make, named by its header check.
      DeleteStructs();
      throw;
    }
  }
  LinkStructs();
  // The alarm-increment records do not hold their listing variant: the
  // structure set writes the ULI table of each kind before the ULC one.
  int uli = 0;
  int uliAP = 0;
  for (CZQStruct* s : m_list) {
    if (auto* t = dynamic_cast<CZQLCUAlarmIncrement*>(s)) t->SetParamType(uli++ == 0 ? 0 : 1);
    if (auto* t = dynamic_cast<CZQLCU6400APAlmInc*>(s)) t->SetParamType(uliAP++ == 0 ? 0 : 1);
  }
  if (theApp.GetProfile().GetInt("Test", "DumpGet") != 0) WriteTestDump(0);

  try {
    CZQStruct::CheckLeastEntries(m_list);
    CZQDlgAbort dlg(true, false, m_pProgressParent);
    dlg.Start(205, 0, static_cast<int>(m_list.size()) + 2, 1);
    m_pCPUTypes->SetJob(jobID, versionNo);
    m_pCPUTypes->ExtractData();
    dlg.Step();
    m_pLoopInfo->SetJob(jobID, versionNo);
    m_pLoopInfo->ExtractData();
    dlg.Step();
    for (CZQStruct* s : m_list) {
      s->ExtractData();
      dlg.Step();
    }
  } catch (...) {
    DeleteStructs();
    throw;
  }
  DeleteStructs();
}
