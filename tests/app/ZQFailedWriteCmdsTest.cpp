// A write that fails never ends the program: the writing commands of the
// correlation pages (through the pane and the Add Correlations dialog), of
// the job tree's nodes (delete, paste, paste special, drag and drop, the
// adds of a node's children) and of the job document and its dialogs, each
// on a database that cannot be written.
#include "tests/app/ZQFailedWriteFixture.h"

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/addcorrs/ZQAddCorrsPresenter.h"
#include "app/jobdoc/ZQAddConvCkt.h"
#include "app/jobdoc/ZQAddDev.h"
#include "app/jobdoc/ZQAddPartsPresenters.h"
#include "app/jobdoc/ZQHolidaysPresenter.h"
#include "app/jobdoc/ZQJobTreeCmds.h"
#include "app/model/ZQCompactCommand.h"
#include "app/model/ZQDbCommands.h"
#include "core/ZQConfigApp.h"
#include "corrpages/ZQPgBase.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeLoop.h"
#include "jobmodel/ZQTreeModel.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/app/ZQAddCorrsSheetDlg.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwDevLoop.h"

namespace {

using Item = IZQTreeSink::Item;

// The tree's dialogs: each add dialog adds one part of the job as its OK
// does; the paste-special dialogs answer with the options set.
class CTreeDialogs : public IZQJobTreeDialogs {
public:
  void RunAddLoopCtrl(CZQNodeBase* root) override {
    CZQAddLoopCtrlPresenter p(root);
    p.number = "1";
    p.tag = "Added";
    p.OnAdd();
  }
  void RunAddAnnunciator(CZQNodeBase* root, uint8_t cpuType) override {
    CZQAddAnnunciatorPresenter p(root, cpuType);
    p.number = "1";
    p.tag = "Added";
    p.OnAdd();
  }
  void RunAddDispFrame(CZQNodeBase* display, uint8_t cpuType) override {
    CZQAddDispFramePresenter p(display, cpuType);
    p.OnAdd();
  }
  std::optional<LoopPasteOptions> RunPasteSpecial(uint8_t, uint8_t) override { return loop; }
  std::optional<DisplayPasteOptions> RunPasteSpecialDisp(uint8_t) override { return display; }
  std::optional<LoopPasteOptions> RunPasteSpecialItems(uint32_t, const std::vector<uint32_t>&, int, bool) override {
    return loop;
  }
  std::optional<DisplayPasteOptions> RunPasteSpecialDispItems(uint32_t, const std::vector<uint32_t>&,
                                                              int) override {
    return display;
  }
  LoopPasteOptions loop{2, 1, 1, 0};
  DisplayPasteOptions display{2, 1, 0};
};

class FailedWriteCmdsTest : public FailedWriteTest {
public:
  FailedWriteCmdsTest() {
    // The sample versions on a panel may be changed here.
    Exec("UPDATE JobVersions SET Status = 0 WHERE JobID BETWEEN 1 AND 4");
  }
  ~FailedWriteCmdsTest() override {
    theApp.GetProfile().Remove("Folders", "BuildFilePath");
    theApp.GetProfile().Remove("Misc", "KeepLatestVer");
    pane.CloseCorrDlg();
    tree.SetShownList(nullptr);
  }

  // Opens the version, selects the tree item with the text and shows its
  // list with the row that holds `row` in one of its cells selected (none:
  // no row), and the pane with that row's correlations.
  CZQVwBaseList& ShowItem(int16_t job, const std::string& item, const std::string& row, const char* setup = nullptr) {
    if (setup) Exec(setup);
    Open(job, 1);
    const Item found = Find(item);
    EXPECT_NE(found, nullptr) << item;
    tree.Select(found);
    CZQNodeBase* node = tree.GetModel()->GetNode(found);
    const SZQNodeViewRow* shape = ZQFindNodeView(*node);
    views.push_back(shape->make(*node));
    auto* list = dynamic_cast<CZQVwBaseList*>(views.back().get());
    EXPECT_NE(list, nullptr) << item;
    list->SetNode(node);
    list->InitView(shape->shape == EZQViewShape::List ? &pane : nullptr, nullptr);
    tree.SetShownList(list);
    int selected = 0;
    for (int r = 0; r < list->List().GetRowCount(); ++r) {
      bool holds = false;
      for (int c = 0; c < list->List().GetColumnCount(); ++c) holds = holds || list->List().GetText(r, c) == row;
      list->List().GetRow(r).selected = holds && selected++ == 0;
    }
    EXPECT_TRUE(row.empty() || selected > 0) << "no row " << row << " in " << item;
    list->SelectChanged();
    shownLists.push_back(list);
    return *list;
  }

