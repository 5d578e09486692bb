/*
 * Plays the program's user for the random tests without real windows: it answers message boxes,
 * fills in the Add dialogs, selects tree items and rows, routes commands and connects a simulated
 * panel. A step carries named values; an open one is resolved against what the job offers at that
 * moment and written back, so the same step can be replayed. The session's constructor prepares
 * the profile, wires tree, router and dialogs, and then opens the document, whose tree calls back
 * to build the right-hand panes. The dialog hooks are global and find the running step through
 * g_dialogs, so one session at a time owns them. Replaced views stay alive for a while, and the
 * destructor unhooks the callbacks before it frees the panes.
 */
#include "tests/random/ZQRandomUser.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>

#include "app/jobdoc/ZQAddConvCkt.h"
#include "app/jobdoc/ZQAddDev.h"
#include "app/jobdoc/ZQAddPartsPresenters.h"
#include "app/jobdoc/ZQHolidaysPresenter.h"
#include "core/ZQChangedElsewhere.h"
#include "core/ZQConfigApp.h"
#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQCorrLinkedItems.h"
#include "corrpages/ZQPgBase.h"
#include "corrpages/ZQVwCorrs.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQTreeModel.h"
#include "link/ZQDbLinkHost.h"
#include "link/ZQLink.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/link/ZQLinkTestSupport.h"
#include "tests/random/ZQRandomHeldCorrs.h"
#include "tests/random/ZQRandomSecondDoc.h"
#include "tests/random/ZQRandomStep.h"
#include "tests/support/ZQPanelSim.h"
#include "tests/support/ZQPanelSimJob.h"
#include "tests/support/ZQTestLinkTimeouts.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwBaseForm.h"
#include "views/ZQVwBaseList.h"
#include "views/ZQVwCustomMessages.h"
#include "views/ZQVwDevLoop.h"
#include "views/ZQVwDisplayAdder.h"
#include "views/ZQVwFormAsList.h"
#include "views/ZQVwJobDetailsBase.h"
#include "views/ZQVwLEDAnnun.h"
#include "views/ZQVwOptZn.h"
#include "views/ZQAddOptZn.h"

// ---- the prompt ----

int CZQRandomPrompt::MessageBox(const std::string& text, unsigned style, int stringId) {
  // The button type decides whether this is a question. A plain OK box uses up no answer and runs
  // no hook, so the answer letters stay lined up with the questions.
  const unsigned type = style & ZQ_MB_TYPEMASK;
  if (type != ZQ_MB_OK) {
    // The hook is taken out before it is called, so a question raised from inside it does not run
    // it again.
    if (onQuestion) std::exchange(onQuestion, nullptr)();
    // When the letters run out, further questions are answered with 'y'. m_next still counts on,
    // so it can exceed the number of letters.
    const char answer = m_next < m_answers.size() ? m_answers[m_next] : 'y';
    ++m_next;
    // The default answer stands for a letter other than y, n or c. The letters are then fitted to
    // the buttons of the box: 'n' on an OK/Cancel box becomes Cancel, and 'c' on a Yes/No box
    // becomes No, as it has no Cancel.
    int id = CZQHeadlessPrompt::DefaultAnswer(style);
    if (answer == 'y')
      id = type == ZQ_MB_OKCANCEL ? ZQ_IDOK : type == ZQ_MB_RETRYCANCEL ? ZQ_IDRETRY : ZQ_IDYES;
    else if (answer == 'n')
      id = type == ZQ_MB_YESNO || type == ZQ_MB_YESNOCANCEL ? ZQ_IDNO : ZQ_IDCANCEL;
    else if (answer == 'c')
      id = type == ZQ_MB_YESNO ? ZQ_IDNO : ZQ_IDCANCEL;
    // A single refusal clears the flag for good; a default answer that is not Yes, OK or Retry
    // counts as a refusal too.
    if (id != ZQ_IDYES && id != ZQ_IDOK && id != ZQ_IDRETRY) m_allAccepted = false;
    Answer(id);
  }
  return CZQScriptedPrompt::MessageBox(text, style, stringId);
}

// ---- the panel ----

struct SZQRandomPanel {
  SZQRandomPanel() {
    // The link is fully set up here but not yet active; ConnectPanelFor first loads and starts the
    // simulator and then activates it.
    link.GetHandler().SetTimeoutSets(ZQTestLinkTimeouts());
    link.SetHost(&host);
    link.SetPasscodePrompt(&passcodes);
    link.SetPortName(sim.SlavePath());
    link.SetPauses(0, 0);
  }
  ~SZQRandomPanel() {
    // The link is taken down while the simulator still runs. An error on the way is dropped,
    // because an exception leaving a destructor would end the test program.
    try {
      link.SetLinkActive(false);
    } catch (const CZQError&) {
    }
    sim.Stop();
  }
  // The link holds the addresses of this object's host and passcode prompt, so a copy would point
  // into the original.
  SZQRandomPanel(const SZQRandomPanel&) = delete;
  SZQRandomPanel& operator=(const SZQRandomPanel&) = delete;

