// Cost of a job at the product's limits against the same job at a quarter of
// them. Two copies of the shipped job database are made in a temporary
// folder; in each, job 2 is grown with the program's own code
// (tests/support/ZQScaleJob.h), at the limit to 954 inputs and 958 outputs
// (30 correlation blocks of 32 outputs), at the quarter to a quarter of each.
//
// Then each operation is timed on both jobs in turns, a run at the quarter
// and one at the limit, so that both see the same load of the machine (the
// best of kRuns runs each, of kShortRuns for one that is short at the
// quarter): the rows dump (the job opened, its tree built and written out with
// the rows of every view, as zqviewdump --rows does), printing the whole job
// (the job opened and printed, as zqviewdump --pdf does) with every
// correlation report (through the hidden correlations pane, as in the
// program) into a PDF file, printing the views alone (no pane, so no
// report), the rows dump with every report row the print includes (as
// zqviewdump --rows --reports writes it), the list fill of the largest loop and
// of each summary (the models, without a window), the build of the C-source
// file ("/b"), the three exports, and the job archive's export and import.
//
// The last lines give, per operation, its growth factor (time at the limit /
// time at the quarter / 4; goal at most 1.2), the ratio of printing the
// whole job to the rows dump of the same job, reports and all (goal at most
// 2; the two timed in turns at the limit), and the ratio of the largest loop's list fill at the limit to a plain
// SQLite read of the same rows (goal at most 3). Two more ratios are printed
// without a goal: the job printed with its reports against the dump of the
// views' rows alone (unlike work), and the views printed alone against their
// dump, which tells what writing the PDF's text costs on top of reading the
// rows (cairo's output of each glyph, about as much again as the views' fill).
//
//   bench_scale [--keep] [--repeat OPERATION N]
// --keep leaves the temporary folder in place; --repeat runs one operation
// (by its name in the table) N times at each scale instead of 7 and every
// other one once, for a profiler.
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "app/jobdoc/ZQJobDoc.h"
#include "app/jobdoc/ZQJobDocShell.h"
#include "app/jobdoc/ZQJobNodeTree.h"
#include "bench/support/ZQBenchPrompt.h"
#include "bench/support/ZQBenchRun.h"
#include "core/ZQAppServices.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "corrpages/ZQVwCorrs.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQJobInfo.h"
#include "export/ZQExportJob.h"
#include "jobmodel/ZQJobArchive.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQNodeLoop.h"
#include "jobmodel/ZQNodeParts.h"
#include "jobmodel/ZQTreeModel.h"
#include "jobmodel/ZQWarningsList.h"
#include "views/ZQVwBaseList.h"
#include "views/ZQCorrsPane.h"
#include "views/print/ZQPrintToPdf.h"
#include "views/print/ZQRowsDump.h"
#include "tests/support/ZQScaleJob.h"

namespace fs = std::filesystem;

