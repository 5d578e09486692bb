// zqlink-probe against the simulated panel.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/ZQPanelSim.h"
#include "tests/support/ZQTestEnv.h"

// Runs the probe program as a child process and judges it from outside, by exit status, output and
// trace file. Each test hands its arguments to one helper, which spawns the program with both
// output streams on pipes, reads them to the end and then collects the status. The statuses seen
// are 0 for success, 1 for a failure while working and 2 for a refused command line. Where a panel
// is needed, the simulated one must be started before the probe.
extern char** environ;

namespace {

struct Result {
  // Stays -1 if the program could not be started, and is also -1 if it did not exit normally.
  int status = -1;
  std::string out, err;
};

std::string ReadAll(int fd) {
  std::string s;
  char buf[1024];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<size_t>(n));
  return s;
}

Result RunProbe(const std::vector<std::string>& args) {
  int out[2], err[2];
  EXPECT_EQ(pipe(out), 0);
  EXPECT_EQ(pipe(err), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  // The child gets copies of all four descriptors; the read ends are of no use to it.
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  std::vector<std::string> all{ZQLINK_PROBE_PATH};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of `all`, so that vector must be complete by now and must
  // not change until the spawn is done.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  Result r;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write ends must be closed before reading: while they are open the pipes never
  // report their end and ReadAll would wait forever.
  close(out[1]);
  close(err[1]);
  if (rc != 0) {
    close(out[0]);
    close(err[0]);
    ADD_FAILURE() << "cannot start " << argv[0];
    return r;
  }
  r.err = ReadAll(err[0]);  // small outputs: the pipes do not fill up
  r.out = ReadAll(out[0]);
  close(out[0]);
  close(err[0]);
  int status = 0;
  // Comes after reading, so the child can finish its output, and reaps the process.
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(LinkProbe, QueriesALayoutFromTheSimulatedPanel) {
  CZQPanelSim sim;
  sim.AddTable(0, 33, 59, 1, 1);
  sim.Start();
  CZQTempDir dir;
  const std::string trace = dir.File("trace.log");
  const Result r = RunProbe({"--fast", "--trace", trace, sim.SlavePath(), "33"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Link status: 1\n"), std::string::npos) << r.out;
  // Entry size and maximum are those given to AddTable above.
  EXPECT_NE(r.out.find("CFG_ID 33 on CPU 0: entry size 59, max entries 1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Messages sent: \t"), std::string::npos) << r.out;
  EXPECT_TRUE(sim.GetStats().errors.empty());

  std::ifstream in(trace);
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* line : {"CZQProtoHandler::Run Starting CZQProtoHandler...\n",
                           "CZQProto0::DetectBaudRate: SPV Pattern detected at 19200 baud\n",
                           "CZQProto2::HandleTimeStampMsg: m_ConnectState is online\n",
                           "CZQProtoHandler::CheckCmd executing cmd 3\n", "CZQProtoHandler::Run Exiting\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST(LinkProbe, ReportsTheErrorOfAMissingStructure) {
  CZQPanelSim sim;
  sim.Start();
  // No table 200 was added to this panel, so the connection works and the query fails.
  const Result r = RunProbe({"--fast", sim.SlavePath(), "200"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Error communicating with panel"), std::string::npos) << r.err;
}

TEST(LinkProbe, ReportsAPortThatCannotBeOpened) {
  const Result r = RunProbe({"--fast", "/nonexistent/tty", "33"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("/nonexistent/tty"), std::string::npos) << r.err;
}

TEST(LinkProbe, RefusesABadCommandLine) {
  EXPECT_EQ(RunProbe({"/dev/null"}).status, 2);
  // 200 passes the command line above, while 256 no longer fits in one byte.
  EXPECT_EQ(RunProbe({"/dev/null", "256"}).status, 2);
}

}  // namespace
