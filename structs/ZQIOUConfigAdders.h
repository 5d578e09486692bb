// The I/O adders configured on one loop: one word per adder position with
// the adder's type code (0 = no adder). On loop 0 the base adder is not
// stored and entry n belongs to adder n + 1; on every other loop entry n
// belongs to adder n.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

// One adder position (byte-swap rule).
struct IO_ADDER {
  uint8_t Type[2];
};
static_assert(sizeof(IO_ADDER) == 2);

class CZQIOUConfigAdders : public CZQLoopStruct {
  ZQ_DECLARE_SERIAL(CZQIOUConfigAdders)

public:
  // IOU0_CONFIG_ADDERS to IOU3_CONFIG_ADDERS: this id plus the loop index.
  static constexpr CFG_ID IOU0_CONFIG_ADDERS = 132;
  static constexpr int STORAGE = 8;

  CZQIOUConfigAdders() = default;
  CZQIOUConfigAdders(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t systemType, uint8_t cpuNo,
                     uint8_t loopIndex, uint8_t loopNo)
      : CZQLoopStruct(jobId, versionNo, productType, NO_FIRMWARE, systemType) {
    m_nCPUNo = cpuNo;
    m_nLoopIndex = loopIndex;
    m_nLoopNo = loopNo;
  }

  std::string GetName() const override { return "gIOUConfigAdders"; }
  CFG_ID GetCfgID() const override { return static_cast<CFG_ID>(IOU0_CONFIG_ADDERS + m_nLoopIndex); }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Adders); }
  int GetMaxEntries() const override;
  int GetLeastEntries() const override { return GetMaxEntries(); }
  void CheckRecordHeader() const override {
    RequireSystemType();
    RequireLimits(m_nSystemType);
  }
  int GetEntrySize() const override { return sizeof(IO_ADDER); }
  size_t GetImageCapacity() const override { return sizeof m_Adders; }

  uint16_t GetAdder(int n) const { return GetWord(m_Adders[n].Type); }
  // Every adder table is sent, also one of zeros: on loop 0 it says that
  // the base adder is alone, on another loop that the loop has no adder.
  // It never gives way to another loop's table under its id.

  // The type code of adder types 0 to 3; 0 for any other type.
  static uint16_t TypeCode(int adderType);
  // The adder type of a type code, -1 for a code no type has.
  static int AdderType(uint16_t code);

private:
  IO_ADDER m_Adders[STORAGE] = {};
};
