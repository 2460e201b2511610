// Start-up: the program's own options (--help and --version end here, with
// no display needed; --desktop moves into the user's data folder), then the
// application, its title, icon and look, then the three windows in order
// (main, about, report), then the message loop. Closing the main window ends
// the program; nothing is saved on the way out.
//
// For start-up timing only: with VESTARA_EXIT_AFTER_FIRST_PAINT=1 in the
// environment the program quits as soon as the main window has been painted
// once (bench/startup measures this against a bare Qt window).
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/command_line.h"
#include "app/look.h"
#include "store/records.h"
#include "ui/about/about_dialog.h"
#include "ui/main/main_window.h"
#include "ui/report/report_window.h"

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

// The first start makes the empty records file beside info.ini, so the staff
// window finds its file where the clerk works. An existing file is left for
// the staff window to open (and check); one that cannot be made now is
// reported when the staff window opens.
void makeRecordsFile() {
  const std::filesystem::path path = vestara::store::defaultRecordsPath();
  std::error_code error;
  if (std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found) return;
  try {
    std::string reason;
    vestara::store::Records::open(path, reason);
  } catch (const std::exception&) {
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  const vestara::app::CommandLine options = vestara::app::readCommandLine(argc, argv);
  if (options.help) {
    std::fputs(vestara::app::usageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("vestara %s\n", VESTARA_VERSION);
    return 0;
  }
  // Before the windows exist: the main window reads info.ini from the
  // current directory on its first showing.
  std::string dataFolderError;
  std::string dataFolderNote;
  const bool dataFolderOk =
      !options.desktop || vestara::app::enterDesktopDataFolder(dataFolderError, &dataFolderNote);
  if (!dataFolderNote.empty()) std::fprintf(stderr, "vestara: %s\n", dataFolderNote.c_str());

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vestara"));  // every message box's caption
  QGuiApplication::setDesktopFileName(QStringLiteral("example.vestara.Vestara"));
  QApplication::setLayoutDirection(Qt::RightToLeft);
  vestara::app::applyFont(app);
  vestara::app::applyTranslations(app);
  vestara::app::applyCyanDusk(app);
  vestara::app::applyIcon(app);
  if (!dataFolderOk) {
    std::fprintf(stderr, "vestara: %s\n", dataFolderError.c_str());
    QMessageBox::critical(nullptr, QApplication::applicationName(),
                          QStringLiteral("پوشه داده‌های برنامه در دسترس نیست:\n") +
                              QString::fromStdString(dataFolderError));
    return 1;
  }

  makeRecordsFile();

  // Start-up order: the main window (FMain), the about window (FormA), the
  // report window (Form2).
  vestara::ui::main::MainWindow mainWindow;
  vestara::ui::about::AboutDialog aboutDialog(&mainWindow);
  vestara::ui::report::ReportWindow reportWindow;
  mainWindow.attachWindows(&aboutDialog, &reportWindow);

  if (qEnvironmentVariableIntValue("VESTARA_EXIT_AFTER_FIRST_PAINT") == 1) {
    mainWindow.installEventFilter(new QuitAfterFirstPaint(&mainWindow));
  }
  mainWindow.show();
  // The windows go before the application object, the report first and the
  // main window last.
  return app.exec();
}
