// Shows the about window on its own and stirs its picture now and then, to
// look at it without the main window.
//   about_preview [seconds] [style sheet] [font files...]
// seconds: how long to stay open (0 or none: until closed); a style sheet
// and fonts to dress it as the program does.
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QTimer>

#include "ui/about/about_dialog.h"
#include "ui/about/water_image.h"

using vestara::ui::about::AboutDialog;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc > 2) {
    QFile sheet(QString::fromLocal8Bit(argv[2]));
    if (sheet.open(QIODevice::ReadOnly)) app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
  }
  for (int i = 3; i < argc; ++i) {
    const int id = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[i]));
    if (id >= 0 && i == 3) {
      QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
      font.setPixelSize(13);
      app.setFont(font);
    }
  }
  AboutDialog form;
  form.show();

  // A click-like splash every 400 ms somewhere across the picture.
  QTimer splash;
  int n = 0;
  QObject::connect(&splash, &QTimer::timeout, [&] {
    auto* picture = form.CnWaterImage1;
    const QPointF at(30 + (n * 67) % 160, 25 + (n * 37) % 70);
    ++n;
    QMouseEvent press(QEvent::MouseButtonPress, at, picture->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &press);
  });
  splash.start(400);

  const double seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 0;
  if (seconds > 0) QTimer::singleShot(int(seconds * 1000), &app, &QApplication::quit);
  QObject::connect(&form, &QDialog::finished, &app, &QApplication::quit);
  return app.exec();
}
