// The loop list of sample job 2 in the main window, edited as a user does:
// double-click on a tag, typing, Enter, Tab and Esc, the Enter key on a
// selected row and a click elsewhere, all as synthesised mouse and keys of
// the window system; the rows are checked in the copy of the sample
// database. Also: the columns of the loop list of job 1 are wide enough for
// their texts. Each window is shot to build/screenshots/.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/treectrl.h>
#include <wx/imaglist.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobDoc.h"
#include "app/wx/ZQMainFrame.h"
#include "app/wx/ZQVwJobTree.h"
#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/ui/wx/ZQCtlEditableList.h"
#include "tests/app/ZQGuiListWindow.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "tests/views/ZQListRowOf.h"
#include "views/ZQVwDevLoop.h"
#include "views/wx/ZQVwBaseListWx.h"

namespace {

class LoopListGuiTest : public CZQGuiListWindowTest {
protected:
  LoopListGuiTest() { m_profilePrefix = "gui-celledit-"; }
  // Opens the job and shows its loop 1 in the upper right pane.
  void ShowLoop(int jobID, const char* title) {
    ASSERT_NO_FATAL_FAILURE(ShowList(jobID, title, "Loop 1"));
    // The first edit asks whether the protected job may be changed.
    m_prompt.Answer(ZQ_IDYES);
    ASSERT_GT(m_list->GetItemCount(), 5);
  }
  // The row whose first tag line reads `tag`.
  int RowOfTag(const std::string& tag) { return ZQRowOf(m_list->Model(), ZQLoopCol::Tag1, tag); }
  void Click(const wxPoint& at) { ZQClickAt(m_sim, at); }
  std::string StoredTag(bool output, int cktNo) {
    CZQSqliteDb db(m_fixture.Path(), true);
    const char* sql = output ? "SELECT Tag FROM OutputCircuits WHERE JobID = 2 AND VersionNo = 1 AND CktNo = ?1"
                             : "SELECT Tag FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND CktNo = ?1";
    const auto rows = db.Rows(sql, {static_cast<long long>(cktNo)});
    return rows.empty() ? std::string("(none)") : rows[0][0];
  }
};

// A tag is changed as a user changes it: the editor opened by the double
// click keeps the focus and what is typed, Enter stores it for that device
// only and moves on to the second tag line, Shift+Tab goes back, Esc leaves
// without a change.
TEST_F(LoopListGuiTest, ATagTypedAfterADoubleClickIsStoredForThatDevice) {
  ShowLoop(2, "Job2-01");
  const int row = RowOfTag("Reception Smoke");  // input circuit 0 at address 1
  ASSERT_GE(row, 0);
  DoubleClick(CellOnScreen(row, ZQLoopCol::Tag1));

  auto* edit = dynamic_cast<CZQCtlLstEdit*>(m_list->GetEditor());
  ASSERT_TRUE(edit) << "no editor on the tag";
  EXPECT_EQ(m_list->GetEditColumn(), ZQLoopCol::Tag1);
  EXPECT_EQ(wxWindow::FindFocus(), edit);
  EXPECT_EQ(edit->GetValue(), "Reception Smoke");
  m_sim.Text("Front Desk");
  ZQPump(10);
  ASSERT_EQ(m_list->GetEditor(), edit) << "the editor closed while typing";
  EXPECT_EQ(edit->GetValue(), "Front Desk");
  // The editor covers the cell, at least as wide as the column.
  const wxRect cell = m_list->GetCellRect(m_list->GetEditItem(), ZQLoopCol::Tag1);
  EXPECT_EQ(edit->GetPosition().x, cell.x);
  EXPECT_GE(edit->GetSize().x, std::min(cell.width, m_list->GetClientSize().x - cell.x));
  ZQScreenshot(m_frame, "loop_list_tag_editor");

  Key(WXK_RETURN);
  EXPECT_EQ(StoredTag(false, 0), "Front Desk");
  EXPECT_EQ(StoredTag(false, 1), "Waiting Room Smoke");
  const int shown = RowOfTag("Front Desk");
  ASSERT_GE(shown, 0);
  EXPECT_EQ(ZQDecodeLoopItem(m_list->Model().GetRow(shown).data).cktNo, 0u);
  // Enter went on to the next editable cell of the row.
  auto* second = dynamic_cast<CZQCtlLstEdit*>(m_list->GetEditor());
  ASSERT_TRUE(second) << "Enter did not open the next cell";
  EXPECT_EQ(m_list->GetEditColumn(), ZQLoopCol::Tag2);
  EXPECT_EQ(m_list->GetEditItem(), shown);
  EXPECT_EQ(wxWindow::FindFocus(), second);

  Key(WXK_TAB, wxMOD_SHIFT);
  auto* back = dynamic_cast<CZQCtlLstEdit*>(m_list->GetEditor());
  ASSERT_TRUE(back);
  EXPECT_EQ(m_list->GetEditColumn(), ZQLoopCol::Tag1);
  m_sim.Text("Nowhere");
  Key(WXK_ESCAPE);
  EXPECT_EQ(m_list->GetEditor(), nullptr);
  EXPECT_EQ(StoredTag(false, 0), "Front Desk");
  EXPECT_GE(RowOfTag("Front Desk"), 0);
}

// Enter on a selected row opens its first editable cell, the address, as a
// drop-down as wide as its entries with the device's own address chosen;
// a click elsewhere closes it and changes nothing.
TEST_F(LoopListGuiTest, EnterOnARowOpensTheAddressListAndAClickElsewhereClosesIt) {
  ShowLoop(2, "Job2-01");
  const int row = RowOfTag("Waiting Room Smoke");  // input circuit 1 at address 2
  ASSERT_GE(row, 0);
  Click(CellOnScreen(row, ZQLoopCol::Device));
  Key(WXK_RETURN);

  auto* combo = dynamic_cast<CZQCtlLstCombo*>(m_list->GetEditor());
  ASSERT_TRUE(combo) << "Enter opened no drop-down";
  EXPECT_EQ(m_list->GetEditColumn(), ZQLoopCol::Addr);
  EXPECT_EQ(combo->GetStringSelection(), "2.1");
  EXPECT_EQ(combo->GetValue(), "2.1");
  // Wide enough for its longest entry beside its button.
  int widest = 0;
  for (unsigned i = 0; i < combo->GetCount(); ++i) widest = std::max(widest, combo->GetTextExtent(combo->GetString(i)).x);
  EXPECT_GE(combo->GetSize().x, widest + 24);
  ZQScreenshot(m_frame, "loop_list_address_list");

  // A click on the job tree: the list goes, nothing is stored.
  auto* pane = dynamic_cast<CZQVwJobTree*>(m_frame->GetPane(0));
  ASSERT_TRUE(pane);
  Click(pane->GetTreeCtrl()->GetScreenRect().GetBottomLeft() + wxPoint(20, -20));
  ZQPump(10);
  EXPECT_EQ(m_list->GetEditor(), nullptr);
  for (wxWindow* child : m_list->GetChildren()) EXPECT_NE(child->GetId(), CZQCtlEditableList::kEditorId);
  CZQSqliteDb db(m_fixture.Path(), true);
  EXPECT_EQ(db.Int("SELECT DevAddr FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND CktNo = 1"), 2);
}

// Tab in the address list, the first editable column of a loop row, moves
// on as in a text cell, whether the list is still dropped down or was closed
// by a choice: the address is stored as Enter stores it, the list of the
// device type opens on the same device (found again after the loop moved),
// and Shift+Tab there goes back to its address. Nothing but the device's
// address changes in the version, nothing at all outside it.
TEST_F(LoopListGuiTest, TabInTheAddressListStoresItAndOpensTheDeviceTypeOfTheSameDevice) {
  struct SCase {
    const char* name;
    int down;         // entries moved down in the dropped list
    bool enterFirst;  // the entry chosen with Enter before Tab
  };
  ShowLoop(2, "Job2-01");
  const CZQVersionSnapshot others(m_fixture.Path(), 2, 1, true);
  CZQVersionSnapshot before(m_fixture.Path(), 2, 1);
  for (const SCase& c : {SCase{"kept", 0, false}, SCase{"moved-in-list", 1, false}, SCase{"chosen-first", 1, true}}) {
    SCOPED_TRACE(c.name);
    const int row = RowOfTag("Waiting Room Smoke");  // input circuit 1, at first at address 2
    ASSERT_GE(row, 0);
    const std::string cell = m_list->Model().GetText(row, ZQLoopCol::Addr);
    DoubleClick(CellOnScreen(row, ZQLoopCol::Addr));
    auto* addr = dynamic_cast<CZQCtlLstCombo*>(m_list->GetEditor());
    ASSERT_TRUE(addr) << "no address list";
    ASSERT_EQ(addr->GetStringSelection(), cell);
    const int chosen = addr->GetSelection() + c.down;
    ASSERT_LT(chosen, static_cast<int>(addr->GetCount()));
    const int address = addr->GetEntryData(chosen);
    const std::string text(addr->GetString(static_cast<unsigned>(chosen)).utf8_str());
    for (int i = 0; i < c.down; ++i) Key(WXK_DOWN);
    if (c.enterFirst) {
      Key(WXK_RETURN);
      ASSERT_EQ(m_list->GetEditor(), addr) << "the choice closed the editor";
      EXPECT_EQ(addr->GetStringSelection(), text);
    }
    Key(WXK_TAB);

    auto* device = dynamic_cast<CZQCtlLstCombo*>(m_list->GetEditor());
    ASSERT_TRUE(device) << "Tab did not open the next column";
    EXPECT_NE(device, static_cast<wxWindow*>(addr));
    EXPECT_EQ(m_list->GetEditColumn(), ZQLoopCol::Device);
    EXPECT_EQ(ZQDecodeLoopItem(m_list->Model().GetRow(m_list->GetEditItem()).data).cktNo, 1u);
    EXPECT_EQ(m_list->Model().GetText(m_list->GetEditItem(), ZQLoopCol::Addr), text);
    EXPECT_EQ(wxWindow::FindFocus(), device);
    ZQScreenshot(m_frame, std::string("loop_list_tab_from_address_") + c.name);
    CZQSqliteDb db(m_fixture.Path(), true);
    EXPECT_EQ(db.Int("SELECT DevAddr FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND CktNo = 1"), address);

    Key(WXK_TAB, wxMOD_SHIFT);
    ASSERT_TRUE(dynamic_cast<CZQCtlLstCombo*>(m_list->GetEditor())) << "Shift+Tab did not go back";
    EXPECT_EQ(m_list->GetEditColumn(), ZQLoopCol::Addr);
    EXPECT_EQ(ZQDecodeLoopItem(m_list->Model().GetRow(m_list->GetEditItem()).data).cktNo, 1u);
    Key(WXK_ESCAPE);  // closes the dropped list
    Key(WXK_ESCAPE);  // ends the edit
    EXPECT_EQ(m_list->GetEditor(), nullptr);

    // Only the device's row changed, and only by its address.
    CZQVersionSnapshot after(m_fixture.Path(), 2, 1);
    std::vector<std::string> changed;
    if (c.down > 0) {
      for (const auto* snapshot : {&before, &after})
        for (const std::string& r : snapshot->Rows("InputCircuits"))
          if (r.starts_with("CktNo=1,")) changed.push_back((snapshot == &before ? "[InputCircuits] - " : "[InputCircuits] + ") + r);
      ASSERT_EQ(changed.size(), 2u);
      std::string expected = changed[0].substr(changed[0].find("CktNo="));
      const size_t at = expected.find("DevAddr=");
      expected.replace(at, expected.find(',', at) - at, ZQFormat("DevAddr=%i", address));
      EXPECT_EQ(changed[1].substr(changed[1].find("CktNo=")), expected);
    }
    EXPECT_EQ(before.Diff(after), changed);
    before = std::move(after);
  }
  EXPECT_TRUE(others.Diff(CZQVersionSnapshot(m_fixture.Path(), 2, 1, true)).empty());
}

// A delay pasted into the number cell of an output (Ctrl+V in its editor)
// as another program put it on the clipboard: "2x" is no number and is not
// taken, the cell keeps its delay and Enter stores nothing; "25" is taken
// and stored for that output only.
TEST_F(LoopListGuiTest, TheDelayCellTakesNoPastedLetters) {
  ShowLoop(2, "Job2-01");
  const CZQVersionSnapshot before(m_fixture.Path(), 2, 1);
  auto delay = [this] {
    return CZQSqliteDb(m_fixture.Path(), true).Int("SELECT Delay FROM OutputCircuits WHERE JobID = 2 AND VersionNo = 1 AND CktNo = 5");
  };
  ASSERT_EQ(delay(), 10);
  auto pasteInto = [this](const char* text) {
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
    const int row = RowOfTag("Air Handler A");  // output circuit 5, delay 10
    ASSERT_GE(row, 0);
    DoubleClick(CellOnScreen(row, ZQLoopCol::Delay));
    auto* edit = dynamic_cast<CZQCtlLstEdit*>(m_list->GetEditor());
    ASSERT_TRUE(edit) << "no editor on the delay";
    EXPECT_EQ(m_list->GetEditColumn(), ZQLoopCol::Delay);
    Key('V', wxMOD_CONTROL);
  };
  pasteInto("2x");
  auto* edit = dynamic_cast<CZQCtlLstEdit*>(m_list->GetEditor());
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->GetValue(), "10");
  ZQScreenshot(m_frame, "loop_list_delay_paste_refused");
  Key(WXK_RETURN);
  Key(WXK_ESCAPE);
  EXPECT_EQ(delay(), 10);
  EXPECT_EQ(before.Diff(CZQVersionSnapshot(m_fixture.Path(), 2, 1)), std::vector<std::string>{});

