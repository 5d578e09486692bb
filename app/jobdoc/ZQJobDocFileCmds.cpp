// The file commands of the job document: Build Job, Export Job, Extract All
// Db, Import Job (job archive or job database), Print, the folder commands
// and the device-tag lists.
#include "app/jobdoc/ZQJobDoc.h"

#include <algorithm>
#include <filesystem>

#include "app/jobdoc/ZQArchiveLosses.h"
#include "app/jobdoc/ZQDevTags.h"
#include "app/jobdoc/ZQRunReported.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQFileUtil.h"
#include "core/ZQGUID.h"
#include "core/ZQJobKeys.h"
#include "core/ZQStrings.h"
#include "database/archive/ZQArchFileJob.h"
#include "database/recordsets/SetIOCorrs.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetJobVersion.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQJobInfo.h"
#include "database/maintenance/ZQSourceBrand.h"
#include "export/ZQExportJob.h"
#include "jobmodel/ZQJobArchive.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQJobDbFile.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/fileio/ZQFileReplacer.h"
#include "platform/fileio/ZQWorkDir.h"
#include "platform/ui/ZQCmdIds.h"
#include "resources/ZQStringIds.h"

namespace fs = std::filesystem;

namespace {

std::string LowerExtension(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

// Question 811 for a version that is already in the database, naming the
// job by its description (the version's comments may run over lines).
bool AskDuplicate(const std::string& description, int16_t job, int16_t version) {
  return theApp.MessageBox(ZQFormat(ZQLoadString(811).c_str(), description.c_str(), job, version),
                           ZQ_MB_YESNO | ZQ_MB_ICONQUESTION, 811) == ZQ_IDYES;
}

}  // namespace

std::string ZQSafeFileName(const std::string& name) {
  std::string out;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) out += '_';
    else out += c;
  }
  if (out == "." || out == "..") out = "_";
  return out;
}

std::string ZQJobDocExportFilter() {
  return ZQLoadString(269) + "|" + ZQLoadString(131) + "|" + ZQLoadString(829) + "|" + ZQLoadString(830) + "|" +
         ZQLoadString(839) + "||";
}

// ------------------------------------------------------------------ build

void CZQJobDoc::BuildOpenVersion(const std::function<bool()>& build) {
  const bool wasLocked = IsLocked();
  const bool wasProtected = m_bWriteProtected;
  // The mark and the file go together: a version whose mark cannot be
  // written (a database locked by another program) gets no file either.
  if (ZQRunReported([&] { m_pJob->SetStatus(1); })) {
    m_bWriteProtected = true;
    bool ok = false;
    ZQRunReported([&] { ok = build(); });
    if (!ok && !wasLocked && ZQRunReported([&] { m_pJob->SetStatus(0); })) m_bWriteProtected = wasProtected;
  }
  ZQRefreshReported(*this);
}

void CZQJobDoc::OnBuildJob() {
  if (!IsJobOpen()) return;
  const int16_t job = GetOpenJobID(), version = GetOpenVersionNo();
  BuildOpenVersion([&] { return m_pJobData->ValidateLatest(job, version, true, false); });
}

void CZQJobDoc::OnBuildJobOld() {
  if (!IsJobOpen()) return;
  const std::optional<ZQBuildChoice> choice = m_pShell->RunBuildType();
  if (!choice) return;
  ZQValidateRequest request;
  request.jobID = GetOpenJobID();
  request.versionNo = GetOpenVersionNo();
  request.writeCFile = true;
  request.firmwareVersion = choice->firmwareVersion;
  request.language = choice->french;
  request.masterRevision = choice->masterRevision;
  request.lcdRevision = choice->lcdRevision;
  request.adderRevision = choice->adderRevision;
  BuildOpenVersion([&] { return m_pJobData->Validate(request); });
}

// ------------------------------------------------------------------ export

