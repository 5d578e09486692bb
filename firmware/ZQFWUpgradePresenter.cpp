/*
 * Prepares what two firmware dialogs show and carries out their actions. For the upgrade over the
 * link, Open checks access and archive and then collects the panel's CPUs into m_plan; the row and
 * language methods read or change that plan, and Upgrade turns it into steps and runs them. Until
 * a plan exists, these methods answer with empty results, -1 or false. The archive presenter needs
 * no panel and reads its rows once in Open.
 */
#include "firmware/ZQFWUpgradePresenter.h"

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQFields.h"
#include "core/ZQStrings.h"
#include "firmware/ZQLinkFirmware.h"
#include "link/ZQLink.h"
#include "products/ZQFirmwareRule.h"

// The archive stays open afterwards, so the presenters can go on reading entries from it. Errors
// pass through to the caller's try block.
ZQArchiveHeaderTexts ZQOpenArchiveForDialog(CZQFirmwareFile& archive, const std::string& path) {
  archive.Open(path);
  ZQArchiveHeaderTexts texts;
  texts.fileName = archive.GetFileName();
  texts.version = ZQFormatVersion(archive.GetFirmwareVersion());
  texts.created = ZQFormatArchiveTime(archive.GetHeader().GetCreationTime());
  return texts;
}

// ---- upgrade over the link ------------------------------------------------------------

CZQFWUpgradePresenter::CZQFWUpgradePresenter(std::string archivePath, CZQLink& link, ZQCPUTagFunc tagOf)
    : m_strPath(std::move(archivePath)), m_link(link), m_tagOf(std::move(tagOf)) {}

bool CZQFWUpgradePresenter::Open(CZQDlgAbort* progress) {
  try {
    m_link.CheckPanelAccess();
    m_header = ZQOpenArchiveForDialog(m_archive, m_strPath);
    ZQCheckArchiveMemoryMaps(m_archive);
  } catch (const CZQError& e) {
    e.ReportError();
    return false;
  }
  const int product = m_link.GetProductType();
  // Product 255 is planned as 0, while the firmware check below still gets the value as the link
  // reports it.
  m_plan = std::make_unique<CZQFirmwareUpgradePlan>(m_archive, static_cast<uint16_t>(product == 255 ? 0 : product));
  try {
    // The panel must be able to take a job of its product and system type
    // for the archive's firmware once it runs it.
    ZQCheckFirmware(product, m_link.GetSystemType(), m_archive.GetFirmwareVersion());
  } catch (const CZQError& e) {
    e.ReportError();
    return false;
  }
  try {
    m_plan->Collect(m_link, progress);
  } catch (const CZQError& e) {
    e.ReportError();
    // Code 3 ends the dialog. Any other error leaves it open with a new plan that has collected
    // nothing.
    if (e.GetCode() == 3) return false;
    // A plan read only in part is not shown: nothing can be upgraded.
    m_plan = std::make_unique<CZQFirmwareUpgradePlan>(m_archive);
  }
  return true;
}

// Text 184 also covers the time before Open, because IsUpgradePossible tests for a plan first.
std::string CZQFWUpgradePresenter::GetMessage() const { return ZQLoadString(IsUpgradePossible() ? 183 : 184); }

std::string CZQFWUpgradePresenter::GetSystemTypeText() const {
  return m_plan ? ZQLoadField(501, m_plan->GetSystemType()) : std::string();
}

std::vector<ZQFirmwareListRow> CZQFWUpgradePresenter::GetRows() const {
  std::vector<ZQFirmwareListRow> rows;
  if (m_plan)
    for (const ZQUpgradeRow& row : m_plan->GetRows()) rows.push_back(ZQUpgradeRowTexts(row, m_tagOf));
  return rows;
}

int CZQFWUpgradePresenter::FindRow(uint32_t itemData) const {
  if (!m_plan) return -1;
  const auto& rows = m_plan->GetRows();
  // Only the low byte of the item data is compared: 0x00030005 finds the row of CPU number 5,
  // whatever the upper bits hold.
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].cpuNo == (itemData & 0xFF)) return static_cast<int>(i);
  return -1;
}

bool CZQFWUpgradePresenter::IsItemEditable(size_t item, int column) const {
  // The order matters: plan and index are checked before the plan is asked about the row.
  return column == 3 && m_plan && item < m_plan->GetRows().size() && m_plan->IsLanguageEditable(item);
}

std::vector<std::pair<std::string, int>> CZQFWUpgradePresenter::FillCombo(size_t item, int column) {
  std::vector<std::pair<std::string, int>> choices;
  if (!IsItemEditable(item, column)) return choices;
  // Each choice carries its archive entry number, which UpdateItemData takes back as the new
  // firmware entry.
  for (int entry : m_plan->GetLanguageEntries(item))
    choices.emplace_back(ZQLoadField(500, m_archive.GetEntry(entry).GetLanguage()), entry);
  return choices;
}

bool CZQFWUpgradePresenter::UpdateItemData(size_t item, int column, int entry) {
  return IsItemEditable(item, column) && m_plan->SetFirmwareEntry(item, entry);
}

bool CZQFWUpgradePresenter::Upgrade(bool selectedOnly, const std::vector<size_t>& selected, CZQDlgAbort* progress) {
  if (!IsUpgradePossible()) return false;
  // "Selected CPUs only" with nothing selected upgrades nothing.
  if (selectedOnly && selected.empty()) return false;
  // Anything but a clear Yes stops here, before any steps are made.
  if (theApp.MessageBoxId(185, ZQ_MB_YESNO | ZQ_MB_ICONQUESTION | ZQ_MB_DEFBUTTON2) != ZQ_IDYES) return false;
  std::vector<ZQUpgradeStep> steps;
  try {
    // An empty list stands for all rows. That is why an empty selection has to be turned away
    // above: it would otherwise upgrade every CPU.
    steps = m_plan->MakeSteps(selectedOnly ? selected : std::vector<size_t>{});
  } catch (const CZQError& e) {
    e.ReportError();
    return false;
  }
  CZQLinkFirmware link(m_link);
  // A false result ends without a message from here, and the completion note is shown only after a
  // full run.
  if (!ZQRunFirmwareUpgrade(m_archive, steps, link, progress, m_tagOf)) return false;
  theApp.MessageBoxId(182, ZQ_MB_OK | ZQ_MB_ICONINFORMATION);
  return true;
}

// ---- archive contents ----------------------------------------------------------------

CZQFWArchivePresenter::CZQFWArchivePresenter(std::string archivePath, ZQCPUTagFunc tagOf)
    : m_strPath(std::move(archivePath)), m_tagOf(std::move(tagOf)) {}

bool CZQFWArchivePresenter::Open() {
  try {
    m_header = ZQOpenArchiveForDialog(m_archive, m_strPath);
    // Reading the rows inside the same try means that a damaged entry makes Open fail as a whole.
    m_rows = ZQListArchiveEntries(m_archive, m_tagOf);
  } catch (const CZQError& e) {
    e.ReportError();
    return false;
  }
  return true;
}
