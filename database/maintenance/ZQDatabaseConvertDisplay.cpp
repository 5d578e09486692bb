// Converters of older job databases: texts of manual-control and proving
// groups, system messages, display frames and custom messages.
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQPanelText.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetDisplayCktLists.h"
#include "database/recordsets/SetDisplayConfig.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetDisplayGroupTags.h"
#include "database/recordsets/SetManCtrlGroups.h"
#include "database/recordsets/SetMessages.h"
#include "database/maintenance/ZQConvertUtil.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/maintenance/ZQJobTables.h"
#include "platform/dao/DaoRecordset.h"
#include "resources/ZQStringIds.h"

namespace {

// The standard texts of the old displays: their widths count characters.
std::string Format1(int stringId, const std::string& text) {
  // The converters compare the result with stored texts by ==, so a change of width or padding
  // here would make standard texts look like custom ones.
  std::string out;
  ZQFormatChars(ZQLoadString(stringId), text, out);
  return out;
}

// Moves the display assignments of one CPU from a message number to another.
template <class TSet>
void RenumberAssignments(CZQDatabase& db, int16_t jobID, int16_t versionNo, uint8_t cpuNo, int32_t from, int32_t to) {
  TSet rows(&db);
  // The CPU is part of the filter, so the same message on other CPUs keeps its number; no matching
  // row means nothing to move.
  if (!rows.OpenVersion(jobID, versionNo, "", ZQFormat("CPUNo = %i AND MsgNo = %i", cpuNo, from))) return;
  for (; !rows.IsEOF(); rows.MoveNext()) {
    rows.Edit();
    rows.m_MsgNo = to;
    rows.Update();
  }
}

// The messages of one kind of circuit rebuilt from the assignments of an older
// database, where a message belonged to no CPU: every assignment is kept, and
// a message shown on more than one CPU gets a copy of its own on each further
// CPU.
template <class TSet, void (TSet::*Add)(uint8_t, int16_t, int32_t)>
void RebuildMessages(CZQDatabase& target, int16_t targetJobID, int16_t targetVersionNo, CZQDatabase& source,
                     int16_t sourceJobID, int16_t sourceVersionNo, const char* table, int16_t msgType) {
  // Both queries below share this join. A message without an assignment does not appear in it and
  // so is not carried over. The order by CPUNo decides who keeps the old number: the lowest CPU
  // that shows the message.
  const std::string from = ZQFormat(
      " FROM Messages, %s  WHERE Messages.JobId = %d AND Messages.VersionNo = %d    AND Messages.JobId     = "
      "%s.JobId    AND Messages.VersionNo = %s.VersionNo    AND Messages.MsgNo     = %s.MsgNo  ORDER BY CPUNo, "
      "Messages.MsgNo ",
      table, sourceJobID, sourceVersionNo, table, table, table);
  CSetMessages messages(&target);
  messages.OpenVersion(targetJobID, targetVersionNo, "MsgNo");
  TSet assignments(&target);
  assignments.OpenVersion(targetJobID, targetVersionNo);
  {
    // First pass, one row for each assignment: it is added under its old message number, and the
    // first row of a number also creates the message. Message 5 on CPUs 0 and 2 becomes a message
    // of CPU 0, while both assignments still say 5.
    CDaoRecordset rows(&source);
    rows.Open(dbOpenSnapshot, "SELECT [Messages].MsgNo, CktNo, CPUNo, Message " + from);
    for (; !rows.IsEOF(); rows.MoveNext()) {
      const int32_t msgNo = static_cast<int32_t>(rows.GetFieldValue(0).AsInt());
      const uint8_t cpuNo = static_cast<uint8_t>(rows.GetFieldValue(2).AsInt());
      (assignments.*Add)(cpuNo, static_cast<int16_t>(rows.GetFieldValue(1).AsInt()), msgNo);
      // Later rows of a number, for further circuits or CPUs, add their assignment only.
      if (messages.FindFirstInt("MsgNo", msgNo)) continue;
      messages.AddNew();
      messages.m_JobID = targetJobID;
      messages.m_VersionNo = targetVersionNo;
      messages.m_MsgNo = msgNo;
      messages.m_Message = rows.GetFieldValue(3).AsText();
      messages.m_MsgType = msgType;
      messages.m_CPUNo = cpuNo;
      ZQMarkFieldsSet(messages, messages.m_JobID, messages.m_VersionNo, messages.m_MsgNo);
      messages.Update();
    }
  }
  // Second pass, once every number of this kind has its row. DISTINCT without CktNo gives one row
  // for a message and CPU, however many circuits share it.
  CDaoRecordset rows(&source);
  rows.Open(dbOpenSnapshot, "SELECT DISTINCT [Messages].MsgNo, CPUNo, Message " + from);
  for (; !rows.IsEOF(); rows.MoveNext()) {
    const int32_t msgNo = static_cast<int32_t>(rows.GetFieldValue(0).AsInt());
    const uint8_t cpuNo = static_cast<uint8_t>(rows.GetFieldValue(1).AsInt());
    // Continuing the example, 5 on CPU 0 is found and stays. 5 on CPU 2 is not, so it gets a new
    // message with the same text, and the assignments of CPU 2 move from 5 to the new number.
    if (messages.FindFirstInt("MsgNo", msgNo, "CPUNo", cpuNo)) continue;
    const int32_t newNo = messages.AddMessage(cpuNo, msgType, rows.GetFieldValue(2).AsText());
    // Comes last because it needs the number AddMessage returned; until then these assignments
    // still name the message of another CPU.
    RenumberAssignments<TSet>(target, targetJobID, targetVersionNo, cpuNo, msgNo, newNo);
  }
}

}  // namespace

