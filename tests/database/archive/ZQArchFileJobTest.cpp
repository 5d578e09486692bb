// Job archives written and read back: the byte layout of the file, the
// digest, the entries as gzip streams, archives of older header versions,
// and what a failed write leaves behind.
#include <gtest/gtest.h>

#include <ctime>
#include <sys/stat.h>

#include "core/ZQConfigApp.h"
#include "tests/database/archive/ZQArchTestUtil.h"
#include "tests/support/ZQExpectAsserts.h"

namespace {

// The header of a version-4 archive takes bytes 0 to 27: version, creation time, type byte, three
// zero bytes and a 16-byte digest at offset 12. Index records follow at once.
constexpr size_t kHeader = 28;
// Size of a version-4 index record only. Records of older versions are shorter, so offsets
// computed with this constant hold just for archives of version 4.
constexpr size_t kRecord = 148;

// The lengths are 0, 1, 256, 257 and 1 MiB: nothing at all, both sides of a 256-byte boundary, and
// an entry far larger than a single block.
std::vector<Bytes> SampleContents() {
  return {Bytes{}, MakeContent(1, 2), MakeContent(256, 3), MakeContent(257, 4), MakeContent(1 << 20, 5)};
}

// ExtractEntry and MakeTempFile hand their file over to the caller, so a test must unlink each one
// or TearDown fails. Archive objects local to a test body are destroyed before TearDown runs, so
// the check also covers what their destructors leave.
class ArchFileJob : public ::testing::Test {
protected:
  // Every temporary file of the archive is gone when a test ends.
  void TearDown() override { EXPECT_EQ(ListFolder(ZQGetTempFolder()), std::vector<std::string>{}); }
  // Archives and source files go here, outside ZQGetTempFolder(), because TearDown counts
  // everything in that folder as a leftover.
  CZQTempDir m_dir;
};

// Checks the raw bytes first and reads the archive back afterwards, so a writer and a reader that
// share the same layout mistake do not pass together.
TEST_F(ArchFileJob, RoundTripKeepsLayoutAndContents) {
  const std::vector<Bytes> contents = SampleContents();
  const std::string path = m_dir.File("jobs.zq7job");
  // The creation time is taken inside WriteJobArchive, so the test can only bracket it between two
  // clock readings, in whole seconds.
  const uint32_t before = static_cast<uint32_t>(std::time(nullptr));
  WriteJobArchive(m_dir, path, contents);
  const uint32_t after = static_cast<uint32_t>(std::time(nullptr));
  const Bytes image = ReadBytes(path);

  // Header: version 4, creation time, type 1, three zero bytes, digest.
  ASSERT_GE(image.size(), kHeader);
  EXPECT_EQ(LE32(image, 0), 4u);
  EXPECT_GE(LE32(image, 4), before);
  EXPECT_LE(LE32(image, 4), after);
  EXPECT_EQ(image[8], 1);
  EXPECT_EQ(image[9] | image[10] | image[11], 0);
  EXPECT_EQ(Bytes(image.begin() + 12, image.begin() + 28), ArchiveDigest(image));

  // Index: one record per entry, streams back to back, then the end record.
  const size_t dataOffset = kHeader + (contents.size() + 1) * kRecord;
  // Start and end count from the first byte after the index, and the end is the last byte of the
  // stream, not one past it. A stream from 0 to 31 has 32 bytes, and the next one starts at 32.
  uint32_t expectedStart = 0;
  for (size_t i = 0; i < contents.size(); ++i) {
    SCOPED_TRACE(i);
    const size_t rec = kHeader + i * kRecord;
    EXPECT_EQ(LE32(image, rec), expectedStart);
    const uint32_t end = LE32(image, rec + 4);
    // Strictly greater even for the empty content, because a gzip stream of nothing still has its
    // header and trailer.
    ASSERT_GT(end, expectedStart);
    EXPECT_EQ(image[rec + 8], 0);
    EXPECT_EQ(static_cast<int16_t>(LE16(image, rec + 16)), JobInfo(static_cast<int>(i)).m_nJobID);
    EXPECT_EQ(static_cast<int16_t>(LE16(image, rec + 18)), JobInfo(static_cast<int>(i)).m_nVersionNo);
    EXPECT_EQ(LE32(image, rec + 24), 0x02010005u);

    // The stream is a gzip file for the system's gzip tool.
    const Bytes stream(image.begin() + static_cast<long>(dataOffset + expectedStart),
                       image.begin() + static_cast<long>(dataOffset + end + 1));
    const std::string gz = m_dir.File("entry.gz");
    WriteBytes(gz, stream);
    // The test mode of gzip decodes the stream and compares its CRC and length, so a wrong cut at
    // either end of the stream shows here before the contents are compared.
    EXPECT_EQ(RunProgram({"gzip", "-t", gz}), 0);
    ASSERT_EQ(RunProgram({"gzip", "-dc", gz}, m_dir.File("entry.out")), 0);
    EXPECT_EQ(ReadBytes(m_dir.File("entry.out")) == contents[i], true);
    expectedStart = end + 1;
  }
  // The end record is zero except for the type byte at offset 8. That byte is 0 in the record of a
  // job and 0xFF here.
  Bytes endRecord(kRecord, 0);
  endRecord[8] = 0xFF;
  const size_t endAt = kHeader + contents.size() * kRecord;
  EXPECT_EQ(Bytes(image.begin() + static_cast<long>(endAt), image.begin() + static_cast<long>(endAt + kRecord)),
            endRecord);
  // After the loop expectedStart is the total length of all streams, so this also proves that
  // nothing follows the last one.
  EXPECT_EQ(image.size(), dataOffset + expectedStart);

  // Reading it back.
  CZQArchFileJob arch;
  // The count leaves out the end record, although the index holds one record more than there are
  // entries.
  ASSERT_EQ(arch.Open(path), static_cast<int>(contents.size()));
  EXPECT_EQ(arch.GetHeader().GetVersion(), 4);
  EXPECT_EQ(arch.GetHeader().GetType(), 1);
  for (size_t i = 0; i < contents.size(); ++i) {
    SCOPED_TRACE(i);
    const ZQArchJobInfo info = JobInfo(static_cast<int>(i));
    EXPECT_EQ(arch.GetEntry(static_cast<int>(i)), 148);
    const CZQArchIdxJob& idx = arch.GetJobIndex();
    EXPECT_EQ(idx.GetJobID(), info.m_nJobID);
    EXPECT_EQ(idx.GetVersionNo(), info.m_nVersionNo);
    EXPECT_EQ(idx.GetProduct(), info.m_nProductType);
    EXPECT_EQ(idx.GetBrand(), info.m_nBrand);
    EXPECT_EQ(idx.GetModel(), info.m_nModel);
    EXPECT_EQ(idx.GetSystemType(), info.m_nSystemType);
    EXPECT_EQ(idx.GetCreationDate(), info.m_creationDate);
    EXPECT_EQ(idx.GetDescription(), info.m_strDescription);
    EXPECT_EQ(idx.GetChangedBy(), info.m_strChangedBy);
    EXPECT_EQ(idx.GetJobGUID(), info.m_jobGUID);
    EXPECT_EQ(idx.GetVersionGUID(), info.m_versionGUID);
    EXPECT_EQ(idx.GetFirmwareVersion(), CZQArchIdxJob::FirmwareVersionOf(info.m_nProductType));
    const std::string extracted = arch.ExtractEntry(static_cast<int>(i));
    struct stat st {};
    ASSERT_EQ(::stat(extracted.c_str(), &st), 0);
    // An extracted file can be read and written by its owner alone, like the files from
    // MakeTempFile.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadBytes(extracted) == contents[i], true);
    ::unlink(extracted.c_str());
  }
}

// An empty archive is valid: 28 header bytes plus the 148 of the end record make 176 bytes. Open
// returns 0 instead of failing.
TEST_F(ArchFileJob, ArchiveWithoutEntriesHasNone) {
  const std::string path = m_dir.File("empty.zq7job");
  WriteJobArchive(m_dir, path, {});
  const Bytes image = ReadBytes(path);
  ASSERT_EQ(image.size(), kHeader + kRecord);
  EXPECT_EQ(image[kHeader + 8], 0xFF);
  // Index and data are shorter than one block: the rest of the block is zero.
  EXPECT_EQ(Bytes(image.begin() + 12, image.begin() + 28), ArchiveDigest(image, false));

  CZQArchFileJob arch;
  EXPECT_EQ(arch.Open(path), 0);
  // Asking for an entry that is not there is a caller's mistake, so an assertion is expected
  // besides error 14. The counter covers both calls together.
  CZQExpectAsserts traps;
  EXPECT_EQ(ErrorCodeOf([&] { arch.GetEntry(0); }), 14);
  EXPECT_EQ(ErrorCodeOf([&] { arch.ExtractEntry(0); }), 14);
  EXPECT_GT(traps.Count(), 0);
}

// The digest hashes the whole 256-byte buffer after each read: a short last
// block is followed by the rest of the block before it.
TEST_F(ArchFileJob, DigestOfAShortLastBlockCarriesTheBlockBefore) {
  // One version-4 record and the end record (296 bytes) and 226 data bytes:
  // 2 blocks of 256 and a last block of 10 bytes after the header.
  JobRecordValues v;
  // The end is inclusive: 226 data bytes have the offsets 0 to 225.
  v.end = 225;
  v.jobID = 7;
  const Bytes data = MakeContent(226, 9);
  Bytes image = ArchiveImage(4, 1, {JobRecord(4, v)}, data);
  ASSERT_EQ(image.size() - kHeader, 2 * 256 + 10u);
  const std::string path = m_dir.File("blocks.zq7job");

  WriteBytes(path, image);
  CZQArchFileJob arch;
  // Open checks the digest and the index but does not unpack entries, so plain test bytes can
  // stand where a gzip stream would be.
  EXPECT_EQ(arch.Open(path), 1);

  // A digest of the last 10 bytes alone (zero-filled block) is refused.
  Seal(image, false);
  // The same image apart from the digest, so the error below can only come from the digest
  // comparison.
  WriteBytes(path, image);
  CZQArchFileJob other;
  EXPECT_EQ(ErrorCodeOf([&] { other.Open(path); }), 14);
}

// Archives written with header versions 2 and 3 carry index records of those
// versions; version 1 has no type byte and is no job archive.
TEST_F(ArchFileJob, OlderHeaderVersions) {
  // The 64 bytes are shared by two entries, 0 to 31 and 32 to 63. They are never extracted here,
  // so they need not be gzip streams.
  const Bytes data = MakeContent(64, 11);
  for (int version = 1; version <= 4; ++version) {
    SCOPED_TRACE(version);
    JobRecordValues first, second;
    first.end = 31, first.jobID = 3, first.versionNo = 1, first.systemType = 2, first.product = 4;
    first.description = "First", first.userName = "anna";
    second.start = 32, second.end = 63, second.jobID = 3, second.versionNo = 2;
    const Bytes image = ArchiveImage(version, 1, {JobRecord(version, first), JobRecord(version, second)}, data);
    const std::string path = m_dir.File("v" + std::to_string(version) + ".zq7job");
    WriteBytes(path, image);
    CZQArchFileJob arch;
    if (version == 1) {
      EXPECT_EQ(ErrorCodeOf([&] { arch.Open(path); }), 14);
      continue;
    }
    ASSERT_EQ(arch.Open(path), 2);
    // GetEntry returns the record size of the archive's own version: 112 bytes for version 2, 116
    // for version 3 and 148 for version 4.
    EXPECT_EQ(arch.GetEntry(0), static_cast<int>(JobRecordSize(version)));
    const CZQArchIdxJob& idx = arch.GetJobIndex();
    EXPECT_EQ(idx.GetVersion(), version);
    EXPECT_EQ(idx.GetEnd(), 31u);
    EXPECT_EQ(idx.GetDescription(), "First");
    EXPECT_EQ(idx.GetChangedBy(), "anna");
    EXPECT_EQ(idx.GetSystemType(), 2);
    // Version 2 records have no product field, so the getter falls back to 0. The model of such a
    // record would be looked up in the database, which this fixture does not open, and is
    // therefore asked for only from version 3 on.
    EXPECT_EQ(idx.GetProduct(), version >= 3 ? 4 : 0);
    if (version >= 3) {
      EXPECT_EQ(idx.GetModel(), 0);
    }
    // The reference idx stays bound to the archive's single index object, and GetEntry refills it.
    // Values of entry 0 that are still needed must be copied before this call.
    arch.GetEntry(1);
    EXPECT_EQ(idx.GetStart(), 32u);
    EXPECT_EQ(idx.GetVersionNo(), 2);
  }
}

// The location in the error depends on how far the reader got. A header that is too short or has
// an unknown version is reported with the full path. An archive whose header reads, but which has
// the wrong type or no index, is reported with the file name alone.
TEST_F(ArchFileJob, HeaderFaultsNameTheFile) {
  const struct {
    const char* what;
    Bytes image;
    bool fullPath;
  } rows[] = {
      {"empty file", Bytes{}, true},
      {"three bytes", Bytes{4, 0, 0}, true},
      {"version 5", [] { Bytes b = ArchiveImage(4, 1, {}, {}); PutLE32(b, 0, 5); return b; }(), true},
      {"version 0", [] { Bytes b = ArchiveImage(4, 1, {}, {}); PutLE32(b, 0, 0); return b; }(), true},
      {"version -1", [] { Bytes b = ArchiveImage(4, 1, {}, {}); PutLE32(b, 0, 0xFFFFFFFF); return b; }(), true},
      {"short header", Bytes{4, 0, 0, 0, 1, 2, 3, 4, 1}, true},
      {"firmware archive", ArchiveImage(4, 0, {}, {}), false},
      {"no index", [] { Bytes b(28, 0); b[0] = 4; b[8] = 1; Seal(b); return b; }(), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string path = m_dir.File("bad.zq7job");
    WriteBytes(path, row.image);
    CZQArchFileJob arch;
    try {
      arch.Open(path);
      ADD_FAILURE() << "opened";
    } catch (const CZQError& e) {
      EXPECT_EQ(e.GetCode(), 14);
      EXPECT_EQ(e.GetLocation(), row.fullPath ? path : "bad.zq7job");
      EXPECT_EQ(e.GetErrorMessage(), "Invalid or corrupt archive file: " + e.GetLocation());
    }
  }
}

TEST_F(ArchFileJob, TraceNamesTheSteps) {
  CZQTempDir traceDir;
  ASSERT_TRUE(theApp.OpenTraceFile(traceDir.File("trace.log")));
  const std::string path = m_dir.File("traced.zq7job");
  WriteJobArchive(m_dir, path, {MakeContent(10)});
  Bytes image = ReadBytes(path);
  {
    CZQArchFileJob arch;
    arch.Open(path);
  }
  // Byte 40 is offset 12 of the first record, in its time stamp. Start, end and type stay valid,
  // so the index passes and only the digest reveals the change.
  image[40] ^= 1;
  WriteBytes(path, image);
  {
    CZQArchFileJob arch;
    EXPECT_EQ(ErrorCodeOf([&] { arch.Open(path); }), 14);
  }
  // theApp is shared by all tests of the program, so the trace has to end here, and before the
  // file is read.
  theApp.OpenTraceLog(false);
  const Bytes trace = ReadBytes(traceDir.File("trace.log"));
  const std::string text(trace.begin(), trace.end());
  // Each text is searched for on its own, so their order is not tested. The header line stops
  // before the creation time, which differs from run to run.
  const std::vector<std::string> lines = {"CZQArchBase::Create " + path + "\n",
                                         "CZQArchBase::Close 1 Entries\n",
                                         "CZQArchBase::Open: " + path + "\n",
                                         "   Header version 4, type 1, created on ",
                                         "CZQArchFileJob::IndexValidate Entry 0 - Job 1 Version 10\n",
                                         "  CZQArchBase::HashFile *** Bad file hash***\n"};
  for (const auto& line : lines)
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

// An archive that cannot be opened as a file gives 13, distinct from 14 for one that opens but
// holds bad data.
TEST_F(ArchFileJob, MissingArchiveIsAFileError) {
  CZQArchFileJob arch;
  EXPECT_EQ(ErrorCodeOf([&] { arch.Open(m_dir.File("none.zq7job")); }), 13);
}

// ---- writing ----

TEST_F(ArchFileJob, WriterStoppedEarlyStillFinishesTheArchive) {
  const std::string path = m_dir.File("early.zq7job");
  const std::string source = m_dir.File("entry");
  WriteBytes(source, MakeContent(1000));
  {
    // No Close is called: the destructor at the end of this block must write the index and put the
    // archive under its name. The failed AddFile in between must not spoil the entry already
    // added.
    CZQArchFileJob arch;
    arch.Create(path);
    arch.SetJobInfo(JobInfo(0));
    arch.AddFile(source);
    // A missing file adds nothing.
    EXPECT_EQ(ErrorCodeOf([&] { arch.AddFile(m_dir.File("missing")); }), 13);
  }
  CZQArchFileJob arch;
  ASSERT_EQ(arch.Open(path), 1);
  const std::string out = arch.ExtractEntry(0);
  EXPECT_EQ(ReadBytes(out) == MakeContent(1000), true);
  ::unlink(out.c_str());
}

TEST_F(ArchFileJob, FailedWriteLeavesNothingUnderTheName) {
  // The name is taken by a folder: the archive cannot be put there.
  const std::string path = m_dir.File("taken");
  ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
  {
    CZQArchFileJob arch;
    // Create succeeds although the name is taken, because the target is only touched when the
    // archive is closed.
    arch.Create(path);
    EXPECT_EQ(arch.GetMode(), CZQArchBase::kModeWrite);
    EXPECT_EQ(ErrorCodeOf([&] { arch.Close(); }), 13);
    // The mode falls back to none even when Close throws, and the listings below show that the
    // unfinished file was removed as well.
    EXPECT_EQ(arch.GetMode(), CZQArchBase::kModeNone);
  }
  EXPECT_EQ(ListFolder(m_dir.Path()), std::vector<std::string>{"taken"});
  EXPECT_EQ(ListFolder(path), std::vector<std::string>{});

  // A folder that does not exist.
  CZQArchFileJob arch;
  // Here Create itself fails, since it already needs the target's folder for its working file.
  EXPECT_EQ(ErrorCodeOf([&] { arch.Create(m_dir.File("no/such/folder.zq7job")); }), 13);
  EXPECT_EQ(arch.GetMode(), CZQArchBase::kModeNone);
}

TEST_F(ArchFileJob, ExistingArchiveIsReplacedOnlyWhenComplete) {
  const std::string path = m_dir.File("jobs.zq7job");
  WriteJobArchive(m_dir, path, {MakeContent(10)});
  const Bytes old = ReadBytes(path);
  {
    CZQArchFileJob arch;
    arch.Create(path);
    // Job info without a following AddFile makes no entry, which is why the new archive opens with
    // 0 entries below.
    arch.SetJobInfo(JobInfo(0));
    EXPECT_EQ(ReadBytes(path), old);  // untouched while the new one is written
    // The two names are the old archive and the working file of the new one, which lies in the
    // same folder until the destructor finishes it.
    EXPECT_EQ(ListFolder(m_dir.Path()).size(), 2u);
  }
  EXPECT_EQ(ListFolder(m_dir.Path()), std::vector<std::string>{"jobs.zq7job"});
  CZQArchFileJob arch;
  EXPECT_EQ(arch.Open(path), 0);
}

TEST_F(ArchFileJob, TemporaryFilesArePrivate) {
  const std::string folder = ZQGetTempFolder();
  struct stat st {};
  // lstat does not follow links, so a link to a folder would fail the check after it.
  ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  const std::string file = CZQArchBase::MakeTempFile();
  EXPECT_EQ(file.rfind(folder + "/~zq", 0), 0u);
  ASSERT_EQ(::lstat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 0);
  EXPECT_NE(CZQArchBase::MakeTempFile(), file);
  // Two files were made, one by the call inside the expectation above. Both must go, or TearDown
  // reports them.
  for (const auto& name : ListFolder(folder)) ::unlink((folder + "/" + name).c_str());
}

TEST_F(ArchFileJob, TemporaryFolderThatIsALinkIsRefused) {
  // Copied into a string because setenv may invalidate what getenv returned. The variable must be
  // set when the test runs.
  const std::string saved = std::getenv("XDG_CACHE_HOME");
  CZQTempDir cache;
  ASSERT_EQ(::mkdir(cache.File("ZQConfig").c_str(), 0700), 0);
  // The link leads to a folder that exists and can be written, so the refusal is due to the link
  // itself.
  ASSERT_EQ(::symlink(m_dir.Path().c_str(), cache.File("ZQConfig/tmp").c_str()), 0);
  setenv("XDG_CACHE_HOME", cache.Path().c_str(), 1);
  const int code = ErrorCodeOf([] { CZQArchBase::MakeTempFile(); });
  // Restored before anything is checked, because TearDown calls ZQGetTempFolder and must look in
  // the usual folder.
  setenv("XDG_CACHE_HOME", saved.c_str(), 1);
  EXPECT_EQ(code, 50);
}

}  // namespace