namespace {

// Before a job archive is written: what of the version it does not carry,
// and that a job database export carries everything. True to write.
bool AskArchiveLosses(int16_t job, int16_t version) {
  std::vector<const ZQArchiveLoss*> losses;
  if (!ZQRunReported([&] { losses = ZQArchiveLossesOf(job, version); })) return false;
  if (losses.empty()) return true;
  const std::string name = CZQJobInfo::FormatJobName(job, version);
  return theApp.MessageBox(ZQFormat("A job archive does not carry everything of %s. These will not come back when "
                                    "the archive is imported:\n%s\nA job database export (.mdb) carries "
                                    "everything.\n\nPress OK to write the job archive, Cancel to write nothing.",
                                    name.c_str(), ZQArchiveLossLines(losses).c_str()),
                           ZQ_MB_OKCANCEL | ZQ_MB_ICONEXCLAMATION) == ZQ_IDOK;
}

}  // namespace

bool CZQJobDoc::ExportOpenVersion(const std::string& path, int filterIndex) {
  const int16_t job = GetOpenJobID(), version = GetOpenVersionNo();
  std::string ext = LowerExtension(path);
  // A name without a known extension takes the format of the chosen filter.
  static const char* const kByFilter[] = {"zq7job", "mdb", "xml", "xml", "json"};
  if (ext != "mdb" && ext != "zq7job" && ext != "xml" && ext != "json") {
    if (filterIndex < 1 || filterIndex > 5) return false;
    ext = kByFilter[filterIndex - 1];
  }
  EZQExportFormat format = EZQExportFormat::Json;
  if (ext == "xml") {
    if (filterIndex == 3) format = EZQExportFormat::Xml1;
    else if (filterIndex == 4) format = EZQExportFormat::Xml2;
    else return false;  // an XML name under another filter writes nothing
  }
  bool exported = false;
  ZQRunReported([&] {
    ZQRefuseJobDbFile(path);
    // The new file takes the place of an existing one only once it is
    // whole: a failed or cancelled export leaves that file as it was.
    CZQFileReplacer file(path);
    // Asked once the name may take the file, before anything is built.
    if (ext == "zq7job" && !AskArchiveLosses(job, version)) return;
    bool written = true;
    if (ext == "mdb") written = Db()->ExportJob(job, version, file.GetPath());
    else if (ext == "zq7job") written = ZQExportJobArchiveFile(*m_pJobData, job, version, file.GetPath());
    else ZQExportJobVersion(job, version, format, file.GetPath(), Db());
    if (!written) return;
    file.Commit();
    exported = true;
  });
  return exported;
}

void CZQJobDoc::OnExportJob() {
  if (!IsJobOpen()) return;
  ZQFileRequest request;
  request.save = true;
  request.filter = ZQJobDocExportFilter();
  request.defaultExt = "zq7job";
  request.defaultName = CZQJobInfo::FormatJobName(GetOpenJobID(), GetOpenVersionNo());
  request.folder = theApp.GetProfile().GetString("Folders", "JobFilePath");
  request.title = ZQLoadString(137);
  const std::optional<ZQFileChoice> choice = m_pShell->ChooseFile(request);
  if (!choice) return;
  const std::string name = CZQJobInfo::FormatJobName(GetOpenJobID(), GetOpenVersionNo());
  m_pShell->ShowStatus(ExportOpenVersion(choice->path, choice->filterIndex)
                           ? ZQFormat("%s exported to %s", name.c_str(), choice->path.c_str())
                           : ZQFormat("%s was not exported.", name.c_str()));
}

void CZQJobDoc::OnExtractAllDb() {
  const std::string folder = theApp.GetProfile().GetString("Folders", "JobFilePath");
  if (theApp.MessageBox(ZQFormatMessage(ZQLoadString(3149), folder), ZQ_MB_YESNO | ZQ_MB_ICONEXCLAMATION, 3149) !=
      ZQ_IDYES)
    return;
  std::vector<std::pair<int16_t, int16_t>> latest;
  {
    // The jobs of the user and the sample jobs, job 0 among them; not the
    // program's own hidden template jobs (below 0), which no chooser lists.
    CSetJobVersion set(Db());
    set.m_strFilter = "JobId >= 0";
    set.m_strSort = "JobId, VersionNo DESC";
    set.Open();
    for (; !set.IsEOF(); set.MoveNext())
      if (latest.empty() || latest.back().first != set.m_JobID) latest.emplace_back(set.m_JobID, set.m_VersionNo);
  }
  // A folder that takes no new file (missing, not writable) would fail every
  // job alike: it is said once, and nothing is extracted.
  if (!ZQRunReported([&] { CZQWorkDir probe((fs::path(folder) / "Job").string()); })) return;
  int count = 0;
  for (const auto& [job, version] : latest) {
    const std::string path = (fs::path(folder) / (CZQJobInfo::FormatJobName(job, version) + ".mdb")).string();
    // A job whose export failed was reported there and is not counted; its
    // file of an earlier extract stays as it was.
    ZQRunReported([&] {
      CZQFileReplacer file(path);
      if (!Db()->ExportJob(job, version, file.GetPath())) return;
      file.Commit();
      ++count;
    });
  }
  theApp.MessageBox(ZQFormat("%i jobs extracted to the folder %s", count, folder.c_str()),
                    ZQ_MB_OK | ZQ_MB_ICONINFORMATION);
}

