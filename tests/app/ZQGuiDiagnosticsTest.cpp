// The GUI test environment fails a test on a wxWidgets assertion and on a
// GLib warning or critical message (Gtk-CRITICAL and the like).
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <glib.h>

#include <thread>

namespace {

TEST(GuiDiagnostics, AWxAssertionFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("a broken rule"), "wxWidgets assertion");
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
    std::thread([] { wxASSERT_MSG(1 + 1 == 3, "on a worker"); }).join();
  }
  ASSERT_EQ(results.size(), 1);
  EXPECT_NE(std::string(results.GetTestPartResult(0).message()).find("on a worker"), std::string::npos);
}

TEST(GuiDiagnostics, GLibWarningsAndCriticalsFailTheTest) {
  EXPECT_NONFATAL_FAILURE(g_log("Gtk", G_LOG_LEVEL_CRITICAL, "gtk_widget_show: assertion failed"),
                          "Gtk-CRITICAL: gtk_widget_show: assertion failed");
  EXPECT_NONFATAL_FAILURE(g_log("GLib-GObject", G_LOG_LEVEL_WARNING, "invalid cast"),
                          "GLib-GObject-WARNING: invalid cast");
  // Messages and debug output are no failures.
  g_log("Gtk", G_LOG_LEVEL_MESSAGE, "a message");
  g_log("Gtk", G_LOG_LEVEL_DEBUG, "debug output");
}

}  // namespace