namespace {

constexpr int16_t kJob = kZQScaleJobID;
constexpr int16_t kVersion = kZQScaleVersionNo;
constexpr int kRuns = 7;
using SScale = SZQJobScale;
constexpr SScale kLimit = kZQScaleLimit;
constexpr SScale kQuarter = kZQScaleQuarter;

CZQBenchPrompt* g_pPrompt = nullptr;

double Seconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// An operation run more often, for a profiler (--repeat OP N).
std::string g_strRepeatOp;
int g_nRepeat = kRuns;

// ---------------------------------------------------------------- the job

// ---------------------------------------------------------------- the operations

struct STimes {
  std::map<std::string, double> ops;  // in the order of kOps
  double pairedFill = 0;  // the largest loop's fill, timed in turns with
  double plainRead = 0;   // a plain read of its rows
  long long plainRows = 0;
  long long loopRows = 0;
  // At the limit, printing and the dump it is compared with, timed in turns.
  double pairedPrint = 0, pairedDump = 0;            // the whole job
  double pairedViewsPrint = 0, pairedViewsDump = 0;  // the views alone
};

// Two operations timed in turns, two runs of one, then two of the other,
// so that both see the same load of the machine and the second run of a
// turn finds the caches holding its own work; at least `runs` of each, the
// best of each.
std::pair<double, double> InTurns(const std::function<void()>& a, const std::function<void()>& b, int runs) {
  double best[2] = {0, 0};
  for (int done = 0; done < runs;) {
    const int count = runs == 1 ? 1 : 2;
    int i = 0;
    for (const std::function<void()>* run : {&a, &b}) {
      for (int n = 0; n < count; ++n) {
        const double t = Seconds(*run);
        if ((done == 0 && n == 0) || t < best[i]) best[i] = t;
      }
      ++i;
    }
    done += count;
  }
  return {best[0], best[1]};
}

const char* const kOps[] = {"rows dump", "print job (PDF)", "print views (PDF)", "rows dump + reports",
                            "fill largest loop", "fill input summary", "fill output summary", "/b (C-source file)",
                            "export xml1", "export xml2", "export json", "archive export", "archive import"};

// The rows of every view of the tree written out as zqviewdump --rows
// writes them (with `reports` also every report row, as zqviewdump
// --reports), through the views of one print run.
void DumpRows(const CZQTreeModel& tree, const std::string& path, bool reports) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) throw std::runtime_error("cannot write " + path);
  CZQNodePrinter printer;
  const SZQRowsDumpCount count = ZQDumpTreeRows(tree, true, reports, out, printer);
  std::fclose(out);
  if (count.rows == 0) throw std::runtime_error("no rows");
  if (reports && count.reportRows == 0) throw std::runtime_error("no report rows");
}

int PrintJob(const CZQJobNodeTree& tree, const std::string& title, const std::string& path) {
  CZQNodePrinter printer;
  const int total = ZQPrintTreeToPdf(*tree.GetModel(), tree.GetSelection(), PrintOptions{1, 0, 1, 1, 1, 1}, title,
                                     path, printer);
  if (total == 0) throw std::runtime_error("nothing printed to " + path);
  return total;
}

// The same rows as the loop list reads (its circuits with their device,
// loop, process and switch types), every column, through SQLite alone.
// Times the list fill and the plain read in turns (kPairs of each), so that
// both see the same load of the machine; the best of each.
constexpr int kPairs = 21;
std::pair<double, double> FillAndPlainRead(const std::function<void()>& fill, const std::string& dbPath, int loopNo,
                                           long long& rows) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot open " + dbPath);
  const char* const queries[] = {
      "SELECT * FROM InputCircuits, LoopConfig, SYSDevTypes, SYSLoopTypes, SYSProcTypes, SYSSwitchTypes "
      "WHERE InputCircuits.JobID = ?1 AND InputCircuits.VersionNo = ?2 AND InputCircuits.LoopNo = ?3 "
      "AND InputCircuits.DevType <> 1024 AND InputCircuits.JobID = LoopConfig.JobID "
      "AND InputCircuits.VersionNo = LoopConfig.VersionNo AND InputCircuits.LoopNo = LoopConfig.LoopNo "
      "AND LoopConfig.LoopType = SYSLoopTypes.LoopType AND InputCircuits.DevType = SYSDevTypes.DevType "
      "AND InputCircuits.ProcessType = SYSProcTypes.ProcessType AND InputCircuits.RemoteSw = SYSSwitchTypes.Switch "
      "AND SYSSwitchTypes.SwType = 64 ORDER BY InputCircuits.JobID, InputCircuits.VersionNo, InputCircuits.CktNo",
      "SELECT * FROM LoopConfig, OutputCircuits, SYSDevTypes, SYSLoopTypes, SYSProcTypes "
      "WHERE OutputCircuits.JobID = ?1 AND OutputCircuits.VersionNo = ?2 AND OutputCircuits.LoopNo = ?3 "
      "AND OutputCircuits.JobID = LoopConfig.JobID AND OutputCircuits.VersionNo = LoopConfig.VersionNo "
      "AND OutputCircuits.LoopNo = LoopConfig.LoopNo AND LoopConfig.LoopType = SYSLoopTypes.LoopType "
      "AND OutputCircuits.DevType = SYSDevTypes.DevType AND OutputCircuits.ProcessType = SYSProcTypes.ProcessType "
      "ORDER BY OutputCircuits.JobID, OutputCircuits.VersionNo, OutputCircuits.CktNo"};
  rows = 0;
  const auto plain = [&] {
    rows = 0;
    size_t bytes = 0;
    for (const char* sql : queries) {
      sqlite3_stmt* stmt = nullptr;
      if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
      sqlite3_bind_int(stmt, 1, kJob);
      sqlite3_bind_int(stmt, 2, kVersion);
      sqlite3_bind_int(stmt, 3, loopNo);
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
          const unsigned char* text = sqlite3_column_text(stmt, c);
          bytes += text ? static_cast<size_t>(sqlite3_column_bytes(stmt, c)) : 0;
        }
      }
      sqlite3_finalize(stmt);
    }
    if (bytes == 0) throw std::runtime_error("no rows read");
  };
  double bestFill = 0, bestPlain = 0;
  for (int i = 0; i < kPairs; ++i) {
    const double f = Seconds(fill), p = Seconds(plain);
    if (i == 0 || f < bestFill) bestFill = f;
    if (i == 0 || p < bestPlain) bestPlain = p;
  }
  sqlite3_close(db);
  return {bestFill, bestPlain};
}

