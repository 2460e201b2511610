#include "app/look.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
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

}  // namespace vestara::app
