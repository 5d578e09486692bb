/*
 * Shows the job tree's items in a wxWidgets tree control and carries the user's selections,
 * commands and drops back to it. The job tree holds the real state; after each change it calls
 * back, and ShowItems empties the control and fills it again from the model. Every visible item
 * carries a link to its model item, which is how a click or a drop position is turned into a node.
 * While the control is being filled, m_bShowing keeps its selection events from changing the job
 * tree's selection.
 */
#include "app/ZQVwJobNodes.h"

#include <functional>
#include <set>
#include <vector>

#include "app/ZQJobNodeTree.h"
#include "app/ZQJobTreeCmds.h"
#include "app/ZQJobTreeDialogsWx.h"
#include "app/ZQWxClipboard.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQTreeModel.h"
#include "platform/ui/wx/ZQWxPch.h"

#include <wx/dnd.h>
#include <wx/utils.h>

namespace {

// A tree control item's link to the job tree's item.
class CItemData : public wxTreeItemData {
public:
  // The control owns this object and deletes it with its item; the model item it points to belongs
  // to the job tree.
  explicit CItemData(IZQTreeSink::Item item) : item(item) {}
  IZQTreeSink::Item item;
};

IZQTreeSink::Item ModelItem(wxTreeCtrl* tree, const wxTreeItemId& id) {
  // The hidden root is added without data, so it gives null, just as an invalid id does.
  auto* data = id.IsOk() ? static_cast<CItemData*>(tree->GetItemData(id)) : nullptr;
  return data ? data->item : nullptr;
}

// The images by the tree's mode: 1 the compared version, 2 the open one in
// differences mode, 4 the normal tree.
wxImageList* MakeImages() {
  // The position in this array is the image number the model returns, so the order must match the
  // tree modes: mode 4, the normal tree, takes the fifth colour.
  const wxColour colours[] = {wxColour(160, 160, 160), wxColour(200, 60, 60), wxColour(40, 120, 200),
                              wxColour(160, 160, 160), wxColour(60, 150, 60)};
  auto* images = new wxImageList(16, 16, true, 5);
  for (const wxColour& colour : colours) {
    wxBitmap bitmap(16, 16);
    {
      // The inner block ends the drawing context before the bitmap goes into the list, because a
      // bitmap still selected into a context may not be used elsewhere.
      wxMemoryDC dc(bitmap);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      dc.SetBrush(wxBrush(colour));
      dc.SetPen(wxPen(colour.ChangeLightness(70)));
      dc.DrawRectangle(3, 3, 10, 10);
    }
    images->Add(bitmap, *wxWHITE);
  }
  return images;
}

// The job tree as a drop target: the data of every copy format are taken;
// what the drop does (or that it is refused) the job tree decides.
class CTreeDropTarget : public wxDropTarget {
public:
  explicit CTreeDropTarget(CZQVwJobNodes& pane) : m_pane(pane) {
    auto* composite = new wxDataObjectComposite;
    // Clipboard formats are single bits, so each of the 32 gets its own data object under its
    // format name. Bit 4, for example, gives 1 << 4 = 16, the format of tree nodes.
    for (int bit = 0; bit < 32; ++bit) {
      const uint32_t format = 1u << bit;
      auto* object = new wxCustomDataObject(wxDataFormat(wxString::FromUTF8(ZQClipFormatName(format))));
      m_objects.push_back({format, object});
      composite->Add(object);
    }
    m_pComposite = composite;
    // The drop target takes over the composite, and the composite its parts, so nothing is deleted
    // here.
    SetDataObject(composite);
  }
  wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override {
    // Only the position is judged while dragging; whether the data suit the node is decided at the
    // drop, once they can be read.
    return m_pane.CanDropAt(x, y) ? def : wxDragNone;
  }
  wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult) override {
    // GetData has to come first: it copies the dropped data into the composite, and until then no
    // format has been received.
    if (!GetData()) return wxDragNone;
    const wxDataFormat received = m_pComposite->GetReceivedFormat();
    for (const auto& [format, object] : m_objects) {
      if (object->GetFormat() != received) continue;
      const auto* bytes = static_cast<const uint8_t*>(object->GetData());
      const CZQWxDropData data(format, std::vector<uint8_t>(bytes, bytes + object->GetSize()));
      // Shift and Ctrl are read at the moment of the drop. The effect that was carried out becomes
      // the drag result, which tells the source whether its data were copied or moved; a refused
      // drop gives wxDragNone.
      switch (m_pane.DropData(x, y, data, wxGetKeyState(WXK_SHIFT), wxGetKeyState(WXK_CONTROL))) {
        case ZQ_PASTE_COPY: return wxDragCopy;
        case ZQ_PASTE_MOVE: return wxDragMove;
        case ZQ_PASTE_SPECIAL: return wxDragLink;
        default: return wxDragNone;
      }
    }
    return wxDragNone;
  }

private:
  CZQVwJobNodes& m_pane;
  wxDataObjectComposite* m_pComposite;
  std::vector<std::pair<uint32_t, wxCustomDataObject*>> m_objects;  // owned by the composite
};

}  // namespace

