// The report lists of the job dialogs: the job list of the job chooser and
// the template list of Create Job. Each keeps its column widths and order in
// the profile under its own settings name.
#pragma once

#include "platform/ui/wx/ZQCtlBaseList.h"

// Jobs of the chooser: number, description, product; item data = JobID.
class CZQCtlJobList : public CZQCtlBaseList {
public:
  CZQCtlJobList(wxWindow* parent, wxWindowID id);
  const ListColumnInfo* GetColumns() const override;
  int GetColumnTableSize() const override { return 3; }
  std::string GetSettingsKey() const override { return "CZQCtlJobList"; }
};

// Templates of a model: agency, description, language; item data = the
// template's JobID.
class CZQCtlTemplateList : public CZQCtlBaseList {
public:
  CZQCtlTemplateList(wxWindow* parent, wxWindowID id);
  const ListColumnInfo* GetColumns() const override;
  int GetColumnTableSize() const override { return 3; }
  std::string GetSettingsKey() const override { return "CZQCtlTemplateList"; }
};
