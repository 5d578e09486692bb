// The input-to-output correlations of [IOCorrs] (IptCkt, OptCkt). For
// selected output circuits a page per input circuit type (4 "Alarm",
// 5 "Supv.", 6 "Trbl.", 7 "Mon.") lists the input circuits that activate all
// of them; for selected input circuits a page per output circuit type
// (8 "Signal", 9 "Relay") the output circuits all of them activate. Two job
// versions have equal correlations on a page when the same loop and address
// positions are correlated, whatever their circuit numbers.
#pragma once

#include <memory>

#include "corrpages/ZQPgDeviceCorrs.h"

struct SZQPageDef;

class CZQPgDevDevCorrs : public CZQPgDeviceCorrs {
public:
  CZQPgDevDevCorrs(CZQPgParent* host, uint8_t type, unsigned caption);

  std::string GetSettingsKey() const override { return "CZQPgDevDevCorrs"; }
  bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) override;
  std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  // Correlates the candidate with every selected circuit in one transaction;
  // a pair that exists already is passed over.
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool active) override;
  // Deletes each selected row's correlations with every selected circuit,
  // one transaction per row.
  bool DeleteCorrs(const std::vector<uint32_t>& selection) override;
};

std::unique_ptr<CZQPgBase> ZQMakePgDevDevCorrs(CZQPgParent* host, const SZQPageDef& def);
