// The base of the correlation pages whose rows are display items: the LEDs
// and switches on the display frames of the panel's CPUs that the selected
// input circuits, output circuits or status conditions act on. It fills the
// thirteen columns of a display-item row, intersects the items of several
// selected items, lists the Add dialog's candidates by LED type, and offers
// its pages the writes and deletes of LED and switch correlations.
//
// Row keys: FrameNo << 24 | CPUNo << 16 | LedNo << 8 | item kind; the LED
// is the first LED of the item (of a switch: the switch's first LED). Item
// kinds: 2 LED, 3 switch (of an input circuit or a status), 130 and 131 the
// same of an output circuit.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQPgBase.h"
#include "jobmodel/ZQDispRowKey.h"

class CZQPgDevDispCorrs : public CZQPgBase {
public:
  enum EColumn : int {
    ColNode = 0,
    ColCpuTag = 1,
    ColAdder = 2,
    ColAdderType = 3,
    ColIdx = 4,
    ColLinked = 5,
    ColFrame = 6,
    ColLed = 7,
    ColSw = 8,
    ColGrp = 9,
    ColType = 10,
    ColAssignment = 11,
    ColTag = 12,
    ColCount = 13,
  };
  static constexpr int kNone = 255;

  CZQPgDevDispCorrs(CZQPgParent* host, unsigned caption, uint8_t kind);

  // ---- CZQPgBase ----
  // The items that every selected item acts on (whole keys).
  bool MergeItems(std::vector<uint32_t>& keys, uint8_t kind) override;
  const ListColumnInfo* GetColumns() const override;
  int GetColumnCount() const override { return ColCount; }
  const int* GetKeyColumns() const override;
  void SelectJob(const SZQJobVersionKey& job) override;
  void FillOptRow(int row, uint32_t key) override;
  void FillIptRow(int row, uint32_t key) override;
  // The Add dialog's candidates: the LEDs of the candidate LED types that
  // the pane's pages of the kind do not list.
  void RefreshList() override;
  // "(CPUNo <> c OR FrameNo <> f OR LedNo <> l) AND ..." of every item.
  std::string GetExcludeList() override;
  // The LED on a frame of a CPU of the open version, in a group of an LED
  // type, and an item the page lists (ListsItem).
  bool NamesItem(uint32_t key) override;
  // The row's key is the item's place (CPU, frame, LED), which an adder
  // added or deleted before it shifts, by this program or another one: the
  // copy keeps the LED group that the LED shows, its LED type and the
  // frame's type, so that a paste takes the item only while its place still
  // shows that group.
  uint32_t CopyMarkOf(uint32_t rowKey) override;

  // The LED types the Add dialog may offer; none here.
  virtual std::vector<uint8_t> GetCandidateLedTypes() { return {}; }
  // Whether the page lists the item at the LED, whose frame and LED type the
  // open version has (NamesItem): what its add writes must be there.
  virtual bool ListsItem(const SZQJobVersionKey& job, const SZQDispRow& row, int frameType, int ledType) const {
    return true;
  }

  // ---- for the pages ----
  // Asks before an item whose LED group holds a second LED gets
  // correlations; false when the user cancelled. Pane only.
  bool CheckLinked(uint32_t key, uint8_t category);
  // Adds the circuits to the group of the item's LED at the offset (when the
  // item has that many LEDs) where missing; true when a row was added.
  bool AddIptLed(const std::vector<uint32_t>& ckts, int cpu, int frame, int led, int offset, bool chkActive);
  bool AddOptLed(const std::vector<uint32_t>& ckts, int cpu, int frame, int led, int offset, bool chkActive);
  // Removes the circuits from the groups of every LED of the item.
  void DeleteCktLeds(const std::vector<uint32_t>& ckts, int cpu, int frame, int led, bool output);
  // For proving outputs: the item's LEDs leave the group's inputs, and the
  // item's LEDs no longer show the group.
  void DeleteProvingLeds(const std::vector<uint32_t>& ckts, int cpu, int frame, int led);
  // The circuits leave the manual-control group of the item's switch in
  // every state; outputs also lose the switch input's correlation.
  void DeleteSwitchCorrs(const std::vector<uint32_t>& ckts, int cpu, int frame, int led, bool output);
  void FillItemRow(int row, int cpu, int frame, int led);
  // Columns 0-9.
  void FillItemPlace(int row, int cpu, int frame, int led);

