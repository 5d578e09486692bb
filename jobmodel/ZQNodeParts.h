// The job-tree nodes of parts of a job version that are not one CPU: job
// details, dialer, bypass groups, output zones, hazard zones, common system
// status, circuit summaries and the custom messages of a CPU. The
// custom-messages node also copies, moves and deletes messages.
#pragma once

#include "jobmodel/ZQNodeBase.h"

class CZQNodeJobDetails : public CZQNodeBase {
public:
  explicit CZQNodeJobDetails(bool secondary, uint8_t cpuNo = 0) : CZQNodeBase(cpuNo, secondary) {}
  // One job details node per version: another is the same node when it is
  // of the same family (its CPU number), whatever CPU took that number
  // since (an annunciator added as CPU 8).
  int Compare(const CZQNodeBase& other) const override;
  // String 639 with the version's model tag, trimmed.
  std::string GetLabel(int16_t jobID, int16_t versionNo) const override;
  // The open version walks the visitor.
  void Accept(CSetVisitor& visitor) override;
};

class CZQNode640JobDetails : public CZQNodeJobDetails {
public:
  explicit CZQNode640JobDetails(bool secondary) : CZQNodeJobDetails(secondary, 8) {}
};

class CZQNodeDialer : public CZQNodeBase {
public:
  explicit CZQNodeDialer(bool secondary) : CZQNodeBase(0, secondary) {}
  int Compare(const CZQNodeBase& other) const override;
  std::string GetLabel(int16_t jobID, int16_t versionNo) const override;
  void Accept(CSetVisitor& visitor) override;
};

// Bypass groups, output zones and hazard zones: one node each per version,
// after every other kind of node among their siblings.
template <int LabelKind>
class CZQNodeZoneList : public CZQNodeBase {
public:
  explicit CZQNodeZoneList(bool secondary) : CZQNodeBase(0, secondary) {}
  int Compare(const CZQNodeBase& other) const override {
    return dynamic_cast<const CZQNodeZoneList*>(&other) ? CZQNodeBase::Compare(other) : 1;
  }
  std::string GetLabel(int16_t, int16_t) const override;
  // These nodes support no walk of their own.
  void Accept(CSetVisitor&) override;
};
using CZQNodeBypGrp = CZQNodeZoneList<0>;
using CZQNodeOptZn = CZQNodeZoneList<1>;
using CZQNodeHazardZone = CZQNodeZoneList<2>;

class CZQNodeSysStatus : public CZQNodeBase {
public:
  explicit CZQNodeSysStatus(bool secondary) : CZQNodeBase(0, secondary) {}
  std::string GetLabel(int16_t jobID, int16_t versionNo) const override;
  void Accept(CSetVisitor& visitor) override;
};

class CZQNodeCktList : public CZQNodeBase {
public:
  CZQNodeCktList(bool inputs, bool outputs, bool secondary)
      : CZQNodeBase(0, secondary), m_bInputs(inputs), m_bOutputs(outputs) {}
  std::string GetLabel(int16_t jobID, int16_t versionNo) const override;
  void Accept(CSetVisitor& visitor) override;
  // The circuit kinds its summary shows.
  bool ShowsInputs() const { return m_bInputs; }
  bool ShowsOutputs() const { return m_bOutputs; }

private:
  bool m_bInputs;
  bool m_bOutputs;
};

class CZQNodeCustomMessages : public CZQNodeBase {
public:
  CZQNodeCustomMessages(uint8_t cpuNo, bool secondary) : CZQNodeBase(cpuNo, secondary) {}
  int Compare(const CZQNodeBase& other) const override;
  std::string GetLabel(int16_t jobID, int16_t versionNo) const override;
  void Accept(CSetVisitor& visitor) override;
  bool CanPasteSpecial() const override { return false; }
  uint32_t GetPasteFormats() const override;
  void PasteData(uint32_t format, const std::vector<uint32_t>& keys, int mode, int32_t targetKey) override;

  // Copies (mode 1) or moves (mode 2) the messages of the keys onto this
  // node's CPU in one transaction; errors are shown and roll back.
  void PasteDataMessages(const std::vector<uint32_t>& keys, int mode);
  // Adds a copy of each keyed message of the source CPU to this CPU; on
  // another CPU with its display assignments (CZQError 338 when a circuit
  // already has a message here).
  void CopyMessages(const std::vector<uint32_t>& keys, uint8_t sourceCPU);
  // Copies every message of the source node's CPU.
  void CopyAllMessages(const CZQNodeCustomMessages& source);
  // Deletes the keyed messages with their display assignments.
  void DeleteMessages(const std::vector<uint32_t>& keys);
  // The key of every message of this node's CPU in the open version.
  std::vector<uint32_t> GetMessageKeys() const;
};
