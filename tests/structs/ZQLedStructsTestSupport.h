// Support of the LED and frame structure tests: a label table that keeps
// the labels the group LED lookups add, and the structures of the ZQ-640
// family's LEDs and frames made in the structure set's order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "structs/ZQFPU640BypLedLookup.h"
#include "structs/ZQFPU640ConfigFrameList.h"
#include "structs/ZQFPU640GrpLedLookup.h"
#include "structs/ZQFPU640LedLookup.h"
#include "structs/ZQFPURAU640LedCkts.h"
#include "structs/ZQLedGrpLabelTable.h"
#include "structs/ZQRAU640ConfigFrameList.h"
#include "structs/ZQRAU640GrpLedLookup.h"
#include "structs/ZQSCU640GrpBypCkts.h"
#include "structs/ZQSCU640GrpBypLookup.h"
#include "structs/ZQSCUCPUTypes.h"

// A label table held in memory.
class CZQTestLabelTable : public CZQCPUStruct, public IZQLedGrpLabelTable {
public:
  std::string GetName() const override { return "gTestLabels"; }
  CFG_ID GetCfgID() const override { return 0; }
  void BuildData() override { EndBuild(1); }
  void ExtractData() override {}
  void Dump(CZQDumpFile&) const override {}
  uint8_t* GetImage() override { return nullptr; }
  int GetMaxEntries() const override { return 627; }
  int GetEntrySize() const override { return 16; }
  size_t GetImageCapacity() const override { return 0; }

  void AddLabel(const std::string& text, const std::string&) override { m_labels.push_back(text); }
  std::string GetLabel(int index) const override {
    return index >= 0 && static_cast<size_t>(index) < m_labels.size() ? m_labels[static_cast<size_t>(index)] : "";
  }
  std::vector<std::string> m_labels;
};

// The LED and frame structures of one version of a ZQ-640 family job
// (product type 2 as the structure set passes it), with the tables they
// depend on.
struct CZQLed640Set {
  static constexpr int32_t kFw = 0x01080000;

  CZQLed640Set(int16_t job, int16_t version, uint8_t systemType = 6)
      : cpuTypes(job, version, 5),
        bypCkts(job, version, 2, 0, systemType),
        bypLookup(job, version, 2, 0, kFw, systemType, &bypCkts),
        rauCkts(job, version, 2, 0, systemType),
        rauGrpLeds(job, version, 2, 0, systemType, &rauCkts, &remLabels),
        rauFrames(job, version, 2, 0, &rauGrpLeds),
        fpuCkts(job, version, 2, 0, systemType),
        fpuGrpLeds(job, version, 2, 0, kFw, systemType, &labels),
        fpuBypLeds(job, version, 2, 0, kFw, systemType),
        fpuLeds(job, version, 2, 0, kFw, systemType, &fpuGrpLeds, &fpuBypLeds, &fpuCkts),
        fpuFrames(job, version, 2, 0, &fpuLeds, kFw) {}

  // In the structure set's order.
  std::vector<CZQStruct*> List() {
    return {&cpuTypes, &bypCkts, &bypLookup, &rauCkts, &remLabels, &rauGrpLeds, &rauFrames,
            &fpuCkts, &labels, &fpuGrpLeds, &fpuBypLeds, &fpuLeds, &fpuFrames};
  }
  void Build() {
    for (CZQStruct* s : List()) s->BuildData();
  }
  // Extraction into another version, in the same order.
  void ExtractInto(int16_t job, int16_t version) {
    for (CZQStruct* s : List()) s->SetJob(job, version);
    for (CZQStruct* s : List()) s->ExtractData();
  }

  CZQSCUCPUTypes cpuTypes;
  CZQSCU640GrpBypCkts bypCkts;
  CZQSCU640GrpBypLookup bypLookup;
  CZQRAU640LedCkts rauCkts;
  CZQTestLabelTable remLabels;
  CZQRAU640GrpLedLookup rauGrpLeds;
  CZQRAU6400ConfigFrameList rauFrames;
  CZQFPU640LedCkts fpuCkts;
  CZQTestLabelTable labels;
  CZQFPU640GrpLedLookup fpuGrpLeds;
  CZQFPU640BypLedLookup fpuBypLeds;
  CZQFPU640LedLookup fpuLeds;
  CZQFPU640ConfigFrameList fpuFrames;
};
