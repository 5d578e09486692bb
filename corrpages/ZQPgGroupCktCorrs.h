// The circuit pages of bypass groups and hazard zones: for the groups (or
// zones) selected in their list view, the input or the output circuits of one
// circuit type ([SYSProcTypes].LedCktType) that belong to them through a link
// table. The rows are circuit rows (CktNo << 16 | page type << 8 | kind); the
// base reads the circuits of the page type, fills the rows, lists the
// candidates of the Add dialog and runs the add and the delete in their
// transactions; the pages read and write their own link table.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "views/ZQLookupStamp.h"
#include "corrpages/ZQPgBase.h"


class CZQPgGroupCktCorrs : public CZQPgBase {
public:
  // output: the page lists output circuits (the kind gets bit 7), else input
  // circuits (bit 7 cleared).
  CZQPgGroupCktCorrs(CZQPgParent* host, unsigned caption, uint8_t kind, uint8_t type, bool output);

  bool IsOutputPage() const { return m_bOutput; }

  const int* GetKeyColumns() const override;
  bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) override;
  // Reads the circuits of the page type of a job version and its options.
  // Those of the last two versions are kept, by the page and by its host for
  // the pages of the next selection: selecting one of them again while the
  // database holds the same data takes them as they are.
  void SelectJob(const SZQJobVersionKey& job) override;
  void FillOptRow(int row, uint32_t key) override;
  void FillIptRow(int row, uint32_t key) override;
  void RefreshList() override;
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool show) override;
  // A circuit of the page's side and type in the open version.
  bool NamesItem(uint32_t key) override;
  // A row's circuit, copied, is named by its loop and address; pasted, it is
  // the circuit of the page's side and type standing there now.
  std::optional<uint32_t> CopyKeyOf(uint32_t rowKey) override;
  std::optional<uint32_t> RowKeyOfCopy(uint32_t copyKey) override;
  // The device type and tag at the circuit's loop and address.
  uint32_t CopyMarkOf(uint32_t rowKey) override;
  bool DeleteCorrs(const std::vector<uint32_t>& selection) override;
  std::string GetExcludeList() override;
  // Rows of two versions are the same circuit when they show the same Type,
  // Lp and Addr, whatever their circuit numbers (the keys).
  int CompareRows(const CZQListModel& list, int rowA, int rowB) const override;

  // The filter of the page's circuits: "LedCktType = n".
  const std::string& GetFilter() const { return m_strFilter; }

protected:
  // One circuit of the page type, as its row shows it.
  struct SCircuit {
    int cktNo = 0;
    int loopNo = 0;
    int devAddr = 0;
    int devType = 0;
    int cpuNo = 0;
    int adder = -1;        // on a conventional loop: adder << 8 | circuit within it
    std::string address;   // the record set's address text of an addressable device
    std::string procTag;
    std::string devTag;
    std::string tag;
    bool silenceable = false;
    bool secondStage = false;
    bool posAlmSeq = false;
  };

  // The key of the page's row of a circuit.
  virtual uint32_t RowKey(int cktNo) const;
  // The words of the trace line: "bypass groups", "hazard zones".
  virtual const char* GetItemsName() const = 0;
  // The column of the tag (the last one).
  virtual int GetTagColumn() const = 0;
  // The address text of a circuit that is not on a conventional loop.
  virtual std::string GetOtherAddress(const SCircuit& circuit) const = 0;
  // The circuits linked with one selected item, in CktNo order.
  virtual std::vector<int> ReadLinks(const SZQJobVersionKey& job, uint32_t item) = 0;
  // Whether the candidate may be added to the selection at all; shows the refusal.
  virtual bool CheckAdd(const std::vector<uint32_t>& /*selection*/) { return true; }
  // Links the circuit with every selected item in the open job, inside the
  // add's transaction.
  virtual void AddLinks(const SZQJobVersionKey& job, const std::vector<uint32_t>& selection, int cktNo) = 0;
  // Removes the circuit's links with every selected item, inside a transaction.
  virtual void DeleteLinks(const SZQJobVersionKey& job, const std::vector<uint32_t>& selection, int cktNo) = 0;

  // The circuit in the job version of the last SelectJob; nullptr: not one
  // of the page's circuits there.
  const SCircuit* FindCircuit(int cktNo) const;
  void FillRow(int row, uint32_t key);

private:
  // What SelectJob reads: the circuits of the page type and the job's options.
  struct SLookup {
    SZQLookupStamp read;
    std::map<int, SCircuit> circuits;
    bool twoStage = false;
    bool posAlmSeq = false;
  };
  // Reads the lookup of a version.
  std::shared_ptr<const SLookup> ReadLookup(const SZQJobVersionKey& job);
  // Reads the circuits of the page type with an extra filter (may be empty).
  std::map<int, SCircuit> ReadCircuits(const SZQJobVersionKey& job, const std::string& extraFilter);
  void FillRow(int row, uint32_t key, const SCircuit& circuit);

  bool m_bOutput;
  std::string m_strFilter;
  // The lookup in use and the one of the version selected before (never null).
  std::shared_ptr<const SLookup> m_lookup;
  std::shared_ptr<const SLookup> m_previous;
  bool m_bJobOpen = false;
};
