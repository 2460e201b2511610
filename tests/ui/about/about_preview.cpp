// Shows the about window on its own and stirs its picture now and then, to
// look at it without the main window. Optional argument: seconds to stay
// open (default: until closed).
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include "ui/about/unita.h"
#include "ui/about/water_image.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TFormA form;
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

  if (argc > 1) QTimer::singleShot(int(QString(argv[1]).toDouble() * 1000), &app, &QApplication::quit);
  QObject::connect(&form, &QDialog::finished, &app, &QApplication::quit);
  return app.exec();
}
