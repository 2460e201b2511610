// «ریز محاسبات حکم» with the main window: a double-click on a result box
// opens it at that component; it follows every press that shows results and
// empties when the total is cleared; the result boxes keep their hints.
#include <QApplication>
#include <QCheckBox>
#include <QRegularExpression>
#include <cstdio>
#include <memory>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

#include "../window_session.h"
#include "../../test_files.h"
#include "calc/text_forms.h"
#include "report/details_page.h"
#include "ui/details/details_window.h"

namespace {

QString u8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

using vestara::tests::commandOutput;
using vestara::ui::details::DetailsWindow;

int pdfPages(const QString& pdf) {
  const std::string info = commandOutput("pdfinfo '" + pdf.toStdString() + "'");
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Page `first` on, letters folded back from presentation forms, without
// the direction marks pdftotext adds.
QString pdfText(const QString& pdf, int first) {
  const std::string raw = commandOutput("pdftotext -enc UTF-8 -f " + std::to_string(first) + " '" + pdf.toStdString() + "' -");
  QString text = QString::fromUtf8(raw.data(), qsizetype(raw.size())).normalized(QString::NormalizationForm_KC);
  text.remove(QRegularExpression(QStringLiteral("[\\x{200e}\\x{200f}\\x{202a}-\\x{202e}\\x{2066}-\\x{2069}]")));
  return text;
}

// Group 5 at 1000: base salary 620 × 1000 = 620,000; job allowance 20 %
// of it, 124,000; the minimum salary and benefits tops the total up.
const ValidInputs kToppedUp{.Edit17 = QStringLiteral("200000000")};

}  // namespace

class DetailsWindowTest : public QObject, private WindowSession {
  Q_OBJECT

 private:
  void doubleClick(QWidget* box) { QTest::mouseDClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center()); }

  static bool lineVisible(DetailsWindow* d) {
    auto* lines = d->findChild<QTextBrowser*>(QStringLiteral("lines"));
    const QRect cursor = lines->cursorRect();
    return lines->viewport()->rect().contains(cursor.center());
  }

 private slots:
  void initTestCase() { startSession(this); }
  void init() { enterTestDir(); }
  void cleanup() { leaveTestDir(); }

