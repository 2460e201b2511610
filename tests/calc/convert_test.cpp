/*
 * Tests the text-to-number readers: parseDecimal for doubles, parseWhole for 32-bit integers,
 * trimmed for stripping the ends, and the error messages that quote the text. Most tests are
 * tables of a label, a text and an optional result, where std::nullopt means the text must be
 * rejected. The label is streamed into the failure output so a failing row names itself. One test
 * checks the decimal reader bit for bit against std::strtod on random short numbers. Another
 * installs a comma-decimal global locale to show the readers do not follow it.
 */
#include "calc/convert.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>
#include <random>

namespace vestara::calc {
namespace {

// One row of a decimal table; an empty expected means parseDecimal must return no value.
struct DecimalCase {
  const char* name;
  std::string text;
  std::optional<double> expected;
};

TEST(ParseDecimal, AcceptsPlainNumbersAndRejectsEverythingElse) {
  const DecimalCase cases[] = {
      {"integer", "60480", 60480},
      {"fraction", "1851.75", 1851.75},
      {"lone separator reads as zero", ".", 0},
      {"leading point", ".5", 0.5},
      {"trailing point", "5.", 5},
      {"signed", "-2.5", -2.5},
      {"plus sign", "+7", 7},
      {"spaces around are skipped", "  5  ", 5},
      {"zero point zero", "0.0", 0},
      {"empty", "", std::nullopt},
      {"only spaces", "   ", std::nullopt},
      {"only a sign", "-", std::nullopt},
      {"thousands separators", "12,420,000", std::nullopt},
      {"two points", "1.2.3", std::nullopt},
      {"letters", "abc", std::nullopt},
      {"exponent", "1e5", std::nullopt},
      {"tab is not a space", "5\t", std::nullopt},
      {"comma as decimal separator", "12,5", std::nullopt},
      {"Persian digits", "\xDB\xB5", std::nullopt},
      {"inner space", "1 000", std::nullopt},
      {"too large for a double", std::string(400, '9'), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseDecimal(c.text), c.expected) << c.name;
  }
}

TEST(ParseDecimal, HugeButFiniteAndTinyValues) {
  // A "1" followed by 300 zeros is 1e300, still inside double range, so it must read, unlike the
  // 400 nines in the table above.
  const std::string big = "1" + std::string(300, '0');
  ASSERT_TRUE(parseDecimal(big).has_value());
  EXPECT_DOUBLE_EQ(*parseDecimal(big), 1e300);
  // Too small to represent reads as zero, never as a failure or a negative zero.
  const std::string tiny = "-0." + std::string(400, '0') + "1";
  ASSERT_TRUE(parseDecimal(tiny).has_value());
  EXPECT_FALSE(std::signbit(*parseDecimal(tiny)));
}

TEST(ParseDecimal, ShortNumbersReadExactlyAsTheStandardLibraryReadsThem) {
  // The quick path for short numbers must give the correctly rounded double.
  std::mt19937 rng(20261213);
  // Each number has 1 to 17 digits. The point goes at any of size+1 places, so texts such as ".5"
  // and "5." are covered too.
  for (int i = 0; i < 200000; ++i) {
    const int length = 1 + static_cast<int>(rng() % 17);
    std::string text;
    for (int k = 0; k < length; ++k) text.push_back(static_cast<char>('0' + rng() % 10));
    text.insert(rng() % (text.size() + 1), ".");
    const auto parsed = parseDecimal(text);
    ASSERT_TRUE(parsed.has_value()) << text;
    // EXPECT_EQ rather than EXPECT_DOUBLE_EQ, so the quick path must match strtod's rounding
    // exactly.
    EXPECT_EQ(*parsed, std::strtod(text.c_str(), nullptr)) << text;
  }
}

TEST(ParseWhole, AcceptsSignedDigitsThatFitThirtyTwoBits) {
  struct Case {
    const char* name;
    const char* text;
    std::optional<std::int32_t> expected;
  } const cases[] = {
      {"plain", "3", 3},
      {"leading space", " 3", 3},
      {"negative", "-2", -2},
      {"largest", "2147483647", 2147483647},
      {"smallest", "-2147483648", -2147483647 - 1},
      {"one past the largest", "2147483648", std::nullopt},
      {"trailing space", "3 ", std::nullopt},
      {"decimal point", "3.0", std::nullopt},
      {"empty", "", std::nullopt},
      {"only a sign", "+", std::nullopt},
      {"hex", "0x10", std::nullopt},
      {"twenty digits", "99999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseWhole(c.text), c.expected) << c.name;
  }
}

TEST(Trimmed, RemovesBlanksAndControlCharactersAtBothEndsOnly) {
  // Only the ends are stripped, so the inner space of "5 0" survives.
  EXPECT_EQ(trimmed(" \t\r\n5 0\x01\x1f "), "5 0");
  EXPECT_EQ(trimmed("\x7f"), "\x7f");  // DEL is above U+0020
  EXPECT_EQ(trimmed("   "), "");
}

TEST(Conversions, IgnoreTheProcessLocale) {
  // A locale whose decimal separator is a comma must not change a reading.
  struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
  };
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  // Tries each C locale name and stops at the first one installed. If none is installed, only the
  // C++ global locale is changed.
  for (const char* name : {"de_DE.UTF-8", "fa_IR.UTF-8", "fr_FR.UTF-8"}) {
    if (std::setlocale(LC_NUMERIC, name) != nullptr) break;
  }
  EXPECT_EQ(parseDecimal("12.5"), 12.5);
  EXPECT_EQ(parseDecimal("12,5"), std::nullopt);
  // Resets the C library's numeric locale to "C", not to whatever it was before the test.
  std::setlocale(LC_NUMERIC, "C");
  std::locale::global(previous);
}

TEST(ConversionMessages, QuoteTheConvertedText) {
  // The text is quoted exactly as given, including an empty text and a trailing space.
  EXPECT_EQ(decimalError("1.2.3"), "'1.2.3' is not a valid floating point value");
  EXPECT_EQ(decimalError(""), "'' is not a valid floating point value");
  EXPECT_EQ(wholeError("3 "), "'3 ' is not a valid integer value");
}

}  // namespace
}  // namespace vestara::calc
