// SQL texts of the record-set layer: the Jet dialect of filters, sorts,
// criteria and record-set sources, turned into SQLite text whose values are
// all bound parameters. Internal to platform/dao.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dao/DaoVariant.h"


struct SDaoToken {
  enum EKind { kSpace, kWord, kQuotedId, kString, kNumber, kParam, kNamedParam, kPunct };
  EKind kind;
  std::string text;   // the source characters (a string's value for kString)
  int depth = 0;      // parenthesis depth at the token
  size_t begin = 0;   // the token's place in the source text
  size_t end = 0;
};

// Splits a text into tokens. Both quote characters delimit text literals, as
// in Jet; [name] and `name` are identifiers. Throws CDaoException 3075 on an
// unterminated literal or identifier.
std::vector<SDaoToken> DaoTokenize(const std::string& text);

// One bound value of a statement: a value, or the name of a query parameter.
struct SDaoSlot {
  CDaoVariant value;
  std::string name;  // not empty: bound from the named parameters
};

// Builds one SQLite statement from pieces of Jet text. Every text literal and
// every '?' becomes a numbered parameter "?N" bound from the slots, so no
// value ever stands in the SQL text; ":Name" parameters become slots by name.
class CDaoSqlBuilder {
public:
  // Appends SQLite text unchanged.
  CDaoSqlBuilder& Raw(const std::string& text);
  // Appends Jet text; each '?' takes the next value of `params` (too few:
  // CDaoException 3061). After LIKE, '*' and '?' of a text become '%' and '_'.
  CDaoSqlBuilder& Jet(const std::string& text, const CDaoParams& params = {});
  // The same, taking values from `params` from `next` on and advancing it.
  CDaoSqlBuilder& Jet(const std::string& text, const CDaoParams& params, size_t& next);
  // Starts a builder on a statement already built (its ?N stay valid).
  CDaoSqlBuilder() = default;
  CDaoSqlBuilder(std::string text, std::vector<SDaoSlot> slots) : m_text(std::move(text)), m_slots(std::move(slots)) {}
  const std::string& Text() const { return m_text; }
  const std::vector<SDaoSlot>& Slots() const { return m_slots; }

private:
  std::string m_text;
  std::vector<SDaoSlot> m_slots;
};

// A table of a FROM list: [schema.]table [AS] [alias].
struct SDaoFromItem {
  std::string schema;  // empty: main
  std::string table;
  std::string alias;   // empty: none
  // How columns of this item are qualified in SQL ("alias" or "[schema].[table]").
  std::string Ref() const;
  // The item as written in a FROM clause.
  std::string FromText() const;
};

// The shape of a record-set source that the layer can key by row ids: a
// SELECT of columns from a comma-separated list of tables, with an optional
// WHERE and ORDER BY, or a bare list of tables.
struct SDaoSelectShape {
  bool keyable = false;      // false: any other statement (read as a whole)
  std::string selectList;    // Jet text; "*" for a bare table list
  std::vector<SDaoFromItem> from;
  std::string where;         // Jet text, may be empty
  std::string orderBy;       // Jet text, may be empty
};

// An ORDER BY list whose positions ("1", "2 DESC") are replaced by the
// columns they name in `selectList`; nothing when a position names no single
// column (out of range, "*" or "T.*").
std::optional<std::string> DaoResolveOrdinals(const std::string& order, const std::string& selectList);

// True when `text` starts with the word SELECT (or WITH, VALUES).
bool DaoIsStatement(const std::string& text);
// Parses a source: a statement or a list of tables ("[A], [B]").
SDaoSelectShape DaoParseSource(const std::string& text);
// Parses "[schema.]name" or "[name]" into its parts; false when it is not a
// plain name.
bool DaoParseTableName(const std::string& text, std::string& schema, std::string& table);
// Quotes a name for SQLite: [name] (a ']' inside is refused with 3001).
std::string DaoQuoteName(const std::string& name);
// Removes one level of [] or `` or "" around a name.
std::string DaoUnquote(const std::string& name);
bool DaoEqualNoCase(const std::string& a, const std::string& b);
