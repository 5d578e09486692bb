#include "app/jobdoc/ZQDevTags.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <set>
#include <memory>
#include <tuple>
#include <unistd.h>

#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQPanelText.h"
#include "core/ZQError.h"
#include "core/ZQFileUtil.h"
#include "core/ZQInputFile.h"
#include "core/ZQStrings.h"
#include "core/ZQWarnErrList.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetInputCircuitsSYS.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "database/recordsets/SetOutputCircuitsSYS.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "resources/ZQStringIds.h"
#include "views/ZQTagLines.h"

namespace {

struct Entry {
  int loop, address, subAddr;
  std::string line;
};

// A switch input is no device on the loop: every one of them stands at
// address 0 of loop 0, so a line could not tell them apart.
bool IsLoopDevice(const CSetInputCircuitsSYS& set) {
  return set.m_InputCircuitsDevType != CSetInputCircuits::kSwitchInputType;
}
bool IsLoopDevice(const CSetOutputCircuitsSYS&) { return true; }

template <class Set>
void CollectEntries(Set& set, std::vector<Entry>& entries, uint8_t Set::*loop, std::string Set::*tag) {
  for (; !set.IsEOF(); set.MoveNext()) {
    if (!IsLoopDevice(set)) continue;
    const int address = set.m_DevAddr > 240 ? set.m_PrimDevAddr : set.m_DevAddr;
    const int sub = set.GetSubAddr();
    const std::string& text = set.*tag;
    const std::string line = ZQFormat("%d, %d, %d, ", set.*loop, address, sub) +
                             ZQQuoteTagField(ZQFirstChars(text, kZQTagLineChars)) + ", " +
                             ZQQuoteTagField(ZQCharSlice(text, kZQTagLineChars)) + ", " +
                             ZQQuoteTagField(set.m_SYSDevTypesTag) + "\r\n";
    entries.push_back({set.*loop, address, sub, line});
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A decimal number from 0 to `max`: blanks may stand before and after it, a
// minus sign before it; anything else in the field refuses it. A number the
// field cannot hold is refused, never cut to its low bits: it would name
// another device. The message of a refusal is the one the trace shows.
bool ReadNumber(const std::string& field, int max, int& value, std::string& message) {
  size_t first = 0;
  while (first < field.size() && IsBlank(field[first])) ++first;
  size_t last = field.size();
  while (last > first && IsBlank(field[last - 1])) --last;
  long long number = 0;
  const char* begin = field.data() + first;
  const char* end = field.data() + last;
  const auto [stop, ec] = std::from_chars(begin, end, number, 10);
  if (ec == std::errc::invalid_argument || stop != end || begin == end) {
    message = "invalid stoi argument";
    return false;
  }
  if (ec == std::errc::result_out_of_range || number < 0 || number > max) {
    message = "stoi argument out of range";
    return false;
  }
  value = static_cast<int>(number);
  return true;
}

// A tag half is a line of the panel: no more than 20 characters, each with a
// Windows-1252 form. A longer one is refused, never cut.
bool IsTagText(const std::string& field, std::string& message) {
  switch (ZQFitPanelText(field, kZQTagLineChars)) {
    case EZQTextFit::Fits: return true;
    case EZQTextFit::TooLong: message = "tag text is longer than 20 characters"; break;
    case EZQTextFit::NotShown: message = "tag text has a character a panel cannot show"; break;
  }
  return false;
}

struct Circuit {
  bool input;
  int16_t cktNo, devAddr, primDevAddr;
  std::string tag;
};

std::vector<Circuit> LoopCircuits(CZQDatabase* db, int16_t jobID, int16_t versionNo, uint8_t loop) {
  std::vector<Circuit> circuits;
  CSetInputCircuits in(db);
  if (in.OpenLoop(jobID, versionNo, loop, "CktNo"))
    for (; !in.IsEOF(); in.MoveNext())
      if (in.m_DevType != CSetInputCircuits::kSwitchInputType)
        circuits.push_back({true, in.m_CktNo, in.m_DevAddr, in.m_PrimDevAddr, in.m_Tag});
  CSetOutputCircuits out(db);
  if (out.OpenLoop(jobID, versionNo, loop, "CktNo"))
    for (; !out.IsEOF(); out.MoveNext())
      circuits.push_back({false, out.m_CktNo, out.m_DevAddr, out.m_PrimDevAddr, out.m_Tag});
  return circuits;
}

// The input circuit that matches, else the output circuit; null when none.
template <class Pred> const Circuit* FindCircuit(const std::vector<Circuit>& circuits, Pred pred) {
  for (bool input : {true, false})
    for (const Circuit& c : circuits)
      if (c.input == input && pred(c)) return &c;
  return nullptr;
}

}  // namespace

std::string ZQFitText20(const std::string& text) { return ZQPadChars(text, kZQTagLineChars); }

std::string ZQQuoteTagField(const std::string& field) {
  const bool quote = field.find_first_of(",\"\r\n") != std::string::npos ||
                     (!field.empty() && (field.front() == ' ' || field.back() == ' '));
  if (!quote) return field;
  std::string out = "\"";
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::vector<std::string> ZQSplitCSVLine(const std::string& text) {
  std::string line = text;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::vector<std::string> fields;
  size_t i = 0;
  for (;;) {
    std::string field;
    if (!fields.empty() && i < line.size() && line[i] == ' ') ++i;  // the blank after the comma
    if (i < line.size() && line[i] == '"') {
      ++i;
      while (i < line.size()) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += line[i++];
      }
      // Anything between the closing quote and the next comma belongs to it.
      while (i < line.size() && line[i] != ',') field += line[i++];
    } else {
      while (i < line.size() && line[i] != ',') field += line[i++];
    }
    fields.push_back(field);
    if (i >= line.size()) break;
    ++i;  // the comma
  }
  return fields;
}

bool ZQExportDevTags(int16_t jobID, int16_t versionNo, const std::string& path, CZQDatabase* db) {
  std::vector<Entry> entries;
  {
    CSetInputCircuitsSYS in(db);
    if (in.OpenVersion(jobID, versionNo, "CktNo"))
      CollectEntries(in, entries, &CSetInputCircuitsSYS::m_InputCircuitsLoopNo, &CSetInputCircuitsSYS::m_InputCircuitsTag);
    CSetOutputCircuitsSYS out(db);
    if (out.OpenVersion(jobID, versionNo, "CktNo"))
      CollectEntries(out, entries, &CSetOutputCircuitsSYS::m_OutputCircuitsLoopNo,
                     &CSetOutputCircuitsSYS::m_OutputCircuitsTag);
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return std::tie(a.loop, a.address, a.subAddr) < std::tie(b.loop, b.address, b.subAddr);
  });
  std::string text = "Loop, Addr, SubAddr, Tag1, Tag2, DevType,\r\n";
  for (const Entry& e : entries) text += e.line;
  return ZQWriteOutputFile(path, text);
}

EZQTagImport ZQImportDevTags(int16_t jobID, int16_t versionNo, const std::string& path, int pass,
                             CZQWarnErrList& list, CZQDatabase* db) {
  list.Reset();
  if (::access(path.c_str(), R_OK) != 0) return EZQTagImport::OpenFailed;
  // A FIFO, device or folder, a file past the size bound or a line past the
  // line bound is refused with its reason before anything is read into the list.
  CZQLineReader file(path, kZQTagFileMaxSize, kZQTagFileMaxLine);
  std::string line;
  if (!file.ReadLine(line)) return EZQTagImport::Empty;
  std::vector<std::string> lines;
  while (file.ReadLine(line)) lines.push_back(line);
  if (lines.empty()) return EZQTagImport::Empty;

  CZQDatabase* database = db ? db : theApp.GetDatabase();
  auto addError = [&list](int code, int lineNo) {
    list.Add(0, ZQFormatMessage(ZQLoadString(ZQ_IDS_ERROR_BASE + code), std::to_string(lineNo)));
  };
  // Pass 1 stores all tags or none.
  std::unique_ptr<CDaoTransaction> trans;
  if (pass == 1) trans = std::make_unique<CDaoTransaction>(*database);
  std::set<std::tuple<int, int, int>> seen;
  int lineNo = 1;
  for (const std::string& text : lines) {
    ++lineNo;
    std::vector<std::string> f = ZQSplitCSVLine(text);
    if (f.size() < 5) f.resize(5);
    int loop = 0, address = 0, sub = 0;
    std::string message;
    // The tag halves must be texts a panel can show, as every tag the
    // program stores.
    const bool valid = ReadNumber(f[0], UINT8_MAX, loop, message) && ReadNumber(f[1], UINT16_MAX, address, message) &&
                       ReadNumber(f[2], UINT16_MAX, sub, message) && IsTagText(f[3], message) &&
                       IsTagText(f[4], message);
    if (!valid) {
      if (pass == 0) addError(595, lineNo);
      theApp.Trace("CZQJobDoc::ImportDevTags Error - %s\n", message.c_str());
      continue;
    }
    // Stored as the loop view stores what the user types: the two halves
    // joined, trailing blanks removed.
    const std::string tag = ZQStoredTag(f[3], f[4]);
    if (pass == 0 && !seen.insert({loop, address, sub}).second) {
      addError(596, lineNo);
      continue;
    }
    const std::vector<Circuit> circuits = LoopCircuits(database, jobID, versionNo, static_cast<uint8_t>(loop));
    const Circuit* device = nullptr;
    if (sub == 1) {
      device = FindCircuit(circuits, [&](const Circuit& c) { return c.devAddr == address; });
    } else if (sub >= 2) {
      const Circuit* primary = FindCircuit(circuits, [&](const Circuit& c) { return c.devAddr == address; });
      if (primary) {
        const int d = primary->primDevAddr + sub - 2;
        device = FindCircuit(circuits, [&](const Circuit& c) { return c.primDevAddr == address && c.devAddr == d; });
      }
    }
    if (!device) {
      if (pass == 0) addError(597, lineNo);
      continue;
    }
    // A tag the line leaves as it was keeps its row, whatever blanks an
    // older import left at its end.
    if (pass == 1 && ZQStoredTag(device->tag, "") != tag)
      database->Execute(std::string("UPDATE ") + (device->input ? "[InputCircuits]" : "[OutputCircuits]") +
                            " SET [Tag] = ? WHERE [JobID] = ? AND [VersionNo] = ? AND [CktNo] = ?",
                        {CDaoVariant(tag), CDaoVariant(jobID), CDaoVariant(versionNo), CDaoVariant(device->cktNo)});
  }
  if (trans) trans->Commit();
  if (pass == 0 && list.GetCount() > 0) return EZQTagImport::Messages;
  return EZQTagImport::Done;
}
