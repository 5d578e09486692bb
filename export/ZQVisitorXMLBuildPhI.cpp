/*
 * Writes one job as an XML tree of FireObject elements without group numbers. BuildVersion adds
 * the class, configuration and type tables and then JobInfo with the system statuses and switches;
 * the CPU and loop visits add their elements below m_parent and leave them in m_pending. Location
 * is spelled out in child elements, with "N/A" where a level does not apply. Loop inputs may also
 * get day and night sensitivity thresholds, read from a level table that is opened once, on the
 * first loop, and shared by the later ones.
 */
#include "export/ZQVisitorXMLBuildPhI.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfigSYS.h"
#include "database/recordsets/SetInputCircuitsSYS.h"
#include "database/recordsets/SetJobVersion.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/SetSYSDevLevels.h"
#include "jobmodel/ZQNodeLabels.h"

namespace {
constexpr const char* kNA = "N/A";
// Pads CPU, loop and class numbers, so 5 becomes "005"; a number above 999 keeps all its digits.
std::string Num3(int n) { return ZQFormat("%03d", n); }
}  // namespace

CZQVisitorXMLBuildPhI::CZQVisitorXMLBuildPhI(std::string fileName) : CZQVisitorXMLBase(std::move(fileName)) {}

CZQVisitorXMLBuildPhI::~CZQVisitorXMLBuildPhI() = default;

// The job GUID in front makes ids from different jobs differ, which is why this needs an instance
// whose m_jobGUID is already set. CPU 1, loop 4, object 120 and class 9 give the GUID's hex text
// followed by "00100400120009".
std::string CZQVisitorXMLBuildPhI::FormatUniqueID(int node, int loop, uint16_t number, uint8_t classId) const {
  return m_jobGUID.FormatHex() + ZQFormat("%03d%03d%05d%03d", node, loop, number, classId);
}

void CZQVisitorXMLBuildPhI::AddUniqueID(ZQXmlElement element, int node, int loop, uint16_t number, uint8_t classId) {
  SetAttr(element, "UniqueID", FormatUniqueID(node, loop, number, classId));
}

// The class is zero-padded here but plain in the ClassStateMap and DeviceTypes tables: class 7
// reads "007" in an object and "7" there. The type and configuration ids are plain in both places.
void CZQVisitorXMLBuildPhI::AddDeviceType(ZQXmlElement object, uint8_t classId, uint8_t processType,
                                          uint16_t devType, const SCircuit* circuit) {
  const int typeId = TypeIdOf(ZQXmlTypesPhI(), classId, devType, circuit);
  AddText(object, "ClassID", Num3(classId));
  AddText(object, "DevType", ZQFormat("%d", typeId));
  AddText(object, "DevConfig", ZQFormat("%d", ZQXmlConfigOfProcessType(processType)));
}

// There is no object number among the arguments, and no UniqueID is set. Objects that carry one
// are built child by child in their callers, with the same order of children as here.
ZQXmlElement CZQVisitorXMLBuildPhI::AddSystemObject(ZQXmlElement parent, const std::string& tag,
                                                    const std::string& cpuNo, const std::string& loopNo,
                                                    uint8_t classId) {
  ZQXmlElement object = Add(parent, "FireObject");
  AddText(object, "Tag", tag);
  AddText(object, "Address", kNA);
  AddText(object, "NodeNo", kNA);
  AddText(object, "CPUNo", cpuNo);
  AddText(object, "LoopNo", loopNo);
  AddDeviceType(object, classId, kZQXmlNoProcessType, kZQXmlNoDevType);
  return object;
}

