// Convert Job: a product-0 job version turned into a new version for the
// large build (system type 1) or the compact build (system type 0), with its
// loops renumbered and moved between CPUs. The whole conversion runs in one
// transaction; a walk that cannot finish undoes everything.
#include "app/jobdoc/ZQJobDoc.h"

#include <algorithm>

#include "app/jobdoc/ZQRunReported.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQGUID.h"
#include "core/ZQJobKeys.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/SetSYSModels.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQJobInfo.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "platform/dao/DaoTransaction.h"
#include "products/ZQProductLimits.h"
#include "resources/ZQErrorCodes.h"

namespace {

constexpr uint8_t kAddressable = 1;

struct LoopRow {
  int loopNo, loopType, cpuNo;
};

// The loops of a version as the walk sees them, kept in step with the
// database as it changes them.
class CLoopWalk {
public:
  CLoopWalk(CZQDatabase& db, int16_t jobID, int16_t versionNo) : m_db(db), m_job(jobID), m_version(versionNo) {
    CSetLoopConfig set(&db);
    if (set.OpenVersion(jobID, versionNo, "LoopNo"))
      for (; !set.IsEOF(); set.MoveNext()) rows.push_back({set.m_LoopNo, set.m_LoopType, set.m_CPUNo});
  }
  int Max() const { return rows.empty() ? -1 : rows.back().loopNo; }

  // The loop takes a new number; its circuits and every other reference follow.
  void Renumber(LoopRow& row, int newNumber) {
    if (!CZQReferenceMap::Get().ChangeNumber(m_db, {"LoopConfig", "LoopNo", m_job, m_version, {}, row.loopNo},
                                              newNumber))
      Taken(row.loopNo, newNumber);
    row.loopNo = newNumber;
  }
  void SetCpu(LoopRow& row, int cpuNo) {
    m_db.Execute("UPDATE [LoopConfig] SET [CPUNo] = ? WHERE [JobID] = ? AND [VersionNo] = ? AND [LoopNo] = ?",
                 {CDaoVariant(cpuNo), CDaoVariant(m_job), CDaoVariant(m_version), CDaoVariant(row.loopNo)});
    row.cpuNo = cpuNo;
  }
  // A walk that would leave a row parked or collide with another row: the
  // layout has no place in the target build, which is said, not a database
  // fault; the conversion's transaction undoes what the walk did.
  [[noreturn]] static void Unfinished(const std::string& why) {
    throw CZQError(ZQERR_CLASS_DATA, "Convert Job", "The loops of this version cannot be rearranged: " + why + ".");
  }
  [[noreturn]] static void Taken(int loopNo, int newNumber) {
    Unfinished(ZQFormat("loop %i would take the number of loop %i", loopNo, newNumber));
  }

  std::vector<LoopRow> rows;

private:
  CZQDatabase& m_db;
  int16_t m_job, m_version;
};

// Only versions of product type 0 have the two builds between which Convert
// Job moves them; any other version (or none) is refused before anything is
// written, saying why.
void CheckConvertible(CZQJobInfo& job) {
  if (!job.IsValid()) throw CZQError(ZQERR_CLASS_DATA, "Convert Job", "No job version is open to convert.");
  if (job.GetProduct() != 0)
    throw CZQError(ZQERR_CLASS_DATA, "Convert Job",
                   ZQFormat("Only jobs of product type 0 can be converted; this job is of product type %i.",
                            job.GetProduct()));
}

bool LoopCarriesCircuits(CZQDatabase& db, int16_t jobID, int16_t versionNo, const LoopRow& loop) {
  if (loop.loopType != kAddressable) return true;
  const CDaoParams keys{CDaoVariant(jobID), CDaoVariant(versionNo), CDaoVariant(loop.loopNo)};
  return db.GetValue(ZQFormat("SELECT COUNT(*) FROM [InputCircuits] WHERE [JobID] = ? AND [VersionNo] = ? AND "
                              "[LoopNo] = ? AND [DevType] <> %i",
                              CSetInputCircuits::kSwitchInputType),
                     keys)
                 .AsInt() > 0 ||
         db.GetValue("SELECT COUNT(*) FROM [OutputCircuits] WHERE [JobID] = ? AND [VersionNo] = ? AND [LoopNo] = ?",
                     keys)
                 .AsInt() > 0;
}

}  // namespace

