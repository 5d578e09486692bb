/*
 * Builds job tree items from the visits of a record-set walk. A visit picks the node class from
 * the row, Add asks the node for its label, and AddNode finds the place among the children of
 * m_parent and inserts it. The result is kept in m_lastItem, which the next Push makes the parent,
 * so a visit has to come before the Push for its parts. A flag and a level count keep the parts of
 * a CPU that got no item from landing under another one. The static methods work from the database
 * alone, outside a walk.
 */
#include "jobmodel/ZQVisitorTreeBuild.h"

#include <functional>
#include <vector>

#include "core/ZQConfigApp.h"
#include "database/recordsets/SetCPUConfigSYS.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetJobVersion.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/SetSYSAdderTypesFrames.h"
#include "database/recordsets/ZQDatabase.h"
#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQNodeLoop.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeParts.h"

namespace {

// The fallback stands in for a missing database as well as for a null value. Callers choose one
// that reads as nothing there: 0 for counts and support flags, 255 for a product type, which fits
// none of the product ranges tested below.
long long QueryInt(const std::string& sql, const CDaoParams& params, long long fallback) {
  CZQDatabase* db = theApp.GetDatabase();
  if (!db) return fallback;
  const CDaoVariant v = db->GetValue(sql, params);
  return v.IsNull() ? fallback : v.AsInt();
}

CDaoVariant Int(long long v) { return CDaoVariant(v); }

}  // namespace

CZQVisitorTreeBuild::CZQVisitorTreeBuild(IZQTreeSink& tree, IZQTreeSink::Item parent, bool sorted, int mode)
    : m_tree(tree), m_bSorted(sorted), m_parent(parent), m_nMode(mode) {
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  m_nJobID = open.jobID;
  m_nVersionNo = open.versionNo;
  // Read once, and from the open version, even when the walk goes over the compared one.
  m_bScratch = QueryInt("SELECT Type FROM JobVersions WHERE JobID = ? AND VersionNo = ?",
                        {Int(open.jobID), Int(open.versionNo)}, 0) == 2;
}

// Walks the siblings until one compares greater than the node, which relies on them being in
// compare order already. With siblings ordered 1, 2, 4 and a new 3, the scan passes 1 and 2, stops
// at 4 and gives the place after 2. When an equal node is found, position is left unset and must
// not be used.
bool CZQVisitorTreeBuild::FindNodeInsertPosit(const CZQNodeBase& node, IZQTreeSink::SPosition& position) {
  theApp.Trace("CZQVisitorTreeBuild::FindNodeInsertPosit with parent %s\n",
               m_parent ? m_tree.GetText(m_parent).c_str() : "Root");
  IZQTreeSink::Item child = m_tree.GetFirstChild(m_parent);
  if (child) theApp.Trace("CZQVisitorTreeBuild::FindNodeInsertPosit first child %s\n", m_tree.GetText(child).c_str());
  for (; child; child = m_tree.GetNextSibling(child)) {
    IZQTreeSink::Item next = m_tree.GetNextSibling(child);
    if (next) theApp.Trace("CZQVisitorTreeBuild::FindNodeInsertPosit next item %s\n", m_tree.GetText(next).c_str());
    const CZQNodeBase* present = m_tree.GetNode(child);
    // An item without a node cannot be compared, so it counts as smaller and the scan goes on past
    // it.
    const int r = present ? node.Compare(*present) : 1;
    if (r == 0) {
      // Lets a following Push enter the existing item, so a sorted walk can add new parts below
      // parts that are already there.
      m_lastItem = child;
      return false;
    }
    if (r < 0) {
      // A position can name the sibling to follow but not the one to precede, so the place before
      // child is given as the place after its predecessor, or as First when it has none.
      IZQTreeSink::Item prev = m_tree.GetPrevSibling(child);
      position = prev ? IZQTreeSink::SPosition{IZQTreeSink::SPosition::After, prev}
                      : IZQTreeSink::SPosition{IZQTreeSink::SPosition::First, nullptr};
      return true;
    }
  }
  position = IZQTreeSink::SPosition{IZQTreeSink::SPosition::Last, nullptr};
  return true;
}

