// The question before correlations are added to display items whose LED
// group holds further LEDs: the Linked Display Items dialog (1546) with the
// items and message 341, answered OK or Cancel. The windows install the
// dialog; without it the question is message 341 with OK and Cancel.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

using ZQLinkedItemsAsk = std::function<bool(const std::vector<uint32_t>& items)>;

// Installs (or, empty, removes) the dialog.
void ZQSetLinkedItemsAsk(ZQLinkedItemsAsk ask);
// True when the user answered OK.
bool ZQAskLinkedItems(const std::vector<uint32_t>& items);
