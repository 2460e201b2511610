/*
 * Table tests for the UTF-8 and UTF-16 helpers and the Persian folding functions. Each UTF-8 case
 * pairs some bytes with the length of their valid prefix, and validUtf8 must call the whole string
 * valid exactly when that prefix reaches its end. UTF-16 cases are written once, little-endian,
 * and their byte pairs are swapped to get the big-endian form. Folding cases give one input and
 * the expected output for each Blanks mode.
 */
#include "files/text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using namespace vestara::files;

TEST(Utf8, WellFormedAndMalformedSequences) {
  struct Case {
    const char* what;
    std::string bytes;
    // Leading bytes that form whole, well-formed characters: «درصد» is four two-byte letters, so
    // 8.
    std::size_t valid;  // validUtf8Prefix
  };
  const Case cases[] = {
      {"empty", "", 0},
      {"ASCII", "Edit26,1", 8},
      {"Persian", "درصد", 8},
      {"largest 2, 3 and 4 bytes", "\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", 9},
      {"smallest 2, 3 and 4 bytes", "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", 9},
      {"overlong 2 bytes (C0 AF: /)", "a\xC0\xAF", 1},
      {"overlong 2 bytes (C1)", "\xC1\xBF", 0},
      {"overlong 3 bytes", "ab\xE0\x80\xAF", 2},
      {"overlong 4 bytes", "\xF0\x80\x80\xAF", 0},
      {"high surrogate", "x\xED\xA0\x80", 1},
      {"low surrogate", "\xED\xBF\xBF", 0},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
      {"lead F5", "\xF5\x80\x80\x80", 0},
      {"lone continuation byte", "د\x80", 2},
      {"cut short at the end", "د\xD8", 2},
      {"3 bytes cut short", "\xE2\x80", 0},
      {"continuation missing mid-text", "\xD8" "a", 0},
      {"Windows-1256 bytes", "\xCF\xD1\xD5\xCF", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(validUtf8Prefix(c.bytes), c.valid) << c.what;
    EXPECT_EQ(validUtf8(c.bytes), c.valid == c.bytes.size()) << c.what;
  }
}

TEST(Utf8, LengthOfTheCharacterAt) {
  // Offsets: a at 0, a two-byte letter at 1–2, a three-byte character at 3–5, a four-byte one at
  // 6–9, an overlong pair at 10–11, and a three-byte lead cut short at 12–13.
  const std::string s = "a\xD8\xAF\xE2\x80\x8C\xF0\x9F\x98\x80\xC0\xAF\xE2\x80";
  EXPECT_EQ(utf8Length(s, 0), 1u);
  EXPECT_EQ(utf8Length(s, 1), 2u);
  EXPECT_EQ(utf8Length(s, 2), 0u);  // inside a character
  EXPECT_EQ(utf8Length(s, 3), 3u);
  EXPECT_EQ(utf8Length(s, 6), 4u);
  EXPECT_EQ(utf8Length(s, 10), 0u);  // overlong
  EXPECT_EQ(utf8Length(s, 12), 0u);  // cut short by the end
}

TEST(Utf8, CodePointsReadABadByteAsReplacement) {
  EXPECT_EQ(codePoints("aد\xF0\x9F\x98\x80"), (std::u32string{U'a', 0x062F, 0x1F600}));
  // The overlong pair C0 AF becomes two replacement characters, one for each byte.
  EXPECT_EQ(codePoints("a\xC0\xAF" "b"), (std::u32string{U'a', 0xFFFD, 0xFFFD, U'b'}));
}

TEST(Utf16, DecodesBothByteOrdersWithSurrogatePairs) {
  struct Case {
    const char* what;
    std::string le;  // the same units written little-endian
    std::string utf8;
  };
  // Each unpaired surrogate, and an odd last byte, becomes U+FFFD (EF BF BD), and decoding goes on
  // with the next unit; D83D DE00 is the pair for U+1F600.
  const Case cases[] = {
      {"ASCII and Persian", std::string("1\0\x2F\x06", 4), "1د"},
      {"surrogate pair (U+1F600)", std::string("\x3D\xD8\x00\xDE", 4), "\xF0\x9F\x98\x80"},
      {"lone high surrogate before a letter", std::string("\x3D\xD8" "a\0", 4), "\xEF\xBF\xBD" "a"},
      {"lone low surrogate", std::string("\x00\xDE", 2), "\xEF\xBF\xBD"},
      {"high surrogate at the end", std::string("a\0\x3D\xD8", 4), "a\xEF\xBF\xBD"},
      {"two high surrogates, then a pair", std::string("\x3D\xD8\x3D\xD8\x00\xDE", 6),
       "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
      {"dangling last byte", std::string("a\0b", 3), "a\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    std::string be = c.le;
    for (std::size_t i = 0; i + 1 < be.size(); i += 2) std::swap(be[i], be[i + 1]);
    EXPECT_EQ(utf16ToUtf8(c.le, Endian::Little), c.utf8) << c.what;
    if (c.le.size() % 2 == 0) {
      EXPECT_EQ(utf16ToUtf8(be, Endian::Big), c.utf8) << c.what;
    }
  }
}

TEST(Utf16, EncodesAndReadsBack) {
  const std::string text = "12\r\nدرصد\xF0\x9F\x98\x80";
  // The first four characters are ASCII, two bytes each, so the letter د begins at byte 8.
  const std::string le = utf8ToUtf16(text, Endian::Little);
  EXPECT_EQ(le.substr(0, 4), std::string("1\0" "2\0", 4));
  EXPECT_EQ(le.substr(8, 2), std::string("\x2F\x06", 2));  // د
  EXPECT_EQ(le.substr(le.size() - 4), std::string("\x3D\xD8\x00\xDE", 4));
  EXPECT_EQ(utf16ToUtf8(le, Endian::Little), text);
  const std::string be = utf8ToUtf16(text, Endian::Big);
  EXPECT_EQ(be.substr(8, 2), std::string("\x06\x2F", 2));
  EXPECT_EQ(utf16ToUtf8(be, Endian::Big), text);
  // A byte that is no UTF-8 is written as U+FFFD, never dropped or passed on.
  EXPECT_EQ(utf8ToUtf16("a\xFF", Endian::Little), std::string("a\0\xFD\xFF", 4));
}

TEST(FoldPersian, EachCharacterClass) {
  struct Case {
    const char* what;
    std::string in;
    std::string removed;    // Blanks::Remove
    std::string collapsed;  // Blanks::Collapse
    std::string kept;       // Blanks::Keep
  };
  // Remove drops blanks, ZWNJ and direction marks. Collapse turns each run of blanks or ZWNJ into
  // one space and trims both ends. Keep drops only ZWNJ and the marks. Digit and letter folding is
  // the same in all three modes.
  const Case cases[] = {
      {"Persian digits", "۰۱۲۳۴۵۶۷۸۹", "0123456789", "0123456789", "0123456789"},
      {"Arabic-Indic digits", "٠١٢٣٤٥٦٧٨٩", "0123456789", "0123456789", "0123456789"},
      {"Arabic decimal separator", "۱٫۵", "1.5", "1.5", "1.5"},
      {"thousands separator stays", "۱٬۰۰۰", "1٬000", "1٬000", "1٬000"},
      {"Arabic yeh and alef maksura", "علي موسى", "علیموسی", "علی موسی", "علی موسی"},
      {"Arabic kaf", "كار", "کار", "کار", "کار"},
      {"Persian letters stay", "یک", "یک", "یک", "یک"},
      {"ZWNJ", "می\u200Cخواهد", "میخواهد", "می خواهد", "میخواهد"},
      {"direction marks", "\u200F۱۲\u200E۳\u061C", "123", "123", "123"},
      {"blanks around and inside", " \t12\u00A0 34\u202F\r\n", "1234", "12 34", " \t12\u00A0 34\u202F\r\n"},
      {"only blanks and marks", " \u200C\u200F\t", "", "", " \t"},
      {"bytes that are not UTF-8 stay", "\xFF ۱\xD8", "\xFF" "1\xD8", "\xFF 1\xD8", "\xFF 1\xD8"},
      {"ASCII as it is", "Edit26=x", "Edit26=x", "Edit26=x", "Edit26=x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(foldPersian(c.in), c.removed) << c.what;
    EXPECT_EQ(foldPersian(c.in, Blanks::Collapse), c.collapsed) << c.what;
    EXPECT_EQ(foldPersian(c.in, Blanks::Keep), c.kept) << c.what;
  }
}

TEST(FoldPersian, CodeTypedOnEachKeyboard) {
  // One national code as clerks type or paste it; a dash is no blank, so a
  // code written with dashes stays one that the check refuses.
  const std::pair<const char*, const char*> cases[] = {
      {"0010350829", "0010350829"},
      {" ۰۰۱۰۳۵۰۸۲۹ ", "0010350829"},
      {"٠٠١٠٣٥٠٨٢٩", "0010350829"},
      {"\u200F۰۰۱ ۰۳۵۰۸۲ ۹\u200E", "0010350829"},
      {"۰۰۱-۰۳۵۰۸۲-۹", "001-035082-9"},
  };
  // The single-argument call uses Remove, so the direction marks and the inner spaces in the
  // fourth case disappear.
  for (const auto& [typed, folded] : cases) EXPECT_EQ(foldPersian(typed), folded) << typed;
}

TEST(CollapseBlanks, ChangesNothingButBlanks) {
  // The Arabic yeh stays as it is and the ZWNJ becomes a space: no letter is folded.
  EXPECT_EQ(collapseBlanks("  درصد  افزايش\u200Cسنواتي:  "), "درصد افزايش سنواتي:");
  // A direction mark is not a blank, so it stays even at the end of the text.
  EXPECT_EQ(collapseBlanks("۱\u200F"), "۱\u200F");
}

}  // namespace
