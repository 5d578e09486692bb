#include "app/jobdoc/ZQJobNodeTree.h"

#include <algorithm>
#include <functional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "app/jobdoc/ZQJobDoc.h"
#include "app/jobdoc/ZQJobTreeCmds.h"
#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQScopedValue.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetCPUConfigSYS.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetJob.h"
#include "database/recordsets/SetJobVersion.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/SetSYSAdderTypesFrames.h"
#include "database/recordsets/SetVisitor.h"
#include "database/recordsets/ZQJobInfo.h"
#include "database/recordsets/ZQShownGate.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQCopyMarks.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeLoop.h"
#include "jobmodel/ZQNodeParts.h"
#include "jobmodel/ZQNodeRegistry.h"
#include "jobmodel/ZQTreeItemPath.h"
#include "jobmodel/ZQTreeModel.h"
#include "jobmodel/ZQVisitorTreeBuild.h"
#include "views/ZQCorrsPane.h"
#include "views/ZQVwBaseList.h"

namespace {
using Position = IZQTreeSink::SPosition;

// The number of CPU rows of a job version.
int CountCPUs(int16_t jobID, int16_t versionNo) {
  CSetCPUConfigSYS cpus;
  int count = 0;
  if (cpus.OpenVersion(jobID, versionNo, "CPUNo"))
    for (; !cpus.IsEOF(); cpus.MoveNext()) ++count;
  return count;
}

bool IsDisplayCPU(const CZQNodeBase& node) {
  return node.IsKindOf<CZQNodeMainDisplay>() || node.IsKindOf<CZQNodeLEDAnnun>() ||
         node.IsKindOf<CZQNodeSDAnnun>() || node.IsKindOf<CZQNode640MainDisplay>() ||
         node.IsKindOf<CZQNode6400Annun>();
}
}  // namespace

CZQJobTreeRoot::CZQJobTreeRoot() : m_pModel(std::make_unique<CZQTreeModel>()) {}
CZQJobTreeRoot::~CZQJobTreeRoot() = default;

CZQJobNodeTree::CZQJobNodeTree(CZQJobDoc& doc, IZQClipboard* clipboard) : m_doc(doc), m_pClipboard(clipboard) {
  CZQNodeBase::SetDocument(this);
  m_doc.SetJobTree(this);
}

CZQJobNodeTree::~CZQJobNodeTree() {
  m_bBuilt = false;
  m_selected = nullptr;
  m_pRoot = nullptr;
  m_doc.SetRootNode(nullptr);  // the nodes go while they still see this document
  m_doc.RemoveView(this);
  if (CZQNodeBase::GetDocument() == this) CZQNodeBase::SetDocument(nullptr);
}

// ------------------------------------------------------------------ the nodes' document

SZQJobVersionKey CZQJobNodeTree::GetJobVersion(bool secondary) const {
  if (!secondary) return {m_doc.GetOpenJobID(), m_doc.GetOpenVersionNo()};
  if (!m_doc.IsDifferencesMode()) return {};
  CZQJobInfo& second = m_doc.GetSecondaryJob();
  return {second.GetJobID(), second.GetVersionNo()};
}

int CZQJobNodeTree::GetProductType() const {
  if (!m_doc.IsJobOpen()) return 255;
  // Another program may have deleted the open job with its last version:
  // the command that asks is refused as a change elsewhere, which moves the
  // window to a version that exists.
  CSetJob job;
  if (!job.OpenVersion(m_doc.GetOpenJobID(), ZQ_NO_VERSION))
    throw CZQShownGate::Refusal(CZQJobInfo::FormatJobName(m_doc.GetOpenJobID(), m_doc.GetOpenVersionNo()));
  return job.GetProduct();
}

bool CZQJobNodeTree::CheckEditable() {
  if (!m_doc.CheckEditable()) return false;
  // The question it may have asked (edit a protected job?) let another
  // program change the job: a node command looks again at what it acts on
  // before it reads the item by the numbers the tree showed.
  CheckAfterDialog();
  return true;
}
bool CZQJobNodeTree::IsDiffMode() const { return m_doc.IsDifferencesMode(); }
bool CZQJobNodeTree::IsDifferencesMode() const { return m_doc.IsDifferencesMode(); }
std::string CZQJobNodeTree::GetDocumentTitle() const { return m_doc.GetTitle(); }
bool CZQJobNodeTree::ShowIdenticalItems() const { return m_doc.GetSecondaryJob().m_bShowIdentical; }
bool CZQJobNodeTree::ShowModifiedItems() const { return m_doc.GetSecondaryJob().m_bModified; }
bool CZQJobNodeTree::ShowComparedOnlyItems() const { return m_doc.GetSecondaryJob().m_bOnlySecondary; }
bool CZQJobNodeTree::ShowOpenOnlyItems() const { return m_doc.GetSecondaryJob().m_bOnlyPrimary; }

CZQNodeBase* CZQJobNodeTree::GetTreeSelection() const { return NodeOf(m_selected); }

void CZQJobNodeTree::UpdateAllViews(long hint, CZQNodeBase* node) { m_doc.RefreshAll(nullptr, hint, node); }

