// The window of the loop list: the list window of the part lists with rows
// of 18 pixels (outside differences mode, whose compare images set the
// height).
#pragma once

#include <memory>

class CZQNodeBase;
class CZQVwBase;
class CZQVwBaseWx;
class IZQCmdTarget;
class wxWindow;

CZQVwBaseWx* ZQMakeVwDevLoopWnd(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                                CZQNodeBase* node);