void CZQVisitorTreeBuild::AddNode(std::unique_ptr<CZQNodeBase> node, const std::string& label) {
  if (!node) return;
  // This test has to come before the search and the insertion, because m_parent still names the
  // level above the CPU without an item. Leaving m_lastItem alone keeps the walk's place for the
  // next CPU.
  if (m_nHiddenLevels > 0) {
    // Below a CPU that has no item: no other item takes its parts.
    theApp.Trace("CZQVisitorTreeBuild::AddNode %s of a CPU without an item left out\n", label.c_str());
    return;
  }
  IZQTreeSink::SPosition position;
  if (m_bSorted && !FindNodeInsertPosit(*node, position)) {  // an equal node is there: dropped
    // An equal item counts as the CPU's item just as a new one does, so its parts are not hidden.
    m_bCPUWithoutItem = false;
    return;
  }
  // Set before the node is moved into the tree. This also gives the zone nodes their proper flag,
  // as their visits build them with false.
  node->SetSecondary(Secondary());
  m_lastItem = m_tree.InsertNode(m_parent, position, std::move(node), label, m_nMode);
  m_bCPUWithoutItem = false;
}

void CZQVisitorTreeBuild::Add(std::unique_ptr<CZQNodeBase> node, int16_t jobID, int16_t versionNo) {
  // The label is fetched in a statement of its own: in one call with the move, the node might
  // already be gone when GetLabel is evaluated.
  const std::string label = node->GetLabel(jobID, versionNo);
  AddNode(std::move(node), label);
}

// The version comes from the node itself, since the zone visits make no use of their record set.
// It is read before the move for the same reason as the label in Add.
void CZQVisitorTreeBuild::AddOnVisitorVersion(std::unique_ptr<CZQNodeBase> node) {
  const SZQJobVersionKey version = node->GetJobInfo();
  Add(std::move(node), version.jobID, version.versionNo);
}

void CZQVisitorTreeBuild::Push() {
  ++m_nDepth;
  // The parts of a CPU stand under its own item; a CPU that has none (a
  // display type the tree does not show on that number) shows none of them.
  if (m_nHiddenLevels > 0 || m_bCPUWithoutItem) {
    // Counts levels instead of setting a flag, so that Pop knows when the walk has left the CPU.
    // Entering the CPU gives 1 and a loop below it 2; two Pops bring it back to 0, with m_parent
    // unchanged all the while.
    ++m_nHiddenLevels;
    return;
  }
  m_parent = m_lastItem;
}

void CZQVisitorTreeBuild::Pop() {
  --m_nDepth;
  ZQASSERT(m_nDepth >= 0);
  // The flag concerns a CPU the walk has now finished with. Inside a hidden part the level count
  // alone goes on hiding, so clearing it there does no harm.
  m_bCPUWithoutItem = false;
  if (m_nHiddenLevels > 0) {
    --m_nHiddenLevels;
    return;
  }
  // The item being left becomes the last one, so that another Push would enter it again. This has
  // to happen before m_parent moves up.
  m_lastItem = m_parent;
  m_parent = m_tree.GetParent(m_parent);
}

bool CZQVisitorTreeBuild::VisitJob(CSetJob&) {
  theApp.Trace("CZQVisitorTreeBuild::VisitJob\n");
  return true;
}

bool CZQVisitorTreeBuild::VisitJobVersion(CSetJobVersion& version) {
  theApp.Trace("CZQVisitorTreeBuild::VisitJobVersion\n");
  // The product type chooses between the two job details nodes: 0 gives one, 1 to 6 the other. A
  // job whose type cannot be read gets 255 and so ends in the branch that adds nothing.
  const long long product = QueryInt("SELECT ProductType FROM Jobs WHERE JobID = ?", {Int(version.m_JobID)}, 255);
  if (product == 0) {
    Add(std::make_unique<CZQNodeJobDetails>(Secondary()), version.m_JobID, version.m_VersionNo);
  } else if (product >= 1 && product <= 6) {
    Add(std::make_unique<CZQNode640JobDetails>(Secondary()), version.m_JobID, version.m_VersionNo);
  } else {
    theApp.Trace("CZQVisitorTreeBuild::VisitJobVersion product type %lld has no job-details node\n", product);
    return false;
  }
  return true;
}

// A 640-series fire CPU (types 7-9) drives the main display itself when the
// version has no CPU 8: the display's row (CPU 8) is then built and sent with
// the fire CPU's tables. Its node follows the nodes of every CPU, where its
// compare order puts it, so that a sorted walk finds the same tree.
bool CZQVisitorTreeBuild::FindFireCPUOfMainDisplay(CSetCPUConfigSYS& cpus, int16_t jobID, int16_t versionNo) {
  const CDaoParams display{Int(jobID), Int(versionNo), Int(kMainDisplayCPU)};
  if (QueryInt("SELECT COUNT(*) FROM CPUConfig WHERE JobID = ? AND VersionNo = ? AND CPUNo = ?", display, 0) != 0)
    return false;
  if (QueryInt("SELECT COUNT(*) FROM DisplayConfig WHERE JobID = ? AND VersionNo = ? AND CPUNo = ?", display, 0) == 0)
    return false;
  if (!cpus.OpenVersion(jobID, versionNo, "CPUNo")) return false;
  // On success the record set stays on the matching row, and callers read the CPU type from there.
  // Ordering by CPU number makes the lowest fire CPU win: with CPU 1 of type 2, CPU 3 of type 8
  // and CPU 5 of type 7, it stops at CPU 3.
  for (; !cpus.IsEOF(); cpus.MoveNext())
    if (cpus.m_CPUConfigCPUType >= 7 && cpus.m_CPUConfigCPUType <= 9) return true;
  return false;
}

