// The Iranian national code (کد ملی): ten digits, the last a check digit
// over the first nine.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vestara::store {

/// The code with Persian or Arabic-Indic digits turned into ASCII ones and
/// blanks at both ends dropped; nothing else is changed.
std::string normalizedNationalCode(std::string_view typed);

/// Nothing when `code` (normalized) is ten digits whose check digit agrees;
/// otherwise the Persian sentence that says what is wrong.
std::optional<std::string> nationalCodeProblem(std::string_view code);

}  // namespace vestara::store
