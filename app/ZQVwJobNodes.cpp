#include "app/ZQVwJobNodes.h"

#include <functional>
#include <set>
#include <vector>

#include "app/ZQJobNodeTree.h"
#include "app/ZQWxClipboard.h"
#include "jobmodel/ZQTreeModel.h"
#include "platform/ui/wx/ZQWxPch.h"

namespace {

// A tree control item's link to the job tree's item.
class CItemData : public wxTreeItemData {
public:
  explicit CItemData(IZQTreeSink::Item item) : item(item) {}
  IZQTreeSink::Item item;
};

IZQTreeSink::Item ModelItem(wxTreeCtrl* tree, const wxTreeItemId& id) {
  auto* data = id.IsOk() ? static_cast<CItemData*>(tree->GetItemData(id)) : nullptr;
  return data ? data->item : nullptr;
}

// The images by the tree's mode: 1 the compared version, 2 the open one in
// differences mode, 4 the normal tree.
wxImageList* MakeImages() {
  const wxColour colours[] = {wxColour(160, 160, 160), wxColour(200, 60, 60), wxColour(40, 120, 200),
                              wxColour(160, 160, 160), wxColour(60, 150, 60)};
  auto* images = new wxImageList(16, 16, true, 5);
  for (const wxColour& colour : colours) {
    wxBitmap bitmap(16, 16);
    {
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

}  // namespace

CZQVwJobNodes::CZQVwJobNodes(wxWindow* parent, IZQCmdTarget* node, CZQJobDoc& doc)
    : CZQView(parent, node), m_pClipboard(std::make_unique<CZQWxClipboard>()) {
  m_pTree = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_NONE);
  m_pTree->AssignImageList(MakeImages());
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(m_pTree, 1, wxEXPAND);
  SetSizer(sizer);
  m_pJobTree = std::make_unique<CZQJobNodeTree>(doc, m_pClipboard.get());
  m_pJobTree->m_changed = [this](long) { ShowItems(); };
  m_pTree->Bind(wxEVT_TREE_SEL_CHANGED, &CZQVwJobNodes::OnSelChanged, this);
  // The tree of the job the document has open now.
  m_pJobTree->OnUpdate(nullptr, 0, nullptr);
}

CZQVwJobNodes::~CZQVwJobNodes() {
  m_pJobTree->m_changed = nullptr;
  m_bShowing = true;  // no selection events while the items go
  m_pTree->DeleteAllItems();
  m_pJobTree.reset();
}

void CZQVwJobNodes::ShowItems() {
  m_bShowing = true;
  // The expanded items that are still there stay open.
  std::set<IZQTreeSink::Item> expanded;
  std::vector<wxTreeItemId> stack;
  if (m_pTree->GetRootItem().IsOk()) stack.push_back(m_pTree->GetRootItem());
  while (!stack.empty()) {
    const wxTreeItemId id = stack.back();
    stack.pop_back();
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
      for (IZQTreeSink::Item item = model->GetFirstChild(parent); item; item = model->GetNextSibling(item)) {
        const int image = model->GetImage(item);
        const wxTreeItemId id = m_pTree->AppendItem(parentId, wxString::FromUTF8(model->GetText(item)), image,
                                                    image, new CItemData(item));
        if (item == m_pJobTree->GetSelection()) selected = id;
        if (expanded.count(item)) toExpand.push_back(id);
        add(item, id);
      }
    };
    add(nullptr, root);
    for (const wxTreeItemId& id : toExpand) m_pTree->Expand(id);
  }
  if (selected.IsOk()) m_pTree->SelectItem(selected);
  m_bShowing = false;
}

void CZQVwJobNodes::OnSelChanged(wxTreeEvent& event) {
  if (!m_bShowing) m_pJobTree->Select(ModelItem(m_pTree, event.GetItem()));
  event.Skip();
}

ZQViewFactory ZQJobNodesViewFactory(CZQJobDoc& doc) {
  return [&doc](wxWindow* parent, IZQCmdTarget* node) { return new CZQVwJobNodes(parent, node, doc); };
}
