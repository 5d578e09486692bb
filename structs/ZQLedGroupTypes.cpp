#include "structs/ZQLedGroupTypes.h"

#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetLedDefinitions.h"
#include "database/recordsets/SetSYSLedTypes.h"
#include "structs/ZQStruct.h"

CZQLedGroupTypes::CZQLedGroupTypes(int16_t jobID, int16_t versionNo) {
  // The column is read into a byte: a wider stored value is found by the
  // database, not by the member.
  CSetLedDefinitions wide;
  if (wide.OpenVersion(jobID, versionNo, "LedGrp", "(LedType < 0 or LedType > 255)"))
    for (; !wide.IsEOF(); wide.MoveNext()) m_outOfRange.insert(wide.m_LedGrp);
  CSetSYSLedTypes types;
  if (types.OpenFiltered())
    for (; !types.IsEOF(); types.MoveNext()) m_known.insert(types.m_LedType);
}

void CZQLedGroupTypes::Require(const CZQStruct* table, int16_t ledGrp, uint8_t ledType) const {
  if (!m_outOfRange.count(ledGrp) && m_known.count(ledType)) return;
  throw CZQError(ZQERR_CLASS_DATA, table,
                 ZQFormat("[LedDefinitions] 'LedType' of LedGrp %d is a type [SYSLedTypes] does not hold.", ledGrp));
}
