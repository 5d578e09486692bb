// A job archive (type 1, extension "zq7job"): each entry is one job version
// as the job data exports it, described by a CZQArchIdxJob record.
#pragma once

#include <cstdint>

#include "database/archive/ZQArchBase.h"
#include "database/archive/ZQArchIdxJob.h"

class CZQArchFileJob : public CZQArchBase {
public:
  static constexpr uint8_t kArchiveType = 1;

  CZQArchFileJob() = default;
  // An archive still being written is finished (digest included) with the
  // entries added so far.
  ~CZQArchFileJob() override;

  int IndexValidate() override;
  bool IsEnciphered() const override { return false; }
  CZQArchIdxBase* GetIndex() override { return &m_index; }
  uint8_t GetArchiveType() const override { return kArchiveType; }

  // The index record of the current entry, with the getters.
  CZQArchIdxJob& GetJobIndex() { return m_index; }
  const CZQArchIdxJob& GetJobIndex() const { return m_index; }

  // Fills the version-4 index record of the next entry from the job
  // database (CZQArchIdxJob::SetJob) or from `info`; the archive must have
  // been created (header version 4).
  void SetJob(int16_t jobID, int16_t versionNo);
  void SetJobInfo(const ZQArchJobInfo& info);

private:
  CZQArchIdxJob m_index;
};
