#include "app/panel/ZQEventLogPresenter.h"

#include <filesystem>

#include "core/ZQConfigApp.h"
#include "core/ZQFileUtil.h"
#include "core/ZQProfileValue.h"
#include "core/ZQStrings.h"
#include "jobmodel/ZQJobDbFile.h"
#include "link/ZQEventText.h"

CZQEventLogPresenter::CZQEventLogPresenter(CZQLink& link) : m_link(link) {}

CZQEventLogPresenter::~CZQEventLogPresenter() {
  for (auto& r : m_readers)
    if (r) r->Quit();
}

std::string CZQEventLogPresenter::TabText(int tab) { return ZQLoadString(tab == 0 ? 452 : 451); }

void CZQEventLogPresenter::Open(int idleMs) {
  for (int log = 0; log < 2; ++log) {
    m_readers[log] = std::make_unique<CZQEventReader>(log, m_link, *this);
    m_readers[log]->SetIdleMs(idleMs);
    m_readers[log]->StartThread();
  }
  ShowTab(0);
}

void CZQEventLogPresenter::ShowTab(int tab) {
  tab &= 1;
  // At most one reader uses the link: the other one settles first.
  m_readers[1 - tab]->Pause();
  m_nTab = tab;
  CZQEventReader& reader = *m_readers[tab];
  ShowStatus(reader.GetStatusText(), reader.GetState());
  if (reader.GetState() == CZQEventReader::STATE_PAUSED)
    reader.Resume();
  else if (reader.GetState() == CZQEventReader::STATE_NOT_STARTED)
    reader.Start();
}

void CZQEventLogPresenter::PostStatus(std::unique_ptr<ZQEventStatus> status) {
  {
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_queue.emplace_back(std::move(status), nullptr);
  }
}

void CZQEventLogPresenter::PostEvent(std::unique_ptr<ZQEventRecord> event) {
  {
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_queue.emplace_back(nullptr, std::move(event));
  }
}

int CZQEventLogPresenter::DeliverPending() {
  int handled = 0;
  while (true) {
    std::pair<std::unique_ptr<ZQEventStatus>, std::unique_ptr<ZQEventRecord>> item;
    {
      std::lock_guard<std::mutex> lock(m_queueLock);
      if (m_queue.empty()) break;
      item = std::move(m_queue.front());
      m_queue.pop_front();
    }
    ++handled;
    if (m_bClosed) continue;
    if (item.first) {
      const ZQEventStatus& s = *item.first;
      if (s.nLog != m_nTab) continue;
      ShowStatus(s.strText, s.nState);
      if (s.nState == CZQEventReader::STATE_OPENING) {
        m_rows[m_nTab].clear();
        ++m_nRowsVersion[m_nTab];
      }
    } else if (item.second) {
      AddEvent(*item.second);
    }
  }
  return handled;
}

void CZQEventLogPresenter::ShowStatus(const std::string& text, int state) {
  if (text == m_strStatus && state == m_nState) return;
  m_strStatus = text;
  m_nState = state;
  // A reader that is offline or failed begins again only with Refresh.
  m_bRefreshEnabled = state == CZQEventReader::STATE_NOT_STARTED || state == CZQEventReader::STATE_STOPPED ||
                      state == CZQEventReader::STATE_OFFLINE;
}

void CZQEventLogPresenter::AddEvent(const ZQEventRecord& e) {
  auto& rows = m_rows[e.nLog & 1];
  Row row{"", e.strDate, e.strDescription, e.strInformation};
  // Read back (newest first) at the end; new events on top.
  const size_t at = e.nState == CZQEventReader::STATE_FOLLOWING ? 0 : rows.size();
  rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), row);
  for (size_t i = at; i < rows.size(); ++i) rows[i][0] = std::to_string(i + 1);
  ++m_nRowsVersion[e.nLog & 1];
}

void CZQEventLogPresenter::OnRefresh() { m_readers[m_nTab]->Start(); }

void CZQEventLogPresenter::OnStop() { m_readers[m_nTab]->Stop(); }

void CZQEventLogPresenter::OnClose() {
  if (m_bClosed) return;
  ShowStatus(ZQLoadString(454), CZQEventReader::STATE_STOPPED);
  for (auto& r : m_readers)
    if (r) r->Quit();
  m_bClosed = true;
}

bool CZQEventLogPresenter::Export(const std::string& path, const std::vector<Row>& rows) {
  ZQRefuseJobDbFile(path);
  // The folder is kept for the next export: one the settings cannot keep is
  // refused before anything is written.
  const std::string folder = std::filesystem::path(path).parent_path().string();
  if (!ZQProfileKeepsText(folder)) {
    theApp.MessageBox("The path of the export folder holds a line break, which the settings cannot keep.\nPlease "
                      "choose another folder.",
                      ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION, -1);
    return false;
  }
  // Whatever stands at the name goes first, so that the export is always a
  // new file and never written through a pipe or a device.
  if (!ZQDeleteFile(path)) return false;
  theApp.GetProfile().WriteString("Misc", "EventFilePath", folder);
  ZQWriteEventCsv(path, rows);
  return true;
}
