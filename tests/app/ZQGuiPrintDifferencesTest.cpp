// The printed job report in differences mode, as the main window prints it:
// a version whose only changes lie in correlations (an input to output
// correlation, a status correlation and a zone LED's input) compared with
// the version it was copied from. The tree marks the nodes changed, and
// their own pages and the correlation reports print those rows with their
// marks.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/wx/ZQVwJobTree.h"
#include "core/ZQConfigApp.h"
#include "core/ZQGUID.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQTreeModel.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/views/ZQRecordingSurface.h"
#include "views/print/ZQPrtIterator.h"

namespace {

using Item = IZQTreeSink::Item;

class PrintDifferencesTest : public CZQGuiJobWindowTest {
protected:
  void SetUp() override {
    theApp.GetProfile().WriteInt("Jobs", "Brand", 1);
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("96"));
    OpenWindow("gui-print-diff-", 2, "Job2-01");
    // Version 2: a copy of version 1 with one correlation more of each kind.
    // Input circuit 1 ("Waiting Room Smoke", 2.1 of loop 1) drives output
    // circuit 5 ("Air Handler A", 21.1 of loop 1) and the LED group of the
    // 96 LED frame's "Lab Photo/Heat/CO"; General Supervisory (status 3)
    // drives output circuit 4.
    ASSERT_EQ(m_db.CreateJobVersion(2, 0, CZQGUID::Null(), "Correlations only", "Tester", 1), 2);
    m_db.Execute("INSERT INTO IOCorrs (JobID, VersionNo, IptCkt, OptCkt) VALUES (2, 2, 1, 5)");
    m_db.Execute("INSERT INTO StatusCorrs (JobID, VersionNo, Status, OptCkt) VALUES (2, 2, 3, 4)");
    m_db.Execute("INSERT INTO LedIpts (JobID, VersionNo, LedGrp, IptCkt, ChkActive) VALUES (2, 2, 25, 1, 0)");
    m_doc->SetActiveJob(2, 2);
    ZQPump(5);
    ASSERT_EQ(m_doc->GetOpenVersionNo(), 2);
    Compare(2, 1);
    ASSERT_TRUE(m_doc->IsDifferencesMode());
  }
  CZQVwJobTree& Tree() { return *dynamic_cast<CZQVwJobTree*>(m_frame->GetPane(0)); }
  const CZQTreeModel& Model() { return *Tree().JobTree().GetModel(); }
  Item Find(const std::string& text, Item parent = nullptr) {
    for (Item item = Model().GetFirstChild(parent); item; item = Model().GetNextSibling(item)) {
      if (Model().GetText(item) == text) return item;
      if (Item found = Find(text, item)) return found;
    }
    return nullptr;
  }
};

// The pages of each changed node in each pass, and the texts of its own
// pages, printed as Print prints the complete job with every report.
TEST_F(PrintDifferencesTest, ChangesOnlyInCorrelationsPrintOnTheNodesPagesAndInTheReports) {
  const char* const kChanged[] = {"Loop 1", "96 LED Frame", "Common System Status"};
  for (const char* text : kChanged) {
    const Item item = Find(text);
    ASSERT_NE(item, nullptr) << text;
    EXPECT_EQ(Model().GetImage(item), 3) << text << " is not marked changed in the tree";
  }
  ZQScreenshot(m_frame, "print-differences-tree");

  CZQRecordingSurface dc;
  CZQNodePrinter printer;
  const PrintOptions everything{1, 0, 1, 1, 1, 1};
  CZQPrtIterator iterator(dc, Model(), Tree().JobTree().GetSelection(), everything, m_doc->GetTitle(), printer);
  ZQPrintInfo info;
  info.draw = {0, 0, dc.horzRes, dc.vertRes};
  const int pages = iterator.Paginate(dc, info);
  ASSERT_GT(pages, 0);
  const auto count = [&](const char* text, int pass) {
    const CZQNodeBase* node = Model().GetNode(Find(text));
    if (!node || node->GetFirstPage(pass) == 0) return 0;
    return node->GetLastPage(pass) - node->GetFirstPage(pass) + 1;
  };
  // Own pages (pass 0), then the reports: outputs with inputs (1), inputs
  // with outputs (2), display correlations (3).
  EXPECT_GE(count("Loop 1", 0), 1);
  EXPECT_GE(count("Loop 1", 1), 1);
  EXPECT_GE(count("Loop 1", 2), 1);
  EXPECT_GE(count("96 LED Frame", 0), 1);
  EXPECT_GE(count("96 LED Frame", 3), 1);
  EXPECT_GE(count("Common System Status", 0), 1);
  EXPECT_GE(count("Common System Status", 2), 1);
  // Nodes without a change print nothing.
  EXPECT_EQ(count("Bypass Groups", 0), 0);
  EXPECT_EQ(count("Output Zone", 1), 0);

  // What the pages say: each changed row printed with the changed mark.
  std::map<std::string, std::vector<std::string>> texts;  // item path → texts of its pages
  for (int page = 1; page <= pages; ++page) {
    dc.texts.clear();
    ZQPrintInfo pageInfo;
    pageInfo.draw = {0, 0, dc.horzRes, dc.vertRes};
    pageInfo.page = page;
    pageInfo.maxPage = pages;
    ASSERT_TRUE(iterator.PrintPage(dc, pageInfo)) << "page " << page;
    ASSERT_GE(dc.texts.size(), 3u);
    std::vector<std::string>& into = texts[dc.texts[2].text];  // the header's item path
    for (const auto& t : dc.texts) into.push_back(t.text);
  }
  const auto printed = [&](const std::string& path, const std::vector<std::string>& wanted) {
    SCOPED_TRACE(path);
    const auto at = texts.find(path);
    ASSERT_TRUE(at != texts.end()) << "no page of " << path;
    for (const std::string& w : wanted) {
      bool found = false;
      for (const std::string& t : at->second) found = found || t == w;
      EXPECT_TRUE(found) << "\"" << w << "\" is not printed";
    }
  };
  const std::string loop1 = "Job Details: ZQ-5190-KR / Base I/O / Loop 1";
  printed(loop1, {"* ", "Waiting Room Smoke", "Air Handler A"});
  printed(loop1 + " / Outputs with Input Correlations", {"* ", "Air Handler A"});
  printed(loop1 + " / Inputs with Output Correlations", {"* ", "Waiting Room Smoke"});
  printed("Common System Status", {"* ", "General Supervisory"});
  printed("Common System Status / Inputs with Output Correlations", {"* ", "General Supervisory"});
  printed("Job Details: ZQ-5190-KR / DLM-6400 / 96 LED Frame / Display Correlations", {"* ", "Lab Photo/Heat/CO"});
  printed("Job Details: ZQ-5190-KR / DLM-6400 / 96 LED Frame", {"* ", "Lab Photo/Heat/CO"});
}

}  // namespace
