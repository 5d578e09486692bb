/*
 * Cuts Jet-style SQL text into tokens and works from those tokens in two ways. The builder turns a
 * text into SQLite text in which string literals and parameters become numbered slots, with their
 * values kept apart from the text. The source parser decides whether a SELECT or a list of tables
 * is plain enough to map back to its base tables, and otherwise hands back a shape without the
 * keyable mark. Both keep their results in a memo for each thread. An unclosed quote or comment
 * throws from the tokenizer and so from its callers.
 */
#include "platform/dao/internal/DaoSqlText.h"

#include <cctype>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "platform/dao/DaoException.h"

namespace {

// Bytes from 0x80 up count as letters, which keeps UTF-8 names in one token.
bool IsWordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool IsWordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }

[[noreturn]] void ThrowSyntax(const std::string& what, const std::string& text) {
  throw CDaoException(kDaoErrSyntax, kDaoSrcRecordset, what + " in '" + text + "'");
}

// A quoted name does not match a keyword, so [Order] can be a table's name.
bool IsWord(const SDaoToken& t, const char* word) {
  return t.kind == SDaoToken::kWord && DaoEqualNoCase(t.text, word);
}

bool IsName(const SDaoToken& t) { return t.kind == SDaoToken::kWord || t.kind == SDaoToken::kQuotedId; }

// Dropping blanks and comments lets the parsers look at t[i + 1] as the next real token; the
// offsets still point into the source text.
std::vector<SDaoToken> Significant(const std::vector<SDaoToken>& tokens) {
  std::vector<SDaoToken> out;
  out.reserve(tokens.size());
  for (const auto& t : tokens)
    if (t.kind != SDaoToken::kSpace) out.push_back(t);
  return out;
}

// Splits tokens [first, last) at commas of depth `depth`.
std::vector<std::pair<size_t, size_t>> SplitCommas(const std::vector<SDaoToken>& t, size_t first, size_t last,
                                                   int depth) {
  // Yields at least one part, and an empty one for a doubled or trailing comma, so callers have to
  // check for a >= b. The comma in f(a, b) has depth 1 and does not split at depth 0.
  std::vector<std::pair<size_t, size_t>> parts;
  size_t start = first;
  for (size_t i = first; i < last; ++i) {
    if (t[i].kind == SDaoToken::kPunct && t[i].text == "," && t[i].depth == depth) {
      parts.emplace_back(start, i);
      start = i + 1;
    }
  }
  parts.emplace_back(start, last);
  return parts;
}

// Words that may follow a table name in a FROM list without being an alias.
bool IsClauseWord(const SDaoToken& t) {
  static const char* const words[] = {"WHERE", "ORDER", "GROUP", "HAVING", "UNION", "INTERSECT", "EXCEPT",
                                      "LIMIT", "JOIN", "ON", "USING", "NATURAL", "LEFT", "RIGHT", "FULL",
                                      "INNER", "CROSS", "OUTER", "WINDOW"};
  for (const char* w : words)
    if (IsWord(t, w)) return true;
  return false;
}

// One FROM item from significant tokens [a, b): name [. name] [[AS] alias].
bool ParseFromItem(const std::vector<SDaoToken>& t, size_t a, size_t b, SDaoFromItem& item) {
  if (a >= b || !IsName(t[a])) return false;
  size_t i = a;
  std::string first = DaoUnquote(t[i].text);
  ++i;
  // A dot makes the first name the schema: main.Orders AS o fills schema, table and alias with
  // main, Orders and o.
  if (i + 1 < b + 1 && i < b && t[i].kind == SDaoToken::kPunct && t[i].text == ".") {
    if (i + 1 >= b || !IsName(t[i + 1])) return false;
    item.schema = first;
    item.table = DaoUnquote(t[i + 1].text);
    i += 2;
  } else {
    item.table = first;
  }
  if (i < b && IsWord(t[i], "AS")) ++i;
  if (i < b) {
    if (!IsName(t[i]) || IsClauseWord(t[i])) return false;
    item.alias = DaoUnquote(t[i].text);
    ++i;
  }
  return i == b;
}

