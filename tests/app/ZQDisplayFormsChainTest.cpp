// The display forms against the tables each product's panel holds, from the
// job document's tree to the rows of a copy of the sample database and the
// bytes the build sends:
// - the messages of the 640 main display form take exactly what the
//   product's message tables hold (the ZQ-640's system-normal text is one
//   line of 20 characters), so a stored form always builds, and a built
//   message extracted and stored again unchanged builds the same bytes;
// - the access levels of the display settings form take every level the
//   build takes (0 to 4) and refuse the others, and a level read back from
//   the panel is shown and stored unchanged.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/ZQConvert.h"
#include "core/ZQError.h"
#include "core/ZQPanelText.h"
#include "database/recordsets/SetDisplayConfig.h"
#include "jobmodel/ZQNodeCpu.h"
#include "structs/ZQCMDAccessLevels.h"
#include "structs/ZQDSUDisplayTexts.h"
#include "tests/app/ZQShownViewFixture.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "views/ZQVw640Display.h"
#include "views/ZQVwDisplay.h"

namespace {

using Lines = std::vector<std::string>;
using V = CZQVwDisplay;
using V6 = CZQVw640Display;

const std::string kE = "\xC3\xA9";  // "é": one character of the panel, two bytes here

std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

std::string Bytes(CZQStruct& table) {
  return std::string(reinterpret_cast<const char*>(table.GetImage()), static_cast<size_t>(table.GetEntrySize()));
}

struct DisplayFormsChain : ::testing::Test, CZQShownViewFixture {
  // Makes job 1 a job of the product, opens it changeable and selects the
  // display node of kind T in the tree: its form is shown. The display
  // frames of job 1 (ZQ-6400-KR adders) are dropped from a job of another
  // product, whose adders they are not.
  template <class Form, class T>
  Form* Select(int product) {
    if (product != 5) Exec("DELETE FROM DisplayFrames WHERE JobID = 1");
    Exec("UPDATE Jobs SET ProductType = " + std::to_string(product) + " WHERE JobID = 1");
    Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 1");
    Open(1, 1);
    const IZQTreeSink::Item item = FindKind<T>();
    EXPECT_NE(item, nullptr) << "product " << product;
    if (!item) return nullptr;
    tree.Select(item);
    auto* form = dynamic_cast<Form*>(shown.get());
    EXPECT_NE(form, nullptr) << "product " << product << ": no display form shown";
    return form;
  }
  std::string Column(const std::string& column, int cpu) {
    return copy.Db()
        .GetValue("SELECT " + column + " FROM DisplayConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = " +
                  std::to_string(cpu))
        .AsText();
  }
  CZQVersionSnapshot Snapshot(bool outside = false) const { return CZQVersionSnapshot(copy.JobDbPath(), 1, 1, outside); }
  // Every changed row is the display row of the CPU.
  static void ExpectOnlyDisplayRow(const Lines& diff, int cpu) {
    ASSERT_EQ(diff.size(), 2u) << ::testing::PrintToString(diff);
    for (const std::string& line : diff) {
      EXPECT_EQ(line.rfind("[DisplayConfig] ", 0), 0u) << line;
      EXPECT_NE(line.find("CPUNo=" + std::to_string(cpu) + ","), std::string::npos) << line;
    }
  }
};

// Per product, the 640 main display form shows as many lines of each message
// as the product's table holds; a line of 19 or 20 "é" is stored (only CPU
// 8's row changes) and the product's table builds it byte for byte, 21 is
// refused with the limit named and nothing changes.
TEST_F(DisplayFormsChain, The640FormTakesWhatEachProductsMessageTablesHold) {
  for (const int product : {1, 2, 3, 4, 5, 6}) {
    const int normalLines = product == 1 ? 1 : 3;
    for (const bool normal : {true, false}) {
      const int lines = normal ? normalLines : 3;
      const int(&controls)[3] = normal ? V6::kNormalLines : V6::kAfterHoursLines;
      for (const size_t chars : {19u, 20u, 21u}) {
        SCOPED_TRACE("product " + std::to_string(product) + (normal ? " system normal, " : " after hours, ") +
                     std::to_string(chars) + " characters");
        V6* form = Select<V6, CZQNode640MainDisplay>(product);
        ASSERT_NE(form, nullptr);
        for (int k = 0; k < 3; ++k) {
          EXPECT_EQ(form->IsControlShown(controls[k]), k < lines) << k;
          EXPECT_EQ(form->IsControlEnabled(controls[k]), k < lines) << k;
        }
        const int last = controls[lines - 1];
        const std::string column = normal ? "SysNormalMsg" : "AfterHrsMsg";
        const CZQVersionSnapshot before = Snapshot(), others = Snapshot(true);
        const std::string line = Repeat(kE, chars);
        prompt.Clear();
        form->SetControlText(last, line);
        const bool stored = form->EditDone(static_cast<unsigned>(last));
        if (chars > CSetDisplayConfig::kMessageLineChars) {
          EXPECT_FALSE(stored);
          EXPECT_EQ(Shown(), "Please enter no more than 20 characters.\n");
          EXPECT_EQ(before.Diff(Snapshot()), Lines());
          continue;
        }
        ASSERT_TRUE(stored) << Shown();
        EXPECT_EQ(Shown(), "");
        EXPECT_EQ(others.Diff(Snapshot(true)), Lines());
        const std::string text = Column(column, 8);
        EXPECT_EQ(ZQCharCount(text), 20u * static_cast<size_t>(lines));
        EXPECT_EQ(ZQCharSlice(text, 20 * static_cast<size_t>(lines - 1), 20), line + std::string(20 - chars, ' '));

        std::unique_ptr<CZQDSUBannerMsg> table;
        if (normal) table = std::make_unique<CZQDSUSysNormalMsg>(1, 1, product, 0);
        else table = std::make_unique<CZQDSUSysOffHourMsg>(1, 1, product, 0);
        ASSERT_NO_THROW(table->BuildData());
        ASSERT_EQ(table->GetEntrySize(), 20 * lines + 1);
        std::string expected;
        ASSERT_TRUE(ZQToCP1252(text, expected));
        EXPECT_EQ(Bytes(*table), expected + '\0');
      }
    }
  }
}

// Build, extract into the row, store the form unchanged, build again: the
// same bytes for each product's message tables.
TEST_F(DisplayFormsChain, ABuiltMessageComesBackAndBuildsTheSameBytes) {
  for (const int product : {1, 5}) {
    SCOPED_TRACE("product " + std::to_string(product));
    V6* form = Select<V6, CZQNode640MainDisplay>(product);
    ASSERT_NE(form, nullptr);
    form->SetControlText(V6::IDC_NORMAL1, Repeat(kE, 20));
    form->SetControlText(V6::IDC_AFTERHRS3, "Call 555 " + kE);
    ASSERT_TRUE(form->EditDone(V6::IDC_NORMAL1)) << Shown();
    CZQDSUSysNormalMsg normal(1, 1, product, 0);
    CZQDSUSysOffHourMsg afterHours(1, 1, product, 0);
    normal.BuildData();
    afterHours.BuildData();
    const std::string normalBytes = Bytes(normal), afterHoursBytes = Bytes(afterHours);

    Exec("UPDATE DisplayConfig SET SysNormalMsg = 'x', AfterHrsMsg = 'y' WHERE JobID = 1");
    normal.ExtractData();
    afterHours.ExtractData();
    form = Select<V6, CZQNode640MainDisplay>(product);
    ASSERT_NE(form, nullptr);
    const CZQVersionSnapshot extracted = Snapshot();
    prompt.Clear();
    for (const int id : V6::kNormalLines) EXPECT_TRUE(form->EditDone(static_cast<unsigned>(id))) << id;
    for (const int id : V6::kAfterHoursLines) EXPECT_TRUE(form->EditDone(static_cast<unsigned>(id))) << id;
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(extracted.Diff(Snapshot()), Lines());

    CZQDSUSysNormalMsg normalAgain(1, 1, product, 0);
    CZQDSUSysOffHourMsg afterHoursAgain(1, 1, product, 0);
    normalAgain.BuildData();
    afterHoursAgain.BuildData();
    EXPECT_EQ(Bytes(normalAgain), normalBytes);
    EXPECT_EQ(Bytes(afterHoursAgain), afterHoursBytes);
  }
}

// A ZQ-7000 job with an SD annunciator at CPU 35: its display settings form
// takes the levels 0 to 4 of the access-level table, refuses -1 and 5 with
// the range named; a stored level reaches the table's byte, and only CPU
// 35's display row changes.
struct DisplayLevelsChain : DisplayFormsChain {
  static constexpr int kCPU = 35;
  static constexpr int32_t kFirmware = 0x02000000;  // with the manual-enable entry

