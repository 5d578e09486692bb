// Firmware archives: image names parsed into index records, archives
// written and read back through their stored encoding, the one-version rule,
// the entry limit, FindEntry with its wildcards, and the "/a" switch of the
// program run as a process.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "database/archive/ZQArchFileJob.h"
#include "platform/fileio/ZQTempFile.h"
#include "firmware/ZQFirmwareFile.h"
#include "tests/database/archive/ZQArchTestUtil.h"
#include "tests/support/ZQTestEnv.h"

namespace {

// ---- names ----

struct NameRow {
  // Each row gives a path as handed to ParseFileName. A row with a key expects a throw, so its
  // remaining fields stay at their zero defaults and are not compared.
  const char* name;
  const char* key;  // nullptr: accepted
  uint8_t type = 0, system = 0, cpu = 0, language = 0, hwType = 0;
  uint32_t fwVersion = 0, hwVersion = 0;
};

// The digits of a version are read as hex digits: 2010007 becomes 0x02010007 and 1020005 becomes
// 0x01020005. Folder and extension do not count, a seventh part of updatefw gives type 1, and an
// empty seventh part is the same as none. A bad name reports the first part that fails in reading
// order: the row that stops after french lacks two parts and names HWTYPE, not HWVERS.
const NameRow kNames[] = {
    {"zq7000big-2010007-hoch_master-french-expmaster-1000000.bin", nullptr, 0, 1, 5, 1, 1, 0x02010007, 0x01000000},
    {"zq7000big-2010007-hoch_master-french-expmaster-1000000", nullptr, 0, 1, 5, 1, 1, 0x02010007, 0x01000000},
    {"/some/folder.d/zq7000base-2030001-s500_master-english-base-1020005.s19", nullptr, 0, 0, 0, 0, 0, 0x02030001,
     0x01020005},
    {"zq7000big-2010007-hoch_master-french-expmaster-1000000-updatefw.s", nullptr, 1, 1, 5, 1, 1, 0x02010007,
     0x01000000},
    {"zq7000base-2010007-conv_master-english-base-1000000-.s", nullptr, 0, 0, 6, 0, 0, 0x02010007, 0x01000000},
    {"zq7000big-2010007-hoch_master-french-expmaster-1000000-update.s", "Type"},
    {"zq7000big-2010007-hoch_master-English-expmaster-1000000.s", "LANG_TYPE"},
    {"zq7000big-2010007-hoch_master-french", "HWTYPE"},
    {"zq7000big-xyz-hoch_master-french-expmaster-1000000", "FWVERS"},
    {"zq7000big--hoch_master-french-expmaster-1000000", "FWVERS"},
    {"zq7000big-2010007-hoch_master-french-expmaster-", "HWVERS"},
    {"zq7000huge-2010007-hoch_master-french-expmaster-1000000", "SYS_TYPE"},
    {"zq7000big-2010007-s500-french-expmaster-1000000", "CPU_TYPE"},
    {"-2010007-hoch_master-french-expmaster-1000000", "SYS_TYPE"},
};

TEST(ArchIdxFW, ParsesImageNames) {
  for (const NameRow& row : kNames) {
    SCOPED_TRACE(row.name);
    CZQArchIdxFW index;
    try {
      index.ParseFileName(row.name);
      // Reached only when nothing was thrown. A failed ASSERT leaves the whole test body, so the
      // rows after a wrongly accepted name are not run.
      ASSERT_EQ(row.key, nullptr) << "accepted";
      EXPECT_EQ(index.GetEntryType(), row.type);
      EXPECT_EQ(index.GetSystemType(), row.system);
      EXPECT_EQ(index.GetCPUType(), row.cpu);
      EXPECT_EQ(index.GetLanguage(), row.language);
      EXPECT_EQ(index.GetHardwareType(), row.hwType);
      EXPECT_EQ(index.GetFirmwareVersion(), row.fwVersion);
      EXPECT_EQ(index.GetHardwareVersion(), row.hwVersion);
      // The getters above do not cover byte 12 of the record, so it is read raw; parsing must
      // leave 0xFF there.
      EXPECT_EQ(index.GetData()[12], 0xFF);
    } catch (const CZQError& e) {
      ASSERT_NE(row.key, nullptr) << e.GetErrorMessage();
      EXPECT_EQ(e.GetCode(), 15);
      // The info names the failing part, and the location is the name exactly as it was passed in.
      EXPECT_EQ(e.GetInfo(), row.key);
      EXPECT_EQ(e.GetLocation(), row.name);
    }
  }
  // The version word splits into a byte, a byte and a 16-bit build: 02, 01 and 0007.
  EXPECT_EQ(ZQFormatVersion(0x02010007), "V2.1.7");
}

// ---- archives ----

class FirmwareFile : public ::testing::Test {
protected:
  // Runs after the locals of the test body are gone, so an extracted file that was not removed, or
  // one left behind by an archive, fails the test here.
  void TearDown() override { EXPECT_EQ(ListFolder(ZQGetTempFolder()), std::vector<std::string>{}); }

