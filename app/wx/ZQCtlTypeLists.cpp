/*
 * Fills type drop-downs from lists built elsewhere, or narrows lists that are already filled. The
 * fill flag picks between the two: filling appends entries with their type number as client data,
 * while narrowing deletes entries by comparing texts. ZQSelectedTypeData reads the number back.
 */
#include "app/wx/ZQCtlTypeLists.h"

#include "platform/ui/wx/ZQWxPch.h"

#include <algorithm>

#include "app/model/ZQTypeLists.h"
#include "core/ZQConfigApp.h"

void ZQFillTypeCombo(wxItemContainer& combo, const ZQTypeList& list) {
  // The number itself is stored in the pointer, so there is nothing to free and the pointer must
  // not be dereferenced.
  for (const ZQTypeEntry& e : list.entries)
    combo.Append(wxString::FromUTF8(e.text), reinterpret_cast<void*>(static_cast<uintptr_t>(e.data)));
  // A negative index means the list names no selection, and the control's own stays.
  if (list.selected >= 0) combo.SetSelection(list.selected);
}

void ZQNarrowTypeCombo(wxItemContainer& combo, const std::vector<std::string>& keep) {
  // Runs from the end, because deleting an entry shifts the later ones down and a forward loop
  // would skip some.
  for (int i = static_cast<int>(combo.GetCount()) - 1; i >= 0; --i) {
    const std::string text(combo.GetString(static_cast<unsigned>(i)).utf8_str());
    if (std::find(keep.begin(), keep.end(), text) == keep.end()) combo.Delete(static_cast<unsigned>(i));
  }
}

uint32_t ZQSelectedTypeData(const wxItemContainer& combo, uint32_t none) {
  const int sel = combo.GetSelection();
  if (sel == wxNOT_FOUND) return none;
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(combo.GetClientData(static_cast<unsigned>(sel))));
}

bool CZQCtlDeviceTypes::FillCombo(wxItemContainer& combo, uint16_t devType, bool fill) {
  const ZQTypeList list = ZQInterchangeableDevTypes(devType);
  if (fill) {
    ZQFillTypeCombo(combo, list);
  } else {
    ZQNarrowTypeCombo(combo, list.Texts());
    // Narrowing may have deleted the selected entry, so the first one left is selected.
    if (combo.GetCount() > 0) combo.SetSelection(0);
  }
  return true;
}

bool CZQCtlDeviceTypes::FillLoopTypes(int loopType) {
  ZQFillTypeCombo(*this, ZQLoopDevTypes(loopType));
  return true;
}

bool CZQCtlProcessTypes::FillInputTypes(wxItemContainer& combo, int current, bool withSwitches, bool fill,
                                        const std::vector<uint8_t>& excluded) {
  const IZQJobContext& job = theApp.GetJob();
  if (fill) {
    // 255 stands in as the product type while no job is selected.
    const int product = job.IsJobSelected() ? job.GetProductType() : 255;
    ZQFillTypeCombo(combo, ZQInputProcTypes(current, withSwitches, excluded, product));
  } else {
    ZQNarrowTypeCombo(combo, ZQInputProcTags(withSwitches, excluded));
  }
  return true;
}

bool CZQCtlProcessTypes::FillOutputTypes(wxItemContainer& combo, uint8_t current, bool fill,
                                         const std::vector<uint8_t>& excluded) {
  const ZQTypeList list = ZQOutputProcTypes(current, excluded);
  if (fill) ZQFillTypeCombo(combo, list);
  else ZQNarrowTypeCombo(combo, list.Texts());
  return true;
}
