// The Event Log dialog without its window: one reader per log (alarm and
// general), the records they post queued for the dialog's thread, the two
// lists with their numbering, the status line and its buttons, tab
// switches that pause the other reader, and the CSV export.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/ZQEventReader.h"

class CZQLink;

class CZQEventLogPresenter : public IZQEventSink {
public:
  using Row = std::array<std::string, 4>;  // No., date and time, description, information

  explicit CZQEventLogPresenter(CZQLink& link);
  ~CZQEventLogPresenter() override;

  // Makes both readers' threads and shows tab 0.
  void Open(int idleMs = 100);
  // Pauses the other tab's reader (waiting until it has settled), shows the
  // tab's status and resumes its reader, or starts it the first time.
  void ShowTab(int tab);
  int GetTab() const { return m_nTab; }
  // The tab's text: 452 "Alarm" for tab 0, 451 "General" for tab 1.
  static std::string TabText(int tab);

  // Records posted by the readers (any thread); queued.
  void PostStatus(std::unique_ptr<ZQEventStatus> status) override;
  void PostEvent(std::unique_ptr<ZQEventRecord> event) override;
  // Hands the queued records to the lists and the status line (the
  // dialog's thread). Returns the number handled.
  int DeliverPending();

  void OnRefresh();
  void OnStop();
  // "Close" and Cancel: once only; quits both readers.
  void OnClose();
  bool IsClosed() const { return m_bClosed; }

  const std::vector<Row>& GetRows(int log) const { return m_rows[log & 1]; }
  // Grows with every change of the log's list (a row added, the list cleared).
  unsigned GetRowsVersion(int log) const { return m_nRowsVersion[log & 1]; }
  const std::string& GetStatusText() const { return m_strStatus; }
  bool IsRefreshEnabled() const { return m_bRefreshEnabled; }
  bool IsStopEnabled() const { return !m_bRefreshEnabled; }
  CZQEventReader& GetReader(int log) { return *m_readers[log & 1]; }

  // The default file name of the export ("Alarm log.csv").
  std::string ExportFileName() const { return TabText(m_nTab) + " log.csv"; }
  // Deletes what stands at `path` (when that fails its message is shown and
  // false comes back, nothing written), keeps the folder in
  // Misc/EventFilePath and writes the current tab's rows to a new file: in
  // the order its list shows them (`rows`), else in reading order.
  // Throws CZQError when the file cannot be written.
  bool Export(const std::string& path) { return Export(path, m_rows[m_nTab & 1]); }
  bool Export(const std::string& path, const std::vector<Row>& rows);

private:
  void ShowStatus(const std::string& text, int state);
  void AddEvent(const ZQEventRecord& e);

  CZQLink& m_link;
  std::unique_ptr<CZQEventReader> m_readers[2];
  std::vector<Row> m_rows[2];
  unsigned m_nRowsVersion[2] = {0, 0};
  int m_nTab = -1;
  std::string m_strStatus;
  int m_nState = -1;
  bool m_bRefreshEnabled = true;
  bool m_bClosed = false;

  std::mutex m_queueLock;
  // In posting order; each entry holds a status or an event.
  std::deque<std::pair<std::unique_ptr<ZQEventStatus>, std::unique_ptr<ZQEventRecord>>> m_queue;
};