  // Writes an image file with the given name and content into the folder.
  std::string Image(const std::string& name, const Bytes& content) {
    const std::string path = m_dir.File(name);
    WriteBytes(path, content);
    return path;
  }
  // Builds an archive of the named images (content = MakeContent(100 + i)).
  std::string Build(const std::vector<std::string>& names, const std::string& archiveName = "fw.zq7") {
    const std::string path = m_dir.File(archiveName);
    CZQFirmwareFile arch;
    arch.Create(path);
    // Entry i of the archive is names[i]. Both arguments of its content follow i, so a test can
    // make the same bytes again from the index alone.
    for (size_t i = 0; i < names.size(); ++i)
      arch.AddEntry(Image(names[i], MakeContent(100 + i, static_cast<uint32_t>(i + 1))));
    // Close is what finishes the file: an archive dropped before it leaves nothing at its path, as
    // BadNameStopsTheArchiveAndLeavesNothing checks.
    arch.Close();
    return path;
  }

  CZQTempDir m_dir;
};

// The order matters: FindEntry is expected to return positions in this list, and
// BuildsArchiveFromScript takes entry 3 as the download program. The names share firmware 2010007,
// since an archive takes one version only.
const std::vector<std::string> kRelease = {
    "zq7000big-2010007-s500_master-english-base-1020005.s",
    "zq7000big-2010007-s500_master-french-base-1020005.s",
    "zq7000big-2010007-s500_master-english-base-1030000.s",
    "zq7000big-2010007-s500_master-english-base-1020000-updatefw.s",
    "zq7000base-2010007-s500_lc-english-base-1000000.s",
    "zq7000big-2010007-hoch_master-french-expmaster-1000000.s",
};

TEST_F(FirmwareFile, WritesEncodedArchiveAndReadsItBack) {
  const std::string path = Build(kRelease);
  const Bytes stored = ReadBytes(path);
  // The stored bytes are encoded: the header's version word does not read 4,
  // and decoding gives a sealed plain archive of type 0 with 28-byte records.
  ASSERT_GT(stored.size(), 28u);
  EXPECT_NE(LE32(stored, 0), 4u);
  Bytes plain = stored;
  // Encode undoes itself: the call that decodes here is used again below to put a changed archive
  // back into its stored form.
  CZQFirmwareFile::Encode(plain.data(), plain.size(), 0);
  EXPECT_EQ(LE32(plain, 0), 4u);
  EXPECT_EQ(plain[8], 0);
  // These 16 bytes close the 28-byte header and must equal the digest worked out afresh from the
  // plain bytes.
  EXPECT_EQ(Bytes(plain.begin() + 12, plain.begin() + 28), ArchiveDigest(plain));
  // A closing record follows the six entries: it starts at 28 + 6 * 28 = 196, so its byte 8, at
  // offset 204, must read 0xFF.
  const size_t endRecord = 28 + kRelease.size() * 28;
  EXPECT_EQ(plain[endRecord + 8], 0xFF);

  CZQFirmwareFile arch;
  // Open returns the number of entries. The loop below indexes by it, so a wrong count ends the
  // test here.
  ASSERT_EQ(arch.Open(path), static_cast<int>(kRelease.size()));
  EXPECT_EQ(arch.GetFirmwareVersion(), 0x02010007u);
  EXPECT_EQ(arch.GetFileName(), "fw.zq7");
  for (size_t i = 0; i < kRelease.size(); ++i) {
    SCOPED_TRACE(kRelease[i]);
    CZQArchIdxFW expected;
    expected.ParseFileName(kRelease[i]);
    const CZQArchIdxFW& entry = arch.GetEntry(static_cast<int>(i));
    // The name settles bytes 8 to 27 of a record. The first 8 are left out because the expected
    // record is parsed from a name alone, without an archive.
    EXPECT_EQ(Bytes(entry.GetData() + 8, entry.GetData() + 28), Bytes(expected.GetData() + 8, expected.GetData() + 28));
    // ExtractEntry writes a file and gives its path. The remover deletes it at the end of each
    // round, which the check in TearDown depends on.
    CZQFileRemover extracted(arch.ExtractEntry(static_cast<int>(i)));
    EXPECT_EQ(ReadBytes(extracted.GetPath()), MakeContent(100 + i, static_cast<uint32_t>(i + 1)));
  }
}

TEST_F(FirmwareFile, ChangedStoredByteIsRefused) {
  const std::string path = Build(kRelease);
  Bytes stored = ReadBytes(path);
  // One flipped bit near the end of the file is enough. Open itself has to notice it, before an
  // entry is extracted.
  stored[stored.size() - 3] ^= 0x40;
  WriteBytes(path, stored);
  CZQFirmwareFile arch;
  EXPECT_EQ(ErrorCodeOf([&] { arch.Open(path); }), 14);
}

TEST_F(FirmwareFile, SecondImageOfAnotherVersionIsRefused) {
  // The writer refuses the image and keeps the archive it had.
  const std::string path = m_dir.File("mixed.zq7");
  {
    // The block ends the writer's life before the file is opened again for reading.
    CZQFirmwareFile arch;
    arch.Create(path);
    arch.AddEntry(Image("zq7000big-2010007-s500_master-english-base-1020005.s", MakeContent(100)));
    // The image is written outside the try block, so an error caught there comes from AddEntry.
    const std::string other = Image("zq7000big-2010008-s500_master-french-base-1020005.s", MakeContent(101));
    try {
      arch.AddEntry(other);
      FAIL() << "accepted";
    } catch (const CZQError& e) {
      EXPECT_EQ(e.GetCode(), 13);
      // The error points at the refused image, not at the archive.
      EXPECT_EQ(e.GetLocation(), other);
      EXPECT_EQ(e.GetInfo(), "Firmware version V2.1.8 differs from V2.1.7 of the archive's first image");
    }
    // The refused image must not count, and the archive stays usable: Close still writes it with
    // the first image.
    EXPECT_EQ(arch.GetEntryCount(), 1);
    arch.Close();
  }
  CZQFirmwareFile written;
  EXPECT_EQ(written.Open(path), 1);

  // The reader refuses such an archive made another way.
  const std::string forged = Build({"zq7000big-2010007-s500_master-english-base-1020005.s",
                                    "zq7000big-2010007-s500_master-french-base-1020005.s"},
                                   "forged.zq7");
  Bytes plain = ReadBytes(forged);
  CZQFirmwareFile::Encode(plain.data(), plain.size(), 0);
  // The version word lies 16 bytes into the second record: 28 for the header and 28 for the first
  // record put it at offset 72.
  PutLE32(plain, 28 + 28 + 16, 0x02010008);
  // Sealing has to come after the change and before the encoding. With an outdated digest Open
  // would refuse with the same code 14, and the rule on versions would go untested.
  Seal(plain);
  CZQFirmwareFile::Encode(plain.data(), plain.size(), 0);
  WriteBytes(forged, plain);
  CZQFirmwareFile arch;
  EXPECT_EQ(ErrorCodeOf([&] { arch.Open(forged); }), 14);
}

TEST_F(FirmwareFile, JobArchiveAndPlainArchiveAreRefused) {
  const std::string job = m_dir.File("job.zq7job");
  WriteJobArchive(m_dir, job, {MakeContent(10)});
  CZQFirmwareFile arch;
  // A job archive gives the same code 14 as a damaged one, so the code alone does not tell the two
  // apart.
  EXPECT_EQ(ErrorCodeOf([&] { arch.Open(job); }), 14);

  // A firmware archive stored without its encoding.
  const std::string path = Build(kRelease);
  // Apart from the encoding this is the archive Build made, digest included, so the refusal rests
  // on the encoding alone.
  Bytes plain = ReadBytes(path);
  CZQFirmwareFile::Encode(plain.data(), plain.size(), 0);
  WriteBytes(path, plain);
  CZQFirmwareFile again;
  EXPECT_EQ(ErrorCodeOf([&] { again.Open(path); }), 14);
}

TEST_F(FirmwareFile, MoreEntriesThanPlansCanNameAreRefused) {
  std::vector<std::string> names;
  // Counting up the hardware version gives 254 distinct names, 1000000 to 1000253, under one
  // firmware version.
  for (int i = 0; i < CZQFirmwareFile::kMaxEntries; ++i)
    names.push_back("zq7000big-2010007-s500_lc-english-base-" + std::to_string(1000000 + i) + ".s");
  const std::string full = Build(names, "full.zq7");
  CZQFirmwareFile arch;
  EXPECT_EQ(arch.Open(full), CZQFirmwareFile::kMaxEntries);

  // The writer refuses one entry more; the reader refuses an archive that
  // holds it all the same.
  const std::string over = m_dir.File("over.zq7");
  {
    CZQFirmwareFile arch;
    arch.Create(over);
    // The image files are still in the folder from Build, so they are added by path without being
    // written again.
    for (const std::string& name : names) arch.AddEntry(m_dir.File(name));
    const std::string extra = Image("zq7000big-2010007-s500_lc-english-base-2000000.s", MakeContent(90));
    try {
      arch.AddEntry(extra);
      FAIL() << "accepted";
    } catch (const CZQError& e) {
      EXPECT_EQ(e.GetCode(), 13);
      EXPECT_EQ(e.GetInfo(), "An archive holds at most 254 images");
    }
    // The refusal leaves the count at the limit, so the call below brings exactly one entry too
    // many.
    EXPECT_EQ(arch.GetEntryCount(), CZQFirmwareFile::kMaxEntries);
    // This makes 255 entries. Name and firmware version of the extra image are good, which leaves
    // the count as the reader's reason to refuse.
    static_cast<CZQArchBase&>(arch).AddFile(extra);  // past the writer's check
    arch.Close();
  }
  CZQFirmwareFile again;
  EXPECT_EQ(ErrorCodeOf([&] { again.Open(over); }), 14);
}

TEST_F(FirmwareFile, BadNameStopsTheArchiveAndLeavesNothing) {
  const std::string path = m_dir.File("bad.zq7");
  {
    // There is no Close in this block: the archive is destroyed with one good image already added,
    // and nothing may remain at its path.
    CZQFirmwareFile arch;
    arch.Create(path);
    arch.AddEntry(Image(kRelease[0], MakeContent(50)));
    try {
      // The capital E is the fault in this name. The short hardware version 1 is none, as the
      // script with two versions further down gets past it.
      arch.AddEntry(Image("zq7000big-2010007-s500_master-English-base-1.s", MakeContent(50)));
      FAIL() << "accepted";
    } catch (const CZQError& e) {
      EXPECT_EQ(e.GetCode(), 15);
      EXPECT_EQ(e.GetInfo(), "LANG_TYPE");
    }
    // This name could not be parsed either, yet the code is 13 and not 15: a file that is not
    // there is reported before its name is judged.
    EXPECT_EQ(ErrorCodeOf([&] { arch.AddEntry(m_dir.File("missing-file.s")); }), 13);
  }
  struct stat st;
  EXPECT_NE(::stat(path.c_str(), &st), 0);
}

// One call of FindEntry and the position it must return; -1 stands for no match.
struct FindRow {
  uint8_t type, system, cpu, language, hwType;
  uint32_t hwVersion;
  int expected;
};

TEST_F(FirmwareFile, FindEntryMatchesKeysAndWildcards) {
  const std::string path = Build(kRelease);
  CZQFirmwareFile arch;
  ASSERT_EQ(arch.Open(path), 6);
  const uint8_t any = CZQArchIdxFW::kAny;
  // The upper 16 bits of the hardware version decide: 0x0102FFFF and the stored 0x01020000 both
  // come down to 0x0102. kAny passes a byte field, 0xFFFFFFFF the version. Where several entries
  // match, the lowest position wins: any language with any version gives 0, although entries 1 and
  // 2 fit as well.
  const FindRow rows[] = {
      {0, 1, 0, 0, 0, 0x01020000, 0},        // V1.2.0 finds V1.2.5
      {0, 1, 0, 1, 0, 0x01020000, 1},        // French
      {0, 1, 0, 0, 0, 0x01030000, 2},        // V1.3.0 is its own entry
      {0, 1, 0, 0, 0, 0x01040000, -1},       // no V1.4
      {0, 1, 0, any, 0, 0xFFFFFFFF, 0},      // any language and version: the first
      {1, 1, 0, any, 0, 0x0102FFFF, 3},      // the download program; the build is ignored
      {1, 1, 5, any, 1, 0x01000000, -1},     // no download program for this identity
      {0, 0, 2, any, 0, 0x01000000, 4},      // loop controller, any language
      {0, 0, 2, 1, 0, 0x01000000, -1},       // no French image of it
      {any, any, 5, any, any, 0xFFFFFFFF, 5},
      {2, any, any, any, any, 0xFFFFFFFF, -1},
  };
  for (const FindRow& row : rows) {
    // A uint8_t would be printed as a character, hence the casts to int. std::hex comes last so
    // that it touches the version alone.
    SCOPED_TRACE(testing::Message() << int(row.type) << "/" << int(row.system) << "/" << int(row.cpu) << "/"
                                    << int(row.language) << "/" << int(row.hwType) << std::hex << "/" << row.hwVersion);
    EXPECT_EQ(arch.FindEntry(row.type, row.system, row.cpu, row.language, row.hwType, row.hwVersion), row.expected);
  }
}

// ---- "/a" ----

class ArchiveSwitch : public FirmwareFile {
protected:
  // The program runs as a separate process: its result is the exit code, and the archive it writes
  // is opened by the test afterwards.
  int Run(const std::string& argument) { return RunProgram({ZQ_CONFIG_EXE, "/a", argument}); }
  bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
  }
};

