// The I/O unit's option tables: the strobe type and the hardware ports built
// from the sample job's options, their byte order, C-source text and
// extraction into a new version.
#include <memory>

#include "core/ZQConfigApp.h"
#include "structs/ZQHWUPortInfo.h"
#include "structs/ZQIOUConfigAdders.h"
#include "structs/ZQIOUDevInfo.h"
#include "structs/ZQIOUStrobesType.h"
#include "tests/structs/ZQSettingsDbTest.h"
#include "tests/support/ZQExpectAsserts.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Firmware argument of the port tables below, except the one that is given NO_FIRMWARE to provoke
// asserts.
constexpr int32_t kFwV30 = 0x03000000;

// Fixture for the option, adder and device tables. A test edits version 1's rows, builds a
// structure from them, then compares its image, dump text or error. Round trips point the built
// object at version 2 and extract there.
class IOUOptionStructs : public ZQSettingsDbTest {
protected:
  // Version 2 gets copies of version 1's options and CPUs.
  void CopyOptionsAndCpus() {
    for (const char* table : {"Options", "CPUConfig"}) {
      // The rows go through a temporary table because only VersionNo may differ: the copy is
      // renumbered to 2 before it goes back beside the original. Selecting all columns keeps this
      // independent of the table's layout.
      Exec(std::string("CREATE TEMP TABLE [t] AS SELECT * FROM [") + table + "] WHERE [JobID] = 1 AND [VersionNo] = 1");
      Exec("UPDATE [t] SET [VersionNo] = 2");
      Exec(std::string("INSERT INTO [") + table + "] SELECT * FROM [t]");
      // The second pass of the loop creates a table of the same name, so the first has to be gone
      // by then.
      Exec("DROP TABLE [t]");
    }
  }
};

TEST_F(IOUOptionStructs, StrobeTypeInBothByteOrdersAndBack) {
  Exec("UPDATE [Options] SET [StrobeType] = 2 WHERE [JobID] = 1 AND [VersionNo] = 1");
  for (int swap : {1, 0}) {
    // Set before the object is constructed, so that each pass has a table made entirely under one
    // byte order.
    g_bStructByteSwap = swap;
    CZQIOUStrobesType s(kJob, kVersion, 5, 0);
    EXPECT_EQ(209, s.GetCfgID());
    EXPECT_EQ("gIOUStrobesType", s.GetName());
    EXPECT_EQ(2, s.GetEntrySize());
    EXPECT_EQ(1, s.GetMaxEntries());
    s.BuildData();
    EXPECT_EQ(swap ? (Bytes{0, 2}) : (Bytes{2, 0}), Image(s));
    ZQCollectDump dump;
    s.Dump(dump);
    // The dump prints the stored word as the host reads it, without undoing the swap: the bytes 0,
    // 2 read on a little-endian host give 0x0200 = 512, while 2, 0 give 2.
    EXPECT_EQ(swap ? "CFGDFLT WORD gIOUStrobesType = 512;\n" : "CFGDFLT WORD gIOUStrobesType = 2;\n", dump.m_text);
  }
  CopyOptionsAndCpus();
  // Version 2 starts with a different strobe type, so the 2 found after extraction can only have
  // come from the image.
  Exec("UPDATE [Options] SET [StrobeType] = 0 WHERE [JobID] = 1 AND [VersionNo] = 2");
  CZQIOUStrobesType s(kJob, kVersion, 5, 0);
  s.BuildData();
  // SetJob moves the built object to another version without a rebuild: ExtractData then writes
  // the image made from version 1 into version 2.
  s.SetJob(kJob, kNewVersion);
  s.ExtractData();
  EXPECT_EQ(2, Int("SELECT [StrobeType] FROM [Options] WHERE [JobID] = 1 AND [VersionNo] = 2"));

  // Without options: strobe type 0 is sent; nothing to write back into.
  Exec("DELETE FROM [Options] WHERE [JobID] = 1 AND [VersionNo] = 2");
  CZQIOUStrobesType none(kJob, kNewVersion, 5, 0);
  none.BuildData();
  EXPECT_EQ((Bytes{0, 0}), Image(none));
  // BuildData succeeded without an options row, so extraction gets past the validity check and
  // fails on the missing row with 201. The object below was never built and is stopped earlier,
  // with 202.
  EXPECT_EQ(201, Thrown([&] { none.ExtractData(); }).GetCode());
  CZQIOUStrobesType invalid(kJob, kNewVersion, 5, 0);
  ZQCollectDump dump;
  invalid.Dump(dump);
  EXPECT_EQ("// ****gIOUStrobesType <invalid>\n", dump.m_text);
  EXPECT_EQ(202, Thrown([&] { invalid.ExtractData(); }).GetCode());
}

