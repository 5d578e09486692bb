/*
 * Gives access to one byte per CPU in a table that is only received; building, extracting or
 * dumping it trips a failed verification.
 */
#include "structs/ZQSCUCPUState.h"

#include "core/ZQConfigApp.h"

ZQ_IMPLEMENT_SERIAL(CZQSCUCPUState, CZQStruct, CZQStruct::SCHEMA)

uint8_t CZQSCUCPUState::GetCPUState(int n) const {
  CheckValid();
  CheckIndex(n, MAX_CPUS);
  // CPU 2, for example, is read from byte 10.
  return m_state[n * ENTRY_SIZE];
}

// Only received from the panel.
void CZQSCUCPUState::BuildData() { ZQVERIFY_FAILED(); }
void CZQSCUCPUState::ExtractData() { ZQVERIFY_FAILED(); }
void CZQSCUCPUState::Dump(CZQDumpFile&) const { ZQVERIFY_FAILED(); }
