#include "app/wx/ZQVwJobTree.h"

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "app/wx/ZQGuiApp.h"
#include "app/jobdoc/ZQJobDoc.h"
#include "app/wx/ZQJobDocWxShell.h"
#include "app/jobdoc/ZQJobNodeTree.h"
#include "app/wx/ZQJobPrintout.h"
#include "app/jobdoc/ZQJobTreeCmds.h"
#include "app/wx/ZQJobTreeDialogsWx.h"
#include "app/wx/ZQMainFrame.h"
#include "app/wx/ZQNodeViewShow.h"
#include "views/wx/ZQVwBaseFormWx.h"
#include "views/wx/ZQVwBaseWx.h"
#include "app/wx/ZQWxClipboard.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQTreeModel.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/wx/ZQCtlBaseList.h"
#include "platform/ui/wx/ZQWxMenus.h"
#include "platform/ui/wx/ZQWxPch.h"

#include <wx/dnd.h>
#include <wx/settings.h>
#include <wx/splitter.h>
#include <wx/utils.h>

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

// The compare images of differences mode (bitmap 224, magenta transparent).
wxImageList* MakeCompareImages() {
  auto* images = new wxImageList(16, 16, true, 7);
  images->Add(CZQCtlBaseList::MakeCompareStrip(), wxColour(255, 0, 255));
  return images;
}

CZQMainFrame* FrameOf(wxWindow* window) { return dynamic_cast<CZQMainFrame*>(wxGetTopLevelParent(window)); }

// The job tree as a drop target: the data of every copy format are taken;
// what the drop does (or that it is refused) the job tree decides.
class CTreeDropTarget : public wxDropTarget {
public:
  explicit CTreeDropTarget(CZQVwJobTree& pane) : m_pane(pane) {
    auto* composite = new wxDataObjectComposite;
    for (int bit = 0; bit < 32; ++bit) {
      const uint32_t format = 1u << bit;
      auto* object = new wxCustomDataObject(wxDataFormat(wxString::FromUTF8(ZQClipFormatName(format))));
      m_objects.push_back({format, object});
      composite->Add(object);
    }
    m_pComposite = composite;
    SetDataObject(composite);
  }
  wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override { return OnDragOver(x, y, def); }
  wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult) override {
    return ToWx(m_pane.DragOver(x, y, ZQCurrentDrag(), wxGetKeyState(WXK_SHIFT), wxGetKeyState(WXK_CONTROL)));
  }
  void OnLeave() override { m_pane.EndDragOver(); }
  wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult) override {
    m_pane.EndDragOver();
    if (!GetData()) return wxDragNone;
    const wxDataFormat received = m_pComposite->GetReceivedFormat();
    for (const auto& [format, object] : m_objects) {
      if (object->GetFormat() != received) continue;
      const auto* bytes = static_cast<const uint8_t*>(object->GetData());
      const CZQWxDropData data(format, std::vector<uint8_t>(bytes, bytes + object->GetSize()));
      // The toolkit calls the drop outside its event handlers: a failed write
      // of the drop is shown here, as the window shows that of a command.
      int effect = ZQ_DROP_NONE;
      ZQRunCommand([&] { effect = m_pane.DropData(x, y, data, wxGetKeyState(WXK_SHIFT), wxGetKeyState(WXK_CONTROL)); });
      return ToWx(effect);
    }
    return wxDragNone;
  }
  static wxDragResult ToWx(int effect) {
    switch (effect) {
      case ZQ_PASTE_COPY: return wxDragCopy;
      case ZQ_PASTE_MOVE: return wxDragMove;
      case ZQ_PASTE_SPECIAL: return wxDragLink;
      default: return wxDragNone;
    }
  }

private:
  CZQVwJobTree& m_pane;
  wxDataObjectComposite* m_pComposite;
  std::vector<std::pair<uint32_t, wxCustomDataObject*>> m_objects;  // owned by the composite
};

}  // namespace