TEST_F(ArchiveSwitch, BuildsArchiveFromScript) {
  // The line with the semicolon and the empty line are passed over. The entry lines carry blanks
  // at both ends and a CR LF, which must not become part of the path.
  std::string script = "; release 2.1.7\n\n";
  for (size_t i = 0; i < kRelease.size(); ++i)
    script += "  " + Image(kRelease[i], MakeContent(100 + i, static_cast<uint32_t>(i + 1))) + "  \r\n";
  WriteBytes(m_dir.File("list.txt"), Bytes(script.begin(), script.end()));
  const std::string archive = m_dir.File("release.zq7");
  // The blanks around the comma must not reach either path.
  ASSERT_EQ(Run(archive + " , " + m_dir.File("list.txt")), 0);

  CZQFirmwareFile arch;
  ASSERT_EQ(arch.Open(archive), static_cast<int>(kRelease.size()));
  // Entries keep the order of the script: entry 3 has the content made from 100 + 3 and 3 + 1.
  CZQFileRemover extracted(arch.ExtractEntry(3));
  EXPECT_EQ(ReadBytes(extracted.GetPath()), MakeContent(103, 4));
  EXPECT_EQ(arch.GetEntry(3).GetEntryType(), CZQArchIdxFW::kTypeDownload);
}

