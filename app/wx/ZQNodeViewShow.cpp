/*
 * Turns a node into windows: the node's table row makes a view model, and a factory run by the
 * main frame moves that model into a new window in pane 1. The tree's shown list is cleared before
 * a pane is replaced and set again only when the new list has its window. The list is filled last,
 * after the pane below it exists.
 */
#include "app/wx/ZQNodeViewShow.h"

#include <wx/utils.h>

#include "app/jobdoc/ZQJobNodeTree.h"
#include "app/wx/ZQMainFrame.h"
#include "core/ZQConfigApp.h"
#include "corrpages/ZQVwCorrs.h"
#include "corrpages/wx/ZQVwCorrsWx.h"
#include "jobmodel/ZQNodeBase.h"
#include "platform/ui/wx/ZQView.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwBaseForm.h"
#include "views/ZQVwBaseList.h"
#include "views/ZQVwFormAsList.h"
#include "views/wx/ZQNodeViewsWx.h"
#include "views/wx/ZQVwBaseWx.h"

CZQNodeViewShow::CZQNodeViewShow(CZQMainFrame& frame, CZQJobNodeTree& tree, IZQCmdTarget* document)
    : m_frame(frame), m_tree(tree), m_pDocument(document) {}

CZQNodeViewShow::~CZQNodeViewShow() = default;

// Called once per Show with a view. After nodes A, B and C the queue holds B and C: pushing C
// drops A's target, while B's lasts through the ReplaceView that takes its view out of pane 1.
IZQCmdTarget* CZQNodeViewShow::TargetOf(CZQNodeBase& node) {
  m_targets.push_back(std::make_unique<CZQNodeCmdTarget>(node));
  while (m_targets.size() > 2) m_targets.pop_front();
  return m_targets.back().get();
}

void CZQNodeViewShow::Show(CZQNodeBase& node, CZQDlgAbort* progress) {
  // A loop or summary of a job at the product's limits fills for a second:
  // the window shows that it is busy, whatever made it show the node.
  wxBusyCursor busy;
  const SZQNodeViewRow* row = ZQFindNodeView(node);
  m_tree.SetShownList(nullptr);
  if (!row) {
    m_frame.ReplaceView(1, ZQNullViewFactory(), m_pDocument);
    m_frame.ShowLowerPane(2, false);
    return;
  }
  std::unique_ptr<CZQVwBase> model = row->make(node);
  if (!model) {
    ZQVERIFY_FAILED();
    return;
  }
  const bool diff = CZQVwBaseList::IsDiffMode();
  if (row->shape == EZQViewShape::Form && diff) {
    // The form made off screen hands its lines to the list of lines.
    std::unique_ptr<CZQVwBaseForm> form(dynamic_cast<CZQVwBaseForm*>(model.release()));
    if (!form || !form->CreateOffScreen(&node)) {
      ZQVERIFY_FAILED();
      return;
    }
    auto lines = std::make_unique<CZQVwFormAsList>();
    model = std::move(lines);
    // Taken before the factory moves `model` into the window; the object stays where it is, so the
    // pointer still serves for SetForm.
    CZQVwFormAsList* list = static_cast<CZQVwFormAsList*>(model.get());
    CZQView* view = m_frame.ReplaceView(
        1,
        [&](wxWindow* parent, IZQCmdTarget* target) -> CZQView* {
          return ZQMakeViewWindow(parent, target, std::move(model), &node);
        },
        TargetOf(node));
    (void)view;
    list->SetForm(std::move(form));
    m_frame.ShowLowerPane(2, false);
    return;
  }
  // Null for a form. It must be read here, as `model` is empty once the factory has run.
  auto* list = dynamic_cast<CZQVwBaseList*>(model.get());
  m_frame.ReplaceView(
      1,
      [&](wxWindow* parent, IZQCmdTarget* target) -> CZQView* {
        return ZQMakeViewWindow(parent, target, std::move(model), &node);
      },
      TargetOf(node));
  if (row->shape == EZQViewShape::List && list) {
    // Shares the upper view's target; a second TargetOf call would push out that of the previous
    // node.
    CZQView* lower = m_frame.ReplaceView(
        2,
        [&](wxWindow* parent, IZQCmdTarget* target) -> CZQView* {
          return new CZQVwCorrsWnd(parent, target, std::make_unique<CZQVwCorrs>(), &node);
        },
        m_targets.back().get());
    auto* pane = dynamic_cast<CZQVwCorrsWnd*>(lower);
    m_tree.SetShownList(list);
    list->InitView(pane ? &pane->Pane() : nullptr, progress);
    m_frame.ShowLowerPane(2, true);
    return;
  }
  // A list alone gets no pane to fill; a form skips this.
  if (list) {
    m_tree.SetShownList(list);
    list->InitView(nullptr, progress);
  }
  m_frame.ShowLowerPane(2, false);
}
