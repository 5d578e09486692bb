// What an oracle of the random user found: which oracle, where (the source
// line of an assertion trap, the command, the table), what it said, and at
// which step of the sequence.
#pragma once

#include <string>
#include <utility>

struct SZQFinding {
  SZQFinding() = default;
  SZQFinding(std::string oracle, std::string site, std::string detail, int step = -1)
      : oracle(std::move(oracle)), site(std::move(site)), detail(std::move(detail)), step(step) {}

  std::string oracle;
  std::string site;
  std::string detail;
  int step = -1;  // the step's index; -1 at the end of the sequence
  // The point of a list of faults already known that it matches; empty
  // when it is new.
  std::string known;

  // The fault as a shrink follows it: the oracle and the site.
  std::string Signature() const { return oracle + " @ " + site; }
};
