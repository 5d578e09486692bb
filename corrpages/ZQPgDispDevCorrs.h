// The pages of selected display items (LEDs and switches of display
// adders) that list circuits. An LED shows circuits through its LED group
// ([LedIpts], [LedOpts]); a manual-control switch acts on circuits through
// its manual-control group ([SwManCtrl] names the group; [ManCtrlIpts],
// [ManCtrlOpts] hold its circuits by state). One page per circuit type.
//
// CZQPgDispDevCorrs is their base: adding a circuit to the LEDs of the items,
// the common delete (a circuit deleted on any of these pages leaves every
// LED group, manual-control group, switch-input correlation and proving mark
// of the items) and the confirmation before linked LED groups change.
//
// Selected items are display-item keys: LED number bits 0-7, frame bits
// 9-11, CPU bits 12-15, LED type code bits 16-23, assignment category bits
// 24-31. All items are on the CPU of the first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "corrpages/ZQPgDeviceCorrs.h"

struct SZQPageDef;

// The parts of a display-item selection key (ZQDecodeDisplayItem).
struct SZQDispItem {
  uint8_t led = 0;
  uint8_t frame = 0;
  uint8_t cpu = 0;
  uint8_t ledType = 0;
  uint8_t category = 0;
  static SZQDispItem FromKey(uint32_t key);
};

class CZQPgDispDevCorrs : public CZQPgDeviceCorrs {
public:
  CZQPgDispDevCorrs(CZQPgParent* host, uint8_t type, unsigned caption, uint8_t kind);

  // Deletes each selected row's circuit from the LEDs and switches of every
  // selected item (and its proving marks for an output), one transaction
  // per row.
  bool DeleteCorrs(const std::vector<uint32_t>& selection) override;

  // Adds the circuit to the LED group of the LED at the offset of every item
  // that has that many LEDs, where the group lacks it; true when a row was
  // added. Open job version.
  bool AddLedIptCkt(const std::vector<uint32_t>& items, int cktNo, uint8_t ledOffset, bool chkActive);
  bool AddLedOptCkt(const std::vector<uint32_t>& items, int cktNo, uint8_t ledOffset, bool chkActive);
  void DeleteLedCkt(const std::vector<uint32_t>& items, int cktNo, bool output);
  void DeleteSwitchCkt(const std::vector<uint32_t>& items, int cktNo, bool output);
  void DeleteProvingLeds(const std::vector<uint32_t>& items, int optCkt);
  // Asks once per add or paste before an item whose LED group holds another
  // LED changes: false when the user did not answer OK. Pane only.
  bool CheckLinked(const std::vector<uint32_t>& items);
  // The manual-control group of the item's switch in a job version.
  static int16_t GetSwitchCtrlGrp(int16_t jobID, int16_t versionNo, uint32_t itemKey);

  // Reads of a job version: the frame type of a frame, the LED group of an
  // LED, the manual-control group and the input circuit of a switch; -1 when
  // the row is missing.
  static int FrameType(const SZQJobVersionKey& job, int cpu, int frame);
  static int LedGroup(const SZQJobVersionKey& job, int cpu, int frame, int led);
  static int SwitchCtrlGrp(const SZQJobVersionKey& job, int cpu, int frame, int sw);
  static int SwitchIptCkt(const SZQJobVersionKey& job, int cpu, int frame, int sw);
  // The switch of an item's LED (255: none); the frame must exist.
  static int ItemSwitch(const SZQJobVersionKey& job, const SZQDispItem& item);
  // The number of LEDs the item shows; the frame must exist.
  static int ItemLedCount(const SZQJobVersionKey& job, const SZQDispItem& item);

protected:
  bool AddLedCkt(const std::vector<uint32_t>& items, int cktNo, uint8_t ledOffset, bool chkActive, bool output);
  // The keys of one item's circuits read by a query of CktNo, in the page's
  // circuit set; then merged (or appended when compared).
  bool CollectItem(const std::string& sql, bool compared, bool skipEmpty);
  // The add of a display-item page: the linked check, then the work in one
  // transaction; the key joins the items.
  bool AddForItems(const std::vector<uint32_t>& selection, uint32_t key, bool active,
                   const std::function<void()>& work);
};

// Input circuits of the LEDs' groups ([LedIpts]).
class CZQPgDispIptDevCorrs : public CZQPgDispDevCorrs {
public:
  CZQPgDispIptDevCorrs(CZQPgParent* host, uint8_t type, unsigned caption);
  std::string GetSettingsKey() const override { return "CZQPgDispIptDevCorrs"; }
  bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) override;
  std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool active) override;
};

// Output circuits of the LEDs' groups ([LedOpts]).
class CZQPgDispOptDevCorrs : public CZQPgDispDevCorrs {
public:
  CZQPgDispOptDevCorrs(CZQPgParent* host, uint8_t type, unsigned caption);
  std::string GetSettingsKey() const override { return "CZQPgDispOptDevCorrs"; }
  bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) override;
  std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool active) override;
};

// Input circuits of the switches' manual-control groups ([ManCtrlIpts]).
class CZQPgManCtlIptDevCorrs : public CZQPgDispDevCorrs {
public:
  CZQPgManCtlIptDevCorrs(CZQPgParent* host, uint8_t type, unsigned caption);
  std::string GetSettingsKey() const override { return "CZQPgManCtlIptDevCorrs"; }
  bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) override;
  std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool active) override;
  // Adds the circuit in the state to every item's group that lacks it.
  bool AddManCtlIpt(const std::vector<uint32_t>& items, int cktNo, uint8_t state);
};

// Output circuits of the switches' manual-control groups ([ManCtrlOpts]).
class CZQPgManCtlOptDevCorrs : public CZQPgDispDevCorrs {
public:
  CZQPgManCtlOptDevCorrs(CZQPgParent* host, uint8_t type, unsigned caption);
  std::string GetSettingsKey() const override { return "CZQPgManCtlOptDevCorrs"; }
  bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) override;
  std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool active) override;
  bool AddManCtlOpt(const std::vector<uint32_t>& items, int cktNo, uint8_t state, bool turnOn);
  // The output's proving inputs on the first two LEDs of the items (or the
  // output itself when it has no proving group) and its proving group on
  // the third.
  void AddProvingLeds(const std::vector<uint32_t>& items, int optCkt, bool chk);
};

std::unique_ptr<CZQPgBase> ZQMakePgDispIptDevCorrs(CZQPgParent* host, const SZQPageDef& def);
std::unique_ptr<CZQPgBase> ZQMakePgDispOptDevCorrs(CZQPgParent* host, const SZQPageDef& def);
std::unique_ptr<CZQPgBase> ZQMakePgManCtlIptDevCorrs(CZQPgParent* host, const SZQPageDef& def);
std::unique_ptr<CZQPgBase> ZQMakePgManCtlOptDevCorrs(CZQPgParent* host, const SZQPageDef& def);
