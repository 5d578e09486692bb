// Every column of the rows a form shows, holding a value another program
// stored that the form cannot show as it stands (a number past its field's
// range, a text past its field's length, a text in the other case or with
// blanks at its ends): the job is opened, the user selects the form in the
// job tree and leaves each of its controls untouched. Nothing traps and no
// column of the version changes (a check may refuse the value, naming it). On a copy of the sample job database, the
// value written by a second connection before the job is opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/ZQShownViewFixture.h"
#include "tests/random/ZQRandomForms.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "views/ZQVwBaseForm.h"

namespace {

struct SFormRows {
  const char* name;
  const char* item;   // the tree item whose form is shown
  const char* table;  // the table of the rows it shows
  const char* where;  // the rows of the open version
  std::vector<std::string> keys;  // columns that name the row, left as they are
  const char* setup = nullptr;    // SQL run on the copy first
  // Columns the form's own rules set from other fields on every store are
  // left out (ZQSetByFormRules).
};
void PrintTo(const SFormRows& c, std::ostream* os) { *os << c.name; }

const SFormRows kForms[] = {
    // Leaving the rings at 0 asks whether to go back to the default.
    {"Dialer", "Dialer", "DialerConfig", "JobID = 1 AND VersionNo = 1", {},
     "UPDATE DialerConfig SET RingDetCount = 5 WHERE JobID = 1 AND VersionNo = 1"},
    // A dialer whose reports all go to account 1, with no second account
    // or telephone: a blank stored there is a text the form may take.
    {"DialerOneAccount", "Dialer", "DialerConfig", "JobID = 1 AND VersionNo = 1", {},
     "UPDATE DialerConfig SET RingDetCount = 5, AlarmReport = 1, SupvReport = 1, TrblReport = 1, AccountID2 = '', "
     "Telephone2 = '' WHERE JobID = 1 AND VersionNo = 1"},
    {"MainDisplay", "Main Display", "DisplayConfig", "JobID = 1 AND VersionNo = 1 AND CPUNo = 8", {"CPUNo"}},
    {"JobDetailsOptions", "Job Details:", "Options", "JobID = 1 AND VersionNo = 1", {}},
    {"JobDetailsVersion", "Job Details:", "JobVersions", "JobID = 1 AND VersionNo = 1",
     {"Status", "VersionType", "JobGUID"}},
    // Job 1 made a ZQ-7000 job: the form of product type 0. Leaving "Enable
    // Auto After Hours" writes the holiday-trouble row ("no date" while the
    // date is not set): the row is there already.
    {"JobDetails7000Options", "Job Details:", "Options", "JobID = 1 AND VersionNo = 1", {},
     "UPDATE Jobs SET ProductType = 0 WHERE JobID = 1; UPDATE Options SET SystemType = 1 WHERE JobID = 1; "
     "INSERT INTO Intervals (JobID, VersionNo, IntervalNo, Type, StartMin, StartHr, StartDay, StartMon, StartYr, "
     "StartDow, EndMin, EndHr, EndDay, EndMon, EndYr, EndDow) "
     "VALUES (1, 1, 3, 0, -1, -1, 1, 1, 2030, -1, -1, -1, -1, -1, -1, -1)"},
};

bool IsInteger(const std::string& v) {
  if (v.empty()) return false;
  size_t i = v[0] == '-' ? 1 : 0;
  if (i == v.size()) return false;
  for (; i < v.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(v[i]))) return false;
  return true;
}

// Values the form cannot show as they stand, in place of `value`.
std::vector<std::string> StoredValues(const std::string& value) {
  if (IsInteger(value)) return {"9999", "-1", "255", "32767"};
  std::string longer = value.empty() ? "Stored" : value;
  while (longer.size() < 90) longer += " and more words";
  std::string other = value;
  for (char& c : other)
    c = std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                    : static_cast<char>(std::toupper(c));
  return {longer, other == value ? value + "x" : other, " " + value + "  "};
}

