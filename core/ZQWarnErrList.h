// The application-wide list of validation messages.
#pragma once

#include <string>
#include <vector>

class CZQWarnErrList {
public:
  enum Kind { Warning = 0, Error = 1 };
  struct Entry {
    int kind;          // 0 warning, 1 error (other kinds are stored as errors)
    std::string text;  // line feeds turned into blanks
  };

  // Appends one message; never throws.
  void Add(int kind, const std::string& text) noexcept;
  void Clear();
  // Removes every entry and sets the counters to 0 (before each build and
  // each device-tag import).
  void Reset() { Clear(); }

  const std::vector<Entry>& GetEntries() const { return m_entries; }
  size_t GetCount() const { return m_entries.size(); }
  int GetWarningCount() const { return m_nWarnings; }
  int GetErrorCount() const { return m_nErrors; }
  int GetOtherCount() const { return m_nOther; }

private:
  std::vector<Entry> m_entries;
  int m_nWarnings = 0;
  int m_nErrors = 0;
  int m_nOther = 0;
};