// ------------------------------------------------------------------ import

namespace {

// What a refused or failed import leaves: the words follow its message.
const char* const kNothingImported = "No job version was imported.";

}  // namespace

void CZQJobDoc::OnImportJob() {
  ZQFileRequest request;
  request.filter = ZQLoadString(269) + "|" + ZQLoadString(131) + "||";
  request.folder = theApp.GetProfile().GetString("Folders", "JobFilePath");
  request.title = ZQLoadString(152);
  const std::optional<ZQFileChoice> choice = m_pShell->ChooseFile(request);
  if (!choice) return;
  ImportJobFile(choice->path);
}

void CZQJobDoc::ImportJobFile(const std::string& path) {
  m_pShell->SuspendFormEdits(true);
  const bool imported = LowerExtension(path) == "mdb" ? ImportJobDatabase(path) : ImportJobArchive(path);
  ZQRefreshReported(*this);
  m_pShell->SuspendFormEdits(false);
  if (!imported) m_pShell->ShowStatus(kNothingImported);
}

bool CZQJobDoc::ImportJobArchive(const std::string& path) {
  const auto isProductEnabled = [](int product, int brand) {
    return theApp.IsProductTypeEnabled(product, static_cast<int16_t>(brand));
  };
  std::string description;
  bool hasEntry = false;
  if (!ZQRunReported([&] {
        CZQArchFileJob archive;
        if (archive.Open(path) == 0) return;
        archive.GetEntry(0);
        const CZQArchIdxJob& index = archive.GetJobIndex();
        SetArchiveFirmwareVersion(static_cast<int32_t>(index.GetFirmwareVersion()));
        // A product this installation does not serve is refused before the
        // user fills in the new version.
        if (!isProductEnabled(index.GetProduct(), index.GetBrand()))
          throw CZQJobData::ProductNotSupported(index.GetProduct(), index.GetBrand());
        hasEntry = true;
        description = index.GetDescription();
      }, kNothingImported) ||
      !hasEntry)
    return false;
  const std::optional<ZQNewVersionResult> dlg = m_pShell->RunNewVersion(description);
  if (!dlg) return false;
  ZQJobArchiveImport options;
  options.comments = dlg->comments;
  options.changedBy = dlg->changedBy;
  options.isProductEnabled = isProductEnabled;
  options.askDuplicate = AskDuplicate;
  ZQJobArchiveResult result;
  if (!ZQRunReported([&] { result = ZQImportJobArchiveFile(*m_pJobData, path, options); }, kNothingImported) ||
      !result.imported)
    return false;
  SetActiveJob(result.jobID, result.versionNo);
  // The import's warnings follow the message: what was left out, and why.
  std::string text = ZQFormat(ZQLoadString(149).c_str(), result.jobID, result.versionNo);
  for (const std::string& warning : result.warnings) text += "\n\n" + warning;
  theApp.MessageBox(text, ZQ_MB_OK | (result.warnings.empty() ? ZQ_MB_ICONINFORMATION : ZQ_MB_ICONEXCLAMATION), 149);
  return true;
}

