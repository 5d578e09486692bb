// Assertion traps in tests. Every failed assertion (ZQASSERT, ZQVERIFY_FAILED)
// fails the running test at the assertion's file and line, on whichever
// thread it fails. A test that provokes traps on purpose holds a
// CZQExpectAsserts around the calls: while a guard lives, traps are counted by
// it (and by every other live guard) and fail nothing; the test then checks
// Count().
#pragma once

#include <atomic>
#include <mutex>
#include <string>

class CZQExpectAsserts {
public:
  CZQExpectAsserts();
  ~CZQExpectAsserts();
  CZQExpectAsserts(const CZQExpectAsserts&) = delete;
  CZQExpectAsserts& operator=(const CZQExpectAsserts&) = delete;
  // The traps since the guard was made.
  int Count() const { return m_nCount.load(); }
  // "file:line" of the first trap the guard counted, empty when none.
  std::string First() const;

  // Counts one trap at `where` (the observer's part).
  void Record(const char* file, int line);

private:
  std::atomic<int> m_nCount{0};
  mutable std::mutex m_lock;
  std::string m_first;
};

// The assertion observer of the test binaries (set by their main): counts the
// trap in the live guards, else fails the running test.
void ZQAssertTrapInTest(const char* file, int line);
