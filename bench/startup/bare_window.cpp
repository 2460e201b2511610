// The yardstick for the program's start-up: one empty top-level window,
// shown, painted once, then the process quits (the same exit rule that
// VESTARA_EXIT_AFTER_FIRST_PAINT gives the program).
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class QuitAfterFirstPaint : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !done_) {
      done_ = true;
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
  QWidget window;
  window.resize(1207, 756);
  window.installEventFilter(new QuitAfterFirstPaint(&window));
  window.show();
  return app.exec();
}
