// The windows of the job-wide part lists: the list window of every list,
// which stores an open cell editor's text before the view closes; the output
// zone list's window also opens the Add Output Zone dialog.
#pragma once

#include <memory>

class CZQNodeBase;
class CZQVwBase;
class CZQVwBaseWx;
class IZQCmdTarget;
class wxWindow;

CZQVwBaseWx* ZQMakePartListWnd(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                               CZQNodeBase* node);
CZQVwBaseWx* ZQMakeVwOptZnWnd(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                              CZQNodeBase* node);