  void SetUp() override {
    Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Printer, ReportFF, Tag, ManEnableMenu, "
         "IncrLampTest, Language) VALUES (1, 1, 35, 1, 0, 0, 'Annun 35', 1, 0, 0)");
    Exec("INSERT INTO DisplayConfig (JobID, VersionNo, CPUNo, TimeFmt, SysNormalMsg, AfterHrsMsg, ALReports, "
         "ALWalkTest, ALManualEnable, ALAutoProgram) VALUES (1, 1, 35, 1, 'Lobby', 'Closed', 3, 1, 1, 2)");
  }
  V* Form() { return Select<V, CZQNodeSDAnnun>(0); }
  std::unique_ptr<CZQCMDAccessLevels> Build() {
    auto table = std::make_unique<CZQCMDAccessLevels>(1, 1, 0, static_cast<uint8_t>(kCPU - 8), kFirmware, 0);
    table->BuildData();
    return table;
  }
};

TEST_F(DisplayLevelsChain, TheFormTakesEveryLevelTheTableTakes) {
  struct Case {
    const char* typed;
    bool stored;
  } cases[] = {{"0", true}, {"4", true}, {"5", false}, {"-1", false}};
  // ALWalkTest is entry 4 of the table, ALManualEnable entry 10.
  for (const auto& [edit, column, entry] : {std::tuple{4, "ALWalkTest", 4}, std::tuple{10, "ALManualEnable", 10}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(column) + " typed " + c.typed);
      V* form = Form();
      ASSERT_NE(form, nullptr);
      ASSERT_EQ(form->GetCPUNo(), kCPU);
      EXPECT_EQ(form->GetSpinRange(V::kLevelSpins[edit]), (std::pair<int, int>{0, 4}));
      const std::string before = Column(column, kCPU);
      const CZQVersionSnapshot mine = Snapshot(), others = Snapshot(true);
      prompt.Clear();
      form->SetControlText(V::kLevelEdits[edit], c.typed);
      EXPECT_EQ(form->EditDone(static_cast<unsigned>(V::kLevelEdits[edit])), c.stored) << Shown();
      EXPECT_EQ(others.Diff(Snapshot(true)), Lines());
      if (!c.stored) {
        EXPECT_EQ(Shown(), "Please enter an integer between 0 and 4.\n");
        EXPECT_EQ(mine.Diff(Snapshot()), Lines());
        EXPECT_EQ(Column(column, kCPU), before);
        continue;
      }
      EXPECT_EQ(Shown(), "");
      EXPECT_EQ(Column(column, kCPU), c.typed);
      if (before != c.typed) ExpectOnlyDisplayRow(mine.Diff(Snapshot()), kCPU);
      EXPECT_EQ(Build()->GetImage()[entry], std::stoi(c.typed));
    }
  }
}

