/*
 * Lays out and paints the report page's shapes, check boxes and right-to-left labels in
 * millimetres on any paint device, taking the scale from the device's logical resolution. Each
 * label is shaped into a one-line QTextLayout whose measured width places its box, so placeLabels
 * and paintPage agree on every box. While a ShapingCache lives on the painting thread, shaped
 * texts are kept in a thread-local map and reused across pages. paintPage walks the bands in
 * kBands order and then draws the frame; renderPage paints into an image at print resolution and
 * scales it down.
 */
#include "report/page_painter.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>

#include "fonts/fonts.h"

namespace vestara::report {
namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kLayoutDpi = 1200;  // the PDF's resolution
constexpr double kThinLine = 0.25;  // mm: the one-pixel outline at 96 per inch
// Two and three pixels at 96 per inch, in millimetres: about 0.53 mm and 0.79 mm.
constexpr double kTickPen = 2 * kMmPerInch / 96;
constexpr double kTickInset = 3 * kMmPerInch / 96;

QColor colour(Rgb c) { return QColor(c.r, c.g, c.b); }

// Band-relative coordinates of labels, shapes and boxes become paper coordinates by adding this.
double bandOriginY(Band band) { return kMargin + bandTop(band); }

QFont labelFont(const QString& family, const Label& l) {
  QFont f(family);
  f.setPointSizeF(l.pointSize);
  f.setBold(l.bold);
  // Unhinted outlines keep the text the same width at every resolution, so
  // the preview lays out as the printout does.
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(true);
  return f;
}

QTextOption rightToLeft(const Label& l) {
  // AlignAbsolute keeps AlignRight meaning the right edge even though the text direction is
  // right-to-left.
  QTextOption o(l.anchor == Anchor::Centre ? Qt::AlignHCenter : Qt::AlignRight | Qt::AlignAbsolute);
  o.setTextDirection(Qt::RightToLeft);
  o.setWrapMode(QTextOption::NoWrap);
  return o;
}

// A text shaped and laid out on one line: its measured width serves both
// the box and the drawing.
struct Shaped {
  // Shared, so one cached layout serves every page that shows the same text.
  std::shared_ptr<const QTextLayout> layout;
  // The width the line was laid out in; paintPage subtracts it from the box's right edge to find
  // where the line starts.
  double lineWidth = 0;  // device units
  double widthMm = 0;
};

struct ShapedLabel {
  // Points into the page's labels, so it is valid only while that page lives unchanged.
  const Label* label;
  QRectF box;  // mm, paper coordinates
  std::shared_ptr<const QTextLayout> layout;
  double lineWidth = 0;  // device units
};

// Non-centred labels get a line this wide so that no text wraps; the text sits flush right in it.
constexpr double kWideLine = 1e6;

// A centred label is laid out in its span from x to x2, in device units. The natural text width is
// converted back to millimetres. If no valid line is made, both widths stay 0, and the layout has
// no line for paintPage to draw.
Shaped shapeText(const Label& l, const QString& family, QPaintDevice* device, double dotsPerMm) {
  auto layout = std::make_shared<QTextLayout>(l.text, labelFont(family, l), device);
  layout->setTextOption(rightToLeft(l));
  layout->setCacheEnabled(true);
  layout->beginLayout();
  QTextLine line = layout->createLine();
  Shaped s;
  if (line.isValid()) {
    const double lineWidth = l.anchor == Anchor::Centre ? (l.x2 - l.x) * dotsPerMm : kWideLine;
    line.setLineWidth(lineWidth);
    s.lineWidth = lineWidth;
    s.widthMm = line.naturalTextWidth() / dotsPerMm;
  }
  layout->endLayout();
  s.layout = std::move(layout);
  return s;
}

}  // namespace

struct ShapingCache::Texts {
  std::unordered_map<QString, Shaped> shaped;
};

