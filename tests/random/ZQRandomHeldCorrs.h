// Whether a paste of copied correlation rows adds nothing because every
// selected item holds them already. The pane's page lists, for several
// selected items, only the correlations they all share (the items of a page
// are the intersection of the selected items' rows); a copied row found
// there is held by every selected item, and the paste passes over pairs that
// exist without a word. With one item selected that is its own rows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQPgBase.h"
#include "corrpages/ZQVwCorrs.h"

// `copied`: the keys the clipboard carries in the correlations format.
inline bool ZQCorrsHeldBySelection(CZQVwCorrs& pane, const std::vector<uint32_t>& copied) {
  if (pane.GetSelection().empty() || copied.empty()) return false;
  return std::all_of(copied.begin(), copied.end(), [&](uint32_t key) {
    for (int i = 0; i < pane.GetPageCount(); ++i) {
      // A copied row names its item as a copy does (loop and address of a
      // circuit, address of a zone); the page gives the row key of that
      // item now.
      CZQPgBase* page = pane.GetPage(i);
      if (!page || page->GetKind() != ZQRowKind(key)) continue;
      const std::optional<uint32_t> row = page->RowKeyOfCopy(key);
      if (row && std::find(page->Items().begin(), page->Items().end(), *row) != page->Items().end()) return true;
    }
    return false;
  });
}
