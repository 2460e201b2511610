#include "report/pdf_info.h"

#include <QMap>
#include <QRegularExpression>
#include <QTimeZone>
#include <vector>

namespace vestara::report {
namespace {

struct Revision {
  qsizetype startxref = -1;  // offset of the cross-reference table
  int size = 0;              // /Size: one past the highest object number
  QByteArray root;           // "2 0 R"
  int infoObject = -1;
  std::vector<qsizetype> offsets;  // by object number; -1 when free
};

// The last trailer, its cross-reference table and the objects' offsets.
bool readRevision(const QByteArray& pdf, Revision& r) {
  const qsizetype at = pdf.lastIndexOf("startxref");
  if (at < 0) return false;
  static const QRegularExpression number(QStringLiteral("^startxref\\s+(\\d+)"));
  const QRegularExpressionMatch m = number.match(QString::fromLatin1(pdf.mid(at, 40)));
  if (!m.hasMatch()) return false;
  r.startxref = m.captured(1).toLongLong();
  if (r.startxref <= 0 || r.startxref >= at || !pdf.mid(r.startxref).startsWith("xref")) return false;

  const qsizetype trailer = pdf.indexOf("trailer", r.startxref);
  if (trailer < 0 || trailer > at) return false;
  const QString dict = QString::fromLatin1(pdf.mid(trailer, at - trailer));
  static const QRegularExpression size(QStringLiteral("/Size\\s+(\\d+)"));
  static const QRegularExpression root(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
  static const QRegularExpression info(QStringLiteral("/Info\\s+(\\d+)\\s+0\\s+R"));
  if (dict.contains(QStringLiteral("/Prev")) || dict.contains(QStringLiteral("/Encrypt"))) return false;
  const auto sizeMatch = size.match(dict);
  const auto rootMatch = root.match(dict);
  if (!sizeMatch.hasMatch() || !rootMatch.hasMatch()) return false;
  r.size = sizeMatch.captured(1).toInt();
  r.root = rootMatch.captured(1).toLatin1();
  if (const auto infoMatch = info.match(dict); infoMatch.hasMatch()) r.infoObject = infoMatch.captured(1).toInt();
  if (r.size <= 0 || r.size > 1000000) return false;

  // "xref", then subsections "first count" of 20-byte entries.
  r.offsets.assign(std::size_t(r.size), -1);
  const QList<QByteArray> lines = pdf.mid(r.startxref, trailer - r.startxref).split('\n');
  int next = -1;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].trimmed();
    if (line.isEmpty()) continue;
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() == 2) {
      next = parts[0].toInt();
    } else if (parts.size() == 3 && next >= 0) {
      if (parts[2] == "n" && next < r.size) r.offsets[std::size_t(next)] = parts[0].toLongLong();
      ++next;
    } else {
      return false;
    }
  }
  return true;
}

// The dictionary text of object `n` ("<< ... >>"), when it has no stream.
QByteArray plainObject(const QByteArray& pdf, const Revision& r, int n) {
  const qsizetype at = r.offsets[std::size_t(n)];
  if (at < 0 || at >= pdf.size()) return {};
  const QByteArray head = QByteArray::number(n) + " 0 obj";
  if (!pdf.mid(at, head.size()).startsWith(head)) return {};
  const qsizetype end = pdf.indexOf("endobj", at);
  if (end < 0) return {};
  const QByteArray body = pdf.mid(at + head.size(), end - at - head.size());
  if (body.contains("stream")) return {};
  return body.trimmed();
}

QByteArray entry(const char* key, const QByteArray& value) { return QByteArray("/") + key + ' ' + value + '\n'; }

}  // namespace

QByteArray pdfTextString(const QString& text) {
  QByteArray utf16("\xFE\xFF", 2);
  for (QChar c : text) {
    utf16 += char(c.unicode() >> 8);
    utf16 += char(c.unicode() & 0xFF);
  }
  return '<' + utf16.toHex().toUpper() + '>';
}