// Copies the groups, then stores their texts once for each display CPU, leaving out groups whose
// texts the displays can build from the LED tag.
void CZQDatabase::ConvertManCtrlGrps(const SZQJobTable& row, int16_t targetJobID, int16_t targetVersionNo,
                                     CZQDatabase& target, int16_t sourceJobID, int16_t sourceVersionNo,
                                     CZQDatabase& source) {
  ZQCheckConverterCall(row, "ManCtrlGroups", target, source);
  // Returns before the copy, so such a source puts nothing into the target table.
  if (source.GetDbVersion() <= 44) return;  // no manual-control groups then
  theApp.Trace("CZQDatabase::ConvertManCtrlGrps: Converting Man Ctrl Grps from db V114 or earlier...\n");
  target.CopyJobTable(row.m_pszName, targetJobID, targetVersionNo, sourceJobID, sourceVersionNo, source);

  // Read from the source, so the target's [DisplayConfig] need not be filled yet. Without displays
  // the groups are copied but no text rows are written.
  const std::vector<uint8_t> displays = ZQDisplayCPUs(source, sourceJobID, sourceVersionNo);
  CSetManCtrlGroups groups(&source);
  if (!groups.OpenVersion(sourceJobID, sourceVersionNo, "CtrlGrp")) return;
  CDaoRecordset texts(&source);
  // Must keep the same job, version and order as groups: the two sets are walked in step, and each
  // text row is taken for the group at the same position. Another order here would give groups the
  // texts of their neighbours.
  texts.Open(dbOpenSnapshot, ZQFormat("SELECT Tag0, Tag1, Tag2 FROM %s WHERE JobId = %d AND VersionNo = %d ORDER BY "
                                      "CtrlGrp ",
                                      "ManCtrlGroups", sourceJobID, sourceVersionNo));
  CSetDisplayManCtrlGrps rows(&target);
  rows.OpenVersion(targetJobID, targetVersionNo);
  for (; !groups.IsEOF() && !texts.IsEOF(); groups.MoveNext(), texts.MoveNext()) {
    // A null text counts as empty.
    const std::string tag0 = texts.GetFieldValue(0).AsText();
    const std::string tag1 = texts.GetFieldValue(1).AsText();
    const std::string tag2 = texts.GetFieldValue(2).AsText();
    std::string ledTag;
    // Without an LED tag no standard text can be formed, so the texts count as custom and are
    // stored.
    if (groups.GetLedTag(ledTag)) {
      // All texts must match for the group to be skipped. Control type 1 has two standard texts
      // and needs an empty third, other types have three; a single changed text stores all of
      // them.
      const bool standard =
          groups.m_CtrlType == 1
              ? tag0 == Format1(260, ledTag) && tag1 == Format1(261, ledTag) && tag2.empty()
              : tag0 == Format1(262, ledTag) && tag1 == Format1(263, ledTag) && tag2 == Format1(264, ledTag);
      if (standard) continue;  // the displays make these texts themselves
    }
    // Three custom groups and two display CPUs give six rows.
    for (uint8_t cpuNo : displays) {
      rows.AddNew();
      rows.m_JobID = targetJobID;
      rows.m_VersionNo = targetVersionNo;
      rows.m_CPUNo = cpuNo;
      rows.m_CtrlGrp = groups.m_CtrlGrp;
      rows.m_Tag0 = tag0;
      rows.m_Tag1 = tag1;
      rows.m_Tag2 = tag2;
      ZQMarkFieldsSet(rows, rows.m_JobID, rows.m_VersionNo, rows.m_CPUNo, rows.m_CtrlGrp);
      rows.Update();
    }
  }
}

