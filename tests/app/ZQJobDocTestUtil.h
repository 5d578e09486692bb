// A scripted shell for the job document: real menus as data, recorded
// titles, focus and clipboard calls, and dialog answers set by the test.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/ZQJobDoc.h"
#include "app/ZQPrefsPresenter.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/ZQMenuModel.h"

class CZQTestMenuHost : public IZQMenuHost {
public:
  CZQTestMenuHost() : model(ZQLoadMenu(ZQMenuRes::MainFrame)) {}
  int FindMenu(const std::string& text) override { return model.FindMenu(text); }
  bool DeleteMenu(int position) override { return model.DeleteMenu(position); }
  bool InsertMenu(int resourceId, int position) override { return model.InsertMenu(resourceId, position); }
  CZQMenuBarModel model;
};

class CZQTestDocShell : public IZQJobDocShell {
public:
  bool HasMainWindow() const override { return mainWindow; }
  void FocusJobTree() override { ++focusCalls; }
  IZQMenuHost* GetMenuHost() override { return &menus; }
  void SetTitles(const std::string& app, const std::string& doc) override { frameTitle = app + " - " + doc; }
  void FlushClipboard() override { ++flushes; }
  bool IsLinkUp() const override { return linkUp; }
  void SetDataSourceDeleted(const void* node) override { deletedNodes.push_back(node); }
  std::optional<ZQNewJobResult> RunNewJob(bool copyAllowed, bool chooseTemplate) override {
    newJobArgs = {copyAllowed, chooseTemplate};
    return newJob;
  }
  std::optional<ZQNewVersionResult> RunNewVersion(const std::string& jobName) override {
    newVersionJobName = jobName;
    return newVersion;
  }
  std::optional<ZQJobChoice> RunJobChooser() override { return chooser; }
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
  std::pair<int16_t, int16_t> history{};
  std::optional<ZQCompareChoice> compare;
  ZQCompareOptions compareStart;
};
