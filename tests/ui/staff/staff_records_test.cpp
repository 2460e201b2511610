// The staff window keeping the records file trustworthy, driven headless:
// one person per personnel number, the decrees' history with their numbers,
// dates and changes, restoring, leaving service, next year asked before it
// replaces, a stale decree shown and carried, a correction's reason, the
// printed stored decree naming itself, and the PDFs of a run each in a file
// of their own.
#include <QBrush>
#include <QColor>
#include <QCheckBox>
#include <QDateEdit>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>
#include <sys/stat.h>

#include "report/details_page.h"
#include "store/records.h"
#include "store/sqlite.h"
#include "ui/report/report_window.h"
#include "ui/staff/decree_editor.h"
#include "ui/staff/decree_pdfs.h"
#include "ui/staff/dialog_runner.h"
#include "ui/staff/history_dialog.h"
#include "ui/staff/service_dialogs.h"
#include "ui/staff/staff_model.h"
#include "ui/staff/staff_window.h"
#include "../window_session.h"
#include "staff_fixture.h"

using vestara::calc::Control;
using vestara::store::InputTexts;
using vestara::ui::staff::CorrectionDialog;
using vestara::ui::staff::DecreeEditor;
using vestara::ui::staff::HistoryDialog;
using vestara::ui::staff::LeaveServiceDialog;
using vestara::ui::staff::StaffModel;
using vestara::ui::staff::StaffWindow;

using vestara::tests::staff::inputs;
using vestara::tests::staff::kBase1403;
using vestara::tests::staff::kBase1404;
using vestara::tests::staff::u8;
using vestara::tests::staff::edit;

class StaffRecordsTest : public QObject, private WindowSession {
  Q_OBJECT

  QStringList said_;
  bool answer_ = true;
  // Answers the next dialogs, in order; each returns the dialog's result.
  QList<std::function<int(QDialog&)>> dialogs_;
  QStringList dialogsSeen_;

  StaffWindow& staff() {
    MainWindow& w = open();
    w.openStaffWindow();
    StaffWindow* s = w.staffWindow();
    if (!s) qFatal("no staff window");
    s->setBaseDataInBoxes(kBase1403);
    s->showYear(1403);
    return *s;
  }

  QString cell(StaffWindow& s, int row, int column) {
    return s.model()->data(s.model()->index(row, column), Qt::DisplayRole).toString();
  }

  int rowOf(StaffWindow& s, const std::string& number) {
    for (int r = 0; r < s.model()->rowCount(); ++r) {
      if (s.numberAt(r) == number) return r;
    }
    return -1;
  }

 private slots:
  void initTestCase() {
    startSession(this);
    StaffWindow::setPrompt([this](QWidget*, const QString& text, bool) {
      said_.append(text);
      return answer_;
    });
    vestara::ui::staff::setDialogRunner([this](QDialog& dialog) {
      dialogsSeen_.append(QLatin1String(dialog.metaObject()->className()));
      if (dialogs_.isEmpty()) return int(QDialog::Rejected);
      return dialogs_.takeFirst()(dialog);
    });
  }
  void init() {
    enterTestDir();
    said_.clear();
    answer_ = true;
    dialogs_.clear();
    dialogsSeen_.clear();
  }
  void cleanup() {
    QVERIFY2(dialogs_.isEmpty(), "a dialog the test expected was never opened");
    leaveTestDir();
  }

