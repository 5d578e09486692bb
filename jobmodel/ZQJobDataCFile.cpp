// Validation of a job version and its C-source file of configuration
// defaults, with the build script of its CPUs in a trailing comment.
#include <chrono>
#include <memory>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQDumpFile.h"
#include "core/ZQFileUtil.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetJob.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQRecordset.h"
#include "jobmodel/ZQJobData.h"
#include "database/recordsets/ZQJobInfo.h"
#include "products/ZQProductLimits.h"
#include "jobmodel/ZQWarningsList.h"
#include "platform/fileio/ZQTempFile.h"
#include "structs/ZQSCUCPUTypes.h"
#include "structs/ZQSCULoopInfo.h"
#include "database/recordsets/ZQShownGate.h"
#include "core/ZQError.h"

namespace {

// The C-source file is a text file of the firmware build on the panel
// maker's side: every line feed is written as CR LF.
class CZQCRLFDumpFile : public CZQDumpFile {
public:
  // Splits the text at each line feed and passes the pieces to the base class, with start marking
  // the first byte not yet written: "a\nb" goes out as "a", CR LF, "b". A carriage return in the
  // text is kept as it is, so callers must pass plain "\n"; "\r\n" would come out as CR CR LF.
  void Write(const char* text, size_t length) override {
    size_t start = 0;
    for (size_t i = 0; i < length; ++i) {
      // A zero byte ends the text even when length says more. Cutting length here also keeps the
      // tail write after the loop from going past it.
      if (text[i] == '\0') {
        length = i;
        break;
      }
      if (text[i] != '\n') continue;
      CZQDumpFile::Write(text + start, i - start);
      CZQDumpFile::Write("\r\n", 2);
      start = i + 1;
    }
    if (length > start) CZQDumpFile::Write(text + start, length - start);
  }
};

const char* const kSeparator = "\n//------------------------------------------------------\n";

// One row per CPU type that the build script can make. The three texts are indexed by the firmware
// range worked out in WriteBuildScript, and revision is an index into its revisions array, so both
// orders must stay in step with that function.
struct SCPUScriptRow {
  int cpuType;
  const char* text[3];  // below 0x00070007 / below V2.3 / from V2.3
  int revision;         // 0 master, 1 lcd, 2 adder, 3 the constant 1, 4 the constant 0
  bool expMaster;       // from V2.3 the hardware text is "expmaster" on a system type other than 0
};

// A CPU type without a row here, such as 3, gets no build step in the script and raises no error.
const SCPUScriptRow kCPUScript[] = {
    {0, {"main_cpu", "ss500_main", "s500_master"}, 0, true},
    {1, {"sh_disp", "sh_disp", "sd_annun"}, 1, false},
    {2, {"ss500_adder", "ss500_adder", "s500_lc"}, 3, false},
    {4, {"io_adder", "io_adder", "convckt_lc"}, 2, false},
    {5, {"hochiki_main", "hochiki_main", "hochiki_master"}, 0, false},
    {6, {"conv_main", "conv_main", "conv_master"}, 4, true},
};

// Writes the batch script inside one C comment, so that the dump stays a C source file. The
// comment opens before "__Makeld2.bat__" and closes on the line after ":END", so nothing written
// in between may contain the closing comment mark.
void WriteBuildScript(CZQDumpFile& dc, const CZQSCUCPUTypes& cpuTypes, int16_t jobID, int16_t versionNo,
                      uint32_t f, bool language, int master, int lcd, int adder, uint8_t systemType,
                      const std::string& date) {
  // The upper half of the firmware number holds major and minor version: 0x02030001 (V2.3.1) gives
  // 0x0203.
  const uint32_t v = f >> 16;
  dc << "// -------------------------------------------------------------------------\n"
     << "//\n"
     << "// The balance of the file defines the makeld2.bat program to build this job\n"
     << "//\n"
     << "/* __Makeld2.bat__\n"
     << "echo.  > make.log\n\n";
  dc << "echo Build file for " << CZQJobInfo::FormatJobName(jobID, versionNo) << " >> make.log\n";
  dc << "echo created by ZQConfig Version " << ZQ_VERSION_MAJOR << "." << ZQ_VERSION_MINOR << "."
     << ZQ_VERSION_BUILD << " on " << date << " >> make.log\n"
     << "echo.  >> make.log\n\n"
     << "set zqerr=1\n\n";
  const char* system = systemType != 0 ? "zq7000big" : "zq7000base";
  // Picks the text column: 0x00070006 gives 0, 0x00070007 gives 1 because its upper half 0x0007 is
  // below 0x0203, and 0x02030000 gives 2.
  const int range = f < 0x00070007 ? 0 : (v < 0x0203 ? 1 : 2);
  for (int i = 0; i < CZQSCUCPUTypes::MAX_CPUS; ++i) {
    const int t = cpuTypes.GetEntry(i);
    const SCPUScriptRow* row = nullptr;
    for (const SCPUScriptRow& r : kCPUScript)
      if (r.cpuType == t) row = &r;
    if (!row) continue;
    // The order must match the revision codes in kCPUScript; the last two entries are the
    // constants 1 and 0, for CPUs whose revision the caller does not supply.
    const int revisions[] = {master, lcd, adder, 1, 0};
    const int h = revisions[row->revision];
    const std::string hardware = (range == 2 && row->expMaster && systemType != 0) ? "expmaster" : "base";
    const std::string label = ZQFormat("CPU_%02i", i);
    std::string make;
    if (range == 2) {
      // The doubled percent sign leaves "%1" in the script, the batch file's own first argument.
      // The firmware number is padded to eight hex digits, as in 0x02030001.
      make = ZQFormat("make CPU_NO=%s CPUTYPE=%s CONFIG=%%1 FWVER=%#010x HWTYPE=%s SYSTYPE=%s LANGTYPE=%s",
                      label.c_str(), row->text[range], f, hardware.c_str(), system, language ? "french" : "english");
    } else {
      make = ZQFormat("make PRODUCT=%s HWREV=%i CONFIG=%%1 CPU_NO=%s BUILD_VERS=%#010x", row->text[range], h,
                      label.c_str(), f);
    }
    make += " >> make.log\n";
    dc << "echo.\n" << "echo Building " << label << "...\n" << make;
    // The first form runs through the formatter and needs "%%1", the second is a plain literal and
    // needs "%1"; both put "%1" into the script.
    const std::string folder = range == 2 ? ZQFormat("%%1\\%s\\exe\\s19\\", system) : "%1\\exe\\s19\\";
    // A CPU whose output file does not exist makes the script jump to END, past "set zqerr=0", so
    // zqerr keeps the 1 set at the top and tells the batch file's caller that the build failed.
    dc << "if not exist " << folder << label << ".1" << " goto END\n\n";
  }
  dc << "echo.\n"
     << "echo *** All CPU's built successfully! ***\n"
     << "echo. >> make.log\n"
     << "echo *** All CPU's built successfully! *** >> make.log\n\n"
     << "set zqsystype=" << system << "\n"
     << "set zqerr=0\n\n"
     << ":END\n"
     << "rem ** end ** */ \n";
}

}  // namespace

