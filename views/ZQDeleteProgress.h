// The progress window of a delete of the rows selected in a list.
#pragma once

#include <cstddef>
#include <memory>

#include "core/ZQDlgAbort.h"

class wxWindow;

// For `count` selected items: none for a single item; from two on
// "Deleting..." with a step for each item and one more, whose Cancel undoes
// the whole delete.
inline std::unique_ptr<CZQDlgAbort> ZQDeleteProgress(size_t count, wxWindow* parent) {
  if (count < 2) return nullptr;
  auto progress = std::make_unique<CZQDlgAbort>(true, true, parent);
  progress->Start(276, 0, static_cast<int>(count) + 1, 1);
  return progress;
}
