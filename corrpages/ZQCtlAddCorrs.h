// The list of a correlation page: the rows of a CZQListModel whose column
// table, count and settings key the page hands over on its first activation,
// with the copy format "correlations" (8).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "views/ZQDrawSurface.h"
#include "platform/ui/ZQListModel.h"

class IZQClipboard;

class CZQCtlAddCorrs {
public:
  CZQCtlAddCorrs();
  ~CZQCtlAddCorrs();

  // Builds the rows' columns (rows are dropped); a null table means none.
  void SetColumns(int count, const ListColumnInfo* columns, const std::string& settingsKey);
  bool HasColumns() const { return m_pModel != nullptr; }
  int GetColumnCount() const { return m_nColumnCount; }
  const ListColumnInfo* GetColumns() const { return m_pColumns; }
  const std::string& GetSettingsKey() const { return m_strSettingsKey; }
  virtual uint32_t GetCopyFormat() const { return 8; }

  CZQListModel& Model() { return *m_pModel; }
  const CZQListModel& Model() const { return *m_pModel; }

  // Puts the keys of the selected rows on the clipboard in the copy format,
  // taken from the job tree's selected node; false when there is nothing to
  // copy or publishing fails.
  bool CopyItems(IZQClipboard& clipboard);
  // Puts the keys on the clipboard as a copy of rows of this list, with the
  // marks of their items when there are any.
  bool CopyKeys(IZQClipboard& clipboard, const std::vector<uint32_t>& keys, const std::vector<uint32_t>& marks = {});

  // Widths and order from / to the profile section "Columns".
  void LoadColumns();
  void SaveColumns() const;

  // Set while the rows carry the compare images (differences mode).
  bool HasCompareImages() const { return m_bCompareImages; }
  void LoadCompareImages() { m_bCompareImages = true; }

  // Where the list lies in its page.
  ZQRect GetRect() const { return m_rect; }
  void SetRect(const ZQRect& rect) { m_rect = rect; }

private:
  std::unique_ptr<CZQListModel> m_pModel;
  int m_nColumnCount = 0;
  const ListColumnInfo* m_pColumns = nullptr;
  std::string m_strSettingsKey;
  bool m_bCompareImages = false;
  ZQRect m_rect;
};
