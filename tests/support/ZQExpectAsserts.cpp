/*
 * Links assertion traps to the guards alive at that moment: each guard enters a shared list when
 * built and leaves it when destroyed. A trap is recorded by all listed guards or, with none
 * listed, fails the running test.
 */
#include "tests/support/ZQExpectAsserts.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::mutex g_guardLock;
std::vector<CZQExpectAsserts*> g_guards;  // the live guards

}  // namespace

CZQExpectAsserts::CZQExpectAsserts() {
  std::lock_guard<std::mutex> lock(g_guardLock);
  g_guards.push_back(this);
}

CZQExpectAsserts::~CZQExpectAsserts() {
  std::lock_guard<std::mutex> lock(g_guardLock);
  g_guards.erase(std::find(g_guards.begin(), g_guards.end(), this));
}

std::string CZQExpectAsserts::First() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_first;
}

void CZQExpectAsserts::Record(const char* file, int line) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_first.empty()) m_first = std::string(file ? file : "(unknown file)") + ":" + std::to_string(line);
  }
  ++m_nCount;
}

void ZQAssertTrapInTest(const char* file, int line) {
  {
    // Held while the guards are called, so a destructor on another thread waits in its erase and
    // no listed pointer dangles.
    std::lock_guard<std::mutex> lock(g_guardLock);
    for (CZQExpectAsserts* guard : g_guards) guard->Record(file, line);
    if (!g_guards.empty()) return;
  }
  ADD_FAILURE_AT(file ? file : "(unknown file)", line) << "Assertion trap: an internal rule was broken here";
}
