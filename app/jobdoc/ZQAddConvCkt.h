// The Add circuit adders dialog (167) without its window: the adder types
// of the job's product, and Add, which puts an adder of the chosen type with
// its circuits on the owning list's loop in one transaction and tells the
// list the new circuits.
#pragma once

#include <string>
#include <vector>

#include "app/jobdoc/ZQAddPartsPresenters.h"

class CZQVwDevLoop;

namespace ZQAddConvCktId {
enum : int { Dialog = 167, Add = 1159, AdderType = 1163 };
}

class CZQAddConvCkt {
public:
  explicit CZQAddConvCkt(CZQVwDevLoop& owner);

  // "%s - %d Ckts" of every adder type of the product but the base signal
  // circuits, with the adder type as item data.
  const std::vector<ZQAddTypeEntry>& Types() const { return m_types; }
  int GetSelection() const { return m_nSelection; }
  void SetSelection(int index) { m_nSelection = index; }
  bool CanAdd() const { return m_nSelection >= 0 && m_nSelection < static_cast<int>(m_types.size()); }
  // Adds one adder of the selected type; false when nothing was added
  // (the job may not be changed, or an error was shown).
  bool Add();

private:
  CZQVwDevLoop& m_owner;
  std::vector<ZQAddTypeEntry> m_types;
  int m_nSelection = -1;
  bool m_bClassAInputs = false;
};
