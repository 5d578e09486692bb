/*
 * Maps node classes to the makers of their views and to the correlation reports they serve,
 * through two constant tables searched by exact type. Printing starts from the same view table,
 * but a form is first placed off screen and then wrapped in a list of its lines. The command
 * target at the end is separate from the tables: it passes the two paste commands to its node,
 * through the open document when there is one.
 */
#include "views/ZQNodeViewTable.h"

#include <iterator>
#include <typeindex>

#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeDocument.h"
#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQNodeLoop.h"
#include "jobmodel/ZQNodeParts.h"
#include "platform/ui/ZQCmdIds.h"
#include "views/ZQVwBypGrp.h"
#include "views/ZQVwCustomMessages.h"
#include "views/ZQVwHazardZone.h"
#include "views/ZQVwOptZn.h"
#include "views/ZQVwSysStatus.h"
#include "views/ZQVwDisplayAdder.h"
#include "views/ZQVwBase.h"
#include "views/ZQVw640Display.h"
#include "views/ZQVwBaseForm.h"
#include "views/ZQVwDevLoop.h"
#include "views/ZQVwDialer.h"
#include "views/ZQVwDisplay.h"
#include "views/ZQVwBaseIO.h"
#include "views/ZQVwLoopCont.h"
#include "views/ZQVw640RemoteAnnun.h"
#include "views/ZQVwFormAsList.h"
#include "views/ZQVw6400Annun.h"
#include "views/ZQVw640JobDetails.h"
#include "views/ZQVwCktList.h"
#include "views/ZQVwJobDetails.h"
#include "views/ZQVwLEDAnnun.h"

// The views of the nodes: one row per node class, in the order of the node
// classes' own files.
namespace {

// A class derived from a listed one does not inherit its row and needs its own, as the two LED
// annunciator nodes show by sharing a maker. The last row is all null, so a search must test the
// pointers before using them.
const SZQNodeViewRow kNodeViews[] = {
    // {&typeid(CZQNodeXxx), EZQViewShape::List, &ZQMakeVwXxx},
    {&typeid(CZQNodeLoop), EZQViewShape::List, &ZQMakeVwDevLoop},
    {&typeid(CZQNodeSysStatus), EZQViewShape::List, &ZQMakeVwSysStatus},
    {&typeid(CZQNodeBypGrp), EZQViewShape::List, &ZQMakeVwBypGrp},
    {&typeid(CZQNodeHazardZone), EZQViewShape::List, &ZQMakeVwHazardZone},
    {&typeid(CZQNodeOptZn), EZQViewShape::List, &ZQMakeVwOptZn},
    {&typeid(CZQNodeCustomMessages), EZQViewShape::List, &ZQMakeVwCustomMessages},
    {&typeid(CZQNodeDispAdder), EZQViewShape::List, &ZQMakeVwDisplayAdder},
    {&typeid(CZQNodeSDAnnun), EZQViewShape::Form, &ZQMakeVwDisplay},
    {&typeid(CZQNodeMainDisplay), EZQViewShape::Form, &ZQMakeVwDisplay},
    {&typeid(CZQNode640MainDisplay), EZQViewShape::Form, &ZQMakeVw640Display},
    {&typeid(CZQNodeDialer), EZQViewShape::Form, &ZQMakeVwDialer},
    {&typeid(CZQNodeBaseIO), EZQViewShape::Form, &ZQMakeVwBaseIO},
    {&typeid(CZQNodeLoopCont), EZQViewShape::Form, &ZQMakeVwLoopCont},
    {&typeid(CZQNode640LCDAnnun), EZQViewShape::Form, &ZQMakeVw640RemoteAnnun},
    {&typeid(CZQNodeJobDetails), EZQViewShape::Form, &ZQMakeVwJobDetails},
    {&typeid(CZQNode640JobDetails), EZQViewShape::Form, &ZQMakeVw640JobDetails},
    {&typeid(CZQNodeLEDAnnun), EZQViewShape::PlainList, &ZQMakeVwLEDAnnun},
    {&typeid(CZQNode640LEDAnnun), EZQViewShape::PlainList, &ZQMakeVwLEDAnnun},
    {&typeid(CZQNode6400Annun), EZQViewShape::PlainList, &ZQMakeVw6400Annun},
    {&typeid(CZQNodeCktList), EZQViewShape::PlainList, &ZQMakeVwCktList},
    {nullptr, EZQViewShape::PlainList, nullptr},
};

// Bit n stands for pass n, so a row serving passes 1 and 2 holds 2 | 4 = 6, and the display pass
// alone is 8.
constexpr unsigned kOutputsWithInputs = 1u << 1;
constexpr unsigned kInputsWithOutputs = 1u << 2;
constexpr unsigned kDisplay = 1u << 3;

// Unlike the view table this one has no null end row, and its lookup dereferences each node
// pointer untested; keep every entry filled.
const SZQNodeReportRow kNodeReports[] = {
    {&typeid(CZQNodeLoop), kOutputsWithInputs | kInputsWithOutputs, 1},
    {&typeid(CZQNodeDispAdder), kDisplay, 2},
    {&typeid(CZQNodeSysStatus), kInputsWithOutputs, 4},
    {&typeid(CZQNodeCustomMessages), kOutputsWithInputs | kInputsWithOutputs, 32},
    {&typeid(CZQNodeBypGrp), kOutputsWithInputs | kInputsWithOutputs, 64},
    {&typeid(CZQNodeHazardZone), kOutputsWithInputs | kInputsWithOutputs, 128},
    {&typeid(CZQNodeOptZn), kOutputsWithInputs | kInputsWithOutputs, 512},
};

}  // namespace

