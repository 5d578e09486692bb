// The job-tree nodes of the panel's CPUs: base I/O, loop controllers, SD
// annunciators, LED annunciators, remote annunciators, the main displays, and
// the base panel that only carries a copy. The copy operations duplicate a
// CPU's configuration rows for the paste visitor; the annunciator nodes
// delete annunciator CPUs.
#pragma once

#include "jobmodel/ZQNodeBase.h"

class CZQNodeBaseIO : public CZQNodeBase {
public:
  explicit CZQNodeBaseIO(bool secondary) : CZQNodeBase(0, secondary) {}
  int Compare(const CZQNodeBase& other) const override;
  std::string GetLabel(int16_t jobID, int16_t versionNo) const override;
  void Accept(CSetVisitor& visitor) override;
};

class CZQNodeLoopCont : public CZQNodeBase {
public:
  CZQNodeLoopCont(uint8_t cpuNo, bool secondary) : CZQNodeBase(cpuNo, secondary) {}
  void Accept(CSetVisitor& visitor) override;
  bool CanCopy() const override { return true; }
  bool CanDelete() const override { return true; }
  std::unique_ptr<CZQNodeBase> Clone() const override;
  void DeleteNode() override;
  // Copies the source CPU's [CPUConfig] row to this node's CPU.
  bool CopyLoopCont(const CZQNodeLoopCont& source);
};

class CZQNodeSDAnnun : public CZQNodeBase {
public:
  CZQNodeSDAnnun(uint8_t cpuNo, bool secondary) : CZQNodeBase(cpuNo, secondary) {}
  void Accept(CSetVisitor& visitor) override;
  bool CanCopy() const override { return true; }
  bool CanDelete() const override { return true; }
  void DeleteNode() override;
  // Copies the source CPU's [CPUConfig] and [DisplayConfig] rows.
  bool CopySDAnnun(const CZQNodeSDAnnun& source);
};

class CZQNodeLEDAnnun : public CZQNodeBase {
public:
  CZQNodeLEDAnnun(uint8_t cpuNo, bool secondary) : CZQNodeBase(cpuNo, secondary) {}
  // Equal whenever the CPU types are equal.
  int Compare(const CZQNodeBase& other) const override;
  std::string GetLabel(int16_t jobID, int16_t versionNo) const override;
  void Accept(CSetVisitor& visitor) override;
  bool CanDelete() const override { return true; }
  // Deletes every LED annunciator of the node's CPU type.
  void DeleteNode() override;
  bool CopyLedAnnun(const CZQNodeLEDAnnun& source);
  // Deletes the annunciators of the keys (CPU number in the low byte); the
  // frames of one that has any move to another annunciator of the kind.
  void DeleteAnnunciators(const std::vector<uint32_t>& keys);
};

// The LCD and LED annunciators of the 640 panels: LED annunciators in all
// they do. The tree never makes them (their CPUs show as LED annunciators).
class CZQNode640LCDAnnun : public CZQNodeLEDAnnun {
public:
  using CZQNodeLEDAnnun::CZQNodeLEDAnnun;
};

class CZQNode640LEDAnnun : public CZQNodeLEDAnnun {
public:
  using CZQNodeLEDAnnun::CZQNodeLEDAnnun;
};

class CZQNode6400Annun : public CZQNodeBase {
public:
  CZQNode6400Annun(uint8_t cpuNo, bool secondary) : CZQNodeBase(cpuNo, secondary) {}
  std::string GetLabel(int16_t jobID, int16_t versionNo) const override;
  void Accept(CSetVisitor& visitor) override;
  // Deletes the highest-numbered annunciator CPU below 8 of the node's kind
  // (asking first when it is the last one). The tree offers neither Copy nor
  // Delete for this node, and its list deletes the rows it shows through
  // DeleteListedAnnunciators.
  void DeleteNode() override;
  void DeleteAnnunciators(const std::vector<uint32_t>& keys);
  // Deletes the annunciators of the keys when the list shows no other:
  // asks 282 for one, 285 for several; each CPU goes with its frames; the
  // node goes when no annunciator of its kind is left (hint 3, else 1).
  void DeleteListedAnnunciators(const std::vector<uint32_t>& keys);
};

class CZQNodeMainDisplay : public CZQNodeBase {
public:
  explicit CZQNodeMainDisplay(bool secondary) : CZQNodeBase(1, secondary) {}
  int Compare(const CZQNodeBase& other) const override;
  std::string GetLabel(int16_t jobID, int16_t versionNo) const override;
  void Accept(CSetVisitor& visitor) override;
};

class CZQNode640MainDisplay : public CZQNodeBase {
public:
  explicit CZQNode640MainDisplay(bool secondary) : CZQNodeBase(8, secondary) {}
  int Compare(const CZQNodeBase& other) const override;
  std::string GetLabel(int16_t jobID, int16_t versionNo) const override;
  void Accept(CSetVisitor& visitor) override;
};

class CZQNodeBasePanel : public CZQNodeBase {
public:
  explicit CZQNodeBasePanel(bool secondary) : CZQNodeBase(0, secondary) {}
  void Accept(CSetVisitor& visitor) override;
  // Copies CPU 0's [CPUConfig] and [DisplayConfig] rows onto CPU 0.
  bool CopyBasePanel(const CZQNodeBasePanel& source);
};
