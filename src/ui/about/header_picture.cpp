#include "ui/about/header_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace vestara::ui::about {
namespace {

// A ridge line across the whole width: a sum of a few sines, so the scene
// is the same on every run and at every size.
QPainterPath ridge(double w, double h, double base, double amplitude, double phase) {
  QPainterPath path;
  path.moveTo(0, h);
  const int steps = 64;
  for (int i = 0; i <= steps; ++i) {
    const double t = double(i) / steps;
    const double y = base - amplitude * (0.55 * std::sin(6.1 * t + phase) +
                                         0.30 * std::sin(13.7 * t + 2 * phase) +
                                         0.15 * std::sin(29.3 * t + 3 * phase));
    path.lineTo(t * w, y * h);
  }
  path.lineTo(w, h);
  path.closeSubpath();
  return path;
}

}  // namespace

QImage paintHeaderPicture(const QSize& size) {
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  const double w = image.width();
  const double h = image.height();
  const double horizon = 0.58 * h;

  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);

  // Evening sky: deep blue overhead to warm orange at the horizon.
  QLinearGradient sky(0, 0, 0, horizon);
  sky.setColorAt(0.0, QColor(24, 42, 96));
  sky.setColorAt(0.45, QColor(112, 86, 150));
  sky.setColorAt(0.8, QColor(238, 136, 92));
  sky.setColorAt(1.0, QColor(252, 198, 120));
  p.fillRect(QRectF(0, 0, w, horizon), sky);

  // The setting sun with its glow, low on the left of centre.
  const QPointF sun(0.38 * w, 0.50 * h);
  QRadialGradient glow(sun, 0.35 * w);
  glow.setColorAt(0.0, QColor(255, 236, 170, 220));
  glow.setColorAt(0.25, QColor(255, 190, 120, 120));
  glow.setColorAt(1.0, QColor(255, 160, 100, 0));
  p.setBrush(glow);
  p.drawRect(QRectF(0, 0, w, horizon));
  p.setBrush(QColor(255, 244, 200));
  p.drawEllipse(sun, 0.07 * h, 0.07 * h);

  // Two ranges of mountains, the far one hazier.
  p.setBrush(QColor(120, 82, 128));
  p.drawPath(ridge(w, horizon, 0.86, 0.28, 0.7));
  p.setBrush(QColor(58, 40, 78));
  p.drawPath(ridge(w, horizon, 0.97, 0.18, 2.3));

  // The lake: the sky's colours darker, with the sun's path across it.
  QLinearGradient lake(0, horizon, 0, h);
  lake.setColorAt(0.0, QColor(196, 120, 96));
  lake.setColorAt(0.35, QColor(70, 66, 120));
  lake.setColorAt(1.0, QColor(16, 30, 70));
  p.fillRect(QRectF(0, horizon, w, h - horizon), lake);
  for (int i = 0; i < 10; ++i) {
    const double y = horizon + (0.03 + 0.04 * i) * h;
    const double half = (0.05 + 0.012 * i) * w * (i % 2 ? 0.7 : 1.0);
    QLinearGradient streak(sun.x() - half, 0, sun.x() + half, 0);
    streak.setColorAt(0.0, QColor(255, 220, 150, 0));
    streak.setColorAt(0.5, QColor(255, 226, 160, 170 - 14 * i));
    streak.setColorAt(1.0, QColor(255, 220, 150, 0));
    p.setBrush(streak);
    p.drawEllipse(QRectF(sun.x() - half, y, 2 * half, 0.014 * h + 1));
  }

  // Reeds on the near shore to the right.
  p.setPen(QPen(QColor(20, 22, 36), std::max(1.0, 0.006 * w)));
  for (int i = 0; i < 14; ++i) {
    const double x = w * (0.80 + 0.013 * i);
    const double top = h * (0.62 + 0.025 * std::sin(i * 1.9));
    p.drawLine(QPointF(x, h), QPointF(x + 0.01 * w * std::sin(i * 2.7), top));
  }
  return image;
}

}  // namespace vestara::ui::about
