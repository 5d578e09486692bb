// The folder and file choosers of the program. The desktop's own choosers
// cannot be answered from outside, so tests install a script in their place
// that receives the title, folder and name and returns the chosen path.
#pragma once

#include <functional>
#include <optional>
#include <string>

class wxWindow;

struct ZQChooserRequest {
  enum Kind { Folder, SaveFile, OpenFile } kind;
  std::string title;
  std::string folder;
  std::string name;    // the file name offered
  std::string filter;  // "Text File(*.txt)|*.txt"
};

// A folder; nothing when cancelled.
std::optional<std::string> ZQChooseFolder(wxWindow* parent, const std::string& title, const std::string& initial);
// A file to write (asks before overwriting) or to read.
std::optional<std::string> ZQChooseFile(wxWindow* parent, const ZQChooserRequest& request);

// Replaces the desktop's choosers while it lives. Scripts nest: the end of
// one puts back the script it replaced.
class CZQChooserScript {
public:
  using Handler = std::function<std::optional<std::string>(const ZQChooserRequest&)>;
  explicit CZQChooserScript(Handler handler);
  ~CZQChooserScript();
  CZQChooserScript(const CZQChooserScript&) = delete;
  CZQChooserScript& operator=(const CZQChooserScript&) = delete;

private:
  Handler m_handler;
  const Handler* m_previous;
};
