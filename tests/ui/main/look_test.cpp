// The program's look: the embedded font where Tahoma is missing, the style
// sheet, and Qt's own buttons in Persian.
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

#include "app/look.h"

class LookTest : public QObject {
  Q_OBJECT
 private slots:
  void fontIsTahomaOrTheEmbeddedOne() {
    const bool tahoma = QFontDatabase::hasFamily(QStringLiteral("Tahoma"));
    vestara::app::applyFont(*qApp);
    const QFont font = QApplication::font();
    QCOMPARE(font.pixelSize(), 13);
    if (tahoma) {
      QCOMPARE(font.family(), QStringLiteral("Tahoma"));
    } else {
      QCOMPARE(font.family(), QStringLiteral("Vazirmatn UI"));
      QVERIFY(QFontDatabase::hasFamily(QStringLiteral("Vazirmatn UI")));
      // Persian letters come from that font itself, not a fallback.
      QVERIFY(QFontMetrics(font).inFont(QChar(0x06CC)));  // Persian yeh
      QCOMPARE(QFontInfo(font).family(), QStringLiteral("Vazirmatn UI"));
    }
  }

  void styleSheetIsLoaded() {
    vestara::app::applyCyanDusk(*qApp);
    QVERIFY(qApp->styleSheet().contains(QStringLiteral("QPushButton")));
  }

  void windowIconIsTheEmblemInEverySize() {
    vestara::app::applyIcon(*qApp);
    const QIcon icon = QApplication::windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
      QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
      // The emblem's tile is dusk blue at its centre-left, never transparent.
      const QImage image = icon.pixmap(QSize(size, size)).toImage();
      QCOMPARE(image.size(), QSize(size, size));
      QCOMPARE(qAlpha(image.pixel(size / 10 + 1, size / 2)), 255);
    }
  }

  void toolkitTextsArePersian() {
    vestara::app::applyTranslations(*qApp);
    const QString ok = QCoreApplication::translate("QPlatformTheme", "OK");
    QVERIFY2(ok != QStringLiteral("OK"), qPrintable(ok));
  }
};

QTEST_MAIN(LookTest)
#include "look_test.moc"
