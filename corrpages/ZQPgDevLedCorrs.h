// The pages of selected input or output circuits that list the front-panel
// LEDs the circuits light: [LedIpts] and [LedOpts] hold the circuits of an
// LED group, and a circuit lights every LED of the group. A row is the first
// LED of a display item; with several circuits selected the page lists the
// LEDs all of them light.
#pragma once

#include <memory>

#include "corrpages/ZQPgDevDispCorrs.h"

struct SZQPageDef;

class CZQPgDevDispLedCorrs : public CZQPgDevDispCorrs {
public:
  CZQPgDevDispLedCorrs(CZQPgParent* host, unsigned caption, bool output);

  bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) override;
  std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  // Writes the LED rows of the item's category for every selected circuit.
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool insertRow) override;
  bool DeleteCorrs(const std::vector<uint32_t>& selection) override;
  // By the circuit type the selected circuits share.
  std::vector<uint8_t> GetCandidateLedTypes() override;

  // Whether the page lists LEDs of the type.
  bool IsListedType(int ledType) const;
  bool ListsItem(const SZQJobVersionKey&, const SZQDispRow&, int, int ledType) const override {
    return IsListedType(ledType);
  }
  bool IsOutputPage() const { return m_bOutput; }

private:
  const char* ClassName() const { return m_bOutput ? "CZQPgDevDispOptCorrs" : "CZQPgDevDispIptCorrs"; }
  bool m_bOutput;
};

// Input circuit to LEDs ([LedIpts]).
class CZQPgDevDispIptCorrs : public CZQPgDevDispLedCorrs {
public:
  CZQPgDevDispIptCorrs(CZQPgParent* host, unsigned caption) : CZQPgDevDispLedCorrs(host, caption, false) {}
  std::string GetSettingsKey() const override { return "CZQPgDevDispIptCorrs"; }
};

// Output circuit to LEDs ([LedOpts]).
class CZQPgDevDispOptCorrs : public CZQPgDevDispLedCorrs {
public:
  CZQPgDevDispOptCorrs(CZQPgParent* host, unsigned caption) : CZQPgDevDispLedCorrs(host, caption, true) {}
  std::string GetSettingsKey() const override { return "CZQPgDevDispOptCorrs"; }
};

std::unique_ptr<CZQPgBase> ZQMakePgDevDispIptCorrs(CZQPgParent* host, const SZQPageDef& def);
std::unique_ptr<CZQPgBase> ZQMakePgDevDispOptCorrs(CZQPgParent* host, const SZQPageDef& def);
