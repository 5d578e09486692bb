/*
 * Matches the panel's CPUs with archive entries, orders the transfers and runs them over the link.
 * Collect fills m_rows from the panel, SetFirmwareEntry may exchange a row's image for another
 * language, and MakeSteps turns rows into the step list that ZQRunFirmwareUpgrade carries out. The
 * run extracts and checks its images before it asks for configuration mode, so a damaged image
 * ends it with the panel unchanged. Entry numbers tie the stages together, with 0xFF in a row and
 * -1 in a step meaning none. GetEntry returns one shared record, so a reference from it does not
 * survive the next call.
 */
#include "firmware/ZQFirmwareUpgradePlan.h"

#include <map>
#include <memory>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "platform/fileio/ZQTempFile.h"
#include "firmware/ZQFirmwareFile.h"
#include "firmware/ZQSRecord.h"
#include "link/ZQSRecordImage.h"
#include "structs/ZQSCUCodeVersion.h"
#include "structs/ZQSDUActualCPUType.h"

namespace {

// Sets the program-wide byte-order default for the structures made while
// it lives: the panel's order.
class CPanelByteOrder {
public:
  CPanelByteOrder() : m_saved(g_bStructByteSwap) { g_bStructByteSwap = 1; }
  // Runs on an exception too, so a link error in Collect does not leave the panel's byte order set
  // for the rest of the program.
  ~CPanelByteOrder() { g_bStructByteSwap = m_saved; }

private:
  int32_t m_saved;
};

// Passes 0 to 253 through and turns everything else, such as FindEntry's -1, into 0xFF.
uint8_t EntryByte(int entry) {
  // The archive refuses more entries than a byte can name.
  return entry < 0 || entry >= CZQFirmwareFile::kMaxEntries ? 0xFF : static_cast<uint8_t>(entry);
}

}  // namespace

uint32_t ZQUpgradeRow::GetItemData() const {
  // CPU 1 of type 5 with firmware entry 3 and no download program gives 0xFF030501. The casts
  // precede the shifts because a uint8_t is promoted to signed int, which cannot hold 0xFF << 24.
  return static_cast<uint32_t>(cpuNo) | static_cast<uint32_t>(cpuType) << 8 |
         static_cast<uint32_t>(firmwareEntry) << 16 | static_cast<uint32_t>(downloadEntry) << 24;
}

CZQFirmwareUpgradePlan::CZQFirmwareUpgradePlan(CZQFirmwareFile& archive, uint16_t productType)
    : m_archive(archive), m_nProductType(productType) {}

// May be called again, since the results of an earlier call are reset first. A link error leaves
// the rows collected up to then, so the plan is complete only after a normal return.
void CZQFirmwareUpgradePlan::Collect(IZQStructLink& link, CZQDlgAbort* dlg) {
  std::unique_ptr<CZQDlgAbort> silent;
  // A silent dialog stands in for a missing one, so the code below can use dlg without testing it.
  if (!dlg) {
    silent = std::make_unique<CZQDlgAbort>(false, false, nullptr);
    dlg = silent.get();
  }
  dlg->Start(628, 0, 100, 1);
  CPanelByteOrder order;
  m_rows.clear();
  m_nSystemType = 0xFF;
  m_bPossible = true;

  CZQSDUActualCPUType types;
  types.ReceiveData(link, dlg);
  std::vector<int> cpus;
  for (int n = 0; n < CZQSDUActualCPUType::MAX_CPUS; ++n) {
    const uint8_t type = types.GetCPUType(n);
    if (type != 0xFF && type != 16 && n != 31) cpus.push_back(n);
  }
  // The progress range is set anew because the number of CPUs is known only after the type table
  // has been read.
  dlg->Start(628, 0, static_cast<int>(cpus.size()) + 1, 1);

  for (int n : cpus) {
    ZQUpgradeRow row;
    row.cpuNo = static_cast<uint8_t>(n);
    row.cpuType = types.GetCPUType(n);
    // The full record: the revisions follow the version from V2.3 on.
    CZQSCUCodeVersion version(row.cpuNo, m_nProductType, CZQSCUCodeVersion::NO_JOB, CZQSCUCodeVersion::NO_JOB);
    version.SetProduct(m_nProductType, static_cast<int32_t>(kMinFirmware), 0xFF);
    version.ReceiveData(link, dlg);
    row.firmwareVersion = static_cast<uint32_t>(version.GetFirmwareVersion());
    row.systemType = version.GetMasterRev();
    // The numbers in cpus ascend, so CPU 0, when it takes part, is handled first and its system
    // type is in place before any search. Without it the 0xFF set above matches every system type.
    if (n == 0) m_nSystemType = row.systemType;
    // For a CPU without a language, 0xFF also serves as FindEntry's "any" key below.
    row.language = row.HasLanguage() ? version.GetLCDRev() : 0xFF;
    row.hardwareType = version.GetConvRev();
    row.hardwareVersion = static_cast<uint32_t>(version.GetSecondVersion());

    row.firmwareEntry = EntryByte(m_archive.FindEntry(CZQArchIdxFW::kTypeFirmware, m_nSystemType, row.cpuType,
                                                      row.language, row.hardwareType, row.hardwareVersion));
    // Download programs are searched without regard to language, so one program serves every
    // language of a CPU.
    row.downloadEntry = EntryByte(m_archive.FindEntry(CZQArchIdxFW::kTypeDownload, m_nSystemType, row.cpuType,
                                                      CZQArchIdxFW::kAny, row.hardwareType, row.hardwareVersion));
    // A row carries one note, and the first reason that applies wins: firmware that is too old is
    // reported even when an image is missing as well.
    if (row.firmwareVersion < kMinFirmware)
      row.note = 407;
    else if (row.firmwareEntry == 0xFF)
      row.note = 408;
    else if (row.downloadEntry == 0xFF)
      row.note = 409;
    if (row.note) m_bPossible = false;
    theApp.Trace("CZQFirmwareUpgradePlan: CPU %i type %i V%08X entries %i/%i note %i\n", n, row.cpuType,
                 row.firmwareVersion, row.firmwareEntry, row.downloadEntry, row.note);
    m_rows.push_back(row);
    dlg->Step();
  }
}

