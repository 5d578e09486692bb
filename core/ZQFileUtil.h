// Small file helpers shared by the whole program.
#pragma once

#include <string>
#include <string_view>

// 1 when the file does not exist or was deleted; otherwise shows
// CZQErrWinAPI ZQERR_DELETE_FAILED ("Unable to delete %1.\n\n%2") with the path and the
// system's reason, and returns 0.
int ZQDeleteFile(const std::string& path);

// The file `name` in the folder of profile value Folders/BuildFilePath (the
// name alone, in the current folder, while that value is empty).
std::string ZQBuildFilePath(const std::string& name);

// Opens `path` for writing, emptied, only when it is or becomes a regular
// file, without ever waiting: a FIFO, a device or a folder in its place is
// refused (errno EINVAL, or the system's reason). The descriptor, or -1.
int ZQCreateRegularFile(const std::string& path);
// Opens the log `path` for appending, as ZQCreateRegularFile opens a file,
// for as long as the descriptor stays open. The log is emptied only when no
// other program has it open this way; otherwise both add to its end and
// neither loses the other's lines.
int ZQOpenSharedLog(const std::string& path);
// The same for a file the user named: a FIFO, device or socket there is
// refused with ZQNotRegularFileError (CZQError ZQERR_FILE_ACCESS, "It is not a
// regular file."); another failure gives -1 with the system's reason in errno.
int ZQCreateOutputFile(const std::string& path);
// Writes `bytes` into `path` (created or emptied) as the one content of a
// file the user chose. A FIFO, device or socket there is refused with
// ZQNotRegularFileError (CZQError ZQERR_FILE_ACCESS); false when the file
// cannot be created or written otherwise (errno tells why).
bool ZQWriteOutputFile(const std::string& path, std::string_view bytes);
