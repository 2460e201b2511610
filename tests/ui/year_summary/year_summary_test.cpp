// «خلاصه سال» driven headless from the staff window: the count and sum under
// the table, the window's tables by group and fund, its PDF (A4, 0600, its
// Persian text extractable) and the keyboard reaching every control by name.
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

#include "calc/text_forms.h"
#include "store/year_book.h"
#include "ui/staff/staff_window.h"
#include "ui/year_summary/summary_page.h"
#include "ui/year_summary/year_summary_window.h"
#include "../../test_files.h"

using vestara::calc::Control;
using vestara::store::InputTexts;
using vestara::ui::staff::StaffWindow;
using vestara::ui::year_summary::YearSummaryWindow;

namespace {

const vestara::calc::BaseDataLines kBase = {"90000", "18", "104000000", "120000000", "130000000", "9000000", "9000000"};

InputTexts inputs(int group, int fund, const char* job) {
  vestara::calc::PlainControls c;
  c.select(Control::ComboBox2, group - 1);
  c.select(Control::ComboBox3, fund);
  c.setText(Control::EHGabl, "72000000");
  c.setText(Control::EAGabl, "11000000");
  c.setText(Control::Edit26, "5");
  c.setText(Control::Edit5, job);
  c.setText(Control::Edit7, "100");
  return vestara::store::readInputs(c);
}

class NoCalculator final : public vestara::ui::staff::CalculatorLink {
 public:
  void setBaseData(const vestara::calc::BaseDataLines&) override {}
  void setDecreeInputs(const std::string&, const InputTexts&) override {}
  void clearResults() override {}
  void showStoredDecree(const std::string&, const vestara::calc::BaseDataLines&, const vestara::store::Decree&) override {}
  void endReadOnly() override {}
  std::optional<Shown> shownDecree() const override { return std::nullopt; }
};

template <typename T = QWidget>
T* child(QWidget* w, const char* name) {
  T* found = w->findChild<T*>(QLatin1String(name));
  if (!found) qFatal("no %s", name);
  return found;
}

QString amount(double v) { return QString::fromStdString(vestara::calc::amountText(v)); }

}  // namespace

class YearSummaryTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  NoCalculator calculator_;
  QStringList said_;
  double total1404_ = 0;

  // A records file: three employees in 1403, next year 1404 with a higher
  // coefficient, and a fourth employee only in 1404.
  std::unique_ptr<StaffWindow> staff() {
    const std::string path = dir_.filePath(QStringLiteral("v.db")).toStdString();
    if (!QFile::exists(QString::fromStdString(path))) {
      auto records = vestara::store::Records::open(path);
      vestara::store::YearBook book(**records);
      (void)book.createYear(1403, kBase);
      (void)book.correct(1403, {"101", "علی رضایی", ""}, inputs(10, 0, "50"));
      (void)book.correct(1403, {"102", "مریم احمدی", ""}, inputs(10, 1, "40"));
      (void)book.correct(1403, {"103", "رضا کریمی", ""}, inputs(7, 0, "60"));
      auto next = kBase;
      next[0] = "100000";
      (void)book.nextYear(1403, 1404, next);
      (void)book.correct(1404, {"104", "سیّد حسن", ""}, inputs(12, 1, "50"));
      for (const auto& e : (*records)->currentDecrees(1404)) total1404_ += e.decree.component("Koll");
    }
    auto s = std::make_unique<StaffWindow>(calculator_);
    s->show();
    if (!s->openRecords(path)) qFatal("the records file did not open");
    return s;
  }

 private slots:
  void initTestCase() {
    StaffWindow::setPrompt([this](QWidget*, const QString& text, bool) {
      said_.append(text);
      return true;
    });
  }

  // The line under the table counts the year's employees and sums their
  // totals; the button opens the window with the sums by group and fund.
  void sumLineAndWindow() {
    auto s = staff();
    QCOMPARE(s->year(), 1404);
    auto* line = s->findChild<QLabel*>(QStringLiteral("sumLabel"));
    QVERIFY(line);
    QCOMPARE(line->text(), QStringLiteral("4 کارمند، 4 حکم محاسبه شده؛ جمع کل احکام: %1 ریال").arg(amount(total1404_)));
    auto* button = s->findChild<QPushButton*>(QStringLiteral("summaryButton"));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(said_.isEmpty());
    YearSummaryWindow* w = s->summaryWindow();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("خلاصه سال 1404"));
    QVERIFY(child<QLabel>(w, "heading")->text().contains(amount(total1404_)));
    // Three of four had a decree in 1403: the year's change is theirs.
    QVERIFY(child<QLabel>(w, "heading")->text().contains(QStringLiteral("(3 نفر)")));
    QTableWidget* groups = child<QTableWidget>(w, "groupTable");
    QCOMPARE(groups->rowCount(), 3);
    const QStringList names = {QStringLiteral("گروه 7"), QStringLiteral("گروه 10"), QStringLiteral("گروه 12")};
    const QStringList counts = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")};
    for (int r = 0; r < 3; ++r) {
      QCOMPARE(groups->item(r, 0)->text(), names[r]);
      QCOMPARE(groups->item(r, 1)->text(), counts[r]);
    }
    QCOMPARE(groups->item(2, 3)->text(), QStringLiteral("—"));  // new this year: nothing to compare
    QVERIFY(groups->item(0, 3)->text().contains(QStringLiteral("+")));
    QTableWidget* funds = child<QTableWidget>(w, "fundTable");
    QCOMPARE(funds->rowCount(), 2);
    QCOMPARE(funds->item(0, 0)->text(), QStringLiteral("سازمان بازنشستگی"));
    QCOMPARE(funds->item(1, 0)->text(), QStringLiteral("تامین اجتماعی"));
    QCOMPARE(funds->item(1, 1)->text(), QStringLiteral("2"));
    // The sums by fund add up to the year's.
    double byFund = 0;
    for (const auto& f : w->glance().byFund) byFund += f.total;
    QCOMPARE(byFund, total1404_);
    QVERIFY(!w->grab().isNull());

    // Another year: the line follows the table.
    s->showYear(1403);
    QVERIFY(line->text().startsWith(QStringLiteral("3 کارمند")));
  }

  // A sign before the number, kept left to right in a right-to-left line.
  void changeReadsLeftToRight() {
    QCOMPARE(vestara::ui::year_summary::changeText(17.54), QStringLiteral("\u202A+17.5 %\u202C"));
    QCOMPARE(vestara::ui::year_summary::changeText(-5), QStringLiteral("\u202A-5.0 %\u202C"));
    QCOMPARE(vestara::ui::year_summary::changeText(0.01), QStringLiteral("\u202A0.0 %\u202C"));
    QCOMPARE(vestara::ui::year_summary::changeText(std::nullopt), QStringLiteral("—"));
  }

  // The PDF: one A4 page, made 0600, with the title, the funds and the total
  // in its text layer.
  void pdf() {
    auto s = staff();
    QCOMPARE(s->openYearSummary(), QString());
    const QString path = dir_.filePath(QStringLiteral("خلاصه.pdf"));
    QCOMPARE(s->summaryWindow()->savePdf(path), QString());
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0600u);
    const std::string quoted = "'" + path.toStdString() + "'";
    const std::string info = vestara::tests::commandOutput("pdfinfo " + quoted);
    QVERIFY2(info.find("(A4)") != std::string::npos, info.c_str());
    const auto pages = info.find("Pages:");
    QVERIFY2(pages != std::string::npos && std::atoi(info.c_str() + pages + 6) == 1, info.c_str());
    const std::string raw = vestara::tests::commandOutput("pdftotext -enc UTF-8 " + quoted + " -");
    const QString text = QString::fromUtf8(raw.data(), qsizetype(raw.size())).normalized(QString::NormalizationForm_KC);
    for (const QString& word : {QStringLiteral("خلاصه"), QStringLiteral("بازنشستگی"), QStringLiteral("تامین"),
                                QStringLiteral("اجتماعی"), QStringLiteral("پراکندگی"), amount(total1404_)}) {
      QVERIFY2(text.contains(word), qPrintable(word + QStringLiteral(" in ") + text));
    }
    // A folder that is not there: a Persian reason, nothing written.
    const QString failure = s->summaryWindow()->savePdf(dir_.filePath(QStringLiteral("no/such/x.pdf")));
    QVERIFY(failure.contains(QStringLiteral("نوشته نشد")));
  }

  // Every control has its Persian name and Tab reaches each in turn.
  void keyboardAndNames() {
    YearSummaryWindow w;
    w.showGlance(vestara::store::glanceOf({{10, 0, true, 5e7, 4e7}}), 1404);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QList<QWidget*> reachable;
    for (QWidget* child : w.findChildren<QWidget*>()) {
      if (child->isVisible() && (child->focusPolicy() & Qt::TabFocus) && !child->focusProxy()) {
        if (child->parentWidget() && qobject_cast<QAbstractScrollArea*>(child->parentWidget()) &&
            child == qobject_cast<QAbstractScrollArea*>(child->parentWidget())->viewport()) {
          continue;
        }
        reachable << child;
        QVERIFY2(!child->accessibleName().isEmpty(), qPrintable(child->objectName()));
      }
    }
    QCOMPARE(reachable.size(), 7);
    child<QTableWidget>(&w, "groupTable")->setFocus();
    QSet<QWidget*> seen;
    for (int i = 0; i < reachable.size(); ++i) {
      seen.insert(QApplication::focusWidget());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (QWidget* c : reachable) QVERIFY2(seen.contains(c), qPrintable(c->objectName()));
    // «بستن» closes.
    QTest::mouseClick(child<QPushButton>(&w, "closeButton"), Qt::LeftButton);
    QVERIFY(!w.isVisible());
  }
};

QTEST_MAIN(YearSummaryTest)
#include "year_summary_test.moc"
