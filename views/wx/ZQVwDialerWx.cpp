/*
 * Builds the dialer form in two columns: accounts and telephone lines on the left, priorities,
 * timers and dialer settings on the right. The base window exchanges control contents as text but
 * has no case for a time picker, so the text access is overridden for that one control. Changes of
 * the cellular test and of the test time go on to the model, and the report button asks for a file
 * before the model writes it.
 */
#include "views/wx/ZQVwDialerWx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/dateevt.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/timectrl.h>

#include "core/ZQConfigApp.h"
#include "platform/ui/wx/ZQChoosers.h"
#include "views/ZQVwDialer.h"
#include "views/wx/ZQVwSettingsFormWx.h"

namespace {

using D = CZQVwDialer;

class CZQVwDialerWx : public CZQVwSettingsFormWx {
public:
  CZQVwDialerWx(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model, CZQNodeBase* node)
      : CZQVwSettingsFormWx(parent, target, std::move(model), node) {
    Build();
  }

  // The cast is unchecked, so the factory below must be given a CZQVwDialer.
  D& Dialer() const { return static_cast<D&>(Model()); }

  std::string GetControlText(int controlId) const override {
    // Without this case the base class would return the picker's label instead of its time. The
    // seconds are dropped: 14:05:37 is formatted from 14 and 5. Before Build has created the
    // picker, the id goes to the base class like the others.
    if (controlId == D::IDC_AUTOTEST && m_pPicker) {
      int hour = 0, minute = 0, second = 0;
      m_pPicker->GetTime(&hour, &minute, &second);
      return D::FormatTime(hour, minute);
    }
    return CZQVwSettingsFormWx::GetControlText(controlId);
  }
  void SetControlText(int controlId, const std::string& text) override {
    if (controlId == D::IDC_AUTOTEST && m_pPicker) {
      int hour = 0, minute = 0;
      // A text that cannot be parsed leaves the time shown. The return below holds for both
      // outcomes, so that the base class does not set a label on the picker.
      if (D::ParseTime(text, hour, minute)) m_pPicker->SetTime(hour, minute, 0);
      return;
    }
    CZQVwSettingsFormWx::SetControlText(controlId, text);
  }

private:
  wxStaticBoxSizer* Group(const char* title) {
    return new wxStaticBoxSizer(wxVERTICAL, Area(), wxString::FromUTF8(title));
  }

  // Adds the group of one account. The labels come in the order of the rows: account, telephone,
  // format.
  void Account(wxSizer* column, const char* title, int account, int phone, int format, const char* labels[3]) {
    wxStaticBoxSizer* box = Group(title);
    auto* grid = new wxFlexGridSizer(2, 2, 4);
    wxWindow* p = box->GetStaticBox();
    Row(grid, p, labels[0], Edit(p, account, 80));
    Row(grid, p, labels[1], Edit(p, phone, 160));
    Row(grid, p, labels[2], Choice(p, format, 120));
    box->Add(grid, 0, wxALL, 4);
    column->Add(box, 0, wxEXPAND | wxALL, 4);
  }

