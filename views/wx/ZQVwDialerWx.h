// The window of the dialer form.
#pragma once

#include <memory>

class CZQNodeBase;
class CZQVwBase;
class CZQVwBaseWx;
class IZQCmdTarget;
class wxWindow;

CZQVwBaseWx* ZQMakeVwDialerWnd(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                               CZQNodeBase* node);
