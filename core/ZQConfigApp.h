// The one application object: trace log, assertion report, database
// transactions, and the services lower code asks of the application shell.
#pragma once

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/ZQAppServices.h"
#include "core/ZQProfile.h"
#include "core/ZQTrace.h"
#include "core/ZQWarnErrList.h"

class CZQDatabase;

#define ZQ_VERSION_MAJOR 2
#define ZQ_VERSION_MINOR 1
#define ZQ_VERSION_BUILD 5
#define ZQ_DB_VERSION 154

class CZQConfigApp : public IZQTraceSink {
public:
  CZQConfigApp();
  ~CZQConfigApp();
  CZQConfigApp(const CZQConfigApp&) = delete;
  CZQConfigApp& operator=(const CZQConfigApp&) = delete;

  // ---- trace log ----
  // Formats printf-style; writes and flushes only while the trace is on.
  void Trace(const char* format, ...) __attribute__((format(printf, 2, 3)));
  bool IsTraceOn() const override { return m_bTrace.load(std::memory_order_relaxed); }
  // The trace sink: writes and flushes preformatted text while the log is open.
  void WriteTrace(const char* text, size_t size) override;
  // Opens (true) or closes (false) "ZQConfig.log" in Folders/BuildFilePath
  // (an existing log is emptied, unless another program is writing it: then
  // both add to its end); on opening writes the two header lines, and
  // shows message 227 when the file cannot be opened. Writes the resulting
  // flag to Test/Trace.
  void OpenTraceLog(bool open);
  // Opens the trace on an explicit path (the shell and the tests use it);
  // true when the trace is on afterwards. Writes no header.
  bool OpenTraceFile(const std::string& path);
  std::string GetTraceLogPath() const;

  // ---- assertions ----
  // Traces, shows string 187, ends the main window through the hook; returns 0.
  int AssertFailed(const char* file, int line);
  void SetMainWindowCloser(std::function<void()> closer) { m_fnCloseMainWindow = std::move(closer); }
  int GetAssertCount() const { return m_nAsserts.load(); }

  // ---- database transactions on the main database's workspace ----
  // These are defined with the job database object, in the record-set
  // library (database/recordsets/ZQConfigAppTrans.cpp), which owns the
  // workspace; a program that calls them links that library.
  void BeginTrans();
  // A level that only reads (see CDaoWorkspace::BeginReadTrans).
  void BeginReadTrans();
  void CommitTrans();
  void Rollback();
  CZQDatabase* GetDatabase() const { return m_pDB; }
  // Asks the open job document to update all its views (after the main
  // database was closed and reopened, every record set of the views is gone).
  // The job document sets the updater while it lives (CZQJobDoc); without a
  // document nothing happens.
  void UpdateAllViews(const void* sender = nullptr, long hint = 0, const void* hintObject = nullptr) {
    if (m_fnUpdateAllViews) m_fnUpdateAllViews(sender, hint, hintObject);
  }
  void SetViewUpdater(std::function<void(const void*, long, const void*)> updater) {
    m_fnUpdateAllViews = std::move(updater);
  }
  void SetDatabase(CZQDatabase* db) { m_pDB = db; }

  // ---- prompts ----
  // Shows a text / a string-table entry through the prompt service.
  int MessageBox(const std::string& text, unsigned style = ZQ_MB_OK, int stringId = -1);
  int MessageBoxId(int stringId, unsigned style = ZQ_MB_OK);
  void SetPrompt(IZQPrompt* prompt) { m_pPrompt = prompt; }
  IZQPrompt* GetPrompt() { return m_pPrompt ? m_pPrompt : &m_headless; }

  // ---- windows of the shell ----
  void SetWindowFactory(IZQWindowFactory* factory) { m_pWindows = factory; }
  IZQWindowFactory* GetWindowFactory() const { return m_pWindows; }

  // ---- the open job ----
  void SetJobContext(const IZQJobContext* job) { m_pJob = job; }
  const IZQJobContext& GetJob() const { return m_pJob ? *m_pJob : m_noJob; }

  // ---- profile, title and lists ----
  CZQProfile& GetProfile() { return m_profile; }
  CZQWarnErrList& GetWarnErrList() { return m_warnErrList; }
  // The application title (string 3170), the caption of every message box.
  std::string GetTitle() const;

  // ---- profile operations ----
  // Names the profile: the title, or with `withVersion` "<title> V2.1.5".
  void SetProfileKey(bool withVersion);
  // Reads a list of numbers written by WriteProfileIntList into `values`
  // (at most maxCount numbers, -1: no limit; 0 or below -1 reads none);
  // returns how many were read. A field that is no number reads as 0.
  int GetProfileIntList(const std::string& section, const std::string& entry, std::vector<int>& values,
                        int maxCount);
  // Writes the numbers joined by ","; a negative number is a broken rule.
  void WriteProfileIntList(const std::string& section, const std::string& entry, const std::vector<int>& values);
  // The brand from Jobs/Brand, or the text of the /n switch when it has one.
  void ReadBrand(const std::optional<std::string>& brandSwitch = std::nullopt);
  // The enabled product types from the bits of Jobs/PAC, or of the /p switch.
  void ReadProductMask(const std::optional<std::string>& maskSwitch = std::nullopt);
  // The brand; a broken rule (and 255) before ReadBrand.
  int16_t GetBrand();
  bool IsProductTypeEnabled(int productType, int16_t brand);
  // A warning about an item is given once in a program run (a label a build
  // cuts, display frames the job tree cannot show): true the first time an
  // item and its text are asked about.
  bool FirstLabelWarning(const std::string& item, const std::string& label);
  // Forgets the labels already named (tests).
  void ForgetLabelWarnings();
  const std::vector<uint32_t>& GetEnabledProductTypes() const { return m_productTypes; }

private:
  std::atomic<bool> m_bTrace{false};
  std::mutex m_traceLock;  // guards the stream against a close during a write
  std::FILE* m_pTraceFile = nullptr;
  std::string m_strTracePath;

  std::function<void()> m_fnCloseMainWindow;
  std::atomic<int> m_nAsserts{0};

  CZQDatabase* m_pDB = nullptr;
  std::function<void(const void*, long, const void*)> m_fnUpdateAllViews;
  IZQPrompt* m_pPrompt = nullptr;
  CZQHeadlessPrompt m_headless;
  IZQWindowFactory* m_pWindows = nullptr;
  const IZQJobContext* m_pJob = nullptr;
  CZQNoJobContext m_noJob;
  CZQProfile m_profile;
  CZQWarnErrList m_warnErrList;
  std::vector<uint32_t> m_productTypes;  // enabled product types, ascending
  int16_t m_nBrand = 255;                // 255: not read yet
  // Whether ReadBrand has run: every brand value, 255 too, may be read from
  // the settings, so the brand alone cannot tell.
  std::atomic<bool> m_bBrandRead{false};
  std::mutex m_warnedLabelsLock;
  std::set<std::pair<std::string, std::string>> m_warnedLabels;  // item, label
};

extern CZQConfigApp theApp;

// Reports a broken internal rule; the caller goes on with its fallback value.
#define ZQASSERT(cond) \
  do { if (!(cond)) theApp.AssertFailed(__FILE__, __LINE__); } while (0)
#define ZQVERIFY_FAILED() theApp.AssertFailed(__FILE__, __LINE__)
