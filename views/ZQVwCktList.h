// The read-only summary of a job version's input circuits ("Input Summary")
// or output circuits ("Output Summary") across all loops: one row per
// circuit with its number, loop, address, dialer reference, Contact ID code,
// device type and tag; a switch input names its display switch instead of a
// loop and address. In differences mode the circuits of both versions pair
// by their place (side, loop and address, or the switch), not by number.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "jobmodel/ZQNodeDocument.h"
#include "views/ZQVwBaseList.h"

class CZQNodeBase;

// The row key of the summary: the loop item key of a loop circuit; a switch
// input carries its switch (CPU, frame, switch) instead, marked in the
// circuit-number field. Keys compare by the circuit's place, never by number.
struct SZQSummaryKey {
  static constexpr uint32_t kSwitchMark = 0x2000;  // in the loop item's CktNo field
  static constexpr uint32_t kUnpaired = 0xFFFFFFFF;  // a circuit whose place does not fit: never paired
  // A loop circuit; kUnpaired when it does not fit (CktNo from kSwitchMark on).
  static uint32_t Circuit(int devAddr, int loopNo, int cktNo, bool output);
  // A switch input; kUnpaired when it does not fit (frame 0-15, switch 0-255, CPU 0-63).
  static uint32_t Switch(int cpuNo, int frameNo, int switchNo);
  // Three-way comparison of the places of two keys (0: the same circuit).
  static int ComparePlaces(uint32_t a, uint32_t b);
};

class CZQVwCktList : public CZQVwBaseList {
 public:
  const char* GetClassName() const override { return "CZQVwCktList"; }
  uint32_t GetHelpID() const override { return 0x28002; }
  const ListColumnInfo* GetColumns() const override;
  int GetColumnCount() const override { return 9; }
  void FillList() override;
  // Takes the circuit kinds of the node (a summary node), then fills.
  void InitView(IZQCorrsPane* pane, CZQDlgAbort* progress) override;
  // A view update of the job document: hint 1 (resynchronise) refills.
  void OnUpdate(long hint) override;
  int CompareKeys(uint32_t a, uint32_t b) const override { return SZQSummaryKey::ComparePlaces(a, b); }

  // Which circuits the list shows; sorts ascending, fills and selects row 0 alone.
  void SetCircuitKinds(bool inputs, bool outputs);
  bool ShowsInputs() const { return m_bInputs; }
  bool ShowsOutputs() const { return m_bOutputs; }

  // A tag as the list shows it: runs of blanks become one blank, trailing blanks go.
  static std::string CollapseBlanks(const std::string& tag);

 private:
  void AddInputRows(const SZQJobVersionKey& version, int image);
  void AddOutputRows(const SZQJobVersionKey& version, int image);

  bool m_bInputs = true;
  bool m_bOutputs = true;
};

std::unique_ptr<CZQVwBase> ZQMakeVwCktList(CZQNodeBase& node);
