// The configuration structures of one job version: the structure list in
// make order (it owns its structures) and the CPU-type, loop-information
// and hardware structures beside it. Built from the job database for
// validation, the C-source file and job archives, or read from an archive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "structs/ZQStruct.h"

class CZQObjArchive;
class CZQSCUCPUTypes;
class CZQSCULoopInfo;
class CZQSCUHWInfo;
class IZQWarningsPrompt;
class wxWindow;

// The argument record of CZQJobData::Validate.
struct ZQValidateRequest {
  int16_t jobID = 0;
  int16_t versionNo = 0;
  bool writeCFile = false;
  uint32_t firmwareVersion = 0;  // major in the top byte, minor, build in the low 16 bits
  bool language = false;         // true: French firmware
  int masterRevision = 0;
  int lcdRevision = 0;
  int adderRevision = 0;
};

class CZQJobData {
public:
  CZQJobData();
  virtual ~CZQJobData();
  CZQJobData(const CZQJobData&) = delete;
  CZQJobData& operator=(const CZQJobData&) = delete;

  // ---- the structure set ----
  // Deletes the old set, makes and builds the new one and applies the
  // warnings rule of `warningsMode` (a ZQWarnAction): with messages, Send
  // (0) throws CZQError 3 (cancelled) or 240; the others return false when
  // the user stops. Product types without a structure set throw 1411.
  bool BuildStructs(int16_t jobID, int16_t versionNo, uint32_t firmwareVersion, uint8_t systemType,
                    int warningsMode, bool byteSwap);
  // The checks of a version that an import or Get Job wrote, before it is
  // committed: no row names a missing row (CZQError 200 naming the first),
  // its display frames form whole adders and the circuit adders of each loop
  // are numbered without gaps (CZQError 7 naming the loop), its system type
  // is one of its product (CheckSystemType; no [Options]
  // row: CZQError 201), and a product with a structure set builds without a data error (the
  // build's error passes on) for `firmwareVersion`: a panel's own, or (0)
  // the product's default, as "/b" and Export Job build it. The build's
  // warnings are left to the user's own builds.
  void CheckWrittenVersion(int16_t jobID, int16_t versionNo, uint32_t firmwareVersion = 0);
  // Deletes the old set, then makes and builds the CPU-type, loop-information
  // and hardware-request structures of the version (steps before the list).
  // Its callers ask CheckBuildable first: the loop table exists only for the
  // firmware the rule lets through.
  void BuildSingles(int16_t jobID, int16_t versionNo, int productType, uint32_t firmwareVersion,
                    uint8_t systemType);
  // Makes the structures of the list without building them.
  void MakeStructs(int16_t jobID, int16_t versionNo, int productType, uint32_t firmwareVersion,
                   uint8_t systemType, bool withHardware);
  // The same for a set to be received from a panel: the CPU types, loop
  // information and hardware the panel reported decide the list (which loop
  // tables, the dialer and fire-CPU tables). Deletes the old set first.
  void MakeStructsFor(int16_t jobID, int16_t versionNo, int productType, uint32_t firmwareVersion,
                      uint8_t systemType, bool withHardware, const CZQSCUCPUTypes& cpuTypes,
                      const CZQSCULoopInfo& loopInfo, const CZQSCUHWInfo& hardware);
  // One group of tables of a running panel (the Update commands): the
  // structures of the named classes that Send Job's set makes for the
  // version, firmware and system type, made by the same rows and built with
  // byte swapping; the list holds them in the order of `classNames`. The
  // checks of a build come first (CheckStructureSet, CheckBuildable).
  void BuildPart(int16_t jobID, int16_t versionNo, uint32_t firmwareVersion, uint8_t systemType,
                 const std::vector<std::string>& classNames);
  void DeleteStructs();
  static void DeleteStructList(CZQStructList& list);
  // The first structure of the list with that structure id, none when none.
  CZQStruct* FindStruct(CFG_ID cfgId) const;

  const CZQStructList& GetStructList() const { return m_list; }
  CZQSCUCPUTypes* GetCPUTypes() const { return m_pCPUTypes; }
  CZQSCULoopInfo* GetLoopInfo() const { return m_pLoopInfo; }
  CZQSCUHWInfo* GetHardware() const { return m_pHardware; }

