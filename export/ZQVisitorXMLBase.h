// What the two XML writers of a job version share: a record-set visitor that
// builds a DOM document while CSetJobVersion::Accept walks the version, and
// writes it to one file.
//
//   CZQVisitorXMLBuild writer(path);   // or CZQVisitorXMLBuildPhI
//   writer.InitDocument();
//   version.Accept(writer);            // a CSetJobVersion on the version
//   writer.Write();
//
// The document's root "Config" carries the schema namespace attributes. The
// job-version visit writes the dialect's header lists and system objects under
// the root and leaves the job information element pending; each Push makes the
// pending element the current parent, each Pop returns to the enclosing one,
// so that CPUs nest under the job and loops under their CPU. Display frames,
// custom messages, bypass groups, output zones and hazard zones are not
// exported (their visits only trace).
//
// Nothing of an export ends the program: a CPU type, loop type or circuit that
// the writer's tables do not hold throws CZQError 310 naming it, a library
// failure one of 4711 to 4716 (see ZQXmlDocument.h); the file is written only
// by Write, beside the target and renamed over it (ZQExportFile.h), so a
// failed export leaves an existing target as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <optional>
#include <string>
#include <vector>

#include "core/ZQGUID.h"
#include "database/recordsets/SetVisitor.h"
#include "export/ZQDomElementStack.h"
#include "export/ZQXmlDocument.h"
#include "export/ZQXmlTables.h"

class CSetInputCircuitsSYS;
class CZQDatabase;
class CSetOutputCircuitsSYS;

// The host of the schema namespace of the exported files.
inline constexpr const char* kZQXmlSchemaHost = "http://www.palvane.com";
// The schema namespace: the host and "/schemas/KWRT/Ombrix/".
std::string ZQXmlSchemaNamespace();

class CZQVisitorXMLBase : public CSetVisitor {
public:
  explicit CZQVisitorXMLBase(std::string fileName);
  ~CZQVisitorXMLBase() override;

  // Initialises the XML library and makes the document with its root. The
  // library without a DOM implementation leaves no document; the job-version
  // visit then fails with 4715.
  void InitDocument();

  bool VisitJob(CSetJob& job) override;
  // The preamble (the job's and version's GUIDs; a version without a
  // VersionGUID asks question 123, No throws 3), then the dialect's header.
  bool VisitJobVersion(CSetJobVersion& version) override;
  bool VisitJobVersionPost(CSetJobVersion& version) override;
  bool VisitDisplayFrames(CSetDisplayFrames& frames, CSetSYSAdderTypesFrames& adderType) override;
  bool VisitMainDisplay(CSetCPUConfigSYS& cpu) override;
  bool VisitCustomMessages(CSetCPUConfigSYS& cpu) override;
  void Push() override;
  void Pop() override;

  // Serialises the document to the file, then releases the document and the
  // library.
  void Write();
  // The document as the file's bytes (4712, 4716 on failure).
  std::string SerializeDocument();

  int GetDepth() const { return m_nDepth; }
  const CZQGUID& GetVersionGUID() const { return m_versionGUID; }
  const CZQGUID& GetJobGUID() const { return m_jobGUID; }

protected:
  // The class name of the writer, as the trace lines give it.
  virtual const char* GetWriterName() const = 0;
  // The dialect's header lists and system objects (after the preamble).
  virtual void BuildVersion(CSetJobVersion& version) = 0;

  void Trace(const char* operation) const;

  // Elements under `parent`.
  ZQXmlElement Add(ZQXmlElement parent, const char* name) { return m_doc->AddElement(parent, name); }
  ZQXmlElement AddText(ZQXmlElement parent, const char* name, const std::string& text) {
    return m_doc->AddTextElement(parent, name, text);
  }
  void SetAttr(ZQXmlElement element, const char* name, const std::string& value) {
    m_doc->SetAttribute(element, name, value);
  }

  // One circuit of a loop as both dialects number and address it.
  struct SCircuit {
    uint8_t classId;      // kZQClassInput or kZQClassOutput
    int16_t cktNo;
    int16_t devType;
    uint8_t processType;
    uint16_t number;      // the object number of the UniqueID
    std::string address;  // the address text
    std::string tag;
  };
  // Visits the input circuits of the loop (switch inputs, DevType 1024,
  // excepted), then its output circuits, each with the input set or the
  // output set standing on it (the other one null).
  void ForEachCircuit(CSetLoopConfig& loop,
                      const std::function<void(const SCircuit&, CSetInputCircuitsSYS*)>& visit);

  // The system objects of the version, as both dialects list them.
  struct SStatusType {
    uint8_t status;
    std::string tag;
  };
  // [SYSStatusTypes] by Status.
  std::vector<SStatusType> ReadStatusTypes() const;
  struct SManCtrlSwitch {
    int16_t ctrlGrp;
    bool hasLed;  // the switch's frame type gives the switch an LED
  };
  // The switches of control type 1 of each manual-control group, by CtrlGrp
  // then CPUNo. A switch whose frame, or whose LED's row in the LED lookup,
  // is missing throws CZQError 310 naming it.
  std::vector<SManCtrlSwitch> ReadManCtrlSwitches() const;
  struct SFireSwitch {
    std::string tag;
    uint8_t sw;
  };
  // The distinct common-control switches of switch type 64, by Tag.
  std::vector<SFireSwitch> ReadFireSwitches() const;

  // The type id of an object of the dialect's type table; a pair the table
  // does not hold throws CZQError 310 naming the circuit (or the class).
  int TypeIdOf(std::span<const SZQXmlObjectType> types, uint8_t classId, uint16_t devType,
               const SCircuit* circuit) const;

  // What both dialects write for a CPU, by its CPU type.
  enum class ECpuGroup {
    LoopController,  // 2-4: a CPU group named after the loop controller node
    Annunciator,     // 19, 20: a CPU group named after the annunciator
    BaseIO,          // 0, 6, 9 and the main CPUs of the ZQ-6400 family, 7 and 8:
                     // a CPU group with the CPU's status objects, from the base I/O visit
    None,            // 5, 16: no group of their own
    Unknown,         // any other: refused (ThrowUnknownCPU)
  };
  static ECpuGroup CpuGroupOf(uint8_t cpuType);
  // The name of a CPU's group: that of its loop controller or annunciator
  // node; none for a CPU without a group of its own or whose group the base
  // I/O visit makes. An unknown CPU type throws (ThrowUnknownCPU).
  static std::optional<std::string> CpuGroupLabel(const CSetCPUConfigSYS& cpu);

  // CZQError 310 for a CPU or loop whose type the writer does not export.
  [[noreturn]] static void ThrowUnknownCPU(const CSetCPUConfigSYS& cpu);
  [[noreturn]] static void ThrowUnknownLoop(const CSetLoopConfig& loop);

  std::unique_ptr<CZQXmlDocument> m_doc;
  ZQXmlElement m_parent = nullptr;   // the element under which visits append
  ZQXmlElement m_pending = nullptr;  // the element the next Push makes the parent
  CZQDomElementStack m_stack;
  std::string m_strFileName;
  int m_nDepth = 0;
  CZQGUID m_versionGUID;
  CZQGUID m_jobGUID;

  // The visited version and what the writers read of it.
  CZQDatabase* m_pDb = nullptr;  // the database of the visited version
  int16_t m_nJobID = 0;
  int16_t m_nVersionNo = 0;
  std::string m_strJobDescription;
  uint8_t m_nDevParamType = 0;
  bool m_bDriftComp = false;
  bool m_bNightSens = false;  // the version's after-hours option: night sensitivities apply
};
