/*
 * Checks the way of text between UTF-8 in the program and Windows-1252 in fixed fields, and the
 * rules for text on the panel. The first group fills and reads byte fields and looks at the whole
 * field, the result code and the trace. The second group counts, cuts, pads and compares text in
 * characters instead of bytes. Non-ASCII text is written as byte escapes, so that the lengths in
 * bytes and in characters can be told apart.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQPanelText.h"
#include "tests/core/ZQTestFiles.h"
#include "tests/support/ZQExpectAsserts.h"

namespace {

// Takes n bytes whatever they are, so NULs and what lies behind them are part of the comparison.
std::string Field(const char* f, size_t n) { return std::string(f, n); }

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A field of 16 bytes holds 15 characters and a NUL. Text that fits returns 0 and the rest of the
// field is zeroed; refused text returns -1 and leaves the field untouched, with no partial copy.
TEST(ZQConvert, IntoSixteenByteField) {
  struct Case {
    const char* what;
    std::string text;
    int result;
    std::string field;  // all 16 bytes after the call
  };
  // The fill pattern from before the call: a field that still equals it was not written.
  const std::string pre(16, '\xAA');
  const Case cases[] = {
      {"15 characters", "ABCDEFGHIJKLMNO", 0, std::string("ABCDEFGHIJKLMNO") + '\0'},
      {"16 characters", "ABCDEFGHIJKLMNOP", -1, pre},
      {"3 characters", "abc", 0, std::string("abc") + std::string(13, '\0')},
      {"empty", "", 0, std::string(16, '\0')},
      {"15 two-byte characters", Repeat("\xC3\xA9", 15), 0, std::string(15, '\xE9') + '\0'},
      {"16 two-byte characters", Repeat("\xC3\xA9", 16), -1, pre},
      {"a character without a Windows-1252 form", "Omega \xCE\xA9", -1, pre},
      {"a character past the basic plane", "\xF0\x9F\x94\xA5", -1, pre},
      {"a bad UTF-8 sequence", "ab\xC3", -1, pre},
      {"an overlong form", "\xC0\xAF", -1, pre},
      {"a surrogate", "\xED\xA0\x80", -1, pre},
      {"stops at an embedded NUL", std::string("ab\0cd", 5), 0, std::string("ab") + std::string(14, '\0')},
  };
  for (const auto& c : cases) {
    char field[16];
    // Filled anew for each case, so bytes left unzeroed behind a short text would show as 0xAA.
    std::memset(field, 0xAA, sizeof field);
    EXPECT_EQ(ZQConvertT2A(field, c.text), c.result) << c.what;
    EXPECT_EQ(Field(field, 16), c.field) << c.what;
  }
}

TEST(ZQConvert, RefusalIsTraced) {
  CZQTraceCapture trace;
  char field[16];
  EXPECT_EQ(ZQConvertT2A(field, 16, "ABCDEFGHIJKLMNOP"), -1);
  // The three bytes decode to U+65E5; the trace names the code point, not the bytes.
  EXPECT_EQ(ZQConvertT2A(field, 16, "\xE6\x97\xA5"), -1);
  EXPECT_EQ(trace.Text(),
            "ZQConvertT2A error: string too long (>15 characters)\n"
            "ZQConvertT2A error: character U+65E5 has no Windows-1252 form\n");
}

TEST(ZQConvert, Windows1252RoundTrip) {
  const std::string text = "Caf\xC3\xA9 \xE2\x82\xAC";  // "Café €"
  // The text has 9 UTF-8 bytes but 6 characters, so it fits into 8 bytes with two NULs left over;
  // a check on UTF-8 bytes would refuse it.
  char field[8];
  ASSERT_EQ(ZQConvertT2A(field, text), 0);
  EXPECT_EQ(Field(field, 8), std::string("Caf\xE9 \x80\0\0", 8));
  std::string back;
  EXPECT_EQ(ZQConvertA2T(back, field), 0);
  EXPECT_EQ(back, text);

  // Every byte but NUL comes back as itself, the unassigned ones included.
  std::string all;
  // Starts at 1 because a NUL ends the text in a conversion; 255 bytes remain.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = ZQFromCP1252(all);
  std::string bytes;
  ASSERT_TRUE(ZQToCP1252(utf8, bytes));
  EXPECT_EQ(bytes, all);
  EXPECT_EQ(ZQCP1252Length(utf8), 255);
  // 0x81 is unassigned and maps to U+0081, while 0x93 becomes U+201C and 0x9F becomes U+0178.
  EXPECT_EQ(ZQFromCP1252("\x81\x93\x9F"), "\xC2\x81\xE2\x80\x9C\xC5\xB8");
}

TEST(ZQConvert, FieldReadsUpToNulOrItsEnd) {
  struct Case {
    std::string field;
    std::string text;
  };
  const Case cases[] = {
      {std::string("AB\0CD", 5), "AB"},
      {"ABCD", "ABCD"},  // full field without NUL
      {std::string("\0BCD", 4), ""},
      {"\xC4rger", "\xC3\x84rger"},
  };
  for (const auto& c : cases) {
    // The old value must be replaced even when the field starts with a NUL and the result is
    // empty.
    std::string out = "old";
    EXPECT_EQ(ZQConvertA2T(out, c.field.data(), static_cast<int>(c.field.size())), 0);
    EXPECT_EQ(out, c.text);
    EXPECT_EQ(ZQFieldText(c.field.data(), static_cast<int>(c.field.size())), c.text);
  }
}

// A null pointer or a size of 0 is a mistake of the caller: each of the five calls traps once,
// returns -1 and leaves its target as it was.
TEST(ZQConvert, MissingArgumentsAreInternalErrors) {
  CZQExpectAsserts traps;
  char field[4] = {'x', 'x', 'x', 'x'};
  std::string out = "old";
  EXPECT_EQ(ZQConvertT2A(nullptr, 4, "a"), -1);
  EXPECT_EQ(ZQConvertT2A(field, 0, "a"), -1);
  // The cast gives the null argument a type, so that the overload for C strings is meant.
  EXPECT_EQ(ZQConvertT2A(field, 4, static_cast<const char*>(nullptr)), -1);
  EXPECT_EQ(ZQConvertA2T(out, static_cast<const char*>(nullptr), 4), -1);
  EXPECT_EQ(ZQConvertA2T(out, field, 0), -1);
  EXPECT_EQ(Field(field, 4), "xxxx");
  EXPECT_EQ(out, "old");
  EXPECT_EQ(traps.Count(), 5);
}

TEST(ZQConvert, LengthCountsWindows1252Bytes) {
  EXPECT_EQ(ZQCP1252Length(""), 0);
  EXPECT_EQ(ZQCP1252Length("abc"), 3);
  EXPECT_EQ(ZQCP1252Length("\xE2\x82\xAC\xC3\xA9"), 2);
  // Text without a Windows-1252 form gives -1, so a caller must test the result before using it as
  // a length.
  EXPECT_EQ(ZQCP1252Length("\xCE\xA9"), -1);
}

}  // namespace

namespace {

// "é" is one character of two UTF-8 bytes, "€" one of three: both are one
// byte on the panel. "Ω" and "漢" have no panel form.
TEST(ZQPanelText, FitCountsPanelCharactersAtTheLimit) {
  struct Case {
    std::string text;
    size_t limit;
    EZQTextFit fit;
  };
  // One character each of two, three, two and three bytes; the first two have a panel form, the
  // last two have none.
  const std::string e = "\xC3\xA9", euro = "\xE2\x82\xAC", omega = "\xCE\xA9", han = "\xE6\xBC\xA2";
  const Case cases[] = {
      {Repeat(e, 14), 15, EZQTextFit::Fits},
      {Repeat(e, 15), 15, EZQTextFit::Fits},
      {Repeat(e, 16), 15, EZQTextFit::TooLong},
      {Repeat(euro, 20), 20, EZQTextFit::Fits},       // 60 bytes, 20 characters
      {"K" + Repeat(e, 19), 20, EZQTextFit::Fits},    // 39 bytes
      {Repeat("a", 21), 20, EZQTextFit::TooLong},
      {"", 0, EZQTextFit::Fits},
      {omega, 20, EZQTextFit::NotShown},
      {Repeat("a", 30) + han, 20, EZQTextFit::NotShown},  // the character before the length
      {"ab\xC3", 20, EZQTextFit::NotShown},               // a cut sequence
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ZQFitPanelText(c.text, c.limit), c.fit);
    // The yes/no form must agree with the detailed one: TooLong and NotShown both count as not
    // fitting.
    EXPECT_EQ(ZQFitsPanel(c.text, c.limit), c.fit == EZQTextFit::Fits);
  }
  char32_t bad = 0;
  // The optional third argument receives the character that cannot be shown, here U+6F22 behind a
  // plain x.
  EXPECT_EQ(ZQFitPanelText("x" + han, 5, &bad), EZQTextFit::NotShown);
  EXPECT_EQ(bad, char32_t{0x6F22});
  // Two characters have no panel form, but the message names the first one.
  EXPECT_EQ(ZQNotShownMessage("x" + han + omega), "The panel cannot show the character \"" + han + "\" (U+6F22).");
  EXPECT_EQ(ZQNotShownMessage("Caf\xC3\xA9"), "");
  EXPECT_EQ(ZQNotShownMessage("ab\xC3"), "The panel cannot show a character of this text (its bytes are no character).");
  EXPECT_EQ(ZQFieldTextRefusal(Repeat(e, 20), 20), "");
  EXPECT_EQ(ZQFieldTextRefusal(Repeat(e, 21), 20), "Please enter no more than 20 characters.");
  EXPECT_EQ(ZQFieldTextRefusal(omega, 20), "The panel cannot show the character \"" + omega + "\" (U+03A9).");
  EXPECT_EQ(ZQFieldTextRefusal(omega, 20, false), "");  // the characters are checked elsewhere
  // With the character check off the length still counts: 21 characters are refused at a limit of
  // 20.
  EXPECT_EQ(ZQFieldTextRefusal(Repeat(omega, 21), 20, false), "Please enter no more than 20 characters.");
}

TEST(ZQPanelText, SliceAndPadWorkInWholeCharacters) {
  // 26 characters in 29 bytes. The first 20 characters end with the space before "Sortie", so a
  // cut by bytes would land elsewhere.
  const std::string text = "\xC3\x89vacuation g\xC3\xA9n\xC3\xA9rale Sortie";  // "Évacuation générale Sortie"
  EXPECT_EQ(ZQCharSlice(text, 0, 20), "\xC3\x89vacuation g\xC3\xA9n\xC3\xA9rale ");
  EXPECT_EQ(ZQCharSlice(text, 20), "Sortie");
  EXPECT_EQ(ZQCharSlice(text, 20, 3), "Sor");
  EXPECT_EQ(ZQCharSlice(text, 26), "");
  // A start at the end (26) or past it (40) gives an empty text.
  EXPECT_EQ(ZQCharSlice(text, 40, 20), "");
  EXPECT_EQ(ZQCharSlice("\xE6\xBC\xA2\xE6\xBC\xA2x", 1, 1), "\xE6\xBC\xA2");
  // Four characters get 16 spaces: 20 characters, though 21 bytes.
  EXPECT_EQ(ZQPadChars("Caf\xC3\xA9", 20), "Caf\xC3\xA9" + std::string(16, ' '));
  EXPECT_EQ(ZQCharCount(ZQPadChars("Caf\xC3\xA9", 20)), 20u);
  // Padding does not cut: a text longer than the width comes back whole.
  EXPECT_EQ(ZQPadChars(text, 20), text);
  EXPECT_EQ(ZQPadChars("", 3), "   ");
}

// Names compare without letter case as the panel's character set pairs its
// letters: A-Z, the accented capitals and small letters, Š Œ Ž Ÿ; other
// characters (ß, ×, ÷, µ, a character the panel cannot show, broken bytes)
// only as themselves.
TEST(ZQPanelText, LetterCaseIsFoldedAsThePanelsCharacterSetPairsItsLetters) {
  // Some literals are split after an escape, because a hex escape takes in every hex digit that
  // follows: the d of "dicale" would become part of it.
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"Clinique M\xC3\xA9" "dicale", "CLINIQUE M\xC3\x89" "DICALE", true},  // é É
      {"\xC3\xA0\xC3\xBE\xC3\xB8", "\xC3\x80\xC3\x9E\xC3\x98", true},  // àþø ÀÞØ
      {"\xC5\xA1\xC5\x93\xC5\xBE\xC3\xBF", "\xC5\xA0\xC5\x92\xC5\xBD\xC5\xB8", true},  // šœžÿ ŠŒŽŸ
      {"Clinique Medicale", "Clinique M\xC3\xA9" "dicale", false},  // e é: another letter
      {"\xC3\x9F", "SS", false},                                     // ß has no capital
      {"\xC3\x97", "\xC3\xB7", false},                              // × ÷ are no letters
      {"\xC2\xB5", "\xCE\x9C", false},                              // µ and a capital mu
      {"\xCE\xB1", "\xCE\x91", false},                              // α Α: not in the character set
      {"a\xFF", "A\xFF", true},                                       // a broken byte as itself
      {"", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(ZQSameTextIgnoringCase(c.a, c.b), c.same);
    // The comparison must not depend on the order of its arguments.
    EXPECT_EQ(ZQSameTextIgnoringCase(c.b, c.a), c.same);
  }
  // Folding goes to the capitals. U+00FF pairs with U+0178, which lies outside the fixed distance
  // of 0x20 between the other accented pairs in Latin-1.
  EXPECT_EQ(ZQFoldCase("Caf\xC3\xA9 \xC3\xBF"), "CAF\xC3\x89 \xC5\xB8");
}

}  // namespace
