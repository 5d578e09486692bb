// The second dialect of the monitoring product's configuration file ("Phase
// II"): object classes and states, object types, alarm queues, list columns
// and object configurations, then the job's objects in numbered object
// groups (system statuses, system switches, one group per CPU with its CPU
// status group, one per loop with its circuits and its loop status group).
// Used for an ".xml" file chosen under "Sovra Phase II (*.xml)|*.xml".
#pragma once

#include <cstdint>
#include <string>

#include "export/ZQVisitorXMLBase.h"

class CZQVisitorXMLBuild : public CZQVisitorXMLBase {
public:
  explicit CZQVisitorXMLBuild(std::string fileName);
  ~CZQVisitorXMLBuild() override;

  // Loop controllers (CPU types 2-4) and remote annunciators (19, 20) open a
  // CPU group; main CPUs (0 and 5-9) and 16 nothing; any other type throws 310.
  bool VisitCPUConfigSYS(CSetCPUConfigSYS& cpu) override;
  // The CPU group "Base I/O" of the main CPUs of types 0 and 6-9 with
  // its CPU status group; any other type throws 310.
  bool VisitBaseIO(CSetCPUConfigSYS& cpu) override;
  // The loop group of loop types 0, 1, 3, 5, 7 and 8 with its circuits and
  // loop status group; any other type throws 310.
  bool VisitLoopConfig(CSetLoopConfig& loop) override;

  // "%03d%03d%05d%03d" of node, loop, object number and class.
  static std::string FormatUniqueID(int node, int loop, uint16_t number, uint8_t classId);
  // The type id of this dialect's type table; -1 when no row holds the pair.
  static int FindObjectTypeID(uint8_t classId, uint16_t devType) {
    return ZQXmlFindTypeID(ZQXmlTypesPhII(), classId, devType);
  }
  // The id the next object group gets (100, then +10 per group).
  int GetNextGroupID() const { return m_nGroupID; }

protected:
  const char* GetWriterName() const override { return "CZQVisitorXMLBuild"; }
  void BuildVersion(CSetJobVersion& version) override;

private:
  // An "ObjectGroup" with the next id and its type and tag.
  ZQXmlElement AddGroup(ZQXmlElement parent, const char* type, const std::string& tag);
  ZQXmlElement AddObject(ZQXmlElement parent, int node, int loop, uint16_t number, uint8_t classId);
  // "ObjTypeID" and "ObjConfigID".
  void AddObjectType(ZQXmlElement object, uint8_t classId, uint8_t processType, uint16_t devType,
                     const SCircuit* circuit = nullptr);
  // A "Property" of the list column 1 ("CPU") or 2 ("Loop").
  void AddProperty(ZQXmlElement properties, int column, int value);
  void AddManCtrlObjects(ZQXmlElement parent);
  void AddSwitchObjects(ZQXmlElement parent);
  void AddCircuitObjects(CSetLoopConfig& loop, ZQXmlElement parent);

  int m_nGroupID = 100;
};