bool CZQJobDoc::ImportJobDatabase(const std::string& path) {
  CZQDatabase source;
  int16_t jobID = ZQ_NO_JOB, versionNo = ZQ_NO_VERSION;
  const bool ok = ZQRunReported([&] {
    source.Open(path, true);
    const int dbVersion = source.GetDbVersion();
    if (dbVersion < 16 || dbVersion > 154) {
      theApp.MessageBoxId(228, ZQ_MB_OK);
      return;
    }
    const std::optional<ZQJobChoice> choice = m_pShell->RunJobChooser(&source);
    if (!choice || choice->jobID == ZQ_NO_JOB) return;
    CZQJobInfo_Simple from(choice->jobID, choice->versionNo, &source);
    if (!from.IsValid()) throw CZQError(301, "", "");
    const CZQGUID jobGUID = from.m_setJob.GetJobGUID();
    CZQGUID versionGUID = from.m_setVersion.GetVersionGUID();
    const std::string description = from.m_setJob.GetDescription();
    const int type = from.m_setVersion.m_Type;
    const int product = from.m_setJob.GetProduct();
    // A job of a database older than the brand column takes the program's.
    const int brand = ZQSourceJobBrand(source, from.m_setJob.GetBrand());

    const std::optional<ZQNewVersionResult> dlg = m_pShell->RunNewVersion(description);
    if (!dlg) return;
    CDaoTransaction trans(*Db());
    CZQJobInfo_Simple target(Db());
    // The job of the source's GUID (or, without one, of its name) takes the
    // version only when it is of the source's product, as for a job archive:
    // a job's builds and sends are of its own product.
    const bool found = (!jobGUID.IsNull() ? target.SelectByGUIDs(jobGUID, CZQGUID::Null())
                                          : target.SelectByDescription(description, ZQ_NO_VERSION)) &&
                       target.m_setJob.GetProduct() == product;
    if (found) {
      CZQJobInfo_Simple existing(Db());
      if (!versionGUID.IsNull() && existing.SelectVersionByGUID(target.m_setJob.GetJobID(), versionGUID)) {
        if (!AskDuplicate(target.m_setJob.GetDescription(), existing.m_setVersion.m_JobID,
                          existing.m_setVersion.m_VersionNo))
          throw CZQError(3, "", "");
        versionGUID = CZQGUID::Null();
      }
      jobID = target.m_setJob.GetJobID();
      versionNo = Db()->CreateJobVersion(jobID, type, versionGUID, dlg->comments, dlg->changedBy);
    } else {
      jobID = Db()->CreateJob(description, type, dlg->comments, dlg->changedBy, jobGUID, versionGUID, product, brand);
      versionNo = 1;
    }
    Db()->CopyJobData(jobID, versionNo, choice->jobID, choice->versionNo, &source, false);
    CZQJobData::UpgradeImportedSystemType(jobID, versionNo);
    // A version that some command could not use is not written.
    m_pJobData->CheckWrittenVersion(jobID, versionNo);
    trans.Commit();
  }, kNothingImported);
  source.Close();
  if (!ok || jobID == ZQ_NO_JOB) return false;
  SetActiveJob(jobID, versionNo);
  theApp.MessageBox(ZQFormat(ZQLoadString(149).c_str(), jobID, versionNo), ZQ_MB_OK | ZQ_MB_ICONINFORMATION, 149);
  return true;
}

// ------------------------------------------------------------------ folders, print

void CZQJobDoc::OpenProfileFolder(const char* entry) {
  m_pShell->OpenFolder(theApp.GetProfile().GetString("Folders", entry));
}

// ------------------------------------------------------------------ correlate all

void CZQJobDoc::OnCorrelateAll() {
  if (!IsJobOpen()) return;
  if (theApp.MessageBox("Do you want to correlate each alarm input device to each NACs?",
                        ZQ_MB_YESNO | ZQ_MB_ICONINFORMATION | ZQ_MB_DEFBUTTON2) != ZQ_IDYES)
    return;
  const int16_t job = GetOpenJobID(), version = GetOpenVersionNo();
  std::vector<int16_t> inputs;
  {
    CSetInputCircuits in(Db());
    if (in.OpenVersion(job, version, "CktNo"))
      for (; !in.IsEOF(); in.MoveNext())
        if (in.m_ProcessType == 0 || in.m_ProcessType == 1 || in.m_ProcessType == 11) inputs.push_back(in.m_CktNo);
  }
  CSetIOCorrs corrs(Db());
  corrs.OpenVersion(job, version);
  for (int16_t input : inputs)
    for (int16_t output = 0; output < 4; ++output)
      if (!corrs.FindFirstInt("IptCkt", input, "OptCkt", output)) corrs.AddCorrelation(input, output);
}