void CZQVisitorTreeBuild::AddFireCPUMainDisplay(int16_t jobID, int16_t versionNo) {
  CSetCPUConfigSYS cpus;
  // Passes the fire CPU's row on as if the walk had visited it; its types 7 to 9 lead
  // VisitMainDisplay to the 640 node.
  if (FindFireCPUOfMainDisplay(cpus, jobID, versionNo)) VisitMainDisplay(cpus);
}

// Answers from the tables without building nodes, so it has to change together with
// VisitCPUConfigSYS and VisitMainDisplay. A CPU 8 of type 255 in a job of product type 3 gives
// true; one of type 17 gives false, because that one has its own item.
bool CZQVisitorTreeBuild::Has640MainDisplay(int16_t jobID, int16_t versionNo) {
  CSetCPUConfigSYS cpus;
  if (FindFireCPUOfMainDisplay(cpus, jobID, versionNo)) return MainDisplayKind(cpus.m_CPUConfigCPUType) == 2;
  // A CPU 8 of its own shows its main display when it is an annunciator
  // (the walk visits the main display of those only).
  CSetCPUConfigSYS cpu8;
  if (!cpu8.OpenCPU(jobID, versionNo, kMainDisplayCPU)) return false;
  const uint8_t type = cpu8.m_CPUConfigCPUType;
  const bool annunciator = (type >= 16 && type <= 20) || type == 255;
  return annunciator && AnnunciatorMainDisplayKind(type, jobID) == 2;
}

// Goes by the CPU type alone. AnnunciatorMainDisplayKind asks for the product first, so type 16
// gives 0 here but 2 there for a job of product type 1 to 6.
int CZQVisitorTreeBuild::MainDisplayKind(uint8_t cpuType) {
  switch (cpuType) {
    case 0: case 6: return 1;
    case 7: case 8: case 9: case 19: case 20: return 2;
    default: return 0;
  }
}

// CPU 8 is the main display's number on a panel of the ZQ-640 family: a
// display CPU that holds it (an LCD annunciator, which is such a display,
// or a DL-5000 or an unknown display that took the number, as an import or
// an older release could leave) shows as the main display with its adders,
// so that neither the display nor the adders go from the tree. A ZQ-640 LED
// annunciator has an item of its own; a ZQ-7000 panel has no main display
// on CPU 8.
int CZQVisitorTreeBuild::AnnunciatorMainDisplayKind(uint8_t cpuType, int16_t jobID) {
  // Has to come before the product test, which would otherwise give an LED annunciator on such a
  // panel a main display as well.
  if (cpuType == 17) return 0;
  const long long product = QueryInt("SELECT ProductType FROM Jobs WHERE JobID = ?", {Int(jobID)}, 255);
  if (product >= 1 && product <= 6) return 2;
  return MainDisplayKind(cpuType);
}

bool CZQVisitorTreeBuild::VisitJobVersionPost(CSetJobVersion& version) {
  theApp.Trace("CZQVisitorTreeBuild::VisitJobVersionPost\n");
  // Comes before the dialer checks because both of them can return early, and a version without a
  // dialer still needs this display.
  AddFireCPUMainDisplay(version.m_JobID, version.m_VersionNo);
  const CDaoParams keys{Int(version.m_JobID), Int(version.m_VersionNo)};
  if (QueryInt("SELECT COUNT(*) FROM DialerConfig WHERE JobID = ? AND VersionNo = ?", keys, 0) == 0) return true;
  IZQNodeDocument* doc = CZQNodeBase::GetDocument();
  // Without a document the product is 255. A dialer row is then shown just if SYSProducts marks
  // that type as supporting one.
  const int product = doc ? doc->GetProductType() : 255;
  if (QueryInt("SELECT SupportsDialer FROM SYSProducts WHERE ProductType = ?", {Int(product)}, 0) == 0) {
    theApp.Trace("CZQVisitorTreeBuild::VisitJobVersionPost dialer row of product %d without a dialer skipped\n",
                 product);
    return false;
  }
  Add(std::make_unique<CZQNodeDialer>(Secondary()), version.m_JobID, version.m_VersionNo);
  return true;
}

