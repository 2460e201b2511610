// Start-up: the application, its title and look, then the three windows in
// order (main, about, report), then the message loop. Closing the main
// window ends the program; nothing is saved on the way out.
//
// For start-up timing only: with VESTARA_EXIT_AFTER_FIRST_PAINT=1 in the
// environment the program quits as soon as the main window has been painted
// once (bench/startup measures this against a bare Qt window).
#include <QApplication>
#include <QEvent>
#include <QTimer>

#include "app/look.h"
#include "ui/about/unita.h"
#include "ui/main/fmain.h"
#include "ui/report/unit2.h"

namespace {

class QuitAfterFirstPaint : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !done_) {
      done_ = true;
      // Queued, so the painted frame is flushed to the screen first.
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool done_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vestara"));  // every message box's caption
  QApplication::setLayoutDirection(Qt::RightToLeft);
  vestara::app::applyFont(app);
  vestara::app::applyTranslations(app);
  vestara::app::applyCyanDusk(app);

  TFMain FMain;
  TFormA FormA(&FMain);
  TForm2 Form2;
  FMain.attachWindows(&FormA, &Form2);

  if (qEnvironmentVariableIntValue("VESTARA_EXIT_AFTER_FIRST_PAINT") == 1) {
    FMain.installEventFilter(new QuitAfterFirstPaint(&FMain));
  }
  FMain.show();
  // The windows go before the application object, the report first and the
  // main window last.
  return app.exec();
}
