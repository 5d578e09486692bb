// A second program on the job database and profile of the random user's
// session: this test binary started again as a process of its own, which
// holds a job document with its own connection, tree, views and prompt,
// and runs one step at a time as the first program asks, with the oracles
// of a step on its side. The two programs' steps are interleaved: the
// first waits while the second runs one.
//
// Between them runs a line protocol in the step lists' text form: the
// first writes a step; the second answers with records "ran", "step" (the
// step with its choices made), "finding" (each oracle that fired) and
// "done".
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/random/ZQRandomFinding.h"
#include "tests/random/ZQRandomStep.h"

class CZQRandomUser;

// What the second program's step did.
struct SZQSecondReply {
  bool ran = false;
  SZQStep step;  // with its choices made and its note
  std::vector<SZQFinding> findings;
  // The process ended or did not answer in time: what happened.
  std::string lost;
};

class CZQSecondDocument {
public:
  // Starts the process on the job database folder; the profile is the one
  // this process uses (its configuration folder).
  explicit CZQSecondDocument(const std::string& folder);
  // Ends the process (it closes its document and connection).
  ~CZQSecondDocument();
  CZQSecondDocument(const CZQSecondDocument&) = delete;
  CZQSecondDocument& operator=(const CZQSecondDocument&) = delete;

  SZQSecondReply Run(const SZQStep& step);

private:
  bool ReadLine(std::string& line, int timeoutMs);

  pid_t m_pid = -1;
  int m_to = -1;
  int m_from = -1;
  std::string m_buffer;
  std::string m_lost;
};

// When the version the user's program shows was deleted by the other
// program, its user opens a job again (the first the job chooser offers):
// the step of the open, run as the user runs it; a note of what it opened
// (empty when the version is there).
std::string ZQReopenWhenGone(CZQRandomUser& u);

// The second program's side: serves the steps read from `in` on a session
// on the folder's job database, answering on `out`, until "end" or the end
// of the input. The test "RandomTool.SecondProgram" runs it in the process
// the first program starts.
void ZQServeSecondDocument(const std::string& folder, int in, int out);
