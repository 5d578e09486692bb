// The trace lines of the changing operations of the hardware, circuit and
// interval record sets, of the model choice and of the walk of a job version.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetCktAdders.h"
#include "database/recordsets/SetDialerConfig.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetIntervals.h"
#include "database/recordsets/SetJobVersion.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/SetSYSModels.h"
#include "database/recordsets/SetVisitor.h"
#include "tests/database/HwTestDb.h"

namespace {

// Drives the record sets of a small job version through adding, walking and deleting while the
// application traces into a temporary file, then reads that file back and compares it with the
// expected lines. The operations run in one fixed sequence because later ones use numbers handed
// out by earlier ones. The comparison checks relative order, not exact content, so extra lines
// between two expected ones do not fail it.
class SetHwTraceTest : public HwDbTest {
protected:
  // The lines traced so far.
  std::vector<std::string> Lines() {
    // A file that cannot be opened yields no lines, so ExpectInOrder then reports its first
    // expectation as missing. getline strips the line end, hence the expected texts carry none.
    std::ifstream in(m_dir.File("trace.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Expects the lines in this order among the traced ones (other lines may lie between).
  void ExpectInOrder(const std::vector<std::string>& expected) {
    const std::vector<std::string> lines = Lines();
    size_t at = 0;
    for (const std::string& want : expected) {
      while (at < lines.size() && lines[at] != want) ++at;
      // Stops at the first missing line: the search has used up all lines, so every later
      // expectation would fail as well.
      if (at == lines.size()) {
        ADD_FAILURE() << "not traced (in this order): \"" << want << "\"";
        return;
      }
      // Steps past the match, so a text expected twice, such as "CSetCPUConfigSYS::Accept", needs
      // two traced lines.
      ++at;
    }
  }

  CZQTempDir m_dir;
};

// Fixed answers for the hardware questions of GetModel: a dialer is present, display frames are
// not.
struct SHardware : IZQPanelHardware {
  bool HasDialer() const override { return true; }
  bool HasDisplayFrames() const override { return false; }
};

TEST_F(SetHwTraceTest, EveryChangingOperationTracesItsLine) {
  // Loop 0 is already taken on CPU 0, so the loop added below becomes loop 1, the number the adder
  // calls and DeleteLoop use.
  NewVersion(5).Cpu(0, 8).Loop(0, 5, 0, 0);
  OpenDb();
  OpenJob();
  ASSERT_TRUE(theApp.OpenTraceFile(m_dir.File("trace.log")));

  CSetCPUConfig cpus;
  cpus.OpenVersion(kJob, kVersion, "CPUNo");
  // The number is chosen by AddCPU, so it is kept for reopening the CPU and for the expected
  // DeleteCPU line.
  const uint8_t annunciator = cpus.AddCPU(19, "Lobby");
  cpus.AddCPU(1);
  CSetLoopConfig loops;
  loops.OpenVersion(kJob, kVersion, "LoopNo");
  loops.AddLoop(2, 0);
  CSetCktAdders adders;
  adders.OpenLoop(kJob, kVersion, 1, "AdderNo");
  adders.AddAdderCkt(3, false);
  CSetInputCircuits inputs;
  inputs.OpenVersion(kJob, kVersion, "CktNo");
  inputs.AddCircuit(0, 3, 257, 1, 0, 0, -1, true, false, false, 255, 255, 0, 0, nullptr, false, false, -1, -1, false);
  inputs.AddTag("Hall", 0);
  inputs.SetCodeCount("1-2(3)");
  CSetInputCircuits::DeleteCircuit(kJob, kVersion, 0);
  CSetDialerConfig dialer;
  dialer.OpenVersion(kJob, kVersion);
  dialer.AddDialer();
  CSetIntervals intervals;
  intervals.OpenVersion(kJob, kVersion);
  intervals.AddInterval(1);
  CSetIntervals::DeleteInterval(kJob, kVersion, 0);
  {
    // The walk has to run before the deletes, while the added CPUs and loop are still there to
    // accept the visitor.
    CSetJobVersion version;
    ASSERT_TRUE(version.OpenVersion(kJob, kVersion));
    CSetVisitor visitor;
    version.Accept(visitor);
  }
  // The adder is deleted while its loop still exists, so that its own line and those of its relays
  // come before the DeleteLoop line.
  CSetCktAdders::DeleteAdder(kJob, kVersion, 1, 0);
  CSetLoopConfig::DeleteLoop(kJob, kVersion, 1);
  // DeleteCPU takes no number and works on the opened row, so the record set is first moved back
  // to the annunciator.
  ASSERT_TRUE(cpus.OpenCPU(kJob, kVersion, annunciator));
  cpus.DeleteCPU();
  SHardware hardware;
  CSetSYSModels models;
  models.GetModel(3, 3, 1, &hardware);
  theApp.OpenTraceLog(false);

  ExpectInOrder({
      "CSetCPUConfig::AddCPU: CPUType 19",
      "CSetCPUConfig::GetNextCPU: CPUType 19",
      "CSetCPUConfig::AddCPU: CPUType 1",
      "CSetLoopConfig::AddLoop: LoopType 2, CPUNo 0",
      "CSetCktAdders::AddAdderCkt: Loop 1, Type 3, Class A Ipts false",
      "CSetCktAdders::AddAdder: Loop 1, Type 3",
      // The adder's four relays at the first addresses of the loop.
      "CSetOutputCircuits::AddCircuit: Loop 1, DevAddr 1",
      "CSetOutputCircuits::AddCircuit: Loop 1, DevAddr 4",
      "CSetInputCircuits::AddCircuit: Loop 0, DevAddr 3",
      "CSetInputCircuits::AddTag: CktNo 0, Tag Hall",
      "CSetInputCircuits::SetCodeCount - received 1-2(3)",
      "CSetInputCircuits::DeleteCircuit: CktNo 0",
      "CSetDialerConfig::AddDialer:",
      "CSetIntervals::AddInterval: Type 1",
      "CSetIntervals::DeleteInterval: Interval 0",
      "CSetJobVersion::Accept",
      "CSetCPUConfigSYS::Accept",
      "CSetLoopConfig::Accept",
      "CSetCPUConfigSYS::Accept",
      // The display CPU without frames still lets its frames accept the visitor.
      "CSetDisplayFrames::Accept",
      "CSetCktAdders::DeleteAdder: Loop 1, Adder 0",
      "CSetOutputCircuits::DeleteCircuit: CktNo 3",
      "CSetLoopConfig::DeleteLoop: Loop 1",
      "CSetCPUConfig::DeleteCPU: CPUNo " + std::to_string(annunciator),
      "CSetSYSModels::GetModel",
      "CSetSYSModels::GetModel: Is it a " + std::string(models.m_Tag) + "?",
  });
}

}  // namespace
