// Ids of the string-table entries (ZQStrings.inc) the code shows or builds
// messages from. The messages of the error codes are ZQ_IDS_ERROR_BASE + code
// (see ZQErrorCodes.h).
#pragma once

enum ZQStringId : int {
  ZQ_IDS_LOCATION_LOOP_CPU = 129,                // "%s for Loop Number %d on CPU %d"
  ZQ_IDS_LOCATION_CPU = 130,                     // "%s for CPU %d"
  ZQ_IDS_OPERATION_CANCELLED = 151,              // "Operation cancelled ..."
  ZQ_IDS_REBUILD_REFDB = 171,                    // the reference database differs: rebuild it?
  ZQ_IDS_ASSERT_TRAP = 187,                      // "Diagnostic error trap! ..."
  ZQ_IDS_IMPORTING_JOB = 195,                    // "Importing Job %i, Version %i ..."
  ZQ_IDS_NO_JOBS = 196,                          // "Selected database has no jobs."
  ZQ_IDS_DB_INCOMPATIBLE = 204,                  // "The database is incompatible with this version of Config. ..."
  ZQ_IDS_TRACE_OPEN_FAILED = 227,                // "Unable to open trace file \"ZQConfig.Log\"."
  ZQ_IDS_IMPORT_JOB_FAILED = 259,                // "Error importing job %i, version %i. ..."
  ZQ_IDS_NO_DATA_AT_OFFSET = 426,                // "No data at that offset."
  ZQ_IDS_SYSTEM_NORMAL = 512,                    // " - System Normal - "
  ZQ_IDS_ERROR_BASE = 1000,                      // "Unknown error: %1 "; 1000 + code: the error messages
  ZQ_IDS_TOO_MANY_DAVO = 1363,                   // "Warning!!! Too many DAVO devices defined. ..."
  ZQ_IDS_CKTADDERS_INDEX = 2000,                 // "[CktAdders]: Index for gIOUDevInfo should not exceed ..."
  ZQ_IDS_NO_CIRCUIT_FOR_PHYSICAL = 2001,         // "No input or output circuit defined for physical circuit ..."
  ZQ_IDS_CPU0_NOT_MASTER = 2020,                 // "[CPUConfig]: CPUNo 0 must be a Master CPU!"
  ZQ_IDS_CPU_CANNOT_BE_MASTER = 2021,            // "[CPUConfig]: CPUNo %d cannot be a Master CPU."
  ZQ_IDS_LARGE_SYSTEM_LOOP_IO_CONVERTED = 2026,  // "WARNING: Large System does not support IO circuits ..."
  ZQ_IDS_FILE_NOT_ACCESSIBLE = 2030,             // "File does not exist or access is denied"
  ZQ_IDS_BAD_FIRMWARE_FILE = 2031,               // "Invalid firmware file format. ..."
  ZQ_IDS_AUTO_GA_DISABLED = 2041,                // "Original job had Auto GA Timer = %i ..."
  ZQ_IDS_AUTO_SIG_SIL_DISABLED = 2042,           // "Original job has Auto Sig Sil = %i ..."
  ZQ_IDS_APP_TITLE = 3170,                       // the application title
};
