/*
 * Lays out two display settings windows on the shared settings form base, one for CZQVwDisplay and
 * one for CZQVw640Display. Each constructor runs Build(), which creates the controls group by
 * group under the control ids the model knows, nests them in sizers and ends with Finish(), which
 * fills the lists and applies the states. Message lines, passcodes and access levels come from
 * helpers in a common base, so the two windows differ mainly in their tables, labels and ids.
 */
#include "views/wx/ZQVwDisplayWx.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "views/ZQVw640Display.h"
#include "views/ZQVwDisplay.h"
#include "views/wx/ZQVwSettingsFormWx.h"

namespace {

using V = CZQVwDisplay;
using V6 = CZQVw640Display;

// An access level: its label, edit and spin.
struct SLevelDef {
  const char* label;
  int edit;
  int spin;
};

const SLevelDef kDisplayLevels[] = {
    {"&Reports", 1322, 1323},       {"Aux &Bypass", 1052, 1311},     {"&Device Bypass", 1053, 1312},
    {"&Loop Bypass", 1054, 1313},   {"&Walk Test", 1055, 1314},      {"Set After &Hours", 1056, 1315},
    {"Set T&ime/Date", 1057, 1316}, {"Clear &Event Log", 1058, 1317}, {"Clear &Verification Count", 1059, 1318},
    {"Auto Pro&gram", 1060, 1319},  {"&Manual Enable", 1061, 1321},
};

// Nine rows use the same edit and spin ids as the table above, some under another label: 1052 with
// 1311 is the Aux Bypass row there and the Aux disc. row here.
const SLevelDef k640Levels[] = {
    {"&Reports", 1322, 1323},
    {"Aux &disc.", 1052, 1311},
    {"Device/&Circuit Bypass", 1053, 1312},
    {"&Group Bypass", 1414, 1415},
    {"&Loop Bypass", 1054, 1313},
    {"&Walk Test", 1055, 1314},
    {"Manual After Hours", 1056, 1315},
    {"Set T&ime/Date", 1057, 1316},
    {"Daylight S&aving/Clock Comp.", 1417, 1418},
    {"Clear Logs", 1058, 1317},
    {"Clear &Verification Count", 1059, 1318},
    {"Test UDACT", 1408, 1409},
    {"UDACT Configuration", 1411, 1412},
    {"Configuration", 1420, 1421},
};

// The parts both display windows have.
class CZQVwDisplayFormWx : public CZQVwSettingsFormWx {
public:
  using CZQVwSettingsFormWx::CZQVwSettingsFormWx;

protected:
  // Controls of the group are created as children of its static box, not of `parent`. A positive
  // id lets the form show or hide the box by the model's state; wxID_ANY leaves it out of that.
  wxStaticBoxSizer* Group(wxWindow* parent, const char* title, int id = wxID_ANY) {
    return new wxStaticBoxSizer(new wxStaticBox(parent, id, wxString::FromUTF8(title)), wxVERTICAL);
  }
  // A message of three lines.
  void Message(wxSizer* column, wxWindow* parent, const char* title, const int (&lines)[3]) {
    auto* grid = new wxFlexGridSizer(2, 2, 4);
    const char* labels[3] = {"Line 1:", "Line 2:", "Line 3:"};
    // lines[0] to lines[2] are the edit ids of the three lines, top to bottom.
    for (int k = 0; k < 3; ++k) Row(grid, parent, labels[k], MessageEdit(parent, lines[k]));
    column->Add(Label(parent, title), 0, wxLEFT | wxTOP, 4);
    column->Add(grid, 0, wxALL, 2);
  }
  // N is taken from the table, so a row added there appears here without another change. Only the
  // row whose edit id equals `manualEdit` gets an id for its label; the default -1 matches no row,
  // and the labels then stay outside the model's control.
  template <size_t N>
  wxStaticBoxSizer* Levels(const SLevelDef (&levels)[N], int manualLabelId = -1, int manualEdit = -1) {
    wxStaticBoxSizer* box = Group(Area(), "Access Levels");
    wxWindow* p = box->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, 2, 4);
    for (const SLevelDef& level : levels)
      Row(grid, p, level.label, SpinEdit(p, level.edit, level.spin, 30), level.edit == manualEdit ? manualLabelId : -1);
    box->Add(grid, 0, wxALL, 4);
    return box;
  }
  // The edit ids are those of CZQVwDisplay in both windows; a label id of -1 leaves that label out
  // of the model's control.
  wxStaticBoxSizer* Passcodes(const char* (&labels)[3], int groupId, const int (&labelIds)[3]) {
    wxStaticBoxSizer* box = Group(Area(), "Passcodes", groupId);
    wxWindow* p = box->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, 2, 4);
    const int edits[3] = {V::IDC_PASSCODE1, V::IDC_PASSCODE2, V::IDC_PASSCODE3};
    for (int k = 0; k < 3; ++k) Row(grid, p, labels[k], Edit(p, edits[k], 110), labelIds[k]);
    box->Add(grid, 0, wxALL, 4);
    return box;
  }
};