bool CZQVisitorTreeBuild::VisitCPUConfigSYS(CSetCPUConfigSYS& cpu) {
  theApp.Trace("CZQVisitorTreeBuild::VisitCPUConfigSYS\n");
  // Cases that break without calling Add leave this set, and the next Push then hides the CPU's
  // parts. A later visit of the same CPU, such as its base I/O or main display, clears it by
  // adding an item.
  m_bCPUWithoutItem = true;  // until a visit of this CPU makes or finds its item
  const uint8_t cpuType = cpu.m_CPUConfigCPUType;
  switch (cpuType) {
    case 1:
      Add(std::make_unique<CZQNodeSDAnnun>(cpu.m_CPUNo, Secondary()), cpu.m_JobID, cpu.m_VersionNo);
      break;
    case 2: case 3: case 4:
      Add(std::make_unique<CZQNodeLoopCont>(cpu.m_CPUNo, Secondary()), cpu.m_JobID, cpu.m_VersionNo);
      break;
    case 16: case 17: case 19: case 20: case 255: {
      // A display CPU numbered 8 is left to VisitMainDisplay, which shows it as the main display;
      // an item here would show it twice.
      if (cpuType != 17 && cpu.m_CPUNo == 8) break;
      CSetDisplayFrames frames(cpu.GetZQDatabase());
      // A display CPU without frames gets no item.
      if (!frames.OpenCPU(cpu.m_JobID, cpu.m_VersionNo, cpu.m_CPUNo, "FrameNo")) break;
      if (cpuType == 17) {
        auto node = std::make_unique<CZQNodeLEDAnnun>(cpu.m_CPUNo, Secondary());
        theApp.Trace(" new CZQNodeLEDAnnun  %p\n", static_cast<void*>(node.get()));
        Add(std::move(node), cpu.m_JobID, cpu.m_VersionNo);
      } else {
        Add(std::make_unique<CZQNode6400Annun>(cpu.m_CPUNo, Secondary()), cpu.m_JobID, cpu.m_VersionNo);
      }
      break;
    }
    case 0: case 5: case 6: case 7: case 8: case 9: case 18:
      break;
    default:
      theApp.Trace("CZQVisitorTreeBuild::VisitCPUConfigSYS CPU %i of unknown type %i skipped\n", cpu.m_CPUNo,
                   cpuType);
      // The flag is still set here, so if the walk enters a CPU of unknown type, its parts are
      // left out too.
      return false;
  }
  return true;
}

bool CZQVisitorTreeBuild::VisitBaseIO(CSetCPUConfigSYS& cpu) {
  theApp.Trace("CZQVisitorTreeBuild::VisitBaseIO\n");
  Add(std::make_unique<CZQNodeBaseIO>(Secondary()), cpu.m_JobID, cpu.m_VersionNo);
  return true;
}

bool CZQVisitorTreeBuild::VisitLoopConfig(CSetLoopConfig& loop) {
  theApp.Trace("CZQVisitorTreeBuild::VisitLoopConfig. CPU %i, Loop %i\n", loop.m_CPUNo, loop.m_LoopNo);
  Add(std::make_unique<CZQNodeLoop>(loop.m_CPUNo, loop.m_LoopNo, loop.m_LoopType, Secondary()), loop.m_JobID,
      loop.m_VersionNo);
  return true;
}

// Makes one item for the adder, built with the frame number the record set stands on, and not one
// for each of its frames.
bool CZQVisitorTreeBuild::VisitDisplayFrames(CSetDisplayFrames& frames, CSetSYSAdderTypesFrames& adderType) {
  theApp.Trace("CZQVisitorTreeBuild::VisitDisplayFrames\n");
  theApp.Trace("CPU %d, Type %d, First Frame %d of %d %s\n", frames.m_CPUNo, adderType.m_SYSAdderTypesAdderType,
               frames.m_FrameNo, adderType.m_FrameCount, adderType.m_SYSAdderTypesTag.c_str());
  Add(std::make_unique<CZQNodeDispAdder>(frames.m_CPUNo, adderType.m_SYSAdderTypesAdderType, frames.m_FrameNo,
                                         Secondary()),
      frames.m_JobID, frames.m_VersionNo);
  return true;
}

bool CZQVisitorTreeBuild::VisitDisplayFramesPost(int, uint8_t) { return true; }

