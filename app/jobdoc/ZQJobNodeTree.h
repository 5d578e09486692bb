// The job tree behind the job document, the plain part of the job tree view
// (CZQVwJobTree shows it): it builds the tree of nodes of the open job
// version with the tree-build visitor, or in differences mode the trees of
// the open and the compared version merged into one whose images tell what
// exists where and what changed; it follows the update hints, keeps the
// selected item and serves the nodes as their document (open and compared
// version, editability, compare options, selection, clipboard, view
// updates). It registers itself as the document's job tree and hands the
// document the root that owns the items; the window that shows the tree
// follows it through m_changed. Plain C++.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/jobdoc/ZQJobDocShell.h"
#include "database/recordsets/ZQShownGate.h"
#include "jobmodel/ZQNodeDocument.h"
#include "jobmodel/ZQTreeSink.h"

class CZQDlgAbort;
class CZQJobDoc;
class CZQTreeModel;
class CZQVwBaseList;
class IZQDataObject;
class IZQJobTreeDialogs;
class wxWindow;

// The images of the tree's items in differences mode (bitmap 224).
enum EZQTreeImage : int {
  ZQ_TREE_IMAGE_NONE = 0,
  ZQ_TREE_IMAGE_COMPARED_ONLY = 1,  // only in the compared job
  ZQ_TREE_IMAGE_OPEN_ONLY = 2,      // only in the open job
  ZQ_TREE_IMAGE_CHANGED = 3,        // the node's view found differences
  ZQ_TREE_IMAGE_BOTH = 4            // in both jobs (normal mode: every item)
};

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
  bool ShowModifiedItems() const override;
  bool ShowComparedOnlyItems() const override;
  bool ShowOpenOnlyItems() const override;
  CZQNodeBase* GetTreeSelection() const override;
  IZQClipboard* GetClipboard() const override { return m_pClipboard; }
  bool IsLocked() const override;
  bool IsWriteProtected() const override;
  void SetModified(bool modified) override;
  bool MayChangeSilently() const override;
  void UpdateAllViews(long hint, CZQNodeBase* node) override;
  // The Paste Special dialogs of the nodes' item pastes, through the tree's
  // dialogs (false without them, or when the user cancels).
  bool AskLoopPasteSpecial(uint32_t format, const std::vector<uint32_t>& items, uint8_t loopNo, uint8_t loopKind,
                           LoopPasteOptions& options) override;
  bool AskDisplayPasteSpecial(uint32_t format, const std::vector<uint32_t>& keys, uint8_t startFrame,
                              DisplayPasteOptions& options) override;
  // The first selected row's key of the item list shown for the node, when
  // the node is the selection; -1 otherwise.
  int64_t GetSelectedItemKey(const CZQNodeBase& node) const override;
  // Hands the keys to the correlations pane of the item list shown for the
  // node: not shown when the node is not the selection or shows no list
  // with a pane, busy while the list is not set up yet, refused when the
  // pane takes no correlations for its selection.
  EZQCorrPaste PasteCorrelations(CZQNodeBase& node, const std::vector<uint32_t>& keys) override;

  // A tree of the open version built anew, off screen, holds the node's item
  // at its place with alike nodes all the way down.
  bool NodeStandsAsShown(const CZQNodeBase& node) override;
  // The gate's mark is the tree's last build; the nodes are named by their
  // ids, so that a node the command's refresh destroyed stands no more.
  // A node command's dialog was answered: what the command acts on must still
  // stand as shown (the running command's gate looks again).
  void CheckAfterDialog();
  void RunOnShownNodes(const std::vector<const CZQNodeBase*>& nodes, const std::function<void()>& command,
                       const std::function<bool()>& stands = {}) override;
  // The dialogs of the tree's commands (none: the pastes ask nothing and
  // Paste Special is cancelled). The tree's commands set them while they live.
  void SetDialogs(IZQJobTreeDialogs* dialogs) { m_pDialogs = dialogs; }
  // The item list the selected node shows in the upper pane (with its
  // correlations pane in the lower one); set by whoever shows the node's
  // views, null when the view goes. A rebuild forgets it.
  void SetShownList(CZQVwBaseList* list) { m_pShownList = list; }
  CZQVwBaseList* GetShownList() const { return m_pShownList; }

  // ---- IZQJobTree ----
  // Hint 0 rebuilds, 1 re-reads each item's text, 3 removes the item of the
  // node given as the object, 4 re-walks the given node under its parent.
  void OnUpdate(const void* sender, long hint, const void* object) override;
  IZQJobDocNode* GetSelectedNode() override;

  // The items; null while no job is open.
  CZQTreeModel* GetModel() const;
  Item GetSelection() const { return m_selected; }
  // Selects an item (null: none); once the tree is built its node shows its
  // views (with the progress window of a running differences build).
  void Select(Item item);
  // The item that holds the node; null when none does.
  Item FindItem(const CZQNodeBase* node) const;

  // ---- the tree's items ----
  // Inserts an item with the text and the image (as image and selected
  // image) that owns the node; `text` may be a string id (second form).
  Item InsertNode(std::unique_ptr<CZQNodeBase> node, const std::string& text, int image, Item parent,
                  IZQTreeSink::SPosition position = {});
  Item InsertNode(std::unique_ptr<CZQNodeBase> node, int textId, int image, Item parent,
                  IZQTreeSink::SPosition position = {});
  // Deletes the item, its children (depth first) and their nodes.
  void DeleteItem(Item item);
  void DeleteAllItems();
  // The node itself when it is a T, else its nearest ancestor that is one,
  // else null.
  template <class T>
  T* FindAncestorOfClass(CZQNodeBase* node) const {
    for (Item item = ItemOfNode(node); item; item = ParentOf(item))
      if (T* found = dynamic_cast<T*>(NodeOf(item))) return found;
    return nullptr;
  }
  // The texts of the root, ..., the item joined with " / ".
  std::string GetItemPath(Item item) const;
  // The number of ancestors (0 for a root item).
  int GetItemDepth(Item item) const;
  bool IsDifferencesMode() const;
  // The job document's title ("Job%d-%02d: description").
  std::string GetDocumentTitle() const;
  // True once a build has finished (selections show views only then).
  bool IsBuilt() const { return m_bBuilt; }
  bool IsExpanded(Item item) const;

  // ---- differences mode ----
  // Merges the compared job's tree (the second root item) into the open
  // job's (the first); the compared job's root item goes, its nodes live on
  // as partners or under the items made for them.
  void CompareTrees();
  // Merges the children of the compared job's item S into those of the
  // open job's item P.
  void CompareItems(Item prime, Item secondary);
  // Copies the children of `from` (with their nodes) under `to`, image 1.
  void MoveChildren(Item from, Item to);
  // Expands every root item (ExpandItem), stepping the build's progress.
  void ExpandItems();
  // Expands the item's children, then lets its node show its views (which
  // sets the node's difference count); an item none of whose children
  // differ is collapsed again, a node with differences gets image 3.
  void ExpandItem(Item item);

  // ---- resynchronisation (hint 1) ----
  // The display adders of a CPU of a version as the walk of its frames finds
  // them (the walk that builds the tree): adder type and first frame, in
  // frame order.
  static std::vector<std::pair<uint8_t, uint8_t>> WalkAdders(const SZQJobVersionKey& version, uint8_t cpuNo);
  void ResynchAllItems();
  // The item's text from its node's label; display CPUs re-key their
  // adders, base I/O and loop controllers their loops; then the children.
  void ResynchItem(Item item);

  // ---- commands of the tree ----
  // Delete (32796): a selected node that can be deleted, not the item
  // "Base Control/Annun.", not in differences mode; the document's
  // editability check asks on running.
  bool CanDeleteSelection() const;
  void OnDelete();
  // Copy (57634): the selected node copies itself.
  bool CanCopySelection() const;
  void OnCopy();

  // The windows around the tree: put the empty view into the right-hand
  // pane and hide the lower one (a normal build), show a node's views, the
  // owner of the progress window. Absent without windows.
  std::function<void()> m_showEmptyView;
  std::function<void(CZQNodeBase& node, CZQDlgAbort* progress)> m_showView;
  // Passes an update hint on to the views of the selected node.
  std::function<void(long hint)> m_updateViews;
  std::function<wxWindow*()> m_progressParent;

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
  // Pastes the items of a drop (keys of a format other than tree nodes) into
  // the node through the gate, and only while they are still what they were
  // when the drag took them (another program may have deleted or renumbered
  // them since): otherwise refused, ZQERR_CHANGED_ELSEWHERE, with nothing
  // written.
  void DropItems(CZQNodeBase& node, const IZQDataObject& data, uint32_t format, const std::vector<uint32_t>& keys,
                 int effect);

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

  // The normal build; the differences build (throws CZQError, the tree
  // then empty).
  void Rebuild();
  void RebuildDifferences();
  // A new, empty root in the document; the old items and nodes go first.
  CZQTreeModel& NewRoot();
  void ClearTree();
  void RemoveNode(const CZQNodeBase* node);
  void Rewalk(CZQNodeBase* node);
  void DropGoneMainDisplays();
  void DropGoneAnnunciators();
  void ResynchAdders(Item item);
  void ResynchLoops(Item item);
  void ShowNodeView(Item item);
  // Copies the item (with its node) under `to`, image 1, and its children.
  Item MoveItem(Item item, Item to, IZQTreeSink::SPosition position);
  std::string Indent() const;
  Item FindIn(Item parent, const CZQNodeBase* node) const;
  Item ItemOfNode(const CZQNodeBase* node) const;
  Item ParentOf(Item item) const;
  CZQNodeBase* NodeOf(Item item) const;

  CZQJobDoc& m_doc;
  IZQClipboard* m_pClipboard;
  CZQJobTreeRoot* m_pRoot = nullptr;  // owned by the document
  Item m_selected = nullptr;
  CSelectedNode m_selectedNode;
  bool m_bBuilt = false;
  int m_nCompareDepth = 0;
  int16_t m_nShownJobID = ZQ_NO_JOB;
  int16_t m_nShownVersionNo = ZQ_NO_VERSION;
  CZQDlgAbort* m_pBuildProgress = nullptr;  // during a differences build
  IZQJobTreeDialogs* m_pDialogs = nullptr;
  CZQVwBaseList* m_pShownList = nullptr;
  SZQShownMark m_shown;  // the job when the tree was last built
  // The gate of the node command running, looked at again after a dialog
  // the command asks (another program may change the job while it is up).
  CZQShownGate* m_pRunningGate = nullptr;
};
