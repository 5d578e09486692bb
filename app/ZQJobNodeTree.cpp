/*
 * Keeps the document's tree of nodes in step with the open job version and answers the nodes'
 * questions about that job. Document hints arrive in OnUpdate, which rebuilds, relabels, removes
 * or rewalks items and then tells the window through m_changed. The items live in a root object
 * that the document owns, while this class holds a plain pointer to it and the selected item, so
 * both must be cleared before the root is replaced. Drops go the other way: the target item's
 * node, or the paste callback, receives the keys.
 */
#include "app/ZQJobNodeTree.h"

#include "app/ZQJobDoc.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "database/recordsets/SetJobVersion.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQTreeModel.h"
#include "jobmodel/ZQVisitorTreeBuild.h"

namespace {
// Walks one job version into the tree at top level.
void WalkVersion(CZQTreeModel& tree, int16_t jobID, int16_t versionNo, int mode) {
  // A version that cannot be opened adds nothing, so the tree then holds just what other walks and
  // the summary nodes put there. The null parent makes the visitor add at top level.
  CSetJobVersion set;
  if (!set.OpenVersion(jobID, versionNo)) return;
  CZQVisitorTreeBuild visitor(tree, nullptr, false, mode);
  set.Accept(visitor);
}
}  // namespace

CZQJobTreeRoot::CZQJobTreeRoot() : m_pModel(std::make_unique<CZQTreeModel>()) {}
CZQJobTreeRoot::~CZQJobTreeRoot() = default;

CZQJobNodeTree::CZQJobNodeTree(CZQJobDoc& doc, IZQClipboard* clipboard) : m_doc(doc), m_pClipboard(clipboard) {
  // Nodes reach their document through this one static pointer, so it is set before any tree is
  // built.
  CZQNodeBase::SetDocument(this);
  m_doc.SetJobTree(this);
}

CZQJobNodeTree::~CZQJobNodeTree() {
  // The selection and root pointer are cleared before SetRootNode(nullptr) destroys the nodes. A
  // node that asks for the selection while it goes then gets null and not an item of a
  // half-destroyed tree.
  m_selected = nullptr;
  m_pRoot = nullptr;
  m_doc.SetRootNode(nullptr);  // the nodes go while they still see this document
  m_doc.RemoveView(this);
  // A job tree created later may already have registered itself, and its registration must stay.
  if (CZQNodeBase::GetDocument() == this) CZQNodeBase::SetDocument(nullptr);
}

// ------------------------------------------------------------------ the nodes' document

SZQJobVersionKey CZQJobNodeTree::GetJobVersion(bool secondary) const {
  if (!secondary) return {m_doc.GetOpenJobID(), m_doc.GetOpenVersionNo()};
  // Outside differences mode there is no compared version, so the key is the default one and
  // GetSecondaryJob is not asked.
  if (!m_doc.IsDifferencesMode()) return {};
  CZQJobInfo& second = m_doc.GetSecondaryJob();
  return {second.GetJobID(), second.GetVersionNo()};
}

int CZQJobNodeTree::GetProductType() const {
  // 255 stands for no product type while no job is open.
  return m_doc.IsJobOpen() ? CZQJobData::GetProductType(m_doc.GetOpenJobID()) : 255;
}

bool CZQJobNodeTree::CheckEditable() { return m_doc.CheckEditable(); }
bool CZQJobNodeTree::IsDiffMode() const { return m_doc.IsDifferencesMode(); }
bool CZQJobNodeTree::ShowIdenticalItems() const { return m_doc.GetSecondaryJob().m_bShowIdentical; }

CZQNodeBase* CZQJobNodeTree::GetTreeSelection() const {
  return m_selected && m_pRoot ? m_pRoot->Model().GetNode(m_selected) : nullptr;
}

void CZQJobNodeTree::UpdateAllViews(long hint, CZQNodeBase* node) { m_doc.RefreshAll(nullptr, hint, node); }

// ------------------------------------------------------------------ the job tree

