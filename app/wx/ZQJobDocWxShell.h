// The job document's shell in windows: the main frame's tree, menus and
// title, the job dialogs, the file choosers, the warnings dialog, folders
// opened by the desktop and the hooks the job tree and the panel link fill in.
#pragma once

#include <functional>

#include "app/jobdoc/ZQJobDocShell.h"

class CZQMainFrame;
class CZQJobDoc;

class CZQJobDocWxShell : public IZQJobDocShell {
public:
  explicit CZQJobDocWxShell(CZQJobDoc& doc) : m_doc(doc) {}
  void SetFrame(CZQMainFrame* frame) { m_pFrame = frame; }

  bool HasMainWindow() const override { return m_pFrame != nullptr; }
  void FocusJobTree() override;
  IZQMenuHost* GetMenuHost() override;
  void SetTitles(const std::string& appTitle, const std::string& docTitle) override;
  void FlushClipboard() override;
  bool IsLinkUp() const override { return m_linkUp && m_linkUp(); }
  // The job tree gives up the clipboard data taken from a removed node
  // itself, while the node still lives (CZQJobNodeTree::RemoveNode): by now
  // nothing could tell its keys from a new node's.
  void SetDataSourceDeleted(const void*) override {}
  std::optional<ZQNewJobResult> RunNewJob(bool copyAllowed, bool chooseTemplate) override;
  std::optional<ZQNewVersionResult> RunNewVersion(const std::string& jobName) override;
  std::optional<ZQJobChoice> RunJobChooser(CZQDatabase* db) override;
  void RunVersionHistory(int16_t jobID, int16_t versionNo) override;
  std::optional<ZQCompareChoice> RunCompare(const ZQCompareOptions& options) override;
  std::optional<ZQConvertResult> RunConvert() override;
  std::optional<ZQBuildChoice> RunBuildType() override;
  std::optional<ZQFileChoice> ChooseFile(const ZQFileRequest& request) override;
  bool ShowWarnings(int action, const std::string& path) override;
  void OpenFolder(const std::string& folder) override;
  void PrintJobTree(bool preview) override {
    if (m_print) m_print(preview);
  }
  // The form view of the upper right pane is not marked: a value typed in
  // it and not yet stored is stored when its control loses the keyboard,
  // which the progress window (Compact) or the file chooser (Restore,
  // Import) takes before the job database is touched; a marked form would
  // drop that value instead. The refresh afterwards shows what is stored.
  void SuspendFormEdits(bool) override {}
  CZQLink* GetLink() override { return m_link ? m_link() : nullptr; }
  std::optional<ZQNewJobResult> RunNewJobNamed(const std::string& name) override;
  wxWindow* GetProgressParent() override;
  void ShowStatus(const std::string& text) override;
  void RunAfterEvent(std::function<void()> work) override;
  int AskCaptioned(const std::string& text, unsigned style, const std::string& caption) override;

  // Filled in by the parts that own them: the panel link's state, printing
  // through the job tree.
  std::function<bool()> m_linkUp;
  std::function<void(bool)> m_print;
  std::function<CZQLink*()> m_link;

private:
  CZQJobDoc& m_doc;
  CZQMainFrame* m_pFrame = nullptr;
};

// A file filter of "text|pattern|" pairs with each pattern in both cases as
// well, for the desktop's case-sensitive matching ("*.mdb" → "*.mdb;*.MDB").
std::string ZQFilterBothCases(const std::string& filter);
// The filter (from 1) whose patterns match the file's extension; 1 when none.
int ZQFilterIndexOf(const std::string& filter, const std::string& path);
