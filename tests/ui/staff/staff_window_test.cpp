// The staff window with the main window, driven headless: opening it, adding
// and editing employees, a failing input, the calculator round trip, next
// year, search, history and the files it reads and writes.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "store/records.h"
#include "store/sqlite.h"
#include "ui/report/report_window.h"
#include "ui/staff/decree_editor.h"
#include "ui/staff/dialog_runner.h"
#include "ui/staff/staff_model.h"
#include "ui/staff/staff_window.h"
#include "../window_session.h"
#include "staff_fixture.h"

using vestara::calc::Control;
using vestara::store::InputTexts;
using vestara::ui::staff::DecreeEditor;
using vestara::ui::staff::StaffModel;
using vestara::ui::staff::StaffWindow;

using vestara::tests::staff::inputs;
using vestara::tests::staff::kBase1403;
using vestara::tests::staff::kBase1404;
using vestara::tests::staff::u8;

class StaffWindowTest : public QObject, private WindowSession {
  Q_OBJECT

  QStringList said_;
  bool answer_ = true;

  // The main window, its staff window open on a new vestara.db, year 1403.
  StaffWindow& staff() {
    MainWindow& w = open();
    w.openStaffWindow();
    StaffWindow* s = w.staffWindow();
    if (!s) qFatal("no staff window");
    s->setBaseDataInBoxes(kBase1403);
    s->showYear(1403);
    return *s;
  }

  void addThree(StaffWindow& s) {
    QCOMPARE(s.saveEmployee({"101", "علی رضایی", ""}, inputs(9, "72000000", "11000000", "50")), QString());
    QCOMPARE(s.saveEmployee({"205", "مریم احمدی", "0499370899"}, inputs(6, "58000000", "7500000", "40")), QString());
    QCOMPARE(s.saveEmployee({"300", "رضا کریمی", ""}, inputs(13, "93000000", "15200000", "60")), QString());
  }

  std::optional<InputTexts> inputsOf(StaffWindow& s, const std::string& number) {
    auto d = s.records()->currentDecree(number, s.year());
    if (!d) return std::nullopt;
    return d->inputs;
  }

  QString cell(StaffWindow& s, int row, int column) {
    return s.model()->data(s.model()->index(row, column), Qt::DisplayRole).toString();
  }

 private slots:
  void initTestCase() {
    startSession(this);
    StaffWindow::setPrompt([this](QWidget*, const QString& text, bool) {
      said_.append(text);
      return answer_;
    });
  }
  void init() {
    enterTestDir();
    said_.clear();
    answer_ = true;
  }
  void cleanup() { leaveTestDir(); }

  // State: a new folder. Action: the button, then Ctrl+O after closing.
  // Expected: the window shows, with an empty vestara.db beside info.ini.
  void opensFromTheButtonAndCtrlO() {
    MainWindow& w = open();
    QVERIFY(!QFile::exists(dir_->filePath("vestara.db")));
    QTest::mouseClick(w.StaffButton, Qt::LeftButton);
    QVERIFY(w.staffWindow());
    QVERIFY(w.staffWindow()->isVisible());
    QVERIFY(QFile::exists(dir_->filePath("vestara.db")));
    QCOMPARE(w.staffWindow()->windowTitle(), QStringLiteral("پرونده کارکنان"));
    w.staffWindow()->close();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(w.staffWindow()->isVisible());
    // The button lies in the base-data column's free space, over nothing shown.
    QVERIFY(w.GroupBox3->geometry().contains(w.StaffButton->mapTo(&w, QPoint(0, 0))));
    QVERIFY(w.StaffButton->geometry().top() > w.EOlad->geometry().bottom());
    QVERIFY(w.StaffButton->geometry().bottom() < w.Ba->geometry().top());
    QVERIFY(said_.isEmpty());
  }

