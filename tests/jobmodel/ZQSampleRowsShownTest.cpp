// Every row of a shipped job version that belongs to a part of a job is one
// that a view of the version's product shows: the job tree that the tree-build
// visitor makes of the version has the node whose view shows the part, or the
// correlations pane creates the page that shows it. A row that no view shows
// still reaches the panel or an archive, and nobody can see or change it.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/ZQStrings.h"
#include "database/recordsets/SetJobVersion.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQNodeParts.h"
#include "jobmodel/ZQTreeModel.h"
#include "jobmodel/ZQVisitorTreeBuild.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/jobmodel/ZQTestNodeDoc.h"
#include "tests/support/ZQGroupsJob.h"

namespace {

// What the job tree of one version shows.
struct STreeParts {
  std::set<std::string> kinds;       // the node classes
  std::set<int> messageCPUs;         // CPUs with a custom-messages node
  std::set<int> adderCPUs;           // CPUs with a display-adder node
  std::set<int> displayCPUs;         // CPUs whose display settings a form of a node shows
  bool manCtrlFrames = false;        // a frame that carries manual-control switches (the pane's rule)
};

// A part of a job: its tables, and whether the version's views show a row
// of them (the row's CPU, or -1 for a table without one).
struct SPart {
  const char* name;
  std::vector<const char*> tables;
  std::function<bool(const STreeParts&, int cpuNo)> shown;
};

bool Has(const STreeParts& t, const std::type_info& type) { return t.kinds.count(type.name()) > 0; }

const SPart kParts[] = {
    {"hazard zones", {"HazardZones", "HazardIptCkts", "HazardOptCkts"},
     [](const STreeParts& t, int) { return Has(t, typeid(CZQNodeHazardZone)); }},
    {"custom messages", {"Messages", "DisplayIptCkts", "DisplayOptCkts"},
     [](const STreeParts& t, int cpu) { return t.messageCPUs.count(cpu) > 0; }},
    // A manual-control group is shown and edited through its switch, on a
    // display adder of the switch's CPU.
    {"manual-control switches", {"SwManCtrl", "SwInputs"},
     [](const STreeParts& t, int cpu) { return t.adderCPUs.count(cpu) > 0; }},
    {"manual-control groups", {"ManCtrlGroups", "ManCtrlIpts", "ManCtrlOpts", "LedManCtrlStat"},
     [](const STreeParts& t, int) { return t.manCtrlFrames && !t.adderCPUs.empty(); }},
    {"proving", {"ProvingCtrl", "ProvingIpts", "LedProvingStat"},
     [](const STreeParts& t, int) { return t.manCtrlFrames; }},
    // No view shows or edits the display texts of the groups.
    {"display texts of groups", {"DisplayManCtrlGrps", "DisplayProvingCtrl"},
     [](const STreeParts&, int) { return false; }},
    // The main display (CPU 8) and each SD annunciator show their display
    // settings in a form.
    {"display settings", {"DisplayConfig"},
     [](const STreeParts& t, int cpu) { return t.displayCPUs.count(cpu) > 0; }},
    {"dialer", {"DialerConfig"}, [](const STreeParts& t, int) { return Has(t, typeid(CZQNodeDialer)); }},
    {"bypass groups", {"BypGrps", "BypIptCkts", "BypOptCkts"},
     [](const STreeParts& t, int) { return Has(t, typeid(CZQNodeBypGrp)); }},
    {"output zones", {"OutputZones", "OptZnCorrs", "IptOptZnCorrs", "StatusOptZnCorrs"},
     [](const STreeParts& t, int) { return Has(t, typeid(CZQNodeOptZn)); }},
    {"system status", {"StatusFlags", "StatusCorrs"},
     [](const STreeParts& t, int) { return Has(t, typeid(CZQNodeSysStatus)); }},
};

class SampleRowsShownTest : public ::testing::Test {
protected:
  std::vector<std::vector<std::string>> Rows(const std::string& sql) { return db.Rows(sql); }

