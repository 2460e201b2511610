// The year at a glance on paper and on screen: the sums by group and by
// insurance fund, the spread of the totals and the change against the year
// before, drawn with QPainter right to left (the first bar on the right).
#pragma once

#include <QByteArray>
#include <QFont>
#include <QRectF>
#include <QString>

#include "store/year_glance.h"

class QPainter;
class QPagedPaintDevice;

namespace vestara::ui::year_summary {

/// "+17.5 %" kept left to right inside a right-to-left line; "—" for none.
QString changeText(std::optional<double> percent);
/// A group's caption: "گروه 7"; "بدون گروه" for none.
QString groupName(int group);
/// The summary line: "12 کارمند، 11 حکم محاسبه شده؛ جمع کل احکام: 1,234 ریال".
QString summaryLine(const vestara::store::YearGlance& glance);

/// The histogram of the year's totals in `area`, in `font`.
void paintSpread(QPainter& painter, const QRectF& area, const vestara::store::YearGlance& glance, const QFont& font);
/// The change against the year before: one bar for the year, then one per group.
void paintChange(QPainter& painter, const QRectF& area, const vestara::store::YearGlance& glance, const QFont& font);

/// The whole summary as one A4 page on `device` (a printer or a PDF writer),
/// in `family` (the report's embedded font for a PDF). False when the
/// painter could not begin.
bool paintSummary(QPagedPaintDevice& device, const vestara::store::YearGlance& glance, int year, const QString& family);

/// The summary as PDF bytes (A4, right to left, the report's font embedded);
/// empty when it could not be made.
QByteArray summaryPdf(const vestara::store::YearGlance& glance, int year);

}  // namespace vestara::ui::year_summary
