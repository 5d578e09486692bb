// Device-tag lists: the CSV fields, the round trip of every tag through
// export and import, and the table of bad lines of the import.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "app/jobdoc/ZQDevTags.h"
#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQPanelText.h"
#include "core/ZQStrings.h"
#include "platform/dao/DaoRecordset.h"
#include "tests/app/ZQJobDocTestUtil.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/support/ZQHostileFiles.h"
#include "tests/support/ZQVersionSnapshot.h"

namespace {

TEST(DevTagsCsv, FitQuoteAndSplit) {
  EXPECT_EQ(ZQFitText20("A"), "A" + std::string(19, ' '));
  EXPECT_EQ(ZQFitText20(std::string(25, 'x')), std::string(25, 'x'));  // never cut
  EXPECT_EQ(ZQFitText20("B\xC3\xBCro"), "B\xC3\xBCro" + std::string(16, ' '));  // characters, not bytes

  const std::vector<std::string> fields[] = {
      {"1", "12", "1", "Plain", "", "SMOKE"},
      {"1", "12", "1", "a, b", "say \"hi\"", "X"},
      {"2", "3", "2", " lead", "trail ", ""},
      {"0", "0", "0", "\"", ",", " "},
  };
  for (const auto& row : fields) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) line += (i ? ", " : "") + ZQQuoteTagField(row[i]);
    EXPECT_EQ(ZQSplitCSVLine(line), row) << line;
    EXPECT_EQ(ZQSplitCSVLine(line + "\r"), row) << "CR LF";
  }
  EXPECT_EQ(ZQSplitCSVLine("1,5"), (std::vector<std::string>{"1", "5"}));
  EXPECT_EQ(ZQSplitCSVLine(""), (std::vector<std::string>{""}));
}

struct DevTagsTest : ::testing::Test {
  CZQDbTestCopy copy;
  std::string Tag(bool input, int ckt) {
    return copy.Db()
        .GetValue(std::string("SELECT [Tag] FROM ") + (input ? "[InputCircuits]" : "[OutputCircuits]") +
                      " WHERE [JobID] = 3 AND [VersionNo] = 2 AND [CktNo] = ?",
                  {CDaoVariant(ckt)})
        .AsText();
  }
  void SetTag(bool input, int ckt, const std::string& tag) {
    copy.Db().Execute(std::string("UPDATE ") + (input ? "[InputCircuits]" : "[OutputCircuits]") +
                          " SET [Tag] = ? WHERE [JobID] = 3 AND [VersionNo] = 2 AND [CktNo] = ?",
                      {CDaoVariant(tag), CDaoVariant(ckt)});
  }
  void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // The file Export Tags of the document's version writes, as bytes.
  std::string Export(CZQTestDocShell& shell, CZQJobDoc& doc, const std::string& path) {
    shell.file = ZQFileChoice{path, 1};
    doc.OnExportTags();
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

// Every tag of every version in the database, by table, job, version and
// circuit.
std::map<std::string, std::string> AllTags(CZQDatabase& db);

// Export then import of an unchanged version changes no tag: a tag whose
// first half ends in a blank, one with a leading blank, one that an older
// import left filled up to 40 characters.
TEST_F(DevTagsTest, ExportThenImportKeepsEveryTag) {
  SetTag(true, 0, "Smoke, \"north\" wing of the dock");
  SetTag(true, 1, " leading blank");
  SetTag(true, 2, "Office Photo");
  SetTag(true, 3, "Office Heat" + std::string(29, ' '));
  const std::map<std::string, std::string> before = AllTags(copy.Db());
  const std::string path = copy.Dir().File("tags.csv");
  ASSERT_TRUE(ZQExportDevTags(3, 2, path));
  std::ifstream in(path, std::ios::binary);
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(header, "\xEF\xBB\xBFLoop, Addr, SubAddr, Tag1, Tag2, DevType,\r");
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first.rfind("0,1,1,Signals Warehouse,,", 0), 0u) << first;  // loop 0 first

  CZQWarnErrList list;
  EXPECT_EQ(ZQImportDevTags(3, 2, path, 0, list), EZQTagImport::Done);
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(ZQImportDevTags(3, 2, path, 1, list), EZQTagImport::Done);
  EXPECT_EQ(AllTags(copy.Db()), before);
  EXPECT_EQ(Tag(true, 0), "Smoke, \"north\" wing of the dock");
  EXPECT_EQ(Tag(false, 3), "Signals Yard");
}

// The second points of multi-point devices (job 2: the heat point at 247 of
// the detector at 6, the second relay at 262 of the module at 21) are
// written under their device's address with sub-address 2, and read back
// onto the same circuits.
TEST_F(DevTagsTest, SecondPointsTravelUnderTheirDevicesAddress) {
  const std::string path = copy.Dir().File("points.csv");
  ASSERT_TRUE(ZQExportDevTags(2, 1, path));
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  auto starting = [&](const std::string& prefix) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  EXPECT_EQ(starting("1,6,2,Lab Heat,"), 1);
  EXPECT_EQ(starting("1,21,2,Air Handler B,"), 1);
  EXPECT_EQ(starting("1,247,"), 0);
  EXPECT_EQ(starting("1,262,"), 0);

  auto tagOf = [&](const char* table, int addr) {
    return copy.Db()
        .GetValue(std::string("SELECT [Tag] FROM [") + table +
                      "] WHERE [JobID] = 2 AND [VersionNo] = 1 AND [LoopNo] = 1 AND [DevAddr] = ?",
                  {CDaoVariant(addr)})
        .AsText();
  };
  copy.Db().Execute("UPDATE [InputCircuits] SET [Tag] = 'x' WHERE [JobID] = 2 AND [VersionNo] = 1 AND [DevAddr] = 247");
  copy.Db().Execute("UPDATE [OutputCircuits] SET [Tag] = 'y' WHERE [JobID] = 2 AND [VersionNo] = 1 AND [DevAddr] = 262");
  CZQWarnErrList list;
  EXPECT_EQ(ZQImportDevTags(2, 1, path, 0, list), EZQTagImport::Done);
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(ZQImportDevTags(2, 1, path, 1, list), EZQTagImport::Done);
  EXPECT_EQ(tagOf("InputCircuits", 247), "Lab Heat");
  EXPECT_EQ(tagOf("InputCircuits", 6), "Lab Photo/Heat/CO");
  EXPECT_EQ(tagOf("OutputCircuits", 262), "Air Handler B");
  EXPECT_EQ(tagOf("OutputCircuits", 21), "Air Handler A");
}

TEST_F(DevTagsTest, BadLinesOfTheImport) {
  struct Row {
    const char* name;
    std::string body;
    EZQTagImport result;
    std::vector<std::string> messages;
  } rows[] = {
      {"header only", "Loop, Addr, SubAddr, Tag1, Tag2, DevType,\r\n", EZQTagImport::Empty, {}},
      {"nothing", "", EZQTagImport::Empty, {}},
      {"too few fields", "h\n1, 5\n", EZQTagImport::Messages, {"Invalid Value! Line Number: 2."}},
      {"no number", "h\n1, x, 1, A, B\n", EZQTagImport::Messages, {"Invalid Value! Line Number: 2."}},
      {"sub-address 0", "h\n1, 1, 0, A, B\n", EZQTagImport::Messages, {"Device not matched! Line Number: 2."}},
      {"no device", "h\n1, 99, 1, A, B\n", EZQTagImport::Messages, {"Device not matched! Line Number: 2."}},
      {"twice", "h\n1, 1, 1, A, B\n1, 1, 1, C, D\n", EZQTagImport::Messages,
       {"Duplicate Address Found! Line Number: 3."}},
      {"good, LF only", "h\n1, 1, 1, A, B\n2, 2, 1, C, D\n", EZQTagImport::Done, {}},
      {"blanks around numbers", "h\n 1 ,1 , 1\t, A, B\n", EZQTagImport::Done, {}},
      // A number that does not fit its field, or has more after it, is
      // refused: its low bits would name another device.
      {"bad numbers",
       "h\n257, 1, 1, A, B\n-255, 65538, 1, A, B\n1abc, 1, 1, A, B\n1, 1x, 1, A, B\n1, 1, 1 1, A, B\n"
       "1, 65536, 1, A, B\n1, 1, 65537, A, B\n-1, 1, 1, A, B\n99999999999, 1, 1, A, B\n, 1, 1, A, B\n",
       EZQTagImport::Messages,
       {"Invalid Value! Line Number: 2.", "Invalid Value! Line Number: 3.", "Invalid Value! Line Number: 4.",
        "Invalid Value! Line Number: 5.", "Invalid Value! Line Number: 6.", "Invalid Value! Line Number: 7.",
        "Invalid Value! Line Number: 8.", "Invalid Value! Line Number: 9.", "Invalid Value! Line Number: 10.",
        "Invalid Value! Line Number: 11."}},
      {"largest numbers", "h\n255, 65535, 65535, A, B\n", EZQTagImport::Messages,
       {"Device not matched! Line Number: 2."}},
      // Tag halves a panel cannot show: a character without a Windows-1252
      // form, 21 characters of 42 bytes.
      {"bad tag texts",
       "h\n1, 2, 1, A, \xE4\xB8\xAD\n2, 1, 1, " + [] {
         std::string e21;
         for (int i = 0; i < 21; ++i) e21 += "\xC3\xA9";
         return e21;
       }() + ", B\n2, 2, 1, \xC3\xA9t\xC3\xA9 \xE2\x82\xAC, B\n",
       EZQTagImport::Messages,
       {"Invalid Value! Line Number: 2.", "Invalid Value! Line Number: 3."}},
      // A file that is not UTF-8 is the spreadsheet's Windows-1252: 20,040
      // euro signs are too long, "A\xFF" is two characters.
      {"Windows-1252", "h\n2, 1, 1, " + std::string(20040, '\x80') + ", B\n1, 1, 1, A\xFF, B\n",
       EZQTagImport::Messages, {"Invalid Value! Line Number: 2."}},
  };
  const std::string path = copy.Dir().File("bad.csv");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Write(path, r.body);
    CZQWarnErrList list;
    EXPECT_EQ(ZQImportDevTags(3, 2, path, 0, list), r.result);
    ASSERT_EQ(list.GetCount(), r.messages.size());
    for (size_t i = 0; i < r.messages.size(); ++i) {
      EXPECT_EQ(list.GetEntries()[i].kind, 0);
      EXPECT_EQ(list.GetEntries()[i].text, r.messages[i]);
    }
  }
  CZQWarnErrList list;
  EXPECT_EQ(ZQImportDevTags(3, 2, copy.Dir().File("missing.csv"), 0, list), EZQTagImport::OpenFailed);
  // The blank the exporter writes is not part of the tag, nor are the
  // blanks that fill the second half.
  Write(path, "h\r\n1, 1, 1, A, B, X\r\n");
  EXPECT_EQ(ZQImportDevTags(3, 2, path, 1, list), EZQTagImport::Done);
  EXPECT_EQ(Tag(true, 0), "A" + std::string(19, ' ') + "B");
  Write(path, "h\r\n1, 1, 1, " + std::string(20, 'x') + ", , X\r\n");
  EXPECT_EQ(ZQImportDevTags(3, 2, path, 1, list), EZQTagImport::Done);
  EXPECT_EQ(Tag(true, 0), std::string(20, 'x'));
}

