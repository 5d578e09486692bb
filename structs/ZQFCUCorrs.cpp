/*
 * Packs the input and status correlations of product type 0 into a byte image and reads them back
 * into rows, leaving the cell work to the base class. GetLayout governs the rest: the block size,
 * where the status cells begin and whether there is an image at all. BuildData refuses an unserved
 * layout, then looks for uncorrelated alarm inputs, and only then fills the matrix. ExtractData
 * limits its reads to circuits that the version has and the blocks can hold.
 */
#include "structs/ZQFCUCorrs.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetInputCircuitsSYS.h"
#include "database/recordsets/SetIptNoCorr.h"
#include "products/ZQProductLimits.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQJobProduct.h"
#include "structs/ZQSCUPartitionMap.h"

ZQ_IMPLEMENT_SERIAL(CZQFCUCorrs, CZQFCUCorrList, CZQStruct::SCHEMA)

bool CZQFCUCorrs::GetLayout(int& inputs, int& statuses) const {
  if (m_nProductType != 0 || m_nFirmwareVersion == NO_FIRMWARE || m_nSystemType == NO_SYSTEM) return false;
  // The upper 16 bits are the version compared here: 0x02050001 gives 0x0205. Up to 0x0204 the
  // system type makes no difference once it is set; later versions have a layout for types 0 and 1
  // alone.
  const uint32_t version = static_cast<uint32_t>(m_nFirmwareVersion) >> 16;
  if (version <= 0x0204) {
    inputs = 1000;
    statuses = 48;
    return true;
  }
  if (m_nSystemType > 1) return false;
  inputs = m_nSystemType == 0 ? 500 : 1500;
  statuses = version <= 0x029F ? 48 : 56;
  return true;
}

int CZQFCUCorrs::GetBlockUnits() const {
  int inputs = 0, statuses = 0;
  if (!GetLayout(inputs, statuses)) {
    ZQVERIFY_FAILED();
    return 0;
  }
  // Cells take two bytes and an entry is one byte, so 500 inputs and 48 statuses give 1096 units,
  // 1500 and 56 give 3112.
  return 2 * (inputs + statuses);
}

int CZQFCUCorrs::InputCells() const {
  int inputs = 0, statuses = 0;
  return GetLayout(inputs, statuses) ? inputs : 0;
}

bool CZQFCUCorrs::HasImage() const {
  int inputs = 0, statuses = 0;
  return GetLayout(inputs, statuses);
}

uint8_t* CZQFCUCorrs::GetImage() {
  const uint32_t version = static_cast<uint32_t>(m_nFirmwareVersion) >> 16;
  if (m_nFirmwareVersion != NO_FIRMWARE && version >= 0x0205 && m_nSystemType > 1) {
    ZQVERIFY_FAILED();
    return nullptr;
  }
  return m_Image;
}

int CZQFCUCorrs::BlocksToSend() const {
  const uint32_t version = static_cast<uint32_t>(m_nFirmwareVersion) >> 16;
  // These versions get the full table whatever is in use, cut to what fits: 118256 / 2096 = 56
  // blocks. BuildData has already refused a layout of 0 units, which would divide by zero here.
  if (version <= 7) return std::min(Limit(ZQLimit::MAX_FCU_CORRS), static_cast<int>(sizeof m_Image) / GetBlockUnits());
  return BlocksInUse();
}

void CZQFCUCorrs::CheckAlarmInputs() {
  CSetIptNoCorr inputs;
  if (!inputs.OpenJob(m_nJobID, m_nVersionNo)) return;
  for (; !inputs.IsEOF(); inputs.MoveNext()) {
    const uint8_t type = inputs.m_ProcessType;
    if (type != 0 && type != 1 && type != 2 && type != 5) continue;
    CSetInputCircuitsSYS loop;
    std::string address;
    if (loop.OpenLoop(m_nJobID, m_nVersionNo, inputs.m_LoopNo) && loop.FindFirstInt("DevAddr", inputs.m_DevAddr))
      address = loop.GetAddress();
    const uint8_t product = ZQGetStructJobProduct(*this);
    throw CZQError(product == 4 || product == 6 ? 238 : 234, ZQFormat("%i", inputs.m_LoopNo), address);
  }
}

void CZQFCUCorrs::BuildData() {
  BeginBuild();
  if (GetBlockUnits() == 0 || !GetImage()) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  // Correlations are added by setting bits, so one left from an earlier build would stay set.
  std::memset(m_Image, 0, sizeof m_Image);
  CheckAlarmInputs();
  BuildInputsAndStatuses();
  EndBuild(GetBlockUnits() * BlocksToSend());
}

void CZQFCUCorrs::ExtractData() {
  BeginExtract();
  const int units = GetBlockUnits();
  if (units == 0 || !GetImage()) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  const int highestIpt = ZQHighestCktNo(m_nJobID, m_nVersionNo, "InputCircuits");
  const int highestOpt = ZQHighestCktNo(m_nJobID, m_nVersionNo, "OutputCircuits");
  // Inputs stop before the status cells. With highest output 20, 21 circuits need 3 blocks, which
  // reach output 23, so 20 remains the limit.
  ExtractInputsAndStatuses(std::min(highestIpt, InputCells() - 1), std::min(highestOpt, RequireBlocks(highestOpt + 1) * 8 - 1));
}

void CZQFCUCorrs::Dump(CZQDumpFile& dc) const {
  if (!m_bValid || GetBlockUnits() == 0) return;
  dc << "CFGDFLT WORD gFCUCorrsDfltSz = " << m_nEntries << ";\n";
  dc << "CFGDFLT FCU_CORR_ENTRY gFCUCorrsDflt[MAX_FCU_CORRS] =\n";
  if (m_nEntries == 0) {
    dc << "  { { 0 }, { 0 } };\n";
    return;
  }
  dc << "  {\n";
  const int inputs = m_pPartitionMap ? m_pPartitionMap->GetTypeCount(CZQSCUPartitionMap::INPUT_CIRCUITS) : 0;
  const int blocks = BlocksInUse();
  for (int b = 0; b < blocks; ++b) {
    dc << "  { { ";
    if (inputs == 0) dc << "0";
    for (int i = 0; i < std::min(inputs, InputCells()); ++i) {
      uint16_t v;  // the cell as it stands in the image
      std::memcpy(&v, Cell(b, i), sizeof v);
      dc << ZQFormat(" 0x%02X,", v);
      if ((i + 1) % 8 == 0) dc << "\n      ";
    }
    dc << "},\n\n";
    dc << "    { ";
    DumpCells(dc, b, InputCells(), Limit(ZQLimit::MAX_STAT_CORRS), 8);
    dc << "}\n";
    dc << "  },";
  }
  dc << "  };\n";
}
