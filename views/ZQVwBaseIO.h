// The base I/O form: how the device address space of each of the panel's
// first three loops is split between the legacy DAVO protocol and the
// Advanced Protocol (AP). A loop's "AP Start" is its first AP address; the
// panels take every address as an AP address, so the form shows 1 for every
// loop there is and a store writes 1 into the loop's [LoopConfig] row. A
// change is refused while devices sit between the old and the new start.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "views/ZQVwSettingsForm.h"

class CZQVwBaseIO : public CZQVwSettingsForm {
public:
  // The controls of a loop's row.
  struct SLoopRow {
    int label;
    int davoSensors;
    int davoModules;
    int apStart;
    int spin;
    int apSensors;
    int apModules;
  };
  static constexpr unsigned kTemplate = 247;
  static constexpr int kLoops = 3;
  // Loops 1, 2 and 3, in order.
  static const SLoopRow kRows[kLoops];

  CZQVwBaseIO();
  ~CZQVwBaseIO() override;
  const char* GetClassName() const override { return "CZQVwBaseIO"; }

  // Stores the CPU number (it selects no loops) and loads the form.
  void SetCPUNo(uint8_t cpuNo);
  uint8_t GetCPUNo() const { return m_nCPUNo; }

  void OnInitialUpdate() override { OnUpdate(0); }
  // Loads the node's version, fills or hides each loop's row and enables
  // the form unless the version is locked or write-protected.
  void OnUpdate(long hint) override;
  // Before the job closes: an AP start the user typed must be a number of
  // the edit's range whose store would pass CheckAPStart; the refusal (328)
  // names the loop's field and gives it the focus. Stored starts the user
  // did not touch are not asked.
  bool CanClose() override;
  void LoadData(const SZQJobVersionKey& job) override;
  bool EditDone(unsigned controlId) override;
  int GetPrintLineCount() const override { return kLoops; }
  FormPrintLine GetPrintLine(int index) const override;

  // Whether loop `loop` (1 to 3) may take the AP start of its member: true
  // when it equals the stored one, the loop has no row, or no circuit of the
  // loop lies in the band between the two; else false with the message.
  bool CheckAPStart(int loop, std::string& message);
  // Fills the ranges of a loop's row from its AP Start edit, or hides the
  // row when the loop does not exist.
  void ShowLoopRanges(const SLoopRow& row, bool exists);

  // The address layout of AP loops.
  static int FirstSensorAddress();
  static int LastSensorAddress();
  static int FirstModuleAddress();
  static int LastModuleAddress();

private:
  // The AP starts from the edits (0 to 100); false after a field's message.
  bool ReadMembers();

  uint8_t m_nCPUNo = 0;
  SZQJobVersionKey m_job;
  int m_apStart[kLoops];
};

class CZQNodeBase;
class CZQVwBase;
// The base I/O node shows CPU 0.
std::unique_ptr<CZQVwBase> ZQMakeVwBaseIO(CZQNodeBase& node);