TEST_F(IOUOptionStructs, PortTableIsAlwaysMostSignificantByteFirst) {
  Exec("UPDATE [Options] SET [PortProtocol] = 3, [PortBaudRate] = 9600 WHERE [JobID] = 1 AND [VersionNo] = 1");
  // An unused port entry: 0xFF in the first byte and in the four rate bytes, zero elsewhere.
  const Bytes preset = {0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int swap : {1, 0}) {
    g_bStructByteSwap = swap;
    CZQHWUPortInfo p(kJob, kVersion, 5, kFwV30, 6);
    EXPECT_EQ(247, p.GetCfgID());
    EXPECT_EQ("gHWUPortInfo", p.GetName());
    EXPECT_EQ(16, p.GetEntrySize());
    EXPECT_EQ(4, p.GetMaxEntries());
    p.BuildData();
    // The table's own swap flag is on even in the pass where the program-wide default is 0, so
    // both passes expect one and the same image.
    EXPECT_TRUE(p.GetByteSwap());
    // 9600 is 0x00002580, stored from offset 4 as 00 00 25 80. The protocol 3 is the first byte.
    Bytes expected = {3, 0, 0, 0, 0x00, 0x00, 0x25, 0x80, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 1; i < 4; ++i) expected.insert(expected.end(), preset.begin(), preset.end());
    EXPECT_EQ(expected, Image(p));
    // The accessor undoes the swap and returns the rate as a number, unlike the dump, which shows
    // the stored word.
    EXPECT_EQ(9600u, p.GetBaudRate(0));
  }
}

TEST_F(IOUOptionStructs, PortDumpShowsTheSwappedRate) {
  Exec("UPDATE [Options] SET [PortProtocol] = 3, [PortBaudRate] = 9600 WHERE [JobID] = 1 AND [VersionNo] = 1");
  g_bStructByteSwap = 0;
  CZQHWUPortInfo p(kJob, kVersion, 5, kFwV30, 6);
  ZQCollectDump invalid;
  // Dumping before BuildData is allowed: it writes one line that marks the table as invalid and
  // throws nothing.
  p.Dump(invalid);
  EXPECT_EQ("// ****gHWUPortInfo <invalid>\n", invalid.m_text);
  p.BuildData();
  ZQCollectDump dump;
  p.Dump(dump);
  // The rate bytes 00 00 25 80 read as a little-endian word print as 0x80250000. The unused
  // entries read 0xffffffff in either byte order. Only the first entry comes from the options.
  EXPECT_EQ(
      "CFGDFLT HWU_PORT_INFO_ENTRY gHWUPortInfoDflt[ MAX_HWU_PORT ] =\n"
      "{\n"
      "{ 0x003, 0x00, 0x00, 0x80250000, 0x00, 0x00 },  // 0\n"
      "{ 0x0ff, 0x00, 0x00, 0xffffffff, 0x00, 0x00 },  // 1\n"
      "{ 0x0ff, 0x00, 0x00, 0xffffffff, 0x00, 0x00 },  // 2\n"
      "{ 0x0ff, 0x00, 0x00, 0xffffffff, 0x00, 0x00 }   // 3\n"
      "};",
      dump.m_text);
}