TEST_F(DevTagsTest, ImportCommandAsksBeforeChangingAndStoresAfterWarnings) {
  CZQTestDocShell shell;
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(3, 2);
  const std::string path = copy.Dir().File("cmd.csv");
  Write(path, "h\n1, 1, 1, New, Tag\n1, 99, 1, A, B\n");
  shell.file = ZQFileChoice{path, 1};
  ZQTestPrompt().Answer(ZQ_IDNO);  // 339: stays protected, nothing stored
  doc.OnImportTags();
  EXPECT_EQ(Tag(true, 0), "Loading Dock Smoke");
  EXPECT_TRUE(shell.warnings.empty());

  ZQTestPrompt().Answer(ZQ_IDYES);
  doc.OnImportTags();
  ASSERT_EQ(shell.warnings.size(), 1u);
  EXPECT_EQ(shell.warnings[0], std::make_pair(1, path));
  EXPECT_EQ(Tag(true, 0), "New" + std::string(17, ' ') + "Tag");
  // The row the warnings named was not imported: no success is said.
  EXPECT_EQ(ZQTestPrompt().GetShown().back().text,
            "The tags of the other rows were imported. 1 row was not imported: Line Number: 3.");
  EXPECT_EQ(shell.suspends, (std::vector<bool>{true, false}));

  // The export's default name comes from the description, made safe.
  copy.Db().Execute("UPDATE [Jobs] SET [Description] = 'a/b' WHERE [JobID] = 3");
  doc.RefreshAll();
  shell.file = ZQFileChoice{copy.Dir().File("out.csv"), 1};
  doc.OnExportTags();
  EXPECT_EQ(shell.fileRequests.back().defaultName, "a_b_3-02");
  EXPECT_EQ(ZQTestPrompt().GetShown().back().text, "Tags exported successfully");
}

