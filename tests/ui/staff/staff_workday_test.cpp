// The staff window through a clerk's day, headless: Persian digits in every
// number box and Persian reasons naming the box, no edit lost or cut, no
// amount of another employee left on screen, a search that folds spellings,
// the rows an import left out, a backup, the change column's reading order
// and the main window's Tab walk past the staff button.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextLayout>
#include <QtTest>
#include <sys/stat.h>

#include "store/records.h"
#include "ui/staff/decree_editor.h"
#include "ui/staff/import_results.h"
#include "ui/staff/number_box.h"
#include "ui/staff/staff_model.h"
#include "ui/staff/staff_window.h"
#include "ui/staff/unsaved_question.h"
#include "../window_session.h"
#include "staff_fixture.h"

using vestara::calc::Control;
using vestara::store::InputTexts;
using vestara::ui::staff::DecreeEditor;
using vestara::ui::staff::StaffModel;
using vestara::ui::staff::StaffWindow;
using vestara::ui::staff::Unsaved;

using vestara::tests::staff::inputs;
using vestara::tests::staff::kBase1403;
using vestara::tests::staff::kBase1404;
using vestara::tests::staff::u8;
using vestara::tests::staff::edit;

namespace {

// Typed a character at a time as a keyboard of any language sends it
// (QTest::keyClicks knows Latin keys only).
void typeText(QWidget* widget, const QString& text) {
  for (QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &release);
  }
}

bool hasLatinWord(const QString& text) {
  static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
  return text.contains(word);
}

}  // namespace

class StaffWorkdayTest : public QObject, private WindowSession {
  Q_OBJECT

  QStringList said_;
  QStringList questions_;
  QStringList asked_;             // the save / discard / cancel questions
  Unsaved unsavedAnswer_ = Unsaved::Cancel;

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

  static QLineEdit* baseBox(StaffWindow& s, const char* name) { return s.findChild<QLineEdit*>(QString::fromLatin1(name)); }

