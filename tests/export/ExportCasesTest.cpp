// The export writers on small job versions made for each case: object
// numbering and addresses, the second dialect's group numbers, thresholds,
// refusals that leave an existing file alone, and the JSON circuit list.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

#include "core/ZQAppServices.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "export/ZQVisitorXMLBuild.h"
#include "export/ZQVisitorXMLBuildPhI.h"
#include "export/ZQXmlTables.h"
#include "tests/export/ZQExportTestUtil.h"

namespace {

constexpr int16_t kJob = 7;
constexpr const char* kJobGuid = "{guid {0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9}}";
constexpr const char* kJobHex = "0a1b2c3d4e5f40618293a4b5c6d7e8f9";
constexpr const char* kVersionGuid = "{guid {11223344-5566-4778-899A-ABBCCDDEEFF0}}";

class ExportCasesTest : public ExportTest {
protected:
  ExportCasesTest() { m_fx.RemoveSampleJobs(); }

  // A job of product type 5 with one version carrying both GUIDs.
  CZQVersionBuilder NewVersion(int devParamType = 0, bool guids = true) {
    CZQVersionBuilder v = m_fx.AddJob(kJob, "Test <job> & co \xC2\xB7 Z\xC3\xBCrich", 5).AddVersion(1);
    v.Options(0, 0, devParamType);
    if (guids) {
      m_fx.Db().Exec("UPDATE [Jobs] SET [JobGUID] = ?1 WHERE [JobID] = ?2", {std::string(kJobGuid), kJob});
      m_fx.Db().Exec("UPDATE [JobVersions] SET [VersionGUID] = ?1 WHERE [JobID] = ?2",
                     {std::string(kVersionGuid), kJob});
    }
    return v;
  }

  // The base I/O CPU 0 of type 0 with a hardwired loop 0 (adders: input,
  // signal, input) and an AP loop 1.
  void BuildBaseIOJob() {
    CZQVersionBuilder v = NewVersion();
    m_fx.Db().Exec("UPDATE [Options] SET [AutoAftHrs] = 1 WHERE [JobID] = ?1", {kJob});
    v.Cpu(0, 0, "Main").Loop(0, 0, 0, 0).Loop(1, 7, 0, 1);
    v.Adder(0, 0, 1).Adder(0, 1, 2).Adder(0, 2, 1);
    v.Input(0, 15, 513, 0, "Adder input");  // position 14
    v.Input(1, 150, 265, 0, "Redaverar B");
    const int photo = v.Input(1, 20, 2049, 0, "Photo");
    m_fx.Db().Exec("UPDATE [InputCircuits] SET [DaySens] = 10, [NightSens] = 20 WHERE [CktNo] = ?1", {photo});
    v.Output(1, 30, 2060, 13, "Bell");
  }

