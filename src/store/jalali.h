// Jalali (Solar Hijri) dates as the records file writes them: "1404/01/01",
// ASCII digits, year/month/day. The conversion is ICU's Persian calendar, so
// the store needs no Qt.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vestara::store {

struct JalaliDate {
  int year = 0;
  int month = 0;  // 1 = Farvardin
  int day = 0;
  bool operator==(const JalaliDate&) const = default;
};

/// The Jalali date of a Gregorian day (month 1..12); nothing for a day that
/// does not exist.
std::optional<JalaliDate> jalaliOf(int year, int month, int day);
/// The days of a Jalali month (Esfand 29 or 30 by the leap year).
int jalaliMonthDays(int year, int month);
/// "1404/01/01".
std::string jalaliText(const JalaliDate& date);
/// Reads "1404/1/1" or "1404/01/01" (Persian digits too); nothing for a
/// text that is no real Jalali day.
std::optional<JalaliDate> parseJalali(std::string_view text);
/// Today in the machine's local time zone, as `jalaliText` writes it.
std::string jalaliToday();
/// 1 Farvardin of `year`: "1404/01/01".
std::string firstOfYear(int year);

/// The years the records file accepts.
inline constexpr int kFirstYear = 1300;
inline constexpr int kLastYear = 1499;
inline bool isAcceptedYear(long long year) { return year >= kFirstYear && year <= kLastYear; }
/// "سال 1200 پذیرفته نیست؛ سال باید از 1300 تا 1499 باشد."
std::string yearRefused(long long year);

}  // namespace vestara::store