bool CZQJobNodeTree::AskLoopPasteSpecial(uint32_t format, const std::vector<uint32_t>& items, uint8_t loopNo,
                                         uint8_t loopKind, LoopPasteOptions& options) {
  if (!m_pDialogs) return false;
  // A hardwired loop pastes the entries of its circuit adders, any other its devices.
  const std::optional<LoopPasteOptions> chosen =
      m_pDialogs->RunPasteSpecialItems(format, items, loopNo, !CZQNodeLoop::IsHardwiredType(loopKind));
  if (!chosen) return false;
  CheckAfterDialog();
  options = *chosen;
  return true;
}

bool CZQJobNodeTree::AskDisplayPasteSpecial(uint32_t format, const std::vector<uint32_t>& keys, uint8_t startFrame,
                                            DisplayPasteOptions& options) {
  if (!m_pDialogs) return false;
  const std::optional<DisplayPasteOptions> chosen = m_pDialogs->RunPasteSpecialDispItems(format, keys, startFrame);
  if (!chosen) return false;
  CheckAfterDialog();
  options = *chosen;
  return true;
}

int64_t CZQJobNodeTree::GetSelectedItemKey(const CZQNodeBase& node) const {
  if (!m_pShownList || GetTreeSelection() != &node || m_pShownList->GetNode() != &node) return -1;
  const std::vector<uint32_t> keys = m_pShownList->List().GetSelectedItemData();
  return keys.empty() ? -1 : static_cast<int64_t>(keys.front());
}

EZQCorrPaste CZQJobNodeTree::PasteCorrelations(CZQNodeBase& node, const std::vector<uint32_t>& keys) {
  if (!m_pShownList || GetTreeSelection() != &node || m_pShownList->GetNode() != &node) return ZQ_CORRPASTE_NOT_SHOWN;
  // The list is still being set up and filled.
  if (!m_pShownList->IsLayoutReady()) return ZQ_CORRPASTE_BUSY;
  IZQCorrsPane* pane = m_pShownList->GetCorrsPane();
  if (!pane) return ZQ_CORRPASTE_NOT_SHOWN;
  if (!pane->IsSelectionValid()) return ZQ_CORRPASTE_REFUSED;
  pane->PasteCorrs(keys);
  return ZQ_CORRPASTE_DONE;
}

// ------------------------------------------------------------------ items

CZQTreeModel* CZQJobNodeTree::GetModel() const { return m_pRoot ? &m_pRoot->Model() : nullptr; }

CZQNodeBase* CZQJobNodeTree::NodeOf(Item item) const {
  return item && m_pRoot ? m_pRoot->Model().GetNode(item) : nullptr;
}

CZQJobNodeTree::Item CZQJobNodeTree::ParentOf(Item item) const {
  return item && m_pRoot ? m_pRoot->Model().GetParent(item) : nullptr;
}

CZQJobNodeTree::Item CZQJobNodeTree::ItemOfNode(const CZQNodeBase* node) const {
  if (!node) return nullptr;
  ZQASSERT(node->GetTreeItem() != nullptr);
  return node->GetTreeItem();
}

IZQJobDocNode* CZQJobNodeTree::GetSelectedNode() {
  m_selectedNode.node = GetTreeSelection();
  return m_selectedNode.node ? &m_selectedNode : nullptr;
}

void CZQJobNodeTree::Select(Item item) {
  m_selected = m_pRoot ? item : nullptr;
  if (m_bBuilt && m_selected) ShowNodeView(m_selected);
}

void CZQJobNodeTree::ShowNodeView(Item item) {
  CZQNodeBase* node = NodeOf(item);
  if (node && m_showView) m_showView(*node, m_pBuildProgress);
}

bool CZQJobNodeTree::IsExpanded(Item item) const { return m_pRoot && m_pRoot->Model().IsExpanded(item); }

CZQJobNodeTree::Item CZQJobNodeTree::InsertNode(std::unique_ptr<CZQNodeBase> node, const std::string& text,
                                                int image, Item parent, Position position) {
  ZQASSERT(m_pRoot != nullptr);
  if (!m_pRoot) return nullptr;
  return m_pRoot->Model().InsertNode(parent, position, std::move(node), text, image);
}

CZQJobNodeTree::Item CZQJobNodeTree::InsertNode(std::unique_ptr<CZQNodeBase> node, int textId, int image,
                                                Item parent, Position position) {
  return InsertNode(std::move(node), ZQLoadString(textId), image, parent, position);
}

void CZQJobNodeTree::DeleteItem(Item item) {
  if (!item || !m_pRoot) return;
  CZQTreeModel& tree = m_pRoot->Model();
  theApp.Trace("CZQJobNodeTree::DeleteItem: %s hItem %p pNode %p\n", tree.GetText(item).c_str(), item,
               static_cast<void*>(tree.GetNode(item)));
  for (Item child = tree.GetFirstChild(item); child; child = tree.GetFirstChild(item)) DeleteItem(child);
  if (m_selected == item) m_selected = nullptr;
  tree.DeleteItem(item);
}

void CZQJobNodeTree::DeleteAllItems() {
  if (!m_pRoot) return;
  CZQTreeModel& tree = m_pRoot->Model();
  for (Item item = tree.GetFirstChild(nullptr); item; item = tree.GetFirstChild(nullptr)) DeleteItem(item);
}

