// [LedLookup]: which LED (display CPU, frame, LED number) shows which LED
// group; one LED may show several groups.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetLedLookup : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetLedLookup)
public:
  explicit CSetLedLookup(CZQDatabase* pDatabase = nullptr);

  // Places the LED of the set's CPU on the group (nothing when it is there).
  void AddLed(uint8_t frameNo, uint8_t ledNo, int16_t ledGrp);
  // Adds the row on the given CPU without a test.
  void AddLed(uint8_t cpuNo, uint8_t frameNo, uint8_t ledNo, int16_t ledGrp);
  // A new group of the type for the LED; returns the group.
  int16_t AddLedNewGroup(uint8_t frameNo, uint8_t ledNo, uint8_t ledType, const std::string& tag);
  // Places the LED on the version's group of the default LED type.
  void AddDefaultLed(uint8_t frameNo, uint8_t ledNo);
  // Places the LED on the group of a common-control status and on those of
  // the statuses it links to (CZQError ZQERR_LOOKUP for an unknown status).
  void AddComCtrlStat(uint8_t frameNo, uint8_t ledNo, uint8_t status);
  // Places the LED on the group of a queue status (CZQError ZQERR_LOOKUP for an
  // unknown one); the queue statuses of type 44 come in pairs.
  void AddQueueStat(uint8_t frameNo, uint8_t ledNo, uint8_t statType, uint8_t status);
  // Copies the members of the current row's group to the group of another LED.
  void CopyLedCorrs(uint8_t cpuNo, uint8_t frameNo, uint8_t ledNo);
  // CopySwCorrs with the switch of the current LED as source.
  void CopyLedSwCorrs(uint8_t cpuNoDest, uint8_t frameNoDest, uint8_t swNoDest);
  // Copies the correlations of a switch of the current row's frame to another switch.
  void CopySwCorrs(uint8_t swNoSrc, uint8_t cpuNoDest, uint8_t frameNoDest, uint8_t swNoDest);
  // Deletes the LEDs of the item at the LED and the item's switch.
  void DeleteItem(uint8_t frameNo, uint8_t ledNo);
  // Deletes the current row, and its group when no LED shows it any more.
  void DeleteLed();
  // The LEDs of one frame, sorted by LedNo.
  bool OpenFrame(int16_t jobID, int16_t versionNo, uint8_t cpuNo, uint8_t frameNo);
  // The group of the LED gets the tag.
  void SetLedTag(uint8_t frameNo, uint8_t ledNo, const std::string& tag);

  void Delete() override { CZQRecordset::Delete(); }
  std::string GetDefaultSQL() const override { return "[LedLookup]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  uint8_t m_CPUNo = 0;
  uint8_t m_FrameNo = 0;
  uint8_t m_LedNo = 0;
  int16_t m_LedGrp = 0;

  // The LED type of the group every plain switch LED shares.
  static constexpr uint8_t kDefaultLedType = 28;
};

// The LEDs in group order. Items that share their LED groups put several LEDs
// on one group: those come by frame and LED, so that a version builds the
// same tables however its rows were stored (an imported job database holds
// them in another order).
inline constexpr const char* kLedsInGroupOrder = "LedGrp, FrameNo, LedNo";

// The LEDs with their group definitions and LED types; read-only.
class CSetLedLookupDefs : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetLedLookupDefs)
public:
  explicit CSetLedLookupDefs(CZQDatabase* pDatabase = nullptr);

  // True when a second LED shows the group.
  bool FindGroupLeds(int16_t ledGrp);
  // True when the current row's group has LED type 0 or the states of its type.
  bool IsTypeConsistent() const;

  std::string GetDefaultSQL() const override { return "[LedDefinitions],[LedLookup],[SYSLedTypes]"; }
  std::string GetJoinSQL() const override;
  std::string GetTableName() const override { return "LedLookup"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_LedDefinitionsJobID = 0;
  int16_t m_LedDefinitionsVersionNo = 0;
  int16_t m_LedDefinitionsLedGrp = 0;
  uint8_t m_LedDefinitionsLedType = 0;
  uint8_t m_LedDefinitionsAllActive = 0;
  uint8_t m_LedDefinitionsAlert = 0;
  uint8_t m_LedDefinitionsSomeActive = 0;
  uint8_t m_LedDefinitionsPreAlarm = 0;
  uint8_t m_LedDefinitionsUnbypass = 0;
  uint8_t m_LedDefinitionsManCtrl0 = 0;
  uint8_t m_LedDefinitionsManCtrl1 = 0;
  uint8_t m_LedDefinitionsManCtrl2 = 0;
  uint8_t m_LedDefinitionsTrouble = 0;
  std::string m_Tag;
  uint8_t m_CPUNo = 0;
  uint8_t m_FrameNo = 0;
  uint8_t m_LedNo = 0;
  std::string m_Description;
  uint8_t m_SYSLedTypesAlert = 0;
  uint8_t m_SYSLedTypesAllActive = 0;
  uint8_t m_SYSLedTypesManCtrl0 = 0;
  uint8_t m_SYSLedTypesManCtrl1 = 0;
  uint8_t m_SYSLedTypesManCtrl2 = 0;
  uint8_t m_SYSLedTypesPreAlarm = 0;
  uint8_t m_SYSLedTypesSomeActive = 0;
  uint8_t m_SYSLedTypesTrouble = 0;
  uint8_t m_SYSLedTypesUnbypass = 0;
  int16_t m_LedLookupJobID = 0;
  int16_t m_LedLookupLedGrp = 0;
  int16_t m_LedLookupVersionNo = 0;
  uint8_t m_SYSLedTypesLedType = 0;
};

// The LED tables of the oldest databases ([LedLookup] with Type, Index and
// Tag, and [RALedLookup]), read by the converters.
class CSetLedLookupP1 : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetLedLookupP1)
public:
  explicit CSetLedLookupP1(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[LedLookup]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  uint8_t m_CPUNo = 0;
  uint8_t m_FrameNo = 0;
  uint8_t m_LedNo = 0;
  uint8_t m_Type = 0;
  int16_t m_Index = 0;
  std::string m_Tag;
};

class CSetRALedLookupP1 : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetRALedLookupP1)
public:
  explicit CSetRALedLookupP1(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[RALedLookup]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  uint8_t m_FrameNo = 0;
  uint8_t m_LedNo = 0;
  uint8_t m_Type = 0;
  int16_t m_Index = 0;
  std::string m_Tag;
};