// A select-list item the layer can map onto a base column: *, T.*, C, T.C,
// S.T.C, each optionally with an alias.
bool IsColumnItem(const std::vector<SDaoToken>& t, size_t a, size_t b) {
  if (a >= b) return false;
  size_t i = a;
  if (t[i].kind == SDaoToken::kPunct && t[i].text == "*") return i + 1 == b;
  int names = 0;
  while (i < b) {
    if (!IsName(t[i]) || IsClauseWord(t[i])) break;
    ++names;
    ++i;
    if (i < b && t[i].kind == SDaoToken::kPunct && t[i].text == ".") {
      ++i;
      if (i < b && t[i].kind == SDaoToken::kPunct && t[i].text == "*") return i + 1 == b && names <= 2;
      continue;
    }
    break;
  }
  if (names == 0 || names > 3) return false;
  if (i < b && IsWord(t[i], "AS")) ++i;
  if (i < b && IsName(t[i])) ++i;
  // Tokens left over mean an expression: Price * 2 stops at the star with one name read, so it is
  // refused.
  return i == b;
}

// Cuts from the source text and does not join token texts, because a string token has lost its
// quotes and a comment has become a blank.
std::string Slice(const std::string& text, const std::vector<SDaoToken>& t, size_t a, size_t b) {
  if (a >= b) return std::string();
  return text.substr(t[a].begin, t[b - 1].end - t[a].begin);
}

}  // namespace

bool DaoEqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

std::string DaoUnquote(const std::string& name) {
  if (name.size() >= 2) {
    const char f = name.front(), l = name.back();
    if ((f == '[' && l == ']') || (f == '`' && l == '`') || (f == '"' && l == '"'))
      return name.substr(1, name.size() - 2);
  }
  return name;
}

// Brackets have no escape for ], so a name that holds one cannot be quoted and throws.
std::string DaoQuoteName(const std::string& name) {
  if (name.find(']') != std::string::npos)
    throw CDaoException(kDaoErrInvalidArgument, kDaoSrcDatabase, "Invalid name '" + name + "'");
  return "[" + name + "]";
}

// The tokens cover the text without gaps through begin and end. A token's depth is the number of
// parentheses around it, and a pair carries the depth outside it: in a(b) the depths are 0, 0, 1,
// 0.
std::vector<SDaoToken> DaoTokenize(const std::string& text) {
  std::vector<SDaoToken> out;
  const size_t n = text.size();
  size_t i = 0;
  int depth = 0;
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    SDaoToken tok{SDaoToken::kPunct, std::string(), depth, i, i};
    if (std::isspace(c)) {
      size_t j = i;
      while (j < n && std::isspace(static_cast<unsigned char>(text[j]))) ++j;
      tok.kind = SDaoToken::kSpace;
      tok.text = text.substr(i, j - i);
      i = j;
    } else if (c == '-' && i + 1 < n && text[i + 1] == '-') {
      size_t j = text.find('\n', i);
      if (j == std::string::npos) j = n;
      tok.kind = SDaoToken::kSpace;
      // A comment becomes one blank, so the words on either side of it stay apart when the texts
      // are joined.
      tok.text = " ";
      i = j;
    } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
      size_t j = text.find("*/", i + 2);
      if (j == std::string::npos) ThrowSyntax("Unterminated comment", text);
      tok.kind = SDaoToken::kSpace;
      tok.text = " ";
      i = j + 2;
    } else if (c == '[' || c == '`') {
      const char close = c == '[' ? ']' : '`';
      size_t j = text.find(close, i + 1);
      if (j == std::string::npos) ThrowSyntax("Unterminated name", text);
      tok.kind = SDaoToken::kQuotedId;
      tok.text = text.substr(i, j + 1 - i);
      i = j + 1;
    } else if (c == '\'' || c == '"') {
      // Double quotes hold a text value here as single quotes do, not a name. A doubled quote
      // inside stands for one: 'it''s' gives it's.
      std::string value;
      size_t j = i + 1;
      for (;;) {
        if (j >= n) ThrowSyntax("Unterminated text", text);
        if (text[j] == static_cast<char>(c)) {
          if (j + 1 < n && text[j + 1] == static_cast<char>(c)) {
            value += static_cast<char>(c);
            j += 2;
            continue;
          }
          break;
        }
        value += text[j++];
      }
      tok.kind = SDaoToken::kString;
      tok.text = std::move(value);
      i = j + 1;
    } else if (std::isdigit(c) || (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
      size_t j = i;
      while (j < n && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '.')) {
        // Takes the sign of an exponent along, so 1.5e-3 is one number.
        if ((text[j] == 'e' || text[j] == 'E') && j + 1 < n && (text[j + 1] == '+' || text[j + 1] == '-')) ++j;
        ++j;
      }
      tok.kind = SDaoToken::kNumber;
      tok.text = text.substr(i, j - i);
      i = j;
    } else if (IsWordStart(c)) {
      size_t j = i;
      while (j < n && IsWordChar(static_cast<unsigned char>(text[j]))) ++j;
      tok.kind = SDaoToken::kWord;
      tok.text = text.substr(i, j - i);
      i = j;
    } else if (c == '?') {
      tok.kind = SDaoToken::kParam;
      tok.text = "?";
      ++i;
    } else if ((c == ':' || c == '@' || c == '$') && i + 1 < n &&
               IsWordStart(static_cast<unsigned char>(text[i + 1]))) {
      size_t j = i + 1;
      while (j < n && IsWordChar(static_cast<unsigned char>(text[j]))) ++j;
      tok.kind = SDaoToken::kNamedParam;
      tok.text = text.substr(i + 1, j - i - 1);
      i = j;
    } else {
      static const char* const twoChar[] = {"<>", "<=", ">=", "!=", "==", "||", "<<", ">>"};
      tok.text = text.substr(i, 1);
      for (const char* op : twoChar)
        if (i + 1 < n && text[i] == op[0] && text[i + 1] == op[1]) tok.text = op;
      if (tok.text == ")") tok.depth = --depth;
      if (tok.text == "(") ++depth;
      i += tok.text.size();
    }
    tok.end = i;
    out.push_back(std::move(tok));
  }
  return out;
}

