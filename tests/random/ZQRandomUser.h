// The random user's session: the main window's objects without a display,
// on a private copy of the sample job database. The job document with its
// job tree and the tree's commands, the views of the selected node as the
// right-hand panes show them (the node's list or form above, a correlations
// pane below a list), the command routing of the main window over the three
// panes, the clipboard, the dialogs of the commands as their presenters with
// the values a step gives, the message boxes through the prompt service, and
// a simulated panel on a pseudo-terminal for the panel commands.
//
// Everything the session knows of the job it reads back from these objects
// (the tree's items, a list's rows, a form's controls), so that a step
// targets what the program shows now.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobDoc.h"
#include "app/jobdoc/ZQJobNodeTree.h"
#include "app/jobdoc/ZQJobTreeCmds.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQWarningsList.h"
#include "platform/ui/ZQCmdRouter.h"
#include "tests/app/ZQAddCorrsSheetDlg.h"
#include "tests/app/ZQJobDocTestUtil.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/random/ZQRandomFormWindow.h"
#include "tests/support/ZQScriptedPrompt.h"

class CZQLink;
class CZQNodeBase;
class CZQPanelSim;
class CZQVwBase;
class CZQVwBaseForm;
class CZQVwBaseList;
class CZQVwCorrs;
struct SZQStep;

// The message boxes of the session: each is recorded, and a question is
// answered as the running step says: its `answers` text gives one letter a
// question, in order ('y' accepts: Yes, OK or Retry; 'n' declines: No, or
// Cancel where there is no No; 'c' cancels: Cancel, or No where there is no
// Cancel; 'd' takes the default button); past its end a question is accepted.
class CZQRandomPrompt : public CZQScriptedPrompt {
public:
  int MessageBox(const std::string& text, unsigned style, int stringId) override;
  void SetAnswers(const std::string& answers) {
    m_answers = answers;
    m_next = 0;
  }
  int QuestionsAsked() const { return static_cast<int>(m_next); }
  // `onQuestion` runs here when the next question of any kind is asked,
  // before it is answered (the user leaves the question open while another
  // program works).
  // Whether every question so far was accepted.
  bool AllAccepted() const { return m_allAccepted; }
  void ResetAccepted() { m_allAccepted = true; }

private:
  std::string m_answers;
  size_t m_next = 0;
  bool m_allAccepted = true;
};

// The document's shell as the main window's, without a display: each
// dialog is its presenter, filled in with the values of the running step and
// closed with OK (a refused OK leaves the dialog to the user, who cancels
// it); the file choosers answer the file the step set; the panel link is the
// session's. Without a running step every dialog is cancelled.
class CZQRandomShell : public CZQTestDocShell {
public:
  std::optional<ZQNewJobResult> RunNewJob(bool copyAllowed, bool chooseTemplate) override;
  std::optional<ZQNewJobResult> RunNewJobNamed(const std::string& name) override;
  std::optional<ZQNewVersionResult> RunNewVersion(const std::string& jobName) override;
  std::optional<ZQJobChoice> RunJobChooser(CZQDatabase* db) override;
  std::optional<ZQCompareChoice> RunCompare(const ZQCompareOptions& options) override;
  std::optional<ZQConvertResult> RunConvert() override;
  std::optional<ZQBuildChoice> RunBuildType() override;
  void RunVersionHistory(int16_t jobID, int16_t versionNo) override;
  CZQLink* GetLink() override { return link; }

  CZQJobDoc* doc = nullptr;
  SZQStep* step = nullptr;
  CZQLink* link = nullptr;
  // A dialog of the running step was closed without OK.
  bool cancelled = false;

private:
  template <class T>
  std::optional<T> Cancel() {
    cancelled = true;
    return std::nullopt;
  }
};

// A dialog of the running command is filled and about to be closed: runs
// the dialogs' `inDialog` once (see CZQRandomTreeDialogs).
void ZQRandomDialogShown();

// The dialogs of the job tree's commands: the presenters of the add dialogs
// with the values of the running step, and the paste-special options.
class CZQRandomTreeDialogs : public IZQJobTreeDialogs {
public:
  void RunAddLoopCtrl(CZQNodeBase* root) override;
  void RunAddAnnunciator(CZQNodeBase* root, uint8_t cpuType) override;
  void RunAddDispFrame(CZQNodeBase* display, uint8_t cpuType) override;
  std::optional<LoopPasteOptions> RunPasteSpecial(uint8_t, uint8_t) override { return Closed(loop); }
  std::optional<DisplayPasteOptions> RunPasteSpecialDisp(uint8_t) override { return Closed(display); }
  std::optional<LoopPasteOptions> RunPasteSpecialItems(uint32_t, const std::vector<uint32_t>&, int, bool) override {
    return Closed(loop);
  }
  std::optional<DisplayPasteOptions> RunPasteSpecialDispItems(uint32_t, const std::vector<uint32_t>&, int) override {
    return Closed(display);
  }

