#include "fonts/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace vestara::fonts {
namespace {

// Registers both cuts of one family; a cut that fails to load leaves the
// family empty.
QString registerFamily(std::initializer_list<const char*> files) {
  QString name;
  for (const char* file : files) {
    const int id = QFontDatabase::addApplicationFont(QLatin1String(file));
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) return QString();
    name = families.first();
  }
  return name;
}

}  // namespace

QString embeddedFamily() {
  static const QString family =
      registerFamily({":/fonts/Vazirmatn-UI-Regular.ttf", ":/fonts/Vazirmatn-UI-Bold.ttf"});
  return family;
}

QString reportFamily() {
  static const QString family =
      registerFamily({":/fonts/VestaraReport-Regular.ttf", ":/fonts/VestaraReport-Bold.ttf"});
  return family;
}

}  // namespace vestara::fonts
