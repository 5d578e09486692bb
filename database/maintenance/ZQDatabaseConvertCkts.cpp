// Converters of older job databases: options, CPUs, input and output
// circuits and status flags.
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetDispCktMsgJOINIptTag.h"
#include "database/recordsets/SetDisplayCkts.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetJob.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "database/recordsets/SetSYSDevLevels.h"
#include "database/recordsets/SetSYSModels.h"
#include "database/recordsets/SetStatusFlags.h"
#include "database/maintenance/ZQConvertUtil.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/maintenance/ZQJobTables.h"
#include "resources/ZQStringIds.h"

namespace {

// The companion circuit of a device of two addresses lies this far above the
// device's own address (its virtual address).
constexpr int kVirtualOffset = 241;

}  // namespace

// Copies the options rows, then completes them in the target. The target's [Job] row must be there
// already, because both branches read the product from it.
void CZQDatabase::Options(const SZQJobTable& row, int16_t targetJobID, int16_t targetVersionNo, CZQDatabase& target,
                          int16_t sourceJobID, int16_t sourceVersionNo, CZQDatabase& source) {
  ZQCheckConverterCall(row, "Options", target, source);
  // Sources from 122 up need only the copy and the resound time; they return before the model
  // lookup below.
  if (source.GetDbVersion() >= 122) {
    theApp.Trace("CZQDatabase::Options: Converting Options from db V152 or earlier...\n");
    target.CopyJobTable(row.m_pszName, targetJobID, targetVersionNo, sourceJobID, sourceVersionNo, source);
    // These databases have no Auto Resound: the panels that show it take
    // the shortest time, not the column's 0.
    CSetJob job(&target);
    job.m_strFilter = ZQFormat("JobID = %d", targetJobID);
    // Without a job row the product is unknown, so the mend is skipped and the copy stands as it
    // is.
    if (job.OpenFiltered()) CSetOptions::MendResound(&target, targetJobID, targetVersionNo, job.GetProduct());
    return;
  }
  theApp.Trace("CZQDatabase::Options: Converting Options from db V121 or earlier...\n");
  target.CopyJobTable(row.m_pszName, targetJobID, targetVersionNo, sourceJobID, sourceVersionNo, source);

  // Jobs of these databases are ZQ-7000 jobs: the model follows from the
  // system type and the job's brand.
  uint8_t productType = 255;
  int16_t brand = 0;
  {
    CSetJob job(&target);
    job.m_strFilter = ZQFormat("JobID = %d", targetJobID);
    if (job.OpenFiltered()) {
      productType = job.GetProduct();
      brand = job.GetBrand();
    }
  }
  // The starting value 255, left when no job row was found, fails here as well as a wrong product.
  ZQASSERT(productType == 0);
  CSetOptions options(&target);
  // A version without an options row has nothing to complete.
  if (!options.OpenVersion(targetJobID, targetVersionNo)) return;
  CSetSYSModels models(&target);
  const uint8_t model = models.GetModel(productType, options.m_SystemType, static_cast<uint8_t>(brand), nullptr);
  // The system type comes from the old database: one without a model ends
  // the copy as a lookup error.
  if (model == 255) throw CZQError(ZQERR_LOOKUP, "[SYSModels].SystemType", options.m_SystemType);
  // The lookup comes before Edit, so a failed one leaves no row half edited; the model and the
  // times go out in a single Update.
  options.Edit();
  options.m_Model = model;
  if (options.m_TwoStage && options.m_AutoGATm != -1 && options.m_AutoSigSilTm <= options.m_AutoGATm) {
    theApp.MessageBox(ZQFormat(ZQLoadString(ZQ_IDS_AUTO_GA_DISABLED).c_str(), options.m_AutoGATm, options.m_AutoSigSilTm),
                      ZQ_MB_OK, ZQ_IDS_AUTO_GA_DISABLED);
    options.m_AutoGATm = -1;
  }
  // A time of -1 means switched off, and a time that is off cannot conflict. Equal times do
  // conflict: 10 against an inhibit time of 10 is switched off, 11 against 10 stays.
  if (options.m_AutoSigSilTm != -1 && options.m_SigSilInhibTm != -1 &&
      options.m_AutoSigSilTm <= options.m_SigSilInhibTm) {
    // Shown before the assignment, since the text quotes the time that -1 is about to replace.
    theApp.MessageBox(ZQFormat(ZQLoadString(ZQ_IDS_AUTO_SIG_SIL_DISABLED).c_str(), options.m_AutoSigSilTm,
                               options.m_SigSilInhibTm),
                      ZQ_MB_OK, ZQ_IDS_AUTO_SIG_SIL_DISABLED);
    options.m_AutoSigSilTm = -1;
  }
  options.Update();
}

