#include "platform/ui/wx/ZQWxPrompt.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/generic/msgdlgg.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>

#include "core/ZQConfigApp.h"

namespace {

// A message box at least as wide as its title, so that the title bar shows
// the whole program title above a short message.
class CZQMessageBox : public wxGenericMessageDialog {
public:
  using wxGenericMessageDialog::wxGenericMessageDialog;

protected:
  void AddMessageDialogDetails(wxSizer* sizer) override { sizer->Add(ZQMessageBoxTitleWidth(GetTitle()), 0); }
};

// The window the box belongs to, which gets the keys back when it closes:
// the window the user works in (a dialog, when one is up), else the
// program's main window.
wxWindow* ParentOfBox() {
  if (wxWindow* focus = wxWindow::FindFocus())
    if (wxWindow* top = wxGetTopLevelParent(focus); top && top->IsShown()) return top;
  for (auto it = wxTopLevelWindows.rbegin(); it != wxTopLevelWindows.rend(); ++it)
    if (auto* dialog = dynamic_cast<wxDialog*>(*it); dialog && dialog->IsModal()) return dialog;
  wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  return main && main->IsShown() ? main : nullptr;
}

}  // namespace

int ZQMessageBoxTitleWidth(const wxString& title) {
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  font.MakeBold();
  wxScreenDC dc;
  dc.SetFont(font);
  // Room beside the text for the title bar's buttons.
  return dc.GetTextExtent(title).GetWidth() + 4 * dc.GetCharHeight() + 40;
}

long ZQMessageBoxIcon(unsigned style) {
  switch (style & ZQ_MB_ICONMASK) {
    case ZQ_MB_ICONERROR: return wxICON_ERROR;
    case ZQ_MB_ICONQUESTION: return wxICON_QUESTION;
    case ZQ_MB_ICONEXCLAMATION: return wxICON_WARNING;
    case ZQ_MB_ICONINFORMATION: return wxICON_INFORMATION;
    default: break;
  }
  // A box that names no icon: one that offers a choice asks a question; a
  // box with OK alone tells the user of something to heed (a refusal or a
  // warning). Successes and errors name their icons.
  return (style & ZQ_MB_TYPEMASK) == ZQ_MB_OK ? wxICON_WARNING : wxICON_QUESTION;
}

int CZQWxPrompt::MessageBox(const std::string& text, unsigned style, int stringId) {
  return Ask(text, style, stringId, theApp.GetTitle());
}

int CZQWxPrompt::Ask(const std::string& text, unsigned style, int stringId, const std::string& caption) {
  (void)stringId;
  long flags = wxCENTRE;
  const bool second = (style & ZQ_MB_DEFBUTTON2) != 0;
  switch (style & ZQ_MB_TYPEMASK) {
    case ZQ_MB_OKCANCEL: flags |= wxOK | wxCANCEL | (second ? wxCANCEL_DEFAULT : wxOK_DEFAULT); break;
    case ZQ_MB_YESNO: flags |= wxYES_NO | (second ? wxNO_DEFAULT : wxYES_DEFAULT); break;
    case ZQ_MB_YESNOCANCEL: flags |= wxYES_NO | wxCANCEL | (second ? wxNO_DEFAULT : wxYES_DEFAULT); break;
    case ZQ_MB_RETRYCANCEL: flags |= wxOK | wxCANCEL | (second ? wxCANCEL_DEFAULT : wxOK_DEFAULT); break;
    default: flags |= wxOK; break;
  }
  flags |= ZQMessageBoxIcon(style);
  CZQMessageBox dialog(ParentOfBox(), wxString::FromUTF8(text), wxString::FromUTF8(caption), flags);
  if ((style & ZQ_MB_TYPEMASK) == ZQ_MB_RETRYCANCEL) dialog.SetOKCancelLabels("&Retry", wxID_CANCEL);
  // Escape and the title bar's close button answer a question without
  // Cancel with No, never with the box's first button: "Yes" deletes a job
  // version or drops the changes of modify mode.
  if ((style & ZQ_MB_TYPEMASK) == ZQ_MB_YESNO) dialog.SetEscapeId(wxID_NO);
  switch (dialog.ShowModal()) {
    case wxID_OK: return (style & ZQ_MB_TYPEMASK) == ZQ_MB_RETRYCANCEL ? ZQ_IDRETRY : ZQ_IDOK;
    case wxID_YES: return ZQ_IDYES;
    case wxID_NO: return ZQ_IDNO;
    default: return ZQ_IDCANCEL;
  }
}
