// The pages «ریز محاسبات» after the decree page: the Jalali date, the PDF's
// text (name, date, base data, worked lines, fingerprint), the decree page
// unchanged in front of them, and long content flowing onto further pages.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "calc/components.h"
#include "calc/fingerprint.h"
#include "report/decree_stamp.h"
#include "report/details_page.h"
#include "report/page_painter.h"
#include "report/report_pdf.h"
#include "sample_case.h"
#include "../test_files.h"

namespace vestara::report {
namespace {

using vestara::tests::commandOutput;

std::string quoted(const QString& path) { return "'" + path.toStdString() + "'"; }

// Pages `first` to `last` as text; presentation forms folded back into letters.
QString pdfText(const QString& pdf, int first, int last) {
  const std::string raw = commandOutput("pdftotext -layout -enc UTF-8 -f " + std::to_string(first) + " -l " +
                                  std::to_string(last) + " " + quoted(pdf) + " -");
  QString text = QString::fromUtf8(raw.data(), qsizetype(raw.size())).normalized(QString::NormalizationForm_KC);
  // pdftotext marks the direction of each run; the words are what matter.
  text.remove(QRegularExpression(QStringLiteral("[\\x{200e}\\x{200f}\\x{202a}-\\x{202e}\\x{2066}-\\x{2069}]")));
  return text;
}

int pageCount(const QString& pdf) {
  const std::string info = commandOutput("pdfinfo " + quoted(pdf));
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

calc::BaseDataLines baseDataOf(const calc::Controls& controls) {
  calc::BaseDataLines lines;
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = controls.text(calc::kBaseDataControls[i]);
  return lines;
}

TEST(JalaliDate, NamesTheDayInThePersianSolarCalendar) {
  struct Case {
    QDate day;
    const char* jalali;
  } cases[] = {
      {QDate(2024, 3, 20), "1403/01/01"},   // Nowruz 1403
      {QDate(2025, 3, 20), "1403/12/30"},   // the last day of a leap year
      {QDate(2025, 3, 21), "1404/01/01"},
      {QDate(2026, 12, 13), "1405/09/22"},
  };
  for (const Case& c : cases) EXPECT_EQ(jalaliDate(c.day), QString::fromLatin1(c.jalali)) << c.jalali;
}

class DetailsPdf : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  sample::Case decree = sample::run();
  std::string fingerprint = calc::decreeFingerprint(decree.controls);
  DetailsPage details = detailsPage(decree.trace, baseDataOf(decree.controls), fingerprint,
                                    QString::fromStdString(sample::kName), QDate(2026, 12, 13));
};

TEST_F(DetailsPdf, FollowsTheDecreePageWithNameDateBaseDataWorkedLinesAndFingerprint) {
  const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
  const QString both = dir.filePath(QStringLiteral("details.pdf"));
  const ReportPage page = sample::page(decree);
  ASSERT_EQ(writePdf(page, plain), QString());
  ASSERT_EQ(writePdf(page, both, {}, &details), QString());

  ASSERT_EQ(pageCount(plain), 1);
  ASSERT_EQ(pageCount(both), 1 + detailsPageCount(details));
  // The decree page itself is the same with or without the details.
  EXPECT_EQ(pdfText(both, 1, 1), pdfText(plain, 1, 1));

  // The file says what it is as the decree page alone does: the details'
  // fingerprint in its keywords.
  const QString info = QString::fromStdString(commandOutput("pdfinfo -enc UTF-8 " + quoted(both)));
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("\nKeywords: +") + QString::fromStdString(fingerprint) +
                                               QStringLiteral("\n"))))
      << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("^Title: +حکم کارگزینی - علی محمدی\n"))))
      << info.toStdString();

  const QString text = pdfText(both, 2, pageCount(both));
  for (const char* expected :
       {"محاسبات", "علی محمدی", "1405/09/22", "ضریب سال جدید", "90000", "حداقل حقوق و مزایا در سال جدید",
        "130000000", "ترمیم حقوق = ضریب سال جدید ×", "270,000,000 = 3000 × 90,000",
        "حقوق مبنا = عدد مبنای گروه مستخدم × ضریب سال جدید", "98,100,000 = 90,000 × 1090",
        "كمك هزينه عائله مندي = مبلغ حق عائله مندی در سال جدید", "جمع کل حکم", "اثر انگشت حکم"}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
  }
  EXPECT_TRUE(text.contains(QString::fromStdString(fingerprint))) << fingerprint;
}