  // The pane's page with the caption, active, with its first row selected.
  CZQPgBase* ActivatePage(unsigned caption) {
    for (int i = 0; i < pane.GetPageCount(); ++i)
      if (pane.GetPage(i)->GetCaptionId() == caption) {
        pane.ActivatePageAt(i);
        CZQPgBase* page = pane.GetPage(i);
        EXPECT_GT(page->List().Model().GetRowCount(), 0) << "no correlation on page " << caption;
        page->List().Model().SelectItem(0, true);
        return page;
      }
    ADD_FAILURE() << "no page " << caption;
    return nullptr;
  }

  // The Add Correlations dialog of the shown list on the page with the
  // caption, with its first candidate selected.
  CZQAddCorrsPresenter* OpenAddDialog(CZQVwBaseList& list, unsigned caption) {
    list.OnCommand(ZQCmd::AddCorrelations);
    CZQAddCorrsPresenter* dialog = CZQAddCorrsSheetDlg::SheetOf(pane);
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return nullptr;
    CZQAddCorrsPresenter& sheet = *dialog;
    for (int i = 0; i < sheet.GetPageCount(); ++i)
      if (sheet.GetPage(i)->GetCaptionId() == caption) {
        sheet.ActivatePageAt(i);
        CZQListModel& rows = sheet.GetActivePage()->List().Model();
        EXPECT_GT(rows.GetRowCount(), 0) << "no candidate on page " << caption;
        if (rows.GetRowCount() > 0) rows.GetRow(0).selected = true;
        return &sheet;
      }
    ADD_FAILURE() << "no page to add on " << caption;
    return nullptr;
  }

  // The first candidate's key on the add page with the caption (the row a
  // copy on that page of another item would give); the dialog is closed.
  uint32_t CandidateKey(CZQVwBaseList& list, unsigned caption) {
    uint32_t key = 0;
    if (CZQAddCorrsPresenter* sheet = OpenAddDialog(list, caption)) {
      const std::vector<uint32_t> keys = sheet->GetActivePage()->List().Model().GetSelectedItemData();
      if (!keys.empty()) key = sheet->GetActivePage()->CopyKeyOf(keys.front()).value_or(0);
    }
    pane.CloseCorrDlg();
    return key;
  }

  // The tree node of the item with the text in the open version.
  CZQNodeBase* NodeOf(const std::string& item) {
    const Item found = Find(item);
    EXPECT_NE(found, nullptr) << item;
    return found ? tree.GetModel()->GetNode(found) : nullptr;
  }
  // Copies the tree node of the item to the clipboard, as Copy in the tree.
  void CopyNode(const std::string& item) {
    tree.Select(Find(item));
    ASSERT_TRUE(tree.CanCopySelection()) << item;
    tree.OnCopy();
  }
  // Data of a drag of the item's node or of list rows.
  CZQMemDataObject& Dragged(uint32_t format, const std::vector<uint32_t>& keys, CZQNodeBase* source) {
    EXPECT_TRUE(CZQOleDataSource::CopyToClipboard(dragged, format, keys, source));
    return dragged;
  }

