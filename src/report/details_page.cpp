/*
 * Turns a DetailsPage into the «ریز محاسبات» pages that follow a decree page. `detailsPage`
 * gathers the base data, each explained part's steps and the fingerprint. `bodyRows` and `layOut`
 * shape those paragraphs at the PDF's resolution on a per-thread image and fill pages with them
 * top to bottom. `paintDetailsPage` draws one page of that layout scaled to any painter's device.
 * `detailsPageCount` and `paintDetailsPage` each redo the whole layout, so they agree on the page
 * breaks for the same DetailsPage.
 */
#include "report/details_page.h"

#include <QCalendar>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <memory>

#include "calc/convert.h"
#include "calc/text_forms.h"
#include "report/page_painter.h"
#include "report/report_page.h"

namespace vestara::report {
namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kLayoutDpi = 1200;  // the PDF's resolution: text is measured there
constexpr double kThinLine = 0.25;
constexpr double kHeaderHeight = 25.1;  // the decree page's header band
constexpr double kFooterHeight = 7.9;
constexpr double kInset = 3.0;  // text kept off the frame
// The body starts 2.5 mm below the header's rule and ends 1.5 mm above the footer's rule.
constexpr double kBodyTop = kMargin + kHeaderHeight + 2.5;
constexpr double kBodyBottom = kPaperHeight - kMargin - kFooterHeight - 1.5;
constexpr double kBodyWidth = kBandWidth - 2 * kInset;

QColor colour(Rgb c) { return QColor(c.r, c.g, c.b); }

// One paragraph of the body. It is never split across pages.
struct Row {
  QString text;
  double pointSize = 9;
  bool bold = false;
  Rgb ink = kBlack;
  double indent = 0;        // mm from the right edge
  double spaceBefore = 0;   // mm
  bool strip = false;       // a sky-blue strip behind it, as the column heads
  bool keepWithNext = false;
};

// A group heading is emitted only when a part's group differs from the previous part's, so parts
// of one group must come together to share a heading; parts with an empty group before any other
// get none, since `group` starts empty.
std::vector<Row> bodyRows(const DetailsPage& d) {
  std::vector<Row> rows;
  rows.push_back({QStringLiteral("اطلاعات پایه"), 10, true, kBlack, 0, 0, true, true});
  for (const DetailsPage::BaseDatum& b : d.baseData) {
    rows.push_back({b.caption + QStringLiteral(": ") + b.value, 9, false, kNavy, 4, 0.6});
  }
  QString group;
  for (const DetailsPage::Part& part : d.parts) {
    if (part.group != group) {
      group = part.group;
      rows.push_back({group, 10, true, kBlack, 0, 4, true, true});
    }
    rows.push_back({part.heading, 9, true, kNavy, 2, 2, false, true});
    for (const QString& line : part.lines) rows.push_back({line, 9, false, kBlack, 6, 0.5});
  }
  rows.push_back({QStringLiteral("اثر انگشت حکم (SHA-256 ورودی ها، اطلاعات پایه و نسخه برنامه):"), 9,
                  true, kBlack, 0, 5, false, true});
  rows.push_back({d.fingerprint, 9, false, kMaroon, 4, 0.6});
  return rows;
}

QFont rowFont(const Row& r) {
  QFont f(reportFontFamily());
  f.setPointSizeF(r.pointSize);
  f.setBold(r.bold);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

// A row shaped at the layout resolution, its lines wrapped to the body.
struct Laid {
  const Row* row;
  std::unique_ptr<QTextLayout> layout;
  double height = 0;  // mm, the lines only
};

// The wrap width is converted to device pixels with the device's dpi (at 1200 dpi a millimetre is
// about 47.2 pixels), and the summed line heights are converted back to mm.
Laid lay(const Row& r, QPaintDevice* device) {
  const double mm = device->logicalDpiY() / kMmPerInch;
  Laid l{&r, std::make_unique<QTextLayout>(r.text, rowFont(r), device)};
  QTextOption o(Qt::AlignRight | Qt::AlignAbsolute);
  o.setTextDirection(Qt::RightToLeft);
  // An unbroken run such as the fingerprint breaks anywhere rather than running past the frame.
  o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  l.layout->setTextOption(o);
  l.layout->beginLayout();
  double y = 0;
  const double width = (kBodyWidth - r.indent) * mm;
  for (QTextLine line = l.layout->createLine(); line.isValid(); line = l.layout->createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  l.layout->endLayout();
  l.height = y / mm;
  return l;
}

// The rows of each page, with their tops in mm.
struct Placed {
  std::size_t row;
  double top;
};
using Pages = std::vector<std::vector<Placed>>;

struct Layout {
  std::vector<Row> rows;
  std::vector<Laid> laid;
  Pages pages;
};

// Greedy paging: each row is placed below the last unless it, plus its following row when it keeps
// with it, would pass kBodyBottom, in which case a new page starts at kBodyTop.
Layout layOut(const DetailsPage& d, QPaintDevice* device) {
  Layout out;
  out.rows = bodyRows(d);
  for (const Row& r : out.rows) out.laid.push_back(lay(r, device));
  out.pages.emplace_back();
  double y = kBodyTop;
  for (std::size_t i = 0; i < out.rows.size(); ++i) {
    const Row& r = out.rows[i];
    const bool pageStart = out.pages.back().empty();
    // A row at a page's top drops its space before.
    double need = (pageStart ? 0 : r.spaceBefore) + out.laid[i].height;
    // A heading goes to the next page with the row it heads.
    if (r.keepWithNext && i + 1 < out.rows.size()) need += out.rows[i + 1].spaceBefore + out.laid[i + 1].height;
    // A row that does not fit even on an empty page is still placed there and runs past the
    // bottom, rather than opening empty pages without end.
    if (!pageStart && y + need > kBodyBottom) {
      out.pages.emplace_back();
      y = kBodyTop;
    }
    if (!out.pages.back().empty()) y += r.spaceBefore;
    out.pages.back().push_back({i, y});
    y += out.laid[i].height;
  }
  return out;
}

// Text measured at the PDF's resolution whatever the painter's device, so
// the preview breaks lines and pages where the printout does. One for each
// thread: the batch makes PDFs on several.
QImage& layoutDevice() {
  // Only the image's resolution matters for measuring text, so eight pixels square is enough; 1200
  // dpi is about 47244 dots per meter.
  static thread_local QImage image = [] {
    QImage i(8, 8, QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMeter = qRound(kLayoutDpi / 0.0254);
    i.setDotsPerMeterX(dotsPerMeter);
    i.setDotsPerMeterY(dotsPerMeter);
    return i;
  }();
  return image;
}

void drawText(QPainter& p, const QString& text, QRectF box, double pointSize, bool bold, Rgb ink,
              Qt::Alignment align) {
  // Only the font and ink are taken from this Row; the remaining fields keep their defaults.
  Row r{text, pointSize, bold, ink};
  QFont f = rowFont(r);
  p.setFont(f);
  p.setPen(colour(ink));
  // One line, centred vertically in `box`; text longer than the box is not wrapped.
  p.drawText(box, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, text);
}

}  // namespace

QString jalaliDate(const QDate& date) {
  return date.toString(u"yyyy/MM/dd", QCalendar(QCalendar::System::Jalali));
}

DetailsPage detailsPage(const calc::Trace& trace, const calc::BaseDataLines& baseData,
                        const std::string& fingerprint, const QString& name, const QDate& printedOn) {
  DetailsPage d;
  d.name = name;
  d.printedOn = jalaliDate(printedOn);
  // `baseData` is read in step with kBaseDataControls, one entry for each control in the same
  // order.
  for (std::size_t i = 0; i < calc::kBaseDataControls.size(); ++i) {
    d.baseData.push_back({QString::fromUtf8(calc::captionWords(calc::kBaseDataControls[i])),
                          QString::fromUtf8(calc::trimmed(baseData[i]))});
  }
  for (const calc::ExplainedPart& part : calc::explainedParts()) {
    const auto steps = calc::stepsOf(trace, part.part);
    if (steps.empty()) continue;
    // The heading shows the value of the part's own last step, or the value of the last step when
    // none of the steps is the part itself.
    double value = steps.back()->value;
    for (const calc::Step* s : steps) {
      if (s->field == part.part) value = s->value;
    }
    DetailsPage::Part p;
    p.group = QString::fromUtf8(part.group);
    p.heading = QString::fromUtf8(calc::tracedField(part.part)->words) + QStringLiteral(": ") +
                QString::fromUtf8(calc::totalText(value));
    for (const calc::Step* s : steps) p.lines << QString::fromUtf8(calc::stepText(*s));
    d.parts.push_back(std::move(p));
  }
  d.fingerprint = QString::fromLatin1(fingerprint.data(), qsizetype(fingerprint.size()));
  return d;
}

int detailsPageCount(const DetailsPage& details) {
  return static_cast<int>(layOut(details, &layoutDevice()).pages.size());
}

void paintDetailsPage(QPainter& painter, const DetailsPage& details, int index) {
  // An index outside the layout's pages paints nothing.
  const Layout layout = layOut(details, &layoutDevice());
  if (index < 0 || index >= static_cast<int>(layout.pages.size())) return;
  QPaintDevice* device = painter.device();
  // Both axes are scaled with the horizontal dpi.
  const double mm = device->logicalDpiX() / kMmPerInch;
  const double layoutMm = kLayoutDpi / kMmPerInch;
  auto scaled = [mm](const QRectF& r) { return QRectF(r.x() * mm, r.y() * mm, r.width() * mm, r.height() * mm); };
  const QPen thin(Qt::black, kThinLine * mm, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setLayoutDirection(Qt::RightToLeft);

  // Header: the title, then the name and the date on the cream strip.
  const double left = kMargin, right = kMargin + kBandWidth;
  drawText(painter, QStringLiteral("ریز محاسبات"), scaled(QRectF(left, kMargin + 6.5, kBandWidth, 6)), 12,
           false, kBlack, Qt::AlignHCenter);
  if (details.stamp) {
    // The stored decree's stamp in the corners, as on the decree page.
    const QRectF first(left + 1.5, kMargin + 1.8, kBandWidth - 3, 4.5);
    const QRectF second(left + 1.5, kMargin + 7.6, kBandWidth - 3, 4.5);
    const Qt::Alignment onRight = Qt::AlignRight | Qt::AlignAbsolute;
    const Qt::Alignment onLeft = Qt::AlignLeft | Qt::AlignAbsolute;
    drawText(painter, details.stamp->yearText(), scaled(first), 8, false, kDarkTeal, onRight);
    drawText(painter, details.stamp->numberText(), scaled(second), 8, false, kDarkTeal, onRight);
    drawText(painter, details.stamp->decreeNumberText(), scaled(first), 8, false, kDarkTeal, onLeft);
    drawText(painter, details.stamp->effectiveDateText(), scaled(second), 8, false, kDarkTeal, onLeft);
  }
  painter.setPen(thin);
  painter.setBrush(colour(kCream));
  // The cream strip spans the header's width under the stamp and the title, with the name on the
  // right and the print date on the left.
  painter.drawRect(scaled(QRectF(left, kMargin + 14.6, 189.7, 9.8)));
  const QRectF strip(left + kInset, kMargin + 16.3, kBandWidth - 2 * kInset, 6);
  const QString nameCaption = QStringLiteral("نام و نام خانوادگی پرسنل: ");
  drawText(painter, nameCaption + details.name, scaled(strip), 9, false, kNavy,
           Qt::AlignRight | Qt::AlignAbsolute);
  drawText(painter, QStringLiteral("تاریخ چاپ: ") + details.printedOn, scaled(strip), 9, false, kNavy,
           Qt::AlignLeft | Qt::AlignAbsolute);
  painter.setPen(thin);
  painter.drawLine(scaled(QRectF(left, kMargin + kHeaderHeight, 0, 0)).topLeft(),
                   scaled(QRectF(right, kMargin + kHeaderHeight, 0, 0)).topLeft());

  // Body: the rows of this page, each laid out at the layout resolution and
  // scaled to the device.
  for (const Placed& placed : layout.pages[std::size_t(index)]) {
    const Row& r = layout.rows[placed.row];
    const Laid& l = layout.laid[placed.row];
    if (r.strip) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(colour(kSkyBlue));
      painter.drawRect(scaled(QRectF(left + 1, placed.top - 0.4, kBandWidth - 2, l.height + 0.8)));
    }
    painter.save();
    const double textRight = right - kInset - r.indent;
    const double textWidth = kBodyWidth - r.indent;
    // textRight - textWidth is always left + kInset, whatever the indent, so each row's layout box
    // starts at the same left edge, and right alignment puts its text's right edge at right -
    // kInset - indent.
    painter.translate((textRight - textWidth) * mm, placed.top * mm);
    // The layout is in 1200 dpi pixels; the factor is the device's dpi over 1200, for example 0.25
    // for a 300 dpi image.
    painter.scale(mm / layoutMm, mm / layoutMm);
    painter.setPen(colour(r.ink));
    l.layout->draw(&painter, QPointF(0, 0));
    painter.restore();
  }

  // Footer: the credit and the page's number in the document.
  const int total = static_cast<int>(layout.pages.size()) + 1;
  const QRectF footer(left + 4.2, kPaperHeight - kMargin - kFooterHeight + 1.9, 182.3, 4);
  drawText(painter, text::kFooterCredit, scaled(footer), 8, false, kSilver, Qt::AlignHCenter);
  drawText(painter, QStringLiteral("صفحه %1 از %2").arg(index + 2).arg(total), scaled(footer), 8, false,
           kBlack, Qt::AlignLeft | Qt::AlignAbsolute);
  painter.setPen(thin);
  painter.drawLine(scaled(QRectF(left, kPaperHeight - kMargin - kFooterHeight, 0, 0)).topLeft(),
                   scaled(QRectF(right, kPaperHeight - kMargin - kFooterHeight, 0, 0)).topLeft());

  // The page frame, along the margins.
  painter.setPen(thin);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(scaled(QRectF(kMargin, kMargin, kBandWidth, kPaperHeight - 2 * kMargin)));
  painter.restore();
}

QImage renderDetailsPage(const DetailsPage& details, int index, double dpi) {
  const double mm = dpi / kMmPerInch;
  // The image is A4 in pixels at `dpi`, filled white because a new QImage's pixels are
  // uninitialised; its dots per meter make `paintDetailsPage` measure millimetres at that dpi.
  QImage image(qRound(kPaperWidth * mm), qRound(kPaperHeight * mm), QImage::Format_ARGB32_Premultiplied);
  const int dotsPerMeter = qRound(dpi / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  QPainter painter(&image);
  paintDetailsPage(painter, details, index);
  painter.end();
  return image;
}

}  // namespace vestara::report
