/*
 * Feeds the 1551 fixed column to the base table, which converts each value before storing it.
 */
#include "structs/ZQLCUIon1551FixedThreshold.h"

#include "database/recordsets/SetSYSDevThresholds.h"

ZQ_IMPLEMENT_SERIAL(CZQLCUIon1551FixedThreshold, CZQLCUObscurationTable, CZQStruct::SCHEMA)

int16_t CZQLCUIon1551FixedThreshold::GetColumn(const CSetSYSDevThresholds& row) const { return row.m_Ion1551Fixed; }