std::string CZQJobNodeTree::GetItemPath(Item item) const {
  if (!item || !m_pRoot) return {};
  return ZQTreeItemPath(m_pRoot->Model(), item);
}

int CZQJobNodeTree::GetItemDepth(Item item) const {
  int depth = 0;
  for (Item parent = ParentOf(item); parent; parent = ParentOf(parent)) ++depth;
  return depth;
}

CZQJobNodeTree::Item CZQJobNodeTree::FindIn(Item parent, const CZQNodeBase* node) const {
  const CZQTreeModel& tree = m_pRoot->Model();
  for (Item item = tree.GetFirstChild(parent); item; item = tree.GetNextSibling(item)) {
    if (tree.GetNode(item) == node) return item;
    if (Item found = FindIn(item, node)) return found;
  }
  return nullptr;
}

CZQJobNodeTree::Item CZQJobNodeTree::FindItem(const CZQNodeBase* node) const {
  return node && m_pRoot ? FindIn(nullptr, node) : nullptr;
}

// ------------------------------------------------------------------ updates

void CZQJobNodeTree::OnUpdate(const void*, long hint, const void* object) {
  theApp.Trace("CZQJobNodeTree::OnUpdate Differences Mode? %s\n", IsDifferencesMode() ? "Yes" : "No");
  m_bBuilt = false;
  // The document hands the nodes' object through as it was given.
  auto* node = static_cast<CZQNodeBase*>(const_cast<void*>(object));
  struct SNotify {
    ~SNotify() {
      if (self.m_changed) self.m_changed(hint);
    }
    CZQJobNodeTree& self;
    long hint;
  } notify{*this, hint};
  if (IsDifferencesMode()) {
    RebuildDifferences();
    return;
  }
  switch (hint) {
    case ZQ_HINT_NODE_CHANGED: {
      DropGoneAnnunciators();
      // A node that takes new keys lets go of the views filled by its old
      // ones: when the selected node did, its views are shown anew on the
      // keys it stands on now, as after any other change of the selection.
      CZQNodeBase* selected = GetTreeSelection();
      const bool shown = selected && !selected->GetViews().empty();
      ResynchAllItems();
      m_bBuilt = m_pRoot != nullptr;
      if (shown && selected->GetViews().empty())
        ShowNodeView(m_selected);
      else if (m_updateViews)
        m_updateViews(hint);
      break;
    }
    case ZQ_HINT_NODE_REMOVED:
      RemoveNode(node);
      break;
    case ZQ_HINT_NODE_REWALK:
      Rewalk(node);
      m_bBuilt = m_pRoot != nullptr;
      break;
    default:
      Rebuild();
      break;
  }
}

bool CZQJobNodeTree::IsLocked() const { return m_doc.IsLocked(); }

bool CZQJobNodeTree::IsWriteProtected() const { return m_doc.IsWriteProtected(); }

// Every change is written to the job database at once: the document keeps
// no modified flag.
void CZQJobNodeTree::SetModified(bool) {}

bool CZQJobNodeTree::MayChangeSilently() const {
  return m_doc.IsJobOpen() && !m_doc.IsLocked() && !m_doc.IsWriteProtected() && !m_doc.IsDifferencesMode();
}

CZQTreeModel& CZQJobNodeTree::NewRoot() {
  ClearTree();
  auto root = std::make_unique<CZQJobTreeRoot>();
  m_pRoot = root.get();
  m_doc.SetRootNode(std::move(root));
  return m_pRoot->Model();
}

void CZQJobNodeTree::ClearTree() {
  m_selected = nullptr;
  m_pShownList = nullptr;  // its node goes with the tree
  DeleteAllItems();
  m_pRoot = nullptr;
  m_doc.SetRootNode(nullptr);  // the old nodes go first: their ids are free again
}

namespace {

// Where an item stands in the tree: from the root down, each item's text and
// how many siblings before it have the same text.
using ZQItemPlace = std::vector<std::pair<std::string, int>>;

ZQItemPlace PlaceOf(const CZQTreeModel& tree, IZQTreeSink::Item item) {
  ZQItemPlace place;
  for (; item; item = tree.GetParent(item)) {
    const std::string text = tree.GetText(item);
    int same = 0;
    for (IZQTreeSink::Item s = tree.GetPrevSibling(item); s; s = tree.GetPrevSibling(s))
      if (tree.GetText(s) == text) ++same;
    place.insert(place.begin(), {text, same});
  }
  return place;
}

// The item at the place, else the deepest of its ancestors the tree still
// holds; null when not even the first step is there.
IZQTreeSink::Item ItemAtPlace(const CZQTreeModel& tree, const ZQItemPlace& place, bool exact) {
  IZQTreeSink::Item found = nullptr;
  for (const auto& [text, same] : place) {
    IZQTreeSink::Item step = nullptr;
    int seen = 0;
    for (IZQTreeSink::Item c = tree.GetFirstChild(found); c && !step; c = tree.GetNextSibling(c))
      if (tree.GetText(c) == text && seen++ == same) step = c;
    if (!step) return exact ? nullptr : found;
    found = step;
  }
  return found;
}

}  // namespace

