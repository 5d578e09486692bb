#include "app/jobdoc/ZQJobTreeCmds.h"

#include <algorithm>
#include <utility>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfigSYS.h"
#include "database/recordsets/SetDialerConfig.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/SetSYSAdderTypesFrames.h"
#include "database/recordsets/SetSYSCPUTypesProd.h"
#include "database/recordsets/SetSYSModelFeatures.h"
#include "database/recordsets/ZQDatabase.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeParts.h"
#include "jobmodel/ZQTreeModel.h"
#include "platform/dao/DaoTransaction.h"

namespace {

bool IsDisplayNode(const CZQNodeBase* n) {
  return n->IsKindOf<CZQNodeSDAnnun>() || n->IsKindOf<CZQNodeLEDAnnun>() || n->IsKindOf<CZQNode6400Annun>() ||
         n->IsKindOf<CZQNodeMainDisplay>();
}

bool IsJobDetails(const CZQNodeBase* n) { return n->IsKindOf<CZQNodeJobDetails>(); }

// The first integer of a query on the job database, `fallback` without a row.
long long QueryInt(const std::string& sql, const CDaoParams& params, long long fallback) {
  const CDaoVariant v = theApp.GetDatabase()->GetValue(sql, params);
  return v.IsNull() ? fallback : v.AsInt();
}

CDaoParams Keys(const SZQJobVersionKey& v) {
  return {CDaoVariant(static_cast<int>(v.jobID)), CDaoVariant(static_cast<int>(v.versionNo))};
}

// The loop type of the two loops a product 2 to 5 job gets, by system type; 0: none.
uint8_t LoopTypeOfSystem(long long systemType) {
  switch (systemType) {
    case 3: return 1;
    case 4: case 5: return 7;
    case 6: return 8;
    default: return 0;
  }
}

}  // namespace

CZQJobTreeCmds::CZQJobTreeCmds(CZQJobNodeTree& tree, IZQJobTreeDialogs& dialogs) : m_tree(tree), m_dialogs(dialogs) {
  m_tree.m_pasteNodes = [this](const std::vector<CZQNodeBase*>& sources, CZQNodeBase& target, int mode) {
    PasteNodes(sources, target, mode);
  };
  m_tree.SetDialogs(&dialogs);
}

CZQJobTreeCmds::~CZQJobTreeCmds() {
  m_tree.m_pasteNodes = nullptr;
  m_tree.SetDialogs(nullptr);
}

// ------------------------------------------------------------------ helpers

bool CZQJobTreeCmds::ShowsVersion() const { return m_tree.GetModel() != nullptr; }

CZQNodeBase* CZQJobTreeCmds::NodeOf(Item item) const {
  return item && m_tree.GetModel() ? m_tree.GetModel()->GetNode(item) : nullptr;
}

CZQNodeBase* CZQJobTreeCmds::RootNode() const {
  return m_tree.GetModel() ? NodeOf(m_tree.GetModel()->GetFirstChild(nullptr)) : nullptr;
}

template <class Test>
CZQNodeBase* CZQJobTreeCmds::FindUp(Item item, Test test) const {
  const CZQTreeModel* model = m_tree.GetModel();
  for (; item && model; item = model->GetParent(item)) {
    CZQNodeBase* node = model->GetNode(item);
    if (node && test(node)) return node;
  }
  return nullptr;
}

std::vector<CZQNodeBase*> CZQJobTreeCmds::ClipboardNodes() const {
  IZQClipboard* clipboard = m_tree.GetClipboard();
  std::vector<uint32_t> keys;
  if (!clipboard || !CZQOleDataSource::IsFromThisProgram(*clipboard) || !clipboard->Offers(ZQ_CF_TREE_NODE)) return {};
  if (CZQOleDataSource::ReadClipboard(*clipboard, ZQ_CF_TREE_NODE, keys) == 0) return {};
  return CZQOleDataSource::ResolveNodes(keys);
}

bool CZQJobTreeCmds::IsTreeCommand(int id) {
  switch (id) {
    case ZQ_ID_ADD_LOOP_CONTROLLERS: case ZQ_ID_ADD_ANNUNCIATORS: case ZQ_ID_ADD_DISPLAY_ADDER:
    case ZQ_ID_ADD_DIALER: case ZQ_ID_TREE_PASTE: case ZQ_ID_TREE_PASTE_SPECIAL:
      return true;
    default:
      return false;
  }
}

