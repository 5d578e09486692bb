/*
 * Each call opens the job's record anew, passing NO_JOB in the version's place.
 */
#include "structs/ZQJobProduct.h"

#include "database/recordsets/SetJob.h"
#include "structs/ZQStruct.h"

uint8_t ZQGetStructJobProduct(const CZQStruct& structure) {
  CSetJob job;
  if (!job.OpenVersion(structure.GetJobID(), CZQStruct::NO_JOB)) return 0xFF;
  return job.GetProduct();
}