bool CZQJobNodeTree::NodeStandsAsShown(const CZQNodeBase& node) {
  const Item item = FindItem(&node);
  // A node the tree does not hold has no item to compare: what its view
  // shows answers alone. Nothing is edited in differences mode.
  if (!item || !m_pRoot || IsDifferencesMode()) return true;
  CSetJobVersion version;
  if (!version.OpenVersion(m_nShownJobID, m_nShownVersionNo)) return false;
  CZQTreeModel fresh;
  CZQVisitorTreeBuild visitor(fresh, nullptr, false, ZQ_TREE_NORMAL);
  version.Accept(visitor);
  CZQVisitorTreeBuild::AppendSummaryNodes(fresh, false);
  const CZQTreeModel& shown = m_pRoot->Model();
  Item now = ItemAtPlace(fresh, PlaceOf(shown, item), true);
  if (!now) return false;
  for (Item was = item; was && now; was = shown.GetParent(was), now = fresh.GetParent(now)) {
    const CZQNodeBase* a = shown.GetNode(was);
    const CZQNodeBase* b = fresh.GetNode(now);
    if (!a || !b) {
      if (a != b) return false;
      continue;
    }
    if (typeid(*a) != typeid(*b) || a->Compare(*b) != 0 || a->GetCPUType() != b->GetCPUType()) return false;
  }
  return true;
}

void CZQJobNodeTree::RunOnShownNodes(const std::vector<const CZQNodeBase*>& nodes,
                                     const std::function<void()>& command, const std::function<bool()>& stands) {
  std::vector<uint32_t> ids;
  for (const CZQNodeBase* node : nodes)
    if (node) ids.push_back(node->GetId());
  CZQShownGate gate(m_shown, [this, ids, stands] {
    for (uint32_t id : ids) {
      const CZQNodeBase* node = CZQNodeRegistry::Find(id);
      if (!node || !NodeStandsAsShown(*node)) return false;
    }
    return !stands || stands();
  });
  gate.CheckNow();
  // The dialogs of the command look at this gate while it runs; the gate of
  // the command around it (none: null) comes back at its end.
  const CZQScopedValue<CZQShownGate*> running(m_pRunningGate, &gate);
  command();
}

void CZQJobNodeTree::CheckAfterDialog() {
  if (m_pRunningGate) m_pRunningGate->CheckNow();
}

void CZQJobNodeTree::Rebuild() {
  // The same version built again (a refresh after a command) keeps the
  // user's place: the selected item, with its views, and the open branches.
  const bool sameVersion = m_pRoot && m_doc.IsJobOpen() && m_nShownJobID == m_doc.GetOpenJobID() &&
                           m_nShownVersionNo == m_doc.GetOpenVersionNo();
  ZQItemPlace selected;
  std::vector<ZQItemPlace> expanded;
  if (sameVersion) {
    const CZQTreeModel& old = m_pRoot->Model();
    if (m_selected) selected = PlaceOf(old, m_selected);
    std::function<void(Item)> walk = [&](Item parent) {
      for (Item item = old.GetFirstChild(parent); item; item = old.GetNextSibling(item)) {
        if (old.IsExpanded(item)) expanded.push_back(PlaceOf(old, item));
        walk(item);
      }
    };
    walk(nullptr);
  }
  ClearTree();
  if (m_showEmptyView) m_showEmptyView();
  m_shown = SZQShownMark::Now();
  m_nShownJobID = m_doc.IsJobOpen() ? m_doc.GetOpenJobID() : ZQ_NO_JOB;
  m_nShownVersionNo = m_doc.IsJobOpen() ? m_doc.GetOpenVersionNo() : ZQ_NO_VERSION;
  if (m_nShownJobID == ZQ_NO_JOB || m_nShownVersionNo == ZQ_NO_VERSION) return;

  CZQTreeModel& tree = NewRoot();
  bool summaries = false;
  try {
    CSetJobVersion version;
    if (!version.OpenVersion(m_nShownJobID, m_nShownVersionNo)) {
      theApp.Trace("CZQJobNodeTree::OnUpdate: Called with non-existent job %d/%d\n", m_nShownJobID,
                   m_nShownVersionNo);
      return;
    }
    CZQVisitorTreeBuild visitor(tree, nullptr, false, ZQ_TREE_NORMAL);
    version.Accept(visitor);
    summaries = true;
    CZQVisitorTreeBuild::AppendSummaryNodes(tree, false);
  } catch (const CZQError& e) {
    // The partial tree stays; the summary items complete it.
    e.ReportError();
    if (!summaries) CZQVisitorTreeBuild::AppendSummaryNodes(tree, false);
  }
  m_bBuilt = true;
  const Item root = tree.GetFirstChild(nullptr);
  tree.SetExpanded(root, true);
  for (const ZQItemPlace& place : expanded)
    if (Item item = ItemAtPlace(tree, place, true)) tree.SetExpanded(item, true);
  const Item again = selected.empty() ? nullptr : ItemAtPlace(tree, selected, false);
  Select(again ? again : root);
}

