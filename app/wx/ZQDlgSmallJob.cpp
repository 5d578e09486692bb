/*
 * Builds four modal dialogs in code: a holiday editor, the print options, a list of linked display
 * items and an About box. The holiday editor is the one that changes job data: its buttons pass
 * the typed fields or the selected interval number to the presenter, and Refill then reads the
 * holidays back and rebuilds the lists. The print dialog turns a ZQPrintOptions into controls and
 * GetOptions turns them back. The linked-items dialog and the About box read their data once, in
 * the constructor, and do not refresh it.
 */
#include "app/wx/ZQDlgSmallJob.h"

#include "platform/ui/wx/ZQDialogPlace.h"
#include "platform/ui/wx/ZQWxPch.h"

#include <wx/listctrl.h>

#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/ui/wx/ZQDialogFocus.h"

namespace {
// Text outside the toolkit is UTF-8 in std::string, and W and U convert at the border whatever the
// locale is. FromUTF8 gives an empty string for bytes that are not valid UTF-8.
wxString W(const std::string& s) { return wxString::FromUTF8(s); }
std::string U(const wxString& s) { return std::string(s.utf8_str()); }
constexpr int kFirmwareHelpContext = 0x2800F;
}  // namespace

// ------------------------------------------------------------- holidays

void ZQInitHolidayListColumns(wxListCtrl* list) {
  // Column 0 takes the start and column 1 the end. ZQFillHolidayList writes texts and sets widths
  // by these indexes, so the columns must be there before it runs.
  list->InsertColumn(0, W(ZQLoadString(590)));
  list->InsertColumn(1, W(ZQLoadString(591)));
}

// Rebuilds the list from nothing, so it serves the first fill and each later refresh alike.
void ZQFillHolidayList(wxListCtrl* list, const std::vector<ZQHolidayRow>& rows) {
  list->DeleteAllItems();
  for (size_t i = 0; i < rows.size(); ++i) {
    const long item = list->InsertItem(static_cast<long>(i), W(rows[i].start));
    list->SetItem(item, 1, W(rows[i].end));
    // The interval number travels with the row as item data. Deleting works by this number, not by
    // the row's position, which shifts as holidays come and go.
    list->SetItemData(item, rows[i].intervalNo);
  }
  // Each column gets the wider of its header and its contents. With a header of 70 pixels and
  // contents of 50 the second autosize gives 50, so 70 is put back; contents of 110 stay at 110.
  for (int c = 0; c < 2; ++c) {
    list->SetColumnWidth(c, wxLIST_AUTOSIZE_USEHEADER);
    const int header = list->GetColumnWidth(c);
    list->SetColumnWidth(c, wxLIST_AUTOSIZE);
    if (list->GetColumnWidth(c) < header) list->SetColumnWidth(c, header);
  }
  // A filled list gets a selected row: the focused one, or row 0 when none has the focus. An empty
  // list has no row to select.
  if (!rows.empty()) {
    long focused = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (focused < 0) focused = 0;
    list->SetItemState(focused, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  }
}

CZQDlgEditHolidays::CZQDlgEditHolidays(wxListCtrl* openerList, wxWindow* parent, int16_t jobID, int16_t versionNo,
                                       std::function<bool()> checkEditable)
    : wxDialog(parent, ZQHolidayId::Dialog, "Holidays"),
      m_presenter(jobID, versionNo, std::move(checkEditable)),
      m_pOpenerList(openerList) {
  m_pList = new wxListCtrl(this, ZQHolidayId::List, wxDefaultPosition, wxSize(280, 200),
                           wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
  ZQInitHolidayListColumns(m_pList);
  auto* fields = new wxFlexGridSizer(4, 4, 4);
  const struct {
    const char* label;
    int id;
    int limit;
    const std::string* value;
  } rows[] = {{"YYYY", ZQHolidayId::Year, 4, &m_presenter.year},
              {"MM", ZQHolidayId::Month, 2, &m_presenter.month},
              {"DD", ZQHolidayId::Day, 2, &m_presenter.day},
              {"Duration", ZQHolidayId::Duration, 2, &m_presenter.duration}};
  // All labels go in before any field, so the four-column grid puts the labels in its first row
  // and each field under its own label.
  for (const auto& r : rows) fields->Add(new wxStaticText(this, wxID_ANY, r.label));
  for (const auto& r : rows) {
    auto* t = new wxTextCtrl(this, r.id, W(*r.value), wxDefaultPosition, wxSize(60, -1));
    // The limit counts characters, just enough for 9999 and 99. It does not keep letters out, so
    // the presenter gets the text as typed.
    t->SetMaxLength(static_cast<unsigned long>(r.limit));
    fields->Add(t);
  }
  auto* add = new wxButton(this, ZQHolidayId::Add, "&Add Holiday");
  m_pDelete = new wxButton(this, ZQHolidayId::Delete, "&Delete Selected Holiday");
  m_pDelete->Disable();
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(m_pList, 1, wxEXPAND | wxALL, 10);
  top->Add(fields, 0, wxLEFT | wxRIGHT, 10);
  top->Add(new wxStaticText(this, wxID_ANY, "Enter 99 for any day or month, 9999 for any year."), 0, wxALL, 10);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(add, 0, wxRIGHT, 6);
  buttons->Add(m_pDelete, 0);
  top->Add(buttons, 0, wxLEFT | wxRIGHT, 10);
  top->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);
  ZQCentreOnOwner(this);
  add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoAdd(); });
  m_pDelete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoDelete(); });
  // The selection is remembered as the row's interval number, with -1 for none, and Delete is
  // enabled only along with such a number.
  m_pList->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
    m_nSelected = static_cast<int16_t>(e.GetData());
    m_pDelete->Enable();
  });
  m_pList->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) {
    m_nSelected = -1;
    ZQEnableButtons({{FindWindow(ZQHolidayId::Add), true}, {m_pDelete, false}});
  });
  // This comes last because Refill uses both the list and the Delete button and looks up the Add
  // button by its id.
  Refill();
}