TEST_F(IOUOptionStructs, PortExtractionSetsProtocolRateAndPrinter) {
  CopyOptionsAndCpus();
  // A printer protocol means a printer; another leaves the CPU's printer
  // as the feature flags gave it back.
  struct Case {
    // Version 1's PortProtocol, which extraction must carry over to version 2.
    int protocol;
    // Version 2's Printer value just before the extraction.
    int before;
    // The Printer value expected on CPU 0 afterwards. Protocols 3 and 0 turn a 0 into 1, while
    // protocol 1 is tried with both values and keeps each.
    int printer;
  } cases[] = {{3, 0, 1}, {0, 0, 1}, {1, 1, 1}, {1, 0, 0}, {2, 1, 1}};
  for (const Case& c : cases) {
    Exec("UPDATE [Options] SET [PortProtocol] = " + std::to_string(c.protocol) +
         ", [PortBaudRate] = 19200 WHERE [JobID] = 1 AND [VersionNo] = 1");
    // Protocol 9 and rate 1 occur in none of the cases, so a match below proves that extraction
    // wrote both columns. This also clears what the previous case left behind.
    Exec("UPDATE [Options] SET [PortProtocol] = 9, [PortBaudRate] = 1 WHERE [JobID] = 1 AND [VersionNo] = 2");
    Exec("UPDATE [CPUConfig] SET [Printer] = " + std::to_string(c.before) +
         " WHERE [JobID] = 1 AND [VersionNo] = 2");
    CZQHWUPortInfo p(kJob, kVersion, 5, kFwV30, 6);
    p.BuildData();
    p.SetJob(kJob, kNewVersion);
    p.ExtractData();
    EXPECT_EQ(c.protocol, Int("SELECT [PortProtocol] FROM [Options] WHERE [JobID] = 1 AND [VersionNo] = 2"));
    EXPECT_EQ(19200, Int("SELECT [PortBaudRate] FROM [Options] WHERE [JobID] = 1 AND [VersionNo] = 2"));
    EXPECT_EQ(c.printer, Int("SELECT [Printer] FROM [CPUConfig] WHERE [JobID] = 1 AND [VersionNo] = 2 AND [CPUNo] = 0"))
        << c.protocol;
  }
}

TEST_F(IOUOptionStructs, PortTableNeedsOptionsAndAKnownProduct) {
  // Version 2 has no options row here. The port table refuses to build without one, where the
  // strobe type falls back to 0.
  CZQHWUPortInfo p(kJob, kNewVersion, 5, kFwV30, 6);
  CZQError e = Thrown([&] { p.BuildData(); });
  EXPECT_EQ(201, e.GetCode());
  EXPECT_EQ("", e.GetInfo());
  EXPECT_FALSE(p.IsValid());
  // Created only now, so that it counts the asserts of the unknown product alone. BuildData is
  // called without Thrown: it must report through asserts and not by an exception.
  CZQExpectAsserts traps;
  CZQHWUPortInfo unknown(kJob, kVersion, 5, CZQStruct::NO_FIRMWARE, CZQStruct::NO_SYSTEM);
  unknown.BuildData();
  EXPECT_GT(traps.Count(), 0);
}

using IOUAdders = IOUOptionStructs;

TEST_F(IOUAdders, IdsSizesAndLimits) {
  CZQIOUConfigAdders a(kJob, kVersion, 5, 6, 0, 2, 0);
  EXPECT_EQ(134, a.GetCfgID());
  EXPECT_EQ("gIOUConfigAdders", a.GetName());
  EXPECT_EQ(2, a.GetEntrySize());
  EXPECT_EQ(1, a.GetMaxEntries());
  // The capacity depends on the product type: one entry for type 5, eight for type 0.
  EXPECT_EQ(8, CZQIOUConfigAdders(kJob, kVersion, 0, 0, 0, 0, 0).GetMaxEntries());
  CZQExpectAsserts traps;
  CZQIOUConfigAdders(kJob, kVersion, CZQStruct::NO_PRODUCT, CZQStruct::NO_SYSTEM, 0, 0, 0).GetMaxEntries();
  // A lower bound, since the constructor and GetMaxEntries both run inside this one statement and
  // either may assert.
  EXPECT_GE(traps.Count(), 2);
}

