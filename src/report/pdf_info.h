// A PDF's document information and font names, written after the fact:
// qpdf reads the bytes Qt's PDF writer made, replaces the information
// dictionary, renames the fonts and writes the file anew, its streams copied
// as they were.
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

/// `pdf` with its information dictionary replaced by `info` (empty fields
/// left out) and each font dictionary given the subset-tagged name of its
/// font descriptor. Any unencrypted PDF qpdf reads without repairing it
/// will do, however many revisions it has and whatever its cross-reference
/// form. The same bytes and information give the same output, byte for
/// byte: the document ID is a digest of the content. Returns an empty array
/// when `pdf` is not such a file.
QByteArray withDocumentInfo(const QByteArray& pdf, const DocumentInfo& info);

}  // namespace vestara::report
