#include "database/maintenance/ZQMaintUtil.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoWorkspace.h"

namespace {

CZQError FileError(const std::string& path, int err) { return CZQError::File(path, std::strerror(err)); }

}  // namespace

CZQError ZQEngineError(const CDaoException& e) {
  return CZQError::Database(e.GetError(), e.GetSource(), e.GetDescription());
}

// ---- attachments ----

bool CZQSourceAttachment::CanAttach(CDaoDatabase& db) { return db.CanAttach(); }

bool CZQSourceAttachment::IsAttached(CDaoDatabase& db, const std::string& path) {
  const CDaoVariant file =
      db.GetValue("SELECT file FROM pragma_database_list WHERE name = ?1", {CDaoVariant(kZQSourceSchema)});
  return !file.IsNull() && ZQSameFile(file.AsText(), path);
}

CZQSourceAttachment::CZQSourceAttachment(CDaoDatabase& db, const std::string& path) : m_db(db) {
  if (IsAttached(db, path)) return;
  db.Attach(path, kZQSourceSchema, true);
  m_bOwned = true;
}

CZQSourceAttachment::~CZQSourceAttachment() {
  if (!m_bOwned) return;
  try {
    m_db.Detach(kZQSourceSchema);
  } catch (const CDaoException& e) {
    theApp.Trace("CZQSourceAttachment: detach failed: %s\n", e.GetDescription().c_str());
  }
}

// ---- source checks and columns ----

std::string ZQQuote(const std::string& name) { return "[" + name + "]"; }

int ZQCheckJobSource(CDaoDatabase& db, const std::string& schema) {
  int version = -1;
  try {
    const SZQTableColumns table = ZQReadTableColumns(db, schema, "SYSDBVersion");
    if (table.isTable && table.Has("VersionNo")) {
      CDaoVariant v = db.GetValue("SELECT max(VersionNo) FROM " + ZQQuote(schema) + ".[SYSDBVersion]");
      if (!v.IsNull()) version = static_cast<int>(v.AsInt());
    }
  } catch (const CDaoException& e) {
    theApp.Trace("ZQCheckJobSource: %s\n", e.GetDescription().c_str());
    version = -1;
  }
  if (!ZQIsSourceVersion(version)) throw CZQError(ZQERR_INCOMPATIBLE_DB_VERSION, "", "");
  return version;
}

std::vector<std::string> ZQCommonColumns(CDaoDatabase& db, const std::string& targetSchema,
                                         const std::string& sourceSchema, const std::string& table) {
  auto target = db.GetTableMeta(targetSchema, table);
  const SZQTableColumns source = ZQReadTableColumns(db, sourceSchema, table);
  if (!target->exists || !target->isTable || !source.isTable)
    throw CZQError::Database(kDaoErrUnknownTable, "CZQDatabase", "No table '" + table + "'");
  std::vector<std::string> columns;
  for (const auto& column : target->columns)
    if (source.Has(column.name)) columns.push_back(column.name);
  return columns;
}

bool SZQTableColumns::Has(const std::string& name) const {
  for (const std::string& column : columns)
    if (strcasecmp(column.c_str(), name.c_str()) == 0) return true;
  return false;
}

SZQTableColumns ZQReadTableColumns(CDaoDatabase& db, const std::string& schema, const std::string& table) {
  SZQTableColumns result;
  if (strcasecmp(schema.c_str(), "main") == 0) {
    // The connection's own file: what the layer knows of it is current.
    auto meta = db.GetTableMeta("main", table);
    result.isTable = meta->exists && meta->isTable;
    if (result.isTable)
      for (const auto& column : meta->columns) result.columns.push_back(column.name);
    return result;
  }
  const CDaoParams name{CDaoVariant(table)};
  const CDaoVariant type = db.GetValue("SELECT type FROM " + ZQQuote(schema) +
                                           ".sqlite_master WHERE name = ?1 COLLATE NOCASE AND type IN ('table', 'view')",
                                       name);
  result.isTable = !type.IsNull() && type.AsText() == "table";
  if (!result.isTable) return result;
  // One value: the names joined by a character that no name of a job table holds.
  const CDaoVariant names = db.GetValue("SELECT group_concat(name, char(10)) FROM pragma_table_info(?1, ?2)",
                                        {CDaoVariant(table), CDaoVariant(schema)});
  const std::string text = names.IsNull() ? std::string() : names.AsText();
  for (size_t begin = 0; begin < text.size();) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    result.columns.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return result;
}

// ---- files ----

std::string ZQFolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool ZQSameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

CZQWorkDir::CZQWorkDir(const std::string& besideFile) {
  std::string pattern = ZQFolderOf(besideFile) + "/.zqwork-XXXXXX";
  if (!mkdtemp(pattern.data())) throw FileError(ZQFolderOf(besideFile), errno);
  m_path = pattern;
}

CZQWorkDir::~CZQWorkDir() {
  if (m_bKeep || m_path.empty()) return;
  if (DIR* dir = opendir(m_path.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      unlink((m_path + "/" + name).c_str());
    }
    closedir(dir);
  }
  rmdir(m_path.c_str());
}

void ZQSyncFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileError(path, errno);
  const int rc = fsync(fd);
  const int err = errno;
  close(fd);
  if (rc != 0) throw FileError(path, err);
}

void ZQSyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

void ZQCopyNewFile(const std::string& from, const std::string& to) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) throw FileError(from, errno);
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (out < 0) {
    const int err = errno;
    close(in);
    throw FileError(to, err);
  }
  char buffer[1 << 16];
  int err = 0;
  for (;;) {
    const ssize_t n = read(in, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    for (ssize_t done = 0; done < n && !err;) {
      const ssize_t w = write(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno != EINTR) err = errno;
      } else {
        done += w;
      }
    }
    if (err) break;
  }
  if (!err && fsync(out) != 0) err = errno;
  close(in);
  if (close(out) != 0 && !err) err = errno;
  if (err) {
    unlink(to.c_str());
    throw FileError(to, err);
  }
}

void ZQReplaceFile(const std::string& from, const std::string& to) {
  if (rename(from.c_str(), to.c_str()) != 0) throw FileError(to, errno);
  ZQSyncFolder(ZQFolderOf(to));
}

void ZQRenameNew(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    int err = errno;
    if (err == EINVAL || err == ENOSYS || err == ENOTSUP) {
      // The file system cannot refuse a replacement by itself.
      struct stat st;
      if (lstat(to.c_str(), &st) == 0) throw FileError(to, EEXIST);
      if (rename(from.c_str(), to.c_str()) == 0) {
        ZQSyncFolder(ZQFolderOf(to));
        return;
      }
      err = errno;
    }
    throw FileError(to, err);
  }
  ZQSyncFolder(ZQFolderOf(to));
}

void ZQRemoveDatabaseFile(const std::string& path) {
  unlink(path.c_str());
  unlink((path + "-journal").c_str());
}
