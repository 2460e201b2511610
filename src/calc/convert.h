// Text-to-number conversions of the decree inputs.
//
// Both conversions ignore the process locale: the decimal separator is
// always "." and no grouping character is accepted, so "12,420,000" fails
// whatever the system's regional settings say. Neither throws; a failure
// returns std::nullopt and the caller reports `decimalError`/`wholeError`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vestara::calc {

/// The text without its leading and trailing characters U+0020 and below
/// (blanks, tabs, line breaks, control characters).
std::string_view trimmed(std::string_view text);

/// Decimal conversion: spaces (U+0020 only) around the number are skipped,
/// then an optional sign, digits with at most one "." (a lone "." reads as
/// 0). Fails on an empty text, any other character, or a value too large for
/// a double; a value too small to represent reads as 0.
std::optional<double> parseDecimal(std::string_view text);

/// Whole-number conversion: leading spaces skipped, then an optional sign and
/// decimal digits that fit a 32-bit signed integer. Fails on an empty text,
/// a trailing space, a decimal point or any other character.
std::optional<std::int32_t> parseWhole(std::string_view text);

/// "'<text>' is not a valid floating point value"
std::string decimalError(std::string_view text);
/// "'<text>' is not a valid integer value"
std::string wholeError(std::string_view text);

}  // namespace vestara::calc
