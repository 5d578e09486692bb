#include "platform/ui/wx/ZQWxPrompt.h"

#include <wx/msgdlg.h>
#include <wx/app.h>

#include "core/ZQConfigApp.h"

int CZQWxPrompt::MessageBox(const std::string& text, unsigned style, int stringId) {
  long flags = wxCENTRE;
  const bool second = (style & ZQ_MB_DEFBUTTON2) != 0;
  switch (style & ZQ_MB_TYPEMASK) {
    case ZQ_MB_OKCANCEL: flags |= wxOK | wxCANCEL | (second ? wxCANCEL_DEFAULT : wxOK_DEFAULT); break;
    case ZQ_MB_YESNO: flags |= wxYES_NO | (second ? wxNO_DEFAULT : wxYES_DEFAULT); break;
    case ZQ_MB_YESNOCANCEL: flags |= wxYES_NO | wxCANCEL | (second ? wxNO_DEFAULT : wxYES_DEFAULT); break;
    case ZQ_MB_RETRYCANCEL: flags |= wxOK | wxCANCEL | (second ? wxCANCEL_DEFAULT : wxOK_DEFAULT); break;
    default: flags |= wxOK; break;
  }
  switch (style & ZQ_MB_ICONMASK) {
    case ZQ_MB_ICONERROR: flags |= wxICON_ERROR; break;
    case ZQ_MB_ICONQUESTION: flags |= wxICON_QUESTION; break;
    case ZQ_MB_ICONEXCLAMATION: flags |= wxICON_EXCLAMATION; break;
    case ZQ_MB_ICONINFORMATION: flags |= wxICON_INFORMATION; break;
    default: flags |= wxICON_NONE; break;
  }
  wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  if (parent && !parent->IsShown()) parent = nullptr;
  wxMessageDialog dialog(parent, wxString::FromUTF8(text), wxString::FromUTF8(theApp.GetTitle()), flags);
  if ((style & ZQ_MB_TYPEMASK) == ZQ_MB_RETRYCANCEL) dialog.SetOKCancelLabels("&Retry", wxID_CANCEL);
  switch (dialog.ShowModal()) {
    case wxID_OK: return (style & ZQ_MB_TYPEMASK) == ZQ_MB_RETRYCANCEL ? ZQ_IDRETRY : ZQ_IDOK;
    case wxID_YES: return ZQ_IDYES;
    case wxID_NO: return ZQ_IDNO;
    default: return ZQ_IDCANCEL;
  }
}
