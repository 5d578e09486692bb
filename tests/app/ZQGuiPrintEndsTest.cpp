// Print jobs as the user starts them from the main window, with the
// desktop's print dialog printing into a PDF file. A job of an item that
// prints no page ends without a word of the toolkit, Print Preview and Print
// alike, and the main window is usable again at once. On paper of every
// size and orientation each printed word stands inside the paper, as an
// independent reader of the file finds it.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <glib-object.h>
#include <wx/gtk/print.h>

#include <wx/print.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/wx/ZQJobPrintout.h"
#include "app/wx/ZQPrintSetup.h"
#include "app/wx/ZQVwJobTree.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/wx/ZQWxMenus.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/app/ZQGuiMessageBox.h"
#include "tests/app/ZQGuiSaveChooser.h"
#include "tests/app/ZQGuiUserInput.h"
#include "tests/app/ZQXInput.h"
#include "tests/app/ZQXWindowManager.h"

namespace {

constexpr unsigned long kReturn = 0xff0d;

template <class F> F Toolkit(const char* name) { return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name)); }

// The desktop's print dialog, while it is on the screen.
bool DesktopPrintDialogShown() {
  static const auto toplevels = Toolkit<GList* (*)()>("gtk_window_list_toplevels");
  static const auto mapped = Toolkit<int (*)(void*)>("gtk_widget_get_mapped");
  if (!toplevels || !mapped) return false;
  GList* list = toplevels();
  bool shown = false;
  for (GList* at = list; at; at = at->next)
    if (std::string(G_OBJECT_TYPE_NAME(at->data)) == "GtkPrintUnixDialog" && mapped(at->data)) shown = true;
  g_list_free(list);
  return shown;
}

// The program's printer: the desktop's "Print to File" into `path` (a PDF
// file), on `paper` turned as `orientation`.
void PrintToFile(const std::string& path, wxPaperSize paper, wxPrintOrientation orientation) {
  static const auto set = Toolkit<void (*)(void*, const char*, const char*)>("gtk_print_settings_set");
  // The desktop under the tests has no print server: its printers are the
  // file's alone.
  static const auto settings = Toolkit<void* (*)()>("gtk_settings_get_default");
  ASSERT_TRUE(settings && settings());
  g_object_set(settings(), "gtk-print-backends", "file", nullptr);
  wxPrintData& data = ZQPrintSetupData();
  data.SetPrinterName("Print to File");
  data.SetPaperId(paper);
  data.SetOrientation(orientation);
  auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
  ASSERT_TRUE(native && set);
  data.ConvertToNative();
  set(native->GetPrintConfig(), "output-uri", ("file://" + path).c_str());
  set(native->GetPrintConfig(), "output-file-format", "pdf");
}

class PrintEndsTest : public CZQGuiJobWindowTest {
protected:
  void TearDown() override {
    for (wxWindow* window : wxTopLevelWindows)
      if (auto* frame = dynamic_cast<CZQPreviewFrame*>(window)) frame->Close(true);
    ZQPump(5);
    CZQGuiJobWindowTest::TearDown();
  }
  wxTreeCtrl* Tree() const { return static_cast<CZQVwJobTree*>(m_frame->GetPane(0))->GetTreeCtrl(); }
  CZQPreviewFrame* Preview() const {
    for (wxWindow* window : wxTopLevelWindows)
      if (auto* frame = dynamic_cast<CZQPreviewFrame*>(window); frame && !frame->IsBeingDeleted()) return frame;
    return nullptr;
  }
  // The menu's command, as its click sends it.
  void Command(int command) {
    wxCommandEvent menu(wxEVT_MENU, ZQWxId(command));
    menu.SetEventObject(m_frame);
    m_frame->ProcessWindowEvent(menu);
  }
  // A desktop's focus rules: a window that opens takes the keyboard.
  CZQXWindowManager m_wm;
  wxUIActionSimulator m_sim;
};

