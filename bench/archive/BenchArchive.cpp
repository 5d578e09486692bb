// Times a 20 MB entry through the job archive (compress: Create, AddFile,
// Close; expand: Open, ExtractEntry) against the system's gzip tool at its
// default level on the same data, both directions. The last two lines give
// the ratio of times, container / gzip (goal: at most 1.2).
//
//   bench_archive [megabytes] [rounds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "core/ZQError.h"
#include "database/archive/ZQArchFileJob.h"

namespace {

// Text-like content with numbers, compressible about as well as an
// exported job.
std::string MakeContent(size_t size) {
  static const char* kWords[] = {"Loop", "Zone", "Smoke", "Heat", "Relay", "Sounder", "Input",
                                 "Output", "Panel", "Fault", "Alarm", "Isolator", "Module", "Call Point"};
  std::string out;
  // The loop can pass size by part of one row. A row is at most 20 characters, so 64 spare bytes
  // keep the string from reallocating.
  out.reserve(size + 64);
  // The fixed seed gives every run the same bytes, so timings from different runs compare.
  uint32_t x = 12345;
  while (out.size() < size) {
    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The first step gives x
    // = 87628868, hence the row "Loop,401,38;A".
    x = x * 1664525u + 1013904223u;
    out += kWords[(x >> 8) % 14];
    out += ',' + std::to_string((x >> 12) % 512) + ',' + std::to_string(x % 97) + ';';
    out += static_cast<char>('A' + (x >> 27));
    out += '\n';
  }
  out.resize(size);
  return out;
}

// Starts args[0], looked up in PATH, with its standard output sent to outFile, and waits for it to
// end. A timing taken around this call therefore includes the start of the process.
void Run(const std::vector<std::string>& args, const std::string& outFile) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // O_TRUNC lets each round replace the output of the one before.
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  int status = 0;
  // posix_spawnp reports failure as a nonzero return value. A child that was killed by a signal or
  // exited with a nonzero code also counts as failed.
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0 ||
      waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bench_archive: %s failed\n", args[0].c_str());
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
}

// The median time of `rounds` runs, in milliseconds.
double Time(int rounds, const std::function<void()>& f) {
  std::vector<double> ms;
  for (int i = 0; i < rounds; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  // Seven rounds give index 3, the true middle; an even count such as 4 gives index 2, the upper
  // of the two middle values.
  return ms[ms.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
  char tmpl[] = "/tmp/zqbench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::string dir = tmpl;
  setenv("XDG_CACHE_HOME", (dir + "/cache").c_str(), 1);  // the archive's temporary files
  const std::string source = dir + "/entry", archive = dir + "/bench.zq7job";
  const std::string gz = dir + "/entry.gz", expanded = dir + "/expanded";
  {
    // The temporary stream is destroyed at the end of this statement, so the entry is flushed and
    // closed before any timing starts. The shift turns megabytes into bytes: 20 becomes 20971520.
    std::ofstream(source, std::ios::binary) << MakeContent(megabytes << 20);
  }

  ZQArchJobInfo info;
  info.m_nJobID = 1;
  info.m_nVersionNo = 1;
  info.m_strDescription = "Benchmark";
  info.m_strChangedBy = "bench";
  try {
    // The compress steps must come before the expand steps: the archive and the gzip file left by
    // their last round are the input there.
    const double packArchive = Time(rounds, [&] {
      CZQArchFileJob arch;
      arch.Create(archive);
      arch.SetJobInfo(info);
      arch.AddFile(source);
      arch.Close();
    });
    const double packGzip = Time(rounds, [&] { Run({"gzip", "-c", source}, gz); });
    const double unpackArchive = Time(rounds, [&] {
      CZQArchFileJob arch;
      arch.Open(archive);
      // Entry 0 is the single file added above. Each round deletes its extracted copy so that
      // copies don't pile up, and that deletion is part of the measured time.
      std::filesystem::remove(arch.ExtractEntry(0));
    });
    const double unpackGzip = Time(rounds, [&] { Run({"gzip", "-dc", gz}, expanded); });

    std::printf("entry: %zu MB, median of %d rounds; archive %ju bytes, gzip %ju bytes\n", megabytes, rounds,
                static_cast<uintmax_t>(std::filesystem::file_size(archive)),
                static_cast<uintmax_t>(std::filesystem::file_size(gz)));
    std::printf("compress: container %.1f ms, gzip %.1f ms\n", packArchive, packGzip);
    std::printf("expand:   container %.1f ms, gzip %.1f ms\n", unpackArchive, unpackGzip);
    // Above 1 the container is the slower one: 600 ms against 500 ms prints 1.20.
    std::printf("ratio compress (container / gzip): %.2f\n", packArchive / packGzip);
    std::printf("ratio expand (container / gzip): %.2f\n", unpackArchive / unpackGzip);
  } catch (const CZQError& e) {
    std::fprintf(stderr, "bench_archive: %s\n", e.GetErrorMessage().c_str());
    std::filesystem::remove_all(dir);
    return 1;
  }
  std::filesystem::remove_all(dir);
  return 0;
}
