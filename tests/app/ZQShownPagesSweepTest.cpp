// Every correlation page of the pane and of the Add Correlations dialog, by
// the kind of item the list view above selects, against each kind of change
// another program makes between the fill and the action: it deletes the
// selected item, deletes an item before it (the selected one is renumbered),
// changes the selected item's type, or adds a row elsewhere in the version.
// Delete takes the first row of each page that has rows, Add the first
// candidate of each dialog page that has candidates. A change of the
// selected item refuses every command (message 1380, nothing written); a row
// added elsewhere lets each command write just what it writes when the
// change came before the fill. Nothing ends in an assertion.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "database/recordsets/SetOutputZones.h"
#include "jobmodel/ZQNodeParts.h"
#include "tests/app/ZQShownPagesFixture.h"
#include "tests/support/ZQGroupsJob.h"
#include "tests/support/ZQVersionSnapshot.h"

namespace {

using Lines = std::vector<std::string>;
using Change = std::function<void(CZQOtherCopy& other, int16_t job)>;

// What the list view above selects, and what another program does to it.
struct SKind {
  const char* name;
  bool groupsJob;    // the groups job of sample job 1 (hazard zones), else sample job 1
  const char* item;  // the tree item whose list shows the item
  const char* row;   // the text of the selected row
  Change remove;     // deletes the selected item (none: it cannot be deleted)
  Change renumber;   // deletes an item before it (none: there is none)
  Change retype;     // changes its type (or, without a type, the text it is known by)
};

SZQNumber Number(const char* table, const char* column, int16_t job, long long number,
                 std::vector<std::pair<std::string, int>> scope = {}) {
  return {table, column, job, 1, std::move(scope), number};
}

const SKind kKinds[] = {
    {"an input circuit", false, "Loop 1", "Corridor Smoke",
     [](CZQOtherCopy& o, int16_t j) { o.DeleteInput(j, 1, 1); },
     [](CZQOtherCopy& o, int16_t j) { o.DeleteInput(j, 1, 0); },
     [](CZQOtherCopy& o, int16_t j) {
       o.Exec("UPDATE InputCircuits SET ProcessType = 3 WHERE JobID = " + std::to_string(j) +
              " AND VersionNo = 1 AND CktNo = 1");
     }},
    {"an output circuit", false, "Loop 1", "Elevator Recall",
     [](CZQOtherCopy& o, int16_t j) { o.DeleteOutput(j, 1, 4); },
     [](CZQOtherCopy& o, int16_t j) { o.DeleteOutput(j, 1, 3); },
     [](CZQOtherCopy& o, int16_t j) {
       o.Exec("UPDATE OutputCircuits SET ProcessType = 13 WHERE JobID = " + std::to_string(j) +
              " AND VersionNo = 1 AND CktNo = 4");
     }},
    {"an output zone", false, "Output Zone", "Smoke Control",
     [](CZQOtherCopy& o, int16_t j) { o.DeleteAndRenumber(Number("OutputZones", "CktNo", j, 1)); },
     [](CZQOtherCopy& o, int16_t j) { o.DeleteAndRenumber(Number("OutputZones", "CktNo", j, 0)); },
     [](CZQOtherCopy& o, int16_t j) {
       o.Exec("UPDATE OutputZones SET ProcessType = 13 WHERE JobID = " + std::to_string(j) +
              " AND VersionNo = 1 AND CktNo = 1");
     }},
    {"a bypass group", false, "Bypass Groups", "Kitchen Bypass",
     [](CZQOtherCopy& o, int16_t j) { o.DeleteAndRenumber(Number("BypGrps", "BypGrpNo", j, 2)); },
     [](CZQOtherCopy& o, int16_t j) { o.DeleteAndRenumber(Number("BypGrps", "BypGrpNo", j, 1)); },
     [](CZQOtherCopy& o, int16_t j) {
       o.Exec("UPDATE BypGrps SET Tag = 'Kitchen Bypass B' WHERE JobID = " + std::to_string(j) +
              " AND VersionNo = 1 AND BypGrpNo = 2");
     }},
    {"a display item", false, "96 LED Frame", "Lobby Smoke",
     [](CZQOtherCopy& o, int16_t j) { o.DeleteAndRenumber(Number("DisplayFrames", "FrameNo", j, 1, {{"CPUNo", 1}})); },
     [](CZQOtherCopy& o, int16_t j) { o.DeleteAndRenumber(Number("DisplayFrames", "FrameNo", j, 0, {{"CPUNo", 1}})); },
     [](CZQOtherCopy& o, int16_t j) {
       o.Exec("UPDATE LedDefinitions SET LedType = 89 WHERE JobID = " + std::to_string(j) +
              " AND VersionNo = 1 AND LedGrp = 21");
     }},
    {"a status condition", false, "Common System Status", "2", nullptr, nullptr,
     [](CZQOtherCopy& o, int16_t j) {
       o.Exec("UPDATE StatusFlags SET Silenceable = 0 WHERE JobID = " + std::to_string(j) +
              " AND VersionNo = 1 AND Status = 2");
     }},
    {"a hazard zone", true, "Hazard Zones", "Server Room Release",
     [](CZQOtherCopy& o, int16_t j) { o.DeleteAndRenumber(Number("HazardZones", "ZoneNo", j, 0)); }, nullptr,
     [](CZQOtherCopy& o, int16_t j) {
       o.Exec("UPDATE HazardZones SET Type = 2 WHERE JobID = " + std::to_string(j) + " AND VersionNo = 1 AND ZoneNo = 0");
     }},
};

// Another program's change: of the selected item (refused), or a row
// added elsewhere in the version (the command goes on).
enum class EChange { Remove, Renumber, Retype, Elsewhere };
const char* NameOf(EChange c) {
  switch (c) {
    case EChange::Remove: return "deletes the selected item";
    case EChange::Renumber: return "deletes an item before it";
    case EChange::Retype: return "changes its type";
    case EChange::Elsewhere: return "adds a row elsewhere";
  }
  return "";
}

struct SSweepCase {
  const SKind* kind;
  EChange change;
};

void PrintTo(const SSweepCase& c, std::ostream* os) { *os << c.kind->name << ", another program " << NameOf(c.change); }

enum class EAction { Delete, Add };

// One run of one command on one page: on a fresh copy, the change another
// program makes after the fill (or, for the comparison, before it).
struct SRun {
  bool possible = false;  // the page had a row (Delete) or a candidate (Add)
  std::string chosen;     // the chosen row's texts
  bool ran = false;       // the command ran through
  std::string shown;      // what the program said
  Lines written;          // what changed in the version
};

class CSweepRun : public CZQShownPagesFixture {
public:
  CSweepRun(const SKind& kind) : m_kind(kind) {
    m_job = 1;
    if (kind.groupsJob) m_job = static_cast<int16_t>(ZQAddGroupsJob(Path()));
    Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = " + std::to_string(m_job) + " AND VersionNo = 1");
    Open(m_job, 1);
  }
  void Apply(EChange change) {
    CZQOtherCopy other(Path());
    const Change* c = change == EChange::Remove     ? &m_kind.remove
                      : change == EChange::Renumber ? &m_kind.renumber
                      : change == EChange::Retype   ? &m_kind.retype
                                                    : nullptr;
    if (c) {
      (*c)(other, m_job);
      return;
    }
    // A correlation of two circuits that neither page of the items shows.
    other.Exec("INSERT INTO IOCorrs (JobID, VersionNo, IptCkt, OptCkt) VALUES (" + std::to_string(m_job) +
               ", 1, 13, 15)");
  }
  // The page (of the pane, or of the dialog for Add) at the index, its
  // first row chosen (the row of those texts, when given).
  CZQPgBase* Choose(EAction action, int index, const std::string& texts) {
    ShowAndSelect(m_kind.item, m_kind.row);
    CZQPgBase* page = nullptr;
    if (action == EAction::Delete) {
      if (index >= pane->GetPageCount()) return nullptr;
      pane->ActivateFromTab(index);
      page = pane->GetPage(index);
    } else {
      ZQRunCommand([&] { List().OnCommand(ZQCmd::AddCorrelations); });
      CZQAddCorrsPresenter* sheet = CZQAddCorrsSheetDlg::SheetOf(*pane);
      if (!sheet || index >= sheet->GetPageCount()) return nullptr;
      sheet->ActivatePageAt(index);
      page = sheet->GetPage(index);
    }
    if (!page || page->GetColumnCount() == 0) return nullptr;
    CZQListModel& rows = page->List().Model();
    int row = rows.GetRowCount() > 0 ? 0 : -1;
    if (!texts.empty()) {
      row = -1;
      for (int r = 0; r < rows.GetRowCount(); ++r)
        if (Texts(rows, r) == texts) row = r;
    }
    if (row < 0) return nullptr;
    for (int r = 0; r < rows.GetRowCount(); ++r) rows.GetRow(r).selected = r == row;
    return page;
  }
  static std::string Texts(const CZQListModel& rows, int row) {
    std::string texts;
    for (const std::string& t : rows.GetRow(row).texts) texts += t + "|";
    return texts;
  }
  int16_t Job() const { return m_job; }

private:
  const SKind& m_kind;
  int16_t m_job = 1;
};

SRun RunOnce(const SKind& kind, EChange change, EAction action, int index, bool changeFirst,
             const std::string& texts = std::string()) {
  SRun run;
  CSweepRun t(kind);
  if (changeFirst) t.Apply(change);
  CZQPgBase* page = t.Choose(action, index, texts);
  if (!page) return run;
  run.possible = true;
  const CZQListModel& rows = page->List().Model();
  run.chosen = CSweepRun::Texts(rows, rows.GetSelectedRows().front());
  if (!changeFirst) t.Apply(change);
  const CZQVersionSnapshot before(t.Path(), t.Job(), 1);
  t.prompt.Clear();
  if (action == EAction::Delete) {
    t.prompt.Answer(ZQ_IDYES);
    run.ran = ZQRunCommand([&] { t.pane->OnKeyDelete(); });
  } else {
    run.ran = t.PressAdd();
  }
  run.shown = t.Shown();
  run.written = before.Diff(CZQVersionSnapshot(t.Path(), t.Job(), 1));
  return run;
}

std::string Joined(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n    " + line;
  return text;
}

// The pages of the pane with a row and the pages of the dialog with a
// candidate, for the selected item as the sample job holds it.
std::vector<std::pair<EAction, int>> Commands(const SKind& kind) {
  std::vector<std::pair<EAction, int>> commands;
  CSweepRun t(kind);
  t.ShowAndSelect(kind.item, kind.row);
  for (int i = 0; i < t.pane->GetPageCount(); ++i) {
    t.pane->ActivateFromTab(i);
    if (t.pane->GetPage(i)->GetColumnCount() > 0 && t.pane->GetPage(i)->List().Model().GetRowCount() > 0)
      commands.emplace_back(EAction::Delete, i);
  }
  ZQRunCommand([&] { t.List().OnCommand(ZQCmd::AddCorrelations); });
  if (CZQAddCorrsPresenter* sheet = CZQAddCorrsSheetDlg::SheetOf(*t.pane))
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
      sheet->ActivatePageAt(i);
      if (sheet->GetPage(i)->GetColumnCount() > 0 && sheet->GetPage(i)->List().Model().GetRowCount() > 0)
        commands.emplace_back(EAction::Add, i);
    }
  return commands;
}

