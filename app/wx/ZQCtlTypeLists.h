// The device-type and process-type drop-down lists (also the cell editors'
// lists): filled from ZQTypeLists, or narrowed to the entries that stay.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/choice.h>

class wxItemContainer;
struct ZQTypeList;

// Puts the entries into `combo` (item data as client data) and selects one.
void ZQFillTypeCombo(wxItemContainer& combo, const ZQTypeList& list);
// Removes every entry whose text is not in `keep`.
void ZQNarrowTypeCombo(wxItemContainer& combo, const std::vector<std::string>& keep);
// The selected entry's item data, or `none`.
uint32_t ZQSelectedTypeData(const wxItemContainer& combo, uint32_t none);

class CZQCtlDeviceTypes : public wxChoice {
public:
  CZQCtlDeviceTypes(wxWindow* parent, wxWindowID id) : wxChoice(parent, id) {}
  static bool FillCombo(wxItemContainer& combo, uint16_t devType, bool fill);
  bool FillLoopTypes(int loopType);
  uint16_t GetSelectedType() const { return static_cast<uint16_t>(ZQSelectedTypeData(*this, 0xFFFF)); }
};

class CZQCtlProcessTypes : public wxChoice {
public:
  CZQCtlProcessTypes(wxWindow* parent, wxWindowID id) : wxChoice(parent, id) {}
  static bool FillInputTypes(wxItemContainer& combo, int current, bool withSwitches, bool fill,
                             const std::vector<uint8_t>& excluded);
  static bool FillOutputTypes(wxItemContainer& combo, uint8_t current, bool fill, const std::vector<uint8_t>& excluded);
  uint8_t GetSelectedType() const { return static_cast<uint8_t>(ZQSelectedTypeData(*this, 255)); }
};
