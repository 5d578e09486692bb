/*
 * Checks which targets a command reaches, in what order, and who answers it. Recorder targets
 * append their names to one shared log when asked, so a test compares the log with the expected
 * path as well as the returned result. The fixture wires five recorders into the router's chain
 * and a sixth as a pre-route. The command map tests need no router: they call the map directly and
 * watch which handlers ran and what the update rules left in the CZQCmdUI.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ZQCmdRouter.h"

namespace {

// A target that handles the commands it is given and records who was asked.
class Recorder : public IZQCmdTarget {
public:
  Recorder(std::string name, std::vector<std::string>& log, std::vector<int> handles)
      : m_name(std::move(name)), m_log(log), m_handles(std::move(handles)) {}
  bool OnCommand(int id) override {
    // Logged before the id is checked, so a target that refuses still shows up in the expected
    // path.
    m_log.push_back(m_name);
    return Handles(id);
  }
  bool OnUpdateCmdUI(CZQCmdUI& ui) override {
    m_log.push_back(m_name);
    if (!Handles(ui.id)) return false;
    // The text is set only on acceptance, so it names the target that answered.
    ui.SetText(m_name);
    return true;
  }

private:
  bool Handles(int id) const {
    for (int h : m_handles)
      if (h == id) return true;
    return false;
  }
  std::string m_name;
  std::vector<std::string>& m_log;
  std::vector<int> m_handles;
};

struct RouterFixture : ::testing::Test {
  // Must stay declared before the recorders: members are initialised in declaration order, and
  // each recorder keeps a reference to this vector.
  std::vector<std::string> log;
  Recorder pane1{"pane1", log, {32795}};
  Recorder view{"view", log, {1}};
  Recorder node{"node", log, {2}};
  Recorder doc{"doc", log, {3, 5}};
  Recorder frame{"frame", log, {4}};
  Recorder app{"app", log, {5, 6}};
  CZQCmdRouter router;
  void SetUp() override {
    router.AddPreRoute({32795, 32828}, [this]() -> IZQCmdTarget* { return &pane1; });
    router.SetTarget(CZQCmdRouter::ActiveView, [this]() -> IZQCmdTarget* { return &view; });
    router.SetTarget(CZQCmdRouter::ViewNode, [this]() -> IZQCmdTarget* { return &node; });
    router.SetTarget(CZQCmdRouter::Document, [this]() -> IZQCmdTarget* { return &doc; });
    router.SetTarget(CZQCmdRouter::Frame, [this]() -> IZQCmdTarget* { return &frame; });
    router.SetTarget(CZQCmdRouter::App, [this]() -> IZQCmdTarget* { return &app; });
  }
};

TEST_F(RouterFixture, OffersEachCommandAlongTheChainUntilOneHandlesIt) {
  struct Case {
    int id;
    std::vector<std::string> asked;
    bool handled;
  };
  // Id 32828 is pre-routed to pane1, which handles only 32795; its refusal does not end the
  // search, and the whole chain is asked next.
  const Case cases[] = {
      {1, {"view"}, true},
      {3, {"view", "node", "doc"}, true},
      {5, {"view", "node", "doc"}, true},  // the document wins over the application
      {6, {"view", "node", "doc", "frame", "app"}, true},
      {7, {"view", "node", "doc", "frame", "app"}, false},
      {32795, {"pane1"}, true},
      {32828, {"pane1", "view", "node", "doc", "frame", "app"}, false},
  };
  for (const Case& c : cases) {
    // The cases share one log, so names from the previous case would otherwise lead the next path.
    log.clear();
    EXPECT_EQ(router.Route(c.id), c.handled) << c.id;
    EXPECT_EQ(log, c.asked) << c.id;
  }
}

TEST_F(RouterFixture, UpdateUiWalksTheSameChain) {
  CZQCmdUI ui;
  ui.id = 5;
  EXPECT_TRUE(router.UpdateUI(ui));
  EXPECT_EQ(ui.text.value_or(""), "doc");
  ui = CZQCmdUI{};
  ui.id = 99;
  EXPECT_FALSE(router.UpdateUI(ui));
}

TEST_F(RouterFixture, MissingLinksAreSkippedAndATargetIsAskedOnce) {
  // No view: the node is the frame's own target here; the frame is asked once.
  router.SetTarget(CZQCmdRouter::ActiveView, nullptr);
  // The frame now answers in the node's place, ahead of the document, and is not asked again at
  // its own place after it.
  router.SetTarget(CZQCmdRouter::ViewNode, [this]() -> IZQCmdTarget* { return &frame; });
  EXPECT_FALSE(router.Route(8));
  EXPECT_EQ(log, (std::vector<std::string>{"frame", "doc", "app"}));
}

TEST(CmdMapTest, RangesAndUpdateHandlers) {
  CZQCmdMap map;
  std::vector<int> ran;
  map.OnRange(10, 12, [&](int id) { ran.push_back(id); }, [](CZQCmdUI& ui) { ui.Enable(ui.id != 11); });
  map.On(20, [&] { ran.push_back(20); });
  EXPECT_TRUE(map.OnCommand(11));
  EXPECT_TRUE(map.OnCommand(20));
  EXPECT_FALSE(map.OnCommand(13));
  EXPECT_EQ(ran, (std::vector<int>{11, 20}));
  CZQCmdUI ui;
  ui.id = 11;
  EXPECT_TRUE(map.OnUpdateCmdUI(ui));
  EXPECT_FALSE(ui.enabled);
  // A fresh object is needed, as the disabled state left by command 11 would spoil the check for
  // 20.
  ui = CZQCmdUI{};
  ui.id = 20;
  EXPECT_TRUE(map.OnUpdateCmdUI(ui));  // a handler without update rule: enabled
  EXPECT_TRUE(ui.enabled);
}

}  // namespace

// A command registered again runs the later handler only.
TEST(CmdMapTest, ALaterRegistrationReplacesTheHandler) {
  CZQCmdMap map;
  std::vector<int> runs;
  map.On(100, [&] { runs.push_back(1); });
  map.On(100, [&] { runs.push_back(2); }, [](CZQCmdUI& ui) { ui.Enable(false); });
  EXPECT_TRUE(map.OnCommand(100));
  EXPECT_EQ(runs, std::vector<int>{2});
  CZQCmdUI ui;
  ui.id = 100;
  EXPECT_TRUE(map.OnUpdateCmdUI(ui));
  EXPECT_FALSE(ui.enabled);
}
