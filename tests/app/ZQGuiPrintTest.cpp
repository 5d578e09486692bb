// Print preview as the user opens it (the menu command, the print dialog
// answered OK), its pages as the window shows them: no solid block covers a
// heading, every page keeps its margins, and the cells of a table stay
// inside their columns in the fonts the pages are drawn with. Pages 1-3 are
// shot to build/screenshots/.
//
// And the busy cursor: showing a node fills its view in one go, which takes a
// second for a loop or summary at the product's limits; while the rows are
// read, the cursor the X server shows over the window is the busy one.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <wx/dcmemory.h>
#include <wx/print.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/wx/ZQJobPrintout.h"
#include "app/wx/ZQMainFrame.h"
#include "app/wx/ZQVwJobTree.h"
#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "jobmodel/ZQTreeModel.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/wx/ZQModalHook.h"
#include "platform/ui/wx/ZQWxMenus.h"
#include "platform/ui/wx/ZQWxProgress.h"
#include "platform/ui/wx/ZQWxPrompt.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/app/ZQGuiMessageBox.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/app/ZQGuiUserInput.h"
#include "tests/app/ZQScreenGrab.h"
#include "tests/app/ZQXInput.h"
#include "tests/app/ZQXWindowManager.h"
#include "tests/support/ZQScaleJob.h"
#include "views/print/ZQPrtIterator.h"
#include "views/cairo/ZQCairoSurface.h"
#include "views/wx/ZQWxDCSurface.h"

// The serial of the cursor the X server shows now (0: unknown).
unsigned long ZQShownCursorSerial();

namespace {

// The page of a preview as a grey-level picture.
struct SPage {
  int width = 0, height = 0;
  std::vector<unsigned char> grey;
  bool Dark(int x, int y) const { return grey[static_cast<size_t>(y) * width + x] < 128; }
};

// The white page inside the preview canvas as it is on the screen.
SPage GrabPage(wxWindow* canvas) {
  const wxRect rect = canvas->GetScreenRect().Intersect(wxRect(wxGetDisplaySize()));
  std::vector<unsigned char> rgb;
  SPage page;
  if (rect.IsEmpty() || !ZQGrabScreen(rect.x, rect.y, rect.width, rect.height, rgb)) return page;
  auto white = [&](int x, int y) {
    const size_t i = 3 * (static_cast<size_t>(y) * rect.width + x);
    return rgb[i] > 245 && rgb[i + 1] > 245 && rgb[i + 2] > 245;
  };
  // The page is the largest white area: its bounds along the middle lines.
  const int midY = rect.height / 2, midX = rect.width / 2;
  int left = 0, right = rect.width - 1, top = 0, bottom = rect.height - 1;
  while (left < rect.width && !white(left, midY)) ++left;
  while (right > left && !white(right, midY)) --right;
  while (top < rect.height && !white(midX, top)) ++top;
  while (bottom > top && !white(midX, bottom)) --bottom;
  page.width = right - left + 1;
  page.height = bottom - top + 1;
  if (page.width < 50 || page.height < 50) return SPage{};
  page.grey.resize(static_cast<size_t>(page.width) * page.height);
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) {
      const size_t i = 3 * (static_cast<size_t>(y + top) * rect.width + x + left);
      page.grey[static_cast<size_t>(y) * page.width + x] =
          static_cast<unsigned char>((rgb[i] + rgb[i + 1] + rgb[i + 2]) / 3);
    }
  return page;
}

int DarkPixels(const SPage& page) {
  return static_cast<int>(std::count_if(page.grey.begin(), page.grey.end(), [](unsigned char g) { return g < 128; }));
}

// Rows of the page with anything drawn on them.
int InkedRows(const SPage& page) {
  int rows = 0;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      if (page.Dark(x, y)) {
        ++rows;
        break;
      }
  return rows;
}

// Rows in a block of at least `height` rows each with a dark run longer than
// `run` pixels: a filled box (a rule is one or two rows high).
bool HasSolidBox(const SPage& page, int run, int height) {
  int rows = 0;
  for (int y = 0; y < page.height; ++y) {
    int longest = 0, current = 0;
    for (int x = 0; x < page.width; ++x) {
      current = page.Dark(x, y) ? current + 1 : 0;
      longest = std::max(longest, current);
    }
    rows = longest > run ? rows + 1 : 0;
    if (rows >= height) return true;
  }
  return false;
}

// Whether anything is drawn within `margin` pixels of the page's edges.
bool InkInMargin(const SPage& page, int margin) {
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      if ((x < margin || y < margin || x >= page.width - margin || y >= page.height - margin) && page.Dark(x, y))
        return true;
  return false;
}

