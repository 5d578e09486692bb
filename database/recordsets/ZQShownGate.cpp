#include "database/recordsets/ZQShownGate.h"

#include <utility>

#include "core/ZQChangedElsewhere.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "database/recordsets/ZQDatabase.h"
#include "resources/ZQErrorCodes.h"

namespace {
CDaoDatabase* JobDb() {
  CDaoDatabase* db = theApp.GetDatabase();
  return db && db->IsOpen() ? db : nullptr;
}
}  // namespace

SZQShownMark SZQShownMark::Now() {
  CDaoDatabase* db = JobDb();
  return db ? SZQShownMark{db->MarkOtherCommits()} : SZQShownMark{};
}

bool SZQShownMark::Unchanged() const {
  CDaoDatabase* db = JobDb();
  return db && mark.openSerial != 0 && db->MarkOtherCommits() == mark;
}

bool CZQShownGate::Check(const SZQShownMark& shown, const std::function<bool()>& stillAsShown,
                         const std::string& what) {
  if (shown.Unchanged()) return false;
  theApp.Trace("CZQShownGate: another program committed since the rows were shown\n");
  if (stillAsShown && stillAsShown()) return true;
  theApp.Trace("CZQShownGate: the chosen rows are not as shown; nothing is written\n");
  throw Refusal(what);
}

CZQError CZQShownGate::Refusal(const std::string& what) {
  return CZQError(ZQERR_CHANGED_ELSEWHERE, what.empty() ? std::string() : "\n" + what, "");
}

CZQShownGate::CZQShownGate(const SZQShownMark& shown, std::function<bool()> stillAsShown, std::string what)
    : m_pDb(JobDb()), m_shown(shown), m_stillAsShown(std::move(stillAsShown)), m_strWhat(std::move(what)) {
  if (!m_pDb || m_pDb->HasWriteGate()) return;
  m_pDb->SetWriteGate([this] { CheckWrite(); });
  m_bArmed = true;
}

void CZQShownGate::CheckWrite() {
  if (Check(m_shown, m_stillAsShown, m_strWhat)) m_bPassedOthers = true;
  // The command writes beside what another program did: the window shows
  // the job as it stands after it.
  if (m_bPassedOthers) ZQNoteWentOnAfterOthers();
}

CZQShownGate::~CZQShownGate() {
  // The database may have been closed and opened again by the command.
  if (m_bArmed && JobDb() == m_pDb) m_pDb->SetWriteGate(nullptr);
}

void CZQShownGate::CheckNow() {
  if (Check(m_shown, m_stillAsShown, m_strWhat)) m_bPassedOthers = true;
  // Passed: what the user chose stands now; the write looks again only when
  // another program commits from here on.
  m_shown = SZQShownMark::Now();
  if (m_bArmed && JobDb() == m_pDb && !m_pDb->HasWriteGate())
    m_pDb->SetWriteGate([this] { CheckWrite(); });
}
