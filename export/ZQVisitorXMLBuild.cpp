/*
 * Writes one job as an XML tree in which objects sit in numbered groups. BuildVersion first lays
 * down the lookup tables (classes, types, queues, columns, configurations) and the JobInfo
 * element; the Visit methods then hang CPU and loop groups below m_parent and leave the new
 * element in m_pending. AddGroup draws group ids from the running counter m_nGroupID, so the order
 * of the calls decides the numbers. Objects get their UniqueID in AddObject and their type and
 * configuration in AddObjectType, while circuits and switches come from the readers of the base
 * class.
 */
#include "export/ZQVisitorXMLBuild.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfigSYS.h"
#include "database/recordsets/SetLoopConfig.h"
#include "jobmodel/ZQNodeLabels.h"

namespace {

constexpr const char* kNA = "N/A";

struct SQueue {
  int id;
  const char* tag;
  const char* color;
};
constexpr SQueue kQueues[] = {
    {1, "Alarm", "Alarm"}, {2, "Supervisory", "Supervisory"}, {3, "Trouble", "Trouble"}, {4, "Monitor", "Monitor"}};
// Must stay the id of a row in kQueues, because BuildVersion writes it as TroubleQueueID beside
// those rows.
constexpr int kTroubleQueue = 3;

// The list columns of the monitoring product that objects fill.
constexpr const char* kColumns[] = {"CPU", "Loop"};

}  // namespace

CZQVisitorXMLBuild::CZQVisitorXMLBuild(std::string fileName) : CZQVisitorXMLBase(std::move(fileName)) {}

CZQVisitorXMLBuild::~CZQVisitorXMLBuild() = default;

// CPU 2, loop 1, object 17 and class 5 give "00200100017005". The widths are minimums: number and
// class fit by their integer types, but the text keeps its 14 digits only while node and loop stay
// within 0 to 999.
std::string CZQVisitorXMLBuild::FormatUniqueID(int node, int loop, uint16_t number, uint8_t classId) {
  return ZQFormat("%03d%03d%05d%03d", node, loop, number, classId);
}

ZQXmlElement CZQVisitorXMLBuild::AddGroup(ZQXmlElement parent, const char* type, const std::string& tag) {
  ZQXmlElement group = Add(parent, "ObjectGroup");
  // The id is taken before any nested group is made, so a parent has a lower id than its children.
  // With a fresh counter System Status gets 100 and System Switches 110; a base I/O CPU that
  // follows takes 120 and its CPUStatus group 130.
  SetAttr(group, "id", ZQFormat("%d", m_nGroupID));
  m_nGroupID += 10;
  SetAttr(group, "Type", type);
  SetAttr(group, "Tag", tag);
  return group;
}

ZQXmlElement CZQVisitorXMLBuild::AddObject(ZQXmlElement parent, int node, int loop, uint16_t number,
                                           uint8_t classId) {
  ZQXmlElement object = Add(parent, "Object");
  SetAttr(object, "UniqueID", FormatUniqueID(node, loop, number, classId));
  return object;
}

// The circuit is passed on to TypeIdOf only for loop circuits; statuses and switches leave it null
// and are typed by class and device type alone.
void CZQVisitorXMLBuild::AddObjectType(ZQXmlElement object, uint8_t classId, uint8_t processType, uint16_t devType,
                                       const SCircuit* circuit) {
  const int typeId = TypeIdOf(ZQXmlTypesPhII(), classId, devType, circuit);
  AddText(object, "ObjTypeID", ZQFormat("%d", typeId));
  AddText(object, "ObjConfigID", ZQFormat("%d", ZQXmlConfigOfProcessType(processType)));
}

void CZQVisitorXMLBuild::AddProperty(ZQXmlElement properties, int column, int value) {
  // Columns count from 1 and the name array from 0: column 2 takes kColumns[1], "Loop". Another
  // column needs a new entry in kColumns and a higher limit both here and in the SVRListColumns
  // loop. An unknown column returns before anything is added to the tree.
  if (column < 1 || column > 2) {
    ZQVERIFY_FAILED();
    return;
  }
  ZQXmlElement property = Add(properties, "Property");
  AddText(property, "PropertyName", kColumns[column - 1]);
  AddText(property, "PropertyValue", ZQFormat("%d", value));
  AddText(property, "ColumnID", ZQFormat("%d", column));
}