// Draws through a page surface and keeps where each text went, measured in
// the surface's own fonts.
class CMeasuringSurface : public IZQDrawSurface {
public:
  struct Text {
    int x, y, width;
    std::string text;
    bool bold = false;
  };
  explicit CMeasuringSurface(IZQDrawSurface& inner) : m_inner(inner) {}
  int GetLogPixelsX() const override { return m_inner.GetLogPixelsX(); }
  int GetLogPixelsY() const override { return m_inner.GetLogPixelsY(); }
  int GetHorzRes() const override { return m_inner.GetHorzRes(); }
  int GetVertRes() const override { return m_inner.GetVertRes(); }
  int GetPhysicalWidth() const override { return m_inner.GetPhysicalWidth(); }
  int GetPhysicalHeight() const override { return m_inner.GetPhysicalHeight(); }
  ZQFontDesc SelectFont(const ZQFontDesc& font) override { return m_inner.SelectFont(font); }
  ZQFontDesc GetFont() const override { return m_inner.GetFont(); }
  std::string GetFontFace() const override { return m_inner.GetFontFace(); }
  ZQTextMetrics GetTextMetrics() const override { return m_inner.GetTextMetrics(); }
  int GetTextWidth(const std::string& text) const override { return m_inner.GetTextWidth(text); }
  void DrawText(int x, int y, const std::string& text, ZQTextAlign align) override {
    const int width = GetTextWidth(text);
    texts.push_back({align == ZQTextAlign::Right ? x - width : x, y, width, text, GetFont().weight >= 700});
    m_inner.DrawText(x, y, text, align);
  }
  void DrawLine(int x1, int y1, int x2, int y2) override { m_inner.DrawLine(x1, y1, x2, y2); }
  std::vector<Text> texts;

private:
  IZQDrawSurface& m_inner;
};

// The texts of one printed page by their line (y), each line's from left
// to right.
using SPrintedLines = std::map<int, std::vector<CMeasuringSurface::Text>>;

// A Letter page at 150 pixels per inch in a bitmap, drawn through the page
// surface of the print preview.
struct SPageBitmap {
  SPageBitmap() : bitmap(1275, 1650), dc(bitmap), surface(dc, ZQWxPageCaps{150, 150, 1275, 1650, 1275 - 75, 1650 - 75, 150}) {
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
  }
  wxBitmap bitmap;
  wxMemoryDC dc;
  CZQWxDCSurface surface;
};

// Every page of the job the tree shows, printed on the surface with the
// options as a print job prints them; `pageDone` is called after each page.
std::vector<SPrintedLines> PrintEveryPage(IZQDrawSurface& surface, CZQVwJobTree& tree, const PrintOptions& options,
                                          const std::string& title,
                                          const std::function<void(int page, int pages)>& pageDone = nullptr) {
  std::vector<SPrintedLines> printed;
  CMeasuringSurface measured(surface);
  CZQNodePrinter printer;
  CZQPrtIterator iterator(measured, *tree.JobTree().GetModel(), tree.JobTree().GetSelection(), options, title,
                          printer);
  ZQPrintInfo info;
  info.draw = {0, 0, measured.GetHorzRes(), measured.GetVertRes()};
  const int pages = iterator.Paginate(measured, info);
  for (int page = 1; page <= pages; ++page) {
    measured.texts.clear();
    ZQPrintInfo pageInfo;
    pageInfo.draw = {0, 0, measured.GetHorzRes(), measured.GetVertRes()};
    pageInfo.page = page;
    pageInfo.maxPage = pages;
    EXPECT_TRUE(iterator.PrintPage(measured, pageInfo)) << "page " << page;
    if (pageDone) pageDone(page, pages);
    SPrintedLines lines;
    for (const auto& t : measured.texts) lines[t.y].push_back(t);
    for (auto& [y, texts] : lines)
      std::sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    printed.push_back(std::move(lines));
  }
  return printed;
}

// On every line of the pages the texts follow each other without
// overlapping, inside the page's printable width. Returns the texts that
// have a next one on their line.
int ExpectTextsApartInsideThePage(const std::vector<SPrintedLines>& pages, int width) {
  int followed = 0;
  for (size_t page = 0; page < pages.size(); ++page) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    for (const auto& [y, texts] : pages[page])
      for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_GE(texts[i].x, 0) << texts[i].text;
        EXPECT_LE(texts[i].x + texts[i].width, width) << texts[i].text;
        if (i + 1 < texts.size()) {
          ++followed;
          EXPECT_LT(texts[i].x + texts[i].width, texts[i + 1].x)
              << "\"" << texts[i].text << "\" runs into \"" << texts[i + 1].text << "\" at line " << y;
        }
      }
  }
  return followed;
}

// What the X server shows over the window while the rows of the circuits
// are read: each statement that reads the circuits as the lists fill samples
// the cursor.
// Every connection opened while the fixture is set up traces its statements
// to the sampler of the moment (SQLite calls its automatic extensions for
// each new connection).
class CCursorSampler;
CCursorSampler* g_pSampler = nullptr;

class CCursorSampler {
public:
  CCursorSampler() { g_pSampler = this; }
  ~CCursorSampler() { g_pSampler = nullptr; }
  CCursorSampler(const CCursorSampler&) = delete;
  CCursorSampler& operator=(const CCursorSampler&) = delete;

  unsigned long Shown() const { return ZQShownCursorSerial(); }
  struct Sample {
    unsigned long cursor;
    bool busy;
  };
  std::vector<Sample> samples;
  bool armed = false;