  CZQAddCorrsSheetMaker sheetMaker;
  CTreeDialogs dialogs;
  CZQJobTreeCmds cmds{tree, dialogs};
  CZQMemDataObject dragged;
  std::vector<std::unique_ptr<CZQVwBase>> views;
};

FailedWriteCmdsTest& Cmds(FailedWriteTest& t) { return static_cast<FailedWriteCmdsTest&>(t); }

// ---- the correlation pages ----

// A list row of a sample version and the pages of its correlations: those
// it holds (deleted through the pane) and those the Add Correlations dialog
// offers (added with its OK, pasted into the pane).
struct SPageRow {
  const char* name;
  int16_t job;
  const char* item;
  const char* row;
  std::vector<unsigned> deletes, adds;
  const char* setup = nullptr;  // makes the version fit the row first
};

const SPageRow kPageRows[] = {
    {"a loop input", 2, "Loop 1", "Reception Smoke", {645, 650, 664}, {645, 650}},
    {"a loop input without output zone", 2, "Loop 1", "Valve Supervisory", {}, {664}},
    {"a loop input of a job without output zones", 4, "Loop 1", "Gym Smoke", {644}, {644}},
    {"a loop output", 2, "Loop 1", "Door Release", {640, 648, 650}, {640, 641, 648}},
    {"a loop output without display", 2, "Loop 1", "Air Handler B", {}, {650}},
    {"a loop output without inputs", 2, "Loop 1", "Air Handler A", {}, {664},
     "DELETE FROM IOCorrs WHERE JobID = 2 AND VersionNo = 1 AND OptCkt = 5"},
    {"a hardwired signal circuit", 2, "Loop 0  (Hardwired)", "Signals Ground Floor", {650}, {}},
    {"a hardwired signal circuit of a job without output zones", 4, "Loop 0  (Hardwired)", "Signals Gym", {640},
     {640, 648}},
    {"a bypass group", 2, "Bypass Groups", "Lab Bypass", {640, 645, 650}, {640, 641, 644, 645}},
    {"an output zone", 2, "Output Zone", "All Signals", {640, 648}, {640, 641, 648}},
    {"an output zone of relays", 1, "Output Zone", "Smoke Control", {806}, {}},
    {"a display item", 2, "96 LED Frame", "Waiting Room Smoke", {640}, {640}},
    {"a display item of supervisory inputs", 1, "96 LED Frame", "Valve Tamper", {641}, {}},
    {"a system status", 2, "Common System Status", "General Alarm", {645}, {645}},
    {"a system status of a job without output zones", 4, "Common System Status", "AC Power", {}, {644}},
};

std::vector<SWriteCommand> PageCommands() {
  static std::deque<std::string> names;
  std::vector<SWriteCommand> commands;
  const auto name = [](const std::string& text) { return names.emplace_back(text).c_str(); };
  for (const SPageRow& r : kPageRows) {
    for (unsigned caption : r.deletes)
      commands.push_back({name("delete on page " + std::to_string(caption) + " of " + r.name), [r, caption](auto& t) {
                            Cmds(t).ShowItem(r.job, r.item, r.row, r.setup);
                            Cmds(t).ActivatePage(caption);
                            return std::function<void()>([&t] { t.pane.OnCommand(ZQCmd::DeleteItem); });
                          }});
    for (unsigned caption : r.adds) {
      commands.push_back({name("add on page " + std::to_string(caption) + " of " + r.name), [r, caption](auto& t) {
                            CZQVwBaseList& list = Cmds(t).ShowItem(r.job, r.item, r.row, r.setup);
                            CZQAddCorrsPresenter* sheet = Cmds(t).OpenAddDialog(list, caption);
                            return std::function<void()>([sheet] {
                              if (sheet) sheet->OnAdd();
                            });
                          }});
      commands.push_back({name("paste on page " + std::to_string(caption) + " of " + r.name), [r, caption](auto& t) {
                            CZQVwBaseList& list = Cmds(t).ShowItem(r.job, r.item, r.row, r.setup);
                            const uint32_t key = Cmds(t).CandidateKey(list, caption);
                            return std::function<void()>([&t, key] { t.pane.PasteCorrs({key}); });
                          }});
    }
  }
  // Rows copied from two pages go to both: a relay and an LED of a loop input.
  commands.push_back({"paste on two pages of a loop input",
                      [](auto& t) {
                        CZQVwBaseList& list = Cmds(t).ShowItem(2, "Loop 1", "Reception Smoke");
                        const uint32_t relay = Cmds(t).CandidateKey(list, 645);
                        const uint32_t led = Cmds(t).CandidateKey(list, 650);
                        return std::function<void()>([&t, relay, led] { t.pane.PasteCorrs({relay, led}); });
                      },
                      true});
  return commands;
}

class FailedPageWriteTest : public FailedWriteCmdsTest {};
TEST_P(FailedPageWriteTest, IsRolledBackAndShownAndTheProgramGoesOn) { CheckFailedWrite(); }
INSTANTIATE_TEST_SUITE_P(EveryPageCommand, FailedPageWriteTest, ::testing::ValuesIn(FailedWriteCases(PageCommands())),
                         FailedWriteCaseName);

// ---- the job tree's nodes ----

using Prepare = std::function<std::function<void()>(FailedWriteTest&)>;

std::function<void()> TreeCommand(FailedWriteTest& t, int id) {
  return [&t, id] { Cmds(t).cmds.Run(id); };
}

// The tree's command `id` on the item with the text in version 1 of the job
// (none: the job's first item).
Prepare TreeCommandOn(int16_t job, const char* item, int id) {
  return [job, item, id](FailedWriteTest& t) {
    t.Open(job, 1);
    t.tree.Select(item ? t.Find(item) : t.tree.GetModel()->GetFirstChild(nullptr));
    return TreeCommand(t, id);
  };
}

// Delete in the tree on the item with the text in version 1 of the job.
Prepare DeleteNode(int16_t job, const char* item) {
  return [job, item](FailedWriteTest& t) {
    t.Open(job, 1);
    t.tree.Select(t.Find(item));
    return std::function<void()>([&t] { t.tree.OnDelete(); });
  };
}

// Job 3 version 2 with its KR loop on a loop controller, CPU 1, open.
void OpenLoopController(FailedWriteTest& t) {
  t.Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (3, 2, 1, 4, 'LC')");
  t.Exec("UPDATE LoopConfig SET CPUNo = 1 WHERE JobID = 3 AND VersionNo = 2 AND LoopNo = 1");
  t.Open(3, 2);
}

// The loop controller copied in the tree, and the tree's command `id` on
// the job's first item.
Prepare PasteLoopController(int id) {
  return [id](FailedWriteTest& t) {
    OpenLoopController(t);
    t.tree.Select(Cmds(t).FindKind<CZQNodeLoopCont>());
    t.tree.OnCopy();
    t.tree.Select(t.tree.GetModel()->GetFirstChild(nullptr));
    return TreeCommand(t, id);
  };
}

// Job 1's "24 Switch Frame" copied in the tree, and the tree's command `id`
// on the item `target`.
Prepare PasteSwitchFrame(const char* target, int id) {
  return [target, id](FailedWriteTest& t) {
    t.Open(1, 1);
    Cmds(t).CopyNode("24 Switch Frame");
    t.tree.Select(t.Find(target));
    return TreeCommand(t, id);
  };
}

// Job 1's "24 Switch Frame" dragged onto the item `target` and dropped with
// `mode`.
Prepare DropSwitchFrame(const char* target, int mode) {
  return [target, mode](FailedWriteTest& t) {
    t.Open(1, 1);
    CZQNodeBase* node = Cmds(t).NodeOf("24 Switch Frame");
    IZQDataObject& data = Cmds(t).Dragged(ZQ_CF_TREE_NODE, {node->GetId()}, node);
    const Item at = t.Find(target);
    return std::function<void()>([&t, &data, at, mode] { Cmds(t).cmds.Drop(at, data, mode); });
  };
}

// "Lobby Smoke" of job 1's loop 1 dragged from its list onto loop 2 and
// dropped with `mode`.
Prepare DropLobbySmoke(int mode) {
  return [mode](FailedWriteTest& t) {
    CZQVwBaseList& list = Cmds(t).ShowItem(1, "Loop 1", "Lobby Smoke");
    IZQDataObject& data = Cmds(t).Dragged(ZQ_CF_LOOP_CIRCUITS, list.List().GetSelectedItemData(), list.GetNode());
    const Item target = t.Find("Loop 2");
    return std::function<void()>([&t, &data, target, mode] { Cmds(t).cmds.Drop(target, data, mode); });
  };
}

// The display item "Lobby Smoke" of job 1's 96-LED frame pasted (copy,
// paste special or move) onto the last free items of its frame.
Prepare PasteLobbyLed(int mode) {
  return [mode](FailedWriteTest& t) {
    CZQVwBaseList& list = Cmds(t).ShowItem(1, "96 LED Frame", "Lobby Smoke");
    const std::vector<uint32_t> keys = list.List().GetSelectedItemData();
    int32_t target = -1;
    for (int r = list.List().GetRowCount() - 1; r >= 0; --r)
      if (list.List().GetText(r, 7) == "<unassigned>") target = static_cast<int32_t>(list.List().GetRow(r).data);
    CZQNodeBase* node = list.GetNode();
    return std::function<void()>([node, keys, mode, target] {
      node->PasteData(ZQ_CF_DISPLAY_ITEMS, keys, mode, target);
    });
  };
}

const SWriteCommand kNodeCommands[] = {
    {"delete a loop", DeleteNode(1, "Loop 2"), true},
    {"delete a display adder", DeleteNode(2, "96 LED Frame"), true},
    {"delete a loop controller",
     [](FailedWriteTest& t) {
       OpenLoopController(t);
       t.tree.Select(Cmds(t).FindKind<CZQNodeLoopCont>());
       return std::function<void()>([&t] { t.tree.OnDelete(); });
     },
     true},
    {"paste a display adder on another annunciator", PasteSwitchFrame("DLM-6400", ZQ_ID_TREE_PASTE), true},
    {"paste a display adder", PasteSwitchFrame("DL-5000", ZQ_ID_TREE_PASTE), true},
    {"paste special a display adder", PasteSwitchFrame("DL-5000", ZQ_ID_TREE_PASTE_SPECIAL), true},
    {"paste a loop controller", PasteLoopController(ZQ_ID_TREE_PASTE), true},
    {"paste special a loop controller", PasteLoopController(ZQ_ID_TREE_PASTE_SPECIAL), true},
    {"drop a copy of a display adder", DropSwitchFrame("DL-5000", ZQ_PASTE_COPY), true},
    {"drop a display adder moved to another annunciator", DropSwitchFrame("DLM-6400", ZQ_PASTE_MOVE), true},
    {"drop a copy of loop devices on another loop", DropLobbySmoke(ZQ_PASTE_COPY), true},
    {"drop loop devices moved to another loop", DropLobbySmoke(ZQ_PASTE_MOVE)},
    {"paste display items on free items of their frame", PasteLobbyLed(ZQ_PASTE_COPY), true},
    {"paste special loop devices on another loop",
     [](FailedWriteTest& t) {
       CZQVwBaseList& list = Cmds(t).ShowItem(1, "Loop 1", "Lobby Smoke");
       const std::vector<uint32_t> keys = list.List().GetSelectedItemData();
       CZQNodeBase* target = Cmds(t).NodeOf("Loop 2");
       return std::function<void()>(
           [target, keys] { target->PasteData(ZQ_CF_LOOP_CIRCUITS, keys, ZQ_PASTE_SPECIAL, -1); });
     },
     true},
    {"paste special display items on free items of their frame", PasteLobbyLed(ZQ_PASTE_SPECIAL), true},
    {"move display items to free items of their frame", PasteLobbyLed(ZQ_PASTE_MOVE), true},
    {"add a dialer", TreeCommandOn(3, nullptr, ZQ_ID_ADD_DIALER)},
    {"add a loop controller", TreeCommandOn(3, nullptr, ZQ_ID_ADD_LOOP_CONTROLLERS)},
    {"add an annunciator", TreeCommandOn(3, nullptr, ZQ_ID_ADD_ANNUNCIATORS), true},
    {"add a display adder", TreeCommandOn(2, "DLM-6400", ZQ_ID_ADD_DISPLAY_ADDER)},
    {"delete on the list of an annunciator",
     [](FailedWriteTest& t) {
       CZQVwBaseList& list = Cmds(t).ShowItem(1, "DLM-6400", "");
       if (list.List().GetRowCount() > 0) list.List().GetRow(list.List().GetRowCount() - 1).selected = true;
       list.SelectChanged();
       return std::function<void()>([&list] { list.OnCommand(ZQCmd::DeleteItem); });
     },
     true},
};

class FailedNodeWriteTest : public FailedWriteCmdsTest {};
TEST_P(FailedNodeWriteTest, IsRolledBackAndShownAndTheProgramGoesOn) { CheckFailedWrite(); }
INSTANTIATE_TEST_SUITE_P(EveryNodeCommand, FailedNodeWriteTest, ::testing::ValuesIn(FailedWriteCases(kNodeCommands)),
                         FailedWriteCaseName);

// ---- the job document and its dialogs ----

// Job 20 of product type 0 (the one Convert Job takes), version 1 with the
// CPUs (number, type) and loops (number, type, CPU), open.
void OpenProduct0Job(FailedWriteTest& t, int systemType, const std::vector<std::pair<int, int>>& cpus,
                     const std::vector<std::vector<int>>& loops) {
  t.Exec("INSERT INTO Jobs (JobID, Description, Brand, ProductType) VALUES (20, 'P0', 1, 0)");
  t.Exec("INSERT INTO JobVersions (JobID, VersionNo, Description) VALUES (20, 1, 'v')");
  t.Exec("INSERT INTO Options (JobID, VersionNo, SystemType, Model) VALUES (20, 1, " + std::to_string(systemType) +
         ", " + std::to_string(systemType == 0 ? 3 : 4) + ")");
  for (auto [no, type] : cpus)
    t.Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType) VALUES (20, 1, " + std::to_string(no) + ", " +
           std::to_string(type) + ")");
  for (const auto& l : loops)
    t.Exec("INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo) VALUES (20, 1, " +
           std::to_string(l[0]) + ", " + std::to_string(l[1]) + ", " + std::to_string(l[2]) + ")");
  t.Open(20, 1);
}

