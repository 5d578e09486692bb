// Moving a job version's configuration structures between the job database
// and a panel: Send Job (into the panel's configuration memory, saved to
// flash) and Get Job (the panel's whole configuration into a new version),
// with the CPU check both use. The structure set itself is the job data's;
// the transfer sees it through IZQJobTransferSource.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "structs/ZQStruct.h"

class CZQDlgSend;
class CZQLink;
class CZQSCUCPUTypes;
class CZQSCUHWInfo;
class CZQSCUHWInfoReq;
class CZQSCULoopInfo;

// What the transfer needs of the job data.
class IZQJobTransferSource {
public:
  virtual ~IZQJobTransferSource() = default;
  // The job's product and system type (the system type as the job stores it).
  virtual uint16_t GetProductType(int16_t jobId) = 0;
  virtual uint8_t GetSystemType(int16_t jobId, int16_t versionNo) = 0;
  // The model and hazard checks of a send against the connected panel
  // (CZQError 228).
  virtual void CheckJob(int16_t jobId, int16_t versionNo, CZQLink& link, uint8_t systemType) = 0;
  // Builds the set of the version for the firmware and system type, in make
  // order, with its CPU-type table and loop information (a validation
  // message refuses with 240, or 3 after Cancel).
  virtual void BuildStructs(int16_t jobId, int16_t versionNo, int32_t firmware, uint8_t systemType) = 0;
  // Makes the set for a panel of the product, firmware and system type,
  // to be received, from the CPU types, loop information and hardware the
  // panel reported; for the display-structure dialog with the hardware
  // information last.
  virtual void MakeStructs(int16_t jobId, int16_t versionNo, uint16_t productType, int32_t firmware,
                           uint8_t systemType, bool forDisplay, const CZQSCUCPUTypes& cpuTypes,
                           const CZQSCULoopInfo& loopInfo, const CZQSCUHWInfo& hardware) = 0;
  // For the partial sends: makes and builds the structures of the named
  // classes as Send Job's set makes and builds them for the firmware and
  // system type (with byte swapping); the list holds them in the order
  // given.
  virtual void BuildPart(int16_t jobId, int16_t versionNo, int32_t firmware, uint8_t systemType,
                         const std::vector<std::string>& classNames) = 0;
  virtual CZQSCUCPUTypes& GetCPUTypes() = 0;  // of a built set
  virtual CZQStruct& GetLoopInfo() = 0;       // of a built set
  virtual const CZQStructList& GetStructList() = 0;
  virtual void DeleteStructs() = 0;
  // After Get Job: the version's [Options] model from the panel's hardware.
  virtual void SetModel(int16_t jobId, int16_t versionNo, const CZQSCUHWInfo& hardware) = 0;
  // Get Job: the whole set was received, nothing is extracted yet.
  virtual void OnReceived() {}
};

class CZQJobTransfer {
public:
  // CPU types that receive no tables (and are not counted as nodes).
  static bool IsSkippedCPUType(uint8_t type) { return (type >= 16 && type <= 20) || type == 255; }

  // Send Job. The firmware rule (ZQCheckFirmware, 300) is asked for the
  // job's product and system type before anything is built or sent. Any
  // failure after configuration mode was asked for leaves it without saving;
  // a failure on a structure of the list is shown, then reported as 108
  // (system-wide) or 109 (a CPU's structure).
  static void SendData(int16_t jobId, int16_t versionNo, CZQLink& link, IZQJobTransferSource& source);
  // Get Job into the given new, empty version. A failure on a structure is
  // shown, then reported as 107; removing the version is the caller's part.
  static void GetData(int16_t jobId, int16_t versionNo, CZQLink& link, IZQJobTransferSource& source);
  // Modify mode's read: the panel's whole configuration, as Get Job reads
  // it, into the scratch version (progress optional; its range becomes the
  // number of steps the read takes).
  static void GetBasicData(int16_t jobId, int16_t versionNo, CZQLink& link, IZQJobTransferSource& source,
                           CZQDlgAbort* progress);
  // Leaves the made, unreceived set for the display-structure dialog.
  static void ReadyDisplayData(int16_t jobId, int16_t versionNo, CZQLink& link, IZQJobTransferSource& source);
  // One structure: to its own CPU, or a system-wide one to every CPU of the
  // CPU-type table that takes tables.
  static void SendStruct(CZQStruct& s, CZQLink& link, const CZQSCUCPUTypes& cpuTypes, CZQDlgSend* dlg);
  // The partial sends of the open job (inside configuration mode, which is
  // the caller's part), each table as Send Job builds it: the feature flags,
  // then the configuration information; and the configuration information
  // alone (the next version of the job the panel holds, its name and GUIDs).
  static void SendFeatureFlags(CZQLink& link, IZQJobTransferSource& source);
  // The correlations (partition map and correlation list), the process
  // types (those two and the input and output process tables) and the tags
  // (circuit information and labels) of the open job, each followed by the
  // configuration information.
  static void SendCorrelations(CZQLink& link, IZQJobTransferSource& source);
  static void SendProcessTypes(CZQLink& link, IZQJobTransferSource& source);
  static void SendTags(CZQLink& link, IZQJobTransferSource& source);
  static void SendConfigInfo(CZQLink& link, bool flag, IZQJobTransferSource& source);
  // The job's CPU-type table, built from the database, against the panel's
  // CPUs (full check).
  static void CheckJobCPUs(int16_t jobId, int16_t versionNo, uint16_t productType, CZQLink& link,
                           uint8_t systemType);
  // The panel's hardware against the job's request (CZQError 224 or 226).
  static bool CheckHardware(int16_t jobId, int16_t versionNo, uint16_t productType, CZQLink& link,
                            const CZQSCUHWInfoReq& request);
  // The connected panel's firmware before any of its tables is read, by the
  // firmware rule (ZQCheckFirmware) for the panel's product and system type:
  // CZQError 300.
  static void CheckPanelFirmware(CZQLink& link);
  // Compares a CPU-type table with the CPUs the panel reports (CZQError 4,
  // 5, 225, 116, 17; 201 without CPU rows in a full check).
  static void CheckCPUs(CZQLink& link, const CZQSCUCPUTypes& jobTypes, bool fullCheck, uint8_t systemType);
};
