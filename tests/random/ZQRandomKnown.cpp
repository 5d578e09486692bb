#include "tests/random/ZQRandomKnown.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "tests/random/ZQRandomFinding.h"
#include "tests/random/ZQRandomStep.h"

namespace {

// A known fault: the oracle that finds it (empty: any), a text its site or
// detail holds, the steps one of which comes before it in its sequences
// (none: any sequence; "verb" or "verb:key=value", blank-separated), and
// where it is tracked.
struct SKnownFault {
  const char* oracle;
  const char* text;
  const char* after;
  const char* point;
};

// ---- known faults, not mended yet and tracked where the last column says:
// a run counts them apart from new failures; remove each row once its mend is
// merged ----
const std::vector<SKnownFault> kKnown = {
    // Get Job of panel images no version writes, table by table: an image
    // it accepts whose table the version does not give back (a field or
    // count the rows cannot hold, read without a word), and a refusal that
    // names another table than the one changed. The LED lookups and the
    // interval ranges are compared by what they carry and are on neither
    // list.
    {"image-build-back", "gALUAgencyInfo", "image", "Get Job: gALUAgencyInfo accepted but not carried"},
    {"image-build-back", "gCMDAccessLevels", "image", "Get Job: gCMDAccessLevels accepted but not carried"},
    {"image-build-back", "gDCUPanelOper", "image", "Get Job: gDCUPanelOper accepted but not carried"},
    {"image-build-back", "gDCURingDetNum", "image", "Get Job: gDCURingDetNum accepted but not carried"},
    {"image-build-back", "gDCUTimeOper", "image", "Get Job: gDCUTimeOper accepted but not carried"},
    {"image-build-back", "gDSUCktLabels", "image", "Get Job: gDSUCktLabels accepted but not carried"},
    {"image-build-back", "gDSUIptCktInfo", "image", "Get Job: gDSUIptCktInfo accepted but not carried"},
    {"image-build-back", "gDSUOptCktInfo", "image", "Get Job: gDSUOptCktInfo accepted but not carried"},
    {"image-build-back", "gDSUOptZnCktInfo", "image", "Get Job: gDSUOptZnCktInfo accepted but not carried"},
    {"image-build-back", "gDSURemLedGrpLabels", "image", "Get Job: gDSURemLedGrpLabels accepted but not carried"},
    {"image-build-back", "gFCU900Corrs", "image", "Get Job: gFCU900Corrs accepted but not carried"},
    {"image-build-back", "gFCUGaRate", "image", "Get Job: gFCUGaRate accepted but not carried"},
    {"image-build-back", "gFCURemSw", "image", "Get Job: gFCURemSw accepted but not carried"},
    {"image-build-back", "gFPU640GrpLedCkts", "image", "Get Job: gFPU640GrpLedCkts accepted but not carried"},
    {"image-build-back", "gHWUPortInfo", "image", "Get Job: gHWUPortInfo accepted but not carried"},
    {"image-build-back", "gIOUConfigAdders", "image", "Get Job: gIOUConfigAdders accepted but not carried"},
    {"image-build-back", "gIOUDevInfo", "image", "Get Job: gIOUDevInfo accepted but not carried"},
    {"image-build-back", "gLCUDevCfgParamTbl", "image", "Get Job: gLCUDevCfgParamTbl accepted but not carried"},
    {"image-build-back", "gLCUDevInfoAP", "image", "Get Job: gLCUDevInfoAP accepted but not carried"},
    {"image-build-back", "gLCUDevInfoCP", "image", "Get Job: gLCUDevInfoCP accepted but not carried"},
    {"image-build-back", "gRAU640GrpLedCkts", "image", "Get Job: gRAU640GrpLedCkts accepted but not carried"},
    {"image-build-back", "gRAU640GrpLedLookup", "image", "Get Job: gRAU640GrpLedLookup accepted but not carried"},
    {"image-build-back", "gRAUConfigFrameList", "image", "Get Job: gRAUConfigFrameList accepted but not carried"},
    {"image-build-back", "gSCU640GrpBypCkts", "image", "Get Job: gSCU640GrpBypCkts accepted but not carried"},
    {"image-build-back", "gSCU640GrpBypLookup", "image", "Get Job: gSCU640GrpBypLookup accepted but not carried"},
    {"image-build-back", "gSCUIptDevInfo", "image", "Get Job: gSCUIptDevInfo accepted but not carried"},
    {"image-build-back", "gSCUIptProcessInfo", "image", "Get Job: gSCUIptProcessInfo accepted but not carried"},
    {"image-build-back", "gSCUOptDevInfo", "image", "Get Job: gSCUOptDevInfo accepted but not carried"},
    {"image-build-back", "gSCUOptZnInfo", "image", "Get Job: gSCUOptZnInfo accepted but not carried"},
    {"image-build-back", "gTMUIntvlDefs", "image", "Get Job: gTMUIntvlDefs accepted but not carried"},
    {"image-refusal", "gDSUIptCktInfo", "image", "Get Job: gDSUIptCktInfo refused naming another table"},
    {"image-refusal", "gFCU900Corrs", "image", "Get Job: gFCU900Corrs refused naming another table"},
    {"image-refusal", "gFPU640GrpLedCkts", "image", "Get Job: gFPU640GrpLedCkts refused naming another table"},
    {"image-refusal", "gFPU640GrpLedLookup", "image", "Get Job: gFPU640GrpLedLookup refused naming another table"},
    {"image-refusal", "gFPUConfigFrameList", "image", "Get Job: gFPUConfigFrameList refused naming another table"},
    {"image-refusal", "gRAU640GrpLedCkts", "image", "Get Job: gRAU640GrpLedCkts refused naming another table"},
    {"image-refusal", "gSCU640GrpBypCkts", "image", "Get Job: gSCU640GrpBypCkts refused naming another table"},
    {"image-refusal", "gSCU640GrpBypLookup", "image", "Get Job: gSCU640GrpBypLookup refused naming another table"},
    {"image-refusal", "gSCUIptDevInfo", "image", "Get Job: gSCUIptDevInfo refused naming another table"},
    {"image-refusal", "gSCUOptDevInfo", "image", "Get Job: gSCUOptDevInfo refused naming another table"},
    {"image-refusal", "gTMU640IntvlRanges", "image", "Get Job: gTMU640IntvlRanges refused naming another table"},
    // Printed pages: a stored text past its field's length, on a line with
    // more text than the page can hold, runs into the next column.
    {"pages", "runs into", "unseen-value", "Printing: a text past its field runs into the next column"},
};

// Tables of a panel image whose bytes are no data of a job: a build makes
// them anew from other data, and Get Job writes nothing of them back. A
// version read from a panel that holds other bytes there builds its own, as
// it should, so the image oracle does not count them.
struct SNotJobData {
  const char* table;
  const char* why;
};

const std::vector<SNotJobData> kNotJobData = {
    // The alarm increments of each sensitivity level come from the reference
    // levels of the device parameter types, both listing variants always.
    {"gLCUAlarmIncrementULI_CP", "alarm increments from the reference levels"},
    {"gLCUAlarmIncrementULC_CP", "alarm increments from the reference levels"},
    {"gLCUAlarmIncrementULI_AP", "alarm increments from the reference levels"},
    {"gLCUAlarmIncrementULC_AP", "alarm increments from the reference levels"},
    // The partition map is a fixed table of the product with the version's
    // counts of circuits, zones and groups filled in.
    {"gSCUPartitionMap", "partition map from the product and the version's counts"},
};

const SNotJobData* NotJobData(const std::string& table) {
  for (const SNotJobData& n : kNotJobData)
    if (table == n.table) return &n;
  return nullptr;
}

// The tables an image finding's differences name, in their order: the
// detail is what the step changed, ": ", then one difference a line, each
// starting with its table's name.
std::vector<std::string> DiffTables(const std::string& detail) {
  std::vector<std::string> tables;
  for (size_t start = 0; start < detail.size();) {
    size_t end = detail.find('\n', start);
    if (end == std::string::npos) end = detail.size();
    std::string line = detail.substr(start, end - start);
    if (start == 0) {
      const size_t at = line.rfind(": g");
      line = at == std::string::npos ? std::string() : line.substr(at + 2);
    }
    if (!line.empty() && line[0] == 'g') tables.push_back(line.substr(0, line.find_first_of(" :")));
    start = end + 1;
  }
  return tables;
}

bool After(const std::vector<SZQStep>& steps, const char* after) {
  if (!*after) return true;
  std::string list = after;
  for (size_t start = 0; start < list.size();) {
    size_t end = list.find(' ', start);
    if (end == std::string::npos) end = list.size();
    const std::string token = list.substr(start, end - start);
    start = end + 1;
    const size_t colon = token.find(':');
    const std::string verb = token.substr(0, colon);
    const size_t eq = colon == std::string::npos ? std::string::npos : token.find('=', colon);
    for (const SZQStep& s : steps) {
      if (s.verb != verb) continue;
      if (colon == std::string::npos) return true;
      if (eq != std::string::npos && s.Get(token.substr(colon + 1, eq - colon - 1)) == token.substr(eq + 1)) return true;
    }
  }
  return false;
}

}  // namespace

std::string ZQKnownFaultOf(const SZQFinding& f, const std::vector<SZQStep>& steps) {
  // An image that does not build back: its first table whose bytes are job
  // data is the one at fault; none means the version built what it should.
  std::string site = f.site;
  if (f.oracle == "image-build-back") {
    const std::vector<std::string> tables = DiffTables(f.detail);
    const auto data = std::find_if(tables.begin(), tables.end(), [](const std::string& t) { return !NotJobData(t); });
    if (!tables.empty() && data == tables.end()) return std::string("not job data: ") + NotJobData(tables[0])->why;
    if (data != tables.end()) site = *data;
  }
  for (const SKnownFault& k : kKnown) {
    if (*k.oracle && f.oracle != k.oracle) continue;
    if (site.find(k.text) == std::string::npos && f.detail.find(k.text) == std::string::npos) continue;
    if (After(steps, k.after)) return k.point;
  }
  return std::string();
}
