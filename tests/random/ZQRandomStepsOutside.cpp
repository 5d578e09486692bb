// Entries from outside: a job version as another release of the program or
// a damaged file could hold it, written into a job database within the
// types of the schema's columns, then brought in by the user: Import Job of
// that job database, Import Job of a job archive written from it, or Get Job
// from a panel loaded with it. The version is a copy of the open one with
// one change: adder numbers with a gap, loops of two types on one CPU, more
// delayed outputs than the panel has timers, process types past the panel's
// field, rows that name nothing, counts at and past the product's limits,
// texts past their limits, numbers past what the program writes. Besides
// these, a job an earlier release made of the oldest product, which no
// template of this release makes and which Convert Job turns into a job of
// one of its system types. What the import or Get Job accepts then shows in
// every view of the job tree.
#include <rapidcheck.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobChooserPresenter.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQGUID.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQJobArchive.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQTreeModel.h"
#include "platform/dao/DaoException.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/app/ZQVersionUse.h"
#include "tests/random/ZQRandomSteps.h"
#include "tests/random/ZQRandomUser.h"
#include "tests/support/ZQJobFixture.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The damages, each a change of the copied version (job `j`, version `v`)
// in the scratch database. `pick` chooses among candidates (the step's
// choice); what was changed goes into the note.
struct SDamage {
  const char* name;
  std::string (*apply)(CZQSqliteDb& db, int j, int v, const std::function<size_t(size_t)>& pick);
};

std::string Where(int j, int v) { return " WHERE JobID = " + std::to_string(j) + " AND VersionNo = " + std::to_string(v); }

long long Int(CZQSqliteDb& db, const std::string& sql) { return db.Int(sql, {}, -1); }

