// The rippling header picture: the wave field on its own, and the control
// that shows it, reacts to the pointer and rests while hidden.
#include <QtTest>

#include "ui/about/header_picture.h"
#include "ui/about/ripple_field.h"
#include "ui/about/water_image.h"

using vestara::ui::about::RippleField;
using vestara::ui::about::WaterImage;

class WaterImageTest : public QObject {
  Q_OBJECT
 private slots:
  void dropOnlyDentsTheInnerSurface_data();
  void dropOnlyDentsTheInnerSurface();
  void wavesSpreadEvenlyAndDieAway();
  void calmWaterShowsThePictureUnchanged();
  void clickStirsThePicture();
  void pointerMovesStirThePicture();
  void idleWhileHidden();
};

void WaterImageTest::dropOnlyDentsTheInnerSurface_data() {
  QTest::addColumn<int>("x");
  QTest::addColumn<int>("y");
  QTest::addColumn<int>("radius");
  QTest::addColumn<bool>("dents");
  QTest::newRow("inside, single cell") << 5 << 5 << 0 << true;
  QTest::newRow("inside, wide") << 106 << 60 << 6 << true;
  QTest::newRow("on the border") << 0 << 0 << 0 << false;
  QTest::newRow("far off to the left") << -50 << 60 << 5 << false;
  QTest::newRow("off the bottom right") << 300 << 200 << 5 << false;
  QTest::newRow("rim reaches in from outside") << -2 << 60 << 4 << true;
  QTest::newRow("negative radius as a point") << 10 << 10 << -3 << true;
}

void WaterImageTest::dropOnlyDentsTheInnerSurface() {
  QFETCH(int, x);
  QFETCH(int, y);
  QFETCH(int, radius);
  QFETCH(bool, dents);
  RippleField field(213, 121);
  field.drop(x, y, radius, 500);
  QCOMPARE(!field.calm(), dents);
  for (int i = 0; i < 213; ++i) {
    QCOMPARE(field.heightAt(i, 0), 0);
    QCOMPARE(field.heightAt(i, 120), 0);
  }
  for (int j = 0; j < 121; ++j) {
    QCOMPARE(field.heightAt(0, j), 0);
    QCOMPARE(field.heightAt(212, j), 0);
  }
  if (dents && x > 0 && y > 0) QCOMPARE(field.heightAt(x, y), -500);
}

void WaterImageTest::wavesSpreadEvenlyAndDieAway() {
  RippleField field(101, 81);
  field.drop(50, 40, 3, 2000);
  for (int i = 0; i < 12; ++i) field.step();
  // The ring has reached cells well away from the drop, alike on every side.
  bool reached = false;
  for (int d = 8; d <= 14; ++d) reached |= field.heightAt(50 + d, 40) != 0;
  QVERIFY(reached);
  for (int d = 1; d <= 30; ++d) {
    QCOMPARE(field.heightAt(50 + d, 40), field.heightAt(50 - d, 40));
    QCOMPARE(field.heightAt(50, 40 + d), field.heightAt(50, 40 - d));
    QCOMPARE(field.heightAt(50 + d, 40 + d), field.heightAt(50 - d, 40 - d));
  }
  // Left alone, the water comes to rest in a few seconds of frames.
  int frames = 0;
  while (!field.calm() && frames < 2000) {
    field.step();
    ++frames;
  }
  QVERIFY2(field.calm(), qPrintable(QString::number(frames)));
  for (int j = 0; j < field.height(); ++j)
    for (int i = 0; i < field.width(); ++i) QCOMPARE(field.heightAt(i, j), 0);
}

void WaterImageTest::calmWaterShowsThePictureUnchanged() {
  const QImage picture = vestara::ui::about::paintHeaderPicture({64, 48});
  QImage out(picture.size(), QImage::Format_RGB32);
  RippleField field(64, 48);
  const int stride = int(picture.bytesPerLine() / 4);
  field.refract(reinterpret_cast<const std::uint32_t*>(picture.constBits()),
                reinterpret_cast<std::uint32_t*>(out.bits()), stride);
  QCOMPARE(out, picture);
  field.drop(32, 24, 3, 1500);
  field.step();
  field.refract(reinterpret_cast<const std::uint32_t*>(picture.constBits()),
                reinterpret_cast<std::uint32_t*>(out.bits()), stride);
  QVERIFY(out != picture);
  // Only around the drop: the corners are still the picture itself.
  QCOMPARE(out.pixel(2, 2), picture.pixel(2, 2));
  QCOMPARE(out.pixel(61, 45), picture.pixel(61, 45));
}

namespace {

// A control on screen showing the header picture, with no random drops so
// that only the test stirs the water.
struct ShownControl {
  WaterImage control;
  QImage still;
  ShownControl() {
    control.setPicture(vestara::ui::about::paintHeaderPicture({426, 242}));
    control.setRandomDrops(false);
    control.resize(213, 121);
    control.show();
  }
  bool ready() {
    if (!QTest::qWaitForWindowExposed(&control)) return false;
    // Several frames pass without input: nothing changes.
    still = control.grab().toImage();
    QSignalSpy frames(&control, &WaterImage::ticked);
    if (!QTest::qWaitFor([&] { return frames.count() >= 6; })) return false;
    return control.grab().toImage() == still && control.isAnimating();
  }
};

}  // namespace

void WaterImageTest::clickStirsThePicture() {
  ShownControl shown;
  QVERIFY(shown.ready());
  QCOMPARE(shown.still.size(), QSize(213, 121));
  QTest::mouseClick(&shown.control, Qt::LeftButton, {}, QPoint(150, 60));
  QTRY_VERIFY(shown.control.grab().toImage() != shown.still);
  // The ripple travels: the picture keeps changing frame after frame.
  const QImage a = shown.control.grab().toImage();
  QTRY_VERIFY(shown.control.grab().toImage() != a);
}

void WaterImageTest::pointerMovesStirThePicture() {
  ShownControl shown;
  QVERIFY(shown.ready());
  for (int x = 40; x <= 120; x += 8) QTest::mouseMove(&shown.control, QPoint(x, 50));
  QTRY_VERIFY(shown.control.grab().toImage() != shown.still);
}

void WaterImageTest::idleWhileHidden() {
  ShownControl shown;
  QVERIFY(shown.ready());
  QTest::mouseClick(&shown.control, Qt::LeftButton, {}, QPoint(100, 60));
  QTRY_VERIFY(shown.control.frame() != shown.still);

  shown.control.hide();
  QVERIFY(!shown.control.isAnimating());
  const QImage frozen = shown.control.frame();
  // Not one frame in the time of eight.
  QSignalSpy frames(&shown.control, &WaterImage::ticked);
  QVERIFY(!frames.wait(8 * WaterImage::kFrameInterval));
  QCOMPARE(shown.control.frame(), frozen);

  // Shown again, the waves go on where they stopped.
  shown.control.show();
  QVERIFY(shown.control.isAnimating());
  QTRY_VERIFY(shown.control.frame() != frozen);

  // Hidden with its window, too.
  QWidget window;
  WaterImage* child = new WaterImage(&window);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QVERIFY(child->isAnimating());
  window.hide();
  QVERIFY(!child->isAnimating());
}

QTEST_MAIN(WaterImageTest)
#include "about_water_image_test.moc"
