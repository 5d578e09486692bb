// One export of a job version to a file, as the Export Job command runs it
// once the user has chosen the file: the writer of the format is made with
// the path, fed from the version and written. A failure or refusal throws
// CZQError and leaves an existing file at the path as it was.
#pragma once

#include <cstdint>
#include <string>

class CZQDatabase;

enum class EZQExportFormat {
  Xml1,  // first XML dialect ("Sovra (*.xml)")
  Xml2,  // second XML dialect ("Sovra Phase II (*.xml)")
  Json,  // device simulator ("Device Simulator (*.json)")
};

// "xml1", "xml2" or "json"; false for anything else.
bool ZQParseExportFormat(const std::string& name, EZQExportFormat& format);

// Exports a job version; CZQError 301 when the version does not exist.
void ZQExportJobVersion(int16_t jobID, int16_t versionNo, EZQExportFormat format, const std::string& path,
                        CZQDatabase* pDatabase = nullptr);
