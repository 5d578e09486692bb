// The Add Correlations dialog (206 "Select items to add") without its window:
// the sheet of correlation pages the owning correlations pane builds for its
// selection, each listing candidates; Add hands the active page's chosen
// candidates to the pane; the activation of a tab is mirrored with the
// pane's; the window's placement from the profile. The pages see it as their
// host (CZQPgParent, IZQCorrPageHost).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "corrpages/ZQCorrPageHost.h"
#include "views/ZQTabPage.h"

class CZQPgBase;
class CZQProfile;
class CZQVwCorrs;

// Where the window goes: centred or at (x, y), and its size.
struct ZQAddCorrsPlacement {
  bool centre = true;
  int x = 0, y = 0;
  int width = 0, height = 0;
};

class CZQAddCorrsPresenter : public CZQPgParent, public IZQCorrPageHost {
public:
  static constexpr int kDialogId = 206;
  static constexpr int kAddId = 1231;
  static constexpr int kPlaceholderId = 1000;
  // The first page of a new dialog: the input-to-output page "Alarm".
  static constexpr unsigned kFirstCaption = 640;
  static constexpr uint8_t kFirstType = 4;

  explicit CZQAddCorrsPresenter(CZQVwCorrs& pane);
  ~CZQAddCorrsPresenter() override;
  CZQAddCorrsPresenter(const CZQAddCorrsPresenter&) = delete;
  CZQAddCorrsPresenter& operator=(const CZQAddCorrsPresenter&) = delete;

  // ---- CZQPgParent ----
  ZQRect GetPageRect() const override { return m_rcPage; }
  bool IsAddDialog() const override { return true; }
  // The window lays out the page area: the active page fits itself to it.
  void SetPageRect(const ZQRect& rect);

  // ---- IZQCorrPageHost ----
  // A page became active here: the pane shows its page of the same kind
  // (not when the pane asked for the activation).
  void OnPageActivated(CZQPgBase& page) override;
  void DeleteItems() override {}
  void OnAdd() override;

  // ---- asked by the pane ----
  void RebuildPages();
  void RefreshCandidates();
  void ActivatePage(uint8_t kind, unsigned caption);

  // ---- asked by the pages ----
  std::string GetExclusionList(uint8_t kind) const override;
  uint8_t GetCommonProcessType() const override;
  void ActivateOwnerPage(uint8_t kind, unsigned caption);

  // ---- the window ----
  // The first page of a new dialog (before the pane's first rebuild).
  void AddFirstPage();
  // The user chose a tab.
  void ActivatePageAt(int index);
  // Close (also Esc and the close box): the active list keeps its columns
  // and the pane closes the dialog.
  void OnClose();
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CZQPgBase* GetPage(int index) const;
  int GetActiveIndex() const { return m_nActive; }
  CZQPgBase* GetActivePage() const { return GetPage(m_nActive); }
  bool IsAddEnabled() const { return m_bAddEnabled; }
  CZQVwCorrs& Pane() const { return m_pane; }

  // The window's place from View/CorrDlgX, Y, Width and Height: at (X, Y)
  // when both lie inside the desktop, else centred; the saved size when it
  // is at least the minimum size, else the minimum size.
  static ZQAddCorrsPlacement Place(CZQProfile& profile, int desktopWidth, int desktopHeight, int minWidth,
                                   int minHeight);
  static void SavePlace(CZQProfile& profile, int x, int y, int width, int height);

  // Told to the window: the pages are about to go, the pages were replaced, a tab became active, the
  // rows of a page changed, Add was enabled or disabled.
  std::function<void()> m_pagesRemoving;
  std::function<void()> m_pagesChanged;
  std::function<void(int index)> m_activeChanged;
  std::function<void(CZQPgBase& page)> m_rowsChanged;

private:
  void RemovePages();
  void Activate(int index, bool echo);

  CZQVwCorrs& m_pane;
  std::vector<std::unique_ptr<CZQPgBase>> m_pages;
  int m_nActive = -1;
  bool m_bAddEnabled = true;
  ZQRect m_rcPage{};
};
