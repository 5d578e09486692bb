// The proving page: an output circuit with proving has one proving group
// ([ProvingCtrl]); its proving inputs are rows of [ProvingIpts]; an input
// proves at most one group. For a selected output the page lists its proving
// inputs (page type 7, "Proving"), for a selected input the outputs it proves
// (page type 9). Adding and deleting proving inputs also rewires the
// three-LED switches (LED types 73 and 74) of manual-control groups that turn
// the output on: their first two LEDs show the proving inputs instead of the
// output, the third the proving group.
#pragma once

#include <memory>

#include "corrpages/ZQPgDeviceCorrs.h"

struct SZQPageDef;

class CZQPgProvDevCorrs : public CZQPgDeviceCorrs {
public:
  CZQPgProvDevCorrs(CZQPgParent* host, uint8_t type, unsigned caption);

  std::string GetSettingsKey() const override { return "CZQPgProvDevCorrs"; }
  bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) override;
  std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool active) override;
  bool DeleteCorrs(const std::vector<uint32_t>& selection) override;

  // outputKey: the circuit is an output and the selected items are inputs.
  // An input that proves another output already is left where it is (and no
  // group is made for it); true when a proving input was added.
  bool AddProvCorrs(const std::vector<uint32_t>& selection, int cktNo, bool outputKey);
  void DeleteProvCorrs(const std::vector<uint32_t>& selection, int cktNo, bool outputKey);

  // A three-LED switch that turns an output on: the LED groups of its LEDs
  // and the LED type of the first.
  struct SProvingSwitch {
    int ctrlGrp = -1;
    int ledType = 0;
    int groups[3] = {-1, -1, -1};
  };
  static std::vector<SProvingSwitch> ProvingSwitches(const SZQJobVersionKey& job, int optCkt);
};

std::unique_ptr<CZQPgBase> ZQMakePgProvDevCorrs(CZQPgParent* host, const SZQPageDef& def);