// One scale's job, open for the whole run: its database, the job opened
// for the list fills, and the job context of the build, the exports and the
// archive export.
struct SScaleJob {
  SScaleJob(const SScale& s, const std::string& dbPath, const fs::path& folder) : scale(s), path(dbPath), dir(folder) {
    db.Open(path);
    theApp.SetDatabase(&db);
    doc = std::make_unique<CZQJobDoc>(&shell, &db);
    docContext = &theApp.GetJob();
    tree = std::make_unique<CZQJobNodeTree>(*doc);
    doc->SetActiveJob(kJob, kVersion);
    doc->RefreshAll();
    const CZQTreeModel& model = *tree->GetModel();
    // The largest loop, and the two summaries.
    for (CZQNodeLoop* loop : ZQScaleKrLoops(model)) {
      std::unique_ptr<CZQVwBase> view = ZQFilledPrintView(*loop);
      const int rows = dynamic_cast<CZQVwBaseList&>(*view).List().GetRowCount();
      if (rows > largestRows) largestRows = rows, largest = loop;
    }
    for (CZQNodeBase* node : ZQTreeNodes(model))
      if (auto* summary = dynamic_cast<CZQNodeCktList*>(node)) (inputs ? outputs : inputs) = summary;
    if (!largest || !inputs || !outputs) throw std::runtime_error("no loop or summary to fill");
    info = std::make_unique<CZQJobInfo>(kJob, kVersion, &db);
    context = std::make_unique<CZQJobInfoContext>(*info);
    theApp.SetJobContext(context.get());
    data = std::make_unique<CZQJobData>();
    data->SetWarningsPrompt(&warnings);
    Leave();
  }
  ~SScaleJob() {
    Leave();
    data.reset();
    context.reset();
    info.reset();
    tree.reset();
    doc.reset();
    db.Close();
  }
  SScaleJob(const SScaleJob&) = delete;
  SScaleJob& operator=(const SScaleJob&) = delete;

  // The job's database becomes the program's, with what an operation finds
  // when it runs alone: nothing else (it opens the job itself), the opened
  // job of the fills, or the job context of the build and the exports.
  enum EUse { kAlone, kFills, kBuild };
  void Use(EUse use) {
    theApp.SetDatabase(&db);
    CZQNodeBase::SetDocument(use == kFills ? tree.get() : nullptr);
    theApp.SetJobContext(use == kFills ? docContext : use == kBuild ? context.get() : nullptr);
  }
  static void Leave() {
    CZQNodeBase::SetDocument(nullptr);
    theApp.SetJobContext(nullptr);
    theApp.SetDatabase(nullptr);
  }
  std::string File(const std::string& extension) const {
    return (dir / (std::string(scale.name) + extension)).string();
  }
  // Opens the job and builds its tree as the tool does, then works on it.
  void OpenedJob(const std::function<void(const CZQJobNodeTree&, const std::string&)>& work) {
    CZQNoJobDocShell ownShell;
    CZQJobDoc own(&ownShell, &db);
    CZQJobNodeTree ownTree(own);
    own.SetActiveJob(kJob, kVersion);
    own.RefreshAll();
    work(ownTree, own.GetTitle());
  }