void CZQJobNodeTree::RebuildDifferences() {
  ClearTree();
  m_shown = SZQShownMark::Now();
  CZQTreeModel& tree = NewRoot();
  const SZQJobVersionKey second = GetJobVersion(true);
  try {
    wxWindow* parent = m_progressParent ? m_progressParent() : nullptr;
    CZQDlgAbort progress(true, true, parent);
    m_pBuildProgress = &progress;
    m_nShownJobID = m_doc.GetOpenJobID();
    m_nShownVersionNo = m_doc.GetOpenVersionNo();
    progress.Start(ZQFormat(ZQLoadString(3073).c_str(), ""), 0, CountCPUs(m_nShownJobID, m_nShownVersionNo) + 3,
                   1);
    for (const auto& [key, mode] : {std::pair{SZQJobVersionKey{m_nShownJobID, m_nShownVersionNo},
                                              static_cast<int>(ZQ_TREE_PRIMARY_DIFF)},
                                    std::pair{second, static_cast<int>(ZQ_TREE_SECONDARY)}}) {
      // Either version may have gone meanwhile (another program deleted it).
      CSetJobVersion version;
      if (!version.OpenVersion(key.jobID, key.versionNo))
        throw CZQError(ZQERR_VERSION_NOT_FOUND, key.jobID, key.versionNo);
      CZQVisitorTreeBuild visitor(tree, nullptr, false, mode);
      version.Accept(visitor);
    }
    CompareTrees();
    CZQVisitorTreeBuild::AppendSummaryNodes(tree, true);
    m_bBuilt = true;
    ExpandItems();
    const Item root = tree.GetFirstChild(nullptr);
    Select(root);
    tree.SetExpanded(root, true);
    m_pBuildProgress = nullptr;
  } catch (const CZQError&) {
    m_pBuildProgress = nullptr;
    m_bBuilt = false;
    ClearTree();
    throw;
  }
}

void CZQJobNodeTree::RemoveNode(const CZQNodeBase* node) {
  // Clipboard data taken from the node are given up while the node still
  // lives: afterwards nothing could tell its keys from a new node's.
  if (node && m_pClipboard) CZQOleDataSource::SetDataSourceDeleted(*m_pClipboard, node);
  DropGoneAnnunciators();
  const Item item = FindItem(node);
  if (!item) {
    m_bBuilt = m_pRoot != nullptr;
    return;
  }
  CZQTreeModel& tree = m_pRoot->Model();
  Item next = tree.GetNextSibling(item);
  if (!next) next = tree.GetPrevSibling(item);
  if (!next) next = tree.GetParent(item);
  if (!next) next = tree.GetFirstChild(nullptr);
  DeleteItem(item);
  if (next == item) next = tree.GetFirstChild(nullptr);
  ResynchAllItems();
  m_selected = nullptr;
  m_bBuilt = true;
  Select(next);
}

void CZQJobNodeTree::Rewalk(CZQNodeBase* node) {
  if (!FindItem(node)) return;
  DropGoneMainDisplays();
  const Item item = FindItem(node);
  if (!item) return;
  CZQTreeModel& tree = m_pRoot->Model();
  CZQVisitorTreeBuild visitor(tree, tree.GetParent(item), true, ZQ_TREE_NORMAL);
  node->Accept(visitor);
}

// A walk adds what is new. The main display of a ZQ-640 family panel (CPU 8)
// can also go or change: an annunciator added as CPU 8 takes the place of
// the display the fire CPU drove, and shows a main display of its own only
// when its type has one. The item of a display that no longer stands goes
// before the walk, which adds the display the version has now.
void CZQJobNodeTree::DropGoneMainDisplays() {
  CZQTreeModel& tree = m_pRoot->Model();
  const bool shown = CZQVisitorTreeBuild::Has640MainDisplay(m_nShownJobID, m_nShownVersionNo);
  CSetCPUConfigSYS cpu8;
  const int type = cpu8.OpenCPU(m_nShownJobID, m_nShownVersionNo, 8) ? cpu8.m_CPUConfigCPUType : -1;
  std::vector<const CZQNodeBase*> gone;
  std::function<void(Item)> find = [&](Item parent) {
    for (Item child = tree.GetFirstChild(parent); child; child = tree.GetNextSibling(child)) {
      const CZQNodeBase* n = tree.GetNode(child);
      if (n && n->IsKindOf<CZQNode640MainDisplay>() && !n->IsSecondary()) {
        // The node took the type of its CPU 8 when it was made (none: the fire CPU's display).
        const bool stands = shown && (type < 0 ? n->GetCPUType() == 255 : n->GetCPUType() == type);
        if (!stands) gone.push_back(n);
      } else {
        find(child);
      }
    }
  };
  find(nullptr);
  for (const CZQNodeBase* display : gone) {
    const Item at = FindItem(display);
    if (at == m_selected) {
      RemoveNode(display);  // the item next to it is selected and shown
      continue;
    }
    if (m_pClipboard) CZQOleDataSource::SetDataSourceDeleted(*m_pClipboard, display);
    DeleteItem(at);
  }
}

