// A job tree in memory: items that own their nodes, in sibling order. The
// tree-build visitor fills it; Dump writes it as indented lines.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "jobmodel/ZQTreeSink.h"

class CZQTreeModel : public IZQTreeSink {
public:
  CZQTreeModel() = default;
  ~CZQTreeModel() override;

  Item InsertNode(Item parent, SPosition position, std::unique_ptr<CZQNodeBase> node, const std::string& text,
                  int image) override;
  Item GetParent(Item item) const override;
  Item GetFirstChild(Item parent) const override;
  Item GetNextSibling(Item item) const override;
  Item GetPrevSibling(Item item) const override;
  CZQNodeBase* GetNode(Item item) const override;
  std::string GetText(Item item) const override;
  int GetImage(Item item) const;
  void SetText(Item item, const std::string& text);
  void SetImage(Item item, int image);
  // Takes the node out of its item (the item stays, without a node).
  std::unique_ptr<CZQNodeBase> ReleaseNode(Item item);
  // Puts another node into the item; the former node is deleted.
  void SetNode(Item item, std::unique_ptr<CZQNodeBase> node);
  // Whether the item shows its children.
  void SetExpanded(Item item, bool expanded);
  bool IsExpanded(Item item) const;

  // Removes an item with its children and their nodes.
  void DeleteItem(Item item);
  void Clear();
  // One line per item, two blanks of indent per level: "<text> [<image>]".
  std::vector<std::string> Dump() const;

private:
  struct SItem {
    SItem* parent = nullptr;
    std::string text;
    int image = 0;
    bool expanded = false;
    std::unique_ptr<CZQNodeBase> node;
    std::list<std::unique_ptr<SItem>> children;
  };
  std::list<std::unique_ptr<SItem>>& Children(Item parent);
  const std::list<std::unique_ptr<SItem>>& Children(Item parent) const;
  std::list<std::unique_ptr<SItem>>::const_iterator Find(Item item) const;
  static void DumpItems(const std::list<std::unique_ptr<SItem>>& items, int depth, std::vector<std::string>& out);

  std::list<std::unique_ptr<SItem>> m_roots;
};