  // «افزودن» with a number someone holds, typed in Persian digits: refused,
  // naming the holder, and the holder's decree stays as it was.
  void aNumberThatIsHeldIsRefusedNamingItsHolder() {
    StaffWindow& s = staff();
    QCOMPARE(s.addEmployee({"1001", "علی رضایی", ""}, inputs(9, "72000000", "11000000", "50")), QString());
    const auto before = s.records()->currentDecree("1001", 1403);
    auto typeNewEmployee = [](QDialog& d) -> int {
      auto& e = static_cast<DecreeEditor&>(d);
      e.numberEdit()->setText(QStringLiteral("\u200F۱۰۰۱ "));
      e.nameEdit()->setText(QStringLiteral("مریم احمدی"));
      static_cast<QComboBox*>(e.inputWidget(Control::ComboBox2))->setCurrentIndex(3);
      static_cast<QComboBox*>(e.inputWidget(Control::ComboBox3))->setCurrentIndex(0);
      edit(e, Control::EHGabl)->setText(QStringLiteral("40000000"));
      edit(e, Control::EAGabl)->setText(QStringLiteral("5000000"));
      edit(e, Control::Edit26)->setText(QStringLiteral("5"));
      edit(e, Control::Edit5)->setText(QStringLiteral("30"));
      edit(e, Control::Edit7)->setText(QStringLiteral("100"));
      return int(QDialog::Accepted);
    };
    dialogs_ << typeNewEmployee;  // then the editor opens again and is closed
    s.addClicked();
    QCOMPARE(dialogsSeen_, (QStringList{"vestara::ui::staff::DecreeEditor", "vestara::ui::staff::DecreeEditor"}));
    QCOMPARE(said_, QStringList{QStringLiteral("شماره پرسنلی 1001 از آنِ علی رضایی است")});
    QCOMPARE(s.records()->employee("1001")->name, std::string("علی رضایی"));
    QCOMPARE(s.records()->history("1001").size(), 1u);
    QCOMPARE(s.records()->currentDecree("1001", 1403)->total, before->total);
    QCOMPARE(s.model()->totalRows(), 1);

    // A new number typed in Persian digits is stored folded.
    QCOMPARE(s.addEmployee({"۲۰۰۲", "مریم احمدی", ""}, inputs(3, "40000000", "5000000", "30")), QString());
    QVERIFY(s.records()->employee("2002"));
    QCOMPARE(s.selectedNumber(), std::optional<std::string>("2002"));
  }

  // A file from before numbers were folded keeps both numbers and lists them
  // for the clerk on opening.
  void numbersThatFoldAlikeAreListedOnOpening() {
    StaffWindow& s = staff();
    QCOMPARE(s.addEmployee({"1002", "علی رضایی", ""}, inputs(9, "72000000", "11000000", "50")), QString());
    {
      vestara::store::sql::Connection db(s.records()->path(), vestara::store::sql::Connection::Mode::ReadWrite);
      db.exec("INSERT INTO employees(number, name) VALUES ('۱۰۰۲', 'رضا کریمی')");
    }
    QVERIFY(said_.isEmpty());
    const std::filesystem::path path = s.records()->path();
    QVERIFY(s.openRecords(path));
    QCOMPARE(said_.size(), 1);
    for (const QString& part : {QStringLiteral("«1002» (علی رضایی)"), QStringLiteral("«۱۰۰۲» (رضا کریمی)")}) {
      QVERIFY2(said_[0].contains(part), qPrintable(said_[0]));
    }
    QVERIFY(s.records()->employee("۱۰۰۲"));
  }

