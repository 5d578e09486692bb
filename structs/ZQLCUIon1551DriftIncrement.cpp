/*
 * Feeds the 1551 incremental column to the base table, which keeps its 16 bits unchanged.
 */
#include "structs/ZQLCUIon1551DriftIncrement.h"

#include "database/recordsets/SetSYSDevThresholds.h"

ZQ_IMPLEMENT_SERIAL(CZQLCUIon1551DriftIncrement, CZQLCUObscurationTable, CZQStruct::SCHEMA)

int16_t CZQLCUIon1551DriftIncrement::GetColumn(const CSetSYSDevThresholds& row) const { return row.m_Ion1551Incremental; }