  // The running step (its dialog values); none between steps.
  SZQStep* step = nullptr;
  std::optional<LoopPasteOptions> loop;
  std::optional<DisplayPasteOptions> display;
  // A Paste Special dialog of the running step was closed without OK (the
  // step gave no options for it).
  bool cancelled = false;
  // Runs once when the next dialog of a command is filled, before its OK
  // (the user leaves the dialog open while another program works).
  std::function<void()> inDialog;

private:
  template <class T>
  std::optional<T> Closed(const std::optional<T>& options) {
    ZQRandomDialogShown();
    if (!options) cancelled = true;
    return options;
  }
};

// The warnings dialog of the builds (Export Job, Validate, Send): OK or
// Cancel as the running step's "warnings" says (OK when it says nothing);
// each showing is counted.
class CZQRandomWarnings : public IZQWarningsPrompt {
public:
  int ShowWarnings(const CZQWarningsListModel& model) override;
  SZQStep* step = nullptr;
  int shown = 0;
};

// A value another program stored in the job database: where it is, and for a
// value in a row a view shows, the tree item of that view and what of the
// view shows it (a form's control ids, a list's column headers; none when
// nothing does).
struct SZQOutsideValue {
  std::string table;
  std::string key;
  std::string column;
  std::string value;
  std::string item;
  std::vector<std::string> shownBy;
};

// The simulated panel with the program's link to it.
struct SZQRandomPanel;

class CZQSecondDocument;

class CZQRandomUser {
public:
  using Item = IZQTreeSink::Item;
  enum class EPane { Tree, Upper, Lower };

  // A session on a private copy of the sample job database, with a profile
  // of its own; with a folder, a second program's session on the job
  // database of that folder and the profile the first program keeps.
  explicit CZQRandomUser(const std::string& shared = std::string());
  ~CZQRandomUser();
  CZQRandomUser(const CZQRandomUser&) = delete;
  CZQRandomUser& operator=(const CZQRandomUser&) = delete;

  // ---- the job tree ----
  // Every item of the tree, depth first.
  std::vector<Item> Items() const;
  // The path of an item: its text and those of its ancestors, joined by
  // " > " (a second sibling of the same text gets " [2]", and so on).
  std::string PathOf(Item item) const;
  Item FindPath(const std::string& path) const;
  CZQNodeBase* NodeOf(Item item) const;
  // Resolves the step's tree-item argument `key` among the items that pass
  // `accept` (all: none given): a choice "#n" becomes the path of the item
  // picked; a path is looked up. Null when there is no such item.
  Item PickItem(SZQStep& step, const std::string& key, const std::function<bool(Item)>& accept = nullptr);
  // The same, a choice not made yet taken among the accepted items that
  // pass `prefer` too where there are any (where the command has something
  // to work on); a choice made is looked up as PickItem does, so that a
  // step list replays as it was recorded.
  Item PickItemPreferring(SZQStep& step, const std::string& key, const std::function<bool(Item)>& accept,
                          const std::function<bool(Item)>& prefer);
  // Selects the item as a click does: its node shows its views.
  void Select(Item item);
  // Whether `enabled` holds with the item selected (its views are not shown,
  // and the selection is given back).
  bool WouldBeEnabled(Item item, const std::function<bool()>& enabled);
  // Resolves the step's tree-item argument `key` for the tree's command `id`:
  // with the step's "pick" at "enabled", among the items whose selection
  // enables the command (as a user looks for one), else among all.
  Item PickItemFor(SZQStep& step, const std::string& key, int id);
  // Whether the clipboard holds only what carries nothing: display items
  // that are not assigned.
  bool ClipboardCarriesNothing() const;
  // Whether the clipboard holds correlations that every item the lower pane
  // shows holds already: their paste adds nothing, and says nothing.
  bool ClipboardCorrsHeld() const;

  // ---- the right-hand panes ----
  CZQVwBase* Upper() const { return m_pUpper.get(); }
  // Where the user types into and chooses in the form shown above.
  CZQRandomFormWindow& FormWindow() { return m_formWindow; }
  // Lets the views the panes replaced during the last step go.
  void DropReplacedViews() {
    m_replacedViews.clear();
    m_replacedTargets.clear();
  }
  CZQVwBaseList* UpperList() const;
  CZQVwBaseForm* UpperForm() const;
  CZQVwCorrs* Lower() const { return m_bLowerShown ? m_pLower.get() : nullptr; }
  // Selects the rows of the shown list (the selection timer's reaction runs).
  void SelectRows(const std::vector<int>& rows);
  // Resolves the step's rows argument `key` for the shown list: "#a,#b"
  // picks rows (modulo the count), "none" no row, else row numbers.
  std::vector<int> PickRows(SZQStep& step, const std::string& key);
  // The rows' first texts, for the notes of the step list.
  std::string RowNames(const std::vector<int>& rows) const;

