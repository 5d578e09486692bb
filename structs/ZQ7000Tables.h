// What the ZQ-7000 CPU tables (manual control, proving) have in common:
// the layout rule, the entry limit from the product limits, the dump of an
// invalid table and the reading of a circuit list ended by 0xFFFF.
#pragma once

#include <cstdint>
#include <vector>

#include "structs/ZQStruct.h"

// The layout rule of the ZQ-7000 tables: refused from firmware V2.5 on for
// system types other than 0 and 1.
bool ZQ7000LayoutServed(const CZQStruct& s);

// The product limit `limitId` of the table, within 0 and `capacity`;
// `capacity` when the product sets none.
int ZQ7000LimitEntries(const CZQStruct& s, int limitId, int capacity);

// Writes the invalid mark of a table; true when it was invalid.
bool ZQ7000DumpInvalid(const CZQStruct& s, CZQDumpFile& dc);

// The circuits of the list at word `start` of `s`'s word image, up to its
// 0xFFFF; CZQError 210 when the list runs to word `max`, 214 when it runs
// past the words received.
std::vector<int16_t> ZQ7000ReadList(const CZQStruct& s, const uint8_t* image, int start, int max);
