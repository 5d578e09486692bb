// [Options]: the model that fits a panel's hardware.
#include <gtest/gtest.h>

#include "database/recordsets/SetOptions.h"
#include "database/recordsets/ZQPanelHardware.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/support/ZQExpectAsserts.h"

namespace {

// Gives SetModel fixed answers about the dialer and display frames, so the test can check which
// model is chosen for a product, brand and system type. Each case works on its own database copy,
// where it inserts job 20, opens its options, calls SetModel and reads the stored model back.
class CHardware : public IZQPanelHardware {
public:
  CHardware(bool dialer, bool frames) : m_bDialer(dialer), m_bFrames(frames) {}
  bool HasDialer() const override { return m_bDialer; }
  bool HasDisplayFrames() const override { return m_bFrames; }

private:
  bool m_bDialer, m_bFrames;
};

TEST(SetOptions, SetModelWritesTheModelThatFitsTheHardware) {
  struct Case {
    int product, brand, systemType;
    bool dialer;
    int model;
  };
  const Case cases[] = {
      {3, 1, 3, true, 13},   // ZQ-6400-AP Dialer
      {3, 1, 3, false, 12},  // ZQ-6400-AP
      {5, 1, 6, false, 21},  // the one KR model of the brand
      {5, 9, 6, false, 255}, // no model of that brand
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    CZQDbTestCopy copy;
    copy.Db().Execute("INSERT INTO [Jobs] ([JobID], [Brand], [ProductType]) VALUES (20, ?1, ?2)",
                      {CDaoVariant(c.brand), CDaoVariant(c.product)});
    // Model starts at 77, a value that no case expects from SetModel, so a stored result can be
    // told from an untouched row.
    copy.Db().Execute("INSERT INTO [JobVersions] ([JobID], [VersionNo]) VALUES (20, 1);"
                      "INSERT INTO [Options] ([JobID], [VersionNo], [Model]) VALUES (20, 1, 77)");
    copy.Db().Execute("UPDATE [Options] SET [SystemType] = ?1", {CDaoVariant(c.systemType)});
    CZQExpectAsserts traps;
    CSetOptions options;
    ASSERT_TRUE(options.OpenVersion(20, 1));
    const CHardware hardware(c.dialer, false);
    EXPECT_EQ(options.SetModel(&hardware), c.model);
    // When no model fits, SetModel returns 255 but does not store it, so the 77 stays.
    EXPECT_EQ(copy.Count("SELECT [Model] FROM [Options] WHERE [JobID] = 20"), c.model == 255 ? 77 : c.model);
    EXPECT_EQ(traps.Count(), 0);
  }
}

}  // namespace
