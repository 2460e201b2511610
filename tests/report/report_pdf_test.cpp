// The painted page: where the boxes land, and the PDF (one A4 page whose
// text extracts with the name, the total and the amounts).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>
#include <cstdio>
#include <memory>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>
#include <regex>
#include <utility>

#include "calc/fingerprint.h"
#include "calc/text_forms.h"
#include "sample_case.h"
#include "../test_files.h"
#include "report/page_painter.h"
#include "report/pdf_info.h"
#include "report/report_pdf.h"

namespace vestara::report {
namespace {

using vestara::tests::commandOutput;

std::string quoted(const QString& path) { return "'" + path.toStdString() + "'"; }

// pdftotext gives Arabic presentation forms; compatibility normalisation
// turns them back into the letters that were drawn.
QString extractedText(const QString& pdf) {
  const std::string raw = commandOutput("pdftotext -enc UTF-8 " + quoted(pdf) + " -");
  return QString::fromUtf8(raw.data(), qsizetype(raw.size())).normalized(QString::NormalizationForm_KC);
}

int pageCount(const QString& pdf) {
  const std::string info = commandOutput("pdfinfo " + quoted(pdf));
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

QString digits(double amount) { return QString::fromStdString(calc::amountText(amount)); }

class ReportPdf : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
};

TEST_F(ReportPdf, OnePageWhoseTextHoldsNameTotalAndAmounts) {
  for (bool mokhases : {false, true}) {
    const sample::Case c = sample::run(mokhases);
    const QString pdf = path(mokhases ? "mokhases.pdf" : "khas.pdf");
    ASSERT_EQ(writePdf(sample::page(c), pdf), QString());
    EXPECT_EQ(pageCount(pdf), 1);
    const std::string paper = commandOutput("pdfinfo " + quoted(pdf));
    EXPECT_NE(paper.find("(A4)"), std::string::npos) << paper;

    const QString text = extractedText(pdf);
    EXPECT_TRUE(text.contains(QString::fromStdString(sample::kName))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ریال")));
    // Amounts come out in visual order beside Persian words: look for the digits.
    for (double amount : {c.state.Koll, c.state.Mabna, c.state.Khas, c.state.Tarmim, c.state.Olad,
                          mokhases ? c.state.FMA : c.state.Makh}) {
      EXPECT_TRUE(text.contains(digits(amount))) << digits(amount).toStdString();
    }
    EXPECT_TRUE(text.contains(QStringLiteral("12,345,678")));  // the typed previous base salary
    EXPECT_TRUE(text.contains(QStringLiteral("1500000")));     // the adjustment difference, ungrouped
    EXPECT_TRUE(text.contains(mokhases ? QStringLiteral("مخصوص") : QStringLiteral("خاص")));
    if (mokhases) {
      EXPECT_NE(c.state.FMA, 0);
    }
  }
}

TEST_F(ReportPdf, LongValuesStillMakeOnePage) {
  ReportPage page = sample::page(sample::run());
  for (Label& l : page.labels()) {
    if (l.source.form != Form::Fixed) l.text = QString(400, QChar(0x0645));
  }
  const QString pdf = path("long.pdf");
  ASSERT_EQ(writePdf(page, pdf), QString());
  EXPECT_EQ(pageCount(pdf), 1);
}

// The Persian words of a text, split at blanks, each cut down to its
// letters, marks and non-joiners. Digits, punctuation and the direction marks
// pdftotext puts around right-to-left runs are left out: extraction orders
// a number beside a word visually and may join the two ("0ریال").
QStringList persianWords(const QString& text) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  static const QRegularExpression notLetter(
      QStringLiteral("[^\\x{0621}-\\x{065F}\\x{0670}-\\x{06D3}\\x{200C}]"));
  QStringList words;
  for (QString w : text.split(blanks, Qt::SkipEmptyParts)) {
    w.remove(notLetter);
    if (!w.isEmpty() && w != QStringLiteral("\u200C")) words << w;
  }
  words.sort();
  return words;
}

QStringList printedWords(const ReportPage& page) {
  QString all;
  for (const Label& l : page.labels()) all += l.text + QLatin1Char(' ');
  return persianWords(all);
}

// Every letter in each of its joining forms (isolated, initial, medial,
// final), runs of teeth, lam-alef, non-joiners inside names, and a shadda
// (read after its letter, not before it) on a medial, a final and an
// isolated letter: after
// compatibility normalisation the page's text gives back exactly the words
// printed, in the regular cut (the name) and the bold one (a heading).
TEST_F(ReportPdf, TheTextLayerGivesBackEveryPrintedWord) {
  const QString dualJoining = QStringLiteral("بپتثجچحخسشصضطظعغفقکگلمنهیئ");
  const QString rightJoining = QStringLiteral("اآأدذرزژوؤ");
  QStringList forms;  // L alone, LLL (initial, medial, final); R alone, بR and بRب
  for (QChar l : dualJoining) forms << QString(l) << QString(3, l);
  for (QChar r : rightJoining) forms << QString(r) << QStringLiteral("ب") + r << QStringLiteral("ب") + r + QStringLiteral("ب");
  QStringList names = {
      QStringLiteral("پرویز چگینی ژاله گودرزی"),
      QStringLiteral("حسینی‌نژاد می‌خواهد هم‌پیمان"),
      QStringLiteral("رضایی پرسنل بازنشستگی تامین"),
      QStringLiteral("ویژه سرپرست تعدیل پیمانکار"),
      QStringLiteral("بیتی نبینید تثبیت پیشینیان یثبت لالا"),
      QStringLiteral("سیّد محمّد حقّ یّ"),
  };
  for (qsizetype i = 0; i < forms.size(); i += 12) names << forms.mid(i, 12).join(QLatin1Char(' '));

  const ReportPage filled = sample::page(sample::run());
  for (qsizetype i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i].toStdString());
    ReportPage page = filled;
    page.label(u"QRLabel17")->text = names[i];
    page.label(u"QRLabel121")->text = names[i];
    const QString pdf = path("words.pdf");
    ASSERT_EQ(writePdf(page, pdf), QString());
    const QStringList got = persianWords(extractedText(pdf));
    const QStringList want = printedWords(page);
    QStringList missing = want, extra = got;
    for (const QString& w : got) missing.removeOne(w);
    for (const QString& w : want) extra.removeOne(w);
    EXPECT_TRUE(missing.isEmpty() && extra.isEmpty())
        << "printed, not extracted: " << missing.join(QLatin1Char(' ')).toStdString()
        << "\nextracted, not printed: " << extra.join(QLatin1Char(' ')).toStdString();
  }
}

