// The job tree behind the job document: it builds the tree of nodes of the
// open job version (and the compared one in differences mode) with the
// tree-build visitor, keeps the selected item, and serves the nodes as their
// document (open and compared version, editability, compare options,
// selection, clipboard, view updates). It registers itself as the document's
// job tree and hands the document the root that owns the items; the window
// that shows the tree follows it through m_changed. Plain C++.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/ZQJobDocShell.h"
#include "jobmodel/ZQNodeDocument.h"
#include "jobmodel/ZQTreeSink.h"

class CZQJobDoc;
class CZQTreeModel;
class IZQDataObject;

// The document's root node: the items of the job tree with their nodes.
class CZQJobTreeRoot : public IZQJobDocNode {
public:
  CZQJobTreeRoot();
  ~CZQJobTreeRoot() override;
  // The root has no views of its own.
  void UpdateAllViews(const void*, long, const void*) override {}
  CZQTreeModel& Model() { return *m_pModel; }

private:
  std::unique_ptr<CZQTreeModel> m_pModel;
};

class CZQJobNodeTree : public IZQNodeDocument, public IZQJobTree {
public:
  using Item = IZQTreeSink::Item;

  // Registers itself with `doc` and as the nodes' document; `clipboard`:
  // the windows' clipboard (none without windows).
  explicit CZQJobNodeTree(CZQJobDoc& doc, IZQClipboard* clipboard = nullptr);
  // Drops the tree and leaves the document and the nodes.
  ~CZQJobNodeTree() override;
  CZQJobNodeTree(const CZQJobNodeTree&) = delete;
  CZQJobNodeTree& operator=(const CZQJobNodeTree&) = delete;

  // ---- IZQNodeDocument ----
  SZQJobVersionKey GetJobVersion(bool secondary) const override;
  int GetProductType() const override;
  bool CheckEditable() override;
  bool IsDiffMode() const override;
  bool ShowIdenticalItems() const override;
  CZQNodeBase* GetTreeSelection() const override;
  IZQClipboard* GetClipboard() const override { return m_pClipboard; }
  void UpdateAllViews(long hint, CZQNodeBase* node) override;

  // ---- IZQJobTree ----
  // Hint 0 rebuilds, 1 re-reads each item's text, 3 removes the item of the
  // node given as the object, 4 re-walks the given node under its parent.
  void OnUpdate(const void* sender, long hint, const void* object) override;
  IZQJobDocNode* GetSelectedNode() override;

  // The items; null while no job is open.
  CZQTreeModel* GetModel() const;
  Item GetSelection() const { return m_selected; }
  // Selects an item (null: none).
  void Select(Item item);
  // The item that holds the node; null when none does.
  Item FindItem(const CZQNodeBase* node) const;

  // ---- drops on an item ----
  // The drop effect (EZQPasteMode) of data over the item: its node's paste
  // formats and tree nodes (format 16); none for data of another program,
  // job or version, or with no format the node takes.
  int GetDropEffect(Item target, const IZQDataObject& data, bool shift, bool ctrl) const;
  // Drops the data on the item with the effect: tree nodes go to m_pasteNodes
  // (the live nodes they name; CZQError 323 when one is gone, shown), other
  // formats to the node's PasteData with target key -1. Returns the effect
  // done; none when refused.
  int Drop(Item target, const IZQDataObject& data, int effect);

  // Called after the items changed, with the hint.
  std::function<void(long hint)> m_changed;
  // The paste of whole tree nodes onto a node (keys, target, mode), which
  // the job tree's commands provide; without it tree nodes are not dropped.
  std::function<void(const std::vector<CZQNodeBase*>& sources, CZQNodeBase& target, int mode)> m_pasteNodes;

private:
  // The selected node as the document sees it; its views are the right-hand panes.
  class CSelectedNode : public IZQJobDocNode {
  public:
    void UpdateAllViews(const void*, long, const void*) override {}
    CZQNodeBase* node = nullptr;
  };

  void Rebuild();
  void Relabel(Item parent);
  void RemoveNode(const CZQNodeBase* node);
  void Rewalk(CZQNodeBase* node);
  Item FindIn(Item parent, const CZQNodeBase* node) const;

  CZQJobDoc& m_doc;
  IZQClipboard* m_pClipboard;
  CZQJobTreeRoot* m_pRoot = nullptr;  // owned by the document
  Item m_selected = nullptr;
  CSelectedNode m_selectedNode;
};
