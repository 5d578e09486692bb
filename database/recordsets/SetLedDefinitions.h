// [LedDefinitions]: the LED groups of a job version, numbered 0, 1, 2 ...
// without gaps. A group has an LED type of [SYSLedTypes] whose nine LED
// states it copies (LedType 0: states set by hand), and a tag.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "database/recordsets/ZQLedStates.h"
#include "database/recordsets/ZQRecordset.h"

class CSetLedDefinitions : public CZQRecordset, public SZQLedStates {
  ZQ_DECLARE_RECORDSET(CSetLedDefinitions)
public:
  explicit CSetLedDefinitions(CZQDatabase* pDatabase = nullptr);

  // Adds a group of the type with the next number of the set's version;
  // returns it. CZQError ZQERR_INVALID_VALUE when the type is not in [SYSLedTypes].
  int16_t AddGroup(uint8_t ledType, const std::string& tag = std::string());
  void AddGroupNo(int16_t ledGrp, uint8_t ledType, const std::string& tag);
  // Copies the type's nine states and the type into the row being added or
  // edited; CZQError ZQERR_INVALID_VALUE (and the row is abandoned) for an unknown type.
  void SetLedType(uint8_t ledType);
  // Gives the group another type (and tag, when one is given).
  void ChangeGroup(int16_t ledGrp, uint8_t ledType, const std::optional<std::string>& tag = std::nullopt);
  // Turns the group's type to 0 when its states or its inputs no longer fit it.
  void CheckLedType(int16_t ledGrp);
  // Opens the set on one group.
  bool OpenGroup(int16_t jobID, int16_t versionNo, int16_t ledGrp);
  void DeleteThisGroup();
  // Deletes the group with its members and LEDs, renumbers the later groups
  // and every row that names them; a bypass group shown by it keeps no LED.
  static void DeleteGroup(int16_t jobID, int16_t versionNo, int16_t ledGrp, CZQDatabase* pDatabase = nullptr);
  void DeleteUnusedGroups();
  // Deletes the groups of the version that no LED shows, highest first.
  static void DeleteUnused(int16_t jobID, int16_t versionNo, CZQDatabase* pDatabase = nullptr);

  void Delete() override { CZQRecordset::Delete(); }
  std::string GetDefaultSQL() const override { return "[LedDefinitions]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_LedGrp = 0;
  std::string m_Tag;
  uint8_t m_LedType = 0;
};

// [LedGrps]: the LED groups of the oldest databases, read by the converters.
class CSetLedGrps : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetLedGrps)
public:
  explicit CSetLedGrps(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[LedGrps]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_LedGroup = 0;
  int16_t m_IptCkt = 0;
};
