// The job tree and the lists it shows, as the paste and delete chain tests
// drive them on a copy of the sample job database: the tree selects a node
// and shows its list (with a correlations pane of its own, as the main frame
// does), rows are selected by their texts, and every job table of a version
// is kept to compare before and after.
#pragma once

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corrpages/ZQPgBase.h"
#include "corrpages/ZQVwCorrs.h"
#include "tests/app/ZQTreeCmdsFixture.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwBaseList.h"

class PasteDeleteChain : public CZQTreeCmdsFixture {
public:
  PasteDeleteChain() {
    // Sample job 1 has been sent to a panel; here it may be changed.
    Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 1");
    tree.m_showView = [this](CZQNodeBase& node, CZQDlgAbort* progress) { Show(node, progress); };
    tree.m_updateViews = [this](long hint) {
      if (view) view->OnUpdate(hint);
    };
  }
  ~PasteDeleteChain() {
    tree.m_showView = nullptr;
    tree.m_updateViews = nullptr;
    tree.SetShownList(nullptr);
  }

  // The node's views as the main frame shows them: its list, and for a list
  // with correlations a pane of its own below it. A view the tree replaces
  // while one of its own commands runs stays until the test ends.
  void Show(CZQNodeBase& node, CZQDlgAbort* progress) {
    tree.SetShownList(nullptr);
    if (view) replaced.push_back(std::move(view));
    if (pane) replacedPanes.push_back(std::move(pane));
    const SZQNodeViewRow* row = ZQFindNodeView(node);
    if (!row || row->shape == EZQViewShape::Form) return;
    view = row->make(node);
    auto* list = dynamic_cast<CZQVwBaseList*>(view.get());
    ASSERT_NE(list, nullptr);
    list->SetNode(&node);
    if (row->shape == EZQViewShape::List) pane = std::make_unique<CZQVwCorrs>();
    tree.SetShownList(list);
    list->InitView(pane.get(), progress);
    // The frame's first update of a view it shows: its layout is ready.
    list->OnInitialUpdate();
  }
  // Opens the version and selects the tree item with the text.
  CZQVwBaseList& Select(int16_t job, const std::string& item) {
    Open(job, 1);
    return SelectItem(item);
  }
  CZQVwBaseList& SelectItem(const std::string& item) {
    IZQTreeSink::Item found = Find(item);
    EXPECT_NE(found, nullptr) << item;
    tree.Select(found);
    return List();
  }
  CZQVwBaseList& List() {
    auto* list = dynamic_cast<CZQVwBaseList*>(view.get());
    if (!list) throw std::runtime_error("no list shown");
    return *list;
  }
  // Selects the rows whose cell in the column holds one of the texts.
  void SelectRows(const std::vector<std::string>& texts, int column) {
    CZQVwBaseList& list = List();
    int selected = 0;
    for (int r = 0; r < list.List().GetRowCount(); ++r) {
      const std::string text = list.List().GetText(r, column);
      list.List().GetRow(r).selected = std::find(texts.begin(), texts.end(), text) != texts.end();
      selected += list.List().GetRow(r).selected ? 1 : 0;
    }
    ASSERT_EQ(selected, static_cast<int>(texts.size()));
    list.SelectChanged();
  }
  void SelectAllRows() {
    CZQVwBaseList& list = List();
    for (int r = 0; r < list.List().GetRowCount(); ++r) list.List().GetRow(r).selected = true;
    list.SelectChanged();
  }
  int PageOf(unsigned caption) const {
    for (int i = 0; pane && i < pane->GetPageCount(); ++i)
      if (pane->GetPage(i)->GetCaptionId() == caption) return i;
    return -1;
  }

  CZQVersionSnapshot Snapshot(int job) const { return CZQVersionSnapshot(copy.JobDbPath(), job, 1); }
  CZQVersionSnapshot Outside(int job) const { return CZQVersionSnapshot(copy.JobDbPath(), job, 1, true); }
  // A copy of the database as it is now, for the expected result of a delete.
  std::string CopyOfDb(const std::string& name) {
    const std::string path = copy.Dir().File(name);
    Exec("VACUUM INTO '" + path + "'");
    return path;
  }

  // A view goes before its pane.
  std::vector<std::unique_ptr<CZQVwCorrs>> replacedPanes;
  std::vector<std::unique_ptr<CZQVwBase>> replaced;
  std::unique_ptr<CZQVwCorrs> pane;
  std::unique_ptr<CZQVwBase> view;
};

