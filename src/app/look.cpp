#include "app/look.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include "fonts/fonts.h"

namespace vestara::app {

void applyFont(QApplication& app) {
  QString family = QStringLiteral("Tahoma");
  if (!QFontDatabase::hasFamily(family)) {
    // The embedded font shapes and joins Persian on a machine without any
    // Persian font; its "UI" cut keeps lines short enough for the 22 px boxes.
    family = fonts::embeddedFamily();
  }
  QFont font(family);
  font.setPixelSize(13);
  app.setFont(font);
}

void applyTranslations(QApplication& app) {
  auto* translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_fa"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

void applyCyanDusk(QApplication& app) {
  QFile sheet(QStringLiteral(":/look/src/app/cyan_dusk.qss"));
  if (sheet.open(QIODevice::ReadOnly)) app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

void applyIcon(QApplication& app) {
  QIcon icon;
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/look/packaging/icons/hicolor/%1x%1/apps/vestara.png").arg(size),
                 QSize(size, size));
  }
  app.setWindowIcon(icon);
}

}  // namespace vestara::app
