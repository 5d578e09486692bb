// The job tree pane: a tree control that shows the items of the job tree
// behind the job document (CZQJobNodeTree) with their texts and images, and
// hands the selection to it. The pane owns the job tree; the document must
// outlive the pane.
#pragma once

#include <memory>

#include "platform/ui/wx/ZQView.h"

class CZQJobDoc;
class CZQJobNodeTree;
class CZQJobTreeCmds;
class IZQJobTreeDialogs;
class CZQWxClipboard;
class IZQDataObject;
class wxTreeCtrl;
class wxTreeEvent;

class CZQVwJobNodes : public CZQView {
public:
  CZQVwJobNodes(wxWindow* parent, IZQCmdTarget* node, CZQJobDoc& doc);
  ~CZQVwJobNodes() override;

  CZQJobNodeTree& JobTree() { return *m_pJobTree; }
  // A drop of data on the item at the tree control's point (x, y) with the keys held;
  // returns the effect done (EZQPasteMode), none when refused.
  int DropData(int x, int y, const IZQDataObject& data, bool shift, bool ctrl);
  // Whether a drop at the point would land on an item with a node.
  bool CanDropAt(int x, int y) const;
  wxTreeCtrl* GetTreeCtrl() const { return m_pTree; }
  // The node commands of the tree (add, paste of nodes).
  CZQJobTreeCmds& Commands() { return *m_pCmds; }
  bool OnCommand(int id) override;
  bool OnUpdateCmdUI(CZQCmdUI& ui) override;

private:
  // Shows the job tree's items again, keeping the expanded ones open.
  void ShowItems();
  void OnSelChanged(wxTreeEvent& event);

  wxTreeCtrl* m_pTree;
  std::unique_ptr<CZQWxClipboard> m_pClipboard;
  std::unique_ptr<CZQJobNodeTree> m_pJobTree;
  std::unique_ptr<IZQJobTreeDialogs> m_pDialogs;
  std::unique_ptr<CZQJobTreeCmds> m_pCmds;
  bool m_bShowing = false;
};

// The factory of the pane over the document's job tree.
ZQViewFactory ZQJobNodesViewFactory(CZQJobDoc& doc);
