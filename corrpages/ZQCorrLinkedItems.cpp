/*
 * Puts the question through the installed dialog, or through a message box when none is set.
 */
#include "corrpages/ZQCorrLinkedItems.h"

#include "core/ZQAppServices.h"
#include "core/ZQConfigApp.h"

namespace {

ZQLinkedItemsAsk& Ask() {
  // Built at first use, so a dialog can be installed during static initialization elsewhere.
  static ZQLinkedItemsAsk ask;
  return ask;
}

}  // namespace

void ZQSetLinkedItemsAsk(ZQLinkedItemsAsk ask) { Ask() = std::move(ask); }

bool ZQAskLinkedItems(const std::vector<uint32_t>& items) {
  if (Ask()) return Ask()(items);
  return theApp.MessageBoxId(341, ZQ_MB_OKCANCEL | ZQ_MB_ICONEXCLAMATION) == ZQ_IDOK;
}