// Fills a request with the product's default firmware and fixed hardware revisions, then hands it
// to Validate. Errors thrown here, before Validate starts, reach the caller, whereas Validate
// reports a CZQError itself and returns false.
bool CZQJobData::ValidateLatest(int16_t jobID, int16_t versionNo, bool writeCFile, bool language) {
  CSetJob job;
  if (!job.OpenVersion(jobID, ZQ_NO_VERSION))
    throw CZQShownGate::Refusal(ZQFormat("Job %i", static_cast<int>(jobID)));  // another program deleted it
  const int product = job.GetProduct();
  job.Close();
  // A product the program does not serve (another program stored it) is not validated.
  if (product > 6) throw CZQError(ZQERR_INVALID_VALUE, "[Jobs]", ZQFormat("ProductType %i", product));
  ZQValidateRequest request;
  request.jobID = jobID;
  request.versionNo = versionNo;
  request.writeCFile = writeCFile;
  request.firmwareVersion = static_cast<uint32_t>(CZQProductLimits::GetDefaultFirmware(product));
  request.language = language;
  request.masterRevision = 4;
  request.lcdRevision = 1;
  request.adderRevision = 2;
  return Validate(request);
}

// Builds the structs, writes the C file if asked and frees the structs again. True means that
// every requested step succeeded. After false, m_nValidationStop tells the cases apart: 0 when
// BuildStructs itself returned false, otherwise the code of the error that stopped the run.
bool CZQJobData::Validate(const ZQValidateRequest& r) {
  theApp.Trace("CZQJobData::Validate open recordsets on entry: %i, %i\n", CZQRecordset::s_nOpenSets,
               CZQRecordset::s_nMaxOpenSets);
  theApp.Trace("CZQJobData: Validating Job %d, Version %d\n", r.jobID, r.versionNo);
  theApp.Trace("           for product version %#08x, Mstr Rev %d, LCD %d, Conv. %d\n", r.firmwareVersion,
               r.masterRevision, r.lcdRevision, r.adderRevision);
  bool result = false;
  m_nValidationStop = 0;
  try {
    const auto start = std::chrono::steady_clock::now();
    const uint8_t systemType = GetSystemType(r.jobID, r.versionNo);
    // Validation has a warnings action of its own: its Yes imports nothing.
    if (BuildStructs(r.jobID, r.versionNo, r.firmwareVersion, systemType, ZQ_WARN_VALIDATE, false)) {
      theApp.Trace("CZQJobData::Validate open recordsets after build: %i, %i\n", CZQRecordset::s_nOpenSets,
                   CZQRecordset::s_nMaxOpenSets);
      const auto secs = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
      // Minutes and seconds, so 125 seconds are traced as 02:05.
      theApp.Trace("CZQJobData::Validate Build time: %s\n",
                   ZQFormat("%02lld:%02lld", static_cast<long long>(secs.count() / 60),
                            static_cast<long long>(secs.count() % 60))
                       .c_str());
      if (r.writeCFile)
        DumpCFile(r.jobID, r.versionNo, r.firmwareVersion, r.language, r.masterRevision, r.lcdRevision,
                  r.adderRevision);
      result = true;
    }
  } catch (const CZQError& e) {
    // An error with code 0 is stored as ZQERR_GENERAL, because 0 in m_nValidationStop stands for a
    // run that no error stopped.
    m_nValidationStop = e.GetCode() == 0 ? ZQERR_GENERAL : e.GetCode();
    e.ReportError();
    result = false;
  }
  // Reached after success, refusal and a caught error alike. It has to follow DumpCFile, which
  // still reads the structs.
  DeleteStructs();
  theApp.Trace("CZQJobData::Validate open recordsets on exit: %i, %i\n", CZQRecordset::s_nOpenSets,
               CZQRecordset::s_nMaxOpenSets);
  return result;
}