const SZQNodeReportRow* ZQFindNodeReports(const CZQNodeBase& node) {
  // typeid on the reference gives the object's own class rather than CZQNodeBase. Wrapping it in
  // type_index compares the types, not the addresses of their type_info objects.
  const std::type_index type(typeid(node));
  for (const SZQNodeReportRow& row : kNodeReports)
    if (std::type_index(*row.node) == type) return &row;
  return nullptr;
}

const SZQNodeViewRow* ZQFindNodeView(const CZQNodeBase& node) {
  const std::type_index type(typeid(node));
  // The null tests come first so that the end row is skipped rather than dereferenced.
  for (const SZQNodeViewRow& row : kNodeViews)
    if (row.node && row.make && std::type_index(*row.node) == type) return &row;
  return nullptr;
}

std::unique_ptr<CZQVwBase> ZQMakePrintView(CZQNodeBase& node) {
  const SZQNodeViewRow* row = ZQFindNodeView(node);
  if (!row) return nullptr;
  std::unique_ptr<CZQVwBase> view = row->make(node);
  // List and PlainList views print as they are; only a Form goes on to be wrapped.
  if (!view || row->shape != EZQViewShape::Form) return view;
  // A form prints its lines through the list of lines, made off screen.
  std::unique_ptr<CZQVwBaseForm> form(dynamic_cast<CZQVwBaseForm*>(view.get()));
  // After a failed cast form is empty and view still owns the object, so returning here destroys
  // it once.
  if (!form) return nullptr;
  // For a moment both pointers own the same form. Releasing view before anything else can return
  // prevents a double delete.
  view.release();
  if (!form->CreateOffScreen(&node)) return nullptr;
  auto list = std::make_unique<CZQVwFormAsList>();
  list->SetNode(&node);
  list->SetForm(std::move(form));
  return list;
}

// False means the id was not one of the two paste commands and nothing was done.
bool CZQNodeCmdTarget::OnCommand(int id) {
  if (id != ZQCmd::Paste && id != ZQCmd::PasteSpecial) return false;
  // The node pastes where it stands: as the tree showed it.
  const auto paste = [&] {
    // The lambda holds id by reference, so it may run only while OnCommand is still active.
    if (id == ZQCmd::Paste)
      m_node.OnEditPaste();
    else
      m_node.OnEditPasteSpecial();
  };
  // Without an open document there are no shown nodes to go through, and the paste runs directly.
  if (IZQNodeDocument* doc = CZQNodeBase::GetDocument())
    doc->RunOnShownNodes({&m_node}, paste);
  else
    paste();
  return true;
}

bool CZQNodeCmdTarget::OnUpdateCmdUI(CZQCmdUI& ui) {
  if (ui.id == ZQCmd::Paste) {
    // The answer is true even when the node disables the item: the state has been decided here,
    // and only other ids return false.
    ui.Enable(m_node.IsPasteEnabled());
    return true;
  }
  if (ui.id == ZQCmd::PasteSpecial) {
    ui.Enable(m_node.IsPasteSpecialEnabled());
    return true;
  }
  return false;
}