  // A correction asks for its reason and effective date; the history shows
  // every decree's number, type, dates, reason, author, local Jalali time,
  // name and changes; a superseded decree is restored as a new decree.
  void correctionHistoryAndRestore() {
    StaffWindow& s = staff();
    QCOMPARE(s.addEmployee({"101", "علی رضایی", ""}, inputs(9, "72000000", "11000000", "50")), QString());
    const auto first = *s.records()->currentDecree("101", 1403);
    s.selectNumber("101");

    // The editor changes the job percentage; the correction dialog must have
    // a reason before it accepts, and its date box is Jalali, 1 Farvardin.
    dialogs_ << [](QDialog& d) -> int {
      edit(static_cast<DecreeEditor&>(d), Control::Edit5)->setText(QStringLiteral("55"));
      return int(QDialog::Accepted);
    };
    dialogs_ << [](QDialog& d) -> int {
      auto& c = static_cast<CorrectionDialog&>(d);
      if (c.dateEdit()->date() != QDate(1403, 1, 1, QCalendar(QCalendar::System::Jalali))) return int(QDialog::Rejected);
      c.accept();  // no reason yet: refused
      if (c.result() == QDialog::Accepted) return int(QDialog::Rejected);
      c.reasonEdit()->setText(QStringLiteral("حکم ارتقای شغلی"));
      c.dateEdit()->setDate(QDate(1403, 7, 1, QCalendar(QCalendar::System::Jalali)));
      return int(QDialog::Accepted);
    };
    s.editClicked();
    QCOMPARE(dialogsSeen_, (QStringList{"vestara::ui::staff::DecreeEditor", "vestara::ui::staff::CorrectionDialog"}));
    QVERIFY2(said_.isEmpty(), qPrintable(said_.join('|')));
    const auto second = *s.records()->currentDecree("101", 1403);
    QCOMPARE(second.reason, std::string("حکم ارتقای شغلی"));
    QCOMPARE(second.effectiveDate, std::string("1403/07/01"));
    QCOMPARE(second.type, std::string("correction"));
    QCOMPARE(second.number, first.number + 1);

    // The history, as the button opens it.
    QTableWidget* table = nullptr;
    QString restoreFailure;
    auto check = [&](QDialog& d) {
      auto& h = static_cast<HistoryDialog&>(d);
      table = h.table();
      QCOMPARE(table->rowCount(), 2);
      auto at = [&](int r, int c) { return table->item(r, c)->text(); };
      QCOMPARE(at(0, HistoryDialog::DecreeNo), QString::number(first.number));
      QCOMPARE(at(0, HistoryDialog::Type), QStringLiteral("حکم سالانه"));
      QCOMPARE(at(0, HistoryDialog::State), QStringLiteral("جایگزین شده"));
      QCOMPARE(at(0, HistoryDialog::Changes), QString());
      QCOMPARE(at(1, HistoryDialog::Year), QStringLiteral("1403"));
      QCOMPARE(at(1, HistoryDialog::DecreeNo), QString::number(second.number));
      QCOMPARE(at(1, HistoryDialog::Type), QStringLiteral("اصلاحی"));
      QCOMPARE(at(1, HistoryDialog::IssueDate), u8(second.issueDate));
      QCOMPARE(at(1, HistoryDialog::EffectiveDate), QStringLiteral("1403/07/01"));
      QCOMPARE(at(1, HistoryDialog::Name), QStringLiteral("علی رضایی"));
      QCOMPARE(at(1, HistoryDialog::Total), u8(second.total));
      QCOMPARE(at(1, HistoryDialog::State), QStringLiteral("جاری"));
      QCOMPARE(at(1, HistoryDialog::Reason), QStringLiteral("حکم ارتقای شغلی"));
      QVERIFY(!at(1, HistoryDialog::Author).isEmpty());
      QCOMPARE(at(1, HistoryDialog::Author), u8(second.userName));
      // Local Jalali, not the stored UTC text; the day is the issue date's.
      const QString time = at(1, HistoryDialog::Time);
      QVERIFY2(QRegularExpression(QStringLiteral("^1[34]\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d$")).match(time).hasMatch(),
               qPrintable(time));
      QCOMPARE(time.left(10), u8(second.issueDate));
      const QString changes = at(1, HistoryDialog::Changes);
      QVERIFY2(changes.contains(QStringLiteral(": از 50 به 55")), qPrintable(changes));
      QVERIFY2(changes.contains(QStringLiteral("جمع کل حکم: از %1 به %2").arg(u8(first.total), u8(second.total))),
               qPrintable(changes));
      QVERIFY(!changes.contains(QStringLiteral("نام")));
      // The current decree cannot be restored; the first one can.
      QVERIFY(!h.restore(1, QStringLiteral("x")).isEmpty());
      restoreFailure = h.restore(0, QStringLiteral("اصلاح اشتباه بود"));
      QCOMPARE(table->rowCount(), 3);
      QCOMPARE(at(2, HistoryDialog::Type), QStringLiteral("بازگردانده"));
      QCOMPARE(at(1, HistoryDialog::State), QStringLiteral("جایگزین شده"));
    };
    dialogs_ << [&](QDialog& d) -> int {
      check(d);
      return int(QDialog::Rejected);
    };
    s.historyClicked();
    if (QTest::currentTestFailed()) return;
    QVERIFY(table);
    QCOMPARE(restoreFailure, QString());
    const auto restored = *s.records()->currentDecree("101", 1403);
    QCOMPARE(restored.type, std::string("restored"));
    QCOMPARE(restored.reason, std::string("اصلاح اشتباه بود"));
    QCOMPARE(restored.total, first.total);
    QCOMPARE(restored.inputs, first.inputs);
    QCOMPARE(restored.number, second.number + 1);
    // The window shows the restored total.
    QCOMPARE(cell(s, rowOf(s, "101"), StaffModel::Total), u8(first.total));
  }