  // Runs an export that must fail; returns the error.
  CZQError ExportFails(EZQExportFormat format, const std::string& name) {
    try {
      Export(kJob, 1, format, name);
    } catch (const CZQError& e) {
      return e;
    }
    ADD_FAILURE() << "exported";
    return CZQError();
  }
};

std::vector<std::string> NamesOf(const std::vector<SXmlNode>& nodes) {
  std::vector<std::string> out;
  for (const SXmlNode& n : nodes) out.push_back(n.name);
  return out;
}

std::vector<std::string> AttrOf(const std::vector<const SXmlNode*>& nodes, const char* attr) {
  std::vector<std::string> out;
  for (const SXmlNode* n : nodes) out.push_back(n->attrs.count(attr) ? n->attrs.at(attr) : "<none>");
  return out;
}

TEST_F(ExportCasesTest, RootCarriesTheSixSchemaAttributesInOrder) {
  BuildBaseIOJob();
  OpenDb();
  for (EZQExportFormat format : {EZQExportFormat::Xml1, EZQExportFormat::Xml2}) {
    const std::string path = Export(kJob, 1, format, "out.xml");
    const SXmlNode root = ZQReadXml(path);
    const std::string ns = "http://www.palvane.com/schemas/KWRT/Ombrix/";
    // The attributes are set in the order of the schema header; the
    // serializer writes them in its own (name) order, pinned by the golden
    // files.
    const std::string text = ZQReadFileText(path);
    const size_t begin = text.find("<Config"), end = text.find('>', begin);
    ASSERT_NE(end, std::string::npos);
    const std::string tag = text.substr(begin, end - begin);
    for (const char* name : {" targetNamespace=", " xmlns=", " elementFormDefault=", " attributeFormDefault=",
                             " xmlns:xsi=", " xsi:schemaLocation="})
      EXPECT_NE(tag.find(name), std::string::npos) << name;
    EXPECT_EQ(root.attrs.size(), 6u);
    EXPECT_EQ(root.attrs.at("targetNamespace"), ns);
    EXPECT_EQ(root.attrs.at("xmlns"), ns);
    EXPECT_EQ(root.attrs.at("xsi:schemaLocation"), ns + " " + ns);
    EXPECT_EQ(root.attrs.at("xmlns:xsi"), "http://www.w3.org/2001/XMLSchema-instance");
    EXPECT_EQ(root.Child("JobInfo").attrs.at("Tag"), "Test <job> & co \xC2\xB7 Z\xC3\xBCrich");
    EXPECT_NE(text.find("Test &lt;job> &amp; co \xC2\xB7 Z\xC3\xBCrich"), std::string::npos);
  }
}

TEST_F(ExportCasesTest, SecondDialectNumbersGroupsInTheOrderTheyAreMade) {
  BuildBaseIOJob();
  OpenDb();
  const SXmlNode root = ZQReadXml(Export(kJob, 1, EZQExportFormat::Xml2, "out.xml"));
  std::vector<const SXmlNode*> groups;
  root.Find("ObjectGroup", groups);
  EXPECT_EQ(AttrOf(groups, "id"),
            (std::vector<std::string>{"100", "110", "120", "130", "140", "150", "160", "170"}));
  EXPECT_EQ(AttrOf(groups, "Tag"),
            (std::vector<std::string>{"System Status", "System Switches", "Base I/O", "CPUStatus",
                                      "Loop 0  (Hardwired)", "LoopStatus", "Loop 1", "LoopStatus"}));
  // Loops nest in their CPU's group, circuits come before the loop status.
  const SXmlNode& cpu = *groups[2];
  ASSERT_EQ(cpu.All("ObjectGroup").size(), 3u);
  const SXmlNode& loop1 = *cpu.All("ObjectGroup")[2];
  ASSERT_EQ(loop1.children.size(), 4u);
  EXPECT_EQ(loop1.children[0].attrs.at("UniqueID"), "00000100150032");
  EXPECT_EQ(loop1.children[0].Text("Address"), "50.150");
  EXPECT_EQ(loop1.children[2].attrs.at("UniqueID"), "00000100030033");
  EXPECT_EQ(loop1.children[2].Text("ObjTypeID"), "28");
  EXPECT_EQ(loop1.children[2].Text("ObjConfigID"), "5");
  EXPECT_EQ(loop1.children[3].name, "ObjectGroup");
  // The system catch-all has no address and no general-alarm flag.
  const SXmlNode& catchAll = groups[0]->children.back();
  EXPECT_EQ(catchAll.attrs.at("UniqueID"), "00000000255037");
  EXPECT_EQ(catchAll.Text("Address"), "<none>");
  EXPECT_EQ(catchAll.Text("GeneralAlarmObject"), "<none>");
}

TEST_F(ExportCasesTest, FirstDialectNumbersAddressesAndThresholds) {
  BuildBaseIOJob();
  OpenDb();
  const SXmlNode root = ZQReadXml(Export(kJob, 1, EZQExportFormat::Xml1, "out.xml"));
  const SXmlNode& cpu = root.Child("JobInfo").Child("CPU");
  // CPU and loop carry their numbers as child elements, not attributes.
  EXPECT_TRUE(cpu.attrs.empty());
  EXPECT_EQ(NamesOf(cpu.children), (std::vector<std::string>{"Address", "CPUNo", "LoopNo", "CPUStatus", "Loop", "Loop"}));
  EXPECT_EQ(cpu.Text("CPUNo"), "000");
  EXPECT_EQ(cpu.Text("Address"), "N/A");
  EXPECT_EQ(cpu.Text("LoopNo"), "N/A");
  const auto cpuStatus = cpu.Child("CPUStatus").All("FireObject");
  ASSERT_EQ(cpuStatus.size(), 4u);
  EXPECT_EQ(cpuStatus[0]->attrs.count("UniqueID"), 0u);
  EXPECT_EQ(cpuStatus[1]->attrs.at("UniqueID"), std::string(kJobHex) + "00000000255045");
  EXPECT_EQ(cpuStatus[3]->Text("Tag"), "Misc Inputs part 2");

  const auto loops = cpu.All("Loop");
  ASSERT_EQ(loops.size(), 2u);
  EXPECT_TRUE(loops[1]->attrs.empty());
  EXPECT_EQ(NamesOf(loops[1]->children),
            (std::vector<std::string>{"CPUNo", "LoopNo", "Address", "LoopStatus", "FireObject", "FireObject",
                                      "FireObject"}));
  EXPECT_EQ(loops[1]->Text("CPUNo"), "000");
  EXPECT_EQ(loops[1]->Text("LoopNo"), "001");
  EXPECT_EQ(loops[1]->Text("Address"), "N/A");
  // Index 2 of adder 2 on the hardwired loop.
  const auto adderCkts = loops[0]->All("FireObject");
  ASSERT_EQ(adderCkts.size(), 1u);
  EXPECT_EQ(adderCkts[0]->attrs.at("UniqueID"), std::string(kJobHex) + "00000000034032");
  EXPECT_EQ(adderCkts[0]->Text("Address"), "2.2");
  EXPECT_EQ(adderCkts[0]->Text("Analog"), "False");
  EXPECT_EQ(loops[0]->Child("LoopStatus").All("FireObject")[0]->Text("Tag"), "Loop 0  (Hardwired) status");

  const auto ckts = loops[1]->All("FireObject");
  ASSERT_EQ(ckts.size(), 3u);
  EXPECT_EQ(ckts[0]->Text("Address"), "50.150");
  EXPECT_EQ(ckts[0]->Text("DevType"), "7");
  EXPECT_EQ(ckts[0]->Text("Analog"), "True");  // redaverar B always has thresholds
  const SXmlNode& photo = *ckts[1];
  EXPECT_EQ(photo.Text("Address"), "20.1");
  EXPECT_EQ(photo.Text("ClassID"), "032");
  ASSERT_EQ(photo.Text("Analog"), "True");
  const auto thresholds = photo.Child("SensitivityThresholds").All("Threshold");
  ASSERT_EQ(thresholds.size(), 2u);
  EXPECT_EQ(thresholds[0]->Text("ThresholdTag"), "Day Mode");
  EXPECT_EQ(thresholds[1]->Text("ThresholdTag"), "Night Mode");
  EXPECT_NE(thresholds[0]->Text("Percentage"), thresholds[1]->Text("Percentage"));  // after-hours option on
  EXPECT_NE(thresholds[0]->Text("Level"), "N/A");
  const SXmlNode& bell = *ckts[2];
  EXPECT_EQ(bell.Text("Analog"), "False");
  EXPECT_EQ(bell.All("SensitivityThresholds").size(), 0u);
}

// A loop controller's "CPU" element starts with its label, address and
// numbers, then holds its loops.
TEST_F(ExportCasesTest, FirstDialectLoopControllerCarriesItsLabelAsChildElement) {
  CZQVersionBuilder v = NewVersion();
  v.Cpu(0, 0, "Main").Cpu(2, 4, "East wing").Loop(3, 8, 2, 1);
  OpenDb();
  const SXmlNode root = ZQReadXml(Export(kJob, 1, EZQExportFormat::Xml1, "out.xml"));
  const auto cpus = root.Child("JobInfo").All("CPU");
  ASSERT_EQ(cpus.size(), 2u);
  const SXmlNode& controller = *cpus[1];
  EXPECT_TRUE(controller.attrs.empty());
  EXPECT_EQ(NamesOf(controller.children),
            (std::vector<std::string>{"Tag", "Address", "CPUNo", "LoopNo", "Loop"}));
  EXPECT_EQ(controller.Text("Tag"), "KR Loop Controller: East wing");
  EXPECT_EQ(controller.Text("CPUNo"), "002");
  EXPECT_EQ(controller.Text("LoopNo"), "N/A");
  EXPECT_EQ(controller.Child("Loop").Text("LoopNo"), "003");
  EXPECT_EQ(controller.Child("Loop").Text("CPUNo"), "002");
}

TEST_F(ExportCasesTest, ParameterSetWithoutLevelsGivesNoThresholds) {
  CZQVersionBuilder v = NewVersion(9);
  v.Cpu(0, 0, "Main").Loop(0, 7, 0, 1);
  v.Input(0, 20, 2049, 0, "Photo");
  OpenDb();
  const SXmlNode root = ZQReadXml(Export(kJob, 1, EZQExportFormat::Xml1, "out.xml"));
  std::vector<const SXmlNode*> objects;
  root.Find("FireObject", objects);
  const SXmlNode* photo = nullptr;
  for (const SXmlNode* o : objects)
    if (o->Text("Tag") == "Photo") photo = o;
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->Text("Analog"), "False");
  EXPECT_EQ(photo->All("SensitivityThresholds").size(), 0u);
}

