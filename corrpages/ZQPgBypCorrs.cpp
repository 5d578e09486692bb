/*
 * Lists the circuits linked to the selected groups, stored in BypOptCkts or BypIptCkts as
 * IsOutputPage() decides. Reading, adding and deleting links must all pick the same side, or a
 * change would not appear in the rows read afterwards. GroupSQL supplies the shared body of the
 * count and list queries that CZQPgBase::CorrsEqual uses to compare two job versions.
 */
#include "corrpages/ZQPgBypCorrs.h"

#include <algorithm>

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQCorrPageTable.h"
#include "corrpages/ZQPageRows.h"
#include "database/recordsets/SetBypCkts.h"
#include "database/recordsets/SetInputCircuits.h"

// The base class takes caption and kind ahead of type, unlike this constructor. Kind and type are
// both uint8_t, so swapping them would compile unnoticed.
CZQPgBypCktCorrs::CZQPgBypCktCorrs(CZQPgParent* host, uint8_t type, unsigned caption, uint8_t kind, bool output)
    : CZQPgGroupCktCorrs(host, caption, kind, type, output) {}

const ListColumnInfo* CZQPgBypCktCorrs::GetColumns() const {
  // The table is static because the list refers to it by pointer. Its number of entries must agree
  // with GetColumnCount(), which is passed to SetColumns beside it.
  static const ListColumnInfo columns[] = {
      {580, 0, 75, 9}, {582, 1, 0, 0},  {583, 1, 25, 0}, {584, 1, 45, 4}, {585, 1, 0, 0},
      {581, 0, 75, 12}, {616, 0, 27, 2}, {617, 0, 27, 2}, {618, 0, 27, 0}, {586, 0, 200, 14},
  };
  return columns;
}

// Device types 0x900 to 0x9FF show their stored address; any other type shows the device address
// with ".1" appended, so 12 becomes "12.1".
std::string CZQPgBypCktCorrs::GetOtherAddress(const SCircuit& circuit) const {
  if (circuit.devType >= 0x900 && circuit.devType <= 0x9FF) return circuit.address;
  return ZQFormat("%i.1", circuit.devAddr);
}

// Returns the group's circuit numbers in ascending order. Circuits of every type are included
// here, whereas GroupSQL narrows them to the page's type.
std::vector<int> CZQPgBypCktCorrs::ReadLinks(const SZQJobVersionKey& job, uint32_t item) {
  std::vector<int> ckts;
  const char* table = IsOutputPage() ? "BypOptCkts" : "BypIptCkts";
  for (const auto& row : ZQPageRows(ZQFormat("SELECT CktNo FROM %s WHERE JobID = %d AND VersionNo = %d AND "
                                             "BypGrpNo = %d ORDER BY BypGrpNo, CktNo",
                                             table, job.jobID, job.versionNo, ZQSelNumber(item))))
    ckts.push_back(static_cast<int>(row[0].AsInt()));
  return ckts;
}

namespace {

template <class TSet>
void AddTo(const SZQJobVersionKey& job, const std::vector<uint32_t>& selection, int cktNo) {
  // One recordset, opened once for the job version, serves all selected groups. Group and circuit
  // numbers are narrowed to int16_t, so they must not exceed 32767.
  TSet set(theApp.GetDatabase());
  set.OpenVersion(job.jobID, job.versionNo);
  for (uint32_t group : selection) set.AddCkt(static_cast<int16_t>(ZQSelNumber(group)), static_cast<int16_t>(cktNo));
}

template <class TSet>
void DeleteFrom(const SZQJobVersionKey& job, const std::vector<uint32_t>& selection, int cktNo) {
  TSet set(theApp.GetDatabase());
  set.OpenVersion(job.jobID, job.versionNo);
  for (uint32_t group : selection) set.DeleteCkt(static_cast<int16_t>(ZQSelNumber(group)), static_cast<int16_t>(cktNo));
}

}  // namespace

