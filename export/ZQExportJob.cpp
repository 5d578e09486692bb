/*
 * Turns a format name into an enum value and runs one export of a job version. The version is
 * opened before a writer is made, so a missing one ends in error 301 with the target untouched.
 * The XML writers are fed by the walk of the opened version, whereas the JSON writer queries the
 * circuits itself and needs that opening only as a check.
 */
#include "export/ZQExportJob.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "database/recordsets/SetJobVersion.h"
#include "export/ZQVisitorJSONBuild.h"
#include "export/ZQVisitorXMLBuild.h"
#include "export/ZQVisitorXMLBuildPhI.h"

// Leaves format as it was when the name is not known.
bool ZQParseExportFormat(const std::string& name, EZQExportFormat& format) {
  if (name == "xml1") format = EZQExportFormat::Xml1;
  else if (name == "xml2") format = EZQExportFormat::Xml2;
  else if (name == "json") format = EZQExportFormat::Json;
  else return false;
  return true;
}

namespace {

void ExportXml(CZQVisitorXMLBase& writer, CSetJobVersion& version) {
  // The visit of the version throws 4715 without a document, so this must run first.
  writer.InitDocument();
  version.Accept(writer);
  writer.Write();
}

}  // namespace

void ZQExportJobVersion(int16_t jobID, int16_t versionNo, EZQExportFormat format, const std::string& path,
                        CZQDatabase* pDatabase) {
  theApp.Trace("ZQExportJobVersion Job %d, Version %d to %s\n", jobID, versionNo, path.c_str());
  CSetJobVersion version(pDatabase);
  if (!version.OpenVersion(jobID, versionNo)) throw CZQError(301, jobID, versionNo);
  switch (format) {
    case EZQExportFormat::Xml1: {
      CZQVisitorXMLBuildPhI writer(path);
      ExportXml(writer, version);
      break;
    }
    case EZQExportFormat::Xml2: {
      CZQVisitorXMLBuild writer(path);
      ExportXml(writer, version);
      break;
    }
    case EZQExportFormat::Json: {
      CZQVisitorJSONBuild writer(path);
      writer.Build(jobID, versionNo, pDatabase);
      writer.Write();
      break;
    }
  }
}