// The tables go in ahead of JobInfo, whose objects refer to their ids. The version argument is not
// read; GUIDs and description are taken from members that must already be set.
void CZQVisitorXMLBuildPhI::BuildVersion(CSetJobVersion& version) {
  ZQXmlElement root = m_parent;

  ZQXmlElement classMap = Add(root, "ClassStateMap");
  for (const SZQXmlClass& cls : ZQXmlClasses()) {
    if (!cls.listed) continue;
    ZQXmlElement element = Add(classMap, "Class");
    SetAttr(element, "id", ZQFormat("%d", cls.classId));
    AddText(element, "ClassName", cls.name);
    for (const SZQXmlState& state : ZQXmlFindClassStates(cls.classId)) {
      ZQXmlElement st = Add(element, "State");
      SetAttr(st, "id", ZQFormat("%d", state.value));
      AddText(st, "StateName", state.name);
      AddText(st, "Desc", state.desc);
    }
    AddText(element, "DefaultState", "0");
  }

  ZQXmlElement configs = Add(root, "DeviceConfigurations");
  for (const SZQXmlConfiguration& config : ZQXmlConfigurations()) {
    ZQXmlElement element = Add(configs, "Configuration");
    SetAttr(element, "id", ZQFormat("%d", config.id));
    AddText(element, "ConfigName", config.name);
  }

  ZQXmlElement types = Add(root, "DeviceTypes");
  // Type ids already written. Table rows that share an id yield one Type element, with the class
  // and name of the first such row, so reordering the table can change the output.
  std::vector<int> written;
  for (const SZQXmlObjectType& row : ZQXmlTypesPhI()) {
    if (std::find(written.begin(), written.end(), row.typeId) != written.end()) continue;
    written.push_back(row.typeId);
    ZQXmlElement element = Add(types, "Type");
    SetAttr(element, "id", ZQFormat("%d", row.typeId));
    AddText(element, "Class", ZQFormat("%d", row.classId));
    AddText(element, "DevTypeName", row.name);
  }

  ZQXmlElement jobInfo = Add(root, "JobInfo");
  SetAttr(jobInfo, "JobVersion", m_versionGUID.FormatHex());
  SetAttr(jobInfo, "PanelGUID", m_jobGUID.FormatHex());
  SetAttr(jobInfo, "ProductType", "ZQ-6400");
  SetAttr(jobInfo, "Tag", m_strJobDescription);
  SetAttr(jobInfo, "NodeNo", kNA);
  SetAttr(jobInfo, "CPUNo", kNA);
  SetAttr(jobInfo, "LoopNo", kNA);
  SetAttr(jobInfo, "Address", kNA);

  ZQXmlElement statuses = Add(jobInfo, "SystemStatus");
  for (const SStatusType& status : ReadStatusTypes())
    AddSystemObject(statuses, status.tag, kNA, kNA, kZQClassSysStatus);
  ZQXmlElement catchAll = Add(statuses, "FireObject");
  // Number 255 with CPU 0 and loop 0 marks the catch-all of the whole system; the CPU and loop
  // catch-alls use 255 with their own CPU and loop numbers.
  AddUniqueID(catchAll, 0, 0, 255, kZQClassSysStatus);
  AddText(catchAll, "Tag", "Catch All Sys Status");
  AddText(catchAll, "Address", kNA);
  AddText(catchAll, "NodeNo", kNA);
  AddText(catchAll, "CPUNo", kNA);
  AddText(catchAll, "LoopNo", kNA);
  AddDeviceType(catchAll, kZQClassSysStatus, kZQXmlNoProcessType, kZQXmlNoDevType);

  ZQXmlElement switches = Add(jobInfo, "Switches");
  AddManCtrlObjects(switches);
  AddSwitchObjects(switches);

  m_pending = jobInfo;
}

void CZQVisitorXMLBuildPhI::AddManCtrlObjects(ZQXmlElement parent) {
  for (const SManCtrlSwitch& sw : ReadManCtrlSwitches()) {
    ZQXmlElement object = Add(parent, "FireObject");
    AddUniqueID(object, 0, 0, static_cast<uint16_t>(sw.ctrlGrp), kZQClassManCtrl);
    // Without an LED the element ends here, holding its UniqueID and no children, so it has no
    // Switch mark either.
    if (!sw.hasLed) continue;
    AddText(object, "Tag", "");
    AddText(object, "Address", kNA);
    AddText(object, "NodeNo", kNA);
    AddText(object, "CPUNo", kNA);
    AddText(object, "LoopNo", kNA);
    AddDeviceType(object, kZQClassManCtrl, kZQXmlNoProcessType, kZQXmlNoDevType);
    AddText(object, "Switch", "True");
  }
}

void CZQVisitorXMLBuildPhI::AddSwitchObjects(ZQXmlElement parent) {
  for (const SFireSwitch& sw : ReadFireSwitches()) {
    ZQXmlElement object = Add(parent, "FireObject");
    // The switch number can equal a control group number written just before; the class part of
    // the id separates the two.
    AddUniqueID(object, 0, 0, sw.sw, kZQClassFireSwitch);
    AddText(object, "Tag", sw.tag);
    AddText(object, "Address", kNA);
    AddText(object, "NodeNo", kNA);
    AddText(object, "CPUNo", kNA);
    AddText(object, "LoopNo", kNA);
    AddDeviceType(object, kZQClassFireSwitch, kZQXmlNoProcessType, kZQXmlNoDevType);
    AddText(object, "Switch", "True");
  }
}

