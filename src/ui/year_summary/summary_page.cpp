/*
 * Draws the year summary with QPainter: two right-to-left tables of sums by group and by fund, a
 * histogram of the totals, and bars for the percent change against the year before. paintSummary
 * lays out one A4 page in a fixed logical window and hands each chart a rectangle. The window's
 * chart widgets also call paintSpread and paintChange on their own, so each chart saves and
 * restores the painter and sizes everything from the font's line height. summaryPdf runs
 * paintSummary into an in-memory PDF.
 */
#include "ui/year_summary/summary_page.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "calc/text_forms.h"
#include "fonts/fonts.h"

namespace vestara::ui::year_summary {

namespace {

using vestara::store::GlanceSum;
using vestara::store::YearGlance;

// kBar fills histogram bars. kRise and kFall colour change bars at or above zero and below zero.
// kAxis is for axes, labels and the empty-chart note.
const QColor kBar(46, 110, 170);
const QColor kRise(46, 140, 87);
const QColor kFall(190, 60, 50);
const QColor kAxis(90, 90, 90);

QString amount(double value) { return QString::fromStdString(vestara::calc::amountText(value)); }

// Text in `box`, right to left, aligned as asked.
void text(QPainter& p, const QRectF& box, const QString& s, Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter) {
  QTextOption option(align);
  option.setTextDirection(Qt::RightToLeft);
  option.setWrapMode(QTextOption::NoWrap);
  p.drawText(box, s, option);
}

QFont sized(const QFont& font, double pixels, bool bold = false) {
  QFont f = font;
  // Rounded to whole pixels and kept at 1 or more, because QFont ignores a pixel size of zero or
  // less. For example, 52.6 becomes 53 and 0.3 becomes 1.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
  f.setBold(bold);
  return f;
}

// A bin's edge in millions of rials, as short as it goes: "12.5".
QString millions(double rials) {
  const double m = rials / 1e6;
  // Uses only the decimals the value needs: 12000000 gives "12", 12500000 gives "12.5" and
  // 12340000 gives "12.34". Anything finer is rounded to two places.
  QString s = QString::number(m, 'f', m == std::floor(m) ? 0 : (m * 10 == std::floor(m * 10) ? 1 : 2));
  return s;
}

// The frame of a chart: its title on top, the bars' area below it.
QRectF chartFrame(QPainter& p, const QRectF& area, const QString& title, const QFont& font) {
  const double line = QFontMetricsF(font).height();
  // A font sized in points has pixelSize -1, so the bold title then takes 0.8 of the line height
  // instead.
  p.setFont(sized(font, font.pixelSize() > 0 ? font.pixelSize() : line * 0.8, true));
  p.setPen(Qt::black);
  text(p, QRectF(area.left(), area.top(), area.width(), line * 1.3), title, Qt::AlignHCenter | Qt::AlignVCenter);
  p.setFont(font);
  // The plot starts 1.6 lines down to clear the title. It ends 2.4 lines above the bottom, which
  // holds the labels drawn under the axis, and half a line is kept at each side.
  return area.adjusted(line * 0.5, line * 1.6, -line * 0.5, -line * 2.4);
}

void emptyChart(QPainter& p, const QRectF& plot, const QString& why) {
  p.setPen(kAxis);
  text(p, plot, why, Qt::AlignCenter);
}

}  // namespace

QString changeText(std::optional<double> percent) {
  if (!percent) return QStringLiteral("—");
  // Rounded to tenths before the sign is chosen. So -0.04 becomes "0.0" with no sign, and 17.46
  // becomes "+17.5".
  const double rounded = std::round(*percent * 10) / 10;
  const QString number = QString::number(std::abs(rounded), 'f', 1);
  const QString sign = rounded > 0 ? QStringLiteral("+") : rounded < 0 ? QStringLiteral("-") : QString();
  // A left-to-right embedding holds the sign before the number in a
  // right-to-left line (marks alone do not, in Qt's layout of a cell).
  return QChar(0x202A) + sign + number + QStringLiteral(" %") + QChar(0x202C);
}

QString groupName(int group) {
  return group == 0 ? QStringLiteral("بدون گروه") : QStringLiteral("گروه %1").arg(group);
}

QString summaryLine(const YearGlance& glance) {
  return QStringLiteral("%1 کارمند، %2 حکم محاسبه شده؛ جمع کل احکام: %3 ریال")
      .arg(glance.employees)
      .arg(glance.computed)
      .arg(amount(glance.total));
}

void paintSpread(QPainter& p, const QRectF& area, const YearGlance& glance, const QFont& font) {
  p.save();
  const QRectF plot = chartFrame(p, area, QStringLiteral("پراکندگی جمع کل احکام (میلیون ریال)"), font);
  const double line = QFontMetricsF(font).height();
  if (glance.spread.empty()) {
    emptyChart(p, plot, QStringLiteral("حکمی محاسبه نشده است."));
    p.restore();
    return;
  }
  // Starting at 1 keeps the division below defined when every bin counts zero. The tallest bin
  // spans the plot less one line, which leaves room for its count above it.
  int most = 1;
  for (const auto& bin : glance.spread) most = std::max(most, bin.count);
  const int n = static_cast<int>(glance.spread.size());
  const double slot = plot.width() / n;
  p.setPen(kAxis);
  p.drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.right(), plot.bottom()));
  for (int i = 0; i < n; ++i) {
    const auto& bin = glance.spread[static_cast<std::size_t>(i)];
    // Right to left: the lowest totals on the right.
    const double right = plot.right() - i * slot;
    // With 300 units of plot and a 30-unit line, a bin of 3 against a largest of 6 stands (300 -
    // 30) * 3 / 6 = 135 tall.
    const double h = (plot.height() - line) * bin.count / most;
    const QRectF bar(right - slot * 0.9, plot.bottom() - h, slot * 0.8, h);
    p.fillRect(bar, kBar);
    p.setPen(Qt::black);
    text(p, QRectF(right - slot, bar.top() - line, slot, line), QString::number(bin.count), Qt::AlignHCenter | Qt::AlignBottom);
    p.setPen(kAxis);
    const QString edge = n == 1 || bin.from == bin.to ? millions(bin.from)
                                                      : millions(bin.from) + QStringLiteral("–") + millions(bin.to);
    QTextOption option(Qt::AlignHCenter | Qt::AlignTop);
    // Left to right, so a range such as "10–12.5" reads low to high. Wrapping lets a long range
    // take the second of the two lines below the axis.
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    p.drawText(QRectF(right - slot, plot.bottom() + line * 0.2, slot, line * 2.2), edge, option);
  }
  p.restore();
}

