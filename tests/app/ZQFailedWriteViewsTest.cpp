// A write that fails never ends the program: every writing command of the
// list and form views of the job tree, started where the user starts it (the
// view of a node of the document's tree, its row selected, a cell edited, a
// form's control left, an Add dialog's OK, a drop), on a database that
// cannot be written.
#include "tests/app/ZQFailedWriteFixture.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/jobdoc/ZQAddDev.h"
#include "app/jobdoc/ZQAddPartsPresenters.h"
#include "app/jobdoc/ZQHolidaysPresenter.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/views/ZQFakeFormWindow.h"
#include "views/ZQAddOptZn.h"
#include "views/ZQAdderRows.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVw640Display.h"
#include "views/ZQVw640JobDetails.h"
#include "views/ZQVwBaseForm.h"
#include "views/ZQVwBaseIO.h"
#include "views/ZQVwDevLoop.h"
#include "views/ZQVwDialer.h"
#include "views/ZQVwDisplayAdder.h"
#include "views/ZQVwLoopCont.h"
#include "views/ZQVwOptZn.h"
#include "views/ZQViewWindow.h"

namespace {

// What the user has open: the view of a node of the job tree, placed as the
// window places it (a list with the correlations pane, a form in its window).
struct SShown {
  CZQNodeBase* node = nullptr;
  std::unique_ptr<CZQVwBase> view;
  CZQFakeFormWindow window;

