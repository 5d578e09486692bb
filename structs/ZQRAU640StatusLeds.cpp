/*
 * Works out which common-control status each status LED contributes to the group LED lookup, and
 * refuses LEDs whose meaning a read could not restore. StatusOf checks one LED row against the
 * database and records its status under the LED's frame and number. RequireLinkedStatusesShown
 * then checks those records, so it belongs after the last StatusOf call.
 */
#include "structs/ZQRAU640StatusLeds.h"

#include "core/ZQStrings.h"
#include "database/recordsets/SetLedDefinitions.h"
#include "database/recordsets/SetLedStats.h"
#include "database/recordsets/SetSYSStatusTypes.h"

CZQRAU640StatusLeds::CZQRAU640StatusLeds(const CZQErrorSource* table, int16_t jobID, int16_t versionNo, uint8_t cpuNo)
    : m_pTable(table), m_nJobID(jobID), m_nVersionNo(versionNo), m_nCPUNo(cpuNo) {}

CZQError CZQRAU640StatusLeds::CannotCarry(const SZQDisplayLed& led, const std::string& why) const {
  return ZQLedTablesCannotCarry(m_pTable, m_nJobID, m_nVersionNo, m_nCPUNo, led, why);
}

uint8_t CZQRAU640StatusLeds::StatusOf(const SZQDisplayLed& led) {
  CSetLedComCtrlStat statuses;
  if (!statuses.OpenGroup(m_nJobID, m_nVersionNo, led.ledGrp))
    throw CannotCarry(led, "is a status LED whose group shows no common-control status");
  const uint8_t status = statuses.m_Status;
  statuses.MoveNext();
  if (!statuses.IsEOF())
    throw CannotCarry(led, "is a status LED whose group shows more than one common-control status");

  CSetSYSStatusTypes type;
  if (!type.OpenStatus(status))
    throw CannotCarry(led, ZQFormat("is a status LED of status %d, which is no common-control status", status));
  if (type.m_LedType != led.ledType)
    throw CannotCarry(led, ZQFormat("is a status LED of status %d, which shows as LED type %d", status,
                                    static_cast<int>(type.m_LedType)));

  // Another group with this status is a conflict only if its LED type matches too. With status 4
  // on group 12 of type 3, a group 15 showing status 4 passes as type 5 but is refused as type 3.
  CSetLedComCtrlStat others;
  CSetLedDefinitions groups;
  groups.OpenVersion(m_nJobID, m_nVersionNo, "LedGrp");
  for (bool any = others.OpenStatus(m_nJobID, m_nVersionNo, status); any && !others.IsEOF(); others.MoveNext()) {
    if (others.m_LedGrp == led.ledGrp) continue;
    if (groups.FindFirstInt("LedGrp", others.m_LedGrp) && groups.m_LedType == led.ledType)
      throw CannotCarry(led, ZQFormat("is a status LED of status %d, which LED Group %d shows as well", status,
                                      static_cast<int>(others.m_LedGrp)));
  }

  // An LED may come in several rows, one per group. try_emplace keeps the first row for messages,
  // while the statuses of all rows gather in one set.
  SShown& shown = m_Shown.try_emplace({led.frameNo, led.ledNo}, SShown{led, {}}).first->second;
  shown.statuses.insert(status);
  return status;
}

void CZQRAU640StatusLeds::RequireLinkedStatusesShown() const {
  for (const auto& [at, shown] : m_Shown) {
    for (const uint8_t status : shown.statuses) {
      // A status type with a null link asks for nothing more. If status 5 links 6, the same LED
      // must also have been taken with status 6, whose own link is then checked in its turn.
      CSetSYSStatusTypes type;
      if (!type.OpenStatus(status) || type.IsFieldNull(&type.m_LinkedStatus)) continue;
      if (!shown.statuses.count(type.m_LinkedStatus))
        throw CannotCarry(shown.led, ZQFormat("shows status %d but not the status %d it links", status,
                                              static_cast<int>(type.m_LinkedStatus)));
    }
  }
}
