// A scripted shell for the job document: real menus as data, recorded
// titles, focus and clipboard calls, and dialog answers set by the test.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobDoc.h"
#include "app/model/ZQPrefsPresenter.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/ZQMenuModel.h"

// Applies the document's menu changes to a CZQMenuBarModel loaded from the main frame menu. No
// window is needed, and tests read labels and positions straight from `model`.
class CZQTestMenuHost : public IZQMenuHost {
public:
  CZQTestMenuHost() : model(ZQLoadMenu(ZQMenuRes::MainFrame)) {}
  int FindMenu(const std::string& text) override { return model.FindMenu(text); }
  bool DeleteMenu(int position) override { return model.DeleteMenu(position); }
  bool InsertMenu(int resourceId, int position) override { return model.InsertMenu(resourceId, position); }
  CZQMenuBarModel model;
};

// Each dialog method returns the answer stored in a member, and most first record their arguments.
// An empty optional, the default, acts as a cancelled dialog. An answer is not used up: it is
// given again on each call until the test changes or resets it. The document is given a pointer to
// the shell, so the shell must outlive it.
class CZQTestDocShell : public IZQJobDocShell {
public:
  bool HasMainWindow() const override { return mainWindow; }
  void FocusJobTree() override { ++focusCalls; }
  IZQMenuHost* GetMenuHost() override { return &menus; }
  void SetTitles(const std::string& app, const std::string& doc) override { frameTitle = app + " - " + doc; }
  void FlushClipboard() override { ++flushes; }
  bool IsLinkUp() const override { return linkUp; }
  // Stores the pointer for comparison only; the node may already be gone when a test looks at it.
  void SetDataSourceDeleted(const void* node) override { deletedNodes.push_back(node); }
  std::optional<ZQNewJobResult> RunNewJob(bool copyAllowed, bool chooseTemplate) override {
    newJobArgs = {copyAllowed, chooseTemplate};
    return newJob;
  }
  std::optional<ZQNewVersionResult> RunNewVersion(const std::string& jobName) override {
    newVersionJobName = jobName;
    return newVersion;
  }
  std::optional<ZQJobChoice> RunJobChooser(CZQDatabase* db) override {
    // Keeps the database the chooser was opened on, so a test can tell it from another one; null
    // until the chooser has run.
    chooserDb = db;
    return chooser;
  }
  void RunVersionHistory(int16_t jobID, int16_t versionNo) override { history = {jobID, versionNo}; }
  std::optional<ZQCompareChoice> RunCompare(const ZQCompareOptions& options) override {
    compareStart = options;
    return compare;
  }

  bool mainWindow = true, linkUp = false;
  int focusCalls = 0, flushes = 0;
  std::string frameTitle;
  std::vector<const void*> deletedNodes;
  CZQTestMenuHost menus;
  std::optional<ZQNewJobResult> newJob;
  std::pair<bool, bool> newJobArgs{};
  std::optional<ZQNewVersionResult> newVersion;
  std::string newVersionJobName;
  std::optional<ZQJobChoice> chooser;
  CZQDatabase* chooserDb = nullptr;
  std::pair<int16_t, int16_t> history{};
  std::optional<ZQConvertResult> RunConvert() override { return convert; }
  std::optional<ZQBuildChoice> RunBuildType() override { return buildType; }
  std::optional<ZQFileChoice> ChooseFile(const ZQFileRequest& request) override {
    fileRequests.push_back(request);
    return file;
  }
  bool ShowWarnings(int action, const std::string& path) override {
    warnings.push_back({action, path});
    // True unless a test clears it, so warnings are recorded but do not stop the action.
    return continueWarnings;
  }
  void OpenFolder(const std::string& folder) override { folders.push_back(folder); }
  void PrintJobTree(bool preview) override { prints.push_back(preview); }
  void SuspendFormEdits(bool suspend) override { suspends.push_back(suspend); }
  // With `afterEvents`, the work the document leaves for after the event
  // waits, as the window's does, until the test ends the event (EndEvent).
  void RunAfterEvent(std::function<void()> work) override {
    // By default the work runs at once, inside the document's own call, so simple tests see its
    // result without calling EndEvent.
    if (!afterEvents) {
      work();
      return;
    }
    m_afterEvent.push_back(std::move(work));
  }
  // The queue is swapped out before the work runs, so work may queue more work without disturbing
  // the loop. With two entries of which the first queues a third, this call runs two and the third
  // waits for the next EndEvent.
  void EndEvent() {
    std::vector<std::function<void()>> works;
    works.swap(m_afterEvent);
    for (const auto& work : works) work();
  }
  bool afterEvents = false;

  std::optional<ZQCompareChoice> compare;
  std::optional<ZQConvertResult> convert;
  std::optional<ZQBuildChoice> buildType;
  std::vector<ZQFileRequest> fileRequests;
  std::optional<ZQFileChoice> file;
  std::vector<std::pair<int, std::string>> warnings;
  bool continueWarnings = true;
  std::vector<std::string> folders;
  // The values stand in call order, so a test can check that a suspend (true) is followed by its
  // release (false).
  std::vector<bool> prints, suspends;
  ZQCompareOptions compareStart;

private:
  // Filled only while `afterEvents` is set; entries still here when the shell is destroyed are
  // dropped without being run.
  std::vector<std::function<void()>> m_afterEvent;
};
