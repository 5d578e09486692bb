/* Stub declarations of the remote annunciators' LED and frame tables, for
   the test that compiles the C-source files of the job data. The entry types
   follow the structures' table layouts; the bounds are generous. */
#ifndef ZQ_STUB_RAUCFG_H
#define ZQ_STUB_RAUCFG_H

#include "scucfg.h"

#define MAX_RAU_FRAMES 5
#define RAU_MAX_GRP_LED_LOOKUP_640 640
#define RAU_MAX_GRP_LED_CKTS_640 9305

typedef struct { BYTE Kind; WORD Led1; WORD Led2; WORD Value; } RAU_GRP_LED_LOOKUP_ENTRY_640;

#endif
