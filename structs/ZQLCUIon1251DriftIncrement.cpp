/*
 * Feeds the 1251 incremental column to the base table, whose ConvertRow stores it without scaling.
 */
#include "structs/ZQLCUIon1251DriftIncrement.h"

#include "database/recordsets/SetSYSDevThresholds.h"

ZQ_IMPLEMENT_SERIAL(CZQLCUIon1251DriftIncrement, CZQLCUObscurationTable, CZQStruct::SCHEMA)

int16_t CZQLCUIon1251DriftIncrement::GetColumn(const CSetSYSDevThresholds& row) const { return row.m_Ion1251Incremental; }
