// What a host of correlation pages (the correlations pane, the Add
// Correlations dialog) hears from its pages besides CZQPgParent: the end of a
// page's activation, the Delete key and a double click in a page's list.
#pragma once

#include <cstdint>
#include <string>

class CZQKeptLookups;
class CZQPgBase;

class IZQCorrPageHost {
public:
  virtual ~IZQCorrPageHost() = default;
  // The pane mirrors the activation to its Add dialog and remembers the page;
  // the dialog asks its pane to show the same page.
  virtual void OnPageActivated(CZQPgBase& page) = 0;
  // The Delete key in a page of the pane.
  virtual void DeleteItems() = 0;
  // A double click in a page of the dialog: its Add button.
  virtual void OnAdd() {}
  // The Add dialog: the items that the pane's pages of a kind list already,
  // "12,15,20" (empty: none), for the candidates' exclusion.
  virtual std::string GetExclusionList(uint8_t kind) const { return std::string(); }
  // The Add dialog: the circuit type ([SYSProcTypes].LedCktType) of the
  // process type all selected circuits share, 0 when they differ.
  virtual uint8_t GetCommonProcessType() const { return 0; }
  // The pane: set once the user confirmed that an add or paste reaches
  // linked display items; cleared by the pane at the start of each.
  virtual void SetLinkedItemsConfirmed(bool confirmed) {}
  // Whether the pages save their lists' column widths and order to the
  // profile when they are left (not in a pane that nobody sees).
  virtual bool KeepsColumnWidths() const { return true; }
  virtual bool IsLinkedItemsConfirmed() const { return false; }
  // The pane: whether the items it handed its pages (the selection of the
  // view above) still name what that view showed; asked when a page is
  // shown again after another program committed.
  virtual bool SelectionStillAsShown() { return true; }
  // Where pages keep what they read for the pages of the next selection
  // (nullptr: each page keeps its own).
  virtual CZQKeptLookups* GetKeptLookups() { return nullptr; }
};
