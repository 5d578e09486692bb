// The base classes of the configuration structures: one object stands for
// one table of a panel CPU's configuration memory, built from one job
// version. Its data is a raw image of the panel's table, an array of
// fixed-size entries laid out as the panel firmware holds it; each concrete
// class declares the image as a fixed array member.
//
// Byte order: with the byte-swap flag set, 16-bit and 32-bit values in the
// image are held most significant byte first (the panel's order); without
// it they are held least significant byte first (the PC's order). Builders
// and extractors go through PutWord/GetWord and PutDWord/GetDWord.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ZQError.h"
#include "core/ZQJobKeys.h"
#include "platform/archive/ZQObject.h"
#include "structs/ZQStructLink.h"

class CZQDlgAbort;
class CZQDumpFile;
class CZQStruct;

// The program-wide default of every new structure's byte-swap flag, 1 at
// start. The job data sets it before it makes structures: 1 for sending,
// job archives and reading from a panel, 0 for the C-source file.
extern int32_t g_bStructByteSwap;

// The job data's structure list, in the order the structures were made.
using CZQStructList = std::vector<CZQStruct*>;

class CZQStruct : public CZQObject, public CZQErrorSource {
  ZQ_DECLARE_RUNTIME(CZQStruct)

public:
  static constexpr int16_t NO_JOB = ZQ_NO_JOB;
  static constexpr int32_t NO_FIRMWARE = -1;
  static constexpr uint16_t NO_PRODUCT = 0xFF;
  static constexpr uint8_t NO_SYSTEM = 0xFF;
  static constexpr int NO_CPU = 0xFF;
  static constexpr int NO_LOOP = 0xFF;
  // The schema of every structure record; records of older schemas lack
  // the product type.
  static constexpr unsigned SCHEMA = 0x100;

  ~CZQStruct() override = default;

  void Serialize(CZQObjArchive& ar) override;
  virtual void AssertValid() const {}
  // The C-source text of the table's defaults.
  virtual void Dump(CZQDumpFile& dc) const = 0;
  int GetCPUNo() const override { return NO_CPU; }
  int GetLoopNo() const override { return NO_LOOP; }
  // The name of the table's global on the panel side, e.g. "gTMUClkAdjust".
  std::string GetName() const override = 0;
  virtual CFG_ID GetCfgID() const = 0;
  virtual void BuildData() = 0;
  virtual void ExtractData() = 0;
  virtual uint8_t* GetImage() = 0;
  // Whether the class has a table for the structure's product type,
  // firmware version and system type. Asking such a structure for its image
  // or its sizes is a program fault; a record of one that is read from an
  // archive is refused as damaged, and one read from a panel as incompatible.
  virtual bool HasImage() const { return true; }
  // Whether the class is a record a panel gives of its own state (its CPUs,
  // its hardware, a slave CPU, a loop controller's log) and no table of a job: no build
  // makes one, it extracts nothing, and no job archive holds one.
  virtual bool IsPanelState() const { return false; }
  // Refuses a record read from an archive whose product type, firmware
  // version or system type the class makes no table of, before anything of
  // it is used: CZQError ZQERR_INVALID_VALUE naming the table and the field.
  virtual void CheckRecordHeader() const {}
  const uint8_t* GetImage() const { return const_cast<CZQStruct*>(this)->GetImage(); }
  virtual int GetMaxEntries() const = 0;
  // The fewest entries any build of a job version gives the table: its one
  // record, the end entry of its list, every entry of a fixed array
  // (GetMaxEntries() for a table every build fills to its maximum, as an
  // entry per address). A table a panel or a job archive gives with fewer
  // holds no value a row could take for the entries it lacks.
  virtual int GetLeastEntries() const { return 0; }
  // Get Job and Import Job, once a job's whole set has arrived and before
  // any table of it is extracted (an extraction may read another table's
  // entries): the first table holding fewer entries than GetLeastEntries()
  // is refused, CZQError ZQERR_PAST_END naming it with the entries it holds.
  static void CheckLeastEntries(const CZQStructList& tables);
  virtual int GetEntrySize() const = 0;
  // Sends the image to CPU `cpu` (NO_CPU: the structure's own CPU).
  virtual void SendData(IZQStructLink& link, int cpu = NO_CPU, CZQDlgAbort* dlg = nullptr);
  // Reads up to `maxEntries` entries from panel entry `firstEntry` on.
  virtual void ReceiveData(IZQStructLink& link, int firstEntry, int maxEntries, CZQDlgAbort* dlg);
  void ReceiveData(IZQStructLink& link, CZQDlgAbort* dlg = nullptr) {
    ReceiveData(link, 0, GetMaxEntries(), dlg);
  }
  // Flag 1: turns pointers to other structures into list positions before
  // the list is stored; flag 0: back into pointers after it was loaded.
  virtual void Relink(int flag, const CZQStructList& list) {}
  virtual void HexDump(IZQTextSink& sink) const;
  // The size in bytes of the class's image array: no load or read of the
  // panel ever writes past it.
  virtual size_t GetImageCapacity() const = 0;

