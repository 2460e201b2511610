// Our windows for a clerk who works by keyboard or with a screen reader, and
// in Persian only, headless: every control of the staff window and of each
// dialog it opens, of the year summary and of the details window has a name
// and is reached by Tab; the new year's box takes Persian digits and names
// itself when it refuses a year; the boxes speak Persian and the history's
// failures reach the same prompt as the window's.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

#include "calc/trace.h"
#include "store/records.h"
#include "ui/details/details_window.h"
#include "ui/staff/dialog_runner.h"
#include "ui/staff/history_dialog.h"
#include "ui/staff/import_results.h"
#include "ui/staff/prompt.h"
#include "ui/staff/service_dialogs.h"
#include "ui/staff/staff_model.h"
#include "ui/staff/staff_window.h"
#include "ui/staff/unsaved_question.h"
#include "ui/year_summary/year_summary_window.h"
#include "../window_session.h"

using vestara::calc::Control;
using vestara::store::InputTexts;
using vestara::ui::staff::HistoryDialog;
using vestara::ui::staff::StaffWindow;
using vestara::ui::staff::YearDialog;

namespace {

const vestara::calc::BaseDataLines kBase = {"90000", "18", "104000000", "120000000", "130000000", "9000000", "9000000"};

InputTexts inputs(int groupIndex, const char* previousBase, const char* previousSeniority) {
  vestara::calc::PlainControls c;
  c.select(Control::ComboBox2, groupIndex);
  c.select(Control::ComboBox3, 0);
  c.setText(Control::EHGabl, previousBase);
  c.setText(Control::EAGabl, previousSeniority);
  c.setText(Control::Edit26, "5");
  c.setText(Control::Edit5, "40");
  c.setText(Control::Edit7, "100");
  return vestara::store::readInputs(c);
}

// The controls a clerk works, as this test counts them (not as the window's
// helper does): buttons, boxes, lists, spin and date boxes, tables and texts.
bool isControl(const QWidget* w) {
  if (qobject_cast<const QHeaderView*>(w)) return false;
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w);
}

// A part of another control (a date box's line edit, a table's corner button).
bool isPart(const QWidget* w, const QWidget* root) {
  for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget()) {
    if (isControl(p)) return true;
  }
  return false;
}

QList<QWidget*> controlsOf(QWidget* root) {
  QList<QWidget*> out;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (isControl(w) && !isPart(w, root) && w->isVisibleTo(root)) out << w;
  }
  return out;
}

QString who(const QWidget* w) {
  return QStringLiteral("%1 %2 «%3»").arg(QLatin1String(w->metaObject()->className()), w->objectName(), w->accessibleName());
}

}  // namespace

class StaffAccessTest : public QObject, private WindowSession {
  Q_OBJECT

  QStringList said_;
  QStringList checked_;  // the windows and dialogs looked at

  StaffWindow& staff() {
    MainWindow& w = open();
    w.openStaffWindow();
    StaffWindow* s = w.staffWindow();
    if (!s) qFatal("no staff window");
    s->setBaseDataInBoxes(kBase);
    s->showYear(1403);
    return *s;
  }

  // Every visible control of `root` has a name and Tab reaches each one
  // that is enabled, walking round from the first.
  void checkWindow(QWidget* root, const QString& title) {
    checked_ << title;
    const QList<QWidget*> controls = controlsOf(root);
    QVERIFY2(controls.size() >= 2, qPrintable(title));
    for (QWidget* w : controls) {
      QVERIFY2(!w->accessibleName().trimmed().isEmpty(), qPrintable(title + ": no name: " + who(w)));
      QVERIFY2(w->focusPolicy() & Qt::TabFocus, qPrintable(title + ": no Tab focus: " + who(w)));
    }
    // The window that was active before (the one a closed dialog hands
    // back to) may take the activation back: ask until this one has it.
    root->show();
    for (int tries = 0; tries < 50 && QApplication::activeWindow() != root; ++tries) {
      root->activateWindow();
      QTest::qWait(20);
    }
    QVERIFY2(QApplication::activeWindow() == root, qPrintable(title));
    QWidget* first = nullptr;
    for (QWidget* w : controls) {
      if (w->isEnabled()) {
        first = w;
        break;
      }
    }
    QVERIFY(first);
    first->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(QApplication::focusWidget() != nullptr && root->isAncestorOf(QApplication::focusWidget()));
    QSet<const QWidget*> reached;
    QWidget* start = QApplication::focusWidget();
    // Round once: a date box takes a Tab for each of its parts first.
    bool left = false;
    for (int i = 0; i < 400; ++i) {
      for (QWidget* p = QApplication::focusWidget(); p && p != root; p = p->parentWidget()) reached.insert(p);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      if (QApplication::focusWidget() != start) left = true;
      else if (left) break;
    }
    for (QWidget* w : controls) {
      if (w->isEnabled()) QVERIFY2(reached.contains(w), qPrintable(title + ": Tab never reaches " + who(w)));
    }
  }