  static int Install(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &CCursorSampler::OnStatement, nullptr);
    return SQLITE_OK;
  }

private:
  static int OnStatement(unsigned, void*, void*, void* sql) {
    CCursorSampler* sampler = g_pSampler;
    const char* text = static_cast<const char*>(sql);
    // The circuits with their loop, device and process types: what the loop
    // list and the summaries read as they fill.
    if (sampler && sampler->armed && text && std::strstr(text, "SYSLoopTypes"))
      sampler->samples.push_back({sampler->Shown(), wxIsBusy()});
    return 0;
  }
};

void InstallTrace() {
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(&CCursorSampler::Install));
}
void RemoveTrace() {
  sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&CCursorSampler::Install));
}

class PrintGuiTest : public CZQGuiJobWindowTest {
protected:
  void SetUp() override {
    InstallTrace();
    OpenWindow("gui-print-", 2, "Job2-01");
    ZQPump(5);
  }
  void TearDown() override {
    RemoveTrace();
    for (wxWindow* window : wxTopLevelWindows)
      if (auto* frame = dynamic_cast<CZQPreviewFrame*>(window)) frame->Close(true);
    ZQPump(5);
    CZQGuiJobWindowTest::TearDown();
  }
  CZQVwJobTree& Tree() { return *dynamic_cast<CZQVwJobTree*>(m_frame->GetPane(0)); }
};

// The menu's Print Preview, the print dialog answered OK (the complete job),
// then pages 2 and 3 as the preview window shows them.
TEST_F(PrintGuiTest, PreviewPagesKeepTheirMarginsAndShowTheirTextWithoutBlocks) {
  CZQModalScript script;
  script.Expect([](wxDialog* dialog) {
    EXPECT_EQ(dialog->GetId(), 1538);
    return wxID_OK;
  });
  // The menu item's click: its command event.
  wxCommandEvent menu(wxEVT_MENU, ZQWxId(ZQCmd::PrintPreview));
  menu.SetEventObject(m_frame);
  m_frame->ProcessWindowEvent(menu);
  ZQPump(5);
  EXPECT_EQ(script.Pending(), 0u);
  CZQPreviewFrame* preview = nullptr;
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* frame = dynamic_cast<CZQPreviewFrame*>(window)) preview = frame;
  ASSERT_NE(preview, nullptr);
  wxPrintPreviewBase* job = preview->GetPreview();
  ASSERT_NE(job, nullptr);
  ASSERT_GE(job->GetMaxPage(), 3);
  preview->SetSize(900, 1000);
  job->SetZoom(70);
  ZQPump(10);
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    ASSERT_TRUE(job->SetCurrentPage(page));
    ZQPump(10);
    ZQScreenshot(preview, "print-preview-page-" + std::to_string(page));
    const SPage shown = GrabPage(job->GetCanvas());
    ASSERT_GT(shown.width, 0);
    // Letter at 70 %: the page is 8.5 inches of the screen's 96 per inch wide
    // or so; a quarter-inch margin is 16 pixels of it.
    const int margin = shown.width * 25 / 850;
    // At least a header and a footer.
    EXPECT_GT(DarkPixels(shown), shown.width) << "the page is blank";
    // Job Details fills the first page with its lines, the first page the
    // window shows.
    if (page == 1) {
      EXPECT_GT(InkedRows(shown), shown.height / 4) << "the page shows no body";
    }
    EXPECT_FALSE(HasSolidBox(shown, shown.width / 20, 4)) << "a solid block covers part of the page";
    EXPECT_FALSE(InkInMargin(shown, margin * 3 / 4)) << "the page has no margin";
  }
}