bool CZQFirmwareUpgradePlan::IsLanguageEditable(size_t row) const {
  // The range test stands first, so a row number past the end gives false instead of reading
  // outside m_rows.
  return row < m_rows.size() && m_rows[row].HasLanguage() && m_rows[row].firmwareEntry != 0xFF;
}

std::vector<int> CZQFirmwareUpgradePlan::GetLanguageEntries(size_t row) {
  std::vector<int> entries;
  if (!IsLanguageEditable(row)) return entries;
  // A copy, not a reference: the loop below reads other entries into the same index record, and
  // each would then be compared with itself.
  const CZQArchIdxFW current = m_archive.GetEntry(m_rows[row].firmwareEntry);
  if (current.GetEntryType() != CZQArchIdxFW::kTypeFirmware) return entries;
  for (int n = 0; n < m_archive.GetEntryCount(); ++n) {
    const CZQArchIdxFW& e = m_archive.GetEntry(n);
    // The hardware version is compared in full here, while FindEntry looks at its upper 16 bits
    // only. The row's present entry matches itself and is among the choices.
    if (e.GetEntryType() == CZQArchIdxFW::kTypeFirmware && e.GetSystemType() == current.GetSystemType() &&
        e.GetCPUType() == current.GetCPUType() && e.GetFirmwareVersion() == current.GetFirmwareVersion() &&
        e.GetHardwareType() == current.GetHardwareType() && e.GetHardwareVersion() == current.GetHardwareVersion())
      entries.push_back(n);
  }
  return entries;
}

bool CZQFirmwareUpgradePlan::SetFirmwareEntry(size_t row, int entry) {
  // The choices are worked out again on each call, so an entry that is not one of them, or a row
  // out of range, gives false and changes nothing.
  const std::vector<int> choices = GetLanguageEntries(row);
  for (int choice : choices)
    if (choice == entry) {
      m_rows[row].firmwareEntry = EntryByte(entry);
      // The language moves with the entry, so the row's text keeps describing the image that will
      // be sent.
      m_rows[row].language = m_archive.GetEntry(entry).GetLanguage();
      return true;
    }
  return false;
}

