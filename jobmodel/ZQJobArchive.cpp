#include "jobmodel/ZQJobArchive.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQGUID.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "database/archive/ZQArchFileJob.h"
#include "jobmodel/ZQJobData.h"
#include "database/recordsets/ZQJobInfo.h"
#include "platform/archive/ZQObjArchive.h"
#include "platform/fileio/ZQFileReplacer.h"
#include "structs/ZQStructRegistry.h"

namespace {

// Removes a file when it goes out of scope.
class CRemoveFile {
public:
  explicit CRemoveFile(std::string path = std::string()) : m_path(std::move(path)) {}
  ~CRemoveFile() {
    if (!m_path.empty()) std::remove(m_path.c_str());
  }
  CRemoveFile(const CRemoveFile&) = delete;
  CRemoveFile& operator=(const CRemoveFile&) = delete;
  void Set(const std::string& path) { m_path = path; }

private:
  std::string m_path;
};

// Rolls the transaction back unless it was committed.
class CTransaction {
public:
  CTransaction() { theApp.BeginTrans(); }
  ~CTransaction() {
    if (!m_bDone) {
      try {
        theApp.Rollback();
      } catch (...) {
      }
    }
  }
  CTransaction(const CTransaction&) = delete;
  CTransaction& operator=(const CTransaction&) = delete;
  void Commit() {
    theApp.CommitTrans();
    m_bDone = true;
  }

private:
  bool m_bDone = false;
};

// Leaves out what the new version cannot hold without the tables the
// archive does not carry; one line for the user per kind of row.
std::vector<std::string> DropRowsNamingMissingRows(CZQDatabase& db, int16_t jobID, int16_t versionNo) {
  std::vector<std::string> warnings;
  // A switch input names its display switch in [SwInputs]; one without a
  // switch there cannot be shown, built or sent.
  std::vector<std::pair<int16_t, std::string>> switches;
  {
    CSetInputCircuits inputs(&db);
    if (inputs.OpenVersion(jobID, versionNo, "CktNo DESC",
                           ZQFormat("DevType = %d AND CktNo NOT IN (SELECT IptCkt FROM SwInputs WHERE JobID = %d "
                                    "AND VersionNo = %d)",
                                    CSetInputCircuits::kSwitchInputType, jobID, versionNo)))
      for (; !inputs.IsEOF(); inputs.MoveNext()) switches.emplace_back(inputs.m_CktNo, inputs.m_Tag);
  }
  // From the highest number down: the lower ones keep their numbers.
  for (const auto& [cktNo, tag] : switches)
    CSetInputCircuits::DeleteCircuit(jobID, versionNo, cktNo, &db);
  for (auto it = switches.rbegin(); it != switches.rend(); ++it)
    warnings.push_back(ZQFormat("Input circuit %d \"%s\" was left out: it is a switch input, and the archive "
                                "does not carry its display switch.",
                                it->first, it->second.c_str()));
  for (const SZQDroppedReferences& d : CZQReferenceMap::Get().DropDanglingReferences(db, jobID, versionNo)) {
    const SZQReference& r = *d.reference;
    if (r.onDelete == SZQReference::kSentinel)
      warnings.push_back(ZQFormat("%lld [%s] row(s): [%s] set to %d, as the archive does not carry the [%s] rows "
                                  "it named.",
                                  d.rows, r.table.c_str(), r.column.c_str(), r.sentinels.front(),
                                  r.refTable.c_str()));
    else
      warnings.push_back(ZQFormat("%lld [%s] row(s) were left out: their [%s] names [%s] rows the archive does "
                                  "not carry.",
                                  d.rows, r.table.c_str(), r.column.c_str(), r.refTable.c_str()));
  }
  // The circuits are numbered without gaps, as every table built from them
  // counts them: those after a left-out circuit move down, and every row
  // naming them follows.
  for (const char* table : {"InputCircuits", "OutputCircuits"})
    if (CZQReferenceMap::Get().CloseGaps(db, {table, "CktNo", jobID, versionNo, {}, 0}) > 0)
      warnings.push_back(ZQFormat("The [%s] rows after those left out were numbered down to close the gaps.", table));
  for (const std::string& w : warnings) theApp.Trace("ZQImportJobArchiveFile: %s\n", w.c_str());
  return warnings;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CZQError(13, path, "");
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

bool ZQExportJobArchiveFile(CZQJobData& data, int16_t jobID, int16_t versionNo, const std::string& path) {
  // A file already at the path stays as it was until the archive is whole;
  // what a failure or a stop leaves of the archive goes with `file`.
  CZQFileReplacer file(path);
  CRemoveFile temp;
  CZQArchFileJob archive;
  archive.Create(file.GetPath());
  const std::string entry = CZQArchBase::MakeTempFile();
  temp.Set(entry);
  archive.SetJob(jobID, versionNo);
  if (!data.ExportJobArchive(jobID, versionNo, entry)) return false;
  archive.AddFile(entry);
  archive.Close();
  file.Commit();
  return true;
}

ZQJobArchiveResult ZQImportJobArchiveFile(CZQJobData& data, const std::string& path,
                                          const ZQJobArchiveImport& options) {
  ZQJobArchiveResult result;
  CTransaction trans;
  CZQArchFileJob archive;
  if (archive.Open(path) == 0) return result;
  archive.GetEntry(0);
  const uint64_t bound = CZQJobData::GetArchiveBounds(archive.GetJobIndex().GetProduct()).bytes;
  const std::string entry = archive.ExtractEntry(0, bound);
  if (entry.empty())
    throw CZQError::File(archive.GetFileName(),
                         ZQFormat("Its data expand to more than %llu bytes, more than a job can hold.",
                                  static_cast<unsigned long long>(bound)));
  CRemoveFile temp(entry);
  archive.GetEntry(0);
  const CZQArchIdxJob& index = archive.GetJobIndex();
  const int product = index.GetProduct();
  const int brand = index.GetBrand();
  // A product this program knows no job of is no job, whatever the caller serves.
  if (product < 0 || product > 6 || (options.isProductEnabled && !options.isProductEnabled(product, brand)))
    throw CZQJobData::ProductNotSupported(product, brand);

  const std::vector<uint8_t> bytes = ReadWholeFile(entry);
  CZQObjArchive ar(bytes, CZQJobData::GetArchiveClasses(product));
  // The version's description leads the stream; it is not used here.
  int32_t length = -1;
  try {
    ar >> length;
    if (length < 0 || length > 1023 || static_cast<size_t>(length) > ar.GetRemaining())
      throw CZQArchiveException(CZQArchiveException::badData, "description");
    std::vector<char> skip(static_cast<size_t>(length));
    ar.Read(skip.data(), skip.size());
  } catch (const CZQArchiveException&) {
    throw CZQError(343, "", "");
  }

  const CZQGUID jobGUID = index.GetJobGUID();
  CZQGUID versionGUID = index.GetVersionGUID();
  CZQJobInfo_Simple target;
  CZQDatabase* db = theApp.GetDatabase();
  if (!jobGUID.IsNull() && target.SelectByGUIDs(jobGUID, CZQGUID::Null()) && target.m_setJob.GetProduct() == product) {
    const int16_t jobID = target.m_setJob.GetJobID();
    CZQJobInfo_Simple existing;
    if (!versionGUID.IsNull() && existing.SelectByGUIDs(jobGUID, versionGUID)) {
      const bool yes = !options.askDuplicate ||
                       options.askDuplicate(target.m_setJob.GetDescription(), existing.m_setVersion.m_JobID,
                                            existing.m_setVersion.m_VersionNo);
      if (!yes) throw CZQError(3, "", "");
      versionGUID = CZQGUID::Null();
    }
    result.jobID = jobID;
    result.versionNo = db->CreateJobVersion(jobID, 0, versionGUID, options.comments, options.changedBy);
  } else {
    result.jobID = db->CreateJob(index.GetDescription(), 0, options.comments, options.changedBy, jobGUID,
                                 versionGUID, product, brand);
    result.versionNo = 1;
  }

  data.ImportStructs(ar, result.jobID, result.versionNo);

  {
    CSetOptions opts;
    if (opts.OpenVersion(result.jobID, result.versionNo)) {
      opts.Edit();
      opts.m_Model = index.GetModel();
      opts.Update();
    }
  }
  result.warnings = DropRowsNamingMissingRows(*db, result.jobID, result.versionNo);
  CZQJobData::UpgradeImportedSystemType(result.jobID, result.versionNo);
  // A version that some command could not use is not written.
  data.CheckWrittenVersion(result.jobID, result.versionNo);
  trans.Commit();
  result.imported = true;
  return result;
}