void paintChange(QPainter& p, const QRectF& area, const YearGlance& glance, const QFont& font) {
  p.save();
  const QRectF plot = chartFrame(p, area, QStringLiteral("تغییر جمع احکام نسبت به سال قبل (همان کارکنان)"), font);
  const double line = QFontMetricsF(font).height();
  std::vector<std::pair<QString, double>> bars;
  // The bar for all staff comes first, then one bar per group that has something to compare.
  // Groups without a change get no bar, and group key 0 is labelled with a dash.
  if (auto all = glance.all.changePercent()) bars.emplace_back(QStringLiteral("همه"), *all);
  for (const GlanceSum& g : glance.byGroup) {
    if (auto c = g.changePercent()) bars.emplace_back(g.key == 0 ? QStringLiteral("-") : QString::number(g.key), *c);
  }
  if (bars.empty()) {
    emptyChart(p, plot, QStringLiteral("سال قبل حکمی از همین کارکنان نیست."));
    p.restore();
    return;
  }
  // Both ends start at 0, so the scale always contains zero. Changes of 5 and 12 give the range
  // 0..12, and a single change of -3 gives -3..0.
  double top = 0, bottom = 0;
  for (const auto& [name, c] : bars) {
    top = std::max(top, c);
    bottom = std::min(bottom, c);
  }
  // If every change is exactly zero, top and bottom are both 0. Setting top to 1 keeps y from
  // dividing by zero and puts the zero line at the plot's foot.
  if (top == bottom) top = 1;
  // Room for the value over a bar and under one that falls.
  const QRectF bars2 = plot.adjusted(0, line, 0, -line);
  // With top 12 and bottom 0 over 240 units, 12 maps to the top edge, 6 to the middle and 0 to the
  // lower edge.
  const auto y = [&](double v) { return bars2.top() + (top - v) / (top - bottom) * bars2.height(); };
  const int n = static_cast<int>(bars.size());
  const double slot = plot.width() / n;
  p.setPen(kAxis);
  p.drawLine(QPointF(plot.left(), y(0)), QPointF(plot.right(), y(0)));
  for (int i = 0; i < n; ++i) {
    const auto& [name, c] = bars[static_cast<std::size_t>(i)];
    const double right = plot.right() - i * slot;
    // Each bar runs from the zero line to its value, upward for a rise and downward for a fall,
    // and covers the middle 70 % of its slot.
    const QRectF bar = QRectF(QPointF(right - slot * 0.85, y(std::max(c, 0.0))), QPointF(right - slot * 0.15, y(std::min(c, 0.0))));
    p.fillRect(bar, c >= 0 ? kRise : kFall);
    p.setPen(Qt::black);
    const QRectF value = c >= 0 ? QRectF(right - slot, bar.top() - line, slot, line) : QRectF(right - slot, bar.bottom(), slot, line);
    QTextOption option(Qt::AlignCenter);
    option.setTextDirection(Qt::LeftToRight);
    p.drawText(value, QString::number(std::round(c * 10) / 10, 'f', 1), option);
    p.setPen(kAxis);
    text(p, QRectF(right - slot, plot.bottom() + line * 0.2, slot, line), name, Qt::AlignHCenter | Qt::AlignTop);
  }
  text(p, QRectF(plot.left(), plot.bottom() + line * 1.2, plot.width(), line),
       QStringLiteral("درصد تغییر؛ «همه» و سپس هر گروه"), Qt::AlignHCenter | Qt::AlignTop);
  p.restore();
}

