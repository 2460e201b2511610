/*
 * Turns a name into a file-name stem: kept characters stay in NFC form, each run of other
 * characters becomes one underscore, and the result is capped in characters and in UTF-8 bytes;
 * pdfFileName puts the zero-padded row number in front.
 */
#include "report/file_name.h"

#include <QChar>
#include <QList>

namespace vestara::report {
namespace {

constexpr int kNameLimit = 60;  // characters of the name kept in a file name
// File systems take 255 bytes a name; the row number and ".pdf" need the rest.
constexpr int kNameBytes = 200;

bool keptInName(char32_t ch) {
  if (ch == U'-' || ch == 0x200C) return true;  // hyphen, zero-width non-joiner
  switch (QChar::category(ch)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
      return true;
    default:
      return false;
  }
}

}  // namespace

QString safeFileStem(const std::string& name) {
  const QString normal =
      QString::fromUtf8(name.data(), qsizetype(name.size())).normalized(QString::NormalizationForm_C);
  QString safe;
  int kept = 0;
  int bytes = 0;
  bool gap = false;
  for (char32_t ch : normal.toUcs4()) {
    if (kept >= kNameLimit) break;
    if (!keptInName(ch)) {
      gap = true;
      continue;
    }
    // UTF-8 length plus one byte for a pending underscore: a Persian letter counts 2. "  ab cd"
    // costs 2 + 3 + 1 bytes and gives "ab_cd"; the leading gap is dropped because nothing was kept
    // yet.
    const int size = (ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4) + (gap && !safe.isEmpty() ? 1 : 0);
    if (bytes + size > kNameBytes) break;
    // The underscore goes in only before a kept character, so a trailing run of dropped characters
    // adds nothing.
    if (gap && !safe.isEmpty()) safe += QLatin1Char('_');
    gap = false;
    safe += QString::fromUcs4(&ch, 1);
    bytes += size;
    ++kept;
  }
  return safe;
}

QString pdfFileName(std::size_t row, const std::string& name) {
  const QString safe = safeFileStem(name);
  // Row 7 gives "0007", and row 12345 keeps all five digits; an empty stem leaves "0007.pdf".
  QString file = QStringLiteral("%1").arg(row, 4, 10, QLatin1Char('0'));
  if (!safe.isEmpty()) file += QLatin1Char('-') + safe;
  return file + QStringLiteral(".pdf");
}

}  // namespace vestara::report