  // «خروج از خدمت» on a Jalali day keeps every decree; the filter shows who
  // left, next year skips them and a return puts them back. An employee
  // with no decree is removed outright after a question.
  void leavingServiceKeepsEveryDecree() {
    StaffWindow& s = staff();
    QCOMPARE(s.addEmployee({"101", "علی رضایی", ""}, inputs(9, "72000000", "11000000", "50")), QString());
    QCOMPARE(s.addEmployee({"205", "مریم احمدی", ""}, inputs(6, "58000000", "7500000", "40")), QString());
    QCOMPARE(s.saveEmployee({"101", "علی رضایی", ""}, inputs(9, "72000000", "11000000", "45")), QString());
    s.selectNumber("101");
    answer_ = false;  // no question is asked of one with decrees
    dialogs_ << [](QDialog& d) -> int {
      auto& l = static_cast<LeaveServiceDialog&>(d);
      l.dateEdit()->setDate(QDate(1403, 5, 10, QCalendar(QCalendar::System::Jalali)));
      return int(QDialog::Accepted);
    };
    s.deleteClicked();
    QCOMPARE(dialogsSeen_, QStringList{"vestara::ui::staff::LeaveServiceDialog"});
    QVERIFY(said_.isEmpty());
    QCOMPARE(s.model()->totalRows(), 1);
    QCOMPARE(s.records()->history("101").size(), 2u);
    QCOMPARE(s.records()->leftService("101", 1403), std::optional<std::string>("1403/05/10"));

    // Typing base data still previews the year of those listed.
    auto* coefficient = s.findChild<QLineEdit*>("Edit11");
    const QString before = cell(s, rowOf(s, "205"), StaffModel::Total);
    coefficient->setText(QStringLiteral("95000"));
    emit coefficient->textEdited(coefficient->text());
    QVERIFY(cell(s, rowOf(s, "205"), StaffModel::Total) != before);
    s.showYear(1403);

    s.findChild<QCheckBox*>("showLeftCheck")->setChecked(true);
    QCOMPARE(s.model()->totalRows(), 2);
    QCOMPARE(cell(s, rowOf(s, "101"), StaffModel::Status), QStringLiteral("خروج از خدمت: 1403/05/10"));
    s.findChild<QCheckBox*>("showLeftCheck")->setChecked(false);

    // Next year skips those who left.
    QCOMPARE(s.makeNextYear(1404, kBase1404), QString());
    QVERIFY(!s.records()->currentDecree("101", 1404));
    QVERIFY(s.records()->currentDecree("205", 1404));

    // Back in service in 1403.
    s.showYear(1403);
    s.setShowLeft(true);
    s.selectNumber("101");
    s.returnClicked();
    QVERIFY(!s.records()->leftService("101", 1403));
    s.setShowLeft(false);
    QCOMPARE(s.model()->totalRows(), 2);

    // One who has no decree at all is removed outright; one who has is not.
    QVERIFY(s.records()->putEmployee({"300", "رضا کریمی", ""}).ok());
    QCOMPARE(s.removeEmployee("300"), QString());
    QVERIFY(!s.records()->employee("300"));
    QCOMPARE(s.removeEmployee("205"), QString());  // leaves service today instead
    QVERIFY(s.records()->employee("205"));
    QCOMPARE(s.records()->history("205").size(), 2u);
    QVERIFY(s.records()->leftService("205", 1403));
  }

