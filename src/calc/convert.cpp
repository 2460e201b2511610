#include "convert.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace vestara::calc {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string_view trimmed(std::string_view text) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<double> parseDecimal(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return std::nullopt;

  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;

  // One sweep validates the shape and, for the short numbers clerks type,
  // gathers the digits: up to 15 significant digits make an exact integer,
  // and one division by an exact power of ten is correctly rounded, so the
  // fast result equals from_chars'.
  static constexpr double kPow10[] = {1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  bool seenPoint = false;
  bool nonZeroIntegerDigit = false;
  int digits = 0;
  int fractionDigits = 0;
  std::uint64_t mantissa = 0;
  for (char c : text) {
    if (c == '.') {
      if (seenPoint) return std::nullopt;
      seenPoint = true;
    } else if (isDigit(c)) {
      if (!seenPoint && c != '0') nonZeroIntegerDigit = true;
      if (++digits <= 19) mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
      if (seenPoint) ++fractionDigits;
    } else {
      return std::nullopt;  // from_chars would accept a prefix: reject here
    }
  }
  if (digits == 0) return 0.0;  // only the separator
  if (digits <= 15) {  // then fractionDigits <= 15 too
    const double value = static_cast<double>(mantissa) / kPow10[fractionDigits];
    if (value == 0) return 0.0;
    return negative ? -value : value;
  }

  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value,
                                         std::chars_format::fixed);
  if (ec == std::errc::result_out_of_range) {
    if (nonZeroIntegerDigit) return std::nullopt;  // too large for a double
    return 0.0;                                    // too small: reads as zero
  }
  if (ec != std::errc{} || end != text.data() + text.size()) {
    // "5." or ".5" are not taken by every from_chars; rebuild them plainly.
    std::string padded(text);
    if (padded.front() == '.') padded.insert(padded.begin(), '0');
    if (padded.back() == '.') padded.push_back('0');
    const auto [end2, ec2] =
        std::from_chars(padded.data(), padded.data() + padded.size(), value, std::chars_format::fixed);
    if (ec2 == std::errc::result_out_of_range) {
      if (nonZeroIntegerDigit) return std::nullopt;
      return 0.0;
    }
    if (ec2 != std::errc{} || end2 != padded.data() + padded.size()) return std::nullopt;
  }
  if (value == 0) return 0.0;  // never a negative zero
  return negative ? -value : value;
}

std::optional<std::int32_t> parseWhole(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (!isDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::string decimalError(std::string_view text) {
  std::string m = "'";
  m.append(text);
  m.append("' is not a valid floating point value");
  return m;
}

std::string wholeError(std::string_view text) {
  std::string m = "'";
  m.append(text);
  m.append("' is not a valid integer value");
  return m;
}

}  // namespace vestara::calc
