/*
 * Gives the toolkit's help controller a frame that, each time it goes from hidden to shown, lays
 * out its whole tree of windows first.
 */
#include "app/wx/ZQHelpController.h"

#include "platform/ui/wx/ZQWxPch.h"

#include <wx/html/helpfrm.h>

namespace {

// The parent goes first, because its layout sets the sizes that the children's own layouts then
// divide up.
void LayOutAll(wxWindow* window) {
  window->Layout();
  for (wxWindow* child : window->GetChildren()) LayOutAll(child);
}

class CZQHelpFrame : public wxHtmlHelpFrame {
public:
  explicit CZQHelpFrame(wxHtmlHelpData* data) : wxHtmlHelpFrame(data) {}

  bool Show(bool show = true) override {
    if (show && GetHandle() && !IsShown()) LayOutAll(this);
    return wxHtmlHelpFrame::Show(show);
  }
};

}  // namespace

wxHtmlHelpFrame* CZQHelpController::CreateHelpFrame(wxHtmlHelpData* data) {
  // As the toolkit's own, with a frame of ours.
  auto* frame = new CZQHelpFrame(data);
  frame->SetController(this);
  frame->SetTitleFormat(m_titleFormat);
  frame->Create(m_parentWindow, wxID_ANY, wxEmptyString, m_FrameStyle, m_Config, m_ConfigRoot);
  frame->SetShouldPreventAppExit(m_shouldPreventAppExit);
  m_helpFrame = frame;
  return frame;
}
