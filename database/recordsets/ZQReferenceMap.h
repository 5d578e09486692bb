// The map of references inside one job version, and the one mechanism that
// deletes and renumbers numbered rows while keeping every row that refers to
// them consistent.
//
// A job table row belongs to its job version through foreign keys of the
// database ([JobVersions] cascades to every job table), so deleting a job or a
// version needs nothing of this map. Inside a version, rows refer to each
// other by number (CPU, loop, circuit, output zone, group, frame, LED group,
// property and message numbers), often with sentinels such as -1 that name
// nothing; those references are listed in database/schema/references.txt,
// which is compiled into the program. One line there is one referring column:
//
//   table  column  ref_table  ref_column  scope  sentinels  on_delete  on_renumber  explicit  except
//
// e.g. "IOCorrs IptCkt InputCircuits CktNo JobID,VersionNo - cascade follow - -":
// [IOCorrs].[IptCkt] names an input circuit of the same version; deleting the
// circuit deletes the correlation, renumbering circuits renumbers it. Scope
// columns are shared by the referring and the referred row (a frame is
// numbered within its CPU: "JobID,VersionNo,CPUNo"). Sentinel values refer to
// nothing and are never changed. on_delete: cascade (delete the referring
// row), sentinel (set the column to the first sentinel) or none; on_renumber:
// follow or none (numbers that are never renumbered). except: rows of the
// table that are no reference at all ("DevType=1024": a switch input names
// no loop, whatever its LoopNo holds); the map neither deletes, moves nor
// checks them.
//
// How record sets use it (every operation runs in a savepoint of its own, so
// it is done completely or not at all, inside or outside a transaction):
//
//   // Delete input circuit 5 of job 7 version 1, then number every later
//   // circuit one lower, in [InputCircuits] and in every referring column.
//   CZQReferenceMap::Get().DeleteAndRenumber(db, {"InputCircuits", "CktNo", 7, 1, {}, 5},
//                                            "CSetInputCircuits::DeleteCircuit");
//
//   // Delete frame 2 of CPU 8 (no renumbering): its switch and LED rows go.
//   CZQReferenceMap::Get().DeleteNumber(db, {"DisplayFrames", "FrameNo", 7, 1, {{"CPUNo", 8}}, 2});
//
//   // CPU 33 becomes CPU 34: every row naming CPU 33 follows.
//   CZQReferenceMap::Get().ChangeNumber(db, {"CPUConfig", "CPUNo", 7, 1, {}, 33}, 34);
//
// Every delete names its operation as `caller`. An operation that has
// already deleted the referring rows of the number it deletes is listed in
// their "explicit" column: the map then leaves out the delete step of those
// references (cascade or sentinel), and only that step. Renumbering always
// follows, named or not: no operation renumbers referring rows itself, so a
// name can never stop the later rows from moving down. Deletes follow
// chains: when a cascade deletes rows that are referred to themselves (the
// loops of a deleted CPU),
// the rows referring to those go too (their circuits, and the circuits'
// correlations), without renumbering.
//
// Tests check a version (or the whole database) with FindDanglingReferences:
// every referring value must name an existing row, and the foreign keys must
// hold.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CZQDatabase;

// One referring column of the map.
struct SZQReference {
  enum EOnDelete { kCascade, kSentinel, kNone };

  std::string table;      // the referring table
  std::string column;     // its referring column
  std::string refTable;   // the table of the referred number
  std::string refColumn;  // the referred number
  std::vector<std::string> scope;  // columns both rows share (JobID, VersionNo, ...)
  std::vector<int> sentinels;      // values that refer to nothing
  EOnDelete onDelete = kCascade;
  bool followRenumber = true;
  std::vector<std::string> explicitBy;  // operations that delete these rows themselves
  std::string exceptColumn;             // rows with exceptColumn = exceptValue refer to nothing
  long long exceptValue = 0;

