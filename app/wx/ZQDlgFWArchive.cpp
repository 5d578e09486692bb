/*
 * Shows the entries of a firmware archive in a list, and supplies the CPU type lookup and the
 * three header lines that the other firmware dialogs use too. The header texts are created empty
 * with the controls and filled once a presenter has opened its archive. DoModal adds rows without
 * clearing the list first, so its callers here make a new dialog for each viewing.
 */
#include "app/wx/ZQDlgFWArchive.h"

#include "platform/ui/wx/ZQDialogPlace.h"
#include "platform/ui/wx/ZQWxPch.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "database/recordsets/SetSYSCPUTypes.h"
#include "platform/dao/DaoException.h"

namespace {
// Eight entries, the number GetColumnTableSize returns; the two must change together.
const ListColumnInfo kArchiveColumns[] = {
    {-1, 1, 0, 0},     {-1, 1, 0, 0},     {390, 0, 120, 10}, {391, 0, 110, 10},
    {392, 0, 100, 12}, {395, 0, 80, 8},   {393, 0, 90, 8},   {394, 0, 80, 8},
};
}  // namespace

std::string ZQCPUTypeTag(int cpuType) {
  std::string tag;
  if (!theApp.GetDatabase()) return std::to_string(cpuType);
  try {
    CSetSYSCPUTypes types;
    // An empty tag counts as unknown, so the type's number is shown instead of a blank: type 7
    // gives "7".
    if (types.GetTag(static_cast<uint8_t>(cpuType), tag) && !tag.empty()) return tag;
  } catch (const CDaoException&) {
    // No job database open: the number stands for the type.
  } catch (const CZQError&) {
  }
  return std::to_string(cpuType);
}

// Fills out in the order name, version, date, which ZQShowArchiveHeader relies on. The texts
// belong to parent, so callers never delete them.
wxSizer* ZQMakeArchiveHeader(wxWindow* parent, int idName, int idVersion, int idDate, wxStaticText* out[3]) {
  auto* grid = new wxFlexGridSizer(2, 4, 12);
  const char* labels[] = {"Archive file:", "Firmware version:", "Created:"};
  const int ids[] = {idName, idVersion, idDate};
  for (int i = 0; i < 3; ++i) {
    grid->Add(new wxStaticText(parent, wxID_ANY, labels[i]));
    out[i] = new wxStaticText(parent, ids[i], "");
    grid->Add(out[i]);
  }
  return grid;
}

void ZQShowArchiveHeader(wxStaticText* const texts[3], const ZQArchiveHeaderTexts& header) {
  texts[0]->SetLabel(wxString::FromUTF8(header.fileName));
  texts[1]->SetLabel(wxString::FromUTF8(header.version));
  texts[2]->SetLabel(wxString::FromUTF8(header.created));
}

CZQCtlFWArchive::CZQCtlFWArchive(wxWindow* parent, wxWindowID id)
    : CZQCtlBaseList(parent, id, wxLC_REPORT | wxLC_SINGLE_SEL) {}

const ListColumnInfo* CZQCtlFWArchive::GetColumns() const { return kArchiveColumns; }

CZQDlgFWArchive::CZQDlgFWArchive(const std::string& archivePath, wxWindow* parent)
    : wxDialog(parent, 1548, "Firmware Archive Contents", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_presenter(archivePath, ZQCPUTypeTag) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(ZQMakeArchiveHeader(this, 1354, 1355, 1357, m_pTexts), 0, wxALL, 10);
  m_pList = new CZQCtlFWArchive(this, 1356);
  m_pList->SetMinSize(wxSize(680, 240));
  m_pList->InitColumns();
  top->Add(m_pList, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_OK, "OK"));
  top->Add(buttons, 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);
  // Escape ends the dialog as the OK button does, since there is no Cancel button.
  SetEscapeId(wxID_OK);
  ZQCentreOnOwner(this);
}

int CZQDlgFWArchive::DoModal() {
  if (!m_presenter.Open()) return wxID_CANCEL;
  ZQShowArchiveHeader(m_pTexts, m_presenter.GetHeader());
  for (const ZQFirmwareListRow& row : m_presenter.GetRows()) m_pList->AddRow(row.itemData, row.columns);
  // The texts were empty when the window was fitted, so their places are worked out again.
  Layout();
  return ShowModal();
}
