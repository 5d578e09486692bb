/*
 * Marks the open version, sends it through a CZQJobDataTransfer and undoes the mark if the send
 * throws. The link is checked before the mark, so an error from that check leaves the status
 * untouched.
 */
#include "link/ZQJobSend.h"

#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQJobInfo.h"
#include "link/ZQJobDataTransfer.h"
#include "link/ZQLink.h"

void ZQSendJob(CZQJobData& data, CZQLink& link, CZQJobInfo& open, bool wasLocked) {
  if (!open.IsValid()) throw CZQError(201, "[JobVersions]", "");
  const int16_t job = open.GetJobID();
  const int16_t version = open.GetVersionNo();
  link.CheckLinkState(1);
  open.SetStatus(1);
  try {
    CZQJobDataTransfer source(data);
    CZQJobTransfer::SendData(job, version, link, source);
  } catch (...) {
    if (!wasLocked) {
      try {
        open.SetStatus(0);
      } catch (const CZQError& undo) {
        // A failed undo is only traced, so that the throw below passes on the send's own error.
        theApp.Trace("ZQSendJob: the mark of Job %d, Version %d stays: %s\n", job, version,
                     undo.GetErrorMessage().c_str());
      }
    }
    throw;
  }
}
