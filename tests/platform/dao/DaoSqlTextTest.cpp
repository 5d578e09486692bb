/*
 * Checks how the SQL builder turns Jet text into SQL with numbered slots, and how the source
 * parser splits a table list or SELECT. Raw text enters the statement as it stands, while Jet text
 * has its literals, question marks and named parameters moved into slots. Slot numbers run on
 * through all calls chained on one builder, so text and slots have to be read together. The parser
 * is tested apart from the builder, by a table of sources and the shape expected of each.
 */
#include <gtest/gtest.h>

#include "platform/dao/DaoException.h"
#include "platform/dao/internal/DaoSqlText.h"

namespace {

TEST(DaoSqlText, LiteralsAndParametersBecomeNumberedSlots) {
  CDaoSqlBuilder b;
  // One value serves four slots, because only the question mark takes from the list. 'it''s'
  // becomes ?1 with its doubled quote folded to one, the question mark becomes ?2 and takes 5, "x"
  // becomes ?3, and :JobNum becomes ?4, known by its name.
  b.Raw("SELECT * FROM T WHERE ").Jet("[A] = 'it''s' AND B = ? AND C = \"x\" AND D = :JobNum", {CDaoVariant(5)});
  EXPECT_EQ(b.Text(), "SELECT * FROM T WHERE [A] = ?1 AND B = ?2 AND C = ?3 AND D = ?4");
  ASSERT_EQ(b.Slots().size(), 4u);
  EXPECT_EQ(b.Slots()[0].value.AsText(), "it's");
  EXPECT_EQ(b.Slots()[1].value.AsInt(), 5);
  EXPECT_EQ(b.Slots()[2].value.AsText(), "x");
  EXPECT_EQ(b.Slots()[3].name, "JobNum");
  // After Like, * turns into % and ? into _, in a literal and in a passed value alike. The
  // question mark inside the quotes is a wildcard, not a parameter, so one value is enough here.
  b.Raw(" AND ").Jet("Tag Like 'a*b?' AND E Like ?", {CDaoVariant("*z")});
  EXPECT_EQ(b.Slots()[4].value.AsText(), "a%b_");
  EXPECT_EQ(b.Slots()[5].value.AsText(), "%z");
}

// A text translated before gives the same SQL, its own values each time, and
// slot numbers that follow the builder's earlier slots.
TEST(DaoSqlText, ATextTranslatedAgainTakesItsNewValues) {
  const std::string text = "Tag Like ? AND B = ? AND C = 'k'";
  for (const char* value : {"a*", "b?"}) {
    CDaoSqlBuilder b;
    // "X = ?" uses up ?1, so the repeated text has to start at ?2 in both passes.
    b.Jet("X = ?", {CDaoVariant(1)}).Raw(" AND ").Jet(text, {CDaoVariant(value), CDaoVariant(7)});
    EXPECT_EQ(b.Text(), "X = ?1 AND Tag Like ?2 AND B = ?3 AND C = ?4");
    ASSERT_EQ(b.Slots().size(), 4u);
    EXPECT_EQ(b.Slots()[1].value.AsText(), std::string(value) == "a*" ? "a%" : "b_");
    EXPECT_EQ(b.Slots()[2].value.AsInt(), 7);
    EXPECT_EQ(b.Slots()[3].value.AsText(), "k");
  }
  // Too few values fail every time, not only the first.
  for (int i = 0; i < 2; ++i) EXPECT_THROW(CDaoSqlBuilder().Jet(text, {CDaoVariant("a")}), CDaoException);
  // A bad text stays refused once a good one of the same start is known.
  EXPECT_THROW(CDaoSqlBuilder().Jet("Tag = 'open"), CDaoException);
}

TEST(DaoSqlText, BadTextsAreRefused) {
  for (const char* text : {"Tag = 'open", "[Tag = 1", "A = 1 /* open"}) {
    try {
      CDaoSqlBuilder().Jet(text);
      // Reached only when Jet accepts the text; without it, a missing exception would pass
      // unnoticed.
      ADD_FAILURE() << text;
    } catch (const CDaoException& e) {
      EXPECT_EQ(e.GetError(), kDaoErrSyntax) << text;
    }
  }
}

TEST(DaoSqlText, SourceShapes) {
  struct Case {
    const char* source;
    bool keyable;
    size_t tables;
    const char* where;
    const char* order;
  };
  const Case cases[] = {
      {"[CPUConfig]", true, 1, "", ""},
      {"[CPUConfig],[SYSCPUTypes]", true, 2, "", ""},
      {"SELECT * FROM [Jobs]", true, 1, "", ""},
      {"SELECT * FROM %s WHERE JobId = 3 AND VersionNo = 1", false, 0, "", ""},
      {"SELECT * FROM Jobs WHERE JobId = 3 AND VersionNo = 1 ORDER BY A, B", true, 1, "JobId = 3 AND VersionNo = 1",
       "A, B"},
      {"SELECT CPUNo, FrameNo, LedNo FROM LedIpts, LedLookup L WHERE L.JobID = LedIpts.JobID", true, 2,
       "L.JobID = LedIpts.JobID", ""},
      {"SELECT src.Jobs.JobID FROM src.Jobs", true, 1, "", ""},
      {"SELECT COUNT(*) FROM Jobs", false, 0, "", ""},
      {"SELECT DISTINCT Tag FROM Jobs", false, 0, "", ""},
      {"SELECT RTRIM(Message) FROM Messages", false, 0, "", ""},
      {"SELECT A FROM T UNION SELECT A FROM U", false, 0, "", ""},
      {"SELECT A FROM T GROUP BY A", false, 0, "", ""},
      {"SELECT A FROM T JOIN U ON T.A = U.A", false, 0, "", ""},
      {"SELECT A FROM (SELECT A FROM T)", false, 0, "", ""},
  };
  for (const auto& c : cases) {
    const SDaoSelectShape shape = DaoParseSource(c.source);
    EXPECT_EQ(shape.keyable, c.keyable) << c.source;
    // A source that is not keyable is checked for that alone; the table count and texts in its row
    // are not compared.
    if (!shape.keyable) continue;
    EXPECT_EQ(shape.from.size(), c.tables) << c.source;
    EXPECT_EQ(shape.where, c.where) << c.source;
    EXPECT_EQ(shape.orderBy, c.order) << c.source;
  }
  const auto shape = DaoParseSource("SELECT * FROM src.Jobs AS j");
  ASSERT_EQ(shape.from.size(), 1u);
  EXPECT_EQ(shape.from[0].schema, "src");
  // With an alias, columns are reached through the alias alone, while the FROM text keeps schema,
  // table and alias.
  EXPECT_EQ(shape.from[0].Ref(), "[j]");
  EXPECT_EQ(shape.from[0].FromText(), "[src].[Jobs] AS [j]");
}

}  // namespace