  // The order of these members matters: they are destroyed from the last to the first, so the link
  // goes before the prompt, the host and the simulator it uses.
  CZQPanelSim sim;
  CZQDbLinkHost host;
  CZQTestPasscodePrompt passcodes;
  CZQLink link;
};

namespace {

// The job tree's pane as the command target of the routing: the tree's own
// commands, Delete and Copy of its selection.
class CTreeTarget : public IZQCmdTarget {
public:
  // Keeps references, so the tree and its commands must outlive the target. A false result from
  // either method below means the id is not one of the tree's.
  CTreeTarget(CZQJobNodeTree& tree, CZQJobTreeCmds& cmds) : m_tree(tree), m_cmds(cmds) {}
  bool OnCommand(int id) override {
    if (CZQJobTreeCmds::IsTreeCommand(id)) {
      m_cmds.Run(id);
      return true;
    }
    if (id == ZQCmd::DeleteItem) {
      m_tree.OnDelete();
      return true;
    }
    if (id == ZQCmd::Copy) {
      m_tree.OnCopy();
      return true;
    }
    return false;
  }
  bool OnUpdateCmdUI(CZQCmdUI& ui) override {
    if (CZQJobTreeCmds::IsTreeCommand(ui.id)) {
      ui.Enable(m_cmds.IsEnabled(ui.id));
      return true;
    }
    if (ui.id == ZQCmd::DeleteItem) {
      ui.Enable(m_tree.CanDeleteSelection());
      return true;
    }
    if (ui.id == ZQCmd::Copy) {
      ui.Enable(m_tree.CanCopySelection());
      return true;
    }
    return false;
  }

private:
  CZQJobNodeTree& m_tree;
  CZQJobTreeCmds& m_cmds;
};

// The running step of the view dialogs (one step runs at a time).
CZQRandomTreeDialogs* g_dialogs = nullptr;

// Outside a step the dialogs get an empty one, so their reads fall back to the defaults given at
// the call. It is static so that the returned reference stays valid.
SZQStep& DialogStep() {
  static SZQStep none;
  return g_dialogs && g_dialogs->step ? *g_dialogs->step : none;
}

// Keeps the order of the entries, so an index picked among the texts can be handed straight to the
// presenter's select method.
std::vector<std::string> Texts(const std::vector<ZQAddTypeEntry>& entries) {
  std::vector<std::string> texts;
  for (const auto& e : entries) texts.push_back(e.text);
  return texts;
}

}  // namespace

void ZQRandomDialogShown() {
  // The dialog's modal loop, as the window runs it, waits on the user.
  ZQNoteUserWaited();
  // The hook is cleared before it runs, so a dialog opened from inside it does not start it a
  // second time.
  if (g_dialogs && g_dialogs->inDialog) std::exchange(g_dialogs->inDialog, nullptr)();
}

int CZQRandomWarnings::ShowWarnings(const CZQWarningsListModel&) {
  ++shown;
  // Anything but "cancel", including a missing step, lets the build go on.
  return step && step->Get("warnings") == "cancel" ? ZQ_IDCANCEL : ZQ_IDOK;
}

// ---- the tree's dialogs ----

void CZQRandomTreeDialogs::RunAddLoopCtrl(CZQNodeBase* root) {
  // The step set on this object comes first; the one found through g_dialogs is the fallback.
  SZQStep& s = step ? *step : DialogStep();
  CZQAddLoopCtrlPresenter p(root);
  const int type = ZQPickEntry(s, "type", Texts(p.Types()));
  if (type >= 0) p.SelectType(type);
  p.number = s.Get("number", "1");
  p.tag = s.Get("tag");
  ZQRandomDialogShown();
  // Asked after the dialog was shown, so the answer takes in whatever the inDialog hook changed
  // meanwhile.
  if (p.IsAddEnabled()) p.OnAdd();
}

void CZQRandomTreeDialogs::RunAddAnnunciator(CZQNodeBase* root, uint8_t cpuType) {
  SZQStep& s = step ? *step : DialogStep();
  CZQAddAnnunciatorPresenter p(root, cpuType);
  const int type = ZQPickEntry(s, "type", Texts(p.Types()));
  if (type >= 0) p.SelectType(type);
  p.number = s.Get("number", "1");
  // The type is selected before this question, as the state of the tag field is read for the
  // current choice. A tag in the step is ignored when the field is disabled.
  if (p.IsTagEnabled()) p.tag = s.Get("tag");
  ZQRandomDialogShown();
  p.OnAdd();
}

