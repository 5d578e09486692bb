// The manual-control and proving display tables of a ZQ-7000 CPU: three text
// lines per manual-control group (in CtrlGrp order) and one text per proving
// group (index = ProvingGrp), each a message number in the CPU's text pool
// (0xFFFF for none). Texts the panel would derive from the job (the group's
// LED tag or output text in the language's pattern) are not kept as custom
// texts when read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "structs/ZQDSUMessages.h"

class CZQDSUManCtrlDispInfo : public CZQDSUPoolUser {
  ZQ_DECLARE_SERIAL(CZQDSUManCtrlDispInfo)

public:
  static constexpr int MAX_ENTRIES = 300;
  static constexpr int ENTRY_SIZE = 6;

  CZQDSUManCtrlDispInfo() = default;
  CZQDSUManCtrlDispInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                        CZQDSUMessages* messages, int32_t firmwareVersion, uint8_t systemType)
      : CZQDSUPoolUser(jobId, versionNo, productType, cpuNo, messages, firmwareVersion, systemType) {}

  std::string GetName() const override { return "gDSUManCtrlDispInfo"; }
  CFG_ID GetCfgID() const override { return 102; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override;
  bool HasImage() const override;
  int GetMaxEntries() const override;
  int GetEntrySize() const override { return ENTRY_SIZE; }
  size_t GetImageCapacity() const override { return sizeof m_Image; }

  uint16_t GetLine(int entry, int line) const { return GetWord(m_Image + ENTRY_SIZE * entry + 2 * line); }

private:
  uint8_t m_Image[MAX_ENTRIES * ENTRY_SIZE] = {};
};

class CZQDSUProvingDispInfo : public CZQDSUPoolUser {
  ZQ_DECLARE_SERIAL(CZQDSUProvingDispInfo)

public:
  static constexpr int MAX_ENTRIES = 76;

  CZQDSUProvingDispInfo() = default;
  CZQDSUProvingDispInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                        CZQDSUMessages* messages, int32_t firmwareVersion, uint8_t systemType)
      : CZQDSUPoolUser(jobId, versionNo, productType, cpuNo, messages, firmwareVersion, systemType) {}

  std::string GetName() const override { return "gDSUProvingDispInfo"; }
  CFG_ID GetCfgID() const override { return 103; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override;
  bool HasImage() const override;
  int GetMaxEntries() const override;
  int GetEntrySize() const override { return 2; }
  size_t GetImageCapacity() const override { return sizeof m_Image; }

  uint16_t GetEntry(int provingGrp) const { return GetWord(m_Image + 2 * provingGrp); }

private:
  // The text the panel derives for a proving group from its output.
  std::string DerivedText(const std::vector<std::string>& tokens, int16_t provingGrp, int16_t optCkt) const;

  uint8_t m_Image[MAX_ENTRIES * 2] = {};
};

// The tokens 1 to 6 of the language of the CPU (index = token ID);
// CZQError 201 when the CPU or the language's tokens are missing.
std::vector<std::string> ZQReadTagTokens(const CZQStruct& s);
// A token filled with a text; CZQError 200 naming the token when it is not
// a single text pattern.
std::string ZQApplyTagToken(const CZQStruct& s, const std::vector<std::string>& tokens, int id,
                            const std::string& text);