  // «احکام سال بعد» offers Y + 1; into a year that exists its own base data
  // fill the dialog and the clerk is asked before its decrees are replaced.
  void nextYearAsksBeforeReplacing() {
    StaffWindow& s = staff();
    QCOMPARE(s.addEmployee({"101", "علی رضایی", ""}, inputs(9, "72000000", "11000000", "50")), QString());
    QStringList offered;
    auto fillWith = [&](const vestara::calc::BaseDataLines& base) {
      return [&, base](QDialog& d) -> int {
        offered << d.windowTitle() << d.findChild<QLineEdit*>("Edit11")->text();
        for (std::size_t i = 0; i < base.size(); ++i) {
          const auto name = vestara::calc::controlInfo(vestara::calc::kBaseDataControls[i]).name;
          d.findChild<QLineEdit*>(QString::fromUtf8(name.data(), qsizetype(name.size())))->setText(u8(base[i]));
        }
        return int(QDialog::Accepted);
      };
    };
    dialogs_ << fillWith(kBase1404);
    s.nextYearClicked();
    QCOMPARE(offered, (QStringList{QStringLiteral("احکام سال 1404"), QStringLiteral("90000")}));
    QVERIFY(said_.isEmpty());
    QCOMPARE(s.year(), 1404);
    const auto made = *s.records()->currentDecree("101", 1404);
    QCOMPARE(made.type, std::string("next-year"));

    // Again from 1403: 1404's own base data are offered, and "no" changes nothing.
    s.showYear(1403);
    offered.clear();
    answer_ = false;
    dialogs_ << [&](QDialog& d) -> int {
      offered << d.windowTitle() << d.findChild<QLineEdit*>("Edit11")->text();
      return int(QDialog::Accepted);
    };
    s.nextYearClicked();
    QCOMPARE(offered, (QStringList{QStringLiteral("احکام سال 1404"), QStringLiteral("100000")}));
    QCOMPARE(said_.size(), 1);
    QVERIFY2(said_[0].contains(QStringLiteral("سال 1404 از پیش 1 حکم دارد")), qPrintable(said_[0]));
    QCOMPARE(s.records()->history("101").size(), 2u);
    QCOMPARE(s.year(), 1403);

    // "Yes": superseded as next-year-again.
    answer_ = true;
    dialogs_ << [](QDialog&) -> int { return int(QDialog::Accepted); };
    s.nextYearClicked();
    QCOMPARE(s.records()->history("101").size(), 3u);
    QCOMPARE(s.records()->currentDecree("101", 1404)->type, std::string("next-year-again"));
    QCOMPARE(s.records()->currentDecree("101", 1404)->total, made.total);
  }

  // Saving changed base data of a year with decrees says how many decrees
  // change and asks; "no" stores nothing, "yes" rebases them.
  void changedBaseDataAskHowManyDecreesChange() {
    StaffWindow& s = staff();
    QCOMPARE(s.addEmployee({"101", "علی رضایی", ""}, inputs(9, "72000000", "11000000", "50")), QString());
    QCOMPARE(s.addEmployee({"205", "مریم احمدی", ""}, inputs(6, "58000000", "7500000", "40")), QString());
    auto base = kBase1403;
    base[0] = "95000";
    answer_ = false;
    QVERIFY(!s.saveBaseData(base).isEmpty());
    QCOMPARE(said_.size(), 1);
    QVERIFY2(said_[0].contains(QStringLiteral("2 حکم سال 1403")), qPrintable(said_[0]));
    QCOMPARE(s.records()->yearBase(1403), kBase1403);
    QCOMPARE(s.records()->history("101").size(), 1u);
    answer_ = true;
    QCOMPARE(s.saveBaseData(base), QString());
    QCOMPARE(s.records()->yearBase(1403), base);
    QCOMPARE(s.records()->currentDecree("101", 1403)->type, std::string("rebase"));
    QCOMPARE(s.records()->currentDecree("205", 1403)->base, base);
  }