  void SetProduct(uint16_t productType, int32_t firmwareVersion, uint8_t systemType);
  void SetJob(int16_t jobId, int16_t versionNo) {
    m_nJobID = jobId;
    m_nVersionNo = versionNo;
  }

  bool GetByteSwap() const { return m_bByteSwap != 0; }
  void SetByteSwap(bool swap) { m_bByteSwap = swap ? 1 : 0; }
  int16_t GetJobID() const { return m_nJobID; }
  int16_t GetVersionNo() const { return m_nVersionNo; }
  int32_t GetFirmwareVersion() const { return m_nFirmwareVersion; }
  uint16_t GetProductType() const { return m_nProductType; }
  uint8_t GetSystemType() const { return m_nSystemType; }
  bool IsValid() const { return m_bValid != 0; }
  int GetEntryCount() const { return m_nEntries; }

  // The value with its bytes exchanged when the byte-swap flag is set.
  uint16_t SwapWord(uint16_t v) const;
  uint32_t SwapDWord(uint32_t v) const;
  // 16-bit and 32-bit values at `p` in the image's byte order.
  void PutWord(uint8_t* p, uint16_t v) const;
  uint16_t GetWord(const uint8_t* p) const;
  // A word the job database keeps in a byte: a value above 255 is refused
  // (200, naming `field` and the value) rather than cut.
  uint8_t GetByteWord(const uint8_t* p, const char* field) const;
  void PutDWord(uint8_t* p, uint32_t v) const;
  uint32_t GetDWord(const uint8_t* p) const;

  // The position of `target` in the list, -1 when it is not there.
  static int32_t RelinkIndex(const CZQStruct* target, const CZQStructList& list);
  // The structure at `index` of the list, none when the index names no element.
  static CZQStruct* RelinkPointer(int32_t index, const CZQStructList& list);

protected:
  CZQStruct(int16_t jobId, int16_t versionNo, uint16_t productType, int32_t firmwareVersion,
            uint8_t systemType);
  // The form of panel-side objects: no job, product, firmware or system.
  CZQStruct();