const SDamage kDamages[] = {
    {"adder-gap",
     [](CZQSqliteDb& db, int j, int v, const auto& pick) -> std::string {
       // A gap in the adder numbers of a loop: the adders from one on move up.
       const Rows loops = db.Rows("SELECT DISTINCT LoopNo FROM CktAdders" + Where(j, v) + " ORDER BY LoopNo");
       if (loops.empty()) {
         // A loop of circuit adders with adders 0 and 2.
         const Rows any = db.Rows("SELECT LoopNo FROM LoopConfig" + Where(j, v) + " ORDER BY LoopNo");
         if (any.empty()) return "";
         const std::string loop = any[pick(any.size())][0];
         db.Exec("INSERT INTO CktAdders (JobID, VersionNo, LoopNo, AdderNo, AdderType) VALUES (?1, ?2, ?3, 0, 1), "
                 "(?1, ?2, ?3, 2, 1)",
                 {j, v, std::stoll(loop)});
         return "adders 0 and 2 on loop " + loop;
       }
       const std::string loop = loops[pick(loops.size())][0];
       const long long count = Int(db, "SELECT COUNT(*) FROM CktAdders" + Where(j, v) + " AND LoopNo = " + loop);
       const long long from = static_cast<long long>(pick(static_cast<size_t>(count)));
       db.Exec("UPDATE CktAdders SET AdderNo = AdderNo + 100" + Where(j, v) + " AND LoopNo = " + loop +
               " AND AdderNo >= " + std::to_string(from));
       db.Exec("UPDATE CktAdders SET AdderNo = AdderNo - 99" + Where(j, v) + " AND LoopNo = " + loop +
               " AND AdderNo >= 100");
       return "loop " + loop + ": adder numbers from " + std::to_string(from) + " one up";
     }},
    {"two-loop-types",
     [](CZQSqliteDb& db, int j, int v, const auto& pick) -> std::string {
       // A loop of another type on the CPU of another loop.
       const Rows loops = db.Rows("SELECT LoopNo, LoopType, CPUNo FROM LoopConfig" + Where(j, v) + " ORDER BY LoopNo");
       if (loops.size() < 2) return "";
       const auto& a = loops[pick(loops.size())];
       const auto& b = loops[pick(loops.size())];
       if (a[0] == b[0]) return "";
       static const int kTypes[] = {1, 4, 5, 7, 8};
       int type = kTypes[pick(5)];
       if (std::to_string(type) == a[1]) type = type == 8 ? 7 : 8;
       db.Exec("UPDATE LoopConfig SET LoopType = ?1, CPUNo = ?2" + Where(j, v) + " AND LoopNo = ?3",
               {type, std::stoll(a[2]), std::stoll(b[0])});
       return "loop " + b[0] + " of type " + std::to_string(type) + " on CPU " + a[2] + " beside loop " + a[0];
     }},
    {"delays",
     [](CZQSqliteDb& db, int j, int v, const auto& pick) -> std::string {
       // Every output a delay of its own: more than the panel's timers.
       const long long step = 1 + static_cast<long long>(pick(30));
       db.Exec("UPDATE OutputCircuits SET Delay = ((CktNo * ?1) % 600) + 1" + Where(j, v), {step});
       return "a delay of its own on every output";
     }},
    {"process-type",
     [](CZQSqliteDb& db, int j, int v, const auto& pick) -> std::string {
       // A process type past the panel's four bits (within the column's byte).
       const char* table = pick(2) ? "InputCircuits" : "OutputCircuits";
       const Rows ckts = db.Rows(std::string("SELECT CktNo FROM ") + table + Where(j, v));
       if (ckts.empty()) return "";
       static const int kTypes[] = {15, 16, 31, 127, 255};
       const int type = kTypes[pick(5)];
       const std::string ckt = ckts[pick(ckts.size())][0];
       db.Exec(std::string("UPDATE ") + table + " SET ProcessType = ?1" + Where(j, v) + " AND CktNo = ?2",
               {type, std::stoll(ckt)});
       return std::string(table) + " " + ckt + ": process type " + std::to_string(type);
     }},
    {"orphan-rows",
     [](CZQSqliteDb& db, int j, int v, const auto& pick) -> std::string {
       // A row that names an item the version does not have.
       switch (pick(6)) {
         case 0:
           db.Exec("INSERT OR IGNORE INTO IOCorrs (JobID, VersionNo, IptCkt, OptCkt) VALUES (?1, ?2, 999, 0)", {j, v});
           return "a correlation of input 999";
         case 1:
           db.Exec("INSERT OR IGNORE INTO IOCorrs (JobID, VersionNo, IptCkt, OptCkt) VALUES (?1, ?2, 0, 999)", {j, v});
           return "a correlation of output 999";
         case 2:
           db.Exec("UPDATE InputCircuits SET LoopNo = 77" + Where(j, v) +
                   " AND CktNo = (SELECT MIN(CktNo) FROM InputCircuits" + Where(j, v) + ")");
           return "an input on loop 77";
         case 3:
           db.Exec("UPDATE LoopConfig SET CPUNo = 29" + Where(j, v) + " AND LoopNo = (SELECT MAX(LoopNo) FROM LoopConfig" +
                   Where(j, v) + ")");
           return "a loop on CPU 29";
         case 4:
           db.Exec("INSERT OR IGNORE INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (?1, ?2, 30, 0, 4)",
                   {j, v});
           return "a display frame of CPU 30";
         default:
           db.Exec("UPDATE OutputCircuits SET PrimDevAddr = 250" + Where(j, v) +
                   " AND CktNo = (SELECT MAX(CktNo) FROM OutputCircuits" + Where(j, v) + ")");
           return "an output whose primary device is at address 250";
       }
     }},
    {"limit",
     [](CZQSqliteDb& db, int j, int v, const auto& pick) -> std::string {
       // Counts at and past what a panel takes: devices at every address of
       // an addressable loop, annunciators at every CPU number, loops.
       switch (pick(3)) {
         case 0: {
           const Rows loops = db.Rows("SELECT LoopNo FROM LoopConfig" + Where(j, v) + " AND LoopType IN (1, 4, 7, 8)");
           if (loops.empty()) return "";
           const std::string loop = loops[pick(loops.size())][0];
           const int last = pick(2) ? 127 : 255;
           long long ckt = Int(db, "SELECT IFNULL(MAX(CktNo), -1) FROM InputCircuits" + Where(j, v));
           for (int addr = 1; addr <= last; ++addr) {
             if (Int(db, "SELECT COUNT(*) FROM InputCircuits" + Where(j, v) + " AND LoopNo = " + loop +
                             " AND DevAddr = " + std::to_string(addr)) > 0)
               continue;
             db.Exec("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Tag) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, 2304, 0, 'Filled')",
                     {j, v, ++ckt, std::stoll(loop), addr});
           }
           return "loop " + loop + ": a detector at every address to " + std::to_string(last);
         }
         case 1: {
           const int last = pick(2) ? 31 : 32;
           for (int cpu = 1; cpu <= last; ++cpu)
             db.Exec("INSERT OR IGNORE INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (?1, ?2, ?3, 17, 'Ann')",
                     {j, v, cpu});
           return "annunciators at CPU numbers 1 to " + std::to_string(last);
         }
         default: {
           const int last = pick(2) ? 7 : 12;
           for (int loop = 0; loop <= last; ++loop)
             db.Exec("INSERT OR IGNORE INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo, APStartAddr) VALUES "
                     "(?1, ?2, ?3, 8, 0, 1)",
                     {j, v, loop});
           return "KR loops 0 to " + std::to_string(last);
         }
       }
     }},
    {"texts",
     [](CZQSqliteDb& db, int j, int v, const auto& pick) -> std::string {
       // Tags past their limits, with characters the panel cannot show.
       static const char* const kTexts[] = {"A tag that is longer than forty characters of the panel",
                                            "Smoke \xE2\x98\x83 detector", "Tab\tand\nbreak", "",
                                            "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3"
                                            "\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                                            "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"};
       const std::string text = kTexts[pick(5)];
       const char* table = pick(2) ? "InputCircuits" : "OutputCircuits";
       db.Exec(std::string("UPDATE ") + table + " SET Tag = ?1" + Where(j, v) + " AND CktNo = (SELECT MIN(CktNo) FROM " +
                   table + Where(j, v) + ")",
               {text});
       return std::string("the first of the ") + table + " tagged \"" + text + "\"";
     }},
    {"numbers",
     [](CZQSqliteDb& db, int j, int v, const auto& pick) -> std::string {
       // Numbers the program never writes: negative and unknown codes.
       switch (pick(5)) {
         case 0:
           db.Exec("UPDATE InputCircuits SET DevAddr = -1" + Where(j, v) + " AND CktNo = (SELECT MIN(CktNo) FROM InputCircuits" +
                   Where(j, v) + ")");
           return "an input at address -1";
         case 1:
           db.Exec("UPDATE InputCircuits SET DevType = 9999" + Where(j, v) +
                   " AND CktNo = (SELECT MAX(CktNo) FROM InputCircuits" + Where(j, v) + ")");
           return "an input of device type 9999";
         case 2:
           db.Exec("UPDATE CPUConfig SET CPUType = 254" + Where(j, v) + " AND CPUNo = (SELECT MAX(CPUNo) FROM CPUConfig" +
                   Where(j, v) + ")");
           return "a CPU of type 254";
         case 3:
           db.Exec("UPDATE CktAdders SET AdderType = 200" + Where(j, v));
           return "adders of type 200";
         default:
           db.Exec("UPDATE InputCircuits SET DaySens = 255, NightSens = 255" + Where(j, v));
           return "sensitivities of 255";
       }
     }},
};

std::vector<std::string> DamageNames() {
  std::vector<std::string> names;
  for (const SDamage& d : kDamages) names.push_back(d.name);
  return names;
}

// The chooser's text of a job of a job database, as the Import Job chooser
// lists it, and the number of its version.
bool ChooserTexts(const std::string& path, int16_t job, int16_t version, std::string& jobText, std::string& versionText) {
  CZQDatabase db;
  db.Open(path, true);
  CZQJobChooserPresenter p(theApp.GetProfile(), &db);
  p.FillJobList();
  for (size_t i = 0; i < p.Jobs().size(); ++i) {
    if (p.Jobs()[i].jobID != job) continue;
    jobText = p.Jobs()[i].number + " " + p.Jobs()[i].description;
    p.SelectJob(static_cast<int>(i));
    for (const auto& entry : p.Versions())
      if (entry.versionNo == version) {
        versionText = std::to_string(entry.versionNo);
        return true;
      }
  }
  return false;
}

// Brings the version (job `job`, version `version`) of the scratch job
// database in as the step's "via" says: Import Job of that database, Import
// Job of a job archive written from it, or Get Job from a panel loaded with
// it; then lists every view of what came in.
void BringIn(CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out, const std::string& scratch, int16_t job,
             int16_t version) {
  const std::string via = s.Get("via", "mdb");
  out.ran = true;
  if (via == "get") {
    if (!u.ConnectPanelFor(scratch, job, version)) {
      s.note += "; no panel takes it";
      return;
    }
    u.Route(ZQCmd::GetJob);
  } else {
    std::string path = scratch;
    if (via == "archive") {
      // The archive as another installation writes it from its database.
      path = u.File("outside-" + std::to_string(u.exported.size()) + ".zq7job");
      bool written = false;
      const IZQJobContext* open = &theApp.GetJob();
      CZQDatabase other;
      other.Open(scratch);
      theApp.SetDatabase(&other);
      try {
        CZQJobInfo info(job, version);
        CZQJobInfoContext context(info);
        theApp.SetJobContext(&context);
        CZQJobData data;
        SZQWarningsOk ok;
        data.SetWarningsPrompt(&ok);
        written = ZQExportJobArchiveFile(data, job, version, path);
      } catch (const CZQError&) {
      } catch (const CDaoException&) {
      }
      theApp.SetJobContext(open);
      theApp.SetDatabase(&u.copy.Db());
      other.Close();
      if (!written) {
        s.note += "; no archive can be written of it";
        out.ran = false;
        return;
      }
    } else {
      std::string jobText, versionText;
      if (!ChooserTexts(scratch, job, version, jobText, versionText)) return;
      s.Set("job", jobText);
      s.Set("version", versionText);
    }
    u.exported.push_back(path);
    u.shell.file = ZQFileChoice{path, via == "archive" ? 1 : 2};
    u.Route(ZQCmd::ImportJob);
  }
  // What came in is used everywhere: every view of its tree.
  if (u.prompt.WasShown(149) || u.prompt.WasShown(206))
    ZQRunCommand([&u] {
      if (CZQTreeModel* tree = u.tree.GetModel()) ZQListEveryView(*tree, nullptr);
    });
}

// A job of the oldest product written into the scratch job database as an
// earlier release made them: a new job from the shipped template of that
// product (its main CPU without loops), then `loops` loops of that product's
// types, on the main CPU or on CP loop controllers added for them, with a
// few CP detectors on the analog loops. The job's number; what was written
// goes into `what`. The application's database is `own` again after it.
int16_t WriteOlderJob(CZQDatabase& own, const std::string& scratch, const std::string& name, int loops,
                      const std::function<size_t(size_t)>& pick, std::string& what) {
  // The loop types of the product: Base I/O, CP Analog Loop, Conventional
  // Zones, I/O Loop (the analog loop the most frequent).
  static const uint8_t kLoopTypes[] = {0, 1, 1, 1, 3, 5};
  static const int16_t kDetectors[] = {257, 259, 260, 261};
  constexpr int16_t kTemplateJob = -1;
  int16_t job = ZQ_NO_JOB;
  CZQDatabase other;
  other.Open(scratch);
  theApp.SetDatabase(&other);
  try {
    job = other.CreateJob(name, 0, "from an earlier release", "outside", CZQGUID::Null(), CZQGUID::Null(), 0, 1,
                          kTemplateJob, 1, &other);
    std::vector<uint8_t> cpus{0};
    CSetCPUConfig cpuSet(&other);
    cpuSet.OpenVersion(job, 1);
    for (int i = 0, n = static_cast<int>(pick(3)); i < n; ++i) cpus.push_back(cpuSet.AddCPU(2));
    CSetLoopConfig loopSet(&other);
    loopSet.OpenVersion(job, 1);
    int ckt = 0;
    what = name + ":";
    for (int i = 0; i < loops; ++i) {
      const uint8_t type = kLoopTypes[pick(std::size(kLoopTypes))];
      const uint8_t cpu = cpus[pick(cpus.size())];
      uint8_t loop = static_cast<uint8_t>(i);
      bool past = false;
      try {
        loop = loopSet.AddLoop(type, cpu);
      } catch (const CZQError&) {
        // Past the product's loops, as an earlier release let them be written.
        other.Execute("INSERT INTO [LoopConfig] ([JobID], [VersionNo], [LoopNo], [LoopType], [CPUNo], [APStartAddr]) "
                      "VALUES (?, 1, ?, ?, ?, 1)",
                      {CDaoVariant(job), CDaoVariant(i), CDaoVariant(static_cast<int>(type)),
                       CDaoVariant(static_cast<int>(cpu))});
        past = true;
      }
      what += " loop " + std::to_string(loop) + " type " + std::to_string(type) + " on CPU " + std::to_string(cpu) +
              (past ? " (past the limit)" : "");
      if (type != 1) continue;
      for (int addr = 1, n = static_cast<int>(pick(4)); addr <= n; ++addr)
        other.Execute("INSERT INTO [InputCircuits] ([JobID], [VersionNo], [CktNo], [LoopNo], [DevAddr], [DevType], "
                      "[ProcessType], [Tag]) VALUES (?, 1, ?, ?, ?, ?, 0, 'Detector')",
                      {CDaoVariant(job), CDaoVariant(ckt++), CDaoVariant(static_cast<int>(loop)), CDaoVariant(addr),
                       CDaoVariant(static_cast<int>(kDetectors[pick(std::size(kDetectors))]))});
    }
    if (loops == 0) what += " no loop";
  } catch (const CZQError&) {
    job = ZQ_NO_JOB;
  } catch (const CDaoException&) {
    job = ZQ_NO_JOB;
  }
  theApp.SetDatabase(&own);
  other.Close();
  return job;
}

}  // namespace

