#include "national_code.h"

#include <algorithm>

namespace vestara::store {

std::string normalizedNationalCode(std::string_view typed) {
  std::string out;
  for (std::size_t i = 0; i < typed.size();) {
    const auto c = static_cast<unsigned char>(typed[i]);
    // U+06F0..U+06F9 (Persian) are D9 B0..B9 / DB B0..B9; U+0660..U+0669
    // (Arabic-Indic) are D9 A0..A9.
    if ((c == 0xDB || c == 0xD9) && i + 1 < typed.size()) {
      const auto d = static_cast<unsigned char>(typed[i + 1]);
      if (c == 0xDB && d >= 0xB0 && d <= 0xB9) {
        out += static_cast<char>('0' + (d - 0xB0));
        i += 2;
        continue;
      }
      if (c == 0xD9 && d >= 0xA0 && d <= 0xA9) {
        out += static_cast<char>('0' + (d - 0xA0));
        i += 2;
        continue;
      }
    }
    out += static_cast<char>(c);
    ++i;
  }
  const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
  const auto first = std::find_if_not(out.begin(), out.end(), blank);
  const auto last = std::find_if_not(out.rbegin(), out.rend(), blank).base();
  return first < last ? std::string(first, last) : std::string();
}

std::optional<std::string> nationalCodeProblem(std::string_view code) {
  if (code.size() != 10 || !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return "کد ملی باید ده رقم باشد.";
  }
  int sum = 0;
  for (int i = 0; i < 9; ++i) sum += (code[static_cast<std::size_t>(i)] - '0') * (10 - i);
  const int rest = sum % 11;
  const int check = code[9] - '0';
  const int expected = rest < 2 ? rest : 11 - rest;
  if (check != expected) return "کد ملی «" + std::string(code) + "» درست نیست: رقم کنترل آن نمی‌خواند.";
  return std::nullopt;
}

}  // namespace vestara::store
