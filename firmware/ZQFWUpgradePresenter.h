// What the firmware upgrade dialogs do, without a window: the upgrade over
// the panel link (the plan of the connected panel, the language choice, the
// run) and the contents of an archive. The dialogs show these texts and rows
// and pass on the user's choices.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "firmware/ZQFirmwareFile.h"
#include "firmware/ZQFirmwareLists.h"
#include "firmware/ZQFirmwareUpgradePlan.h"

class CZQDlgAbort;
class CZQLink;

// The archive's file name, firmware version and creation time.
struct ZQArchiveHeaderTexts {
  std::string fileName;
  std::string version;
  std::string created;
};

class CZQFWUpgradePresenter {
public:
  CZQFWUpgradePresenter(std::string archivePath, CZQLink& link, ZQCPUTagFunc tagOf);

  // Checks the panel access, opens the archive and collects the panel's
  // CPUs under `progress` (text 628). Errors are shown. False when the dialog
  // ends at once (no access, a bad archive, Cancel while collecting).
  bool Open(CZQDlgAbort* progress);

  const ZQArchiveHeaderTexts& GetHeader() const { return m_header; }
  // 183 when the upgrade is possible, else 184.
  std::string GetMessage() const;
  std::string GetSystemTypeText() const;
  bool IsUpgradePossible() const { return m_plan && m_plan->IsUpgradePossible(); }
  std::vector<ZQFirmwareListRow> GetRows() const;
  // The row of the plan that a list row's item data names (by its CPU
  // number); -1 when none.
  int FindRow(uint32_t itemData) const;

  // The language column (3): editable only for a row with a language and a
  // firmware image; the choices are {language text, entry}.
  bool IsItemEditable(size_t item, int column) const;
  std::vector<std::pair<std::string, int>> FillCombo(size_t item, int column);
  bool UpdateItemData(size_t item, int column, int entry);

  // Upgrade: asks 185 (No the default), then runs the plan for the rows
  // given (all rows when `selectedOnly` is off). True when the upgrade
  // completed (message 182 shown) and the dialog closes.
  bool Upgrade(bool selectedOnly, const std::vector<size_t>& selected, CZQDlgAbort* progress);

  CZQFirmwareFile& GetArchive() { return m_archive; }
  const std::string& GetArchivePath() const { return m_strPath; }

private:
  std::string m_strPath;
  CZQLink& m_link;
  ZQCPUTagFunc m_tagOf;
  CZQFirmwareFile m_archive;
  std::unique_ptr<CZQFirmwareUpgradePlan> m_plan;
  ZQArchiveHeaderTexts m_header;
};

class CZQFWArchivePresenter {
public:
  CZQFWArchivePresenter(std::string archivePath, ZQCPUTagFunc tagOf);
  // Opens the archive and reads its rows; an error is shown and gives false.
  bool Open();
  const ZQArchiveHeaderTexts& GetHeader() const { return m_header; }
  const std::vector<ZQFirmwareListRow>& GetRows() const { return m_rows; }

private:
  std::string m_strPath;
  ZQCPUTagFunc m_tagOf;
  CZQFirmwareFile m_archive;
  ZQArchiveHeaderTexts m_header;
  std::vector<ZQFirmwareListRow> m_rows;
};

// Opens `archive` at `path` and gives its header texts (errors are CZQError).
ZQArchiveHeaderTexts ZQOpenArchiveForDialog(CZQFirmwareFile& archive, const std::string& path);
