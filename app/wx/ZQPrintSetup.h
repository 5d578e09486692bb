// Print Setup: the printer and paper the program prints with, chosen in the
// toolkit's page set-up dialog and kept while the program runs; print and
// print preview start from them.
#pragma once

class wxPrintData;
class wxWindow;

// The program's print settings.
wxPrintData& ZQPrintSetupData();
// The page set-up dialog on those settings; they change only on OK.
void ZQRunPrintSetup(wxWindow* parent);
