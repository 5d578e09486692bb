/*
 * Feeds the photo incremental column to the base table, whose ConvertRow leaves it unscaled.
 */
#include "structs/ZQLCUPhotoDriftIncrement.h"

#include "database/recordsets/SetSYSDevThresholds.h"

ZQ_IMPLEMENT_SERIAL(CZQLCUPhotoDriftIncrement, CZQLCUObscurationTable, CZQStruct::SCHEMA)

int16_t CZQLCUPhotoDriftIncrement::GetColumn(const CSetSYSDevThresholds& row) const { return row.m_PhotoIncremental; }