// Copies the table the row names without further change. ConvertDispFrames and the LED converters
// read CPU types from the target's [CPUConfig], so its rows must have arrived before those run.
void CZQDatabase::ConvertCPUConfig(const SZQJobTable& row, int16_t targetJobID, int16_t targetVersionNo,
                                   CZQDatabase& target, int16_t sourceJobID, int16_t sourceVersionNo,
                                   CZQDatabase& source) {
  target.CopyJobTable(row.m_pszName, targetJobID, targetVersionNo, sourceJobID, sourceVersionNo, source);
}

// Copies the input circuits, then works on the copied rows in up to three steps chosen by the
// source's version: 41 or less takes all three, 42 to 94 skips the messages, and 95 or more
// handles only the devices of two addresses.
void CZQDatabase::ConvertIptCkts(const SZQJobTable& row, int16_t targetJobID, int16_t targetVersionNo,
                                 CZQDatabase& target, int16_t sourceJobID, int16_t sourceVersionNo,
                                 CZQDatabase& source) {
  ZQCheckConverterCall(row, "InputCircuits", target, source);
  const int version = source.GetDbVersion();
  target.CopyJobTable(row.m_pszName, targetJobID, targetVersionNo, sourceJobID, sourceVersionNo, source);

  if (version < 42) {
    theApp.Trace("ConvertIptCkts: Converting Messages to Tags...\n");
    {
      // One matching row is enough to ask. The loop below reads CPU 0 alone, so messages assigned
      // to other CPUs would not become tags; No ends the copy with ZQERR_ABORTED.
      CSetDisplayCkts grouped(&source);
      if (grouped.OpenVersion(sourceJobID, sourceVersionNo, "", "( CPUNo > 0  OR  Queue > 4 )")) ZQAskContinue(2023);
    }
    CSetDispCktMsgJOINIptTag messages(&source);
    CSetInputCircuits inputs(&target);
    inputs.OpenVersion(targetJobID, targetVersionNo);
    if (messages.OpenCPU(sourceJobID, sourceVersionNo, 0)) {
      // A message whose circuit is not in the target is passed over.
      for (; !messages.IsEOF(); messages.MoveNext())
        if (inputs.FindFirstInt("CktNo", messages.m_CktNo))
          inputs.AddTag(messages.m_Message, static_cast<uint16_t>(messages.m_CktNo));
    }
  }

  if (version < 95) {
    theApp.Trace("ConvertIptCkts: Converting device sensitivities...\n");
    CSetOptions options(&target);
    // The options select the levels to search, so a missing row is an error here, whereas the
    // Options converter just returns. The target's [Options] must be filled before the input
    // circuits are converted.
    if (!options.OpenVersion(targetJobID, targetVersionNo))
      throw CZQError(ZQERR_NO_JOB_RECORDS, "CZQDatabase::ConvertIptCkts", "Options");
    CSetSYSDevLevels levels(&target);
    levels.OpenLevels(options.m_DevParamType, options.m_DriftComp);
    CSetInputCircuits inputs(&target);
    if (inputs.OpenVersion(targetJobID, targetVersionNo, "CktNo")) {
      for (; !inputs.IsEOF(); inputs.MoveNext()) {
        inputs.Edit();
        // The old number times ten is what the lookup takes, and its answer for the device type is
        // what gets stored: an old 3 asks with 30. A second run over the same row would scale it
        // again, hence the version test.
        inputs.m_DaySens = levels.GetMaxLevel(inputs.m_DevType, inputs.m_DaySens * 10);
        inputs.m_NightSens = levels.GetMaxLevel(inputs.m_DevType, inputs.m_NightSens * 10);
        inputs.Update();
      }
    }
  }

  // Devices of two addresses: the second address becomes a circuit of its
  // own at the device's virtual address.
  theApp.Trace("ConvertIptCkts: Converting to Virtual Address...\n");
  // Two recordsets on one table: inputs walks the circuits while added takes the new ones, so
  // adding does not move the walk off its current row.
  CSetInputCircuits inputs(&target);
  CSetInputCircuits added(&target);
  added.OpenVersion(targetJobID, targetVersionNo);
  if (!inputs.OpenVersion(targetJobID, targetVersionNo, "CktNo")) return;
  for (; !inputs.IsEOF(); inputs.MoveNext()) {
    const int16_t addr = inputs.m_DevAddr;
    switch (inputs.m_DevType) {
      case 2305:
      case 2312:
      case 2324:
      case 2325:
        // Both circuits of the pair refer to each other. A device at address 7 gets primary
        // address 248 (7 + 241), and the new circuit of type 2323 stands at 248 and is given 7.
        // Type 2323 has no case here, so the walk would leave it alone if it met one.
        inputs.Edit();
        inputs.m_PrimDevAddr = static_cast<int16_t>(addr + kVirtualOffset);
        inputs.Update();
        added.AddCircuit(inputs.m_LoopNo, static_cast<int16_t>(addr + kVirtualOffset), 2323, 1, 0, 0, addr, true,
                         false, false, 255, 255, 0, 0, nullptr, false, false, -1, -1, false);
        break;
      // The second circuit exists already, so it is moved rather than added. With the device at 7,
      // a 2311 circuit at 8 goes to 248 with primary address 7; without such a partner only the
      // device's own row changes.
      case 2310: {
        const uint8_t loop = inputs.m_LoopNo;
        inputs.Edit();
        inputs.m_PrimDevAddr = static_cast<int16_t>(addr + kVirtualOffset);
        inputs.m_DevOptions = inputs.m_ClassA ? 1 : 0;
        inputs.Update();
        // Its partner (2311) at the next address of the same loop moves to
        // the virtual address.
        CSetInputCircuits partner(&target);
        // The loop belongs to the search, since another loop can use the same address.
        if (partner.OpenVersion(targetJobID, targetVersionNo, "CktNo",
                                ZQFormat("LoopNo = %d AND DevAddr = %d AND DevType = 2311", loop, addr + 1))) {
          partner.Edit();
          partner.m_DevAddr = static_cast<int16_t>(addr + kVirtualOffset);
          partner.m_PrimDevAddr = addr;
          partner.Update();
        }
        break;
      }
      // Other types stay as they are, a 2311 already moved by its partner among them.
      default:
        break;
    }
  }
}

