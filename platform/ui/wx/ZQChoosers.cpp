#include "platform/ui/wx/ZQChoosers.h"

#include "platform/ui/wx/ZQWxPch.h"

#include "core/ZQConfigApp.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/timer.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace {
// The script in force, owned by its CZQChooserScript.
const CZQChooserScript::Handler* g_script = nullptr;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The extension of each filter of "text|*.a;*.A|text|*.b", from its first
// pattern, in lower case ("" for a filter without one).
std::vector<std::string> FilterExtensions(const std::string& filter) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t bar = filter.find('|'); bar != std::string::npos; bar = filter.find('|', start)) {
    parts.push_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  parts.push_back(filter.substr(start));
  std::vector<std::string> extensions;
  for (size_t i = 1; i < parts.size(); i += 2) {
    const std::string first = parts[i].substr(0, parts[i].find(';'));
    const size_t dot = first.rfind("*.");
    extensions.push_back(dot == std::string::npos || first.find_first_of("*?", dot + 2) != std::string::npos
                             ? std::string()
                             : Lower(first.substr(dot + 2)));
  }
  return extensions;
}

// The name with the extension of the chosen filter in place of another
// filter's; any other name is the user's and stays as it is.
wxString NameForFilter(const wxString& name, const std::vector<std::string>& extensions, int index) {
  if (index < 0 || static_cast<size_t>(index) >= extensions.size() || extensions[index].empty()) return name;
  const int dot = name.Find('.', true);
  if (dot == wxNOT_FOUND) return name;
  const std::string ext = Lower(std::string(name.Mid(dot + 1).utf8_str()));
  if (ext == extensions[index] || std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) return name;
  return name.Left(dot + 1) + wxString::FromUTF8(extensions[index]);
}
// The path with `ext` added when its file name has no extension (a name
// ending in a dot asks for none; a leading dot starts no extension).
std::string WithExtension(const std::string& path, const std::string& ext) {
  if (ext.empty()) return path;
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (name.empty() || (dot != std::string::npos && dot > 0)) return path;
  return path + "." + ext;
}

bool FileExists(const std::string& path) { return wxFileName::FileExists(wxString::FromUTF8(path)); }
}  // namespace

CZQChooserScript::CZQChooserScript(Handler handler) : m_handler(std::move(handler)), m_previous(g_script) {
  g_script = &m_handler;
}

CZQChooserScript::~CZQChooserScript() { g_script = m_previous; }

std::optional<std::string> ZQChooseFolder(wxWindow* parent, const std::string& title, const std::string& initial) {
  if (g_script) return (*g_script)({ZQChooserRequest::Folder, title, initial, std::string(), std::string(), std::string()});
  wxDirDialog chooser(parent, wxString::FromUTF8(title), wxString::FromUTF8(initial),
                      wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
  if (chooser.ShowModal() != wxID_OK) return std::nullopt;
  return std::string(chooser.GetPath().utf8_str());
}

std::optional<std::string> ZQChooseFile(wxWindow* parent, const ZQChooserRequest& request, int* filterIndex) {
  if (filterIndex) *filterIndex = 0;
  const bool saving = request.kind == ZQChooserRequest::SaveFile;
  if (g_script) {
    std::optional<std::string> answer = (*g_script)(request);
    if (answer && saving) answer = WithExtension(*answer, request.defaultExt);
    return answer;
  }
  const bool save = request.kind == ZQChooserRequest::SaveFile;
  const long style = save ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT) : (wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  wxFileDialog chooser(parent, wxString::FromUTF8(request.title), wxString::FromUTF8(request.folder),
                       wxString::FromUTF8(request.name), wxString::FromUTF8(request.filter), style);
  // When the user picks another type, the name to save takes its extension
  // (the desktop's chooser leaves the name alone and tells nothing of the
  // change, so the chooser is looked at while it is open).
  wxTimer follow;
  if (save) {
    const std::vector<std::string> extensions = FilterExtensions(request.filter);
    follow.Bind(wxEVT_TIMER, [&chooser, extensions, shown = chooser.GetFilterIndex()](wxTimerEvent&) mutable {
      const int index = chooser.GetFilterIndex();
      if (index == shown) return;
      shown = index;
      const wxString name = chooser.GetFilename();
      const wxString renamed = NameForFilter(name, extensions, index);
      if (renamed != name) chooser.SetFilename(renamed);
    });
    follow.Start(150);
  }
  for (;;) {
    const int result = chooser.ShowModal();
    follow.Stop();
    if (result != wxID_OK) return std::nullopt;
    if (filterIndex) *filterIndex = chooser.GetFilterIndex() + 1;
    const std::string typed(chooser.GetPath().utf8_str());
    if (!save) return typed;
    const std::vector<std::string> extensions = FilterExtensions(request.filter);
    const int index = chooser.GetFilterIndex();
    const std::string ext = index >= 0 && static_cast<size_t>(index) < extensions.size() && !extensions[index].empty()
                                ? extensions[index]
                                : request.defaultExt;
    const std::string path = WithExtension(typed, ext);
    // The dialog asked about the name as typed; the completed one is asked here.
    if (path == typed || !FileExists(path)) return path;
    const std::string question = path + " already exists.\nDo you want to replace it?";
    if (theApp.MessageBox(question, ZQ_MB_YESNO | ZQ_MB_ICONEXCLAMATION) == ZQ_IDYES) return path;
    if (save) follow.Start(150);
  }
}