// New Job with a copy of the open job for the smaller model, as its dialog
// answers.
ZQNewJobResult CopyForTheSmallerModel() {
  ZQNewJobResult r;
  r.description = "Depot";
  r.author = "Ann";
  r.copyCurrent = true;
  r.sourceModel = 21;
  r.targetModel = 22;
  return r;
}

// The holidays dialog of job 2 version 1 with a two-day holiday from
// 25 December 9999 typed in.
std::shared_ptr<CZQHolidaysPresenter> HolidaysWithChristmas() {
  auto p = std::make_shared<CZQHolidaysPresenter>(2, 1, [] { return true; });
  p->day = "25";
  p->month = "12";
  p->year = "9999";
  p->duration = "2";
  return p;
}

const SWriteCommand kDocCommands[] = {
    {"edit a version on a panel",
     [](FailedWriteTest& t) {
       t.Exec("UPDATE JobVersions SET Status = 1 WHERE JobID = 2");
       t.doc.SetActiveJob(2, 1);
       return std::function<void()>([&t] { t.doc.OnCommand(ZQCmd::EditJob); });
     }},
    {"convert a job to the compact build",
     [](FailedWriteTest& t) {
       OpenProduct0Job(t, 1, {{0, 6}, {1, 2}}, {{0, 5, 0}, {1, 1, 0}, {2, 5, 1}});
       t.shell.convert = ZQConvertResult{0, "to compact", "Ann"};
       return std::function<void()>([&t] { t.doc.OnCommand(ZQCmd::ConvertJob); });
     },
     true},
    {"convert a job to the large build",
     [](FailedWriteTest& t) {
       OpenProduct0Job(t, 0, {{0, 0}}, {{0, 5, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}});
       t.shell.convert = ZQConvertResult{1, "to large", "Ann"};
       return std::function<void()>([&t] { t.doc.OnCommand(ZQCmd::ConvertJob); });
     },
     true},
    {"import a job archive",
     [](FailedWriteTest& t) {
       const std::string path = t.copy.Dir().File("job2.zq7job");
       std::filesystem::remove(path);
       EXPECT_TRUE(t.doc.ExportOpenVersion(path, 1));
       t.shell.file = ZQFileChoice{path, 1};
       t.shell.newVersion = ZQNewVersionResult{"Ann", "Imported"};
       return std::function<void()>([&t] { t.doc.OnCommand(ZQCmd::ImportJob); });
     },
     true},
    {"import a job database",
     [](FailedWriteTest& t) {
       const std::string path = t.copy.Dir().File("job2.mdb");
       std::filesystem::remove(path);
       EXPECT_TRUE(t.doc.ExportOpenVersion(path, 2));
       t.shell.file = ZQFileChoice{path, 2};
       t.shell.chooser = ZQJobChoice{2, 1};
       t.shell.newVersion = ZQNewVersionResult{"Ann", "Imported"};
       return std::function<void()>([&t] { t.doc.OnCommand(ZQCmd::ImportJob); });
     },
     true},
    {"new job copying the open job to a smaller model",
     [](FailedWriteTest& t) {
       t.Open(1, 1);
       ZQNewJobResult r = CopyForTheSmallerModel();
       r.comments = "Copy";
       t.shell.newJob = r;
       return std::function<void()>([&t] { t.doc.OnCommand(ZQCmd::NewJob); });
     },
     true},
    {"add devices to a loop",
     [](FailedWriteTest& t) {
       auto& view = dynamic_cast<CZQVwDevLoop&>(Cmds(t).ShowItem(2, "Loop 1", ""));
       auto p = std::make_shared<CZQAddDev>(view);
       for (size_t i = 0; i < p->DevTypes().entries.size(); ++i)
         if (p->DevTypes().entries[i].data == 2305) p->SelectDevType(static_cast<int>(i));
       for (size_t i = 0; i < p->Addresses().size(); ++i)
         if (p->Addresses()[i] == 17) p->SelectAddress(static_cast<int>(i));
       return std::function<void()>([p] { p->Add(2); });
     }},
    {"add conventional circuits",
     [](FailedWriteTest& t) {
       t.Exec("UPDATE Jobs SET ProductType = 1 WHERE JobID = 2");
       t.Exec("UPDATE Options SET SystemType = 0, Model = 0 WHERE JobID = 2");
       t.Exec("UPDATE LoopConfig SET LoopType = 0 WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0");
       // Without the annunciator of the other product (its frames have no place in this one).
       t.Exec("DELETE FROM LedLookup WHERE JobID = 2 AND CPUNo = 1");
       t.Exec("DELETE FROM DisplayFrames WHERE JobID = 2 AND CPUNo = 1");
       t.Exec("DELETE FROM CPUConfig WHERE JobID = 2 AND CPUNo = 1");
       auto& view =
           dynamic_cast<CZQVwDevLoop&>(t.ShowList(MakeNode<CZQNodeLoop>(0, 0, 0, false), &ZQMakeVwDevLoop, -1, ""));
       auto p = std::make_shared<CZQAddConvCkt>(view);
       for (size_t i = 0; i < p->Types().size(); ++i)
         if (p->Types()[i].data == 1) p->SetSelection(static_cast<int>(i));
       return std::function<void()>([p] { p->Add(); });
     },
     true},
    {"build a job",
     [](FailedWriteTest& t) {
       theApp.GetProfile().WriteString("Folders", "BuildFilePath", t.copy.Dir().Path());
       t.Open(2, 1);
       return std::function<void()>([&t] { t.doc.OnCommand(ZQCmd::BuildJob); });
     }},
    {"add a custom message through the Add Messages dialog",
     [](FailedWriteTest& t) {
       t.Open(3, 1);
       auto p = std::make_shared<CZQAddMessagePresenter>(0, 1);
       p->line1 = "Hall";
       p->line2 = "East";
       return std::function<void()>([p] { p->OnAdd(); });
     }},
    {"add a holiday",
     [](FailedWriteTest&) {
       auto p = HolidaysWithChristmas();
       return std::function<void()>([p] { p->Add(); });
     }},
    {"delete a holiday",
     [](FailedWriteTest& t) {
       auto p = HolidaysWithChristmas();
       EXPECT_TRUE(p->Add());
       p->Rows();  // the dialog's list shows the holiday the user deletes
       const int16_t interval = static_cast<int16_t>(
           t.Count("SELECT MAX(IntervalNo) FROM Intervals WHERE JobID = 2 AND VersionNo = 1 AND Type = 3"));
       return std::function<void()>([p, interval] { p->Delete(interval); });
     }},
    {"back up the database and purge the older versions",
     [](FailedWriteTest& t) {
       theApp.GetProfile().WriteInt("Misc", "KeepLatestVer", 1);
       const std::string path = t.copy.Dir().File("backup.mdb");
       return std::function<void()>([&t, path] { ZQBackupDatabase(t.copy.Db(), path); });
     }},
    {"restore the database from a backup",
     [](FailedWriteTest& t) {
       const std::string path = t.copy.Dir().File("backup.mdb");
       t.copy.Db().Backup(path);
       return std::function<void()>([&t, path] { t.copy.Db().Restore(path); });
     },
     true},
    {"compact the database",
     [](FailedWriteTest& t) {
       return std::function<void()>([&t] { ZQCompactDatabase(t.copy.Db(), [] {}, [] {}); });
     },
     false, true},
};

