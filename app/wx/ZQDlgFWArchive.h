// Dialog 1548 "Firmware Archive Contents": one row per archive entry.
#pragma once

#include <wx/dialog.h>

#include "firmware/ZQFWUpgradePresenter.h"
#include "platform/ui/wx/ZQCtlBaseList.h"

class wxSizer;
class wxStaticText;

class CZQCtlFWArchive : public CZQCtlBaseList {
public:
  CZQCtlFWArchive(wxWindow* parent, wxWindowID id);
  const ListColumnInfo* GetColumns() const override;
  int GetColumnTableSize() const override { return 8; }
};

class CZQDlgFWArchive : public wxDialog {
public:
  CZQDlgFWArchive(const std::string& archivePath, wxWindow* parent);
  // Opens the archive; a bad one is shown and ends with Cancel.
  int DoModal();
  CZQCtlFWArchive* GetList() const { return m_pList; }

private:
  CZQFWArchivePresenter m_presenter;
  CZQCtlFWArchive* m_pList = nullptr;
  wxStaticText* m_pTexts[3] = {nullptr, nullptr, nullptr};
};

// The Tag of a CPU type from the job database ([SYSCPUTypes]); the number
// when the type is unknown.
std::string ZQCPUTypeTag(int cpuType);
// The file name, version and creation-time rows of the firmware dialogs.
wxSizer* ZQMakeArchiveHeader(wxWindow* parent, int idName, int idVersion, int idDate, wxStaticText* out[3]);
void ZQShowArchiveHeader(wxStaticText* const texts[3], const ZQArchiveHeaderTexts& header);