// An annunciator list deletes the annunciators the user selects, whichever
// item of the tree shows them: the item of an annunciator CPU the version no
// longer has goes, with its adders. When the selected item was among them,
// the item next to the first that went is selected and shown.
void CZQJobNodeTree::DropGoneAnnunciators() {
  if (!m_pRoot || m_nShownJobID == ZQ_NO_JOB) return;
  CZQTreeModel& tree = m_pRoot->Model();
  std::vector<Item> gone;
  std::function<void(Item)> find = [&](Item parent) {
    for (Item child = tree.GetFirstChild(parent); child; child = tree.GetNextSibling(child)) {
      const CZQNodeBase* n = tree.GetNode(child);
      const bool annunciator = n && !n->IsSecondary() &&
                               (n->IsKindOf<CZQNodeLEDAnnun>() || n->IsKindOf<CZQNodeSDAnnun>() ||
                                n->IsKindOf<CZQNode6400Annun>());
      if (annunciator) {
        CSetCPUConfig cpu;
        if (!cpu.OpenCPU(m_nShownJobID, m_nShownVersionNo, n->GetCPUNo())) gone.push_back(child);
      } else {
        find(child);
      }
    }
  };
  find(nullptr);
  if (gone.empty()) return;
  Item next = nullptr;
  bool selectionGone = false;
  for (Item item : gone) {
    for (Item at = m_selected; at; at = tree.GetParent(at))
      if (at == item) selectionGone = true;
    if (selectionGone && !next) {
      next = tree.GetNextSibling(item);
      if (!next) next = tree.GetPrevSibling(item);
      if (!next) next = tree.GetParent(item);
    }
  }
  for (Item item : gone) {
    std::function<void(Item)> release = [&](Item at) {
      if (m_pClipboard && tree.GetNode(at)) CZQOleDataSource::SetDataSourceDeleted(*m_pClipboard, tree.GetNode(at));
      for (Item child = tree.GetFirstChild(at); child; child = tree.GetNextSibling(child)) release(child);
    };
    release(item);
    if (next == item) next = nullptr;
    DeleteItem(item);
  }
  if (!selectionGone) return;
  m_selected = nullptr;
  if (!next || std::find(gone.begin(), gone.end(), next) != gone.end()) next = tree.GetFirstChild(nullptr);
  Select(next);
}

// ------------------------------------------------------------------ resynchronisation

void CZQJobNodeTree::ResynchAllItems() {
  if (!m_pRoot) return;
  CZQTreeModel& tree = m_pRoot->Model();
  for (Item item = tree.GetFirstChild(nullptr); item; item = tree.GetNextSibling(item)) ResynchItem(item);
}

void CZQJobNodeTree::ResynchItem(Item item) {
  CZQTreeModel& tree = m_pRoot->Model();
  if (CZQNodeBase* node = tree.GetNode(item)) {
    const SZQJobVersionKey key = node->IsSecondary() ? node->GetJobInfo()
                                                     : SZQJobVersionKey{m_nShownJobID, m_nShownVersionNo};
    tree.SetText(item, node->GetLabel(key.jobID, key.versionNo));
    theApp.Trace("CZQJobNodeTree::ResynchItem: %s hItem %p pNode %p\n", tree.GetText(item).c_str(), item,
                 static_cast<void*>(node));
    if (IsDisplayCPU(*node))
      ResynchAdders(item);
    else if (node->IsKindOf<CZQNodeBaseIO>() || node->IsKindOf<CZQNodeLoopCont>())
      ResynchLoops(item);
  }
  for (Item child = tree.GetFirstChild(item); child; child = tree.GetNextSibling(child)) ResynchItem(child);
}

std::vector<std::pair<uint8_t, uint8_t>> CZQJobNodeTree::WalkAdders(const SZQJobVersionKey& version,
                                                                   uint8_t cpuNo) {
  struct CAdderWalk : CSetVisitor {
    bool VisitDisplayFrames(CSetDisplayFrames& frames, CSetSYSAdderTypesFrames& adder) override {
      found.emplace_back(adder.m_SYSAdderTypesAdderType, frames.m_FrameNo);
      return true;
    }
    std::vector<std::pair<uint8_t, uint8_t>> found;
  } walk;
  CSetDisplayFrames frames;
  if (frames.OpenCPU(version.jobID, version.versionNo, cpuNo, "FrameNo")) frames.Accept(walk);
  return walk.found;
}

// The adders of a display CPU follow its frames: each adder child takes the
// keys of the frames in order. A node whose keys change takes the new ones
// and stays the same node, so that what was copied from it can still be
// pasted.
void CZQJobNodeTree::ResynchAdders(Item item) {
  CZQTreeModel& tree = m_pRoot->Model();
  CZQNodeBase& cpu = *tree.GetNode(item);
  const uint8_t cpuNo = cpu.GetCPUNo();
  const std::vector<std::pair<uint8_t, uint8_t>> found = WalkAdders({m_nShownJobID, m_nShownVersionNo}, cpuNo);
  size_t next = 0;
  for (Item child = tree.GetFirstChild(item); child; child = tree.GetNextSibling(child)) {
    CZQNodeBase* node = tree.GetNode(child);
    // The custom messages follow the adders: they take the CPU number even
    // after the last frame (or without any frame).
    if (auto* messages = dynamic_cast<CZQNodeCustomMessages*>(node)) {
      messages->SetCPUNo(cpuNo);
      continue;
    }
    auto* adder = dynamic_cast<CZQNodeDispAdder*>(node);
    if (!adder || next >= found.size()) continue;
    const auto [adderType, first] = found[next++];
    adder->SetKeys(cpuNo, cpu.GetCPUType(), adderType, first);
  }
}