TEST_F(ExportCasesTest, VersionWithoutGuidAsksAndNoLeavesNoFile) {
  CZQVersionBuilder v = NewVersion(0, false);
  v.Cpu(0, 0, "Main");
  OpenDb();
  ZQTestPrompt().Answer(ZQ_IDNO);
  EXPECT_EQ(ExportFails(EZQExportFormat::Xml2, "out.xml").GetCode(), 3);
  EXPECT_TRUE(ZQTestPrompt().WasShown(123));
  EXPECT_FALSE(std::ifstream(m_out.File("out.xml")).good());

  ZQTestPrompt().Answer(ZQ_IDYES);
  const SXmlNode root = ZQReadXml(Export(kJob, 1, EZQExportFormat::Xml1, "out.xml"));
  EXPECT_EQ(root.Child("JobInfo").attrs.at("JobVersion"), std::string(32, '0'));
}

// A text holding characters XML 1.0 cannot carry (control characters a
// panel's text may hold, the noncharacters U+FFFE and U+FFFF a database
// written elsewhere may hold) is exported in both dialects with each of them
// as U+FFFD, in a circuit's tag (element text) and in the job's description
// (an attribute); the rest of the text and the file are as ever.
TEST_F(ExportCasesTest, TextsWithCharactersXmlCannotCarryAreExported) {
  const std::string kReplaced = "\xEF\xBF\xBD";
  const struct {
    const char* name;
    std::string text, exported;
  } cases[] = {
      {"control characters", "Photo\x01 Z\xC3\xBCrich\x1F", "Photo" + kReplaced + " Z\xC3\xBCrich" + kReplaced},
      {"U+FFFE", "Photo \xEF\xBF\xBE" "A", "Photo " + kReplaced + "A"},
      {"U+FFFF", "\xEF\xBF\xBFPhoto", kReplaced + "Photo"},
      {"both, with U+FFFD itself", "\xEF\xBF\xBE\xEF\xBF\xBD\xEF\xBF\xBF", kReplaced + kReplaced + kReplaced},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_db.reset();
    theApp.SetDatabase(nullptr);
    m_fx.Db().Exec("DELETE FROM [Jobs] WHERE [JobID] = ?1", {kJob});
    CZQVersionBuilder v = NewVersion();
    m_fx.Db().Exec("UPDATE [Jobs] SET [Description] = ?1 WHERE [JobID] = ?2", {c.text, kJob});
    v.Cpu(0, 0, "Main").Loop(1, 7, 0, 1);
    v.Input(1, 20, 2049, 0, c.text);
    OpenDb();
    for (EZQExportFormat format : {EZQExportFormat::Xml1, EZQExportFormat::Xml2}) {
      SCOPED_TRACE(static_cast<int>(format));
      const SXmlNode root = ZQReadXml(Export(kJob, 1, format, "out.xml"));
      std::vector<const SXmlNode*> tags;
      root.Find("Tag", tags);
      bool found = false;
      for (const SXmlNode* t : tags) found = found || t->text == c.exported;
      EXPECT_TRUE(found);
      EXPECT_EQ(root.Child("JobInfo").attrs.at("Tag"), c.exported);
    }
  }
}

