// The display language and the two banner texts of a CPU's text display:
// the text shown while the system is normal and the one shown after hours.
// The texts are taken from (and written back to) the version's first
// [DisplayConfig] row, the language from its first [CPUConfig] row.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/SetDisplayConfig.h"
#include "structs/ZQStruct.h"

class CZQDSULanguage : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQDSULanguage)

public:
  CZQDSULanguage() = default;
  CZQDSULanguage(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo)
      : CZQCPUStruct(jobId, versionNo, productType, NO_FIRMWARE, NO_SYSTEM) {
    m_nCPUNo = cpuNo;
  }

  std::string GetName() const override { return "gDSULanguage"; }
  CFG_ID GetCfgID() const override { return 245; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return &m_nLanguage; }
  int GetMaxEntries() const override { return 1; }
  int GetLeastEntries() const override { return 1; }
  int GetEntrySize() const override { return 1; }
  size_t GetImageCapacity() const override { return sizeof m_nLanguage; }

  uint8_t GetLanguage() const { return m_nLanguage; }

private:
  uint8_t m_nLanguage = 0;
};

// A banner text: the characters the product's table of the message holds
// (CSetDisplayConfig::MessageChars: 20 for the ZQ-640's system-normal text,
// 60 otherwise) and its closing zero.
class CZQDSUBannerMsg : public CZQCPUStruct {
  ZQ_DECLARE_RUNTIME(CZQDSUBannerMsg)

public:
  static constexpr int SHORT_SIZE = static_cast<int>(CSetDisplayConfig::kMessageLineChars) + 1;
  static constexpr int LONG_SIZE =
      static_cast<int>(CSetDisplayConfig::kMessageLineChars) * CSetDisplayConfig::kMaxMessageLines + 1;

  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_Image; }
  int GetMaxEntries() const override { return 1; }
  int GetEntrySize() const override {
    return static_cast<int>(CSetDisplayConfig::MessageChars(m_nProductType, GetMessage())) + 1;
  }
  size_t GetImageCapacity() const override { return static_cast<size_t>(GetEntrySize()); }

  // The text as the program's text.
  std::string GetText() const;

protected:
  CZQDSUBannerMsg() = default;
  CZQDSUBannerMsg(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo)
      : CZQCPUStruct(jobId, versionNo, productType, NO_FIRMWARE, NO_SYSTEM) {
    m_nCPUNo = cpuNo;
  }
  virtual CSetDisplayConfig::EMessage GetMessage() const = 0;
  // The [DisplayConfig] column and the C declaration of the text.
  virtual const char* GetColumn() const = 0;
  virtual const char* GetDeclaration() const = 0;

  uint8_t m_Image[LONG_SIZE] = {};
};

class CZQDSUSysNormalMsg : public CZQDSUBannerMsg {
  ZQ_DECLARE_SERIAL(CZQDSUSysNormalMsg)

public:
  CZQDSUSysNormalMsg() = default;
  CZQDSUSysNormalMsg(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo)
      : CZQDSUBannerMsg(jobId, versionNo, productType, cpuNo) {}

  std::string GetName() const override { return "gSTRDSUSysNormal"; }
  CFG_ID GetCfgID() const override { return 244; }

protected:
  CSetDisplayConfig::EMessage GetMessage() const override { return CSetDisplayConfig::EMessage::SysNormal; }
  const char* GetColumn() const override { return "SysNormalMsg"; }
  const char* GetDeclaration() const override { return "CFGDFLT STR_STR_SYSNORMAL gPTRDSUSysNormal = "; }
};

class CZQDSUSysOffHourMsg : public CZQDSUBannerMsg {
  ZQ_DECLARE_SERIAL(CZQDSUSysOffHourMsg)

public:
  CZQDSUSysOffHourMsg() = default;
  CZQDSUSysOffHourMsg(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo)
      : CZQDSUBannerMsg(jobId, versionNo, productType, cpuNo) {}

  std::string GetName() const override { return "gSTRDSUSysOffHours"; }
  CFG_ID GetCfgID() const override { return 246; }

protected:
  CSetDisplayConfig::EMessage GetMessage() const override { return CSetDisplayConfig::EMessage::AfterHours; }
  const char* GetColumn() const override { return "AfterHrsMsg"; }
  const char* GetDeclaration() const override { return "CFGDFLT STR_STR_OFFHOURS gPTRDSUSysOffHours = "; }
};