namespace {

// A table of rows right to left in `top`..; returns the y under it.
double paintTable(QPainter& p, double left, double width, double top, const QStringList& header,
                  const std::vector<QStringList>& rows, const std::vector<double>& shares, const QFont& font) {
  // Rows are one and a half lines tall. Columns are laid out from the right, each taking its share
  // of the width, so shares needs at least as many entries as a row has cells.
  const double h = QFontMetricsF(font).height() * 1.5;
  auto row = [&](const QStringList& cells, bool bold, double y) {
    p.setFont(sized(font, font.pixelSize(), bold));
    double right = left + width;
    for (int i = 0; i < cells.size(); ++i) {
      const double w = width * shares[static_cast<std::size_t>(i)];
      const QRectF cell(right - w, y, w, h);
      p.setPen(QColor(180, 180, 180));
      p.drawRect(cell);
      p.setPen(Qt::black);
      text(p, cell.adjusted(h * 0.2, 0, -h * 0.2, 0), cells[i]);
      right -= w;
    }
  };
  p.fillRect(QRectF(left, top, width, h), QColor(225, 232, 242));
  row(header, true, top);
  double y = top + h;
  for (const QStringList& r : rows) {
    row(r, false, y);
    y += h;
  }
  p.setFont(font);
  return y;
}

QStringList sumRow(const QString& name, const GlanceSum& s) {
  // Four cells, one for each of the four column shares: name, head count, total and change.
  return {name, QString::number(s.employees), amount(s.total), changeText(s.changePercent())};
}

}  // namespace

bool paintSummary(QPagedPaintDevice& device, const YearGlance& glance, int year, const QString& family) {
  QPainter p;
  if (!p.begin(&device)) return false;
  p.setRenderHint(QPainter::Antialiasing);
  p.setLayoutDirection(Qt::RightToLeft);
  // Tenths of a millimetre on A4.
  p.setWindow(0, 0, 2100, 2970);
  // The viewport spans the whole device, so a logical unit stays a tenth of a millimetre at any
  // resolution. At 300 dpi, the 2100 units map to about 2480 pixels.
  p.setViewport(0, 0, device.width(), device.height());
  QFont font(family);
  font.setPixelSize(40);
  const double margin = 150, width = 2100 - 2 * margin;
  double y = margin;
  p.setPen(Qt::black);
  p.setFont(sized(font, 70, true));
  text(p, QRectF(margin, y, width, 100), QStringLiteral("خلاصه سال %1").arg(year), Qt::AlignHCenter | Qt::AlignVCenter);
  y += 130;
  p.setFont(font);
  text(p, QRectF(margin, y, width, 60), summaryLine(glance));
  y += 100;
  const QStringList change = {QStringLiteral("تعداد"), QStringLiteral("جمع کل احکام (ریال)"),
                              QStringLiteral("تغییر نسبت به سال قبل")};
  std::vector<QStringList> groups, funds;
  for (const GlanceSum& s : glance.byGroup) groups.push_back(sumRow(groupName(s.key), s));
  for (const GlanceSum& s : glance.byFund) funds.push_back(sumRow(QString::fromStdString(vestara::store::fundName(s.key)), s));
  const std::vector<double> shares = {0.3, 0.15, 0.3, 0.25};
  y = paintTable(p, margin, width, y, QStringList{QStringLiteral("گروه")} + change, groups, shares, font) + 60;
  y = paintTable(p, margin, width, y, QStringList{QStringLiteral("نوع بیمه")} + change, funds, shares, font) + 80;
  // The charts share the space left below the tables, less a 30-unit gap. With y at 1000, each is
  // (2970 - 150 - 1000) / 2 - 30 = 880 tall, and it never goes below 300.
  const double chartHeight = std::max(300.0, (2970 - margin - y) / 2 - 30);
  paintSpread(p, QRectF(margin, y, width, chartHeight), glance, font);
  paintChange(p, QRectF(margin, y + chartHeight + 30, width, chartHeight), glance, font);
  return p.end();
}

QByteArray summaryPdf(const YearGlance& glance, int year) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    // The writer lives only inside this block, so it is destroyed before the buffer is closed and
    // the bytes are returned.
    QPdfWriter pdf(&buffer);
    pdf.setResolution(300);
    pdf.setTitle(QStringLiteral("خلاصه سال %1").arg(year));
    pdf.setCreator(QStringLiteral("Vestara"));
    // Zero page margins let the painter's window cover the full sheet.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
    // A failed paint gives empty bytes, which callers read as failure.
    if (!paintSummary(pdf, glance, year, vestara::fonts::reportFamily())) return {};
  }
  buffer.close();
  return bytes;
}

}  // namespace vestara::ui::year_summary
