#include "report/decree_stamp.h"

#include <algorithm>

namespace vestara::report {
namespace {

// The header's free corners: right of the title «گزارش مولفه های حکم
// کارگزینی» and left of it, above the cream strip of the name (14.6 mm).
constexpr double kRightEdge = 188.7;
constexpr double kLeftEdge = 1.5;
constexpr double kFirstTop = 1.8;
constexpr double kSecondTop = 7.6;

Label stampLabel(const char16_t* name, double top, Anchor anchor, double x, const QString& text) {
  Label l;
  l.name = QString::fromUtf16(name);
  l.band = Band::Header;
  l.top = top;
  l.anchor = anchor;
  l.x = x;
  l.height = kCaptionHeight;
  l.pointSize = 8;
  l.colour = kDarkTeal;
  l.transparent = true;
  l.source = {Form::Fixed, calc::Control::Edit1, nullptr};
  l.text = text;
  return l;
}

}  // namespace

QString DecreeStamp::yearText() const { return QStringLiteral("سال: %1").arg(year); }
// A personnel number such as "12-3" reads left to right inside the
// right-to-left line: isolated, so that it is never shown as "3-12".
QString DecreeStamp::numberText() const {
  return QStringLiteral("شماره پرسنلی: \u2066") + personnelNumber + QStringLiteral("\u2069");
}
QString DecreeStamp::decreeNumberText() const { return QStringLiteral("شماره حکم: %1").arg(decreeNumber); }
QString DecreeStamp::effectiveDateText() const { return QStringLiteral("تاریخ اجرا: ") + effectiveDate; }

std::optional<DecreeStamp> stampOf(const store::Decree& decree) {
  if (decree.year == 0 || decree.number == 0) return std::nullopt;
  return DecreeStamp{decree.year, QString::fromUtf8(decree.employee), static_cast<long long>(decree.number),
                     QString::fromUtf8(decree.effectiveDate)};
}

void stampPage(ReportPage& page, const std::optional<DecreeStamp>& stamp) {
  auto& labels = page.labels();
  labels.erase(std::remove_if(labels.begin(), labels.end(),
                              [](const Label& l) {
                                return std::any_of(std::begin(kStampLabels), std::end(kStampLabels),
                                                   [&](const char16_t* name) { return l.name == QStringView(name); });
                              }),
               labels.end());
  if (!stamp) return;
  labels.push_back(stampLabel(kStampLabels[0], kFirstTop, Anchor::Right, kRightEdge, stamp->yearText()));
  labels.push_back(stampLabel(kStampLabels[1], kSecondTop, Anchor::Right, kRightEdge, stamp->numberText()));
  labels.push_back(stampLabel(kStampLabels[2], kFirstTop, Anchor::Left, kLeftEdge, stamp->decreeNumberText()));
  labels.push_back(stampLabel(kStampLabels[3], kSecondTop, Anchor::Left, kLeftEdge, stamp->effectiveDateText()));
}

}  // namespace vestara::report