void CZQRandomTreeDialogs::RunAddDispFrame(CZQNodeBase* display, uint8_t cpuType) {
  SZQStep& s = step ? *step : DialogStep();
  CZQAddDispFramePresenter p(display, cpuType);
  const int type = ZQPickEntry(s, "type", Texts(p.Types()));
  if (type < 0) return;  // nothing to add: the user closes the dialog
  p.SelectType(type);
  ZQRandomDialogShown();
  p.OnAdd();
}

// ---- the session ----

const std::string& CZQRandomUser::ProfileFirst(const std::string& shared) {
  // A second program reads the profile the first keeps before it opens the
  // job database that profile names.
  if (!shared.empty()) {
    theApp.SetProfileKey(false);
    theApp.GetProfile().Reload();
    if (theApp.GetProfile().GetProfileName().empty()) theApp.GetProfile().SetProfileName("ZQConfig");
  }
  // Handed back unchanged so that the constructor can call this inside the initializer of copy,
  // which makes the profile ready before the copy is built.
  return shared;
}

CZQRandomUser::CZQRandomUser(const std::string& shared) : copy(ProfileFirst(shared)) {
  if (shared.empty()) {
    // The program's profile file, as the program keys it, which another
    // program on this machine shares; each session starts it empty.
    theApp.SetProfileKey(false);
    // The file goes before the reload, so that the reload finds none of the values of an earlier
    // session.
    std::filesystem::remove(theApp.GetProfile().GetPath());
    theApp.GetProfile().Reload();
    if (theApp.GetProfile().GetProfileName().empty()) theApp.GetProfile().SetProfileName("ZQConfig");
    theApp.GetProfile().WriteInt("Jobs", "Brand", 1);
  }
  CZQProfile& profile = theApp.GetProfile();
  // The settings in their file, as the program keeps them.
  theApp.ReadBrand();
  theApp.ReadProductMask(std::string("127"));
  theApp.ForgetLabelWarnings();
  // The second program finds the settings as the first left them.
  if (shared.empty()) {
    // All these folders lead to the session's own files, which keeps builds, backups and exports
    // of one session away from those of another.
    for (const char* folder : {"BuildFilePath", "BackupPath", "MdbFilePath", "ExportPath", "ImportPath"})
      profile.WriteString("Folders", folder, m_files.Path());
    profile.Remove("Misc", "KeepLatestVer");
    profile.Remove("Jobs", "LastSelected");
    profile.Remove("Jobs", "LastSort");
  }

  shell.doc = &doc;
  // The builds of Export Job, Validate and Send show their warnings in the
  // warnings dialog.
  doc.GetJobData().SetWarningsPrompt(&warnings);
  // The session built last takes the dialogs over; the destructor checks for this before it clears
  // the pointer.
  g_dialogs = &dialogs;
  InstallViewDialogs();
  m_pTreeTarget = std::make_unique<CTreeTarget>(tree, cmds);
  // These callbacks capture this session, so the destructor clears them. They are set before the
  // document opens below, because showing the first node already goes through them.
  tree.m_showView = [this](CZQNodeBase& node, CZQDlgAbort*) { ShowNode(node); };
  tree.m_showEmptyView = [this] { ShowEmpty(); };
  tree.m_updateViews = [this](long hint) {
    if (m_pUpper) m_pUpper->OnUpdate(hint);
  };

  // The routing of the main window: Add and Add Correlations go to the upper
  // pane, the adds of the tree to the tree, then the active view, its node,
  // the document.
  m_router.AddPreRoute({ZQCmd::AddItem, ZQCmd::AddCorrelations}, [this]() -> IZQCmdTarget* { return m_pUpper.get(); });
  m_router.AddPreRoute({ZQCmd::AddLoopControllers, ZQCmd::AddAnnunciators, ZQCmd::AddDisplayAdder, ZQCmd::AddMessage},
                       [this]() -> IZQCmdTarget* { return m_pTreeTarget.get(); });
  // The targets are functions and not pointers, since ShowNode and ShowEmpty replace the panes;
  // the lookup at the time of the command finds the present one.
  m_router.SetTarget(CZQCmdRouter::ActiveView, [this]() -> IZQCmdTarget* {
    switch (m_focus) {
      case EPane::Upper: return m_pUpper.get();
      case EPane::Lower: return Lower();
      default: return m_pTreeTarget.get();
    }
  });
  // The node answers only while a right-hand pane has the focus and exists. With the focus in the
  // tree, or in a lower pane that is not there, the document stands in for it.
  m_router.SetTarget(CZQCmdRouter::ViewNode, [this]() -> IZQCmdTarget* {
    if (m_focus == EPane::Tree || !m_pNodeTarget) return &doc;
    if (m_focus == EPane::Upper && !m_pUpper) return &doc;
    if (m_focus == EPane::Lower && !Lower()) return &doc;
    return m_pNodeTarget.get();
  });
  m_router.SetTarget(CZQCmdRouter::Document, [this]() -> IZQCmdTarget* { return &doc; });

  // The window opens on the last job selected, then shows it.
  doc.OnNewDocument();
  doc.RefreshAll();
}

