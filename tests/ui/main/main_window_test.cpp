// The main window, driven headless: its first showing, typing, which edits
// blank the total, the press with its messages and focus, the mode switches,
// and info.ini in a temporary current directory.
//
// Message boxes go through MainWindow's seam and are recorded; a watchdog closes
// any other modal window, so a forgotten box fails the test instead of
// hanging it.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <clocale>
#include <memory>

#include <sys/stat.h>

#include "calc/controls.h"
#include "calc/pass.h"
#include "calc/results.h"
#include "calc/text_forms.h"
#include "ui/about/about_dialog.h"
#include "ui/main/main_window.h"
#include "../window_session.h"
#include "ui/report/report_window.h"

using vestara::calc::Control;

namespace {

QString u8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Types `text` one character at a time, as a keyboard would (QTest::keyClicks
// cannot send Persian characters).
void type(QWidget* w, const QString& text) {
  for (QChar ch : text) {
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
}

const QString kZero = QStringLiteral("0");

}  // namespace

class MainWindowTest : public QObject, private WindowSession {
  Q_OBJECT

 private:
  QString path(const char* name) const { return dir_->filePath(QLatin1String(name)); }

  void writeFile(const char* name, const QByteArray& bytes) {
    QFile f(path(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  QByteArray readFile(const char* name) {
    QFile f(path(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
  }

  QLineEdit* edit(const char* name) {
    auto* e = w_->findChild<QLineEdit*>(QLatin1String(name));
    if (!e) qFatal("no edit %s", name);
    return e;
  }

 private slots:
  void initTestCase() { startSession(this); }

  void init() { enterTestDir(); }

  void cleanup() { leaveTestDir(); }

  // A run that puts a locale in the environment (CMakeLists.txt) names it in
  // VESTARA_EXPECT_LOCALE: that locale must be the one in effect, or the run
  // would prove nothing about it.
  void environmentLocaleIsInEffect() {
    const QByteArray expected = qgetenv("VESTARA_EXPECT_LOCALE");
    if (expected.isEmpty()) QSKIP("this run puts no locale in the environment");
    const char* set = std::setlocale(LC_ALL, "");
    QVERIFY2(set != nullptr, qPrintable(QStringLiteral("%1 is not installed (scripts/setup.d/locales.sh makes it)")
                                            .arg(QLatin1String(expected))));
    QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), expected);
  }

  // State: no info.ini. Action: open the window.
  // Expected: the first showing's texts, hints, states and frame.
  void firstShowingWithoutBaseData() {
    MainWindow& w = open();
    QVERIFY(messages_.isEmpty());
    QVERIFY(w.windowTitle().startsWith(
        QStringLiteral("نرم افزار محاسبه احکام کارگزینی براساس نظام هماهنگ پرداخت - (")));
    QVERIFY(w.windowTitle().endsWith(QStringLiteral(") نسخه v14")));
    QCOMPARE(w.size(), QSize(1207, 756));
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(w.layoutDirection(), Qt::RightToLeft);

    for (const char* name : {"E1", "E2", "E4", "E6", "E7", "E10", "E11", "E12", "E14", "EE9",
                             "EE8", "EE5", "EMaskan", "Edit4"}) {
      QCOMPARE(edit(name)->text(), kZero);
    }
    QCOMPARE(w.Edit4->toolTip(), QString());
    for (const char* name : {"Edit23", "Edit21", "Edit56", "Edit20", "Edit22", "Edit25", "Edit24",
                             "Edit40", "Edit16", "Edit18", "Edit37", "Edit32", "Edit45",
                             "Edit38"}) {
      QCOMPARE(edit(name)->text(), kZero);
      QCOMPARE(edit(name)->toolTip(), kZero);
    }
    QCOMPARE(w.E16->text(), QString());
    QVERIFY(!w.resultsValid());
    QCOMPARE(w.Edit6->text(), QStringLiteral("20"));
    QCOMPARE(w.Edit10->text(), kZero);
    QVERIFY(!w.Edit6->isEnabled());
    QVERIFY(!w.Edit10->isEnabled());
    QVERIFY(w.RadioButton1->isChecked());
    QCOMPARE(w.Label36->text(), QStringLiteral("فوق العاده خاص:"));
    QCOMPARE(w.reportCaptions().percentCaption, QStringLiteral("درصد فوق العاده خاص:"));
    QCOMPARE(w.reportCaptions().percentLeft, 583);
    QCOMPARE(w.reportCaptions().amountCaption, QStringLiteral("فوق العاده خاص:"));
    QCOMPARE(w.reportCaptions().amountLeft, 241);
    for (QLineEdit* e : {w.Edit11, w.Edit19, w.Edit14, w.Edit15, w.Edit17, w.EAele, w.EOlad,
                         w.Edit1, w.EHGabl, w.EAGabl, w.Edit26, w.Edit5, w.Edit7}) {
      QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
    }
    for (QLineEdit* e : {w.Edit13, w.Edit8, w.Edit44, w.Edit12, w.Edit27, w.Edit28, w.Edit29,
                         w.Edit31, w.Edit47, w.Edit48, w.Edit2, w.Edit3, w.Edit9, w.Edit34,
                         w.Edit35, w.Edit41}) {
      QCOMPARE(e->text(), kZero);
    }
    QCOMPARE(w.ComboBox2->currentIndex(), -1);
    QCOMPARE(w.ComboBox2->count(), 20);
    QCOMPARE(w.ComboBox3->currentIndex(), -1);
    QCOMPARE(w.ComboBox3->count(), 2);
    for (QCheckBox* box : {w.CheckBox1, w.CheckBox3, w.CheckBox5, w.CheckBox6, w.CheckBox7}) {
      QVERIFY2(box->isChecked(), qPrintable(box->objectName()));
    }
    for (QCheckBox* box : {w.CheckBox2, w.CheckBox4, w.CheckBox8, w.CheckBox11, w.CheckBox12,
                           w.CheckBox13, w.CheckBox14}) {
      QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
    }
    QVERIFY(!w.CheckBox1->isVisible());
    QVERIFY(!w.ListBox1->isVisible());
    QVERIFY(w.Edit40->isReadOnly());
    QVERIFY(w.E1->isReadOnly());
    QVERIFY(!w.Edit1->isReadOnly());
    QCOMPARE(w.Edit41->toolTip(),
             QStringLiteral("تفاوت تطبیق شامل افراد تنزل کرده به پست یا گروه پایین تر می شود"));
    QCOMPARE(w.CheckBox8->toolTip(), QStringLiteral("مخصوص مناطق مرزی/جنگی"));
    QCOMPARE(w.edit24Caption->toolTip(),
             QStringLiteral("20% برای لیسانس و پایین تر - 25% برای فوق لیسانس و بالاتر"));

    // Every control the engine names is a widget of that object name.
    for (std::size_t i = 0; i < vestara::calc::kControlCount; ++i) {
      const auto name = u8(std::string(vestara::calc::controlName(Control(i))));
      QVERIFY2(w.findChild<QWidget*>(name), qPrintable(name));
    }
  }

  void placesAsDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("GroupBox3") << "GroupBox3" << QRect(982, 8, 217, 736);
    QTest::newRow("GroupBox2") << "GroupBox2" << QRect(8, 8, 968, 411);
    QTest::newRow("GroupBox1") << "GroupBox1" << QRect(8, 420, 966, 327);
    QTest::newRow("Panel2") << "Panel2" << QRect(3, 22, 962, 308);
    QTest::newRow("Edit11") << "Edit11" << QRect(82, 61, 52, 24);
    QTest::newRow("EOlad") << "EOlad" << QRect(59, 409, 104, 24);
    QTest::newRow("Ba") << "Ba" << QRect(12, 695, 196, 32);
    QTest::newRow("Button1") << "Button1" << QRect(15, 342, 192, 52);
    QTest::newRow("ComboBox2") << "ComboBox2" << QRect(688, 19, 52, 22);
    QTest::newRow("Edit10") << "Edit10" << QRect(688, 266, 50, 24);
    QTest::newRow("Edit3") << "Edit3" << QRect(341, 252, 112, 24);
    QTest::newRow("ComboBox3") << "ComboBox3" << QRect(17, 19, 143, 22);
    QTest::newRow("Edit41") << "Edit41" << QRect(17, 250, 72, 22);
    QTest::newRow("E6") << "E6" << QRect(656, 17, 144, 24);
    QTest::newRow("Edit38") << "Edit38" << QRect(17, 192, 148, 24);
    QTest::newRow("EMaskan") << "EMaskan" << QRect(654, 221, 147, 27);
    QTest::newRow("E16") << "E16" << QRect(19, 222, 143, 24);
    QTest::newRow("Edit1") << "Edit1" << QRect(211, 262, 203, 27);
    QTest::newRow("Button2") << "Button2" << QRect(13, 261, 192, 32);
  }

  void placesAsDesigned() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    open();
    auto* widget = w_->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
  }

  // Tab order within the base data runs through the about button, and the
  // decree inputs run from the note-12 boxes to the insurance fund.
  void tabOrder() {
    MainWindow& w = open();
    auto walk = [&](QWidget* from, const QList<QWidget*>& expected) {
      from->setFocus();
      QTRY_COMPARE(QApplication::focusWidget(), from);
      for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), next->objectName());
      }
    };
    walk(w.Edit17, {w.Ba, w.EOlad, w.EAele});
    walk(w.Edit48, {w.Edit2, w.Edit3, w.ComboBox3, w.Edit9, w.CheckBox11});
    walk(w.Button1, {w.CheckBox3, w.CheckBox5, w.CheckBox6, w.CheckBox7, w.ComboBox2, w.EHGabl});
  }

