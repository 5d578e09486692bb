// The windows of the loop controller form and of the remote annunciator
// count form.
#pragma once

#include <memory>

class CZQNodeBase;
class CZQVwBase;
class CZQVwBaseWx;
class IZQCmdTarget;
class wxWindow;

CZQVwBaseWx* ZQMakeVwLoopContWnd(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                                 CZQNodeBase* node);
CZQVwBaseWx* ZQMakeVw640RemoteAnnunWnd(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                                       CZQNodeBase* node);