// ------------------------------------------------------------------ enable rules

bool CZQJobTreeCmds::IsPasteNodesEnabled(const std::vector<CZQNodeBase*>& nodes) const {
  if (nodes.empty()) return false;
  const Item selected = m_tree.GetSelection();
  if (nodes[0]->IsKindOf<CZQNodeDispAdder>()) return FindUp(selected, IsDisplayNode) != nullptr;
  if (nodes[0]->IsKindOf<CZQNodeLoopCont>() || nodes[0]->IsKindOf<CZQNodeSDAnnun>())
    return FindUp(selected, IsJobDetails) != nullptr;
  return false;
}

bool CZQJobTreeCmds::IsEnabled(int id) {
  const SZQJobVersionKey open = m_tree.GetJobVersion(false);
  const bool diff = m_tree.IsDiffMode();
  switch (id) {
    case ZQ_ID_ADD_LOOP_CONTROLLERS: {
      if (!ShowsVersion() || diff || (open.IsValid() && open.jobID == 0)) return false;
      CSetSYSCPUTypesProd types;
      return types.OpenLoopControllers();
    }
    case ZQ_ID_ADD_ANNUNCIATORS:
      return ShowsVersion() && !diff && (!open.IsValid() || open.jobID != 0);
    case ZQ_ID_ADD_DISPLAY_ADDER: {
      const CZQNodeBase* node = m_tree.GetTreeSelection();
      if (!node || diff) return false;
      if (node->IsKindOf<CZQNode640MainDisplay>()) {
        // The main display that the fire CPU drives has no CPU 8 row: frames
        // on CPU 8 would belong to no CPU, and the job would no longer build.
        CSetCPUConfigSYS cpu;
        if (!open.IsValid() || !cpu.OpenCPU(open.jobID, open.versionNo, node->GetCPUNo())) return false;
        const long long model =
            open.IsValid() ? QueryInt("SELECT Model FROM Options WHERE JobID = ? AND VersionNo = ?", Keys(open), 255) : 255;
        CSetSYSModelFeatures features;
        return features.IsAdjustable(static_cast<uint8_t>(model), 2);
      }
      return IsDisplayNode(node) || node->IsKindOf<CZQNodeDispAdder>();
    }
    case ZQ_ID_ADD_DIALER: {
      // A version on a panel or in differences mode is not changed: the
      // command asks for edit permission like every other change.
      if (!ShowsVersion() || diff || !open.IsValid() || open.jobID == 0) return false;
      if (!QueryInt("SELECT SupportsDialer FROM SYSProducts WHERE ProductType = ?",
                    {CDaoVariant(m_tree.GetProductType())}, 0))
        return false;
      return QueryInt("SELECT COUNT(*) FROM DialerConfig WHERE JobID = ? AND VersionNo = ?", Keys(open), 0) == 0;
    }
    case ZQ_ID_TREE_PASTE:
    case ZQ_ID_TREE_PASTE_SPECIAL: {
      if (diff) return false;
      IZQClipboard* clipboard = m_tree.GetClipboard();
      if (clipboard && CZQOleDataSource::IsFromThisProgram(*clipboard) && clipboard->Offers(ZQ_CF_TREE_NODE)) {
        try {
          return IsPasteNodesEnabled(ClipboardNodes());
        } catch (const CZQError& e) {
          // A copied node that is gone: enabled, so that pasting tells the user.
          if (e.GetCode() == 323) return true;
          return false;
        }
      }
      const CZQNodeBase* node = m_tree.GetTreeSelection();
      if (!node) return false;
      return id == ZQ_ID_TREE_PASTE ? node->IsPasteEnabled() : node->IsPasteSpecialEnabled();
    }
    default:
      return false;
  }
}

void CZQJobTreeCmds::Run(int id) {
  // The command acts on the selected item as the tree showed it, and its
  // enable state was computed before: both must still stand when another
  // program has changed the job since. A paste's copied node is looked at by
  // the paste itself, which names a source that went or moved (323).
  const std::vector<const CZQNodeBase*> shown{m_tree.GetTreeSelection()};
  m_tree.RunOnShownNodes(shown, [&] {
    switch (id) {
      case ZQ_ID_ADD_LOOP_CONTROLLERS: OnAddLoopControllers(); break;
      case ZQ_ID_ADD_ANNUNCIATORS: OnAddAnnunciators(); break;
      case ZQ_ID_ADD_DISPLAY_ADDER: OnAddDisplayAdder(); break;
      case ZQ_ID_ADD_DIALER: OnAddDialer(); break;
      case ZQ_ID_TREE_PASTE: OnEditPaste(); break;
      case ZQ_ID_TREE_PASTE_SPECIAL: OnEditPasteSpecial(); break;
      default: break;
    }
  }, [this, id] { return IsEnabled(id); });
}

