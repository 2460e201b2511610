// A picture under water: shows one picture stretched to the control's size
// and keeps disturbing it with ripples. Drops fall where the pointer moves
// and harder where it clicks, and now and then at a random spot.
//
// The waves advance on a timer that runs only while the control is shown;
// a hidden control has no timer and does no work.
#pragma once

#include <QImage>
#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>

#include "ui/about/ripple_field.h"

namespace vestara::ui::about {

class WaterImage : public QWidget {
  Q_OBJECT
 public:
  explicit WaterImage(QWidget* parent = nullptr);

  /// The picture to show; it is stretched to the control's size.
  void setPicture(const QImage& picture);
  QImage picture() const { return source_; }

  /// What the control shows now: the picture seen through the water.
  const QImage& frame() const { return frame_; }

  /// Drops at random moments, on unless turned off.
  void setRandomDrops(bool on) { randomDrops_ = on; }
  bool randomDrops() const { return randomDrops_; }

  /// True while the waves are being advanced (the control is shown).
  bool isAnimating() const { return timer_.isActive(); }

  /// Milliseconds between two frames.
  static constexpr int kFrameInterval = 25;

  QSize sizeHint() const override { return {213, 121}; }

 signals:
  /// Every turn of the frame timer, whether or not the waves moved: what
  /// waits for frames to pass waits on this.
  void ticked();

 public slots:
  /// One frame: maybe a random drop, the waves one step on, the new view.
  void advance();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void rebuild();
  void render();
  void dropAt(const QPoint& pos, int radius, int depth);

  QImage source_;
  QImage picture_;  // source_ stretched to the control, RGB32
  QImage frame_;
  RippleField field_{1, 1};
  QTimer timer_;
  QRandomGenerator random_;
  bool randomDrops_ = true;
};

}  // namespace vestara::ui::about
