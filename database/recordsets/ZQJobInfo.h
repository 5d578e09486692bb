// Job information: the selector of one job version of the job database, and
// the answer to the capacity questions of the system (the product limits).
//
// CZQJobInfo keeps four record sets positioned on the selected version: the
// job's [Jobs] row, the version's [JobVersions] row, the version's [Options]
// row and the [SYSProducts] row of the job's product type. Every part of the
// program that needs the open job reads it through one; record sets make one
// on the stack for their own filter keys to ask a limit.
// CZQJobInfo_Simple is the light form with the job and version rows only,
// used where a job is found by GUID or by description.
#pragma once

#include <cstdint>
#include <string>

#include "core/ZQAppServices.h"
#include "core/ZQGUID.h"
#include "core/ZQJobKeys.h"
#include "database/recordsets/SetJob.h"
#include "database/recordsets/SetJobVersion.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetSYSProducts.h"

class CZQDatabase;

class CZQJobInfo {
public:
  // Selects (jobID, versionNo) on `pDatabase` (none: the application's).
  CZQJobInfo(int16_t jobID, int16_t versionNo, CZQDatabase* pDatabase = nullptr);
  // Selects the last job of an enabled product type, latest version.
  explicit CZQJobInfo(CZQDatabase* pDatabase = nullptr);
  virtual ~CZQJobInfo();
  CZQJobInfo(const CZQJobInfo&) = delete;
  CZQJobInfo& operator=(const CZQJobInfo&) = delete;

  // Selects a job version; returns the new valid flag. JobID ZQ_NO_JOB: the
  // last job (by JobID, above 0) of an enabled product type among the rows
  // of the job set's current filter, so after an earlier selection the
  // search stays within that job; VersionNo ZQ_NO_VERSION: the job's latest
  // version. A job whose product type the application does not enable for
  // its brand counts as absent.
  bool SelectVersion(int16_t jobID, int16_t versionNo);
  // Reads the rows again (they then show changes made through other record
  // sets): the same job version while valid (none when it is gone), else the
  // default selection.
  void Reselect();
  bool IsValid() const { return m_bValid; }
  // Whether the selected version has its [Options] row. A version can be
  // selected without one (a version being received from a panel gets it
  // with its timer table); m_setOptions then stands on no row and its
  // columns are not read: the system type is 255, the device parameter set
  // 0 and drift compensation off.
  bool HasOptions() const { return m_bValid && m_bOptions; }

  // The selected keys, ZQ_NO_JOB / ZQ_NO_VERSION while not valid.
  int16_t GetJobID();
  int16_t GetVersionNo() const;
  // The job's product type, 255 when not valid.
  int GetProduct();
  // The product row's SupportsStatusCorrs, false when not valid.
  bool SupportsStatusCorrs() const;
  // The options row's SystemType, 255 when not valid or without options row.
  int GetSystemType() const;

  // Writes the version's Status and keeps its VersionGUID in step: status 1
  // gives a version without a GUID a new one, status 0 clears the GUID.
  // Nothing happens while not valid.
  void SetStatus(uint8_t status);

  // The product limit `limitId` of the selected job: its product type and
  // system type with the product's default firmware (ZQVersionLimit). No job
  // selected, or system type 255 (also: no options row): an internal error
  // (assertion), the lookup then runs with 255.
  int GetLimit(int limitId);
  // The capacity `limitId` of a product (see CZQProductLimits); firmware -1
  // is the product's default. An id the product's table does not hold is no
  // limit (CZQProductLimits::NO_LIMIT).
  static int GetProductLimit(int limitId, int productType, int systemType, int32_t firmwareVersion);

  // "Job%d-%02d", or "Job**.**" when either key is unset.
  static std::string FormatJobName(int16_t jobID, int16_t versionNo);

  // An Auxiliary Reset switch exists in the version: a common-control switch
  // of type 64 / 12, an input circuit with RemoteSw 12, else the options
  // row's ARBuzzSilence.
  bool HasAuxResetSwitch();
  // An Auxiliary Reset relay exists: an output circuit or a manual-control
  // group with AuxReset set.
  bool HasAuxResetRelay();