TEST_F(IOUAdders, BaseAdderAndSignalAdderOnLoop0AndBack) {
  // The values are job, version, loop, adder number and adder type, here adder 1 of type 2 on loop
  // 0.
  Exec("INSERT INTO [CktAdders] VALUES (1, 1, 0, 1, 2)");
  for (int swap : {1, 0}) {
    g_bStructByteSwap = swap;
    CZQIOUConfigAdders a(kJob, kVersion, 5, 6, 0, 0, 0);
    a.BuildData();
    // On loop 0 the single entry stands for adder 1, not for the base adder 0. Type 2 is sent as
    // code 4.
    EXPECT_EQ(swap ? (Bytes{0, 4}) : (Bytes{4, 0}), Image(a));
    EXPECT_EQ(1, a.GetEntryCount());
    // Extraction runs in the second pass only, so version 2 receives its rows once.
    if (swap) continue;
    a.SetJob(kJob, kNewVersion);
    a.ExtractData();
  }
  // The base adder 0 has no entry in the image, yet it is expected in version 2 beside adder 1,
  // whose code 4 has turned back into type 2. The inner ORDER BY fixes the order of the joined
  // text.
  EXPECT_EQ("0,0,0;0,1,2;", Text("SELECT GROUP_CONCAT(r, '') FROM (SELECT [LoopNo] || ',' || [AdderNo] || ',' ||"
                                 " [AdderType] || ';' AS r FROM [CktAdders] WHERE [JobID] = 1 AND [VersionNo] = 2"
                                 " ORDER BY [LoopNo], [AdderNo])"));
}