CZQRandomUser::~CZQRandomUser() {
  // The panel goes first, then the callbacks, so that nothing done during the teardown builds a
  // new view. The correlation dialog is closed while its pane still exists, and the views go
  // before the node target.
  DisconnectPanel();
  tree.m_showView = nullptr;
  tree.m_showEmptyView = nullptr;
  tree.m_updateViews = nullptr;
  tree.SetShownList(nullptr);
  if (m_pLower) m_pLower->CloseCorrDlg();
  DropReplacedViews();
  m_pUpper.reset();
  m_pLower.reset();
  m_pNodeTarget.reset();
  RemoveViewDialogs();
  // Another session may have put its own dialogs here since; those must stay.
  if (g_dialogs == &dialogs) g_dialogs = nullptr;
  theApp.SetDatabase(&copy.Db());
}

void CZQRandomUser::InstallViewDialogs() {
  // The hooks belong to the view classes and not to one view, so they capture nothing and reach
  // the session through DialogStep. RemoveViewDialogs has to clear each hook set here.
  CZQVwDevLoop::SetAddDialog([](CZQVwDevLoop& owner, bool circuitAdders) {
    SZQStep& s = DialogStep();
    if (circuitAdders) {
      CZQAddConvCkt p(owner);
      const int type = ZQPickEntry(s, "type", Texts(p.Types()));
      if (type < 0) return;
      p.SetSelection(type);
      ZQRandomDialogShown();
      if (p.CanAdd()) p.Add();
      return;
    }
    CZQAddDev p(owner);
    std::vector<std::string> types;
    for (const auto& e : p.DevTypes().entries) types.push_back(e.text);
    const int type = ZQPickEntry(s, "device", types);
    if (type < 0) return;
    // The order follows the dialog: device type, option, process, address. Whether a later field
    // is enabled, and what it lists, is asked after the earlier choices are made.
    p.SelectDevType(type);
    if (p.IsOptionsEnabled()) {
      const int option = ZQPickEntry(s, "option", Texts(p.Options()));
      if (option >= 0) p.SelectOption(option);
    }
    if (p.IsProcessEnabled()) {
      std::vector<std::string> processes;
      for (const auto& e : p.ProcessTypes().entries) processes.push_back(e.text);
      const int process = ZQPickEntry(s, "process", processes);
      if (process >= 0) p.SelectProcess(process);
    }
    const int address = ZQPickEntry(s, "address", p.AddressTexts());
    if (address < 0) return;  // no free address: Add is disabled
    p.SelectAddress(address);
    p.correlateWithBase = p.IsCorrBaseEnabled() && s.Get("withbase") == "1";
    // Brings the step's count into the dialog's limits: with limits 1 and 4, a count of 9 adds 4.
    // std::clamp needs a minimum that is not above the maximum.
    const int count = std::clamp(s.GetInt("count", 1), p.NumberMin(), p.NumberMax());
    p.SetNumber(count);
    ZQRandomDialogShown();
    if (p.CanAdd()) p.Add(count);
  });
  CZQVwCustomMessages::SetAddDialog([](CZQVwCustomMessages& owner, uint8_t cpuNo) {
    SZQStep& s = DialogStep();
    CZQAddMessagePresenter p(cpuNo, 0);
    const int type = ZQPickEntry(s, "type", Texts(p.Types()));
    if (type >= 0) p.SelectType(type);
    p.line1 = s.Get("line1");
    p.line2 = s.Get("line2");
    ZQRandomDialogShown();
    if (!p.IsAddEnabled()) return;
    // The presenter may return no number; the view gets a row only for a message that was really
    // added.
    if (const std::optional<int32_t> msgNo = p.OnAdd()) owner.AddMessageItem(*msgNo);
  });
  CZQVwLEDAnnun::SetAddDialog([](CZQVwLEDAnnun&, CZQNodeBase* owner, uint8_t cpuType) {
    if (g_dialogs) g_dialogs->RunAddAnnunciator(owner, cpuType);
  });
  CZQVwJobDetailsBase::SetHolidaysDialog([](CZQVwJobDetailsBase&, int16_t jobID, int16_t versionNo) {
    SZQStep& s = DialogStep();
    CZQHolidaysPresenter p(jobID, versionNo, [] {
      // The document is looked up at the time of the question. Without one the holidays count as
      // not editable.
      IZQNodeDocument* d = CZQNodeBase::GetDocument();
      return d && d->CheckEditable();
    });
    if (s.Get("holiday") == "delete") {
      std::vector<std::string> rows;
      // The rows are read once, before the dialog is shown, and the delete goes by the interval
      // number of the picked row. A list that changes meanwhile therefore does not shift the
      // choice to another holiday.
      const std::vector<ZQHolidayRow> holidays = p.Rows();
      for (const ZQHolidayRow& r : holidays) rows.push_back(r.start + (r.end.empty() ? "" : " - " + r.end));
      const int row = ZQPickEntry(s, "row", rows);
      ZQRandomDialogShown();
      if (row >= 0) p.Delete(holidays[static_cast<size_t>(row)].intervalNo);
      return;
    }
    // A field the step does not name keeps the value the presenter started with.
    p.day = s.Get("day", p.day);
    p.month = s.Get("month", p.month);
    p.year = s.Get("year", p.year);
    p.duration = s.Get("duration", p.duration);
    ZQRandomDialogShown();
    p.Add();
  });
  ZQSetLinkedItemsAsk([](const std::vector<uint32_t>&) { return DialogStep().Get("linked", "y") == "y"; });
}

