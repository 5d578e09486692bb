// The job-tree node of one display adder: its keys (CPU, adder type, first
// frame), label, order and walk, and the copy of its frames onto another CPU.
// The adder's items, their assignments and deletes belong to its views.
#pragma once

#include "jobmodel/ZQNodeBase.h"

class CZQNodeDispAdder : public CZQNodeBase {
public:
  CZQNodeDispAdder(uint8_t cpuNo, uint8_t adderType, uint8_t firstFrame, bool secondary);

  uint8_t GetAdderType() const { return m_nAdderType; }
  uint8_t GetFirstFrame() const { return m_nFirstFrame; }

  // On annunciator CPUs (types 16, 17, 19, 20, 255) by first frame, then
  // adder type; otherwise the base order first. Before any other node.
  int Compare(const CZQNodeBase& other) const override;
  std::string GetLabel(int16_t jobID, int16_t versionNo) const override;
  bool CanCopy() const override { return true; }
  std::unique_ptr<CZQNodeBase> Clone() const override;
  // The adder's frames of the open version accept the visitor.
  void Accept(CSetVisitor& visitor) override;

  // Copies the frames of the source adder onto this node's CPU, from this
  // node's first frame on (rows of [DisplayFrames] with their frame types).
  void PasteFrames(const CZQNodeDispAdder& source, int copyCorrelations, int referenceCopy);

private:
  uint8_t m_nAdderType;
  uint8_t m_nFirstFrame;
};
