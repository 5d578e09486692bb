/*
 * Makes the display adder's window from the part list window and puts a drop target on its list
 * control, so that display items can be dropped on the rows. While a drag hovers, the target takes
 * the data from the registered drag source and asks the model which effect applies. On the drop it
 * reads the bytes the toolkit delivers, asks the model once more and lets the model carry out the
 * drop.
 */
#include "views/wx/ZQVwDisplayAdderWx.h"

#include <wx/dnd.h>
#include <wx/listctrl.h>
#include <wx/utils.h>

#include <string>
#include <vector>

#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/ui/ZQCmdGuard.h"
#include "views/ZQVwDisplayAdder.h"
#include "views/wx/ZQVwBaseListWx.h"
#include "views/wx/ZQVwPartListWx.h"

namespace {

// Built on first use and empty until a source is set, so callers test it before the call: an empty
// std::function throws.
ZQCurrentDragSource& DragSource() {
  static ZQCurrentDragSource source;
  return source;
}

wxDragResult ToWx(int effect) {
  switch (effect) {
    case ZQ_PASTE_COPY: return wxDragCopy;
    case ZQ_PASTE_MOVE: return wxDragMove;
    case ZQ_PASTE_SPECIAL: return wxDragLink;
    default: return wxDragNone;
  }
}

// Display items dropped onto the rows of the list.
class CAdderDropTarget : public wxDropTarget {
 public:
  CAdderDropTarget(CZQVwDisplayAdder& view, wxListCtrl& list)
      : m_view(view),
        m_list(list),
        m_pObject(new wxCustomDataObject(wxDataFormat(wxString::FromUTF8(ZQClipFormatName(ZQ_CF_DISPLAY_ITEMS))))) {
    SetDataObject(m_pObject);
  }
  wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override { return OnDragOver(x, y, def); }
  wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult) override {
    const IZQDataObject* data = DragSource() ? DragSource()() : nullptr;
    if (!data) return wxDragNone;
    return ToWx(m_view.DragOverEffect(*data, RowAt(x, y), wxGetKeyState(WXK_SHIFT), wxGetKeyState(WXK_CONTROL)));
  }
  wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override {
    if (!GetData()) return wxDragNone;
    const auto* bytes = static_cast<const uint8_t*>(m_pObject->GetData());
    CZQMemDataObject data;
    data.SetData(ZQ_CF_DISPLAY_ITEMS, std::vector<uint8_t>(bytes, bytes + m_pObject->GetSize()));
    // The effect is worked out again, since the row and the keys may have changed after the last
    // hover.
    const int effect =
        m_view.DragOverEffect(data, RowAt(x, y), wxGetKeyState(WXK_SHIFT), wxGetKeyState(WXK_CONTROL));
    if (effect == ZQ_DROP_NONE) return wxDragNone;
    // The toolkit calls the drop outside its event handlers: a failed write
    // of the drop is shown here, as the window shows that of a command.
    bool dropped = false;
    ZQRunCommand([&] { dropped = m_view.Drop(data, RowAt(x, y), effect); });
    return dropped ? ToWx(effect) : wxDragNone;
  }

 private:
  int RowAt(wxCoord x, wxCoord y) const {
    // The row counts only when the hit is on an item; the space below the rows gives -1.
    int flags = 0;
    const long row = m_list.HitTest(wxPoint(x, y), flags);
    return (flags & wxLIST_HITTEST_ONITEM) ? static_cast<int>(row) : -1;
  }

  CZQVwDisplayAdder& m_view;
  wxListCtrl& m_list;
  wxCustomDataObject* m_pObject;  // owned by the drop target
};

}  // namespace

void ZQSetAdderDragSource(ZQCurrentDragSource source) { DragSource() = std::move(source); }

CZQVwBaseWx* ZQMakeVwDisplayAdderWnd(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                                     CZQNodeBase* node) {
  // Taken before the move, which leaves `model` empty; the window then owns the adder that the
  // drop target refers to.
  auto* adder = dynamic_cast<CZQVwDisplayAdder*>(model.get());
  CZQVwBaseWx* window = ZQMakePartListWnd(parent, target, std::move(model), node);
  auto* listWindow = dynamic_cast<CZQVwBaseListWx*>(window);
  if (adder && listWindow && listWindow->GetList())
    listWindow->GetList()->SetDropTarget(new CAdderDropTarget(*adder, *listWindow->GetList()));
  return window;
}