// The buttons of the preview's bar, clicked with the pointer until they are
// greyed: after the last page, and after the largest and the smallest zoom,
// a control of the window has the keyboard (the page, which the toolkit
// gives it at every change) and the user's next key works there: Ctrl+Page
// Up shows the page before, "-" and "+" zoom back.
TEST_F(PrintGuiTest, AGreyedBarButtonLeavesTheKeyboardWhereAKeyWorks) {
  CZQModalScript script;
  script.Expect([](wxDialog*) { return wxID_OK; });
  wxCommandEvent menu(wxEVT_MENU, ZQWxId(ZQCmd::PrintPreview));
  menu.SetEventObject(m_frame);
  m_frame->ProcessWindowEvent(menu);
  ZQPump(5);
  CZQPreviewFrame* preview = nullptr;
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* frame = dynamic_cast<CZQPreviewFrame*>(window)) preview = frame;
  ASSERT_NE(preview, nullptr);
  wxPrintPreviewBase* job = preview->GetPreview();
  ASSERT_NE(job, nullptr);
  const int last = job->GetMaxPage();
  ASSERT_GE(last, 3);
  wxPreviewControlBar* bar = preview->GetControlBar();
  ASSERT_NE(bar, nullptr);
  constexpr unsigned long kPageUp = 0xff55, kPlusKey = 0xffab;  // the keypad's +
  struct Case {
    int clicked;  // the button clicked until it is greyed
    unsigned long key;
    bool ctrl;
    std::function<bool()> keyWorked;
  };
  int zoom = 0;
  const Case cases[] = {
      {wxID_PREVIEW_NEXT, kPageUp, true, [&] { return job->GetCurrentPage() == last - 1; }},
      {wxID_PREVIEW_ZOOM_IN, '-', false, [&] { return job->GetZoom() < zoom; }},
      {wxID_PREVIEW_ZOOM_OUT, kPlusKey, false, [&] { return job->GetZoom() > zoom; }},
  };
  ASSERT_TRUE(job->SetCurrentPage(last - 2));
  for (const Case& c : cases) {
    SCOPED_TRACE("button " + std::to_string(c.clicked));
    ZQPump(10);
    wxWindow* button = bar->FindWindow(c.clicked);
    ASSERT_NE(button, nullptr);
    for (int clicks = 0; clicks < 40 && button->IsEnabled(); ++clicks) {
      const int page = job->GetCurrentPage(), before = job->GetZoom();
      ZQUserClickOn(button);
      ZQPumpUntil([&] { return job->GetCurrentPage() != page || job->GetZoom() != before; }, 5000);
      ZQPump(10);
    }
    ASSERT_FALSE(button->IsEnabled());
    wxWindow* focus = wxWindow::FindFocus();
    ASSERT_NE(focus, nullptr) << "no control has the keyboard";
    EXPECT_EQ(wxGetTopLevelParent(focus), preview);
    EXPECT_TRUE(focus->IsEnabled());
    ZQScreenshot(preview, "print-preview-keyboard-after-" + std::to_string(c.clicked));
    zoom = job->GetZoom();
    ZQUserKey(bar, c.key, false, c.ctrl);
    EXPECT_TRUE(ZQPumpUntil(c.keyWorked, 5000)) << "the key did nothing: page " << job->GetCurrentPage() << ", zoom "
                                                << job->GetZoom();
  }
}

// Print Preview under the focus rules of a desktop's window manager, paged
// with the keyboard alone: Tab to the bar's next-page button, Space on it
// until the last page greys it. A control of the preview that is enabled
// then has the keyboard, and the user's next key works there: Ctrl+Page Up
// shows the page before.
class PrintPreviewKeysTest : public PrintGuiTest {
protected:
  CZQXWindowManager m_wm;
};

TEST_F(PrintPreviewKeysTest, PagingToTheLastPageWithKeysLeavesTheKeyboardOnAnEnabledControl) {
  ASSERT_TRUE(m_wm.Running()) << "the window manager's focus rules did not start";
  CZQModalScript script;
  script.Expect([](wxDialog*) { return wxID_OK; });
  wxCommandEvent menu(wxEVT_MENU, ZQWxId(ZQCmd::PrintPreview));
  menu.SetEventObject(m_frame);
  m_frame->ProcessWindowEvent(menu);
  CZQPreviewFrame* preview = nullptr;
  ASSERT_TRUE(ZQPumpUntil([&] {
    for (wxWindow* window : wxTopLevelWindows)
      if (auto* frame = dynamic_cast<CZQPreviewFrame*>(window)) preview = frame;
    return preview && preview->IsShownOnScreen();
  }, 10000)) << "no preview";
  // The window manager gives the preview the keyboard when the user clicks
  // its title bar.
  if (!ZQPumpUntil([&] { return preview->IsActive(); }, 3000)) {
    ASSERT_TRUE(ZQXActivateWindow(std::string(preview->GetTitle().utf8_str())));
  }
  ASSERT_TRUE(ZQPumpUntil([&] { return preview->IsActive(); }, 5000)) << "the preview never took the keyboard";
  wxPrintPreviewBase* job = preview->GetPreview();
  ASSERT_NE(job, nullptr);
  const int last = job->GetMaxPage();
  ASSERT_GE(last, 3);
  ASSERT_TRUE(job->SetCurrentPage(last - 2));
  wxPreviewControlBar* bar = preview->GetControlBar();
  ASSERT_NE(bar, nullptr);
  wxWindow* next = bar->FindWindow(wxID_PREVIEW_NEXT);
  ASSERT_NE(next, nullptr);
  constexpr unsigned long kTab = 0xff09, kPageUp = 0xff55;
  // Each page: Tab until the next-page button has the keyboard (the preview
  // gives it to the page at every change), then Space.
  for (int presses = 0; presses < 10 && next->IsEnabled(); ++presses) {
    for (int tabs = 0; tabs < 20 && wxWindow::FindFocus() != next; ++tabs) {
      ASSERT_TRUE(ZQXPressKey(kTab));
      ZQPumpUntil([] { return false; }, 100);
    }
    ASSERT_EQ(wxWindow::FindFocus(), next) << "Tab never reached the next-page button";
    const int page = job->GetCurrentPage();
    ASSERT_TRUE(ZQXPressKey(' '));
    ASSERT_TRUE(ZQPumpUntil([&] { return job->GetCurrentPage() != page; }, 5000)) << "Space did not turn the page";
    ZQPump(10);
  }
  ASSERT_EQ(job->GetCurrentPage(), last);
  ASSERT_FALSE(next->IsEnabled());
  ZQPumpUntil([] { return false; }, 300);
  wxWindow* focus = wxWindow::FindFocus();
  ASSERT_NE(focus, nullptr) << "no control has the keyboard";
  EXPECT_EQ(wxGetTopLevelParent(focus), preview);
  EXPECT_TRUE(focus->IsEnabled());
  ZQScreenshot(preview, "print-preview-keyboard-after-last-page-by-keys");
  ASSERT_TRUE(ZQXPressKey(kPageUp, false, true));
  EXPECT_TRUE(ZQPumpUntil([&] { return job->GetCurrentPage() == last - 1; }, 5000))
      << "the key did nothing: page " << job->GetCurrentPage();
}