class ShownPagesSweepTest : public ::testing::TestWithParam<SSweepCase> {};

TEST_P(ShownPagesSweepTest, EveryPageAndItsAddDialog) {
  const SSweepCase& c = GetParam();
  const std::vector<std::pair<EAction, int>> commands = Commands(*c.kind);
  EXPECT_FALSE(commands.empty()) << "no page of the item has a row or a candidate";
  for (const auto& [action, index] : commands) {
    const SRun race = RunOnce(*c.kind, c.change, action, index, false);
    SCOPED_TRACE(std::string(action == EAction::Delete ? "Delete" : "Add") + " on page " + std::to_string(index) +
                 ", row " + race.chosen);
    ASSERT_TRUE(race.possible);
    const bool refused = !race.ran && race.shown.find(CZQShownPagesFixture::kChanged) != std::string::npos;
    if (c.change != EChange::Elsewhere) {
      EXPECT_TRUE(refused) << "ran " << race.ran << ", said: " << race.shown << "wrote:" << Joined(race.written);
      EXPECT_EQ(race.written, Lines{});
      continue;
    }
    // The same command after the same change, made before the fill.
    const SRun control = RunOnce(*c.kind, c.change, action, index, true, race.chosen);
    ASSERT_TRUE(control.possible);
    EXPECT_FALSE(refused) << race.shown;
    EXPECT_EQ(race.ran, control.ran);
    EXPECT_EQ(race.shown, control.shown);
    EXPECT_EQ(race.written, control.written);
  }
}

std::vector<SSweepCase> Cases() {
  std::vector<SSweepCase> cases;
  for (const SKind& kind : kKinds) {
    if (kind.remove) cases.push_back({&kind, EChange::Remove});
    if (kind.renumber) cases.push_back({&kind, EChange::Renumber});
    if (kind.retype) cases.push_back({&kind, EChange::Retype});
    cases.push_back({&kind, EChange::Elsewhere});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(OtherProgram, ShownPagesSweepTest, ::testing::ValuesIn(Cases()));

}  // namespace
