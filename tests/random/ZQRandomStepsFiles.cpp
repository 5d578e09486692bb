// Files of other programs: the tag file of the open version as a
// spreadsheet saves it after the user edited one cell. Export Tags writes the
// file; a CSV reader and writer of the test's own (not the program's) read
// it and write it back with a spreadsheet's habits: every row as wide as the
// widest, fields quoted only where they must be, every field quoted, or
// only the text fields; lines ended by CR LF, LF or CR; a byte order mark or
// none; UTF-8 or Windows-1252. Import Tags then reads it.
//
// Oracles of the step: no column but the tag of a circuit changes, and no
// circuit's tag but the edited device's; the edited tag is stored as the
// program stores a tag (its first half filled up to 20 characters, then
// the second, trailing blanks removed), or the import names the edited row's
// line among the rows it did not take (a file that begins with a UTF-8 byte
// order mark and holds Windows-1252 bytes is damaged: its lines that are
// not UTF-8 are refused by their numbers, and keep their tags).
//
// And the settings profile as a text editor saves it: a byte order mark or
// none, CR LF or LF, section and value names in other letter case, one value
// of the user's own changed. Oracles: after a reread every value reads as
// before (the edited one as edited), and a value the program writes then
// leaves the file's mark, line ends and every other value as they were.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/random/ZQRandomSteps.h"
#include "tests/random/ZQRandomUser.h"

namespace {

using Record = std::vector<std::string>;

// RFC 4180 as spreadsheets read it: fields at commas, records at CR LF, LF
// or CR outside quotes, doubled quotes inside quoted fields.
std::vector<Record> ReadCsv(const std::string& text) {
  std::vector<Record> records;
  Record record;
  std::string field;
  bool quoted = false, any = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
      continue;
    }
    if (c == '"' && field.empty()) {
      quoted = any = true;
    } else if (c == ',') {
      record.push_back(field);
      field.clear();
      any = true;
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      record.push_back(field);
      records.push_back(record);
      record.clear();
      field.clear();
      any = false;
    } else {
      field += c;
      any = true;
    }
  }
  if (any || !field.empty()) {
    record.push_back(field);
    records.push_back(record);
  }
  return records;
}

// The code points of UTF-8 text (a byte that starts no sequence stands for
// itself).
std::vector<char32_t> CodePoints(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const size_t n = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t cp = n == 3 ? b & 0x07 : n == 2 ? b & 0x0F : n == 1 ? b & 0x1F : b;
    for (size_t k = 1; k <= n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n + 1;
  }
  return out;
}