// Copies the output circuits and completes them in the target: a change of type for sources up to
// version 36, then a second circuit for each 2307 device whatever the version.
void CZQDatabase::ConvertOptCkts(const SZQJobTable& row, int16_t targetJobID, int16_t targetVersionNo,
                                 CZQDatabase& target, int16_t sourceJobID, int16_t sourceVersionNo,
                                 CZQDatabase& source) {
  ZQCheckConverterCall(row, "OutputCircuits", target, source);
  const int version = source.GetDbVersion();
  target.CopyJobTable(row.m_pszName, targetJobID, targetVersionNo, sourceJobID, sourceVersionNo, source);

  if (version <= 36) {
    theApp.Trace("ConvertOptCkts: Converting relay device types...\n");
    CSetOutputCircuits relays(&target);
    // The process type is part of the filter, so 262 circuits of other processes keep their type.
    if (relays.OpenVersion(targetJobID, targetVersionNo, "CktNo", "ProcessType = 15 AND DevType = 262")) {
      for (; !relays.IsEOF(); relays.MoveNext()) {
        relays.Edit();
        relays.m_DevType = 263;
        relays.Update();
      }
    }
  }

  theApp.Trace("ConvertOptCkts: Converting relay device types to virtual address...\n");
  CSetOutputCircuits relays(&target);
  CSetOutputCircuits added(&target);
  added.OpenVersion(targetJobID, targetVersionNo);
  // The filter lets only 2307 in, so the added circuits of type 2322 are not taken for devices to
  // be paired again.
  if (!relays.OpenVersion(targetJobID, targetVersionNo, "CktNo", "DevType = 2307")) return;
  for (; !relays.IsEOF(); relays.MoveNext()) {
    const int16_t addr = relays.m_DevAddr;
    relays.Edit();
    // A circuit at address 10 gets primary address 251 (10 + 241), and the new one stands at 251
    // on the same loop and is given 10 in turn.
    relays.m_PrimDevAddr = static_cast<int16_t>(addr + kVirtualOffset);
    relays.Update();
    added.AddCircuit(relays.m_LoopNo, static_cast<int16_t>(addr + kVirtualOffset), 2322, 15, 0, addr, true, false,
                     false, nullptr, 0, false, true);
  }
}

// Copies the flags, then adds a default row for each listed status that the version lacks.
void CZQDatabase::StatusFlags(const SZQJobTable& row, int16_t targetJobID, int16_t targetVersionNo,
                              CZQDatabase& target, int16_t sourceJobID, int16_t sourceVersionNo,
                              CZQDatabase& source) {
  ZQCheckConverterCall(row, "StatusFlags", target, source);
  const int version = source.GetDbVersion();
  target.CopyJobTable(row.m_pszName, targetJobID, targetVersionNo, sourceJobID, sourceVersionNo, source);

  // The statuses that came after the source's time; a status the source
  // holds already keeps its flags.
  std::vector<uint8_t> statuses;
  // A source of version 150 is offered 52, 53, 54 and 45, one of 153 or later only 45.
  if (version < 153) statuses = {52, 53, 54};
  statuses.push_back(45);
  CSetStatusFlags flags(&target);
  flags.OpenVersion(targetJobID, targetVersionNo, "Status");
  for (uint8_t status : statuses) {
    // Searched among the copied rows, which is why the copy precedes this loop; without the test a
    // status could get a second row.
    if (flags.FindFirstInt("Status", status)) continue;
    flags.AddNew();
    flags.m_JobID = targetJobID;
    flags.m_VersionNo = targetVersionNo;
    flags.m_Status = status;
    flags.m_Silenceable = true;
    flags.m_2ndStage = false;
    flags.m_EnableRqd = false;
    ZQMarkFieldsSet(flags, flags.m_JobID, flags.m_VersionNo, flags.m_Status);
    flags.Update();
  }
}