CDaoSqlBuilder& CDaoSqlBuilder::Raw(const std::string& text) {
  m_text += text;
  return *this;
}

CDaoSqlBuilder& CDaoSqlBuilder::Jet(const std::string& text, const CDaoParams& params) {
  size_t next = 0;
  return Jet(text, params, next);
}

namespace {

// A Jet text taken apart once: runs of SQLite text between the places where
// a value is bound. Record sets open on the same few texts over and over, so
// each text is translated once per thread and kept.
struct SJetPiece {
  enum EKind : uint8_t { kText, kString, kParam, kNamedParam };
  EKind kind;
  bool afterLike;    // a text value here is a LIKE pattern
  std::string text;  // SQLite text, a literal's value or a parameter's name
};
using CJetPieces = std::vector<SJetPiece>;

// Name LIKE 'A*' becomes the text piece "Name LIKE " and a string piece A* with afterLike set.
CJetPieces TranslateJet(const std::string& text) {
  CJetPieces pieces;
  bool afterLike = false;
  for (auto& tok : DaoTokenize(text)) {
    switch (tok.kind) {
      case SDaoToken::kString: pieces.push_back({SJetPiece::kString, afterLike, tok.text}); break;
      case SDaoToken::kParam: pieces.push_back({SJetPiece::kParam, afterLike, std::string()}); break;
      // afterLike stays false: the slot gets only a name here, and there is no pattern to rewrite.
      case SDaoToken::kNamedParam: pieces.push_back({SJetPiece::kNamedParam, false, tok.text}); break;
      default:
        if (pieces.empty() || pieces.back().kind != SJetPiece::kText)
          pieces.push_back({SJetPiece::kText, false, std::string()});
        pieces.back().text += tok.text;
        break;
    }
    // Set after the token is handled, so it applies to the next one. Blanks leave it alone; a
    // token other than LIKE clears it, even an opening parenthesis.
    if (tok.kind != SDaoToken::kSpace) afterLike = IsWord(tok, "LIKE");
  }
  return pieces;
}

// The translation of a text, from this thread's memo (bounded: it starts
// again when full).
const CJetPieces& JetPieces(const std::string& text) {
  static constexpr size_t kMaxTexts = 2048;
  thread_local std::unordered_map<std::string, CJetPieces> memo;
  auto it = memo.find(text);
  if (it != memo.end()) return it->second;
  CJetPieces pieces = TranslateJet(text);  // may throw: nothing is kept then
  if (memo.size() >= kMaxTexts) memo.clear();
  // The reference lasts until a later call clears the memo, so the caller must be done with it
  // before translating another text on this thread.
  return memo.emplace(text, std::move(pieces)).first->second;
}

}  // namespace