// Every page of the complete job drawn as the preview draws them, in its
// fonts: on every line the texts follow each other without overlapping,
// inside the printable area.
TEST_F(PrintGuiTest, CellsOfThePrintedPagesStayInsideTheirColumns) {
  SPageBitmap page;
  const std::vector<SPrintedLines> pages = PrintEveryPage(page.surface, Tree(), PrintOptions{1, 0, 1, 0, 0, 0}, "Job2-01");
  ASSERT_GE(pages.size(), 3u);
  EXPECT_GT(ExpectTextsApartInsideThePage(pages, page.surface.GetHorzRes()), 20);
}

// Job Details of a version whose comments are 255 characters long, printed
// as the current node on pages of every height from A5 landscape to Legal,
// B4 landscape among them: the comments run on whole to the page's edge,
// every other text of the pages (the sections and names on every line) is
// whole, and no page holds its column headings alone.
TEST_F(PrintGuiTest, ALongCommentCutsNoNameAndNoPageHoldsHeadingsAlone) {
  CloseWindow();
  std::string comment;
  for (int i = 0; comment.size() < 255; ++i) comment += "Zone " + std::to_string(i) + " checked; ";
  comment.resize(255);
  OpenWindow("gui-print-", 2, "Job2-01", [&](CZQJobFixture& fx) {
    fx.Db().Exec("UPDATE JobVersions SET Description = ?1 WHERE JobID = 2 AND VersionNo = 1", {comment});
  });
  ZQPump(5);
  CZQJobNodeTree& nodes = Tree().JobTree();
  ASSERT_NE(nodes.GetModel(), nullptr);
  nodes.Select(nodes.GetModel()->GetFirstChild(nullptr));  // the job details
  ZQPump(5);
  struct Paper {
    const char* name;
    int width, height;  // printable area at 150 pixels per inch
  };
  std::vector<Paper> papers = {{"Letter", 1200, 1575}, {"B4 landscape", 2075, 1443}, {"A5 landscape", 1165, 800},
                               {"Legal", 1200, 2025}};
  for (int height = 700; height <= 2000; height += 30) papers.push_back({"B4 width", 2075, height});
  wxBitmap bitmap(2150, 2100);
  wxMemoryDC dc(bitmap);
  for (const Paper& paper : papers) {
    SCOPED_TRACE(std::string(paper.name) + " " + std::to_string(paper.height));
    CZQWxDCSurface surface(dc, ZQWxPageCaps{150, 150, paper.width + 75, paper.height + 75, paper.width,
                                            paper.height, 150});
    const std::vector<SPrintedLines> pages = PrintEveryPage(surface, Tree(), PrintOptions{0, 1, 0, 0, 0, 0}, "Job2-01");
    ASSERT_FALSE(pages.empty());
    bool commentShown = false;
    for (size_t page = 0; page < pages.size(); ++page) {
      int headings = -1, footer = 0, body = 0;
      for (const auto& [y, texts] : pages[page]) {
        footer = std::max(footer, y);
        for (const auto& t : texts)
          if (t.bold && headings < 0) headings = y;
      }
      for (const auto& [y, texts] : pages[page])
        for (const auto& t : texts) {
          if (!t.bold && y > headings && y < footer) ++body;
          if (t.text.compare(0, 20, comment, 0, 20) == 0) {
            commentShown = true;
            EXPECT_LE(t.x + t.width, surface.GetHorzRes()) << "the comments run off the page";
          } else {
            EXPECT_FALSE(t.text.size() >= 3 && t.text.compare(t.text.size() - 3, 3, "...") == 0)
                << "page " << page + 1 << ": \"" << t.text << "\" is cut";
          }
        }
      EXPECT_GE(headings, 0) << "page " << page + 1 << " has no headings";
      EXPECT_GT(body, 0) << "page " << page + 1 << " of " << pages.size() << " holds its headings alone";
    }
    EXPECT_TRUE(commentShown);
  }
}