bool CZQVisitorXMLBuildPhI::VisitCPUConfigSYS(CSetCPUConfigSYS& cpu) {
  Trace("VisitCPUConfigSYS");
  const std::optional<std::string> label = CpuGroupLabel(cpu);
  // Nothing is added and m_pending keeps its earlier value, yet the visit reports success.
  if (!label) return true;  // no group, or the base I/O visit makes it
  ZQXmlElement element = Add(m_parent, "CPU");
  AddText(element, "Tag", *label);
  AddText(element, "Address", kNA);
  AddText(element, "CPUNo", Num3(cpu.m_CPUNo));
  AddText(element, "LoopNo", kNA);
  m_pending = element;
  return true;
}

bool CZQVisitorXMLBuildPhI::VisitBaseIO(CSetCPUConfigSYS& cpu) {
  Trace("VisitBaseIO");
  // Tested before the first Add, so an unsuitable CPU type leaves no partial CPU element behind.
  if (CpuGroupOf(cpu.m_CPUConfigCPUType) != ECpuGroup::BaseIO) ThrowUnknownCPU(cpu);
  const int cpuNo = cpu.m_CPUNo;
  ZQXmlElement element = Add(m_parent, "CPU");
  AddText(element, "Address", kNA);
  AddText(element, "CPUNo", Num3(cpuNo));
  AddText(element, "LoopNo", kNA);
  // The CPU element itself is handed over, not the CPUStatus element below it, which takes only
  // the status objects made in this method.
  m_pending = element;

  ZQXmlElement status = Add(element, "CPUStatus");
  AddSystemObject(status, "Command Mode Active", Num3(cpuNo), kNA, kZQClassCPUStatus);
  ZQXmlElement catchAll = Add(status, "FireObject");
  AddUniqueID(catchAll, cpuNo, 0, 255, kZQClassCPUStatus);
  AddText(catchAll, "Tag", "Catch All CPU Status");
  AddText(catchAll, "Address", kNA);
  AddText(catchAll, "NodeNo", kNA);
  AddText(catchAll, "CPUNo", Num3(cpuNo));
  AddText(catchAll, "LoopNo", kNA);
  AddDeviceType(catchAll, kZQClassCPUStatus, kZQXmlNoProcessType, kZQXmlNoDevType);
  // Object numbers count from 0 and tags from 1: i = 0 gives number 00000 with "Misc Inputs part
  // 1", i = 1 gives 00001 with "part 2". Their class differs from that of the status objects
  // above, though they share the CPUStatus parent.
  for (int i = 0; i < 2; ++i) {
    ZQXmlElement misc = Add(status, "FireObject");
    AddUniqueID(misc, cpuNo, 0, static_cast<uint16_t>(i), kZQClassBasePanel);
    AddText(misc, "Tag", ZQFormat("Misc Inputs part %d", i + 1));
    AddText(misc, "Address", kNA);
    AddText(misc, "NodeNo", kNA);
    AddText(misc, "CPUNo", Num3(cpuNo));
    AddText(misc, "LoopNo", kNA);
    AddDeviceType(misc, kZQClassBasePanel, kZQXmlNoProcessType, kZQXmlNoDevType);
  }
  return true;
}

bool CZQVisitorXMLBuildPhI::VisitLoopConfig(CSetLoopConfig& loop) {
  Trace("VisitLoopConfig");
  // Refuses an unknown loop type before any element is made for it.
  switch (loop.m_LoopType) {
    case 0: case 1: case 3: case 5: case 7: case 8: break;
    default: ThrowUnknownLoop(loop);
  }
  const int cpuNo = loop.m_CPUNo, loopNo = loop.m_LoopNo;
  ZQXmlElement element = Add(m_parent, "Loop");
  AddText(element, "CPUNo", Num3(cpuNo));
  AddText(element, "LoopNo", Num3(loopNo));
  AddText(element, "Address", kNA);

  const std::string label = ZQNodeLoopLabel(loop.m_LoopNo, loop.m_LoopType);
  ZQXmlElement status = Add(element, "LoopStatus");
  // The first entry uses the loop number as its object number, the second the catch-all number
  // 255. For CPU 1 and loop 4 the digits after the GUID begin 00100400004 and 00100400255.
  const std::pair<uint16_t, std::string> objects[] = {
      {static_cast<uint16_t>(loopNo), label + " status"},
      {255, label + " Catch All status"},
  };
  for (const auto& [number, tag] : objects) {
    ZQXmlElement object = Add(status, "FireObject");
    AddUniqueID(object, cpuNo, loopNo, number, kZQClassLoopStatus);
    AddText(object, "Tag", tag);
    AddText(object, "Address", kNA);
    AddText(object, "NodeNo", kNA);
    AddText(object, "CPUNo", Num3(cpuNo));
    AddText(object, "LoopNo", Num3(loopNo));
    AddDeviceType(object, kZQClassLoopStatus, kZQXmlNoProcessType, kZQXmlNoDevType);
  }
  // Here the status objects come before the circuits, the reverse of the Phase II writer.
  AddCircuitObjects(loop, element);
  m_pending = element;
  return true;
}

