/*
 * Finds the row of a display adder type for a CPU type, and lists the frame types an adder
 * consists of. OpenAdderType reads the table, while GetAdderFrames answers from a fixed list and
 * needs no open set.
 */
#include "database/recordsets/SetSYSAdderTypes.h"

#include "core/ZQStrings.h"

CSetSYSAdderTypes::CSetSYSAdderTypes(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSAdderTypes::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Byte(pFX, "[AdderType]", m_AdderType);
  DFX_Byte(pFX, "[FrameType]", m_FrameType);
  DFX_Byte(pFX, "[FrameCount]", m_FrameCount);
  DFX_Byte(pFX, "[CPUType]", m_CPUType);
  DFX_Bool(pFX, "[BaseAdder]", m_BaseAdder);
}

bool CSetSYSAdderTypes::OpenAdderType(uint8_t adderType, uint8_t cpuType) {
  // For 255 itself the two alternatives would be the same, so one comparison is enough.
  if (cpuType == 255)
    m_strFilter = ZQFormat("AdderType = %i AND CPUType = %i", adderType, cpuType);
  else
    m_strFilter = ZQFormat("AdderType = %i AND ( CPUType = %i OR CPUType = %i )", adderType, cpuType, 255);
  // 255 is the highest value a byte holds, so for CPU type 3 the row of type 3 comes first and the
  // generic one after it.
  m_strSort = "CPUType";
  m_filterParams.clear();
  return OpenFiltered();
}

bool CSetSYSAdderTypes::GetAdderFrames(uint8_t adderType, std::vector<uint8_t>& frameTypes) {
  switch (adderType) {
    // The length of the list is the number of frames: this type has two, the first of frame type 3
    // and the second of type 0.
    case 0: frameTypes = {3, 0}; return true;
    case 1: frameTypes = {3}; return true;
    case 2: case 13: case 16: case 19: frameTypes = {4, 0}; return true;
    case 3: case 14: case 17: case 20: frameTypes = {0, 0, 0}; return true;
    case 4: frameTypes = {1, 1}; return true;
    case 5: frameTypes = {2}; return true;
    case 6: frameTypes = {5}; return true;
    case 7: frameTypes = {6}; return true;
    case 8: frameTypes = {7, 7}; return true;
    case 9: frameTypes = {8, 8}; return true;
    case 10: frameTypes = {9}; return true;
    case 11: case 15: case 18: frameTypes = {0, 0}; return true;
    // A known type with an empty list; the default case also clears the list but returns false, so
    // callers must look at the result, not at emptiness.
    case 12: frameTypes.clear(); return true;
    case 21: case 24: frameTypes = {12}; return true;
    case 22: frameTypes = {4}; return true;
    case 23: frameTypes = {13}; return true;
    case 25: frameTypes = {14}; return true;
    case 26: frameTypes = {15}; return true;
    default: frameTypes.clear(); return false;
  }
}
