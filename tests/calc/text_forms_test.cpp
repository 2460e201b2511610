/*
 * Checks the text forms of a number against tables of expected strings. amountText rounds halves
 * away from zero to a whole number and groups it in threes with commas. totalText adds the rial
 * word after that. exactHint gives at most fifteen significant digits, using an E exponent for
 * very large or very small values. exactText gives text that strtod reads back as the same double.
 */
#include "calc/text_forms.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace vestara::calc {
namespace {

TEST(AmountText, RoundsHalvesAwayFromZeroAndGroupsByThrees) {
  struct Case {
    double value;
    const char* expected;
  } const cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {-0.4, "0"},
      {2.5, "3"},
      {-2.5, "-3"},
      {1851.75, "1,852"},
      {999.5, "1,000"},
      {1234567.5, "1,234,568"},
      {1234566.5, "1,234,567"},
      {-1234567, "-1,234,567"},
      {100000, "100,000"},
      {12345678.4, "12,345,678"},
  };
  // Each mismatch is reported with the input value streamed after it, so a failing row names
  // itself.
  for (const auto& c : cases) EXPECT_EQ(amountText(c.value), c.expected) << c.value;
}

TEST(AmountText, HoldsForTheLargestDoubles) {
  const std::string max = amountText(std::numeric_limits<double>::max());
  EXPECT_EQ(max.substr(0, 8), "179,769,");
  // Double max is about 1.8e308, so its whole part has 309 digits; grouping by threes from the
  // right puts 308 / 3 = 102 commas between them.
  EXPECT_EQ(max.size(), 309u + 102u);  // 309 digits and 102 commas
  EXPECT_EQ(amountText(1e21), "1,000,000,000,000,000,000,000");
  EXPECT_EQ(amountText(-1e300).substr(0, 4), "-1,0");
}

TEST(TotalText, AddsTheRialWord) {
  EXPECT_EQ(totalText(12345678.4), "12,345,678 ریال");
  EXPECT_EQ(totalText(0), "0 ریال");
}

TEST(ExactHint, FifteenSignificantDigitsWithoutTrailingZeros) {
  struct Case {
    double value;
    const char* expected;
  } const cases[] = {
      {0, "0"},
      {1851.75, "1851.75"},
      {60480, "60480"},
      {-2.5, "-2.5"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {123456789012345, "123456789012345"},
      {1234567890123456, "1.23456789012346E15"},
      {1e20, "1E20"},
      {0.001, "0.001"},
      {1.5e-7, "1.5E-7"},
  };
  for (const auto& c : cases) EXPECT_EQ(exactHint(c.value), c.expected) << c.value;
}

TEST(ExactText, ReadsBackAsTheSameDouble) {
  // The list includes a negative subnormal (-4.9e-324), a sum that is not exactly 0.3 and a
  // repeating third, as well as whole values that must not gain a fraction or exponent.
  for (double v : {60480.0, 1851.75, 0.1 + 0.2, 1.0 / 3, 928062720.0, 1e300, -4.9e-324, 0.0}) {
    const std::string text = exactText(v);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
  }
  EXPECT_EQ(exactText(60480), "60480");
  EXPECT_EQ(exactText(9000000), "9000000");
  EXPECT_EQ(exactText(1851.75), "1851.75");
}

}  // namespace
}  // namespace vestara::calc