CZQVwJobTree::CZQVwJobTree(wxWindow* parent, IZQCmdTarget* node, CZQJobDoc& doc)
    : CZQView(parent, node), m_pClipboard(std::make_unique<CZQWxClipboard>()) {
  m_pTree = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_NONE);
  // The pane's width is fitted to every open item, not to a guess.
  m_pTree->SetQuickBestSize(false);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(m_pTree, 1, wxEXPAND);
  SetSizer(sizer);
  m_pJobTree = std::make_unique<CZQJobNodeTree>(doc, m_pClipboard.get());
  m_pJobTree->m_changed = [this](long) { ShowItems(); };
  m_pDialogs = std::make_unique<CZQJobTreeDialogsWx>(this);
  m_pCmds = std::make_unique<CZQJobTreeCmds>(*m_pJobTree, *m_pDialogs);
  m_pJobTree->m_progressParent = [this]() -> wxWindow* { return wxGetTopLevelParent(this); };
  // The selected node's views go to the right-hand panes once the frame has them.
  m_pJobTree->m_showView = [this, &doc](CZQNodeBase& node, CZQDlgAbort* progress) {
    CZQMainFrame* frame = FrameOf(this);
    if (!frame || frame->GetPane(0) != this || !frame->GetPane(1) || !frame->GetPane(2)) return;
    if (!m_pViewShow) m_pViewShow = std::make_unique<CZQNodeViewShow>(*frame, *m_pJobTree, &doc);
    m_pViewShow->Show(node, progress);
  };
  m_pJobTree->m_updateViews = [this](long hint) {
    CZQMainFrame* frame = FrameOf(this);
    if (!frame || frame->GetPane(0) != this) return;
    if (auto* view = dynamic_cast<CZQVwBaseWx*>(frame->GetPane(1))) view->Model().OnUpdate(hint);
  };
  m_pJobTree->m_showEmptyView = [this, &doc] {
    // Not while the frame is still being made: its panes come after the tree.
    CZQMainFrame* frame = FrameOf(this);
    if (frame && frame->GetPane(0) == this && frame->GetPane(1) && frame->GetPane(2)) {
      m_pJobTree->SetShownList(nullptr);
      frame->ReplaceView(1, ZQNullViewFactory(), &doc);
      frame->ShowLowerPane(2, false);
    }
  };
  m_pTree->Bind(wxEVT_TREE_SEL_CHANGED, &CZQVwJobTree::OnSelChanged, this);
  // A click on the tree leaves the field of the form that has the keyboard:
  // the field's check runs first, while its form is shown, and a refused
  // value keeps the field and its form for the correction; the click then
  // selects nothing.
  const auto checkForm = [this](wxMouseEvent& event) {
    CZQMainFrame* frame = FrameOf(this);
    auto* form = frame ? dynamic_cast<CZQVwBaseFormWx*>(frame->GetPane(1)) : nullptr;
    if (!form || !form->CheckFocusedControl()) event.Skip();
  };
  m_pTree->Bind(wxEVT_LEFT_DOWN, checkForm);
  m_pTree->Bind(wxEVT_RIGHT_DOWN, checkForm);
  m_pTree->Bind(wxEVT_TREE_KEY_DOWN, &CZQVwJobTree::OnKeyDown, this);
  m_pTree->Bind(wxEVT_TREE_ITEM_EXPANDED, [this](wxTreeEvent& event) {
    if (!m_bShowing && m_pJobTree->GetModel()) m_pJobTree->GetModel()->SetExpanded(ModelItem(m_pTree, event.GetItem()), true);
    if (!m_bShowing) FitPaneWidth();
    event.Skip();
  });
  // A sash the user moved stays where it is (the handler goes with this view).
  if (auto* splitter = dynamic_cast<wxSplitterWindow*>(parent))
    splitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, &CZQVwJobTree::OnSashMoved, this);
  m_pTree->Bind(wxEVT_TREE_ITEM_COLLAPSED, [this](wxTreeEvent& event) {
    if (!m_bShowing && m_pJobTree->GetModel()) m_pJobTree->GetModel()->SetExpanded(ModelItem(m_pTree, event.GetItem()), false);
    event.Skip();
  });
  // A right click selects the item under it and shows the context menu there.
  m_pTree->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, [this](wxTreeEvent& event) {
    if (event.GetItem().IsOk()) m_pTree->SelectItem(event.GetItem());
    ShowContextMenu(event.GetPoint());
  });
  m_pTree->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
    const wxPoint screen = event.GetPosition();
    ShowContextMenu(screen == wxDefaultPosition ? wxDefaultPosition : m_pTree->ScreenToClient(screen));
  });
  // F1: the job tree's help.
  m_pTree->Bind(wxEVT_HELP, [](wxHelpEvent&) {
    if (auto* app = dynamic_cast<CZQGuiApp*>(wxTheApp)) app->ShowHelp(kHelpContext);
  });
  m_pTree->SetDropTarget(new CTreeDropTarget(*this));
  // The tree control has seen the press and its own drag detection; the
  // node of the item decides whether it is dragged.
  m_pTree->Bind(wxEVT_TREE_BEGIN_DRAG, [this](wxTreeEvent& event) {
    StartDrag(event.GetItem(), wxGetKeyState(WXK_SHIFT), wxGetKeyState(WXK_CONTROL));
  });
  m_hoverTimer.SetOwner(this, CZQDragHover::kTimerId);
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnHoverTimer(); }, CZQDragHover::kTimerId);
  // The document prints through the tree.
  if (auto* app = dynamic_cast<CZQGuiApp*>(wxTheApp))
    if (CZQJobDocWxShell* shell = app->GetJobDocShell()) shell->m_print = [this](bool preview) { FilePrint(preview); };
  // The tree of the job the document has open now.
  m_pJobTree->OnUpdate(nullptr, 0, nullptr);
}

