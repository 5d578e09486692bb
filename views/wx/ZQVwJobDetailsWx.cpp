/*
 * Builds the two job details windows from one shared base. The base adds what a plain settings
 * form lacks: a date picker that the model reads and writes as text, a holiday list with two
 * columns, and a multi-line comments field. Each form's Build() passes its own groups to
 * BuildColumns(), which puts the job group first, runs the form's groups and then binds the
 * handlers and loads the states. The form's groups have to include the after-hours group, because
 * it creates the picker and the holiday list that the last step uses.
 */
#include "views/wx/ZQVwJobDetailsWx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <span>

#include "core/ZQStrings.h"
#include "views/ZQVw640JobDetails.h"
#include "views/ZQVwJobDetails.h"
#include "views/wx/ZQVwSettingsFormWx.h"

namespace {

using B = CZQVwJobDetailsBase;

// What both windows share: the job group, the after-hours group with its
// date picker and holiday list.
class CZQVwJobDetailsWxBase : public CZQVwSettingsFormWx {
public:
  using CZQVwSettingsFormWx::CZQVwSettingsFormWx;

  // The cast is unchecked: both forms must be given a model derived from CZQVwJobDetailsBase.
  B& Details() const { return static_cast<B&>(Model()); }

  // Gives the model the text of a control. The picker has no text of its own, so its date is put
  // into the model's format; every control not handled here goes to the base.
  std::string GetControlText(int controlId) const override {
    if (controlId == B::IDC_TROUBLE_DATE && m_pPicker) {
      const wxDateTime date = m_pPicker->GetValue();
      // A picker without a valid date reads as empty text.
      if (!date.IsValid()) return std::string();
      // wxDateTime counts months from 0 and DateText gets them from 1: 5 March has GetMonth() 2
      // and is passed on as month 3.
      return B::DateText(date.GetYear(), date.GetMonth() + 1, date.GetDay());
    }
    // The holiday list is filled by rows in OnListChanged() and has no single text to report.
    if (controlId == B::IDC_HOLIDAYS) return std::string();
    return CZQVwSettingsFormWx::GetControlText(controlId);
  }
  // The reverse of GetControlText(): text for the picker is parsed into a date. Text that does not
  // parse leaves the picker as it is, and the base is not asked to write it either.
  void SetControlText(int controlId, const std::string& text) override {
    if (controlId == B::IDC_TROUBLE_DATE && m_pPicker) {
      int year = 0, month = 0, day = 0;
      if (B::ParseDate(text, year, month, day)) {
        // The month goes back to counting from 0: a parsed month 12 becomes 11, which is
        // wxDateTime::Dec.
        wxDateTime date(static_cast<wxDateTime::wxDateTime_t>(day), static_cast<wxDateTime::Month>(month - 1), year);
        // A date the picker already shows is not set again.
        if (date.IsValid() && m_pPicker->GetValue() != date) m_pPicker->SetValue(date);
      }
      return;
    }
    if (controlId == B::IDC_HOLIDAYS) return;
    CZQVwSettingsFormWx::SetControlText(controlId, text);
  }
  void OnStateChanged(int controlId) override {
    // A multi-line edit takes no typing limit under GTK: the exchange checks
    // the length of the comments instead.
    if (controlId == B::IDC_COMMENTS) {
      // Only the enabled state is applied here. The base would also set the text limit, the
      // visibility and the flag colour, so a change to any of these does not reach the comments
      // field.
      if (wxWindow* comments = FindControl(controlId)) comments->Enable(Details().IsControlEnabled(controlId));
      return;
    }
    CZQVwSettingsFormWx::OnStateChanged(controlId);
  }
  // Refills the holiday list from the model. Other lists go to the base, and so does the holiday
  // list itself as long as it has not been created; the base then finds no choice under that id
  // and does nothing.
  void OnListChanged(int controlId) override {
    if (controlId != B::IDC_HOLIDAYS || !m_pHolidays) {
      CZQVwSettingsFormWx::OnListChanged(controlId);
      return;
    }
    // The rows are built anew each time; without clearing first, a second call would append them
    // again.
    m_pHolidays->DeleteAllItems();
    long item = 0;
    for (const B::SHolidayRow& row : Details().GetHolidays()) {
      // InsertItem() fills the first column and returns the row's index, which the second column
      // needs. No holidays leave the list empty.
      const long at = m_pHolidays->InsertItem(item++, wxString::FromUTF8(row.start));
      m_pHolidays->SetItem(at, 1, wxString::FromUTF8(row.end));
    }
  }

protected:
  // A check box of an options grid and its label.
  struct SCheckLabel {
    int id;
    const char* label;
  };
  using GroupFill = std::function<void(wxStaticBoxSizer* box, wxWindow* p)>;
  using RowsFill = std::function<void(wxSizer* grid, wxWindow* p)>;