CZQTreeModel* CZQJobNodeTree::GetModel() const { return m_pRoot ? &m_pRoot->Model() : nullptr; }

IZQJobDocNode* CZQJobNodeTree::GetSelectedNode() {
  // The wrapper is a member that each call fills again, so the returned pointer shows the node of
  // the latest call and must not be kept across a change of selection.
  m_selectedNode.node = GetTreeSelection();
  return m_selectedNode.node ? &m_selectedNode : nullptr;
}

void CZQJobNodeTree::Select(Item item) { m_selected = m_pRoot ? item : nullptr; }

void CZQJobNodeTree::OnUpdate(const void*, long hint, const void* object) {
  // The document hands the nodes' object through as it was given.
  auto* node = static_cast<CZQNodeBase*>(const_cast<void*>(object));
  switch (hint) {
    case ZQ_HINT_ALL:
      Rebuild();
      break;
    case ZQ_HINT_EDIT_JOB:
      // Relabel reads the model through m_pRoot without a check of its own, so the test belongs
      // here.
      if (m_pRoot) Relabel(nullptr);
      break;
    case ZQ_HINT_NODE_REMOVED:
      RemoveNode(node);
      break;
    case ZQ_HINT_NODE_REWALK:
      Rewalk(node);
      break;
    default:
      // An unknown hint returns before m_changed, which spares the window a refill when no item
      // changed.
      return;
  }
  if (m_changed) m_changed(hint);
}

void CZQJobNodeTree::Rebuild() {
  m_selected = nullptr;
  m_pRoot = nullptr;
  m_doc.SetRootNode(nullptr);  // the old nodes go first: their ids are free again
  // With no job open the tree stays empty and GetModel gives null; OnUpdate still calls m_changed,
  // so the window clears its items.
  if (!m_doc.IsJobOpen()) return;

  auto root = std::make_unique<CZQJobTreeRoot>();
  CZQTreeModel& tree = root->Model();
  const int16_t job = m_doc.GetOpenJobID(), version = m_doc.GetOpenVersionNo();
  const bool diff = m_doc.IsDifferencesMode();
  if (!diff) {
    WalkVersion(tree, job, version, ZQ_TREE_NORMAL);
  } else {
    // In differences mode both versions go into the same model, the open one first, each with its
    // own mode. The summary nodes follow after them.
    const SZQJobVersionKey second = GetJobVersion(true);
    WalkVersion(tree, job, version, ZQ_TREE_PRIMARY_DIFF);
    WalkVersion(tree, second.jobID, second.versionNo, ZQ_TREE_SECONDARY);
  }
  CZQVisitorTreeBuild::AppendSummaryNodes(tree, diff);
  // The plain pointer is taken before the move, since `root` is null afterwards. `tree` stays
  // valid because the model itself does not move.
  m_pRoot = root.get();
  m_doc.SetRootNode(std::move(root));
  m_selected = tree.GetFirstChild(nullptr);
}

void CZQJobNodeTree::Relabel(Item parent) {
  CZQTreeModel& tree = m_pRoot->Model();
  for (Item item = tree.GetFirstChild(parent); item; item = tree.GetNextSibling(item)) {
    if (const CZQNodeBase* node = tree.GetNode(item)) {
      // The key comes from the node, not from the document, so in differences mode each label is
      // read for the version its node reports.
      const SZQJobVersionKey key = node->GetJobInfo();
      tree.SetText(item, node->GetLabel(key.jobID, key.versionNo));
    }
    Relabel(item);
  }
}

CZQJobNodeTree::Item CZQJobNodeTree::FindIn(Item parent, const CZQNodeBase* node) const {
  const CZQTreeModel& tree = m_pRoot->Model();
  // Depth first: an item is compared before its children, and its whole branch before the next
  // sibling. The parent itself is not compared, so RemoveNode has to test that item separately.
  for (Item item = tree.GetFirstChild(parent); item; item = tree.GetNextSibling(item)) {
    if (tree.GetNode(item) == node) return item;
    if (Item found = FindIn(item, node)) return found;
  }
  return nullptr;
}

