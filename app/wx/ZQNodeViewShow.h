// Shows the views of the job tree's selected node in the right-hand panes of
// the main window, in the shape of the node's row of the node view table: a
// list with the node's correlations pane below, a list alone, or a form (in
// differences mode the form's lines side by side). A node without a view
// shows the null view. The node's own commands (Paste, Paste Special) reach
// it through the views' command target.
#pragma once

#include <deque>
#include <memory>

class CZQDlgAbort;
class CZQJobNodeTree;
class CZQMainFrame;
class CZQNodeBase;
class IZQCmdTarget;

class CZQNodeViewShow {
public:
  // `document`: the command target of views without a node.
  CZQNodeViewShow(CZQMainFrame& frame, CZQJobNodeTree& tree, IZQCmdTarget* document);
  ~CZQNodeViewShow();
  CZQNodeViewShow(const CZQNodeViewShow&) = delete;
  CZQNodeViewShow& operator=(const CZQNodeViewShow&) = delete;

  void Show(CZQNodeBase& node, CZQDlgAbort* progress);

private:
  IZQCmdTarget* TargetOf(CZQNodeBase& node);

  CZQMainFrame& m_frame;
  CZQJobNodeTree& m_tree;
  IZQCmdTarget* m_pDocument;
  // The targets of the views shown last; the one before stays until the
  // frame has destroyed the views that hold it.
  std::deque<std::unique_ptr<IZQCmdTarget>> m_targets;
};