// For CPUs 0, 1 and 2 the steps are send 0, send 1, send 2, exec 1, exec 2, execLast 0. The
// pointers in chosen refer into m_rows, which stays unchanged during the call.
std::vector<ZQUpgradeStep> CZQFirmwareUpgradePlan::MakeSteps(const std::vector<size_t>& rows) const {
  std::vector<const ZQUpgradeRow*> chosen;
  if (rows.empty()) {
    for (const ZQUpgradeRow& r : m_rows) chosen.push_back(&r);
  } else {
    for (size_t i : rows)
      if (i < m_rows.size()) chosen.push_back(&m_rows[i]);
  }
  // Only a plan without notes runs: every row has both entries.
  for (const ZQUpgradeRow* r : chosen)
    if (r->firmwareEntry == 0xFF || r->downloadEntry == 0xFF) throw CZQError(14, m_archive.GetFileName(), "");
  std::vector<ZQUpgradeStep> steps;
  for (const ZQUpgradeRow* r : chosen) {
    // The memory map follows the image being sent, not the hardware type the CPU reported.
    const uint8_t map = m_archive.GetEntry(r->firmwareEntry).GetHardwareType();
    steps.push_back({ZQUpgradeStep::kSend, r->cpuNo, r->cpuType, r->firmwareEntry, map});
  }
  const ZQUpgradeRow* cpu0 = nullptr;
  for (const ZQUpgradeRow* r : chosen) {
    // CPU 0 is set aside wherever it stands in the selection, so the order of the given rows
    // cannot move its restart forward.
    if (r->cpuNo == 0) {
      cpu0 = r;
      continue;
    }
    steps.push_back({ZQUpgradeStep::kExec, r->cpuNo, r->cpuType, r->downloadEntry, 0});
  }
  if (cpu0)
    steps.push_back({ZQUpgradeStep::kExecLast, 0, cpu0->cpuType, cpu0->downloadEntry, 0});
  else
    steps.push_back({ZQUpgradeStep::kExitDiscarding, 0, 0xFF, -1, 0});
  return steps;
}

void ZQCheckArchiveMemoryMaps(CZQFirmwareFile& archive) {
  for (int n = 0; n < archive.GetEntryCount(); ++n) {
    const CZQArchIdxFW& e = archive.GetEntry(n);
    if (e.GetEntryType() == CZQArchIdxFW::kTypeFirmware && !CZQSRecordImage::GetMemoryMap(e.GetHardwareType())) {
      theApp.Trace("ZQCheckArchiveMemoryMaps: entry %i names hardware type %i\n", n, e.GetHardwareType());
      throw CZQError(14, archive.GetFileName(), "");
    }
  }
}

namespace {

// Error 11 for a bad record of a step's image: the archive, and the entry
// and line the record stands in.
CZQError BadRecord(CZQFirmwareFile& archive, const ZQUpgradeStep& step, int lineNo, const std::string& line) {
  const char* what = step.kind == ZQUpgradeStep::kSend ? "firmware image" : "download program";
  const std::string where = lineNo > 0 ? ZQFormat("Entry %i (%s for CPU %i), line %i: ", step.entry, what, step.cpuNo, lineNo)
                                       : ZQFormat("Entry %i (%s for CPU %i): ", step.entry, what, step.cpuNo);
  return CZQError(11, archive.GetFileName(), where + line);
}

}  // namespace

void ZQCheckUpgradeImage(CZQFirmwareFile& archive, const ZQUpgradeStep& step, const std::string& path) {
  // The image is read and placed as the link's upload reads and places it.
  if (step.kind == ZQUpgradeStep::kSend && !CZQSRecordImage::GetMemoryMap(step.mapIndex))
    throw CZQError(14, archive.GetFileName(), "");
  // Every line a well-formed record, whatever its type. The upload needs no
  // end record: an image of data records alone is sent as it stands.
  std::string bad;
  int badLine = 0;
  try {
    // The test returns true for a line that does not parse, so the search stops at the first bad
    // record and yields its number and text.
    badLine = ZQFindSRecordLine(path, [](const std::string& line) {
      ZQSRecord record;
      return !ZQParseSRecord(line, record);
    }, bad);
  } catch (const CZQError& e) {
    // The scan itself failed, so there is no line to name; 0 makes BadRecord leave the number out.
    throw BadRecord(archive, step, 0, e.GetErrorMessage());
  }
  if (badLine > 0) throw BadRecord(archive, step, badLine, bad);
  CZQSRecordImage image;
  std::vector<CZQSRecordImage::Packet> packets;
  try {
    image.Load(path);
    // A firmware image is planned with the step's memory map. For a download program the packets
    // are not looked at afterwards, but planning it still brings out its errors.
    packets = step.kind == ZQUpgradeStep::kSend ? image.Plan(true, false, step.mapIndex) : image.Plan(false, false, 0);
  } catch (const CZQError& e) {
    // The temporary file means nothing to the user: the archive, the entry
    // and the line are named.
    if (e.GetCode() != 11) throw;
    std::string line;
    // The error carries the text of the record but not its place, so the file is searched for an
    // equal line. If the text occurs twice, the first occurrence is named.
    const int at = ZQFindSRecordLine(path, [&](const std::string& l) { return l == e.GetInfo(); }, line);
    throw BadRecord(archive, step, at, e.GetInfo());
  }
  switch (step.kind) {
    case ZQUpgradeStep::kSend:
      // An image with no data for the CPU's memory would leave its flash
      // erased and empty.
      if (packets.empty()) {
        theApp.Trace("ZQCheckUpgradeImage: entry %i has no data record\n", step.entry);
        throw CZQError(14, archive.GetFileName(), "");
      }
      break;
    case ZQUpgradeStep::kExec:
    case ZQUpgradeStep::kExecLast:
      // A negative start address means that the image names none, so there would be nowhere to
      // start the program.
      if (image.GetStartAddress() < 0) throw CZQError(12, archive.GetFileName(), "");
      break;
    case ZQUpgradeStep::kExitDiscarding:
      break;
  }
}