// Job 2 without bypass groups: its "Bypass Groups" item prints no page.
class PrintNothingTest : public PrintEndsTest {
protected:
  void SetUp() override {
    OpenWindow("gui-print-ends-", 2, "Job2-01",
               [](CZQJobFixture& fx) { fx.Db().Exec("DELETE FROM BypGrps WHERE JobID = 2"); });
    m_frame->Raise();
    ZQPump(5);
    ZQClickTreeItem(m_sim, Tree(), "Bypass Groups");
    ZQPump(10);
  }
};

// Print Preview of the item alone ("Current Node" chosen with its key in the
// print dialog, then Enter): no window and no box comes, and the main window
// takes the keyboard and the pointer again.
TEST_F(PrintNothingTest, PreviewOfAnItemWithoutPagesEndsWithoutAWord) {
  // No box may come: one that does fails the test and is closed unseen.
  CZQMessageBoxWatch watch(wxID_OK, ZQBoxAnswer::Click, 0);
  wxTimer keys;
  int step = 0;
  keys.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    wxDialog* print = dynamic_cast<wxDialog*>(wxWindow::FindWindowById(1538));
    if (!print || !print->IsActive() || step > 0) return;
    step = 1;
    ZQXPressKey('c', true);
    ZQPump(3);
    ZQXPressKey(' ');
    ZQPump(3);
    ZQXPressKey(kReturn);
  });
  keys.Start(100);
  Command(ZQCmd::PrintPreview);
  ZQPump(20);
  keys.Stop();
  EXPECT_EQ(step, 1) << "the print dialog did not open";
  EXPECT_EQ(Preview(), nullptr) << "a preview window opened";
  EXPECT_EQ(watch.Opened(), 0u);
  EXPECT_TRUE(m_frame->IsEnabled());
}

// Print of the item alone (File > Print with its keys, "Current Node" in the
// print dialog, then the desktop's print dialog answered with Return): no
// box, no file, and the main window takes input again.
TEST_F(PrintNothingTest, PrintOfAnItemWithoutPagesEndsWithoutAWord) {
  const std::string path = std::filesystem::absolute("print-nothing.pdf").string();
  std::filesystem::remove(path);
  PrintToFile(path, wxPAPER_A4, wxPORTRAIT);
  CZQMessageBoxWatch watch(wxID_OK, ZQBoxAnswer::Click, 0);
  wxTimer keys;
  int step = 0;
  keys.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    wxDialog* print = dynamic_cast<wxDialog*>(wxWindow::FindWindowById(1538));
    if (step == 0 && print && print->IsActive()) {
      step = 1;
      ZQXPressKey('c', true);
      ZQPump(3);
      ZQXPressKey(' ');
      ZQPump(3);
      ZQXPressKey(kReturn);
    } else if (step == 1 && DesktopPrintDialogShown()) {
      step = 2;
      ZQPumpUntil([] { return false; }, 1000);
      ZQXPressKey(kReturn);
    }
  });
  keys.Start(100);
  ASSERT_TRUE(ZQMenuByKeys(m_frame, 'f', {'p'}));
  ZQPumpUntil([&] { return step == 2 && !DesktopPrintDialogShown(); }, 20000);
  ZQPump(20);
  keys.Stop();
  EXPECT_EQ(step, 2) << "the print dialogs did not open";
  EXPECT_EQ(watch.Opened(), 0u);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(m_frame->IsEnabled());
}

// The words of a PDF file as an independent reader finds them on its pages
// (pdftotext -bbox of poppler): each word's box in points.
struct SPdfWord {
  int page = 0;
  double pageWidth = 0, pageHeight = 0, xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::string text;
};
std::vector<SPdfWord> PdfWords(const std::string& path) {
  std::vector<SPdfWord> words;
  const std::string html = path + ".html";
  if (std::system(("pdftotext -bbox '" + path + "' '" + html + "'").c_str()) != 0) return words;
  std::ifstream in(html);
  const std::regex pageTag(R"re(<page width="([0-9.]+)" height="([0-9.]+)")re");
  const std::regex wordTag(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  SPdfWord page;
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, pageTag)) {
      ++page.page;
      page.pageWidth = std::stod(m[1]);
      page.pageHeight = std::stod(m[2]);
    } else if (std::regex_search(line, m, wordTag)) {
      SPdfWord word = page;
      word.xMin = std::stod(m[1]);
      word.yMin = std::stod(m[2]);
      word.xMax = std::stod(m[3]);
      word.yMax = std::stod(m[4]);
      word.text = m[5];
      words.push_back(word);
    }
  }
  return words;
}

