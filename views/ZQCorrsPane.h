// The correlations pane as the list views reach it. The pane itself lives
// above the views (the correlation pages); it implements this interface, and
// the list views hold it by this interface: the pane of the lower row for
// the selection, and a hidden one made for a print run through the factory
// that the pane's library registers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "views/ZQDrawSurface.h"

class CZQNodeBase;
struct SZQCorrsPageRows;

// Display modes of DisplayCorrs (and of the pages' items).
namespace ZQCorrsMode {
enum : int {
  Open = 0,          // the open job's correlations
  OpenMarked = 1,    // the open job's, with compare marks
  Compared = 2,      // the compared job's
  Both = 3,          // an item of each job (keys: open, compared)
};
}

class IZQCorrsPane {
public:
  virtual ~IZQCorrsPane() = default;

  // Shows the correlations of a new selection: the items' copy-format bit,
  // their keys (in mode Both the open job's item, then the compared job's),
  // whether the active page stays, and the mode.
  virtual void DisplayCorrs(int format, const std::vector<uint32_t>& items, bool keepActivePage, int mode) = 0;
  // Stores the selection and says whether correlations can be added to it.
  virtual bool SetSelection(int format, const std::vector<uint32_t>& items) = 0;
  virtual bool IsSelectionValid() const = 0;
  // Whether the correlations of an item are equal in both job versions.
  virtual bool CompareCorrs(int format, uint32_t keyOpen, uint32_t keyCompared) = 0;
  // Pastes copied correlation keys (copy format 8) onto the selection.
  virtual void PasteCorrs(const std::vector<uint32_t>& keys) = 0;
  // Opens the Add Correlations dialog (command 32828 of the list views).
  virtual void ShowCorrDlg() = 0;
  // Removes every page.
  virtual void RemoveAllPages() = 0;

  // ---- printing of an item's correlations (after DisplayCorrs) ----
  // The number of pages (tabs); 0 when the selection is not valid.
  virtual int GetTabCount() = 0;
  // The number of correlation rows of a page.
  virtual int GetPageCorrCount(int page) = 0;
  // The sum over all pages (each page is filled).
  virtual int GetTotalCorrCount() = 0;
  // Prints the rows firstRow .. endRow - 1 of a page (endRow INT32_MAX:
  // to the page's end), starting `line` lines below the area's top, with the
  // page's column headings; returns the number of rows printed.
  virtual int PrintCorrsForDevice(IZQDrawSurface& dc, const ZQRect& area, int page, int firstRow, int line,
                                  int endRow) = 0;
  // A page as PrintCorrsForDevice prints it, taken after GetTotalCorrCount
  // (which fills every page); nullptr: none.
  virtual std::shared_ptr<const SZQCorrsPageRows> TakePrintedPage(int page) { return nullptr; }

  // ---- the hidden pane of print runs ----
  using HiddenFactory = std::function<std::unique_ptr<IZQCorrsPane>(CZQNodeBase* node)>;
  // Registered once by the pane's library (or a test); empty: none.
  static void SetHiddenFactory(HiddenFactory factory);
  // A pane made off screen on the node; nullptr when none is registered.
  static std::unique_ptr<IZQCorrsPane> CreateHidden(CZQNodeBase* node);
};
