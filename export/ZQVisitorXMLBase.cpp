/*
 * Does the part of an XML export that both dialects share: it makes the root element, reads the
 * version's settings, tracks the current parent during the walk and writes the finished bytes.
 * InitDocument comes first, then the walk, then Write, which releases the document.
 * VisitJobVersion stores the database and the job and version numbers before it calls
 * BuildVersion, and the Read methods query with these, so they are of use only from then on.
 * ForEachCircuit and TypeIdOf turn the rows of a loop into numbered, addressed and typed objects
 * and refuse what does not fit with error 310.
 */
#include "export/ZQVisitorXMLBase.h"

#include <new>
#include <utility>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfigSYS.h"
#include "database/recordsets/SetCktAddersSYS.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetManCtrlGroups.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "database/recordsets/SetSYSStatusTypes.h"
#include "database/recordsets/SetSwManCtrl.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetInputCircuitsSYS.h"
#include "database/recordsets/SetJob.h"
#include "database/recordsets/SetJobVersion.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetOutputCircuitsSYS.h"
#include "database/recordsets/SetSYSAdderTypesFrames.h"
#include "database/recordsets/ZQDatabase.h"
#include "export/ZQExportFile.h"
#include "jobmodel/ZQNodeLabels.h"

std::string ZQXmlSchemaNamespace() { return std::string(kZQXmlSchemaHost) + "/schemas/KWRT/Ombrix/"; }

namespace {

constexpr const char* kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// The circuits of the adders of a hardwired loop of type 0: the first device
// address and the number of circuits of adders 0, 1, ... (as
// CSetCktAddersSYS::GetAdderOfAddress counts them).
struct SAdderSpan {
  int adderNo;
  int first;
  int count;
};

// Counts adder numbers up from 0 and stops at the first gap, so an adder behind a missing number
// gets no span. Each span starts where the one before it ends: with a first address of 1 and
// counts of 8 and 4, adder 0 covers 1 to 8 and adder 1 covers 9 to 12. Without an adder 0 the
// result is empty, and ForEachCircuit then refuses any circuit of the loop that it reads.
std::vector<SAdderSpan> ReadAdders(CSetLoopConfig& loop) {
  std::vector<SAdderSpan> adders;
  CSetCktAddersSYS set(loop.GetZQDatabase());
  if (!set.OpenLoop(loop.m_JobID, loop.m_VersionNo, loop.m_LoopNo, "AdderNo")) return adders;
  if (!set.FindFirstInt("LoopNo", loop.m_LoopNo, "AdderNo", 0)) return adders;
  int first = set.GetFirstAddressOfAdder(loop.m_LoopNo, 0);
  for (int adderNo = 0; adderNo <= 255 && set.FindFirstInt("LoopNo", loop.m_LoopNo, "AdderNo", adderNo); ++adderNo) {
    const int count = set.GetCktCount();
    adders.push_back({adderNo, first, count});
    first += count;
  }
  return adders;
}

}  // namespace

CZQVisitorXMLBase::CZQVisitorXMLBase(std::string fileName) : m_strFileName(std::move(fileName)) {}

CZQVisitorXMLBase::~CZQVisitorXMLBase() = default;

// The name comes from a pure virtual method, so this must not be called from the base constructor
// or destructor.
void CZQVisitorXMLBase::Trace(const char* operation) const {
  theApp.Trace("%s::%s\n", GetWriterName(), operation);
}

void CZQVisitorXMLBase::InitDocument() {
  m_doc = std::make_unique<CZQXmlDocument>();
  // m_doc stays set here although nothing was created, which is why later checks test IsCreated as
  // well as the pointer.
  if (!m_doc->Create("Config")) return;
  const std::string ns = ZQXmlSchemaNamespace();
  ZQXmlElement root = m_doc->Root();
  SetAttr(root, "targetNamespace", ns);
  SetAttr(root, "xmlns", ns);
  SetAttr(root, "elementFormDefault", "qualified");
  SetAttr(root, "attributeFormDefault", "unqualified");
  SetAttr(root, "xmlns:xsi", kXsiNamespace);
  // The attribute takes pairs of namespace and location; the namespace serves as both.
  SetAttr(root, "xsi:schemaLocation", ns + " " + ns);
  // The root becomes the parent without entering the stack, so the Pop that matches the outermost
  // Push leaves m_parent null, not at the root.
  m_parent = root;
}

