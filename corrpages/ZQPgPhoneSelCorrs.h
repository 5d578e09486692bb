// The two pages that connect a phone-select switch (a display switch whose
// first LED has LED type 83) with a phone control circuit (an output circuit
// of device type 268). A connection is an input circuit that the switch
// drives (device type 1024, [SwInputs]) correlated with the phone circuit
// ([IOCorrs]), plus the LED rows that light the switch: the phone circuit
// lights the switch's LED, the phone circuit's paired input circuit (same
// loop, device address minus 100) lights its phone LED (LED type 85), and
// the new input circuit lights LED 16 of every phone control frame (frame
// type 9). A phone circuit connected to a switch on another annunciator is
// shared: the new switch joins that switch's LED groups and input circuit.
//
// CZQPgDevPhoneConnectCorrs lists the switches of a selected phone circuit;
// CZQPgPhoneSelDevCorrs lists the phone circuit of a selected switch.
#pragma once

#include <memory>

#include "corrpages/ZQPgDevManCtlCorrs.h"
#include "corrpages/ZQPgZoneDevCorrs.h"

struct SZQPageDef;

class CZQPgDevPhoneConnectCorrs : public CZQPgDevManCtlOptCorrs {
public:
  CZQPgDevPhoneConnectCorrs(CZQPgParent* host, unsigned caption);

  std::string GetSettingsKey() const override { return "CZQPgDevPhoneConnectCorrs"; }
  bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) override;
  std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  // The phone-select switches not connected to any phone circuit, on CPUs
  // where the circuit has no switch yet.
  void RefreshList() override;
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool insertRow) override;
  bool DeleteCorrs(const std::vector<uint32_t>& selection) override;
  // "0,3": the CPU of every listed switch.
  std::string GetExcludeList() override;
  std::vector<uint8_t> GetCandidateLedTypes() override { return {83}; }
  // A phone-select switch (its own LED group of LED type 83).
  bool ListsItem(const SZQJobVersionKey& job, const SZQDispRow& row, int frameType, int ledType) const override;

  // Connects the switch with the phone circuits; true when an [IOCorrs] row
  // was added.
  bool AddPhoneSwitch(const std::vector<uint32_t>& ckts, int cpu, int frame, int led);
};

class CZQPgPhoneSelDevCorrs : public CZQPgZoneDevCorrs {
public:
  CZQPgPhoneSelDevCorrs(CZQPgParent* host, uint8_t type, unsigned caption);

  std::string GetSettingsKey() const override { return "CZQPgPhoneSelDevCorrs"; }
  // A switch without a connection has no input circuit: a count of 0.
  std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  // The phone circuits, while the switch has none.
  void RefreshList() override;
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool insertRow) override;
  bool DeleteCorrs(const std::vector<uint32_t>& selection) override;

  // Connects the first selected switch (and the switches linked to its LED)
  // with the phone circuit through a new input circuit.
  bool AddPhoneSwitch(const std::vector<uint32_t>& switches, int phoneCkt);
};

std::unique_ptr<CZQPgBase> ZQMakePgDevPhoneConnectCorrs(CZQPgParent* host, const SZQPageDef& def);
std::unique_ptr<CZQPgBase> ZQMakePgPhoneSelDevCorrs(CZQPgParent* host, const SZQPageDef& def);
