// The circuit pages of hazard zones: for the zones selected in the hazard
// zone list, the input circuits ([HazardIptCkts]) or the output circuits
// ([HazardOptCkts]) of one circuit type with the role (CorrType) the page
// stands for. The input pages list the zone's circuits of their type whatever
// their role; an output page lists the rows of its own role only.
#pragma once

#include <memory>

#include "corrpages/ZQPgGroupCktCorrs.h"

struct SZQPageDef;

class CZQPgHazCktCorrs : public CZQPgGroupCktCorrs {
public:
  CZQPgHazCktCorrs(CZQPgParent* host, uint8_t type, unsigned caption, uint8_t kind, uint8_t corrType, bool output);

  uint8_t GetCorrType() const { return m_nCorrType; }
  // Rows carry the page's role: a copied row goes back to the page of its role.
  bool IsOwnRowKey(uint32_t key) const override;

  const ListColumnInfo* GetColumns() const override;
  int GetColumnCount() const override { return 11; }
  std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;

  // The roles of which a zone has one circuit at most: abort and manual release switches.
  static constexpr uint8_t kAbortSwitch = 5;
  static constexpr uint8_t kManualRelease = 6;

protected:
  uint32_t RowKey(int cktNo) const override;
  const char* GetItemsName() const override { return "hazard zones"; }
  int GetTagColumn() const override { return 10; }
  std::string GetOtherAddress(const SCircuit& circuit) const override;
  std::vector<int> ReadLinks(const SZQJobVersionKey& job, uint32_t item) override;
  bool CheckAdd(const std::vector<uint32_t>& selection) override;
  void AddLinks(const SZQJobVersionKey& job, const std::vector<uint32_t>& selection, int cktNo) override;
  void DeleteLinks(const SZQJobVersionKey& job, const std::vector<uint32_t>& selection, int cktNo) override;

private:
  std::string ZoneSQL(const char* select, int16_t jobID, int16_t versionNo, uint32_t zone) const;

  uint8_t m_nCorrType;
};

class CZQPgHazIptCorrs : public CZQPgHazCktCorrs {
public:
  CZQPgHazIptCorrs(CZQPgParent* host, uint8_t type, unsigned caption, uint8_t kind, uint8_t corrType)
      : CZQPgHazCktCorrs(host, type, caption, kind, corrType, false) {}
};

class CZQPgHazOptCorrs : public CZQPgHazCktCorrs {
public:
  CZQPgHazOptCorrs(CZQPgParent* host, uint8_t type, unsigned caption, uint8_t kind, uint8_t corrType)
      : CZQPgHazCktCorrs(host, type, caption, kind, corrType, true) {}
};

std::unique_ptr<CZQPgBase> ZQMakePgHazIptCorrs(CZQPgParent* host, const SZQPageDef& def);
std::unique_ptr<CZQPgBase> ZQMakePgHazOptCorrs(CZQPgParent* host, const SZQPageDef& def);
