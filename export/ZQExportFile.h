// The file an export writes: the bytes go to a new file beside the target,
// which is renamed over the target only when it is complete, so that a failed
// or refused export leaves an existing target as it was.
#pragma once

#include <string>

// Writes `bytes` as the file `path`. A file that cannot be made, written or
// renamed throws CZQError `errorCode` with the path as the location text and
// the system's reason as the info text; no file is left beside the target.
// A target whose folder does not exist is CZQError ZQERR_FILE_ACCESS saying
// so, whatever `errorCode`.
void ZQWriteExportFile(const std::string& path, const std::string& bytes, int errorCode);