// Circuits, CPUs and loops that a dialect has no type for are refused with
// an error that names them, and an existing file stays as it was.
TEST_F(ExportCasesTest, UnknownTypesAreRefusedAndLeaveTheTargetAlone) {
  struct Case {
    const char* name;
    int cpuType;
    int loopType;
    int devType;
    bool output;
    EZQExportFormat format;
    const char* named;  // part of the message
  } cases[] = {
      {"photo duct, first dialect", 0, 8, 2326, false, EZQExportFormat::Xml1, "input circuit 0 (DevType 2326"},
      {"phone output, second dialect", 0, 8, 268, true, EZQExportFormat::Xml2, "output circuit 0 (DevType 268"},
      {"phone output, first dialect", 0, 8, 268, true, EZQExportFormat::Xml1, "output circuit 0 (DevType 268"},
      {"CPU type 17", 17, 8, 2304, false, EZQExportFormat::Xml1, "CPU 0 (CPU type 17)"},
      {"CPU type 5", 5, 8, 2304, false, EZQExportFormat::Xml2, "CPU 0 (CPU type 5)"},
      {"Hochiki loop", 0, 4, 2304, false, EZQExportFormat::Xml2, "loop 0 of CPU 0 (loop type 4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // A fresh version per case in the fixture's database.
      m_db.reset();
      theApp.SetDatabase(nullptr);
      m_fx.Db().Exec("DELETE FROM [Jobs] WHERE [JobID] = ?1", {kJob});
      CZQVersionBuilder v = NewVersion();
      v.Cpu(0, c.cpuType, "Main").Loop(0, c.loopType, 0, 1);
      if (c.output)
        v.Output(0, 5, c.devType, 15, "Odd");
      else
        v.Input(0, 5, c.devType, 0, "Odd");
    }
    OpenDb();
    const std::string target = m_out.File("old.xml");
    ZQWriteFileText(target, "old content");
    const CZQError e = ExportFails(c.format, "old.xml");
    EXPECT_EQ(e.GetCode(), 310);
    EXPECT_NE(e.GetErrorMessage().find(c.named), std::string::npos) << e.GetErrorMessage();
    EXPECT_EQ(ZQReadFileText(target), "old content");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_out.Path()), std::filesystem::directory_iterator()),
              1);  // nothing left beside it
  }
  // The second dialect knows the photo duct detector: an object of its own
  // type with the circuit's number, tag, address and configuration.
  m_db.reset();
  theApp.SetDatabase(nullptr);
  m_fx.Db().Exec("DELETE FROM [Jobs] WHERE [JobID] = ?1", {kJob});
  NewVersion().Cpu(2, 4, "Controller").Loop(1, 8, 2, 1).Input(1, 5, 2326, 2, "Duct");
  OpenDb();
  const SXmlNode root = ZQReadXml(Export(kJob, 1, EZQExportFormat::Xml2, "duct.xml"));
  std::vector<const SXmlNode*> objects;
  root.Find("Object", objects);
  const SXmlNode* duct = nullptr;
  for (const SXmlNode* o : objects)
    if (o->Text("Tag") == "Duct") duct = o;
  ASSERT_NE(duct, nullptr);
  EXPECT_EQ(duct->attrs.at("UniqueID"), "002001" "00005" "032");
  EXPECT_EQ(duct->Text("Placeable"), "true");
  EXPECT_EQ(duct->Text("Address"), "5.1");
  EXPECT_EQ(duct->Text("ObjTypeID"), "59");
  EXPECT_EQ(duct->Text("ObjConfigID"), "1");  // process type 2: an alarm
  std::vector<std::string> properties;
  for (const SXmlNode* p : duct->Child("AdditionalProperties").All("Property"))
    properties.push_back(p->Text("PropertyName") + "=" + p->Text("PropertyValue") + "@" + p->Text("ColumnID"));
  EXPECT_EQ(properties, (std::vector<std::string>{"CPU=2@1", "Loop=1@2"}));
}

