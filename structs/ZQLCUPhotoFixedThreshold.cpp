/*
 * Feeds the photo fixed column to the base table, whose ConvertRow turns it into ticks.
 */
#include "structs/ZQLCUPhotoFixedThreshold.h"

#include "database/recordsets/SetSYSDevThresholds.h"

ZQ_IMPLEMENT_SERIAL(CZQLCUPhotoFixedThreshold, CZQLCUObscurationTable, CZQStruct::SCHEMA)

int16_t CZQLCUPhotoFixedThreshold::GetColumn(const CSetSYSDevThresholds& row) const { return row.m_PhotoFixed; }
