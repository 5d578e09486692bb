/*
 * Supplies the job-specific half of an archive: it fills the index record that AddFile stores, and
 * walks the index table when the base class opens a file.
 */
#include "database/archive/ZQArchFileJob.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"

CZQArchFileJob::~CZQArchFileJob() {
  if (GetMode() == kModeNone) return;
  // Close needs the virtual GetIndex, so it must run before the derived part is gone; a destructor
  // must not let its error escape.
  try {
    Close();
  } catch (const CZQError& e) {
    theApp.Trace("CZQArchFileJob::~CZQArchFileJob: archive not finished: %s\n", e.GetErrorMessage().c_str());
  }
}

void CZQArchFileJob::SetJob(int16_t jobID, int16_t versionNo) {
  ZQASSERT(m_nMode == kModeWrite && m_header.GetVersion() == 4);
  m_index.SetVersion(4);
  m_index.SetJob(jobID, versionNo);
}

void CZQArchFileJob::SetJobInfo(const ZQArchJobInfo& info) {
  ZQASSERT(m_nMode == kModeWrite && m_header.GetVersion() == 4);
  m_index.SetVersion(4);
  m_index.SetJobInfo(info);
}

int CZQArchFileJob::IndexValidate() {
  m_index.SetVersion(m_header.GetVersion());
  if (!ReadRecord(m_index)) ThrowCorrupt();
  // Moves the data offset past each record, end record included: two version-4 entries give 28 + 3
  // * 148 = 472.
  m_nDataSize += static_cast<uint64_t>(m_index.GetSize());
  theApp.Trace("CZQArchFileJob::IndexValidate Entry %i - Job %i Version %i\n", 0, m_index.GetJobID(),
               m_index.GetVersionNo());
  // An archive without entries has the end record first.
  if (m_index.GetEntryType() == CZQArchIdxJob::kTypeEnd) return 0;

  int count = 1;
  CZQArchIdxJob next;
  next.SetVersion(m_header.GetVersion());
  for (;;) {
    if (!ReadRecord(next)) ThrowCorrupt();
    m_nDataSize += static_cast<uint64_t>(next.GetSize());
    if (next.GetEntryType() == CZQArchIdxJob::kTypeEnd) return count;
    // End is inclusive, so equal values would mean a one-byte stream, too short for gzip.
    if (next.GetEnd() <= next.GetStart()) ThrowCorrupt();
    theApp.Trace("CZQArchFileJob::IndexValidate Entry %i Job %i Version %i\n", count, next.GetJobID(),
                 next.GetVersionNo());
    ++count;
  }
}