// Windows-1252 as a spreadsheet saves it; false when a character has no
// form there.
bool ToWindows1252(const std::string& utf8, std::string& out) {
  static const std::map<char32_t, unsigned char> kHigh = {
      {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
      {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
      {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
      {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
      {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F}};
  out.clear();
  for (char32_t cp : CodePoints(utf8)) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out += static_cast<char>(cp);
    } else if (auto it = kHigh.find(cp); it != kHigh.end()) {
      out += static_cast<char>(it->second);
    } else {
      return false;
    }
  }
  return true;
}

bool IsNumber(const std::string& f) {
  if (f.empty()) return false;
  for (char c : f)
    if (c < '0' || c > '9') return false;
  return true;
}

// A field as the spreadsheet writes it in the step's quoting style.
std::string WriteField(const std::string& f, const std::string& quoting) {
  const bool must = f.find_first_of(",\"\r\n") != std::string::npos;
  const bool quote = must || quoting == "all" || (quoting == "text" && !f.empty() && !IsNumber(f));
  if (!quote) return f;
  std::string out = "\"";
  for (char c : f) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// The tag as the program stores it from its two halves.
std::string StoredTag(const std::string& first, const std::string& second) {
  std::string tag = first;
  for (size_t n = CodePoints(first).size(); n < 20; ++n) tag += ' ';
  tag += second;
  while (!tag.empty() && tag.back() == ' ') tag.pop_back();
  return tag;
}

// The circuits of the version: table and circuit number to (tag, the other
// columns).
using Circuits = std::map<std::pair<std::string, std::string>, std::pair<std::string, std::vector<std::string>>>;

Circuits ReadCircuits(const std::string& dbPath, int16_t job, int16_t version) {
  Circuits circuits;
  CZQSqliteDb db(dbPath, true);
  for (const char* table : {"InputCircuits", "OutputCircuits"}) {
    std::string others;
    for (const auto& column : db.Rows(std::string("PRAGMA table_info(") + table + ")"))
      if (column[1] != "Tag") others += ", [" + column[1] + "]";
    for (auto& row : db.Rows(std::string("SELECT CktNo, Tag") + others + " FROM " + table +
                             " WHERE JobID = ?1 AND VersionNo = ?2 ORDER BY CktNo",
                             {job, version})) {
      std::string tag = row[1];
      row.erase(row.begin() + 1);
      circuits[{table, row[0]}] = {tag, row};
    }
  }
  return circuits;
}

// The values of an INI text as an editor shows them: section and value
// names in lower case, values after the first '=' without the blanks around
// them and without the double quotes around them (a CR at the end of a line
// is part of its line end).
using IniValues = std::map<std::pair<std::string, std::string>, std::string>;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Names and values of an INI file stand without the blanks around them.
std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> IniLines(std::string text) {
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

IniValues ReadIni(const std::string& text) {
  IniValues values;
  std::string section;
  for (const std::string& line : IniLines(text)) {
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      section = Lower(Trim(line.substr(1, line.find(']') - 1)));
    } else if (const size_t eq = line.find('='); eq != std::string::npos) {
      // A value in double quotes stands without them.
      std::string value = Trim(line.substr(eq + 1));
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
      values[{section, Lower(Trim(line.substr(0, eq)))}] = value;
    }
  }
  return values;
}

// A name in the letter case the step asks for.
std::string Cased(const std::string& name, const std::string& letterCase, size_t salt) {
  if (letterCase == "upper") {
    std::string s = name;
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  }
  if (letterCase == "lower") return Lower(name);
  if (letterCase == "mixed") {
    std::string s = name;
    for (size_t i = 0; i < s.size(); ++i)
      if ((i + salt) % 2) s[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
      else s[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
    return s;
  }
  return name;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

void ZQAddFileSteps(std::vector<SZQStepKind>& kinds) {
  kinds.push_back({"spreadsheet-tags", 2,
                   [](SZQStep& s) {
                     s.Set("row", ZQDraw::Open());
                     s.Set("edit", ZQDraw::OneOf({"none", "Tag1", "Tag2", "Tag1", "Tag2"}));
                     s.Set("tag", ZQDraw::Text(20));
                     s.Set("quoting", ZQDraw::OneOf({"minimal", "all", "text"}));
                     s.Set("eol", ZQDraw::OneOf({"crlf", "lf", "cr"}));
                     s.Set("bom", ZQDraw::Chance(50) ? "1" : "0");
                     s.Set("charset", ZQDraw::OneOf({"utf-8", "windows-1252"}));
                     s.Set("go-on", ZQDraw::Chance(80) ? "1" : "0");
                     s.Set("answers", ZQDraw::Answers());
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     if (!u.doc.IsJobOpen() || u.doc.GetOpenJobID() <= 0) return;
                     const int16_t job = u.doc.GetOpenJobID(), version = u.doc.GetOpenVersionNo();
                     const std::string path = u.File("sheet-" + std::to_string(u.exported.size()) + ".csv");
                     u.shell.file = ZQFileChoice{path, 1};
                     if (!u.Route(ZQCmd::ExportTags) || !std::filesystem::exists(path)) return;
                     std::string text;
                     {
                       std::ifstream in(path, std::ios::binary);
                       text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                     }
                     if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
                     std::vector<Record> records = ReadCsv(text);
                     if (records.size() < 2) {
                       s.note = "no device to tag";
                       return;
                     }
                     // The user edits one cell of a device's row.
                     std::vector<std::string> rows;
                     for (size_t r = 1; r < records.size(); ++r)
                       rows.push_back("loop " + records[r][0] + " address " + (records[r].size() > 2 ? records[r][1] + "." + records[r][2] : "?"));
                     rows = ZQUniqueTexts(rows);
                     // A row a kept step list names that the file no longer holds
                     // (a command before it wrote nothing there) is not edited.
                     const int picked = ZQPickEntry(s, "row", rows);
                     if (picked < 0) {
                       s.note = "no such row";
                       return;
                     }
                     const int row = 1 + picked;
                     const std::string edit = s.Get("edit");
                     const size_t column = edit == "Tag1" ? 3 : 4;
                     std::string first, second;
                     bool edited = false;
                     if (edit != "none" && records[static_cast<size_t>(row)].size() > column) {
                       Record& r = records[static_cast<size_t>(row)];
                       first = r[3];
                       second = r[4];
                       const std::string old = StoredTag(first, second);
                       (column == 3 ? first : second) = s.Get("tag");
                       r[column] = s.Get("tag");
                       edited = StoredTag(first, second) != old;
                     }
                     // Saved as the spreadsheet does: every row as wide as the widest.
                     size_t width = 0;
                     for (const Record& r : records) width = std::max(width, r.size());
                     const std::string eol = s.Get("eol") == "crlf" ? "\r\n" : s.Get("eol") == "lf" ? "\n" : "\r";
                     std::string saved;
                     int line = 1, editedLine = 0;
                     for (size_t r = 0; r < records.size(); ++r) {
                       if (static_cast<int>(r) == row) editedLine = line;
                       Record fields = records[r];
                       fields.resize(width);
                       std::string record;
                       for (size_t f = 0; f < fields.size(); ++f)
                         record += (f ? "," : "") + WriteField(fields[f], s.Get("quoting"));
                       for (size_t i = 0; i < record.size(); ++i)
                         if (record[i] == '\n' || (record[i] == '\r' && (i + 1 >= record.size() || record[i + 1] != '\n')))
                           ++line;
                       saved += record + eol;
                       ++line;
                     }
                     std::string bytes = saved;
                     if (s.Get("charset") == "windows-1252" && !ToWindows1252(saved, bytes)) {
                       bytes = saved;
                       s.note = "kept in UTF-8 (a character has no Windows-1252 form); ";
                     }
                     // A byte order mark before Windows-1252 bytes is a damaged file: the
                     // import refuses its lines that are not UTF-8 by their numbers.
                     if (s.Get("bom") == "1") bytes = "\xEF\xBB\xBF" + bytes;
                     {
                       std::ofstream outFile(path, std::ios::binary | std::ios::trunc);
                       outFile << bytes;
                     }
                     s.note += edited ? rows[static_cast<size_t>(row - 1)] + " (line " + std::to_string(editedLine) +
                                            ") edited"
                                      : "nothing edited";
                     const Circuits before = ReadCircuits(u.copy.JobDbPath(), job, version);
                     u.shell.file = ZQFileChoice{path, 1};
                     u.shell.continueWarnings = s.Get("go-on") == "1";
                     out.ran = u.Route(ZQCmd::ImportTags);
                     u.exported.push_back(path);
                     if (!out.ran) return;
                     const Circuits after = ReadCircuits(u.copy.JobDbPath(), job, version);
                     // What the user did not edit comes back unchanged.
                     std::vector<std::string> changed;
                     std::string changedTag;
                     for (const auto& [key, value] : after) {
                       const auto it = before.find(key);
                       if (it == before.end() || it->second.second != value.second) {
                         out.found.push_back({"tags-untouched", key.first,
                                                 "Import Tags changed other columns of " + key.first + " " + key.second});
                         return;
                       }
                       if (it->second.first != value.first) {
                         changed.push_back(key.first + " " + key.second + ": \"" + it->second.first + "\" -> \"" +
                                           value.first + "\"");
                         changedTag = value.first;
                       }
                     }
                     if (after.size() != before.size())
                       out.found.push_back({"tags-untouched", "circuits", "Import Tags added or removed circuits"});
                     if (changed.size() > (edited ? 1u : 0u)) {
                       std::string all;
                       for (const std::string& c : changed) all += c + "\n";
                       out.found.push_back({"tags-untouched", "other tags", s.note + ":\n" + all});
                       return;
                     }
                     if (!edited || s.Get("go-on") != "1" || !u.prompt.AllAccepted()) return;
                     if (changed.size() == 1) {
                       if (changedTag != StoredTag(first, second))
                         out.found.push_back({"tags-stored", "edited tag",
                                                 s.note + ": stored \"" + changedTag + "\" for \"" +
                                                     StoredTag(first, second) + "\" (" + changed.front() + ")"});
                       return;
                     }
                     // Not taken: a version already sent to the panel is not changed, nor
                     // one shown in differences mode (the command says so before it
                     // reads the file); else the import names the line.
                     if (u.prompt.WasShown(178) || u.prompt.WasShown(345)) return;
                     bool named = false;
                     for (const auto& m : u.prompt.GetShown())
                       if (m.text.find("Line Number") != std::string::npos) {
                         std::istringstream numbers(m.text.substr(m.text.find("Line Number")));
                         std::string word;
                         while (numbers >> word)
                           if (std::atoi(word.c_str()) == editedLine) named = true;
                       }
                     if (!named)
                       out.found.push_back({"tags-refused-unnamed", "edited row",
                                               s.note + ": the tag was not stored and its line was not named"});
                   }});
  kinds.push_back({"editor-profile", 1,
                   [](SZQStep& s) {
                     s.Set("bom", ZQDraw::Chance(50) ? "1" : "0");
                     s.Set("eol", ZQDraw::OneOf({"crlf", "lf"}));
                     s.Set("case", ZQDraw::OneOf({"as-is", "upper", "lower", "mixed"}));
                     s.Set("note", ZQDraw::Text(30));
                     s.Set("written", ZQDraw::Text(30));
                   },
                   [](CZQRandomUser&, SZQStep& s, SZQStepOutcome& out) {
                     CZQProfile& profile = theApp.GetProfile();
                     const std::string path = profile.GetPath();
                     const std::string original = ReadFile(path);
                     if (original.empty()) {
                       s.note = "no settings file";
                       return;
                     }
                     out.ran = true;
                     // The editor's save: every line in its letter case and line end,
                     // the user's note changed.
                     const std::string eol = s.Get("eol") == "crlf" ? "\r\n" : "\n";
                     const std::string note = s.Get("note");
                     std::string text = s.Get("bom") == "1" ? "\xEF\xBB\xBF" : "";
                     size_t salt = 0;
                     bool noted = false;
                     std::string section;
                     for (const std::string& line : IniLines(original)) {
                       ++salt;
                       if (!line.empty() && line[0] == '[') {
                         if (Lower(section) == "random" && !noted) {
                           text += "Note=" + note + eol;
                           noted = true;
                         }
                         section = line.substr(1, line.find(']') - 1);
                         text += "[" + Cased(section, s.Get("case"), salt) + "]" + eol;
                       } else if (const size_t eq = line.find('='); eq != std::string::npos && !line.empty() && line[0] != ';') {
                         if (Lower(section) == "random" && Lower(line.substr(0, eq)) == "note") continue;
                         text += Cased(line.substr(0, eq), s.Get("case"), salt) + line.substr(eq) + eol;
                       } else {
                         text += line + eol;
                       }
                     }
                     if (Lower(section) == "random" && !noted) noted = true, text += "Note=" + note + eol;
                     if (!noted) text += "[" + Cased("Random", s.Get("case"), salt) + "]" + eol + "Note=" + note + eol;
                     {
                       std::ofstream file(path, std::ios::binary | std::ios::trunc);
                       file << text;
                     }
                     IniValues expected = ReadIni(text);
                     s.note = std::to_string(expected.size()) + " values saved by the editor";
                     profile.Reload();
                     for (const auto& [key, value] : expected)
                       if (profile.GetString(key.first, key.second, "\x01none") != value) {
                         out.found.push_back({"profile-read", key.first + "/" + key.second,
                                                 "after the editor's save the profile reads \"" +
                                                     profile.GetString(key.first, key.second, "(none)") + "\" for \"" +
                                                     value + "\""});
                         return;
                       }
                     // The program writes a value: the rest of the file stays as the
                     // editor left it.
                     const std::string written = Trim(s.Get("written"));
                     if (written.find_first_of("\r\n") != std::string::npos) return;
                     profile.WriteString("Random", "Written", written);
                     const std::string after = ReadFile(path);
                     IniValues now = ReadIni(after);
                     expected[{"random", "written"}] = written;
                     std::string fault;
                     if ((after.rfind("\xEF\xBB\xBF", 0) == 0) != (s.Get("bom") == "1")) fault = "the byte order mark";
                     for (size_t i = 0; fault.empty() && i < after.size(); ++i)
                       if (after[i] == '\n' && (i > 0 && after[i - 1] == '\r') != (eol == "\r\n")) fault = "a line end";
                     if (fault.empty() && now != expected) fault = "the values";
                     if (fault.empty()) return;
                     // Which values, and whether the write reached the file at all: the
                     // finding names what a replay would need.
                     std::string detail = "a value written after the editor's save changed " + fault;
                     if (after == text) detail += " (the file is as the editor saved it: the write did not reach it)";
                     IniValues keys = expected;
                     keys.insert(now.begin(), now.end());
                     for (const auto& [key, value] : keys) {
                       const auto was = expected.find(key), is = now.find(key);
                       const std::string before = was == expected.end() ? "(none)" : "\"" + was->second + "\"";
                       const std::string then = is == now.end() ? "(none)" : "\"" + is->second + "\"";
                       if (before != then) detail += "\n[" + key.first + "] " + key.second + ": " + before + " -> " + then;
                     }
                     out.found.push_back({"profile-write", fault, detail});
                   }});
}