// The value of a "Key:   value" line of pdfinfo's or pdffonts' output.
std::string field(const std::string& listing, const std::string& key) {
  const auto at = listing.find("\n" + key + ":");
  if (at == std::string::npos) return "<none>";
  const auto start = listing.find_first_not_of(' ', at + key.size() + 2);
  return listing.substr(start, listing.find('\n', start) - start);
}

// The fonts pdffonts lists under a subset-tagged name, and all it lists.
std::pair<long, long> taggedFonts(const std::string& fonts) {
  static const std::regex row(R"(([A-Z]{6}\+\S+)\s+CID TrueType\s+Identity-H\s+yes\s+yes\s+yes)");
  return {std::distance(std::sregex_iterator(fonts.begin(), fonts.end(), row), std::sregex_iterator()),
          std::count(fonts.begin(), fonts.end(), '\n') - 2};
}

TEST_F(ReportPdf, DocumentInformationAndSubsetFontsReadBack) {
  const sample::Case c = sample::run();
  const std::string fingerprint = calc::decreeFingerprint(c.controls);
  const QDateTime created(QDate(2026, 3, 21), QTime(14, 30, 5), QTimeZone(3 * 3600 + 1800));
  const QString pdf = path("info.pdf");
  ASSERT_EQ(writePdf(sample::page(c), pdf, DecreeFile{fingerprint, created}), QString());

  const std::string info = "\n" + commandOutput("pdfinfo -isodates " + quoted(pdf));
  const std::string vestara = "Vestara " + std::string(calc::programVersion());
  EXPECT_EQ(field(info, "Title"), "حکم کارگزینی - " + sample::kName);
  EXPECT_EQ(field(info, "Author"), vestara);
  EXPECT_EQ(field(info, "Creator"), vestara);
  EXPECT_EQ(field(info, "Subject"), "گزارش مولفه های حکم کارگزینی");
  EXPECT_EQ(field(info, "Keywords"), fingerprint);
  EXPECT_EQ(fingerprint.size(), 64u);
  EXPECT_EQ(field(info, "CreationDate"), "2026-03-21T14:30:05+03:30");
  EXPECT_EQ(field(info, "ModDate"), "2026-03-21T14:30:05+03:30");
  EXPECT_EQ(field(info, "Pages"), "1");
  // The update left the page as it was: the text still reads back.
  EXPECT_TRUE(extractedText(pdf).contains(QString::fromStdString(sample::kName)));

  // Every font embedded and subset, under its subset-tagged name.
  const std::string fonts = commandOutput("pdffonts " + quoted(pdf));
  EXPECT_EQ(taggedFonts(fonts), std::make_pair(2L, 2L)) << fonts;  // regular and bold, nothing else
}