void CZQJobData::DumpCFile(int16_t jobID, int16_t versionNo, uint32_t f, bool language, int master, int lcd,
                           int adder) {
  const std::string path = ZQBuildFilePath(CZQJobInfo::FormatJobName(jobID, versionNo) + ".c");
  // Written to a new file of its own beside the target and renamed onto it:
  // a failed write leaves no half file under the name, and another program
  // building the same version at the same time writes into a file of its own.
  CZQFileRemover temp;
  try {
    CZQPosixFile created = ZQCreateBeside(path);
    // The remover takes the path as soon as the file exists, so each later throw deletes it. The
    // handle is then closed because the dump file opens the same path by name.
    temp.Reset(created.GetPath());
    created.Close();
  } catch (const CZQError&) {
    throw CZQError(ZQERR_FILE_WRITE, path, "");
  }
  // Declared after temp on purpose: locals are destroyed in reverse order, which closes this file
  // first when an exception leaves the function.
  CZQCRLFDumpFile file;
  if (!file.Open(temp.GetPath())) throw CZQError(ZQERR_FILE_WRITE, path, "");
  // On a failure the file is closed before its remover deletes it.
  WriteCFile(file, jobID, versionNo, f, language, master, lcd, adder, ZQLongDateNow());
  file.Close();
  if (std::rename(temp.GetPath().c_str(), path.c_str()) != 0) throw CZQError(ZQERR_FILE_WRITE, path, "");
  // Only after the rename has succeeded does the remover give up the path, which by then no longer
  // names a file.
  temp.Release();
}

