/*
 * Works out and changes the three flags that a status has in a job version. Reading tries the
 * stored row first, then the default for the job's product, then gives zero. Writing adds a row
 * only when the change departs from the default.
 */
#include "database/recordsets/SetStatusFlags.h"

#include "database/recordsets/SetJob.h"
#include "database/recordsets/SetSYSStatusTypes.h"
#include "database/recordsets/ZQSetHelpers.h"

CSetStatusFlags::CSetStatusFlags(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

bool CSetStatusFlags::IsStatusOffered(int status, int productType) {
  if (productType < 3 || productType > 6) return true;
  // For product type 4, status 45 passes although 44 and 46 don't; for product type 7 all three
  // pass.
  return !(status == 0 || status == 24 || (status >= 30 && status <= 44) || status == 46);
}

std::set<int> CSetStatusFlags::OfferedStatuses(int productType) {
  std::set<int> statuses;
  CSetSYSStatusTypes types;
  if (types.OpenFiltered())
    for (; !types.IsEOF(); types.MoveNext())
      if (IsStatusOffered(types.m_Status, productType)) statuses.insert(types.m_Status);
  return statuses;
}

uint8_t CSetStatusFlags::VersionFlags(int16_t jobID, int16_t versionNo, int status) {
  CSetStatusFlags flags;
  // A stored row counts even when all its flags are clear: the result is then 0 and not
  // DEFAULT_FLAGS.
  if (flags.OpenVersion(jobID, versionNo, std::string(), "Status = ?", {CDaoVariant(static_cast<int32_t>(status))})) return flags.GetFlags();
  CSetJob job;
  if (!job.OpenVersion(jobID, ZQ_NO_VERSION)) return 0;
  return IsStatusOffered(status, job.GetProduct()) ? DEFAULT_FLAGS : 0;
}

uint8_t CSetStatusFlags::GetFlags() const {
  return static_cast<uint8_t>((m_Silenceable ? FLAG_SILENCEABLE : 0) | (m_2ndStage ? FLAG_2NDSTAGE : 0) |
                              (m_EnableRqd ? FLAG_ENABLERQD : 0));
}

void CSetStatusFlags::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Byte(pFX, "[Status]", m_Status);
  DFX_Bool(pFX, "[2ndStage]", m_2ndStage);
  DFX_Bool(pFX, "[Silenceable]", m_Silenceable);
  DFX_Bool(pFX, "[EnableRqd]", m_EnableRqd);
}

void CSetStatusFlags::SetFlag(uint8_t status, uint8_t flag, bool bSet) {
  theApp.Trace("CSetStatusFlags::SetFlag: Status %i, Flag 0x%02x, bSet %i\n", status, flag, bSet ? 1 : 0);
  ZQASSERT_JOBKEY(*this);
  // Takes exactly one flag: a mask such as 0x30 is refused before a row is touched.
  if (flag != FLAG_SILENCEABLE && flag != FLAG_2NDSTAGE && flag != FLAG_ENABLERQD) {
    ZQVERIFY_FAILED();
    return;
  }
  if (FindFirstInt("Status", status)) {
    Edit();
  } else {
    // With no row, setting Silenceable or clearing 2ndStage changes nothing against the default,
    // so no row is made. Clearing Silenceable or setting 2ndStage goes on to add one.
    if (bSet == ((DEFAULT_FLAGS & flag) != 0)) return;
    AddNew();
    m_JobID = m_nFilterJobID;
    m_VersionNo = m_nFilterVersionNo;
    m_Status = status;
    // The new row starts from the defaults so that the two flags not being changed keep their
    // default values: setting 2ndStage gives 0x10 and 0x20, together 0x30.
    m_2ndStage = (DEFAULT_FLAGS & FLAG_2NDSTAGE) != 0;
    m_Silenceable = (DEFAULT_FLAGS & FLAG_SILENCEABLE) != 0;
    m_EnableRqd = (DEFAULT_FLAGS & FLAG_ENABLERQD) != 0;
  }
  switch (flag) {
    case FLAG_SILENCEABLE:
      m_Silenceable = bSet;
      break;
    case FLAG_2NDSTAGE:
      m_2ndStage = bSet;
      break;
    default:
      m_EnableRqd = bSet;
      break;
  }
  Update();
}
