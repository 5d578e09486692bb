// The path of a tree item as the job tree and its printed pages name it.
#pragma once

#include <string>

#include "jobmodel/ZQTreeSink.h"

// The texts from the item's top-level item down, joined by " / " (empty
// for no item).
inline std::string ZQTreeItemPath(const IZQTreeSink& tree, IZQTreeSink::Item item) {
  if (!item) return {};
  std::string path = tree.GetText(item);
  for (IZQTreeSink::Item parent = tree.GetParent(item); parent; parent = tree.GetParent(parent))
    path = tree.GetText(parent) + " / " + path;
  return path;
}