struct SPaper {
  const char* name;
  wxPaperSize paper;
  wxPrintOrientation orientation;
  double width, height;  // in points
};

void PrintTo(const SPaper& paper, std::ostream* out) { *out << paper.name; }

class PrintPaperTest : public PrintEndsTest, public ::testing::WithParamInterface<SPaper> {};

// The complete job printed into a PDF file through the desktop's print
// dialog (File > Print with its keys, Return in both dialogs), on paper of
// each size and orientation: on every page every word, the header's date
// and the footer's "Page N of M" among them, stands inside the paper with
// the quarter inch of margin the page keeps. The files are kept in
// build/screenshots/printed-<paper>.pdf.
TEST_P(PrintPaperTest, EveryWordStandsInsideThePaper) {
  const SPaper& paper = GetParam();
  OpenWindow("gui-print-paper-", 2, "Job2-01");
  m_frame->Raise();
  ZQPump(5);
  std::filesystem::create_directories("screenshots");
  const std::string path = std::filesystem::absolute("screenshots/printed-" + std::string(paper.name) + ".pdf");
  std::filesystem::remove(path);
  PrintToFile(path, paper.paper, paper.orientation);
  CZQMessageBoxWatch watch(wxID_OK, ZQBoxAnswer::Click, 0);
  wxTimer keys;
  int step = 0;
  keys.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    wxDialog* print = dynamic_cast<wxDialog*>(wxWindow::FindWindowById(1538));
    if (step == 0 && print && print->IsActive()) {
      step = 1;
      ZQXPressKey(kReturn);
    } else if (step == 1 && DesktopPrintDialogShown()) {
      step = 2;
      ZQPumpUntil([] { return false; }, 1000);
      ZQXPressKey(kReturn);
    }
  });
  keys.Start(100);
  ASSERT_TRUE(ZQMenuByKeys(m_frame, 'f', {'p'}));
  ZQPumpUntil([&] { return step == 2 && !DesktopPrintDialogShown() && std::filesystem::exists(path); }, 30000);
  ZQPump(20);
  keys.Stop();
  ASSERT_EQ(step, 2) << "the print dialogs did not open";
  EXPECT_EQ(watch.Opened(), 0u);
  const std::vector<SPdfWord> words = PdfWords(path);
  ASSERT_GT(words.size(), 100u) << "nothing printed into " << path;
  constexpr double kMargin = 18;  // a quarter inch
  int pages = 0, footers = 0;
  for (const SPdfWord& w : words) {
    pages = std::max(pages, w.page);
    ASSERT_NEAR(w.pageWidth, paper.width, 0.5);
    ASSERT_NEAR(w.pageHeight, paper.height, 0.5);
    const std::string where = "page " + std::to_string(w.page) + ": \"" + w.text + "\" at " +
                              std::to_string(w.xMin) + ".." + std::to_string(w.xMax) + ", " +
                              std::to_string(w.yMin) + ".." + std::to_string(w.yMax);
    EXPECT_GE(w.xMin, kMargin - 1) << where;
    EXPECT_LE(w.xMax, w.pageWidth - kMargin) << where;
    EXPECT_GE(w.yMin, kMargin - 1) << where;
    EXPECT_LE(w.yMax, w.pageHeight - kMargin) << where;
    if (w.text == "Page") ++footers;
  }
  EXPECT_GT(pages, 1);
  EXPECT_EQ(footers, pages);
}

INSTANTIATE_TEST_SUITE_P(Papers, PrintPaperTest,
                         ::testing::Values(SPaper{"a4-landscape", wxPAPER_A4, wxLANDSCAPE, 841.89, 595.28},
                                           SPaper{"a4-portrait", wxPAPER_A4, wxPORTRAIT, 595.28, 841.89},
                                           SPaper{"letter-landscape", wxPAPER_LETTER, wxLANDSCAPE, 792, 612}),
                         [](const ::testing::TestParamInfo<SPaper>& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
