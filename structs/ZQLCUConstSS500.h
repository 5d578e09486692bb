// The pulse-width constants of the SS500 detectors (26 words in timer
// ticks) from the reference parameters of the version's device parameter
// type. The table is linked to the tables that go with it in the same
// structure set: the six obscuration tables (firmware up to V2.0) or the CP
// alarm-increment table (above V2.0); reading a table back identifies the
// device parameter type from all of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "structs/ZQStruct.h"

class CSetSYSDevParams;
class CZQLCUAlarmIncrement;
class CZQLCUObscurationTable;
class CZQLCUIon1251FixedThreshold;
class CZQLCUIon1251DriftIncrement;
class CZQLCUIon1551FixedThreshold;
class CZQLCUIon1551DriftIncrement;
class CZQLCUPhotoFixedThreshold;
class CZQLCUPhotoDriftIncrement;

#pragma pack(push, 1)
struct LCU_CONST_SS500 {
  uint8_t m_PW[26][2];
};
#pragma pack(pop)
static_assert(sizeof(LCU_CONST_SS500) == 52);

class CZQLCUConstSS500 : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQLCUConstSS500)

public:
  static constexpr CFG_ID LCU_DEVPARAM = 75;
  static constexpr int LCU_CONST_WORDS = 26;
  static constexpr int OBSCURATION_TABLES = 6;

  CZQLCUConstSS500() = default;
  // Above V2.0: linked to the CP alarm-increment table.
  CZQLCUConstSS500(int16_t jobId, int16_t versionNo, uint8_t cpuNo, int32_t firmwareVersion, uint8_t systemType,
                   CZQLCUAlarmIncrement* alarmIncrement);
  // Up to V2.0: linked to the six obscuration tables.
  CZQLCUConstSS500(int16_t jobId, int16_t versionNo, uint8_t cpuNo, int32_t firmwareVersion, uint8_t systemType,
                   CZQLCUIon1251FixedThreshold* ion1251Fixed, CZQLCUIon1251DriftIncrement* ion1251Drift,
                   CZQLCUIon1551FixedThreshold* ion1551Fixed, CZQLCUIon1551DriftIncrement* ion1551Drift,
                   CZQLCUPhotoFixedThreshold* photoFixed, CZQLCUPhotoDriftIncrement* photoDrift);

  std::string GetName() const override { return "gLCUConstSS500"; }
  CFG_ID GetCfgID() const override { return LCU_DEVPARAM; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  uint8_t* GetImage() override { return &m_Entry.m_PW[0][0]; }
  int GetMaxEntries() const override { return 1; }
  int GetEntrySize() const override { return sizeof(LCU_CONST_SS500); }
  size_t GetImageCapacity() const override { return sizeof m_Entry; }

  // A reference pulse width in timer ticks of the table's firmware.
  uint16_t ToTicks(uint16_t value) const;
  // Word `n` of the constants in the PC's order.
  uint16_t GetValue(int n) const { return GetWord(m_Entry.m_PW[n]); }
  // Whether this table and its linked tables hold what that reference row gives.
  bool MatchesDevParams(const CSetSYSDevParams& row) const;

  CZQLCUAlarmIncrement* GetAlarmIncrement() const { return m_pAlarmIncrement; }
  CZQLCUObscurationTable* GetObscurationTable(int n) const { return m_pTables[n]; }
  // The table exists on system type 0, and on system type 1 on a CPU other
  // than 0. A record of another shape read from an archive is refused.
  bool FitsSystem() const { return m_nSystemType == 0 || (m_nSystemType == 1 && m_nCPUNo != 0); }

private:
  static void ReadRow(const CSetSYSDevParams& row, int16_t (&values)[LCU_CONST_WORDS]);
  void CheckSystem() const;
  // Whether it is linked to what reading it back compares: its alarm
  // increment table, or else all six obscuration tables.
  bool HasLinkedTables() const;
  // The alarm-increment table that holds the increments of a device
  // parameter type: of the CP increment tables of its set on the CPU of the
  // linked one (both listing variants where the set has them), the one of
  // that type; the linked table when the set has none of it.
  const CZQLCUAlarmIncrement& IncrementsOf(uint8_t devParamType) const;

  LCU_CONST_SS500 m_Entry = {};
  CZQLCUObscurationTable* m_pTables[OBSCURATION_TABLES] = {};
  CZQLCUAlarmIncrement* m_pAlarmIncrement = nullptr;
  // The links as list positions while the job's structure list is stored or loaded.
  int32_t m_nLinkIndex[OBSCURATION_TABLES + 1] = {-1, -1, -1, -1, -1, -1, -1};
  // The CP increment tables of the set on the linked table's CPU, found when
  // the set is loaded (not stored).
  std::vector<const CZQLCUAlarmIncrement*> m_increments;
};
