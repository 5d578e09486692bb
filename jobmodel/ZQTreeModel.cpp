/*
 * Keeps a tree of items in memory in which each item owns its node and its list of children, so
 * removing an item destroys everything below it. Callers hold untyped handles that are really the
 * addresses of the items, and a null handle stands for the root, whose children are m_roots.
 * Children and Find turn a handle back into a sibling list and a place in it, which moving between
 * items builds on. A node also stores the handle of its item, so attaching or releasing a node has
 * to update both sides.
 */
#include "jobmodel/ZQTreeModel.h"

#include "jobmodel/ZQNodeBase.h"

namespace {
using Item = IZQTreeSink::Item;
}

CZQTreeModel::~CZQTreeModel() { Clear(); }

void CZQTreeModel::Clear() { m_roots.clear(); }

std::list<std::unique_ptr<CZQTreeModel::SItem>>& CZQTreeModel::Children(Item parent) {
  return parent ? static_cast<SItem*>(const_cast<void*>(parent))->children : m_roots;
}
const std::list<std::unique_ptr<CZQTreeModel::SItem>>& CZQTreeModel::Children(Item parent) const {
  return parent ? static_cast<const SItem*>(parent)->children : m_roots;
}

// Searches the siblings one by one. The item must still exist, because its parent is read first. A
// null item searches the top level, matches nothing and gives end.
std::list<std::unique_ptr<CZQTreeModel::SItem>>::const_iterator CZQTreeModel::Find(Item item) const {
  const auto& siblings = Children(GetParent(item));
  for (auto it = siblings.begin(); it != siblings.end(); ++it)
    if (it->get() == item) return it;
  return siblings.end();
}

Item CZQTreeModel::InsertNode(Item parent, SPosition position, std::unique_ptr<CZQNodeBase> node,
                              const std::string& text, int image) {
  auto& siblings = Children(parent);
  auto item = std::make_unique<SItem>();
  item->parent = static_cast<SItem*>(const_cast<void*>(parent));
  item->text = text;
  item->image = image;
  item->node = std::move(node);
  // The end is also where an After position lands when its item is not a child of this parent.
  auto where = siblings.end();
  if (position.kind == SPosition::First) {
    where = siblings.begin();
  } else if (position.kind == SPosition::After) {
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
      if (it->get() == position.after) {
        where = std::next(it);
        break;
      }
  }
  SItem* raw = item.get();
  // The handle is the heap address of the item, which stays the same when the pointer moves into
  // the list, so the node can be told before the insertion.
  if (raw->node) raw->node->SetTreeItem(raw);
  siblings.insert(where, std::move(item));
  return raw;
}

Item CZQTreeModel::GetParent(Item item) const { return item ? static_cast<const SItem*>(item)->parent : nullptr; }

Item CZQTreeModel::GetFirstChild(Item parent) const {
  const auto& children = Children(parent);
  return children.empty() ? nullptr : children.front().get();
}

Item CZQTreeModel::GetNextSibling(Item item) const {
  auto it = Find(item);
  const auto& siblings = Children(GetParent(item));
  // The increment runs only when the item was found, since advancing end would be undefined.
  if (it == siblings.end() || ++it == siblings.end()) return nullptr;
  return it->get();
}

Item CZQTreeModel::GetPrevSibling(Item item) const {
  auto it = Find(item);
  const auto& siblings = Children(GetParent(item));
  if (it == siblings.end() || it == siblings.begin()) return nullptr;
  return std::prev(it)->get();
}

CZQNodeBase* CZQTreeModel::GetNode(Item item) const {
  return item ? static_cast<const SItem*>(item)->node.get() : nullptr;
}
std::string CZQTreeModel::GetText(Item item) const {
  return item ? static_cast<const SItem*>(item)->text : std::string("Root");
}
int CZQTreeModel::GetImage(Item item) const { return item ? static_cast<const SItem*>(item)->image : 0; }

void CZQTreeModel::SetText(Item item, const std::string& text) {
  if (item) const_cast<SItem*>(static_cast<const SItem*>(item))->text = text;
}

void CZQTreeModel::SetImage(Item item, int image) {
  if (item) const_cast<SItem*>(static_cast<const SItem*>(item))->image = image;
}

std::unique_ptr<CZQNodeBase> CZQTreeModel::ReleaseNode(Item item) {
  if (!item) return nullptr;
  std::unique_ptr<CZQNodeBase> node = std::move(const_cast<SItem*>(static_cast<const SItem*>(item))->node);
  // The item stays in the tree without a node, so the released node must no longer point to it.
  if (node) node->SetTreeItem(nullptr);
  return node;
}

void CZQTreeModel::SetNode(Item item, std::unique_ptr<CZQNodeBase> node) {
  if (!item) return;
  if (node) node->SetTreeItem(const_cast<void*>(item));
  // The assignment destroys any node the item held before; call ReleaseNode first to keep it.
  const_cast<SItem*>(static_cast<const SItem*>(item))->node = std::move(node);
}

void CZQTreeModel::SetExpanded(Item item, bool expanded) {
  if (item) const_cast<SItem*>(static_cast<const SItem*>(item))->expanded = expanded;
}

bool CZQTreeModel::IsExpanded(Item item) const { return item && static_cast<const SItem*>(item)->expanded; }

void CZQTreeModel::DeleteItem(Item item) {
  if (!item) return;
  auto& siblings = Children(GetParent(item));
  // Erasing the entry frees the item with its whole subtree and their nodes, so handles to any of
  // them are invalid afterwards.
  siblings.remove_if([&](const std::unique_ptr<SItem>& s) { return s.get() == item; });
}

void CZQTreeModel::DumpItems(const std::list<std::unique_ptr<SItem>>& items, int depth,
                             std::vector<std::string>& out) {
  for (const auto& item : items) {
    // Two spaces per level: a child of a top-level item with text "A" and image 3 gives "  A [3]".
    out.push_back(std::string(2 * static_cast<size_t>(depth), ' ') + item->text + " [" +
                  std::to_string(item->image) + "]");
    DumpItems(item->children, depth + 1, out);
  }
}

std::vector<std::string> CZQTreeModel::Dump() const {
  std::vector<std::string> out;
  DumpItems(m_roots, 0, out);
  return out;
}
