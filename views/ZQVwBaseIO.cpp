#include "views/ZQVwBaseIO.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/dao/DaoTransaction.h"
#include "products/ZQProductLimits.h"

const CZQVwBaseIO::SLoopRow CZQVwBaseIO::kRows[kLoops] = {
    {1465, 1452, 1453, 1464, 1448, 1454, 1455},
    {1466, 1462, 1460, 1378, 1449, 1458, 1456},
    {1467, 1463, 1461, 1380, 1450, 1459, 1457},
};

namespace {

// The address layout is that of the AP loops of product type 3 with system
// type 3, whatever the job's product; the loops shown are those of system
// type 4.
constexpr int kLayoutProduct = 3;
constexpr int kLayoutSystem = 3;
constexpr int kLoopsSystem = 4;
// The AP start every loop takes.
constexpr int kAPStart = 1;
// What the AP Start edits accept.
constexpr int kMinAPStart = 0;
constexpr int kMaxAPStart = 100;
constexpr int kNone = 659;
constexpr int kBandMessage = 625;

int Limit(int limitId, int systemType) {
  return CZQJobInfo::GetProductLimit(limitId, kLayoutProduct, systemType, -1);
}

// The number in the edit's text read as a decimal integer (0 when there is
// none), kept far from the ends of int.
int EditNumber(const std::string& text) {
  const long value = std::strtol(text.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp(value, -100000L, 100000L));
}

std::string Range(int first, int last) { return ZQFormat("%i - %i", first, last); }

const SZQFormPrintDef kPrintLines[CZQVwBaseIO::kLoops] = {
    {3160, 3161, CZQVwBaseIO::kRows[0].apStart, false},
    {-1, 3162, CZQVwBaseIO::kRows[1].apStart, false},
    {-1, 3163, CZQVwBaseIO::kRows[2].apStart, false},
};

}  // namespace

int CZQVwBaseIO::FirstSensorAddress() { return Limit(ZQLimit::AP_FIRST_SENSOR_ADDR, kLayoutSystem); }
int CZQVwBaseIO::LastSensorAddress() { return Limit(ZQLimit::AP_LAST_SENSOR_ADDR, kLayoutSystem); }
int CZQVwBaseIO::FirstModuleAddress() { return Limit(ZQLimit::AP_FIRST_MODULE_ADDR, kLayoutSystem); }
int CZQVwBaseIO::LastModuleAddress() { return Limit(ZQLimit::AP_LAST_MODULE_ADDR, kLayoutSystem); }

CZQVwBaseIO::CZQVwBaseIO() : CZQVwSettingsForm(kTemplate) {
  const int first = FirstSensorAddress();
  for (int n = 0; n < kLoops; ++n) {
    m_apStart[n] = first;
    SetControlText(kRows[n].apStart, std::to_string(first));
    SetSpinRange(kRows[n].spin, kMinAPStart, kMaxAPStart);
    ShowControl(kRows[n].spin, false);
  }
}

CZQVwBaseIO::~CZQVwBaseIO() = default;

std::unique_ptr<CZQVwBase> ZQMakeVwBaseIO(CZQNodeBase& node) {
  auto view = std::make_unique<CZQVwBaseIO>();
  view->SetNode(&node);
  view->SetCPUNo(0);
  return view;
}

void CZQVwBaseIO::SetCPUNo(uint8_t cpuNo) {
  m_nCPUNo = cpuNo;
  OnUpdate(ZQ_HINT_ALL);
}

void CZQVwBaseIO::OnUpdate(long) {
  CZQNodeBase* node = GetNode();
  LoadData(node ? node->GetJobInfo() : CZQNodeBase::OpenVersion());
  const int maxLoops = Limit(ZQLimit::MAX_LOOPS, kLoopsSystem);
  try {
    for (int loop = 1; loop < maxLoops; ++loop) {
      if (loop > kLoops) {
        ZQVERIFY_FAILED();
        break;
      }
      CSetLoopConfig set;
      const bool exists = m_job.IsValid() && set.OpenLoop(m_job.jobID, m_job.versionNo, static_cast<uint8_t>(loop));
      ShowLoopRanges(kRows[loop - 1], exists);
    }
  } catch (const CZQError& e) {
    e.ReportError();
  }
  EnableForm();
  for (const SLoopRow& row : kRows) NoteShownTexts({row.apStart});
}

void CZQVwBaseIO::LoadData(const SZQJobVersionKey& job) {
  m_job = job.IsValid() ? job : SZQJobVersionKey{};
  if (m_job.IsValid()) {
    try {
      for (int loop = 1; loop <= kLoops; ++loop) {
        CSetLoopConfig set;
        // Every address of a loop there is counts as an AP address.
        if (set.OpenLoop(m_job.jobID, m_job.versionNo, static_cast<uint8_t>(loop))) m_apStart[loop - 1] = kAPStart;
      }
    } catch (const CZQError& e) {
      e.ReportError();
    }
  }
  for (int n = 0; n < kLoops; ++n) SetControlText(kRows[n].apStart, std::to_string(m_apStart[n]));
}

