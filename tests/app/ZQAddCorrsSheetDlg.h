// The Add Correlations dialog as the correlations pane drives it, without
// its window: the dialog's sheet of pages, the plain presenter its window
// shows, for the tests that add correlations from a list through the pane.
#pragma once

#include <cstdint>
#include <memory>

#include "app/addcorrs/ZQAddCorrsPresenter.h"
#include "corrpages/ZQVwCorrs.h"

class CZQAddCorrsSheetDlg : public IZQAddCorrsDlg {
public:
  explicit CZQAddCorrsSheetDlg(CZQVwCorrs& pane) : sheet(pane) { sheet.SetPageRect({0, 0, 400, 300}); }
  void RebuildPages() override { sheet.RebuildPages(); }
  void RefreshCandidates() override { sheet.RefreshCandidates(); }
  void ActivatePage(uint8_t kind, unsigned caption) override { sheet.ActivatePage(kind, caption); }

  // The sheet of the pane's open Add Correlations dialog; nullptr when none
  // is open.
  static CZQAddCorrsPresenter* SheetOf(const CZQVwCorrs& pane) {
    auto* dialog = dynamic_cast<CZQAddCorrsSheetDlg*>(pane.GetAddDialog());
    return dialog ? &dialog->sheet : nullptr;
  }

  CZQAddCorrsPresenter sheet;
};

// Every pane opens its Add Correlations dialog as a CZQAddCorrsSheetDlg while
// this lives.
class CZQAddCorrsSheetMaker {
public:
  CZQAddCorrsSheetMaker() {
    CZQVwCorrs::SetAddDialogMaker([](CZQVwCorrs& pane) { return std::make_unique<CZQAddCorrsSheetDlg>(pane); });
  }
  ~CZQAddCorrsSheetMaker() { CZQVwCorrs::SetAddDialogMaker(nullptr); }
  CZQAddCorrsSheetMaker(const CZQAddCorrsSheetMaker&) = delete;
  CZQAddCorrsSheetMaker& operator=(const CZQAddCorrsSheetMaker&) = delete;
};