namespace {

// When the map reaches this size, it is emptied as a whole rather than losing one entry.
constexpr std::size_t kShapedKept = 4096;

// The map in effect on this thread; ShapingCache sets and restores it.
thread_local ShapingCache::Texts* activeTexts = nullptr;

Shaped shapeCached(const Label& l, const QString& family, QPaintDevice* device, double dotsPerMm) {
  if (!activeTexts) return shapeText(l, family, device, dotsPerMm);
  std::unordered_map<QString, Shaped>& cache = activeTexts->shaped;
  // Only a centred label's span changes its shaping, so every other anchor keys with 0.
  const double span = l.anchor == Anchor::Centre ? l.x2 - l.x : 0;
  // The key holds everything shapeText depends on except the device itself: family, size, weight,
  // anchor, span, resolution at 17 digits and the text, with 0x1f separators.
  QString key = family;
  key += QLatin1Char('\x1f') + QString::number(l.pointSize) + QLatin1Char(l.bold ? 'b' : 'r') +
         QLatin1Char(char('0' + int(l.anchor))) +
         QString::number(span) + QLatin1Char('@') + QString::number(dotsPerMm, 'g', 17) + QLatin1Char('\x1f') +
         l.text;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  if (cache.size() >= kShapedKept) cache.clear();
  return cache.emplace(std::move(key), shapeText(l, family, device, dotsPerMm)).first->second;
}

ShapedLabel shape(const Label& l, const QString& family, QPaintDevice* device, double dotsPerMm) {
  const Shaped shaped = shapeCached(l, family, device, dotsPerMm);
  ShapedLabel s{&l, {}, shaped.layout, shaped.lineWidth};
  const double widthMm = shaped.widthMm;

  // Example: a right-anchored label at x = 150 with text 40 mm wide starts at kMargin + 110. A
  // left-anchored one at x = 20 with rightLimit 50 starts at min(20, 10) = 10, so it ends at the
  // limit. A centred box is always its span, whatever the text's width.
  const double top = bandOriginY(l.band) + l.top;
  double left = kMargin;
  double width = widthMm;
  switch (l.anchor) {
    case Anchor::Right:
      left += l.x - widthMm;
      break;
    case Anchor::Left:
      left += l.rightLimit > 0 ? std::min(l.x, l.rightLimit - widthMm) : l.x;
      break;
    case Anchor::Centre:
      left += l.x;
      width = l.x2 - l.x;
      break;
  }
  s.box = QRectF(left, top, width, l.height);
  return s;
}

std::vector<ShapedLabel> shapeAll(const ReportPage& page, QPaintDevice* device, double dotsPerMm) {
  const QString family = reportFontFamily();
  std::vector<ShapedLabel> shaped;
  shaped.reserve(page.labels().size());
  for (const Label& l : page.labels()) shaped.push_back(shape(l, family, device, dotsPerMm));
  return shaped;
}

// One scale, from the horizontal resolution, serves both axes.
double dotsPerMmOf(const QPaintDevice* device) { return device->logicalDpiX() / kMmPerInch; }

}  // namespace

// Installs its map and remembers the one before it; the destructor puts that one back, so caches
// on one thread must end in reverse order of creation.
ShapingCache::ShapingCache() : texts_(std::make_unique<Texts>()), previous_(activeTexts) {
  activeTexts = texts_.get();
}

ShapingCache::~ShapingCache() { activeTexts = previous_; }

QString reportFontFamily() {
  // Decided once, on the first call, and then used for the whole run.
  static const QString family = [] {
    const QString tahoma = QStringLiteral("Tahoma");
    if (QFontDatabase::hasFamily(tahoma)) return tahoma;
    // Embedded, so the batch front end, which has no windows, sets the page
    // in the same font; a cut whose every glyph maps back to its letters, so
    // the PDF's text is what was printed.
    return fonts::reportFamily();
  }();
  return family;
}

std::vector<PlacedLabel> placeLabels(const ReportPage& page, QPaintDevice* device) {
  std::vector<PlacedLabel> placed;
  // The same shaping as paintPage, so these boxes are the ones painted.
  for (const ShapedLabel& s : shapeAll(page, device, dotsPerMmOf(device))) {
    placed.push_back({s.label, s.box});
  }
  return placed;
}

QRectF checkBoxRect(const CheckBox& box) {
  // box.right is the box's right edge from the margin; the box sits in the Detail band.
  return QRectF(kMargin + box.right - box.size, bandOriginY(Band::Detail) + box.top, box.size,
                box.size);
}