// The version argument is not read: the GUIDs and the job description come from members, which
// must be filled before this call. m_parent serves as the document root here.
void CZQVisitorXMLBuild::BuildVersion(CSetJobVersion&) {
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
      AddText(st, "StateValue", ZQFormat("%d", state.value));
      AddText(st, "StateName", state.name);
      AddText(st, "StateDesc", state.desc);
    }
    AddText(element, "DefaultStateID", "0");
  }

  ZQXmlElement types = Add(root, "ObjectTypes");
  // Several rows of the type table may share one type id, for different device types. The first
  // row with an id supplies its class and name and later ones are skipped, so rows with ids 7, 7
  // and 9 give two Type elements. The order of the table therefore matters.
  std::vector<int> written;
  for (const SZQXmlObjectType& row : ZQXmlTypesPhII()) {
    if (std::find(written.begin(), written.end(), row.typeId) != written.end()) continue;
    written.push_back(row.typeId);
    ZQXmlElement element = Add(types, "Type");
    SetAttr(element, "id", ZQFormat("%d", row.typeId));
    AddText(element, "ClassID", ZQFormat("%d", row.classId));
    AddText(element, "ObjectTypeName", row.name);
    if (row.classId == kZQClassFireSwitch) AddText(element, "InputOutput", "Output");
  }

  ZQXmlElement queues = Add(root, "SVRQueues");
  for (const SQueue& queue : kQueues) {
    ZQXmlElement element = Add(queues, "Queue");
    SetAttr(element, "id", ZQFormat("%d", queue.id));
    AddText(element, "Tag", queue.tag);
    AddText(element, "Color", queue.color);
  }
  AddText(queues, "TroubleQueueID", ZQFormat("%d", kTroubleQueue));

  ZQXmlElement columns = Add(root, "SVRListColumns");
  for (int column = 1; column <= 2; ++column) {
    ZQXmlElement element = Add(columns, "Column");
    SetAttr(element, "id", ZQFormat("%d", column));
    AddText(element, "Tag", kColumns[column - 1]);
  }

  ZQXmlElement configs = Add(root, "ObjectConfigurations");
  for (const SZQXmlConfiguration& config : ZQXmlConfigurations()) {
    ZQXmlElement element = Add(configs, "Configuration");
    SetAttr(element, "id", ZQFormat("%d", config.id));
    AddText(element, "ConfigName", config.name);
    AddText(element, "QueueID", ZQFormat("%d", config.queueId));
  }

  ZQXmlElement jobInfo = Add(root, "JobInfo");
  SetAttr(jobInfo, "JobVersion", m_versionGUID.FormatHex());
  SetAttr(jobInfo, "JobUniqueID", m_jobGUID.FormatHex());
  SetAttr(jobInfo, "ProductType", "ZQ-6400");
  SetAttr(jobInfo, "Tag", m_strJobDescription);

  ZQXmlElement statuses = AddGroup(jobInfo, "System Object", "System Status");
  for (const SStatusType& status : ReadStatusTypes()) {
    // System objects belong to no CPU or loop, so both parts are 0 and the status code alone tells
    // these ids apart.
    ZQXmlElement object = AddObject(statuses, 0, 0, status.status, kZQClassSysStatus);
    AddText(object, "Tag", status.tag);
    AddText(object, "GeneralAlarmObject", "true");
    AddText(object, "Placeable", "false");
    AddText(object, "Address", kNA);
    AddObjectType(object, kZQClassSysStatus, 0, kZQXmlNoDevType);
  }
  // 255 is the object number of the catch-all entry here and also in the CPU status and loop
  // status groups.
  ZQXmlElement catchAll = AddObject(statuses, 0, 0, 255, kZQClassSysStatus);
  AddText(catchAll, "Tag", "Catch All Sys Status");
  AddText(catchAll, "Placeable", "false");
  AddObjectType(catchAll, kZQClassSysStatus, kZQXmlNoProcessType, kZQXmlNoDevType);

  ZQXmlElement switches = AddGroup(jobInfo, "System Object", "System Switches");
  AddManCtrlObjects(switches);
  AddSwitchObjects(switches);

  // The job element, not one of its two groups, is handed over, so what is added below it stands
  // beside System Status and System Switches.
  m_pending = jobInfo;
}

void CZQVisitorXMLBuild::AddManCtrlObjects(ZQXmlElement parent) {
  for (const SManCtrlSwitch& sw : ReadManCtrlSwitches()) {
    ZQXmlElement object = AddObject(parent, 0, 0, static_cast<uint16_t>(sw.ctrlGrp), kZQClassManCtrl);
    // A switch without an LED keeps its Object element, but with the UniqueID as its only content:
    // no tag, type or configuration.
    if (!sw.hasLed) continue;
    AddText(object, "Tag", "");
    AddObjectType(object, kZQClassManCtrl, kZQXmlNoProcessType, kZQXmlNoDevType);
  }
}

void CZQVisitorXMLBuild::AddSwitchObjects(ZQXmlElement parent) {
  for (const SFireSwitch& sw : ReadFireSwitches()) {
    // A fire switch and a control group may have the same number; the class digits at the end of
    // the UniqueID keep them apart.
    ZQXmlElement object = AddObject(parent, 0, 0, sw.sw, kZQClassFireSwitch);
    AddText(object, "Tag", sw.tag);
    AddText(object, "Address", kNA);
    AddObjectType(object, kZQClassFireSwitch, kZQXmlNoProcessType, kZQXmlNoDevType);
  }
}