// The table read back from the panel: level 4 comes back, the form shows it
// and stores it unchanged, and the build gives the same bytes; a level above
// 4 is refused by the extraction as by the build.
TEST_F(DisplayLevelsChain, ALevelReadBackIsShownAndStoredUnchanged) {
  Exec("UPDATE DisplayConfig SET ALReports = 4, ALClrEventLog = 4, ALManualEnable = 4 WHERE JobID = 1 AND CPUNo = 35");
  const std::unique_ptr<CZQCMDAccessLevels> built = Build();
  const std::string bytes = Bytes(*built);
  Exec("DELETE FROM DisplayConfig WHERE JobID = 1 AND CPUNo = 35");
  built->ExtractData();
  // The rest of the row as a stored form leaves it.
  Exec("UPDATE DisplayConfig SET TimeFmt = 1, SysNormalMsg = '" + ZQPadChars("Lobby", 60) + "', AfterHrsMsg = '" +
       ZQPadChars("Closed", 60) + "' WHERE JobID = 1 AND CPUNo = 35");

  V* form = Form();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->GetControlText(V::kLevelEdits[0]), "4");
  EXPECT_EQ(form->GetControlText(V::kLevelEdits[10]), "4");
  const CZQVersionSnapshot before = Snapshot();
  prompt.Clear();
  for (const int id : V::kLevelEdits) EXPECT_TRUE(form->EditDone(static_cast<unsigned>(id))) << id;
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(before.Diff(Snapshot()), Lines());
  EXPECT_EQ(Bytes(*Build()), bytes);

  // A 5 from the panel is refused, and no row is added.
  built->GetImage()[7] = 5;
  Exec("DELETE FROM DisplayConfig WHERE JobID = 1 AND CPUNo = 35");
  try {
    built->ExtractData();
    ADD_FAILURE() << "level 5 extracted";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), ZQERR_MAX_ACCESS_LEVEL);
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DisplayConfig WHERE JobID = 1 AND CPUNo = 35"), 0);
}