QByteArray pdfDate(const QDateTime& when) {
  const int offset = when.offsetFromUtc();  // seconds east of UTC
  QByteArray date = "D:" + when.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
  if (offset == 0) return date + "Z";
  const int minutes = std::abs(offset) / 60;
  return date + (offset > 0 ? '+' : '-') + QByteArray::number(minutes / 60).rightJustified(2, '0') + '\'' +
         QByteArray::number(minutes % 60).rightJustified(2, '0') + '\'';
}

QByteArray withDocumentInfo(const QByteArray& pdf, const DocumentInfo& info) {
  Revision r;
  if (!readRevision(pdf, r)) return {};

  // Subset-tagged names from the font descriptors: "VestaraReport-Bold" ->
  // "QNAAAA+VestaraReport-Bold".
  static const QRegularExpression fontName(QStringLiteral("/FontName\\s*/([A-Z]{6})\\+([^\\s/<>\\[\\]()]+)"));
  static const QRegularExpression baseFont(QStringLiteral("/BaseFont\\s*/([^\\s/<>\\[\\]()]+)"));
  QMap<QString, QString> tagged;
  QMap<int, QByteArray> fonts;  // object -> dictionary with the tagged name
  for (int n = 1; n < r.size; ++n) {
    const QByteArray dict = plainObject(pdf, r, n);
    if (dict.isEmpty()) continue;
    if (const auto m = fontName.match(QString::fromLatin1(dict)); m.hasMatch()) {
      tagged.insert(m.captured(2), m.captured(1) + QLatin1Char('+') + m.captured(2));
    }
    if (dict.contains("/BaseFont")) fonts.insert(n, dict);
  }
  for (auto it = fonts.begin(); it != fonts.end();) {
    QString dict = QString::fromLatin1(*it);
    const auto m = baseFont.match(dict);
    if (!m.hasMatch() || !tagged.contains(m.captured(1))) {
      it = fonts.erase(it);
      continue;
    }
    dict.replace(m.capturedStart(1), m.capturedLength(1), tagged.value(m.captured(1)));
    *it = dict.toLatin1();
    ++it;
  }

  // The update: new revisions of the fonts and of the information dictionary.
  QByteArray out = pdf;
  if (!out.endsWith('\n')) out += '\n';
  QMap<int, qsizetype> written;
  for (auto it = fonts.cbegin(); it != fonts.cend(); ++it) {
    written.insert(it.key(), out.size());
    out += QByteArray::number(it.key()) + " 0 obj\n" + it.value() + "\nendobj\n";
  }
  int size = r.size;
  const int infoObject = r.infoObject > 0 ? r.infoObject : size++;
  written.insert(infoObject, out.size());
  out += QByteArray::number(infoObject) + " 0 obj\n<<\n";
  if (!info.title.isEmpty()) out += entry("Title", pdfTextString(info.title));
  if (!info.author.isEmpty()) out += entry("Author", pdfTextString(info.author));
  if (!info.subject.isEmpty()) out += entry("Subject", pdfTextString(info.subject));
  if (!info.keywords.isEmpty()) out += entry("Keywords", pdfTextString(info.keywords));
  if (!info.creator.isEmpty()) out += entry("Creator", pdfTextString(info.creator));
  if (!info.producer.isEmpty()) out += entry("Producer", pdfTextString(info.producer));
  if (info.created.isValid()) {
    out += entry("CreationDate", '(' + pdfDate(info.created) + ')');
    out += entry("ModDate", '(' + pdfDate(info.created) + ')');
  }
  out += ">>\nendobj\n";

  const qsizetype xref = out.size();
  out += "xref\n";
  for (auto it = written.cbegin(); it != written.cend(); ++it) {
    out += QByteArray::number(it.key()) + " 1\n" + QByteArray::number(it.value()).rightJustified(10, '0') +
           " 00000 n \n";
  }
  out += "trailer\n<<\n/Size " + QByteArray::number(size) + "\n/Root " + r.root + "\n/Info " +
         QByteArray::number(infoObject) + " 0 R\n/Prev " + QByteArray::number(r.startxref) + "\n>>\nstartxref\n" +
         QByteArray::number(xref) + "\n%%EOF\n";
  return out;
}

}  // namespace vestara::report