CZQVwJobTree::~CZQVwJobTree() {
  if (auto* app = dynamic_cast<CZQGuiApp*>(wxTheApp))
    if (CZQJobDocWxShell* shell = app->GetJobDocShell()) shell->m_print = nullptr;
  m_pJobTree->m_changed = nullptr;
  m_pJobTree->m_showEmptyView = nullptr;
  m_pJobTree->m_showView = nullptr;
  m_pJobTree->m_updateViews = nullptr;
  m_pJobTree->SetShownList(nullptr);
  m_bShowing = true;  // no selection events while the items go
  m_pTree->DeleteAllItems();
  m_pCmds.reset();
  m_pJobTree.reset();
}

void CZQVwJobTree::ShowItems() {
  m_bShowing = true;
  m_pTree->Freeze();
  m_pTree->DeleteAllItems();
  const CZQTreeModel* model = m_pJobTree->GetModel();
  // Images only in differences mode; every build removes the former ones.
  const bool images = model && m_pJobTree->IsDifferencesMode();
  if (images)
    m_pTree->AssignImageList(MakeCompareImages());
  else
    m_pTree->SetImageList(nullptr);
  const wxTreeItemId root = m_pTree->AddRoot(wxEmptyString);
  wxTreeItemId selected;
  if (model) {
    std::vector<wxTreeItemId> toExpand;
    std::function<void(IZQTreeSink::Item, const wxTreeItemId&)> add = [&](IZQTreeSink::Item parent,
                                                                          const wxTreeItemId& parentId) {
      for (IZQTreeSink::Item item = model->GetFirstChild(parent); item; item = model->GetNextSibling(item)) {
        const int image = images ? model->GetImage(item) : -1;
        const wxTreeItemId id = m_pTree->AppendItem(parentId, wxString::FromUTF8(model->GetText(item)), image,
                                                    image, new CItemData(item));
        if (item == m_pJobTree->GetSelection()) selected = id;
        add(item, id);
        if (model->IsExpanded(item)) toExpand.push_back(id);
      }
    };
    add(nullptr, root);
    for (const wxTreeItemId& id : toExpand) m_pTree->Expand(id);
  }
  if (selected.IsOk()) m_pTree->SelectItem(selected);
  m_pTree->Thaw();
  m_bShowing = false;
  // Once the frame has split its panes.
  CallAfter([this] { FitPaneWidth(); });
}