bool CZQVisitorXMLBase::VisitJob(CSetJob&) {
  Trace("VisitJob");
  return true;
}

bool CZQVisitorXMLBase::VisitJobVersion(CSetJobVersion& version) {
  Trace("VisitJobVersion");
  m_nJobID = version.m_JobID;
  m_nVersionNo = version.m_VersionNo;
  CZQDatabase* db = version.GetZQDatabase();
  m_pDb = db;
  {
    CSetJob job(db);
    if (!job.OpenVersion(m_nJobID, ZQ_NO_VERSION)) throw CZQError(301, m_nJobID, m_nVersionNo);
    m_jobGUID = job.GetJobGUID();
    m_strJobDescription = job.GetDescription();
  }
  m_versionGUID = version.GetVersionGUID();
  // The question is asked only for a null GUID, as the second operand is not evaluated otherwise.
  if (m_versionGUID.IsNull() &&
      theApp.MessageBoxId(123, ZQ_MB_YESNO | ZQ_MB_ICONQUESTION) != ZQ_IDYES)
    throw CZQError(3, "", "");
  if (!m_doc || !m_doc->IsCreated()) throw CZQError(4715, "", "");
  // The checks above stand outside the try so that their codes 301, 3 and 4715 reach the caller
  // unchanged.
  try {
    {
      CSetOptions options(db);
      // If the options do not open, the members keep the values they had: initially type 0 and
      // both flags false.
      if (options.OpenVersion(m_nJobID, m_nVersionNo)) {
        m_nDevParamType = options.m_DevParamType;
        m_bDriftComp = options.m_DriftComp;
        m_bNightSens = options.m_AutoAftHrs;
      }
    }
    BuildVersion(version);
  } catch (const CZQError& e) {
    // Our own refusals name what they refuse; everything else is 4714.
    if (e.GetCode() == 4712 || e.GetCode() == 4713 || e.GetCode() == 310) throw;
    // The code and text of the caught error are dropped here. A new refusal code that BuildVersion
    // should pass on has to join the test above.
    throw CZQError(4714, "", "");
  } catch (const std::bad_alloc&) {
    throw CZQError(4712, "", "");
  }
  return true;
}

bool CZQVisitorXMLBase::VisitJobVersionPost(CSetJobVersion&) {
  Trace("VisitJobVersionPost");
  return true;
}

bool CZQVisitorXMLBase::VisitDisplayFrames(CSetDisplayFrames& frames, CSetSYSAdderTypesFrames& adderType) {
  Trace("VisitDisplayFrames");
  theApp.Trace("CPU %d, Type %d, First Frame %d of %d %s\n", frames.m_CPUNo, adderType.m_SYSAdderTypesAdderType,
               frames.m_FrameNo, adderType.m_FrameCount, adderType.m_SYSAdderTypesTag.c_str());
  return true;
}

bool CZQVisitorXMLBase::VisitMainDisplay(CSetCPUConfigSYS&) {
  Trace("VisitMainDisplay");
  return true;
}

bool CZQVisitorXMLBase::VisitCustomMessages(CSetCPUConfigSYS&) {
  Trace("VisitCustomMessages");
  return true;
}

// m_pending is not cleared, so a second Push without a new pending element stacks the same element
// again and needs its own Pop.
void CZQVisitorXMLBase::Push() {
  ++m_nDepth;
  m_parent = m_pending;
  m_stack.AddHead(m_pending);
}