// What poppler reads back from a PDF's bytes: pdfinfo's listing (after a
// blank line, for field()), pdffonts' and the text.
struct ReadBack {
  std::string info, fonts;
  QString text;
};
ReadBack readBack(const QString& file, const QByteArray& pdf) {
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size()) return {};
  out.close();
  return {"\n" + commandOutput("pdfinfo -isodates " + quoted(file)), commandOutput("pdffonts " + quoted(file)),
          extractedText(file)};
}

// The page as Qt's PDF writer makes it, before its information is written.
QByteArray qtPdf(const ReportPage& page) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buffer);
  pdf.setResolution(1200);
  pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
  QPainter painter(&pdf);
  paintPage(painter, page);
  painter.end();
  return bytes;
}

// An update appended as an editor saving in place writes one: a new
// information dictionary, its own cross-reference section and a trailer
// whose /Prev points back at the first.
QByteArray withIncrementalUpdate(const QByteArray& pdf) {
  static const QRegularExpression trailer(
      QStringLiteral("trailer\\s*<<(?=[^>]*/Size\\s+(\\d+))(?=[^>]*/Root\\s+(\\d+\\s+\\d+\\s+R))[^>]*>>\\s*"
                     "startxref\\s+(\\d+)\\s*%%EOF\\s*$"));
  const QRegularExpressionMatch m = trailer.match(QString::fromLatin1(pdf));
  if (!m.hasMatch()) return {};
  const QByteArray size = m.captured(1).toLatin1();
  QByteArray out = pdf;
  const qsizetype object = out.size();
  out += size + " 0 obj\n<< /Title (an older title) /Producer (an editor) >>\nendobj\n";
  const qsizetype xref = out.size();
  out += "xref\n0 1\n0000000000 65535 f \n" + size + " 1\n" + QByteArray::number(object).rightJustified(10, '0') +
         " 00000 n \ntrailer\n<< /Size " + QByteArray::number(size.toInt() + 1) + " /Root " + m.captured(2).toLatin1() +
         " /Info " + size + " 0 R /Prev " + m.captured(3).toLatin1() + " >>\nstartxref\n" +
         QByteArray::number(xref) + "\n%%EOF\n";
  return out;
}

// The file as qpdf writes it, with `configure` applied to its writer.
template <typename Configure>
QByteArray rewritten(const QByteArray& pdf, Configure configure) {
  QPDF in;
  in.processMemoryFile("test", pdf.constData(), std::size_t(pdf.size()));
  QPDFWriter out(in);
  out.setOutputMemory();
  configure(out);
  out.write();
  const auto bytes = out.getBufferSharedPointer();
  return QByteArray(reinterpret_cast<const char*>(bytes->getBuffer()), qsizetype(bytes->getSize()));
}

// Its objects packed into object streams and a cross-reference stream in
// place of the table.
QByteArray withObjectStreams(const QByteArray& pdf) {
  return rewritten(pdf, [](QPDFWriter& out) { out.setObjectStreamMode(qpdf_o_generate); });
}

DocumentInfo someInfo(const QString& title) {
  DocumentInfo info;
  info.title = title;
  info.author = QStringLiteral("Vestara test");
  info.keywords = QStringLiteral("abc123");
  info.created = QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59), QTimeZone(-5 * 3600));
  return info;
}

