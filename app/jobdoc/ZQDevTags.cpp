#include "app/jobdoc/ZQDevTags.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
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
#include "database/recordsets/SetOutputCircuitsSYS.h"
#include "database/recordsets/ZQDevicePoints.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "resources/ZQStringIds.h"
#include "views/ZQTagLines.h"

namespace {

// A loop device as a line of the tag file names it: its loop, its address
// (a further point travels under its device's address, every other circuit
// under its own, also one another program left past the loop's addresses)
// and its point number within its device.
struct STagCircuit {
  bool input;
  int16_t cktNo;
  int loop, address, subAddr;
  // A further point its device does not place (the device missing, without
  // a base, or with its base above the point) has no number of its own: its
  // line is written under point 2, and no line names it.
  bool named;
  std::string tag, devType;
};

// A switch input is no device on the loop: every one of them stands at
// address 0 of loop 0, so a line could not tell them apart.
bool IsLoopDevice(const CSetInputCircuitsSYS& set) {
  return set.m_InputCircuitsDevType != CSetInputCircuits::kSwitchInputType;
}
bool IsLoopDevice(const CSetOutputCircuitsSYS&) { return true; }
int DevTypeOf(const CSetInputCircuitsSYS& set) { return set.m_InputCircuitsDevType; }
int DevTypeOf(const CSetOutputCircuitsSYS& set) { return set.m_OutputCircuitsDevType; }
uint8_t LoopOf(const CSetInputCircuitsSYS& set) { return set.m_InputCircuitsLoopNo; }
uint8_t LoopOf(const CSetOutputCircuitsSYS& set) { return set.m_OutputCircuitsLoopNo; }
const std::string& TagOf(const CSetInputCircuitsSYS& set) { return set.m_InputCircuitsTag; }
const std::string& TagOf(const CSetOutputCircuitsSYS& set) { return set.m_OutputCircuitsTag; }

template <class Set>
void CollectCircuits(int16_t jobID, int16_t versionNo, bool output, std::vector<STagCircuit>& circuits,
                     CZQDatabase* db) {
  Set set(db);
  if (!set.OpenVersion(jobID, versionNo, "CktNo")) return;
  // The point numbers as the circuit lists show them: an output point's
  // device among the loop's outputs first, then its inputs.
  CZQDevicePrimaries primaries(set.GetZQDatabase());
  for (; !set.IsEOF(); set.MoveNext()) {
    if (!IsLoopDevice(set)) continue;
    SZQDevicePoint point;
    point.jobID = jobID;
    point.versionNo = versionNo;
    point.loopNo = LoopOf(set);
    point.devAddr = set.m_DevAddr;
    point.devType = DevTypeOf(set);
    point.primDevAddr = set.m_PrimDevAddr;
    point.output = output;
    const int placed = ZQGetPlacedSubAddr(set.GetZQDatabase(), point, &primaries);
    const int address = ZQIsFurtherPoint(point.devType) ? set.m_PrimDevAddr : set.m_DevAddr;
    circuits.push_back({!output, set.m_CktNo, LoopOf(set), address, placed != 0 ? placed : 2, placed != 0,
                        TagOf(set), set.m_SYSDevTypesTag});
  }
}

// The loop devices of a version in the order of the file's lines: by loop,
// address and point number, and where several share those, the inputs
// before the outputs, each in circuit order. Export Tags writes the lines in
// this order and Import Tags takes a line to name the first device of its
// place, so that a file read back unchanged gives each line's tag to the
// circuit it was written for (a later line of the place is refused).
std::vector<STagCircuit> TagCircuits(int16_t jobID, int16_t versionNo, CZQDatabase* db) {
  std::vector<STagCircuit> circuits;
  CollectCircuits<CSetInputCircuitsSYS>(jobID, versionNo, false, circuits, db);
  CollectCircuits<CSetOutputCircuitsSYS>(jobID, versionNo, true, circuits, db);
  std::stable_sort(circuits.begin(), circuits.end(), [](const STagCircuit& a, const STagCircuit& b) {
    return std::tie(a.loop, a.address, a.subAddr) < std::tie(b.loop, b.address, b.subAddr);
  });
  return circuits;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

const char kByteOrderMark[] = "\xEF\xBB\xBF";

// Whether the bytes are UTF-8 throughout (shortest forms, no surrogates).
bool IsUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    char32_t cp = 0;
    if (b < 0x80) n = 0, cp = b;
    else if (b >= 0xC2 && b <= 0xDF) n = 1, cp = b & 0x1F;
    else if (b >= 0xE0 && b <= 0xEF) n = 2, cp = b & 0x0F;
    else if (b >= 0xF0 && b <= 0xF4) n = 3, cp = b & 0x07;
    else return false;
    if (n > 0 && i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if ((n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    i += n + 1;
  }
  return true;
}

// The text of a tag file as a spreadsheet or an editor saved it, without
// its byte order mark. A file that begins with the mark says it is UTF-8:
// its bytes stay as they are, and a line of it that is not UTF-8 is damaged
// (`marked`; the import refuses such a line by its number, never guesses).
// A file without the mark that is not UTF-8 throughout is the
// spreadsheet's Windows-1252. A line past the bound is refused with its
// number, whichever line end the file uses.
struct STagFileText {
  std::string text;
  bool marked = false;
};

STagFileText TagFileText(const std::string& path) {
  const std::vector<uint8_t> bytes = ZQReadRegularFile(path, kZQTagFileMaxSize);
  STagFileText file{std::string(bytes.begin(), bytes.end()), false};
  std::string& text = file.text;
  if (text.compare(0, 3, kByteOrderMark) == 0) {
    text.erase(0, 3);
    file.marked = true;
  }
  int lineNo = 1;
  size_t length = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsLineEnd(text[i])) {
      if (++length > kZQTagFileMaxLine)
        throw CZQError::File(path, ZQFormat("Line %i is longer than %zu characters.", lineNo, kZQTagFileMaxLine));
      continue;
    }
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    ++lineNo;
    length = 0;
  }
  if (!file.marked && !IsUtf8(text)) text = ZQFromCP1252(text);
  return file;
}

// Splits records from `text` at `i` on; `earlier`: every record is of the
// earlier layout (else each record tells by its first comma).
std::vector<ZQTagRecord> SplitRecords(const std::string& text, bool earlier) {
  std::vector<ZQTagRecord> records;
  size_t i = 0;
  int lineNo = 1;
  // Takes the line end at i, if any; true when there was one.
  const auto lineEnd = [&]() {
    if (i >= text.size() || !IsLineEnd(text[i])) return false;
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    ++i;
    ++lineNo;
    return true;
  };
  while (i < text.size()) {
    ZQTagRecord record{{}, lineNo};
    bool blankAfterComma = earlier;
    if (!earlier) {
      const size_t stop = text.find_first_of(",\"\r\n", i);
      blankAfterComma = stop != std::string::npos && text[stop] == ',' && stop + 1 < text.size() && text[stop + 1] == ' ';
    }
    for (;;) {
      std::string field;
      if (!record.fields.empty() && blankAfterComma && i < text.size() && text[i] == ' ') ++i;
      if (i < text.size() && text[i] == '"') {
        ++i;
        while (i < text.size()) {
          if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++lineNo;
          field += text[i++];
        }
      }
      // Anything up to the next comma belongs to the field (also after a
      // closing quote).
      while (i < text.size() && text[i] != ',' && !IsLineEnd(text[i])) field += text[i++];
      record.fields.push_back(std::move(field));
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      lineEnd();
      break;
    }
    records.push_back(std::move(record));
  }
  return records;
}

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

std::vector<ZQTagRecord> ZQSplitTagRecords(const std::string& text) { return SplitRecords(text, false); }

std::vector<std::string> ZQSplitCSVLine(const std::string& text) {
  std::string line = text;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::vector<ZQTagRecord> records = SplitRecords(line, true);
  return records.empty() ? std::vector<std::string>{""} : std::move(records.front().fields);
}

bool ZQExportDevTags(int16_t jobID, int16_t versionNo, const std::string& path, CZQDatabase* db) {
  std::string text = std::string(kByteOrderMark) + "Loop, Addr, SubAddr, Tag1, Tag2, DevType,\r\n";
  for (const STagCircuit& c : TagCircuits(jobID, versionNo, db))
    text += ZQFormat("%d,%d,%d,", c.loop, c.address, c.subAddr) +
            ZQQuoteTagField(ZQFirstChars(c.tag, kZQTagLineChars)) + "," +
            ZQQuoteTagField(ZQCharSlice(c.tag, kZQTagLineChars)) + "," + ZQQuoteTagField(c.devType) + "\r\n";
  return ZQWriteOutputFile(path, text);
}

EZQTagImport ZQImportDevTags(int16_t jobID, int16_t versionNo, const std::string& path, int pass,
                             CZQWarnErrList& list, CZQDatabase* db, std::vector<int>* refusedLines) {
  list.Reset();
  if (refusedLines) refusedLines->clear();
  if (::access(path.c_str(), R_OK) != 0) return EZQTagImport::OpenFailed;
  // A FIFO, device or folder, a file past the size bound or a line past the
  // line bound is refused with its reason before anything is read into the list.
  const STagFileText file = TagFileText(path);
  std::vector<ZQTagRecord> records = ZQSplitTagRecords(file.text);
  // The first record is the header; a spreadsheet's empty rows are no devices.
  if (!records.empty()) records.erase(records.begin());
  records.erase(std::remove_if(records.begin(), records.end(),
                               [](const ZQTagRecord& r) {
                                 return std::all_of(r.fields.begin(), r.fields.end(),
                                                    [](const std::string& f) { return f.empty(); });
                               }),
                records.end());
  if (records.empty()) return EZQTagImport::Empty;

  CZQDatabase* database = db ? db : theApp.GetDatabase();
  auto addError = [&list](int code, int lineNo) {
    list.Add(0, ZQFormatMessage(ZQLoadString(ZQ_IDS_ERROR_BASE + code), std::to_string(lineNo)));
  };
  auto refuse = [&](int code, int lineNo) {
    if (pass == 0) addError(code, lineNo);
    if (refusedLines) refusedLines->push_back(lineNo);
  };
  // Pass 1 stores all tags or none.
  std::unique_ptr<CDaoTransaction> trans;
  if (pass == 1) trans = std::make_unique<CDaoTransaction>(*database);
  std::set<std::tuple<int, int, int>> seen;
  // The device each place of the file names: the first of the place.
  const std::vector<STagCircuit> circuits = TagCircuits(jobID, versionNo, database);
  std::map<std::tuple<int, int, int>, const STagCircuit*> places;
  for (const STagCircuit& c : circuits) places.emplace(std::make_tuple(c.loop, c.address, c.subAddr), &c);
  for (ZQTagRecord& record : records) {
    const int lineNo = record.lineNo;
    std::vector<std::string>& f = record.fields;
    if (f.size() < 5) f.resize(5);
    int loop = 0, address = 0, sub = 0;
    std::string message;
    // A line of a file marked as UTF-8 that is not UTF-8 is damaged: which
    // characters its bytes stand for is not known.
    const bool damaged = file.marked && !std::all_of(f.begin(), f.begin() + 5, [](const std::string& field) {
      return IsUtf8(field);
    });
    if (damaged) message = "the line is not UTF-8, though the file begins with a byte order mark";
    // The tag halves must be texts a panel can show, as every tag the
    // program stores.
    const bool valid = !damaged && ReadNumber(f[0], UINT8_MAX, loop, message) && ReadNumber(f[1], UINT16_MAX, address, message) &&
                       ReadNumber(f[2], UINT16_MAX, sub, message) && IsTagText(f[3], message) &&
                       IsTagText(f[4], message);
    if (!valid) {
      refuse(595, lineNo);
      theApp.Trace("CZQJobDoc::ImportDevTags Error - %s\n", message.c_str());
      continue;
    }
    // Stored as the loop view stores what the user types: the two halves
    // joined, trailing blanks removed.
    const std::string tag = ZQStoredTag(f[3], f[4]);
    // A second line of one address is refused in both passes: the device it
    // names is the one the first line named, whose tag it would overwrite.
    if (!seen.insert({loop, address, sub}).second) {
      refuse(596, lineNo);
      continue;
    }
    const auto found = places.find({loop, address, sub});
    const STagCircuit* device = found != places.end() && found->second->named ? found->second : nullptr;
    if (!device) {
      refuse(597, lineNo);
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
