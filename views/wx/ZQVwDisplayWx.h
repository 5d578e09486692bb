// The windows of the display settings form and of the 640 series' main
// display form.
#pragma once

#include <memory>

class CZQNodeBase;
class CZQVwBase;
class CZQVwBaseWx;
class IZQCmdTarget;
class wxWindow;

CZQVwBaseWx* ZQMakeVwDisplayWnd(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                                CZQNodeBase* node);
CZQVwBaseWx* ZQMakeVw640DisplayWnd(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                                   CZQNodeBase* node);
