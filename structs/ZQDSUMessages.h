// The display text pool of a ZQ-7000 CPU and the tables that name texts in
// it: every text the display shows is stored once, NUL-terminated, and
// named by the byte offset of its first character (offset 0 is the empty
// text). The display group table names each display group's text, the CPU
// display table each CPU's tag, the display strings the banner texts and the
// time format.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQDSUMessages : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQDSUMessages)

public:
  static constexpr CFG_ID DSU_MESSAGES = 55;
  static constexpr int MAX_ENTRIES = 65535;

  CZQDSUMessages() = default;
  CZQDSUMessages(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, uint8_t systemType)
      : CZQCPUStruct(jobId, versionNo, productType, NO_FIRMWARE, systemType) {
    m_nCPUNo = cpuNo;
  }

  std::string GetName() const override { return "gDSUMessages"; }
  CFG_ID GetCfgID() const override { return DSU_MESSAGES; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_Image; }
  int GetMaxEntries() const override;
  int GetEntrySize() const override { return 1; }
  size_t GetImageCapacity() const override { return sizeof m_Image; }

  // The message number of the text, added to the pool when it is new.
  uint16_t AddMessage(const std::string& text);
  // The text of a message number.
  std::string GetMessage(int number) const;

private:
  uint8_t m_Image[MAX_ENTRIES] = {};
};

// A table that names texts of its CPU's pool (not owned; relinked after an
// archive load).
class CZQDSUPoolUser : public CZQCPUStruct {
  ZQ_DECLARE_RUNTIME(CZQDSUPoolUser)

public:
  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  CZQDSUMessages* GetMessages() const { return m_pMessages; }

protected:
  CZQDSUPoolUser() = default;
  CZQDSUPoolUser(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, CZQDSUMessages* messages,
                 int32_t firmwareVersion, uint8_t systemType)
      : CZQCPUStruct(jobId, versionNo, productType, firmwareVersion, systemType), m_pMessages(messages) {
    m_nCPUNo = cpuNo;
  }
  // The pool, CZQError 213 when there is none.
  CZQDSUMessages& Pool() const;

  CZQDSUMessages* m_pMessages = nullptr;
  int32_t m_nMessagesIndex = -1;
};

class CZQDSUGrpInfo : public CZQDSUPoolUser {
  ZQ_DECLARE_SERIAL(CZQDSUGrpInfo)

public:
  static constexpr CFG_ID DSU_GRP_INFO = 54;
  static constexpr int MAX_ENTRIES = 200;

  CZQDSUGrpInfo() = default;
  CZQDSUGrpInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, CZQDSUMessages* messages,
                uint8_t systemType)
      : CZQDSUPoolUser(jobId, versionNo, productType, cpuNo, messages, NO_FIRMWARE, systemType) {}

  std::string GetName() const override { return "gDSUGrpInfo"; }
  CFG_ID GetCfgID() const override { return DSU_GRP_INFO; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override;
  bool HasImage() const override;
  int GetMaxEntries() const override;
  int GetEntrySize() const override { return 2; }
  size_t GetImageCapacity() const override { return sizeof m_Image; }

  // A new display group showing the message; returns its number.
  int AddGroup(uint16_t messageNo);
  // The text of a display group.
  std::string GetGroupMessage(int group) const;

private:
  uint8_t m_Image[MAX_ENTRIES * 2] = {};
};

class CZQDSUCPUDispInfo : public CZQDSUPoolUser {
  ZQ_DECLARE_SERIAL(CZQDSUCPUDispInfo)

public:
  static constexpr CFG_ID DSU_CPU_DISP_INFO = 101;
  static constexpr int MAX_ENTRIES = 64;

  CZQDSUCPUDispInfo() = default;
  CZQDSUCPUDispInfo(int16_t jobId, int16_t versionNo, uint8_t cpuNo, CZQDSUMessages* messages)
      : CZQDSUPoolUser(jobId, versionNo, NO_PRODUCT, cpuNo, messages, NO_FIRMWARE, NO_SYSTEM) {}

  std::string GetName() const override { return "gDSUCPUDispInfo"; }
  CFG_ID GetCfgID() const override { return DSU_CPU_DISP_INFO; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_Image; }
  int GetMaxEntries() const override { return MAX_ENTRIES; }
  int GetEntrySize() const override { return 2; }
  size_t GetImageCapacity() const override { return sizeof m_Image; }

  uint16_t GetEntry(int cpuNo) const { return GetWord(m_Image + 2 * cpuNo); }

private:
  uint8_t m_Image[MAX_ENTRIES * 2] = {};
};

class CZQDSUStrings : public CZQDSUPoolUser {
  ZQ_DECLARE_SERIAL(CZQDSUStrings)

public:
  static constexpr CFG_ID DSU_STRINGS = 56;
  static constexpr int MAX_ENTRIES = 3;

  CZQDSUStrings() = default;
  CZQDSUStrings(int16_t jobId, int16_t versionNo, uint8_t cpuNo, CZQDSUMessages* messages)
      : CZQDSUPoolUser(jobId, versionNo, NO_PRODUCT, cpuNo, messages, NO_FIRMWARE, NO_SYSTEM) {}

  std::string GetName() const override { return "gDSUStrings"; }
  CFG_ID GetCfgID() const override { return DSU_STRINGS; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_Image; }
  int GetMaxEntries() const override { return MAX_ENTRIES; }
  int GetEntrySize() const override { return 2; }
  size_t GetImageCapacity() const override { return sizeof m_Image; }

  uint16_t GetEntry(int index) const { return GetWord(m_Image + 2 * index); }

private:
  uint8_t m_Image[MAX_ENTRIES * 2] = {};
};