// A file that is no regular file, or is past the bounds of a tag file, is
// refused at once by Import Tags with a message naming why: no hang on a
// FIFO, no memory eaten by a device or an endless line, no tag changed.
TEST_F(DevTagsTest, ImportCommandRefusesWhatIsNoTagFile) {
  CZQHostileFiles files;
  struct Case {
    std::string name, path, reason;
  };
  std::vector<Case> cases;
  for (const SZQHostileFile& f : files.NotRegular()) cases.push_back({f.name, f.path, "It is not a regular file."});
  cases.push_back({"long line", files.LongLine("long.csv", kZQTagFileMaxLine + 1, "h\r\n1, 1, 1, A, B, X\r\n"),
                   ZQFormat("Line 3 is longer than %zu characters.", kZQTagFileMaxLine)});
  cases.push_back({"sparse", files.Sparse("huge.csv", kZQTagFileMaxSize + 1), "The file is larger than"});
  const std::map<std::string, std::string> before = AllTags(copy.Db());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CZQTestDocShell shell;
    CZQJobDoc doc(&shell);
    doc.SetActiveJob(3, 2);
    shell.file = ZQFileChoice{c.path, 1};
    ZQTestPrompt().Clear();
    ZQTestPrompt().Answer(ZQ_IDYES);  // the version may be edited
    doc.OnImportTags();
    ASSERT_FALSE(ZQTestPrompt().GetShown().empty());
    const std::string shown = ZQTestPrompt().GetShown().back().text;
    EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.path), std::string::npos) << shown;
    EXPECT_TRUE(shell.warnings.empty());
    EXPECT_EQ(AllTags(copy.Db()), before);
  }
  // A line at the bound is read, and refused as a bad line only.
  CZQWarnErrList list;
  EXPECT_EQ(ZQImportDevTags(3, 2, files.LongLine("at.csv", kZQTagFileMaxLine, "h\n"), 0, list),
            EZQTagImport::Messages);
}

std::map<std::string, std::string> AllTags(CZQDatabase& db) {
  std::map<std::string, std::string> tags;
  for (const char* table : {"InputCircuits", "OutputCircuits"}) {
    CDaoRecordset rows(&db);
    rows.Open(dbOpenSnapshot, std::string("SELECT [JobID], [VersionNo], [CktNo], [Tag] FROM [") + table + "]");
    for (; !rows.IsEOF(); rows.MoveNext())
      tags[ZQFormat("%s %lld-%lld #%lld", table, rows.GetFieldValue(0).AsInt(), rows.GetFieldValue(1).AsInt(),
                    rows.GetFieldValue(2).AsInt())] = rows.GetFieldValue(3).AsText();
  }
  return tags;
}

// Keeps the messages the warnings dialog would list.
struct CWarningsShell : CZQTestDocShell {
  bool ShowWarnings(int action, const std::string& path) override {
    for (const auto& entry : theApp.GetWarnErrList().GetEntries()) shown.push_back(entry.text);
    return CZQTestDocShell::ShowWarnings(action, path);
  }
  std::vector<std::string> shown;
};

TEST_F(DevTagsTest, ImportCommandWithBadNumbersChangesOnlyTheNamedDevice) {
  CWarningsShell shell;
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(3, 2);
  // Cut to their low bits, the first two lines would name loop 1, address 1
  // and loop 1, address 2; the third would be read as loop 1.
  const std::string path = copy.Dir().File("aliases.csv");
  Write(path,
        "Loop, Addr, SubAddr, Tag1, Tag2, DevType,\r\n257, 1, 1, Wrong, One, X\r\n-255, 65538, 1, Wrong, Two, X\r\n"
        "1abc, 1, 1, Wrong, Three, X\r\n1, 20, 1, Roller, Door East, X\r\n");
  shell.file = ZQFileChoice{path, 1};
  const std::map<std::string, std::string> before = AllTags(copy.Db());
  ZQTestPrompt().Answer(ZQ_IDYES);  // the version may be edited
  doc.OnImportTags();

  // The warnings name the three lines; going on stores the good line only.
  ASSERT_EQ(shell.warnings.size(), 1u);
  EXPECT_EQ(shell.shown, (std::vector<std::string>{"Invalid Value! Line Number: 2.", "Invalid Value! Line Number: 3.",
                                                   "Invalid Value! Line Number: 4."}));
  EXPECT_EQ(ZQTestPrompt().GetShown().back().text,
            "The tags of the other rows were imported. 3 rows were not imported: Line Numbers: 2, 3, 4.");

  std::map<std::string, std::string> expected = before;
  expected["OutputCircuits 3-2 #5"] = "Roller" + std::string(14, ' ') + "Door East";
  EXPECT_EQ(AllTags(copy.Db()), expected);
}

// A second line of an address the file already named is refused, and going
// on past the warning does not store it over the first line's device: not
// for two lines the user typed, nor for the version's own export where
// another program put two circuits at one address (the sprinkler flow input
// moved to the roller door's address 20: the door's line named the input).
TEST_F(DevTagsTest, ASecondLineOfAnAddressIsNamedAndNotStoredOverTheFirst) {
  const std::string typed = copy.Dir().File("twice.csv");
  const std::string exported = copy.Dir().File("shared.csv");
  Write(typed, "Loop, Addr, SubAddr, Tag1, Tag2, DevType,\r\n1, 1, 1, Typed, One, X\r\n1, 1, 1, Typed, Two, X\r\n");
  const struct {
    const char* what;
    const std::string& path;
    int line;
    std::map<std::string, std::string> changed;
  } cases[] = {
      {"two typed lines", typed, 3, {{"InputCircuits 3-2 #0", "Typed" + std::string(15, ' ') + "One"}}},
      {"the version's own file", exported, 8, {}},
  };
  copy.Db().Execute("UPDATE [InputCircuits] SET [DevAddr] = 20 WHERE [JobID] = 3 AND [VersionNo] = 2 AND [CktNo] = 1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CWarningsShell shell;
    CZQJobDoc doc(&shell);
    doc.SetActiveJob(3, 2);
    std::map<std::string, std::string> expected = AllTags(copy.Db());
    for (const auto& [key, tag] : c.changed) expected[key] = tag;
    shell.file = ZQFileChoice{c.path, 1};
    if (&c.path == &exported) doc.OnExportTags();
    ZQTestPrompt().Answer(ZQ_IDYES);  // the version may be edited
    doc.OnImportTags();
    const std::string line = std::to_string(c.line);
    EXPECT_EQ(shell.shown, std::vector<std::string>{"Duplicate Address Found! Line Number: " + line + "."});
    EXPECT_EQ(ZQTestPrompt().GetShown().back().text,
              "The tags of the other rows were imported. 1 row was not imported: Line Number: " + line + ".");
    EXPECT_EQ(AllTags(copy.Db()), expected);
  }
}

