/*
 * Decides, from the document's state, when to leave job 0 and when context help may start.
 */
#include "app/model/ZQJobDocState.h"

#include "core/ZQAppServices.h"
#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"

bool ZQIdleReturnFromModify(IZQJobDocState* doc, bool linkRunning, const CZQProfile& profile) {
  if (!doc || linkRunning || doc->GetOpenJobID() != 0) return false;
  const int last = profile.GetInt("Jobs", "LastSelected", 0x8000);
  // As int16_t, 0x8000 is -32768, which as a version number asks for the latest.
  doc->SetActiveJob(static_cast<int16_t>(last), static_cast<int16_t>(0x8000));
  doc->RefreshAll();
  return true;
}

bool ZQContextHelpAllowed(IZQJobDocState* doc) {
  if (!doc || !doc->IsWriteProtected() || doc->IsLocked()) return true;
  if (theApp.MessageBoxId(339, ZQ_MB_YESNO | ZQ_MB_ICONEXCLAMATION | ZQ_MB_DEFBUTTON2) == ZQ_IDYES) {
    doc->SetWriteProtected(false);
    doc->RefreshAll();
  }
  // False even after Yes: help has to be asked for again.
  return false;
}
