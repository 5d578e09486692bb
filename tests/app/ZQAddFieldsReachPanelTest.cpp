// What the Add dialogs let the user choose reaches the panel: on the sample
// jobs of each product (job 1 of type 5, job 2 of type 6) the job document
// opens the version with its tree, and an Add dialog's presenter adds a part
// twice, on two copies of the sample database: once with the dialog's first
// choices, once with one field chosen otherwise. The builds of the two
// differ exactly in the tables that field travels in.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/jobdoc/ZQAddDev.h"
#include "app/jobdoc/ZQAddPartsPresenters.h"
#include "views/ZQAddOptZn.h"
#include "jobmodel/ZQNodeBase.h"
#include "tests/app/ZQFieldReach.h"
#include "tests/app/ZQJobDocFixture.h"
#include "tests/views/ZQFakeCorrsPane.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwDevLoop.h"

namespace {

// A copy of the sample job database with the document and its tree, the
// version open and changeable (the sample versions are released).
struct CAddFields : CZQJobDocFixture {
  explicit CAddFields(int16_t job) : job(job) {
    Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = " + std::to_string(job));
    Open(job, 1);
  }
  CZQNodeBase* Node(const char* text) {
    IZQTreeSink::Item item = Find(text);
    EXPECT_NE(item, nullptr) << text;
    return item ? tree.GetModel()->GetNode(item) : nullptr;
  }
  // The loop list of the tree item, shown as the right-hand pane shows it.
  std::unique_ptr<CZQVwDevLoop> Loop(const char* text) {
    CZQNodeBase* node = Node(text);
    if (!node) return nullptr;
    auto view = std::make_unique<CZQVwDevLoop>();
    view->SetNode(node);
    view->InitView(&pane, nullptr);
    return view;
  }

  int16_t job;
  CZQFakeCorrsPane pane;
};

// Adds the part with the dialog's first choices, or with the field chosen
// otherwise (`varied`); true when the dialog added it.
using Add = std::function<bool(CAddFields& fx, bool varied)>;

struct SAddField {
  const char* name;
  Add add;
  const char* tables;
  const char* tables2 = nullptr;  // job 2's tables where they differ
};

// Add Devices on loop 1: a detector (type 2304) at the first free address,
// its first process type, one device; `vary` changes one choice.
Add Devices(std::function<void(CZQAddDev&)> vary) {
  return [vary](CAddFields& fx, bool varied) {
    auto view = fx.Loop("Loop 1");
    if (!view) return false;
    CZQAddDev p(*view);
    for (size_t i = 0; i < p.DevTypes().entries.size(); ++i)
      if (p.DevTypes().entries[i].data == 2304) p.SelectDevType(static_cast<int>(i));
    EXPECT_EQ(p.SelectedDevType(), 2304);
    p.SelectAddress(0);
    if (varied) vary(p);
    return p.Add(p.GetNumber());
  };
}

// Add Annunciator on the DLM-6400 item: one LCD annunciator.
Add Annunciators(std::function<void(CZQAddAnnunciatorPresenter&)> vary) {
  return [vary](CAddFields& fx, bool varied) {
    CZQNodeBase* node = fx.Node("DLM-6400");
    if (!node) return false;
    CZQAddAnnunciatorPresenter p(node, 19);
    if (varied) vary(p);
    return p.OnAdd();
  };
}

// Add Display Adder on the DLM-6400 item: the adder type.
Add Adder(int index) {
  return [index](CAddFields& fx, bool varied) {
    CZQNodeBase* node = fx.Node("DLM-6400");
    if (!node) return false;
    CZQAddDispFramePresenter p(node, 19);
    EXPECT_GT(p.Types().size(), static_cast<size_t>(index));
    if (varied) p.SelectType(index);
    return p.OnAdd();
  };
}

// Add Output Zone on the Output Zone item: one zone of the first type;
// `type` and `count` when varied.
Add Zones(int type, int count) {
  return [type, count](CAddFields& fx, bool varied) {
    CZQNodeBase* node = fx.Node("Output Zone");
    if (!node) return false;
    CZQAddOptZnPresenter p(node);
    EXPECT_GT(p.Types().size(), static_cast<size_t>(type));
    if (varied) p.SelectType(type);
    return p.OnAdd(varied ? count : 1);
  };
}

const std::vector<SAddField>& Fields() {
  static const std::vector<SAddField> fields = {
      {"device type", Devices([](CZQAddDev& p) {
         for (size_t i = 0; i < p.DevTypes().entries.size(); ++i)
           if (p.DevTypes().entries[i].data == 2321) p.SelectDevType(static_cast<int>(i));
         p.SelectAddress(0);
       }),
       "gSCUIptDevInfo"},
      {"device address", Devices([](CZQAddDev& p) { p.SelectAddress(1); }), "gLCUDevInfoAP gSCUIptDevInfo"},
      {"device process type", Devices([](CZQAddDev& p) { p.SelectProcess(1); }), "gSCUIptProcessInfo"},
      {"number of devices", Devices([](CZQAddDev& p) { p.SetNumber(2); }),
       "gDSUIptCktInfo gLCUDevInfoAP gSCUIptDevInfo gSCUIptProcessInfo gSCUPartitionMap"},
      {"number of annunciators", Annunciators([](CZQAddAnnunciatorPresenter& p) { p.number = "2"; }),
       "gRAUConfigFrameList gSCUCPUTypes"},
      // The remote LCD annunciator takes the first number of the external bus.
      {"annunciator type", Annunciators([](CZQAddAnnunciatorPresenter& p) {
         for (size_t i = 0; i < p.Types().size(); ++i)
           if (p.Types()[i].data == 20) p.SelectType(static_cast<int>(i));
         EXPECT_EQ(p.SelectedCPUType(), 20);
       }),
       "gRAUConfigFrameList gSCUCPUTypes"},
      {"display adder type", Adder(1), "gRAUConfigFrameList"},
      {"output zone type", Zones(1, 1), "gSCUOptZnProcessInfo"},
      {"number of output zones", Zones(0, 2), "gDSUOptZnCktInfo gSCUOptZnInfo gSCUOptZnProcessInfo gSCUPartitionMap"},
  };
  return fields;
}

TEST(AddFieldsReachPanel, EveryFieldOfEveryAddDialogOfEachProduct) {
  for (const SAddField& f : Fields()) {
    for (const int16_t job : {1, 2}) {
      SCOPED_TRACE(std::string("job ") + std::to_string(job) + ": " + f.name);
      std::unique_ptr<CZQJobData> first, other;
      {
        CAddFields fx(job);
        ASSERT_TRUE(f.add(fx, false)) << "the first choices were refused";
        first = ZQFieldBuild(job, 1);
      }
      {
        CAddFields fx(job);
        ASSERT_TRUE(f.add(fx, true)) << "the other choice was refused";
        other = ZQFieldBuild(job, 1);
      }
      ZQExpectFieldReaches(*first, *other, job == 2 && f.tables2 ? f.tables2 : f.tables, "");
    }
  }
}

}  // namespace