// The script is everything after the first comma of the argument: a script
// whose path holds commas (and a blank after one) is read whole, also when
// the shell gives the argument as two words after a comma.
TEST_F(ArchiveSwitch, TheScriptPathRunsToTheEndOfTheArgument) {
  const std::string script = Image(kRelease[0], MakeContent(20)) + "\n";
  const std::string archive = m_dir.File("release.zq7");
  // A split at the last comma would cut these script paths short: in the second case the first
  // comma ends the archive's path, and the two after it belong to the script's name.
  const struct {
    const char* name;
    std::vector<std::string> words;  // after "/a"
  } cases[] = {
      {"list,v2.txt", {archive + "," + m_dir.File("list,v2.txt")}},
      {"a, b,c.txt", {archive + "," + m_dir.File("a, b,c.txt")}},
      {"two words", {archive + ",", m_dir.File("list,v2.txt")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"list,v2.txt", "a, b,c.txt"}) WriteBytes(m_dir.File(name), Bytes(script.begin(), script.end()));
    ::unlink(archive.c_str());
    std::vector<std::string> args{ZQ_CONFIG_EXE, "/a"};
    // The third case passes two separate arguments, which the program has to join again to get the
    // archive and the script.
    args.insert(args.end(), c.words.begin(), c.words.end());
    EXPECT_EQ(RunProgram(args), 0);
    CZQFirmwareFile arch;
    // The archive of the round before was unlinked above; otherwise its one entry could pass for
    // the result of this round.
    EXPECT_EQ(arch.Open(archive), 1);
  }
}

