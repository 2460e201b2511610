// The Iranian national code (کد ملی): ten digits, the last a check digit
// over the first nine.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vestara::store {

/// The code as `files::foldPersian` folds it: Persian or Arabic-Indic digits
/// as ASCII ones, and the blanks, ZWNJ and direction marks a clerk may type
/// or paste around or between its groups dropped.
std::string normalizedNationalCode(std::string_view typed);

/// Nothing when `code` (normalized) is ten digits whose check digit agrees;
/// otherwise the Persian sentence that says what is wrong.
std::optional<std::string> nationalCodeProblem(std::string_view code);

}  // namespace vestara::store