// The complete job with its reports after another program stored an
// annunciator's tag and a circuit's tag far past their fields, drawn in the
// preview's fonts on a Letter page and a B4 landscape one: the lines that
// hold more text than the page keep their texts apart and inside it, the
// stored tags cut where their line has no room for them ("..." before the
// next text of the line) and whole where it has; no other text is cut.
TEST_F(PrintGuiTest, ATextPastItsFieldIsCutBeforeTheNextTextOfItsLine) {
  CloseWindow();
  std::string stored = "Lobby Annunciator";
  for (int i = 0; stored.size() < 400; ++i) stored += " riser " + std::to_string(i) + " \xE2\x98\x83";
  OpenWindow("gui-print-", 1, "Job1-01", [&](CZQJobFixture& fx) {
    fx.Db().Exec("UPDATE CPUConfig SET Tag = ?1 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1", {stored});
    fx.Db().Exec("UPDATE InputCircuits SET Tag = ?1 WHERE JobID = 1 AND VersionNo = 1 AND Tag = 'Lobby Smoke'",
                 {stored});
  });
  ZQPump(5);
  struct Paper {
    const char* name;
    int width, height;  // printable area at 150 pixels per inch
  };
  const Paper kPapers[] = {{"Letter", 1200, 1575}, {"B4 landscape", 2075, 1443}};
  wxBitmap bitmap(2150, 2100);
  wxMemoryDC dc(bitmap);
  int cutAndFollowed = 0;
  for (const Paper& paper : kPapers) {
    SCOPED_TRACE(paper.name);
    CZQWxDCSurface surface(dc, ZQWxPageCaps{150, 150, paper.width + 75, paper.height + 75, paper.width,
                                            paper.height, 150});
    const std::vector<SPrintedLines> pages = PrintEveryPage(surface, Tree(), PrintOptions{1, 0, 1, 1, 1, 1}, "Job1-01");
    ASSERT_FALSE(pages.empty());
    EXPECT_GT(ExpectTextsApartInsideThePage(pages, surface.GetHorzRes()), 20);
    for (size_t page = 0; page < pages.size(); ++page)
      for (const auto& [y, texts] : pages[page])
        for (size_t i = 0; i < texts.size(); ++i) {
          const std::string& text = texts[i].text;
          if (text.size() < 3 || text.compare(text.size() - 3, 3, "...") != 0) continue;
          const std::string start = text.substr(0, text.size() - 3);
          // A cut is the start of a stored tag, or of its second line in
          // the loop list (from its 21st character).
          const bool ofTag = stored.compare(0, start.size(), start) == 0 ||
                             (stored.size() > 20 && stored.find(start) != std::string::npos);
          EXPECT_TRUE(ofTag) << "page " << page + 1 << ": \"" << text << "\" is cut";
          if (ofTag && i + 1 < texts.size()) ++cutAndFollowed;
        }
  }
  // On the Letter page the annunciator's tag is cut before the adder of its
  // display correlations.
  EXPECT_GT(cutAndFollowed, 0) << "no cut tag has a text after it";
}

// Every printed list of sample jobs 1 and 2, the complete job with the three
// correlation reports, on the preview's page surface and into a PDF file:
// no header and no cell is cut short ("..."), the headers of the rows and of
// the correlations nested below them among them, and the texts of a line
// stay apart. The files: build/screenshots/printed-job1.pdf and
// printed-job2.pdf.
class PrintedListsTest : public CZQGuiJobWindowTest, public ::testing::WithParamInterface<int> {
protected:
  void SetUp() override {
    OpenWindow("gui-printed-lists-", GetParam(), Title());
    ZQPump(5);
  }
  std::string Title() const { return "Job" + std::to_string(GetParam()) + "-01"; }
};

TEST_P(PrintedListsTest, NoHeaderOrCellIsCutShort) {
  auto& tree = *dynamic_cast<CZQVwJobTree*>(m_frame->GetPane(0));
  const PrintOptions everything{1, 0, 1, 1, 1, 1};
  std::filesystem::create_directories("screenshots");
  // The preview's page surface, and the PDF file at 600 dots per inch (kept
  // to be looked at).
  SPageBitmap bitmap;
  const std::vector<SPrintedLines> shown = PrintEveryPage(bitmap.surface, tree, everything, Title());
  CZQPdfSurface pdf("screenshots/printed-job" + std::to_string(GetParam()) + ".pdf");
  const std::vector<SPrintedLines> filed = PrintEveryPage(pdf, tree, everything, Title(), [&](int page, int pages) {
    if (page < pages) pdf.NewPage();
  });
  EXPECT_TRUE(pdf.Finish());
  for (const auto* pages : {&shown, &filed}) {
    SCOPED_TRACE(pages == &shown ? "preview page" : "PDF page");
    ASSERT_GE(pages->size(), 10u);
    std::set<std::string> headers;
    for (size_t page = 0; page < pages->size(); ++page)
      for (const auto& [y, texts] : (*pages)[page])
        for (const auto& t : texts) {
          if (t.bold) headers.insert(t.text);
          EXPECT_FALSE(t.text.size() >= 3 && t.text.compare(t.text.size() - 3, 3, "...") == 0)
              << "page " << page + 1 << ": \"" << t.text << "\" is cut" << (t.bold ? " (a header)" : "");
        }
    // The headers of a loop's rows and of the display correlations below them.
    for (const char* header : {"Addr", "Device", "Sens", "Tag (Line1)", "Node", "Adder Type", "Idx", "Assignment"})
      EXPECT_TRUE(headers.count(header)) << header << " is not printed";
    EXPECT_GT(ExpectTextsApartInsideThePage(*pages, pages == &shown ? bitmap.surface.GetHorzRes() : pdf.GetHorzRes()),
              100);
  }
}