  // The sizer creates its own static box inside the scrolled area. The controls of the group are
  // made as children of that box, which AddGroup() passes on as `p`.
  wxStaticBoxSizer* Group(const char* title) {
    return new wxStaticBoxSizer(wxVERTICAL, Area(), wxString::FromUTF8(title));
  }

  // A titled group that `fill` fills, added to the column.
  void AddGroup(wxSizer* column, const char* title, const GroupFill& fill) {
    // `fill` runs before this method returns, so a caller's lambda may capture its local variables
    // by reference.
    wxStaticBoxSizer* box = Group(title);
    fill(box, box->GetStaticBox());
    column->Add(box, 0, wxEXPAND | wxALL, 4);
  }

  // A grid of labelled rows (`fill` adds them) in the group.
  void AddRows(wxStaticBoxSizer* box, wxWindow* p, const RowsFill& fill) {
    // Two columns, label and control: `fill` has to add cells in pairs, as Row() does, or the
    // later rows shift by one cell.
    auto* grid = new wxFlexGridSizer(2, 2, 4);
    fill(grid, p);
    box->Add(grid, 0, wxALL, 2);
  }

  // A titled group of labelled rows only.
  void AddRowGroup(wxSizer* column, const char* title, const RowsFill& fill) {
    // Both fills are called within this statement, so the reference to `fill` stays valid
    // throughout.
    AddGroup(column, title, [&](wxStaticBoxSizer* box, wxWindow* p) { AddRows(box, p, fill); });
  }

  // The option check boxes, one to a line: two to a line make the form
  // wider than the pane of the main window at its first size.
  void AddChecks(wxStaticBoxSizer* box, wxWindow* p, std::span<const SCheckLabel> checks) {
    auto* grid = new wxFlexGridSizer(1, 2, 8);
    // The span is only read here and not kept; the array behind it has to last just for this call.
    for (const SCheckLabel& c : checks) grid->Add(Check(p, c.id, c.label), 0, wxALL, 1);
    box->Add(grid, 0, wxALL, 2);
  }

  // The rows of the panel's port.
  void PortRows(wxSizer* grid, wxWindow* p, int protocolId, int baudId) {
    // The ids are parameters because each form takes them from its own model class.
    Row(grid, p, "Port Protocol:", Choice(p, protocolId, 110));
    Row(grid, p, "Port Baud Rate:", Choice(p, baudId, 110));
  }

  // The two columns: the job group on top of the left one, then the form's
  // own groups (`groups` places the after-hours group).
  void BuildColumns(const std::function<void(wxSizer* left, wxSizer* right)>& groups) {
    // JobGroup() runs before `groups`, which is what puts the job group on top of the left column.
    // FinishDetails() comes after both, since it uses the picker and visits every control made so
    // far.
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* right = new wxBoxSizer(wxVERTICAL);
    JobGroup(left);
    groups(left, right);
    top->Add(left, 0, wxALL, 4);
    top->Add(right, 0, wxALL, 4);
    FinishDetails(top);
  }

