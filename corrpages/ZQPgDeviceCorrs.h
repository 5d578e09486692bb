// The base of every correlation page whose rows are circuits: input circuits
// or output circuits of one circuit type ([SYSProcTypes].LedCktType, the page
// type). It reads and formats the circuit rows (11 columns), fills the Add
// dialog's candidates with the circuits of its type that are not listed yet,
// names the listed circuits for the exclusion list and pairs the rows of two
// job versions by loop, address and type, so that a renumbered device stays
// the same item. Which table links the circuits to the selected items is the
// business of each page class: ShowCorrs, the two SQL texts, AddCorr and
// DeleteCorrs.
//
// Row keys: CktNo << 16 | page type << 8 | item kind (ZQCircuitRowKey); bit 7
// of the kind follows the Output flag of the page type's process types.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQPgBase.h"
#include "database/recordsets/SetInputCircuits.h"

class CSetCktAddersSYS;
class CSetInputCircuitsSYS;
class CSetOutputCircuitsSYS;
class CSetOutputZones;

class CZQPgDeviceCorrs : public CZQPgBase {
public:
  // Columns of a circuit row.
  enum EColumn : int {
    ColType = 0,
    ColNode = 1,
    ColLoop = 2,
    ColAddr = 3,
    ColCktNo = 4,
    ColDevice = 5,
    ColF1 = 6,
    ColF2 = 7,
    ColF3 = 8,
    ColF4 = 9,
    ColTag = 10,
    ColCount = 11,
  };
  // Device and process types the circuit pages single out.
  static constexpr int kDevTypeSwitchInput = CSetInputCircuits::kSwitchInputType;  // input of a display switch
  static constexpr int kProcTypeRemoteSwitch = 8;
  static constexpr int kDevTypePhoneControl = 268;
  static constexpr int kProcTypeProving = 15;

  // The kind's bits 0-6 are taken as given; bit 7 becomes the Output flag of
  // the first [SYSProcTypes] row of the page type (one must exist).
  CZQPgDeviceCorrs(CZQPgParent* host, uint8_t type, unsigned caption, uint8_t kind);
  ~CZQPgDeviceCorrs() override;

  // ---- CZQPgBase ----
  const ListColumnInfo* GetColumns() const override;
  int GetColumnCount() const override { return ColCount; }
  const int* GetKeyColumns() const override;
  // Subclasses read their own table: here a programming error.
  bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) override;
  // Opens the page's lookups on a job version (OpenLookups). The lookups of
  // the last two versions are kept: selecting one of them again while the
  // database holds the same data takes them as they are.
  void SelectJob(const SZQJobVersionKey& job) override;
  void FillOptRow(int row, uint32_t key) override;
  void FillIptRow(int row, uint32_t key) override;
  // The circuits of the page's side and type not listed by the pane's pages.
  void RefreshList() override;
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool active) override;
  // A circuit of the page's side and type in the open version (HasCircuit).
  bool NamesItem(uint32_t key) override;
  // A row's circuit, copied, is named by its loop and address; pasted, it is
  // the circuit of the page's side, type and exclusions standing there now.
  std::optional<uint32_t> CopyKeyOf(uint32_t rowKey) override;
  std::optional<uint32_t> RowKeyOfCopy(uint32_t copyKey) override;
  // The device type and tag at the circuit's loop and address.
  uint32_t CopyMarkOf(uint32_t rowKey) override;
  bool DeleteCorrs(const std::vector<uint32_t>& selection) override;
  // "12,15,20": the CktNo of every listed item.
  std::string GetExcludeList() override;
  // Orders the open job's row against the compared job's row by Lp and Addr
  // (as the list sorts them, numbers) and Type: equal texts are the same
  // device even when its CktNo changed (CompareCircuitRows).
  int CompareRows(const CZQListModel& list, int rowA, int rowB) const override;
  // The pairing of two circuit rows of the pages whose rows are circuits,
  // which all show Type, Lp and Addr in columns 0, 2 and 3: what identifies
  // a device for the user, its place and type, never the circuit number
  // (the key), which a renumbering delete changes and gives to another
  // device. The rows are those the merge pairs, not rows found by their key:
  // the two versions may each hold a row with the key.
  static int CompareCircuitRows(const CZQListModel& list, int rowA, int rowB);

  // ---- for the page classes ----
  const std::string& GetCircuitFilter() const { return m_strFilter; }
  // Whether the page lists output circuits (bit 7 of the kind).
  bool IsOutputPage() const { return ZQIsOutputKind(GetKind()); }
  // The row key of a circuit of this page.
  uint32_t CircuitKey(uint32_t cktNo) const;
  // Whether the circuit is one of the page's circuits in the job version of
  // the last SelectJob (its side, its type, the input-side exclusions).
  bool HasCircuit(uint32_t cktNo);
  // The key's row appended at the end (the page's new correlation).
  void AppendKeyRow(uint32_t key);
  // The job version of the last SelectJob.
  const SZQJobVersionKey& GetSelectedJob() const { return m_job; }

  CSetInputCircuitsSYS& InputCircuits();
  CSetOutputCircuitsSYS& OutputCircuits();
  CSetOutputZones& OutputZones();
  CSetCktAddersSYS& CircuitAdders();

  // A tag as listed: every run of blanks made one blank.
  static std::string CollapseBlanks(std::string text);
  // A circuit named by its number, for a message ("CktNo 6").
  static std::string CircuitName(uint32_t cktNo);

protected:
  // Opens the lookups of SelectJob: the circuits of the page's side and
  // type, the circuit adders and the job's options.
  virtual void OpenLookups(const SZQJobVersionKey& job);
  // Pages with a filter of their own put it in place of the page type's.
  void SetCircuitFilter(const std::string& filter) { m_strFilter = filter; }
  // The Add dialog's exclusion list for the page's kind (empty: none).
  std::string HostExclusionList() const;
  // Fills the list with the circuits of the page's side in the open job
  // version that pass the filter and the test (CktNo), sorted by loop and
  // address; the circuit adders and the job's options are read for the rows.
  void FillCandidates(const std::string& filter, const std::function<bool(uint32_t cktNo)>& accept = nullptr);
  // Runs the add of one candidate in one transaction: a CZQError is shown
  // (not code 3) and rolled back, and the result is false. After the commit
  // the key joins the items when every selected item holds the correlation
  // now (holds), and gets a row at the end when the page is active.
  bool AddInTransaction(const std::vector<uint32_t>& selection, uint32_t key, bool active,
                        const std::function<void()>& work, const std::function<bool(uint32_t item)>& holds);
  // Deletes the selected rows, one transaction each: the work of every row's
  // key with every selected item, then the key leaves the items and its row
  // goes. A CZQError is shown (not code 3) and rolls back the current row.
  bool DeleteSelectedRows(const std::vector<uint32_t>& selection, const std::function<void(uint32_t key)>& work);

private:
  struct SLookups;
  // "adder.index" of a hard-wired circuit of a circuit adder.
  std::string AdderAddress(uint8_t loopNo, int16_t devAddr);
  void ReadOptions(const SZQJobVersionKey& job);

  std::string m_strFilter;
  // The lookups in use and those of the version selected before.
  std::unique_ptr<SLookups> m_pLookups;
  std::unique_ptr<SLookups> m_pPrevious;
  SZQJobVersionKey m_job;
};
