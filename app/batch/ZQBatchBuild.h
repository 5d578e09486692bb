// The command-line build "/b JOB,VERSION": start-up without any window
// (profile, trace, preference tests, job database, brand and products),
// then the validation of the job version and its C-source file in the
// build folder. Messages go to standard error.
#pragma once

struct ZQCommandLine;

enum ZQBatchExit : int {
  ZQ_BATCH_OK = 0,      // the C-source file is written (warnings alone allowed)
  ZQ_BATCH_SETUP = 1,   // a preference is missing, or the job database cannot be used
  ZQ_BATCH_FAILED = 2,  // no such version, a data error, a refused build, an unwritten file or a failed
                        // assertion (an internal error)
};

// Runs the whole "/b" path and returns the process exit status.
int ZQRunBatchBuild(const ZQCommandLine& commandLine);
