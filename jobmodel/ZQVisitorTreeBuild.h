// Turns a job version (or the part behind one node) into job-tree nodes:
// each visit of a record-set walk makes at most one node, labels it and
// inserts it into the tree sink; Push and Pop move the insertion point down
// and up with the walk. Normal build: not sorted, mode 4. Differences mode:
// mode 2 over the open version, mode 1 over the compared one. Re-walk after a
// paste: sorted under the node's parent item, skipping nodes that are there.
//
// Data the tree cannot show (a product type above 6, an unknown CPU type, a
// dialer row of a product without a dialer) are traced and skipped.
#pragma once

#include <memory>
#include <string>

#include "database/recordsets/SetVisitor.h"
#include "jobmodel/ZQTreeSink.h"

class CZQNodeBase;

class CZQVisitorTreeBuild : public CSetVisitor {
public:
  CZQVisitorTreeBuild(IZQTreeSink& tree, IZQTreeSink::Item parent, bool sorted, int mode);

  // Inserts the node (or drops it when sorted and an equal node is present,
  // making that item the last one).
  void AddNode(std::unique_ptr<CZQNodeBase> node, const std::string& label);
  // Where the node goes among the parent's children; false (and the equal
  // item becomes the last item) when an equal node is present.
  bool FindNodeInsertPosit(const CZQNodeBase& node, IZQTreeSink::SPosition& position);
  IZQTreeSink::Item GetLastItem() const { return m_lastItem; }
  // After the walk of a whole version, the nodes no visit makes, at top
  // level with image 4: the common system status (products with status
  // correlations, not in the scratch version) and the input and output
  // summaries. In differences mode each is paired with a node of the
  // compared version.
  static void AppendSummaryNodes(IZQTreeSink& tree, bool diffMode);
  // Whether the walk of the version makes the main display of a ZQ-640
  // family panel (CPU 8): that of a CPU 8 of its own, or that of a fire CPU
  // without one. A node the tree keeps from before a change of the CPUs
  // (an annunciator that took CPU 8) is gone when this says no.
  static bool Has640MainDisplay(int16_t jobID, int16_t versionNo);
  int GetDepth() const { return m_nDepth; }

  bool VisitJob(CSetJob& job) override;
  bool VisitJobVersion(CSetJobVersion& version) override;
  bool VisitJobVersionPost(CSetJobVersion& version) override;
  bool VisitCPUConfigSYS(CSetCPUConfigSYS& cpu) override;
  bool VisitBaseIO(CSetCPUConfigSYS& cpu) override;
  bool VisitDisplayFrames(CSetDisplayFrames& frames, CSetSYSAdderTypesFrames& adderType) override;
  bool VisitDisplayFramesPost(int reserved, uint8_t cpuType) override;
  bool VisitBypassGroup(CSetBypGrp& groups) override;
  bool VisitOutputZone(CSetOutputZones& zones) override;
  bool VisitLoopConfig(CSetLoopConfig& loop) override;
  bool VisitMainDisplay(CSetCPUConfigSYS& cpu) override;
  bool VisitCustomMessages(CSetCPUConfigSYS& cpu) override;
  bool VisitHazardZone(CSetHazardZones& zones) override;
  void Push() override;
  void Pop() override;

private:
  bool Secondary() const { return m_nMode == 1; }
  // Labels the node with the given version and adds it.
  void Add(std::unique_ptr<CZQNodeBase> node, int16_t jobID, int16_t versionNo);
  // The version the zone nodes are labelled with.
  void AddOnVisitorVersion(std::unique_ptr<CZQNodeBase> node);
  bool IsScratchVersion() const { return m_bScratch; }
  // The main display of a fire CPU that drives it without a CPU 8 of its own.
  void AddFireCPUMainDisplay(int16_t jobID, int16_t versionNo);
  // The fire CPU (types 7 to 9) of a version whose main display it drives:
  // none when the version has a CPU 8 or no display row for it.
  static bool FindFireCPUOfMainDisplay(CSetCPUConfigSYS& cpus, int16_t jobID, int16_t versionNo);
  // The main display node a CPU of the type shows as CPU 8 (the fire CPU's
  // type for the display it drives): 0 none, 1 the ZQ-7000's, 2 the
  // ZQ-640 family's.
  static int MainDisplayKind(uint8_t cpuType);
  // The same for an annunciator CPU 8 of the type in the job: the main
  // display of the panel whose number it holds.
  static int AnnunciatorMainDisplayKind(uint8_t cpuType, int16_t jobID);
  static constexpr uint8_t kMainDisplayCPU = 8;

  IZQTreeSink& m_tree;
  bool m_bSorted;
  IZQTreeSink::Item m_parent;
  IZQTreeSink::Item m_lastItem = nullptr;
  int m_nDepth = 0;
  int m_nMode;
  bool m_bScratch = false;  // the open version is the modify-mode scratch version (Type 2)
  // The CPU visited last has no item (yet): its parts have no parent item.
  bool m_bCPUWithoutItem = false;
  // Levels of the walk below a CPU without an item: their nodes are left out.
  int m_nHiddenLevels = 0;
  int16_t m_nJobID;
  int16_t m_nVersionNo;
};