// Gives null when no text control of the dialog has this id. DoAdd uses the result untested for
// the four ids that the constructor creates.
wxTextCtrl* CZQDlgEditHolidays::GetField(int id) const { return dynamic_cast<wxTextCtrl*>(FindWindow(id)); }

// Reads the rows once and puts the same set in both lists, so the dialog and its opener cannot
// show different holidays. The opener's list may be null.
void CZQDlgEditHolidays::Refill() {
  const auto rows = m_presenter.Rows();
  ZQFillHolidayList(m_pList, rows);
  if (m_pOpenerList) ZQFillHolidayList(m_pOpenerList, rows);
  const long selected = m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  // The selection is read from the list itself instead of relying on its events. After the last
  // holiday is deleted no row is found, so m_nSelected becomes -1 and Delete is greyed.
  m_nSelected = selected >= 0 ? static_cast<int16_t>(m_pList->GetItemData(selected)) : -1;
  // Delete, pressed, is greyed with its holiday gone: the keyboard goes to Add.
  ZQEnableButtons({{FindWindow(ZQHolidayId::Add), true}, {m_pDelete, selected >= 0}});
}

// Add takes no arguments, so the four texts must be in the presenter's members first. On failure
// the fields keep what was typed, and the keyboard goes to the field the presenter names; 0 names
// none and leaves it where it is.
void CZQDlgEditHolidays::DoAdd() {
  m_presenter.year = U(GetField(ZQHolidayId::Year)->GetValue());
  m_presenter.month = U(GetField(ZQHolidayId::Month)->GetValue());
  m_presenter.day = U(GetField(ZQHolidayId::Day)->GetValue());
  m_presenter.duration = U(GetField(ZQHolidayId::Duration)->GetValue());
  if (m_presenter.Add()) Refill();
  else if (wxTextCtrl* field = m_presenter.FailedField() ? GetField(m_presenter.FailedField()) : nullptr)
    field->SetFocus();
}

// Does nothing without a selection. IsListOutdated is asked only after Delete has failed; if the
// list is still current, the rows and the selection stay as they are.
void CZQDlgEditHolidays::DoDelete() {
  // The question takes the keyboard; Delete, greyed with its holiday gone,
  // cannot have it back.
  CZQFocusReturn keys(FindWindow(ZQHolidayId::Add));
  // A holiday that another program changed is not deleted: the list then
  // shows the holidays as they stand.
  if (m_nSelected >= 0 && (m_presenter.Delete(m_nSelected) || m_presenter.IsListOutdated())) Refill();
}

// ------------------------------------------------------------- print options

