/*
 * Holds a loop controller's log as received from the panel and prints its counters as text. The
 * table has no configuration data behind it, so the build, extract and dump overrides only report
 * a failed check, and sending is skipped.
 */
#include "structs/ZQLCULog.h"

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"

ZQ_IMPLEMENT_SERIAL(CZQLCULog, CZQLoopStruct, CZQStruct::SCHEMA)

CZQLCULog::CZQLCULog(int16_t jobId, int16_t versionNo, int cpuNo, int loopIndex, int loopNo,
                     int32_t firmwareVersion)
    : CZQLoopStruct(jobId, versionNo, NO_PRODUCT, firmwareVersion, NO_SYSTEM) {
  // The base constructor takes no CPU or loop, so they are set here. GetCfgID adds the loop index
  // to 168: index 2 gives id 170.
  m_nCPUNo = static_cast<uint8_t>(cpuNo);
  m_nLoopIndex = static_cast<uint8_t>(loopIndex);
  m_nLoopNo = static_cast<uint8_t>(loopNo);
}

void CZQLCULog::BuildData() {
  theApp.Trace("Building Data for \"%s\"\n", GetName().c_str());
  ZQVERIFY_FAILED();
}

void CZQLCULog::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  ZQVERIFY_FAILED();
}

void CZQLCULog::Dump(CZQDumpFile&) const { ZQVERIFY_FAILED(); }

void CZQLCULog::SendData(IZQStructLink&, int, CZQDlgAbort*) { SkipSend(); }

void CZQLCULog::HexDump(IZQTextSink& sink) const {
  sink.AppendText(ZQFormat("\r\nAttempt[0] = %d, Attempt[1] = %d, Attempt[2] = %d",
                           static_cast<int>(GetAttempt(0)), static_cast<int>(GetAttempt(1)),
                           static_cast<int>(GetAttempt(2))));
  // Error counts are numbered from 1, and GetErrorPW subtracts 1 to reach the array.
  for (int n = 1; n <= 5; ++n) sink.AppendText(ZQFormat("\r\nErrorPW%d = %d", n, GetErrorPW(n)));
  sink.AppendText("\r\n");
}
