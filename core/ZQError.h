// The error value of the whole program: thrown by value, caught by reference.
#pragma once

#include <string>
#include <string_view>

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

class CZQError {
public:
  CZQError() = default;
  CZQError(int code, std::string_view location, std::string_view info);
  CZQError(int code, int a, int b);
  CZQError(int code, std::string_view location, int n);
  CZQError(int code, const CZQErrorSource* source, int n);
  CZQError(int code, const CZQErrorSource* source, std::string_view info);
  virtual ~CZQError() = default;

  // A database engine error turned into code 2 ("Database error in %1\n\n%2"):
  // location is the record set's class name or the engine error's source.
  static CZQError Database(int status, std::string_view location, std::string_view description);
  // A file error turned into code 13 ("Error accessing file %1\n%2").
  static CZQError File(std::string_view fileName, std::string_view message);

  int GetCode() const { return m_nCode; }
  const std::string& GetLocation() const { return m_strLocation; }
  const std::string& GetInfo() const { return m_strInfo; }
  int GetExtra() const { return m_nExtra; }

  // String 1000 + code with %1 = location and %2 = info; entry 1000
  // ("Unknown error: %1 ") with the code when there is no entry or code is 0.
  std::string GetErrorMessage() const;
  // Shows the message through the prompt service (OK, no icon).
  void ReportError() const;
  void Clear();

  // Location text of a configuration structure (strings 129 and 130).
  static std::string SourceLocation(const CZQErrorSource* source);

protected:
  void TraceCreated() const;

  int m_nCode = 0;
  std::string m_strLocation;
  int m_nExtra = 0;
  std::string m_strInfo;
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