void CZQJobNodeTree::ResynchLoops(Item item) {
  CZQTreeModel& tree = m_pRoot->Model();
  const uint8_t cpuNo = tree.GetNode(item)->GetCPUNo();
  CSetLoopConfig loops;
  if (!loops.OpenCPU(m_nShownJobID, m_nShownVersionNo, cpuNo, "LoopNo")) return;
  for (Item child = tree.GetFirstChild(item); child && !loops.IsEOF(); child = tree.GetNextSibling(child)) {
    auto* loop = dynamic_cast<CZQNodeLoop*>(tree.GetNode(child));
    if (!loop) continue;
    loop->SetKeys(cpuNo, loops.m_LoopNo, loops.m_LoopType);
    loops.MoveNext();
  }
}

// ------------------------------------------------------------------ differences mode

std::string CZQJobNodeTree::Indent() const {
  std::string indent;
  for (int i = 0; i < m_nCompareDepth; ++i) indent += "| ";
  return indent + "- ";
}

void CZQJobNodeTree::CompareTrees() {
  CZQTreeModel& tree = m_pRoot->Model();
  const Item prime = tree.GetFirstChild(nullptr);
  const Item secondary = prime ? tree.GetNextSibling(prime) : nullptr;
  if (!prime || !secondary) return;
  theApp.Trace("CZQJobNodeTree::CompareTrees PRIME %s\n", GetItemPath(prime).c_str());
  theApp.Trace("CZQJobNodeTree::CompareTrees SECONDARY %s\n", GetItemPath(secondary).c_str());
  // The two roots are the same job part: the open one shows "in both".
  if (CZQNodeBase* node = tree.GetNode(prime)) {
    node->SetPartner(tree.ReleaseNode(secondary));
    tree.SetImage(prime, ZQ_TREE_IMAGE_BOTH);
  }
  m_nCompareDepth = 0;
  CompareItems(prime, secondary);
  // The compared job's items go; every node of theirs has moved on.
  tree.DeleteItem(secondary);
}

void CZQJobNodeTree::CompareItems(Item prime, Item secondary) {
  CZQTreeModel& tree = m_pRoot->Model();
  ++m_nCompareDepth;
  theApp.Trace("%s PRIME %s. SECONDARY %s\n", Indent().c_str(), tree.GetText(prime).c_str(),
               tree.GetText(secondary).c_str());
  for (Item s = tree.GetFirstChild(secondary); s; s = tree.GetNextSibling(s)) {
    theApp.Trace("%s Outer Loop - SECONDARY %s\n", Indent().c_str(), tree.GetText(s).c_str());
    CZQNodeBase* sNode = tree.GetNode(s);
    if (!sNode) continue;
    sNode->SetSecondary(true);
    bool placed = false;
    for (Item p = tree.GetFirstChild(prime); p && !placed; p = tree.GetNextSibling(p)) {
      if (tree.GetImage(p) != ZQ_TREE_IMAGE_OPEN_ONLY) {
        theApp.Trace("%s skipping %s.\n", Indent().c_str(), tree.GetText(p).c_str());
        continue;
      }
      CZQNodeBase* pNode = tree.GetNode(p);
      theApp.Trace("%s Compare SECONDARY %s with PRIME %s\n", Indent().c_str(), tree.GetText(s).c_str(),
                   tree.GetText(p).c_str());
      const int r = pNode ? sNode->Compare(*pNode) : 1;
      if (r == 0) {
        pNode->SetPartner(tree.ReleaseNode(s));
        tree.SetImage(p, ZQ_TREE_IMAGE_BOTH);
        theApp.Trace("%s Keys the same \n", Indent().c_str());
        CompareItems(p, s);
        placed = true;
      } else if (r < 0) {
        const Item before = tree.GetPrevSibling(p);
        const Position position = before ? Position{Position::After, before} : Position{Position::First, nullptr};
        theApp.Trace("%s not on prime - inserting %s as secondary.\n", Indent().c_str(), tree.GetText(s).c_str());
        MoveItem(s, prime, position);
        placed = true;
      } else {
        theApp.Trace("%s Secondary compares higher\n", Indent().c_str());
      }
    }
    if (!placed) {
      theApp.Trace("%s not on prime - inserting %s at end - secondary.\n", Indent().c_str(),
                   tree.GetText(s).c_str());
      MoveItem(s, prime, Position{});
    }
  }
  theApp.Trace("%s Return\n", Indent().c_str());
  --m_nCompareDepth;
}

CZQJobNodeTree::Item CZQJobNodeTree::MoveItem(Item item, Item to, Position position) {
  CZQTreeModel& tree = m_pRoot->Model();
  const std::string text = tree.GetText(item);
  const Item moved = tree.InsertNode(to, position, tree.ReleaseNode(item), text, ZQ_TREE_IMAGE_COMPARED_ONLY);
  MoveChildren(item, moved);
  return moved;
}

void CZQJobNodeTree::MoveChildren(Item from, Item to) {
  CZQTreeModel& tree = m_pRoot->Model();
  theApp.Trace("CZQJobNodeTree::MoveChildren: from %s\n", tree.GetText(from).c_str());
  for (Item child = tree.GetFirstChild(from); child; child = tree.GetNextSibling(child))
    MoveItem(child, to, Position{});
}