  // The dialog the next click opens, looked at and closed.
  void expectDialog(const QString& title) {
    vestara::ui::staff::setDialogRunner([this, title](QDialog& d) {
      checkWindow(&d, title);
      return int(QDialog::Rejected);
    });
  }

 private slots:
  void initTestCase() {
    startSession(this);
    StaffWindow::setPrompt([this](QWidget*, const QString& text, bool) {
      said_ << text;
      return true;
    });
    vestara::ui::staff::setUnsavedPrompt([](QWidget*, const QString&) { return vestara::ui::staff::Unsaved::Discard; });
  }
  void init() {
    enterTestDir();
    said_.clear();
  }
  void cleanup() {
    vestara::ui::staff::setDialogRunner({});
    leaveTestDir();
  }

  // Each of our windows and dialogs, as the clerk opens it.
  void everyControlIsNamedAndReachedByTab() {
    StaffWindow& s = staff();
    QCOMPARE(s.saveEmployee({"101", "علی رضایی", ""}, inputs(9, "72000000", "11000000")), QString());
    QCOMPARE(s.saveEmployee({"205", "مریم احمدی", ""}, inputs(6, "58000000", "7500000")), QString());
    checkWindow(&s, QStringLiteral("staff window"));
    // The search box is named by its hint, a base-data box by its caption.
    QCOMPARE(s.findChild<QLineEdit*>(QStringLiteral("searchEdit"))->accessibleName(),
             QStringLiteral("جستجو با نام یا شماره پرسنلی"));
    QCOMPARE(s.findChild<QLineEdit*>(QStringLiteral("Edit11"))->accessibleName(), QStringLiteral("ضریب سال جدید"));
    QCOMPARE(s.findChild<QPushButton*>(QStringLiteral("addButton"))->accessibleName(), QStringLiteral("افزودن"));

    expectDialog(QStringLiteral("new year"));
    s.newYearClicked();
    expectDialog(QStringLiteral("next year"));
    s.nextYearClicked();
    expectDialog(QStringLiteral("new employee"));
    s.addClicked();
    s.selectNumber("101");
    expectDialog(QStringLiteral("decree editor"));
    s.editClicked();
    expectDialog(QStringLiteral("leave service"));
    s.deleteClicked();
    expectDialog(QStringLiteral("history"));
    s.historyClicked();
    vestara::ui::staff::setDialogRunner({});

    vestara::ui::staff::CorrectionDialog correction(QStringLiteral("علی رضایی"), 1403);
    correction.reasonEdit()->setText(QStringLiteral("سابقه"));  // its save button on
    checkWindow(&correction, QStringLiteral("correction"));
    vestara::ui::staff::ImportResults results(3, {{2, "17", "نام", "گروه نیست"}, {5, "19", "نام دیگر", "تکراری"}});
    checkWindow(&results, QStringLiteral("import results"));

    QCOMPARE(s.openYearSummary(), QString());
    checkWindow(s.summaryWindow(), QStringLiteral("year summary"));
    s.summaryWindow()->close();

    vestara::ui::details::DetailsWindow details;
    checkWindow(&details, QStringLiteral("details"));
    QCOMPARE(checked_.size(), 11);
  }

