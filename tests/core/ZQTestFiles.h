// Small file helpers for the core tests: read a whole file, write one, and
// capture the trace log into a private file.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "core/ZQConfigApp.h"
#include "tests/support/ZQTestEnv.h"

inline std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFileText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Turns the trace on into a private file for the lifetime of the object.
class CZQTraceCapture {
public:
  CZQTraceCapture() : m_path(m_dir.File("trace.log")) { theApp.OpenTraceFile(m_path); }
  ~CZQTraceCapture() { theApp.OpenTraceLog(false); }
  std::string Text() const { return ReadFileText(m_path); }
  const std::string& Path() const { return m_path; }

private:
  CZQTempDir m_dir;
  std::string m_path;
};
