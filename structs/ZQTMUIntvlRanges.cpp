/*
 * Keeps a byte image of date/time ranges and moves rows into it and back out. BuildData resets the
 * image and the next free index, after which each AddRanges call validates its rows and appends
 * them, so the first index and count it returns describe one contiguous block. ExtractRanges takes
 * such a block and writes it back as rows. All field access goes through GetField and SetField,
 * which take the group size from GetGroupFields, so a form with longer groups can share this code.
 */
#include "structs/ZQTMUIntvlRanges.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetIntervals.h"

ZQ_IMPLEMENT_SERIAL(CZQTMUIntvlRanges, CZQStruct, CZQStruct::SCHEMA)

namespace {

bool IsAnyOrIn(int value, int low, int high) { return value == -1 || (value >= low && value <= high); }

// Expects a year CheckDate has already accepted: from 1999 to 2036 every fourth year is a leap
// year, 2000 included, so no century rule is needed. With any year (-1) February has 28 days, so
// 29 February needs a named leap year such as 2024.
int DaysInMonth(int year, int month) {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      return year != -1 && year % 4 == 0 ? 29 : 28;
    default:  // -1 and the long months
      return 31;
  }
}

}  // namespace

// The cast to the base picks its const GetImage, which the non-const override hides here. The end
// group follows the start group directly: with 7 fields and 28-byte ranges, the end hour (field 2)
// of range 2 is at byte 2 * 28 + 2 * (7 + 2) = 74.
int16_t CZQTMUIntvlRanges::GetField(int n, bool start, int field) const {
  const uint8_t* range = static_cast<const CZQStruct*>(this)->GetImage() + static_cast<size_t>(n) * GetEntrySize();
  const int group = start ? 0 : GetGroupFields();
  return static_cast<int16_t>(GetWord(range + 2 * (group + field)));
}

void CZQTMUIntvlRanges::SetField(int n, bool start, int field, int16_t value) {
  uint8_t* range = GetImage() + static_cast<size_t>(n) * GetEntrySize();
  const int group = start ? 0 : GetGroupFields();
  PutWord(range + 2 * (group + field), static_cast<uint16_t>(value));
}

// An unused range is not all "any value": its start year is 2036, which tells it apart from a
// range whose fields are all -1.
void CZQTMUIntvlRanges::SetDefault(int n) {
  for (int f = 0; f < GetGroupFields(); ++f) {
    SetField(n, true, f, -1);
    SetField(n, false, f, -1);
  }
  SetField(n, true, FIELD_YR, LAST_YEAR);
}

// Writes the default over the range, compares, then puts the held bytes back, so the comparison
// follows an overridden SetDefault. The image is briefly changed, which is why the method is not
// const. An index outside the table gives false.
bool CZQTMUIntvlRanges::IsDefaultRange(int n) {
  if (n < 0 || n >= GetMaxEntries()) return false;
  uint8_t* range = GetImage() + static_cast<size_t>(n) * GetEntrySize();
  const std::vector<uint8_t> held(range, range + GetEntrySize());
  SetDefault(n);
  const bool same = std::equal(held.begin(), held.end(), range);
  std::copy(held.begin(), held.end(), range);
  return same;
}

void CZQTMUIntvlRanges::BuildData() {
  BeginBuild();
  for (int n = 0; n < GetMaxEntries(); ++n) SetDefault(n);
  // Index 0 is skipped so that range 0 keeps its default.
  m_nNextRange = 1;
  EndBuild(GetMaxEntries());
}

// A range does not record its interval type, so no rows can be written from here; ExtractRanges
// does it once a caller supplies the type.
void CZQTMUIntvlRanges::ExtractData() { theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str()); }

// The year is tested first because the month length depends on it. Day 31 with month 4 gives
// DATE_BAD_DAY, while day 31 with month -1 passes, as some month has 31 days.
int CZQTMUIntvlRanges::CheckDate(int year, int month, int day) const {
  if (!IsAnyOrIn(year, FIRST_YEAR, LAST_YEAR)) return DATE_BAD_YEAR;
  if (day == 0) return DATE_BAD_DAY;
  if (!IsAnyOrIn(month, 1, 12)) return DATE_BAD_MONTH;
  if (day != -1 && day > DaysInMonth(year, month)) return DATE_BAD_DAY;
  return DATE_OK;
}

void CZQTMUIntvlRanges::CheckInterval(const CSetIntervals& row) const {
  // Indexed by CheckDate's answer, so the order must match EDateCheck. Entry 0 is never used,
  // because DATE_OK is zero and does not enter the throw.
  static const char* const kStart[] = {nullptr, "StartYr", "StartMon", "m_StartDay"};
  static const char* const kEnd[] = {nullptr, "EndYr", "EndMon", "m_EndDay"};
  if (const int bad = CheckDate(row.m_StartYr, row.m_StartMon, row.m_StartDay))
    throw CZQError(ZQERR_INVALID_VALUE, this, kStart[bad]);
  if (const int bad = CheckDate(row.m_EndYr, row.m_EndMon, row.m_EndDay))
    throw CZQError(ZQERR_INVALID_VALUE, this, kEnd[bad]);

  struct SRange {
    int value;
    int high;
    const char* name;
  };
  const SRange fields[] = {
      {row.m_StartDow, 6, "StartDow"}, {row.m_EndDow, 6, "EndDow"}, {row.m_StartHr, 23, "StartHr"},
      {row.m_EndHr, 23, "EndHr"},      {row.m_StartMin, 59, "StartMin"}, {row.m_EndMin, 59, "EndMin"},
  };
  for (const SRange& f : fields)
    if (!IsAnyOrIn(f.value, 0, f.high)) throw CZQError(ZQERR_INVALID_VALUE, this, f.name);
}

