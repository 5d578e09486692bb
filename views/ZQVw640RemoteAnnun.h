// The remote annunciator form: how many remote annunciators of the node's
// CPU type the job version holds, read-only. Nothing is stored from it.
#pragma once

#include <memory>

#include "views/ZQVwSettingsForm.h"

class CZQVw640RemoteAnnun : public CZQVwSettingsForm {
public:
  enum : int { IDC_COUNT = 1403 };
  static constexpr unsigned kTemplate = 1555;

  CZQVw640RemoteAnnun();
  const char* GetClassName() const override { return "CZQVw640RemoteAnnun"; }

  void OnInitialUpdate() override { OnUpdate(0); }
  // Loads the count of the node's version and enables the form unless the
  // version is locked or write-protected.
  void OnUpdate(long hint) override;
  void LoadData(const SZQJobVersionKey& job) override;
  int GetPrintLineCount() const override { return 1; }
  FormPrintLine GetPrintLine(int index) const override;

  int GetCount() const { return m_nCount; }

private:
  int m_nCount = 1;
};

class CZQNodeBase;
class CZQVwBase;
std::unique_ptr<CZQVwBase> ZQMakeVw640RemoteAnnun(CZQNodeBase& node);