TEST_F(IOUAdders, ProductType0CodesAndRoundTripOnLoop2) {
  // Product type 0 holds 8 positions; on loops other than 0 entry n is adder n.
  Exec("INSERT INTO [CktAdders] VALUES (1, 1, 2, 0, 1), (1, 1, 2, 1, 3), (1, 1, 2, 3, 2), (1, 1, 2, 4, 0)");
  // The last three arguments are the CPU, the loop index and the loop number, as the dump's first
  // line shows. They differ here (1 and 2) so that a mix-up would be noticed.
  CZQIOUConfigAdders a(kJob, kVersion, 0, 0, 0, 1, 2);
  a.BuildData();
  // Adders 0, 1, 3 and 4 have types 1, 3, 2 and 0, which give codes 1, 8, 4 and 0. Position 2 has
  // no row and also gives 0, so an adder of type 0 cannot be told from an empty position.
  const std::vector<uint16_t> expected = {1, 8, 0, 4, 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(expected[i], a.GetAdder(i)) << i;
  ZQCollectDump dump;
  g_bStructByteSwap = 0;
  // A second object is built after the default was switched off, so that the dump shows the codes
  // as plain numbers.
  CZQIOUConfigAdders b(kJob, kVersion, 0, 0, 0, 1, 2);
  b.BuildData();
  b.Dump(dump);
  // The array name ends in the loop index 1, not in the loop number 2.
  EXPECT_EQ("// CPUNo = 0, LoopIdx = 1, LoopNo = 2\n"
            "CFGDFLT IO_ADDER gIOUConfigAddersDflt1[IOU_MAX_ADDERS] =\n{\n"
            "  1,\n  8,\n  0,\n  4,\n  0,\n  0,\n  0,\n  0 \n  };\n",
            dump.m_text);
  // Type 0 has no code and is not written back.
  b.SetJob(kJob, kNewVersion);
  b.ExtractData();
  EXPECT_EQ("0,1;1,3;3,2;", Text("SELECT GROUP_CONCAT(r, '') FROM (SELECT [AdderNo] || ',' || [AdderType] || ';' AS r"
                                 " FROM [CktAdders] WHERE [JobID] = 1 AND [VersionNo] = 2 AND [LoopNo] = 2"
                                 " ORDER BY [AdderNo])"));
  CZQIOUConfigAdders invalid(kJob, kVersion, 0, 0, 0, 1, 2);
  ZQCollectDump none;
  invalid.Dump(none);
  EXPECT_EQ("// ****gIOUConfigAdders <invalid>\n", none.m_text);
  EXPECT_EQ(202, Thrown([&] { invalid.ExtractData(); }).GetCode());
}

// Each case breaks one rule for a single adder row. With product type 5 there is one entry, so
// adder 1 on loop 3 and adder 2 on loop 0 both fall outside it and report "AdderNo". Product type
// 0 with system 1 refuses a further adder on loop 0 and an adder on loop 1 with 341.
TEST_F(IOUAdders, Refusals) {
  struct Case {
    const char* sql;
    uint16_t product;
    uint8_t system;
    uint8_t loopNo;
    int code;
    const char* info;
  } cases[] = {
      {"UPDATE [CktAdders] SET [AdderType] = 2 WHERE [JobID] = 1 AND [VersionNo] = 1", 5, 6, 0, 200,
       "Loop 0 & AdderNo 0 must be Base Signal Ckt Type"},
      {"INSERT INTO [CktAdders] VALUES (1, 1, 3, 1, 1)", 5, 6, 3, 200, "AdderNo"},
      {"INSERT INTO [CktAdders] VALUES (1, 1, 0, 2, 1)", 5, 6, 0, 200, "AdderNo"},
      {"INSERT INTO [CktAdders] VALUES (1, 1, 0, 1, 1)", 0, 1, 0, 341, ""},
      {"INSERT INTO [CktAdders] VALUES (1, 1, 1, 0, 1)", 0, 1, 1, 341, ""},
  };
  for (const Case& c : cases) {
    // Every case starts from the base adder alone, so its statement is the only cause of the
    // error.
    Exec("DELETE FROM [CktAdders] WHERE [JobID] = 1 AND [VersionNo] = 1");
    Exec("INSERT INTO [CktAdders] VALUES (1, 1, 0, 0, 0)");
    Exec(c.sql);
    CZQIOUConfigAdders a(kJob, kVersion, c.product, c.system, 0, 0, c.loopNo);
    CZQError e = Thrown([&] { a.BuildData(); });
    EXPECT_EQ(c.code, e.GetCode()) << c.sql;
    EXPECT_EQ(std::string(c.info), e.GetInfo()) << c.sql;
    EXPECT_FALSE(a.IsValid());
  }
  // The last case left an adder on loop 1. With just the base adder remaining, the product and
  // system that gave 341 above must build.
  Exec("DELETE FROM [CktAdders] WHERE [JobID] = 1 AND [VersionNo] = 1 AND NOT ([LoopNo] = 0 AND [AdderNo] = 0)");
  // The large system keeps the base adder of loop 0.
  Exec("UPDATE [CktAdders] SET [AdderType] = 0 WHERE [JobID] = 1 AND [VersionNo] = 1");
  CZQIOUConfigAdders base(kJob, kVersion, 0, 1, 0, 0, 0);
  base.BuildData();
  EXPECT_TRUE(base.IsValid());
}

// Adds circuit rows and byte-level comparison for the device tables. Expected entries are written
// out by Entry and compared with an image or with Raw of a single entry.
class IOUDevInfo : public IOUOptionStructs {
protected:
  // A circuit of version 1 made from a copy of circuit 0 of the table.
  void Ckt(const char* table, int cktNo, int loopNo, int devAddr, int devType) {
    // Circuit 0 serves as the template, so the columns not set below hold values of a real row.
    // The table must therefore still contain circuit 0 of version 1.
    Exec(std::string("CREATE TEMP TABLE [t] AS SELECT * FROM [") + table +
         "] WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CktNo] = 0");
    Exec("UPDATE [t] SET [CktNo] = " + std::to_string(cktNo) + ", [LoopNo] = " + std::to_string(loopNo) +
         ", [DevAddr] = " + std::to_string(devAddr) + ", [DevType] = " + std::to_string(devType));
    Exec(std::string("INSERT INTO [") + table + "] SELECT * FROM [t]");
    Exec("DROP TABLE [t]");
  }
  // Views an entry as its bytes in memory. The comparison with Entry's six bytes needs the struct
  // to have no padding, although the two-byte circuit number starts at offset 1.
  static Bytes Raw(const IOU_DEVINFO_ENTRY& e) {
    const auto* p = reinterpret_cast<const uint8_t*>(&e);
    return Bytes(p, p + sizeof e);
  }
  static Bytes Entry(int kind, int cktNo, int channel, int adder, int index, bool swap) {
    // Only the circuit number takes two bytes and depends on the byte order. Circuit 3 of kind 33
    // on channel 3, adder 0, index 3 gives 33, 0, 3, 3, 0, 3 when swapped and 33, 3, 0, 3, 0, 3
    // when not.
    const auto w = static_cast<uint16_t>(cktNo);
    return {static_cast<uint8_t>(kind), static_cast<uint8_t>(swap ? w >> 8 : w), static_cast<uint8_t>(swap ? w : w >> 8),
            static_cast<uint8_t>(channel), static_cast<uint8_t>(adder), static_cast<uint8_t>(index)};
  }
};

TEST_F(IOUDevInfo, IdsAndSizes) {
  CZQIOU640DevInfo a(kJob, kVersion, 5, 0, 3, 0);
  EXPECT_EQ(131, a.GetCfgID());
  EXPECT_EQ("gIOUDevInfo", a.GetName());
  EXPECT_EQ(6, a.GetEntrySize());
  EXPECT_EQ(4, a.GetMaxEntries());
  // The 7000 form takes no product argument and reports type 0 itself, which raises the capacity
  // from 4 to 68 entries.
  CZQIOU7000DevInfo b(kJob, kVersion, 0, 0, 1);
  EXPECT_EQ(0, b.GetProductType());
  EXPECT_EQ(68, b.GetMaxEntries());
  EXPECT_EQ(68, CZQIOUDevInfo(kJob, kVersion, 0, 0, 0, 0).GetMaxEntries());
}

TEST_F(IOUDevInfo, BaseAdderOf640LoopInBothByteOrders) {
  for (int swap : {1, 0}) {
    g_bStructByteSwap = swap;
    CZQIOU640DevInfo d(kJob, kVersion, 5, 0, 0, 0);
    d.BuildData();
    // The sample's four signal circuits 0-3 sit at device addresses 1-4.
    Bytes expected;
    for (int i = 0; i < 4; ++i) {
      // Circuit number, channel and index all equal i here, while the device address that finds
      // the circuit is i + 1.
      const Bytes e = Entry(33, i, i, 0, i, swap);
      expected.insert(expected.end(), e.begin(), e.end());
    }
    EXPECT_EQ(expected, Image(d));
  }
  // Another loop only passes the adder checks and keeps the presets.
  Exec("INSERT INTO [CktAdders] VALUES (1, 1, 2, 0, 2)");
  CZQIOU640DevInfo other(kJob, kVersion, 5, 0, 1, 2);
  other.BuildData();
  EXPECT_TRUE(other.IsValid());
  // The preset circuit number 0xFFFF has two equal bytes, so the swap argument makes no difference
  // to this comparison.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Entry(0xFF, 0xFFFF, 0, 0, 0, true), Raw(other.GetEntry(i))) << i;
}

TEST_F(IOUDevInfo, MissingCircuitAndAdderNumbering) {
  // Circuit 2 leaves device address 3 for address 9. The message names the address that was
  // searched in vain, 3, and not the circuit number.
  Exec("UPDATE [OutputCircuits] SET [DevAddr] = 9 WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CktNo] = 2");
  CZQIOU640DevInfo d(kJob, kVersion, 5, 0, 0, 0);
  CZQError e = Thrown([&] { d.BuildData(); });
  EXPECT_EQ(202, e.GetCode());
  EXPECT_EQ("No input or output circuit defined \nfor physical circuit 3 on Loop 0", e.GetInfo());
  EXPECT_FALSE(d.IsValid());

  Exec("INSERT INTO [CktAdders] VALUES (1, 1, 2, 1, 2)");
  // Loop 2 has only adder 1 at this point, so the numbering does not begin at 0.
  CZQIOU640DevInfo first(kJob, kVersion, 5, 0, 1, 2);
  e = Thrown([&] { first.BuildData(); });
  EXPECT_EQ(202, e.GetCode());
  EXPECT_EQ("[CktAdders]: First 'AdderNo' for 'LoopNo' = 2 must be 0", e.GetInfo());
  // The loop now has adders 0, 1 and 3. The start is right and the gap at 2 is reported instead.
  // The same object can be built again because BuildData reads the rows anew.
  Exec("INSERT INTO [CktAdders] VALUES (1, 1, 2, 0, 2), (1, 1, 2, 3, 2)");
  e = Thrown([&] { first.BuildData(); });
  EXPECT_EQ("[CktAdders]: 'AdderNo' must be sequential for 'LoopNo' = 2", e.GetInfo());
}

TEST_F(IOUDevInfo, ZQ7000ChannelsAndAdderCodes) {
  // Loop 2: an input adder (8 inputs) as 0 and a relay adder (4 outputs) as 1.
  Exec("INSERT INTO [CktAdders] VALUES (1, 1, 2, 0, 1), (1, 1, 2, 1, 3)");
  // Device addresses run on across the adders of a loop: the eight inputs take 0 to 7 and the
  // relay outputs 8 to 11. Unlike loop 0 of the 640 form, they start at 0.
  for (int i = 0; i < 8; ++i) Ckt("InputCircuits", 100 + i, 2, i, 513);
  for (int i = 0; i < 4; ++i) Ckt("OutputCircuits", 100 + i, 2, 8 + i, 515);
  g_bStructByteSwap = 0;
  CZQIOU7000DevInfo d(kJob, kVersion, 0, 1, 2);
  d.BuildData();
  EXPECT_EQ(68, d.GetEntryCount());
  for (int i = 0; i < 8; ++i) {
    const IOU_DEVINFO_ENTRY& e = d.GetEntry(i);
    // Input circuits get kind 32 and channels from 4 on, and adder type 1 appears as 15. The index
    // restarts at 0 for each adder, so the outputs below count from 0 again, with kind 33,
    // channels from 16 and 13 for adder type 3.
    EXPECT_EQ(Entry(32, 100 + i, 4 + i, 15, i, false), Raw(e)) << i;
  }
  for (int i = 0; i < 4; ++i) {
    const IOU_DEVINFO_ENTRY& e = d.GetEntry(8 + i);
    EXPECT_EQ(Entry(33, 100 + i, 16 + i, 13, i, false), Raw(e)) << i;
  }
  // The four-circuit adder occupies eight entries.
  for (int i = 12; i < 68; ++i) EXPECT_EQ(0xFF, d.GetEntry(i).Kind) << i;

  // Without options the 7000 form is refused.
  Exec("DELETE FROM [Options] WHERE [JobID] = 1 AND [VersionNo] = 1");
  // The object was built successfully before; the new call looks for the options again and fails.
  CZQError e = Thrown([&] { d.BuildData(); });
  EXPECT_EQ(201, e.GetCode());
  EXPECT_EQ("", e.GetInfo());
}

TEST_F(IOUDevInfo, ZQ7000CircuitsNeverRunPastTheTable) {
  // Nine input adders of eight circuits: the ninth runs past entry 67.
  for (int a = 0; a < 9; ++a) {
    Exec("INSERT INTO [CktAdders] VALUES (1, 1, 3, " + std::to_string(a) + ", 1)");
    // Circuit numbers 200 to 271 and addresses 0 to 71 leave no gap, so a missing circuit cannot
    // be the reason for the refusal. Eight adders fill entries 0 to 63, and the ninth would need
    // 64 to 71 where 67 is the last.
    for (int i = 0; i < 8; ++i) Ckt("InputCircuits", 200 + 8 * a + i, 3, 8 * a + i, 513);
  }
  CZQExpectAsserts traps;
  CZQIOU7000DevInfo d(kJob, kVersion, 0, 2, 3);
  CZQError e = Thrown([&] { d.BuildData(); });
  EXPECT_EQ(202, e.GetCode());
  EXPECT_EQ("[CktAdders]: Index for gIOUDevInfo should not \n  exceed IOU_MAX_CKTS (68)", e.GetInfo());
  // The rows of an imported job may hold such adders: a refusal, no program fault.
  EXPECT_EQ(traps.Count(), 0);
}

TEST_F(IOUDevInfo, ZQ640Loop0HoldsOnlyItsBaseAdder) {
  // A further adder on loop 0 runs past the four entries after a base
  // adder of four circuits; after one of fewer (reference rows of a
  // restored database) it reaches the base-adder rule: a refusal either way.
  Exec("INSERT INTO [CktAdders] VALUES (1, 1, 0, 1, 2)");
  for (const int baseCircuits : {4, 2}) {
    SCOPED_TRACE(baseCircuits);
    // The circuit count of the base adder type decides where adder 1 begins. With 4 it starts at
    // index 4, already outside the table. With 2 it starts at index 2, passes the capacity check
    // and meets the rule for loop 0.
    Exec("UPDATE [SYSIOAdderTypes] SET [CktCount] = " + std::to_string(baseCircuits) + " WHERE [AdderType] = 0");
    CZQExpectAsserts traps;
    CZQIOU640DevInfo d(kJob, kVersion, 5, 0, 0, 0);
    const CZQError e = Thrown([&] { d.BuildData(); });
    EXPECT_EQ(202, e.GetCode());
    EXPECT_EQ(baseCircuits == 4 ? "[CktAdders]: Index for gIOUDevInfo should not \n  exceed IOU_MAX_CKTS (4)"
                                : "[CktAdders]: Loop 0 holds only AdderNo 0, not AdderNo 1",
              e.GetInfo());
    EXPECT_FALSE(d.IsValid());
    EXPECT_EQ(traps.Count(), 0);
  }
}

TEST_F(IOUDevInfo, DumpText) {
  // Without the swap the circuit numbers print as 0 to 3.
  g_bStructByteSwap = 0;
  CZQIOU640DevInfo d(kJob, kVersion, 5, 0, 0, 0);
  ZQCollectDump invalid;
  d.Dump(invalid);
  EXPECT_EQ("// ****gIOUDevInfo <invalid>\n", invalid.m_text);
  d.BuildData();
  ZQCollectDump dump;
  d.Dump(dump);
  // The kind is printed in hexadecimal, 0x21 being 33, and the other columns in decimal. The last
  // entry has no comma, and a blank line precedes the closing brace.
  EXPECT_EQ(
      "// CPUNo = 0, LoopIdx = 0, LoopNo = 0\n"
      "CFGDFLT IOU_DEVINFO_ENTRY gIOUDevInfoDflt0[IOU_MAX_CKTS] =\n"
      "{\n"
      "{ 0x21,    0,     0,    0,    0 },  // Ckt 0\n"
      "{ 0x21,    1,     1,    0,    1 },  // Ckt 1\n"
      "{ 0x21,    2,     2,    0,    2 },  // Ckt 2\n"
      "{ 0x21,    3,     3,    0,    3 }   // Ckt 3\n"
      "\n"
      "};",
      dump.m_text);
}

}  // namespace
