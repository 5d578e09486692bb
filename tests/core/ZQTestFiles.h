// Small file helpers for the core tests: a whole file read or written (of
// the test support), and the trace log captured into a private file.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "core/ZQConfigApp.h"
#include "tests/support/ZQFileBytes.h"
#include "tests/support/ZQTestEnv.h"


// Turns the trace on into a private file for the lifetime of the object.
class CZQTraceCapture {
public:
  CZQTraceCapture() : m_path(m_dir.File("trace.log")) { theApp.OpenTraceFile(m_path); }
  ~CZQTraceCapture() { theApp.OpenTraceLog(false); }
  std::string Text() const { return ZQReadFileText(m_path); }
  const std::string& Path() const { return m_path; }

private:
  CZQTempDir m_dir;
  std::string m_path;
};
