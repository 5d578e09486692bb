// One of the dialer's two monitoring-station accounts: the account ID, the
// telephone number and the report format, from the account's columns of the
// version's [DialerConfig] row.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQDCUAccnt : public CZQStruct {
  ZQ_DECLARE_SERIAL(CZQDCUAccnt)
public:
  static constexpr int ENTRY_SIZE = 30;
  static constexpr int ID_FIELD = 8;     // at most 6 characters and a NUL
  static constexpr int TEL_FIELD = 20;   // at most 19 characters and a NUL
  static constexpr int MAX_ID = 6;
  static constexpr int MAX_TEL = 19;
  static constexpr int FORMAT_OFFSET = 28;

  CZQDCUAccnt() = default;
  CZQDCUAccnt(int16_t jobId, int16_t versionNo, int32_t accountNo);

  void Serialize(CZQObjArchive& ar) override;
  std::string GetName() const override { return "gDCUAccnt"; }
  // DCU_ACCNT1_DATA, DCU_ACCNT2_DATA
  CFG_ID GetCfgID() const override { return static_cast<CFG_ID>(199 + m_nAccountNo); }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_image; }
  int GetMaxEntries() const override { return 1; }
  int GetLeastEntries() const override { return 1; }
  int GetEntrySize() const override { return ENTRY_SIZE; }
  size_t GetImageCapacity() const override { return sizeof m_image; }
  int32_t GetAccountNo() const { return m_nAccountNo; }

private:
  // The account ID and the telephone number of the image as text.
  std::string FieldText(int offset, int size) const;
  // The account ID and the telephone number by the dialer's rule: each one
  // the dialer form would refuse is an error of the build.
  void CheckTexts(const std::string& id, const std::string& tel) const;

  int32_t m_nAccountNo = 1;
  uint8_t m_image[ENTRY_SIZE] = {};
};