class FailedDocWriteTest : public FailedWriteCmdsTest {};
TEST_P(FailedDocWriteTest, IsRolledBackAndShownAndTheProgramGoesOn) { CheckFailedWrite(); }
INSTANTIATE_TEST_SUITE_P(EveryDocumentCommand, FailedDocWriteTest, ::testing::ValuesIn(FailedWriteCases(kDocCommands)),
                         FailedWriteCaseName);

// A copy of the open job for the smaller model is one write: when its model
// change fails, the new job is not kept with the model of the old one.
TEST(FailedNewJobTest, ACopyForAnotherModelWhoseModelChangeFailsIsNotKept) {
  struct Fixture : FailedWriteCmdsTest {
    void TestBody() override {}
  } t;
  t.Open(1, 1);
  t.shell.newJob = CopyForTheSmallerModel();
  const std::string before = t.AllRows();
  t.Exec("CREATE TEMP TRIGGER zq_fail_options BEFORE UPDATE ON main.Options BEGIN SELECT RAISE(ABORT, 'disk I/O "
         "error'); END");
  t.prompt.Clear();
  EXPECT_FALSE(ZQRunCommand([&t] { t.doc.OnCommand(ZQCmd::NewJob); }) && t.prompt.GetShown().empty());
  t.Exec("DROP TRIGGER temp.zq_fail_options");
  ASSERT_FALSE(t.prompt.GetShown().empty());
  EXPECT_NE(t.prompt.GetShown().back().text.find("disk I/O error"), std::string::npos);
  EXPECT_EQ(t.AllRows(), before);
  EXPECT_EQ(t.doc.GetOpenJobID(), 1);
}

