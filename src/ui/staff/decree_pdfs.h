// The staff window's PDFs of a year's decrees: one file per decree, named so
// that no two decrees of a run share a file, written privately (0600)
// through the safe writer and never through a link.
#pragma once

#include <QString>
#include <QStringList>
#include <set>
#include <string>

namespace vestara::ui::staff {

/// "12-3-علی_رضایی-1404.pdf": the folded personnel number, the name as the
/// report's file names keep it, the year. A character of the number that a
/// file name could not hold, or that would make two numbers look alike
/// ("/", "_", a blank, a leading "."), is written as "_" and its code in
/// hexadecimal, so «12-3», «12/3» and «12.3» name three files.
QString decreePdfName(const std::string& number, const std::string& name, int year);

/// The names of one run: each decree's `decreePdfName`, and when one is
/// taken already in the run, "-2", "-3" ... before ".pdf".
class PdfNames {
 public:
  QString next(const std::string& number, const std::string& name, int year);

 private:
  std::set<QString> used_;
};

/// Whether something (a file, a link, even a dangling one) stands at `path`.
bool somethingAt(const QString& path);

/// What a run did, as the window says it.
struct PdfRunOutcome {
  int written = 0;
  int kept = 0;             // files already there that the clerk kept
  QStringList failed;       // "101 - علی رضایی: reason"
  bool stopped = false;     // cancelled before the end
  QString summary() const;
};

}  // namespace vestara::ui::staff