void CZQVisitorXMLBase::Pop() {
  // A Pop without a Push is reported and changes nothing, which keeps the depth from going
  // negative.
  if (m_nDepth <= 0) {
    ZQVERIFY_FAILED();
    return;
  }
  --m_nDepth;
  m_stack.RemoveHead();
  m_parent = m_stack.GetHead();
}

std::string CZQVisitorXMLBase::SerializeDocument() {
  if (!m_doc || !m_doc->IsCreated()) throw CZQError(4715, "", "");
  return m_doc->Serialize();
}

// The bytes are taken before anything is released, so a failure to serialise leaves the document
// in place. The element handles are cleared before the document goes, so that none outlives it.
// After that the document is gone even if the file cannot be written, and another Write throws
// 4715 until InitDocument and the walk have run again.
void CZQVisitorXMLBase::Write() {
  const std::string bytes = SerializeDocument();
  m_stack.RemoveAll();
  m_parent = m_pending = nullptr;
  m_doc.reset();
  ZQWriteExportFile(m_strFileName, bytes, 4716);
}

void CZQVisitorXMLBase::ForEachCircuit(
    CSetLoopConfig& loop, const std::function<void(const SCircuit&, CSetInputCircuitsSYS*)>& visit) {
  CZQDatabase* db = loop.GetZQDatabase();
  const bool adders = loop.m_LoopType == 0;
  const std::vector<SAdderSpan> spans = adders ? ReadAdders(loop) : std::vector<SAdderSpan>();
  // The object number and address text of a circuit at a device address.
  auto place = [&](SCircuit& c, int devAddr, bool hasPoints, const std::function<std::string()>& pointAddress) {
    // On a loop with adders the number holds the adder above the low four bits and the index
    // within them. If adder 2 starts at address 17, address 20 has index 3, number 2 * 16 + 3 = 35
    // and text "2.3". Numbers stay distinct as long as an adder has at most 16 circuits.
    if (adders) {
      for (const SAdderSpan& span : spans) {
        if (devAddr >= span.first && devAddr < span.first + span.count) {
          const int index = devAddr - span.first;
          c.number = static_cast<uint16_t>((span.adderNo * 16) | index);
          c.address = ZQFormat("%i.%i", span.adderNo, index);
          return;
        }
      }
      // An address outside the spans has no adder to number it by, so the export stops here.
      throw CZQError(310, ZQFormat("the circuit adders of loop %d", loop.m_LoopNo),
                     ZQFormat("%s circuit %d at address %d", c.classId == kZQClassInput ? "input" : "output", c.cktNo,
                              devAddr));
    }
    c.number = static_cast<uint16_t>(devAddr);
    // The order of the tests matters only for inputs of type 265, whose text is fixed here:
    // address 101 gives "1.101". Other types outside the multi-point range get point 1, so address
    // 12 gives "12.1".
    if (c.classId == kZQClassInput && c.devType == 265)
      c.address = ZQFormat("%i.%i", devAddr - 100, devAddr);
    else if (hasPoints)
      c.address = pointAddress();
    else
      c.address = ZQFormat("%i.1", devAddr);
  };
  // The range is 0x900 to 0x9FF, both ends included.
  auto multiPoint = [](int devType) { return devType >= 2304 && devType <= 2559; };

  CSetInputCircuitsSYS inputs(db);
  // Switch inputs are left out by the query itself, so they never reach place and need no adder.
  if (inputs.OpenLoop(loop.m_JobID, loop.m_VersionNo, loop.m_LoopNo, "",
                      ZQFormat("[InputCircuits].[DevType] <> %i ", CSetInputCircuits::kSwitchInputType))) {
    for (; !inputs.IsEOF(); inputs.MoveNext()) {
      SCircuit c{kZQClassInput, inputs.m_CktNo, inputs.m_InputCircuitsDevType, inputs.m_InputCircuitsProcessType,
                 0, std::string(), inputs.m_InputCircuitsTag};
      // The lambda reads the row the set stands on, so it has to run before MoveNext; place calls
      // it only for a multi-point circuit on a loop without adders.
      place(c, inputs.m_DevAddr, multiPoint(c.devType), [&] { return inputs.GetAddress(); });
      // The set is lent for the current row only. A visitor that moves it would make this loop
      // skip circuits.
      visit(c, &inputs);
    }
  }
  CSetOutputCircuitsSYS outputs(db);
  if (outputs.OpenLoop(loop.m_JobID, loop.m_VersionNo, loop.m_LoopNo)) {
    for (; !outputs.IsEOF(); outputs.MoveNext()) {
      SCircuit c{kZQClassOutput, outputs.m_CktNo, outputs.m_OutputCircuitsDevType,
                 outputs.m_OutputCircuitsProcessType, 0, std::string(), outputs.m_OutputCircuitsTag};
      place(c, outputs.m_DevAddr, multiPoint(c.devType), [&] { return outputs.GetAddress(); });
      // Outputs come with a null set, so a visitor must test the pointer and take what it needs
      // from the SCircuit.
      visit(c, nullptr);
    }
  }
}

