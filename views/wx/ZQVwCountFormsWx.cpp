/*
 * Builds two small settings forms, one for a loop controller and one for a count of remote
 * annunciators. Each constructor adds rows of a label and a control to the form's area and then
 * passes the finished layout to Finish. The controls carry the ids of their model class, which is
 * how the model reaches their contents.
 */
#include "views/wx/ZQVwCountFormsWx.h"

#include <wx/choice.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "views/ZQVw640RemoteAnnun.h"
#include "views/ZQVwLoopCont.h"
#include "views/wx/ZQVwSettingsFormWx.h"

namespace {

using L = CZQVwLoopCont;
using R = CZQVw640RemoteAnnun;

class CZQVwLoopContWx : public CZQVwSettingsFormWx {
public:
  CZQVwLoopContWx(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model, CZQNodeBase* node)
      : CZQVwSettingsFormWx(parent, target, std::move(model), node) {
    // The group's controls are children of the static box, not of the area; they are still found
    // by id, since the search goes down through nested windows.
    wxWindow* area = Area();
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(new wxStaticBox(area, wxID_ANY, "Loop Controller Informaton:"), wxVERTICAL);
    wxWindow* p = box->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    // The type is only displayed. Its width is fixed at 170, so that a text set later does not
    // change the layout.
    Row(grid, p, "Type:", new wxStaticText(p, L::IDC_TYPE, wxString(), wxDefaultPosition, wxSize(170, -1),
                                           wxST_NO_AUTORESIZE));
    Row(grid, p, "&Tag :", Edit(p, L::IDC_TAG, 170));
    Row(grid, p, "&Node Number:", Choice(p, L::IDC_NODENO, 60));
    box->Add(grid, 0, wxALL, 8);
    top->Add(box, 0, wxALL, 8);
    Finish(top);
  }
};

class CZQVw640RemoteAnnunWx : public CZQVwSettingsFormWx {
public:
  CZQVw640RemoteAnnunWx(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                        CZQNodeBase* node)
      : CZQVwSettingsFormWx(parent, target, std::move(model), node) {
    // Without a group box the row lies directly on the area, which is therefore the parent of its
    // controls.
    wxWindow* area = Area();
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    Row(grid, area, "&Remote Annunciator Count", Edit(area, R::IDC_COUNT, 50));
    top->Add(grid, 0, wxALL, 12);
    Finish(top);
  }
};

}  // namespace

// The model has to be a CZQVwLoopCont, as the controls carry that class's ids; the window takes it
// over.
CZQVwBaseWx* ZQMakeVwLoopContWnd(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                                 CZQNodeBase* node) {
  return new CZQVwLoopContWx(parent, target, std::move(model), node);
}

// Likewise for a CZQVw640RemoteAnnun model.
CZQVwBaseWx* ZQMakeVw640RemoteAnnunWnd(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                                       CZQNodeBase* node) {
  return new CZQVw640RemoteAnnunWx(parent, target, std::move(model), node);
}
