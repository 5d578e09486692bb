/*
 * Drives a progress bar whose range is the sum of the structures' weights. BeginSend or BeginGet
 * comes first, as it clears the totals and sets the mode that AddStruct depends on. The Add
 * methods then build up the range, and StepStruct and Step move the bar through it.
 */
#include "link/ZQDlgSend.h"

#include "core/ZQStrings.h"
#include "structs/ZQStruct.h"

namespace {

struct WeightRow {
  uint8_t id;
  int weight;
};

// Per product type; each list ends with the row every other id takes.
const std::vector<WeightRow>& Table(int productType) {
  static const std::vector<WeightRow> k0 = {{47, 105}, {55, 52}, {0xFF, 1}};
  static const std::vector<WeightRow> k1 = {{47, 591}, {55, 81}, {0xFF, 1}};
  static const std::vector<WeightRow> k2 = {{47, 105}, {55, 81}, {0xFF, 1}};
  static const std::vector<WeightRow> k3 = {{47, 130}, {55, 81}, {0xFF, 1}};
  static const std::vector<WeightRow> k4 = {{144, 16}, {0xFF, 1}};
  switch (productType) {
    case 0: return k0;
    case 1: return k1;
    case 2: return k2;
    case 3: return k3;
    default: return k4;
  }
}

constexpr int kNoCpu = 0xFF;

}  // namespace

CZQDlgSend::CZQDlgSend(int productType, wxWindow* parent)
    : CZQDlgAbort(true, true, parent), m_nProductType(productType & 7) {}

int CZQDlgSend::TableWeight(int productType, int cfgId) {
  // The first match wins, so the 0xFF row has to stay last. The mask keeps the type within 0 to 7,
  // and 4 to 7 share the default table.
  for (const auto& row : Table(productType & 7))
    if (row.id == cfgId || row.id == 0xFF) return row.weight;
  return 1;
}

int CZQDlgSend::StructWeight(int productType, int cfgId, int cpuNo, bool sending, int nodeCount) {
  const int w = TableWeight(productType, cfgId);
  // For example, type 1 with id 47 and no CPU, sent to 3 nodes, weighs 591 x 3 = 1773.
  return sending && cpuNo == kNoCpu ? w * nodeCount : w;
}

void CZQDlgSend::BeginSend(int nodeCount) {
  m_nTotal = m_nDone = 0;
  m_nNodes = nodeCount;
  m_nMode = 0;
  m_nUpper = 100;
  Start(174, 0, 100, 1);
}

void CZQDlgSend::BeginGet() {
  m_nTotal = m_nDone = 0;
  m_nNodes = 0;
  m_nMode = 1;
  m_nUpper = 100;
  Start(175, 0, 100, 1);
}

void CZQDlgSend::AddStruct(const CZQStruct& s) {
  AddWeight(StructWeight(m_nProductType, s.GetCfgID(), s.GetCPUNo(), m_nMode == 0, m_nNodes));
}

void CZQDlgSend::AddWeight(int weight) {
  m_nTotal += weight;
  CheckCancel();
  // A tenth of room stays at the end.
  m_nUpper = (m_nTotal / 10) * 11;
  Start(GetText(), 0, m_nUpper, 1);
  SetPos(m_nDone);
}

void CZQDlgSend::AddStructs(const std::vector<const CZQStruct*>& list) {
  for (const CZQStruct* s : list) AddStruct(*s);
}

void CZQDlgSend::StepStruct(const CZQStruct& s, int node) {
  CheckCancel();
  // The bar first jumps to the end of the previous structure; m_nDone then becomes the limit for
  // this one. The plain table weight is added per call, so three calls of 591 make up the 1773 of
  // the example above.
  SetPos(m_nDone);
  m_nDone += TableWeight(m_nProductType, s.GetCfgID());
  const int id = m_nMode == 1 ? 176 : 177;
  SetText(ZQFormat(ZQLoadString(id).c_str(), s.GetName().c_str(), node));
}

int CZQDlgSend::Step(int count) {
  CheckCancel();
  int last = 0;
  for (int i = 0; i < count; ++i) {
    CheckCancel();
    // Stops at the current structure's share: at 104 of 105, Step(5) moves by one. The result is 0
    // when the bar did not move.
    if (GetPos() >= m_nDone) break;
    last = CZQDlgAbort::Step(1);
  }
  return last;
}
