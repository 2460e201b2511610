/*
 * Converts between Gregorian days and Jalali dates with ICU calendars, and reads and writes the
 * "YYYY/MM/DD" text. jalaliOf turns a Gregorian noon into a Persian date, both calendars on GMT.
 * jalaliMonthDays answers fixed month lengths itself and asks ICU only for Esfand. parseJalali
 * folds Persian digits, splits the text on '/' or '-' and checks the day against jalaliMonthDays.
 */
#include "store/jalali.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <cstdio>
#include <ctime>
#include <memory>

#include "files/text.h"

namespace vestara::store {
namespace {

// Both calendars on GMT so that a day's noon is the same day in each.
std::unique_ptr<icu::Calendar> persian(UErrorCode& err) {
  // createInstance adopts the cloned zone, and the unique_ptr deletes the calendar, so each call
  // owns both.
  return std::unique_ptr<icu::Calendar>(
      icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale("@calendar=persian"), err));
}

}  // namespace

std::optional<JalaliDate> jalaliOf(int year, int month, int day) {
  // A cheap range check; a day such as 30 February passes here and is caught by the non-lenient
  // calendar.
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  UErrorCode err = U_ZERO_ERROR;
  icu::GregorianCalendar g(*icu::TimeZone::getGMT(), err);
  // Non-lenient, getTime fails for 2025-02-30 instead of rolling it over to 2 March.
  g.setLenient(false);
  g.clear();
  // ICU months are zero-based; noon keeps the day the same across both calendars.
  g.set(year, month - 1, day, 12, 0, 0);
  const UDate t = g.getTime(err);
  auto p = persian(err);
  if (U_FAILURE(err) || !p) return std::nullopt;
  p->setTime(t, err);
  // UCAL_EXTENDED_YEAR gives the Persian year as a plain number; the month is made one-based.
  JalaliDate out{p->get(UCAL_EXTENDED_YEAR, err), p->get(UCAL_MONTH, err) + 1, p->get(UCAL_DATE, err)};
  if (U_FAILURE(err)) return std::nullopt;
  return out;
}

int jalaliMonthDays(int year, int month) {
  if (month < 1 || month > 12) return 0;
  // Months 1 to 6 have 31 days and 7 to 11 have 30; only Esfand depends on the leap year.
  if (month <= 6) return 31;
  if (month <= 11) return 30;
  UErrorCode err = U_ZERO_ERROR;
  auto p = persian(err);
  if (U_FAILURE(err) || !p) return 0;
  p->clear();
  p->set(UCAL_EXTENDED_YEAR, year);
  p->set(UCAL_MONTH, 11);
  p->set(UCAL_DATE, 1);
  // The actual maximum of Esfand in that year: 29 or 30.
  const int days = p->getActualMaximum(UCAL_DATE, err);
  return U_FAILURE(err) ? 0 : days;
}

std::string jalaliText(const JalaliDate& d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", d.year, d.month, d.day);
  return buf;
}

std::optional<JalaliDate> parseJalali(std::string_view text) {
  const std::string folded = files::foldPersian(text);
  int parts[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int at = 0;
  for (char c : folded) {
    // Either separator may be used, even mixed, as in "1404-1/5"; a third separator is refused.
    if (c == '/' || c == '-') {
      if (++at > 2) return std::nullopt;
    } else if (c >= '0' && c <= '9') {
      if (++digits[at] > 4) return std::nullopt;
      parts[at] = parts[at] * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  // The year must have exactly four digits and the month and day one or two: "1404/1/1" reads,
  // while "04/01/01" and "1404//1" do not.
  if (at != 2 || digits[0] != 4 || digits[1] == 0 || digits[2] == 0 || digits[1] > 2 || digits[2] > 2) {
    return std::nullopt;
  }
  const JalaliDate d{parts[0], parts[1], parts[2]};
  // The day is checked against the real month, so "1404/12/30" reads only when jalaliMonthDays
  // gives 30.
  if (!isAcceptedYear(d.year) || d.month < 1 || d.month > 12 || d.day < 1 || d.day > jalaliMonthDays(d.year, d.month)) {
    return std::nullopt;
  }
  return d;
}

std::string jalaliToday() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);
  // The machine's local day, not UTC; an empty text if ICU fails.
  const auto d = jalaliOf(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return d ? jalaliText(*d) : std::string();
}

// No check of the year: 1404 gives "1404/01/01".
std::string firstOfYear(int year) { return jalaliText({year, 1, 1}); }

std::string yearRefused(long long year) {
  return "سال " + std::to_string(year) + " پذیرفته نیست؛ سال باید از " + std::to_string(kFirstYear) + " تا " +
         std::to_string(kLastYear) + " باشد.";
}

}  // namespace vestara::store
