/*
 * Spawns the helper program with its standard output on a pipe and reads one byte from it, where
 * '1' means that the lock was taken. Finish waits for the child once and keeps the result, so the
 * destructor can call it again.
 */
#include "tests/support/ZQOtherProgram.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

CZQOtherProgram::CZQOtherProgram(const std::string& path, ELock lock, int holdMs) {
  // A process of its own, started afresh: the engine keeps the locks of a
  // process in its memory, which a fork would share.
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  const std::string program = ZQ_OTHER_PROGRAM;
  const std::string mode = lock == ELock::Write ? "write" : "read";
  const std::string ms = std::to_string(holdMs);
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(path.c_str()), const_cast<char*>(mode.c_str()),
                  const_cast<char*>(ms.c_str()), nullptr};
  if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ) != 0) m_pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  // Without this close the read below would not end when the child exits before reporting, as the
  // parent itself would still hold a write end.
  close(pipeFds[1]);
  char took = '0';
  if (m_pid > 0 && read(pipeFds[0], &took, 1) == 1) m_bTook = took == '1';
  close(pipeFds[0]);
}

bool CZQOtherProgram::Finish() {
  if (m_bFinished) return m_bClean;
  m_bFinished = true;
  int status = 0;
  m_bClean = m_pid > 0 && waitpid(m_pid, &status, 0) == m_pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return m_bClean;
}

CZQOtherProgram::~CZQOtherProgram() { Finish(); }
