/* Stub declarations of the text display's tables, for the test that
   compiles the C-source files of the job data. The entry types follow the
   structures' table layouts; the bounds are generous. */
#ifndef ZQ_STUB_DSUCFG_H
#define ZQ_STUB_DSUCFG_H

#include "scucfg.h"

#define MAX_IO_CKTS_640_LARGEST 1912

typedef BYTE LANG_TYPE;
typedef WORD DSU_CKT_INFO_ENTRY;
typedef char STR_STR_SYSNORMAL[61];
typedef char STR_STR_OFFHOURS[61];

#endif
