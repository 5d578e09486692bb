// The circuit pages of bypass groups: for the groups selected in the bypass
// group list, the input circuits ([BypIptCkts]) or the output circuits
// ([BypOptCkts]) of one circuit type that the groups bypass together.
#pragma once

#include <memory>

#include "corrpages/ZQPgGroupCktCorrs.h"

struct SZQPageDef;

class CZQPgBypCktCorrs : public CZQPgGroupCktCorrs {
public:
  CZQPgBypCktCorrs(CZQPgParent* host, uint8_t type, unsigned caption, uint8_t kind, bool output);

  const ListColumnInfo* GetColumns() const override;
  int GetColumnCount() const override { return 10; }
  std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;

protected:
  const char* GetItemsName() const override { return "bypass groups"; }
  int GetTagColumn() const override { return 9; }
  std::string GetOtherAddress(const SCircuit& circuit) const override;
  std::vector<int> ReadLinks(const SZQJobVersionKey& job, uint32_t item) override;
  void AddLinks(const SZQJobVersionKey& job, const std::vector<uint32_t>& selection, int cktNo) override;
  void DeleteLinks(const SZQJobVersionKey& job, const std::vector<uint32_t>& selection, int cktNo) override;

private:
  // The comparison queries of one group over the page's link table.
  std::string GroupSQL(const char* select, int16_t jobID, int16_t versionNo, uint32_t group) const;
};

class CZQPgBypIptCorrs : public CZQPgBypCktCorrs {
public:
  CZQPgBypIptCorrs(CZQPgParent* host, uint8_t type, unsigned caption, uint8_t kind)
      : CZQPgBypCktCorrs(host, type, caption, kind, false) {}
};

class CZQPgBypOptCorrs : public CZQPgBypCktCorrs {
public:
  CZQPgBypOptCorrs(CZQPgParent* host, uint8_t type, unsigned caption, uint8_t kind)
      : CZQPgBypCktCorrs(host, type, caption, kind, true) {}
};

std::unique_ptr<CZQPgBase> ZQMakePgBypIptCorrs(CZQPgParent* host, const SZQPageDef& def);
std::unique_ptr<CZQPgBase> ZQMakePgBypOptCorrs(CZQPgParent* host, const SZQPageDef& def);