bool ZQRunFirmwareUpgrade(CZQFirmwareFile& archive, const std::vector<ZQUpgradeStep>& steps, IZQFirmwareLink& link,
                          CZQDlgAbort* dlg, const std::function<std::string(int)>& tagOf) {
  theApp.Trace("CZQDlgFWUpgrade::OnOK: Sending archive file %s\n", archive.GetFilePath().c_str());
  std::unique_ptr<CZQDlgAbort> silent;
  if (!dlg) {
    silent = std::make_unique<CZQDlgAbort>(false, false, nullptr);
    dlg = silent.get();
  }
  try {
    // Every image of the run is read and checked before the panel is
    // touched; the files go when the run ends, whatever happens.
    std::map<int, CZQFileRemover> files;
    for (const ZQUpgradeStep& step : steps) {
      if (step.entry < 0) continue;
      // CPUs that share an entry share one temporary file. The count test is needed because
      // emplace's arguments are evaluated even when the key exists, which would extract the image
      // again.
      if (!files.count(step.entry)) files.emplace(step.entry, CZQFileRemover(archive.ExtractEntry(step.entry)));
      ZQCheckUpgradeImage(archive, step, files.at(step.entry).GetPath());
    }
    dlg->Start(std::string(), 0, 100, 1);
    link.SetConfigMode(dlg);
    for (const ZQUpgradeStep& step : steps) {
      const std::string tag = tagOf ? tagOf(step.cpuType) : std::string();
      switch (step.kind) {
        case ZQUpgradeStep::kSend:
          dlg->SetText(ZQFormat(ZQLoadString(272).c_str(), step.cpuNo, tag.c_str()));
          // The cancel test comes before each transfer, so the text already names the CPU whose
          // turn it is.
          dlg->CheckCancel();
          link.SendFile(files.at(step.entry).GetPath(), step.cpuNo, step.mapIndex, dlg);
          break;
        case ZQUpgradeStep::kExec:
        case ZQUpgradeStep::kExecLast:
          dlg->SetText(ZQFormat(ZQLoadString(273).c_str(), step.cpuNo, tag.c_str()));
          dlg->CheckCancel();
          link.ExecFile(files.at(step.entry).GetPath(), step.cpuNo, CZQFirmwareUpgradePlan::kExecFlags,
                        step.kind == ZQUpgradeStep::kExecLast, dlg);
          break;
        case ZQUpgradeStep::kExitDiscarding:
          link.ExitConfigMode(false, dlg);
          break;
      }
    }
    return true;
  } catch (const CZQError& e) {
    e.ReportError();
    // False when the error came from extracting or checking, before configuration mode was
    // requested; the panel then needs no restoring. The temporary files are already gone here, as
    // their map was destroyed on leaving the try block.
    if (link.IsConfigMode()) {
      theApp.Trace("CZQDlgFWUpgrade::OnOK  *** upgrade aborted - Attempting to restore config data  ***\n");
      try {
        link.ExitConfigMode(true, nullptr);
      } catch (const CZQError& again) {
        // A second error is shown and goes no further, so the caller still gets false.
        again.ReportError();
      }
    }
    return false;
  }
}