  // Adds the group of one telephone line. Its two radio buttons are children of their own static
  // box, so that choosing tone or pulse for one line leaves the other line's choice alone.
  void Line(wxSizer* column, const char* title, int tone, int pulse, int wait, const char* toneLabel,
            const char* pulseLabel, const char* waitLabel) {
    wxStaticBoxSizer* box = Group(title);
    wxWindow* p = box->GetStaticBox();
    auto* dial = new wxBoxSizer(wxHORIZONTAL);
    dial->Add(Label(p, "Dial using:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    dial->Add(Radio(p, tone, toneLabel, true), 0, wxRIGHT, 6);
    dial->Add(Radio(p, pulse, pulseLabel, false));
    box->Add(dial, 0, wxALL, 4);
    box->Add(Check(p, wait, waitLabel), 0, wxALL, 4);
    column->Add(box, 0, wxEXPAND | wxALL, 4);
  }

  void Build() {
    wxWindow* area = Area();
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* right = new wxBoxSizer(wxVERTICAL);

    // The two accounts mark different letters with &, so that their fields have separate Alt keys:
    // U, H and R for the first, I, E and F for the second.
    const char* account1[3] = {"Acco&unt ID:", "Telep&hone:", "&Report format:"};
    const char* account2[3] = {"Account &ID:", "T&elephone:", "Report &format:"};
    Account(left, "Account 1", D::IDC_ACCOUNT1, D::IDC_PHONE1, D::IDC_FORMAT1, account1);
    Account(left, "Account 2", D::IDC_ACCOUNT2, D::IDC_PHONE2, D::IDC_FORMAT2, account2);
    Line(left, " Line 1", D::IDC_TONE1, D::IDC_PULSE1, D::IDC_WAIT1, "To&ne", "Pul&se",
         "Wait for dial tone before dialin&g");
    Line(left, " Line 2", D::IDC_TONE2, D::IDC_PULSE2, D::IDC_WAIT2, "T&one", "&Pulse",
         "&Wait for dial tone before dialing");

    wxStaticBoxSizer* priority = Group(" Report priority");
    {
      wxWindow* p = priority->GetStaticBox();
      auto* grid = new wxFlexGridSizer(2, 2, 4);
      Row(grid, p, "Alar&m:", Choice(p, D::IDC_ALARM, 110));
      Row(grid, p, "Super&visory:", Choice(p, D::IDC_SUPERVISORY, 110));
      Row(grid, p, "Trou&ble:", Choice(p, D::IDC_TROUBLE, 110));
      priority->Add(grid, 0, wxALL, 4);
    }
    right->Add(priority, 0, wxEXPAND | wxALL, 4);

    wxStaticBoxSizer* timers = Group(" Timers");
    {
      wxWindow* p = timers->GetStaticBox();
      auto* grid = new wxFlexGridSizer(2, 2, 4);
      // The field, its spin control and the unit have to share one cell of the two-column grid, so
      // they are put into a sizer of their own.
      auto* acLoss = new wxBoxSizer(wxHORIZONTAL);
      acLoss->Add(SpinEdit(p, D::IDC_ACLOSS, D::IDC_ACLOSS_SPIN), 0, wxALIGN_CENTER_VERTICAL);
      acLoss->Add(Label(p, "Hours"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
      Row(grid, p, "A&C loss delay:", acLoss);
      grid->Add(Check(p, D::IDC_CELLTEST, "Line &2 cellular test"), 0, wxALL, 2);
      // The check box carries its own label and takes one cell only; the spacer fills the second,
      // so that the next label starts in the first column.
      grid->AddSpacer(0);
      Row(grid, p, "Da&y of month", SpinEdit(p, D::IDC_TESTDAY, D::IDC_TESTDAY_SPIN));
      // Kept in a member because the text access and the handler below need the picker itself; its
      // static box owns it.
      m_pPicker = new wxTimePickerCtrl(p, D::IDC_AUTOTEST);
      Row(grid, p, "Auto &test at", m_pPicker);
      timers->Add(grid, 0, wxALL, 4);
    }
    right->Add(timers, 0, wxEXPAND | wxALL, 4);

    wxStaticBoxSizer* dialer = Group(" Dialer ");
    {
      wxWindow* p = dialer->GetStaticBox();
      auto* grid = new wxFlexGridSizer(2, 2, 4);
      Row(grid, p, "&Line retries:", SpinEdit(p, D::IDC_RETRIES, D::IDC_RETRIES_SPIN));
      Row(grid, p, "Ri&ngs:", SpinEdit(p, D::IDC_RINGS, D::IDC_RINGS_SPIN));
      Row(grid, p, "Mo&de:", Choice(p, D::IDC_MODE, 100));
      dialer->Add(grid, 0, wxALL, 4);
      dialer->Add(Check(p, D::IDC_ENABLE, "En&able"), 0, wxALL, 4);
      dialer->Add(Check(p, D::IDC_AUXDISC, "Au&x disconnect"), 0, wxALL, 4);
    }
    right->Add(dialer, 0, wxEXPAND | wxALL, 4);
    right->Add(new wxButton(area, D::IDC_CID_REPORT, "Advanced CID Report"), 0, wxALL, 8);

    top->Add(left, 0, wxALL, 4);
    top->Add(right, 0, wxALL, 4);

    // The form's own handlers, before the edit checks (which run first).
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
      event.Skip();
      // The event arrives after the box has changed, so the model finds the new state when it
      // reads the control.
      Dialer().EnableLine2();
    }, D::IDC_CELLTEST);
    m_pPicker->Bind(wxEVT_TIME_CHANGED, [this](wxDateEvent& event) {
      event.Skip();
      Dialer().OnAutoTestTimeChange();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
      event.Skip();
      OnAdvancedCIDReport();
    }, D::IDC_CID_REPORT);
    // Has to stay behind the handlers above: wxWidgets calls the handlers bound to an object from
    // the last to the first, so whatever is bound later runs before them.
    Finish(top);
  }

  // Asks where to save the report, starting in the job folder of the profile with the file name
  // the model proposes, and lets the model write it.
  void OnAdvancedCIDReport() {
    // A wxWidgets filter has no bars at its end, so they are cut off: "Text|*.txt||" becomes
    // "Text|*.txt". An empty filter stays empty.
    std::string filter = D::ReportFilter();
    while (!filter.empty() && filter.back() == '|') filter.pop_back();
    const std::string folder = theApp.GetProfile().GetString("Folders", "JobFilePath");
    const auto path = ZQChooseFile(this, {ZQChooserRequest::SaveFile, D::kReportTitle, folder,
                                          Dialer().ReportFileName(), filter, "csv"});
    // No path means that the user cancelled, and nothing is written.
    if (!path) return;
    Dialer().WriteCIDReport(*path);
  }

  // Null until Build creates the picker, which the text access above checks for.
  wxTimePickerCtrl* m_pPicker = nullptr;
};

}  // namespace

// Hands the model over to the new window, which builds its controls before it is returned.
CZQVwBaseWx* ZQMakeVwDialerWnd(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                               CZQNodeBase* node) {
  return new CZQVwDialerWx(parent, target, std::move(model), node);
}
