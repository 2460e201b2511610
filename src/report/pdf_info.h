// A PDF's document information and font names, written after the fact as an
// incremental update: the bytes Qt's PDF writer made stay as they are, and
// a new revision of the information dictionary and of the font
// dictionaries follows them with its own cross-reference section.
//
// Qt's writer gives a PDF a title and a creator only, and names its
// embedded fonts without the subset tag that its font descriptors carry,
// so viewers and archive checks take them for whole fonts.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace vestara::report {

struct DocumentInfo {
  QString title;
  QString author;
  QString subject;
  QString keywords;
  QString creator;
  QString producer;
  QDateTime created;  // also the modification date
};

/// `pdf` (one revision with a classic cross-reference table, as Qt writes
/// it) followed by an update that replaces its information dictionary with
/// `info` and gives each font dictionary the subset-tagged name of its font
/// descriptor. Returns an empty array when `pdf` is not such a file.
QByteArray withDocumentInfo(const QByteArray& pdf, const DocumentInfo& info);

/// A PDF text string: UTF-16BE with its byte-order mark, in hexadecimal.
QByteArray pdfTextString(const QString& text);
/// A PDF date: "D:20260321143000+03'30'".
QByteArray pdfDate(const QDateTime& when);

}  // namespace vestara::report
