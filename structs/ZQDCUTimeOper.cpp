/*
 * Moves the dialer's delay and test times between the version's [DialerConfig] row and a four-word
 * image. The numbers are copied as they are, except that the mobile test's switch and day share
 * one word. BuildData folds the two columns into it and ExtractData splits them again.
 */
#include "structs/ZQDCUTimeOper.h"

#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetDialerConfig.h"

ZQ_IMPLEMENT_SERIAL(CZQDCUTimeOper, CZQStruct, CZQStruct::SCHEMA)

void CZQDCUTimeOper::BuildData() {
  BeginBuild();
  std::memset(m_image, 0, sizeof m_image);

  CSetDialerConfig set;
  if (!set.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "");
  PutWord(m_image + 2 * AC_PWR_DELAY, static_cast<uint16_t>(set.m_ACLossDelay));
  // A switched-off test is sent as day 0, whatever day the row holds: off with day 5 gives 0, on
  // with day 5 gives 5.
  PutWord(m_image + 2 * MOBILE_DAY, set.m_CellTest ? static_cast<uint16_t>(set.m_CellTestDay) : 0);
  PutWord(m_image + 2 * TEST_HOUR, static_cast<uint16_t>(set.m_AutoTestHour));
  PutWord(m_image + 2 * TEST_MIN, static_cast<uint16_t>(set.m_AutoTestMin));
  EndBuild(1);
}

void CZQDCUTimeOper::ExtractData() {
  BeginExtract();
  CSetDialerConfig set;
  if (!set.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "");
  set.Edit();
  set.m_ACLossDelay = static_cast<int16_t>(GetWord(m_image + 2 * AC_PWR_DELAY));
  const uint16_t mobileDay = GetWord(m_image + 2 * MOBILE_DAY);
  set.m_CellTestDay = static_cast<int16_t>(mobileDay);
  // The switch has no word of its own and follows from the day: 5 turns the test on, 0 turns it
  // off and also leaves 0 as the stored day.
  set.m_CellTest = mobileDay != 0;
  set.m_AutoTestHour = static_cast<int16_t>(GetWord(m_image + 2 * TEST_HOUR));
  set.m_AutoTestMin = static_cast<int16_t>(GetWord(m_image + 2 * TEST_MIN));
  set.Update();
  set.Close();
}

void CZQDCUTimeOper::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  uint16_t w[WORDS];  // as they stand in the image
  std::memcpy(w, m_image, sizeof w);
  dc << "CFGDFLT DCU_RTC_OPER_PARAM gDCUTimeOper =\n";
  dc << "{\n";
  dc << ZQFormat("  %d,   // ACPwrDelay\n  %d,   // MobileDay\n  %d,   // TestHour\n  %d,   // TestMin\n", w[0],
                 w[1], w[2], w[3]);
  dc << "};";
}