  void opensAtTheDoubleClickedComponent_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("line");
    QTest::newRow("base salary E1") << "E1" << "Mabna"
                                    << "حقوق مبنا = عدد مبنای گروه مستخدم × ضریب سال جدید = 620 × 1,000 = 620,000";
    QTest::newRow("job allowance E4") << "E4" << "Fsh"
                                      << "فوق العاده شغل = حقوق مبنا × درصد فوق العاده شغل ÷ 100 = 620,000 × 20 ÷ 100 = 124,000";
    QTest::newRow("top-up Edit4") << "Edit4" << "MMT" << "جمع کمتر از حداقل حقوق و مزایا بود و به آن رسانده شد";
    QTest::newRow("khas EE9") << "EE9" << "Makh" << "حالت «درصد فوق العاده خاص» انتخاب شده است";
    QTest::newRow("total E16") << "E16" << "Koll" << "جمع کل حکم: ";
  }

  // State: a press showed results. Action: double-click a result box.
  // Expected: the window opens (not modal) with that component selected in view.
  void opensAtTheDoubleClickedComponent() {
    QFETCH(QString, box);
    QFETCH(QString, part);
    QFETCH(QString, line);
    MainWindow& w = open();
    fillValid(w, kToppedUp);
    w.Button1->click();
    QVERIFY(w.resultsValid());
    DetailsWindow* details = w.detailsWindow();
    QVERIFY(details);
    QVERIFY(!details->isVisible());

    auto* target = w.findChild<QWidget*>(box);
    QVERIFY(target);
    const QString hint = target->toolTip();
    doubleClick(target);
    QVERIFY(details->isVisible());
    QVERIFY(!details->isModal());
    QCOMPARE(details->currentPart(), part);
    QVERIFY(lineVisible(details));
    QVERIFY2(details->text().contains(line), qPrintable(line));
    QCOMPARE(target->toolTip(), hint);  // the result boxes keep their hints
    QVERIFY(messages_.isEmpty());
  }

  // A sum of many terms is a table of its non-zero terms with their
  // amounts, the zero ones counted in one line in Persian digits; the
  // amounts are the step's own, which sum to its value bit for bit.
  void aLongSumIsATableOfItsTerms() {
    using namespace vestara::calc;
    Step total{"Koll", "Koll", "جمع کل حکم", Figure::Amount, 0, {}, Branch::None, Control::Edit1};
    const std::vector<std::pair<const char*, double>> nonZero = {
        {"Tarmim", 270000000}, {"Hogug", 100650000.5}, {"Fsh", 42750000}, {"Olad", 18000000}};
    for (const TracedField& f : tracedFields()) {
      if (total.operation.size() == 23) break;
      double value = 0;
      for (const auto& [name, v] : nonZero) value = f.name == name ? v : value;
      total.operation.push_back({total.operation.empty() ? Op::First : Op::Add, value, f.words, Figure::Amount, {}});
    }
    for (const auto& [name, v] : nonZero) {
      if (std::none_of(total.operation.begin(), total.operation.end(), [&](const Operand& o) { return o.value == v; })) {
        total.operation.push_back({Op::Add, v, tracedField(name)->words, Figure::Amount, {}});
      }
    }
    total.value = evaluate(total.operation);
    double byHand = 0;
    for (const auto& [name, v] : nonZero) byHand += v;
    QCOMPARE(total.value, byHand);  // zeros change no sum of doubles
    QVERIFY(vestara::ui::details::isLongSum(total));
    Trace trace;
    trace.add(total);
    DetailsWindow details;
    details.showDecree(trace);
    auto* lines = details.findChild<QTextBrowser*>(QStringLiteral("lines"));
    QTextTable* table = nullptr;
    for (QTextFrame* frame : lines->document()->rootFrame()->childFrames()) {
      if (auto* t = qobject_cast<QTextTable*>(frame)) table = t;
    }
    QVERIFY(table);
    const int zeros = static_cast<int>(total.operation.size()) - 4;
    QCOMPARE(table->rows(), 5);
    int row = 0;
    for (const Operand& o : total.operation) {
      if (o.value == 0) continue;
      QCOMPARE(table->cellAt(row, 0).firstCursorPosition().block().text(), u8(std::string(o.words)));
      QCOMPARE(table->cellAt(row, 1).firstCursorPosition().block().text(), u8(figureText(o.value, o.figure)));
      ++row;
    }
    QCOMPARE(table->cellAt(4, 0).firstCursorPosition().block().text(), vestara::ui::details::zeroTermsLine(zeros));
    QCOMPARE(vestara::ui::details::zeroTermsLine(19), QStringLiteral("۱۹ جزء دیگر صفر است"));
    QVERIFY(details.text().contains(u8("جمع کل حکم = " + figureText(total.value, Figure::Amount))));
    QVERIFY(!details.text().contains(QStringLiteral("+ 0 +")));

    // The main window's total and housing base: tables, no run of zeros.
    MainWindow& w = open();
    fillValid(w, kToppedUp);
    w.Button1->click();
    const QString text = w.detailsWindow()->text();
    QVERIFY2(text.contains(QStringLiteral("جزء دیگر صفر است")), qPrintable(text));
    for (const QString& line : text.split(u'\n')) {
      if (line.startsWith(QStringLiteral("جمع کل حکم = ")) || line.startsWith(QStringLiteral("مبنای حق مسکن = "))) {
        QVERIFY2(!line.contains(QStringLiteral("+ 0 +")), qPrintable(line));
      }
    }
    QVERIFY(text.contains(QStringLiteral("حق مسکن = مبنای حق مسکن × درصد حق مسکن ÷ 100")));
  }

  // Every component is there, in the decree's groups, as copyable text.
  void holdsEveryComponentAsCopyableText() {
    MainWindow& w = open();
    fillValid(w, kToppedUp);
    w.Button1->click();
    DetailsWindow* details = w.detailsWindow();
    const QString text = details->text();
    for (const auto& part : vestara::calc::explainedParts()) {
      const auto* field = vestara::calc::tracedField(part.part);
      QVERIFY2(text.contains(u8(std::string(field->words)) + ": "), field->name.data());
    }
    QVERIFY(text.indexOf(u8("حقوق\n")) < text.indexOf(u8("جمع حکم، تفاوت تطبیق و حق مسکن")));
    details->findChild<QPushButton*>(QStringLiteral("copyAll"))->click();
    QCOMPARE(QApplication::clipboard()->text(), text);
  }

  // State: the window is open. Action: change an input, press again.
  // Expected: it empties with the total, then shows the new numbers.
  void followsThePressAndEmptiesWithTheTotal() {
    MainWindow& w = open();
    fillValid(w, kToppedUp);
    w.Button1->click();
    DetailsWindow* details = w.detailsWindow();
    doubleClick(w.E4);
    QVERIFY(details->text().contains(u8("620,000 × 20 ÷ 100 = 124,000")));

    w.Edit5->setText("25");  // the job percentage blanks the total
    QVERIFY(!w.resultsValid());
    QVERIFY(details->isEmpty());
    QVERIFY(details->isVisible());

    w.Button1->click();
    QVERIFY(details->text().contains(u8("620,000 × 25 ÷ 100 = 155,000")));
    QCOMPARE(w.E4->text(), u8(vestara::calc::amountText(155000)));

    // A press that stops at a missing input leaves the cleared total empty
    // and the window with it.
    w.Edit7->setText("");
    w.Button1->click();
    QCOMPARE(messages_.size(), 1);
    QVERIFY(details->isEmpty());
  }

  // State: results shown, name typed. Action: open the report's preview,
  // then tick "ریز محاسبات". Expected: one page until it is ticked; then the
  // saved PDF has the details pages with the name, today's Jalali date and
  // the fingerprint.
  void reportPreviewAddsTheDetailsPagesWhenTicked() {
    MainWindow& w = open();
    fillValid(w, kToppedUp);
    w.Button1->click();
    w.Edit1->setText(QStringLiteral("علی محمدی"));
    w.Button2->click();
    vestara::ui::report::ReportPreview* preview = report_->preview();
    QVERIFY(preview);
    auto* check = preview->findChild<QCheckBox*>(QStringLiteral("detailsCheck"));
    QVERIFY(check);
    QVERIFY(check->isEnabled());
    QVERIFY(!check->isChecked());
    QCOMPARE(preview->pageCount(), 1);
    const QString one = dir_->filePath(QStringLiteral("one.pdf"));
    QCOMPARE(preview->saveTo(one), QString());
    QCOMPARE(pdfPages(one), 1);

    check->click();
    QVERIFY(preview->pageCount() > 1);
    const QString all = dir_->filePath(QStringLiteral("all.pdf"));
    QCOMPARE(preview->saveTo(all), QString());
    QCOMPARE(pdfPages(all), preview->pageCount());
    const QString text = pdfText(all, 2);
    QVERIFY(text.contains(QStringLiteral("علی محمدی")));
    QVERIFY(text.contains(vestara::report::jalaliDate(QDate::currentDate())));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("[0-9a-f]{64}"))));  // the fingerprint
  }

  void theMokhasesModeOpensItsOwnAllowance() {
    MainWindow& w = open();
    fillValid(w, kToppedUp);
    w.RadioButton2->click();
    w.Edit10->setText("30");
    w.Button1->click();
    doubleClick(w.EE9);
    QCOMPARE(w.detailsWindow()->currentPart(), QStringLiteral("FMA"));
  }
};

QTEST_MAIN(DetailsWindowTest)
#include "details_window_test.moc"