void CZQPgBypCktCorrs::AddLinks(const SZQJobVersionKey& job, const std::vector<uint32_t>& selection, int cktNo) {
  if (IsOutputPage())
    AddTo<CSetBypOptCkts>(job, selection, cktNo);
  else
    AddTo<CSetBypIptCkts>(job, selection, cktNo);
}

void CZQPgBypCktCorrs::DeleteLinks(const SZQJobVersionKey& job, const std::vector<uint32_t>& selection, int cktNo) {
  if (IsOutputPage())
    DeleteFrom<CSetBypOptCkts>(job, selection, cktNo);
  else
    DeleteFrom<CSetBypIptCkts>(job, selection, cktNo);
}

// Puts a caller's SELECT part before a fixed FROM and WHERE, so that count and list cover the same
// rows. The join to SYSProcTypes keeps the circuits whose LedCktType is the page's type; others in
// the group are left out. The input side also leaves out circuits with the device type
// kSwitchInputType.
std::string CZQPgBypCktCorrs::GroupSQL(const char* select, int16_t jobID, int16_t versionNo, uint32_t group) const {
  if (IsOutputPage())
    return ZQFormat("%s FROM BypOptCkts, OutputCircuits, SYSProcTypes WHERE BypOptCkts.JobId = OutputCircuits.JobId "
                    "AND BypOptCkts.VersionNo = OutputCircuits.VersionNo AND BypOptCkts.CktNo = OutputCircuits.CktNo "
                    "AND OutputCircuits.ProcessType = SYSProcTypes.ProcessType AND BypOptCkts.JobId = %d AND "
                    "BypOptCkts.VersionNo = %d AND BypOptCkts.BypGrpNo = %i AND SYSProcTypes.LedCktType = %i",
                    select, jobID, versionNo, ZQSelNumber(group), GetType());
  return ZQFormat("%s FROM BypIptCkts, InputCircuits, SYSProcTypes WHERE BypIptCkts.JobId = InputCircuits.JobId AND "
                  "BypIptCkts.VersionNo = InputCircuits.VersionNo AND BypIptCkts.CktNo = InputCircuits.CktNo AND "
                  "InputCircuits.ProcessType = SYSProcTypes.ProcessType AND BypIptCkts.JobId = %d AND "
                  "BypIptCkts.VersionNo = %d AND BypIptCkts.BypGrpNo = %i AND SYSProcTypes.LedCktType = %i AND "
                  "InputCircuits.DevType <> %i",
                  select, jobID, versionNo, ZQSelNumber(group), GetType(), CSetInputCircuits::kSwitchInputType);
}

std::string CZQPgBypCktCorrs::GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  return GroupSQL("SELECT COUNT(*)", jobID, versionNo, key);
}

// Versions are compared by loop and device address, not by circuit number, so a circuit renumbered
// at the same address counts as unchanged. Sorting by exactly the selected fields makes the order
// sufficient: rows that tie are identical.
std::string CZQPgBypCktCorrs::GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  const char* circuits = IsOutputPage() ? "OutputCircuits" : "InputCircuits";
  return GroupSQL(ZQFormat("SELECT %s.LoopNo, %s.DevAddr", circuits, circuits).c_str(), jobID, versionNo, key) +
         ZQFormat(" ORDER BY %s.LoopNo, %s.DevAddr", circuits, circuits);
}

// The definition's type ends up in the GroupSQL filter, so one class can serve a separate page for
// each circuit type.
std::unique_ptr<CZQPgBase> ZQMakePgBypIptCorrs(CZQPgParent* host, const SZQPageDef& def) {
  return std::make_unique<CZQPgBypIptCorrs>(host, def.type, def.caption, ZQ_KIND_INPUT_CKTS);
}

std::unique_ptr<CZQPgBase> ZQMakePgBypOptCorrs(CZQPgParent* host, const SZQPageDef& def) {
  return std::make_unique<CZQPgBypOptCorrs>(host, def.type, def.caption, ZQ_KIND_INPUT_CKTS);
}
