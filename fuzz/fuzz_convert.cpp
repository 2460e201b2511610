// The two conversions against the C library's own readers, on any text.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "require.h"

#include "calc/convert.h"

namespace {

// Mirrors the shape parseDecimal accepts: spaces around, one optional sign, then digits with at
// most one point. For example " -12.5 " passes, while "1e5", "1.2.3" and a lone "+" fail.
bool plainDecimalShape(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
  if (t.empty()) return false;
  int points = 0;
  for (char c : t) {
    if (c == '.') ++points;
    else if (c < '0' || c > '9') return false;
  }
  // A lone "." or "-." passes here, so the caller handles texts without a digit on their own.
  return points <= 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  using namespace vestara::calc;

  const auto d = parseDecimal(text);
  if (d) {
    require(plainDecimalShape(text), "a decimal was read from a text of another shape");
    require(std::isfinite(*d), "a decimal conversion gave an infinite or NaN value");
    require(!(*d == 0 && std::signbit(*d)), "a decimal conversion gave a negative zero");
    // Same value as strtod, which reads the same shape in the C locale
    // (a lone separator reads as zero).
    std::string digits(text);
    // With no digit, strtod would read nothing, so the expected value is simply zero.
    if (digits.find_first_of("0123456789") == std::string::npos) {
      require(*d == 0, "a lone separator did not read as zero");
    } else {
      errno = 0;
      const double expected = std::strtod(digits.c_str(), nullptr);
      // When strtod reports ERANGE, its value is not compared.
      if (errno != ERANGE) require(*d == expected || (*d == 0 && expected == 0), "decimal differs from strtod");
    }
  } else if (plainDecimalShape(text) && text.find_first_of("0123456789") != std::string::npos) {
    errno = 0;
    const double v = std::strtod(text.c_str(), nullptr);
    require(errno == ERANGE && std::isinf(v), "a plain decimal that fits a double was rejected");
  }

  const auto w = parseWhole(text);
  char* end = nullptr;
  errno = 0;
  const long long expected = std::strtoll(text.c_str(), &end, 10);
  if (w) {
    require(text.find('\0') == std::string::npos, "a whole number read past a NUL");
    // strtoll must consume the whole text with no range error and give the same value.
    require(end == text.c_str() + text.size() && errno == 0 && expected == *w, "whole differs from strtoll");
  }
  // trimmed may leave nothing only when every character lies in U+0000 through U+0020.
  require(!trimmed(text).empty() || text.find_first_not_of(std::string("\0", 1) + "\x01\x02\x03\x04\x05\x06\x07\x08\t\n\x0b\x0c\r\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f ") == std::string::npos,
          "trimmed removed a character above U+0020");
  return 0;
}