  // The new year's box: Persian digits taken, a year out of range or no
  // year at all refused naming the box, the dialog kept open.
  void theNewYearTakesPersianDigits_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("year");
    QTest::newRow("persian") << QStringLiteral("۱۴۰۵") << 1405;
    QTest::newRow("arabic-indic") << QStringLiteral("١٤٠٦") << 1406;
    QTest::newRow("ascii") << QStringLiteral("1499") << 1499;
    QTest::newRow("first") << QStringLiteral("۱۳۰۰") << 1300;
    QTest::newRow("too early") << QStringLiteral("۱۲۹۹") << 0;
    QTest::newRow("too late") << QStringLiteral("1500") << 0;
    QTest::newRow("letters") << QStringLiteral("۱۴۰x") << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("negative") << QStringLiteral("-7") << 0;
  }
  void theNewYearTakesPersianDigits() {
    QFETCH(QString, typed);
    QFETCH(int, year);
    YearDialog d(1404);
    d.yearEdit()->setText(typed);
    d.show();
    d.accept();
    QCOMPARE(d.year(), year);
    QCOMPARE(d.isVisible(), year == 0);  // refused: still open
    QCOMPARE(d.problemLabel()->isVisibleTo(&d), year == 0);
    if (year == 0) {
      QVERIFY2(d.problemLabel()->text().startsWith(QStringLiteral("سال: «") + typed + QStringLiteral("»")),
               qPrintable(d.problemLabel()->text()));
      QVERIFY(!d.problemLabel()->text().contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}"))));
    }
  }

  // Through the button: the year typed in Persian is made.
  void theNewYearButtonMakesTheYear() {
    StaffWindow& s = staff();
    vestara::ui::staff::setDialogRunner([](QDialog& d) {
      auto* box = d.findChild<QLineEdit*>(QStringLiteral("newYear"));
      if (!box) return int(QDialog::Rejected);
      box->setText(QStringLiteral("۱۴۰۸"));
      d.accept();
      return d.result();
    });
    s.newYearClicked();
    QCOMPARE(s.year(), 1408);
    QVERIFY(s.records()->yearBase(1408).has_value());
  }

  // The history's own failures go to the window's prompt, in Persian.
  void historyFailuresReachThePrompt() {
    StaffWindow& s = staff();
    QCOMPARE(s.saveEmployee({"101", "علی رضایی", ""}, inputs(9, "72000000", "11000000")), QString());
    HistoryDialog h(*s.records(), "101", [](const vestara::store::Decree&) {
      return QStringLiteral("ماشین حساب حکم دیگری را باز دارد");
    });
    h.table()->setCurrentCell(0, 0);
    QPushButton* show = nullptr;
    for (QPushButton* b : h.findChildren<QPushButton*>()) {
      if (b->text().startsWith(QStringLiteral("نمایش در ماشین حساب"))) show = b;
    }
    QVERIFY(show);
    show->click();
    QCOMPARE(said_, QStringList{QStringLiteral("ماشین حساب حکم دیگری را باز دارد")});
    // Restoring a current decree is refused, and said the same way.
    QVERIFY(!h.restore(0, QStringLiteral("علت")).isEmpty());
  }

  // With no hook, the boxes themselves speak Persian, translations or not.
  void theBoxesSpeakPersian() {
    watchdog_.stop();
    StaffWindow::setPrompt({});
    QStringList buttons;
    QTimer::singleShot(0, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      for (QAbstractButton* b : box->buttons()) buttons << b->text();
      for (QAbstractButton* b : box->buttons()) {
        if (b->text() == QStringLiteral("بله")) b->click();
      }
    });
    const bool yes = vestara::ui::staff::askYesNo(nullptr, QStringLiteral("پرسش"));
    QTimer::singleShot(0, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      for (QAbstractButton* b : box->buttons()) buttons << b->text();
      box->buttons().first()->click();
    });
    vestara::ui::staff::tell(nullptr, QStringLiteral("پیام"));
    StaffWindow::setPrompt([this](QWidget*, const QString& text, bool) {
      said_ << text;
      return true;
    });
    watchdog_.start(50);
    QVERIFY(yes);
    buttons.sort();
    QStringList expected{QStringLiteral("بله"), QStringLiteral("خیر"), QStringLiteral("بستن")};
    expected.sort();
    QCOMPARE(buttons, expected);
  }
};

QTEST_MAIN(StaffAccessTest)
#include "staff_access_test.moc"
