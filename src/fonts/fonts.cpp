#include "fonts/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace vestara::fonts {

QString embeddedFamily() {
  static const QString family = [] {
    QString name;
    for (const char* file : {":/fonts/Vazirmatn-UI-Regular.ttf", ":/fonts/Vazirmatn-UI-Bold.ttf"}) {
      const int id = QFontDatabase::addApplicationFont(QLatin1String(file));
      // Both cuts are one family; a cut that fails to load leaves the family empty.
      const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
      if (families.isEmpty()) return QString();
      name = families.first();
    }
    return name;
  }();
  return family;
}

}  // namespace vestara::fonts
