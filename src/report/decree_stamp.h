// What a stored decree says of itself on its printed page: the year, the
// personnel number, the decree number and the effective date. A decree the
// calculator computed, not read from the records file, has no stamp and
// prints as it always has.
//
// On the decree page the stamp stands in the header's free corners, beside
// the title and clear of every designed label; on the pages «ریز محاسبات»
// it stands in the same corners of each page's header.
#pragma once

#include <QString>
#include <optional>

#include "report/report_page.h"
#include "store/decree.h"

namespace vestara::report {

struct DecreeStamp {
  int year = 0;
  QString personnelNumber;
  long long decreeNumber = 0;
  QString effectiveDate;  // Jalali, "1404/01/01"

  /// The four texts in their printed order: the year, the personnel number
  /// (both right), the decree number, the effective date (both left).
  QString yearText() const;            // "سال: 1404"
  QString numberText() const;          // "شماره پرسنلی: 1001", the number isolated left to right
  QString decreeNumberText() const;    // "شماره حکم: 12"
  QString effectiveDateText() const;   // "تاریخ اجرا: 1404/01/01"
};

/// The names of the stamp's four labels on the decree page, none of them a
/// designed label's.
inline constexpr const char16_t* kStampLabels[] = {u"DecreeStampYear", u"DecreeStampNumber",
                                                   u"DecreeStampDecreeNo", u"DecreeStampEffective"};

/// The stamp of a decree read from the records file; nothing for one the
/// calculator made (no year or no decree number).
std::optional<DecreeStamp> stampOf(const store::Decree& decree);

/// Puts the stamp's labels on `page`, replacing an earlier stamp; nothing:
/// the page has no stamp (a calculator's decree). Designed labels never move.
void stampPage(ReportPage& page, const std::optional<DecreeStamp>& stamp);

}  // namespace vestara::report