  bool IsSentinel(long long value) const;
  bool IsExplicitFor(const std::string& caller) const;
  // " AND <the row is a reference>" for a WHERE clause over the table, its
  // columns prefixed by `alias` ("r." or empty); empty without an except.
  std::string ReferringRows(const std::string& alias = std::string()) const;
};

// A number of a numbered table within its scope: loop 3 of version (7, 1) is
// {"LoopConfig", "LoopNo", 7, 1, {}, 3}; frame 2 of CPU 8 is
// {"DisplayFrames", "FrameNo", 7, 1, {{"CPUNo", 8}}, 2}. `scope` gives the
// scope columns beyond JobID and VersionNo.
struct SZQNumber {
  std::string table;
  std::string column;
  int16_t jobID = 0;
  int16_t versionNo = 0;
  std::vector<std::pair<std::string, int>> scope;
  long long number = 0;
};

// Rows of one referring column that named nothing and were mended.
struct SZQDroppedReferences {
  const SZQReference* reference;
  long long rows;  // deleted, or set to the sentinel (on_delete "sentinel")
};

class CZQReferenceMap {
public:
  // The map compiled into the program (database/schema/references.txt).
  static const CZQReferenceMap& Get();
  // Reads a map in the text form above; throws std::invalid_argument naming
  // the line of the first fault.
  static CZQReferenceMap Parse(const std::string& text);

  const std::vector<SZQReference>& GetReferences() const { return m_refs; }
  // The references to one numbered column.
  std::vector<const SZQReference*> ReferencesTo(const std::string& refTable, const std::string& refColumn) const;

  // Deletes the rows numbered `n` and applies on_delete to every row that
  // refers to them (but those `caller` has deleted itself), following chains
  // of cascades. Nothing is renumbered.
  void DeleteNumber(CZQDatabase& db, const SZQNumber& n, const std::string& caller = std::string()) const;
  // DeleteNumber, then every number above `n.number` in its scope becomes one
  // lower, in the numbered table and in every referring column that follows
  // renumbering (sentinels stay), whoever the caller is.
  void DeleteAndRenumber(CZQDatabase& db, const SZQNumber& n, const std::string& caller = std::string()) const;
  // Every number from `n.number` on in its scope becomes one higher, in the
  // numbered table and in every following referring column: makes room for a
  // row inserted at `n.number`.
  void OpenGap(CZQDatabase& db, const SZQNumber& n) const;
  // The rows numbered `n.number` take `newNumber`, and every referring value
  // follows. False, and nothing changed, when a row with `newNumber` exists.
  bool ChangeNumber(CZQDatabase& db, const SZQNumber& n, long long newNumber) const;
  // Numbers the rows of `n.table` in `n`'s scope 0, 1, 2, ... in their
  // present order (`n.number` is not used), every referring value
  // following; numbers below 0 stay. Returns how many numbers changed.
  long long CloseGaps(CZQDatabase& db, const SZQNumber& n) const;

  // Every referring value of a job version (jobID 0x8000: of the whole
  // database) that is no sentinel and names no existing row, and every row
  // that breaks a foreign key; one line of text each, none when consistent.
  // With `tables`, only the references held by a row of one of them or
  // naming one, and the foreign keys those tables hold: what a change of
  // the rows of these tables alone can break.
  std::vector<std::string> FindDanglingReferences(CZQDatabase& db, int16_t jobID, int16_t versionNo,
                                                  const std::set<std::string>* tables = nullptr) const;
  // Mends every referring value of a job version that is no sentinel and
  // names no existing row as a delete of the named row would have: the row
  // is deleted (cascade, following chains) or its value becomes the
  // sentinel. Rows are not renumbered. Returns what was mended, by column.
  std::vector<SZQDroppedReferences> DropDanglingReferences(CZQDatabase& db, int16_t jobID, int16_t versionNo) const;

private:
  void DeleteRows(CZQDatabase& db, const SZQNumber& n, const std::string& caller, int depth) const;
  void Shift(CZQDatabase& db, const SZQNumber& n, long long from, long long delta) const;

  std::vector<SZQReference> m_refs;
};
