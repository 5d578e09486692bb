// The window that shows a view model in a pane: forms (and the list views
// with windows of their own) by the model's class from a table; any other
// list by CZQVwBaseListWx; any other view by the plain view window.
#pragma once

#include <memory>

class CZQNodeBase;
class CZQVwBase;
class CZQVwBaseWx;
class IZQCmdTarget;
class wxWindow;

CZQVwBaseWx* ZQMakeViewWindow(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                              CZQNodeBase* node);
