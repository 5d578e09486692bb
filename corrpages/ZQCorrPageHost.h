// What a host of correlation pages (the correlations pane, the Add
// Correlations dialog) hears from its pages besides CZQPgParent: the end of a
// page's activation, the Delete key and a double click in a page's list.
#pragma once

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
};