// Appends a text and its slots. next moves past the parameters used, so one list can serve several
// calls. Name = 'Ann' AND Age > ? with 30 becomes Name = ?1 AND Age > ?2, with Ann and 30 in the
// slots. On a throw the pieces already appended stay in the builder.
CDaoSqlBuilder& CDaoSqlBuilder::Jet(const std::string& text, const CDaoParams& params, size_t& next) {
  for (const SJetPiece& piece : JetPieces(text)) {
    if (piece.kind == SJetPiece::kText) {
      m_text += piece.text;
      continue;
    }
    SDaoSlot slot;
    if (piece.kind == SJetPiece::kNamedParam) {
      slot.name = piece.text;
    } else {
      if (piece.kind == SJetPiece::kString) {
        slot.value = CDaoVariant(piece.text);
      } else {
        if (next >= params.size())
          throw CDaoException(kDaoErrUnknownColumn, kDaoSrcRecordset, "Too few parameters for '" + text + "'");
        slot.value = params[next++];
      }
      // Jet's wildcards become SQLite's in the value, so A*b? turns into A%b_. Numbers and nulls
      // pass unchanged.
      if (piece.afterLike && slot.value.GetType() == CDaoVariant::Text) {
        std::string pattern = slot.value.AsText();
        for (char& ch : pattern) {
          if (ch == '*') ch = '%';
          else if (ch == '?') ch = '_';
        }
        slot.value = CDaoVariant(pattern);
      }
    }
    // Pushed first, so the size is the new slot's number counted from 1. Numbering runs on over
    // several calls, and a named parameter used twice gets two slots.
    m_slots.push_back(std::move(slot));
    m_text += '?';
    m_text += std::to_string(m_slots.size());
  }
  return *this;
}

std::string SDaoFromItem::Ref() const {
  // Once a table has an alias, SQL no longer knows it by its own name in the statement.
  if (!alias.empty()) return DaoQuoteName(alias);
  if (!schema.empty()) return DaoQuoteName(schema) + "." + DaoQuoteName(table);
  return DaoQuoteName(table);
}

std::string SDaoFromItem::FromText() const {
  std::string s = schema.empty() ? DaoQuoteName(table) : DaoQuoteName(schema) + "." + DaoQuoteName(table);
  if (!alias.empty()) s += " AS " + DaoQuoteName(alias);
  return s;
}

// The first token that is no blank decides, but the whole text is tokenized, so an unclosed quote
// later on still throws.
bool DaoIsStatement(const std::string& text) {
  for (const auto& t : DaoTokenize(text)) {
    if (t.kind == SDaoToken::kSpace) continue;
    return IsWord(t, "SELECT") || IsWord(t, "WITH") || IsWord(t, "VALUES");
  }
  return false;
}

// schema and table are written only on success. An alias or a second table makes it fail.
bool DaoParseTableName(const std::string& text, std::string& schema, std::string& table) {
  const auto t = Significant(DaoTokenize(text));
  SDaoFromItem item;
  if (!ParseFromItem(t, 0, t.size(), item) || !item.alias.empty()) return false;
  schema = item.schema;
  table = item.table;
  return true;
}

namespace {

// The base column of a select-list item without its alias ("T.C AS X" ->
// "T.C"); empty for "*" and "T.*".
std::string ItemColumn(const std::string& text, const std::vector<SDaoToken>& t, size_t a, size_t b) {
  size_t i = a;
  if (i >= b || !IsName(t[i])) return std::string();
  ++i;
  while (i + 1 < b && t[i].kind == SDaoToken::kPunct && t[i].text == "." && IsName(t[i + 1])) i += 2;
  if (i < b && t[i].kind == SDaoToken::kPunct && t[i].text == ".") return std::string();  // T.*
  return Slice(text, t, a, i);
}

}  // namespace

std::optional<std::string> DaoResolveOrdinals(const std::string& order, const std::string& selectList) {
  const auto o = Significant(DaoTokenize(order));
  if (o.empty()) return order;
  const auto l = Significant(DaoTokenize(selectList));
  std::vector<std::string> columns;
  for (auto [a, b] : SplitCommas(l, 0, l.size(), 0)) columns.push_back(ItemColumn(selectList, l, a, b));
  std::string resolved;
  for (auto [a, b] : SplitCommas(o, 0, o.size(), 0)) {
    if (a >= b) return std::nullopt;
    std::string term = Slice(order, o, a, b);
    const bool ordinal = o[a].kind == SDaoToken::kNumber &&
                         (a + 1 == b || (a + 2 == b && (IsWord(o[a + 1], "ASC") || IsWord(o[a + 1], "DESC"))));
    if (ordinal) {
      const std::string& digits = o[a].text;
      // 1.5 has a dot and is refused, and the limit of four digits keeps stoi from overflowing.
      if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 4) return std::nullopt;
      const size_t n = static_cast<size_t>(std::stoi(digits));
      if (n < 1 || n > columns.size() || columns[n - 1].empty()) return std::nullopt;
      term = columns[n - 1] + (a + 1 < b ? " " + o[a + 1].text : std::string());
    }
    resolved += (resolved.empty() ? "" : ", ") + term;
  }
  return resolved;
}

