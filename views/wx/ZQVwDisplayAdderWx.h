// The window of the display adder's list: the list window of the part
// lists with a drop target for display items over the list.
#pragma once

#include <functional>
#include <memory>

class CZQNodeBase;
class CZQVwBase;
class CZQVwBaseWx;
class IZQCmdTarget;
class IZQDataObject;
class wxWindow;

CZQVwBaseWx* ZQMakeVwDisplayAdderWnd(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                                     CZQNodeBase* node);

// The data of this program's drag under way (nullptr: none); the window
// system hands the data over only on the drop, so the application tells the
// list what is dragged over it.
using ZQCurrentDragSource = std::function<const IZQDataObject*()>;
void ZQSetAdderDragSource(ZQCurrentDragSource source);
