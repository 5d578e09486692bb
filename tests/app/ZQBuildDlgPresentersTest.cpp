// The build and convert dialogs without windows: the firmware range of each
// product and the convert targets and tests of OK.
#include <gtest/gtest.h>

#include "app/jobdoc/ZQBuildDlgPresenters.h"
#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"
#include "core/ZQStrings.h"
#include "tests/support/ZQTestEnv.h"

namespace {

// Drives the two dialog presenters as a user would: each case writes the public text fields, then
// calls Check or OnOK and reads back the result. Messages land in the shared ZQTestPrompt record,
// which outlives a single presenter, so a case either clears it first or looks only at its last
// entry. The convert presenter also takes its user name from a profile, and reports through OnOK's
// pointer which control should get the focus.
TEST(BuildDlgTest, FirmwareRangePerProduct) {
  struct Row {
    int product;
    const char *major, *minor;
    bool accepted;
  } rows[] = {
      {1, "02", "00", true},  {1, "03", "00", false}, {1, "00", "09", false}, {5, "01", "09", true},
      {5, "", "", false},     {0, "02", "09", true},  {3, "01", "03", false}, {3, "1", "4", true},
      {6, "x", "0", false},
  };
  for (const Row& r : rows) {
    CZQBuildPresenter p(r.product);
    p.major = r.major;
    p.minor = r.minor;
    // Check returns a message only on refusal, so an empty optional means the version was
    // accepted.
    EXPECT_EQ(!p.Check().has_value(), r.accepted) << r.product << " " << r.major << "." << r.minor;
  }
  CZQBuildPresenter p(1);
  EXPECT_EQ(p.major, "02");
  EXPECT_EQ(p.minor, "00");
  // The major number fills the top byte: "02" gives 0x02000000.
  EXPECT_EQ(p.GetFirmwareVersion(), 0x02000000u);
  p.major = "03";
  EXPECT_EQ(*p.Check(), "Firmware version must be between V1.0.0 and  V2.0.0.");
  // Cleared so that message 249 can only come from the OnOK below, which refuses the "03" still in
  // major.
  ZQTestPrompt().Clear();
  EXPECT_FALSE(p.OnOK());
  EXPECT_TRUE(ZQTestPrompt().WasShown(249));
  EXPECT_EQ(CZQBuildPresenter(5).minor, "08");
  EXPECT_EQ(p.GetMasterRevision(), 4);
  EXPECT_EQ(p.GetLcdRevision(), 1);
  EXPECT_EQ(p.GetAdderRevision(), 2);
}

TEST(ConvertDlgTest, TargetsAndTestsInOrder) {
  CZQProfile profile;
  profile.SetProfileName("convert-dlg");
  profile.WriteString("User", "UserName", "Ann");
  CZQConvertPresenter compact("Job", 0, profile);
  ASSERT_EQ(compact.Targets().size(), 1u);
  EXPECT_EQ(compact.Targets()[0].text, "Large Build");
  EXPECT_EQ(compact.GetFromText(), "Compact Build");
  CZQConvertPresenter large("Job", 1, profile);
  ASSERT_EQ(large.Targets().size(), 1u);
  EXPECT_EQ(large.Targets()[0].systemType, 0);

  const std::string longText(1024, 'x');
  // The order of the tests shows in the focus: with both fields empty Comments is reported first,
  // but with both too long ConvertedBy is.
  struct Row {
    std::string by, comments;
    int message, focus;
  } rows[] = {{"", "", 143, ZQBuildDlgId::Comments},
              {"", "c", 143, ZQBuildDlgId::ConvertedBy},
              {longText, longText, 1223, ZQBuildDlgId::ConvertedBy},
              {"A", longText, 1223, ZQBuildDlgId::Comments}};
  for (const Row& r : rows) {
    // A new presenter for each row starts again from the profile's "Ann", so no edit carries over.
    CZQConvertPresenter p("Job", 0, profile);
    EXPECT_EQ(p.convertedBy, "Ann");
    p.convertedBy = r.by;
    p.comments = r.comments;
    int focus = 0;
    EXPECT_FALSE(p.OnOK(&focus));
    EXPECT_EQ(focus, r.focus);
    EXPECT_EQ(ZQTestPrompt().GetShown().back().stringId, r.message);
  }
  // Counted in characters: comments up to what the version's row holds, 255
  // accented letters (510 bytes) taken and 256 not (the message names the
  // limit), nor a character without an 8-bit form; the user name by the
  // rule of user names, 15 characters.
  std::string accented, name;
  for (int i = 0; i < 255; ++i) accented += "\xC3\xA9";
  for (int i = 0; i < 15; ++i) name += "\xC3\xA9";
  struct Text {
    std::string by, comments;
    int focus;  // 0: taken
  } texts[] = {{name, accented, 0},
               {name + "\xC3\xA9", "c", ZQBuildDlgId::ConvertedBy},
               {"A", accented + "\xC3\xA9", ZQBuildDlgId::Comments},
               {"A", std::string(1023, 'c'), ZQBuildDlgId::Comments},
               {"A", "\xE6\xBC\xA2", ZQBuildDlgId::Comments}};
  for (const Text& t : texts) {
    CZQConvertPresenter p("Job", 0, profile);
    p.convertedBy = t.by;
    p.comments = t.comments;
    int focus = 0;
    EXPECT_EQ(p.OnOK(&focus), t.focus == 0);
    EXPECT_EQ(focus, t.focus);
    // The last text is a single character, refused for its encoding and not its length, so no
    // limit is expected in its message.
    if (t.focus != 0 && t.comments != "\xE6\xBC\xA2") {
      const char* limit = t.focus == ZQBuildDlgId::ConvertedBy ? "no more than 15 characters" : "no more than 255 characters";
      EXPECT_NE(ZQTestPrompt().GetShown().back().text.find(limit), std::string::npos);
    }
  }
  // Only the comments need filling, as convertedBy still holds the profile's name.
  compact.comments = "to large";
  EXPECT_TRUE(compact.OnOK());
  EXPECT_EQ(compact.GetTargetSystemType(), 1);
}

}  // namespace