namespace {

// Sets keyable as the last step before a successful return. Callers must look at it first, since a
// refused source may come back with from and selectList already filled.
SDaoSelectShape ParseSource(const std::string& text) {
  SDaoSelectShape shape;
  const auto t = Significant(DaoTokenize(text));
  if (t.empty()) return shape;

  if (!IsWord(t[0], "SELECT")) {
    if (IsWord(t[0], "WITH") || IsWord(t[0], "VALUES")) return shape;
    // A bare list of tables.
    for (auto [a, b] : SplitCommas(t, 0, t.size(), 0)) {
      SDaoFromItem item;
      if (!ParseFromItem(t, a, b, item)) return SDaoSelectShape();
      shape.from.push_back(item);
    }
    shape.selectList = "*";
    shape.keyable = true;
    return shape;
  }

  size_t listStart = 1;
  if (listStart < t.size() && IsWord(t[listStart], "ALL")) ++listStart;
  // A DISTINCT row can stand for several base rows, so no single key fits it.
  if (listStart < t.size() && IsWord(t[listStart], "DISTINCT")) return shape;
  // 0 means not found, which is free because SELECT sits at index 0. In SELECT ID FROM Orders
  // WHERE x = 1 ORDER BY 1, from is 2, where 4 and order 8; the WHERE text is x = 1 and the order
  // becomes ID.
  size_t from = 0, where = 0, order = 0;
  for (size_t i = listStart; i < t.size(); ++i) {
    // Words inside parentheses are skipped, so a sub-query in the WHERE text does not disturb the
    // search. A repeated or misplaced clause returns without keyable.
    if (t[i].depth != 0 || t[i].kind != SDaoToken::kWord) continue;
    if (IsWord(t[i], "FROM") && !from) from = i;
    else if (IsWord(t[i], "WHERE") && from && !where && !order) where = i;
    else if (IsWord(t[i], "ORDER") && from && !order) order = i;
    else if (IsClauseWord(t[i]) || IsWord(t[i], "FROM") || IsWord(t[i], "WHERE")) return shape;
  }
  if (!from) return shape;
  // Parentheses in the select list or the FROM list mean expressions or sub-queries.
  for (size_t i = listStart; i < (where ? where : order ? order : t.size()); ++i)
    if (t[i].kind == SDaoToken::kPunct && (t[i].text == "(" || t[i].text == ")")) return shape;
  for (auto [a, b] : SplitCommas(t, listStart, from, 0))
    if (!IsColumnItem(t, a, b)) return shape;
  const size_t fromEnd = where ? where : order ? order : t.size();
  for (auto [a, b] : SplitCommas(t, from + 1, fromEnd, 0)) {
    SDaoFromItem item;
    if (!ParseFromItem(t, a, b, item)) return shape;
    shape.from.push_back(item);
  }
  shape.selectList = Slice(text, t, listStart, from);
  if (order) {
    if (order + 1 >= t.size() || !IsWord(t[order + 1], "BY")) return shape;
    // The keyed statement selects the row ids first and may bind other
    // columns: a position in the list ("ORDER BY 1, 2") becomes its column.
    // One that names no single column leaves the source to SQLite whole.
    const auto resolved = DaoResolveOrdinals(Slice(text, t, order + 2, t.size()), shape.selectList);
    if (!resolved) return shape;
    shape.orderBy = *resolved;
  }
  if (where) shape.where = Slice(text, t, where + 1, order ? order : t.size());
  shape.keyable = true;
  return shape;
}

}  // namespace

SDaoSelectShape DaoParseSource(const std::string& text) {
  // Record sets open on the same sources over and over: each is parsed once
  // per thread (bounded like the translations of Jet texts).
  static constexpr size_t kMaxSources = 1024;
  thread_local std::unordered_map<std::string, SDaoSelectShape> memo;
  auto it = memo.find(text);
  if (it != memo.end()) return it->second;
  SDaoSelectShape shape = ParseSource(text);
  if (memo.size() >= kMaxSources) memo.clear();
  // The memo keeps its own copy, so clearing it later does not touch a shape already handed out.
  // Refused sources are kept too; one that throws is parsed again next time.
  memo.emplace(text, shape);
  return shape;
}
