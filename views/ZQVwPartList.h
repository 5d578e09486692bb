// What the lists of the job-wide parts (bypass groups, hazard zones, output
// zones, custom messages) share: the fill of the open version, or in
// differences mode of both versions merged into pairs; the hand-over of the
// selection to the correlations pane; the delete-and-reselect sequence; the
// Add Correlations command; the close check; the comparison of a pair's
// correlations with its progress line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "jobmodel/ZQNodeDocument.h"
#include "views/ZQVwBaseList.h"

class wxWindow;

// Error codes of the part lists ("Field validation error. ..." and "Message
// text is a required field ..."), texts 1000 + code of the string table.
inline constexpr int kZQErrFieldValidation = 328;
inline constexpr int kZQErrMessageTextRequired = 342;
// "%s\nComparing correlations: Hazard Zone %i"
inline constexpr int kZQIdsComparingHazardZone = 3171;

class CZQVwPartList : public CZQVwBaseList {
 public:
  // `kind`: the copy format of the rows and the pane's item kind.
  explicit CZQVwPartList(int kind);

  // Keeps the pane and the progress window, fills, selects row 0 alone.
  void InitView(IZQCorrsPane* pane, CZQDlgAbort* progress) override;
  // The open version's rows; in differences mode both versions' rows paired.
  void FillList() override;
  void SelectChanged() override;
  // A view update of the job document: hint 1 (resynchronise) refills.
  void OnUpdate(long hint) override;
  bool CanClose() override;
  int GetCopyFormat() const override { return m_nKind; }
  bool CanDelete() const override { return true; }
  // Every row is printed with its correlations in the first report.
  bool IsPrintedWithCorrs(int report, uint32_t key) const override { return report == ZQCorrReport::OutputsWithInputs; }
  // Whether a pair's correlations differ (0 without a pane).
  int CompareDetails(uint32_t a, uint32_t b) const override;

  // An open cell editor's text is stored before the view closes; the window
  // that shows the view sets how (false: the text was refused).
  void SetCommitEdit(std::function<bool()> commit) { m_commitEdit = std::move(commit); }
  CZQDlgAbort* GetProgress() const { return m_pProgress; }
  // The window over which the view's own progress windows open (nullptr:
  // they stay hidden); the window that shows the view sets it.
  void SetProgressParent(wxWindow* parent) { m_pProgressParent = parent; }
  wxWindow* GetProgressParent() const { return m_pProgressParent; }
  // The version whose rows the view shows: the node's, or the open one.
  SZQJobVersionKey NodeVersion() const;

 protected:
  // Appends the rows of one job version with the compare image.
  virtual void AddVersionRows(const SZQJobVersionKey& version, int image) = 0;
  // The trace line of the selection hand-over; nullptr: none.
  virtual const char* SelectTrace() const = 0;
  // The progress line of a pair's comparison ("%s ... %i"); -1: none.
  virtual int CompareProgressId() const { return -1; }
  // The row of the second key appended for a row with image 3.
  virtual uint32_t DetailsPartnerKey(uint32_t key) const { return GetBack2ndaryData(key); }
  // Sorts the rows after a fill (by column 0 unless overridden).
  virtual void SortRows();

  // The delete sequence: editability, the Yes/No question, the keys
  // deleted in one transaction, then the list refilled and reselected.
  void DeleteSelected(const std::string& question, const std::function<void(const std::vector<uint32_t>&)>& erase);
  // After a delete: the first selected row again, or the last row when the
  // list got shorter; an empty list clears the pane.
  void Reselect(int index);
  // Refills after a change of the node's rows (a paste, an add): the new
  // rows are selected, else the rows selected before, else the first one,
  // and the correlations pane shows the selection.
  void RefillAndReselect();
  // Selects one row alone (nothing for an empty list).
  void SelectOnly(int row);
  // The first selected row, -1 when none.
  int FirstSelectedRow() const;
  // A CZQError of a store: reported unless the user cancelled; a refusal
  // because another program changed what the list showed goes on to the
  // command's caller (ZQRunCommand), which fills the views again first.
  static void ReportStoreError(const class CZQError& e);
  // Whether a label typed into the list fits its panel field of `limit`
  // characters; a longer one is refused with "Max Length is %d chars!", one
  // with a character the panel cannot show with that character (OK box).
  static bool AcceptLabel(const std::string& text, size_t limit);

  int m_nKind;
  CZQDlgAbort* m_pProgress = nullptr;

 private:
  std::function<bool()> m_commitEdit;
  wxWindow* m_pProgressParent = nullptr;
};
