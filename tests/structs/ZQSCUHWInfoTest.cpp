// The hardware record: the job's request from the job version, the panel's
// record read through the link, and the comparison of the two.
#include "structs/ZQSCUHWInfo.h"
#include "structs/ZQSCUHWInfoReq.h"
#include "tests/structs/ZQIdentityTestSupport.h"
#include "tests/support/ZQExpectAsserts.h"

namespace {

using Bytes = std::vector<uint8_t>;

class HWInfoDbTest : public CZQStructDbTest {};

TEST_F(HWInfoDbTest, RequestsOfTheSampleJobs) {
  // Jobs 1 and 2 have a dialer and a base frame; job 3 only the base frame.
  struct Case {
    int16_t job;
    uint16_t product;
    int32_t firmware;
    Bytes image;
  } cases[] = {
      {1, 5, 0x01080000, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0, 0, 0}},
      {2, 6, 0x01080000, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0, 0, 0}},
      {3, 5, 0x01080000, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0}},
      // the ZQ-7000 reads no rows: flags 0, and no flags below V2.9
      {1, 0, 0x02090000, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
      {1, 0, 0x02080000, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.job);
    CZQSwapDefault flag(true);  // the request stays in the PC's order
    CZQSCUHWInfoReq req(c.job, 1, c.product, 0, c.firmware, 3);
    req.BuildData();
    EXPECT_FALSE(req.GetByteSwap());
    EXPECT_TRUE(req.IsValid());
    EXPECT_EQ(c.image, Image(req));
    EXPECT_EQ(c.image.size() == 9 && (c.image[5] & 1), req.HasDialer() != 0);
    EXPECT_EQ(c.image.size() == 9 && (c.image[5] & 2), req.HasDisplayFrames() != 0);
    EXPECT_EQ(0, req.HasHazardSupport());
    // It reports the class of the panel's record.
    EXPECT_STREQ("CZQSCUHWInfo", req.GetRuntimeClass()->m_pszClassName);
  }
  // A display CPU of another type has no base frame.
  Sql("UPDATE CPUConfig SET CPUType = 1 WHERE JobID = 3 AND CPUNo = 0");
  CZQSCUHWInfoReq req(3, 1, 5, 0, 0x01080000, 3);
  req.BuildData();
  EXPECT_EQ(0, req.HasDisplayFrames());
  EXPECT_EQ(0, NewAsserts());
}

// The panel's record of a product: 9 bytes in the panel's order.
std::unique_ptr<CZQSCUHWInfo> Panel(uint16_t product, int32_t firmware, uint8_t flags) {
  CZQSwapDefault flag(true);
  auto hw = std::make_unique<CZQSCUHWInfo>(0);
  hw->SetProduct(product, firmware, 0);
  CZQReplyLink link({0, 1, 2, 3, 4, 0, 0, 0, flags});
  hw->ReceiveData(link);
  return hw;
}

// A request with the flags set by hand (as the job's rows would).
class Request : public CZQSCUHWInfoReq {
public:
  explicit Request(uint8_t flags) : CZQSCUHWInfoReq(1, 1, 5, 0, 0x01080000, 3) {
    SetByteSwap(false);
    m_image[5] = flags;
    EndBuild(1);
  }
};

TEST(HWInfo, PanelFlags) {
  auto hw = Panel(5, 0x01080000, 0x07);
  EXPECT_EQ(1, hw->HasDialer());
  EXPECT_EQ(1, hw->HasDisplayFrames());
  EXPECT_EQ(1, hw->HasHazardSupport());
  // A ZQ-7000 below V2.9 sends the short record: no flags.
  auto old = Panel(0, 0x02080000, 0x07);
  EXPECT_EQ(5, old->GetEntrySize());
  EXPECT_EQ(0, old->HasDialer());
  // Without valid data: no flags.
  CZQSCUHWInfo none(0);
  none.SetProduct(5, 0x01080000, 0);
  EXPECT_EQ(0, none.HasDialer() + none.HasDisplayFrames() + none.HasHazardSupport());
}

TEST(HWInfo, CheckHardware) {
  struct Case {
    uint16_t panelProduct;
    uint8_t panelFlags;
    uint8_t jobFlags;
    int result;     // not strict
    int strictCode;  // 0: result 1 when strict
    const char* where;  // location or info of the strict error
  } cases[] = {
      {5, 0x1, 0x1, 1, 0, ""},
      {5, 0x0, 0x0, 1, 0, ""},
      {5, 0x0, 0x1, 0, 224, "Dialer"},
      {5, 0x1, 0x0, 0, 226, "Dialer"},
      {6, 0x0, 0x4, 0, 224, "Hazard Support"},
      {6, 0x4, 0x4, 1, 0, ""},
      {6, 0x4, 0x0, 1, 0, ""},
      {0, 0x0, 0x5, 1, 0, ""},  // the ZQ-7000 is not compared
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.panelFlags) << " " << int(c.jobFlags));
    auto panel = Panel(c.panelProduct, 0x02090000, c.panelFlags);
    Request req(c.jobFlags);
    EXPECT_EQ(c.result, panel->CheckHardware(req, false));
    if (!c.strictCode) {
      EXPECT_EQ(1, panel->CheckHardware(req, true));
      continue;
    }
    try {
      panel->CheckHardware(req, true);
      ADD_FAILURE();
    } catch (const CZQError& e) {
      EXPECT_EQ(c.strictCode, e.GetCode());
      EXPECT_EQ(c.where, c.strictCode == 226 ? e.GetLocation() : e.GetInfo());
    }
  }
}

TEST(HWInfo, ThePanelRecordIsOnlyRead) {
  auto panel = Panel(5, 0x01080000, 1);
  CZQReplyLink link({});
  panel->SendData(link);
  EXPECT_EQ(0, link.m_nSends);
  CZQExpectAsserts traps;
  panel->BuildData();
  panel->ExtractData();
  CZQCollectDump dc;
  panel->Dump(dc);
  EXPECT_EQ(traps.Count(), 3);
  EXPECT_EQ("", dc.m_text);
  EXPECT_EQ(1, panel->HasDialer());  // the record is untouched
}

}  // namespace
