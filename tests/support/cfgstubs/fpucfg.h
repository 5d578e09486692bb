/* Stub declarations of the main panel's LED and frame tables, for the test
   that compiles the C-source files of the job data. The entry types follow
   the structures' table layouts; the bounds are generous. */
#ifndef ZQ_STUB_FPUCFG_H
#define ZQ_STUB_FPUCFG_H

#include "scucfg.h"

#define MAX_FPU_FRAMES 3
#define MAX_FPU_LED_LOOKUP 256
#define FPU_MAX_GRP_LED_LOOKUP_640 128
#define FPU_MAX_BYP_LED_LOOKUP_640 128
#define FPU_MAX_GRP_LED_CKTS_640 9305

typedef struct { BYTE FrameNo; BYTE LedNo; } FPU_LED_LOOKUP;
typedef struct { BYTE Kind; WORD Led1; WORD Led2; WORD Value; } FPU_GRP_LED_LOOKUP_ENTRY_640;
typedef struct { WORD Led1; WORD Led2; } FPU_BYP_LED_LOOKUP_ENTRY_640;

#endif