void paintPage(QPainter& painter, const ReportPage& page) {
  QPaintDevice* device = painter.device();
  const double mm = dotsPerMmOf(device);
  auto scaled = [mm](const QRectF& r) {
    return QRectF(r.x() * mm, r.y() * mm, r.width() * mm, r.height() * mm);
  };
  const QPen thin(Qt::black, kThinLine * mm, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);

  // Saved here and restored at the end, so the caller's painter comes back as it was given.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setLayoutDirection(Qt::RightToLeft);

  // Shaped once, before the band loop, and reused by each band.
  std::vector<ShapedLabel> shaped = shapeAll(page, device, mm);

  // Within a band, fills come first, then check boxes, then labels, so text lands on top of the
  // coloured shapes.
  for (const BandSpec& band : kBands) {
    const double y0 = bandOriginY(band.band);
    for (const Shape& s : page.shapes()) {
      if (s.band != band.band) continue;
      painter.setPen(thin);
      painter.setBrush(colour(s.fill));
      painter.drawRect(scaled(QRectF(kMargin + s.left, y0 + s.top, s.width, s.height)));
    }
    if (band.band == Band::Detail) {
      for (const CheckBox& box : page.checkBoxes()) {
        const QRectF r = scaled(checkBoxRect(box));
        painter.setPen(thin);
        painter.setBrush(Qt::white);
        painter.drawRect(r);
        if (!box.checked) continue;
        const double inset = kTickInset * mm;
        const QRectF in = r.adjusted(inset, inset, -inset, -inset);
        painter.setPen(QPen(colour(kTickBlue), kTickPen * mm, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        // The tick runs from the inner box's left side at 55% of its height, down to the bottom at
        // 40% of its width, then up to the top-right corner.
        const std::array<QPointF, 3> tick = {QPointF(in.left(), in.top() + in.height() * 0.55),
                                             QPointF(in.left() + in.width() * 0.4, in.bottom()),
                                             QPointF(in.right(), in.top())};
        painter.drawPolyline(tick.data(), int(tick.size()));
      }
    }
    for (ShapedLabel& s : shaped) {
      const Label& l = *s.label;
      if (l.band != band.band) continue;
      const QRectF box = scaled(s.box);
      // An opaque label first blanks its whole box in white, hiding any fill or line beneath it.
      if (!l.transparent) painter.fillRect(box, Qt::white);
      if (s.layout->lineCount() == 0) continue;
      const QTextLine line = s.layout->lineAt(0);
      // The line is laid out flush right in its own width; a centred box is
      // exactly that width.
      const double x = l.anchor == Anchor::Centre ? box.left() : box.right() - s.lineWidth;
      // Centres the line vertically in the box.
      const double y = box.top() + (box.height() - line.height()) / 2;
      painter.setPen(colour(l.colour));
      s.layout->draw(&painter, QPointF(x, y));
    }
    if (band.bottomLine) {
      painter.setPen(thin);
      // The rule lies on the band's lower edge and spans kBandWidth.
      const double y = (y0 + band.height) * mm;
      painter.drawLine(QPointF(kMargin * mm, y), QPointF((kMargin + kBandWidth) * mm, y));
    }
  }

  // The page frame, along the margins.
  painter.setPen(thin);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(scaled(QRectF(kMargin, kMargin, kBandWidth, kPaperHeight - 2 * kMargin)));
  painter.restore();
}

QImage renderPage(const ReportPage& page, double dpi) {
  const double mm = dpi / kMmPerInch;
  // The pixel size follows the requested dpi: at 96 dpi, 100 mm of paper is 378 pixels.
  QImage image(qRound(kPaperWidth * mm), qRound(kPaperHeight * mm),
               QImage::Format_ARGB32_Premultiplied);
  // Laid out at print resolution and scaled down: at a screen's few dots
  // per millimetre the font sizes would round and the texts grow or shrink
  // against their boxes; this way the preview shows the printed layout at
  // every zoom.
  const int layoutDotsPerMeter = qRound(kLayoutDpi / 0.0254);
  // With the image claiming 1200 dpi, paintPage lays out in 1200-dpi units, and the scale below
  // shrinks them to the image's pixels. At 96 dpi the factor is about 96 / 1200 = 0.08, adjusted
  // for the rounding of the image's size.
  image.setDotsPerMeterX(layoutDotsPerMeter);
  image.setDotsPerMeterY(layoutDotsPerMeter);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.scale(image.width() / (kPaperWidth * image.logicalDpiX() / kMmPerInch),
                image.height() / (kPaperHeight * image.logicalDpiY() / kMmPerInch));
  paintPage(painter, page);
  painter.end();
  // After painting, the image reports the resolution that was asked for, not the layout one.
  const int dotsPerMeter = qRound(dpi / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  return image;
}

}  // namespace vestara::report