void ZQAddOutsideSteps(std::vector<SZQStepKind>& kinds) {
  kinds.push_back({"outside", 4,
                   [](SZQStep& s) {
                     s.Set("damage", ZQDraw::Open());
                     s.Set("choice", std::to_string(ZQDraw::Int(0, 9999)));
                     s.Set("via", ZQDraw::OneOf({"mdb", "mdb", "archive", "get"}));
                     s.Set("by", "outside");
                     s.Set("comments", "from outside");
                     s.Set("author", "outside");
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     if (!u.doc.IsJobOpen() || u.doc.GetOpenJobID() <= 0) return;
                     const int16_t job = u.doc.GetOpenJobID(), version = u.doc.GetOpenVersionNo();
                     const int at = ZQPickEntry(s, "damage", DamageNames());
                     if (at < 0) return;
                     // The scratch database: a copy of the job database as it is now.
                     const std::string scratch = u.File("outside-" + std::to_string(u.exported.size()) + ".mdb");
                     std::filesystem::remove(scratch);
                     const auto pick = ZQSeededPick(static_cast<unsigned>(s.GetInt("choice")));
                     std::string what;
                     {
                       CZQSqliteDb from(u.copy.JobDbPath(), true);
                       from.Exec("VACUUM INTO ?1", {scratch});
                       CZQSqliteDb db(scratch);
                       what = kDamages[at].apply(db, job, version, pick);
                     }
                     if (what.empty()) {
                       s.note = "the version has nothing to change that way";
                       return;
                     }
                     s.note = what;
                     BringIn(u, s, out, scratch, job, version);
                   }});
  kinds.push_back({"outside-job", 2, ZQDrawOlderJob, ZQRunOlderJob});
}

void ZQDrawOlderJob(SZQStep& s) {
  s.Set("loops", std::to_string(ZQDraw::Int(0, 8)));
  s.Set("choice", std::to_string(ZQDraw::Int(0, 9999)));
  s.Set("via", "mdb");
  s.Set("by", "outside");
  s.Set("comments", "from outside");
  s.Set("author", "outside");
}

void ZQRunOlderJob(CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
  // A job database of an earlier release, with a job of a product no
  // template of this one makes.
  const std::string scratch = u.File("older-" + std::to_string(u.exported.size()) + ".mdb");
  std::filesystem::remove(scratch);
  {
    CZQSqliteDb from(u.copy.JobDbPath(), true);
    from.Exec("VACUUM INTO ?1", {scratch});
  }
  const auto pick = ZQSeededPick(static_cast<unsigned>(s.GetInt("choice")));
  std::string what;
  const int16_t job =
      WriteOlderJob(u.copy.Db(), scratch, "Earlier release " + std::to_string(u.exported.size()), s.GetInt("loops"),
                    pick, what);
  if (job == ZQ_NO_JOB) {
    s.note = "no such job can be written";
    return;
  }
  s.note = what;
  BringIn(u, s, out, scratch, job, 1);
}