// Build Job marks the version and writes its C file: both or neither. On a
// database that another program locks (for writing, or for reading too) the
// mark cannot be written, so no file is written either, and the document
// shows the version as it did: not marked, not write-protected, under its
// own keys, which Export Job then proposes. Without the lock both are made.
TEST(FailedBuildTest, TheMarkAndTheCFileGoTogether) {
  for (EDbFault fault : {EDbFault::Locked, EDbFault::LockedExclusive}) {
    for (int command : {ZQCmd::BuildJob, ZQCmd::BuildOldVersions}) {
      struct Fixture : FailedWriteCmdsTest {
        void TestBody() override {}
      } t;
      const std::string where = (fault == EDbFault::Locked ? "write lock, " : "exclusive lock, ") +
                                std::to_string(command);
      const std::string folder = t.copy.Dir().File("cfiles");
      std::filesystem::create_directories(folder);
      theApp.GetProfile().WriteString("Folders", "BuildFilePath", folder);
      ZQBuildChoice build;
      build.firmwareVersion = 0x0201000C;
      t.shell.buildType = build;
      t.Open(2, 1);
      const std::string row = "SELECT Status || '|' || IFNULL(VersionGUID, '') FROM JobVersions WHERE JobID = 2 AND "
                              "VersionNo = 1";
      const auto status = [&] { return t.copy.Rows(row).at(0).at(0); };
      const std::string before = status();
      ASSERT_EQ(before.substr(0, 2), "0|") << where;

      t.Fail(fault);
      t.prompt.Clear();
      EXPECT_NO_THROW(ZQRunCommand([&t, command] { t.doc.OnCommand(command); })) << where;
      EXPECT_EQ(t.doc.GetOpenJobID(), 2) << where;
      EXPECT_EQ(t.doc.GetOpenVersionNo(), 1) << where;
      EXPECT_FALSE(t.doc.IsWriteProtected()) << where;
      EXPECT_FALSE(t.doc.IsLocked()) << where;
      EXPECT_EQ(t.ProposedExportName(), "Job2-01") << where;
      t.Mend();
      bool named = false;
      for (const auto& shown : t.prompt.GetShown())
        named = named || shown.text.find("database is locked") != std::string::npos;
      EXPECT_TRUE(named) << where;
      EXPECT_TRUE(std::filesystem::is_empty(folder)) << where;
      EXPECT_EQ(status(), before) << where;
      t.doc.RefreshAll();
      EXPECT_FALSE(t.doc.IsLocked()) << where;
      EXPECT_EQ(t.ProposedExportName(), "Job2-01") << where;

      // The same command with the database free: the mark and the file.
      t.prompt.Clear();
      for (int i = 0; i < 4; ++i) t.prompt.Answer(ZQ_IDYES);
      EXPECT_TRUE(ZQRunCommand([&t, command] { t.doc.OnCommand(command); })) << where;
      EXPECT_EQ(status().substr(0, 2), "1|") << where;
      EXPECT_TRUE(t.doc.IsWriteProtected()) << where;
      EXPECT_FALSE(std::filesystem::is_empty(folder)) << where;
    }
  }
}

}  // namespace