// ------------------------------------------------------------------ device tags

void CZQJobDoc::OnExportTags() {
  if (!IsJobOpen()) return;
  ZQFileRequest request;
  request.save = true;
  request.filter = ZQLoadString(280) + "|" + ZQLoadString(1077) + "||";
  request.defaultExt = "csv";
  std::string name = CZQJobInfo::FormatJobName(GetOpenJobID(), GetOpenVersionNo());
  name.replace(0, 3, m_pJob->m_setJob.GetDescription() + "_");
  request.defaultName = ZQSafeFileName(name);
  request.folder = theApp.GetProfile().GetString("Folders", "BuildFilePath");
  request.title = "Device Tag list";
  const std::optional<ZQFileChoice> choice = m_pShell->ChooseFile(request);
  if (!choice) return;
  try {
    ZQRefuseJobDbFile(choice->path);
    if (!ZQExportDevTags(GetOpenJobID(), GetOpenVersionNo(), choice->path, Db())) {
      theApp.MessageBox("Cannot create the file, please try again", ZQ_MB_OK);
      return;
    }
  } catch (const CZQError& e) {
    e.ReportError();
    return;
  }
  theApp.MessageBox("Tags exported successfully", ZQ_MB_OK | ZQ_MB_ICONINFORMATION);
}

void CZQJobDoc::OnImportTags() {
  if (!IsJobOpen()) return;
  ZQFileRequest request;
  request.filter = ZQLoadString(280) + "||";
  request.folder = theApp.GetProfile().GetString("Folders", "BuildFilePath");
  request.title = ZQLoadString(152);
  const std::optional<ZQFileChoice> choice = m_pShell->ChooseFile(request);
  if (!choice) return;
  // The tags change the version: it must be editable now.
  if (!CheckEditable()) return;
  m_pShell->SuspendFormEdits(true);
  ImportDevTags(choice->path, 0);
  ZQRefreshReported(*this);
  m_pShell->SuspendFormEdits(false);
}

void CZQJobDoc::ImportDevTags(const std::string& path, int pass) {
  EZQTagImport result = EZQTagImport::Done;
  std::vector<int> refused;
  if (!ZQRunReported([&] {
        result =
            ZQImportDevTags(GetOpenJobID(), GetOpenVersionNo(), path, pass, theApp.GetWarnErrList(), Db(), &refused);
      }))
    return;
  switch (result) {
    case EZQTagImport::OpenFailed: theApp.MessageBox("Couldn't Open File", ZQ_MB_OK); return;
    case EZQTagImport::ReadFailed: theApp.MessageBox("Error Reading File", ZQ_MB_OK); return;
    case EZQTagImport::Empty: theApp.MessageBox("Empty File!", ZQ_MB_OK); return;
    case EZQTagImport::Messages:
      // Every message is a warning: going on stores the tags that match.
      if (m_pShell->ShowWarnings(1, path)) ImportDevTags(path, 1);
      return;
    case EZQTagImport::Done:
      if (pass == 0) {
        ImportDevTags(path, 1);
      } else if (refused.empty()) {
        theApp.MessageBox("Tags imported successfully", ZQ_MB_OK | ZQ_MB_ICONINFORMATION);
      } else {
        // The rows the warnings named keep their devices' tags: the import
        // says so, naming them again.
        std::string lines;
        for (int line : refused) lines += (lines.empty() ? "" : ", ") + std::to_string(line);
        theApp.MessageBox(ZQFormat("The tags of the other rows were imported. %zu row%s not imported: Line Number%s %s.",
                                   refused.size(), refused.size() == 1 ? " was" : "s were",
                                   refused.size() == 1 ? ":" : "s:", lines.c_str()),
                          ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION, -1);
      }
      return;
  }
}
