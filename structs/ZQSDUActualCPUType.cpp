/*
 * Answers lookups from a byte table that the base class's ReceiveData or Serialize fills;
 * building, extracting and dumping it end in ZQVERIFY_FAILED.
 */
#include "structs/ZQSDUActualCPUType.h"

#include "core/ZQConfigApp.h"

ZQ_IMPLEMENT_SERIAL(CZQSDUActualCPUType, CZQStruct, CZQStruct::SCHEMA)

uint8_t CZQSDUActualCPUType::GetCPUType(int n) const {
  if (!IsValid() || n < 0 || n >= MAX_CPUS) return 0xFF;
  return m_types[n];
}

// Only received from the panel.
void CZQSDUActualCPUType::BuildData() { ZQVERIFY_FAILED(); }
void CZQSDUActualCPUType::ExtractData() { ZQVERIFY_FAILED(); }
void CZQSDUActualCPUType::Dump(CZQDumpFile&) const { ZQVERIFY_FAILED(); }
