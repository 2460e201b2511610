// The embedded fonts: both cuts of each load from the library's own resources (which
// the linker must not drop from a static library), as one family that holds
// the Persian letters itself.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>

#include "fonts/fonts.h"

namespace {

TEST(EmbeddedFont, BothCutsLoadAsVazirmatnUi) {
  const QString family = vestara::fonts::embeddedFamily();
  ASSERT_EQ(family.toStdString(), "Vazirmatn UI");
  EXPECT_EQ(vestara::fonts::embeddedFamily(), family);  // a second call only answers
  const QStringList styles = QFontDatabase::styles(family);
  EXPECT_TRUE(styles.contains(QStringLiteral("Regular"))) << styles.join(',').toStdString();
  EXPECT_TRUE(styles.contains(QStringLiteral("Bold"))) << styles.join(',').toStdString();

  for (bool bold : {false, true}) {
    QFont font(family);
    font.setBold(bold);
    EXPECT_EQ(QFontInfo(font).family(), family);
    // Persian letters come from the font itself, not a fallback.
    for (char16_t c : {u'\u06CC', u'\u067E', u'\u06AF', u'\u06F7'}) {  // yeh, peh, gaf, digit seven
      EXPECT_TRUE(QFontMetrics(font).inFont(QChar(c))) << int(c) << (bold ? " bold" : "");
    }
  }
}

// The report's cut is its own family, so it never stands in for the
// interface font, and draws the same Persian letters.
TEST(EmbeddedFont, TheReportCutsLoadAsTheirOwnFamily) {
  const QString family = vestara::fonts::reportFamily();
  ASSERT_EQ(family.toStdString(), "Vestara Report");
  EXPECT_NE(family, vestara::fonts::embeddedFamily());
  for (bool bold : {false, true}) {
    QFont font(family);
    font.setBold(bold);
    EXPECT_EQ(QFontInfo(font).family(), family);
    EXPECT_EQ(QFontInfo(font).bold(), bold);
    for (char16_t c : {u'\u06CC', u'\u067E', u'\u06AF', u'\u200C'}) {  // yeh, peh, gaf, non-joiner
      EXPECT_TRUE(QFontMetrics(font).inFont(QChar(c))) << int(c) << (bold ? " bold" : "");
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
