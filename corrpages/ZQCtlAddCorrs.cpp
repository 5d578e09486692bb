/*
 * Ties a list's columns to the model that holds its selection, and copies keys to the clipboard.
 * SetColumns must come first: until it has built the model, copies return false and column widths
 * are neither loaded nor saved.
 */
#include "corrpages/ZQCtlAddCorrs.h"

#include "core/ZQConfigApp.h"
#include "jobmodel/ZQClipboard.h"

CZQCtlAddCorrs::CZQCtlAddCorrs() = default;
CZQCtlAddCorrs::~CZQCtlAddCorrs() = default;

void CZQCtlAddCorrs::SetColumns(int count, const ListColumnInfo* columns, const std::string& settingsKey) {
  m_nColumnCount = columns ? count : 0;
  // Only the pointer is kept, so the array must outlive its use here.
  m_pColumns = columns;
  m_strSettingsKey = settingsKey;
  m_pModel = std::make_unique<CZQListModel>(columns, m_nColumnCount, settingsKey);
}

bool CZQCtlAddCorrs::CopyItems(IZQClipboard& clipboard) {
  if (!m_pModel) return false;
  return CopyKeys(clipboard, m_pModel->GetSelectedItemData());
}

bool CZQCtlAddCorrs::CopyKeys(IZQClipboard& clipboard, const std::vector<uint32_t>& keys,
                              const std::vector<uint32_t>& marks) {
  // These refusals come before the clipboard is touched, so its earlier content stays.
  if (!m_pModel || GetCopyFormat() == 0 || keys.empty()) return false;
  return CZQOleDataSource::CopyToClipboard(clipboard, GetCopyFormat(), keys, nullptr, marks);
}

void CZQCtlAddCorrs::LoadColumns() {
  if (m_pModel && !m_strSettingsKey.empty()) m_pModel->LoadColumns(theApp.GetProfile());
}

void CZQCtlAddCorrs::SaveColumns() const {
  if (m_pModel && !m_strSettingsKey.empty() && m_nColumnCount > 0) m_pModel->SaveColumns(theApp.GetProfile());
}