  // A file of another program is refused with a Persian reason and kept.
  void refusesAForeignFile() {
    MainWindow& w = open();
    QFile f(dir_->filePath("vestara.db"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a records file, but a note long enough to look like a file");
    f.close();
    w.openStaffWindow();
    QCOMPARE(said_.size(), 1);
    QVERIFY2(said_[0].contains(QStringLiteral("وستارا نیست")), qPrintable(said_[0]));
    QVERIFY(!w.staffWindow()->records());
  }

  // The editor computes as it is typed into and shows why a decree fails;
  // the failure is saved with its reason and shown in the table.
  void editWithAFailingInput() {
    StaffWindow& s = staff();
    DecreeEditor editor(1403, kBase1403, {}, std::nullopt);
    editor.numberEdit()->setText(QStringLiteral("101"));
    editor.nameEdit()->setText(QStringLiteral("علی رضایی"));
    static_cast<QComboBox*>(editor.inputWidget(Control::ComboBox2))->setCurrentIndex(9);
    static_cast<QComboBox*>(editor.inputWidget(Control::ComboBox3))->setCurrentIndex(0);
    static_cast<QLineEdit*>(editor.inputWidget(Control::EHGabl))->setText(QStringLiteral("72000000"));
    static_cast<QLineEdit*>(editor.inputWidget(Control::EAGabl))->setText(QStringLiteral("11000000"));
    static_cast<QLineEdit*>(editor.inputWidget(Control::Edit26))->setText(QStringLiteral("5"));
    static_cast<QLineEdit*>(editor.inputWidget(Control::Edit5))->setText(QStringLiteral("50"));
    static_cast<QLineEdit*>(editor.inputWidget(Control::Edit7))->setText(QStringLiteral("100"));
    QVERIFY(editor.decree().ok());
    QVERIFY2(editor.outcomeLabel()->text().contains(u8(editor.decree().total)), qPrintable(editor.outcomeLabel()->text()));
    // The adjustment box sets its amount, as in the main window.
    static_cast<QCheckBox*>(editor.inputWidget(Control::CheckBox4))->setChecked(true);
    QCOMPARE(static_cast<QLineEdit*>(editor.inputWidget(Control::Edit40))->text(), QStringLiteral("408600"));
    QCOMPARE(s.saveEmployee(editor.employee(), editor.inputs()), QString());
    QCOMPARE(cell(s, 0, StaffModel::Status), QStringLiteral("درست"));
    QCOMPARE(cell(s, 0, StaffModel::Total), u8(editor.decree().total));

    // Edit it: a job percentage that is not a number.
    const auto stored = s.records()->currentDecree("101", 1403);
    DecreeEditor again(1403, kBase1403, *s.records()->employee("101"), stored->inputs);
    QVERIFY(again.numberEdit()->isReadOnly());
    QCOMPARE(static_cast<QLineEdit*>(again.inputWidget(Control::Edit40))->text(), QStringLiteral("408600"));
    static_cast<QLineEdit*>(again.inputWidget(Control::Edit5))->setText(QStringLiteral("5o"));
    QVERIFY(!again.decree().ok());
    QVERIFY2(again.outcomeLabel()->text().contains(QStringLiteral("5o")), qPrintable(again.outcomeLabel()->text()));
    QCOMPARE(s.saveEmployee(again.employee(), again.inputs()), QString());
    QVERIFY(cell(s, 0, StaffModel::Status).contains(QStringLiteral("5o")));
    QCOMPARE(cell(s, 0, StaffModel::Total), QString());
    QCOMPARE(s.records()->history("101").size(), 2u);

    // A wrong national code is refused and nothing changes.
    QVERIFY(s.saveEmployee({"101", "علی رضایی", "0499370898"}, stored->inputs).contains(QStringLiteral("کد ملی")));
    QCOMPARE(s.records()->history("101").size(), 2u);

    // Leaving service asks for the day first; cancelling keeps the employee.
    s.selectNumber("101");
    int leaveAnswer = QDialog::Rejected;
    vestara::ui::staff::setDialogRunner([&](QDialog&) { return leaveAnswer; });
    s.deleteClicked();
    QCOMPARE(s.model()->totalRows(), 1);
    leaveAnswer = QDialog::Accepted;
    s.deleteClicked();
    vestara::ui::staff::setDialogRunner({});
    QCOMPARE(s.model()->totalRows(), 0);
    QCOMPARE(s.records()->history("101").size(), 2u);
    QVERIFY(said_.isEmpty());
  }

  // Open in the calculator, press there, save back: the stored decree is the
  // one the calculator shows, and the name stays with the record.
  void openInTheCalculatorAndSaveBack() {
    StaffWindow& s = staff();
    addThree(s);
    MainWindow& w = *w_;
    QVERIFY(!s.saveFromCalculator().isEmpty());  // nothing opened yet
    QCOMPARE(s.openInCalculator("205"), QString());
    QCOMPARE(w.Edit1->text(), QStringLiteral("مریم احمدی"));
    QCOMPARE(w.Edit5->text(), QStringLiteral("40"));
    QCOMPARE(w.ComboBox2->currentIndex(), 6);
    QCOMPARE(w.Edit11->text(), QStringLiteral("90000"));
    QVERIFY(!w.resultsValid());
    QVERIFY(s.saveFromCalculator().contains(QStringLiteral("محاسبه حکم")));  // not pressed yet

    w.Edit5->setText(QStringLiteral("45"));
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    QVERIFY(w.resultsValid());
    QCOMPARE(w.Edit1->text(), QString());  // the press empties the name box, as always
    QCOMPARE(s.saveFromCalculator(), QString());
    const auto d = s.records()->currentDecree("205", 1403);
    QCOMPARE(u8(vestara::store::inputText(d->inputs, Control::Edit5)), QStringLiteral("45"));
    QCOMPARE(u8(d->total), w.E16->text());
    QCOMPARE(s.records()->employee("205")->name, std::string("مریم احمدی"));
    QCOMPARE(s.records()->history("205").size(), 2u);
    s.selectNumber("205");
    QCOMPARE(s.selectedNumber(), std::optional<std::string>("205"));

    // Other base data in the calculator: not this year's decree, not saved.
    w.Edit11->setText(QStringLiteral("95000"));
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    QVERIFY(s.saveFromCalculator().contains(QStringLiteral("اطلاعات پایه")));
    QCOMPARE(s.records()->history("205").size(), 2u);

    // An old decree shown read-only, then the calculator back as it was.
    const auto first = s.records()->history("205").front();
    QCOMPARE(s.showHistoryEntry(first), QString());
    QVERIFY(!w.Button1->isEnabled());
    QCOMPARE(w.Edit5->text(), QStringLiteral("40"));
    QCOMPARE(w.E16->text(), u8(first.total));
    QVERIFY(!s.saveFromCalculator().isEmpty());
    w.endReadOnly();
    QVERIFY(w.Button1->isEnabled());
    QVERIFY(!w.resultsValid());
  }

  // Next year from 1403: base salary and seniority carried, computed with
  // 1404's base data, listed with their change.
  void nextYear() {
    StaffWindow& s = staff();
    addThree(s);
    QCOMPARE(s.makeNextYear(1404, kBase1404), QString());
    QCOMPARE(s.year(), 1404);
    QCOMPARE(s.findChild<QComboBox*>("yearBox")->currentText(), QStringLiteral("1404"));
    QCOMPARE(s.baseDataInBoxes(), kBase1404);
    QCOMPARE(s.model()->totalRows(), 3);
    // 101, group 10: 1403 base salary 950 × 90,000 = 85,500,000 and seniority
    // (72,000,000 + 11,000,000) × 5 % + 11,000,000 = 15,150,000 carried.
    const auto d = s.records()->currentDecree("101", 1404);
    QCOMPARE(vestara::store::inputText(d->inputs, Control::EHGabl), std::string("85500000"));
    QCOMPARE(vestara::store::inputText(d->inputs, Control::EAGabl), std::string("15150000"));
    QCOMPARE(d->component("Mabna"), 95000000.0);
    QCOMPARE(d->component("San"), 20182500.0);
    const double before = s.records()->currentDecree("101", 1403)->component("Koll");
    const QString change = cell(s, 0, StaffModel::Change);
    QVERIFY2(change.contains(u'+'), qPrintable(change));
    QCOMPARE(change, QStringLiteral("\u2066+%1 %\u2069").arg((d->component("Koll") - before) / before * 100, 0, 'f', 1));
    // Marked beyond the threshold, not within it.
    const StaffModel::Row* row = s.model()->rowAt(0);
    s.findChild<QDoubleSpinBox*>("thresholdSpin")->setValue(1000);
    QVERIFY(!s.model()->marked(*row));
    s.findChild<QDoubleSpinBox*>("thresholdSpin")->setValue(1);
    QVERIFY(s.model()->marked(*row));
    QVERIFY(s.model()->data(s.model()->index(0, StaffModel::Change), Qt::BackgroundRole).isValid());
  }

  // Typing into a base-data box computes the year again at once, storing
  // nothing; saving stores every changed decree as a correction.
  void baseDataEditsRecomputeTheYear() {
    StaffWindow& s = staff();
    addThree(s);
    const QString before = cell(s, 0, StaffModel::Total);
    auto* coefficient = s.findChild<QLineEdit*>("Edit11");
    QVERIFY(coefficient);
    coefficient->setFocus();
    coefficient->end(false);
    QTest::keyClick(coefficient, Qt::Key_Backspace);  // 90000 -> 9000
    const QString preview = cell(s, 0, StaffModel::Total);
    QVERIFY(preview != before);
    auto base = kBase1403;
    base[0] = "9000";
    QCOMPARE(preview, u8(vestara::store::computeDecree("101", 1403, base, *inputsOf(s, "101")).total));
    QCOMPARE(s.records()->history("101").size(), 1u);
    QCOMPARE(s.records()->yearBase(1403), kBase1403);

    QCOMPARE(s.saveBaseData(s.baseDataInBoxes()), QString());
    QCOMPARE(s.records()->yearBase(1403), base);
    QCOMPARE(s.records()->history("101").size(), 2u);
    QCOMPARE(cell(s, 0, StaffModel::Total), preview);
    // Saving the same again adds nothing.
    QCOMPARE(s.saveBaseData(base), QString());
    QCOMPARE(s.records()->history("101").size(), 2u);
  }

  // The search box filters by name or number as it is typed into.
  void search() {
    StaffWindow& s = staff();
    addThree(s);
    QTest::keyClicks(s.findChild<QLineEdit*>("searchEdit"), QStringLiteral("20"));
    QCOMPARE(s.model()->rowCount(), 1);
    QCOMPARE(s.numberAt(0), std::string("205"));
    s.findChild<QLineEdit*>("searchEdit")->setText(QStringLiteral("رضا"));  // رضایی and رضا کریمی
    QCOMPARE(s.model()->rowCount(), 2);
    QCOMPARE(s.findChild<QLabel*>("countLabel")->text(), QStringLiteral("2 از 3"));
    s.findChild<QLineEdit*>("searchEdit")->setText(QStringLiteral("نیست"));
    QCOMPARE(s.model()->rowCount(), 0);
    s.findChild<QLineEdit*>("searchEdit")->clear();
    QCOMPARE(s.model()->rowCount(), 3);
  }

  // A large year is handed to the view a chunk at a time.
  void aLargeYearIsFetchedAsItIsShown() {
    StaffWindow& s = staff();
    {
      vestara::store::Records::Writer writer(*s.records());
      const InputTexts in = inputs(9, "72000000", "11000000", "50");
      for (int i = 0; i < 1000; ++i) {
        writer.touchEmployee(std::to_string(10000 + i), "n" + std::to_string(i));
        auto d = vestara::store::computeDecree(std::to_string(10000 + i), 1403, kBase1403, in);
        writer.saveDecree(d);
      }
      writer.commit();
    }
    s.showYear(1403);
    QCOMPARE(s.model()->totalRows(), 1000);
    QCOMPARE(s.model()->rowCount(), StaffModel::kChunk);
    QVERIFY(s.model()->canFetchMore({}));
    s.selectNumber("10999");  // fetches down to it
    QCOMPARE(s.model()->rowCount(), 1000);
    QCOMPARE(s.selectedNumber(), std::optional<std::string>("10999"));
  }

  // An export named like the open records file, under any name that leads
  // to it, is refused in Persian and the file stays as it was.
  void anExportOntoTheRecordsFileIsRefused() {
    StaffWindow& s = staff();
    addThree(s);
    const QString db = dir_->filePath("vestara.db");
    QVERIFY(QFile::link(db, dir_->filePath("link.csv")));
    QFile before(db);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    for (const QString& name : {db, dir_->filePath("link.csv"), dir_->filePath("./vestara.db-journal")}) {
      const QString failure = s.exportRoster(name.toStdString());
      QVERIFY2(failure.startsWith(QStringLiteral("فهرست نوشته نشد: ")), qPrintable(failure));
      QVERIFY2(failure.contains(QStringLiteral("همان پرونده کارکنان")), qPrintable(failure));
    }
    QFile after(db);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), bytes);
    QVERIFY(!QFile::exists(dir_->filePath("vestara.db-journal")));
    QCOMPARE(s.records()->currentDecree("101", 1403).has_value(), true);
  }