int CZQVisitorXMLBase::TypeIdOf(std::span<const SZQXmlObjectType> types, uint8_t classId, uint16_t devType,
                                const SCircuit* circuit) const {
  const int id = ZQXmlFindTypeID(types, classId, devType);
  // Zero is a valid id; only a negative result means that the table lacks the pair.
  if (id >= 0) return id;
  if (circuit)
    throw CZQError(310, "the object types of the XML export",
                   ZQFormat("%s circuit %d (DevType %d, address %s)",
                            circuit->classId == kZQClassInput ? "input" : "output", circuit->cktNo,
                            circuit->devType, circuit->address.c_str()));
  throw CZQError(310, "the object types of the XML export", ZQFormat("class %d, DevType %d", classId, devType));
}

CZQVisitorXMLBase::ECpuGroup CZQVisitorXMLBase::CpuGroupOf(uint8_t cpuType) {
  switch (cpuType) {
    case 2: case 3: case 4: return ECpuGroup::LoopController;
    case 19: case 20: return ECpuGroup::Annunciator;
    case 0: case 6: case 7: case 8: case 9: return ECpuGroup::BaseIO;
    // Listed apart from the default so that these types pass without a group and are not refused.
    case 5: case 16: return ECpuGroup::None;
    default: return ECpuGroup::Unknown;
  }
}

std::optional<std::string> CZQVisitorXMLBase::CpuGroupLabel(const CSetCPUConfigSYS& cpu) {
  switch (CpuGroupOf(cpu.m_CPUConfigCPUType)) {
    case ECpuGroup::LoopController:
      return ZQNodeBaseLabel(cpu.m_JobID, cpu.m_VersionNo, cpu.m_CPUNo, cpu.GetZQDatabase());
    case ECpuGroup::Annunciator:
      return ZQNode6400AnnunLabel(cpu.m_CPUConfigCPUType);
    case ECpuGroup::BaseIO: case ECpuGroup::None:
      // An empty result covers both groups; a caller that has to tell them apart asks CpuGroupOf.
      return std::nullopt;
    case ECpuGroup::Unknown:
      break;
  }
  // Reached only for an unknown type. The call does not return, so no value is needed after it.
  ThrowUnknownCPU(cpu);
}

void CZQVisitorXMLBase::ThrowUnknownCPU(const CSetCPUConfigSYS& cpu) {
  throw CZQError(310, "the CPU types of the XML export",
                 ZQFormat("CPU %d (CPU type %d)", cpu.m_CPUNo, cpu.m_CPUConfigCPUType));
}

void CZQVisitorXMLBase::ThrowUnknownLoop(const CSetLoopConfig& loop) {
  throw CZQError(310, "the loop types of the XML export",
                 ZQFormat("loop %d of CPU %d (loop type %d)", loop.m_LoopNo, loop.m_CPUNo, loop.m_LoopType));
}