void CZQJobNodeTree::ExpandItems() {
  if (!m_pRoot) return;
  CZQTreeModel& tree = m_pRoot->Model();
  for (Item item = tree.GetFirstChild(nullptr); item; item = tree.GetNextSibling(item)) {
    if (m_pBuildProgress) {
      m_pBuildProgress->SetText(ZQFormat(ZQLoadString(3073).c_str(), tree.GetText(item).c_str()));
      m_pBuildProgress->Step(1);
    }
    ExpandItem(item);
  }
}

void CZQJobNodeTree::ExpandItem(Item item) {
  CZQTreeModel& tree = m_pRoot->Model();
  theApp.Trace("CZQJobNodeTree::ExpandItem %s\n", tree.GetText(item).c_str());
  bool different = false;
  for (Item child = tree.GetFirstChild(item); child; child = tree.GetNextSibling(child)) {
    if (m_pBuildProgress) m_pBuildProgress->SetText(ZQFormat(ZQLoadString(3073).c_str(), tree.GetText(child).c_str()));
    ExpandItem(child);
    const CZQNodeBase* node = tree.GetNode(child);
    if (node && (node->GetDiffCount() != 0 || node->IsSecondary() || !node->GetPartner())) different = true;
  }
  ShowNodeView(item);
  tree.SetExpanded(item, different);
  const CZQNodeBase* node = tree.GetNode(item);
  if (node && node->GetDiffCount() != 0) tree.SetImage(item, ZQ_TREE_IMAGE_CHANGED);
}

// ------------------------------------------------------------------ commands

bool CZQJobNodeTree::CanDeleteSelection() const {
  const CZQNodeBase* node = GetTreeSelection();
  return node && node->CanDelete() && m_pRoot->Model().GetText(m_selected) != ZQLoadString(301) &&
         !IsDifferencesMode();
}

void CZQJobNodeTree::OnDelete() {
  if (!CanDeleteSelection()) return;
  CZQNodeBase* node = GetTreeSelection();
  // The node deletes its rows by the numbers it stands for: the item must
  // stand as the tree showed it, and may still be deleted.
  RunOnShownNodes({node}, [&] {
    if (m_doc.CheckEditable()) node->DeleteNode();
  }, [this] { return CanDeleteSelection(); });
}

bool CZQJobNodeTree::CanCopySelection() const {
  const CZQNodeBase* node = GetTreeSelection();
  return node && node->CanCopy();
}

void CZQJobNodeTree::OnCopy() {
  if (CZQNodeBase* node = GetTreeSelection()) node->CopyToClipboard();
}

// ------------------------------------------------------------------ drops

int CZQJobNodeTree::GetDropEffect(Item target, const IZQDataObject& data, bool shift, bool ctrl) const {
  const CZQNodeBase* node = NodeOf(target);
  if (!node) return ZQ_DROP_NONE;
  const uint32_t mask = node->GetPasteFormats() | (m_pasteNodes ? ZQ_CF_TREE_NODE : 0u);
  return mask ? CZQOleDataSource::GetDropEffect(mask, data, shift, ctrl) : ZQ_DROP_NONE;
}

void CZQJobNodeTree::DropItems(CZQNodeBase& node, const IZQDataObject& data, uint32_t format,
                               const std::vector<uint32_t>& keys, int effect) {
  // The drag took the items as their list showed them; the drop reads them by
  // their keys, which another program's delete may have given to other items.
  const auto stand = [&data, format, &keys] { return ZQItemsStand(data, format, keys, EZQItemsTaken::Dragged); };
  RunOnShownNodes(
      {&node},
      [&] {
        if (!stand()) throw CZQShownGate::Refusal(std::string());
        node.PasteData(format, keys, effect, -1);
      },
      stand);
}

int CZQJobNodeTree::Drop(Item target, const IZQDataObject& data, int effect) {
  CZQNodeBase* node = NodeOf(target);
  if (!node || effect == ZQ_DROP_NONE) return ZQ_DROP_NONE;
  const uint32_t mask = node->GetPasteFormats() | (m_pasteNodes ? ZQ_CF_TREE_NODE : 0u);
  std::vector<uint32_t> keys;
  if (mask == 0 || CZQOleDataSource::ReadDropData(mask, data, keys) == 0) return ZQ_DROP_NONE;
  const uint32_t format = CZQOleDataSource::FindFormat(mask, data);
  try {
    if (format == ZQ_CF_TREE_NODE) {
      const std::vector<CZQNodeBase*> sources = CZQOleDataSource::ResolveNodes(keys);
      std::vector<const CZQNodeBase*> shown{node};
      shown.insert(shown.end(), sources.begin(), sources.end());
      RunOnShownNodes(shown, [&] { m_pasteNodes(sources, *node, effect); });
    } else {
      DropItems(*node, data, format, keys, effect);
    }
  } catch (const CZQError& e) {
    if (e.GetCode() == ZQERR_CHANGED_ELSEWHERE) throw;
    e.ReportError();
    return ZQ_DROP_NONE;
  }
  return effect;
}