TEST_F(ArchiveSwitch, FailuresExitOneAndLeaveNoArchive) {
  const std::string archive = m_dir.File("release.zq7");
  EXPECT_EQ(Run(archive + "," + m_dir.File("no-such-script.txt")), 1);
  EXPECT_FALSE(Exists(archive));

  // An entry that is not there, and one whose name cannot be parsed.
  for (const std::string& line : {m_dir.File("zq7000big-2010007-s500_lc-english-base-1.s"),
                                  Image("not-a-firmware-name.s", MakeContent(20))}) {
    SCOPED_TRACE(line);
    // A good image comes first, so the failure lies with the second entry, and the first must not
    // be left behind in an archive.
    const std::string script = Image(kRelease[0], MakeContent(20)) + "\n" + line + "\n";
    WriteBytes(m_dir.File("list.txt"), Bytes(script.begin(), script.end()));
    EXPECT_EQ(Run(archive + "," + m_dir.File("list.txt")), 1);
    EXPECT_FALSE(Exists(archive));
  }
  EXPECT_EQ(Run(" ," + m_dir.File("list.txt")), 1);
  // The missing script and the base-1 image were never created, so neither counts. A partial
  // archive would raise the number.
  EXPECT_EQ(ListFolder(m_dir.Path()).size(), 3u);  // the two images and the script only
}

