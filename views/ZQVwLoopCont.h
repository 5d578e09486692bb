// The loop controller form: a loop controller CPU's type (read-only), its
// tag and its node number, the CPU's number on the panel's internal bus. A
// new node number moves the CPU with every row of the version that belongs
// to it (its loops and their circuits) to that number.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "views/ZQVwSettingsForm.h"

class CZQVwLoopCont : public CZQVwSettingsForm {
public:
  enum : int {
    IDC_TYPE = 1132,
    IDC_TAG = 1293,
    IDC_NODENO = 1108,
  };
  static constexpr unsigned kTemplate = 153;
  static constexpr size_t kTagLength = 20;
  static constexpr uint8_t kNoCPU = 255;

  CZQVwLoopCont();
  ~CZQVwLoopCont() override;
  const char* GetClassName() const override { return "CZQVwLoopCont"; }

  // Stores the CPU number and loads the form at once.
  void SetCPUNo(uint8_t cpuNo);
  uint8_t GetCPUNo() const { return m_nCPUNo; }

  void OnInitialUpdate() override { OnUpdate(0); }
  // Nothing while no CPU is set; else loads the CPU's type and tag, offers
  // the free node numbers with its own, and enables the form unless the
  // version is locked or write-protected.
  void OnUpdate(long hint) override;
  void LoadData(const SZQJobVersionKey& job) override;
  bool EditDone(unsigned controlId) override;
  // A typed tag the store refuses keeps the job open, naming the field, as
  // the other forms' close checks do; a stored tag the user did not touch
  // holds nobody.
  bool CanClose() override;
  int GetPrintLineCount() const override { return 3; }
  FormPrintLine GetPrintLine(int index) const override;

private:
  uint8_t m_nCPUNo = kNoCPU;
  std::string m_type;
  std::string m_tag;
};

class CZQNodeBase;
class CZQVwBase;
std::unique_ptr<CZQVwBase> ZQMakeVwLoopCont(CZQNodeBase& node);