INSTANTIATE_TEST_SUITE_P(SampleJobs, PrintedListsTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "Job" + std::to_string(info.param); });

// The sample job grown to the product's limits, once for the whole program:
// growing it takes longer than a test should.
const std::string& LimitJobDb() {
  static CZQJobFixture fixture;
  static bool grown = false;
  if (!grown) {
    fixture.CloseDb();
    ZQGrowScaleJobFile(fixture.Path(), kZQScaleLimit);
    grown = true;
  }
  return fixture.Path();
}

// The window on the job at the product's limits.
class LimitJobGuiTest : public PrintGuiTest {
protected:
  void SetUp() override {
    InstallTrace();
    OpenWindow("gui-limit-", kZQScaleJobID, "Job2-01", [](CZQJobFixture& fx) {
      fx.CloseDb();
      ZQCopyFile(LimitJobDb(), fx.Path());
    });
    ZQPump(5);
  }
  // The loop with the most circuits.
  int LargestLoop() {
    CZQSqliteDb db(m_fixture.Path(), true);
    return static_cast<int>(db.Int(
        "SELECT LoopNo FROM (SELECT LoopNo FROM InputCircuits WHERE JobID = ?1 AND VersionNo = ?2 "
        "UNION ALL SELECT LoopNo FROM OutputCircuits WHERE JobID = ?1 AND VersionNo = ?2) "
        "GROUP BY LoopNo ORDER BY COUNT(*) DESC LIMIT 1",
        {static_cast<long long>(kZQScaleJobID), static_cast<long long>(kZQScaleVersionNo)}));
  }
};

// A click on the largest loop and on each summary in the tree of a job at
// the product's limits: while the view reads its rows, the cursor over the
// window is not the one shown before, and it is back once the view shows.
TEST_F(LimitJobGuiTest, TheCursorShowsBusyWhileAViewReadsItsRows) {
  const int loopNo = LargestLoop();
  ASSERT_GT(loopNo, 0);
  const std::string loop = "Loop " + std::to_string(loopNo);
  wxTreeCtrl* tree = Tree().GetTreeCtrl();
  tree->ExpandAll();
  m_frame->Raise();
  ZQPump(10);
  CCursorSampler sampler;
  wxUIActionSimulator sim;
  for (const std::string& text : {loop, std::string("Input Summary"), std::string("Output Summary")}) {
    SCOPED_TRACE(text);
    const wxTreeItemId id = ZQFindTreeItem(tree, tree->GetRootItem(), [&](const std::string& t) {
      return t == text || t.rfind(text + " ", 0) == 0;
    });
    ASSERT_TRUE(id.IsOk());
    tree->EnsureVisible(id);
    ZQPump(3);
    wxRect rect;
    ASSERT_TRUE(tree->GetBoundingRect(id, rect, true));
    const wxPoint at = tree->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    sim.MouseMove(at);
    ZQPump(5);
    const unsigned long idle = sampler.Shown();
    ASSERT_NE(idle, 0u);
    sampler.samples.clear();
    sampler.armed = true;
    sim.MouseClick();
    ZQPump(10);
    sampler.armed = false;
    ASSERT_EQ(tree->GetSelection(), id);
    // The list's fill reads first; the correlations pane reads after it,
    // when the window is idle again.
    ASSERT_FALSE(sampler.samples.empty()) << "no rows were read";
    EXPECT_TRUE(sampler.samples.front().busy);
    EXPECT_NE(sampler.samples.front().cursor, idle) << "the cursor did not change";
    EXPECT_EQ(sampler.Shown(), idle) << "the cursor is back";
  }
  ZQScreenshot(m_frame, "limit-job-output-summary");
}