CZQDlgPrint::CZQDlgPrint(wxWindow* parent, const ZQPrintOptions& o, bool pageRangesAllowed)
    : wxDialog(parent, 1538, "Print") {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* range = new wxStaticBoxSizer(wxVERTICAL, this, "Print Range");
  // wxRB_GROUP starts the group and the next two buttons join it, so they must be created right
  // after this one.
  m_pRange[0] = new wxRadioButton(this, 1240, "Complete &Job", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  m_pRange[1] = new wxRadioButton(this, 1241, "&Current Node");
  m_pRange[2] = new wxRadioButton(this, 1242, "Current  and &Subnodes");
  // Several flags may be set at once, so they are ranked: completeJob wins, then subnodes, then
  // currentNode. With currentNode and subnodes both true, the third button is chosen.
  m_pRange[0]->SetValue(o.completeJob);
  m_pRange[1]->SetValue(!o.completeJob && o.currentNode && !o.subnodes);
  m_pRange[2]->SetValue(!o.completeJob && o.subnodes);
  for (auto* r : m_pRange) range->Add(r, 0, wxALL, 3);
  top->Add(range, 0, wxEXPAND | wxALL, 10);
  auto* corrs = new wxStaticBoxSizer(wxVERTICAL, this, "Correlations");
  m_pCorrs[0] = new wxCheckBox(this, 1299, "&Display Corrs.");
  m_pCorrs[1] = new wxCheckBox(this, 1298, "Inputs with &Output Corrs");
  m_pCorrs[2] = new wxCheckBox(this, 1297, "Outputs with &Input Corrs");
  m_pCorrs[0]->SetValue(o.displayCorrs);
  m_pCorrs[1]->SetValue(o.inputsWithOutputs);
  m_pCorrs[2]->SetValue(o.outputsWithInputs);
  for (auto* c : m_pCorrs) corrs->Add(c, 0, wxALL, 3);
  top->Add(corrs, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  auto* pages = new wxBoxSizer(wxHORIZONTAL);
  m_pPages = new wxCheckBox(this, 1314, "&Pages");
  m_pPages->Enable(pageRangesAllowed);
  m_pFrom = new wxTextCtrl(this, 1152, "1", wxDefaultPosition, wxSize(50, -1));
  m_pTo = new wxTextCtrl(this, 1153, "65535", wxDefaultPosition, wxSize(60, -1));
  // The page fields start disabled and follow the Pages box. Where page ranges are not allowed the
  // box is greyed too, so the user cannot reach them.
  m_pFrom->Disable();
  m_pTo->Disable();
  pages->Add(m_pPages, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  pages->Add(new wxStaticText(this, wxID_ANY, "&From:"), 0, wxALIGN_CENTER_VERTICAL);
  pages->Add(m_pFrom, 0, wxRIGHT, 6);
  pages->Add(new wxStaticText(this, wxID_ANY, "&To:"), 0, wxALIGN_CENTER_VERTICAL);
  pages->Add(m_pTo);
  top->Add(pages, 0, wxALL, 10);
  top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);
  ZQCentreOnOwner(this);
  m_pPages->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
    m_pFrom->Enable(m_pPages->GetValue());
    m_pTo->Enable(m_pPages->GetValue());
  });
}

// Complete Job gives completeJob and subnodes true and currentNode false. Passed to the
// constructor again, these options choose the same button, because completeJob is looked at first.
ZQPrintOptions CZQDlgPrint::GetOptions() const {
  ZQPrintOptions o;
  o.completeJob = m_pRange[0]->GetValue();
  o.currentNode = m_pRange[1]->GetValue();
  o.subnodes = m_pRange[2]->GetValue() || o.completeJob;
  o.displayCorrs = m_pCorrs[0]->GetValue();
  o.inputsWithOutputs = m_pCorrs[1]->GetValue();
  o.outputsWithInputs = m_pCorrs[2]->GetValue();
  return o;
}

bool CZQDlgPrint::UsePages() const { return m_pPages->IsEnabled() && m_pPages->GetValue(); }
// wxAtoi gives 0 for text that does not start with a number. The field keeps its text while Pages
// is unticked, so the number counts only when UsePages is true.
int CZQDlgPrint::GetFromPage() const { return wxAtoi(m_pFrom->GetValue()); }
int CZQDlgPrint::GetToPage() const { return wxAtoi(m_pTo->GetValue()); }

// ------------------------------------------------------------- linked items

