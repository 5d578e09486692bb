/*
 * Keeps one LED index pair per bypass group, found by the group's position and not by its number.
 * BuildData only sizes the table, leaving every pair empty; the LED lookup then numbers the LEDs
 * and fills the pairs through SetBypassLeds. On extraction the LED lookup again takes the lead and
 * reads the pairs through the getters. The entry count is one more than the number of groups.
 */
#include "structs/ZQFPU640BypLedLookup.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetBypGrp.h"
#include "database/recordsets/SetLedDefinitions.h"

ZQ_IMPLEMENT_SERIAL(CZQFPU640BypLedLookup, CZQCPUStruct, CZQStruct::SCHEMA)

void CZQFPU640BypLedLookup::Preset() {
  // The array starts as zeros, and 0 is a usable LED index, so every pair has to be set to NO_LED
  // explicitly.
  for (auto& e : m_Entries) {
    PutWord(e.Led1, NO_LED);
    PutWord(e.Led2, NO_LED);
  }
  m_nEntries = 1;
}

void CZQFPU640BypLedLookup::BuildData() {
  theApp.Trace("Building Data for \"%s\"\n", GetName().c_str());
  Preset();
  CSetBypGrp groups;
  if (groups.OpenVersion(m_nJobID, m_nVersionNo, "BypGrpNo")) {
    for (; !groups.IsEOF(); groups.MoveNext()) {
      // The count starts at 1, so 64 groups bring it to 65 and one more group is refused.
      if (m_nEntries >= MAX_ENTRIES) throw CZQError(210, this, "");
      PutWord(m_Entries[m_nEntries - 1].Led1, NO_LED);
      PutWord(m_Entries[m_nEntries - 1].Led2, NO_LED);
      ++m_nEntries;
    }
  }
  SetValid(true);
}

// Must run after BuildData, which sets the table valid and its count; a later BuildData would wipe
// the pairs again. The position has to follow the same BypGrpNo order that the build counted in.
void CZQFPU640BypLedLookup::SetBypassLeds(int position, uint16_t led1, uint16_t led2) {
  CheckValid();
  if (position < 0 || position >= m_nEntries || position >= MAX_ENTRIES) throw CZQError(210, this, "");
  PutWord(m_Entries[position].Led1, led1);
  PutWord(m_Entries[position].Led2, led2);
}

uint16_t CZQFPU640BypLedLookup::GetFirstLed(int position) const {
  if (position < 0 || position >= m_nEntries || position >= MAX_ENTRIES) throw CZQError(210, this, "");
  return GetWord(m_Entries[position].Led1);
}

uint16_t CZQFPU640BypLedLookup::GetSecondLed(int position) const {
  if (position < 0 || position >= m_nEntries || position >= MAX_ENTRIES) throw CZQError(210, this, "");
  return GetWord(m_Entries[position].Led2);
}

void CZQFPU640BypLedLookup::GetBypassEntry(int position, int16_t& grpA, uint16_t& ledA, int16_t& grpB,
                                           uint16_t& ledB) const {
  if (position < 0 || position >= m_nEntries || position >= MAX_ENTRIES) throw CZQError(210, this, "");
  ledA = GetWord(m_Entries[position].Led1);
  ledB = GetWord(m_Entries[position].Led2);
  ZQASSERT(ledA != NO_LED || ledB != NO_LED);
  CSetLedDefinitions groups;
  groups.OpenVersion(m_nJobID, m_nVersionNo);
  // Although the method is const, it adds two LED groups to the database on each call, so it is
  // meant to be called once per pair.
  grpA = groups.AddGroup(94, "");
  grpB = groups.AddGroup(95, "");
}

// Writes no rows: the pairs need the frame and LED numbers held by the LED lookup, whose
// ExtractLeds stores them.
void CZQFPU640BypLedLookup::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  ZQASSERT(m_nFirmwareVersion != NO_FIRMWARE);
}

void CZQFPU640BypLedLookup::Dump(CZQDumpFile& dc) const {
  if (!m_bValid) {
    dc << "// " << GetName() << "\n <invalid>\n";
    return;
  }
  dc << ZQFormat("CFGDFLT WORD gFPUBypLedLookupDfltSz = %i;\n", m_nEntries);
  dc << "CFGDFLT FPU_BYP_LED_LOOKUP_ENTRY_640 gFPUBypLedLookupDflt[FPU_MAX_BYP_LED_LOOKUP_640]\n";
  if (m_nEntries == 0) {
    dc << " = { { 0 } };\n";
    return;
  }
  dc << " = {\n";
  // The size line above prints the count as it stands, while the rows stop at the end of the
  // array.
  const int count = std::min(m_nEntries, MAX_ENTRIES);
  for (int j = 0; j < count; ++j) {
    uint16_t a, b;  // as they stand in the image
    std::memcpy(&a, m_Entries[j].Led1, sizeof a);
    std::memcpy(&b, m_Entries[j].Led2, sizeof b);
    dc << ZQFormat("   { 0x%04X, 0x%04X }, //%5i", a, b, j) << "\n";
  }
  dc << "   };\n";
}
