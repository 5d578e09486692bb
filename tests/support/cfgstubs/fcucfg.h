/* Stub declarations of the correlation unit's configuration header, for the
   test that compiles the C-source files of the job data. The entry types
   follow the structures' table layouts; the bounds are generous. */
#ifndef ZQ_STUB_FCUCFG_H
#define ZQ_STUB_FCUCFG_H

#include "scucfg.h"

#define MAX_FCU_CORRS_640 64
#define MAX_ZN_CORRS 64
#define MAX_REM_SW 64

/* A block of the correlation list: input, status, the two hazard and the
   output-zone cells, 4 bytes each. */
typedef struct {
  LWORD Ipt[2048];
  LWORD Stat[256];
  LWORD Hazard3[16];
  LWORD Hazard4[16];
  LWORD Zone[512];
} FCU_CORR_ENTRY_640;
/* A block of the zone correlation list: input and status cells. */
typedef struct {
  LWORD Ipt[2048];
  LWORD Stat[256];
} FCU_ZONE_CORR_ENTRY;
typedef struct { CKT_NO CktNo; WORD Value; } FCU_REMSW_ENTRY;

#endif
