// The job tree view: the left pane of the main window, a tree control that
// shows the items of the job tree behind the job document (CZQJobNodeTree)
// with their texts and, in differences mode, their compare images (bitmap
// 224). It hands the selection to the job tree, follows its expansion,
// carries its context menu ("Job Tree"), keys (Tab swallowed, Delete),
// Delete and Copy, context help 0x28000 and drops, and prints the job. The
// pane owns the job tree; the document must outlive the pane.
#pragma once

#include <memory>

#include <wx/timer.h>

class wxSplitterEvent;

#include "app/jobdoc/ZQJobTreeCmds.h"
#include "platform/ui/wx/ZQView.h"
#include "views/print/ZQPrtIterator.h"

class CZQJobDoc;
class CZQJobNodeTree;
class CZQJobTreeCmds;
class CZQNodeViewShow;
class IZQJobTreeDialogs;
class CZQMemDataObject;
class CZQWxClipboard;
class IZQDataObject;
class wxTreeCtrl;
class wxTreeEvent;
class wxTreeItemId;

class CZQVwJobTree : public CZQView {
public:
  static constexpr int kHelpContext = 0x28000;

  CZQVwJobTree(wxWindow* parent, IZQCmdTarget* node, CZQJobDoc& doc);
  ~CZQVwJobTree() override;

  CZQJobNodeTree& JobTree() { return *m_pJobTree; }
  // A drop of data on the item at the tree control's point (x, y) with the
  // keys held: the drag-over effect of the tree's rules, then their drop.
  // Returns the effect done (EZQPasteMode); none when refused, and for
  // nodes, which the tree pastes itself.
  int DropData(int x, int y, const IZQDataObject& data, bool shift, bool ctrl);
  // Whether a drop at the point would land on an item with a node.
  bool CanDropAt(int x, int y) const;
  // A drag-over event at the point with the dragged data (nullptr: not this
  // program's drag): runs the hover timer and returns the drop effect.
  int DragOver(int x, int y, const IZQDataObject* data, bool shift, bool ctrl);
  // The drag left the tree or was dropped: the hover timer stops.
  void EndDragOver();
  // The hover timer fired: the item under the point where the drag held
  // still is expanded.
  void OnHoverTimer();
  bool IsHoverRunning() const { return m_hover.IsRunning(); }
  // The data of a drag of the item's node (format 16) with the keys held;
  // false when the item may not be dragged.
  bool MakeDragData(const wxTreeItemId& id, bool shift, bool ctrl, CZQMemDataObject& data) const;
  // Drags the item's node when it may be dragged; false when not.
  bool StartDrag(const wxTreeItemId& id, bool shift, bool ctrl);
  wxTreeCtrl* GetTreeCtrl() const { return m_pTree; }
  // The node commands of the tree (add, paste of nodes).
  CZQJobTreeCmds& Commands() { return *m_pCmds; }

  // Menu 184 "Job Tree".
  std::vector<ZQMenuItem> GetContextMenu() const override;
  bool OnCommand(int id) override;
  bool OnUpdateCmdUI(CZQCmdUI& ui) override;
  // The context menu at a point of the tree control (client coordinates;
  // wxDefaultPosition: the keyboard's, below the selected item).
  void ShowContextMenu(const wxPoint& point);
  // Print or Print Preview of the job (the document's commands 57607 and 57609).
  bool FilePrint(bool preview);
  PrintOptions& GetPrintOptions() { return m_printOptions; }
  // Widens the pane (the sash of the splitter it lies in) to show the texts
  // of the open items, up to two fifths of the splitter; never narrows it,
  // and leaves it alone once the user has moved the sash.
  void FitPaneWidth();

private:
  // Shows the job tree's items again as the job tree has them.
  void ShowItems();
  void OnSelChanged(wxTreeEvent& event);
  void OnKeyDown(wxTreeEvent& event);
  void OnSashMoved(wxSplitterEvent& event);
  IZQTreeSink::Item ItemAt(int x, int y) const;

  wxTreeCtrl* m_pTree;
  std::unique_ptr<CZQWxClipboard> m_pClipboard;
  std::unique_ptr<CZQJobNodeTree> m_pJobTree;
  std::unique_ptr<IZQJobTreeDialogs> m_pDialogs;
  std::unique_ptr<CZQJobTreeCmds> m_pCmds;
  std::unique_ptr<CZQNodeViewShow> m_pViewShow;
  bool m_bShowing = false;
  bool m_bSashMoved = false;
  CZQDragHover m_hover;
  wxTimer m_hoverTimer;
  PrintOptions m_printOptions = kZQDefaultPrintOptions;
};

// The factory of the pane over the document's job tree.
ZQViewFactory ZQJobTreeViewFactory(CZQJobDoc& doc);
