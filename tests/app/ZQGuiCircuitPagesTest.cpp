// The correlations pane in a window with the program's own circuit pages:
// an output circuit's input pages (the eleven circuit columns) and an input
// circuit's output-zone page. Each window is shot to build/screenshots/.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/notebook.h>

#include <string>

#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQPgBase.h"
#include "corrpages/ZQVwCorrs.h"
#include "corrpages/wx/ZQCtlCorrList.h"
#include "corrpages/wx/ZQVwCorrsWx.h"
#include "tests/app/ZQCorrsPaneGuiTest.h"

namespace {

class CircuitPagesGuiTest : public CZQCorrsPaneGuiTest {
protected:
  void SetUp() override { OpenPane(760); }
};

TEST_F(CircuitPagesGuiTest, AnOutputCircuitListsItsInputsInTheCircuitColumns) {
  m_env.Exec("INSERT INTO OutputZones (JobID, VersionNo, CktNo, DevAddr, ProcessType, Silenceable, Tag) VALUES "
             "(30, 1, 0, 40, 15, 0, 'Stair relays')");
  m_env.Exec("INSERT INTO IptOptZnCorrs (JobID, VersionNo, IptCkt, OptZnCkt) VALUES (30, 1, 1, 0)");
  Pane().DisplayCorrs(ZQ_CORRFMT_CIRCUITS, {ZQSelCircuitKey(true, 1, 1, 101)}, false, ZQ_CORRMODE_OPEN);
  ZQPump(3);
  ASSERT_GE(Book()->GetPageCount(), 4u);
  EXPECT_EQ(Book()->GetPageText(0), "Alarm");
  EXPECT_EQ(m_window->GetTabImage(0), 0);   // rows: marked
  EXPECT_EQ(m_window->GetTabImage(1), -1);  // "Supv.": none
  CZQCtlCorrList* list = m_window->GetList(0);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetItemCount(), 3);
  EXPECT_EQ(list->GetColumnCount(), 11);
  EXPECT_EQ(std::string(list->GetItemText(0, 0).utf8_str()), "Waterflow");
  EXPECT_EQ(std::string(list->GetItemText(0, 10).utf8_str()), "In 1");
  ZQScreenshot(m_frame, "corrs_circuit_pages");

  // Input 1's pages end with its output zones.
  Pane().DisplayCorrs(ZQ_CORRFMT_CIRCUITS, {ZQSelCircuitKey(false, 1, 1, 1)}, false, ZQ_CORRMODE_OPEN);
  ZQPump(3);
  const int last = static_cast<int>(Book()->GetPageCount()) - 1;
  EXPECT_EQ(Book()->GetPageText(static_cast<size_t>(last)), "Output Zones");
  Book()->SetSelection(static_cast<size_t>(last));
  ZQPump(3);
  list = m_window->GetList(last);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetItemCount(), 1);
  EXPECT_EQ(std::string(list->GetItemText(0, 1).utf8_str()), "Relay");
  ZQScreenshot(m_frame, "corrs_output_zones_page");
}

}  // namespace
