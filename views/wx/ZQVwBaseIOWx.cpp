/*
 * Lays out a form that shows, for each loop, an editable start address between two groups of
 * address ranges. The ranges are created as empty texts; they and the start fields carry ids from
 * the model's row table, so that the model can fill and read them by id. The factory at the end
 * creates the window, whose constructor builds the controls once the base form has taken the
 * model.
 */
#include "views/wx/ZQVwBaseIOWx.h"

#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "views/ZQVwBaseIO.h"
#include "views/wx/ZQVwSettingsFormWx.h"

namespace {

using B = CZQVwBaseIO;

class CZQVwBaseIOWx : public CZQVwSettingsFormWx {
public:
  CZQVwBaseIOWx(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model, CZQNodeBase* node)
      : CZQVwSettingsFormWx(parent, target, std::move(model), node) {
    Build();
  }

private:
  // A range of addresses, wide enough for "201 - 359".
  wxStaticText* RangeText(wxWindow* parent, int id) {
    // Without wxST_NO_AUTORESIZE the text would shrink to its label each time a range is set, and
    // the column would lose its width of 90.
    return new wxStaticText(parent, id, wxString(), wxDefaultPosition, wxSize(90, -1),
                            wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
  }
  wxStaticText* Head(wxWindow* parent, const char* text) {
    return new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(text), wxDefaultPosition, wxDefaultSize,
                            wxALIGN_CENTRE_HORIZONTAL);
  }

  void Build() {
    wxWindow* area = Area();
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(
        new wxStaticBox(area, wxID_ANY, "**Legacy DAVO / AP Protocol Device Address Space"), wxVERTICAL);
    wxWindow* p = box->GetStaticBox();

    // Six columns, filled row by row: two rows of heads, then one row for each loop. A blank cell
    // needs its spacer, otherwise every later item moves one cell to the left.
    auto* grid = new wxFlexGridSizer(6, 4, 8);
    const int centred = wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL;
    // The heads: the two address groups over their columns.
    grid->AddSpacer(0);
    grid->Add(Head(p, "Allowable DAVO Addresses"), 0, centred);
    grid->AddSpacer(0);
    grid->Add(Head(p, "AP Start"), 0, centred);
    grid->Add(Head(p, "Allowable AP Addresses"), 0, centred);
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    grid->Add(Head(p, "Sensors"), 0, centred);
    grid->Add(Head(p, "Modules"), 0, centred);
    grid->AddSpacer(0);
    grid->Add(Head(p, "Sensors"), 0, centred);
    grid->Add(Head(p, "Modules"), 0, centred);

    // Goes in step with B::kRows: index n names the loop whose ids stand in row n. A larger kLoops
    // would leave null labels at the end, a smaller one would not compile.
    const char* labels[B::kLoops] = {"Loop 1", "Loop 2", "Loop 3"};
    for (int n = 0; n < B::kLoops; ++n) {
      const B::SLoopRow& row = B::kRows[n];
      grid->Add(Label(p, labels[n], row.label), 0, wxALIGN_CENTER_VERTICAL);
      grid->Add(RangeText(p, row.davoSensors), 0, centred);
      grid->Add(RangeText(p, row.davoModules), 0, centred);
      grid->Add(SpinEdit(p, row.apStart, row.spin, 50), 0, centred);
      grid->Add(RangeText(p, row.apSensors), 0, centred);
      grid->Add(RangeText(p, row.apModules), 0, centred);
    }
    box->Add(grid, 0, wxALL, 8);
    box->Add(Label(p, "*** Mega Loops Address space is 1 to 240 "), 0, wxALL, 8);
    top->Add(box, 0, wxALL, 8);
    Finish(top);
  }
};

}  // namespace

// The window takes over the model; the window itself belongs to its parent, as wxWidgets deletes
// child windows with their parent.
CZQVwBaseWx* ZQMakeVwBaseIOWnd(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                               CZQNodeBase* node) {
  return new CZQVwBaseIOWx(parent, target, std::move(model), node);
}