void CZQRandomUser::RemoveViewDialogs() {
  CZQVwDevLoop::SetAddDialog(nullptr);
  CZQVwCustomMessages::SetAddDialog(nullptr);
  CZQVwLEDAnnun::SetAddDialog(nullptr);
  CZQVwJobDetailsBase::SetHolidaysDialog(nullptr);
  ZQSetLinkedItemsAsk(nullptr);
}

// ---- the job tree ----

std::vector<CZQRandomUser::Item> CZQRandomUser::Items() const {
  std::vector<Item> items;
  CZQTreeModel* m = tree.GetModel();
  if (!m) return items;
  // Lists each item before its children, from the top level down. PickItem counts in this order,
  // so a change to it would make the same open index mean another item.
  std::function<void(Item)> walk = [&](Item parent) {
    for (Item item = m->GetFirstChild(parent); item; item = m->GetNextSibling(item)) {
      items.push_back(item);
      walk(item);
    }
  };
  walk(nullptr);
  return items;
}

std::string CZQRandomUser::PathOf(Item item) const {
  CZQTreeModel* m = tree.GetModel();
  if (!m || !item) return std::string();
  std::vector<std::string> parts;
  for (Item at = item; at; at = m->GetParent(at)) {
    const std::string text = m->GetText(at);
    // Counts the earlier siblings with the same text, so that equal names stay apart: the first
    // "Zone" is plain, the next one is "Zone [2]". The parts are gathered from the item upwards
    // and joined from the top, as in "Job > Zone [2]".
    int same = 0;
    for (Item sib = m->GetPrevSibling(at); sib; sib = m->GetPrevSibling(sib))
      if (m->GetText(sib) == text) ++same;
    parts.push_back(same ? text + " [" + std::to_string(same + 1) + "]" : text);
  }
  std::string path;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) path += (path.empty() ? "" : " > ") + *it;
  return path;
}

CZQRandomUser::Item CZQRandomUser::FindPath(const std::string& path) const {
  for (Item item : Items())
    if (PathOf(item) == path) return item;
  return nullptr;
}

CZQNodeBase* CZQRandomUser::NodeOf(Item item) const {
  CZQTreeModel* m = tree.GetModel();
  return m && item ? m->GetNode(item) : nullptr;
}

CZQRandomUser::Item CZQRandomUser::PickItem(SZQStep& step, const std::string& key,
                                            const std::function<bool(Item)>& accept) {
  // A fixed value is a path from an earlier run. It gives null when the tree has no such item now
  // or when the item fails the test, and nothing else is picked in its place.
  if (!step.IsOpen(key)) {
    Item item = FindPath(step.Get(key));
    return item && (!accept || accept(item)) ? item : nullptr;
  }
  std::vector<Item> candidates;
  for (Item item : Items())
    if (!accept || accept(item)) candidates.push_back(item);
  if (candidates.empty()) return nullptr;
  // The modulo makes any index fit: 17 among 5 candidates takes position 2, the third. The path is
  // then stored in the step, so that a replay finds the same item without counting.
  Item item = candidates[step.OpenIndex(key) % candidates.size()];
  step.Set(key, PathOf(item));
  return item;
}