// Print Preview of the complete job at the product's limits, Cancel clicked
// in the progress window while the job is paginated: the cancel is said
// once ("Operation aborted."), no other box follows, no preview window
// opens, and the main window takes input again.
TEST_F(LimitJobGuiTest, ACancelWhileThePreviewIsPaginatedEndsTheJobWithItsOneMessage) {
  CZQModalScript script;
  script.Expect([](wxDialog* dialog) {
    EXPECT_EQ(dialog->GetId(), 1538);
    return wxID_OK;
  });
  // The program's own boxes; one may come, a second fails the test and is
  // closed unseen.
  CZQWxPrompt boxes;
  CZQPromptGuard guard{&boxes};
  CZQMessageBoxWatch watch(wxID_OK, ZQBoxAnswer::Click, 1);
  wxUIActionSimulator sim;
  bool clicked = false;
  wxTimer look;
  look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    auto* progress = dynamic_cast<wxDialog*>(wxWindow::FindWindowById(CZQWxProgress::kDialogId));
    wxWindow* cancel = progress && progress->IsShownOnScreen() ? progress->FindWindow(wxID_CANCEL) : nullptr;
    if (clicked || !cancel || !cancel->IsShownOnScreen() || !cancel->IsEnabled()) return;
    clicked = true;
    sim.MouseMove(cancel->GetScreenRect().GetPosition() + cancel->GetSize() / 2);
    sim.MouseClick();
  });
  look.Start(50);
  wxCommandEvent menu(wxEVT_MENU, ZQWxId(ZQCmd::PrintPreview));
  menu.SetEventObject(m_frame);
  m_frame->ProcessWindowEvent(menu);
  const bool said = watch.WaitFor(1);
  look.Stop();
  ASSERT_TRUE(said) << "nothing was said; Cancel clicked: " << clicked;
  ZQPump(20);
  EXPECT_TRUE(clicked) << "no progress window to cancel";
  EXPECT_EQ(script.Pending(), 0u);
  ASSERT_EQ(watch.Shown().size(), 1u);
  EXPECT_EQ(watch.Shown()[0].text, "Operation aborted.");
  EXPECT_EQ(watch.Opened(), 1u);
  for (wxWindow* window : wxTopLevelWindows)
    EXPECT_FALSE(dynamic_cast<CZQPreviewFrame*>(window) && !window->IsBeingDeleted()) << "a preview window opened";
  EXPECT_TRUE(m_frame->IsEnabled());
}

// The largest loop and the input summary of a job at the product's limits,
// each printed as the current node in the preview's fonts on a Letter page
// and on an A5 landscape one: no text is cut, on every line the texts follow
// each other inside the page, and every line of the body ends above the
// footer's rule (the header's and footer's inches take more than the ten
// lines kept for them in a font this small). The first page of each is kept in
// build/screenshots/limit-job-<item>-<paper>.png.
TEST_F(LimitJobGuiTest, TheLargestViewsPrintWholeOnLetterAndA5Pages) {
  const std::string loop = "Loop " + std::to_string(LargestLoop());
  wxTreeCtrl* tree = Tree().GetTreeCtrl();
  tree->ExpandAll();
  ZQPump(5);
  struct Paper {
    const char* name;
    int width, height;  // printable area at 150 pixels per inch
  };
  const Paper kPapers[] = {{"letter", 1200, 1575}, {"a5-landscape", 1165, 800}};
  std::filesystem::create_directories("screenshots");
  for (const std::string& text : {loop, std::string("Input Summary")}) {
    SCOPED_TRACE(text);
    const wxTreeItemId id = ZQFindTreeItem(tree, tree->GetRootItem(), [&](const std::string& t) {
      return t == text || t.rfind(text + " ", 0) == 0;
    });
    ASSERT_TRUE(id.IsOk());
    tree->SelectItem(id);
    ZQPump(10);
    for (const Paper& paper : kPapers) {
      SCOPED_TRACE(paper.name);
      wxBitmap bitmap(paper.width + 75, paper.height + 75);
      wxMemoryDC dc(bitmap);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      CZQWxDCSurface surface(dc, ZQWxPageCaps{150, 150, paper.width + 75, paper.height + 75, paper.width,
                                              paper.height, 150});
      std::string item = text.substr(0, text.find(' '));
      std::transform(item.begin(), item.end(), item.begin(), [](unsigned char c) { return std::tolower(c); });
      const std::vector<SPrintedLines> pages =
          PrintEveryPage(surface, Tree(), PrintOptions{0, 1, 0, 0, 0, 0}, "Job2-01", [&](int page, int) {
            if (page != 1) return;
            dc.SelectObject(wxNullBitmap);
            bitmap.SaveFile("screenshots/limit-job-" + item + "-" + paper.name + ".png", wxBITMAP_TYPE_PNG);
            dc.SelectObject(bitmap);
          });
      ASSERT_GE(pages.size(), 2u);
      EXPECT_GT(ExpectTextsApartInsideThePage(pages, surface.GetHorzRes()), 100);
      for (size_t page = 0; page < pages.size(); ++page) {
        // The footer's line is the page's last; its rule is a tenth of an
        // inch above it. The rows are a line apart.
        const int footer = pages[page].rbegin()->first;
        int line = footer;
        for (auto at = pages[page].begin(); std::next(at) != pages[page].end(); ++at)
          line = std::min(line, std::next(at)->first - at->first);
        for (const auto& [y, texts] : pages[page])
          for (const auto& t : texts) {
            EXPECT_FALSE(t.text.size() >= 3 && t.text.compare(t.text.size() - 3, 3, "...") == 0)
                << "page " << page + 1 << ": \"" << t.text << "\" is cut";
            if (y < footer) {
              EXPECT_LE(y + line, footer - 150 / 10)
                  << "page " << page + 1 << ": \"" << t.text << "\" runs over the footer's rule";
            }
          }
      }
    }
  }
}

}  // namespace
