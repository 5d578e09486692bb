// The page of selected zone switches (display switches of LED types 60-63
// and 65-68, assignment categories 8 and 9). Each zone switch drives an
// input circuit of its own ([SwInputs] IptCkt, device type 1024); the page
// lists the output circuits of its type (9 "Relay", 8 "Signal") that the
// switches' circuits drive ([IOCorrs]), adds output circuits to them and
// deletes (the display-item delete). A switch without outputs of the type
// does not narrow the list of the others.
#pragma once

#include <memory>

#include "corrpages/ZQPgDispDevCorrs.h"

class CZQPgZoneDevCorrs : public CZQPgDispDevCorrs {
public:
  CZQPgZoneDevCorrs(CZQPgParent* host, uint8_t type, unsigned caption);

  std::string GetSettingsKey() const override { return "CZQPgZoneDevCorrs"; }
  bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) override;
  std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  // Correlates the output with every switch's input circuit (and, when the
  // first switch is of category 9, with the first LED of each switch that
  // drives it then: a switch whose correlation was refused gets no LED row
  // either); the output joins the list when an [IOCorrs] row was added.
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool active) override;

  // The switch's input circuit in a job version (-1, an internal error, when
  // the switch has none).
  static int GetSwitchIptCkt(int16_t jobID, int16_t versionNo, uint32_t itemKey);
  // Adds [IOCorrs] rows from the switches' circuits to the output; true when
  // one was added. `driving` receives the switches whose circuit drives the
  // output afterwards (added now or before).
  bool AddSwitchCorrs(const std::vector<uint32_t>& selection, int optCkt,
                      std::vector<uint32_t>* driving = nullptr);
};

std::unique_ptr<CZQPgBase> ZQMakePgZoneDevCorrs(CZQPgParent* host, const SZQPageDef& def);