  // Export a year, import it into another: the same totals; PDFs named by
  // number and name, and a cancelled run stops.
  void rosterFilesAndPdfs() {
    StaffWindow& s = staff();
    addThree(s);
    const std::string roster = dir_->filePath("1403.csv").toStdString();
    QCOMPARE(s.exportRoster(roster), QString());
    s.setBaseDataInBoxes(kBase1403);
    s.showYear(1499);
    QCOMPARE(s.model()->totalRows(), 0);
    QCOMPARE(s.importRoster(roster), QString());
    QCOMPARE(s.model()->totalRows(), 3);
    for (const char* n : {"101", "205", "300"}) {
      QCOMPARE(s.records()->currentDecree(n, 1499)->total, s.records()->currentDecree(n, 1403)->total);
    }

    // The same roster with one name typed elsewhere (a Windows-1256 «ی»):
    // refused in Persian, where the byte is, and no one renamed.
    QFile file(QString::fromStdString(roster));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    const qsizetype lineEnd = bytes.indexOf('\n');
    const qsizetype at = bytes.indexOf(QByteArray("\xDB\x8C"), lineEnd);  // the first «ی» of the rows
    QVERIFY(at > 0);
    bytes.replace(at, 2, QByteArray("\xED"));
    const QString strayPath = dir_->filePath("stray.csv");
    QFile stray(strayPath);
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.write(bytes);
    stray.close();
    const std::string line = std::to_string(bytes.left(at).count('\n') + 1);
    QCOMPARE(s.importRoster(strayPath.toStdString()),
             QString::fromStdString("فهرست وارد نشد: خط " + line + "، بایت " + std::to_string(at + 1) +
                                    " پرونده (0xED) در متنی که جای دیگرش UTF-8 است UTF-8 نیست؛ چیزی خوانده نشد. "
                                    "فهرست را دوباره با UTF-8 ذخیره کنید."));
    const std::pair<const char*, std::string> names[] = {
        {"101", "علی رضایی"}, {"205", "مریم احمدی"}, {"300", "رضا کریمی"}};
    for (const auto& [number, name] : names) QCOMPARE(s.records()->employee(number)->name, name);

    const QString pdfs = dir_->filePath("pdf");
    QVERIFY(QDir().mkpath(pdfs));
    QCOMPARE(s.writePdfs(pdfs.toStdString(), {"101", "205"}), QString());
    const QStringList files = QDir(pdfs).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files, (QStringList{QStringLiteral("101-علی_رضایی-1499.pdf"), QStringLiteral("205-مریم_احمدی-1499.pdf")}));
    QVERIFY(QFileInfo(QDir(pdfs).filePath(files[0])).size() > 1000);
    QVERIFY(QDir(pdfs).removeRecursively());
    QVERIFY(QDir().mkpath(pdfs));
    QCOMPARE(s.writePdfs(pdfs.toStdString(), {"101", "205", "300"}, [](int done) { return done < 1; }), QString());
    QCOMPARE(QDir(pdfs).entryList(QDir::Files).size(), 1);
  }

  // Print: the report's preview of a stored decree, in its allowance mode,
  // with the name from the record (the calculator's name box is not used).
  void printTakesTheNameFromTheRecord() {
    StaffWindow& s = staff();
    InputTexts makhsus = inputs(6, "58000000", "7500000", "40");
    vestara::store::inputText(makhsus, Control::RadioButton2) = "1";
    vestara::store::inputText(makhsus, Control::Edit6) = "0";
    vestara::store::inputText(makhsus, Control::Edit10) = "30";
    QCOMPARE(s.saveEmployee({"205", "مریم احمدی", ""}, makhsus), QString());
    QCOMPARE(w_->Edit1->text(), QString());
    QCOMPARE(s.printDecree("205"), QString());
    QVERIFY(s.reportWindow() && s.reportWindow()->preview());
    const auto& page = s.reportWindow()->page();
    bool named = false;
    for (const auto& label : page.labels()) named = named || label.text == QStringLiteral("مریم احمدی");
    QVERIFY(named);
    QCOMPARE(page.label(u"QRLabel31")->text, QStringLiteral("درصد فوق العاده مخصوص:"));
    // «ریز محاسبات» is offered: ticked, the stored decree's details pages
    // follow the decree page.
    auto* preview = s.reportWindow()->preview();
    auto* details = preview->findChild<QCheckBox*>(QStringLiteral("detailsCheck"));
    QVERIFY(details && details->isEnabled());
    QCOMPARE(preview->pageCount(), 1);
    details->setChecked(true);
    QVERIFY(preview->showsDetails());
    QVERIFY(preview->pageCount() > 1);
    preview->close();
    QVERIFY(!s.printDecree("999").isEmpty());
  }

  // A stored decree prints as it was stored: a decree whose stored amounts
  // today's engine would not give (crafted here beside the records layer)
  // shows its stored total and amounts, never a recomputed one.
  void aStoredDecreePrintsAsStored() {
    StaffWindow& s = staff();
    QCOMPARE(s.saveEmployee({"205", "مریم احمدی", ""}, inputs(6, "58000000", "7500000", "40")), QString());
    const std::string computedTotal = s.records()->currentDecree("205", 1403)->total;
    {
      std::string columns = "employee, year, made_at, version, fingerprint, failure";
      for (Control c : vestara::store::inputControls()) columns += ", " + std::string(vestara::calc::controlName(c));
      std::string components;
      for (const auto& c : vestara::calc::kComponents) {
        components += ", ";
        components += std::string(c.name) == "Koll" ? "1234" : std::string(c.name) == "Aele" ? "777" : c.name;
      }
      std::string plainComponents;
      for (const auto& c : vestara::calc::kComponents) plainComponents += std::string(", ") + c.name;
      vestara::store::sql::Connection db(s.records()->path(), vestara::store::sql::Connection::Mode::ReadWrite);
      db.exec("INSERT INTO decrees(" + columns + ", supersedes, E16" + plainComponents + ") SELECT " + columns +
              ", id, '1,234 ریال'" + components + " FROM current_decrees WHERE employee = '205'");
    }
    QCOMPARE(s.records()->currentDecree("205", 1403)->total, std::string("1,234 ریال"));
    QCOMPARE(s.printDecree("205"), QString());
    QVERIFY(s.reportWindow() && s.reportWindow()->preview());
    QStringList texts;
    for (const auto& label : s.reportWindow()->page().labels()) texts << label.text;
    QVERIFY2(texts.contains(QStringLiteral("1,234 ریال")), qPrintable(texts.join(u'|')));
    QVERIFY(texts.contains(QStringLiteral("777 ریال")));
    QVERIFY(!texts.contains(u8(computedTotal)));
    s.reportWindow()->preview()->close();

    // The PDF is drawn from the same stored decree.
    const QString pdfs = dir_->filePath("stored");
    QVERIFY(QDir().mkpath(pdfs));
    QCOMPARE(s.writePdfs(pdfs.toStdString(), {"205"}), QString());
    QCOMPARE(QDir(pdfs).entryList(QDir::Files).size(), 1);
  }
};

QTEST_MAIN(StaffWindowTest)
#include "staff_window_test.moc"