  SScale scale;
  std::string path;
  fs::path dir;
  CZQDatabase db;
  CZQNoJobDocShell shell;
  std::unique_ptr<CZQJobDoc> doc;
  const IZQJobContext* docContext = nullptr;
  std::unique_ptr<CZQJobNodeTree> tree;
  CZQNodeLoop* largest = nullptr;
  int largestRows = -1;
  CZQNodeBase* inputs = nullptr;
  CZQNodeBase* outputs = nullptr;
  std::unique_ptr<CZQJobInfo> info;
  std::unique_ptr<CZQJobInfoContext> context;
  CZQConsoleWarningsPrompt warnings{stderr};
  std::unique_ptr<CZQJobData> data;
  int pages = 0;
  int viewPages = 0;
  STimes times;
};

// An operation whose best at the quarter is a few hundredths of a second
// is run kShortRuns times at both scales, so that its best is as sure as a
// long one's.
constexpr int kShortRuns = 21;
constexpr double kShortSeconds = 0.25;

// Times an operation at both scales in turns, two runs at the quarter and
// two at the limit, so that both see the same load of the machine, and the
// second run of a turn finds the processor's caches holding its own job as
// a run of its own would; the best of each (the machine's other load only
// ever adds). Its name goes to standard error first, so that a message
// shown while it runs can be told apart.
void Timed(const std::string& name, SScaleJob& quarter, SScaleJob& limit, SScaleJob::EUse use,
           const std::function<void(SScaleJob&)>& run) {
  std::fprintf(stderr, "  %s\n", name.c_str());
  // With --repeat the other operations run once: their figures then mean
  // little, and the profile is the repeated operation's.
  int runs = kRuns;
  if (name == g_strRepeatOp) runs = g_nRepeat;
  else if (!g_strRepeatOp.empty()) runs = 1;
  constexpr int kRunsPerTurn = 2;
  double best[2] = {0, 0};
  int done = 0;
  const auto turn = [&] {
    const int count = runs == 1 ? 1 : kRunsPerTurn;
    int i = 0;
    for (SScaleJob* job : {&quarter, &limit}) {
      job->Use(use);
      for (int n = 0; n < count; ++n) {
        const double t = Seconds([&] { run(*job); });
        if (done == 0 && n == 0) best[i] = t;
        best[i] = std::min(best[i], t);
      }
      ++i;
    }
    done += count;
  };
  while (done < runs) turn();
  if (g_strRepeatOp.empty() && best[0] < kShortSeconds)
    while (done < kShortRuns) turn();
  quarter.times.ops[name] = best[0];
  limit.times.ops[name] = best[1];
}