std::vector<CZQVisitorXMLBase::SStatusType> CZQVisitorXMLBase::ReadStatusTypes() const {
  std::vector<SStatusType> rows;
  CZQDatabase* db = m_pDb;
  CSetSYSStatusTypes types(db);
  types.m_strSort = "Status";
  // A table that does not open gives an empty list, not an error.
  if (types.OpenFiltered())
    for (; !types.IsEOF(); types.MoveNext()) rows.push_back({types.m_Status, types.m_Tag});
  return rows;
}

// Gives one row for each switch, not for each group: a group with three matching switches appears
// three times, and one with none does not appear. The group numbers therefore repeat, and a caller
// that wants them once must merge them.
std::vector<CZQVisitorXMLBase::SManCtrlSwitch> CZQVisitorXMLBase::ReadManCtrlSwitches() const {
  std::vector<SManCtrlSwitch> rows;
  CZQDatabase* db = m_pDb;
  CSetManCtrlGroups groups(db);
  if (!groups.OpenVersion(m_nJobID, m_nVersionNo, "CtrlGrp")) return rows;
  for (; !groups.IsEOF(); groups.MoveNext()) {
    CSetSwManCtrlGroups switches(db);
    if (!switches.OpenVersion(m_nJobID, m_nVersionNo, "CPUNo",
                              ZQFormat("[SwManCtrl].[CtrlGrp] = %i AND CtrlType = %d ", groups.m_CtrlGrp, 1)))
      continue;
    for (; !switches.IsEOF(); switches.MoveNext()) {
      // Reads the rows the sets stand on at the time of the call, so the text is put together only
      // when a lookup fails.
      const auto where = [&] {
        return ZQFormat("switch %d of frame %d on CPU %d (manual-control group %d)", switches.m_SwitchNo,
                        switches.m_FrameNo, switches.m_CPUNo, groups.m_CtrlGrp);
      };
      CSetDisplayFrames frames(db);
      frames.OpenCPU(m_nJobID, m_nVersionNo, switches.m_CPUNo);
      if (!frames.FindFirstInt("FrameNo", switches.m_FrameNo)) throw CZQError(310, "[DisplayFrames]", where());
      const uint8_t led = CSetSYSFrameTypes::GetSwitchLed(frames.m_FrameType, switches.m_SwitchNo, 0);
      // 255 stands for a switch without an LED, which needs no row in the lookup. For other values
      // the row is only checked to exist; nothing is read from it.
      if (led != 255) {
        CSetLedLookupDefs leds(db);
        leds.OpenCPU(m_nJobID, m_nVersionNo, switches.m_CPUNo);
        if (!leds.FindFirstInt("[LedLookup].[FrameNo]", switches.m_FrameNo, "[LedLookup].[LedNo]", led))
          throw CZQError(310, "[LedLookup]", where());
      }
      rows.push_back({groups.m_CtrlGrp, led != 255});
    }
  }
  return rows;
}

std::vector<CZQVisitorXMLBase::SFireSwitch> CZQVisitorXMLBase::ReadFireSwitches() const {
  std::vector<SFireSwitch> rows;
  CZQDatabase* db = m_pDb;
  CZQRecordset set(db);
  // The join on both SwType and Switch supplies the Tag, and a switch without a matching type row
  // drops out. DISTINCT folds rows with the same Tag and Switch into one, however often the
  // version uses that switch.
  set.OpenSQL(ZQFormat("SELECT DISTINCT Tag, SwComCtrl.Switch FROM SwComCtrl, SYSSwitchTypes WHERE JobId = %d AND "
                       "VersionNo = %d AND SwComCtrl.SwType = %d AND SwComCtrl.SwType = SYSSwitchTypes.SwType AND "
                       "SwComCtrl.Switch = SYSSwitchTypes.Switch ORDER BY Tag ",
                       m_nJobID, m_nVersionNo, 64));
  // The fields are read by position, so column 0 must stay Tag and column 1 Switch.
  for (; !set.IsEOF(); set.MoveNext())
    rows.push_back({set.GetFieldValue(0).AsText(), static_cast<uint8_t>(set.GetFieldValue(1).AsInt())});
  return rows;
}
