// The product type of the job a structure is built from or extracted into:
// [Jobs].[ProductType] of the structure's own JobID, so that a build without
// an open job (the "/b" command) or an extraction into another job reads
// the same rules as one of the open job.
#pragma once

#include <cstdint>

class CZQStruct;

// 0xFF when the job has no row.
uint8_t ZQGetStructJobProduct(const CZQStruct& structure);