CZQDlgLinkedItems::CZQDlgLinkedItems(const std::vector<uint32_t>& keys, bool infoOnly, wxWindow* parent,
                                     int16_t jobID, int16_t versionNo)
    : wxDialog(parent, 1546, "Linked Display Items") {
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(new wxStaticText(this, 1353, W(ZQLinkedItemsMessage(infoOnly))), 0, wxALL, 10);
  m_pList = new wxListCtrl(this, 1352, wxDefaultPosition, wxSize(260, 200), wxLC_REPORT | wxLC_SINGLE_SEL);
  // The widths are read by header index, so a header added to the list needs a width added here.
  const auto& headers = ZQLinkedItemsHeaders();
  // Frame, Led and Grp are hidden columns.
  const int widths[] = {40, 0, 0, 0, 50, 35};
  for (size_t c = 0; c < headers.size(); ++c)
    m_pList->InsertColumn(static_cast<long>(c), W(ZQLoadString(headers[c])), wxLIST_FORMAT_LEFT, widths[c]);
  // The busy cursor lasts until the constructor returns, which covers the search and the filling
  // of the list.
  wxBusyCursor wait;
  const auto items = ZQFindLinkedItems(jobID, versionNo, keys);
  for (size_t r = 0; r < items.size(); ++r) {
    // Texts must come in the order of the headers. The first creates the row and the others fill
    // columns 1 onwards, the hidden ones included.
    const auto texts = items[r].Texts();
    const long item = m_pList->InsertItem(static_cast<long>(r), W(texts[0]));
    for (size_t c = 1; c < texts.size(); ++c) m_pList->SetItem(item, static_cast<long>(c), W(texts[c]));
    m_pList->SetItemData(item, items[r].data);
  }
  top->Add(m_pList, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
  // When not for information only, the opener takes wxID_OK as consent, so Cancel has to be there
  // to refuse.
  top->Add(CreateStdDialogButtonSizer(infoOnly ? wxOK : (wxOK | wxCANCEL)), 0, wxALIGN_CENTER | wxALL, 10);
  SetSizerAndFit(top);
  ZQCentreOnOwner(this);
}

// ------------------------------------------------------------- About

CZQDlgAbout::CZQDlgAbout(wxWindow* parent, std::function<void(int)> showHelp)
    : wxDialog(parent, 100, W("About " + theApp.GetTitle())) {
  auto* grid = new wxFlexGridSizer(2, 4, 12);
  // The grid has two columns, so each call makes one row of label and value.
  auto add = [&](const char* label, int id, const std::string& text) {
    grid->Add(new wxStaticText(this, wxID_ANY, label));
    grid->Add(new wxStaticText(this, id, W(text)));
  };
  // The title is cut for the box at a whole character.
  add("", 1445, ZQFirstChars(theApp.GetTitle(), 50));
  add("Program version:", 1022, ZQFormat("V%i.%i.%i", ZQ_VERSION_MAJOR, ZQ_VERSION_MINOR, ZQ_VERSION_BUILD));
  // These macros give the time this source file was compiled; a build that does not recompile it
  // keeps the old time.
  add("Built:", 1019, ZQFormat("%s - %s", __DATE__, __TIME__));
  // Both stay empty without a database or when reading it throws. Their rows are still shown, with
  // no value, and the box opens all the same.
  std::string dbVersion, dbDate;
  if (CZQDatabase* db = theApp.GetDatabase()) {
    try {
      CDaoDateTime date;
      int revision = 0;
      const int version = db->GetDbVersion(&date, &revision);
      static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
      // A version that cannot be read (-1) shows neither version nor date.
      if (version >= 0) {
        dbVersion = ZQFormat("%i.%i", version, revision);
        // Months count from 1 and the table from 0, so month 3 reads kMonths[2], as in "Mar 05
        // 2024". The test for at least 1 keeps the index from becoming -1.
        if (date.IsValid() && date.GetMonth() >= 1)
          dbDate = ZQFormat("%s %02d %d", kMonths[date.GetMonth() - 1], date.GetDay(), date.GetYear());
      }
    } catch (const std::exception&) {
      // No version to show.
    }
  }
  add("Database version:", 1023, dbVersion);
  add("Database date:", 1020, dbDate);
  add("Recommended panel firmware:", 1025, ZQFormat("V%i.%i.%i", 2, 1, 12));
  add("Minimum panel firmware:", 1026, ZQFormat("V%i.%i.%i", 2, 1, 7));
  auto* compat = new wxStaticText(this, 1501, "Firmware Compatibility");
  compat->SetForegroundColour(*wxBLUE);
  // The function is captured by value because the click comes after the constructor has returned.
  // It is empty by default, and calling an empty std::function throws.
  compat->Bind(wxEVT_LEFT_UP, [showHelp](wxMouseEvent&) {
    if (showHelp) showHelp(kFirmwareHelpContext);
  });
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(grid, 0, wxALL, 12);
  top->Add(compat, 0, wxLEFT | wxRIGHT, 12);
  top->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);
  ZQCentreOnOwner(this);
}