void CZQVwBaseIO::ShowLoopRanges(const SLoopRow& row, bool exists) {
  const int controls[] = {row.label, row.davoSensors, row.davoModules, row.apStart, row.apSensors, row.apModules};
  if (exists) {
    const int v = EditNumber(GetControlText(row.apStart));
    const int firstSensor = FirstSensorAddress();
    const int firstModule = FirstModuleAddress();
    if (firstSensor < v) {
      SetControlText(row.davoSensors, Range(firstSensor, v - 1));
      SetControlText(row.davoModules, Range(firstModule, firstModule + v - 2));
    } else {
      SetControlText(row.davoSensors, ZQLoadString(kNone));
      SetControlText(row.davoModules, ZQLoadString(kNone));
    }
    SetControlText(row.apSensors, Range(v, LastSensorAddress()));
    SetControlText(row.apModules, Range(firstModule + v - 1, LastModuleAddress()));
  }
  for (int id : controls) ShowControl(id, exists);
}

bool CZQVwBaseIO::ReadMembers() {
  int values[kLoops] = {};
  for (int n = 0; n < kLoops; ++n)
    if (!ReadInt(kRows[n].apStart, kMinAPStart, kMaxAPStart, values[n])) return false;
  std::copy(std::begin(values), std::end(values), m_apStart);
  return true;
}

bool CZQVwBaseIO::CheckAPStart(int loop, std::string& message) {
  if (loop < 1 || loop > kLoops) {
    ZQVERIFY_FAILED();
    return true;
  }
  CSetLoopConfig set;
  if (!m_job.IsValid() || !set.OpenLoop(m_job.jobID, m_job.versionNo, static_cast<uint8_t>(loop))) return true;
  const int now = m_apStart[loop - 1];
  const int stored = set.m_APStartAddr;
  if (now == stored) return true;

  // Devices between the two starts would change protocol.
  const int lo = std::min(now, stored);
  const int hi = std::max(now, stored);
  const int m = FirstModuleAddress();
  const std::string band = ZQFormat("((DevAddr >= %d AND DevAddr < %d) OR (DevAddr >= %d AND DevAddr < %d))", lo, hi,
                                    m + lo - 1, m + hi - 1);
  CSetInputCircuits inputs;
  bool found = inputs.OpenLoop(m_job.jobID, m_job.versionNo, static_cast<uint8_t>(loop), std::string(), band);
  if (!found) {
    CSetOutputCircuits outputs;
    found = outputs.OpenLoop(m_job.jobID, m_job.versionNo, static_cast<uint8_t>(loop), std::string(), band);
  }
  if (!found) return true;
  message = ZQFormat(ZQLoadString(kBandMessage).c_str(), lo, hi, m + lo - 1, m + hi - 1);
  return false;
}

bool CZQVwBaseIO::EditDone(unsigned controlId) {
  theApp.Trace("CZQVwBaseIO::EditDone %d\n", controlId);
  if (!ReadMembers()) return false;
  if (AreEditsSuspended()) return true;

  int loop = 0;
  for (int n = 0; n < kLoops; ++n)
    if (kRows[n].apStart == static_cast<int>(controlId)) loop = n + 1;
  if (loop == 0) {
    ZQVERIFY_FAILED();
    return true;
  }
  // Whatever was typed, the loop takes the one AP start there is; the edit
  // shows what is stored.
  const bool typed = IsChanged(static_cast<int>(controlId));
  m_apStart[loop - 1] = kAPStart;
  SetControlText(kRows[loop - 1].apStart, std::to_string(kAPStart));
  theApp.Trace("CZQVwBaseIO Loop=%d, APStart=%d\n", loop, kAPStart);

  try {
    CSetLoopConfig set;
    if (!m_job.IsValid() || !set.OpenLoop(m_job.jobID, m_job.versionNo, static_cast<uint8_t>(loop))) return true;
    std::string message;
    if (!CheckAPStart(loop, message)) {
      // A start the user did not touch stays as stored, without a word: the
      // form holds nothing that could correct it.
      if (!typed) return true;
      theApp.MessageBox(message, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION, kBandMessage);
      return false;
    }
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    set.Edit();
    set.m_APStartAddr = kAPStart;
    set.Update();
    trans.Commit();
  } catch (const CZQError& e) {
    e.ReportError();
    return false;
  }
  if (IZQNodeDocument* doc = GetDocument()) doc->UpdateAllViews(ZQ_HINT_NODE_CHANGED, nullptr);
  return true;
}

bool CZQVwBaseIO::CanClose() {
  // Only an AP start the user typed is asked for: it must be a number of
  // the edit's range, and the start a store writes for it must leave no
  // device between the stored start and the new one. A loop whose stored
  // start has devices below it, untouched here, lets the job close: nothing
  // on this form could correct it.
  for (int loop = 1; loop <= kLoops; ++loop) {
    const SLoopRow& row = kRows[loop - 1];
    if (!IsTyped(row.apStart)) continue;
    const std::string field = FieldName(kPrintLines, row.apStart);
    if (!CloseCheckInt(row.apStart, kMinAPStart, kMaxAPStart, field)) return false;
    // Whatever was typed, a store writes the one AP start there is.
    m_apStart[loop - 1] = kAPStart;
    std::string message;
    try {
      if (!CheckAPStart(loop, message)) return RefuseClose(row.apStart, FieldWithText(field, row.apStart), message);
    } catch (const CZQError& e) {
      e.ReportError();
      return false;
    }
  }
  return true;
}

FormPrintLine CZQVwBaseIO::GetPrintLine(int index) const {
  if (index < 0 || index >= kLoops) {
    ZQVERIFY_FAILED();
    return {-1, -1, std::string()};
  }
  return PrintLine(kPrintLines[index]);
}
