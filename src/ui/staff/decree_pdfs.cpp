/*
 * Builds the names of decree PDFs and the message a run ends with. decreePdfName folds the
 * personnel number, escapes every character it does not keep, then appends the name's stem and the
 * year. PdfNames::next calls it and adds a counter until the name is new to this PdfNames, so one
 * object must serve a whole run. somethingAt checks a path without following links, and summary
 * turns a run's counts into Persian.
 */
#include "ui/staff/decree_pdfs.h"

#include <QFile>
#include <sys/stat.h>

#include "files/text.h"
#include "report/file_name.h"

namespace vestara::ui::staff {

QString decreePdfName(const std::string& number, const std::string& name, int year) {
  const QString folded = QString::fromStdString(vestara::files::foldPersian(number));
  QString safe;
  for (qsizetype i = 0; i < folded.size(); ++i) {
    const QChar ch = folded[i];
    // Letters and digits of any script are kept, and a '.' only after the first character, so a
    // name never starts with '.'.
    const bool kept = ch.isLetterOrNumber() || ch == u'-' || (ch == u'.' && i > 0);
    if (kept) {
      safe += ch;
    } else {
      // Each UTF-8 byte of a dropped character becomes '_' plus two upper-case hex digits: '/'
      // gives '_2F', a blank '_20', and '_' itself '_5F', so an escape cannot pass for a typed
      // '_'.
      for (const char byte : QString(ch).toUtf8()) {
        safe += QStringLiteral("_%1").arg(static_cast<unsigned char>(byte), 2, 16, QLatin1Char('0')).toUpper();
      }
    }
  }
  QString file = safe;
  const QString stem = vestara::report::safeFileStem(name);
  // An empty stem adds no '-', giving for example '12-3-1404.pdf'.
  if (!stem.isEmpty()) file += u'-' + stem;
  return file + QStringLiteral("-%1.pdf").arg(year);
}

QString PdfNames::next(const std::string& number, const std::string& name, int year) {
  const QString first = decreePdfName(number, name, year);
  QString candidate = first;
  // insert fails while the candidate is taken; the first repeat becomes '...-1404-2.pdf', since
  // chopped(4) drops '.pdf'.
  for (int n = 2; !used_.insert(candidate).second; ++n) {
    candidate = first.chopped(4) + QStringLiteral("-%1.pdf").arg(n);
  }
  return candidate;
}

bool somethingAt(const QString& path) {
  struct stat st {};
  // lstat does not follow a final link, so a dangling link still counts as present.
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

QString PdfRunOutcome::summary() const {
  QString text = QStringLiteral("%1 پرونده PDF نوشته شد.").arg(written);
  if (kept > 0) text += QStringLiteral(" %1 پرونده‌ای که از پیش بود جایگزین نشد.").arg(kept);
  if (stopped) text += QStringLiteral(" نوشتن پیش از پایان متوقف شد.");
  if (!failed.isEmpty()) {
    text += QStringLiteral("\n%1 حکم نوشته نشد:\n").arg(failed.size()) + failed.join(u'\n');
  }
  return text;
}

}  // namespace vestara::ui::staff
