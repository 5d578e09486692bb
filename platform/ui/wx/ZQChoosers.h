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
  // Saving: the extension ("log", without the dot) a name typed without one
  // gets (the chosen filter's own extension first, where it names one).
  std::string defaultExt;
};

// A folder; nothing when cancelled.
std::optional<std::string> ZQChooseFolder(wxWindow* parent, const std::string& title, const std::string& initial);
// A file to write (asks before overwriting, also a file whose name only got
// its default extension) or to read; `filterIndex` gets the filter chosen in
// the dialog, from 1 (0 when a script answered). A script's answer is the
// name the user typed: it gets the default extension too.
std::optional<std::string> ZQChooseFile(wxWindow* parent, const ZQChooserRequest& request,
                                        int* filterIndex = nullptr);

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
