// The windows of the two job details forms.
#pragma once

#include <memory>

class CZQNodeBase;
class CZQVwBase;
class CZQVwBaseWx;
class IZQCmdTarget;
class wxWindow;

// Each call takes over the model and returns a window that belongs to `parent`, so the caller must
// not delete it.
CZQVwBaseWx* ZQMakeVwJobDetailsWnd(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                                   CZQNodeBase* node);
CZQVwBaseWx* ZQMakeVw640JobDetailsWnd(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                                      CZQNodeBase* node);
