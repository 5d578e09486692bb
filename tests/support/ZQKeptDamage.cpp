/*
 * Produces damaged job archives from a table of recipes. ZQMakeKeptDamage() exports a version's
 * stream through the application's own export, lets DamageStream() overwrite bytes of one object
 * or cut it out, and packs the result into a new archive under the same job and version. Targets
 * are found by class name and counted from the start of that object's data, so a recipe does not
 * depend on where the object lies in the stream. The scratch folder holds the files in between
 * under fixed names, so two calls must not share it at the same time.
 */
#include "tests/support/ZQKeptDamage.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "core/ZQConfigApp.h"
#include "database/archive/ZQArchFileJob.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQWarningsList.h"
#include "tests/support/ZQDamage.h"
#include "tests/support/ZQFileBytes.h"

namespace {

using K = SZQKeptDamage;

// Offsets from the start of an object's data, summed from the field sizes: firmware follows 4 + 2
// + 2 bytes at 8, system type is at 12, the entry count at 12 + 1 + 4 = 17, product type at 21,
// and the image starts at 23.
constexpr size_t kBaseRecord = 23;
constexpr size_t kFirmware = 8;
constexpr size_t kSystemType = 12;
constexpr size_t kProduct = 21;
constexpr size_t kEntries = 17;

// Answers the warning list with OK at once, so that an export needs no user.
struct SWarningsOk : IZQWarningsPrompt {
  int ShowWarnings(const CZQWarningsListModel&) override { return ZQ_IDOK; }
};

// The first object of `className` in the stream: where its tag and data start.
CZQStreamDamage::ClassTag FindClass(const std::vector<uint8_t>& stream, const std::string& className) {
  // The class name fills the bytes from t.name up to t.data, and it must match in full.
  for (const CZQStreamDamage::ClassTag& t : CZQStreamDamage::FindClassTags(stream))
    if (std::string(stream.begin() + static_cast<std::ptrdiff_t>(t.name),
                    stream.begin() + static_cast<std::ptrdiff_t>(t.data)) == className)
      return t;
  throw std::runtime_error("no " + className + " in the stream");
}

void Put(std::vector<uint8_t>& b, size_t at, const std::vector<uint8_t>& bytes) {
  // Bytes are replaced, never inserted, so the stream keeps its length. The test comes before the
  // copy, so a refused change leaves the stream untouched.
  if (at + bytes.size() > b.size()) throw std::runtime_error("damage past the end of the stream");
  std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  // Low byte first: 14 00 00 00 in hex gives 20. The top byte is widened to unsigned before the
  // shift, since it could reach the sign bit of an int.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

void DamageStream(const SZQKeptDamage& k, std::vector<uint8_t>& stream) {
  const CZQStreamDamage::ClassTag t = FindClass(stream, k.className);
  switch (k.kind) {
    case K::kHeader:
      Put(stream, t.data + k.offset, k.bytes);
      return;
    case K::kImage:
      // An offset of 4 * 5 + 2 = 22 lands 23 + 22 = 45 bytes after the start of the data.
      Put(stream, t.data + kBaseRecord + k.offset, k.bytes);
      return;
    case K::kAfterImage:
      // The image length is not fixed, so it is worked out from the stored entry count: 10 entries
      // of 30 bytes put the change at 23 + 300 = 323.
      Put(stream, t.data + kBaseRecord + U32(stream, t.data + kEntries) * k.offset, k.bytes);
      return;
    case K::kDropObject: {
      // To the next object that names its class anew, or to the end.
      size_t end = stream.size();
      // The first tag beyond the target ends the cut, which relies on the tags being listed in
      // stream order. If the target is the last one, the cut runs to the end of the stream.
      for (const CZQStreamDamage::ClassTag& n : CZQStreamDamage::FindClassTags(stream))
        if (n.tag > t.tag) {
          end = n.tag;
          break;
        }
      stream.erase(stream.begin() + static_cast<std::ptrdiff_t>(t.tag), stream.begin() + static_cast<std::ptrdiff_t>(end));
      return;
    }
  }
}

}  // namespace

const std::vector<SZQKeptDamage>& ZQKeptDamages() {
  // Values of two bytes are written low byte first, so {7, 0} is product type 7. For kAfterImage
  // the offset column holds the entry size, and kDropObject uses neither offset nor bytes.
  static const std::vector<SZQKeptDamage> kept = {
      {"made-loop-table-system-255.zq7Job", "the loop table's system type and firmware", 1, 1, K::kHeader,
       "CZQSCULoopInfo", kSystemType, {0xFF}, 1343},
      {"made-no-feature-flags.zq7Job",
       "the input process table without the feature flags (refused as the stream's later references no longer fit)",
       1, 1, K::kDropObject,
       "CZQSCU640FeatureFlags", 0, {}, 1343},
      {"made-input-process-system-2.zq7Job", "the input process table of a system type without it", 1, 1,
       K::kHeader, "CZQSCU640IptProcessInfo", kSystemType, {2}, 1343},
      {"made-output-process-system-2.zq7Job", "the output process table of a system type without it", 1, 1,
       K::kHeader, "CZQSCU640OptProcessInfo", kSystemType, {2}, 1343},
      {"made-output-zone-process-system-3.zq7Job", "the output-zone process table of system type 3", 1, 1,
       K::kHeader, "CZQSCU640OptZnProcessInfo", kSystemType, {3}, 1343},
      {"made-zone-correlations-system-3.zq7Job", "the zone correlations of system type 3", 1, 1, K::kHeader,
       "CZQFCUZoneCorrs", kSystemType, {3}, 1343},
      {"made-zone-correlations-product-2.zq7Job", "the zone correlations of product type 2", 1, 1, K::kHeader,
       "CZQFCUZoneCorrs", kProduct, {2, 0}, 1343},
      {"made-correlations-system-3.zq7Job", "the correlation list of system type 3", 1, 1, K::kHeader,
       "CZQFCU900Corrs", kSystemType, {3}, 1343},
      {"made-remote-switches-system-255.zq7Job", "the remote switches of no system type", 1, 1, K::kHeader,
       "CZQFCU640RemSw", kSystemType, {0xFF}, 1343},
      {"made-dialer-account-3.zq7Job", "the dialer account number", 1, 1, K::kAfterImage, "CZQDCUAccnt", 30,
       {3, 0, 0, 0}, 1343},
      {"made-input-device-type-ffff.zq7Job", "an input device entry of no device type", 1, 1, K::kImage,
       "CZQSCU640IptDevInfo", 0, {0xFF, 0xFF}, 1217},
      {"made-output-device-type-ffff.zq7Job", "an output device entry of no device type", 1, 1, K::kImage,
       "CZQSCU640OptDevInfo", 0, {0xFF, 0xFF}, 1217},
      {"made-cpu-types-product-7.zq7Job", "a set of product type 7 (exports, builds)", 1, 1, K::kHeader,
       "CZQSCUCPUTypes", kProduct, {7, 0}, 1343},
      {"made-io-loop-0-input-adder.zq7Job", "an adder besides the base adder on I/O loop 0 (named by its adder table)", 1, 1,
       K::kImage, "CZQIOUConfigAdders", 0, {0x00, 0x01}, 1216},
      {"made-input-address-past-the-adders.zq7Job",
       "an input circuit at an address no adder of its loop has, past its device type's addresses (named by the "
       "device table)",
       1, 1, K::kImage, "CZQSCU640IptDevInfo", 2, {0x0F, 0xFF}, 1217},
      {"made-frame-type-3f.zq7Job", "a display frame of a type no adder of its CPU takes", 1, 1, K::kImage,
       "CZQFPU640ConfigFrameList", 1, {0x3F}, 1200},
      {"made-no-led-lookup.zq7Job", "the frame list without its LED lookup", 1, 1, K::kDropObject,
       "CZQFPU640LedLookup", 0, {}, 1343},
      {"made-port-table-system-255.zq7Job", "the port table of no system type", 1, 1, K::kHeader,
       "CZQHWUPortInfo", kSystemType, {0xFF}, 1343},
      {"made-port-table-firmware-none.zq7Job", "the port table of no firmware version", 1, 1, K::kHeader,
       "CZQHWUPortInfo", kFirmware, {0xFF, 0xFF, 0xFF, 0xFF}, 1343},
      {"made-output-device-loop-9.zq7Job",
       "an output device of a loop the archive does not carry (left out, the later outputs numbered down)", 1, 1,
       K::kImage, "CZQSCU640OptDevInfo", 4 * 5 + 2, {0x90}, 149},
  };
  return kept;
}

std::vector<uint8_t> ZQExportArchiveStream(int16_t job, int16_t version, const std::string& scratch) {
  const std::string path = (std::filesystem::path(scratch) / "stream.bin").string();
  CZQJobData data;
  SWarningsOk ok;
  data.SetWarningsPrompt(&ok);
  // An empty result is the only sign of a failed export; ZQMakeKeptDamage() turns it into an
  // exception.
  if (!data.ExportJobArchive(job, version, path)) return {};
  return ZQReadFileBytes(path);
}

void ZQWriteJobArchive(const std::string& path, int16_t job, int16_t version, const std::vector<uint8_t>& stream,
                       const std::string& scratch) {
  const std::string entry = (std::filesystem::path(scratch) / "entry.bin").string();
  // AddFile() takes a path, so the stream has to be on disk before the archive is filled.
  ZQWriteFileBytes(entry, stream);
  CZQArchFileJob archive;
  archive.Create(path);
  archive.SetJob(job, version);
  archive.AddFile(entry);
  archive.Close();
}

void ZQMakeKeptDamage(const SZQKeptDamage& k, const std::string& path, const std::string& scratch) {
  std::vector<uint8_t> stream = ZQExportArchiveStream(k.job, k.version, scratch);
  if (stream.empty()) throw std::runtime_error("the version does not export");
  // Throws if the class is absent or the bytes do not fit, before anything is written to the
  // target path.
  DamageStream(k, stream);
  ZQWriteJobArchive(path, k.job, k.version, stream, scratch);
}