// Works like ConvertManCtrlGrps with one text for a group, but the standard text comes from the
// tag of the proved output, so each group must name an output that exists in the source.
void CZQDatabase::ConvertProvingCtrl(const SZQJobTable& row, int16_t targetJobID, int16_t targetVersionNo,
                                     CZQDatabase& target, int16_t sourceJobID, int16_t sourceVersionNo,
                                     CZQDatabase& source) {
  ZQCheckConverterCall(row, "ProvingCtrl", target, source);
  if (source.GetDbVersion() <= 46) return;  // no proving groups then
  theApp.Trace("CZQDatabase::ConvertProvingCtrl: Converting Proving Ctrl from db V114 or earlier...\n");
  target.CopyJobTable(row.m_pszName, targetJobID, targetVersionNo, sourceJobID, sourceVersionNo, source);

  const std::vector<uint8_t> displays = ZQDisplayCPUs(source, sourceJobID, sourceVersionNo);
  CDaoRecordset groups(&source);
  groups.Open(dbOpenSnapshot, ZQFormat("SELECT ProvingGrp, OptCkt, Tag FROM %s WHERE JobId = %d AND VersionNo = %d "
                                       "ORDER BY ProvingGrp ",
                                       "ProvingCtrl", sourceJobID, sourceVersionNo));
  CSetDisplayProvingCtrl rows(&target);
  rows.OpenVersion(targetJobID, targetVersionNo);
  for (; !groups.IsEOF(); groups.MoveNext()) {
    const CDaoVariant optCkt = groups.GetFieldValue(1);
    const CDaoVariant tag = groups.GetFieldValue(2);
    // The text the displays make by themselves from the proved output's tag.
    // The old database is outside input: an output that is not there ends
    // the copy as a lookup error; a missing text counts as empty.
    const int cktNo = optCkt.IsNull() ? -1 : static_cast<int>(optCkt.AsInt());
    // The ifnull makes an output without a tag read as empty, which leaves a null result to mean
    // that no such output was found.
    const CDaoVariant optTag = source.GetValue(
        ZQFormat("SELECT ifnull(Tag, '') FROM OutputCircuits WHERE JobID = %d AND VersionNo = %d AND CktNo = %d",
                 sourceJobID, sourceVersionNo, cktNo));
    // A null OptCkt is reported as circuit -1. The test comes before the display loop, so a bad
    // group ends the copy even in a job without displays.
    if (optCkt.IsNull() || optTag.IsNull()) throw CZQError(ZQERR_LOOKUP, "[OutputCircuits].CktNo", cktNo);
    // Only the first 20 characters of the output's tag enter the standard text; a tag of 25
    // characters counts without its last five.
    const std::string standard = Format1(267, ZQFirstChars(optTag.AsText(), 20));
    // A null tag reads as empty here and, if that is not the standard text, is stored as empty.
    if (tag.AsText() == standard) continue;
    for (uint8_t cpuNo : displays) {
      rows.AddNew();
      rows.m_JobID = targetJobID;
      rows.m_VersionNo = targetVersionNo;
      rows.m_CPUNo = cpuNo;
      rows.m_ProvingGrp = static_cast<int16_t>(groups.GetFieldValue(0).AsInt());
      rows.m_Tag = tag.AsText();
      ZQMarkFieldsSet(rows, rows.m_JobID, rows.m_VersionNo, rows.m_CPUNo, rows.m_ProvingGrp);
      rows.Update();
    }
  }
}