  // A display item named by its LED, for a message ("Node 1 Frame 0 Led 4").
  static std::string LedName(int cpu, int frame, int led);
  // The Type column's text of an assignment category.
  static std::string TypeText(uint8_t category);
  // The circuit number of a circuit selection key.
  static int CircuitOf(uint32_t key) { return static_cast<int>(ZQSelCktNo(key)); }

  // ---- reads of a job version (-1: no row) ----
  static int FrameType(const SZQJobVersionKey& job, int cpu, int frame);
  static int CpuType(const SZQJobVersionKey& job, int cpu);
  static int LedGroup(const SZQJobVersionKey& job, int cpu, int frame, int led);
  // The LED type of the group of the LED.
  static int LedType(const SZQJobVersionKey& job, int cpu, int frame, int led);
  // The number of LEDs that show the group.
  static int GroupLedCount(const SZQJobVersionKey& job, int group);
  static int SwitchIptCkt(const SZQJobVersionKey& job, int cpu, int frame, int sw);
  // The adder type of a frame type on a CPU type of the job's product (the
  // CPU type's own row before the generic one), as the walk of the CPU's
  // frames takes it; -1 when the product has none.
  static int AdderTypeOf(const SZQJobVersionKey& job, int cpuType, int frameType);
  // Whether the system tables know the CPU type as a CPU's own.
  static bool CpuTypeKnown(int cpuType);
  // The adder type of a listed item's frame, as AdderTypeOf takes it from
  // the stored CPU and frame types; -1 when they name no adder of the
  // product (another program stored a type this program never writes). Such
  // a frame's items are left out of the page, and the value is shown once
  // per page and frame.
  int ListedAdderType(const SZQJobVersionKey& job, int cpu, int frame) const;
  // The same for a page of another family: `named` holds the frames whose
  // stored values it has shown.
  static int ListedAdderTypeIn(const SZQJobVersionKey& job, int cpu, int frame,
                               std::set<std::pair<int, int>>& named);
  // Whether the LED starts an item of its frame.
  static bool IsItemLed(int frameType, int adderType, int led);
  // The first value of the first row of a query; fallback without a row.
  static int QueryInt(const std::string& sql, int fallback = -1);
  // The rows of a query, integer columns.
  static std::vector<std::vector<int>> QueryRows(const std::string& sql);
  static std::string VersionTerm(const char* table, const SZQJobVersionKey& job);

protected:
  const SZQJobVersionKey& GetSelectedJob() const { return m_job; }
  // The key of the item at the LED on a frame when the LED starts an item
  // (frame and adder type must exist), else 0.
  uint32_t ItemKey(const SZQJobVersionKey& job, int cpu, int frame, int led) const;
  // Appends the key's row at the end and shows it.
  void AppendKeyRow(uint32_t key);
  // Runs the writes of an add in one transaction: a CZQError is shown (not
  // code 3) and rolled back, and the result is false. Then the key joins the
  // items and, with the flag, gets a row.
  bool AddInTransaction(uint32_t key, bool insertRow, const std::function<void()>& work);
  // Deletes the selected rows, one transaction each.
  bool DeleteSelectedRows(const std::function<void(uint32_t key)>& work);
  // Hands one selected item's keys to the compared items or the merge.
  bool TakeItemKeys(std::vector<uint32_t>& keys, bool compared);

private:
  bool AddLed(const std::vector<uint32_t>& ckts, int cpu, int frame, int led, int offset, bool chkActive, bool output);

  SZQJobVersionKey m_job;
  // The frames (CPU, frame) whose stored types were shown as not listable.
  mutable std::set<std::pair<int, int>> m_unlisted;
};