  // ---- lookups on the job database ----
  static uint8_t GetProductType(int16_t jobID);
  static uint8_t GetSystemType(int16_t jobID, int16_t versionNo);
  // An imported ZQ-640 (product type 1) version of system type 1 takes
  // system type 2, the form of that system today. Part of the import's own
  // change: called before the import commits and before its written
  // version is checked.
  static void UpgradeImportedSystemType(int16_t jobID, int16_t versionNo);
  static uint8_t GetModel(int16_t jobID, int16_t versionNo);
  static bool HasHazardZones(int16_t jobID, int16_t versionNo);
  // Whether the product type has a structure set (5 and 6).
  static bool HasStructureSet(int productType) { return productType == 5 || productType == 6; }
  // CZQError 1411 naming the job's product when it has no structure set.
  static void CheckStructureSet(int16_t jobID, int productType);
  // CZQError 411 ("Cannot process job. Product type %1 is not supported.")
  // with the product's name under `brand` (its [SYSProdBrand] tag; the
  // product's own tag when the brand has no such product).
  static CZQError ProductNotSupported(int productType, int brand);
  // The brand of the job's [Jobs] row.
  static int16_t GetBrand(int16_t jobID);
  // A system type the product does not have: ZQERR_INVALID_VALUE naming the
  // version's [Options] and the system type.
  static void CheckSystemType(int16_t jobID, int16_t versionNo, int productType, uint8_t systemType);
  // Before a set is made: a system type the product does not have
  // (ZQERR_INVALID_VALUE), then the firmware rule (ZQCheckFirmware, 300).
  static void CheckBuildable(int16_t jobID, int16_t versionNo, int productType, uint32_t firmwareVersion,
                             uint8_t systemType);
  // Two loop tables of a built set that would travel under one structure id
  // of one CPU, both naming circuits and different (ZQFindLoopTableClash):
  // the panel keeps only one of them, and reading it back gives that one to
  // both loops. CZQError ZQERR_CLASS_DATA naming the CPU, both loops and the
  // id. Every build of a set asks it: Validate, the C-source build, Send
  // Job, Export Job and the check of an imported or received version.
  static void CheckLoopTableIds(const CZQStructList& list);

  // ---- validation and the C-source file ----
  // False when the version did not pass: the list holds errors, the user
  // stopped at the warnings, or an error stopped the validation (shown; its
  // code is then GetValidationStop's).
  bool Validate(const ZQValidateRequest& request);
  bool ValidateLatest(int16_t jobID, int16_t versionNo, bool writeCFile, bool language);
  // The code of the error that stopped the last validation before its list
  // was complete (ZQERR_ABORTED when the user cancelled it); 0 when none did.
  int GetValidationStop() const { return m_nValidationStop; }
  // Writes the C-source file of the current set into Folders/BuildFilePath.
  void DumpCFile(int16_t jobID, int16_t versionNo, uint32_t firmwareVersion, bool language, int masterRevision,
                 int lcdRevision, int adderRevision);
  // The same text into `file`, with the given date text (tests mask it).
  void WriteCFile(class CZQDumpFile& file, int16_t jobID, int16_t versionNo, uint32_t firmwareVersion,
                  bool language, int masterRevision, int lcdRevision, int adderRevision, const std::string& date);
  // The test dump of Send/Export (version 1) or Get/Import (version 0).
  void WriteTestDump(int16_t versionNo);

  // ---- job archives ----
  // Builds the version for its product's default firmware and writes the
  // structure stream to `path`; false when the user stopped at the warnings.
  bool ExportJobArchive(int16_t jobID, int16_t versionNo, const std::string& path);
  void WriteJobArchive(int16_t jobID, int16_t versionNo, uint32_t firmwareVersion, const std::string& path);
  // Reads the structures of a stream positioned after the description and
  // extracts them into the new, empty version. A damaged stream is CZQError
  // 343 before anything is extracted.
  void ImportStructs(CZQObjArchive& archive, int16_t jobID, int16_t versionNo);
  // The most the structure stream of one job version of a product can
  // hold. A product with a structure set: that set with every loop the loop
  // table stores; another product (archives of other installations): every
  // archivable class once for each CPU number a job can hold. A stream
  // beyond a bound is no job.
  struct ZQArchiveBounds {
    size_t structures = 0;  // after the CPU types and the loop information
    uint64_t images = 0;    // the image capacities of those structures together
    uint64_t bytes = 0;     // the whole stream, the description included
  };
  static const ZQArchiveBounds& GetArchiveBounds(int productType);
  // The classes a stream of the product may hold: those of its structure
  // set, or (another product) every archivable class.
  static const IZQClassResolver& GetArchiveClasses(int productType);

  // The warnings dialog; none: the console form (standard error).
  void SetWarningsPrompt(IZQWarningsPrompt* prompt) { m_pWarnings = prompt; }
  // The parent of the progress windows (the main window); none: silent.
  void SetProgressParent(wxWindow* parent) { m_pProgressParent = parent; }

private:
  // BuildStructs less the warnings rule: the old set deleted, the new one
  // made and built.
  void BuildSet(int16_t jobID, int16_t versionNo, uint32_t firmwareVersion, uint8_t systemType, bool byteSwap);
  // `only`: the classes to make (none: the whole set).
  void MakeZQ6400Structs(int16_t jobID, int16_t versionNo, int productType, uint32_t firmwareVersion,
                         uint8_t systemType, bool withHardware, const CZQSCUCPUTypes* cpuTypes,
                         const CZQSCULoopInfo* loopInfo, const CZQSCUHWInfo* hardware,
                         const std::vector<std::string>* only = nullptr);
  // Gives the structures that need another structure of the set their link.
  void LinkStructs();
  int AskWarnings(int action);

  CZQStructList m_list;
  CZQSCUCPUTypes* m_pCPUTypes = nullptr;
  CZQSCULoopInfo* m_pLoopInfo = nullptr;
  CZQSCUHWInfo* m_pHardware = nullptr;
  IZQWarningsPrompt* m_pWarnings = nullptr;
  wxWindow* m_pProgressParent = nullptr;
  int m_nValidationStop = 0;
};

