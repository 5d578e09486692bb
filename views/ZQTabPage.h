// The pages of a tab list and their host. A tab list holds its pages by
// IZQTabPage; the correlation pages implement it (above the views). A page
// asks its host (CZQPgParent) for the rectangle it fits into and whether it
// lives in the Add Correlations dialog.
#pragma once

#include <string>

#include "views/ZQDrawSurface.h"

class CZQPgParent {
public:
  virtual ~CZQPgParent() = default;
  // The rectangle of a page, in the sheet's client coordinates.
  virtual ZQRect GetPageRect() const = 0;
  virtual bool IsAddDialog() const = 0;
};

class IZQTabPage {
public:
  virtual ~IZQTabPage() = default;
  // The tab's text.
  virtual std::string GetCaption() const = 0;
  // A correlation page (refits itself when the host is resized).
  virtual bool IsCorrPage() const { return false; }
  // Copy: whether the page allows it, whether a row of its list is
  // selected, and the copy of the selected rows.
  virtual bool CanCopy() const { return false; }
  virtual bool HasSelectedRow() const { return false; }
  virtual void CopyItems() {}
  // Refits the page's list to the host's page rectangle.
  virtual void FitToParent() {}
  // Set before a page is removed with the others.
  virtual void SetClosing(bool closing) {}
  // The page became the active one.
  virtual void OnActivate() {}
};

// The placeholder page of a tab list that shows nothing.
class CZQPgEmpty : public IZQTabPage {
public:
  explicit CZQPgEmpty(std::string caption = std::string()) : m_strCaption(std::move(caption)) {}
  std::string GetCaption() const override { return m_strCaption; }

private:
  std::string m_strCaption;
};