void CZQJobData::WriteTestDump(int16_t versionNo) { DumpCFile(0, versionNo, 0, false, 0, 0, 0); }

// Writes the comment header, the includes, the CPU types, the loops, each struct in list order and
// last the build script. The date is passed in, so that header and script carry the same text.
void CZQJobData::WriteCFile(CZQDumpFile& dc, int16_t jobID, int16_t versionNo, uint32_t f, bool language,
                            int master, int lcd, int adder, const std::string& date) {
  const uint32_t v = f >> 16;
  CZQDlgAbort dlg(false, false, m_pProgressParent);
  dlg.Start(ZQFormat(ZQLoadString(156).c_str(), jobID, versionNo), 0, static_cast<int>(m_list.size()), 1);

  // The header shows -1 as the database version when the application has no database.
  int dbVersion = -1;
  if (CZQDatabase* db = theApp.GetDatabase()) dbVersion = db->GetDbVersion();
  dc << "// ZQConfig Version " << ZQ_VERSION_MAJOR << "." << ZQ_VERSION_MINOR << "." << ZQ_VERSION_BUILD
     << ", Built " << ZQProgramBuildTime() << ", Database Version " << dbVersion << "\n";
  dc << "// Dump of Job: " << jobID << ", Version: " << versionNo << " on " << date << "\n";
  // Splits the number into major, minor and build: 0x02030001 is written as 2.3.1.
  dc << "// For ZQ7000 Firmware Version: " << static_cast<int>(f >> 24) << "." << static_cast<int>((f >> 16) & 0xFF)
     << "." << static_cast<int>(f & 0xFFFF) << "\n";
  dc << "// Hardware Revisions - Master CPU: " << master << ", DLW-LCD: " << lcd << ", Conventional Adder: " << adder
     << "\n\n";
  for (const char* header : {"scucfg.h", "fcucfg.h", "raucfg.h", "tmucfg.h", "ioucfg.h", "lcucfg.h", "fpucfg.h",
                             "dsucfg.h", "cmdcfg.h", "sducfg.h"})
    dc << "#include \"" << header << "\"\n";
  if (f >= 0x00070007) dc << "#include \"hlucfg.h\"\n";
  // The section opened here is closed after the last struct under the same condition; change both
  // together.
  if (v >= 0x0203) dc << "#pragma section {cfgdflt}\n";

  if (m_pCPUTypes) m_pCPUTypes->Dump(dc);
  dc << kSeparator;
  if (m_pLoopInfo) m_pLoopInfo->Dump(dc);
  dc << kSeparator;
  for (CZQStruct* s : m_list) {
    dc << "\n";
    const bool onCPU = s->GetCPUNo() != CZQStruct::NO_CPU;
    // The guard has the same two-digit name that the build script passes as CPU_NO, for example
    // CPU_03. Structs without a CPU stay outside any guard and so belong to the build of every
    // CPU.
    if (onCPU) dc << ZQFormat("#ifdef CPU_%.2i\n", s->GetCPUNo());
    theApp.Trace("%s Validated\n", s->GetRuntimeClass()->m_pszClassName);
    s->Dump(dc);
    dc << kSeparator;
    if (onCPU) dc << "#endif\n";
    dlg.Step();
  }
  if (v >= 0x0203) dc << "#pragma section {}\n";
  // The script needs the CPU types to know what to build, and is left out for firmware below V0.5.
  if (v >= 5 && m_pCPUTypes) {
    WriteBuildScript(dc, *m_pCPUTypes, jobID, versionNo, f, language, master, lcd, adder,
                     GetSystemType(jobID, versionNo), date);
  }
}