TEST_F(ExportCasesTest, JsonListsInputsThenOutputsByCircuitNumber) {
  CZQVersionBuilder v = NewVersion();
  v.Cpu(0, 0, "Main").Cpu(2, 4, "Controller").Loop(0, 8, 0, 1).Loop(1, 8, 2, 1);
  v.Output(0, 40, 2308, 15, "Out A");        // output CktNo 0
  v.Input(1, 7, 2304, 0, "Smoke");           // input CktNo 0
  // Input CktNo 1: no simulator type; a further point of a multi-point
  // device whose primary is missing counts as its second point.
  v.Input(0, 3, 2311, 0, "Input module");
  v.Output(1, 41, 2307, 15, "Out B");        // output CktNo 1
  OpenDb();
  const nlohmann::json file = nlohmann::json::parse(ZQReadFileText(Export(kJob, 1, EZQExportFormat::Json, "sim.json")));
  const nlohmann::json expected = nlohmann::json::parse(R"({"Node": {"NodeNo": 1, "IOCard": [{"Id": 1,
      "Address": 1, "Type": 6, "Ckts": [
        {"LoopNo": 1, "Type": 1025, "Address": 7, "SubAddress": 1},
        {"LoopNo": 0, "Type": 0, "Address": 3, "SubAddress": 2},
        {"LoopNo": 0, "Type": 1035, "Address": 40, "SubAddress": 1},
        {"LoopNo": 1, "Type": 1036, "Address": 41, "SubAddress": 1}]}]}})");
  EXPECT_EQ(file, expected);
}

