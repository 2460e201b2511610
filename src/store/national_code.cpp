/*
 * Folds a typed national code and checks its ten digits and the last one, which is computed from
 * the first nine.
 */
#include "national_code.h"

#include <algorithm>

#include "files/text.h"

namespace vestara::store {

std::string normalizedNationalCode(std::string_view typed) { return files::foldPersian(typed); }

std::optional<std::string> nationalCodeProblem(std::string_view code) {
  if (code.size() != 10 || !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return "کد ملی باید ده رقم باشد.";
  }
  int sum = 0;
  // The first nine digits are weighted 10 down to 2.
  for (int i = 0; i < 9; ++i) sum += (code[static_cast<std::size_t>(i)] - '0') * (10 - i);
  const int rest = sum % 11;
  const int check = code[9] - '0';
  // A remainder of 0 or 1 is the check digit itself, and any other remainder r expects 11 − r; for
  // example, 7 expects 4.
  const int expected = rest < 2 ? rest : 11 - rest;
  if (check != expected) return "کد ملی «" + std::string(code) + "» درست نیست: رقم کنترل آن نمی‌خواند.";
  return std::nullopt;
}

}  // namespace vestara::store