CZQRandomUser::Item CZQRandomUser::PickItemPreferring(SZQStep& step, const std::string& key,
                                                      const std::function<bool(Item)>& accept,
                                                      const std::function<bool(Item)>& prefer) {
  // The preference matters for open values alone; a fixed path is taken even if it is not a
  // preferred item.
  if (!step.IsOpen(key)) return PickItem(step, key, accept);
  std::vector<Item> accepted, preferred;
  for (Item item : Items())
    if (!accept || accept(item)) {
      accepted.push_back(item);
      if (prefer(item)) preferred.push_back(item);
    }
  // Falls back to all accepted items when none is preferred, so a preference cannot empty the
  // choice.
  const std::vector<Item>& among = preferred.empty() ? accepted : preferred;
  if (among.empty()) return nullptr;
  Item item = among[step.OpenIndex(key) % among.size()];
  step.Set(key, PathOf(item));
  return item;
}

void CZQRandomUser::Select(Item item) {
  m_focus = EPane::Tree;
  tree.Select(item);
}

bool CZQRandomUser::WouldBeEnabled(Item item, const std::function<bool()>& enabled) {
  const Item before = tree.GetSelection();
  // Without the callback the trial selection does not build views. The member is set to null
  // explicitly because a moved-from std::function has an unspecified content.
  auto show = std::move(tree.m_showView);
  tree.m_showView = nullptr;
  bool on = false;
  ZQRunCommand([&] {
    tree.Select(item);
    on = enabled();
  });
  // The old selection returns before the callback does, so the panes remain those of the item
  // selected at the start.
  ZQRunCommand([&] { tree.Select(before); });
  tree.m_showView = std::move(show);
  return on;
}

CZQRandomUser::Item CZQRandomUser::PickItemFor(SZQStep& step, const std::string& key, int id) {
  if (step.Get("pick") != "enabled") return PickItem(step, key);
  // IsEnabled asks the focused pane, so the focus must be on the tree for the trial selections to
  // count. It stays there afterwards.
  m_focus = EPane::Tree;
  return PickItem(step, key, [&](Item i) { return WouldBeEnabled(i, [&] { return IsEnabled(id); }); });
}

bool CZQRandomUser::ClipboardCarriesNothing() const {
  // An empty clipboard, or one without display items, gives false: the question is whether there
  // are keys and every one of them is unassigned. The shift binds tighter than the comparison, so
  // the high byte of the assignment is what is compared.
  std::vector<uint32_t> keys;
  if (!clipboard.Offers(ZQ_CF_DISPLAY_ITEMS) || CZQOleDataSource::ReadData(clipboard, ZQ_CF_DISPLAY_ITEMS, keys) == 0)
    return false;
  return std::all_of(keys.begin(), keys.end(),
                     [](uint32_t k) { return CZQNodeDispAdder::KeyAssignment(k) >> 8 == ZQ_DK_UNASSIGNED; });
}

bool CZQRandomUser::ClipboardCorrsHeld() const {
  CZQVwCorrs* pane = Lower();
  std::vector<uint32_t> keys;
  // The pane's rows are what every selected item holds (those they share).
  if (!pane || pane->GetSelection().empty() || !clipboard.Offers(ZQ_CF_CORRELATIONS) ||
      CZQOleDataSource::ReadData(clipboard, ZQ_CF_CORRELATIONS, keys) == 0)
    return false;
  return ZQCorrsHeldBySelection(*pane, keys);
}

// ---- the right-hand panes ----

CZQVwBaseList* CZQRandomUser::UpperList() const { return dynamic_cast<CZQVwBaseList*>(m_pUpper.get()); }

CZQVwBaseForm* CZQRandomUser::UpperForm() const { return dynamic_cast<CZQVwBaseForm*>(m_pUpper.get()); }