  // BuildData's start: the trace line, the image invalid and empty.
  void BeginBuild();
  // BuildData's end: the entry count and the valid flag.
  void EndBuild(int entries);
  // ExtractData's start: CZQError ZQERR_CLASS_DATA when the image is not valid, then the trace line.
  void BeginExtract() const;
  // Accessors of panel-side tables: CZQError ZQERR_NO_VALID_DATA (the structure as
  // location) when the image holds no valid data.
  void CheckValid() const;
  // CZQError ZQERR_PAST_END with `index` as the number when it is not below `limit`.
  void CheckIndex(int index, int limit) const;
  // ExtractData of a table whose fewest entries depend on its data (a label
  // per group the table itself counts): one that holds fewer than `count`
  // holds no value the rows could take for the entries it lacks, so
  // CZQError ZQERR_PAST_END names the first of them, as CheckLeastEntries does.
  void RequireEntries(int count) const;
  // ExtractData of a table whose every build gives exactly `count` entries
  // for its data (an entry per circuit and the end entry): fewer as
  // RequireEntries; more hold what no row can send again, so CZQError
  // ZQERR_EXTRACT_INVALID_OFFSET names the first of them.
  void RequireExactEntries(int count) const;
  // RequireExactEntries of a byte table (`entries` its image) that every
  // build gives `span` entries and then `ends` end entries of the byte
  // `end`: an end entry holding anything else holds what no row can send
  // again, so CZQError ZQERR_EXTRACT_INVALID_ENTRY names it.
  void RequireSpanAndEnd(const uint8_t* entries, int span, int ends, uint8_t end) const;
  // ExtractData of a circuit process table (a byte per circuit of the
  // version's `TCircuits` rows, `none` for no circuit, then `ends` end
  // entries of `none`): every circuit has its entry (else ZQERR_PAST_END
  // names the first without), and the table holds entries up to the last
  // circuit and its end entries, as RequireSpanAndEnd.
  template <class TCircuits>
  void RequireCircuitEntries(const uint8_t* entries, int capacity, int ends, uint8_t none) const {
    TCircuits all;
    int circuits = 0;  // the last CktNo + 1
    if (all.OpenVersion(m_nJobID, m_nVersionNo, "CktNo"))
      for (; !all.IsEOF(); all.MoveNext()) {
        if (all.m_CktNo >= std::min(m_nEntries, capacity) || entries[all.m_CktNo] == none)
          throw CZQError(ZQERR_PAST_END, this, all.m_CktNo);
        circuits = std::max(circuits, all.m_CktNo + 1);
      }
    RequireSpanAndEnd(entries, circuits, ends, none);
  }
  // The SendData of a table that is only read from the panel: a trace line,
  // nothing sent.
  void SkipSend() const;
  // For CheckRecordHeader: the product type must be `productType`, the
  // firmware version or the system type must be set.
  void RequireProductType(uint16_t productType) const;
  void RequireFirmware() const;
  void RequireSystemType() const;
  // For CheckRecordHeader of a table sized by the product's limits (its
  // fewest entries among them): the limits must answer for the product type
  // with `systemType`.
  void RequireLimits(uint8_t systemType) const;
  // Writes the marker of an invalid image and returns true, or returns false.
  bool DumpInvalid(CZQDumpFile& dc) const;
  void SetValid(bool valid) { m_bValid = valid ? 1 : 0; }
  void SetEntryCount(int entries) { m_nEntries = entries; }

  int32_t m_bByteSwap;
  int16_t m_nJobID;
  int16_t m_nVersionNo;
  int32_t m_nFirmwareVersion;
  uint16_t m_nProductType;
  uint8_t m_nSystemType;
  int32_t m_bValid = 0;
  int32_t m_nEntries = 0;
};

// A table held by one panel CPU.
class CZQCPUStruct : public CZQStruct {
  ZQ_DECLARE_RUNTIME(CZQCPUStruct)

public:
  void Serialize(CZQObjArchive& ar) override;
  int GetCPUNo() const override { return m_nCPUNo; }

protected:
  using CZQStruct::CZQStruct;
  uint8_t m_nCPUNo = 0;
};

// A table of one loop of a panel CPU. Its structure id is a base id plus
// the loop index.
class CZQLoopStruct : public CZQCPUStruct {
  ZQ_DECLARE_RUNTIME(CZQLoopStruct)

public:
  void Serialize(CZQObjArchive& ar) override;
  int GetLoopNo() const override { return m_nLoopNo; }
  // The 0-based position of the loop among the loops of its type on its CPU.
  virtual int GetLoopIndex() const { return m_nLoopIndex; }
  // Whether the table carries nothing for its loop: no entry names a circuit,
  // as a build leaves a loop without devices of the table's kind. A table
  // whose every image says something of its loop (the adder table), or that
  // cannot tell, says no.
  virtual bool HoldsNoCircuit() const { return false; }

protected:
  using CZQCPUStruct::CZQCPUStruct;
  uint8_t m_nLoopIndex = 0;
  uint8_t m_nLoopNo = 0;
};