  CZQVwBaseList& List() { return dynamic_cast<CZQVwBaseList&>(*view); }
  CZQVwBaseForm& Form() { return dynamic_cast<CZQVwBaseForm&>(*view); }
  template <class View>
  View& As() {
    return dynamic_cast<View&>(*view);
  }
};
using Shown = std::shared_ptr<SShown>;

// The node of the tree item at the path of item texts (each below the one before).
CZQNodeBase* TreeNode(FailedWriteTest& t, std::initializer_list<const char*> path) {
  IZQTreeSink::Item item = nullptr;
  for (const char* text : path) {
    item = t.Find(text, item);
    if (!item) {
      ADD_FAILURE() << "no tree item " << text;
      return nullptr;
    }
  }
  return t.tree.GetModel()->GetNode(item);
}

// The node of the first tree item (at any depth) whose node is a `Node`.
template <class Node>
CZQNodeBase* TreeNodeOf(FailedWriteTest& t, IZQTreeSink::Item parent = nullptr) {
  CZQTreeModel* m = t.tree.GetModel();
  for (IZQTreeSink::Item item = m->GetFirstChild(parent); item; item = m->GetNextSibling(item)) {
    if (dynamic_cast<Node*>(m->GetNode(item))) return m->GetNode(item);
    if (CZQNodeBase* found = TreeNodeOf<Node>(t, item)) return found;
  }
  return nullptr;
}

// The view the node table makes for the node, not yet placed.
Shown ViewOf(CZQNodeBase* node, EZQViewShape* shape = nullptr) {
  auto shown = std::make_shared<SShown>();
  shown->node = node;
  const SZQNodeViewRow* row = node ? ZQFindNodeView(*node) : nullptr;
  EXPECT_NE(row, nullptr);
  if (!row) return shown;
  shown->view = row->make(*node);
  if (shape) *shape = row->shape;
  return shown;
}

Shown MakeView(FailedWriteTest& t, std::initializer_list<const char*> path, EZQViewShape* shape = nullptr) {
  return ViewOf(TreeNode(t, path), shape);
}

// The list of the tree item with the rows whose cell in `column` holds one
// of `texts` selected (none for an empty list of texts).
Shown ShowRows(FailedWriteTest& t, std::initializer_list<const char*> path, int column,
               const std::vector<std::string>& texts) {
  EZQViewShape shape = EZQViewShape::List;
  Shown shown = MakeView(t, path, &shape);
  if (!shown->view) return shown;
  CZQVwBaseList& list = shown->List();
  list.SetNode(shown->node);
  // A plain list has no correlations pane below it.
  list.InitView(shape == EZQViewShape::List ? &t.pane : nullptr, nullptr);
  int selected = 0;
  for (int r = 0; r < list.List().GetRowCount(); ++r) {
    bool chosen = false;
    for (const std::string& text : texts) chosen = chosen || list.List().GetText(r, column) == text;
    list.List().GetRow(r).selected = chosen;
    selected += chosen;
  }
  EXPECT_EQ(selected, static_cast<int>(texts.size())) << "rows of " << *path.begin();
  list.SelectChanged();
  t.shownLists.push_back(&list);
  t.keptViews.push_back(shown);
  return shown;
}

Shown ShowRow(FailedWriteTest& t, std::initializer_list<const char*> path, int column, const std::string& text) {
  return ShowRows(t, path, column, {text});
}

// The form of a node of the tree in its window, loaded.
Shown ShowFormOf(CZQNodeBase* node) {
  Shown shown = ViewOf(node);
  if (!shown->view) return shown;
  shown->view->AttachWindow(&shown->window, shown->node);
  shown->view->OnInitialUpdate();
  return shown;
}

// The form of the tree item in its window, loaded.
Shown ShowForm(FailedWriteTest& t, std::initializer_list<const char*> path) { return ShowFormOf(TreeNode(t, path)); }

int SelectedRow(CZQVwBaseList& list) {
  const std::vector<int> rows = list.List().GetSelectedRows();
  EXPECT_FALSE(rows.empty());
  return rows.empty() ? 0 : rows.front();
}

// The cell edit of the selected row as the list's editor ends it: a
// drop-down's entry `pick`, or the first one that differs from the cell; a
// text or number as typed.
std::function<void()> EditCell(const Shown& shown, int column, const std::string& typed = std::string(),
                               int pick = -1) {
  CZQVwBaseList& list = shown->List();
  const int row = SelectedRow(list);
  EXPECT_TRUE(list.IsItemEditable(row, column)) << "column " << column;
  const CellEditInfo& edit = list.GetEditInfo()[column];
  int value = 0;
  std::string text = typed;
  if (edit.kind == ZQCellCombo) {
    std::vector<std::pair<std::string, uint32_t>> entries;
    list.FillCombo(row, column, entries);
    const std::string now = list.List().GetText(row, column);
    bool found = false;
    for (int n = 0; n < static_cast<int>(entries.size()); ++n)
      if (!found && (pick >= 0 ? n == pick : entries[static_cast<size_t>(n)].first != now)) {
        text = entries[static_cast<size_t>(n)].first;
        value = static_cast<int>(entries[static_cast<size_t>(n)].second);
        found = true;
      }
    EXPECT_TRUE(found) << "no other entry in column " << column;
  }
  return [shown, row, column, value, text] { shown->List().UpdateItemData(row, column, value, text); };
}

// The index of the drop-down entry with the text in the selected row's cell.
int EntryIndex(const Shown& shown, int column, const std::string& text) {
  CZQVwBaseList& list = shown->List();
  std::vector<std::pair<std::string, uint32_t>> entries;
  list.FillCombo(SelectedRow(list), column, entries);
  for (size_t n = 0; n < entries.size(); ++n)
    if (entries[n].first == text) return static_cast<int>(n);
  ADD_FAILURE() << "no entry " << text;
  return -1;
}

// The command of the list's command map.
std::function<void()> ListCommand(const Shown& shown, int id) {
  return [shown, id] { shown->List().OnCommand(id); };
}

// The user types into a form's control and leaves it.
std::function<void()> LeaveControl(const Shown& shown, int control, const std::string& typed) {
  shown->window.texts[control] = typed;
  return [shown, control] { shown->Form().OnControlCommand(static_cast<unsigned>(control), ZQCtlNotify::EditKillFocus); };
}

// The user clicks a form's check box.
std::function<void()> ClickCheck(const Shown& shown, int control) {
  shown->window.texts[control] = shown->window.texts[control] == "1" ? "0" : "1";
  return [shown, control] { shown->Form().OnControlCommand(static_cast<unsigned>(control), ZQCtlNotify::Clicked); };
}

// The user chooses another entry of a form's drop-down list (the one of
// the code, else the first other one) and leaves it.
std::function<void()> ChooseEntry(const Shown& shown, int control, int code = -1) {
  auto& form = shown->As<CZQVwSettingsForm>();
  const int count = static_cast<int>(form.GetListEntries(control).size());
  EXPECT_GE(count, 2) << "entries of " << control;
  if (code >= 0)
    EXPECT_TRUE(form.SelectCode(control, code)) << "no code " << code << " in " << control;
  else
    form.SelectIndex(control, form.GetSelectedIndex(control) == 0 ? 1 : 0);
  return [shown, control] {
    shown->Form().OnControlCommand(static_cast<unsigned>(control), ZQCtlNotify::ComboKillFocus);
  };
}

using P = CZQVw640JobDetails;
Shown ShowLoopRow(FailedWriteTest& t, const char* tag) {
  return ShowRow(t, {"Base I/O", "Loop 1"}, ZQLoopCol::Tag1, tag);
}

Shown ShowLedFrame(FailedWriteTest& t, const std::string& tag) {
  return ShowRow(t, {"DLM-6400", "96 LED Frame"}, ZQAdderCol::Tag, tag);
}

// The user drags the zone LED of the waiting room onto the first unassigned
// LED of its frame, copying or moving it.
std::function<void()> DropItem(FailedWriteTest& t, int effect) {
  Shown shown = ShowLedFrame(t, "Waiting Room Smoke");
  CZQVwBaseList& list = shown->List();
  auto data = std::make_shared<CZQMemDataObject>();
  CZQOleDataSource::CopyToClipboard(*data, ZQ_CF_DISPLAY_ITEMS, {list.List().GetRow(SelectedRow(list)).data},
                                    shown->node);
  int target = -1;
  for (int r = 0; r < list.List().GetRowCount() && target < 0; ++r)
    if (list.List().GetText(r, ZQAdderCol::Type) == "<unassigned>") target = r;
  EXPECT_GE(target, 0);
  return [shown, data, target, effect] { shown->As<CZQVwDisplayAdder>().Drop(*data, target, effect); };
}

// A cell of the loop row with the tag; `severalTables` where the store
// reaches other tables than the circuit's own.
SWriteCommand LoopEdit(const char* name, const char* tag, int column, bool severalTables,
                       const char* typed = "") {
  return {name, [tag, column, typed](FailedWriteTest& t) { return EditCell(ShowLoopRow(t, tag), column, typed); },
          severalTables};
}

const SWriteCommand kCommands[] = {
    // ---- output zones
    {"add output zones through the Add dialog",
     [](FailedWriteTest& t) {
       Shown shown = ShowRows(t, {"Output Zone"}, 4, {});
       shown->As<CZQVwOptZn>().SetAddDialog([](CZQVwOptZn& view) {
         CZQAddOptZnPresenter dialog(view.GetNode());
         dialog.SelectType(0);
         dialog.OnAdd(2);
       });
       return ListCommand(shown, ZQCmd::AddItem);
     }},
    {"store an output zone's silenceable flag",
     [](FailedWriteTest& t) { return EditCell(ShowRow(t, {"Output Zone"}, 4, "All Signals"), 2); }},
    {"store an output zone's auxiliary reset flag",
     [](FailedWriteTest& t) {
       // Relay zones reset with Auxiliary Reset.
       t.Exec("UPDATE OutputZones SET ProcessType = 15 WHERE JobID = 2 AND VersionNo = 1");
       return EditCell(ShowRow(t, {"Output Zone"}, 4, "All Signals"), 3);
     }},
    {"store an output zone's tag",
     [](FailedWriteTest& t) { return EditCell(ShowRow(t, {"Output Zone"}, 4, "All Signals"), 4, "Renamed"); }},

    // ---- common system status
    {"store a system status's silenceable flag",
     [](FailedWriteTest& t) { return EditCell(ShowRow(t, {"Common System Status"}, 1, "General Alarm"), 2); }},
    {"store a system status's second-stage flag",
     [](FailedWriteTest& t) {
       t.Exec("UPDATE Options SET TwoStage = 1 WHERE JobID = 2 AND VersionNo = 1");
       return EditCell(ShowRow(t, {"Common System Status"}, 1, "General Alarm"), 3);
     }},

    // ---- the device loop
    {"add devices to a loop through the Add Devices dialog",
     [](FailedWriteTest& t) {
       Shown shown = ShowRows(t, {"Base I/O", "Loop 1"}, ZQLoopCol::Tag1, {});
       CZQVwDevLoop::SetAddDialog([](CZQVwDevLoop& owner, bool) {
         CZQAddDev dialog(owner);
         dialog.SelectDevType(0);
         dialog.Add(2);
       });
       return ListCommand(shown, ZQCmd::AddItem);
     }},
    {"delete loop devices",
     [](FailedWriteTest& t) {
       return ListCommand(ShowRows(t, {"Base I/O", "Loop 1"}, ZQLoopCol::Tag1, {"Reception Smoke", "Door Release"}),
                          ZQCmd::DeleteItem);
     },
     true},
    LoopEdit("move a loop device to another address", "Pull Station Exit", ZQLoopCol::Addr, false),
    LoopEdit("change a loop device's type", "Pull Station Exit", ZQLoopCol::Device, true),
    {"change a loop input's process type",
     [](FailedWriteTest& t) {
       // To a type whose circuits the input's zone alarm LED does not take:
       // the type and the LED group's circuits are written together.
       Shown shown = ShowLoopRow(t, "Pull Station Exit");
       return EditCell(shown, ZQLoopCol::Type, "", EntryIndex(shown, ZQLoopCol::Type, "Supervisory"));
     },
     true},
    LoopEdit("change a loop output's process type", "Air Handler B", ZQLoopCol::Type, false),
    LoopEdit("store a loop input's silenceable flag", "Pull Station Exit", ZQLoopCol::F1, false),
    LoopEdit("store a loop output's silenceable flag", "Door Release", ZQLoopCol::F1, false),
    LoopEdit("store a loop output's auxiliary reset flag", "Door Release", ZQLoopCol::F3, false),
    LoopEdit("store a loop output's LED flag", "Door Release", ZQLoopCol::F4, false),
    LoopEdit("store a loop detector's day sensitivity", "Reception Smoke", ZQLoopCol::Sens, false),
    LoopEdit("store a loop input's first tag line", "Reception Smoke", ZQLoopCol::Tag1, false, "Renamed"),
    LoopEdit("store a loop output's second tag line", "Door Release", ZQLoopCol::Tag2, false, "Stair 2"),
    LoopEdit("store a loop output's delay", "Air Handler A", ZQLoopCol::Delay, false, "25"),
    {"store a loop input's code",
     [](FailedWriteTest& t) {
       t.Exec("UPDATE Options SET CodedSystem = 1 WHERE JobID = 2 AND VersionNo = 1");
       return EditCell(ShowLoopRow(t, "Pull Station Exit"), ZQLoopCol::Code, "1-2-3(4)");
     }},
    {"store a loop input's second-stage flag",
     [](FailedWriteTest& t) {
       t.Exec("UPDATE Options SET TwoStage = 1 WHERE JobID = 2 AND VersionNo = 1");
       return EditCell(ShowLoopRow(t, "Pull Station Exit"), ZQLoopCol::F2);
     }},
    {"store a loop output's non-coded flag",
     [](FailedWriteTest& t) {
       t.Exec("UPDATE Options SET CodedSystem = 1 WHERE JobID = 2 AND VersionNo = 1");
       return EditCell(ShowLoopRow(t, "Door Release"), ZQLoopCol::F2);
     }},
    {"store a loop detector's night sensitivity",
     [](FailedWriteTest& t) {
       t.Exec("UPDATE Options SET AutoAftHrs = 1 WHERE JobID = 2 AND VersionNo = 1");
       return EditCell(ShowLoopRow(t, "Reception Smoke"), ZQLoopCol::SensB);
     }},
    {"change a loop device's wiring class",
     [](FailedWriteTest& t) {
       // A manual station (a device with the Class A/B option) in place of the pull station.
       t.Exec("UPDATE InputCircuits SET DevType = 2309 WHERE JobID = 2 AND VersionNo = 1 AND Tag = 'Pull Station Exit'");
       // Class B to Class A.
       return EditCell(ShowLoopRow(t, "Pull Station Exit"), ZQLoopCol::Options, "", 1);
     }},

    // ---- annunciators
    {"rename an annunciator",
     [](FailedWriteTest& t) {
       return EditCell(ShowRow(t, {"DLM-6400"}, 1, "Reception Annunciator"), 1, "Front Desk");
     }},
    {"renumber an annunciator",
     [](FailedWriteTest& t) { return EditCell(ShowRow(t, {"DLM-6400"}, 1, "Reception Annunciator"), 0); },
     true},
    // The type cell of these annunciators offers one type, that of the CPU
    // number's bus: choosing it writes nothing (see the list fields test).
    {"delete one of the annunciators of a list",
     [](FailedWriteTest& t) {
       t.Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (2, 1, 2, 19, 'Stair Annunciator')");
       return ListCommand(ShowRow(t, {"DLM-6400"}, 1, "Stair Annunciator"), ZQCmd::DeleteItem);
     }},
    {"delete the annunciators of a list",
     [](FailedWriteTest& t) {
       return ListCommand(ShowRow(t, {"DLM-6400"}, 1, "Reception Annunciator"), ZQCmd::DeleteItem);
     },
     true},

    // ---- display adders
    {"clear display items",
     [](FailedWriteTest& t) {
       return ListCommand(ShowRows(t, {"DLM-6400", "96 LED Frame"}, ZQAdderCol::Tag,
                                   {"Waiting Room Smoke", "Lab Bypass"}),
                          ZQCmd::DeleteItem);
     },
     true},
    {"assign a display item",
     [](FailedWriteTest& t) { return EditCell(ShowLedFrame(t, "Waiting Room Smoke"), ZQAdderCol::Assignment); },
     true},
    {"change a display item's type",
     [](FailedWriteTest& t) { return EditCell(ShowLedFrame(t, "Waiting Room Smoke"), ZQAdderCol::Type); },
     true},
    {"store a display item's tag",
     [](FailedWriteTest& t) {
       return EditCell(ShowLedFrame(t, "Waiting Room Smoke"), ZQAdderCol::Tag, "Waiting Area");
     }},
    {"store a common-control switch's flag",
     [](FailedWriteTest& t) {
       return EditCell(ShowRow(t, {"DLM-6400", "Base Control/Annun."}, ZQAdderCol::Assignment, "Auxiliary Disconnect"),
                       ZQAdderCol::F1);
     }},
    {"drop a display item on an unassigned one", [](FailedWriteTest& t) { return DropItem(t, ZQ_PASTE_COPY); }, true},
    {"move a display item by drag and drop", [](FailedWriteTest& t) { return DropItem(t, ZQ_PASTE_MOVE); }, true},

    // ---- forms
    {"store the job version's comments",
     [](FailedWriteTest& t) { return LeaveControl(ShowForm(t, {"Job Details: ZQ-5190-KR"}), P::IDC_COMMENTS, "Re-commissioned"); }},
    {"store a job option",
     [](FailedWriteTest& t) { return ClickCheck(ShowForm(t, {"Job Details: ZQ-5190-KR"}), P::IDC_FIREDRILL); }},
    {"store a job timer",
     [](FailedWriteTest& t) { return LeaveControl(ShowForm(t, {"Job Details: ZQ-5190-KR"}), P::IDC_RESOUND, "7"); }},
    {"store the panel's language",
     [](FailedWriteTest& t) { return ChooseEntry(ShowForm(t, {"Job Details: ZQ-5190-KR"}), P::IDC_LANGUAGE); }},
    {"store the panel's port protocol",
     [](FailedWriteTest& t) { 
       // A printer protocol: the CPU's printer flag goes with it.
       return ChooseEntry(ShowForm(t, {"Job Details: ZQ-5190-KR"}), P::IDC_PORTPROTOCOL, 3);
     },
     true},
    {"store the after-hours settings",
     [](FailedWriteTest& t) { return ClickCheck(ShowForm(t, {"Job Details: ZQ-5190-KR"}), P::IDC_AUTOAFTHRS); }},
    {"store the holiday trouble",
     [](FailedWriteTest& t) { return ClickCheck(ShowForm(t, {"Job Details: ZQ-5190-KR"}), P::IDC_TROUBLE); }},
    {"store the day start time",
     [](FailedWriteTest& t) {
       return LeaveControl(ShowForm(t, {"Job Details: ZQ-5190-KR"}), P::IDC_DAY_STARTHH, "6");
     }},
    {"store the weekend",
     [](FailedWriteTest& t) {
       return LeaveControl(ShowForm(t, {"Job Details: ZQ-5190-KR"}), P::IDC_WEEKEND_STARTHH, "17");
     }},
    {"add a holiday through the Holidays dialog",
     [](FailedWriteTest& t) {
       Shown shown = ShowForm(t, {"Job Details: ZQ-5190-KR"});
       CZQVwJobDetailsBase::SetHolidaysDialog([](CZQVwJobDetailsBase&, int16_t jobID, int16_t versionNo) {
         CZQHolidaysPresenter dialog(jobID, versionNo, [] { return CZQNodeBase::GetDocument()->CheckEditable(); });
         dialog.year = "2031";
         dialog.month = "12";
         dialog.day = "24";
         dialog.duration = "02";
         dialog.Add();
       });
       return std::function<void()>([shown] { shown->As<CZQVwJobDetailsBase>().OnModifyHolidays(); });
     }},
    {"delete a holiday through the Holidays dialog",
     [](FailedWriteTest& t) {
       Shown shown = ShowForm(t, {"Job Details: ZQ-5190-KR"});
       const auto editable = [] { return CZQNodeBase::GetDocument()->CheckEditable(); };
       {
         CZQHolidaysPresenter dialog(2, 1, editable);
         dialog.year = "2031";
         dialog.month = "12";
         dialog.day = "24";
         EXPECT_TRUE(dialog.Add());
       }
       CZQVwJobDetailsBase::SetHolidaysDialog([editable](CZQVwJobDetailsBase&, int16_t jobID, int16_t versionNo) {
         CZQHolidaysPresenter dialog(jobID, versionNo, editable);
         const std::vector<ZQHolidayRow> rows = dialog.Rows();
         EXPECT_FALSE(rows.empty());
         if (!rows.empty()) dialog.Delete(rows.front().intervalNo);
       });
       return std::function<void()>([shown] { shown->As<CZQVwJobDetailsBase>().OnModifyHolidays(); });
     }},
    {"store a loop's advanced protocol start",
     [](FailedWriteTest& t) {
       // A second loop of CPU 0 without devices whose start is not the one there is.
       t.Exec("INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo, APStartAddr) VALUES (2, 1, 2, 8, 0, 5)");
       return LeaveControl(ShowForm(t, {"Base I/O"}), CZQVwBaseIO::kRows[1].apStart, "1");
     }},
    {"store the main display's messages",
     [](FailedWriteTest& t) {
       // The panel's CPU 8 shows the main display of its display rows.
       t.Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (2, 1, 8, 19, 'Display')");
       // Access levels the form takes (0 to 3).
       t.Exec("UPDATE DisplayConfig SET ALAutoProgram = 3, ALPanelConfig = 3 WHERE JobID = 2 AND VersionNo = 1");
       t.Open(2, 1);
       return LeaveControl(ShowForm(t, {"Main Display"}), CZQVw640Display::IDC_NORMAL1, "Clinic Open");
     }},
    {"store a loop controller's tag",
     [](FailedWriteTest& t) {
       t.Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (2, 1, 3, 4, 'East Wing')");
       t.Open(2, 1);
       return LeaveControl(ShowFormOf(TreeNodeOf<CZQNodeLoopCont>(t)), CZQVwLoopCont::IDC_TAG, "West Wing");
     }},
    {"renumber a loop controller",
     [](FailedWriteTest& t) {
       t.Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (2, 1, 3, 4, 'East Wing')");
       t.Exec("INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo, APStartAddr) VALUES (2, 1, 3, 8, 3, 1)");
       t.Open(2, 1);
       Shown shown = ShowFormOf(TreeNodeOf<CZQNodeLoopCont>(t));
       return ChooseEntry(shown, CZQVwLoopCont::IDC_NODENO);
     },
     true},
    {"store the dialer settings",
     [](FailedWriteTest& t) { return LeaveControl(ShowForm(t, {"Dialer"}), CZQVwDialer::IDC_ACCOUNT1, "4242"); }},
};

class ViewWriteTest : public FailedWriteTest {
protected:
  ~ViewWriteTest() override {
    CZQVwDevLoop::SetAddDialog(nullptr);
    CZQVwJobDetailsBase::SetHolidaysDialog(nullptr);
  }
};

TEST_P(ViewWriteTest, IsRolledBackAndShownAndTheProgramGoesOn) { CheckFailedWrite(); }

INSTANTIATE_TEST_SUITE_P(EveryViewCommand, ViewWriteTest, ::testing::ValuesIn(FailedWriteCases(kCommands)),
                         FailedWriteCaseName);

}  // namespace