  // ---- commands as the window runs them ----
  // Puts the focus on a pane (its view is the active view of the routing).
  void Focus(EPane pane) { m_focus = pane; }
  // Whether the command is enabled for the focused pane, as the menu shows it.
  bool IsEnabled(int id);
  // Runs the command through the routing, as the menus and the keys do, under
  // the window's guard of errors (ZQRunCommand). False when it was not
  // enabled (nothing ran).
  bool Route(int id);
  // Runs the command through the routing as the menu does when the user
  // picks it, with the state the menu computed when it was opened (before
  // a change of another program, say): not asked again.
  void RouteAsShown(int id);
  // Where the messages of the step's command start among those shown in
  // the step: what the step did before it (the click that showed the item's
  // views) showed the ones before. Route marks the start, as does a step
  // that runs its command without the routing; a step whose command marks
  // none is judged by every message it showed.
  void CommandStarts() { m_commandFrom = prompt.GetShown().size(); }
  size_t CommandShownFrom() const { return m_commandFrom; }

  // ---- the panel ----
  // Connects a simulated panel made for the job version (its CPUs, each with
  // the tables of the version's build), without a configuration password.
  // False when the version cannot be built for a panel.
  bool ConnectPanel(int16_t job, int16_t version);
  // The same with a panel made for a version of another job database.
  bool ConnectPanelFor(const std::string& dbPath, int16_t job, int16_t version);
  void DisconnectPanel();
  // Changes the tables of the next panel made, before it starts (a panel
  // image no version writes); none: the panel as the version leaves it.
  std::function<void(CZQPanelSim&)> panelImage;
  bool IsPanelConnected() const { return m_pPanel != nullptr; }
  CZQPanelSim* Panel() const;

  // ---- files ----
  // A file of the session's own folder.
  std::string File(const std::string& name) const { return m_files.File(name); }
  // The files exported so far, for the imports to choose from.
  std::vector<std::string> exported;
  // The values stored from outside that the views cannot show as they
  // stand (the step "unseen-value").
  std::vector<SZQOutsideValue> unseen;
  // What another program wrote (the step "second-program"): its rows, and
  // its settings in the shared profile (section, entry, value).
  std::vector<SZQOutsideValue> others;
  std::vector<std::vector<std::string>> othersSettings;

  CZQDbTestCopy copy;
  CZQRandomPrompt prompt;
  CZQRandomShell shell;
  CZQMemDataObject clipboard;
  CZQJobDoc doc{&shell};
  CZQJobNodeTree tree{doc, &clipboard};
  CZQRandomTreeDialogs dialogs;
  CZQJobTreeCmds cmds{tree, dialogs};
  CZQRandomWarnings warnings;
  // The second program on the same job database and profile (the step
  // "second-document"), started when a step first needs it.
  std::unique_ptr<CZQSecondDocument> second;

  // The running step: the dialogs take their values from it.
  void SetStep(SZQStep* step) {
    shell.step = step;
    dialogs.step = step;
    warnings.step = step;
  }

private:
  // The profile made ready before the job database opens; `shared` again.
  static const std::string& ProfileFirst(const std::string& shared);
  // The views of a node as the right-hand panes show them.
  void ShowNode(CZQNodeBase& node);
  void ShowEmpty();
  void InstallViewDialogs();
  void RemoveViewDialogs();

  CZQPromptGuard m_promptGuard{&prompt};
  CZQAddCorrsSheetMaker m_sheetMaker;
  CZQTempDir m_files;
  EPane m_focus = EPane::Tree;
  CZQCmdRouter m_router;
  std::unique_ptr<IZQCmdTarget> m_pTreeTarget;
  std::unique_ptr<IZQCmdTarget> m_pNodeTarget;
  // The window of a form shown above; it outlives the form.
  CZQRandomFormWindow m_formWindow;
  std::unique_ptr<CZQVwBase> m_pUpper;
  std::unique_ptr<CZQVwCorrs> m_pLower;
  // What the panes replaced while a command of theirs may still be running
  // (a view's Delete fills every view again): kept until the user's next
  // step, as the main window destroys a replaced view once the running
  // handlers have returned.
  std::vector<std::unique_ptr<CZQVwBase>> m_replacedViews;
  std::vector<std::unique_ptr<IZQCmdTarget>> m_replacedTargets;
  bool m_bLowerShown = false;
  size_t m_commandFrom = 0;
  std::unique_ptr<SZQRandomPanel> m_pPanel;
};
