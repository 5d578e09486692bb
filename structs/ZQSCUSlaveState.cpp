/*
 * Gives access to the trouble code and its 32-bit info in a panel's state record; GetTrouble calls
 * CheckValid before it reads either from the record.
 */
#include "structs/ZQSCUSlaveState.h"

#include "core/ZQConfigApp.h"

ZQ_IMPLEMENT_SERIAL(CZQSCUSlaveState, CZQCPUStruct, CZQStruct::SCHEMA)

void CZQSCUSlaveState::GetTrouble(uint8_t& code, uint32_t& info) const {
  CheckValid();
  code = m_record[TRB_CODE];
  info = GetDWord(m_record + TRB_INFO);
}

// Only received from the panel.
void CZQSCUSlaveState::BuildData() { ZQVERIFY_FAILED(); }
void CZQSCUSlaveState::ExtractData() { ZQVERIFY_FAILED(); }
void CZQSCUSlaveState::Dump(CZQDumpFile&) const { ZQVERIFY_FAILED(); }