  // The job, version, comments and creation lines.
  void JobGroup(wxSizer* column) {
    AddGroup(column, "Job Info", [this](wxStaticBoxSizer* box, wxWindow* p) {
      // The text in these labels is a placeholder. The labels with an id can be given their real
      // text through SetControlText(); those without one are fixed captions.
      box->Add(Label(p, "<Job nnn: name>", B::IDC_TITLE), 0, wxALL, 2);
      box->Add(Label(p, "<Version n:>", B::IDC_VERSION), 0, wxALL, 2);
      // Created directly, because Edit() makes a field of one line. OnStateChanged() treats this
      // id apart for the same reason.
      box->Add(new wxTextCtrl(p, B::IDC_COMMENTS, wxString(), wxDefaultPosition, wxSize(300, 54), wxTE_MULTILINE), 0,
               wxEXPAND | wxALL, 2);
      auto* created = new wxBoxSizer(wxHORIZONTAL);
      created->Add(Label(p, "Created on:"), 0, wxRIGHT, 4);
      created->Add(Label(p, "mmm dd, yyyy", B::IDC_CREATED), 0, wxRIGHT, 8);
      created->Add(Label(p, "by:"), 0, wxRIGHT, 4);
      created->Add(Label(p, "<name>", B::IDC_CHANGEDBY));
      box->Add(created, 0, wxALL, 2);
    });
  }

  // An hour edit and a minute edit with a colon between them. The colon has an id of its own, so
  // it can be disabled or hidden together with the two edits.
  wxSizer* TimePair(wxWindow* p, int hh, int mm, int colonId) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(Edit(p, hh, 42), 0, wxALIGN_CENTER_VERTICAL);
    row->Add(Label(p, ":", colonId), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
    row->Add(Edit(p, mm, 42), 0, wxALIGN_CENTER_VERTICAL);
    return row;
  }