void CZQJobDoc::OnConvertJob() {
  if (!IsJobOpen()) return;
  const std::optional<ZQConvertResult> dlg = m_pShell->RunConvert();
  if (!dlg) return;
  if (!ZQRunReported([&] {
        CheckConvertible(*m_pJob);
        m_pJob->CheckLimits(dlg->targetSystemType);
      }))
    return;
  if (dlg->targetSystemType == 1)
    ConvertToLargeBuild(dlg->comments, dlg->convertedBy);
  else if (dlg->targetSystemType == 0)
    ConvertToCompactBuild(dlg->comments, dlg->convertedBy);
  else
    ZQVERIFY_FAILED();
}

// Sets CPU 0's type and the options' system type and model of version N.
void CZQJobDoc::SetConvertedSystem(int16_t versionNo, int cpuType, int systemType) {
  CZQDatabase& db = *Db();
  const int16_t job = GetOpenJobID();
  const CDaoVariant j(job), v(versionNo);
  db.Execute("UPDATE [CPUConfig] SET [CPUType] = ? WHERE [JobID] = ? AND [VersionNo] = ? AND [CPUNo] = 0",
             {CDaoVariant(cpuType), j, v});
  CSetSYSModels models(&db);
  const uint8_t model = models.GetModel(static_cast<uint8_t>(m_pJob->GetProduct()), static_cast<uint8_t>(systemType),
                                        static_cast<uint8_t>(m_pJob->m_setJob.GetBrand()), nullptr);
  if (model == 255)
    throw CZQError(ZQERR_CLASS_DATA, "Convert Job",
                   ZQFormat("No panel model of product type %i has system type %i for this brand.",
                            m_pJob->GetProduct(), systemType));
  db.Execute("UPDATE [Options] SET [SystemType] = ?, [Model] = ? WHERE [JobID] = ? AND [VersionNo] = ?",
             {CDaoVariant(systemType), CDaoVariant(static_cast<int>(model)), j, v});
}

void CZQJobDoc::ConvertToLargeBuild(const std::string& comments, const std::string& convertedBy) {
  if (!ZQRunReported([&] { CheckConvertible(*m_pJob); })) return;
  CZQDatabase& db = *Db();
  const int16_t job = GetOpenJobID(), source = GetOpenVersionNo();
  // The highest loop of the open version: does it carry circuits?
  bool needLoops = true;
  {
    CLoopWalk open(db, job, source);
    if (!open.rows.empty()) needLoops = LoopCarriesCircuits(db, job, source, open.rows.back());
  }
  int16_t newVersion = ZQ_NO_VERSION;
  ZQRunReported([&] {
    CDaoTransaction trans(db);
    const int16_t n = db.CreateJobVersion(job, 0, CZQGUID::Null(), comments, convertedBy, source);
    SetConvertedSystem(n, 6, 1);
    if (needLoops) {
      CSetCPUConfig cpus(&db);
      cpus.OpenVersion(job, n);
      const uint8_t cpu = cpus.AddCPU(2);
      CSetLoopConfig loops(&db);
      loops.OpenVersion(job, n);
      loops.AddLoop(kAddressable, cpu);
      loops.AddLoop(kAddressable, cpu);
    }
    CLoopWalk walk(db, job, n);
    const int max = walk.Max();
    auto& rows = walk.rows;
    size_t i = 0;
    while (i < rows.size()) {
      LoopRow& cur = rows[i];
      const int type = cur.loopType;
      if (cur.loopNo < 2 || cur.loopNo >= max || cur.loopNo % 2 != 0 || i + 1 >= rows.size()) {
        ++i;
        continue;
      }
      if (rows[i + 1].loopType == type) {
        walk.SetCpu(cur, rows[i + 1].cpuNo);
        ++i;
        continue;
      }
      // The row waits at max + 1 while the rows up to the next one of its
      // type move down; it then takes the number before that row.
      const int from = cur.loopNo;
      int seq = from;
      walk.Renumber(cur, max + 1);
      size_t j = i + 1;
      for (; j < rows.size() && rows[j].loopType != type; ++j) walk.Renumber(rows[j], seq++);
      if (j >= rows.size()) CLoopWalk::Unfinished(ZQFormat("no loop after loop %i is of its type", from));
      LoopRow moved = cur;
      walk.SetCpu(moved, rows[j].cpuNo);
      walk.Renumber(moved, seq);
      rows.erase(rows.begin() + static_cast<long>(i));
      rows.insert(rows.begin() + static_cast<long>(j - 1), moved);
      i = j + 1;  // after the row of the same type
    }
    if (max >= 0) CSetLoopConfig::DeleteLoop(job, n, static_cast<uint8_t>(max), &db);
    trans.Commit();
    newVersion = n;
  });
  // A conversion that failed leaves the open version as it was.
  if (newVersion != ZQ_NO_VERSION) SetActiveJob(job, newVersion);
  ZQRefreshReported(*this);
}

