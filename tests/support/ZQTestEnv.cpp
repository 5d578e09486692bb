#include "tests/support/ZQTestEnv.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/ZQAssertObserver.h"
#include "core/ZQConfigApp.h"
#include "tests/support/ZQExpectAsserts.h"

namespace {

CZQScriptedPrompt g_prompt;

// Points the XDG folders at one private folder for the whole test binary, so
// tests never touch the user's settings, and installs the scripted prompt.
class CZQTestEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    m_home = std::make_unique<CZQTempDir>();
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
      std::string dir = m_home->File(var);
      std::filesystem::create_directories(dir);
      setenv(var, dir.c_str(), 1);
    }
    theApp.SetPrompt(&g_prompt);
  }
  void TearDown() override {
    theApp.SetPrompt(nullptr);
    m_home.reset();
  }

private:
  std::unique_ptr<CZQTempDir> m_home;
};

// Clears the recorded prompts before each test.
class CZQPromptReset : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { g_prompt.Clear(); }
};

}  // namespace

CZQScriptedPrompt& ZQTestPrompt() { return g_prompt; }

CZQTempDir::CZQTempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "zqtest-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  m_path = tmpl;
}

CZQTempDir::~CZQTempDir() {
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // An assertion trap anywhere in a test fails it.
  ZQSetAssertObserver(&ZQAssertTrapInTest);
  ::testing::AddGlobalTestEnvironment(new CZQTestEnvironment);
  ::testing::UnitTest::GetInstance()->listeners().Append(new CZQPromptReset);
  return RUN_ALL_TESTS();
}
