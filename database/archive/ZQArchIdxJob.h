// The index record of a job archive: one job version per entry.
//
// Layouts (little-endian; offsets of versions 3 and 4, then of 1 and 2):
//   0 start (u32), 4 end (u32, inclusive), 8 entry type (0 job version,
//   0xFF end record), 12 time stamp (i32), 16 JobID (i16), 18 VersionNo (i16),
//   20 firmware version (u32), 24 program version (u32)
//   version 3/4: 28 product type (i16), 30 brand (i16), 32 model, 33 system
//     type, 34 = 255, 36 creation date [12], 48 description [51],
//     99 user name [16]; version 4 adds 116 JobGUID [16], 132 VersionGUID [16].
//     116 bytes (version 3), 148 bytes (version 4).
//   version 1/2: 28 system type, 29 = 255, 32 creation date [12],
//     44 description [51], 95 user name [16]; 112 bytes.
// The creation date is a double (days since 1899-12-30) and a 32-bit status.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/ZQGUID.h"
#include "core/ZQTimeStamp.h"
#include "database/archive/ZQArchIdxBase.h"

// A date value as the records hold it.
struct ZQArchDate {
  enum : int32_t { kValid = 0, kInvalid = 1, kNull = 2 };
  double m_dt = 0.0;  // days since 1899-12-30; the fraction is the time of day
  int32_t m_status = kNull;
  bool operator==(const ZQArchDate&) const = default;
};

// What a job archive records of one job version.
struct ZQArchJobInfo {
  int16_t m_nJobID = 0;
  int16_t m_nVersionNo = 0;
  int m_nProductType = 0;
  int m_nBrand = 0;
  uint8_t m_nModel = 0;
  uint8_t m_nSystemType = 0;
  ZQArchDate m_creationDate;
  std::string m_strDescription;  // at most 50 characters (Windows-1252)
  std::string m_strChangedBy;    // at most 15 characters (Windows-1252)
  CZQGUID m_jobGUID = CZQGUID::Null();
  CZQGUID m_versionGUID = CZQGUID::Null();
};

class CZQArchIdxJob : public CZQArchIdxBase {
public:
  static constexpr uint8_t kTypeJobVersion = 0;
  static constexpr uint8_t kTypeEnd = 0xFF;
  static constexpr uint32_t kProgramVersion = 0x02010005;  // 2.1.5
  static constexpr int kDescriptionSize = 51;
  static constexpr int kUserNameSize = 16;

  CZQArchIdxJob() = default;

  void SetVersion(int version) override { m_nVersion = version; }
  int GetVersion() const { return m_nVersion; }
  int GetSize() const override;
  uint32_t GetStart() const override;
  void SetStart(uint32_t start) override;
  uint32_t GetEnd() const override;
  void SetEnd(uint32_t end) override;
  // Clears the version-4 record and makes it the end record (job archives
  // are written as version 4 only).
  void SetEndMarker() override;
  uint8_t* GetData() override;
  const uint8_t* GetData() const { return const_cast<CZQArchIdxJob*>(this)->GetData(); }

  // Fills the version-4 record from the application's job database: [Jobs]
  // (description, product type, brand, JobGUID), [JobVersions] (creation
  // date, ChangedBy, VersionGUID) and [Options] (system type, model). A job
  // or version that is not there is CZQError ZQERR_NO_JOB_RECORDS; then as SetJobInfo.
  void SetJob(int16_t jobID, int16_t versionNo);

  // Fills the version-4 record for the job version: type 0, time stamp now,
  // firmware version by product type, program version 2.1.5. A description
  // or user name that does not fit throws CZQError ZQERR_INVALID_TEXT.
  void SetJobInfo(const ZQArchJobInfo& info);

  // The firmware version recorded for a product type (0-6); another product
  // type is an internal error and gives 0.
  static uint32_t FirmwareVersionOf(int productType);

  // Fields of the current record.
  uint8_t GetEntryType() const;
  CZQTimeStamp GetTimeStamp() const;
  int16_t GetJobID() const;
  int16_t GetVersionNo() const;
  uint32_t GetFirmwareVersion() const;
  uint32_t GetProgramVersion() const;
  int16_t GetProduct() const;  // 0 for index versions 1-2
  int16_t GetBrand() const;    // 0 for index versions 1-2
  // Index versions 1-2 hold no model: the reference table [SYSModels] of
  // the application's database answers for product type 0, the record's
  // system type and brand 0; none found gives 255 (traced).
  uint8_t GetModel() const;
  uint8_t GetSystemType() const;
  ZQArchDate GetCreationDate() const;
  // The texts as UTF-8, read within their fields.
  std::string GetDescription() const;
  std::string GetChangedBy() const;
  CZQGUID GetJobGUID() const;      // null GUID for index versions 1-3
  CZQGUID GetVersionGUID() const;  // null GUID for index versions 1-3

  // The layout of one index version; -1 for a field the version lacks.
  struct Layout {
    int size;
    int product, brand, model, systemType, marker, date, description, userName;
    int jobGUID, versionGUID;
  };
  // The layout of the current version; null (an internal error) when no
  // valid version is set.
  const Layout* GetLayout() const;

private:
  static uint8_t LookUpModel(uint8_t systemType);

  int m_nVersion = -1;
  std::array<uint8_t, 112> m_rec12{};
  std::array<uint8_t, 116> m_rec3{};
  std::array<uint8_t, 148> m_rec4{};
};