  // A correction of 1403 after 1404 was made: 1404 shows the stale mark,
  // the button carries the correction forward to the hand-worked amounts;
  // a doubled seniority carried is marked for review.
  void staleShownAndCarriedForward() {
    StaffWindow& s = staff();
    QCOMPARE(s.addEmployee({"101", "علی رضایی", ""}, inputs(9, "72000000", "11000000", "50")), QString());
    InputTexts doubled = inputs(6, "58000000", "7500000", "40");
    vestara::store::inputText(doubled, Control::CheckBox12) = "1";
    QCOMPARE(s.addEmployee({"205", "مریم احمدی", ""}, doubled), QString());
    QCOMPARE(s.makeNextYear(1404, kBase1404), QString());
    QVERIFY(!s.findChild<QPushButton*>("carryButton")->isEnabled());
    QCOMPARE(cell(s, rowOf(s, "101"), StaffModel::Status), QStringLiteral("درست"));
    QCOMPARE(cell(s, rowOf(s, "205"), StaffModel::Status), QStringLiteral("نیاز به بررسی: افزایش سنواتی مضاعف"));
    {
      // The mark reads: dark text on its pale ground, not the look's light text.
      const QModelIndex marked = s.model()->index(rowOf(s, "205"), StaffModel::Status);
      const QColor ground = s.model()->data(marked, Qt::BackgroundRole).value<QBrush>().color();
      const QColor text = s.model()->data(marked, Qt::ForegroundRole).value<QBrush>().color();
      QVERIFY(ground.isValid() && text.isValid());
      QVERIFY2(ground.lightness() - text.lightness() > 120, qPrintable(text.name() + " on " + ground.name()));
    }

    // 1403's seniority percent 5 → 6: (72,000,000 + 11,000,000) × 6 % +
    // 11,000,000 = 15,980,000 is the seniority 1404 must carry.
    s.showYear(1403);
    InputTexts corrected = inputs(9, "72000000", "11000000", "50");
    vestara::store::inputText(corrected, Control::Edit26) = "6";
    QCOMPARE(s.saveEmployee({"101", "علی رضایی", ""}, corrected, {"درصد سنوات", ""}), QString());
    s.showYear(1404);
    QCOMPARE(cell(s, rowOf(s, "101"), StaffModel::Status), QStringLiteral("حکم سال قبل اصلاح شده"));
    QVERIFY(s.findChild<QPushButton*>("carryButton")->isEnabled());
    QCOMPARE(vestara::store::inputText(s.records()->currentDecree("101", 1404)->inputs, Control::EAGabl),
             std::string("15150000"));

    answer_ = true;
    s.carryClicked();
    QCOMPARE(said_.size(), 1);  // the question
    QVERIFY2(said_[0].contains(QStringLiteral("1 حکم سال 1404")), qPrintable(said_[0]));
    const auto carried = *s.records()->currentDecree("101", 1404);
    QCOMPARE(carried.type, std::string("carried"));
    QCOMPARE(vestara::store::inputText(carried.inputs, Control::EAGabl), std::string("15980000"));
    QCOMPARE(vestara::store::inputText(carried.inputs, Control::EHGabl), std::string("85500000"));
    // 1404: (85,500,000 + 15,980,000) × 5 % + 15,980,000 = 21,054,000.
    QCOMPARE(carried.component("San"), 21054000.0);
    QCOMPARE(cell(s, rowOf(s, "101"), StaffModel::Status), QStringLiteral("درست"));
    QVERIFY(!s.findChild<QPushButton*>("carryButton")->isEnabled());

    // The window's export of the decrees is the headless one.
    const QString csv = dir_->filePath("decrees-1404.csv");
    QCOMPARE(s.exportDecrees(csv.toStdString()), QString());
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);  // the header, two decrees, the totals
    QVERIFY2(lines[0].contains(QStringLiteral("PersonnelNo,Edit1,Year,DecreeNo,Type,IssueDate,EffectiveDate,Status")),
             qPrintable(lines[0]));
    QVERIFY2(lines[1].contains(QStringLiteral(",carried,")) && lines[1].contains(QStringLiteral(",ok,")), qPrintable(lines[1]));
    QVERIFY2(lines[2].contains(QStringLiteral(",review,")), qPrintable(lines[2]));
    QVERIFY(lines[3].contains(QStringLiteral("جمع")));