  void typing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::newRow("digits drop a letter") << "Edit11" << "1a2" << "12";
    QTest::newRow("digits drop the full stop") << "Edit11" << "12.5" << "125";
    QTest::newRow("decimal cut at its length") << "Edit19" << "12.5" << "12.";
    QTest::newRow("decimal takes several stops") << "EHGabl" << "1.2.3" << "1.2.3";
    QTest::newRow("one character, a stop") << "Edit9" << "." << ".";
    QTest::newRow("one character only") << "Edit9" << "12" << "1";
    QTest::newRow("two digits, no stop") << "Edit26" << "1.234" << "12";
    QTest::newRow("minus and comma dropped") << "Edit5" << "-1,5" << "15";
    QTest::newRow("Persian digits dropped") << "Edit7" << QStringLiteral("۱۲٣") << "";
    // The Persian decimal separator and "/" enter "." in a decimal box, and
    // count against its length; a digits-only box and a free one keep them
    // as the filters say.
    QTest::newRow("Persian separator enters a stop") << "Edit5" << QStringLiteral("12٫5") << "12.5";
    QTest::newRow("slash enters a stop") << "EHGabl" << "12/5" << "12.5";
    QTest::newRow("entered stop within the length") << "Edit19" << QStringLiteral("1٫25") << "1.2";
    QTest::newRow("digits box drops both") << "Edit11" << QStringLiteral("1٫2/3") << "123";
    QTest::newRow("free box keeps both") << "Edit8" << QStringLiteral("1٫2/3") << QStringLiteral("1٫2/3");
    QTest::newRow("letters in Edit15") << "Edit15" << "ab1" << "ab1";
    QTest::newRow("letters in Edit8") << "Edit8" << QStringLiteral("x۵") << QStringLiteral("x۵");
    QTest::newRow("letters in Edit28") << "Edit28" << "y" << "y";
    QTest::newRow("control characters dropped") << "EAele" << "1\r\x1b\x16" "2" << "12";
    QTest::newRow("name takes anything") << "Edit1" << QStringLiteral("علی 2") << QStringLiteral("علی 2");
  }

  // State: the input emptied. Action: type the keys. Expected: the text.
  void typing() {
    QFETCH(QString, name);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    open();
    QLineEdit* e = edit(qPrintable(name));
    e->clear();
    type(e, keys);
    QCOMPARE(e->text(), expected);
  }

  void typingEditsAndLimits() {
    MainWindow& w = open();
    // Backspace is a typed character that passes.
    w.Edit11->clear();
    type(w.Edit11, "12");
    QTest::keyClick(w.Edit11, Qt::Key_Backspace);
    QCOMPARE(w.Edit11->text(), QStringLiteral("1"));

    // The limit counts only typing: a longer program-set text stays whole,
    // and typing into it adds nothing; a selection makes room.
    w.Edit26->setText("12345");
    QCOMPARE(w.Edit26->text(), QStringLiteral("12345"));
    type(w.Edit26, "6");
    QCOMPARE(w.Edit26->text(), QStringLiteral("12345"));
    w.Edit26->setText("12");
    w.Edit26->selectAll();
    type(w.Edit26, "3");
    QCOMPARE(w.Edit26->text(), QStringLiteral("3"));

    // Pasting from the context menu is not filtered; the Ctrl+V chord is a
    // typed control character and pastes nothing into a filtered input.
    QApplication::clipboard()->setText(QStringLiteral("x1,2"));
    w.Edit11->clear();
    QTest::keyClick(w.Edit11, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.Edit11->text(), QString());
    w.Edit11->paste();
    QCOMPARE(w.Edit11->text(), QStringLiteral("x1,2"));
    w.Edit15->clear();
    QTest::keyClick(w.Edit15, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.Edit15->text(), QStringLiteral("x1,2"));

    // Characters an input method composes are typed characters too.
    w.Edit14->clear();
    QInputMethodEvent persian;
    persian.setCommitString(QStringLiteral("۵"));
    QApplication::sendEvent(w.Edit14, &persian);
    QCOMPARE(w.Edit14->text(), QString());
    QInputMethodEvent digit;
    digit.setCommitString(QStringLiteral("5"));
    QApplication::sendEvent(w.Edit14, &digit);
    QCOMPARE(w.Edit14->text(), QStringLiteral("5"));
    w.Edit7->clear();
    QInputMethodEvent separator;
    separator.setCommitString(QStringLiteral("1٫5"));
    QApplication::sendEvent(w.Edit7, &separator);
    QCOMPARE(w.Edit7->text(), QStringLiteral("1.5"));
  }

  void clearsTheTotal_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("clears");
    // change inputs: any text change, typed or set
    QTest::newRow("Edit5 typed") << "Edit5" << "type" << true;
    QTest::newRow("Edit26 typed") << "Edit26" << "type" << true;
    QTest::newRow("Edit9 set") << "Edit9" << "set" << true;
    QTest::newRow("Edit8 typed") << "Edit8" << "type" << true;
    QTest::newRow("Edit24 set") << "Edit24" << "set" << true;
    QTest::newRow("Edit48 typed") << "Edit48" << "type" << true;
    QTest::newRow("Edit13 set to its own text") << "Edit13" << "same" << false;
    QTest::newRow("Edit5 clicked") << "Edit5" << "click" << false;
    // inputs that never clear
    QTest::newRow("EHGabl typed") << "EHGabl" << "type" << false;
    QTest::newRow("EAGabl typed") << "EAGabl" << "type" << false;
    QTest::newRow("Edit2 typed") << "Edit2" << "type" << false;
    QTest::newRow("Edit3 typed") << "Edit3" << "type" << false;
    QTest::newRow("Edit11 typed") << "Edit11" << "type" << false;
    QTest::newRow("EOlad typed") << "EOlad" << "type" << false;
    QTest::newRow("Edit15 typed") << "Edit15" << "type" << false;
    QTest::newRow("Edit1 typed") << "Edit1" << "type" << false;
    QTest::newRow("ComboBox2 selected") << "ComboBox2" << "select" << false;
    // click inputs: a click clears, typing does not
    QTest::newRow("Edit35 typed") << "Edit35" << "type" << false;
    QTest::newRow("Edit35 clicked") << "Edit35" << "click" << true;
    QTest::newRow("Edit34 clicked") << "Edit34" << "click" << true;
    QTest::newRow("Edit40 clicked") << "Edit40" << "click" << true;
    QTest::newRow("Edit41 clicked") << "Edit41" << "click" << true;
    QTest::newRow("Edit41 typed") << "Edit41" << "type" << false;
    // options
    QTest::newRow("CheckBox11 toggled") << "CheckBox11" << "toggle" << true;
    QTest::newRow("CheckBox14 toggled") << "CheckBox14" << "toggle" << true;
    QTest::newRow("CheckBox13 toggled") << "CheckBox13" << "toggle" << true;
    QTest::newRow("CheckBox12 toggled") << "CheckBox12" << "toggle" << true;
    QTest::newRow("CheckBox2 toggled") << "CheckBox2" << "toggle" << true;
    QTest::newRow("CheckBox8 toggled") << "CheckBox8" << "toggle" << true;
    QTest::newRow("CheckBox5 toggled") << "CheckBox5" << "toggle" << true;
    QTest::newRow("CheckBox6 toggled") << "CheckBox6" << "toggle" << true;
    QTest::newRow("CheckBox7 toggled") << "CheckBox7" << "toggle" << true;
    QTest::newRow("CheckBox3 toggled") << "CheckBox3" << "toggle" << true;
    QTest::newRow("CheckBox4 toggled") << "CheckBox4" << "toggle" << false;
    QTest::newRow("ComboBox3 selected") << "ComboBox3" << "select" << true;
  }

  // State: a total on screen. Action: one edit. Expected: the total blanked
  // or left.
  void clearsTheTotal() {
    QFETCH(QString, name);
    QFETCH(QString, action);
    QFETCH(bool, clears);
    MainWindow& w = open();
    w.E16->setText(QStringLiteral("1,000 ریال"));
    QWidget* target = w.findChild<QWidget*>(name);
    QVERIFY(target);
    if (action == "type") {
      type(target, "5");
      QVERIFY(qobject_cast<QLineEdit*>(target)->text().contains('5'));
    } else if (action == "set") {
      qobject_cast<QLineEdit*>(target)->setText("7");
    } else if (action == "same") {
      auto* e = qobject_cast<QLineEdit*>(target);
      e->setText(e->text());
    } else if (action == "click") {
      QTest::mouseClick(target, Qt::LeftButton);
    } else if (action == "toggle") {
      qobject_cast<QAbstractButton*>(target)->click();
    } else if (action == "select") {
      qobject_cast<QComboBox*>(target)->setCurrentIndex(1);
    }
    QCOMPARE(w.E16->text().isEmpty(), clears);
  }

  // Ticking the adjustment box writes the fixed amount and leaves the total;
  // choosing a group moves the focus to the previous base salary.
  void adjustmentAndGroup() {
    MainWindow& w = open();
    w.E16->setText(QStringLiteral("1,000 ریال"));
    w.CheckBox4->click();
    QCOMPARE(w.Edit40->text(), QStringLiteral("408600"));
    w.CheckBox4->click();
    QCOMPARE(w.Edit40->text(), kZero);
    QCOMPARE(w.E16->text(), QStringLiteral("1,000 ریال"));

    w.ComboBox2->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.ComboBox2);
    QTest::keyClick(w.ComboBox2, Qt::Key_Down);
    QCOMPARE(w.ComboBox2->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), w.EHGabl);
    QCOMPARE(w.E16->text(), QStringLiteral("1,000 ریال"));
  }

  void validation_data() {
    QTest::addColumn<QStringList>("emptied");  // "ComboBox2" means no selection
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    auto row = [](const char* tag, QStringList emptied, const QString& message, const char* focus) {
      QTest::newRow(tag) << emptied << message << QString(focus);
    };
    row("Edit11", {"Edit11"}, QStringLiteral("ضریب سال جدید را وارد کنید"), "Edit11");
    row("Edit19", {"Edit19"}, QStringLiteral("درصد افزایش حقوق سال جدید را وارد کنید"), "Edit19");
    row("Edit14 blanks only", {"Edit14"}, QStringLiteral("کمترین حقوق اعلامی سال جدید را وارد کنید"),
        "Edit14");
    row("Edit15", {"Edit15"}, QStringLiteral("کمترین حقوق موثر در سال جدید را وارد کنید"), "Edit15");
    row("Edit17", {"Edit17"}, QStringLiteral("حداقل حقوق و مزایا در سال جدید را وارد کنید"),
        "Edit17");
    row("EAele", {"EAele"}, QStringLiteral("مبلغ حق عائله مندی در سال جدید را وارد کنید"), "EAele");
    row("EOlad", {"EOlad"}, QStringLiteral("مبلغ حق اولاد در سال جدید را وارد کنید"), "EOlad");
    row("group before job and attraction", {"ComboBox2", "Edit5", "Edit7", "ComboBox3"},
        QStringLiteral("گروه پایه پرسنل مورد نظر را برای سال جدید انتخاب کنید"), "ComboBox2");
    row("Edit5", {"Edit5"}, QStringLiteral("درصد فوق العاده شغل سال جدید را وارد کنید"), "Edit5");
    row("Edit7", {"Edit7", "ComboBox3"},
        QStringLiteral("درصد فوق العاده جذب را برای سال جدید وارد کنید"), "Edit7");
    row("ComboBox3", {"ComboBox3"}, QStringLiteral("سازمان بیمه ی پرسنل مورد نظر را انتخاب کنید"),
        "ComboBox3");
    row("everything empty", {"Edit11", "Edit19", "Edit14", "Edit15", "Edit17", "EAele", "EOlad",
                             "ComboBox2", "Edit5", "Edit7", "ComboBox3"},
        QStringLiteral("ضریب سال جدید را وارد کنید"), "Edit11");
  }

  // State: valid inputs with some emptied, an old result on screen.
  // Action: press. Expected: the first failing test's message only, the
  // focus on its control, the name box emptied and nothing else done.
  void validation() {
    QFETCH(QStringList, emptied);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    MainWindow& w = open();
    fillValid(w);
    for (const QString& name : emptied) {
      if (auto* combo = w.findChild<QComboBox*>(name)) combo->setCurrentIndex(-1);
      else edit(qPrintable(name))->setText(QStringLiteral(" \t "));
    }
    w.Edit28->clear();
    w.Edit1->setText(QStringLiteral("علی"));
    w.E16->setText(QStringLiteral("1,000 ریال"));

    w.Button1->click();

    QCOMPARE(messages_.size(), 1);
    QCOMPARE(messages_[0].kind, MainWindow::MessageKind::Notice);
    QCOMPARE(messages_[0].text, message);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(w.Edit1->text(), QString());
    QCOMPARE(w.Edit28->text(), QString());  // no "0" fills
    QCOMPARE(w.E16->text(), QStringLiteral("1,000 ریال"));
    QCOMPARE(w.E1->text(), kZero);
    QVERIFY(!QFile::exists(path("info.ini")));
  }

  // State: valid inputs, optional boxes empty or blank. Action: press.
  // Expected: each shows "0" and the press computes.
  void pressFillsEmptyOptionalBoxes() {
    MainWindow& w = open();
    fillValid(w);
    const QList<QLineEdit*> optional = {w.Edit28, w.Edit24, w.Edit47, w.Edit48, w.Edit44,
                                        w.Edit31, w.Edit29, w.Edit13, w.Edit34, w.Edit35,
                                        w.Edit41, w.Edit12, w.Edit27, w.Edit8, w.Edit9,
                                        w.Edit2,  w.Edit3,  w.Edit10, w.Edit6};
    for (int i = 0; i < optional.size(); ++i) {
      optional[i]->setText(i % 2 ? QStringLiteral("  ") : QString());
    }
    w.Button1->click();
    QVERIFY2(messages_.isEmpty(), messages_.isEmpty() ? "" : qPrintable(messages_[0].text));
    for (QLineEdit* e : optional) QCOMPARE(e->text(), kZero);
    QVERIFY(w.resultsValid());
  }

  // A whole press of a case worked by hand: group 5 (base number 620) at a
  // year coefficient of 1000, previous base 4,000,000 + 600,000 at 5 %.
  void wholePressShowsResults() {
    MainWindow& w = open();
    fillValid(w);
    w.Edit1->setText(QStringLiteral("علی"));
    w.Button1->click();
    QVERIFY2(messages_.isEmpty(), messages_.isEmpty() ? "" : qPrintable(messages_[0].text));

    QCOMPARE(w.Edit1->text(), QString());
    QCOMPARE(w.E1->text(), QStringLiteral("620,000"));        // 620 × 1000
    QCOMPARE(w.Edit21->text(), QStringLiteral("3,000,000"));  // salary repair 1000 × 3000
    QCOMPARE(w.Edit21->toolTip(), QStringLiteral("3000000"));
    QCOMPARE(w.E2->text(), QStringLiteral("830,000"));  // 4,600,000 × 5 % + 600,000
    QCOMPARE(w.Edit56->text(), kZero);
    QCOMPARE(w.Edit56->toolTip(), kZero);
    QVERIFY(w.E16->text().endsWith(QStringLiteral(" ریال")));
    QCOMPARE(w.E16->text(), u8(vestara::calc::totalText(w.state().Koll)));
    QVERIFY(w.state().Koll > 620000 + 830000);

    // Every value on the panel is what the engine computes for the same
    // inputs held as plain values, hints included.
    vestara::calc::PlainControls plain;
    for (std::size_t i = 0; i < vestara::calc::kControlCount; ++i) {
      const Control c = Control(i);
      QWidget* widget = w.findChild<QWidget*>(u8(std::string(vestara::calc::controlName(c))));
      if (auto* e = qobject_cast<QLineEdit*>(widget)) plain.setText(c, e->text().toStdString());
      if (auto* b = qobject_cast<QAbstractButton*>(widget)) plain.setChecked(c, b->isChecked());
      if (auto* combo = qobject_cast<QComboBox*>(widget)) plain.select(c, combo->currentIndex());
    }
    vestara::calc::State expectedState;
    QVERIFY(vestara::calc::runPass(expectedState, plain).ok());
    const auto expected = vestara::calc::shownResults(expectedState, false);
    QCOMPARE(expected.back().control, Control::E16);
    for (const auto& shown : expected) {
      const QString name = u8(std::string(vestara::calc::controlName(shown.control)));
      QWidget* widget = w.findChild<QWidget*>(name);
      const QString text = qobject_cast<QLineEdit*>(widget)
                               ? qobject_cast<QLineEdit*>(widget)->text()
                               : qobject_cast<QLabel*>(widget)->text();
      QCOMPARE(text, u8(shown.text));
      if (shown.hint) QCOMPARE(widget->toolTip(), u8(*shown.hint));
    }

    // Pressing again with the same inputs shows the same.
    const QString total = w.E16->text();
    w.Button1->click();
    QCOMPARE(w.E16->text(), total);
  }

  // The "مخصوص" switch and back, with captions, states, focus and total.
  void modeSwitches() {
    MainWindow& w = open();
    // Choosing the mode already chosen runs nothing.
    w.RadioButton1->click();
    QVERIFY(!w.Edit6->isEnabled());

    w.E16->setText(QStringLiteral("1,000 ریال"));
    w.RadioButton2->click();
    QCOMPARE(w.Edit6->text(), kZero);
    QCOMPARE(w.Edit10->text(), kZero);
    QVERIFY(!w.Edit6->isEnabled());
    QVERIFY(w.Edit10->isEnabled());
    QCOMPARE(QApplication::focusWidget(), w.Edit10);
    QCOMPARE(w.Label36->text(), QStringLiteral("فوق العاده مخصوص:"));
    QCOMPARE(w.Label36->x(), 169);
    QCOMPARE(w.reportCaptions().percentCaption, QStringLiteral("درصد فوق العاده مخصوص:"));
    QCOMPARE(w.reportCaptions().percentLeft, 567);
    QCOMPARE(w.reportCaptions().amountCaption, QStringLiteral("فوق العاده مخصوص:"));
    QCOMPARE(w.reportCaptions().amountLeft, 255);
    QCOMPARE(w.E16->text(), QString());  // Edit6 went from 20 to 0

    // A calculation in this mode shows the "مخصوص" allowance in EE9.
    fillValid(w);
    w.Edit10->setText("30");
    w.Button1->click();
    QVERIFY(messages_.isEmpty());
    QVERIFY(w.state().FMA > 0);
    QCOMPARE(w.EE9->text(), u8(vestara::calc::amountText(w.state().FMA)));

    type(w.Edit10, "5");
    w.E16->setText(QStringLiteral("1,000 ریال"));
    w.RadioButton1->click();
    QCOMPARE(w.Edit10->text(), kZero);
    QCOMPARE(w.Edit6->text(), QStringLiteral("20"));
    QVERIFY(w.Edit6->isEnabled());
    QVERIFY(!w.Edit10->isEnabled());
    QCOMPARE(QApplication::focusWidget(), w.Edit6);
    QCOMPARE(w.Label36->text(), QStringLiteral("فوق العاده خاص:"));
    QCOMPARE(w.Label36->x(), 169);
    QCOMPARE(w.reportCaptions().percentLeft, 583);
    QCOMPARE(w.reportCaptions().amountLeft, 241);
    QCOMPARE(w.E16->text(), QString());
  }

  // Switching to "مخصوص" when both percentages already hold "0" changes no
  // text, so a shown total stays.
  void modeSwitchWithoutChangeKeepsTotal() {
    MainWindow& w = open();
    w.Edit6->setText(kZero);
    w.E16->setText(QStringLiteral("1,000 ریال"));
    w.RadioButton2->click();
    QCOMPARE(w.E16->text(), QStringLiteral("1,000 ریال"));
  }

  // A failed conversion after the save: its message, info.ini rewritten,
  // nothing shown.
  void conversionFailure() {
    MainWindow& w = open();
    fillValid(w);
    w.EHGabl->clear();
    w.Edit11->setText(" 1000 ");
    w.E16->setText(QStringLiteral("1,000 ریال"));
    w.Button1->click();
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(messages_[0].kind, MainWindow::MessageKind::Error);
    QCOMPARE(messages_[0].text, QStringLiteral("'' is not a valid floating point value"));
    QCOMPARE(w.E1->text(), kZero);
    QCOMPARE(w.E16->text(), QStringLiteral("1,000 ریال"));
    QCOMPARE(readFile("info.ini"),
             QByteArray("1000\r\n10\r\n50000000\r\n60000000\r\n70000000\r\n5000000\r\n2000000\r\n"));
  }

  // info.ini of seven lines fills the base data at the first showing, as
  // read; the press writes it back trimmed.
  void baseDataLoadedAndSaved() {
    writeFile("info.ini", "1000\r\n 10 \r\n50000000\n60000000\r70000000\r\n5000000\r\n2000000");
    MainWindow& w = open();
    QVERIFY(messages_.isEmpty());
    QCOMPARE(w.Edit11->text(), QStringLiteral("1000"));
    QCOMPARE(w.Edit19->text(), QStringLiteral(" 10 "));
    QCOMPARE(w.Edit14->text(), QStringLiteral("50000000"));
    QCOMPARE(w.Edit15->text(), QStringLiteral("60000000"));
    QCOMPARE(w.Edit17->text(), QStringLiteral("70000000"));
    QCOMPARE(w.EAele->text(), QStringLiteral("5000000"));
    QCOMPARE(w.EOlad->text(), QStringLiteral("2000000"));
    QCOMPARE(w.ListBox1->count(), 7);

    w.ComboBox2->setCurrentIndex(4);
    w.EHGabl->setText("4000000");
    w.EAGabl->setText("600000");
    w.Edit26->setText("5");
    w.Edit5->setText("20");
    w.Edit7->setText("30");
    w.ComboBox3->setCurrentIndex(1);
    w.Button1->click();
    QVERIFY(messages_.isEmpty());
    QVERIFY(w.resultsValid());
    QCOMPARE(readFile("info.ini"),
             QByteArray("1000\r\n10\r\n50000000\r\n60000000\r\n70000000\r\n5000000\r\n2000000\r\n"));
  }

  void baseDataNotLoaded_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("six lines") << QByteArray("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    QTest::newRow("an empty eighth line") << QByteArray("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n\r\n");
  }

  void baseDataNotLoaded() {
    QFETCH(QByteArray, content);
    writeFile("info.ini", content);
    MainWindow& w = open();
    QVERIFY(messages_.isEmpty());
    for (QLineEdit* e : {w.Edit11, w.Edit19, w.Edit14, w.Edit15, w.Edit17, w.EAele, w.EOlad}) {
      QVERIFY(e->text().isEmpty());
    }
  }

  // An info.ini that exists but cannot be read: the reason is shown and
  // the window opens with the base data empty.
  void baseDataUnreadable() {
    QVERIFY(::mkfifo(qPrintable(path("info.ini")), 0600) == 0);
    MainWindow& w = open();
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(messages_[0].kind, MainWindow::MessageKind::Error);
    QVERIFY(messages_[0].text.contains(QStringLiteral("info.ini")));
    QVERIFY(w.isVisible());
    QVERIFY(w.Edit11->text().isEmpty());
  }

  // State: a calculation on screen, then info.ini cannot be written (a
  // folder of that name stands in the way, which even root cannot replace
  // with a file). Action: press with other inputs. Expected: the reason is
  // shown, nothing is computed and the panel keeps the old results.
  void saveFailureComputesNothing() {
    MainWindow& w = open();
    fillValid(w);
    w.Button1->click();
    QVERIFY(messages_.isEmpty());
    const QString oldBase = w.E1->text();
    const QString oldTotal = w.E16->text();
    QVERIFY(QFile::remove(path("info.ini")));
    QVERIFY(QDir(dir_->path()).mkdir("info.ini"));

    w.ComboBox2->setCurrentIndex(9);
    w.Button1->click();
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(messages_[0].kind, MainWindow::MessageKind::Error);
    QVERIFY(!messages_[0].text.isEmpty());
    QCOMPARE(w.E1->text(), oldBase);
    QCOMPARE(w.E16->text(), oldTotal);
    QVERIFY(w.state().Mabna == 0);
  }

  // Closing the main window ends the program although another of its
  // windows (the report's preview, say) is still open.
  // State: a megabyte on the clipboard. Action: paste it into the unfiltered
  // and the name boxes, press. Expected: the window answers with the
  // conversion's message, and a corrected box calculates again.
  void pastingAMegabyte() {
    MainWindow& w = open();
    fillValid(w);
    const QString big(1 << 20, QLatin1Char('9'));
    QGuiApplication::clipboard()->setText(big);
    for (QLineEdit* e : {w.Edit15, w.Edit1}) {
      e->setFocus();
      e->selectAll();
      e->paste();
      QVERIFY2(e->text().size() > 10000, qPrintable(e->objectName()));
    }
    w.Button1->click();
    QCOMPARE(messages_.size(), 1);
    QVERIFY(messages_[0].text.startsWith(QStringLiteral("'99999")));
    QVERIFY(messages_[0].text.endsWith(QStringLiteral("' is not a valid floating point value")));
    const QString shown = MainWindow::messageForDisplay(messages_[0].text);
    QVERIFY(shown.size() < 400);
    QVERIFY(shown.endsWith(QStringLiteral("' is not a valid floating point value")));
    QCOMPARE(MainWindow::messageForDisplay(QStringLiteral("'x' is not a valid integer value")),
             QStringLiteral("'x' is not a valid integer value"));

    w.Edit15->setText(QStringLiteral("60000000"));
    w.Button1->click();
    QCOMPARE(messages_.size(), 1);
    QVERIFY(w.resultsValid());
  }

  // State: valid inputs. Action: press a thousand times in a row.
  // Expected: the same results every time, no message, info.ini whole.
  void pressingAThousandTimes() {
    MainWindow& w = open();
    fillValid(w);
    w.Button1->click();
    const QString total = w.E16->text();
    QVERIFY(!total.isEmpty());
    for (int i = 0; i < 1000; ++i) w.Button1->click();
    QVERIFY(messages_.isEmpty());
    QCOMPARE(w.E16->text(), total);
    QCOMPARE(readFile("info.ini"),
             QByteArray("1000\r\n10\r\n50000000\r\n60000000\r\n70000000\r\n5000000\r\n2000000\r\n"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
  }

  void closingEndsTheProgram() {
    MainWindow& w = open();
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QTimer::singleShot(0, &w, &QWidget::close);
    QTimer stillRunning;  // gone with this test, so it cannot end a later one
    stillRunning.setSingleShot(true);
    connect(&stillRunning, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    stillRunning.start(5000);
    QCOMPARE(QCoreApplication::exec(), 0);
  }

  // The about button opens the about window modally.
  void aboutOpensModally() {
    MainWindow& w = open();
    bool sawModal = false;
    watchdog_.stop();  // this test answers the one modal window itself
    QTimer::singleShot(0, this, [&] {
      sawModal = QApplication::activeModalWidget() == about_.get();
      about_->reject();
    });
    w.Ba->click();
    watchdog_.start();
    QVERIFY(sawModal);
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