TEST_F(ExportCasesTest, JsonOfAnEmptyVersionHasAnEmptyCircuitList) {
  NewVersion();
  OpenDb();
  const std::string text = ZQReadFileText(Export(kJob, 1, EZQExportFormat::Json, "sim.json"));
  EXPECT_NE(text.find("\"Ckts\": []"), std::string::npos) << text;
  EXPECT_EQ(nlohmann::json::parse(text)["Node"]["IOCard"][0]["Ckts"].size(), 0u);
}

TEST_F(ExportCasesTest, AFolderThatCannotHoldTheFileFailsWithTheFileName) {
  NewVersion().Cpu(0, 0, "Main");
  OpenDb();
  // A missing folder is named as such; a target the file cannot replace (a
  // folder) fails with the format's own code.
  const std::string missing = m_out.File("missing/out");
  const std::string folder = m_out.File("taken");
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  const std::pair<EZQExportFormat, int> cases[] = {
      {EZQExportFormat::Json, 10}, {EZQExportFormat::Xml1, 4716}, {EZQExportFormat::Xml2, 4716}};
  for (const auto& [format, code] : cases) {
    SCOPED_TRACE(code);
    try {
      ZQExportJobVersion(kJob, 1, format, missing, m_db.get());
      ADD_FAILURE() << "written";
    } catch (const CZQError& e) {
      EXPECT_EQ(e.GetCode(), 13);
      EXPECT_EQ(e.GetErrorMessage(),
                "Error accessing file " + missing + "\nThe folder \"" + m_out.File("missing") + "\" does not exist");
    }
    try {
      ZQExportJobVersion(kJob, 1, format, folder, m_db.get());
      ADD_FAILURE() << "written";
    } catch (const CZQError& e) {
      EXPECT_EQ(e.GetCode(), code);
      EXPECT_EQ(e.GetLocation(), folder);
    }
  }
  // Nothing is left beside the targets.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_out.Path()), std::filesystem::directory_iterator()), 1);
}

// The header lists write each type id once, in row order; the rows that
// repeat a pair are never found by a lookup.
TEST(ZQXmlTables, TypeTablesOfBothDialects) {
  EXPECT_EQ(ZQXmlTypesPhI().size(), 60u);
  EXPECT_EQ(ZQXmlTypesPhII().size(), 59u);
  EXPECT_EQ(CZQVisitorXMLBuildPhI::FindDevTypeID(kZQClassBasePanel, kZQXmlNoDevType), 35);
  EXPECT_EQ(CZQVisitorXMLBuildPhI::FindDevTypeID(kZQClassFireSwitch, kZQXmlNoDevType), 36);
  EXPECT_EQ(CZQVisitorXMLBuildPhI::FindDevTypeID(kZQClassInput, 2325), 60);
  EXPECT_EQ(CZQVisitorXMLBuildPhI::FindDevTypeID(kZQClassInput, 2326), -1);
  EXPECT_EQ(CZQVisitorXMLBuild::FindObjectTypeID(kZQClassInput, 2326), 59);
  EXPECT_EQ(CZQVisitorXMLBuild::FindObjectTypeID(kZQClassOutput, 2304), -1);  // an input type
  EXPECT_EQ(std::string(ZQXmlTypesPhII()[42].name), "Dual Input (850/1) ");
  const std::pair<int, int> configs[] = {{0, 1}, {5, 1}, {11, 1}, {3, 2}, {16, 2}, {7, 4}, {8, 4}, {13, 5},
                                         {14, 5}, {15, 6}, {6, 3}, {12, 3}, {17, 3}, {255, 3}};
  for (const auto& [processType, config] : configs)
    EXPECT_EQ(ZQXmlConfigOfProcessType(static_cast<uint8_t>(processType)), config) << processType;
}

}  // namespace