void CZQJobDoc::ConvertToCompactBuild(const std::string& comments, const std::string& convertedBy) {
  if (!ZQRunReported([&] { CheckConvertible(*m_pJob); })) return;
  CZQDatabase& db = *Db();
  const int16_t job = GetOpenJobID(), source = GetOpenVersionNo();
  int16_t newVersion = ZQ_NO_VERSION;
  ZQRunReported([&] {
    CDaoTransaction trans(db);
    const int16_t n = db.CreateJobVersion(job, 0, CZQGUID::Null(), comments, convertedBy, source);
    SetConvertedSystem(n, 0, 0);
    CLoopWalk walk(db, job, n);
    const int max = walk.Max();
    auto& rows = walk.rows;
    std::reverse(rows.begin(), rows.end());  // highest LoopNo first
    int firstFree = 2, firstCpu = 0;
    bool oddSeen = false;
    size_t i = 0;
    while (i < rows.size()) {
      LoopRow& cur = rows[i];
      if (cur.loopNo < 2) {
        ++i;
      } else if (cur.loopType != kAddressable) {
        theApp.Trace("Change CONV from %i to %i\n", cur.loopNo, cur.loopNo + 1);
        walk.Renumber(cur, cur.loopNo + 1);
        ++i;
      } else if (cur.loopNo % 2 != 0) {
        if (!oddSeen) {
          oddSeen = true;
          firstFree = cur.loopNo + 1;
          firstCpu = cur.cpuNo;
        }
        ++i;
      } else if (i + 1 >= rows.size()) {
        ++i;
      } else if (rows[i + 1].cpuNo == 0 || rows[i + 1].loopType == kAddressable) {
        theApp.Trace("EDit CPU from %d to %d\n", cur.cpuNo, rows[i + 1].cpuNo);
        walk.SetCpu(cur, rows[i + 1].cpuNo);
        ++i;
      } else {
        const int from = cur.loopNo;
        int seq = from;
        walk.Renumber(cur, max + 1);
        size_t j = i + 1;
        for (; j < rows.size() && rows[j].cpuNo != 0 && rows[j].loopType != kAddressable; ++j) {
          theApp.Trace("Looking for Addresable - Edit Loop from %i to %i\n", rows[j].loopNo, seq);
          walk.Renumber(rows[j], seq--);
        }
        if (j >= rows.size())
          CLoopWalk::Unfinished(ZQFormat("no loop below loop %i is addressable or on CPU 0", from));
        LoopRow moved = cur;
        theApp.Trace("Bumping Addresable - Edit Loop from %i to %i\n", moved.loopNo, seq);
        walk.Renumber(moved, seq);
        theApp.Trace("Bumping Addresable - Edit CPU from %d to %d\n", moved.cpuNo, rows[j].cpuNo);
        walk.SetCpu(moved, rows[j].cpuNo);
        rows.erase(rows.begin() + static_cast<long>(i));
        rows.insert(rows.begin() + static_cast<long>(j - 1), moved);
        i = j + 1;
      }
    }
    if (!rows.empty()) {
      // An even addressable loop may already hold the number the new loop
      // takes (no odd addressable loop set it higher).
      for (const LoopRow& row : rows)
        if (row.loopNo == firstFree)
          CLoopWalk::Unfinished(ZQFormat("the addressable loop %i it adds is there already", firstFree));
      CSetLoopConfig loops(&db);
      loops.OpenVersion(job, n);
      loops.AddNew();
      loops.m_JobID = job;
      loops.m_VersionNo = n;
      loops.m_LoopNo = static_cast<uint8_t>(firstFree);
      loops.m_LoopType = kAddressable;
      loops.m_CPUNo = static_cast<uint8_t>(firstCpu);
      loops.m_APStartAddr =
          static_cast<int16_t>(CZQProductLimits::GetProductLimit(ZQLimit::AP_FIRST_SENSOR_ADDR, 3, 3, -1));
      loops.Update();
    }
    trans.Commit();
    newVersion = n;
  });
  // A conversion that failed leaves the open version as it was.
  if (newVersion != ZQ_NO_VERSION) SetActiveJob(job, newVersion);
  ZQRefreshReported(*this);
}
