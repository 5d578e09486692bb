// What the job document asks of the windows around it: the job tree's focus,
// the menu bar, the frame title, the clipboard, the link state, its views
// and the dialogs of the job commands. The main window supplies the real one;
// tests supply a scripted one, so the document runs without a display.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class CZQDatabase;
class CZQLink;
class IZQMenuHost;
class wxWindow;

// What the Create Job dialog returns.
struct ZQNewJobResult {
  std::string description, author, comments;
  bool copyCurrent = false;
  int16_t templateJobID = static_cast<int16_t>(0x8000);  // none
  uint8_t targetModel = 255;  // with copyCurrent: the model chosen
  uint8_t sourceModel = 255;  // with copyCurrent: the open job's model
};

// What the New Job Version dialog returns.
struct ZQNewVersionResult {
  std::string changedBy, comments;
};

// A version chosen in the job chooser.
struct ZQJobChoice {
  int16_t jobID = static_cast<int16_t>(0x8000);
  int16_t versionNo = static_cast<int16_t>(0x8000);
};

// A file dialog: Save As or Open, with a filter of "text|pattern|" pairs.
struct ZQFileRequest {
  bool save = false;
  std::string filter, defaultExt, defaultName, folder, title;
};
struct ZQFileChoice {
  std::string path;
  int filterIndex = 1;  // from 1, as the filter lists them
};

// What the Convert Job dialog returns.
struct ZQConvertResult {
  uint8_t targetSystemType = 255;
  std::string comments, convertedBy;
};

// What the Select Build Type dialog returns.
struct ZQBuildChoice {
  uint32_t firmwareVersion = 0;
  bool french = false;
  int masterRevision = 4, lcdRevision = 1, adderRevision = 2;
};

// The compare options, in the order of the compare dialog.
struct ZQCompareOptions {
  bool same = false;     // show identical items
  bool changed = true;   // modified items
  bool added = true;     // present only in the secondary job
  bool deleted = true;   // present only in the primary job
};

// What the compare dialog returns.
struct ZQCompareChoice {
  ZQJobChoice job;
  ZQCompareOptions options;
};

// A node of the job tree as the document sees it: a document of its own
// views. The node tree implements it (its node base).
class IZQJobDocNode {
public:
  virtual ~IZQJobDocNode() = default;
  // Updates the views of the node (the right-hand panes).
  virtual void UpdateAllViews(const void* sender, long hint, const void* object) = 0;
};

// A view of the job document. The job tree is one; it rebuilds by hint.
class IZQJobDocView {
public:
  virtual ~IZQJobDocView() = default;
  virtual void OnUpdate(const void* sender, long hint, const void* object) = 0;
};

// The job tree: a view that also knows its selected node.
class IZQJobTree : public IZQJobDocView {
public:
  // The node of the selected tree item; null when none is selected or the
  // item has no node.
  virtual IZQJobDocNode* GetSelectedNode() = 0;
};

class IZQJobDocShell {
public:
  virtual ~IZQJobDocShell() = default;
  virtual bool HasMainWindow() const = 0;
  virtual void FocusJobTree() = 0;
  // The main frame's menu operations; null without a main window.
  virtual IZQMenuHost* GetMenuHost() = 0;
  // The frame shows the application title together with the document title.
  virtual void SetTitles(const std::string& appTitle, const std::string& docTitle) = 0;
  // Flushes the clipboard when the program owns it.
  virtual void FlushClipboard() = 0;
  // The link status of the panel link is not 0.
  virtual bool IsLinkUp() const = 0;
  // Marks clipboard data taken from a removed node as invalid.
  virtual void SetDataSourceDeleted(const void* node) = 0;

  // ---- dialogs; nullopt: Cancel ----
  virtual std::optional<ZQNewJobResult> RunNewJob(bool copyAllowed, bool chooseTemplate) = 0;
  virtual std::optional<ZQNewVersionResult> RunNewVersion(const std::string& jobName) = 0;
  // The job chooser on `db` (none: the application's database).
  virtual std::optional<ZQJobChoice> RunJobChooser(CZQDatabase* db) = 0;
  virtual void RunVersionHistory(int16_t jobID, int16_t versionNo) = 0;
  virtual std::optional<ZQConvertResult> RunConvert() = 0;
  virtual std::optional<ZQBuildChoice> RunBuildType() = 0;
  virtual std::optional<ZQFileChoice> ChooseFile(const ZQFileRequest& request) = 0;
  // The validation warnings dialog of the application's list with an action
  // (1: the tag import) on `path`; true when the user goes on.
  virtual bool ShowWarnings(int action, const std::string& path) = 0;
  // Opens a folder with the desktop's default handler.
  virtual void OpenFolder(const std::string& folder) = 0;
  // Prints (or previews) through the job tree.
  virtual void PrintJobTree(bool preview) = 0;
  // Marks the form view of the upper right pane as not taking edits (true)
  // or taking them again.
  virtual void SuspendFormEdits(bool suspend) = 0;
  // The compare dialog, starting with the secondary job's options.
  virtual std::optional<ZQCompareChoice> RunCompare(const ZQCompareOptions& options) = 0;

  // ---- the panel commands ----
  // The program's panel link; none without one.
  virtual CZQLink* GetLink() { return nullptr; }
  // The Create Job dialog of Get Job with the description preset to `name`
  // (nothing to copy, no template).
  virtual std::optional<ZQNewJobResult> RunNewJobNamed(const std::string& name) {
    (void)name;
    return RunNewJob(false, false);
  }
  // The parent of the progress windows (the main window); none: silent.
  virtual wxWindow* GetProgressParent() { return nullptr; }
  // Tells on the main window's status bar what a command did.
  virtual void ShowStatus(const std::string& text) { (void)text; }
  // Runs `work` once the event being handled has ended (the windows of its
  // handler may go in it); without windows at once.
  virtual void RunAfterEvent(std::function<void()> work) { work(); }
  // A question under a caption of its own in place of the program's title;
  // without windows, the prompt service's question (which has no caption).
  virtual int AskCaptioned(const std::string& text, unsigned style, const std::string& caption);
};

// The shell without windows: no main window, no link, every dialog cancelled.
class CZQNoJobDocShell : public IZQJobDocShell {
public:
  bool HasMainWindow() const override { return false; }
  void FocusJobTree() override {}
  IZQMenuHost* GetMenuHost() override { return nullptr; }
  void SetTitles(const std::string&, const std::string&) override {}
  void FlushClipboard() override {}
  bool IsLinkUp() const override { return false; }
  void SetDataSourceDeleted(const void*) override {}
  std::optional<ZQNewJobResult> RunNewJob(bool, bool) override { return std::nullopt; }
  std::optional<ZQNewVersionResult> RunNewVersion(const std::string&) override { return std::nullopt; }
  std::optional<ZQJobChoice> RunJobChooser(CZQDatabase*) override { return std::nullopt; }
  void RunVersionHistory(int16_t, int16_t) override {}
  std::optional<ZQCompareChoice> RunCompare(const ZQCompareOptions&) override { return std::nullopt; }
  std::optional<ZQConvertResult> RunConvert() override { return std::nullopt; }
  std::optional<ZQBuildChoice> RunBuildType() override { return std::nullopt; }
  std::optional<ZQFileChoice> ChooseFile(const ZQFileRequest&) override { return std::nullopt; }
  bool ShowWarnings(int, const std::string&) override { return false; }
  void OpenFolder(const std::string&) override {}
  void PrintJobTree(bool) override {}
  void SuspendFormEdits(bool) override {}
};
