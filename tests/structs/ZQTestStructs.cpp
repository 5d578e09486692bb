/*
 * Defines the serial support that the header's test tables declare, all under CZQStruct::SCHEMA.
 */
#include "tests/structs/ZQTestStructs.h"

ZQ_IMPLEMENT_SERIAL(CZQTestTable, CZQStruct, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQTestLoopTable, CZQLoopStruct, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQTestFirmwareTable, CZQStruct, CZQStruct::SCHEMA)