// Gives "N/A" for both texts when the level is out of range or has no text. Needs m_levels to be
// open, which ReadThresholds checks before calling.
CZQVisitorXMLBuildPhI::SThreshold CZQVisitorXMLBuildPhI::ReadThreshold(int devType, uint8_t sens) {
  SThreshold threshold{kNA, kNA};
  // Levels above 39 do not exist.
  if (sens > 39) return threshold;
  const std::string text = m_levels->GetLevelText(devType, sens, true);
  if (text.empty()) return threshold;
  threshold.percentage = text;
  // Has to be read straight after GetLevelText, while the record set still stands on the row that
  // was found; another lookup first would give the increment of a different row.
  threshold.level = ZQFormat("%d", m_levels->m_Increment);  // the row GetLevelText found
  return threshold;
}

// False leaves day and night untouched. True does not promise usable levels: a known device type
// with sensitivity 40 still returns true, and its texts are "N/A".
bool CZQVisitorXMLBuildPhI::ReadThresholds(const CSetInputCircuitsSYS& input, SThreshold& day, SThreshold& night) {
  if (!m_levels) return false;
  const int devType = input.m_InputCircuitsDevType;
  // Device type 265 skips this lookup and goes straight to reading its levels; other types need at
  // least one row in the table.
  if (devType != 265 && !m_levels->FindFirstInt("DevType", devType)) return false;
  day = ReadThreshold(devType, input.m_DaySens);
  // Without separate night sensitivity the day setting is used again, so the night row is written
  // with the same values as the day row.
  night = ReadThreshold(devType, m_bNightSens ? input.m_NightSens : input.m_DaySens);
  return true;
}

void CZQVisitorXMLBuildPhI::AddCircuitObjects(CSetLoopConfig& loop, ZQXmlElement parent) {
  // The flag is set before the attempt, so a missing level set is looked for once and not again on
  // later loops.
  if (!m_bLevelsRead) {
    // A parameter set without levels means inputs without thresholds.
    m_bLevelsRead = true;
    auto levels = std::make_unique<CSetSYSDevLevels>(loop.GetZQDatabase());
    try {
      levels->OpenLevels(m_nDevParamType, m_bDriftComp);
      // Moved in only after OpenLevels succeeded, so a non-null m_levels means an opened record
      // set.
      m_levels = std::move(levels);
    } catch (const CZQError& e) {
      // Code 201 is the accepted case: m_levels stays null, ReadThresholds returns false and the
      // circuits are written with Analog "False". Other errors end the export of this loop.
      if (e.GetCode() != 201) throw;
    }
  }
  const int cpuNo = loop.m_CPUNo, loopNo = loop.m_LoopNo;
  ForEachCircuit(loop, [&](const SCircuit& c, CSetInputCircuitsSYS* input) {
    ZQXmlElement object = Add(parent, "FireObject");
    AddUniqueID(object, cpuNo, loopNo, c.number, c.classId);
    AddText(object, "Tag", c.tag);
    AddText(object, "Address", c.address);
    AddText(object, "NodeNo", kNA);
    AddText(object, "CPUNo", Num3(cpuNo));
    AddText(object, "LoopNo", Num3(loopNo));
    AddDeviceType(object, c.classId, c.processType, static_cast<uint16_t>(c.devType), &c);
    SThreshold day, night;
    // The input record can be null, and it is tested first so that it is not dereferenced.
    const bool analog = input && ReadThresholds(*input, day, night);
    AddText(object, "Analog", analog ? "True" : "False");
    // Leaves the callback for this circuit only; the remaining circuits are still visited.
    if (!analog) return;
    ZQXmlElement thresholds = Add(object, "SensitivityThresholds");
    const std::pair<const char*, const SThreshold*> rows[] = {{"Day Mode", &day}, {"Night Mode", &night}};
    for (const auto& [tag, threshold] : rows) {
      ZQXmlElement element = Add(thresholds, "Threshold");
      AddText(element, "ThresholdTag", tag);
      AddText(element, "Percentage", threshold->percentage);
      AddText(element, "Level", threshold->level);
    }
  });
}
