// A write that fails never ends the program: the writing commands of the
// views, the correlations pane, the nodes and the job document.
#include "tests/app/ZQFailedWriteFixture.h"

#include <cstdio>

#include "corrpages/ZQPgBase.h"
#include "jobmodel/ZQNodeLoop.h"
#include "jobmodel/ZQNodeParts.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/support/ZQGroupsJob.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwBypGrp.h"
#include "views/ZQVwCustomMessages.h"
#include "views/ZQVwDevLoop.h"
#include "views/ZQVwHazardZone.h"
#include "views/ZQVwOptZn.h"

namespace {

// Opens the copy of sample job n whose product shows hazard zones, custom
// messages, manual-control and proving groups.
void OpenGroupsJob(FailedWriteTest& t, int sampleJob = 2) {
  // The job is written into the database copy before Open loads it, so it has to exist by then.
  // ZQGroupsJobOf gives the number under which the job made from sampleJob is stored, which
  // differs per sample, so no number is fixed here.
  ZQAddGroupsJob(t.copy.JobDbPath(), sampleJob);
  t.Open(static_cast<int16_t>(ZQGroupsJobOf(sampleJob)), 1);
}

// A page of the pane with its first row selected, and the pane's Delete.
std::function<void()> DeleteFirstRowOfPage(FailedWriteTest& t, unsigned caption) {
  // Stays -1 when no page has the caption. Pages are found by caption id, not by position, so the
  // callers do not depend on the order of the pane's pages.
  int index = -1;
  for (int i = 0; i < t.pane.GetPageCount(); ++i)
    if (t.pane.GetPage(i)->GetCaptionId() == caption) index = i;
  // An ASSERT macro cannot be used in a function that returns a value, so a missing page is
  // recorded here and the next condition keeps index -1 away from ActivatePageAt.
  EXPECT_GE(index, 0) << "no page " << caption;
  if (index >= 0) {
    // Must come first: GetActiveCorrPage below returns whichever page is active, and the row has
    // to be selected on the same page that receives the Delete.
    t.pane.ActivatePageAt(index);
    CZQPgBase* page = t.pane.GetActiveCorrPage();
    // Delete needs a selected row to have something to write, so a page without rows counts as a
    // broken setup.
    EXPECT_GT(page->List().Model().GetRowCount(), 0);
    page->List().Model().SelectItem(0, true);
  }
  // Holds the fixture by reference, so the command can run only while the test object lives.
  return [&t] { t.pane.OnCommand(ZQCmd::DeleteItem); };
}

// The outer function of an entry is the setup: it opens the job, shows the list and selects the
// row. It returns the command as a closure that runs later, so anything that must succeed belongs
// in the setup and only the write under test in the closure. The trailing true marks a command
// whose write reaches several tables; entries with a simpler write leave it out.
const SWriteCommand kCommands[] = {
    {"delete an output zone",
     [](FailedWriteTest& t) {
       CZQVwBaseList& v = t.ShowList(MakeNode<CZQNodeOptZn>(false), &ZQMakeVwOptZn, 4, "All Signals");
       // Capturing the reference v by reference binds to the view itself, not to the local name,
       // so it stays usable after the setup has returned.
       return std::function<void()>([&v] { v.OnCommand(ZQCmd::DeleteItem); });
     },
     true},
    {"delete a custom message",
     [](FailedWriteTest& t) {
       // Has to precede ShowList, because it changes the open job and the message is looked up in
       // that job.
       OpenGroupsJob(t);
       CZQVwBaseList& v =
           t.ShowList(MakeNode<CZQNodeCustomMessages>(1, false), &ZQMakeVwCustomMessages, 3, "Doors released");
       return std::function<void()>([&v] { v.OnCommand(ZQCmd::DeleteItem); });
     },
     true},
    {"move a custom message by drag and drop",
     [](FailedWriteTest& t) {
       OpenGroupsJob(t);
       CZQVwBaseList& v =
           t.ShowList(MakeNode<CZQNodeCustomMessages>(1, false), &ZQMakeVwCustomMessages, 3, "Doors released");
       // The row's data value is the message's key, read during setup. The at(0) call throws if no
       // row was selected, instead of reading past the end.
       const uint32_t key = v.List().GetRow(v.List().GetSelectedRows().at(0)).data;
       // PasteDataMessages belongs to the concrete node type, so the base pointer from GetNode is
       // cast down. The closure copies pointer and key, since both locals are gone when it runs.
       auto* node = dynamic_cast<CZQNodeCustomMessages*>(v.GetNode());
       return std::function<void()>([node, key] { node->PasteDataMessages({key}, ZQ_PASTE_MOVE); });
     },
     true},
    {"delete a bypass group",
     [](FailedWriteTest& t) {
       CZQVwBaseList& v = t.ShowList(MakeNode<CZQNodeBypGrp>(false), &ZQMakeVwBypGrp, 1, "Lab Bypass");
       return std::function<void()>([&v] { v.OnCommand(ZQCmd::DeleteItem); });
     }},
    {"add a bypass group",
     [](FailedWriteTest& t) {
       // Adding works without a chosen row, so column -1 asks for none.
       CZQVwBaseList& v = t.ShowList(MakeNode<CZQNodeBypGrp>(false), &ZQMakeVwBypGrp, -1, "");
       return std::function<void()>([&v] { v.OnCommand(ZQCmd::AddItem); });
     }},
    {"store a bypass group's tag",
     [](FailedWriteTest& t) {
       CZQVwBaseList& v = t.ShowList(MakeNode<CZQNodeBypGrp>(false), &ZQMakeVwBypGrp, 1, "Lab Bypass");
       const int row = v.List().GetSelectedRows().at(0);
       // Column 1 is the one the group was found by. A text cell passes its new content as the
       // string and 0 as the numeric value, which matters for drop-downs.
       return std::function<void()>([&v, row] { v.UpdateItemData(row, 1, 0, "Renamed"); });
     }},
    {"delete a hazard zone",
     [](FailedWriteTest& t) {
       OpenGroupsJob(t);
       CZQVwBaseList& v = t.ShowList(MakeNode<CZQNodeHazardZone>(false), &ZQMakeVwHazardZone, 1, "Lab Suppression");
       return std::function<void()>([&v] { v.OnCommand(ZQCmd::DeleteItem); });
     }},
    {"add a hazard zone",
     [](FailedWriteTest& t) {
       OpenGroupsJob(t);
       CZQVwBaseList& v = t.ShowList(MakeNode<CZQNodeHazardZone>(false), &ZQMakeVwHazardZone, -1, "");
       return std::function<void()>([&v] { v.OnCommand(ZQCmd::AddItem); });
     }},
    {"store a hazard zone's delay",
     [](FailedWriteTest& t) {
       OpenGroupsJob(t);
       CZQVwBaseList& v = t.ShowList(MakeNode<CZQNodeHazardZone>(false), &ZQMakeVwHazardZone, 1, "Lab Suppression");
       const int row = v.List().GetSelectedRows().at(0);
       // The delay is handed over as typed text, "45", just as a cell editor would deliver it.
       return std::function<void()>([&v, row] { v.UpdateItemData(row, 5, 0, "45"); });
     }},
    {"store a custom message's line",
     [](FailedWriteTest& t) {
       OpenGroupsJob(t);
       CZQVwBaseList& v =
           t.ShowList(MakeNode<CZQNodeCustomMessages>(1, false), &ZQMakeVwCustomMessages, 3, "Doors released");
       const int row = v.List().GetSelectedRows().at(0);
       return std::function<void()>([&v, row] { v.UpdateItemData(row, 3, 0, "Doors open"); });
     }},
    {"copy a custom message by drag and drop",
     [](FailedWriteTest& t) {
       OpenGroupsJob(t);
       CZQVwBaseList& v =
           t.ShowList(MakeNode<CZQNodeCustomMessages>(1, false), &ZQMakeVwCustomMessages, 3, "Doors released");
       const uint32_t key = v.List().GetRow(v.List().GetSelectedRows().at(0)).data;
       auto* node = dynamic_cast<CZQNodeCustomMessages*>(v.GetNode());
       // Differs from the move entry only in the paste effect; the move is marked as reaching
       // several tables, the copy is not.
       return std::function<void()>([node, key] { node->PasteDataMessages({key}, ZQ_PASTE_COPY); });
     }},
    {"delete a hazard zone's member in the pane",
     [](FailedWriteTest& t) {
       OpenGroupsJob(t);
       // The returned list is not needed: the row selected in it decides what the pane shows, and
       // the command goes to the pane.
       t.ShowList(MakeNode<CZQNodeHazardZone>(false), &ZQMakeVwHazardZone, 1, "Lab Suppression");
       return DeleteFirstRowOfPage(t, 640);
     }},
    {"delete a custom message's circuit in the pane",
     [](FailedWriteTest& t) {
       OpenGroupsJob(t);
       t.ShowList(MakeNode<CZQNodeCustomMessages>(1, false), &ZQMakeVwCustomMessages, 3, "Doors released");
       return DeleteFirstRowOfPage(t, 645);
     }},
    {"delete a proving input in the pane",
     [](FailedWriteTest& t) {
       // Uses the job built from sample 1 rather than the default 2; the device looked up next has
       // to exist in that one.
       OpenGroupsJob(t, 1);
       t.ShowList(MakeNode<CZQNodeLoop>(0, 1, 8, false), &ZQMakeVwDevLoop, ZQLoopCol::Tag1, "Elevator Recall");
       return DeleteFirstRowOfPage(t, 646);
     },
     true},
    {"store a loop device's tag",
     [](FailedWriteTest& t) {
       CZQVwBaseList& v =
           t.ShowList(MakeNode<CZQNodeLoop>(0, 1, 8, false), &ZQMakeVwDevLoop, ZQLoopCol::Tag1, "Waiting Room Smoke");
       const int row = v.List().GetSelectedRows().at(0);
       return std::function<void()>([&v, row] { v.UpdateItemData(row, ZQLoopCol::Tag1, 0, "Renamed"); });
     }},
    {"delete a correlation in the pane",
     [](FailedWriteTest& t) {
       t.ShowList(MakeNode<CZQNodeOptZn>(false), &ZQMakeVwOptZn, 4, "All Signals");
       CZQPgBase* page = t.pane.GetActiveCorrPage();
       EXPECT_NE(page, nullptr);
       // The expectation above does not stop the setup, so a missing page must not be
       // dereferenced.
       if (page) page->List().Model().SelectItem(0, true);
       return std::function<void()>([&t] { t.pane.OnCommand(ZQCmd::DeleteItem); });
     }},
    {"new job version",
     [](FailedWriteTest& t) {
       // The answer is placed in the shell beforehand, so the command finds it without a user at a
       // dialog.
       t.shell.newVersion = ZQNewVersionResult{"Ann", "Loop 2 moved"};
       return std::function<void()>([&t] { t.doc.OnCommand(ZQCmd::NewVersion); });
     }},
    {"new job",
     [](FailedWriteTest& t) {
       ZQNewJobResult r;
       r.description = "Depot";
       r.author = "Ann";
       r.comments = "First";
       r.templateJobID = 2;
       t.shell.newJob = r;
       return std::function<void()>([&t] { t.doc.OnCommand(ZQCmd::NewJob); });
     }},
    {"delete a job version",
     [](FailedWriteTest& t) {
       t.doc.SetActiveJob(9, 2);
       // Follows SetActiveJob so that the document shows version 2 of job 9 before the delete
       // command is run on it.
       t.doc.RefreshAll();
       return std::function<void()>([&t] { t.doc.OnCommand(ZQCmd::DeleteJobVersion); });
     }},
    {"import tags",
     [](FailedWriteTest& t) {
       const std::string path = t.copy.Dir().File("tags.csv");
       {
         // The inner block ends with fclose, which flushes the buffered text; the import would
         // otherwise risk reading an incomplete file.
         std::FILE* f = std::fopen(path.c_str(), "w");
         // One heading line and one device: loop 1, address 1, sub-address 1, with the tag lines
         // "New" and "Tag".
         std::fputs("Loop, Addr, SubAddr, Tag1, Tag2, DevType,\n1, 1, 1, New, Tag, X\n", f);
         std::fclose(f);
       }
       t.shell.file = ZQFileChoice{path, 1};
       return std::function<void()>([&t] { t.doc.OnCommand(ZQCmd::ImportTags); });
     }},
};

TEST_P(FailedWriteTest, IsRolledBackAndShownAndTheProgramGoesOn) { CheckFailedWrite(); }

// A new entry in kCommands is tested without further code. GoogleTest requires parameter names to
// be unique and made of letters, digits and underscores, so entry names must stay distinct.
INSTANTIATE_TEST_SUITE_P(EveryWritingCommand, FailedWriteTest, ::testing::ValuesIn(FailedWriteCases(kCommands)),
                         FailedWriteCaseName);

}  // namespace