void CZQRandomUser::ShowNode(CZQNodeBase& node) {
  tree.SetShownList(nullptr);
  const SZQNodeViewRow* row = ZQFindNodeView(node);
  // The views of the node before go, as the panes replace them (once the
  // step has ended: a command of theirs may be what shows the node).
  if (m_pUpper) m_replacedViews.push_back(std::move(m_pUpper));
  // The command target of the old node is kept along with its view, as the command now running may
  // have come through it.
  if (m_pNodeTarget) m_replacedTargets.push_back(std::move(m_pNodeTarget));
  // A node without a view leaves the upper pane and the node target empty, so the router falls
  // back to the document. The lower pane object stays but counts as hidden.
  if (!row) {
    m_bLowerShown = false;
    return;
  }
  std::unique_ptr<CZQVwBase> model = row->make(node);
  if (!model) {
    ZQVERIFY_FAILED();
    return;
  }
  m_pNodeTarget = std::make_unique<CZQNodeCmdTarget>(node);
  if (row->shape == EZQViewShape::Form && CZQVwBaseList::IsDiffMode()) {
    // Differences mode shows a form's lines side by side.
    std::unique_ptr<CZQVwBaseForm> form(dynamic_cast<CZQVwBaseForm*>(model.release()));
    // The form must exist on the node before the list is given it. SetForm then passes the form's
    // ownership to the list that shows its lines.
    if (!form || !form->CreateOffScreen(&node)) {
      ZQVERIFY_FAILED();
      return;
    }
    auto lines = std::make_unique<CZQVwFormAsList>();
    lines->CreateOffScreen(&node);
    lines->SetForm(std::move(form));
    m_pUpper = std::move(lines);
    m_bLowerShown = false;
    return;
  }
  m_pUpper = std::move(model);
  // The window that shows the output zone list runs its Add dialog.
  if (auto* zones = dynamic_cast<CZQVwOptZn*>(m_pUpper.get()))
    zones->SetAddDialog([](CZQVwOptZn& view) {
      SZQStep& s = DialogStep();
      CZQAddOptZnPresenter p(view.GetNode());
      std::vector<std::string> types;
      for (const auto& type : p.Types()) types.push_back(type.first);
      const int type = ZQPickEntry(s, "type", types);
      if (type >= 0) p.SelectType(type);
      // Adds no more than there is room for: a count of 5 with 3 remaining adds 3, and with none
      // remaining the dialog closes without an add.
      const int count = std::min(s.GetInt("count", 1), p.Remaining());
      ZQRandomDialogShown();
      if (count > 0) p.OnAdd(count);
    });
  if (CZQVwBaseForm* form = UpperForm()) {
    // A form is shown in its window, where the user types.
    m_formWindow.Show(*form);
    // The window is attached before the initial update, so the form already has it when it fills
    // its fields.
    form->AttachWindow(&m_formWindow, &node);
    form->OnInitialUpdate();
  } else {
    m_pUpper->CreateOffScreen(&node);
  }
  auto* list = UpperList();
  if (row->shape == EZQViewShape::List && list) {
    if (m_pLower) {
      m_pLower->CloseCorrDlg();
      m_replacedViews.push_back(std::move(m_pLower));
    }
    // The lower pane is built new for each list node and created before InitView, which receives
    // the pointer to it.
    m_pLower = std::make_unique<CZQVwCorrs>();
    m_pLower->CreateOffScreen(&node);
    m_bLowerShown = true;
    tree.SetShownList(list);
    list->InitView(m_pLower.get(), nullptr);
    return;
  }
  // Other shapes have no lower pane. The old object is left in m_pLower until the next list node
  // replaces it, so the flag and not the pointer tells whether it is shown.
  m_bLowerShown = false;
  if (list) {
    tree.SetShownList(list);
    list->InitView(nullptr, nullptr);
  }
}

void CZQRandomUser::ShowEmpty() {
  tree.SetShownList(nullptr);
  if (m_pUpper) m_replacedViews.push_back(std::move(m_pUpper));
  if (m_pNodeTarget) m_replacedTargets.push_back(std::move(m_pNodeTarget));
  m_bLowerShown = false;
}

void CZQRandomUser::SelectRows(const std::vector<int>& rows) {
  CZQVwBaseList* list = UpperList();
  if (!list) return;
  CZQListModel& m = list->List();
  // The old selection is cleared first, so an empty vector deselects everything. Rows the list
  // does not have are skipped, and the view is told once, after all marks are set.
  for (int r = 0; r < m.GetRowCount(); ++r) m.GetRow(r).selected = false;
  for (int r : rows)
    if (r >= 0 && r < m.GetRowCount()) m.GetRow(r).selected = true;
  list->SelectChanged();
}

