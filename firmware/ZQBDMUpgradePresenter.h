// What the BDM load dialog does, without a window: the archive's firmware
// images of one system type, and the load of the chosen image through the
// pod after the user confirmed the connector and jumpers.
#pragma once

#include <string>
#include <vector>

#include "firmware/ZQBDMLink.h"
#include "firmware/ZQFWUpgradePresenter.h"

class CZQBDMUpgradePresenter {
public:
  CZQBDMUpgradePresenter(std::string archivePath, ZQCPUTagFunc tagOf);

  // Opens the archive and lists the images of the first system type; an
  // error is shown and gives false (the dialog ends).
  bool Open();
  const ZQArchiveHeaderTexts& GetHeader() const { return m_header; }
  // The system types (fields of string 501); the combo's item data is the index.
  std::vector<std::string> GetSystemTypes() const;
  void SetSystemType(int systemType);
  int GetSystemType() const { return m_nSystemType; }
  const std::vector<ZQFirmwareListRow>& GetRows() const { return m_rows; }

  // Loads the image of row `row` (none: -1, nothing happens): question 414,
  // then the wipe and the load under `progress`, then note 417. Errors are
  // shown. True when the image was loaded.
  bool Upgrade(int row, CZQDlgAbort* progress);

  CZQBDMLink& GetLink() { return m_link; }
  const std::string& GetArchivePath() const { return m_strPath; }

private:
  std::string m_strPath;
  ZQCPUTagFunc m_tagOf;
  CZQBDMLink m_link;
  CZQFirmwareFile m_archive;
  ZQArchiveHeaderTexts m_header;
  int m_nSystemType = 0;
  std::vector<ZQFirmwareListRow> m_rows;
};
