// The first dialect of the monitoring product's configuration file: object
// classes with their states, device configurations and device types, then
// the job's fire objects (system statuses, switches, CPU statuses, loop
// statuses and every loop circuit) under the job, its CPUs and its loops.
// Used for an ".xml" file chosen under "Sovra (*.xml)|*.xml".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "export/ZQVisitorXMLBase.h"

class CSetSYSDevLevels;

class CZQVisitorXMLBuildPhI : public CZQVisitorXMLBase {
public:
  explicit CZQVisitorXMLBuildPhI(std::string fileName);
  ~CZQVisitorXMLBuildPhI() override;

  // Loop controllers (CPU types 2-4) and remote annunciators (19, 20) open
  // a "CPU" element; main CPUs (0 and 5-9) and 16 nothing; any other type
  // throws 310.
  // "CPU" and "Loop" have no attributes: their tag, address, CPU and loop
  // numbers are child elements ahead of their groups and objects.
  bool VisitCPUConfigSYS(CSetCPUConfigSYS& cpu) override;
  // The "CPU" element of the main CPUs of types 0 and 6-9 with its CPU
  // status objects; any other type throws 310.
  bool VisitBaseIO(CSetCPUConfigSYS& cpu) override;
  // The "Loop" element of loop types 0, 1, 3, 5, 7 and 8 with its status
  // objects and circuits; any other type throws 310.
  bool VisitLoopConfig(CSetLoopConfig& loop) override;

  // The "UniqueID" text: the job GUID and "%03d%03d%05d%03d" of node, loop,
  // object number and class.
  std::string FormatUniqueID(int node, int loop, uint16_t number, uint8_t classId) const;
  // The type id of this dialect's type table; -1 when no row holds the pair.
  static int FindDevTypeID(uint8_t classId, uint16_t devType) {
    return ZQXmlFindTypeID(ZQXmlTypesPhI(), classId, devType);
  }

protected:
  const char* GetWriterName() const override { return "CZQVisitorXMLBuildPhI"; }
  void BuildVersion(CSetJobVersion& version) override;

private:
  void AddUniqueID(ZQXmlElement element, int node, int loop, uint16_t number, uint8_t classId);
  // "ClassID", "DevType" and "DevConfig".
  void AddDeviceType(ZQXmlElement object, uint8_t classId, uint8_t processType, uint16_t devType,
                     const SCircuit* circuit = nullptr);
  // A "FireObject" with "Tag", "Address", "NodeNo", "CPUNo", "LoopNo" and
  // the device type of a non-circuit object.
  ZQXmlElement AddSystemObject(ZQXmlElement parent, const std::string& tag, const std::string& cpuNo,
                               const std::string& loopNo, uint8_t classId);
  void AddManCtrlObjects(ZQXmlElement parent);
  void AddSwitchObjects(ZQXmlElement parent);
  void AddCircuitObjects(CSetLoopConfig& loop, ZQXmlElement parent);
  // The day and night thresholds of an input: false when its device type
  // has no sensitivity levels (no thresholds are written then).
  struct SThreshold {
    std::string percentage;
    std::string level;
  };
  bool ReadThresholds(const CSetInputCircuitsSYS& input, SThreshold& day, SThreshold& night);
  // The threshold of one sensitivity level of a device type.
  SThreshold ReadThreshold(int devType, uint8_t sens);

  std::unique_ptr<CSetSYSDevLevels> m_levels;  // opened on the first loop
  bool m_bLevelsRead = false;
};