  STreeParts Walk(int16_t job, int16_t version) {
    doc.Open(job, version);
    CZQTreeModel tree;
    {
      CSetJobVersion set;
      EXPECT_TRUE(set.OpenVersion(job, version));
      CZQVisitorTreeBuild visitor(tree, nullptr, false, ZQ_TREE_NORMAL);
      set.Accept(visitor);
    }
    CZQVisitorTreeBuild::AppendSummaryNodes(tree, false);
    STreeParts parts;
    Collect(tree, nullptr, parts);
    for (const auto& r : Rows(ZQFormat("SELECT DISTINCT c.CPUType, f.FrameType FROM DisplayFrames AS f JOIN CPUConfig "
                                       "AS c ON c.JobID = f.JobID AND c.VersionNo = f.VersionNo AND c.CPUNo = f.CPUNo "
                                       "WHERE f.JobID = %d AND f.VersionNo = %d",
                                       job, version)))
      parts.manCtrlFrames = parts.manCtrlFrames || CSetSYSFrameTypes::HasManCtrlSwitches(
                                                       static_cast<uint8_t>(std::stoi(r[0])),
                                                       static_cast<uint8_t>(std::stoi(r[1])));
    return parts;
  }
  void Collect(CZQTreeModel& tree, IZQTreeSink::Item parent, STreeParts& parts) {
    for (IZQTreeSink::Item item = tree.GetFirstChild(parent); item; item = tree.GetNextSibling(item)) {
      if (const CZQNodeBase* node = tree.GetNode(item)) {
        parts.kinds.insert(typeid(*node).name());
        if (dynamic_cast<const CZQNodeCustomMessages*>(node)) parts.messageCPUs.insert(node->GetCPUNo());
        if (dynamic_cast<const CZQNodeDispAdder*>(node)) parts.adderCPUs.insert(node->GetCPUNo());
        if (dynamic_cast<const CZQNodeSDAnnun*>(node)) parts.displayCPUs.insert(node->GetCPUNo());
        // Both main displays show CPU 8's settings (the older one's node is keyed on CPU 1).
        if (dynamic_cast<const CZQNodeMainDisplay*>(node) || dynamic_cast<const CZQNode640MainDisplay*>(node))
          parts.displayCPUs.insert(8);
      }
      Collect(tree, item, parts);
    }
  }
  // The rows of the part in the version that its views do not show.
  std::vector<std::string> Unshown(const SPart& part, const STreeParts& tree, int job, int version) {
    std::vector<std::string> unshown;
    for (const char* table : part.tables) {
      const bool perCPU = !Rows(ZQFormat("SELECT 1 FROM pragma_table_info('%s') WHERE name = 'CPUNo'", table)).empty();
      for (const auto& r : Rows(ZQFormat("SELECT %s FROM [%s] WHERE JobID = %d AND VersionNo = %d",
                                         perCPU ? "CPUNo" : "-1", table, job, version)))
        if (!part.shown(tree, std::stoi(r[0])))
          unshown.push_back(std::string(table) + (perCPU ? " of CPU " + r[0] : std::string()));
    }
    return unshown;
  }

  CZQDbTestCopy db;
  CZQTestNodeDoc doc;
};

TEST_F(SampleRowsShownTest, EveryRowOfEverySampleVersionIsShownByAViewOfItsProduct) {
  const auto versions = Rows("SELECT JobID, VersionNo FROM JobVersions WHERE Type <> 2 ORDER BY JobID, VersionNo");
  ASSERT_GE(versions.size(), 6u);
  for (const auto& v : versions) {
    const int job = std::stoi(v[0]), version = std::stoi(v[1]);
    SCOPED_TRACE(ZQFormat("job %d, version %d", job, version));
    const STreeParts tree = Walk(static_cast<int16_t>(job), static_cast<int16_t>(version));
    ASSERT_FALSE(tree.kinds.empty());
    for (const SPart& part : kParts) EXPECT_EQ(Unshown(part, tree, job, version), std::vector<std::string>()) << part.name;
  }
}

// The rules tell a product that shows the parts from one that does not: the
// fixture job of the parts (a ZQ-6400-AP copy of sample job 1) shows its
// hazard zone, proving and dialer, and the same rows on the ZQ-6400-KR sample
// are named.
TEST_F(SampleRowsShownTest, TheRulesNameTheRowsOfAPartTheProductDoesNotShow) {
  ZQAddGroupsJob(db.JobDbPath(), 1);
  const STreeParts groups = Walk(kZQGroupsJob, kZQGroupsVersion);
  const auto part = [](const char* name) -> const SPart& {
    for (const SPart& p : kParts)
      if (std::string(p.name) == name) return p;
    throw std::invalid_argument(name);
  };
  EXPECT_EQ(Unshown(part("hazard zones"), groups, kZQGroupsJob, kZQGroupsVersion), std::vector<std::string>());
  EXPECT_EQ(Unshown(part("proving"), groups, kZQGroupsJob, kZQGroupsVersion), std::vector<std::string>());
  // Messages of CPU 1 (an LCD annunciator): no messages node there.
  EXPECT_EQ(Unshown(part("custom messages"), groups, kZQGroupsJob, kZQGroupsVersion).size(), 5u);

  db.Db().Execute("INSERT INTO HazardZones (JobID, VersionNo, ZoneNo, Tag, Type) VALUES (1, 1, 0, 'Server', 1)");
  const STreeParts sample = Walk(1, 1);
  EXPECT_EQ(Unshown(part("hazard zones"), sample, 1, 1), (std::vector<std::string>{"HazardZones"}));
  EXPECT_EQ(Unshown(part("proving"), sample, 1, 1), std::vector<std::string>());

  // The main display's row on a panel CPU that does not drive it.
  EXPECT_EQ(Unshown(part("display settings"), Walk(2, 1), 2, 1), std::vector<std::string>());
  db.Db().Execute("UPDATE CPUConfig SET CPUType = 6 WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = 0");
  EXPECT_EQ(Unshown(part("display settings"), Walk(2, 1), 2, 1), (std::vector<std::string>{"DisplayConfig of CPU 8"}));
}

}  // namespace
