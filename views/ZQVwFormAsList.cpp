/*
 * Turns the print lines of a form into list rows. SetForm takes the form and starts the fill;
 * FillList loads a job into the form and AddLines copies its lines out. When the node has a
 * partner, the same form is loaded again with the compared job, and both sets of rows are sorted
 * by line index and merged.
 */
#include "views/ZQVwFormAsList.h"

#include "core/ZQStrings.h"
#include "jobmodel/ZQNodeBase.h"

namespace {

const ListColumnInfo kColumns[] = {
    {607, 0, 60, 10},   // "Section"
    {608, 0, 75, 18},   // "Name"
    {609, 0, 120, 48},  // "Value"
    {0, 1, 0, 0},       // the line index, hidden: the sort key
};

constexpr int kIndexColumn = 3;

std::string StringOf(int id) { return id > 0 && ZQHasString(id) ? ZQLoadString(id) : std::string(); }

void SortByIndex(CZQListModel& list) {
  // Rows of equal index keep their order: the open job's row first.
  const int keys[4] = {kIndexColumn, -1, -1, -1};
  list.Sort(keys, false);
}

}  // namespace

CZQVwFormAsList::CZQVwFormAsList() = default;

CZQVwFormAsList::~CZQVwFormAsList() = default;

const ListColumnInfo* CZQVwFormAsList::GetColumns() const { return kColumns; }

void CZQVwFormAsList::SetForm(std::unique_ptr<CZQVwBaseForm> form) {
  m_pForm = std::move(form);
  const int none[4] = {-1, -1, -1, -1};
  List().Sort(none, false);
  FillList();
  List().SelectItem(0, true);
  LockRedraw(false);
}

void CZQVwFormAsList::AddLines(int image) {
  CZQListModel& list = List();
  const int count = m_pForm->GetPrintLineCount();
  for (int n = 0; n < count; ++n) {
    const FormPrintLine line = m_pForm->GetPrintLine(n);
    std::vector<std::string> texts{StringOf(line.section), StringOf(line.name), line.value, std::to_string(n)};
    list.InsertRow(n, static_cast<uint32_t>(n), std::move(texts), image);
  }
}

void CZQVwFormAsList::FillList() {
  if (!m_pForm) return;
  LockRedraw(true);
  CZQListModel& list = List();
  CZQNodeBase* node = GetNode();
  CZQNodeBase* partner = node ? node->GetPartner() : nullptr;
  const SZQJobVersionKey job = node ? node->GetJobInfo() : CZQNodeBase::OpenVersion();
  const bool diff = IsDiffMode();
  list.DeleteAllRows();
  m_pForm->LoadData(job);
  if (diff && node && node->IsSecondary() && !partner) {
    // A form part only the compared job has.
    AddLines(ZQImgAdded);
    SortByIndex(list);
  } else {
    AddLines(diff ? ZQImgDeleted : ZQImgNone);
    if (partner) {
      const IZQNodeDocument* doc = GetDocument();
      // This load replaces the open job's data in the form, so the open job's lines must already
      // be in the list.
      m_pForm->LoadData(doc ? doc->GetJobVersion(true) : SZQJobVersionKey{});
      AddLines(ZQImgAdded);
      SortByIndex(list);
      const bool differs = list.MergeCompareItems(*this, doc && doc->ShowIdenticalItems(), !doc || doc->ShowModifiedItems(),
                                                    !doc || doc->ShowComparedOnlyItems(),
                                                    !doc || doc->ShowOpenOnlyItems());
      // A partner is only found through a node, so node is not null here.
      node->SetDiffCount(differs ? 1 : 0);
      // Runs of blank rows shrink to one.
      for (int row = list.GetRowCount() - 1; row >= 1; --row) {
        // Going from the last row up keeps the rows still to be visited in place. With rows 4 to 6
        // blank, 6 and 5 are deleted and 4 stays.
        auto blank = [&](int r) {
          return list.GetText(r, 0).empty() && list.GetText(r, 1).empty() && list.GetText(r, 2).empty();
        };
        if (blank(row) && blank(row - 1)) list.DeleteRow(row);
      }
    } else {
      SortByIndex(list);
    }
  }
  LockRedraw(false);
}