void CZQVwJobTree::OnSashMoved(wxSplitterEvent& event) {
  event.Skip();
  if (event.GetEventObject() == GetParent()) m_bSashMoved = true;
}

void CZQVwJobTree::FitPaneWidth() {
  auto* splitter = dynamic_cast<wxSplitterWindow*>(GetParent());
  if (m_bSashMoved || !splitter || !splitter->IsSplit() || splitter->GetWindow1() != this) return;
  m_pTree->InvalidateBestSize();
  const int need = m_pTree->GetBestSize().GetWidth() + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_pTree) + 4;
  const int width = std::min(need, splitter->GetClientSize().GetWidth() * 2 / 5);
  if (width > splitter->GetSashPosition()) splitter->SetSashPosition(width);
}

void CZQVwJobTree::OnSelChanged(wxTreeEvent& event) {
  if (!m_bShowing) {
    wxBusyCursor wait;
    m_pJobTree->Select(ModelItem(m_pTree, event.GetItem()));
  }
  event.Skip();
}

void CZQVwJobTree::OnKeyDown(wxTreeEvent& event) {
  switch (event.GetKeyCode()) {
    case WXK_TAB:
      return;  // swallowed
    case WXK_DELETE:
      m_pJobTree->OnDelete();
      return;
    default:
      event.Skip();
  }
}

std::vector<ZQMenuItem> CZQVwJobTree::GetContextMenu() const {
  using M = ZQMenuItem;
  return {M::Command(ZQCmd::AddAnnunciators, "Add &Annunciators..."),
          M::Command(ZQCmd::AddLoopControllers, "Add &Loop Controllers..."),
          M::Command(ZQCmd::AddDisplayAdder, "Add &Display Adder..."),
          M::Separator(),
          M::Command(ZQCmd::DeleteItem, "&Delete"),
          M::Separator(),
          M::Command(ZQCmd::Copy, "&Copy"),
          M::Command(ZQCmd::Paste, "&Paste"),
          M::Command(ZQCmd::PasteSpecial, "Paste &Special..."),
          M::Separator(),
          M::Command(ZQCmd::HelpIndex, "&Help")};
}

void CZQVwJobTree::ShowContextMenu(const wxPoint& point) {
  if (!CanPopupContextMenu()) return;
  wxPoint at = point;
  int flags = 0;
  const wxTreeItemId hit = at == wxDefaultPosition ? wxTreeItemId() : m_pTree->HitTest(at, flags);
  if (hit.IsOk()) {
    m_pTree->SelectItem(hit);
  } else {
    // Below the selected item's text, or the top left corner.
    wxRect rect;
    const wxTreeItemId sel = m_pTree->GetSelection();
    at = sel.IsOk() && m_pTree->GetBoundingRect(sel, rect, true) ? rect.GetBottomLeft() : wxPoint(0, 0);
  }
  std::unique_ptr<wxMenu> popup(ZQCreateWxMenu(GetContextMenu()));
  m_pTree->SetFocus();
  PopupContextMenu(*popup, m_pTree->GetPosition() + at);
}

bool CZQVwJobTree::FilePrint(bool preview) {
  return ZQPrintJobTree(wxGetTopLevelParent(this), *m_pJobTree, m_printOptions, preview);
}

bool CZQVwJobTree::OnCommand(int id) {
  if (CZQJobTreeCmds::IsTreeCommand(id)) {
    m_pCmds->Run(id);
    return true;
  }
  switch (id) {
    case ZQCmd::DeleteItem:
      m_pJobTree->OnDelete();
      return true;
    case ZQCmd::Copy:
      m_pJobTree->OnCopy();
      return true;
    case ZQCmd::HelpIndex:
      if (auto* app = dynamic_cast<CZQGuiApp*>(wxTheApp)) app->ShowHelp(kHelpContext);
      return true;
    default:
      return false;
  }
}

