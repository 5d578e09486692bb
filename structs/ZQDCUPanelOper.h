// The dialer's panel operation settings: eight 16-bit words from the
// version's [DialerConfig] row. Its extraction adds that row.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

// Presents the panel settings to the CZQStruct interface as one fixed 16-byte entry kept inside
// the object. The image starts zeroed, and GetImage hands out a pointer into it that lives only as
// long as the object.
class CZQDCUPanelOper : public CZQStruct {
  ZQ_DECLARE_SERIAL(CZQDCUPanelOper)
public:
  static constexpr int ENTRY_SIZE = 16;

  CZQDCUPanelOper() = default;
  CZQDCUPanelOper(int16_t jobId, int16_t versionNo)
      : CZQStruct(jobId, versionNo, NO_PRODUCT, NO_FIRMWARE, NO_SYSTEM) {}

  std::string GetName() const override { return "gDCUPanelOper"; }
  CFG_ID GetCfgID() const override { return 204; }  // DCU_PANEL_OPER_DATA
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_image; }
  int GetMaxEntries() const override { return 1; }
  int GetLeastEntries() const override { return 1; }
  int GetEntrySize() const override { return ENTRY_SIZE; }
  size_t GetImageCapacity() const override { return sizeof m_image; }

  // WORDS closes the list as its count: 8 words of two bytes make the 16 of ENTRY_SIZE, so the two
  // must change together.
  enum Word { ALARM_PRIO, TBL_PRIO, SUPV_PRIO, AUX_BYPASS, PANEL, MODE, CHKSUM, ENABLE, WORDS };

private:
  uint8_t m_image[ENTRY_SIZE] = {};
};