std::vector<int> CZQRandomUser::PickRows(SZQStep& step, const std::string& key) {
  CZQVwBaseList* list = UpperList();
  const int count = list ? list->List().GetRowCount() : 0;
  std::vector<int> rows;
  const std::string value = step.Get(key, "none");
  if (value == "none" || value.empty()) return rows;
  bool open = false;
  size_t start = 0;
  // Reads a list of row numbers parted by commas, where '#' marks an open one. With 10 rows
  // "#17,3,#7" gives 7, 3 and 7, which become "3,7" after sorting and removing the double.
  while (start <= value.size()) {
    const size_t comma = value.find(',', start);
    const std::string part = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!part.empty() && part[0] == '#') {
      open = true;
      // The check for rows also prevents a modulo by zero. An open value on an empty list picks
      // nothing and is written back as "none".
      if (count > 0) rows.push_back(static_cast<int>(std::strtoul(part.c_str() + 1, nullptr, 10) % count));
    } else if (!part.empty()) {
      rows.push_back(std::atoi(part.c_str()));
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  // The lists of differences mode take one row at a time.
  if (rows.size() > 1 && CZQVwBaseList::IsDiffMode()) {
    // Keeps the lowest row, as the rows are sorted by now, and marks the value as open so that the
    // step records the row really used.
    rows.resize(1);
    open = true;
  }
  if (open) {
    std::string picked;
    for (int r : rows) picked += (picked.empty() ? "" : ",") + std::to_string(r);
    step.Set(key, picked.empty() ? std::string("none") : picked);
  }
  return rows;
}

std::string CZQRandomUser::RowNames(const std::vector<int>& rows) const {
  CZQVwBaseList* list = UpperList();
  std::string names;
  if (!list) return names;
  for (int r : rows) {
    if (r < 0 || r >= list->List().GetRowCount()) continue;
    std::string name;
    // The length is tested before a cell is added, so no cell is cut: three cells of 10 characters
    // give 10, 21 and then 32, and the fourth is left out.
    for (int c = 0; c < list->List().GetColumnCount() && name.size() < 24; ++c) {
      const std::string& t = list->List().GetText(r, c);
      if (!t.empty()) name += (name.empty() ? "" : " ") + t;
    }
    names += (names.empty() ? "" : "; ") + name;
  }
  return names;
}

// ---- commands ----

bool CZQRandomUser::IsEnabled(int id) {
  // The window asks its menus' states through the guard of every handler.
  bool enabled = false;
  // The result starts as false, so it stays disabled if the update ends before the assignment. A
  // target must answer for the id and also leave it enabled.
  ZQRunCommand([&] {
    CZQCmdUI ui;
    ui.id = id;
    enabled = m_router.UpdateUI(ui) && ui.enabled;
  });
  return enabled;
}

bool CZQRandomUser::Route(int id) {
  // True means the command was routed, not that it achieved something. A disabled command returns
  // before CommandStarts and so does not count as started.
  if (!IsEnabled(id)) return false;
  CommandStarts();
  ZQRunCommand([this, id] { m_router.Route(id); });
  return true;
}

void CZQRandomUser::RouteAsShown(int id) {
  // Does not ask for the state, so the command is routed even if it is disabled by now.
  CommandStarts();
  ZQRunCommand([this, id] { m_router.Route(id); });
}

// ---- the panel ----

bool CZQRandomUser::ConnectPanel(int16_t job, int16_t version) { return ConnectPanelFor(copy.JobDbPath(), job, version); }

bool CZQRandomUser::ConnectPanelFor(const std::string& dbPath, int16_t job, int16_t version) {
  // The old panel goes first and the new one is stored at the very end, so every failure below
  // leaves the session without a panel.
  DisconnectPanel();
  auto panel = std::make_unique<SZQRandomPanel>();
  try {
    // A panel that holds the version, as Send Job left it: Get Job and
    // Modify Mode read its configuration.
    ZQLoadPanelForJob(panel->sim, dbPath, job, version, 0x0201000C, true);
  } catch (const std::exception&) {
    // The loader may have switched the program's database before it failed, so the session's own
    // is put back on this path as well.
    theApp.SetDatabase(&copy.Db());
    return false;
  }
  // The loader had a database of its own.
  theApp.SetDatabase(&copy.Db());
  // Without a configuration password and a valid mode: Send Job sends.
  if (auto pw = panel->sim.GetTable(0, 170)) {
    pw->bytes[5] = 0xFF;
    panel->sim.SetTable(0, 170, *pw);
  }
  // The hook sees the finished tables and runs before the simulator starts, so its changes are in
  // place before the link reads anything.
  if (panelImage) panelImage(panel->sim);
  panel->sim.Start();
  ZQRunCommand([&] { panel->link.SetLinkActive(true); });
  // With the link still down the local panel is destroyed on return, which deactivates the link
  // and stops the simulator.
  if (panel->link.GetLinkStatus() == 0) return false;
  m_pPanel = std::move(panel);
  // The pointer leads into m_pPanel, so DisconnectPanel clears it before the panel is destroyed.
  shell.link = &m_pPanel->link;
  shell.linkUp = true;
  return true;
}

void CZQRandomUser::DisconnectPanel() {
  shell.link = nullptr;
  shell.linkUp = false;
  m_pPanel.reset();
}

// Null without a panel. The pointer is good until the next connect or disconnect, so callers
// should not keep it across steps.
CZQPanelSim* CZQRandomUser::Panel() const { return m_pPanel ? &m_pPanel->sim : nullptr; }