bool CZQVwJobTree::OnUpdateCmdUI(CZQCmdUI& ui) {
  if (CZQJobTreeCmds::IsTreeCommand(ui.id)) {
    ui.Enable(m_pCmds->IsEnabled(ui.id));
    return true;
  }
  switch (ui.id) {
    case ZQCmd::DeleteItem:
      ui.Enable(m_pJobTree->CanDeleteSelection());
      return true;
    case ZQCmd::Copy:
      ui.Enable(m_pJobTree->CanCopySelection());
      return true;
    default:
      return false;
  }
}

bool CZQVwJobTree::CanDropAt(int x, int y) const {
  int flags = 0;
  const wxTreeItemId id = m_pTree->HitTest(wxPoint(x, y), flags);
  return ModelItem(m_pTree, id) != nullptr;
}

IZQTreeSink::Item CZQVwJobTree::ItemAt(int x, int y) const {
  int flags = 0;
  return ModelItem(m_pTree, m_pTree->HitTest(wxPoint(x, y), flags));
}

int CZQVwJobTree::DropData(int x, int y, const IZQDataObject& data, bool shift, bool ctrl) {
  const IZQTreeSink::Item target = ItemAt(x, y);
  const int effect = m_pCmds->GetDragOverEffect(target, data, shift, ctrl);
  if (effect == ZQ_DROP_NONE) return ZQ_DROP_NONE;
  return m_pCmds->Drop(target, data, effect);
}

int CZQVwJobTree::DragOver(int x, int y, const IZQDataObject* data, bool shift, bool ctrl) {
  // Holding still starts the hover timer; moving on stops it until the next event.
  if (m_hover.OnDragOver(x, y))
    m_hoverTimer.StartOnce(CZQDragHover::kDelayMs);
  else if (!m_hover.IsRunning())
    m_hoverTimer.Stop();
  const IZQTreeSink::Item target = ItemAt(x, y);
  if (!target || !data) return ZQ_DROP_NONE;
  return m_pCmds->GetDragOverEffect(target, *data, shift, ctrl);
}

void CZQVwJobTree::EndDragOver() {
  m_hover.Stop();
  m_hoverTimer.Stop();
}

void CZQVwJobTree::OnHoverTimer() {
  m_hoverTimer.Stop();
  const auto [x, y] = m_hover.OnTimer();
  int flags = 0;
  const wxTreeItemId id = m_pTree->HitTest(wxPoint(x, y), flags);
  if (id.IsOk() && m_pTree->ItemHasChildren(id)) m_pTree->Expand(id);
}

bool CZQVwJobTree::MakeDragData(const wxTreeItemId& id, bool shift, bool ctrl, CZQMemDataObject& data) const {
  const IZQTreeSink::Item item = ModelItem(m_pTree, id);
  if (!item || !m_pCmds->CanStartDrag(item, shift, ctrl)) return false;
  CZQNodeBase* node = m_pJobTree->GetModel()->GetNode(item);
  return node && CZQOleDataSource::CopyToClipboard(data, ZQ_CF_TREE_NODE, {node->GetId()}, node);
}

bool CZQVwJobTree::StartDrag(const wxTreeItemId& id, bool shift, bool ctrl) {
  CZQMemDataObject data;
  if (!MakeDragData(id, shift, ctrl, data)) return false;
  // The drop target does the work; a drop of a node tells the source nothing was dropped.
  ZQDragData(m_pTree, ZQ_CF_TREE_NODE, data);
  EndDragOver();
  return true;
}

ZQViewFactory ZQJobTreeViewFactory(CZQJobDoc& doc) {
  return [&doc](wxWindow* parent, IZQCmdTarget* node) { return new CZQVwJobTree(parent, node, doc); };
}