// The index carries on between calls: after a build, a set of 3 rows returns 1 with count 3, and
// the next set starts at 4. An empty set returns the next free index with count 0. With 37 ranges,
// 36 rows fit before the overflow error.
int CZQTMUIntvlRanges::AddRanges(CSetIntervals& set, int& count) {
  const int first = m_nNextRange;
  count = 0;
  for (; !set.IsEOF(); set.MoveNext()) {
    if (m_nNextRange >= GetMaxEntries()) throw CZQError(ZQERR_STRUCT_OVERFLOW, this, m_nNextRange);
    CheckInterval(set);
    const int n = m_nNextRange;
    // Clears the whole range first, since the row only supplies minute to day of week. The other
    // fields must be -1, or ExtractRanges refuses the range.
    for (int f = 0; f < GetGroupFields(); ++f) {
      SetField(n, true, f, -1);
      SetField(n, false, f, -1);
    }
    // Listed in EField order from FIELD_MIN to FIELD_DOW, as the loop below copies by position.
    const int16_t start[] = {set.m_StartMin, set.m_StartHr, set.m_StartDay,
                             set.m_StartMon, set.m_StartYr, set.m_StartDow};
    const int16_t end[] = {set.m_EndMin, set.m_EndHr, set.m_EndDay, set.m_EndMon, set.m_EndYr, set.m_EndDow};
    for (int f = FIELD_MIN; f <= FIELD_DOW; ++f) {
      SetField(n, true, f, start[f - FIELD_MIN]);
      SetField(n, false, f, end[f - FIELD_MIN]);
    }
    ++m_nNextRange;
    ++count;
  }
  return first;
}

void CZQTMUIntvlRanges::ExtractRanges(uint8_t type, int first, int count) {
  CheckValid();
  CSetIntervals set;
  int16_t next = 0;
  // Descending order puts the highest IntervalNo first, so new rows continue after it; a version
  // without rows starts at 0.
  if (set.OpenVersion(m_nJobID, m_nVersionNo, "IntervalNo DESC")) next = static_cast<int16_t>(set.m_IntervalNo + 1);
  // Only ranges the table received are read.
  const int received = std::min(m_nEntries, GetMaxEntries());
  // A count of 0 passes and writes no rows.
  if (first < 0 || count < 0 || first + count > received) throw CZQError(ZQERR_PAST_END, this, first + count);
  for (int n = first; n < first + count; ++n) {
    // The fields around minute to day of week are always "any value": a
    // range that sets one holds what no row of the version can.
    for (const bool start : {true, false})
      for (int f = 0; f < GetGroupFields(); ++f)
        if ((f < FIELD_MIN || f > FIELD_DOW) && GetField(n, start, f) != -1)
          throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, n);
    set.AddNew();
    set.m_JobID = m_nJobID;
    set.m_VersionNo = m_nVersionNo;
    set.m_IntervalNo = next++;
    set.m_Type = type;
    set.m_StartMin = GetField(n, true, FIELD_MIN);
    set.m_StartHr = GetField(n, true, FIELD_HR);
    set.m_StartDay = GetField(n, true, FIELD_DAY);
    set.m_StartMon = GetField(n, true, FIELD_MON);
    // Only the start year is capped: 2040 comes back as 2036, while -1 stays "any".
    set.m_StartYr = ExtractStartYear(GetField(n, true, FIELD_YR));
    set.m_StartDow = GetField(n, true, FIELD_DOW);
    set.m_EndMin = GetField(n, false, FIELD_MIN);
    set.m_EndHr = GetField(n, false, FIELD_HR);
    set.m_EndDay = GetField(n, false, FIELD_DAY);
    set.m_EndMon = GetField(n, false, FIELD_MON);
    set.m_EndYr = GetField(n, false, FIELD_YR);
    set.m_EndDow = GetField(n, false, FIELD_DOW);
    set.Update();
  }
}

void CZQTMUIntvlRanges::DumpRange(CZQDumpFile& dc, int n) const {
  const uint8_t* range = static_cast<const CZQStruct*>(this)->GetImage() + static_cast<size_t>(n) * GetEntrySize();
  const int fields = GetGroupFields();
  for (int group = 0; group < 2; ++group) {
    std::string line = group == 0 ? "  { { " : "    { ";
    for (int f = 0; f < fields; ++f) {
      int16_t v;  // as it stands in the image
      // Copied without GetWord, so the dump shows the stored byte order.
      std::memcpy(&v, range + 2 * (group * fields + f), sizeof v);
      line += ZQFormat(f == 0 ? "%4d" : ", %4d", v);
    }
    line += group == 0 ? " },\n" : ZQFormat(" }  },  // %d\n\n", n);
    dc << line;
  }
}

void CZQTMUIntvlRanges::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT TMU_INTVL_RANGES_ENTRY gTMUIntvlRangesDflt[ MAX_INTVL_RANGES ] =\n";
  dc << "{\n";
  for (int n = 0; n < m_nEntries && n < GetMaxEntries(); ++n) DumpRange(dc, n);
  dc << "};";
}