// A file holding job 1 as a job of a product whose adders its display frames
// are not (ZQ-7000, ZQ-640): opening it through the document builds the tree
// without a trap, shows the rest of the job and the display CPUs, names the
// CPU and frame it cannot show once, and selecting a display CPU shows it.
// Nothing of any job is written.
TEST_F(DisplayFormsChain, AnOlderFileWithAnotherProductsAddersOpensAndNamesWhatItCannotShow) {
  for (const int product : {0, 1}) {
    SCOPED_TRACE(product);
    theApp.ForgetLabelWarnings();
    Exec("UPDATE Jobs SET ProductType = " + std::to_string(product) + " WHERE JobID = 1");
    const CZQVersionSnapshot before = Snapshot(), others = Snapshot(true);
    const size_t told = prompt.GetShown().size();
    const int asserts = theApp.GetAssertCount();
    Open(1, 1);
    EXPECT_EQ(theApp.GetAssertCount(), asserts);
    std::vector<std::string> messages;
    for (size_t i = told; i < prompt.GetShown().size(); ++i) messages.push_back(prompt.GetShown()[i].text);
    ASSERT_EQ(messages.size(), 2u) << Shown();
    EXPECT_NE(messages[0].find("Job 1, Version 1: the display of CPU 1 cannot be shown from Frame 0 on"),
              std::string::npos)
        << messages[0];
    EXPECT_NE(messages[1].find("the display of CPU 2 cannot be shown"), std::string::npos) << messages[1];
    for (const char* node : {"Base I/O", "Loop 2", "DLM-6400", "DL-5000", "Main Display"})
      EXPECT_NE(Find(node), nullptr) << node;
    EXPECT_EQ(Find("96 LED Frame"), nullptr);
    // Shown again, as on every refresh: nothing told twice, nothing trapped.
    const IZQTreeSink::Item annun = Find("DL-5000");
    ASSERT_NE(annun, nullptr);
    tree.Select(annun);
    doc.RefreshAll();
    EXPECT_EQ(prompt.GetShown().size(), told + 2) << Shown();
    EXPECT_EQ(theApp.GetAssertCount(), asserts);
    EXPECT_EQ(before.Diff(Snapshot()), Lines());
    EXPECT_EQ(others.Diff(Snapshot(true)), Lines());
  }
}

}  // namespace
