// The job tree pane until the job tree and its nodes exist: a tree whose one
// item names the open job.
#pragma once

#include <string>

#include "platform/ui/wx/ZQView.h"

class wxTreeCtrl;

class CZQVwJobName : public CZQView {
public:
  CZQVwJobName(wxWindow* parent, IZQCmdTarget* node, const std::string& jobName);
  std::string GetShownName() const;

private:
  wxTreeCtrl* m_pTree;
};

// The factory of the pane for the job named `jobName`.
ZQViewFactory ZQJobNameViewFactory(const std::string& jobName);
