// The Display Firmware Data Structure dialog without its window: the entry
// ranges, the refresh period, reading a range of a structure's entries from
// the panel into the hexadecimal output, and the log file.
#pragma once

#include <cstdio>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "structs/ZQStructLink.h"

class CZQStruct;

class CZQDispStructPresenter : public IZQTextSink {
public:
  struct Ranges {
    int startMax;  // the start-entry spin runs 0 .. startMax
    int countMax;  // the number-of-entries spin runs 0 .. countMax
  };
  // The spins' ranges for a structure of `maxEntries` at `start`.
  static Ranges GetRanges(int maxEntries, int start);
  // The stored values: start 0 .. max - 1, count 1 .. max, hours 0-23,
  // minutes and seconds 0-59.
  static bool CheckValues(int maxEntries, int start, int count, int hours, int minutes, int seconds) {
    return !Refusal(maxEntries, start, count, hours, minutes, seconds);
  }
  // The first value outside its range, and the text that says so: "Please
  // enter an integer between 1 and 32 for the number of entries."
  enum class Field { Start, Count, Hours, Minutes, Seconds };
  struct Refused {
    Field field;
    std::string text;
  };
  static std::optional<Refused> Refusal(int maxEntries, int start, int count, int hours, int minutes, int seconds);
  // The refresh period in milliseconds.
  static int PeriodMs(int hours, int minutes, int seconds) { return (seconds + 60 * minutes + 3600 * hours) * 1000; }

  // The CPUs offered, from the configured and the actual CPU-type tables
  // (0xFF: none): those with a type, neither of them a repeater type 16 to
  // 18, and never CPU 31.
  static std::vector<int> DisplayCpus(const uint8_t configured[64], const uint8_t actual[64]);
  // "%-2.2d %s": the CPU number and the tag of its type.
  static std::string CpuText(int cpu, const std::string& tag);
  // The structures of a display set for a CPU, in the set's order: the
  // system-wide ones and those of the CPU.
  static std::vector<CZQStruct*> StructsOfCpu(const std::vector<CZQStruct*>& set, int cpu);
  // The name, "<name> - Loop <n>" for a loop's structure.
  static std::string StructText(const CZQStruct& s);

  CZQDispStructPresenter() = default;
  ~CZQDispStructPresenter() override;
  CZQDispStructPresenter(const CZQDispStructPresenter&) = delete;
  CZQDispStructPresenter& operator=(const CZQDispStructPresenter&) = delete;

  // Reads `count` entries from `start` of the structure from the panel and
  // appends "hh:mm:ss <name> entries <first> - <last>", the structure's hex
  // dump and an empty line. Link errors are thrown (CZQError).
  void ReadStruct(CZQStruct& s, IZQStructLink& link, int start, int count, std::time_t now);

  // The output; while logging, every text also goes to the log file.
  void AppendText(const std::string& text) override;
  void Clear() { m_strOutput.clear(); }
  const std::string& GetOutput() const { return m_strOutput; }

  // The log file "Log to File" offers: the open job's name with the log
  // extension ("Job1-01.log"), "Panel.log" while no job is open.
  static std::string DefaultLogName();
  // Starts logging into `path` (an existing file is replaced) with the line
  // "\n******* <path> opened: <asctime>". False when the file cannot be made:
  // why (the open job database, or the system's reason) has been shown.
  bool OpenLog(const std::string& path, std::time_t now);
  void CloseLog();
  bool IsLogging() const { return m_pLog != nullptr; }

private:
  std::string m_strOutput;
  std::FILE* m_pLog = nullptr;
};