  pasteInto("25");
  edit = dynamic_cast<CZQCtlLstEdit*>(m_list->GetEditor());
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->GetValue(), "25");
  Key(WXK_RETURN);
  Key(WXK_ESCAPE);
  EXPECT_EQ(delay(), 25);
  EXPECT_EQ(before.Diff(CZQVersionSnapshot(m_fixture.Path(), 2, 1)).size(), 2u);  // the output's row, before and after
}

// A stored tag longer than the two lines hold (45 characters, as another
// release may write): its second line shows 25 characters, and the editor
// takes only 20. Opening either line and leaving it with Enter, untouched,
// keeps the tag whole; a first line typed over keeps the second whole.
TEST_F(LoopListGuiTest, AnUntouchedTagLineKeepsALongerStoredTag) {
  const std::string line1 = "Reception Smoke Nth ";  // 20 characters, the last a blank
  const std::string rest = "Detector by the main door";  // 25 characters
  ASSERT_NO_FATAL_FAILURE(ShowList(2, "Job2-01", "Loop 1", [&](CZQJobFixture& fx) {
    fx.Db().Exec("UPDATE InputCircuits SET Tag = ?1 WHERE JobID = 2 AND VersionNo = 1 AND CktNo = 0",
                 {line1 + rest});
  }));
  m_prompt.Answer(ZQ_IDYES);
  struct Case {
    int column;
    const char* typed;  // none: untouched
    std::string stored;
  };
  const Case cases[] = {
      {ZQLoopCol::Tag2, nullptr, line1 + rest},
      {ZQLoopCol::Tag1, nullptr, line1 + rest},
      {ZQLoopCol::Tag1, "Front Desk", "Front Desk          " + rest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + (c.typed ? c.typed : " untouched"));
    const CZQVersionSnapshot before(m_fixture.Path(), 2, 1);
    const int row = ZQRowOf(m_list->Model(), ZQLoopCol::Tag2, rest);
    ASSERT_GE(row, 0);
    DoubleClick(CellOnScreen(row, c.column));
    auto* edit = dynamic_cast<CZQCtlLstEdit*>(m_list->GetEditor());
    ASSERT_TRUE(edit) << "no editor on the tag";
    if (c.typed) {
      m_sim.Text(c.typed);
      ZQPump(10);
    }
    Key(WXK_RETURN);
    if (m_list->GetEditor()) Key(WXK_ESCAPE);
    EXPECT_EQ(StoredTag(false, 0), c.stored);
    const std::vector<std::string> diff = before.Diff(CZQVersionSnapshot(m_fixture.Path(), 2, 1));
    EXPECT_EQ(diff.size(), c.typed ? 2u : 0u) << ::testing::PrintToString(diff);
  }
}

