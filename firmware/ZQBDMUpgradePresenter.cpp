/*
 * Lists the firmware images of an archive for one system type and loads a chosen one through the
 * pod. Open must succeed first, since it opens the archive that SetSystemType lists and Upgrade
 * reads from. Errors of type CZQError are reported here and turned into false.
 */
#include "firmware/ZQBDMUpgradePresenter.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQFields.h"
#include "core/ZQStrings.h"

CZQBDMUpgradePresenter::CZQBDMUpgradePresenter(std::string archivePath, ZQCPUTagFunc tagOf)
    : m_strPath(std::move(archivePath)), m_tagOf(std::move(tagOf)) {}

bool CZQBDMUpgradePresenter::Open() {
  try {
    m_header = ZQOpenArchiveForDialog(m_archive, m_strPath);
    SetSystemType(0);
  } catch (const CZQError& e) {
    e.ReportError();
    return false;
  }
  return true;
}

std::vector<std::string> CZQBDMUpgradePresenter::GetSystemTypes() const {
  std::vector<std::string> types;
  // The number of types is not fixed: the first empty field ends the list.
  for (int n = 0;; ++n) {
    std::string field = ZQLoadField(501, n);
    if (field.empty()) break;
    types.push_back(std::move(field));
  }
  return types;
}

void CZQBDMUpgradePresenter::SetSystemType(int systemType) {
  m_nSystemType = systemType;
  m_rows = ZQListBDMImages(m_archive, static_cast<uint8_t>(systemType), m_tagOf);
}

bool CZQBDMUpgradePresenter::Upgrade(int row, CZQDlgAbort* progress) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return false;
  // The item data packs the CPU type into the low byte and the archive entry from bit 16 up:
  // 0x00030012 is entry 3 for CPU type 0x12.
  const uint32_t data = m_rows[row].itemData;
  const int cpuType = static_cast<int>(data & 0xFF);
  const int entry = static_cast<int>(data >> 16);
  // Without a tag function the texts show the CPU type as a decimal number.
  const std::string tag = m_tagOf ? m_tagOf(cpuType) : std::to_string(cpuType);
  theApp.Trace("CZQDlgBDMUpgrade::OnOK: loading firmware for %s\n", tag.c_str());
  if (theApp.MessageBox(ZQBDMReadyText(tag, cpuType), ZQ_MB_OKCANCEL | ZQ_MB_ICONINFORMATION, 414) != ZQ_IDOK)
    return false;
  try {
    m_link.LoadArchiveEntry(m_archive, entry, tag, progress);
  } catch (const CZQError& e) {
    e.ReportError();
    return false;
  }
  theApp.MessageBox(ZQBDMLoadedText(cpuType), ZQ_MB_OK | ZQ_MB_ICONINFORMATION, 417);
  return true;
}
