// Painting the report's page with QPainter, in millimetres, onto any paint
// device: a PDF, a printer or an image for the preview. The preview, the
// printout and the PDF all come from this one function, so the preview
// shows exactly what prints.
#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

#include "report/report_page.h"

class QPainter;
class QPaintDevice;

namespace vestara::report {

/// The family the report is set in: Tahoma where installed, else the
/// embedded "Vestara Report" (Vazirmatn UI cut so that every glyph it draws
/// maps back to its letters in a PDF's text).
/// Needs a QGuiApplication.
QString reportFontFamily();

/// Where each label's box lands, in millimetres from the paper's top-left
/// corner, with its text measured on `device`.
struct PlacedLabel {
  const Label* label;
  QRectF box;
};
std::vector<PlacedLabel> placeLabels(const ReportPage& page, QPaintDevice* device);

/// The box of a check box, in millimetres from the paper's top-left corner.
QRectF checkBoxRect(const CheckBox& box);

/// While one lives, the pages painted on its thread keep the texts they
/// shaped for the next page (captions and many amounts recur from page to
/// page, and shaping is much of a page's cost). Make it on the thread that
/// paints and end it there, before the application ends; without one, every
/// page shapes its texts anew.
class ShapingCache {
 public:
  ShapingCache();
  ~ShapingCache();
  ShapingCache(const ShapingCache&) = delete;
  ShapingCache& operator=(const ShapingCache&) = delete;

  struct Texts;

 private:
  std::unique_ptr<Texts> texts_;
  Texts* previous_ = nullptr;
};

/// Paints the whole A4 page. The painter is active on a device whose
/// (0, 0) is the paper's top-left corner; the device's resolution gives the
/// millimetre scale.
void paintPage(QPainter& painter, const ReportPage& page);

/// The page as an image at `dpi` dots per inch, white paper.
QImage renderPage(const ReportPage& page, double dpi);

}  // namespace vestara::report
