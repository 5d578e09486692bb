#include "platform/ui/wx/ZQChoosers.h"

#include "platform/ui/wx/ZQWxPch.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>

namespace {
// The script in force, owned by its CZQChooserScript.
const CZQChooserScript::Handler* g_script = nullptr;
}

CZQChooserScript::CZQChooserScript(Handler handler) : m_handler(std::move(handler)), m_previous(g_script) {
  g_script = &m_handler;
}

CZQChooserScript::~CZQChooserScript() { g_script = m_previous; }

std::optional<std::string> ZQChooseFolder(wxWindow* parent, const std::string& title, const std::string& initial) {
  if (g_script) return (*g_script)({ZQChooserRequest::Folder, title, initial, std::string(), std::string()});
  wxDirDialog chooser(parent, wxString::FromUTF8(title), wxString::FromUTF8(initial),
                      wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
  if (chooser.ShowModal() != wxID_OK) return std::nullopt;
  return std::string(chooser.GetPath().utf8_str());
}

std::optional<std::string> ZQChooseFile(wxWindow* parent, const ZQChooserRequest& request) {
  if (g_script) return (*g_script)(request);
  const long style = request.kind == ZQChooserRequest::SaveFile ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT)
                                                                 : (wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  wxFileDialog chooser(parent, wxString::FromUTF8(request.title), wxString::FromUTF8(request.folder),
                       wxString::FromUTF8(request.name), wxString::FromUTF8(request.filter), style);
  if (chooser.ShowModal() != wxID_OK) return std::nullopt;
  return std::string(chooser.GetPath().utf8_str());
}