bool CZQVisitorXMLBuild::VisitCPUConfigSYS(CSetCPUConfigSYS& cpu) {
  Trace("VisitCPUConfigSYS");
  const std::optional<std::string> label = CpuGroupLabel(cpu);
  // m_pending is left as it was in this case, and the visit still counts as done.
  if (!label) return true;  // no group, or the base I/O visit makes it
  m_pending = AddGroup(m_parent, "CPU", *label);
  return true;
}

bool CZQVisitorXMLBuild::VisitBaseIO(CSetCPUConfigSYS& cpu) {
  Trace("VisitBaseIO");
  // Checked before AddGroup, so a wrong CPU type neither uses up a group id nor leaves a
  // half-built group.
  if (CpuGroupOf(cpu.m_CPUConfigCPUType) != ECpuGroup::BaseIO) ThrowUnknownCPU(cpu);
  const int cpuNo = cpu.m_CPUNo;
  ZQXmlElement group = AddGroup(m_parent, "CPU", ZQNodeBaseIOLabel());
  // The outer CPU group is kept, not the CPUStatus group made next, which holds status objects
  // only.
  m_pending = group;
  ZQXmlElement status = AddGroup(group, "CPUStatus", "CPUStatus");
  // Both objects use loop 0 in their UniqueID and carry only the CPU property. For CPU 2 the ids
  // start with 00200000254 and 00200000255, followed by the class.
  const std::pair<uint16_t, const char*> objects[] = {{254, "Command Mode Active"}, {255, "Catch All CPU Status"}};
  for (const auto& [number, tag] : objects) {
    ZQXmlElement object = AddObject(status, cpuNo, 0, number, kZQClassCPUStatus);
    AddText(object, "Tag", tag);
    AddText(object, "Placeable", "false");
    AddText(object, "Address", kNA);
    AddProperty(Add(object, "AdditionalProperties"), 1, cpuNo);
    AddObjectType(object, kZQClassCPUStatus, kZQXmlNoProcessType, kZQXmlNoDevType);
  }
  return true;
}

bool CZQVisitorXMLBuild::VisitLoopConfig(CSetLoopConfig& loop) {
  Trace("VisitLoopConfig");
  // The type is checked before the label and the group are made, so a refused loop adds nothing.
  switch (loop.m_LoopType) {
    case 0: case 1: case 3: case 5: case 7: case 8: break;
    default: ThrowUnknownLoop(loop);
  }
  const int cpuNo = loop.m_CPUNo, loopNo = loop.m_LoopNo;
  const std::string label = ZQNodeLoopLabel(loop.m_LoopNo, loop.m_LoopType);
  ZQXmlElement group = AddGroup(m_parent, "Loop", label);
  // Circuits are placed directly in the loop group, ahead of the nested LoopStatus group. They
  // take no group ids, so the status group's id is the loop group's plus 10.
  AddCircuitObjects(loop, group);

  ZQXmlElement status = AddGroup(group, "LoopStatus", "LoopStatus");
  // The plain status object is numbered by the loop itself: loop 3 of CPU 2 gives 00200300003 and
  // its catch-all 00200300255, each followed by the class.
  const std::pair<uint16_t, std::string> objects[] = {
      {static_cast<uint16_t>(loopNo), label + " status"},
      {255, label + " Catch All status"},
  };
  for (const auto& [number, tag] : objects) {
    ZQXmlElement object = AddObject(status, cpuNo, loopNo, number, kZQClassLoopStatus);
    AddText(object, "Tag", tag);
    AddText(object, "Placeable", "false");
    AddText(object, "Address", kNA);
    ZQXmlElement properties = Add(object, "AdditionalProperties");
    AddProperty(properties, 1, cpuNo);
    AddProperty(properties, 2, loopNo);
    AddObjectType(object, kZQClassLoopStatus, kZQXmlNoProcessType, kZQXmlNoDevType);
  }
  m_pending = group;
  return true;
}

void CZQVisitorXMLBuild::AddCircuitObjects(CSetLoopConfig& loop, ZQXmlElement parent) {
  const int cpuNo = loop.m_CPUNo, loopNo = loop.m_LoopNo;
  // The second argument, the input record, goes unused because this dialect writes no sensitivity
  // thresholds. The address of c is passed on so that TypeIdOf can look at the circuit itself and
  // not just at its class and device type.
  ForEachCircuit(loop, [&](const SCircuit& c, CSetInputCircuitsSYS*) {
    ZQXmlElement object = AddObject(parent, cpuNo, loopNo, c.number, c.classId);
    AddText(object, "Tag", c.tag);
    AddText(object, "Placeable", "true");
    AddText(object, "Address", c.address);
    ZQXmlElement properties = Add(object, "AdditionalProperties");
    AddProperty(properties, 1, cpuNo);
    AddProperty(properties, 2, loopNo);
    AddObjectType(object, c.classId, c.processType, static_cast<uint16_t>(c.devType), &c);
  });
}
