// Test environment: private XDG folders, a scripted prompt on the
// application object, and temporary folders removed at the end.
#pragma once

#include <string>

#include "tests/support/ZQScriptedPrompt.h"

// The prompt every test binary installs on theApp (cleared before each test).
CZQScriptedPrompt& ZQTestPrompt();

// A private temporary folder, removed with everything in it on destruction.
class CZQTempDir {
public:
  CZQTempDir();
  ~CZQTempDir();
  CZQTempDir(const CZQTempDir&) = delete;
  CZQTempDir& operator=(const CZQTempDir&) = delete;
  const std::string& Path() const { return m_path; }
  std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
  std::string m_path;
};