// Circuits another program left where this program never puts them (job 2:
// the lab detector moved from address 6 to 1000, past the loop's addresses,
// away from its heat point at 247) travel under the address the import
// finds them by: Export Tags then Import Tags, as the user runs them,
// changes no row; the heat point, whose device is no longer at 6, is named
// and keeps its tag. Nor does a line that names the heat point by its own
// number (247.1, where it is the detector's point 6.2) reach it.
TEST_F(DevTagsTest, CircuitsAtAddressesOfAnotherProgramComeBackUnchanged) {
  copy.Db().Execute("UPDATE [JobVersions] SET [Status] = 0 WHERE [JobID] = 2");
  copy.Db().Execute("UPDATE [InputCircuits] SET [DevAddr] = 1000 WHERE [JobID] = 2 AND [VersionNo] = 1 AND "
                    "[LoopNo] = 1 AND [DevAddr] = 6");
  const std::string exported = copy.Dir().File("moved.csv");
  const std::string typed = copy.Dir().File("typed.csv");
  Write(typed, "Loop, Addr, SubAddr, Tag1, Tag2, DevType,\r\n1,247,1,Typed,,\r\n");
  const struct {
    const char* what;
    const std::string& path;
    std::vector<std::string> warnings;
  } cases[] = {
      {"the version's own file", exported, {"Device not matched! Line Number: 11."}},
      {"a line naming the heat point by its number", typed, {"Device not matched! Line Number: 2."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CWarningsShell shell;
    CZQJobDoc doc(&shell);
    doc.SetActiveJob(2, 1);
    const std::map<std::string, std::string> before = AllTags(copy.Db());
    const CZQVersionSnapshot rows(copy.JobDbPath(), 2, 1);
    shell.file = ZQFileChoice{c.path, 1};
    if (&c.path == &exported) {
      doc.OnExportTags();
      std::ifstream in(exported, std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_NE(text.find("\r\n1,1000,1,Lab Photo/Heat/CO,,"), std::string::npos) << text;
      EXPECT_NE(text.find("\r\n1,6,2,Lab Heat,,"), std::string::npos) << text;
    }
    ZQTestPrompt().Answer(ZQ_IDYES);  // the version may be edited
    doc.OnImportTags();
    EXPECT_EQ(shell.shown, c.warnings);
    EXPECT_EQ(AllTags(copy.Db()), before);
    EXPECT_EQ(rows.Diff(CZQVersionSnapshot(copy.JobDbPath(), 2, 1)), std::vector<std::string>{});
  }
}

// Tag halves count characters: a half of 20 accented characters is stored in
// its 20 places; a half of 21 is a bad line, named with its line number like
// the others, and stores nothing (it was cut without a word before).
TEST_F(DevTagsTest, ImportCommandCountsCharactersAndRefusesALongHalf) {
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  const std::string e = "\xC3\xA9";
  const std::string reception = "R\xC3\xA9" "ception \xC3\x89tage Nord";  // 20 characters, 22 bytes
  // The circuit of a loop device as AllTags names it: the input first.
  auto key = [&](int loop, int addr) {
    for (const char* table : {"InputCircuits", "OutputCircuits"}) {
      const CDaoVariant ckt = copy.Db().GetValue(
          std::string("SELECT [CktNo] FROM [") + table +
              "] WHERE [JobID] = 3 AND [VersionNo] = 2 AND [LoopNo] = ? AND [DevAddr] = ? ORDER BY [CktNo]",
          {CDaoVariant(loop), CDaoVariant(addr)});
      if (!ckt.IsNull()) return ZQFormat("%s 3-2 #%lld", table, ckt.AsInt());
    }
    ADD_FAILURE() << loop << "/" << addr;
    return std::string();
  };
  CWarningsShell shell;
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(3, 2);
  const std::string path = copy.Dir().File("accented.csv");
  Write(path, "Loop, Addr, SubAddr, Tag1, Tag2, DevType,\r\n"
              "1, 1, 1, " + repeat(e, 19) + ", " + repeat(e, 20) + ", X\r\n"
              "1, 2, 1, " + repeat(e, 21) + ", B, X\r\n"
              "2, 2, 1, " + reception + ", Lobby, X\r\n"
              "2, 1, 1, A, " + std::string(21, 'x') + ", X\r\n"
              "1, 20, 1, " + std::string(20, 'x') + ", Door, X\r\n");
  shell.file = ZQFileChoice{path, 1};
  const std::map<std::string, std::string> before = AllTags(copy.Db());
  ZQTestPrompt().Answer(ZQ_IDYES);
  doc.OnImportTags();
  ASSERT_EQ(shell.warnings.size(), 1u);
  EXPECT_EQ(shell.shown,
            (std::vector<std::string>{"Invalid Value! Line Number: 3.", "Invalid Value! Line Number: 5."}));
  std::map<std::string, std::string> expected = before;
  expected[key(1, 1)] = repeat(e, 19) + " " + repeat(e, 20);
  expected[key(2, 2)] = reception + "Lobby";
  expected[key(1, 20)] = std::string(20, 'x') + "Door";
  EXPECT_EQ(AllTags(copy.Db()), expected);
  EXPECT_EQ(ZQCharCount(expected[key(1, 1)]), 40u);
}

// Export Tags then Import Tags of every sample version, as the user runs
// them: no line is refused, and no row of any version changes.
TEST_F(DevTagsTest, EverySampleVersionComesBackThroughExportAndImport) {
  std::vector<std::pair<int16_t, int16_t>> versions;
  {
    CDaoRecordset rows(&copy.Db());
    rows.Open(dbOpenSnapshot, "SELECT [JobID], [VersionNo] FROM [JobVersions] WHERE [JobID] > 0 ORDER BY 1, 2");
    for (; !rows.IsEOF(); rows.MoveNext())
      versions.emplace_back(static_cast<int16_t>(rows.GetFieldValue(0).AsInt()),
                            static_cast<int16_t>(rows.GetFieldValue(1).AsInt()));
  }
  ASSERT_GE(versions.size(), 5u);
  // A version loaded on a panel is not changed in place.
  copy.Db().Execute("UPDATE [JobVersions] SET [Status] = 0");
  // Characters outside ASCII take two or three bytes here and one on the
  // panel: the halves are counted in characters.
  SetTag(true, 2, "B\xC3\xBCro S\xC3\xBC" "dfl\xC3\xBCgel \xE2\x82\xAC Rauchmelder");
  // Two switch inputs of job 1's display, both at loop 0, address 0.
  for (int ckt : {100, 101})
    copy.Db().Execute(ZQFormat("INSERT INTO [InputCircuits] ([JobID], [VersionNo], [CktNo], [LoopNo], [DevAddr], "
                               "[DevType], [ProcessType], [Silenceable], [Tag], [PrimDevAddr]) VALUES (1, 1, %d, 0, "
                               "0, 1024, 1, 1, 'Switch %d', -1)",
                               ckt, ckt));
  std::set<std::string> switches;
  {
    CDaoRecordset rows(&copy.Db());
    rows.Open(dbOpenSnapshot, "SELECT [JobID], [VersionNo], [CktNo] FROM [InputCircuits] WHERE [DevType] = 1024");
    for (; !rows.IsEOF(); rows.MoveNext())
      switches.insert(ZQFormat("InputCircuits %lld-%lld #%lld", rows.GetFieldValue(0).AsInt(),
                               rows.GetFieldValue(1).AsInt(), rows.GetFieldValue(2).AsInt()));
  }
  EXPECT_EQ(switches.size(), 2u);
  for (const auto& [job, version] : versions) {
    SCOPED_TRACE(ZQFormat("job %d-%d", job, version));
    CWarningsShell shell;
    CZQJobDoc doc(&shell);
    doc.SetActiveJob(job, version);
    const std::map<std::string, std::string> before = AllTags(copy.Db());
    const CZQVersionSnapshot rows(copy.JobDbPath(), job, version);
    const std::string path = copy.Dir().File(ZQFormat("tags-%d-%d.csv", job, version));
    shell.file = ZQFileChoice{path, 1};
    doc.OnExportTags();
    EXPECT_EQ(ZQTestPrompt().GetShown().back().text, "Tags exported successfully");
    ZQTestPrompt().Answer(ZQ_IDYES);  // the version may be edited
    doc.OnImportTags();
    EXPECT_EQ(shell.shown, std::vector<std::string>{});
    EXPECT_TRUE(shell.warnings.empty());
    EXPECT_EQ(ZQTestPrompt().GetShown().back().text, "Tags imported successfully");
    // The switch inputs of the display (all at loop 0, address 0) are no
    // loop devices: their tags stay as they were, each its own.
    EXPECT_EQ(AllTags(copy.Db()), before);
    EXPECT_EQ(rows.Diff(CZQVersionSnapshot(copy.JobDbPath(), job, version)), std::vector<std::string>{});
  }
  // Nor does a line name one of them.
  const std::string path = copy.Dir().File("switch.csv");
  Write(path, "h\r\n0, 0, 1, Not A, Switch, X\r\n");
  const std::map<std::string, std::string> before = AllTags(copy.Db());
  CZQWarnErrList list;
  EXPECT_EQ(ZQImportDevTags(1, 1, path, 0, list), EZQTagImport::Messages);
  ASSERT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(list.GetEntries()[0].text, "Device not matched! Line Number: 2.");
  EXPECT_EQ(ZQImportDevTags(1, 1, path, 1, list), EZQTagImport::Done);
  EXPECT_EQ(AllTags(copy.Db()), before);
}

// Export Tags of job 2 version 1, one line of the file changed as in a
// spreadsheet (the lab detector's second half typed), Import Tags: the
// detector's row is the one row of the database that changes, and its tag
// is stored as the loop view stores the same two lines.
TEST_F(DevTagsTest, OneChangedLineChangesOnlyItsOwnCircuitsTag) {
  copy.Db().Execute("UPDATE [JobVersions] SET [Status] = 0 WHERE [JobID] = 2");
  CWarningsShell shell;
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(2, 1);
  const std::string path = copy.Dir().File("one.csv");
  shell.file = ZQFileChoice{path, 1};
  doc.OnExportTags();
  std::string text;
  {
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string line = "1,6,1,Lab Photo/Heat/CO,,";
  const size_t at = text.find(line);
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, line.size(), "1,6,1,Lab Photo/Heat/CO,Room 12,");
  Write(path, text);

  const CZQVersionSnapshot rows(copy.JobDbPath(), 2, 1), others(copy.JobDbPath(), 2, 1, true);
  const std::string ckt = copy.Db()
                              .GetValue("SELECT [CktNo] FROM [InputCircuits] WHERE [JobID] = 2 AND [VersionNo] = 1 "
                                        "AND [LoopNo] = 1 AND [DevAddr] = 6")
                              .AsText();
  ZQTestPrompt().Answer(ZQ_IDYES);
  doc.OnImportTags();
  EXPECT_EQ(shell.shown, std::vector<std::string>{});
  EXPECT_EQ(ZQTestPrompt().GetShown().back().text, "Tags imported successfully");
  const std::vector<std::string> changed = rows.Diff(CZQVersionSnapshot(copy.JobDbPath(), 2, 1));
  ASSERT_EQ(changed.size(), 2u) << ::testing::PrintToString(changed);
  EXPECT_EQ(changed[0].rfind("[InputCircuits] - CktNo=" + ckt + ", ", 0), 0u) << changed[0];
  EXPECT_EQ(changed[1].rfind("[InputCircuits] + CktNo=" + ckt + ", ", 0), 0u) << changed[1];
  EXPECT_NE(changed[1].find("Tag=Lab Photo/Heat/CO   Room 12,"), std::string::npos) << changed[1];
  EXPECT_EQ(others.Diff(CZQVersionSnapshot(copy.JobDbPath(), 2, 1, true)), std::vector<std::string>{});
}

// Another program may put an input and an output at one address of a loop,
// each with further points on its own base (job 2, loop 1: an eight relay
// module at the lab detector's address 6, its relays at 250 and 251 while the
// detector's heat point is at 247; another at the smoke detector's address 1,
// whose base 252 places no point of its own, with relays at 253 and 254).
// Export Tags then Import Tags of the file unchanged changes no row: a line
// that repeats the address and point of the input's line before it is named
// as a second line, and every other line comes back to the circuit it was
// written for (relay 3 at address 1 once went to relay 2, relay 2 was not
// matched, nor was relay 3 at address 6). A line typed over in the file
// changes that circuit's tag and no other row; the output's line that
// repeats its input's address names no circuit.
TEST_F(DevTagsTest, AnInputAndAnOutputAtOneAddressEachKeepTheirOwnLines) {
  copy.Db().Execute("UPDATE [JobVersions] SET [Status] = 0 WHERE [JobID] = 2");
  copy.Db().Execute("UPDATE [InputCircuits] SET [PrimDevAddr] = 252 WHERE [JobID] = 2 AND [VersionNo] = 1 AND "
                    "[CktNo] = 0");
  for (const char* row : {"7, 1, 2316, 'Fan North', 253", "8, 253, 2322, 'Fan North 2', 1",
                          "9, 254, 2322, 'Fan North 3', 1", "10, 6, 2316, 'Damper Lab', 250",
                          "11, 250, 2322, 'Damper Lab 2', 6", "12, 251, 2322, 'Damper Lab 3', 6"})
    copy.Db().Execute(std::string("INSERT INTO [OutputCircuits] ([JobID], [VersionNo], [LoopNo], [ProcessType], "
                                  "[CktNo], [DevAddr], [DevType], [Tag], [PrimDevAddr]) VALUES (2, 1, 1, 15, ") +
                      row + ")");
  CWarningsShell shell;
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(2, 1);
  const std::string path = copy.Dir().File("shared.csv");
  const std::string text = Export(shell, doc, path);
  // The number of the file's line that begins with `start`.
  auto lineOf = [&](const std::string& start) {
    const size_t at = text.find("\r\n" + start);
    EXPECT_NE(at, std::string::npos) << start << "\n" << text;
    int n = 2;
    for (size_t i = text.find("\r\n"); i < at && at != std::string::npos; i = text.find("\r\n", i + 2)) ++n;
    return n;
  };
  for (const char* line : {"1,1,1,Reception Smoke,", "1,1,2,Fan North 2,", "1,1,3,Fan North 3,",
                           "1,6,1,Lab Photo/Heat/CO,", "1,6,2,Lab Heat,", "1,6,3,Damper Lab 3,"})
    lineOf(line);
  // Each of these repeats the address and point of the input's line before it.
  std::vector<int> repeated;
  for (const char* line : {"1,1,1,Fan North,", "1,6,1,Damper Lab,", "1,6,2,Damper Lab 2,"})
    repeated.push_back(lineOf(line));
  std::sort(repeated.begin(), repeated.end());
  std::vector<std::string> seconds;
  for (int n : repeated) seconds.push_back(ZQFormat("Duplicate Address Found! Line Number: %d.", n));

  const struct {
    const char* line;   // the line typed over; none: the file as exported
    const char* typed;
    const char* table;  // the circuit whose tag the typed line gives; none: no row changes
    int ckt;
  } edits[] = {
      {nullptr, nullptr, nullptr, 0},
      {"1,1,3,Fan North 3,", "1,1,3,Fan North Roof,", "OutputCircuits", 9},
      {"1,1,2,Fan North 2,", "1,1,2,Fan North Yard,", "OutputCircuits", 8},
      {"1,6,3,Damper Lab 3,", "1,6,3,Damper Lab East,", "OutputCircuits", 12},
      {"1,1,1,Reception Smoke,", "1,1,1,Reception Desk,", "InputCircuits", 0},
      {"1,6,2,Lab Heat,", "1,6,2,Lab Heat West,", "InputCircuits", 6},
      {"1,1,1,Fan North,", "1,1,1,Fan South,", nullptr, 0},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.typed ? e.typed : "as exported");
    // The file of the version as it is now (an earlier row's tag stored).
    std::string edited = Export(shell, doc, path);
    if (e.line) {
      const size_t at = edited.find("\r\n" + std::string(e.line));
      ASSERT_NE(at, std::string::npos) << e.line;
      edited.replace(at + 2, std::string(e.line).size(), e.typed);
    }
    const std::string typed = copy.Dir().File("typed.csv");
    Write(typed, edited);
    shell.file = ZQFileChoice{typed, 1};
    shell.shown.clear();
    const CZQVersionSnapshot rows(copy.JobDbPath(), 2, 1), others(copy.JobDbPath(), 2, 1, true);
    ZQTestPrompt().Answer(ZQ_IDYES);
    doc.OnImportTags();
    EXPECT_EQ(shell.shown, seconds);
    const std::vector<std::string> changed = rows.Diff(CZQVersionSnapshot(copy.JobDbPath(), 2, 1));
    EXPECT_EQ(others.Diff(CZQVersionSnapshot(copy.JobDbPath(), 2, 1, true)), std::vector<std::string>{});
    if (!e.table) {
      EXPECT_EQ(changed, std::vector<std::string>{});
      continue;
    }
    ASSERT_EQ(changed.size(), 2u) << ::testing::PrintToString(changed);
    const std::string table = std::string("[") + e.table + "] ", ckt = ZQFormat("CktNo=%d, ", e.ckt);
    EXPECT_EQ(changed[0].rfind(table + "- " + ckt, 0), 0u) << changed[0];
    EXPECT_EQ(changed[1].rfind(table + "+ " + ckt, 0), 0u) << changed[1];
    const std::string typedLine = e.typed;
    const std::string tag = typedLine.substr(6, typedLine.size() - 7);
    EXPECT_NE(changed[1].find("Tag=" + tag + ","), std::string::npos) << changed[1];
  }
}

// A further point below its device's base has no number of its own (job 2:
// the lab detector's base moved from its heat point at 247 to a CO point at
// 248): its line, written as point 2, named the CO point and gave it the
// heat point's tag. Export Tags then Import Tags changes no row; the heat
// point's line is not matched, and the CO point's, at the same place, is a
// second line.
TEST_F(DevTagsTest, APointBelowItsDevicesBaseIsNamedByNoLine) {
  copy.Db().Execute("UPDATE [JobVersions] SET [Status] = 0 WHERE [JobID] = 2");
  copy.Db().Execute("UPDATE [InputCircuits] SET [PrimDevAddr] = 248 WHERE [JobID] = 2 AND [VersionNo] = 1 AND "
                    "[CktNo] = 5");
  copy.Db().Execute("INSERT INTO [InputCircuits] ([JobID], [VersionNo], [CktNo], [LoopNo], [DevAddr], [DevType], "
                    "[ProcessType], [Silenceable], [Tag], [PrimDevAddr]) VALUES (2, 1, 7, 1, 248, 2323, 12, 1, "
                    "'Lab CO', 6)");
  CWarningsShell shell;
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(2, 1);
  const std::string text = Export(shell, doc, copy.Dir().File("below.csv"));
  const size_t heat = text.find("\r\n1,6,2,Lab Heat,"), co = text.find("\r\n1,6,2,Lab CO,");
  ASSERT_NE(heat, std::string::npos) << text;
  ASSERT_EQ(co, text.find("\r\n", heat + 2)) << text;  // the next line
  const int line = 2 + static_cast<int>(std::count(text.begin(), text.begin() + heat, '\n'));
  const CZQVersionSnapshot rows(copy.JobDbPath(), 2, 1), others(copy.JobDbPath(), 2, 1, true);
  ZQTestPrompt().Answer(ZQ_IDYES);
  doc.OnImportTags();
  EXPECT_EQ(shell.shown, (std::vector<std::string>{ZQFormat("Device not matched! Line Number: %d.", line),
                                                   ZQFormat("Duplicate Address Found! Line Number: %d.", line + 1)}));
  EXPECT_EQ(rows.Diff(CZQVersionSnapshot(copy.JobDbPath(), 2, 1)), std::vector<std::string>{});
  EXPECT_EQ(others.Diff(CZQVersionSnapshot(copy.JobDbPath(), 2, 1, true)), std::vector<std::string>{});
}

// A spreadsheet's reading and writing of a tag file, by Python's csv module
// (RFC 4180 and a spreadsheet's habits), which shares nothing with the
// program. "read IN OUT" writes the cells of every row of IN, one cell a
// line after a "=", rows ended by an empty line; "write IN OUT QUOTING EOL ENCODING"
// reads IN as a spreadsheet opens it and saves it again as OUT (ENCODING
// "marked-cp1252": Windows-1252 after a UTF-8 byte order mark).
const char* const kSpreadsheet = R"py(
import csv, sys
mode, src, dst = sys.argv[1], sys.argv[2], sys.argv[3]
with open(src, encoding="utf-8-sig", newline="") as f:
    rows = list(csv.reader(f))
if mode == "read":
    with open(dst, "w", encoding="utf-8", newline="\n") as out:
        for row in rows:
            for cell in row:
                out.write("=" + cell.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r") + "\n")
            out.write("\n")
else:
    quoting = {"minimal": csv.QUOTE_MINIMAL, "all": csv.QUOTE_ALL}[sys.argv[4]]
    eol = {"crlf": "\r\n", "lf": "\n", "cr": "\r"}[sys.argv[5]]
    # "marked-cp1252": a damaged save, the mark of UTF-8 before bytes of
    # Windows-1252.
    encoding, mark = sys.argv[6], b""
    if encoding == "marked-cp1252":
        encoding, mark = "cp1252", b"\xef\xbb\xbf"
    with open(dst, "w", encoding=encoding, newline="") as out:
        csv.writer(out, quoting=quoting, lineterminator=eol).writerows(rows)
    if mark:
        with open(dst, "rb") as f:
            data = f.read()
        with open(dst, "wb") as f:
            f.write(mark + data)
)py";

struct Spreadsheet {
  explicit Spreadsheet(const CZQTempDir& dir) : script(dir.File("spreadsheet.py")) {
    std::ofstream(script) << kSpreadsheet;
  }
  // The rows of the file as the spreadsheet shows them.
  std::vector<std::vector<std::string>> Read(const std::string& path) const {
    const std::string out = path + ".cells";
    Run("read '" + path + "' '" + out + "'");
    std::vector<std::vector<std::string>> rows(1);
    std::ifstream in(out);
    for (std::string cell; std::getline(in, cell);) {
      if (cell.empty()) {
        rows.emplace_back();
        continue;
      }
      std::string plain;
      for (size_t i = 1; i < cell.size(); ++i) {
        if (cell[i] == '\\' && i + 1 < cell.size()) {
          const char c = cell[++i];
          plain += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
        } else {
          plain += cell[i];
        }
      }
      rows.back().push_back(plain);
    }
    rows.pop_back();
    return rows;
  }
  // Opens the file and saves it as the spreadsheet does.
  void Save(const std::string& path, const std::string& out, const char* quoting, const char* eol,
            const char* encoding) const {
    Run("write '" + path + "' '" + out + "' " + quoting + " " + eol + " " + encoding);
  }
  void Run(const std::string& args) const {
    const std::string command = "python3 '" + script + "' " + args;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  std::string script;
};

// Export Tags writes what a spreadsheet reads cell for cell (a tag with a
// comma and quotes, a 25-character tag whose second half begins with a
// blank, accented letters); the spreadsheet saves it again in each of its
// ways (quoted or not, CR LF, LF or CR, UTF-8 with or without a byte order
// mark, Windows-1252), and Import Tags of that file changes no row of the
// version and says that the tags were imported.
TEST_F(DevTagsTest, AFileASpreadsheetOpenedAndSavedChangesNoTag) {
  copy.Db().Execute("UPDATE [JobVersions] SET [Status] = 0 WHERE [JobID] = 3");
  const struct {
    int ckt;
    std::string tag;
  } tags[] = {
      {0, "Smoke, Lobby"},
      {1, "Lobby Smoke Detector North"},  // its 21st character is a blank
      {2, "Say \"hi\", \"Ann\"" + std::string(5, '.') + "B\xC3\xBCro S\xC3\xBC" "d"},
      {3, " lead and trail "},
  };
  for (const auto& t : tags) SetTag(true, t.ckt, t.tag);
  Spreadsheet sheet(copy.Dir());
  CWarningsShell shell;
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(3, 2);
  const std::string path = copy.Dir().File("tags.csv");
  shell.file = ZQFileChoice{path, 1};
  doc.OnExportTags();
  ASSERT_EQ(ZQTestPrompt().GetShown().back().text, "Tags exported successfully");

  // Cell for cell: each device's row holds its loop, address, sub-address
  // and the two halves of its tag.
  const std::vector<std::vector<std::string>> rows = sheet.Read(path);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Loop", " Addr", " SubAddr", " Tag1", " Tag2", " DevType", ""}));
  for (const auto& t : tags) {
    SCOPED_TRACE(t.tag);
    const std::string loop =
        copy.Db().GetValue("SELECT [LoopNo] FROM [InputCircuits] WHERE [JobID] = 3 AND [VersionNo] = 2 AND [CktNo] = ?",
                           {CDaoVariant(t.ckt)}).AsText();
    const std::string addr =
        copy.Db().GetValue("SELECT [DevAddr] FROM [InputCircuits] WHERE [JobID] = 3 AND [VersionNo] = 2 AND [CktNo] = ?",
                           {CDaoVariant(t.ckt)}).AsText();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const std::vector<std::string>& r) {
      return r.size() == 6 && r[0] == loop && r[1] == addr && r[2] == "1";
    });
    ASSERT_NE(row, rows.end());
    EXPECT_EQ((*row)[3], ZQFirstChars(t.tag, 20));
    EXPECT_EQ((*row)[4], ZQCharSlice(t.tag, 20));
  }

  const std::map<std::string, std::string> before = AllTags(copy.Db());
  const CZQVersionSnapshot version(copy.JobDbPath(), 3, 2);
  const struct {
    const char *quoting, *eol, *encoding;
  } saves[] = {
      {"minimal", "crlf", "utf-8-sig"}, {"minimal", "lf", "cp1252"}, {"all", "cr", "utf-8"},
      {"all", "crlf", "cp1252"},        {"minimal", "cr", "utf-8-sig"},
  };
  for (const auto& save : saves) {
    SCOPED_TRACE(std::string(save.quoting) + " " + save.eol + " " + save.encoding);
    const std::string saved = copy.Dir().File(std::string("saved-") + save.quoting + save.eol + save.encoding + ".csv");
    sheet.Save(path, saved, save.quoting, save.eol, save.encoding);
    shell.file = ZQFileChoice{saved, 1};
    shell.shown.clear();
    ZQTestPrompt().Answer(ZQ_IDYES);  // the version may be edited
    doc.OnImportTags();
    EXPECT_EQ(shell.shown, std::vector<std::string>{});
    EXPECT_EQ(ZQTestPrompt().GetShown().back().text, "Tags imported successfully");
    EXPECT_EQ(AllTags(copy.Db()), before);
    EXPECT_EQ(version.Diff(CZQVersionSnapshot(copy.JobDbPath(), 3, 2)), std::vector<std::string>{});
  }
}

// A file a spreadsheet wrote from rows typed there (Windows-1252, CR line
// ends, fields quoted only where they must be): the one device whose row
// names a new tag is the one circuit whose row changes, and a row with too
// long a half is refused by its line number and named again at the end.
TEST_F(DevTagsTest, RowsASpreadsheetWroteReachTheirDevices) {
  copy.Db().Execute("UPDATE [JobVersions] SET [Status] = 0 WHERE [JobID] = 2");
  Spreadsheet sheet(copy.Dir());
  const std::string typed = copy.Dir().File("typed.csv");
  {
    // The rows as a spreadsheet holds them, in an independent writer's file.
    std::ofstream(typed, std::ios::binary)
        << "\xEF\xBB\xBF" "Loop, Addr, SubAddr, Tag1, Tag2, DevType,\r\n"
           "1,6,1,\"Lab, Room 12\",B\xC3\xBCro S\xC3\xBC" "d,X\r\n"
           "1,21,1,Air Handler A,Supply Fan Off And Long,X\r\n";
  }
  const std::string saved = copy.Dir().File("saved.csv");
  sheet.Save(typed, saved, "minimal", "cr", "cp1252");
  CWarningsShell shell;
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(2, 1);
  const CZQVersionSnapshot rows(copy.JobDbPath(), 2, 1), others(copy.JobDbPath(), 2, 1, true);
  const std::string ckt = copy.Db()
                              .GetValue("SELECT [CktNo] FROM [InputCircuits] WHERE [JobID] = 2 AND [VersionNo] = 1 "
                                        "AND [LoopNo] = 1 AND [DevAddr] = 6")
                              .AsText();
  shell.file = ZQFileChoice{saved, 1};
  ZQTestPrompt().Answer(ZQ_IDYES);
  doc.OnImportTags();
  EXPECT_EQ(shell.shown, std::vector<std::string>{"Invalid Value! Line Number: 3."});
  EXPECT_EQ(ZQTestPrompt().GetShown().back().text,
            "The tags of the other rows were imported. 1 row was not imported: Line Number: 3.");
  const std::vector<std::string> changed = rows.Diff(CZQVersionSnapshot(copy.JobDbPath(), 2, 1));
  ASSERT_EQ(changed.size(), 2u) << ::testing::PrintToString(changed);
  EXPECT_EQ(changed[0].rfind("[InputCircuits] - CktNo=" + ckt + ", ", 0), 0u) << changed[0];
  EXPECT_EQ(changed[1].rfind("[InputCircuits] + CktNo=" + ckt + ", ", 0), 0u) << changed[1];
  EXPECT_NE(changed[1].find("Tag=Lab, Room 12        B\xC3\xBCro S\xC3\xBC" "d,"), std::string::npos) << changed[1];
  EXPECT_EQ(others.Diff(CZQVersionSnapshot(copy.JobDbPath(), 2, 1, true)), std::vector<std::string>{});
}

// A file that begins with the UTF-8 byte order mark and then holds bytes
// of Windows-1252 is damaged: which characters those bytes stand for is not
// known. A line of it that is not UTF-8 is refused by its number and named
// again at the end, and its device keeps its tag; a line in plain ASCII
// reaches its device; no other circuit's row changes.
TEST_F(DevTagsTest, ALineThatIsNotTheUtf8ItsFileIsMarkedAsIsNamedAndRefused) {
  copy.Db().Execute("UPDATE [JobVersions] SET [Status] = 0 WHERE [JobID] = 2");
  Spreadsheet sheet(copy.Dir());
  const std::string typed = copy.Dir().File("typed.csv");
  std::ofstream(typed, std::ios::binary) << "\xEF\xBB\xBF" "Loop, Addr, SubAddr, Tag1, Tag2, DevType,\r\n"
                                            "1,6,1,Caf\xC3\xA9 Lobby,,X\r\n"
                                            "1,21,1,Air Handler B,,X\r\n";
  const std::string saved = copy.Dir().File("saved.csv");
  sheet.Save(typed, saved, "minimal", "crlf", "marked-cp1252");
  {
    std::ifstream in(saved, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.rfind("\xEF\xBB\xBF", 0), 0u);
    ASSERT_NE(bytes.find("Caf\xE9 Lobby"), std::string::npos);
  }
  CWarningsShell shell;
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(2, 1);
  const CZQVersionSnapshot rows(copy.JobDbPath(), 2, 1), others(copy.JobDbPath(), 2, 1, true);
  shell.file = ZQFileChoice{saved, 1};
  ZQTestPrompt().Answer(ZQ_IDYES);
  doc.OnImportTags();
  EXPECT_EQ(shell.shown, std::vector<std::string>{"Invalid Value! Line Number: 2."});
  EXPECT_EQ(ZQTestPrompt().GetShown().back().text,
            "The tags of the other rows were imported. 1 row was not imported: Line Number: 2.");
  const std::vector<std::string> changed = rows.Diff(CZQVersionSnapshot(copy.JobDbPath(), 2, 1));
  ASSERT_EQ(changed.size(), 2u) << ::testing::PrintToString(changed);
  EXPECT_EQ(changed[0].rfind("[OutputCircuits] - CktNo=5, ", 0), 0u) << changed[0];
  EXPECT_EQ(changed[1].rfind("[OutputCircuits] + CktNo=5, ", 0), 0u) << changed[1];
  EXPECT_NE(changed[1].find("Tag=Air Handler B,"), std::string::npos) << changed[1];
  EXPECT_EQ(others.Diff(CZQVersionSnapshot(copy.JobDbPath(), 2, 1, true)), std::vector<std::string>{});
}

}  // namespace