    // «تأیید»: the clerk confirms 205's carried seniority; the amounts stay
    // and the mark goes, in the window and in the export.
    const auto before = *s.records()->currentDecree("205", 1404);
    s.selectNumber("205");
    said_.clear();
    s.confirmClicked();
    QCOMPARE(said_.size(), 1);  // the question, naming the employee
    QVERIFY2(said_[0].contains(QStringLiteral("205 - مریم احمدی")), qPrintable(said_[0]));
    QCOMPARE(cell(s, rowOf(s, "205"), StaffModel::Status), QStringLiteral("درست"));
    const auto after = *s.records()->currentDecree("205", 1404);
    QCOMPARE(after.id, before.id);
    QCOMPARE(after.total, before.total);
    QVERIFY2(!s.confirmReview("205").isEmpty(), "confirmed twice");
    file.close();
    QCOMPARE(s.exportDecrees(csv.toStdString()), QString());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList again = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    file.close();
    QVERIFY2(again[2].contains(QStringLiteral(",ok,")) && !again[2].contains(QStringLiteral("review")), qPrintable(again[2]));
  }

  // The printed stored decree names its year, personnel number, decree
  // number and effective date, on the page and on its details pages; a
  // decree the calculator computed prints without them.
  void aPrintedStoredDecreeNamesItself() {
    StaffWindow& s = staff();
    QCOMPARE(s.addEmployee({"101", "علی رضایی", ""}, inputs(9, "72000000", "11000000", "50")), QString());
    QCOMPARE(s.saveEmployee({"101", "علی رضایی", ""}, inputs(9, "72000000", "11000000", "55"),
                            {"ارتقا", "1403/04/01"}),
             QString());
    QCOMPARE(s.printDecree("101"), QString());
    QVERIFY(s.reportWindow() && s.reportWindow()->preview());
    auto textOf = [&](const char16_t* name) {
      const auto* l = s.reportWindow()->page().label(QStringView(name));
      return l ? l->text : QString();
    };
    QCOMPARE(textOf(u"DecreeStampYear"), QStringLiteral("سال: 1403"));
    QCOMPARE(textOf(u"DecreeStampNumber"), QStringLiteral("شماره پرسنلی: \u2066101\u2069"));
    QCOMPARE(textOf(u"DecreeStampDecreeNo"), QStringLiteral("شماره حکم: 2"));
    QCOMPARE(textOf(u"DecreeStampEffective"), QStringLiteral("تاریخ اجرا: 1403/04/01"));
    s.reportWindow()->preview()->close();

    // The main window's own press prints without a stamp, its details too;
    // a stored decree shown there from the history prints with it.
    MainWindow& w = *w_;
    QCOMPARE(s.openInCalculator("101"), QString());
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    QVERIFY(w.resultsValid());
    w.openReport();
    ReportWindow* report = report_.get();
    QVERIFY(report && report->preview());
    QVERIFY(!report->page().label(u"DecreeStampYear"));
    report->preview()->close();
    QCOMPARE(s.showHistoryEntry(s.records()->history("101").front()), QString());
    w.openReport();
    QVERIFY(report->preview());
    QCOMPARE(report->page().label(u"DecreeStampDecreeNo")->text, QStringLiteral("شماره حکم: 1"));
    QCOMPARE(report->page().label(u"DecreeStampEffective")->text, QStringLiteral("تاریخ اجرا: 1403/01/01"));
    report->preview()->close();
    w.endReadOnly();
  }

  // PDFs: one file per decree (folded number, name, year), all of the year
  // when none is listed, private, asked once before replacing, and the run
  // says how many were written and which failed.
  void pdfNamesAreUniqueAndTheRunReports() {
    QCOMPARE(vestara::ui::staff::decreePdfName("۱۲-۳", "علی رضایی", 1403), QStringLiteral("12-3-علی_رضایی-1403.pdf"));
    QCOMPARE(vestara::ui::staff::decreePdfName("12/3", "علی رضایی", 1403), QStringLiteral("12_2F3-علی_رضایی-1403.pdf"));
    QCOMPARE(vestara::ui::staff::decreePdfName(".5", "", 1403), QStringLiteral("_2E5-1403.pdf"));
    vestara::ui::staff::PdfNames names;
    QCOMPARE(names.next("1", "x", 1403), QStringLiteral("1-x-1403.pdf"));
    QCOMPARE(names.next("1", "x", 1403), QStringLiteral("1-x-1403-2.pdf"));

    StaffWindow& s = staff();
    for (const char* number : {"12-3", "12/3", "12.3"}) {
      QCOMPARE(s.addEmployee({number, "علی رضایی", ""}, inputs(9, "72000000", "11000000", "50")), QString());
    }
    QCOMPARE(s.addEmployee({"13", "رضا کریمی", ""}, inputs(9, "72000000", "11000000", "5o")), QString());
    const QString dir = dir_->filePath("pdf");
    QVERIFY(QDir().mkpath(dir));
    QCOMPARE(s.writePdfs(dir.toStdString(), {}), QString());
    QStringList files = QDir(dir).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files, (QStringList{QStringLiteral("12-3-علی_رضایی-1403.pdf"), QStringLiteral("12.3-علی_رضایی-1403.pdf"),
                                 QStringLiteral("12_2F3-علی_رضایی-1403.pdf")}));
    for (const QString& f : files) {
      struct stat st {};
      QCOMPARE(::lstat(QFile::encodeName(QDir(dir).filePath(f)).constData(), &st), 0);
      QCOMPARE(st.st_mode & 07777, mode_t(0600));
    }
    QCOMPARE(said_.size(), 1);
    QVERIFY2(said_[0].startsWith(QStringLiteral("3 پرونده PDF نوشته شد.")), qPrintable(said_[0]));
    QVERIFY2(said_[0].contains(QStringLiteral("13 - رضا کریمی")), qPrintable(said_[0]));  // did not compute

    // Again: asked once; "no" replaces none.
    QFile marked(QDir(dir).filePath(files[0]));
    QVERIFY(marked.open(QIODevice::WriteOnly));
    marked.write("kept");
    marked.close();
    said_.clear();
    answer_ = false;
    QCOMPARE(s.writePdfs(dir.toStdString(), {"12-3", "12/3"}), QString());
    QCOMPARE(said_.size(), 2);
    QVERIFY2(said_[0].contains(QStringLiteral("2 پرونده")), qPrintable(said_[0]));
    QVERIFY2(said_[1].startsWith(QStringLiteral("0 پرونده PDF نوشته شد. 2 پرونده")), qPrintable(said_[1]));
    QCOMPARE(QFileInfo(marked).size(), 4);

    // "Yes" replaces them, but never through a link planted at a name.
    QVERIFY(QFile::remove(QDir(dir).filePath(files[1])));
    QVERIFY(QFile::link(dir_->filePath("elsewhere"), QDir(dir).filePath(files[1])));
    said_.clear();
    answer_ = true;
    QCOMPARE(s.writePdfs(dir.toStdString(), {"12-3", "12.3", "12/3"}), QString());
    QCOMPARE(said_.size(), 2);
    QVERIFY2(said_[1].startsWith(QStringLiteral("2 پرونده PDF نوشته شد.")), qPrintable(said_[1]));
    QVERIFY2(said_[1].contains(QStringLiteral("12.3 - علی رضایی")), qPrintable(said_[1]));
    QVERIFY(QFileInfo(marked).size() > 1000);
    QVERIFY(!QFile::exists(dir_->filePath("elsewhere")));
  }
};

QTEST_MAIN(StaffRecordsTest)
#include "staff_records_test.moc"