TEST_F(ArchiveSwitch, ScriptsTheReaderWouldRefuseWriteNothing) {
  const std::string archive = m_dir.File("release.zq7");
  const std::string first = Image(kRelease[0], MakeContent(20));
  const struct {
    const char* name;
    std::string script;
    const char* message;
  } rows[] = {
      {"no image", "; nothing yet\n\n", "The script names no image file"},
      {"two versions", first + "\n" + Image("zq7000big-2010008-s500_lc-english-base-1.s", MakeContent(30)) + "\n",
       "Firmware version V2.1.8 differs from V2.1.7"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    WriteBytes(m_dir.File("list.txt"), Bytes(row.script.begin(), row.script.end()));
    const std::string err = m_dir.File("err.txt");
    // The exit code is 1 for both rows, so the reason has to be looked up in the captured error
    // output.
    EXPECT_EQ(RunProgram({ZQ_CONFIG_EXE, "/a", archive + "," + m_dir.File("list.txt")}, "", err), 1);
    EXPECT_FALSE(Exists(archive));
    const Bytes text = ReadBytes(err);
    EXPECT_NE(std::string(text.begin(), text.end()).find(row.message), std::string::npos)
        << std::string(text.begin(), text.end());
  }
}

TEST_F(ArchiveSwitch, WithoutArgumentShowsUsage) {
  const std::string err = m_dir.File("err.txt");
  EXPECT_EQ(RunProgram({ZQ_CONFIG_EXE, "/a"}, "", err), 1);
  const Bytes text = ReadBytes(err);
  // A search with rfind from position 0 can match at the start alone, so the output must begin
  // with the usage line; more text may follow.
  EXPECT_EQ(std::string(text.begin(), text.end()).rfind("Usage: ZQConfig /a ARCHIVE,SCRIPT\n", 0), 0u)
      << std::string(text.begin(), text.end());
}

}  // namespace
