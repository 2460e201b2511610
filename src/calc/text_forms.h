// The three ways an amount is written for people.
//
// All ignore the process locale: grouping is always "," and the decimal
// separator ".". Each holds for any double, however large.
#pragma once

#include <string>

namespace vestara::calc {

/// "#,##0": rounded to whole rials, an exact half away from zero; digits in
/// groups of three. 1851.75 gives "1,852", -2.5 gives "-3", zero "0".
std::string amountText(double value);

/// The amount text followed by " ریال": the decree total as shown.
std::string totalText(double value);

/// The exact value before rounding, as a pop-up hint: at most 15 significant
/// digits, no grouping, no trailing zeros ("1851.75", "60480"); very large or
/// very small values in exponent form ("1.5E20", "1E-7").
std::string exactHint(double value);

/// The shortest text that reads back as the same double ("60480",
/// "1851.75"), for machine-readable output; plain digits below 1e21.
std::string exactText(double value);

/// The same, written to [first, last), which holds at least kExactTextMax
/// characters; returns the end of what was written.
inline constexpr int kExactTextMax = 400;
char* exactChars(char* first, char* last, double value);

}  // namespace vestara::calc