// ------------------------------------------------------------------ add commands

void CZQJobTreeCmds::OnAddLoopControllers() {
  const SZQJobVersionKey open = m_tree.GetJobVersion(false);
  const int product = open.IsValid() ? m_tree.GetProductType() : 255;
  if (open.IsValid() && product == 6) {
    theApp.MessageBoxId(2034, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
    return;
  }
  if (!m_tree.CheckEditable()) return;
  CZQNodeBase* root = RootNode();
  if (product == 0) {
    m_dialogs.RunAddLoopCtrl(root);
    return;
  }
  uint8_t loopType = 0;
  if (product == 1) {
    loopType = 4;
  } else if (product >= 2 && product <= 5) {
    const long long systemType = QueryInt("SELECT SystemType FROM Options WHERE JobID = ? AND VersionNo = ?",
                                          Keys(open), -1);
    loopType = LoopTypeOfSystem(systemType);
    if (loopType == 0) {
      // Refused before anything is written.
      theApp.MessageBox(ZQFormat("Loops cannot be added to a job of system type %lld.", systemType),
                        ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
      return;
    }
  } else {
    return;
  }
  try {
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    CSetLoopConfig loops;
    loops.OpenVersion(open.jobID, open.versionNo);
    loops.AddLoop(loopType, 0);
    loops.AddLoop(loopType, 0);
    loops.Close();
    trans.Commit();
  } catch (const CZQError& e) {
    e.ReportError();
    return;
  }
  m_tree.UpdateAllViews(4, root);
}

void CZQJobTreeCmds::OnAddAnnunciators() {
  if (!m_tree.CheckEditable()) return;
  CZQNodeBase* node = m_tree.GetTreeSelection();
  if (node && node->IsKindOf<CZQNodeDispAdder>()) node = NodeOf(m_tree.GetModel()->GetParent(m_tree.GetSelection()));
  const uint8_t cpuType = node && node->IsKindOf<CZQNodeLEDAnnun>() ? 16 : 1;
  m_dialogs.RunAddAnnunciator(RootNode(), cpuType);
}

void CZQJobTreeCmds::OnAddDisplayAdder() {
  CZQNodeBase* node = m_tree.GetTreeSelection();
  if (!node || !m_tree.CheckEditable()) return;
  CZQNodeBase* display = node;
  if (node->IsKindOf<CZQNodeDispAdder>()) display = NodeOf(m_tree.GetModel()->GetParent(m_tree.GetSelection()));
  if (!display) return;
  const SZQJobVersionKey open = m_tree.GetJobVersion(false);
  CSetCPUConfigSYS cpus;
  if (!cpus.OpenVersion(open.jobID, open.versionNo, "CPUNo")) return;
  if (!cpus.FindFirstInt("CPUNo", node->GetCPUNo())) return;
  m_dialogs.RunAddDispFrame(display, cpus.m_CPUConfigCPUType);
}

void CZQJobTreeCmds::OnAddDialer() {
  if (!m_tree.CheckEditable()) return;
  const SZQJobVersionKey open = m_tree.GetJobVersion(false);
  try {
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    CSetDialerConfig dialer;
    dialer.OpenVersion(open.jobID, open.versionNo);
    dialer.AddDialer();
    dialer.Close();
    trans.Commit();
  } catch (const CZQError& e) {
    e.ReportError();
    return;
  }
  m_tree.UpdateAllViews(4, RootNode());
}

// ------------------------------------------------------------------ paste

void CZQJobTreeCmds::PasteCommand(int mode) {
  if (!m_tree.CheckEditable()) return;
  CZQNodeBase* target = m_tree.GetTreeSelection();
  IZQClipboard* clipboard = m_tree.GetClipboard();
  if (clipboard && CZQOleDataSource::IsFromThisProgram(*clipboard) && clipboard->Offers(ZQ_CF_TREE_NODE)) {
    try {
      const std::vector<CZQNodeBase*> nodes = ClipboardNodes();
      if (!nodes.empty() && target) PasteNodes(nodes, *target, mode);
    } catch (const CZQError& e) {
      e.ReportError();
    }
    return;
  }
  if (!target) return;
  if (mode == ZQ_PASTE_SPECIAL)
    target->OnEditPasteSpecial();
  else
    target->OnEditPaste();
}

void CZQJobTreeCmds::OnEditPaste() {
  ZQTrace("CZQVwJobTree::OnEditPaste\n");
  PasteCommand(ZQ_PASTE_COPY);
}

void CZQJobTreeCmds::OnEditPasteSpecial() {
  ZQTrace("CZQVwJobTree::OnEditPasteSpecial\n");
  PasteCommand(ZQ_PASTE_SPECIAL);
}

namespace {

// Whether the rows of a copied node are still those the node stands for: its
// CPU with the CPU type it had, and for a display adder the first frame of its
// adder type. Another program may have changed the version under a node that
// lives on.
bool SourceStands(const SZQJobVersionKey& open, const CZQNodeBase& source) {
  CSetCPUConfigSYS cpu;
  if (!cpu.OpenCPU(open.jobID, open.versionNo, source.GetCPUNo()) || cpu.m_CPUConfigCPUType != source.GetCPUType())
    return false;
  const auto* adder = dynamic_cast<const CZQNodeDispAdder*>(&source);
  if (!adder) return true;
  const auto found = CZQJobNodeTree::WalkAdders(open, adder->GetCPUNo());
  return std::find(found.begin(), found.end(), std::make_pair(adder->GetAdderType(), adder->GetFirstFrame())) !=
         found.end();
}

}  // namespace

void CZQJobTreeCmds::PasteNodes(const std::vector<CZQNodeBase*>& sources, CZQNodeBase& target, int mode) {
  if (sources.empty() || !sources[0]) return;
  CZQNodeBase& source = *sources[0];
  if (!SourceStands(m_tree.GetJobVersion(false), source)) {
    CZQError(ZQERR_SOURCE_DELETED, "", "").ReportError();
    return;
  }
  const Item item = m_tree.FindItem(&target);
  if (source.IsKindOf<CZQNodeLoopCont>() || source.IsKindOf<CZQNodeSDAnnun>()) {
    CZQNodeBase* details = FindUp(item, IsJobDetails);
    if (!details) {
      ZQVERIFY_FAILED();
      return;
    }
    if (source.IsKindOf<CZQNodeLoopCont>())
      PasteLoopCont(source, *details, mode);
    else
      PasteSDAnnun(source, *details, mode);
  } else if (auto* adder = dynamic_cast<CZQNodeDispAdder*>(&source)) {
    CZQNodeBase* display = FindUp(item, IsDisplayNode);
    if (!display) {
      ZQVERIFY_FAILED();
      return;
    }
    PasteDispAdder(*adder, *display, mode);
  }
}

namespace {

// Copies the source's CPU onto the target `options.copies` times, each copy in
// its own transaction, and re-walks the target; returns the copies made.
template <class Options>
int PasteCpuCopies(CZQJobNodeTree& tree, IZQJobTreeDialogs& dialogs, CZQNodeBase& source, CZQNodeBase& target,
                   const Options& options) {
  const SZQJobVersionKey open = tree.GetJobVersion(false);
  CZQDlgAbort progress(true, true, dialogs.GetProgressParent());
  progress.Start(297, 0, options.copies, 1);
  const int made = ZQRunPasteCopies(
      options.copies,
      [&](CZQVisitorPasteItem& visitor) {
        // In the copy's transaction: another program may have deleted or
        // retyped the copied CPU while Paste Special asked the user.
        if (!SourceStands(open, source)) throw CZQError(ZQERR_SOURCE_DELETED, "", "");
        CSetCPUConfigSYS cpu;
        if (!cpu.OpenCPU(open.jobID, open.versionNo, source.GetCPUNo())) throw CZQError(201, "[CPUConfig]", source.GetCPUNo());
        cpu.Accept(visitor);
        progress.Step(1);
      },
      [&] { return std::make_unique<CZQVisitorPasteItem>(&target, &options); });
  tree.UpdateAllViews(4, &target);
  return made;
}

}  // namespace

int CZQJobTreeCmds::PasteLoopCont(CZQNodeBase& source, CZQNodeBase& target, int mode) {
  LoopPasteOptions options;
  if (mode == ZQ_PASTE_SPECIAL) {
    const std::optional<LoopPasteOptions> chosen = m_dialogs.RunPasteSpecial(source.GetCPUNo(), source.GetCPUType());
    if (!chosen) return 0;
    m_tree.CheckAfterDialog();
    options = *chosen;
  }
  return PasteCpuCopies(m_tree, m_dialogs, source, target, options);
}

int CZQJobTreeCmds::PasteSDAnnun(CZQNodeBase& source, CZQNodeBase& target, int mode) {
  DisplayPasteOptions options;
  if (mode == ZQ_PASTE_SPECIAL) {
    const std::optional<DisplayPasteOptions> chosen = m_dialogs.RunPasteSpecialDisp(source.GetCPUNo());
    if (!chosen) return 0;
    m_tree.CheckAfterDialog();
    options = *chosen;
  }
  return PasteCpuCopies(m_tree, m_dialogs, source, target, options);
}

int CZQJobTreeCmds::PasteDispAdder(CZQNodeDispAdder& source, CZQNodeBase& target, int mode) {
  const SZQJobVersionKey open = m_tree.GetJobVersion(false);
  const uint8_t targetType = target.GetCPUType();
  const char* frameRule = nullptr;
  switch (targetType) {
    case 0: case 1: case 6: case 7: case 8: case 9: frameRule = "CPUFrame = TRUE"; break;
    case 16: case 17: case 19: case 20: frameRule = "RAFrame = TRUE"; break;
    default:
      // A CPU of a type without display frames (another program retyped it) takes no adder.
      ZQTrace("CZQVwJobTree::PasteDispAdder: CPU type %i takes no adder\n", targetType);
      theApp.MessageBoxId(298, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
      return 0;
  }
  // Adder types of the product that are no base adders and fit the target's kind of CPU.
  bool compatible = false;
  {
    CSetSYSAdderTypesFrames types;
    types.m_strFilter = ZQFormat("SYSProdAdderTypes.ProductType = %d AND BaseAdder = FALSE AND %s AND "
                                 "SYSAdderTypes.AdderType = %d",
                                 m_tree.GetProductType(), frameRule, source.GetAdderType());
    for (bool row = types.OpenFiltered(); row && !types.IsEOF(); types.MoveNext())
      if (types.m_CPUType == 255 || types.m_CPUType == targetType) compatible = true;
  }
  if (!compatible) {
    ZQTrace("CZQVwJobTree::PasteDispAdder: Incompatible\n");
    theApp.MessageBoxId(298, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
    return 0;
  }
  DisplayPasteOptions options;
  if (mode == ZQ_PASTE_SPECIAL) {
    const std::optional<DisplayPasteOptions> chosen = m_dialogs.RunPasteSpecialDisp(0);
    if (!chosen) return 0;
    m_tree.CheckAfterDialog();
    options = *chosen;
  }
  const bool move = mode == ZQ_PASTE_MOVE;
  CZQDlgAbort progress(true, true, m_dialogs.GetProgressParent());
  progress.Start(297, 0, options.copies, 1);
  const int made = ZQRunPasteCopies(
      options.copies,
      [&](CZQVisitorPasteItem& visitor) {
        // In the copy's transaction: another program may have deleted the
        // copied adder, or one before it (its frames then moved down), while
        // Paste Special asked the user.
        if (!SourceStands(open, source)) throw CZQError(ZQERR_SOURCE_DELETED, "", "");
        {
          CSetDisplayFrames frames;
          frames.OpenCPU(open.jobID, open.versionNo, source.GetCPUNo(), "FrameNo",
                         ZQFormat("FrameNo = %d", source.GetFirstFrame()));
          frames.Accept(visitor);
        }
        // The adder lands after the target CPU's last frame, so the source
        // adder still starts at its first frame: its frames, emptied by the
        // move, go.
        if (move) source.DeleteFrames(nullptr);
        progress.Step(1);
      },
      [&] {
        auto visitor = std::make_unique<CZQVisitorPasteItem>(&target, &options);
        visitor->SetMoveAdders(move);
        return visitor;
      });
  if (move && made == options.copies) {
    // The later adders of the source CPU moved down into its frames.
    source.ForgetMovedItemCopies();
    m_tree.UpdateAllViews(3, &source);
    m_tree.UpdateAllViews(4, &target);
  } else {
    m_tree.UpdateAllViews(4, &target);
  }
  return made;
}

// ------------------------------------------------------------------ drag and drop

bool CZQJobTreeCmds::CanStartDrag(Item item, bool shift, bool ctrl) const {
  const CZQNodeBase* node = NodeOf(item);
  if (!node || !node->CanCopy()) return false;
  int depth = 0;
  for (Item up = m_tree.GetModel()->GetParent(item); up; up = m_tree.GetModel()->GetParent(up)) ++depth;
  if (depth == 2) return true;
  return depth < 2 && (shift || ctrl);
}

int CZQJobTreeCmds::GetDragOverEffect(Item target, const IZQDataObject& data, bool shift, bool ctrl) const {
  const CZQNodeBase* node = NodeOf(target);
  if (!node) return ZQ_DROP_NONE;
  if (!data.Offers(ZQ_CF_TREE_NODE))
    return CZQOleDataSource::GetDropEffect(node->GetPasteFormats(), data, shift, ctrl);
  const int effect = CZQOleDataSource::GetDropEffect(ZQ_CF_TREE_NODE, data, shift, ctrl);
  if (effect == ZQ_DROP_NONE) return ZQ_DROP_NONE;
  std::vector<uint32_t> keys;
  std::vector<CZQNodeBase*> nodes;
  try {
    if (CZQOleDataSource::ReadDropData(ZQ_CF_TREE_NODE, data, keys) == 0) return ZQ_DROP_NONE;
    nodes = CZQOleDataSource::ResolveNodes(keys);
  } catch (const CZQError&) {
    return ZQ_DROP_NONE;
  }
  if (nodes.empty() || !nodes[0]) return ZQ_DROP_NONE;
  const CZQNodeBase* first = nodes[0];
  if (first->IsKindOf<CZQNodeLoopCont>() || first->IsKindOf<CZQNodeSDAnnun>())
    return effect == ZQ_PASTE_COPY && FindUp(target, IsJobDetails) ? effect : ZQ_DROP_NONE;
  // An adder goes where Paste takes it: onto any display CPU, the remote
  // annunciators included.
  if (first->IsKindOf<CZQNodeDispAdder>()) return FindUp(target, IsDisplayNode) ? effect : ZQ_DROP_NONE;
  return ZQ_DROP_NONE;
}

int CZQJobTreeCmds::Drop(Item target, const IZQDataObject& data, int effect) {
  ZQTrace("CZQVwJobTree::OnDrop\n");
  if (!m_tree.CheckEditable()) return ZQ_DROP_NONE;
  CZQNodeBase* node = NodeOf(target);
  if (!node) return ZQ_DROP_NONE;
  const uint32_t accepted = node->GetPasteFormats();
  const uint32_t format = CZQOleDataSource::FindFormat(ZQ_CF_TREE_NODE | accepted, data);
  std::vector<uint32_t> keys;
  try {
    if (format == ZQ_CF_TREE_NODE) {
      // Through the tree's paste of nodes, which these commands provide.
      if (CZQOleDataSource::ReadDropData(ZQ_CF_TREE_NODE, data, keys) > 0 && m_tree.m_pasteNodes) {
        const std::vector<CZQNodeBase*> sources = CZQOleDataSource::ResolveNodes(keys);
        std::vector<const CZQNodeBase*> shown{node};
        shown.insert(shown.end(), sources.begin(), sources.end());
        m_tree.RunOnShownNodes(shown, [&] { m_tree.m_pasteNodes(sources, *node, effect); });
      }
      return ZQ_DROP_NONE;  // the drag source keeps its node
    }
    if (format != 0 && (accepted & format) != 0 && CZQOleDataSource::ReadDropData(format, data, keys) > 0) {
      m_tree.DropItems(*node, data, format, keys, effect);
      return effect;
    }
  } catch (const CZQError& e) {
    // Another program's change: the command loop shows the job as it stands.
    if (e.GetCode() == ZQERR_CHANGED_ELSEWHERE) throw;
    e.ReportError();
  }
  return ZQ_DROP_NONE;
}

// ------------------------------------------------------------------ hover timer

bool CZQDragHover::OnDragOver(int x, int y) {
  if (!m_bRunning) {
    m_bRunning = true;
    m_x = x;
    m_y = y;
    return true;
  }
  if (x != m_x || y != m_y) m_bRunning = false;
  return false;
}

std::pair<int, int> CZQDragHover::OnTimer() {
  m_bRunning = false;
  return {m_x, m_y};
}
