#include "tests/support/ZQExpectAsserts.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::mutex g_guardLock;
std::vector<std::atomic<int>*> g_guards;  // the counts of the live guards

}  // namespace

CZQExpectAsserts::CZQExpectAsserts() {
  std::lock_guard<std::mutex> lock(g_guardLock);
  g_guards.push_back(&m_nCount);
}

CZQExpectAsserts::~CZQExpectAsserts() {
  std::lock_guard<std::mutex> lock(g_guardLock);
  g_guards.erase(std::find(g_guards.begin(), g_guards.end(), &m_nCount));
}

void ZQAssertTrapInTest(const char* file, int line) {
  {
    std::lock_guard<std::mutex> lock(g_guardLock);
    for (std::atomic<int>* count : g_guards) ++*count;
    if (!g_guards.empty()) return;
  }
  ADD_FAILURE_AT(file ? file : "(unknown file)", line) << "Assertion trap: an internal rule was broken here";
}
