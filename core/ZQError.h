// The error value of the whole program: thrown by value, caught by reference.
// Its codes are named in resources/ZQErrorCodes.h; code N shows string-table
// entry ZQ_IDS_ERROR_BASE + N. Creating an error traces one line through the
// trace sink (core/ZQTrace.h).
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "resources/ZQErrorCodes.h"

// Anything that can name itself in an error message the way a configuration
// structure does ("<name> for Loop Number <loop> on CPU <cpu>"). The
// configuration structures implement it.
class CZQErrorSource {
public:
  virtual ~CZQErrorSource() = default;
  virtual std::string GetName() const = 0;
  virtual int GetCPUNo() const = 0;
  virtual int GetLoopNo() const = 0;
};

class CZQError : public std::exception {
public:
  CZQError() = default;
  CZQError(int code, std::string_view location, std::string_view info);
  CZQError(int code, int a, int b);
  CZQError(int code, std::string_view location, int n);
  CZQError(int code, const CZQErrorSource* source, int n);
  CZQError(int code, const CZQErrorSource* source, std::string_view info);
  ~CZQError() override = default;

  // The message text (GetErrorMessage), for handlers of std::exception.
  const char* what() const noexcept override;

  // A database engine error turned into ZQERR_DATABASE ("Database error in %1\n\n%2"):
  // location is the record set's class name or the engine error's source.
  static CZQError Database(int status, std::string_view location, std::string_view description);
  // A file error turned into ZQERR_FILE_ACCESS ("Error accessing file %1\n%2").
  static CZQError File(std::string_view fileName, std::string_view message);

  int GetCode() const { return m_nCode; }
  const std::string& GetLocation() const { return m_strLocation; }
  const std::string& GetInfo() const { return m_strInfo; }
  int GetExtra() const { return m_nExtra; }

  // String ZQ_IDS_ERROR_BASE + code with %1 = location and %2 = info; with no
  // entry, or code 0: entry ZQ_IDS_ERROR_BASE ("Unknown error: %1 ") with the
  // code, then a blank line, the location and the info on lines of their own.
  std::string GetErrorMessage() const;
  // Shows the message through the prompt service (OK, no icon).
  void ReportError() const;
  void Clear();

  // Location text of a configuration structure (ZQ_IDS_LOCATION_LOOP_CPU and
  // ZQ_IDS_LOCATION_CPU).
  static std::string SourceLocation(const CZQErrorSource* source);

protected:
  void TraceCreated() const;

  int m_nCode = 0;
  std::string m_strLocation;
  int m_nExtra = 0;
  std::string m_strInfo;

private:
  mutable std::string m_strWhat;  // the text what() last returned
};

// An error of a failed system call: info is the text of errno (or of the
// given error number), or the number as "%#010x" when the system has none.
class CZQErrWinAPI : public CZQError {
public:
  CZQErrWinAPI(int code, std::string_view location);            // uses errno
  CZQErrWinAPI(int code, std::string_view location, int sysErr);
  int GetSystemError() const { return m_nSysErr; }

private:
  int m_nSysErr = 0;
};