  // Checks the version against the capacities of its product for a system
  // type (255: the version's own): loops, CPUs, output and input circuits,
  // proving groups, then asks whether adders on loops 0 and 1 may stay for a
  // large system. The first check that fails throws (334, 339 or 340, 335,
  // 313, 336, or 3 when the question is declined); nothing is changed. True
  // otherwise.
  bool CheckLimits(uint8_t systemType);

  // ---- the rows, read directly by the callers ----
  CSetJob m_setJob;
  CSetJobVersion m_setVersion;
  CSetOptions m_setOptions;
  CSetSYSProducts m_setProduct;

  // Set by the configuration-password login when the panel was reset with
  // the master password; the next password send clears it.
  bool m_bMasterReset = false;
  // Compare options of differences mode.
  bool m_bShowIdentical = false;
  bool m_bModified = true;
  bool m_bOnlySecondary = true;
  bool m_bOnlyPrimary = true;
  // The panel configuration password last entered for this job. Never traced.
  std::string m_strCfgPassword;

private:
  bool SelectJobRow(int16_t jobID);
  bool m_bValid = false;
  bool m_bOptions = false;
  // The keys of the valid selection, for Reselect.
  int16_t m_nSelectedJobID = ZQ_NO_JOB;
  int16_t m_nSelectedVersionNo = ZQ_NO_VERSION;
};

class CZQJobInfo_Simple {
public:
  CZQJobInfo_Simple(int16_t jobID, int16_t versionNo, CZQDatabase* pDatabase = nullptr);
  explicit CZQJobInfo_Simple(CZQDatabase* pDatabase = nullptr);
  virtual ~CZQJobInfo_Simple();
  CZQJobInfo_Simple(const CZQJobInfo_Simple&) = delete;
  CZQJobInfo_Simple& operator=(const CZQJobInfo_Simple&) = delete;

  // As CZQJobInfo::SelectVersion, for any product type.
  bool SelectVersion(int16_t jobID, int16_t versionNo);
  // The version of job `jobID` whose VersionGUID is `versionGUID` (the null
  // GUID: the job's latest version). A version of another job with the same
  // GUID is never selected.
  bool SelectVersionByGUID(int16_t jobID, const CZQGUID& versionGUID);
  // The job whose JobGUID is `jobGUID`, then its version by `versionGUID`.
  bool SelectByGUIDs(const CZQGUID& jobGUID, const CZQGUID& versionGUID);
  // The user's job (JobID above 0) whose Description equals `description`
  // (letter case aside, ZQSameTextIgnoringCase), then its version `versionNo`.
  bool SelectByDescription(const std::string& description, int16_t versionNo);
  bool IsValid() const { return m_bValid; }

  CSetJob m_setJob;
  CSetJobVersion m_setVersion;

private:
  bool m_bValid = false;
};

// The open job as lower code sees it (theApp.SetJobContext): reads a job
// information object. The firmware version is the job document's, -1 until
// it sets one.
class CZQJobInfoContext : public IZQJobContext {
public:
  explicit CZQJobInfoContext(CZQJobInfo& info) : m_pInfo(&info) {}

  bool IsJobSelected() const override { return m_pInfo->IsValid(); }
  int GetProductType() const override { return m_pInfo->GetProduct(); }
  int GetSystemType() const override { return m_pInfo->GetSystemType(); }
  int16_t GetJobID() const override { return m_pInfo->GetJobID(); }
  int16_t GetVersionNo() const override { return m_pInfo->GetVersionNo(); }
  int GetDevParamType() const override;
  bool GetDriftComp() const override;
  int32_t GetFirmwareVersion() const override { return m_nFirmwareVersion; }
  void SetFirmwareVersion(int32_t version) { m_nFirmwareVersion = version; }

private:
  CZQJobInfo* m_pInfo;
  int32_t m_nFirmwareVersion = -1;
};