bool CZQVisitorTreeBuild::VisitBypassGroup(CSetBypGrp&) {
  theApp.Trace("CZQVisitorTreeBuild::VisitBypassGroup\n");
  // The scratch version gets no bypass group item, and the visit still reports success.
  if (IsScratchVersion()) return true;
  AddOnVisitorVersion(std::make_unique<CZQNodeBypGrp>(false));
  return true;
}

bool CZQVisitorTreeBuild::VisitOutputZone(CSetOutputZones&) {
  if (IsScratchVersion()) return true;
  theApp.Trace("CZQVisitorTreeBuild::VisitOutputZone\n");
  AddOnVisitorVersion(std::make_unique<CZQNodeOptZn>(false));
  return true;
}

// Has no scratch test, unlike the bypass group and output zone visits, so this item is made for
// the scratch version too.
bool CZQVisitorTreeBuild::VisitHazardZone(CSetHazardZones&) {
  theApp.Trace("CZQVisitorTreeBuild::VisitHazardZone\n");
  AddOnVisitorVersion(std::make_unique<CZQNodeHazardZone>(false));
  return true;
}

// Reached from the walk and, for a fire CPU, from AddFireCPUMainDisplay. Returning without a node
// leaves m_bCPUWithoutItem as VisitCPUConfigSYS set it, so the adders of a CPU 8 with no main
// display item are hidden with it.
bool CZQVisitorTreeBuild::VisitMainDisplay(CSetCPUConfigSYS& cpu) {
  theApp.Trace("CZQVisitorTreeBuild::VisitMainDisplay\n");
  if (IsScratchVersion()) return true;
  switch (AnnunciatorMainDisplayKind(cpu.m_CPUConfigCPUType, cpu.m_JobID)) {
    case 1:
      Add(std::make_unique<CZQNodeMainDisplay>(Secondary()), cpu.m_JobID, cpu.m_VersionNo);
      break;
    case 2:
      Add(std::make_unique<CZQNode640MainDisplay>(Secondary()), cpu.m_JobID, cpu.m_VersionNo);
      break;
    default:
      // CPU 8 of a ZQ-640 LED annunciator, and of the display types of a
      // ZQ-7000 panel, is no main display.
      theApp.Trace("CZQVisitorTreeBuild::VisitMainDisplay no main display for CPU type %i\n",
                   cpu.m_CPUConfigCPUType);
      break;
  }
  return true;
}

bool CZQVisitorTreeBuild::VisitCustomMessages(CSetCPUConfigSYS& cpu) {
  theApp.Trace("CZQVisitorTreeBuild::VisitCustomMessages\n");
  Add(std::make_unique<CZQNodeCustomMessages>(cpu.m_CPUNo, Secondary()), cpu.m_JobID, cpu.m_VersionNo);
  return true;
}

// Needs no visitor, so it inserts at top level directly, without sorting or a check for equal
// nodes; calling it twice on one tree would add the items twice.
void CZQVisitorTreeBuild::AppendSummaryNodes(IZQTreeSink& tree, bool diffMode) {
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  IZQNodeDocument* doc = CZQNodeBase::GetDocument();
  const int product = doc ? doc->GetProductType() : 255;
  const bool statusCorrs =
      QueryInt("SELECT SupportsStatusCorrs FROM SYSProducts WHERE ProductType = ?", {Int(product)}, 0) != 0;
  const bool scratch = QueryInt("SELECT Type FROM JobVersions WHERE JobID = ? AND VersionNo = ?",
                                {Int(open.jobID), Int(open.versionNo)}, 0) == 2;
  std::vector<std::function<std::unique_ptr<CZQNodeBase>(bool)>> makers;
  // Differences mode shows the system status even when the open version is the scratch one.
  if (statusCorrs && (diffMode || !scratch))
    makers.push_back([](bool secondary) { return std::make_unique<CZQNodeSysStatus>(secondary); });
  makers.push_back([](bool secondary) { return std::make_unique<CZQNodeCktList>(true, false, secondary); });
  makers.push_back([](bool secondary) { return std::make_unique<CZQNodeCktList>(false, true, secondary); });
  // Makers are kept instead of nodes because differences mode needs two of each kind, one per
  // version. With status correlations that makes three items from six nodes; a normal build of the
  // scratch version makes two items from two nodes.
  for (const auto& make : makers) {
    std::unique_ptr<CZQNodeBase> node = make(false);
    // The partner and the label both need the node, so they come before the move into the tree.
    if (diffMode) node->SetPartner(make(true));
    const std::string label = node->GetLabel(open.jobID, open.versionNo);
    tree.InsertNode(nullptr, IZQTreeSink::SPosition{}, std::move(node), label, ZQ_TREE_NORMAL);
  }
}
