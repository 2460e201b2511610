// The main window's drop-down lists `ComboBox2` and `ComboBox3`, with the
// program's look (style sheet, font, right-to-left): a mouse click on the
// list, then the time until its open list has been painted. Each list is
// opened a few times; the first opening is shown apart, since anything done
// once (a font looked up, a style sheet's rules resolved) shows there.
//
//   lists_bench [ROUNDS]      (on a display; bench/lists/run.sh starts one)
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <vector>

#include "app/look.h"
#include "ui/main/main_window.h"

namespace {

// Notes the first paint of a watched widget.
class PaintWatch : public QObject {
 public:
  bool painted = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return QObject::eventFilter(watched, event);
  }
};

// On an X display the click is the X server's (xdotool), so the path from
// the server's event to the painted list is the one a clerk's click takes;
// elsewhere it is Qt Test's.
bool realClicks() {
  return QGuiApplication::platformName() == QLatin1String("xcb") &&
         !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

// Milliseconds from a click on `box` until its list is shown and painted.
double openTime(QComboBox* box) {
  PaintWatch watch;
  QAbstractItemView* view = box->view();
  view->viewport()->installEventFilter(&watch);
  QElapsedTimer clock;
  clock.start();
  if (realClicks()) {
    const QPoint at = box->mapToGlobal(box->rect().center());
    QProcess::startDetached(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                                        QString::number(at.y()), QStringLiteral("click"),
                                                        QStringLiteral("1")});
  } else {
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
  }
  while (!(view->isVisible() && watch.painted) && clock.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  const double ms = double(clock.nsecsElapsed()) / 1e6;
  view->viewport()->removeEventFilter(&watch);
  box->hidePopup();
  QTest::qWait(300);
  return ms;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setLayoutDirection(Qt::RightToLeft);
  vestara::app::applyFont(app);
  vestara::app::applyCyanDusk(app);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;

  vestara::ui::main::MainWindow window;
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) {
    std::fprintf(stderr, "lists_bench: the window was never shown (no display?)\n");
    return 1;
  }
  QTest::qWait(200);
  for (QComboBox* box : {window.ComboBox2, window.ComboBox3}) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) times.push_back(openTime(box));
    double later = 0;
    for (std::size_t i = 1; i < times.size(); ++i) later = std::max(later, times[i]);
    std::printf("%s (%s clicks): first open %.1f ms, later opens at most %.1f ms\n", qPrintable(box->objectName()),
                realClicks() ? "X server" : "Qt Test", times[0],
                later);
  }
  return 0;
}
