// Chooser scripts stand in for the desktop's choosers; a script made while
// another is in force hands the choosers back to it when it ends.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/wx/ZQChoosers.h"

namespace {

std::optional<std::string> Answer(const char* answer) {
  if (!answer) return std::nullopt;
  return std::string(answer);
}

TEST(ChooserScript, AnInnerScriptHandsBackToTheOuterOne) {
  // Without a display a desktop chooser cannot open: a script that is not
  // in force ends the test rather than waiting for a person.
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  const ZQChooserRequest open{ZQChooserRequest::OpenFile, "Open", "/srv", "", "*.csv", ""};
  CZQChooserScript outer([](const ZQChooserRequest& r) { return Answer(r.title == "Open" ? "/srv/a.csv" : nullptr); });
  EXPECT_EQ(ZQChooseFile(nullptr, open), "/srv/a.csv");
  {
    CZQChooserScript cancel([](const ZQChooserRequest&) { return Answer(nullptr); });
    EXPECT_EQ(ZQChooseFile(nullptr, open), std::nullopt);
    EXPECT_EQ(ZQChooseFolder(nullptr, "Folder", "/srv"), std::nullopt);
  }
  EXPECT_EQ(ZQChooseFile(nullptr, open), "/srv/a.csv");
  EXPECT_EQ(ZQChooseFolder(nullptr, "Folder", "/srv"), std::nullopt);  // the outer script's answer
}

// A name typed without an extension is saved with the default one; one the
// user gave is kept; opening a file takes the name as it is.
TEST(ChooserScript, ANameWithoutExtensionGetsTheDefaultOne) {
  struct Case {
    const char* typed;
    const char* saved;
  };
  const Case cases[] = {
      {"/srv/proto", "/srv/proto.log"},     {"/srv/proto.txt", "/srv/proto.txt"},
      {"/srv/v1.2/proto", "/srv/v1.2/proto.log"}, {"/srv/.proto", "/srv/.proto.log"},
      {"/srv/proto.", "/srv/proto."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CZQChooserScript typed([&](const ZQChooserRequest&) { return Answer(c.typed); });
    EXPECT_EQ(ZQChooseFile(nullptr, {ZQChooserRequest::SaveFile, "Save", "/srv", "proto.log", "All Files (*.*)|*.*",
                                     "log"}),
              c.saved);
    EXPECT_EQ(ZQChooseFile(nullptr, {ZQChooserRequest::OpenFile, "Open", "/srv", "", "All Files (*.*)|*.*", "log"}),
              c.typed);
  }
}

}  // namespace
