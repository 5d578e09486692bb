// The date/time ranges of the panel's intervals. Each range is a start and
// an end group of 16-bit fields (byte-swap rule): a leading field, minute,
// hour, day, month, year, day of week, and in the ZQ-640 form two trailing
// fields; -1 in a field is any value. This is the product-type-0 form (37
// ranges of 7-field groups). Range 0 stays at its default; the interval
// definitions fill the others from the job's [Intervals] rows.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CSetIntervals;

// A range of the product-type-0 form: start and end group of 7 fields.
struct STMURangeEntry {
  uint8_t m_Start[7][2];
  uint8_t m_End[7][2];
};
static_assert(sizeof(STMURangeEntry) == 28);

class CZQTMUIntvlRanges : public CZQStruct {
  ZQ_DECLARE_SERIAL(CZQTMUIntvlRanges)

public:
  static constexpr CFG_ID TMU_INTVL_RANGES = 52;
  static constexpr int MAX_INTVL_RANGES = 37;
  // The positions of the row's fields in a group.
  enum EField { FIELD_LEAD = 0, FIELD_MIN, FIELD_HR, FIELD_DAY, FIELD_MON, FIELD_YR, FIELD_DOW };
  // CheckDate's answers.
  enum EDateCheck { DATE_OK = 0, DATE_BAD_YEAR = 1, DATE_BAD_MONTH = 2, DATE_BAD_DAY = 3 };
  static constexpr int FIRST_YEAR = 1999;
  static constexpr int LAST_YEAR = 2036;

  CZQTMUIntvlRanges() = default;
  CZQTMUIntvlRanges(int16_t jobId, int16_t versionNo, uint16_t productType, int32_t firmwareVersion)
      : CZQStruct(jobId, versionNo, productType, firmwareVersion, NO_SYSTEM) {}

  std::string GetName() const override { return "gTMUIntvlRanges"; }
  CFG_ID GetCfgID() const override { return TMU_INTVL_RANGES; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Ranges); }
  int GetMaxEntries() const override { return MAX_INTVL_RANGES; }
  // Every build gives every range, unused ones at their default.
  int GetLeastEntries() const override { return GetMaxEntries(); }
  int GetEntrySize() const override { return sizeof(STMURangeEntry); }
  size_t GetImageCapacity() const override { return sizeof m_Ranges; }

  // Validates an [Intervals] row; CZQError ZQERR_INVALID_VALUE naming the first bad field.
  virtual void CheckInterval(const CSetIntervals& row) const;
  // DATE_OK, or which of year, month and day is bad (-1 in each is any).
  virtual int CheckDate(int year, int month, int day) const;
  // Appends every row of the open set as a range at the next free index;
  // returns the first index used and the number of rows in `count`.
  // CZQError ZQERR_STRUCT_OVERFLOW when the table overflows.
  virtual int AddRanges(CSetIntervals& set, int& count);
  // Writes ranges first to first + count - 1 back as [Intervals] rows of
  // the interval type.
  virtual void ExtractRanges(uint8_t type, int first, int count);

  // Whether range n holds the default a build gives every range.
  bool IsDefaultRange(int n);

  // Field `field` of the start (or end) group of range n, byte-swap rule undone.
  int16_t GetField(int n, bool start, int field) const;
  int GetNextRange() const { return m_nNextRange; }

protected:
  // The number of fields of a group.
  virtual int GetGroupFields() const { return 7; }
  // Every field of the range at its default.
  virtual void SetDefault(int n);
  void SetField(int n, bool start, int field, int16_t value);
  // The start year written back to a row.
  virtual int16_t ExtractStartYear(int16_t year) const { return year > LAST_YEAR ? LAST_YEAR : year; }
  // The dump's two lines of range n.
  void DumpRange(CZQDumpFile& dc, int n) const;

  // The next range AddRanges uses (not archived).
  int m_nNextRange = 1;

private:
  STMURangeEntry m_Ranges[MAX_INTVL_RANGES] = {};
};