CZQJobNodeTree::Item CZQJobNodeTree::FindItem(const CZQNodeBase* node) const {
  return node && m_pRoot ? FindIn(nullptr, node) : nullptr;
}

void CZQJobNodeTree::RemoveNode(const CZQNodeBase* node) {
  // Clipboard data taken from the node are given up while the node still
  // lives: afterwards nothing could tell its keys from a new node's.
  if (node && m_pClipboard) CZQOleDataSource::SetDataSourceDeleted(*m_pClipboard, node);
  const Item item = FindItem(node);
  if (!item) return;
  CZQTreeModel& tree = m_pRoot->Model();
  // The neighbour is picked while the item still exists. With A, B and C under P, removing B picks
  // C, removing C picks B, and removing an only child picks P.
  Item next = tree.GetNextSibling(item);
  if (!next) next = tree.GetPrevSibling(item);
  if (!next) next = tree.GetParent(item);
  // The selection is lost when it is the item itself or lies beneath it. This must be known before
  // DeleteItem, because afterwards the branch can no longer be searched.
  const bool selected = m_selected == item || FindIn(item, GetTreeSelection()) != nullptr;
  tree.DeleteItem(item);
  // A selection elsewhere in the tree is kept. With neither neighbour nor parent, the first
  // top-level item is taken, or none when the tree is empty.
  if (selected || !m_selected) m_selected = next ? next : tree.GetFirstChild(nullptr);
}

void CZQJobNodeTree::Rewalk(CZQNodeBase* node) {
  const Item item = FindItem(node);
  // A null node ends here too, since FindItem gives null for it, so the Accept call below gets a
  // node that is in the tree.
  if (!item) return;
  CZQTreeModel& tree = m_pRoot->Model();
  CZQVisitorTreeBuild visitor(tree, tree.GetParent(item), true, ZQ_TREE_NORMAL);
  node->Accept(visitor);
}

// ------------------------------------------------------------------ drops

int CZQJobNodeTree::GetDropEffect(Item target, const IZQDataObject& data, bool shift, bool ctrl) const {
  const CZQNodeBase* node = target && m_pRoot ? m_pRoot->Model().GetNode(target) : nullptr;
  if (!node) return ZQ_DROP_NONE;
  // The tree-node format is added to the mask only while m_pasteNodes is set. Drop builds the same
  // mask, so both judge the data alike.
  const uint32_t mask = node->GetPasteFormats() | (m_pasteNodes ? ZQ_CF_TREE_NODE : 0u);
  return mask ? CZQOleDataSource::GetDropEffect(mask, data, shift, ctrl) : ZQ_DROP_NONE;
}

int CZQJobNodeTree::Drop(Item target, const IZQDataObject& data, int effect) {
  CZQNodeBase* node = target && m_pRoot ? m_pRoot->Model().GetNode(target) : nullptr;
  if (!node || effect == ZQ_DROP_NONE) return ZQ_DROP_NONE;
  const uint32_t mask = node->GetPasteFormats() | (m_pasteNodes ? ZQ_CF_TREE_NODE : 0u);
  std::vector<uint32_t> keys;
  // Data from which no key can be read are refused before any node is touched.
  if (mask == 0 || CZQOleDataSource::ReadDropData(mask, data, keys) == 0) return ZQ_DROP_NONE;
  const uint32_t format = CZQOleDataSource::FindFormat(mask, data);
  try {
    if (format == ZQ_CF_TREE_NODE)
      m_pasteNodes(CZQOleDataSource::ResolveNodes(keys), *node, effect);
    else
      node->PasteData(format, keys, effect, -1);
  } catch (const CZQError& e) {
    e.ReportError();
    // A failed paste counts as no drop, so the caller does not report a copy or move to the drag
    // source.
    return ZQ_DROP_NONE;
  }
  return effect;
}
