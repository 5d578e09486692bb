/*
 * Collects the input and output circuits of a job version into one JSON tree in memory and writes
 * its text in a separate step. Each Build replaces the tree, so nothing of an earlier one is left.
 * Write before the first Build gives an empty object.
 */
#include "export/ZQVisitorJSONBuild.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "core/ZQConfigApp.h"
#include "database/recordsets/SetInputCircuitsSYS.h"
#include "database/recordsets/SetOutputCircuitsSYS.h"
#include "export/ZQExportFile.h"

struct CZQVisitorJSONBuild::SImpl {
  // The ordered variant keeps keys in the order they are added, so LoopNo stays ahead of Type in
  // the file.
  nlohmann::ordered_json root = nlohmann::ordered_json::object();
};

CZQVisitorJSONBuild::CZQVisitorJSONBuild(std::string fileName)
    : m_p(std::make_unique<SImpl>()),
      m_strFileName(std::move(fileName)),
      m_devTypes{{0x900, 0x401}, {0x901, 0x404}, {0x902, 0x406}, {0x903, 0x40C}, {0x904, 0x40B}, {0x905, 0x40D},
                 {0x906, 0x408}, {0x908, 0x426}, {0x909, 0x407}, {0x90A, 0x405}, {0x90B, 0x421}, {0x90C, 0x420},
                 {0x90D, 0x40E}, {0x911, 0x422}, {0x914, 0x42A}, {0x916, 0x431}} {}

// Defined here because deleting SImpl needs its complete type, which the header only declares.
CZQVisitorJSONBuild::~CZQVisitorJSONBuild() = default;

uint16_t CZQVisitorJSONBuild::GetSimulatorType(int16_t devType) const {
  // The keys are unsigned, hence the cast: DevType 2304 is 0x900 and gives 0x401.
  const auto it = m_devTypes.find(static_cast<uint16_t>(devType));
  return it == m_devTypes.end() ? 0 : it->second;
}

void CZQVisitorJSONBuild::Build() {
  const IZQJobContext& job = theApp.GetJob();
  Build(job.GetJobID(), job.GetVersionNo());
}

void CZQVisitorJSONBuild::Build(int16_t jobID, int16_t versionNo, CZQDatabase* pDatabase) {
  using json = nlohmann::ordered_json;
  // Starts as an array so that a version without circuits gives an empty list, not null.
  json circuits = json::array();
  auto add = [&](int loopNo, int16_t devType, int devAddr, int subAddr) {
    json circuit = json::object();
    circuit["LoopNo"] = loopNo;
    circuit["Type"] = GetSimulatorType(devType);
    circuit["Address"] = devAddr;
    circuit["SubAddress"] = subAddr;
    circuits.push_back(std::move(circuit));
  };
  {
    // A set that does not open adds nothing; the outputs are still read.
    CSetInputCircuitsSYS inputs(pDatabase);
    if (inputs.OpenVersion(jobID, versionNo, "CktNo"))
      for (; !inputs.IsEOF(); inputs.MoveNext())
        add(inputs.m_InputCircuitsLoopNo, inputs.m_InputCircuitsDevType, inputs.m_DevAddr, inputs.GetSubAddr());
  }
  {
    CSetOutputCircuitsSYS outputs(pDatabase);
    if (outputs.OpenVersion(jobID, versionNo, "CktNo"))
      for (; !outputs.IsEOF(); outputs.MoveNext())
        add(outputs.m_LoopConfigLoopNo, outputs.m_OutputCircuitsDevType, outputs.m_DevAddr, outputs.GetSubAddr());
  }
  json card = json::object();
  card["Id"] = 1;
  card["Address"] = 1;
  card["Type"] = 6;
  card["Ckts"] = std::move(circuits);
  json node = json::object();
  node["NodeNo"] = 1;
  node["IOCard"] = json::array({std::move(card)});
  m_p->root = json::object();
  m_p->root["Node"] = std::move(node);
}

std::string CZQVisitorJSONBuild::GetText() const { return m_p->root.dump(4); }

void CZQVisitorJSONBuild::Write() { ZQWriteExportFile(m_strFileName, GetText(), 10); }