// Each part opens with its component's one name (components.h), in the
// table's order and under its group, and its own worked lines name it the same.
TEST_F(DetailsPdf, PartsAreHeadedByTheComponentTablesNames) {
  std::vector<const calc::Component*> listed;
  for (const calc::Component& c : calc::kComponents) {
    if (c.listed > 0) listed.push_back(&c);
  }
  std::sort(listed.begin(), listed.end(), [](auto* a, auto* b) { return a->listed < b->listed; });
  ASSERT_EQ(details.parts.size(), listed.size());
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const calc::Component& c = *listed[i];
    const DetailsPage::Part& part = details.parts[i];
    const QString words = QString::fromUtf8(c.words);
    EXPECT_TRUE(part.heading.startsWith(words + QStringLiteral(": "))) << c.name << " " << part.heading.toStdString();
    EXPECT_EQ(part.group, QString::fromUtf8(calc::groupWords(c.group))) << c.name;
    EXPECT_TRUE(part.lines.last().startsWith(words + QStringLiteral(" = "))) << part.lines.last().toStdString();
  }
}

// The words of a text: runs of letters (with their marks), a zero-width
// non-joiner kept inside its word.
QStringList wordsOf(const QString& text) {
  static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{M}\\x{200c}]+"));
  QStringList words;
  for (auto it = word.globalMatch(text); it.hasNext();) words << it.next().captured();
  return words;
}

// Set in the report font, every word of the details pages comes back from
// the PDF's text letter for letter: a name with پ ژ ی in every position and
// a zero-width non-joiner, the captions, the worked lines.
TEST_F(DetailsPdf, EveryWordComesBackFromTheText) {
  const QString name = QStringLiteral("حسینی\u200cنژاد رضایی پیمانکار ژیلا");
  const DetailsPage named = detailsPage(decree.trace, baseDataOf(decree.controls), fingerprint, name,
                                        QDate(2026, 12, 13));
  const QString path = dir.filePath(QStringLiteral("named.pdf"));
  ASSERT_EQ(writePdf(sample::page(decree), path, {}, &named), QString());
  const QStringList back = wordsOf(pdfText(path, 2, pageCount(path)));
  QStringList printed = wordsOf(named.name);
  for (const DetailsPage::BaseDatum& b : named.baseData) printed << wordsOf(b.caption);
  for (const DetailsPage::Part& p : named.parts) {
    printed << wordsOf(p.group) << wordsOf(p.heading) << wordsOf(p.lines.join(u' '));
  }
  ASSERT_GT(printed.size(), 100);
  for (const char* word : {"رضایی", "پیمانکار", "حسینی\u200cنژاد", "ژیلا"}) {
    EXPECT_TRUE(back.contains(QString::fromUtf8(word))) << word;
  }
  printed.removeDuplicates();
  QStringList lost;
  for (const QString& w : printed) {
    if (!back.contains(w)) lost << w;
  }
  EXPECT_TRUE(lost.isEmpty()) << lost.join(u' ').toStdString();
}

