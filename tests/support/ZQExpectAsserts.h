// Assertion traps in tests. Every failed assertion (ZQASSERT, ZQVERIFY_FAILED)
// fails the running test at the assertion's file and line, on whichever
// thread it fails. A test that provokes traps on purpose holds a
// CZQExpectAsserts around the calls: while a guard lives, traps are counted by
// it (and by every other live guard) and fail nothing; the test then checks
// Count().
#pragma once

#include <atomic>

class CZQExpectAsserts {
public:
  CZQExpectAsserts();
  ~CZQExpectAsserts();
  CZQExpectAsserts(const CZQExpectAsserts&) = delete;
  CZQExpectAsserts& operator=(const CZQExpectAsserts&) = delete;
  // The traps since the guard was made.
  int Count() const { return m_nCount.load(); }

private:
  std::atomic<int> m_nCount{0};
};

// The assertion observer of the test binaries (set by their main): counts the
// trap in the live guards, else fails the running test.
void ZQAssertTrapInTest(const char* file, int line);
