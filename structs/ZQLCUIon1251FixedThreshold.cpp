/*
 * Feeds the 1251 fixed column to the base table, whose ConvertRow scales it to ticks.
 */
#include "structs/ZQLCUIon1251FixedThreshold.h"

#include "database/recordsets/SetSYSDevThresholds.h"

ZQ_IMPLEMENT_SERIAL(CZQLCUIon1251FixedThreshold, CZQLCUObscurationTable, CZQStruct::SCHEMA)

int16_t CZQLCUIon1251FixedThreshold::GetColumn(const CSetSYSDevThresholds& row) const { return row.m_Ion1251Fixed; }
