// The progress window of sending a job's structures to the panel and of
// getting them back: the bar moves by a weight per structure, so that the
// structures the panel takes long over move it further.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ZQDlgAbort.h"

class CZQStruct;

class CZQDlgSend : public CZQDlgAbort {
public:
  // Cancel shown and throwing, parented to `parent` (silent without one).
  explicit CZQDlgSend(int productType, wxWindow* parent = nullptr);

  // The weight of a structure id for a product type (the table's end row: 1).
  static int TableWeight(int productType, int cfgId);
  // The weight a structure adds: while sending, one without a CPU (0xFF)
  // counts once per node.
  static int StructWeight(int productType, int cfgId, int cpuNo, bool sending, int nodeCount);

  void BeginSend(int nodeCount);
  void BeginGet();
  void AddStruct(const CZQStruct& s);
  void AddStructs(const std::vector<const CZQStruct*>& list);
  // Adds a weight to the total; the bar's range becomes 0 to (total / 10) x 11.
  void AddWeight(int weight);
  void StepStruct(const CZQStruct& s, int node);
  int Step(int count = 1) override;

  int GetTotal() const { return m_nTotal; }
  int GetDone() const { return m_nDone; }
  int GetUpper() const { return m_nUpper; }

private:
  int m_nProductType;
  int m_nTotal = 0;
  int m_nDone = 0;
  int m_nNodes = 1;
  int m_nMode = 0;  // 0 sending, 1 getting
  int m_nUpper = 100;
};