// Whatever revisions and cross-reference form the PDF has, it comes back
// with the information given in place of its own, its fonts under their
// subset-tagged names and its text as it was.
TEST_F(ReportPdf, AnyRevisionsAndCrossReferenceFormTakeTheInformation) {
  const QByteArray qt = qtPdf(sample::page(sample::run()));
  ASSERT_FALSE(qt.isEmpty());
  const ReadBack before = readBack(path("qt.pdf"), qt);
  ASSERT_TRUE(before.text.contains(QString::fromStdString(sample::kName))) << before.text.toStdString();
  EXPECT_EQ(taggedFonts(before.fonts).first, 0) << before.fonts;  // Qt's own names are untagged

  const QByteArray updated = withIncrementalUpdate(qt);
  const QByteArray packed = withObjectStreams(qt);
  ASSERT_TRUE(updated.contains("/Prev"));
  ASSERT_TRUE(packed.contains("/ObjStm") && packed.contains("/XRef"));
  const QByteArray once = withDocumentInfo(qt, someInfo(QStringLiteral("first")));
  const struct {
    const char* kind;
    QByteArray pdf;
  } cases[] = {
      {"one classic revision, as Qt writes it", qt},
      {"an incremental update", updated},
      {"object streams and a cross-reference stream", packed},
      {"information already written once", once},
      {"object streams after an incremental update", withObjectStreams(updated)},
  };
  const DocumentInfo info = someInfo(QStringLiteral("حکم کارگزینی - آزمون"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_FALSE(c.pdf.isEmpty());
    const QByteArray out = withDocumentInfo(c.pdf, info);
    ASSERT_FALSE(out.isEmpty());
    const ReadBack after = readBack(path("out.pdf"), out);
    EXPECT_EQ(field(after.info, "Title"), "حکم کارگزینی - آزمون");
    EXPECT_EQ(field(after.info, "Author"), "Vestara test");
    EXPECT_EQ(field(after.info, "Keywords"), "abc123");
    EXPECT_EQ(field(after.info, "Producer"), "<none>");  // the older information's is gone
    EXPECT_EQ(field(after.info, "CreationDate"), "2025-12-31T23:59:59-05");
    EXPECT_EQ(field(after.info, "ModDate"), "2025-12-31T23:59:59-05");
    EXPECT_EQ(field(after.info, "Pages"), "1");
    EXPECT_EQ(taggedFonts(after.fonts), std::make_pair(2L, 2L)) << after.fonts;
    EXPECT_EQ(after.text, before.text);
  }
}

// The same bytes and information give the same file, byte for byte, its
// document ID included; other information gives another file under
// another ID.
TEST_F(ReportPdf, TheSameInformationGivesTheSameBytes) {
  const QByteArray made = qtPdf(sample::page(sample::run()));
  const QByteArray first = withDocumentInfo(made, someInfo(QStringLiteral("a")));
  ASSERT_FALSE(first.isEmpty());
  // In another second: an ID made from the clock would change.
  QThread::msleep(1100);
  EXPECT_EQ(withDocumentInfo(made, someInfo(QStringLiteral("a"))), first);
  const QByteArray other = withDocumentInfo(made, someInfo(QStringLiteral("b")));
  ASSERT_FALSE(other.isEmpty());
  EXPECT_NE(other, first);

  const auto id = [](const QByteArray& pdf) {
    static const QRegularExpression trailerId(QStringLiteral("/ID\\s*\\[\\s*<([0-9a-fA-F]{32})>"));
    return trailerId.match(QString::fromLatin1(pdf)).captured(1);
  };
  EXPECT_FALSE(id(first).isEmpty());
  EXPECT_NE(id(first), id(other));
  // The whole report through pdfBytes as well: a fixed moment, the same file.
  const DecreeFile file{"ab", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone(3600))};
  EXPECT_EQ(pdfBytes(sample::page(sample::run()), file), pdfBytes(sample::page(sample::run()), file));
}

