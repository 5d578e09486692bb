// Pane views: a window in one of the main frame's panes, with the node
// whose data it shows. Views take part in command routing (the active view
// first, then its node) and may name a context menu, from which the frame
// takes the Insert menu's add items.
#pragma once

#include <functional>
#include <vector>

#include <wx/panel.h>

#include "platform/ui/ZQCmdRouter.h"
#include "platform/ui/ZQMenuModel.h"
#include "platform/ui/wx/ZQWxMenus.h"

class CZQView : public wxPanel, public IZQCmdTarget {
public:
  CZQView(wxWindow* parent, IZQCmdTarget* node);

  // Runs once after the view is placed in its pane.
  virtual void OnInitialUpdate() {}
  // The node (document) of the view; null for none.
  IZQCmdTarget* GetNode() const { return m_pNode; }
  // The items of the view's context menu (those of the menu resource's first
  // popup); none by default.
  virtual std::vector<ZQMenuItem> GetContextMenu() const { return {}; }

  bool OnCommand(int) override { return false; }
  bool OnUpdateCmdUI(CZQCmdUI&) override { return false; }

protected:
  // Whether a context menu may come up now (one per press of the mouse).
  bool CanPopupContextMenu() const { return m_menuGate.IsOpen(); }
  // Shows a context menu at `at` (client coordinates), one per press of the
  // mouse; false when refused.
  bool PopupContextMenu(wxMenu& menu, const wxPoint& at) { return m_menuGate.Popup(this, menu, at); }

private:
  IZQCmdTarget* m_pNode;
  CZQContextMenuGate m_menuGate;
};

// Makes a view of one class in a pane.
using ZQViewFactory = std::function<CZQView*(wxWindow* parent, IZQCmdTarget* node)>;

// The empty view of a pane that shows nothing.
class CZQVwNull : public CZQView {
public:
  using CZQView::CZQView;
};
ZQViewFactory ZQNullViewFactory();