CZQVwJobNodes::CZQVwJobNodes(wxWindow* parent, IZQCmdTarget* node, CZQJobDoc& doc)
    : CZQView(parent, node), m_pClipboard(std::make_unique<CZQWxClipboard>()) {
  m_pTree = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_NONE);
  // AssignImageList hands the list over to the control, which deletes it; SetImageList would leave
  // that to this class.
  m_pTree->AssignImageList(MakeImages());
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(m_pTree, 1, wxEXPAND);
  SetSizer(sizer);
  // The clipboard is created in the initializer list because the job tree receives a plain pointer
  // to it here.
  m_pJobTree = std::make_unique<CZQJobNodeTree>(doc, m_pClipboard.get());
  m_pJobTree->m_changed = [this](long) { ShowItems(); };
  m_pDialogs = std::make_unique<CZQJobTreeDialogsWx>(this);
  m_pCmds = std::make_unique<CZQJobTreeCmds>(*m_pJobTree, *m_pDialogs);
  m_pTree->Bind(wxEVT_TREE_SEL_CHANGED, &CZQVwJobNodes::OnSelChanged, this);
  m_pTree->SetDropTarget(new CTreeDropTarget(*this));
  // The tree of the job the document has open now.
  m_pJobTree->OnUpdate(nullptr, 0, nullptr);
}

CZQVwJobNodes::~CZQVwJobNodes() {
  // Cut first, so that no late change in the job tree can refill a control that is being taken
  // down.
  m_pJobTree->m_changed = nullptr;
  m_bShowing = true;  // no selection events while the items go
  m_pTree->DeleteAllItems();
  // The commands hold a reference to the job tree and therefore go before it.
  m_pCmds.reset();
  m_pJobTree.reset();
}

bool CZQVwJobNodes::OnCommand(int id) {
  // False leaves a command that is not the tree's to other handlers. A tree command counts as
  // handled whatever Run does.
  if (!CZQJobTreeCmds::IsTreeCommand(id)) return false;
  m_pCmds->Run(id);
  return true;
}

bool CZQVwJobNodes::OnUpdateCmdUI(CZQCmdUI& ui) {
  if (!CZQJobTreeCmds::IsTreeCommand(ui.id)) return false;
  ui.Enable(m_pCmds->IsEnabled(ui.id));
  return true;
}

void CZQVwJobNodes::ShowItems() {
  m_bShowing = true;
  // The expanded items that are still there stay open.
  std::set<IZQTreeSink::Item> expanded;
  // A stack in place of recursion visits every item of the old control. The expanded ones are
  // remembered by their model item, since the control's own ids end with DeleteAllItems.
  std::vector<wxTreeItemId> stack;
  if (m_pTree->GetRootItem().IsOk()) stack.push_back(m_pTree->GetRootItem());
  while (!stack.empty()) {
    const wxTreeItemId id = stack.back();
    stack.pop_back();
    // The hidden root is left out because it has no model item to remember.
    if (id != m_pTree->GetRootItem() && m_pTree->IsExpanded(id)) expanded.insert(ModelItem(m_pTree, id));
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_pTree->GetFirstChild(id, cookie); child.IsOk();
         child = m_pTree->GetNextChild(id, cookie))
      stack.push_back(child);
  }
  m_pTree->DeleteAllItems();
  const wxTreeItemId root = m_pTree->AddRoot(wxEmptyString);
  const CZQTreeModel* model = m_pJobTree->GetModel();
  wxTreeItemId selected;
  if (model) {
    std::vector<wxTreeItemId> toExpand;
    std::function<void(IZQTreeSink::Item, const wxTreeItemId&)> add = [&](IZQTreeSink::Item parent,
                                                                          const wxTreeItemId& parentId) {
      // Each item is added before its children, which need its id as their parent. A null parent
      // starts at the model's top level, which goes beneath the hidden root.
      for (IZQTreeSink::Item item = model->GetFirstChild(parent); item; item = model->GetNextSibling(item)) {
        const int image = model->GetImage(item);
        const wxTreeItemId id = m_pTree->AppendItem(parentId, wxString::FromUTF8(model->GetText(item)), image,
                                                    image, new CItemData(item));
        if (item == m_pJobTree->GetSelection()) selected = id;
        // Expanding waits until the whole tree is filled, because an item that has no children yet
        // cannot be opened.
        if (expanded.count(item)) toExpand.push_back(id);
        add(item, id);
      }
    };
    add(nullptr, root);
    for (const wxTreeItemId& id : toExpand) m_pTree->Expand(id);
  }
  // SelectItem raises a selection event, so the flag is reset only after it. Without that order
  // the event would be taken for a user's click.
  if (selected.IsOk()) m_pTree->SelectItem(selected);
  m_bShowing = false;
}

void CZQVwJobNodes::OnSelChanged(wxTreeEvent& event) {
  // A selection event without a valid item gives null, which clears the job tree's selection.
  if (!m_bShowing) m_pJobTree->Select(ModelItem(m_pTree, event.GetItem()));
  // Skip lets the control's own handling and other handlers see the event as well.
  event.Skip();
}

bool CZQVwJobNodes::CanDropAt(int x, int y) const {
  int flags = 0;
  const wxTreeItemId id = m_pTree->HitTest(wxPoint(x, y), flags);
  // Empty space below the items gives an invalid id and so refuses the drop.
  return ModelItem(m_pTree, id) != nullptr;
}

int CZQVwJobNodes::DropData(int x, int y, const IZQDataObject& data, bool shift, bool ctrl) {
  int flags = 0;
  const IZQTreeSink::Item target = ModelItem(m_pTree, m_pTree->HitTest(wxPoint(x, y), flags));
  // The effect is worked out from the target, the data and the keys before anything is changed. A
  // null target or unsuitable data give ZQ_DROP_NONE, which Drop returns without pasting.
  const int effect = m_pJobTree->GetDropEffect(target, data, shift, ctrl);
  return m_pJobTree->Drop(target, data, effect);
}

ZQViewFactory ZQJobNodesViewFactory(CZQJobDoc& doc) {
  // The document is captured by reference, so it must outlive the factory and every pane made with
  // it. The new pane belongs to its wxWidgets parent.
  return [&doc](wxWindow* parent, IZQCmdTarget* node) { return new CZQVwJobNodes(parent, node, doc); };
}