// The text is set on the copied row in the target, so the copy has to come first; the source is
// only read.
void CZQDatabase::ConvertSysMsg(const SZQJobTable& row, int16_t targetJobID, int16_t targetVersionNo,
                                CZQDatabase& target, int16_t sourceJobID, int16_t sourceVersionNo,
                                CZQDatabase& source) {
  ZQCheckConverterCall(row, "DisplayConfig", target, source);
  theApp.Trace("CZQDatabase::ConvertSysMsg: Converting DisplayConfig from db V125 or earlier...\n");
  target.CopyJobTable(row.m_pszName, targetJobID, targetVersionNo, sourceJobID, sourceVersionNo, source);
  CSetDisplayConfig displays(&target);
  // A version without a display has no row to take the text.
  if (!displays.OpenVersion(targetJobID, targetVersionNo)) return;
  displays.Edit();
  displays.m_SysNormalMsg = ZQLoadString(ZQ_IDS_SYSTEM_NORMAL);
  displays.Update();
}

// After the table copy, the frames of the source's separate annunciator table are added under a
// CPU looked up in the target. The target's [CPUConfig] must therefore be filled before this runs.
void CZQDatabase::ConvertDispFrames(const SZQJobTable& row, int16_t targetJobID, int16_t targetVersionNo,
                                    CZQDatabase& target, int16_t sourceJobID, int16_t sourceVersionNo,
                                    CZQDatabase& source) {
  ZQCheckConverterCall(row, "DisplayFrames", target, source);
  theApp.Trace("CZQDatabase::ConvertDispFrames: Converting [RAFrames] into DisplayFrames]\n");
  target.CopyJobTable(row.m_pszName, targetJobID, targetVersionNo, sourceJobID, sourceVersionNo, source);
  // The frames of the one remote annunciator belong to the CPU of type 16.
  const std::vector<uint8_t> annunciators = ZQCPUsOfTypes(target, targetJobID, targetVersionNo, {16});
  // Without a CPU of type 16 the frames have no owner and are left behind.
  if (annunciators.empty()) return;
  CSetRAFrames old(&source);
  if (!old.OpenVersion(sourceJobID, sourceVersionNo, "FrameNo")) return;
  CSetDisplayFrames frames(&target);
  // The list is ordered by CPUNo, so the lowest CPU of type 16 takes the frames should there be
  // several.
  frames.OpenCPU(targetJobID, targetVersionNo, annunciators.front());
  for (; !old.IsEOF(); old.MoveNext()) frames.AddFrame(old.m_FrameNo, old.m_FrameType);
}

// Makes no table copy, unlike its neighbours: the messages are rebuilt from their assignments,
// because a message now needs a CPU and only the assignments name one.
void CZQDatabase::Messages(const SZQJobTable& row, int16_t targetJobID, int16_t targetVersionNo, CZQDatabase& target,
                           int16_t sourceJobID, int16_t sourceVersionNo, CZQDatabase& source) {
  ZQCheckConverterCall(row, "Messages", target, source);
  // The bound meets the one in ConvertIptCkts: a source of version 41 has its messages made into
  // tags there, one of 42 has them rebuilt here, and none goes through both.
  if (source.GetDbVersion() <= 41) return;  // messages were tags then (see ConvertIptCkts)
  theApp.Trace("CZQDatabase::Messages: Converting Messages from db V114 or earlier...\n");
  // The add method is a template argument because the two classes name theirs differently. Type 0
  // goes to messages created for input circuits, 1 to those created for output circuits.
  RebuildMessages<CSetDisplayIptCkts, &CSetDisplayIptCkts::AddDisplayIpt>(
      target, targetJobID, targetVersionNo, source, sourceJobID, sourceVersionNo, "DisplayIptCkts", 0);
  RebuildMessages<CSetDisplayOptCkts, &CSetDisplayOptCkts::AddDisplayOpt>(
      target, targetJobID, targetVersionNo, source, sourceJobID, sourceVersionNo, "DisplayOptCkts", 1);
}