// A stored decree's stamp: the year, the personnel number, the decree
// number and the effective date stand in the decree page's header corners,
// clear of every designed label, which stay where they were; each details
// page repeats them; a later stamp replaces it and no stamp removes it.
TEST_F(DetailsPdf, AStoredDecreesStampStandsInTheFreeSpaceOfEveryPage) {
  const DecreeStamp stamp{1404, QStringLiteral("12345-678"), 1234, QStringLiteral("1404/12/29")};
  for (bool mokhases : {false, true}) {
    const ReportPage plain = sample::page(sample::run(mokhases));
    ReportPage page = plain;
    stampPage(page, DecreeStamp{1403, QStringLiteral("1"), 1, QStringLiteral("1403/01/01")});
    stampPage(page, stamp);
    ASSERT_EQ(page.labels().size(), plain.labels().size() + 4);
    for (int dpi : {300, 1200}) {
      QImage device(10, 10, QImage::Format_ARGB32_Premultiplied);
      device.setDotsPerMeterX(qRound(dpi / 0.0254));
      device.setDotsPerMeterY(qRound(dpi / 0.0254));
      const auto before = placeLabels(plain, &device);
      const auto after = placeLabels(page, &device);
      for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].box, before[i].box) << after[i].label->name.toStdString();
      }
      for (std::size_t i = before.size(); i < after.size(); ++i) {
        const QRectF box = after[i].box;
        const std::string name = after[i].label->name.toStdString();
        EXPECT_GE(box.left(), kMargin) << name;
        EXPECT_LE(box.right(), kMargin + kBandWidth) << name;
        EXPECT_LE(box.bottom(), kMargin + 14.6) << name << ": above the name's cream strip";
        for (const PlacedLabel& other : before) {
          EXPECT_FALSE(box.intersects(other.box)) << name << " over " << other.label->name.toStdString();
        }
      }
    }
  }

  ReportPage page = sample::page(decree);
  stampPage(page, stamp);
  DetailsPage stamped = details;
  stamped.stamp = stamp;
  const QString path = dir.filePath(QStringLiteral("stamped.pdf"));
  ASSERT_EQ(writePdf(page, path, {}, &stamped), QString());
  const int pages = pageCount(path);
  ASSERT_GE(pages, 2);
  for (int p = 1; p <= pages; ++p) {
    const QString text = pdfText(path, p, p);
    // The words and the values; the personnel number whole, in its order
    // (isolated left to right, never "678-12345").
    for (const char* part : {"سال", "1404", "شماره پرسنلی", "12345-678", "شماره حکم", "1234", "تاریخ اجرا",
                             "1404/12/29"}) {
      EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << "page " << p << " lacks " << part;
    }
  }

  // No stamp: the page as the calculator prints it.
  stampPage(page, std::nullopt);
  EXPECT_EQ(page.labels().size(), sample::page(decree).labels().size());
  const QString unstamped = dir.filePath(QStringLiteral("plain.pdf"));
  ASSERT_EQ(writePdf(page, unstamped, {}, &details), QString());
  EXPECT_FALSE(pdfText(unstamped, 1, pageCount(unstamped)).contains(QStringLiteral("شماره حکم")));
}

// Every line of a long explanation lands on some page, whole; the
// fingerprint closes the last one.
TEST_F(DetailsPdf, LongContentFlowsOntoFurtherPagesAndNothingIsCut) {
  DetailsPage longer = details;
  for (int copy = 0; copy < 3; ++copy) {
    for (const DetailsPage::Part& p : details.parts) {
      DetailsPage::Part again = p;
      again.heading = QStringLiteral("copy%1 ").arg(copy + 2) + p.heading;
      longer.parts.push_back(again);
    }
  }
  const QString path = dir.filePath(QStringLiteral("long.pdf"));
  ASSERT_EQ(writePdf(sample::page(decree), path, {}, &longer), QString());
  const int pages = pageCount(path);
  ASSERT_EQ(pages, 1 + detailsPageCount(longer));
  EXPECT_GT(pages, 3);
  for (int copy = 2; copy <= 4; ++copy) {
    EXPECT_TRUE(pdfText(path, 2, pages).contains(QStringLiteral("copy%1").arg(copy))) << copy;
  }
  EXPECT_TRUE(pdfText(path, pages, pages).contains(QString::fromStdString(fingerprint)));
  EXPECT_FALSE(pdfText(path, 2, pages - 1).contains(QString::fromStdString(fingerprint)));
  // Each page carries its number in the document ("صفحه 3 از 5").
  for (int n = 2; n <= pages; ++n) {
    const auto m = QRegularExpression(QStringLiteral("صفحه\\s*(\\d+)\\s*از\\s*(\\d+)")).match(pdfText(path, n, n));
    ASSERT_TRUE(m.hasMatch()) << n;
    EXPECT_EQ(m.captured(1).toInt(), n);
    EXPECT_EQ(m.captured(2).toInt(), pages);
  }
}

}  // namespace
}  // namespace vestara::report

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
