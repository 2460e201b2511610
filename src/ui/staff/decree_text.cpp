/*
 * Turns stored decree fields into the Persian text the staff window shows, and builds the Jalali
 * date boxes. All calendar work goes through one shared Jalali QCalendar. Captions come from the
 * control table with any trailing colon removed, and an empty value is written «(خالی)» in change
 * texts. changesAgainst compares the name, the inputs, the base data and the total, in that order.
 * Date boxes are bounded to one Jalali year, and its first day is also the default when today lies
 * outside it.
 */
#include "ui/staff/decree_text.h"

#include <QCalendar>
#include <QDateEdit>
#include <QDateTime>
#include <QStringList>

#include "calc/controls.h"

namespace vestara::ui::staff {
namespace {

QString u8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
QString u8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

const QCalendar& jalali() {
  // Built once on first use and shared by every function here.
  static const QCalendar calendar(QCalendar::System::Jalali);
  return calendar;
}

QString captionOf(vestara::calc::Control c) {
  QString caption = u8(vestara::calc::controlInfo(c).caption).trimmed();
  // A caption such as 'X:' loses its colon, and an empty caption falls back to the control's own
  // name.
  if (caption.endsWith(u':')) caption.chop(1);
  return caption.isEmpty() ? u8(vestara::calc::controlName(c)) : caption;
}

// Marks an empty value, so a change from nothing or to nothing still reads as a change.
QString shown(const std::string& text) { return text.empty() ? QStringLiteral("(خالی)") : u8(text); }

QString change(const QString& what, const std::string& was, const std::string& now) {
  return QStringLiteral("%1: از %2 به %3").arg(what, shown(was), shown(now));
}

}  // namespace

QString decreeTypeName(std::string_view type) {
  static const std::pair<std::string_view, const char16_t*> names[] = {
      {"annual", u"حکم سالانه"},
      {"import", u"ورود از فهرست"},
      {"correction", u"اصلاحی"},
      {"next-year", u"سال بعد"},
      {"next-year-again", u"سال بعد (دوباره)"},
      {"rebase", u"تغییر اطلاعات پایه"},
      {"carried", u"انتقال اصلاح سال قبل"},
      {"restored", u"بازگردانده"},
  };
  // A linear search over the eight codes; an unknown code, for example 'merge', is shown as
  // stored.
  for (const auto& [code, name] : names) {
    if (code == type) return QString::fromUtf16(name);
  }
  return u8(type);
}

QString localJalaliTime(const std::string& utc) {
  QDateTime time = QDateTime::fromString(u8(utc), Qt::ISODate);
  // A text that does not parse as an ISO date-time is returned unchanged instead of being dropped.
  if (!time.isValid()) return u8(utc);
  return time.toLocalTime().toString(u"yyyy/MM/dd HH:mm", jalali());
}

QString changesAgainst(const vestara::store::Decree& before, const vestara::store::Decree& after) {
  QStringList parts;
  if (before.name != after.name) parts << change(QStringLiteral("نام"), before.name, after.name);
  const auto controls = vestara::store::inputControls();
  // Inputs are compared by position and stop at the shortest of the control list and the two input
  // lists, so extra inputs on either side are not reported.
  for (std::size_t i = 0; i < controls.size() && i < before.inputs.size() && i < after.inputs.size(); ++i) {
    if (before.inputs[i] != after.inputs[i]) parts << change(captionOf(controls[i]), before.inputs[i], after.inputs[i]);
  }
  // Base data are compared by index over the whole base-data control list.
  for (std::size_t i = 0; i < vestara::calc::kBaseDataControls.size(); ++i) {
    if (before.base[i] != after.base[i]) {
      parts << change(captionOf(vestara::calc::kBaseDataControls[i]), before.base[i], after.base[i]);
    }
  }
  // A failed decree uses its failure text as its total, so a change between a sum and a reason is
  // also listed.
  const std::string wasTotal = before.ok() ? before.total : *before.failure;
  const std::string nowTotal = after.ok() ? after.total : *after.failure;
  if (wasTotal != nowTotal) parts << change(QStringLiteral("جمع کل حکم"), wasTotal, nowTotal);
  return parts.join(QStringLiteral("؛ "));
}

QDate defaultDayIn(int year, bool today) {
  const QDate now = QDate::currentDate();
  // Today is used only when asked for and only when its Jalali year equals `year`; otherwise the
  // first day of that Jalali year is used.
  if (today && jalali().partsFromDate(now).year == year) return now;
  return QDate(year, 1, 1, jalali());
}

QDateEdit* jalaliDateEdit(int year, QWidget* parent) {
  auto* edit = new QDateEdit(parent);
  edit->setCalendar(jalali());
  edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  const QDate first(year, 1, 1, jalali());
  // The last day is the day before the next year's first day, so the month lengths of the year
  // come from the calendar and need no table here.
  const QDate last = QDate(year + 1, 1, 1, jalali()).addDays(-1);
  edit->setDateRange(first, last);
  // Set left to right so the parts of yyyy/MM/dd keep their order inside a right-to-left layout.
  edit->setLayoutDirection(Qt::LeftToRight);
  return edit;
}

// Uses the same yyyy/MM/dd pattern the box shows.
std::string jalaliDateText(const QDate& date) { return date.toString(u"yyyy/MM/dd", jalali()).toStdString(); }

}  // namespace vestara::ui::staff
