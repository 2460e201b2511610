/*
 * Shows a picture seen through rippling water and animates it while the control is visible.
 * setPicture and every resize rebuild the picture stretched to the control in RGB32, a frame of
 * the same size and a new calm RippleField, then render once. Each timer turn runs advance, which
 * may drop at random, steps the waves and refracts into frame_ for paintEvent to copy. Pointer
 * moves and clicks only dent the field; the next advance shows the result.
 */
#include "ui/about/water_image.h"

#include <QMouseEvent>
#include <QPainter>

namespace vestara::ui::about {
namespace {

// Drop sizes: a passing pointer stirs lightly, a click splashes.
constexpr int kTrailRadius = 2;
constexpr int kTrailDepth = 160;
constexpr int kClickRadius = 4;
constexpr int kClickDepth = 900;
// About one random drop every 1.5 seconds.
constexpr unsigned kRandomDropOdds = 60;

}  // namespace

WaterImage::WaterImage(QWidget* parent)
    : QWidget(parent), random_(QRandomGenerator::global()->generate()) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  timer_.setInterval(kFrameInterval);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &WaterImage::advance);
  // Connected after advance, so ticked is emitted once that frame is done, whether the waves moved
  // or not.
  connect(&timer_, &QTimer::timeout, this, &WaterImage::ticked);
  resize(sizeHint());
}

void WaterImage::setPicture(const QImage& picture) {
  source_ = picture;
  rebuild();
}

void WaterImage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  rebuild();
}

void WaterImage::rebuild() {
  const QSize size = this->size().expandedTo(QSize(1, 1));
  if (source_.isNull()) {
    picture_ = QImage(size, QImage::Format_RGB32);
    picture_.fill(palette().color(QPalette::Window));
  } else {
    // RGB32 keeps every pixel 32 bits wide, as refract reads and writes them.
    picture_ = source_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .convertToFormat(QImage::Format_RGB32);
  }
  frame_ = QImage(size, QImage::Format_RGB32);
  // A fresh field of the new size: any waves in flight are dropped.
  field_ = RippleField(size.width(), size.height());
  render();
}

void WaterImage::render() {
  field_.refract(reinterpret_cast<const std::uint32_t*>(picture_.constBits()),
                 reinterpret_cast<std::uint32_t*>(frame_.bits()),
                 int(frame_.bytesPerLine() / sizeof(std::uint32_t)));
  update();
}

void WaterImage::advance() {
  // Odds of 1 in 60 per 25 ms frame: one drop per 60 frames, about every 1.5 seconds.
  if (randomDrops_ && random_.bounded(kRandomDropOdds) == 0) {
    const int radius = 1 + int(random_.bounded(3u));
    field_.drop(int(random_.bounded(unsigned(field_.width()))),
                int(random_.bounded(unsigned(field_.height()))), radius,
                300 + int(random_.bounded(500u)));
  }
  // Nothing moves and nothing fell: the shown frame is still right.
  if (field_.calm()) return;
  field_.step();
  render();
}

void WaterImage::dropAt(const QPoint& pos, int radius, int depth) {
  field_.drop(pos.x(), pos.y(), radius, depth);
}

void WaterImage::mouseMoveEvent(QMouseEvent* event) {
  dropAt(event->position().toPoint(), kTrailRadius, kTrailDepth);
  QWidget::mouseMoveEvent(event);
}

void WaterImage::mousePressEvent(QMouseEvent* event) {
  dropAt(event->position().toPoint(), kClickRadius, kClickDepth);
  QWidget::mousePressEvent(event);
}

void WaterImage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  timer_.start();
}

void WaterImage::hideEvent(QHideEvent* event) {
  timer_.stop();
  QWidget::hideEvent(event);
}

void WaterImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, frame_);
}

}  // namespace vestara::ui::about
