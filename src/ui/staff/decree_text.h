// How the staff window writes what the records file keeps of a decree: its
// type in Persian, its time in the local Jalali calendar, and what changed
// against the decree it superseded.
#pragma once

#include <QString>
#include <string_view>

#include "store/decree.h"

class QDate;
class QDateEdit;
class QWidget;

namespace vestara::ui::staff {

/// «اصلاحی» for "correction" and so on; the code itself when unknown.
QString decreeTypeName(std::string_view type);
/// The stored UTC time "2026-03-21T08:30:00Z" as the local Jalali
/// "1405/01/01 12:00"; the text as stored when it is no time.
QString localJalaliTime(const std::string& utc);
/// What `after` changed against `before`: each input, base datum and the
/// name that differ, then the total, joined by «؛ ».
QString changesAgainst(const vestara::store::Decree& before, const vestara::store::Decree& after);

/// A date box in the Jalali calendar, "1404/01/01", within the Jalali year.
QDateEdit* jalaliDateEdit(int year, QWidget* parent);
/// The box's date as the records file writes it.
std::string jalaliDateText(const QDate& date);
/// Today's date when it falls in `year`, else 1 Farvardin of `year`.
QDate defaultDayIn(int year, bool today);

}  // namespace vestara::ui::staff
