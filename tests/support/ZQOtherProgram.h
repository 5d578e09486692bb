// A second program on a job database file: a process of its own
// (zqother-program) that opens the file with the engine, takes a lock on it
// and holds the lock for a while, as another program in the middle of its
// work does.
#pragma once

#include <sys/types.h>

#include <string>

class CZQOtherProgram {
public:
  enum class ELock {
    Write,  // the write lock, with a change of its own under way: a row of
            // its table [OtherProgram], committed when it lets go
    Read,   // a read of its own under way: the file cannot be replaced or committed to
  };

  // Starts the process and returns once it holds the lock, or knows that it
  // cannot take it now (it does not wait for it).
  CZQOtherProgram(const std::string& path, ELock lock, int holdMs);
  // Waits for the process to let go and end.
  ~CZQOtherProgram();
  CZQOtherProgram(const CZQOtherProgram&) = delete;
  CZQOtherProgram& operator=(const CZQOtherProgram&) = delete;

  // Whether the process took its lock.
  bool TookLock() const { return m_bTook; }
  // Waits for the process to end; whether it committed its change (a write
  // lock) or ended its read, as it meant to.
  bool Finish();

private:
  pid_t m_pid = -1;
  bool m_bTook = false;
  bool m_bFinished = false;
  bool m_bClean = false;
};