// What is not a sound, unencrypted PDF gives nothing, and no exception.
TEST_F(ReportPdf, WhatIsNotASoundPdfIsRefused) {
  const QByteArray qt = qtPdf(sample::page(sample::run()));
  ASSERT_FALSE(withDocumentInfo(qt, someInfo(QStringLiteral("x"))).isEmpty());
  const struct {
    const char* kind;
    QByteArray pdf;
  } cases[] = {
      {"nothing", ""},
      {"a header alone", "%PDF-1.4\n"},
      {"text", "not a pdf\nstartxref\n5\n%%EOF\n"},
      {"a root that is not there",
       "%PDF-1.4\nxref\n0 1\n0000000000 65535 f \ntrailer\n<< /Size 1 /Root 1 0 R /Prev 9 >>\nstartxref\n9\n%%EOF\n"},
      {"a PDF cut short", qt.left(qt.size() / 2)},
      {"a PDF whose cross-reference table is off", QByteArray(qt).insert(qt.indexOf("endobj"), "\n% moved  ")},
      {"noise", QByteArray(4096, '\x9c')},
      // Opens without a password, but new information would need the key.
      {"an encrypted PDF", rewritten(qt, [](QPDFWriter& out) {
         out.setR6EncryptionParameters("", "owner", true, true, true, true, true, true, qpdf_r3p_full, true);
       })},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(withDocumentInfo(c.pdf, someInfo(QStringLiteral("x"))).isEmpty()) << c.kind;
  }
}

TEST_F(ReportPdf, AnUnwritableFileIsReported) {
  EXPECT_NE(writePdf(sample::page(sample::run()), path("no/such/folder/x.pdf")), QString());
}

// Each value stands left of its caption without touching it, and nothing
// leaves the band's width.
// Measured at printer resolutions (the preview lays out at the PDF's).
TEST(ReportLayout, ValuesClearTheirCaptionsAndStayInsideTheBand) {
  for (auto [mokhases, dpi] : {std::pair{false, 300}, {false, 600}, {false, 1200}, {true, 300}, {true, 1200}}) {
    SCOPED_TRACE(dpi);
    const ReportPage page = sample::page(sample::run(mokhases));
    QImage device(10, 10, QImage::Format_ARGB32_Premultiplied);
    device.setDotsPerMeterX(qRound(dpi / 0.0254));
    device.setDotsPerMeterY(qRound(dpi / 0.0254));
    const std::vector<PlacedLabel> placed = placeLabels(page, &device);
    auto boxOf = [&](const QString& name) {
      for (const PlacedLabel& p : placed) {
        if (p.label->name == name) return p.box;
      }
      ADD_FAILURE() << "no label " << name.toStdString();
      return QRectF();
    };
    for (const PlacedLabel& p : placed) {
      const QString& name = p.label->name;
      EXPECT_GE(p.box.left(), kMargin) << name.toStdString();
      EXPECT_LE(p.box.right(), kMargin + kBandWidth) << name.toStdString();
      // The components column's texts stay inside it (its frame at 90.2).
      if (p.label->band == Band::Detail && p.label->x < 90.2) {
        EXPECT_LE(p.box.right(), kMargin + 90.2) << name.toStdString() << " mokhases " << mokhases;
      }
      if (p.label->source.form == Form::Fixed || name == QLatin1String("QRLabel13")) continue;
      QString caption = name + QStringLiteral(".caption");
      if (name == QLatin1String("QRLabel85")) caption = QStringLiteral("QRLabel31");
      if (name == QLatin1String("QRLabel109")) caption = QStringLiteral("QRLabel57");
      if (!page.label(caption)) continue;  // the name, the fund, the total
      const QRectF c = boxOf(caption);
      EXPECT_LT(p.box.right(), c.left()) << name.toStdString() << " mokhases " << mokhases;
    }
    for (const CheckBox& box : page.checkBoxes()) {
      EXPECT_LT(checkBoxRect(box).right(), boxOf(box.name + QStringLiteral(".caption")).left())
          << box.name.toStdString();
    }
  }
}

TEST(ReportLayout, TheImageIsAnA4PageWithTheTotalPainted) {
  const ReportPage page = sample::page(sample::run());
  const QImage image = renderPage(page, 96);
  EXPECT_EQ(image.size(), QSize(794, 1123));
  // The total's maroon text lies inside its box of the detail band.
  const double mm = 96 / 25.4;
  const QRect total(qRound((kMargin + 1.3) * mm), qRound((kMargin + bandTop(Band::Detail) + 234.7) * mm),
                    qRound(87.3 * mm), qRound(6.3 * mm));
  int maroon = 0;
  for (int y = total.top(); y <= total.bottom(); ++y) {
    for (int x = total.left(); x <= total.right(); ++x) {
      const QColor px = image.pixelColor(x, y);
      if (px.red() > 90 && px.green() < 60 && px.blue() < 60) ++maroon;
    }
  }
  EXPECT_GT(maroon, 40);
}

}  // namespace
}  // namespace vestara::report

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
