// The report's optional pages «ریز محاسبات»: after the decree page, the
// worked lines of every component with this decree's numbers, for a reader
// who wants to see why each amount is what it is.
//
// The first details page opens with the employee's name, the date of
// printing in the Jalali calendar and the seven base data used; then come
// the components in the decree's groups, each with its amount and its
// worked lines; the decree's fingerprint closes the last page. The pages
// have the decree page's paper, margins, frame, fonts and colours; what does
// not fit flows onto the next page, never cut.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "calc/controls.h"
#include "calc/trace.h"
#include "report/decree_stamp.h"

class QPainter;
class QPaintDevice;
class QImage;

namespace vestara::report {

struct DetailsPage {
  QString name;        // the employee's name
  QString printedOn;   // Jalali, "1405/09/22"
  struct BaseDatum {
    QString caption;   // "ضریب سال جدید"
    QString value;     // as typed
  };
  std::vector<BaseDatum> baseData;
  struct Part {
    QString group;     // the decree's group it belongs to
    QString heading;   // "فوق العاده شغل: 42,750,000 ریال"
    QStringList lines; // its worked lines
  };
  std::vector<Part> parts;
  QString fingerprint;  // hexadecimal SHA-256
  // A stored decree's year, personnel number, decree number and effective
  // date, in each page's header corners; nothing for a calculator's decree.
  std::optional<DecreeStamp> stamp;
};

/// The pages' content from a pass's trace, the base-data texts it used, the
/// decree's fingerprint, the name and the day of printing.
DetailsPage detailsPage(const calc::Trace& trace, const calc::BaseDataLines& baseData,
                        const std::string& fingerprint, const QString& name, const QDate& printedOn);

/// "1405/09/22": the day in the Jalali (Persian solar) calendar.
QString jalaliDate(const QDate& date);

/// How many pages the content takes. Needs a QGuiApplication (fonts).
int detailsPageCount(const DetailsPage& details);

/// Paints details page `index` (0 for the first) of the document whose
/// decree page is page 1. The painter is active on a device whose (0, 0) is
/// the paper's top-left corner, as for paintPage.
void paintDetailsPage(QPainter& painter, const DetailsPage& details, int index);

/// Details page `index` as an image at `dpi`, white paper.
QImage renderDetailsPage(const DetailsPage& details, int index, double dpi);

}  // namespace vestara::report