std::string Quoted(const std::string& v) {
  std::string q = "'";
  for (char c : v) q += c == '\'' ? std::string("''") : std::string(1, c);
  return q + "'";
}

// The first tree item whose text starts with `text` (the job details item
// names the model, which a stored model past the list renames).
IZQTreeSink::Item FindItem(CZQShownViewFixture& f, const std::string& text, IZQTreeSink::Item parent = nullptr) {
  CZQTreeModel& m = *f.tree.GetModel();
  for (IZQTreeSink::Item item = m.GetFirstChild(parent); item; item = m.GetNextSibling(item)) {
    const std::string shown = m.GetText(item);
    if (shown == text || (text.back() == ':' && shown.rfind(text, 0) == 0)) return item;
    if (IZQTreeSink::Item found = FindItem(f, text, item)) return found;
  }
  return nullptr;
}

class FormStoredValuesTest : public ::testing::TestWithParam<SFormRows> {};

TEST_P(FormStoredValuesTest, UntouchedControlsKeepWhatAnotherProgramStored) {
  const SFormRows& c = GetParam();
  std::vector<std::pair<std::string, std::string>> columns;  // name, value
  {
    CZQShownViewFixture probe;
    if (c.setup) probe.Exec(c.setup);
    CZQSqliteDb db(probe.copy.JobDbPath(), true);
    const auto names = db.Rows(std::string("SELECT name, pk FROM pragma_table_info('") + c.table + "')");
    const auto rows = db.Rows(std::string("SELECT * FROM [") + c.table + "] WHERE " + c.where);
    ASSERT_EQ(rows.size(), 1u) << "the sample job changed";
    for (size_t i = 0; i < names.size(); ++i) {
      const std::string& name = names[i][0];
      if (name == "JobID" || name == "VersionNo" || names[i][1] != "0" || rows[0][i] == "NULL") continue;
      if (std::find(c.keys.begin(), c.keys.end(), name) != c.keys.end()) continue;
      if (ZQSetByFormRules(c.table, name)) continue;
      columns.emplace_back(name, rows[0][i]);
    }
  }
  ASSERT_FALSE(columns.empty());
  for (const auto& [column, stored] : columns)
    for (const std::string& value : StoredValues(stored)) {
      SCOPED_TRACE(column + " = \"" + value + "\"");
      auto f = std::make_unique<CZQShownViewFixture>();
      f->Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 1 AND VersionNo = 1");
      if (c.setup) f->Exec(c.setup);
      try {
        CZQSqliteDb other(f->copy.JobDbPath());
        other.Exec(std::string("UPDATE [") + c.table + "] SET [" + column + "] = " +
                   (IsInteger(value) ? value : Quoted(value)) + " WHERE " + c.where);
      } catch (const std::exception&) {
        continue;  // a constraint of the column refuses it
      }
      f->Open(1, 1);
      const IZQTreeSink::Item item = FindItem(*f, c.item);
      ASSERT_NE(item, nullptr) << c.item;
      f->tree.Select(item);
      auto* form = dynamic_cast<CZQVwBaseForm*>(f->shown.get());
      ASSERT_NE(form, nullptr) << "no form shown";
      const CZQVersionSnapshot before(f->copy.JobDbPath(), 1, 1);
      f->prompt.Clear();
      for (const SZQFormInput& in : ZQFormInputs(*form)) {
        if (in.kind == SZQFormInput::Button) continue;
        form->LeaveControl(static_cast<unsigned>(in.id));
      }
      // A check may refuse the stored value, naming it; nothing is written.
      EXPECT_EQ(before.Diff(CZQVersionSnapshot(f->copy.JobDbPath(), 1, 1)), std::vector<std::string>{})
          << f->Shown();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryColumn, FormStoredValuesTest, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<SFormRows>& info) { return std::string(info.param.name); });

}  // namespace