  // "Enable Auto After Hours" and the schedule it enables.
  void AfterHoursGroup(wxSizer* column) {
    AddGroup(column, "After Hours", [this](wxStaticBoxSizer* box, wxWindow* p) {
      box->Add(Check(p, B::IDC_AUTOAFTHRS, "Enable Auto After Hours"), 0, wxALL, 2);
      // Three columns: label, day, time. The daytime rows have no day and put an empty spacer in
      // the middle cell, so that their times line up with the weekend times; without it the next
      // cell would slide to the left.
      auto* grid = new wxFlexGridSizer(3, 4, 4);
      // The captions of the schedule carry ids as well, so that ApplyState() sets their state from
      // the model like that of the fields.
      grid->Add(Label(p, "Daytime Start:", 1336), 0, wxALIGN_CENTER_VERTICAL);
      grid->AddSpacer(0);
      grid->Add(TimePair(p, B::IDC_DAY_STARTHH, B::IDC_DAY_STARTMM, 1348));
      grid->Add(Label(p, "End:", 1337), 0, wxALIGN_CENTER_VERTICAL);
      grid->AddSpacer(0);
      grid->Add(TimePair(p, B::IDC_DAY_ENDHH, B::IDC_DAY_ENDMM, 1349));
      grid->Add(Label(p, "Weekend Start:", 1338), 0, wxALIGN_CENTER_VERTICAL);
      grid->Add(Choice(p, B::IDC_WEEKEND_STARTDAY, 110));
      grid->Add(TimePair(p, B::IDC_WEEKEND_STARTHH, B::IDC_WEEKEND_STARTMM, 1350));
      grid->Add(Label(p, "End:", 1339), 0, wxALIGN_CENTER_VERTICAL);
      grid->Add(Choice(p, B::IDC_WEEKEND_ENDDAY, 110));
      grid->Add(TimePair(p, B::IDC_WEEKEND_ENDHH, B::IDC_WEEKEND_ENDMM, 1351));
      box->Add(grid, 0, wxALL, 2);
      box->Add(Label(p, "Holidays:", 1347), 0, wxALL, 2);
      // Set while the group is being built; from here on OnListChanged() fills this list instead
      // of passing the id to the base.
      m_pHolidays =
          new wxListCtrl(p, B::IDC_HOLIDAYS, wxDefaultPosition, wxSize(260, 110), wxLC_REPORT | wxLC_SINGLE_SEL);
      // The column headings come from the string table, unlike the other captions, which are
      // written out here.
      m_pHolidays->InsertColumn(0, wxString::FromUTF8(ZQLoadString(590)), wxLIST_FORMAT_LEFT, 120);
      m_pHolidays->InsertColumn(1, wxString::FromUTF8(ZQLoadString(591)), wxLIST_FORMAT_LEFT, 120);
      box->Add(m_pHolidays, 0, wxEXPAND | wxALL, 2);
      box->Add(new wxButton(p, B::IDC_MODIFY, "&Modify..."), 0, wxALL, 2);
      auto* trouble = new wxBoxSizer(wxHORIZONTAL);
      trouble->Add(Check(p, B::IDC_TROUBLE, "&Reprogram Holiday Trouble"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
      // An invalid start date such as wxDefaultDateTime makes the picker show today until the
      // model sets a date.
      m_pPicker = new wxDatePickerCtrl(p, B::IDC_TROUBLE_DATE, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                                       wxDP_DROPDOWN | wxDP_SHOWCENTURY);
      // Dates from 1 January 1999 to 31 December 2029 can be chosen. The upper bound carries the
      // time 23:59:59 so that it covers the whole last day.
      m_pPicker->SetRange(wxDateTime(1, wxDateTime::Jan, 1999), wxDateTime(31, wxDateTime::Dec, 2029, 23, 59, 59));
      trouble->Add(m_pPicker, 0, wxALIGN_CENTER_VERTICAL);
      box->Add(trouble, 0, wxALL, 2);
    });
  }

  // The handlers both forms have; then the base's edit checks and states.
  void FinishDetails(wxSizer* top) {
    // Bound on the form, which the button's event reaches by going up through its parents.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
      event.Skip();
      Details().OnModifyHolidays();
    }, B::IDC_MODIFY);
    // Bound on the picker itself, so the picker must exist by now. A new date is reported as if an
    // edit had lost the focus, and the model can then fetch it as text through GetControlText().
    m_pPicker->Bind(wxEVT_DATE_CHANGED, [this](wxDateEvent& event) {
      event.Skip();
      Details().OnControlCommand(B::IDC_TROUBLE_DATE, ZQCtlNotify::EditKillFocus);
    });
    Finish(top);
    // Finish() calls OnListChanged() only for wxChoice controls. The holiday list is a wxListCtrl
    // and would stay empty at first without this call.
    OnListChanged(B::IDC_HOLIDAYS);
  }

