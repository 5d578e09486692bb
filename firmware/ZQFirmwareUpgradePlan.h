// The firmware upgrade over the panel link: which archive image and which
// download program each CPU of the panel gets (the plan the upgrade dialog
// shows), and the order in which they go to the panel.
//
// The plan reads the panel's actual-CPU-type table and each taking part
// CPU's code version through the structures; the CPUs of type 0xFF and 16
// and CPU 31 take no part. A row that cannot be upgraded carries its note
// (407 firmware older than V2.3.0, 408 no firmware image, 409 no download
// program) and makes the whole upgrade impossible.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CZQDlgAbort;
class CZQFirmwareFile;
class IZQStructLink;

struct ZQUpgradeRow {
  uint8_t cpuNo = 0;
  uint8_t cpuType = 0xFF;
  uint32_t firmwareVersion = 0;   // the CPU's, with the product's default when it reports none
  uint8_t systemType = 0;
  uint8_t language = 0xFF;        // 0xFF: the CPU has no language (types 2 to 4)
  uint8_t hardwareType = 0;
  uint32_t hardwareVersion = 0;
  uint8_t firmwareEntry = 0xFF;   // 0xFF: none
  uint8_t downloadEntry = 0xFF;
  int note = 0;                   // 0, or the string of the reason

  bool HasLanguage() const { return cpuType < 2 || cpuType > 4; }
  // The list row's item data: CPU number, CPU type, firmware entry and
  // download-program entry, one byte each from the lowest.
  uint32_t GetItemData() const;
};

// One action of the run, in order.
struct ZQUpgradeStep {
  enum Kind { kSend, kExec, kExecLast, kExitDiscarding };
  Kind kind = kSend;
  uint8_t cpuNo = 0;
  uint8_t cpuType = 0xFF;
  int entry = -1;          // the archive entry sent or executed
  uint8_t mapIndex = 0;    // kSend: the memory map, the image's hardware type
  bool operator==(const ZQUpgradeStep&) const = default;
};

class CZQFirmwareUpgradePlan {
public:
  static constexpr uint32_t kMinFirmware = 0x02030000;
  static constexpr uint16_t kExecFlags = 0x0E;

  // The archive must be open; `productType` is the panel's product.
  explicit CZQFirmwareUpgradePlan(CZQFirmwareFile& archive, uint16_t productType = 0);

  // Reads the panel's CPUs and chooses their entries (progress text 628,
  // one step per CPU). Errors of the link are CZQError.
  void Collect(IZQStructLink& link, CZQDlgAbort* dlg);
  const std::vector<ZQUpgradeRow>& GetRows() const { return m_rows; }
  bool IsUpgradePossible() const { return m_bPossible; }
  // CPU 0's system type; 0xFF (any) when CPU 0 takes no part.
  uint8_t GetSystemType() const { return m_nSystemType; }

  // The language column: editable only for a row with a language and a
  // firmware entry. The choices are the firmware images that differ from
  // the row's only in their language.
  bool IsLanguageEditable(size_t row) const;
  std::vector<int> GetLanguageEntries(size_t row);
  // Takes another firmware entry for the row (one of GetLanguageEntries).
  bool SetFirmwareEntry(size_t row, int entry);

  // The run for the given rows (all rows when empty): every image is sent
  // before any CPU restarts, every CPU but 0 restarts, and CPU 0 restarts
  // last with the link shut down; without CPU 0 the run leaves
  // configuration mode discarding.
  std::vector<ZQUpgradeStep> MakeSteps(const std::vector<size_t>& rows = {}) const;

private:
  CZQFirmwareFile& m_archive;
  uint16_t m_nProductType;
  std::vector<ZQUpgradeRow> m_rows;
  bool m_bPossible = false;
  uint8_t m_nSystemType = 0xFF;
};

// What the run asks of the panel link.
class IZQFirmwareLink {
public:
  virtual ~IZQFirmwareLink() = default;
  virtual void SetConfigMode(CZQDlgAbort* dlg) = 0;
  // Writes the record image into the CPU's flash, in the memory map given.
  virtual void SendFile(const std::string& path, int cpuNo, int mapIndex, CZQDlgAbort* dlg) = 0;
  // Sends and starts the record image; with `shutdown` the link stops after.
  virtual void ExecFile(const std::string& path, int cpuNo, uint16_t flags, bool shutdown, CZQDlgAbort* dlg) = 0;
  virtual void ExitConfigMode(bool save, CZQDlgAbort* dlg) = 0;
  virtual bool IsConfigMode() const = 0;
};

// A firmware image is written through the memory map its hardware type
// names: an archive with an image whose type names none is damaged
// (CZQError 14 with the archive's name).
void ZQCheckArchiveMemoryMaps(CZQFirmwareFile& archive);

// Checks the image of one step (extracted to `path`) as the link will read
// it: well-formed records (CZQError 11 with the archive's name and the line);
// a firmware image must hold data that its memory map places (14), a download
// program a start address (12).
void ZQCheckUpgradeImage(CZQFirmwareFile& archive, const ZQUpgradeStep& step, const std::string& path);

// Runs the steps: every image of the run is extracted and checked first
// (its temporary file is removed on every path), then configuration mode,
// pass 1, pass 2 and the last step, with the progress texts 272 and 273
// (`tagOf` names a CPU type). An error is shown; when the link is still in
// configuration mode it then leaves it saving (an error there is shown
// too). True when the run completed.
bool ZQRunFirmwareUpgrade(CZQFirmwareFile& archive, const std::vector<ZQUpgradeStep>& steps,
                          IZQFirmwareLink& link, CZQDlgAbort* dlg,
                          const std::function<std::string(int cpuType)>& tagOf);