void TimeJobs(SScaleJob& q, SScaleJob& l) {
  // The rows dump and the printed job as the tool makes them: each opens
  // the job and builds its tree first.
  Timed("rows dump", q, l, SScaleJob::kAlone, [](SScaleJob& j) {
    j.OpenedJob([&](const CZQJobNodeTree& t, const std::string&) { DumpRows(*t.GetModel(), j.File(".rows"), false); });
  });
  Timed("print job (PDF)", q, l, SScaleJob::kAlone, [](SScaleJob& j) {
    j.OpenedJob([&](const CZQJobNodeTree& t, const std::string& title) { j.pages = PrintJob(t, title, j.File(".pdf")); });
  });
  // Like with like: the views alone printed (no correlations pane, so no
  // report) against the rows dump of the views; the job with its reports
  // against the rows dump that also writes every report row.
  IZQCorrsPane::SetHiddenFactory(nullptr);
  Timed("print views (PDF)", q, l, SScaleJob::kAlone, [](SScaleJob& j) {
    j.OpenedJob(
        [&](const CZQJobNodeTree& t, const std::string& title) { j.viewPages = PrintJob(t, title, j.File(".views.pdf")); });
  });
  CZQVwCorrs::InstallHiddenPane();
  Timed("rows dump + reports", q, l, SScaleJob::kAlone, [](SScaleJob& j) {
    j.OpenedJob(
        [&](const CZQJobNodeTree& t, const std::string&) { DumpRows(*t.GetModel(), j.File(".reports"), true); });
  });
  // The ratios of printing to the rows dump compare two operations: each
  // pair runs in turns at the limit.
  std::fprintf(stderr, "  print and rows dump in turns\n");
  const int pairRuns = g_strRepeatOp.empty() ? kRuns : 1;
  l.Use(SScaleJob::kAlone);
  std::tie(l.times.pairedPrint, l.times.pairedDump) = InTurns(
      [&] {
        l.OpenedJob([&](const CZQJobNodeTree& t, const std::string& title) { PrintJob(t, title, l.File(".pdf")); });
      },
      [&] {
        l.OpenedJob([&](const CZQJobNodeTree& t, const std::string&) { DumpRows(*t.GetModel(), l.File(".reports"), true); });
      },
      pairRuns);
  IZQCorrsPane::SetHiddenFactory(nullptr);
  std::tie(l.times.pairedViewsPrint, l.times.pairedViewsDump) = InTurns(
      [&] {
        l.OpenedJob(
            [&](const CZQJobNodeTree& t, const std::string& title) { PrintJob(t, title, l.File(".views.pdf")); });
      },
      [&] {
        l.OpenedJob([&](const CZQJobNodeTree& t, const std::string&) { DumpRows(*t.GetModel(), l.File(".rows"), false); });
      },
      g_strRepeatOp.empty() ? kShortRuns : 1);
  CZQVwCorrs::InstallHiddenPane();
  Timed("fill largest loop", q, l, SScaleJob::kFills, [](SScaleJob& j) { ZQFilledPrintView(*j.largest); });
  Timed("fill input summary", q, l, SScaleJob::kFills, [](SScaleJob& j) { ZQFilledPrintView(*j.inputs); });
  Timed("fill output summary", q, l, SScaleJob::kFills, [](SScaleJob& j) { ZQFilledPrintView(*j.outputs); });
  std::fprintf(stderr, "  fill largest loop and plain read in turns\n");
  l.Use(SScaleJob::kFills);
  std::tie(l.times.pairedFill, l.times.plainRead) = FillAndPlainRead([&] { ZQFilledPrintView(*l.largest); }, l.path,
                                                                      l.largest->GetLoopNo(), l.times.plainRows);
  l.times.loopRows = l.largestRows;
  Timed("/b (C-source file)", q, l, SScaleJob::kBuild, [](SScaleJob& j) {
    if (!j.data->ValidateLatest(kJob, kVersion, true, false)) throw std::runtime_error("the build failed");
  });
  const std::pair<const char*, EZQExportFormat> formats[] = {
      {"xml1", EZQExportFormat::Xml1}, {"xml2", EZQExportFormat::Xml2}, {"json", EZQExportFormat::Json}};
  for (const auto& [name, format] : formats)
    Timed(std::string("export ") + name, q, l, SScaleJob::kBuild, [&, name = name, format = format](SScaleJob& j) {
      ZQExportJobVersion(kJob, kVersion, format, j.File(std::string(".") + name), &j.db);
    });
  Timed("archive export", q, l, SScaleJob::kBuild, [](SScaleJob& j) {
    if (!ZQExportJobArchiveFile(*j.data, kJob, kVersion, j.File(".zq7job")))
      throw std::runtime_error("archive export stopped");
  });
  // An import is not made on the open job.
  ZQJobArchiveImport options;
  options.comments = "bench_scale";
  options.changedBy = "bench_scale";
  g_pPrompt->tolerateTraps = true;
  Timed("archive import", q, l, SScaleJob::kAlone, [&](SScaleJob& j) {
    if (!ZQImportJobArchiveFile(*j.data, j.File(".zq7job"), options).imported)
      throw std::runtime_error("archive import failed");
  });
  g_pPrompt->tolerateTraps = false;
  SScaleJob::Leave();
  if (l.times.plainRows != l.times.loopRows)
    std::printf("note: the plain read found %lld rows, the list %lld\n", l.times.plainRows, l.times.loopRows);
}

}  // namespace

