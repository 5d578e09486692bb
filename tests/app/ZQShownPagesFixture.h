// The job document on a copy of the sample job database with its tree, the
// list view of the selected node over its correlations pane as the window
// shows them (made anew whenever the tree shows the node again), the Add
// Correlations dialog without its window, and another program: a second
// connection on the same file that deletes and changes rows as another copy
// of the program does. The tests of what a page, the pane and the dialog do
// when another program changed the job between the fill and the action.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/addcorrs/ZQAddCorrsPresenter.h"
#include "corrpages/ZQPgBase.h"
#include "corrpages/ZQVwCorrs.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/app/ZQAddCorrsSheetDlg.h"
#include "tests/app/ZQJobDocFixture.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwBaseList.h"

// Another copy of the program on the job database: a connection of its
// own, whose ordinary deletes renumber what follows as the program's do.
class CZQOtherCopy {
public:
  explicit CZQOtherCopy(const std::string& path) { m_db.Open(path); }
  ~CZQOtherCopy() { m_db.Close(); }
  CZQOtherCopy(const CZQOtherCopy&) = delete;
  CZQOtherCopy& operator=(const CZQOtherCopy&) = delete;

  void DeleteInput(int16_t job, int16_t version, int16_t ckt) {
    CDaoTransaction trans(m_db);
    CSetInputCircuits::DeleteCircuit(job, version, ckt, &m_db);
    trans.Commit();
  }
  void DeleteOutput(int16_t job, int16_t version, int16_t ckt) {
    CDaoTransaction trans(m_db);
    CSetOutputCircuits::DeleteCircuit(job, version, ckt, &m_db);
    trans.Commit();
  }
  // The numbered row goes with every row that names it; later numbers of
  // its scope move down one.
  void DeleteAndRenumber(const SZQNumber& number) {
    CDaoTransaction trans(m_db);
    CZQReferenceMap::Get().DeleteAndRenumber(m_db, number, "another program");
    trans.Commit();
  }
  void Exec(const std::string& sql) {
    CDaoTransaction trans(m_db);
    m_db.Execute(sql);
    trans.Commit();
  }

private:
  CZQDatabase m_db;
};

class CZQShownPagesFixture : public CZQJobDocFixture {
public:
  static constexpr const char* kChanged = "Another program has changed this job since it was shown here.";

  CZQShownPagesFixture() {
    tree.m_showView = [this](CZQNodeBase& node, CZQDlgAbort*) {
      // The list goes before the pane it hands its selection to.
      tree.SetShownList(nullptr);
      view.reset();
      pane.reset();
      const SZQNodeViewRow* row = ZQFindNodeView(node);
      if (!row) return;
      view = row->make(node);
      view->CreateOffScreen(&node);
      if (auto* list = dynamic_cast<CZQVwBaseList*>(view.get())) {
        pane = std::make_unique<CZQVwCorrs>();
        pane->CreateOffScreen(&node);
        tree.SetShownList(list);
        list->InitView(pane.get(), nullptr);
      }
    };
  }
  ~CZQShownPagesFixture() {
    tree.m_showView = nullptr;
    tree.SetShownList(nullptr);
    view.reset();
    pane.reset();
  }
  CZQShownPagesFixture(const CZQShownPagesFixture&) = delete;
  CZQShownPagesFixture& operator=(const CZQShownPagesFixture&) = delete;

  std::string Path() const { return copy.JobDbPath(); }

  // The list the tree shows now.
  CZQVwBaseList& List() {
    auto* list = dynamic_cast<CZQVwBaseList*>(view.get());
    if (!list || !pane) throw std::runtime_error("the selected item shows no list");
    return *list;
  }
  // Shows the tree item of that text and selects the row of the list whose
  // cell reads `row` alone, as a click on it does; the pane follows.
  void ShowAndSelect(const std::string& item, const std::string& row) {
    tree.Select(Find(item));
    SelectRow(row);
  }
  void SelectRow(const std::string& text) {
    CZQVwBaseList& list = List();
    const int row = RowOf(list.List(), text);
    if (row < 0) throw std::runtime_error("no row " + text);
    for (int r = 0; r < list.List().GetRowCount(); ++r) list.List().GetRow(r).selected = r == row;
    list.SelectChanged();
  }
  // The first row with a cell of that text, -1: none.
  static int RowOf(const CZQListModel& rows, const std::string& text) {
    for (int row = 0; row < rows.GetRowCount(); ++row)
      for (const std::string& t : rows.GetRow(row).texts)
        if (t == text) return row;
    return -1;
  }
  // The pane's page of the caption made the active page, as a click on its tab does.
  CZQPgBase& ShowPage(unsigned caption) {
    const int index = PageIndex(caption);
    if (index < 0) throw std::runtime_error("no page " + std::to_string(caption));
    pane->ActivateFromTab(index);
    return *pane->GetPage(index);
  }
  int PageIndex(unsigned caption) const {
    for (int i = 0; i < pane->GetPageCount(); ++i)
      if (pane->GetPage(i) && pane->GetPage(i)->GetCaptionId() == caption) return i;
    return -1;
  }
  // Selects the row of a page (or of the dialog's candidates) alone.
  static void Choose(CZQPgBase& page, const std::string& text) {
    CZQListModel& rows = page.List().Model();
    const int row = RowOf(rows, text);
    if (row < 0) throw std::runtime_error("no page row " + text);
    for (int r = 0; r < rows.GetRowCount(); ++r) rows.GetRow(r).selected = r == row;
  }
  // The tags (last column) of a page's rows, in order.
  static std::vector<std::string> Tags(CZQPgBase& page) {
    std::vector<std::string> tags;
    const CZQListModel& rows = page.List().Model();
    for (int r = 0; r < rows.GetRowCount(); ++r) tags.push_back(rows.GetRow(r).texts.back());
    return tags;
  }
  // The Delete key on the pane's active page, answered Yes; what the command said.
  bool DeleteOnPage() {
    prompt.Answer(ZQ_IDYES);
    return ZQRunCommand([&] { pane->OnKeyDelete(); });
  }
  // Add Correlations of the list's selection, the dialog on its page of
  // the caption.
  CZQAddCorrsPresenter& OpenAddDialog(unsigned caption) {
    ZQRunCommand([&] { List().OnCommand(ZQCmd::AddCorrelations); });
    CZQAddCorrsPresenter* sheet = pane ? CZQAddCorrsSheetDlg::SheetOf(*pane) : nullptr;
    if (!sheet) throw std::runtime_error("no Add Correlations dialog");
    for (int i = 0; i < sheet->GetPageCount(); ++i)
      if (sheet->GetPage(i)->GetCaptionId() == caption) {
        sheet->ActivatePageAt(i);
        return *sheet;
      }
    throw std::runtime_error("no dialog page " + std::to_string(caption));
  }
  // The dialog's Add button, as the window runs it.
  bool PressAdd() {
    CZQAddCorrsPresenter* sheet = pane ? CZQAddCorrsSheetDlg::SheetOf(*pane) : nullptr;
    if (!sheet) throw std::runtime_error("no Add Correlations dialog");
    return ZQRunCommand([&] { sheet->OnAdd(); });
  }
  bool SaidChanged() const { return Shown().find(kChanged) != std::string::npos; }

  CZQAddCorrsSheetMaker sheets;
  std::unique_ptr<CZQVwCorrs> pane;
  std::unique_ptr<CZQVwBase> view;
};
