/*
 * Formats doubles for display. amountText rounds to whole rials with thousands commas, and
 * totalText appends the currency word. exactHint gives at most fifteen significant digits, and
 * exactChars and exactText write the value's digits in full. amountText and exactHint write NaN
 * and infinities as "NaN", "INF" or "-INF".
 */
#include "text_forms.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace vestara::calc {
namespace {

// Enough for the 309 integer digits of the largest double.
constexpr int kBuffer = kExactTextMax;

std::string nonFinite(double value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-INF" : "INF";
}

}  // namespace

std::string amountText(double value) {
  if (!std::isfinite(value)) return nonFinite(value);
  const double rounded = std::round(value);  // halves away from zero
  // This catches values such as -0.4, which round to negative zero, so no "-0" is written.
  if (rounded == 0) return "0";
  char digits[kBuffer];
  const auto res = std::to_chars(digits, digits + kBuffer, std::fabs(rounded), std::chars_format::fixed, 0);
  const std::string_view d(digits, static_cast<std::size_t>(res.ptr - digits));

  std::string out;
  out.reserve(d.size() + d.size() / 3 + 1);
  if (rounded < 0) out.push_back('-');
  // The first group takes the leftover digits: "1234567" gives lead 1 and "1,234,567", while six
  // digits give lead 3 and "123,456".
  const std::size_t lead = d.size() % 3 == 0 ? 3 : d.size() % 3;
  out.append(d.substr(0, lead));
  for (std::size_t i = lead; i < d.size(); i += 3) {
    out.push_back(',');
    out.append(d.substr(i, 3));
  }
  return out;
}

std::string totalText(double value) { return amountText(value) + " ریال"; }

std::string exactHint(double value) {
  if (!std::isfinite(value)) return nonFinite(value);
  if (value == 0) return "0";

  // d.dddddddddddddde±x: fifteen significant digits, correctly rounded.
  char buf[64];
  // Precision 14 after the point gives fifteen significant digits: 1234.5 becomes
  // "1.23450000000000e+03".
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
  const std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
  const std::size_t e = s.find('e');
  std::string mantissa;
  mantissa.push_back(s[0]);
  // This skips the point at index 1. In the example the mantissa is "123450000000000", trimmed
  // below to "12345", with exponent 3.
  mantissa.append(s.substr(2, e - 2));
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  const int exponent = std::atoi(std::string(s.substr(e + 1)).c_str());

  std::string out;
  if (value < 0) out.push_back('-');
  // Exponents of 15 and up, or below -5, use E form, so 1e15 prints "1E15".
  if (exponent >= 15 || exponent < -5) {
    out.push_back(mantissa[0]);
    if (mantissa.size() > 1) {
      out.push_back('.');
      out.append(mantissa, 1);
    }
    out.push_back('E');
    out.append(std::to_string(exponent));
  } else if (exponent < 0) {
    out.append("0.");
    // For 0.012 (exponent -2) this writes "0.", then one zero, then mantissa "12".
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out.append(mantissa);
  } else {
    const auto intDigits = static_cast<std::size_t>(exponent) + 1;
    // With exponent 3 there are four integer digits, so "12345" splits into "1234.5". A shorter
    // mantissa is padded with zeros instead.
    if (mantissa.size() <= intDigits) {
      out.append(mantissa);
      out.append(intDigits - mantissa.size(), '0');
    } else {
      out.append(mantissa, 0, intDigits);
      out.push_back('.');
      out.append(mantissa, intDigits);
    }
  }
  return out;
}

char* exactChars(char* first, char* last, double value) {
  // Whole amounts below 2^53 are exact integers: plain integer digits.
  if (value == std::trunc(value) && std::fabs(value) < 9007199254740992.0) {
    // Negative zero also compares equal here, so it prints as "0" without a sign.
    if (value == 0) {
      *first = '0';
      return first + 1;
    }
    return std::to_chars(first, last, static_cast<std::int64_t>(value)).ptr;
  }
  // Plain digits for any amount a decree can hold; exponent form only where
  // plain digits would run to dozens of places.
  if (std::fabs(value) < 1e21) return std::to_chars(first, last, value, std::chars_format::fixed).ptr;
  // From 1e21 up, to_chars writes its shortest round-trip form, which may be scientific.
  return std::to_chars(first, last, value).ptr;
}

std::string exactText(double value) {
  char buf[kExactTextMax];
  return std::string(buf, exactChars(buf, buf + sizeof buf, value));
}

}  // namespace vestara::calc
