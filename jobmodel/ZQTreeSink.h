// The tree the job-tree nodes are inserted into, as the tree-build visitor
// sees it: items with a text, an image and the node they own, under a parent
// (nullptr: the top level). The job tree view implements it over its control;
// CZQTreeModel (ZQTreeModel.h) is the plain implementation that tests and the
// view share.
#pragma once

#include <memory>
#include <string>

class CZQNodeBase;

class IZQTreeSink {
public:
  using Item = const void*;
  // Where a new item goes among its siblings.
  struct SPosition {
    enum EKind { First, Last, After } kind = Last;
    Item after = nullptr;  // the sibling it follows, for After
  };

  virtual ~IZQTreeSink() = default;
  // Inserts an item that owns the node; returns the item.
  virtual Item InsertNode(Item parent, SPosition position, std::unique_ptr<CZQNodeBase> node,
                          const std::string& text, int image) = 0;
  virtual Item GetParent(Item item) const = 0;
  virtual Item GetFirstChild(Item parent) const = 0;
  virtual Item GetNextSibling(Item item) const = 0;
  virtual Item GetPrevSibling(Item item) const = 0;
  virtual CZQNodeBase* GetNode(Item item) const = 0;
  virtual std::string GetText(Item item) const = 0;
};