int main(int argc, char** argv) {
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--keep") {
      keep = true;
    } else if (option == "--repeat" && i + 2 < argc) {
      g_strRepeatOp = argv[++i];
      g_nRepeat = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: bench_scale [--keep] [--repeat OPERATION N]\n");
      return 2;
    }
  }
  return ZQRunBench("bench_scale", keep, [](const fs::path& dir, CZQBenchPrompt& prompt) {
    g_pPrompt = &prompt;
    // The job's correlation reports print through the hidden correlations
    // pane, as in the program.
    CZQVwCorrs::InstallHiddenPane();
    std::vector<std::unique_ptr<SScaleJob>> jobs;
    for (const SScale& scale : {kQuarter, kLimit}) {
      const std::string path = (dir / (std::string(scale.name) + ".mdb")).string();
      fs::copy_file(fs::path(ZQ_DATA_DIR) / "razodozudezi.mdb", path);
      ZQGrowScaleJobFile(path, scale);
      if (prompt.unexpected) throw std::runtime_error("message while growing the job: " + prompt.last);
      jobs.push_back(std::make_unique<SScaleJob>(scale, path, dir));
    }
    TimeJobs(*jobs[0], *jobs[1]);
    if (prompt.unexpected) throw std::runtime_error("message while timing: " + prompt.last);
    for (const auto& job : jobs)
      std::printf("%-8s %d inputs, %d outputs, %d pages (%d of the views alone), largest loop %d with %d rows\n",
                  job->scale.name, job->scale.inputs, job->scale.outputs, job->pages, job->viewPages,
                  job->largest->GetLoopNo(), job->largestRows);
    if (prompt.traps)
      std::printf("note: the archive imports showed %d assertion messages of the structures they load\n", prompt.traps);
    const STimes& q = jobs[0]->times;
    const STimes& l = jobs[1]->times;
    std::printf("\n%-22s %12s %12s %8s\n", "operation", "quarter s", "limit s", "growth");
    bool met = true;
    for (const char* op : kOps) {
      const double growth = l.ops.at(op) / q.ops.at(op) / 4;
      met = met && growth <= 1.2;
      std::printf("%-22s %12.4f %12.4f %8.2f%s\n", op, q.ops.at(op), l.ops.at(op), growth,
                  growth <= 1.2 ? "" : "  (goal 1.2)");
    }
    const double printRatio = l.ops.at("print job (PDF)") / l.ops.at("rows dump");
    const double viewsRatio = l.pairedViewsPrint / l.pairedViewsDump;
    const double reportsRatio = l.pairedPrint / l.pairedDump;
    const double fillRatio = l.pairedFill / l.plainRead;
    met = met && reportsRatio <= 2 && fillRatio <= 3;
    // The first compares the job printed with its reports against a dump of
    // the views' rows alone; the two after it compare like with like, and
    // the whole job's is the goal.
    std::printf("print / rows dump at the limit: %.2f (no goal: the reports are printed, not dumped)\n", printRatio);
    std::printf("print views / rows dump at the limit: %.2f (%.4f s / %.4f s in turns; no goal: the views alone, "
                "without their reports)\n",
                viewsRatio, l.pairedViewsPrint, l.pairedViewsDump);
    std::printf("print whole job / rows dump of the whole job at the limit: %.2f (%.4f s / %.4f s in turns; goal 2)\n",
                reportsRatio, l.pairedPrint, l.pairedDump);
    std::printf("largest loop fill / plain SQLite read at the limit: %.2f (%.4f s / %.4f s, %lld rows; goal 3)\n",
                fillRatio, l.pairedFill, l.plainRead, l.loopRows);
    std::printf("goals %s\n", met ? "met" : "NOT met");
  });
}
