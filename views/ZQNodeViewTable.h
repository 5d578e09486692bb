// Which view shows which node of the job tree. Each row names a node class,
// the shape of its views and the maker of its view model (not yet placed):
// - List: the list view above and the node's correlations pane below; the
//   view starts through CZQVwBaseList::InitView with the pane;
// - PlainList: the list view alone (the lower pane hidden), filled at once;
// - Form: the form view alone; in differences mode, and whenever it is
//   printed, a CZQVwFormAsList shows the form's print lines instead.
// The window of a model is chosen above (views/wx/ZQNodeViewsWx.h).
#pragma once

#include <memory>
#include <typeinfo>

#include "platform/ui/ZQCmdRouter.h"

class CZQNodeBase;
class CZQVwBase;

enum class EZQViewShape { List, PlainList, Form };

struct SZQNodeViewRow {
  const std::type_info* node;  // the node's exact class
  EZQViewShape shape;
  std::unique_ptr<CZQVwBase> (*make)(CZQNodeBase& node);
};

// The correlation reports of the job report that a node's list serves: a bit
// per pass (1 << pass: 1 outputs with inputs, 2 inputs with outputs, 3
// display) and the item kind (the node's copy-format bit) its rows hand to
// the hidden correlations pane.
struct SZQNodeReportRow {
  const std::type_info* node;
  unsigned passes;
  int itemKind;
};

// The row of a node's exact class; nullptr: the node shows no view.
const SZQNodeViewRow* ZQFindNodeView(const CZQNodeBase& node);

// The reports of a node's exact class; nullptr: it serves none.
const SZQNodeReportRow* ZQFindNodeReports(const CZQNodeBase& node);

// The view a node prints through, not yet placed: the list view, or for a
// form a CZQVwFormAsList holding the form (placed off screen first); nullptr
// when the node has no view.
std::unique_ptr<CZQVwBase> ZQMakePrintView(CZQNodeBase& node);

// The node of the shown views as their command target: Paste and Paste
// Special of the views reach the node.
class CZQNodeCmdTarget : public IZQCmdTarget {
public:
  explicit CZQNodeCmdTarget(CZQNodeBase& node) : m_node(node) {}
  bool OnCommand(int id) override;
  bool OnUpdateCmdUI(CZQCmdUI& ui) override;

private:
  CZQNodeBase& m_node;
};