class CZQVwDisplayWx : public CZQVwDisplayFormWx {
public:
  CZQVwDisplayWx(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model, CZQNodeBase* node)
      : CZQVwDisplayFormWx(parent, target, std::move(model), node) {
    // Build() needs the scrolled area and the link to the model, which the base constructor has
    // set up by now.
    Build();
  }
  // The cast is unchecked: the model handed to the constructor has to be a CZQVwDisplay.
  V& Display() const { return static_cast<V&>(Model()); }

private:
  void Build() {
    wxWindow* area = Area();
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* right = new wxBoxSizer(wxVERTICAL);

    wxStaticBoxSizer* options = Group(area, "Options");
    {
      wxWindow* p = options->GetStaticBox();
      options->Add(Check(p, V::IDC_PRINTER, "Printer Attached"), 0, wxALL, 2);
      options->Add(Check(p, V::IDC_FORMFEED, "Report Form Feed"), 0, wxALL, 2);
      options->Add(Check(p, V::IDC_MANENABLE_MENU, "Manual Enable on Menu"), 0, wxALL, 2);
      options->Add(Check(p, V::IDC_LAMPTEST, "Low Power Lamptest"), 0, wxALL, 2);
    }
    left->Add(options, 0, wxEXPAND | wxALL, 4);

    wxStaticBoxSizer* messages = Group(area, "Messages");
    {
      wxWindow* p = messages->GetStaticBox();
      Message(messages, p, "System Normal Message", V::kNormalLines);
      Message(messages, p, "After Hours Message", V::kAfterHoursLines);
      auto* grid = new wxFlexGridSizer(2, 2, 4);
      Row(grid, p, "Language:", Choice(p, V::IDC_LANGUAGE, 120));
      Row(grid, p, "Time Format:", Choice(p, V::IDC_TIMEFMT, 190));
      messages->Add(grid, 0, wxALL, 2);
    }
    left->Add(messages, 0, wxEXPAND | wxALL, 4);

    // The passcodes of the main display or the node of an annunciator: the
    // model shows one of the two groups.
    const char* passLabels[3] = {"Level 1:", "Level 2:", "Level 3:"};
    // The labels have ids too, so that they can be hidden or disabled along with their edits.
    const int passLabelIds[3] = {V::IDC_PASSCODE_LABEL1, V::IDC_PASSCODE_LABEL2, V::IDC_PASSCODE_LABEL3};
    right->Add(Passcodes(passLabels, V::IDC_PASSCODE_GROUP, passLabelIds), 0, wxEXPAND | wxALL, 4);
    wxStaticBoxSizer* nodeBox = Group(area, "Node", V::IDC_NODE_GROUP);
    {
      wxWindow* p = nodeBox->GetStaticBox();
      auto* grid = new wxFlexGridSizer(2, 2, 4);
      Row(grid, p, "Tag:", Edit(p, V::IDC_TAG, 170), V::IDC_TAG_LABEL);
      Row(grid, p, "Node Number:", Choice(p, V::IDC_NODENO, 60), V::IDC_NODENO_LABEL);
      nodeBox->Add(grid, 0, wxALL, 4);
    }
    right->Add(nodeBox, 0, wxEXPAND | wxALL, 4);
    right->Add(Levels(kDisplayLevels, V::IDC_MANENABLE_LABEL, V::IDC_MANENABLE), 0, wxEXPAND | wxALL, 4);

    top->Add(left, 0, wxALL, 4);
    top->Add(right, 0, wxALL, 4);
    // The click travels up from the check box to the form, where this handler picks it out by id.
    // Skip() lets the remaining handlers see it as well.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
      event.Skip();
      Display().OnManualEnableMenu();
    }, V::IDC_MANENABLE_MENU);
    // This comes last, because Finish() visits the controls that exist at that moment.
    Finish(top);
  }
};

class CZQVw640DisplayWx : public CZQVwDisplayFormWx {
public:
  CZQVw640DisplayWx(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model, CZQNodeBase* node)
      : CZQVwDisplayFormWx(parent, target, std::move(model), node) {
    Build();
  }

private:
  void Build() {
    wxWindow* area = Area();
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    wxStaticBoxSizer* messages = Group(area, "User Messages");
    {
      wxWindow* p = messages->GetStaticBox();
      Message(messages, p, "System Normal", V6::kNormalLines);
      Message(messages, p, "After Hours", V6::kAfterHoursLines);
    }
    left->Add(messages, 0, wxEXPAND | wxALL, 4);
    const char* passLabels[3] = {"Level &1:", "Level &2:", "Level &3:"};
    const int noIds[3] = {-1, -1, -1};
    left->Add(Passcodes(passLabels, wxID_ANY, noIds), 0, wxEXPAND | wxALL, 4);
    top->Add(left, 0, wxALL, 4);
    // This table has no manual enable row, so the label arguments keep their defaults.
    top->Add(Levels(k640Levels), 0, wxALL, 8);
    Finish(top);
  }
};

}  // namespace

CZQVwBaseWx* ZQMakeVwDisplayWnd(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                                CZQNodeBase* node) {
  // The parent window owns and destroys the new window; the caller only borrows the pointer.
  return new CZQVwDisplayWx(parent, target, std::move(model), node);
}

CZQVwBaseWx* ZQMakeVw640DisplayWnd(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                                   CZQNodeBase* node) {
  return new CZQVw640DisplayWx(parent, target, std::move(model), node);
}