// The Code cell of a coded job shows the code its input stores, as typed
// into the pattern and Enter pressed; a cell whose code the editor holds
// unchanged keeps the stored code, which a store of the pattern would
// change (an interior zero digit moves to the front). Only the edited
// input's row changes.
TEST_F(LoopListGuiTest, TheCodeCellShowsTheStoredCodeAndAnUntouchedOneKeepsIt) {
  struct Case {
    const char* what;
    int storedCode, storedCycles;  // input circuit 1 before the edit
    const char* typed;             // keys typed into the pattern; none: untouched
    int code, cycles;              // stored after Enter
    const char* cell;
  };
  const Case cases[] = {
      {"typed with trailing zero digits", 0x0012, 2, "0102000004", 0x0012, 4, "1-2(4)"},
      {"typed with an interior zero digit", 0x0003, 2, "0100030005", 0x0013, 5, "1-3(5)"},
      {"untouched with an interior zero digit", 0x1020, 3, "", 0x1020, 3, "1-0-2(3)"},
      {"untouched empty code with its cycles", 0x0000, 7, "", 0x0000, 7, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(ShowList(2, "Job2-01", "Loop 1", [&](CZQJobFixture& fx) {
      fx.Db().Exec("UPDATE Options SET CodedSystem = 1 WHERE JobID = 2");
      fx.Db().Exec("UPDATE InputCircuits SET Code = " + std::to_string(c.storedCode) + ", CodeCycles = " +
                   std::to_string(c.storedCycles) + " WHERE JobID = 2 AND VersionNo = 1 AND CktNo = 1");
    }));
    m_prompt.Answer(ZQ_IDYES);
    const auto stored = [this] {
      CZQSqliteDb db(m_fixture.Path(), true);
      return std::to_string(db.Int("SELECT Code FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND CktNo = 1")) +
             "/" +
             std::to_string(
                 db.Int("SELECT CodeCycles FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND CktNo = 1"));
    };
    const CZQVersionSnapshot before(m_fixture.Path(), 2, 1);
    const int row = RowOfTag("Waiting Room Smoke");  // input circuit 1
    ASSERT_GE(row, 0);
    const uint32_t key = m_list->Model().GetRow(row).data;
    DoubleClick(CellOnScreen(row, ZQLoopCol::Code));
    auto* edit = dynamic_cast<CZQCtlLstCode*>(m_list->GetEditor());
    ASSERT_TRUE(edit) << "no editor on the code";
    if (*c.typed) {
      m_sim.Text(c.typed);
      ZQPump(10);
    }
    Key(WXK_RETURN);
    if (m_list->GetEditor()) Key(WXK_ESCAPE);
    ZQScreenshot(m_frame, "loop_list_code_cell");
    EXPECT_EQ(stored(), std::to_string(c.code) + "/" + std::to_string(c.cycles));
    const int now = m_list->FindItemData(key);
    ASSERT_GE(now, 0);
    EXPECT_EQ(m_list->Model().GetText(now, ZQLoopCol::Code), c.cell);
    const std::vector<std::string> diff = before.Diff(CZQVersionSnapshot(m_fixture.Path(), 2, 1));
    if (c.code == c.storedCode && c.cycles == c.storedCycles) {
      EXPECT_EQ(diff, std::vector<std::string>{});
    } else {
      ASSERT_EQ(diff.size(), 2u) << ::testing::PrintToString(diff);
      for (const std::string& line : diff) {
        EXPECT_EQ(line.rfind("[InputCircuits] ", 0), 0u) << line;
        EXPECT_NE(line.find("CktNo=1,"), std::string::npos) << line;
      }
    }
    CloseWindow();
  }
}

// A drop-down cell shows what its circuit stores even where no entry of its
// list stands for that value alone: the heat detector "Lab Photo/Heat/CO"
// of sample job 2 stores the level 29, which its Sens cell shows as
// "2.75% COLD" (the entry of 18), and a level no entry or range names shows
// its own text in the list. Opened and left with Enter, or walked through
// with Tab, the cell keeps the stored level; a level the user picks with
// the keys is stored, for that circuit only.
TEST_F(LoopListGuiTest, AnUntouchedDropDownCellKeepsAStoredValueNoEntryStandsFor) {
  struct Case {
    const char* what;
    const char* tag;    // the input circuit's tag
    int storedLevel;    // its DaySens before the edit
    int keys;           // Down (+) or Up (-) keys in the dropped list
    int endKey;         // the key that leaves the cell
    int level;          // its DaySens after
  };
  const Case cases[] = {
      {"heat band, Enter", "Lab Photo/Heat/CO", 29, 0, WXK_RETURN, 29},
      {"heat band, Tab", "Lab Photo/Heat/CO", 29, 0, WXK_TAB, 29},
      {"heat band, another entry picked", "Lab Photo/Heat/CO", 29, -1, WXK_RETURN, 14},
      {"smoke level of no entry, Enter", "Reception Smoke", 5, 0, WXK_RETURN, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(ShowList(2, "Job2-01", "Loop 1", [&](CZQJobFixture& fx) {
      fx.Db().Exec("UPDATE InputCircuits SET DaySens = " + std::to_string(c.storedLevel) +
                       " WHERE JobID = 2 AND VersionNo = 1 AND Tag = ?1",
                   {std::string(c.tag)});
    }));
    m_prompt.Answer(ZQ_IDYES);
    const auto stored = [&] {
      CZQSqliteDb db(m_fixture.Path(), true);
      return db.Rows("SELECT DaySens FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND Tag = ?1",
                     {std::string(c.tag)})[0][0];
    };
    const CZQVersionSnapshot before(m_fixture.Path(), 2, 1);
    const int row = RowOfTag(c.tag);
    ASSERT_GE(row, 0);
    const std::string cell = m_list->Model().GetText(row, ZQLoopCol::Sens);
    ASSERT_FALSE(cell.empty());
    DoubleClick(CellOnScreen(row, ZQLoopCol::Sens));
    auto* combo = dynamic_cast<CZQCtlLstCombo*>(m_list->GetEditor());
    ASSERT_TRUE(combo) << "no list on the Sens cell";
    // The list opens on what the cell shows.
    EXPECT_EQ(std::string(combo->GetStringSelection().utf8_str()), cell);
    for (int n = 0; n < std::abs(c.keys); ++n) Key(c.keys > 0 ? WXK_DOWN : WXK_UP);
    Key(c.endKey);
    // Enter in the dropped list closes it; the next one leaves the cell.
    if (m_list->GetEditor() == combo) Key(c.endKey);
    ZQScreenshot(m_frame, "loop_list_sens_cell");
    while (m_list->GetEditor()) Key(WXK_ESCAPE);
    EXPECT_EQ(stored(), std::to_string(c.level));
    const std::vector<std::string> diff = before.Diff(CZQVersionSnapshot(m_fixture.Path(), 2, 1));
    if (c.level == c.storedLevel) {
      EXPECT_EQ(diff, std::vector<std::string>{});
    } else {
      ASSERT_FALSE(diff.empty());
      for (const std::string& line : diff) {
        EXPECT_EQ(line.rfind("[InputCircuits] ", 0), 0u) << line;
        EXPECT_NE(line.find(c.tag), std::string::npos) << line;
      }
    }
    CloseWindow();
  }
}

// The widths of the table are pixels of another font: each column is as
// wide as its header and texts need, so that every address of job 1's loop
// (up to 248) and every tag and type reads in full; a width the user
// dragged stays and is saved, the others are not.
TEST_F(LoopListGuiTest, ColumnsAreWideEnoughForTheirTextsAndDraggedWidthsStay) {
  ShowLoop(1, "Job1-01");
  ZQPump(5);
  ZQScreenshot(m_frame, "loop_list_job1_addresses");
  // The list cuts a text with an ellipsis when its column is narrower than
  // the text with the margins the list draws around it.
  auto cut = [&](int display, const wxString& text, bool image) {
    int need = m_list->GetTextExtent(text).x + 8;
    if (image && m_list->GetImageList(wxIMAGE_LIST_SMALL)) {
      int w = 0, h = 0;
      m_list->GetImageList(wxIMAGE_LIST_SMALL)->GetSize(0, w, h);
      need += w + 5;
    }
    return m_list->GetColumnWidth(display) < need;
  };
  bool sawTwoDigits = false;
  for (int d = 0; d < m_list->wxListCtrl::GetColumnCount(); ++d) {
    if (m_list->GetColumnWidth(d) == 0) continue;  // hidden
    wxListItem header;
    header.SetMask(wxLIST_MASK_TEXT);
    m_list->GetColumn(d, header);
    EXPECT_FALSE(cut(d, header.GetText(), false)) << "header " << header.GetText();
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
      const wxString text = m_list->GetItemText(row, d);
      if (d == 0 && text.length() >= 2 && text[1] != '.') sawTwoDigits = true;
      EXPECT_FALSE(cut(d, text, d == 0)) << "row " << row << " column " << d << ": " << text;
    }
  }
  EXPECT_TRUE(sawTwoDigits);
  const std::string key = m_list->GetSettingsKey();
  auto saved = [&](int column) {
    return theApp.GetProfile().GetInt("Columns", ZQFormat("%s_Col_%02i_Width", key.c_str(), column), -1);
  };
  m_list->SaveColumns();
  EXPECT_EQ(saved(ZQLoopCol::Tag1), 90);  // fitted: the table's width is saved

  // A width dragged in the header.
  const int display = m_list->DisplayOfColumn(ZQLoopCol::Tag1);
  const int dragged = m_list->GetColumnWidth(display) + 37;
  m_list->SetColumnWidth(display, dragged);
  wxListEvent drag(wxEVT_LIST_COL_END_DRAG, m_list->GetId());
  drag.m_col = display;
  drag.SetEventObject(m_list);
  m_list->GetEventHandler()->ProcessEvent(drag);
  ZQPump(3);
  m_list->Refill();
  EXPECT_EQ(m_list->GetColumnWidth(display), dragged);
  m_list->SaveColumns();
  EXPECT_EQ(saved(ZQLoopCol::Tag1), dragged);
}

// The tree pane is widened to its texts when items open.
TEST_F(LoopListGuiTest, TheTreePaneShowsItsItemsInFull) {
  OpenWindow(m_profilePrefix, 2, "Job2-01");
  ZQPump(5);
  auto* pane = dynamic_cast<CZQVwJobTree*>(m_frame->GetPane(0));
  ASSERT_TRUE(pane);
  wxTreeCtrl* tree = pane->GetTreeCtrl();
  tree->ExpandAll();
  ZQPump(10);
  const wxTreeItemId frame = ZQFindTreeItem(tree, tree->GetRootItem(),
                                            [](const std::string& t) { return t == "96 LED Frame"; });
  ASSERT_TRUE(frame.IsOk());
  wxRect rect;
  ASSERT_TRUE(tree->GetBoundingRect(frame, rect, true));
  EXPECT_LE(rect.GetRight(), tree->GetClientSize().GetWidth());
  ZQScreenshot(m_frame, "job_tree_pane_width");
}

}  // namespace
