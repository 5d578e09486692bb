/*
 * Lends out one wxPrintData and lets the page set-up dialog work on a copy.
 */
#include "app/wx/ZQPrintSetup.h"

#include "platform/ui/wx/ZQWxPch.h"

#include <wx/cmndata.h>
#include <wx/printdlg.h>

wxPrintData& ZQPrintSetupData() {
  static wxPrintData data;
  return data;
}

void ZQRunPrintSetup(wxWindow* parent) {
  wxPageSetupDialogData setup(ZQPrintSetupData());
  wxPageSetupDialog dialog(parent, &setup);
  // Margins belong to the dialog's data, not to wxPrintData, so they are not kept.
  if (dialog.ShowModal() == wxID_OK) ZQPrintSetupData() = dialog.GetPageSetupDialogData().GetPrintData();
}
