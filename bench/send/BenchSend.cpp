// Times a Send Job to the simulated panel on a pseudo-terminal whose line is
// paced at 19200 baud, and the time the bytes on the line alone take at that
// speed. The last line gives the ratio (goal: at most 1.5).
//
// The set sent: the CPU types, loop information, partition map and clock
// tables of a sample job, and a 1000-entry table of 10 bytes for volume.
//
//   bench_send [rounds]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include <unistd.h>

#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "link/ZQJobTransfer.h"
#include "link/ZQLink.h"
#include "structs/ZQSCUCPUTypes.h"
#include "structs/ZQSCUHWInfo.h"
#include "structs/ZQSCULoopInfo.h"
#include "structs/ZQSCUPartitionMap.h"
#include "structs/ZQTMUClockAdjust.h"
#include "structs/ZQTMUDaylightSave.h"
#include "tests/support/ZQPanelSim.h"
#include "tests/support/ZQPanelSimIdentity.h"

namespace {

constexpr int16_t kJob = 1;
constexpr int16_t kVersion = 1;
constexpr uint16_t kProduct = 5;
constexpr uint8_t kSystem = 6;
constexpr int kBaud = 19200;

// A table of no CPU with a fixed image, for volume.
class CZQBenchTable : public CZQStruct {
public:
  CZQBenchTable() : CZQStruct(kJob, kVersion, kProduct, -1, kSystem) {}
  std::string GetName() const override { return "gBenchTable"; }
  CFG_ID GetCfgID() const override { return 47; }
  void BuildData() override {
    BeginBuild();
    for (size_t i = 0; i < sizeof m_image; ++i) m_image[i] = static_cast<uint8_t>(i * 7 + i / 251);
    EndBuild(1000);
  }
  void ExtractData() override {}
  void Dump(CZQDumpFile&) const override {}
  uint8_t* GetImage() override { return m_image; }
  int GetMaxEntries() const override { return 1000; }
  int GetEntrySize() const override { return 10; }
  size_t GetImageCapacity() const override { return sizeof m_image; }

private:
  uint8_t m_image[10000] = {};
};

class CZQBenchSet : public IZQJobTransferSource {
public:
  uint16_t GetProductType(int16_t) override { return kProduct; }
  uint8_t GetSystemType(int16_t, int16_t) override { return kSystem; }
  void CheckJob(int16_t, int16_t, CZQLink&, uint8_t) override {}
  void BuildStructs(int16_t job, int16_t version, int32_t firmware, uint8_t system) override {
    Make(job, version, kProduct, firmware, system);
    cpuTypes->BuildData();
    loopInfo->BuildData();
    for (CZQStruct* s : list) s->BuildData();
  }
  void MakeStructs(int16_t job, int16_t version, uint16_t product, int32_t firmware, uint8_t system,
                   bool) override {
    Make(job, version, product, firmware, system);
  }
  CZQSCUCPUTypes& GetCPUTypes() override { return *cpuTypes; }
  CZQStruct& GetLoopInfo() override { return *loopInfo; }
  const CZQStructList& GetStructList() override { return list; }
  void DeleteStructs() override {
    list.clear();
    owned.clear();
  }
  void SetModel(int16_t, int16_t, const CZQSCUHWInfo&) override {}

  std::unique_ptr<CZQSCUCPUTypes> cpuTypes;
  std::unique_ptr<CZQSCULoopInfo> loopInfo;
  std::vector<std::unique_ptr<CZQStruct>> owned;
  CZQStructList list;

private:
  void Make(int16_t job, int16_t version, uint16_t product, int32_t firmware, uint8_t system) {
    DeleteStructs();
    cpuTypes = std::make_unique<CZQSCUCPUTypes>(job, version, product);
    loopInfo = std::make_unique<CZQSCULoopInfo>(job, version, product, firmware, system);
    owned.push_back(std::make_unique<CZQSCUPartitionMap>(job, version, product, firmware, system));
    owned.push_back(std::make_unique<CZQTMUClockAdjust>(job, version, product, 0));
    owned.push_back(std::make_unique<CZQTMUDaylightSave>(job, version, product, 0));
    owned.push_back(std::make_unique<CZQBenchTable>());
    for (auto& s : owned) list.push_back(s.get());
  }
};

class CZQBenchHost : public IZQLinkHost {
public:
  bool IsProductTypeEnabled(int) override { return true; }
  uint8_t GetModel(int, int, const CZQSCUHWInfo&) override { return 1; }
};

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  try {
    // A private copy of the generated job database.
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("bench_send." + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path dbPath = dir / "razodozudezi.mdb";
    fs::copy_file(fs::path(ZQ_DATA_DIR) / "razodozudezi.mdb", dbPath, fs::copy_options::overwrite_existing);
    struct Cleanup {
      fs::path dir;
      ~Cleanup() {
        std::error_code ec;
        fs::remove_all(dir, ec);
      }
    } cleanup{dir};
    CZQDatabase db;
    db.Open(dbPath.string());
    theApp.SetDatabase(&db);

    ZQPanelSimOptions options;
    options.wireBaud = kBaud;
    CZQPanelSim sim(options);
    CZQBenchSet shape;
    shape.BuildStructs(kJob, kVersion, 0x0201000C, kSystem);
    std::vector<CZQStruct*> all{shape.cpuTypes.get(), shape.loopInfo.get()};
    all.insert(all.end(), shape.list.begin(), shape.list.end());
    for (CZQStruct* s : all)
      sim.AddTable(0, s->GetCfgID(), static_cast<uint16_t>(s->GetEntrySize()),
                   static_cast<uint16_t>(s->GetMaxEntries()), 0);
    // The CPUs the panel reports: those of the sample job.
    CZQPanelSim::Table actual;
    actual.entrySize = 1;
    actual.maxEntries = 64;
    actual.active = 64;
    actual.bytes.assign(64, 0xFF);
    actual.bytes[0] = 8;
    actual.bytes[1] = 19;
    actual.bytes[2] = 16;
    sim.SetTable(0, 68, actual);
    ZQPanelIdentity id;
    id.product = "ZQ-6400-KR";
    id.systemType = kSystem;
    id.hwFlags = CZQSCUHWInfo::HW_DIALER;
    id.passwordMode = 0xFF;
    ZQLoadPanelIdentity(sim, id);
    sim.Start();

    CZQBenchHost host;
    CZQLink link;
    link.SetHost(&host);
    link.SetPortName(sim.SlavePath());
    link.SetLinkActive(true);

    double total = 0, wire = 0;
    for (int r = 0; r < rounds; ++r) {
      CZQBenchSet set;
      const uint64_t bytesBefore = sim.GetStats().wireBytes;
      const auto start = std::chrono::steady_clock::now();
      CZQJobTransfer::SendData(kJob, kVersion, link, set);
      const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const double wireSecs = static_cast<double>(sim.GetStats().wireBytes - bytesBefore) * 10.0 / kBaud;
      std::printf("round %d: send %.2f s, bytes on the line %.2f s\n", r + 1, secs, wireSecs);
      total += secs;
      wire += wireSecs;
    }
    link.SetLinkActive(false);
    sim.Stop();
    theApp.SetDatabase(nullptr);
    std::printf("send: %.2f s\n", total / rounds);
    std::printf("bytes alone at %d baud: %.2f s\n", kBaud, wire / rounds);
    std::printf("ratio send / line: %.2f\n", wire > 0 ? total / wire : 0.0);
    return 0;
  } catch (const CZQError& e) {
    std::fprintf(stderr, "%s\n", e.GetErrorMessage().c_str());
    return 1;
  }
}