  // Types into a base-data box as a clerk does (textEdited follows).
  static void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, text);
  }

 private slots:
  void initTestCase() {
    startSession(this);
    // Messages are kept to be checked; a question (such as how many decrees
    // a base-data change recomputes) is answered yes and kept apart.
    StaffWindow::setPrompt([this](QWidget*, const QString& text, bool question) {
      (question ? questions_ : said_).append(text);
      return true;
    });
    vestara::ui::staff::setUnsavedPrompt([this](QWidget*, const QString& text) {
      asked_.append(text);
      return unsavedAnswer_;
    });
  }
  void init() {
    enterTestDir();
    said_.clear();
    questions_.clear();
    asked_.clear();
    unsavedAnswer_ = Unsaved::Cancel;
  }
  void cleanup() {
    // Nothing left unsaved blocks the windows going.
    if (w_ && w_->staffWindow()) unsavedAnswer_ = Unsaved::Discard;
    leaveTestDir();
  }

  // The editor reads Persian digits, «٫» and grouped thousands and keeps the
  // texts with ASCII digits; a text that is no number is named by its box,
  // the save button is off and the dialog stays open.
  void editorTakesPersianNumbers() {
    StaffWindow& s = staff();
    DecreeEditor editor(1403, kBase1403, {}, std::nullopt);
    editor.numberEdit()->setText(QStringLiteral("۱۰۱"));
    editor.nameEdit()->setText(QStringLiteral("علی رضایی"));
    static_cast<QComboBox*>(editor.inputWidget(Control::ComboBox2))->setCurrentIndex(9);
    static_cast<QComboBox*>(editor.inputWidget(Control::ComboBox3))->setCurrentIndex(0);
    edit(editor, Control::EHGabl)->setText(QStringLiteral("۷۲٬۰۰۰٬۰۰۰"));
    edit(editor, Control::EAGabl)->setText(QStringLiteral("11,000,000"));
    edit(editor, Control::Edit26)->setText(QStringLiteral("٥"));  // Arabic-Indic
    edit(editor, Control::Edit5)->setText(QStringLiteral("۴۷٫۵"));
    edit(editor, Control::Edit7)->setText(QStringLiteral("۱۰۰"));
    QVERIFY2(editor.savable(), qPrintable(editor.reason()));
    QVERIFY(editor.saveButton()->isEnabled());
    const InputTexts in = editor.inputs();
    QCOMPARE(vestara::store::inputText(in, Control::EHGabl), std::string("72000000"));
    QCOMPARE(vestara::store::inputText(in, Control::EAGabl), std::string("11000000"));
    QCOMPARE(vestara::store::inputText(in, Control::Edit26), std::string("5"));
    QCOMPARE(vestara::store::inputText(in, Control::Edit5), std::string("47.5"));
    QCOMPARE(editor.decree().total,
             vestara::store::computeDecree("101", 1403, kBase1403, inputs(9, "72000000", "11000000", "47.5")).total);
    QCOMPARE(s.saveEmployee(editor.employee(), in), QString());
    QCOMPARE(s.records()->currentDecree("101", 1403)->total, editor.decree().total);

    // Not a number: the reason names the box, as typed, in Persian.
    edit(editor, Control::Edit5)->setText(QStringLiteral("۴۱۰۰۰x"));
    QVERIFY(!editor.savable());
    QCOMPARE(editor.reason(), QStringLiteral("درصد فوق العاده شغل: «۴۱۰۰۰x» عدد نیست"));
    QVERIFY(editor.outcomeLabel()->text().contains(editor.reason()));
    QCOMPARE(edit(editor, Control::Edit5)->toolTip(), editor.reason());
    QVERIFY(!editor.saveButton()->isEnabled());
    editor.show();
    editor.accept();
    QVERIFY(editor.isVisible());
    QCOMPARE(editor.result(), int(QDialog::Rejected));
    // The whole-number box says so; a failing check of the engine speaks Persian too.
    edit(editor, Control::Edit5)->setText(QStringLiteral("50"));
    edit(editor, Control::Edit9)->setText(QStringLiteral("۱٫"));
    QCOMPARE(editor.reason(), QStringLiteral("تعداد فرزند: «۱٫» عدد صحیح نیست"));
    edit(editor, Control::Edit9)->setText(QStringLiteral("0"));
    edit(editor, Control::Edit7)->clear();
    QVERIFY(!editor.savable());
    QVERIFY2(!hasLatinWord(editor.reason()) && editor.reason().contains(QStringLiteral("جذب")), qPrintable(editor.reason()));
    edit(editor, Control::Edit7)->setText(QStringLiteral("100"));
    QVERIFY(editor.savable());
    QCOMPARE(edit(editor, Control::Edit5)->toolTip(), QString());  // the mark goes with the fault
    editor.accept();
    QCOMPARE(editor.result(), int(QDialog::Accepted));
  }

  // The base-data boxes: Persian digits stored with ASCII ones; a bad value
  // refused naming its box; next year's base data the same.
  void baseDataTakesPersianNumbers() {
    StaffWindow& s = staff();
    addThree(s);
    auto* save = s.findChild<QPushButton*>(QStringLiteral("saveBaseButton"));
    typeInto(baseBox(s, "Edit11"), QStringLiteral("۴۱۰۰۰x"));
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(said_, QStringList{QStringLiteral("ضریب سال جدید: «۴۱۰۰۰x» عدد نیست")});
    QCOMPARE(s.records()->yearBase(1403), kBase1403);
    // The table's reasons while the box holds it are Persian, never the engine's English.
    for (int row = 0; row < s.model()->rowCount(); ++row) {
      const QString status = s.model()->data(s.model()->index(row, StaffModel::Status), Qt::DisplayRole).toString();
      QVERIFY2(!hasLatinWord(status) && status.contains(QStringLiteral("عدد نیست")), qPrintable(status));
    }
    said_.clear();
    typeInto(baseBox(s, "Edit11"), QStringLiteral("۹۵٬۰۰۰"));
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY2(said_.isEmpty(), qPrintable(said_.join(u'|')));
    QCOMPARE(s.records()->yearBase(1403)->at(0), std::string("95000"));
    QVERIFY(!s.baseDataEdited());
    typeInto(baseBox(s, "EOlad"), QString());
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(said_, QStringList{QStringLiteral("مبلغ حق اولاد در سال جدید: نوشته نشده است")});
    s.setBaseDataInBoxes(*s.records()->yearBase(1403));

    // Next year: the example of a clerk's typing slip, then Persian digits stored as ASCII.
    auto next = kBase1404;
    next[0] = "۴۱۰۰۰x";
    QCOMPARE(s.makeNextYear(1404, next), QStringLiteral("ضریب سال جدید: «۴۱۰۰۰x» عدد نیست"));
    QVERIFY(!s.records()->yearBase(1404));
    next[0] = "۱۰۰٬۰۰۰";
    next[1] = "۱۸٫۵";
    QCOMPARE(s.makeNextYear(1404, next), QString());
    QCOMPARE(s.records()->yearBase(1404)->at(0), std::string("100000"));
    QCOMPARE(s.records()->yearBase(1404)->at(1), std::string("18.5"));
  }

  // Reasons from below the windows as a clerk reads them.
  void reasonsAreSaidInPersian_data() {
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("expected");
    QTest::newRow("decimal") << "'5o' is not a valid floating point value" << QStringLiteral("«5o» عدد نیست");
    QTest::newRow("whole") << "'1.5' is not a valid integer value" << QStringLiteral("«1.5» عدد صحیح نیست");
    QTest::newRow("write") << "cannot write «/x/a.csv»: Permission denied"
                           << QStringLiteral("«/x/a.csv» نوشته نشد: اجازه نوشتن در آن‌جا نیست");
    QTest::newRow("year") << "the records file has no year 1402" << QStringLiteral("پرونده کارکنان سال 1402 را ندارد");
    QTest::newRow("record") << "record 7: the text is not valid UTF-8"
                            << QStringLiteral("سطر 7 فهرست: متن با UTF-8 درست نوشته نشده است");
    QTest::newRow("no number column") << "the roster has no PersonnelNo column"
                                      << QStringLiteral("فهرست ستون PersonnelNo ندارد");
    QTest::newRow("locked") << "database is locked"
                            << QStringLiteral("پرونده کارکنان در دست برنامه دیگری است؛ کمی بعد دوباره بکوشید");
    QTest::newRow("Persian as it is") << QStringLiteral("ستون «گروه»: '0' گروهی از 1 تا 20 نیست")
                                      << QStringLiteral("ستون «گروه»: '0' گروهی از 1 تا 20 نیست");
  }
  void reasonsAreSaidInPersian() {
    QFETCH(QString, reason);
    QFETCH(QString, expected);
    QCOMPARE(vestara::ui::staff::persianReason(reason.toStdString()), expected);
    // Whatever English is left is introduced in Persian.
    const QString other = vestara::ui::staff::persianReason("disk I/O error");
    QVERIFY(other.startsWith(QStringLiteral("کار انجام نشد")));
  }

  // A stored text longer than the box's typing limit opens and saves as it
  // is stored; typing is still limited.
  void storedTextsOpenAsStored() {
    StaffWindow& s = staff();
    InputTexts in = inputs(9, "72000000", "11000000", "50");
    vestara::store::inputText(in, Control::Edit34) = "12.5";  // as a roster may store it
    QCOMPARE(s.saveEmployee({"101", "علی رضایی", ""}, in), QString());
    s.selectNumber("101");
    bool checked = false;
    QTimer::singleShot(0, this, [&] {
      auto* editor = qobject_cast<DecreeEditor*>(QApplication::activeModalWidget());
      if (!editor) return;
      QLineEdit* box = edit(*editor, Control::Edit34);
      checked = box->text() == QStringLiteral("12.5") && !editor->changed();
      QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    });
    s.editClicked();
    QVERIFY(checked);
    QCOMPARE(vestara::store::inputText(s.records()->currentDecree("101", 1403)->inputs, Control::Edit34),
             std::string("12.5"));

    // Typing: a fourth character is refused, Persian digits count once folded.
    DecreeEditor editor(1403, kBase1403, *s.records()->employee("101"), s.records()->currentDecree("101", 1403)->inputs);
    QLineEdit* box = edit(editor, Control::Edit34);
    QCOMPARE(box->text(), QStringLiteral("12.5"));
    box->setFocus();
    box->end(false);
    QTest::keyClicks(box, QStringLiteral("7"));
    QCOMPARE(box->text(), QStringLiteral("12.5"));
    box->clear();
    typeText(box, QStringLiteral("۱۲۳۴"));
    QCOMPARE(box->text(), QStringLiteral("۱۲۳"));
    QCOMPARE(vestara::store::inputText(editor.inputs(), Control::Edit34), std::string("123"));
  }

  // Closing the editor with changes asks; cancel stays, discard closes,
  // save saves only a decree that computes.
  void theEditorAsksBeforeClosing() {
    staff();
    DecreeEditor editor(1403, kBase1403, {"101", "علی رضایی", ""}, inputs(9, "72000000", "11000000", "50"));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.close();  // unchanged: no question
    QVERIFY(asked_.isEmpty());
    QVERIFY(!editor.isVisible());

    editor.show();
    edit(editor, Control::Edit5)->setText(QStringLiteral("5x"));
    unsavedAnswer_ = Unsaved::Cancel;
    editor.close();
    QCOMPARE(asked_.size(), 1);
    QVERIFY(editor.isVisible());
    unsavedAnswer_ = Unsaved::Save;  // does not compute: stays open
    QTest::keyClick(&editor, Qt::Key_Escape);
    QCOMPARE(asked_.size(), 2);
    QVERIFY(editor.isVisible());
    edit(editor, Control::Edit5)->setText(QStringLiteral("55"));
    editor.close();
    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.result(), int(QDialog::Accepted));

    DecreeEditor other(1403, kBase1403, {"101", "علی رضایی", ""}, inputs(9, "72000000", "11000000", "50"));
    other.show();
    edit(other, Control::Edit5)->setText(QStringLiteral("60"));
    unsavedAnswer_ = Unsaved::Discard;
    other.close();
    QVERIFY(!other.isVisible());
    QCOMPARE(other.result(), int(QDialog::Rejected));
  }

  // Unsaved base data are asked about on a year switch, a file switch,
  // closing the staff window and quitting.
  void unsavedBaseDataAreAsked() {
    StaffWindow& s = staff();
    addThree(s);
    QCOMPARE(s.makeNextYear(1404, kBase1404), QString());
    auto* yearBox = s.findChild<QComboBox*>(QStringLiteral("yearBox"));
    typeInto(baseBox(s, "Edit11"), QStringLiteral("۱۱۰۰۰۰"));
    QVERIFY(s.baseDataEdited());

    // Year switch: cancel stays on 1404 with the edit.
    unsavedAnswer_ = Unsaved::Cancel;
    yearBox->setFocus();
    QTest::keyClick(yearBox, Qt::Key_Up);  // to 1403
    QTRY_COMPARE(asked_.size(), 1);
    QVERIFY(asked_[0].contains(QStringLiteral("1404")));
    QCOMPARE(s.year(), 1404);
    QCOMPARE(yearBox->currentText(), QStringLiteral("1404"));
    QCOMPARE(baseBox(s, "Edit11")->text(), QStringLiteral("۱۱۰۰۰۰"));

    // A file switch, closing and quitting: each asks; cancel keeps everything.
    QVERIFY(!s.openRecords(dir_->filePath("other.db").toStdString()));
    QCOMPARE(asked_.size(), 2);
    QVERIFY(!QFile::exists(dir_->filePath("other.db")));
    s.close();
    QCOMPARE(asked_.size(), 3);
    QVERIFY(s.isVisible());
    w_->close();
    QCOMPARE(asked_.size(), 4);
    QVERIFY(w_->isVisible());
    QVERIFY(s.isVisible());

    // Save: stored with ASCII digits, then the switch goes on.
    unsavedAnswer_ = Unsaved::Save;
    yearBox->setFocus();
    QTest::keyClick(yearBox, Qt::Key_Up);
    QTRY_COMPARE(s.year(), 1403);
    QCOMPARE(s.records()->yearBase(1404)->at(0), std::string("110000"));
    QCOMPARE(s.baseDataInBoxes(), kBase1403);

    // Discard: the stored base data come back, nothing stored.
    typeInto(baseBox(s, "Edit11"), QStringLiteral("1"));
    unsavedAnswer_ = Unsaved::Discard;
    s.close();
    QVERIFY(!s.isVisible());
    QCOMPARE(s.baseDataInBoxes(), kBase1403);
    QCOMPARE(s.records()->yearBase(1403), kBase1403);
    QCOMPARE(asked_.size(), 6);
    QVERIFY(said_.isEmpty());
  }

  // Opening an employee in the calculator empties the previous one's
  // amounts; another records file shows only its own years, base data and rows.
  void nothingStaleStaysOnScreen() {
    StaffWindow& s = staff();
    addThree(s);
    MainWindow& w = *w_;
    QCOMPARE(s.openInCalculator("205"), QString());
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    QVERIFY(w.resultsValid());
    QVERIFY(w.E1->text() != QStringLiteral("0"));
    QCOMPARE(s.openInCalculator("101"), QString());
    QVERIFY(!w.resultsValid());
    for (QLineEdit* box : {w.E1, w.E2, w.E4, w.E11, w.E12}) QCOMPARE(box->text(), QStringLiteral("0"));
    QCOMPARE(w.Edit5->text(), QStringLiteral("50"));

    s.findChild<QLineEdit*>(QStringLiteral("searchEdit"))->setText(QStringLiteral("رضا"));
    const std::string other = dir_->filePath("other.db").toStdString();
    {
      std::string reason;
      auto records = vestara::store::Records::open(other, reason);
      QVERIFY(records);
      vestara::store::Records::Writer writer(*records);
      writer.putYear(1402, kBase1404);
      writer.commit();
    }
    QVERIFY(s.openRecords(other));
    QCOMPARE(s.year(), 1402);
    QCOMPARE(s.findChild<QComboBox*>(QStringLiteral("yearBox"))->count(), 1);
    QCOMPARE(s.baseDataInBoxes(), kBase1404);
    QCOMPARE(s.model()->totalRows(), 0);
    QCOMPARE(s.findChild<QLabel*>(QStringLiteral("countLabel"))->text(), QStringLiteral("0 از 0"));
    QVERIFY(s.findChild<QLineEdit*>(QStringLiteral("searchEdit"))->text().isEmpty());
    // The file's whole path, read left to right.
    QCOMPARE(s.findChild<QLabel*>(QStringLiteral("fileLabel"))->text(),
             QStringLiteral("\u2066%1\u2069").arg(QDir::toNativeSeparators(QFileInfo(u8(other)).absoluteFilePath())));

    // A file with no year: no base data of the file before.
    QVERIFY(s.openRecords(dir_->filePath("empty.db").toStdString()));
    QCOMPARE(s.year(), 0);
    QCOMPARE(s.baseDataInBoxes(), vestara::calc::BaseDataLines{});
    QCOMPARE(s.findChild<QComboBox*>(QStringLiteral("yearBox"))->count(), 0);
    QVERIFY(said_.isEmpty());
  }

  // The search folds Arabic letters, Persian digits and ZWNJ as personnel numbers are folded.
  void searchFoldsSpellings_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("Arabic yeh") << QStringLiteral("علي") << QStringList{"101"};
    QTest::newRow("alef maksura") << QStringLiteral("علی رضائى") << QStringList{};
    QTest::newRow("Arabic kaf and yeh") << QStringLiteral("كريمي") << QStringList{"300"};
    QTest::newRow("ZWNJ") << QStringLiteral("رضا\u200cیی") << QStringList{"101"};
    QTest::newRow("Persian digits") << QStringLiteral("۲۰") << QStringList{"205"};
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("٣٠٠") << QStringList{"300"};
    QTest::newRow("Latin case") << QStringLiteral("SMITH") << QStringList{"400"};
    QTest::newRow("not across number and name") << QStringLiteral("1علی") << QStringList{};
  }
  void searchFoldsSpellings() {
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    StaffWindow& s = staff();
    addThree(s);
    QCOMPARE(s.saveEmployee({"400", "John Smith", ""}, inputs(9, "72000000", "11000000", "50")), QString());
    typeText(s.findChild<QLineEdit*>(QStringLiteral("searchEdit")), typed);
    QStringList shown;
    for (int row = 0; row < s.model()->rowCount(); ++row) shown << u8(s.numberAt(row));
    QCOMPARE(shown, found);
  }

  // An import lists the rows it left out with their reasons, savable as CSV.
  void importListsTheRowsLeftOut() {
    StaffWindow& s = staff();
    QFile roster(dir_->filePath("roster.csv"));
    QVERIFY(roster.open(QIODevice::WriteOnly));
    roster.write(QStringLiteral("PersonnelNo,Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\n"
                                "1001,علی رضایی,10,0,72000000,11000000,5,50,100\n"
                                "1002,مریم احمدی,7,0,58000000,7500000,5,۵x,100\n"
                                "۱۰۰۱,رضا کریمی,10,0,72000000,11000000,5,50,100\n"
                                "1003,سارا نیکو,7,0,58000000,7500000,5,40,100\n")
                     .toUtf8());
    roster.close();
    QCOMPARE(s.importRoster(roster.fileName().toStdString()), QString());
    QCOMPARE(s.model()->totalRows(), 2);
    auto* results = s.importResults();
    QVERIFY(results && results->isVisible());
    QCOMPARE(results->summary()->text(), QStringLiteral("2 ردیف وارد شد؛ 2 ردیف زیر وارد نشد:"));
    QTableWidget* table = results->table();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("2"));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("1002"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("مریم احمدی"));
    QVERIFY2(table->item(0, 3)->text().contains(QStringLiteral("۵x")), qPrintable(table->item(0, 3)->text()));
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("3"));
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("۱۰۰۱"));
    for (int r = 0; r < 2; ++r) QVERIFY2(!hasLatinWord(table->item(r, 3)->text()), qPrintable(table->item(r, 3)->text()));

    const QString csv = dir_->filePath("left-out.csv");
    QCOMPARE(results->saveTo(csv.toStdString()), QString());
    QFile saved(csv);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));  // a spreadsheet reads it as UTF-8
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("ردیف,شماره پرسنلی,نام,علت"));
    QVERIFY(lines[1].startsWith(QStringLiteral("2,1002,مریم احمدی,")));
    QVERIFY(lines[2].startsWith(QStringLiteral("3,۱۰۰۱,رضا کریمی,")));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(csv).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0600u);
    QVERIFY(!results->saveTo(dir_->filePath("no/such/folder.csv").toStdString()).isEmpty());

    // An import with every row in shows no list.
    s.setBaseDataInBoxes(kBase1403);
    s.showYear(1404);
    QFile good(dir_->filePath("good.csv"));
    QVERIFY(good.open(QIODevice::WriteOnly));
    good.write("PersonnelNo,Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\n"
               "1001,a,10,0,72000000,11000000,5,50,100\n");
    good.close();
    QCOMPARE(s.importRoster(good.fileName().toStdString()), QString());
    QVERIFY(!s.importResults());
    QVERIFY(said_.isEmpty());
  }

  // A backup of the open file, private to its owner; never over the file itself.
  void backupCopiesTheOpenFile() {
    StaffWindow& s = staff();
    addThree(s);
    const QString copy = dir_->filePath("copy.db");
    QCOMPARE(s.backupTo(copy.toStdString()), QString());
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(copy).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0600u);
    std::string reason;
    auto copied = vestara::store::Records::open(copy.toStdString(), reason);
    QVERIFY2(copied, reason.c_str());
    QCOMPARE(copied->currentDecree("205", 1403)->total, s.records()->currentDecree("205", 1403)->total);
    const QString refused = s.backupTo(s.records()->path());
    QVERIFY2(refused.startsWith(QStringLiteral("پشتیبان نوشته نشد: ")) && !hasLatinWord(refused.section(u'«', 0, 0)),
             qPrintable(refused));
    QVERIFY(s.findChild<QPushButton*>(QStringLiteral("backupButton")));
    QCOMPARE(s.records()->currentDecree("205", 1403)->total, copied->currentDecree("205", 1403)->total);
  }

  // "+17.5 %" reads with its sign first in the right-to-left table.
  void theChangeReadsLeftToRight() {
    StaffWindow& s = staff();
    addThree(s);
    QCOMPARE(s.makeNextYear(1404, kBase1404), QString());
    const QString change = s.model()->data(s.model()->index(0, StaffModel::Change), Qt::DisplayRole).toString();
    QVERIFY(change.contains(QStringLiteral("+")) && change.contains(QStringLiteral(" %")));
    // Laid out as the view lays out a cell of a right-to-left row.
    const auto xOf = [](const QString& text, QChar ch) {
      QTextLayout layout(text, QApplication::font());
      QTextOption option;
      option.setTextDirection(Qt::RightToLeft);
      layout.setTextOption(option);
      layout.beginLayout();
      layout.createLine();
      layout.endLayout();
      // Where the character's glyph is drawn (a cursor's place at the edge
      // of a left-to-right run would be ambiguous).
      const auto runs = layout.glyphRuns(static_cast<int>(text.indexOf(ch)), 1);
      return runs.isEmpty() ? -1.0 : runs.first().boundingRect().left();
    };
    QVERIFY2(xOf(change, u'+') < xOf(change, u'%'), qPrintable(change));
    // Without the isolation the sign would read last: the check can tell.
    QString bare = change;
    bare.remove(QChar(0x2066)).remove(QChar(0x2069));
    QVERIFY(xOf(bare, u'+') > xOf(bare, u'%'));
  }

  // The staff button is out of the Tab walk; the mouse and Ctrl+O reach it.
  void theStaffButtonIsOutOfTheTabWalk() {
    MainWindow& w = open();
    QCOMPARE(w.StaffButton->focusPolicy(), Qt::NoFocus);
    w.Edit17->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.Edit17);
    for (QWidget* next : {static_cast<QWidget*>(w.Ba), static_cast<QWidget*>(w.EOlad), static_cast<QWidget*>(w.EAele),
                          static_cast<QWidget*>(w.Button1)}) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget()->objectName(), next->objectName());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.EAele));
    QTest::mouseClick(w.StaffButton, Qt::LeftButton);
    QVERIFY(w.staffWindow() && w.staffWindow()->isVisible());
    w.staffWindow()->close();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(w.staffWindow()->isVisible());
  }
};

QTEST_MAIN(StaffWorkdayTest)
#include "staff_workday_test.moc"
