#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/uiaction.h>

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "platform/ui/wx/ZQCtlBaseList.h"
#include "platform/ui/wx/ZQCtlEditableList.h"
#include "tests/app/ZQGuiCellInput.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/support/ZQTestEnv.h"

namespace {

const ListColumnInfo kColumns[] = {
    {576, 0, 120, 20},  // Tag
    {578, 1, 60, 5},    // ID
    {577, 0, 140, 20},  // Type
    {570, 0, 90, 10},   // Status
    {-1, 0, 120, 10},   // Code
};
const CellEditInfo kEdit[] = {{ZQCellText, 20}, {ZQCellNumber, (100 << 16) | (5 << 8)}, {ZQCellCombo, 0},
                              {ZQCellNone, 0},  {ZQCellCode, 0}};

class TestList : public CZQCtlEditableList {
public:
  explicit TestList(wxWindow* parent) : CZQCtlEditableList(parent, wxID_ANY) {}
  const ListColumnInfo* GetColumns() const override { return kColumns; }
  int GetColumnTableSize() const override { return 5; }
  std::string GetSettingsKey() const override { return "TestList"; }
  const CellEditInfo* GetEditInfo() const override { return kEdit; }
  int FillCombo(int, int, CZQCtlLstCombo& combo) override {
    for (const char* t : {"Heat", "Smoke", "Relay"}) combo.AddEntry(t, static_cast<int>(t[0]));
    return 3;
  }
  bool UpdateItemData(int item, int column, int value, const std::string& text) override {
    stores.push_back({item, column, value, text});
    return refuseRow != item && text != "bad";
  }
  struct Store {
    int item, column, value;
    std::string text;
  };
  std::vector<Store> stores;
  int refuseRow = -1;
  bool locked = false;
  bool IsJobLocked() const override { return locked; }
};

class ListTest : public ::testing::Test {
protected:
  void SetUp() override {
    theApp.GetProfile().SetProfileName(std::string("gui-list-") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    m_frame = new wxFrame(nullptr, wxID_ANY, "List", wxDefaultPosition, wxSize(640, 300));
    m_list = new TestList(m_frame);
    m_list->InitColumns();
    const char* rows[][5] = {{"Smoke 1", "10", "Smoke", "OK", "1-2-3-4(4)"},
                             {"Heat 2", "9", "Heat", "OK", "1-0-3-4(4)"},
                             {"Relay 3", "100", "Relay", "Fault", ""}};
    for (uint32_t i = 0; i < 3; ++i)
      m_list->AddRow(100 + i, {rows[i][0], rows[i][1], rows[i][2], rows[i][3], rows[i][4]});
    m_frame->Show();
    ZQPump(5);
  }
  void TearDown() override {
    m_frame->Destroy();
    ZQPump(3);
  }
  std::vector<std::string> ColumnText(int column) {
    std::vector<std::string> out;
    const int d = m_list->DisplayOfColumn(column);
    for (int r = 0; r < m_list->GetItemCount(); ++r) out.push_back(std::string(m_list->GetItemText(r, d).utf8_str()));
    return out;
  }
  void Key(wxWindow* w, int key, bool shift = false, bool ctrl = false) {
    wxKeyEvent e(wxEVT_CHAR_HOOK);
    e.m_keyCode = key;
    e.m_shiftDown = shift;
    e.m_controlDown = ctrl;
    e.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(e);
  }
  wxFrame* m_frame;
  TestList* m_list;
};

TEST_F(ListTest, HeaderClickSortsNumericColumnsAsNumbers) {
  wxListEvent click(wxEVT_LIST_COL_CLICK, m_list->GetId());
  click.m_col = 1;
  m_list->GetEventHandler()->ProcessEvent(click);
  EXPECT_EQ(ColumnText(1), (std::vector<std::string>{"9", "10", "100"}));
  m_list->GetEventHandler()->ProcessEvent(click);
  EXPECT_EQ(ColumnText(1), (std::vector<std::string>{"100", "10", "9"}));
  std::vector<uint32_t> data;
  m_list->SelectItem(0, true);
  ASSERT_EQ(m_list->GetSelectedItemData(data), 1);
  EXPECT_EQ(data[0], 102u);
  ZQScreenshot(m_frame, "report_list");
}

TEST_F(ListTest, ColumnWidthsAreRestoredAndAWidthOfZeroIsIgnored) {
  m_list->SetColumnWidth(0, 170);
  m_list->HideColumn(3, true);
  m_list->SaveColumns();
  EXPECT_EQ(theApp.GetProfile().GetInt("Columns", "TestList_Col_03_Width"), 0);
  auto* again = new TestList(m_frame);
  again->InitColumns();
  EXPECT_EQ(again->GetColumnWidth(0), 170);
  EXPECT_EQ(again->GetColumnWidth(3), 90);
  // A saved order is shown as the display order of the columns.
  theApp.GetProfile().WriteString("Columns", "TestList_Col_Order", "2,0,1,3,4");
  auto* ordered = new TestList(m_frame);
  ordered->InitColumns();
  wxListItem header;
  header.SetMask(wxLIST_MASK_TEXT);
  ordered->GetColumn(0, header);
  EXPECT_EQ(std::string(header.GetText().utf8_str()), ZQLoadString(577));
  again->Destroy();
  ordered->Destroy();
}

TEST_F(ListTest, CompareImagesAndMerge) {
  m_list->LoadCompareImages();
  m_list->Model().SetImage(0, ZQImgChanged);
  m_list->Model().SetImage(1, ZQImgAdded);
  m_list->Model().SetImage(2, ZQImgDetails);
  m_list->Refill();
  ZQScreenshot(m_frame, "report_list_compare");
  const wxBitmap strip = CZQCtlBaseList::MakeCompareStrip();
  EXPECT_EQ(strip.GetWidth(), 112);
  EXPECT_EQ(strip.GetHeight(), 16);
}

TEST_F(ListTest, TextEditorStoresAndTabWalksTheEditableColumns) {
  ASSERT_TRUE(m_list->EditCell(0, 0, false));
  auto* edit = dynamic_cast<CZQCtlLstEdit*>(m_list->GetEditor());
  ASSERT_TRUE(edit);
  EXPECT_EQ(std::string(edit->GetValue().utf8_str()), "Smoke 1");
  ZQScreenshot(m_frame, "editable_list_text_editor");
  edit->ChangeValue("Smoke 1A");
  Key(edit, WXK_TAB);
  edit->Finish();
  ZQPump(3);
  EXPECT_EQ(m_list->Model().GetText(0, 0), "Smoke 1A");
  // Tab went on to the number column (Type is a list, Status not editable).
  auto* num = dynamic_cast<CZQCtlLstNumEdit*>(m_list->GetEditor());
  ASSERT_TRUE(num);
  EXPECT_EQ(m_list->GetEditColumn(), 1);
  num->ChangeValue("7");
  Key(num, WXK_TAB, true);  // Shift+Tab back to the first column
  num->Finish();
  ZQPump(3);
  EXPECT_EQ(m_list->Model().GetText(0, 1), "10");  // rounded up to the step
  EXPECT_EQ(m_list->GetEditColumn(), 0);
  auto* back = dynamic_cast<CZQCtlLstEdit*>(m_list->GetEditor());
  ASSERT_TRUE(back);
  Key(back, WXK_TAB, true);  // Shift+Tab from the first: stores and ends editing
  back->Finish();
  ZQPump(3);
  EXPECT_EQ(m_list->GetEditor(), nullptr);
}

TEST_F(ListTest, ARefusalKeepsTheEditorOpenAndEscCancels) {
  ASSERT_TRUE(m_list->EditCell(1, 0, false));
  auto* edit = dynamic_cast<CZQCtlLstEdit*>(m_list->GetEditor());
  edit->ChangeValue("bad");
  edit->Finish();
  ZQPump(3);
  EXPECT_EQ(m_list->GetEditor(), edit);
  EXPECT_EQ(m_list->Model().GetText(1, 0), "Heat 2");
  Key(edit, WXK_ESCAPE);
  edit->Finish();
  ZQPump(3);
  EXPECT_EQ(m_list->GetEditor(), nullptr);
  EXPECT_EQ(m_list->Model().GetText(1, 0), "Heat 2");
}

TEST_F(ListTest, MultiRowComboRefusedOnTheSecondRowStaysOpen) {
  m_list->SelectItem(0, true);
  m_list->SelectItem(1, false);
  m_list->SelectItem(2, false);
  m_list->refuseRow = 1;
  // Ctrl and a double click on the Type cell of the first row: one list for
  // the three rows, dropped down.
  ASSERT_TRUE(ZQDoubleClickCell(*m_list, 0, 2, true));
  auto* combo = dynamic_cast<CZQCtlLstCombo*>(m_list->GetEditor());
  ASSERT_TRUE(combo);
  EXPECT_EQ(m_list->GetEditItem(), 0);
  EXPECT_EQ(m_list->GetEditColumn(), 2);
  ZQPump(3);
  // The list closed over the editor (a close beside it ends the edit); the
  // pointer goes back where it was, over the window that has the focus.
  const wxPoint pointer = wxGetMousePosition();
  wxUIActionSimulator().MouseMove(combo->GetScreenRect().GetPosition() + wxPoint(5, 5));
  ZQPump(3);
  combo->Dismiss();
  ZQPump(3);
  wxUIActionSimulator().MouseMove(pointer);
  combo->SetSelection(2);  // Relay
  ZQScreenshot(m_frame, "editable_list_combo");
  combo->Finish();
  ZQPump(3);
  EXPECT_EQ(m_list->Model().GetText(0, 2), "Relay");
  EXPECT_EQ(m_list->Model().GetText(1, 2), "Heat");
  EXPECT_EQ(m_list->GetEditor(), combo);
  ASSERT_GE(m_list->stores.size(), 2u);
  EXPECT_EQ(m_list->stores[1].value, 'R');
}

TEST_F(ListTest, CodeAndKindZeroCells) {
  ASSERT_TRUE(m_list->EditCell(1, 4, false));
  auto* code = dynamic_cast<CZQCtlLstCode*>(m_list->GetEditor());
  ASSERT_TRUE(code);
  EXPECT_EQ(std::string(code->GetValue().utf8_str()), "01-00-03-04(04)");
  const size_t stores = m_list->stores.size();
  code->Finish();
  ZQPump(3);
  // Unchanged: the row keeps its stored code (a store of the pattern would
  // move its zero digit), and the cell shows what it showed.
  EXPECT_EQ(m_list->stores.size(), stores);
  EXPECT_EQ(m_list->Model().GetText(m_list->FindItemData(101), 4), "1-0-3-4(4)");
  // Status has no editor: not editable.
  EXPECT_FALSE(m_list->EditCell(0, 3, false));
}

TEST_F(ListTest, DoubleClickOpensTheClickedCell) {
  ASSERT_TRUE(ZQDoubleClickCell(*m_list, 1, 2));
  EXPECT_EQ(m_list->GetEditItem(), 1);
  EXPECT_EQ(m_list->GetEditColumn(), 2);
  EXPECT_TRUE(dynamic_cast<CZQCtlLstCombo*>(m_list->GetEditor()));
  auto* combo = dynamic_cast<CZQCtlLstCombo*>(m_list->GetEditor());
  if (combo) {
    combo->Dismiss();
    EXPECT_EQ(combo->GetStringSelection(), "Heat");  // the cell's entry
    Key(combo, WXK_ESCAPE);
    combo->Finish();
  }
  ZQPump(3);
  EXPECT_EQ(m_list->GetEditor(), nullptr);
  // A double click on a cell without editor beeps and opens nothing.
  ASSERT_TRUE(ZQDoubleClickCell(*m_list, 0, 3));
  EXPECT_EQ(m_list->GetEditor(), nullptr);
}

TEST_F(ListTest, CtrlKeysInAnEditorActOnItsText) {
  ASSERT_TRUE(m_list->EditCell(0, 0, false));
  auto* edit = dynamic_cast<CZQCtlLstEdit*>(m_list->GetEditor());
  edit->SetSelection(0, 5);
  Key(edit, 'C', false, true);
  if (wxTheClipboard->Open()) {
    wxTextDataObject data;
    ASSERT_TRUE(wxTheClipboard->GetData(data));
    EXPECT_EQ(data.GetText(), "Smoke");
    wxTheClipboard->Close();
  }
  Key(edit, WXK_ESCAPE);
  edit->Finish();
  ZQPump(3);
}

// The code editor's keys: paste puts the clipboard's code, normalised, in
// place of the whole text; cut changes nothing.
TEST_F(ListTest, CodeEditorPastesANormalisedCodeAndDoesNotCut) {
  auto setClipboard = [](const char* text) {
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
  };
  ASSERT_TRUE(m_list->EditCell(0, 4, false));
  auto* code = dynamic_cast<CZQCtlLstCode*>(m_list->GetEditor());
  ASSERT_TRUE(code);
  EXPECT_EQ(code->GetValue(), "01-02-03-04(04)");
  setClipboard("5-6(7)");
  Key(code, 'V', false, true);
  EXPECT_EQ(code->GetValue(), "00-00-05-06(07)");
  setClipboard("12-34");  // refused: the text stays
  Key(code, WXK_INSERT, true);
  EXPECT_EQ(code->GetValue(), "00-00-05-06(07)");
  code->SetSelection(0, 5);
  Key(code, 'X', false, true);
  Key(code, WXK_DELETE, true);
  ZQPump(2);
  EXPECT_EQ(code->GetValue(), "00-00-05-06(07)");
  code->Finish();
  ZQPump(3);
  EXPECT_EQ(m_list->stores.back().text, "00-00-05-06(07)");
  EXPECT_EQ(m_list->Model().GetText(m_list->FindItemData(100), 4), "5-6(7)");
}

// A cell beyond the right edge of a narrow list: the list scrolls sideways
// so that the editor covers the whole cell in view.
TEST_F(ListTest, AnEditorOpensOverACellScrolledIntoView) {
  m_frame->SetClientSize(300, 200);
  ZQPump(3);
  ASSERT_GT(m_list->GetCellRect(0, 4).GetRight(), m_list->GetClientSize().GetWidth());
  ASSERT_TRUE(m_list->EditCell(0, 4, false));
  wxWindow* editor = m_list->GetEditor();
  ASSERT_TRUE(editor);
  const wxRect rect = editor->GetRect();
  EXPECT_EQ(rect.x, m_list->GetCellRect(0, 4).x);
  EXPECT_GE(rect.x, 0);
  EXPECT_LE(rect.GetRight(), m_list->GetClientSize().GetWidth());
  // The list scrolls in steps of 15 pixels, at most to the end of its last
  // column: all but a few pixels of the cell show.
  EXPECT_GT(rect.width, kColumns[4].defaultWidth - 15);
  ZQScreenshot(m_frame, "list_editor_scrolled");
  Key(editor, WXK_ESCAPE);
  static_cast<CZQCtlLstEdit*>(editor)->Finish();
  ZQPump(3);
}

// The end of an edit sorts the list ascending by its sort column, also when
// it was sorted descending, and finds the edited row again by its item data.
TEST_F(ListTest, AnEditEndsWithTheListSortedAscendingOnTheEditedRow) {
  m_list->SortByColumn(1, true);  // ID, descending: 100, 10, 9
  ASSERT_EQ(ColumnText(1), (std::vector<std::string>{"100", "10", "9"}));
  const int heat = m_list->FindItemData(101);
  ASSERT_EQ(heat, 2);
  ASSERT_TRUE(m_list->EditCell(heat, 1, false));
  auto* num = dynamic_cast<CZQCtlLstNumEdit*>(m_list->GetEditor());
  ASSERT_TRUE(num);
  num->ChangeValue("98");  // rounds up to 100 with a step of 5
  num->Finish();  // the focus leaves the editor
  ZQPump(3);
  EXPECT_EQ(ColumnText(1), (std::vector<std::string>{"10", "100", "100"}));
  EXPECT_EQ(m_list->Model().GetText(m_list->FindItemData(101), 0), "Heat 2");
  EXPECT_EQ(m_list->Model().GetText(m_list->FindItemData(101), 1), "100");
}

// Ctrl and a double click over two rows: a column without editor says 343
// and opens nothing; on a locked job nothing at all happens.
TEST_F(ListTest, MultiRowDoubleClickOnAColumnWithoutEditorOrALockedJob) {
  CZQInstalledPrompt prompt;
  m_list->SelectItem(0, true);
  ASSERT_TRUE(ZQDoubleClickCell(*m_list, 1, 3, true));
  EXPECT_TRUE(prompt.WasShown(343));
  EXPECT_EQ(m_list->GetEditor(), nullptr);
  prompt.Clear();
  m_list->locked = true;
  m_list->SelectItem(0, true);
  ASSERT_TRUE(ZQDoubleClickCell(*m_list, 1, 0, true));
  EXPECT_TRUE(prompt.GetShown().empty());
  EXPECT_EQ(m_list->GetEditor(), nullptr);
  EXPECT_TRUE(m_list->stores.empty());
}

}  // namespace
