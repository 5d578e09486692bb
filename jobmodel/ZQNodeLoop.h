// The job-tree node of one loop: its keys, label, order and walk. The loop's
// lists, address search, circuit delete and copy belong to the loop's views.
#pragma once

#include "jobmodel/ZQNodeBase.h"

class CZQNodeLoop : public CZQNodeBase {
public:
  CZQNodeLoop(uint8_t cpuNo, uint8_t loopNo, uint8_t loopType, bool secondary);

  uint8_t GetLoopNo() const { return m_nLoopNo; }
  uint8_t GetLoopType() const { return m_nLoopType; }

  // Loops of one CPU follow their loop numbers; against another node the
  // base order.
  int Compare(const CZQNodeBase& other) const override;
  std::string GetLabel(int16_t jobID, int16_t versionNo) const override;
  // The loop's row of the open version accepts the visitor.
  void Accept(CSetVisitor& visitor) override;

private:
  uint8_t m_nLoopNo;
  uint8_t m_nLoopType;
};
