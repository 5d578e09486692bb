// The parts of the list steps (tests/random/ZQRandomStepsList.cpp) that
// steps of other kinds play as well: an item's list shown with rows chosen,
// a column of it, the value an edit of a cell gives, a page of the
// correlations pane and rows of a page's list.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CZQListModel;
class CZQPgBase;
class CZQRandomUser;
class CZQVwBaseList;
struct SZQStep;

// What a list step looks for where its choices are not made yet.
enum class EZQRowsWanted {
  Any,     // any rows
  Copied,  // rows of a list whose item takes a paste of them (loops, display adders, messages)
  Corrs,   // rows whose selection shows correlations in the pane below the list
};

// Selects the step's tree item ("item", one that shows a list) and its rows
// ("rows", "sort"), with the focus on the list; the list, or null.
CZQVwBaseList* ZQShowListRows(CZQRandomUser& u, SZQStep& s, std::vector<int>* picked,
                              EZQRowsWanted wanted = EZQRowsWanted::Any);
// The step's column ("column" by its header's text), one that `prefer`
// takes where the choice is not made yet; -1 when there is none.
int ZQPickListColumn(const CZQVwBaseList& list, SZQStep& s, const std::string& key,
                     const std::function<bool(int)>& prefer = nullptr);
// Whether the open version takes an edit without a word.
bool ZQEditsQuietly(CZQRandomUser& u);
// The value and text an edit of the cell gives as its editor ends it ("value"
// an entry of a drop-down, else "text"); false when the editor takes none.
bool ZQListCellValue(CZQVwBaseList& list, SZQStep& s, int row, int column, int& value, std::string& text,
                     bool& differs);
// Activates the step's page ("page", its caption) of the correlations pane;
// the page, or null.
CZQPgBase* ZQPickCorrPage(CZQRandomUser& u, SZQStep& s);
// Selects the step's rows (`key`: "#a,#b" or row numbers) of a list model.
std::vector<int> ZQSelectModelRows(CZQListModel& m, SZQStep& s, const std::string& key);