  // Both pointers are null until AfterHoursGroup() has run. The controls belong to their parent
  // window, so nothing is deleted here.
  wxDatePickerCtrl* m_pPicker = nullptr;
  wxListCtrl* m_pHolidays = nullptr;
};

// ---- the ZQ-7000 form ----

using J = CZQVwJobDetails;

// The form for CZQVwJobDetails. It offers most of its timers as spin edits and shows the port rows
// inside the timers group.
class CZQVwJobDetailsWx : public CZQVwJobDetailsWxBase {
public:
  CZQVwJobDetailsWx(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model, CZQNodeBase* node)
      : CZQVwJobDetailsWxBase(parent, target, std::move(model), node) {
    // Run here and not in the base constructor, since by now the shared base is complete and its
    // overrides and control pointers are ready for the calls Finish() makes.
    Build();
  }

private:
  void Build() {
    BuildColumns([this](wxSizer* left, wxSizer* right) {
      AddGroup(left, "Options", [this](wxStaticBoxSizer* box, wxWindow* p) {
        // The order of the table is the order on the form. Each entry ties a caption to the id
        // under which the model knows the option.
        static const SCheckLabel checks[] = {{J::IDC_TWOSTAGE, "Two stage"},
                                             {J::IDC_FIREDRILL, "Fire drill"},
                                             {J::IDC_MANSIGSIL, "Manual Signal Silence"},
                                             {J::IDC_CLASSAIPTS, "Class A Inputs"},
                                             {J::IDC_CLASSALOOP, "Class A Loop"},
                                             {J::IDC_CLASSATEL, "Class A Fire Phone"},
                                             {J::IDC_MONALERT, "Monitor alert"},
                                             {J::IDC_GARELAY, "Second stage alarm relay"},
                                             {J::IDC_DRIFTCOMP, "Drift Compensation"},
                                             {J::IDC_LCUDEVFLASH, "Device leds flash when polled"},
                                             {J::IDC_ALMXMITSIL, "Alarm Transmit Silence"}};
        AddChecks(box, p, checks);
        AddRows(box, p, [this](wxSizer* grid, wxWindow* q) {
          // The system type is a label in the place of a control: the user can read it but not
          // change it.
          Row(grid, q, "System Type:", Label(q, "Static", J::IDC_SYSTEMTYPE));
          Row(grid, q, "Agency:", Choice(q, J::IDC_AGENCY, 140));
        });
      });
      AddGroup(left, "Signal Coding", [this](wxStaticBoxSizer* box, wxWindow* p) {
        box->Add(Check(p, J::IDC_CODEDSYSTEM, "Coded System"), 0, wxALL, 1);
        box->Add(Check(p, J::IDC_LONGCODE, "Extended code"), 0, wxALL, 1);
        box->Add(Check(p, J::IDC_DELAYCODE, "Delay Code"), 0, wxALL, 1);
      });
      AddRowGroup(right, "Signal Rates", [this](wxSizer* grid, wxWindow* p) {
        Row(grid, p, "Evac:", Choice(p, J::IDC_EVAC, 140));
        Row(grid, p, "Alert:", Choice(p, J::IDC_ALERT, 140));
      });
      AddRowGroup(right, "Timers", [this](wxSizer* grid, wxWindow* p) {
        Row(grid, p, "Auto GA:", Choice(p, J::IDC_AUTOGA, 110));
        Row(grid, p, "Auto Signal Silence:", Choice(p, J::IDC_AUTOSIGSIL, 110));
        Row(grid, p, "Signal Silence Inhibit (Secs):", SpinEdit(p, J::IDC_INHIBIT, J::IDC_INHIBIT_SPIN));
        Row(grid, p, "Powerfail Send Delay (Hrs.):", SpinEdit(p, J::IDC_POWERFAIL, J::IDC_POWERFAIL_SPIN));
        Row(grid, p, "Proving Circuit Delay (Secs):", SpinEdit(p, J::IDC_PROVING, J::IDC_PROVING_SPIN));
        PortRows(grid, p, J::IDC_PORTPROTOCOL, J::IDC_PORTBAUD);
      });
      AfterHoursGroup(right);
    });
  }
};

// ---- the form of product types 1 to 6 ----

using P = CZQVw640JobDetails;

// The form for CZQVw640JobDetails. Unlike the other form it picks most timers from lists, and it
// has groups of its own for the language, the clock and the port.
class CZQVw640JobDetailsWx : public CZQVwJobDetailsWxBase {
public:
  CZQVw640JobDetailsWx(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model, CZQNodeBase* node)
      : CZQVwJobDetailsWxBase(parent, target, std::move(model), node) {
    Build();
  }

private:
  void Build() {
    BuildColumns([this](wxSizer* left, wxSizer* right) {
      AddRowGroup(left, "Language", [this](wxSizer* grid, wxWindow* p) {
        Row(grid, p, "Show system messages in", Choice(p, P::IDC_LANGUAGE, 110));
      });
      AddGroup(left, "Options", [this](wxStaticBoxSizer* box, wxWindow* p) {
        // A single ampersand in a label would mark a mnemonic, so the auxiliary disconnect entry
        // doubles it to show one.
        static const SCheckLabel checks[] = {{P::IDC_MANSIGSIL, "Manual Signal Silence"},
                                             {P::IDC_FIREDRILL, "Fire Drill"},
                                             {P::IDC_WATERFLOW, "Waterflow Retard Operation"},
                                             {P::IDC_AUXDISCONNECT, "Auxiliary Disconnect Alm&&Spv"},
                                             {P::IDC_ALMXMITSIL, "Alarm Transmit Silence"},
                                             {P::IDC_SUBSEQUENT, "Subsequent Alarm Per Zone"},
                                             {P::IDC_COMSUPVRELAY, "Common Supervisory Relay"},
                                             {P::IDC_SIGNALISO, "Signal Isolator Used"},
                                             {P::IDC_TWOSTAGE, "Two Stage Operation"},
                                             {P::IDC_GARELAY, "Second Stage Alarm Relay Op."},
                                             {P::IDC_PAS, "Positive Alarm Sequence"},
                                             {P::IDC_MONALERT, "Building Alert"},
                                             {P::IDC_LCUDEVFLASH, "Polled Device Flashes"},
                                             {P::IDC_CLASSALOOP, "Class-A Loops"},
                                             {P::IDC_DISABLEAUTOTEST, "Disable Auto Test"},
                                             {P::IDC_ARBUZZSILENCE, "AR/Buzzer silence"}};
        AddChecks(box, p, checks);
        AddRows(box, p, [this](wxSizer* grid, wxWindow* q) {
          Row(grid, q, "Strobes Type:", Choice(q, P::IDC_STROBES, 130));
          Row(grid, q, "Evacuation Code:", Choice(q, P::IDC_EVACCODE, 130));
          Row(grid, q, "Agency Selection:", Choice(q, P::IDC_AGENCY, 130));
        });
      });
      AddRowGroup(right, "Timers", [this](wxSizer* grid, wxWindow* p) {
        Row(grid, p, "Signal Silence Inhibit:", Choice(p, P::IDC_INHIBIT, 110));
        Row(grid, p, "Auto Signal Silence:", Choice(p, P::IDC_AUTOSIGSIL, 110));
        Row(grid, p, "New Alarm (Secs):", Choice(p, P::IDC_NEWALARM, 110));
        Row(grid, p, "General Alarm:", Choice(p, P::IDC_GENERALALARM, 110));
        Row(grid, p, "Power Fail Delay:", Choice(p, P::IDC_POWERFAIL, 110));
        // The only timer here that is typed or stepped; the model gives the range for its spin id.
        Row(grid, p, "Auto Resound (Mins):", SpinEdit(p, P::IDC_RESOUND, P::IDC_RESOUND_SPIN));
      });
      AddGroup(right, "Date and Time", [this](wxStaticBoxSizer* box, wxWindow* p) {
        box->Add(Check(p, P::IDC_DAYLIGHT, "Enable Daylight Saving"), 0, wxALL, 1);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(Label(p, "Clock Daily Compensation"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        // SpinEdit() returns a sizer that holds the edit and its button, so the pair is placed in
        // the row like one control.
        row->Add(SpinEdit(p, P::IDC_CLOCK, P::IDC_CLOCK_SPIN), 0, wxALIGN_CENTER_VERTICAL);
        row->Add(Label(p, "sec"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
        box->Add(row, 0, wxALL, 2);
      });
      // Needed in each form: it creates the picker that FinishDetails() binds to.
      AfterHoursGroup(right);
      AddRowGroup(right, "Port", [this](wxSizer* grid, wxWindow* p) {
        PortRows(grid, p, P::IDC_PORTPROTOCOL, P::IDC_PORTBAUD);
      });
    });
  }
};

}  // namespace

CZQVwBaseWx* ZQMakeVwJobDetailsWnd(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                                   CZQNodeBase* node) {
  // The window takes over the model, and the parent window destroys the window.
  return new CZQVwJobDetailsWx(parent, target, std::move(model), node);
}

CZQVwBaseWx* ZQMakeVw640JobDetailsWnd(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                                      CZQNodeBase* node) {
  return new CZQVw640JobDetailsWx(parent, target, std::move(model), node);
}
