// Small structure classes for the framework's tests: a table of no CPU,
// and a loop table, both with an entry size chosen by the test.
#pragma once

#include <cstring>
#include <string>

#include "core/ZQDumpFile.h"
#include "structs/ZQStruct.h"
#include "structs/ZQStructRegistry.h"

// The entry size and the number of entries to build are public fields, so a test sets them first
// and then calls BuildData or asks for the limits.
class CZQTestTable : public CZQStruct {
  ZQ_DECLARE_SERIAL(CZQTestTable)
public:
  CZQTestTable() = default;
  CZQTestTable(int16_t job, int16_t version, uint16_t product, int32_t firmware, uint8_t system)
      : CZQStruct(job, version, product, firmware, system) {}

  std::string GetName() const override { return "gTestTable"; }
  CFG_ID GetCfgID() const override { return 0x21; }
  // Entry i holds the word i + 5, so three entries hold 5, 6 and 7. Words are placed two bytes
  // apart whatever m_nEntrySize is. m_nBuildEntries must not exceed 32, because the words are
  // written before EndBuild gets the count.
  void BuildData() override {
    BeginBuild();
    std::memset(m_image, 0, sizeof m_image);
    for (int i = 0; i < m_nBuildEntries; ++i) PutWord(m_image + 2 * i, static_cast<uint16_t>(i + 5));
    EndBuild(m_nBuildEntries);
  }
  void ExtractData() override { BeginExtract(); }
  void Dump(CZQDumpFile& dc) const override {
    if (DumpInvalid(dc)) return;
    uint16_t v;  // as it stands in the image
    // Copying the bytes needs no alignment and applies no byte swap.
    std::memcpy(&v, m_image, sizeof v);
    dc << "CFGDFLT WORD gTestTable = " << static_cast<int>(v) << ";\n";
  }
  uint8_t* GetImage() override { return m_image; }
  // A remainder is dropped: entry size 2 gives 32 entries, size 3 gives 21. The size must not be
  // 0.
  int GetMaxEntries() const override { return static_cast<int>(sizeof m_image) / m_nEntrySize; }
  int GetEntrySize() const override { return m_nEntrySize; }
  size_t GetImageCapacity() const override { return sizeof m_image; }

  // An accessor of a panel-side table.
  uint8_t GetByte(int n) const {
    CheckValid();
    CheckIndex(n, m_nEntries);
    return m_image[n];
  }
  void SendOnlyTrace() const { SkipSend(); }

  // Writes all 64 bytes whatever the entry count, each with its own offset, so a byte's value
  // tells where it came from.
  void Fill(int entries) {
    for (size_t i = 0; i < sizeof m_image; ++i) m_image[i] = static_cast<uint8_t>(i);
    EndBuild(entries);
  }

  int m_nEntrySize = 2;
  int m_nBuildEntries = 1;
  uint8_t m_image[64] = {};
};

class CZQTestLoopTable : public CZQLoopStruct {
  ZQ_DECLARE_SERIAL(CZQTestLoopTable)
public:
  CZQTestLoopTable() = default;
  CZQTestLoopTable(int16_t job, int16_t version, uint8_t cpu, uint8_t loopIndex, uint8_t loopNo)
      : CZQLoopStruct(job, version, 5, 0x01080000, 3) {
    // These fields are inherited, so they cannot stand in the initializer list.
    m_nCPUNo = cpu;
    m_nLoopIndex = loopIndex;
    m_nLoopNo = loopNo;
  }

  std::string GetName() const override { return "gTestLoop"; }
  // Each loop index has its own ID: index 0 gives 144, index 3 gives 147.
  CFG_ID GetCfgID() const override { return static_cast<CFG_ID>(144 + m_nLoopIndex); }
  void BuildData() override {}
  void ExtractData() override { BeginExtract(); }
  void Dump(CZQDumpFile& dc) const override { DumpInvalid(dc); }
  uint8_t* GetImage() override { return m_image; }
  int GetMaxEntries() const override { return 4; }
  int GetEntrySize() const override { return 2; }
  size_t GetImageCapacity() const override { return sizeof m_image; }

  // Stands in for the empty BuildData. The image has room for four words; words not given keep
  // their earlier content, and the entry count is passed apart from the values.
  void Set(int entries, std::initializer_list<uint16_t> values) {
    int i = 0;
    for (uint16_t v : values) PutWord(m_image + 2 * i++, v);
    EndBuild(entries);
  }
  int GetLoopIndexField() const { return m_nLoopIndex; }

  uint8_t m_image[8] = {};
};

// The structure classes plus the test classes.
// A table whose image depends on the firmware version: a short layout below
// V2.0, a long one from it on.
class CZQTestFirmwareTable : public CZQStruct {
  ZQ_DECLARE_SERIAL(CZQTestFirmwareTable)
public:
  CZQTestFirmwareTable() = default;
  CZQTestFirmwareTable(int32_t firmware) : CZQStruct(1, 1, 5, firmware, 0) {}

  std::string GetName() const override { return "gTestFirmwareTable"; }
  CFG_ID GetCfgID() const override { return 0x22; }
  void BuildData() override {}
  void ExtractData() override { BeginExtract(); }
  void Dump(CZQDumpFile& dc) const override { DumpInvalid(dc); }
  // The firmware version is looked up on each call, so a pointer obtained before a version change
  // may name the other layout's array. Nothing is copied between the two.
  uint8_t* GetImage() override { return IsLong() ? m_long : m_short; }
  // Two entries in the short layout, 32 in the long one.
  int GetMaxEntries() const override { return static_cast<int>(GetImageCapacity()) / 2; }
  int GetEntrySize() const override { return 2; }
  size_t GetImageCapacity() const override { return IsLong() ? sizeof m_long : sizeof m_short; }
  // Bytes count up from 1, so two entries read 1, 2, 3, 4. The count must not exceed
  // GetMaxEntries, as the loop writes before EndBuild gets it.
  void Fill(int entries) {
    for (int i = 0; i < 2 * entries; ++i) GetImage()[i] = static_cast<uint8_t>(i + 1);
    EndBuild(entries);
  }

  uint8_t m_short[4] = {};
  uint8_t m_long[64] = {};

private:
  // Version -1 selects the short layout, as does 0x01FFFFFF; 0x02000000 is the first long one.
  bool IsLong() const { return GetFirmwareVersion() != -1 && GetFirmwareVersion() >= 0x02000000; }
};

// Lets an archive mix test tables and registered structures: names that match no test class go on
// to the registry.
class CZQTestClasses : public IZQClassResolver {
public:
  const CZQRuntimeClass* FindClass(std::string_view name) const override {
    if (name == "CZQTestTable") return &CZQTestTable::classCZQTestTable;
    if (name == "CZQTestLoopTable") return &CZQTestLoopTable::classCZQTestLoopTable;
    if (name == "CZQTestFirmwareTable") return &CZQTestFirmwareTable::classCZQTestFirmwareTable;
    return m_structs.FindClass(name);
  }

private:
  CZQStructRegistry m_structs;
};
