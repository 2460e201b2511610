// The about window: frame and header, the formula guide's text, read-only
// guide, modal opening and the guide's reset to its first line.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextEdit>
#include <QTimer>
#include <QAbstractTextDocumentLayout>
#include <QtTest>

#include <functional>

#include "ui/about/about_dialog.h"
#include "ui/about/water_image.h"

using vestara::ui::about::AboutDialog;

namespace {

// Opens the form with exec() and runs whileOpen once it is up. A watchdog
// closes the form after a few seconds so a test can never hang on it;
// returns false if the watchdog had to.
bool runModal(AboutDialog& form, const std::function<void()>& whileOpen) {
  // watchdogFired is set only by the watchdog, so the return value separates a form that closed by
  // its own path from one that had to be forced shut.
  bool watchdogFired = false;
  QTimer watchdog;
  watchdog.setSingleShot(true);
  // The form is the context object, so the connection goes away with the form; reject() ends
  // exec() with a rejection.
  QObject::connect(&watchdog, &QTimer::timeout, &form, [&] {
    watchdogFired = true;
    form.reject();
  });
  // The limit is 10 s. The timer is a local, so it stops when runModal returns and cannot fire
  // into a later call.
  watchdog.start(10000);
  // A zero-delay single shot runs only once exec() has entered its event loop, so whileOpen sees
  // the form already up and modal.
  QTimer::singleShot(0, &form, [&] {
    // If the window is never exposed, whileOpen is skipped and whatever flags it would set keep
    // their defaults, but the form is still closed, so exec() returns.
    if (QTest::qWaitForWindowExposed(&form)) whileOpen();
    // Closing through the title bar's close button sends a close event.
    form.close();
  });
  // This blocks until close() or the watchdog's reject() ends the modal loop; both lambdas fire
  // inside this call, while the captured locals still exist.
  form.exec();
  return !watchdogFired;
}

// Waits until every event posted so far has been delivered: a queued call
// made now runs only after them.
bool settled() {
  bool reached = false;
  // The queued call goes behind every event already posted, so reached turns true only after those
  // have been delivered.
  QMetaObject::invokeMethod(qApp, [&] { reached = true; }, Qt::QueuedConnection);
  // qWaitFor keeps the event loop running until reached flips or its default timeout runs out;
  // false means the queue never drained.
  return QTest::qWaitFor([&] { return reached; });
}

QString line(const QTextEdit* edit, int number) {
  return edit->document()->findBlockByNumber(number - 1).text();
}

}  // namespace

// Each test builds its own AboutDialog, so no window state carries from one test to the next.
class AboutWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void frameIsFixedWithCloseButtonOnly();
  void headerCreditIsPlainAndUnclipped();
  void guideHoldsItsLines_data();
  void guideHoldsItsLines();
  void guideParagraphsReadRightToLeft();
  void guideIgnoresEditing();
  void opensModallyAndParentTakesNoInput();
  void everyOpeningStartsAtTheFirstLine();
};

// Equal minimum and maximum sizes pin the form at 994×666, so it cannot be resized. Of the
// title-bar buttons, only the close button may be offered.
void AboutWindowTest::frameIsFixedWithCloseButtonOnly() {
  AboutDialog form;
  QCOMPARE(form.objectName(), QStringLiteral("FormA"));
  QCOMPARE(form.windowTitle(), QStringLiteral("درباره برنامه"));
  QCOMPARE(form.minimumSize(), QSize(994, 666));
  QCOMPARE(form.maximumSize(), QSize(994, 666));
  QCOMPARE(form.layoutDirection(), Qt::RightToLeft);
  const Qt::WindowFlags flags = form.windowFlags();
  QVERIFY(flags & Qt::WindowCloseButtonHint);
  QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
  QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
  QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));

  QCOMPARE(form.CnWaterImage1->objectName(), QStringLiteral("CnWaterImage1"));
  QCOMPARE(form.CnWaterImage1->geometry(), QRect(60, 21, 213, 121));
  QVERIFY(!form.CnWaterImage1->picture().isNull());
  QCOMPARE(form.RichEdit1->objectName(), QStringLiteral("RichEdit1"));
  QCOMPARE(form.RichEdit1->geometry(), QRect(8, 159, 975, 493));
  QCOMPARE(form.RichEdit1->font().pixelSize(), 16);
  QCOMPARE(form.RichEdit1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

  // Centred on the screen when shown.
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  // A Manhattan distance of 2 allows a pixel of rounding on each axis when an odd screen size is
  // halved.
  const QPoint centre = form.screen()->geometry().center();
  QVERIFY2((form.frameGeometry().center() - centre).manhattanLength() <= 2,
           qPrintable(QStringLiteral("centre %1,%2").arg(form.frameGeometry().center().x())
                          .arg(form.frameGeometry().center().y())));
  // Escape does not close it: only the title bar does.
  QTest::keyClick(&form, Qt::Key_Escape);
  QVERIFY(form.isVisible());
  // close() must hide the form, which is the same path the title bar's close button takes.
  form.close();
  QVERIFY(!form.isVisible());
}

void AboutWindowTest::headerCreditIsPlainAndUnclipped() {
  AboutDialog form;
  QCOMPARE(form.Label1->text(), QStringLiteral("طراح و برنامه نويس :"));
  QVERIFY(form.Label1->font().bold());
  // The header band ends at y = 8 + 145 − 1 = 152, above the guide, which starts at y = 159, so a
  // label inside the band cannot overlap the guide.
  const QRect header(8, 8, 975, 145);
  for (QLabel* label : {form.Label1, form.Label2, form.Label3, form.Label4}) {
    QVERIFY2(!label->text().isEmpty(), qPrintable(label->objectName()));
    QVERIFY2(header.contains(label->geometry()), qPrintable(label->objectName()));
    // A size hint no wider than the label means its text fits without being cut off.
    QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->objectName()));
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->textInteractionFlags(), Qt::NoTextInteraction);
    QVERIFY(!label->openExternalLinks());
  }
  // Only the three credit lines, not Label1, are drawn in RGB (0,0,128) with a pointing-hand
  // cursor, yet the loop above still requires that they take no clicks and open no links.
  for (QLabel* label : {form.Label2, form.Label3, form.Label4}) {
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
  }
  // The credit lines sit right of the picture, clear of it.
  QVERIFY(form.Label3->geometry().left() > form.CnWaterImage1->geometry().right());
}

// Each row pairs a line number with that line's exact text, trailing and doubled blanks included,
// so a trimmed, merged or shifted line fails.
void AboutWindowTest::guideHoldsItsLines_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("text");
  QTest::newRow("1, sentence runs on with a trailing blank")
      << 1
      << QStringLiteral("حقوق و مزایای مشمول کسور بازنشستگی عبارتند از: حقوق (حقوق مبنا + "
                        "افزایش سنواتی) - فوق العاده شغل - فوق العاده برجستگی - ");
  QTest::newRow("3, opens with the previous line's dash")
      << 3
      << QStringLiteral("- فوق العاده نوبت کاری - فوق العاده مناطق محروم - فوق العاده مرزی - "
                        "فوق العاده استفاده از اشعه - فوق العاده تعدیل - تفاوت تطبیق (تنزل ");
  QTest::newRow("6, end of the first sentence")
      << 6
      << QStringLiteral("ها ) در طول سال ابلاغ می شوند و در آنها مبلغ اعلامی جزو کسورات اعلام "
                        "شده باشد.");
  // A null QString compares equal to an empty line, so QString() stands for a blank line.
  QTest::newRow("7, empty") << 7 << QString();
  QTest::newRow("12, double blank kept")
      << 12
      << QStringLiteral("افزایش سنواتی = افزایش سنواتی سال قبل + (ضریب افزایش سنواتی x  "
                        "(حقوق مبنای سال قبل + افزایش سنواتی سال قبل))");
  QTest::newRow("17, second half of a sentence")
      << 17
      << QStringLiteral("می توانند در قبال هرسال مازاد بر 30 سال از افزایش سنواتی مضاعف "
                        "برخوردار شوند.");
  QTest::newRow("27, opens with a number")
      << 27 << QStringLiteral("150 درصد به فوق العاده شغل افزوده می شود.");
  QTest::newRow("43, bracket left over") << 43 << QStringLiteral("12)");
  QTest::newRow("63, Persian digits")
      << 63
      << QStringLiteral("کمک هزینه عائله مندی = 70 درصد حداقل حقوق مبنای جدول (بر اساس "
                        "اصلاح قانون بودجه سال ۱۴۰۱ کل کشور و ترمیم حقوق کارکنان، همه ");
  QTest::newRow("78, no empty line after") << 78
      << QStringLiteral("فوق العاده تعدیل = به صورت رقم ثابت به سرجمع حکم افزوده می شود "
                        "(408600 ریال)");
  QTest::newRow("79") << 79
      << QStringLiteral("حق مسکن = معادل 20 درصد از مجموع (حقوق و مزایای مشمول کسور "
                        "بازنشستگی)");
  QTest::newRow("101, three-way break") << 101 << QStringLiteral("حذب+تفاوت ");
  QTest::newRow("102") << 102 << QStringLiteral("دریافتی+ماده 26");
  QTest::newRow("103, empty") << 103 << QString();
  QTest::newRow("104, empty") << 104 << QString();
}

void AboutWindowTest::guideHoldsItsLines() {
  QFETCH(int, number);
  QFETCH(QString, text);
  AboutDialog form;
  // The total of 105 is checked on every row, so a line added or dropped anywhere fails even when
  // the sampled line still matches.
  QCOMPARE(form.RichEdit1->document()->blockCount(), 105);
  QCOMPARE(line(form.RichEdit1, number), text);
}

void AboutWindowTest::guideParagraphsReadRightToLeft() {
  AboutDialog form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QTextDocument* doc = form.RichEdit1->document();
  const qreal width = doc->textWidth();
  // A width over 900 shows the document wraps to the wide view rather than to an unset width, so
  // the right-edge test below means something.
  QVERIFY(width > 900);
  // Short lines, also those opening with a digit or a bracket, hug the
  // right edge.
  for (int number : {10, 19, 27, 43, 98, 102, 105}) {
    const QTextBlock block = doc->findBlockByNumber(number - 1);
    // The document is laid out lazily, a piece at a time: make sure this
    // block's turn has come.
    doc->documentLayout()->blockBoundingRect(block);
    QTextLayout* layout = block.layout();
    QVERIFY(layout && layout->lineCount() >= 1);
    // naturalTextRect spans only the glyphs of the first visual line, not the full width. For a
    // width of 950, the right edge must pass 938 and the left edge must pass about 317.
    const QRectF row = layout->lineAt(0).naturalTextRect();
    QVERIFY2(row.right() > width - 12, qPrintable(QStringLiteral("line %1 right %2 of %3")
                                                      .arg(number).arg(row.right()).arg(width)));
    QVERIFY2(row.left() > width / 3, qPrintable(QStringLiteral("line %1").arg(number)));
    QCOMPARE(layout->textOption().textDirection(), Qt::RightToLeft);
  }
}

void AboutWindowTest::guideIgnoresEditing() {
  AboutDialog form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QTextEdit* guide = form.RichEdit1;
  QVERIFY(guide->isReadOnly());
  // The text is taken before any input, so typing, a bare-text key, an input-method commit, paste,
  // cut, delete and undo are all checked against the same text.
  const QString before = guide->toPlainText();
  // The last line is the author credit: a name and a telephone number.
  const QString credit = line(guide, 105);
  QVERIFY(!credit.isEmpty());
  QVERIFY(credit.contains(QStringLiteral("021-00000000")));

  guide->setFocus();
  // The clipboard is filled so that Ctrl+V would have text to insert if the guide accepted
  // pasting.
  QApplication::clipboard()->setText(QStringLiteral("متن چسبانده"));
  QTest::keyClicks(guide, QStringLiteral("abc 12"));
  // A key event with no key code and only text reaches the editor the way a layout-mapped
  // character does.
  QTest::sendKeyEvent(QTest::Click, guide, Qt::Key_unknown, QStringLiteral("س"), Qt::NoModifier);
  QInputMethodEvent composed;
  composed.setCommitString(QStringLiteral("سلام"));
  // An input-method commit inserts text without any key event, so it is checked separately from
  // typing.
  QApplication::sendEvent(guide, &composed);
  QTest::keyClick(guide, Qt::Key_Return);
  QTest::keyClick(guide, Qt::Key_Backspace);
  QTest::keyClick(guide, Qt::Key_Delete);
  QTest::keyClick(guide, Qt::Key_V, Qt::ControlModifier);
  // Select-all followed by cut and delete would wipe the whole guide if it were editable; Ctrl+Z
  // then checks that undo restores nothing either.
  QTest::keyClick(guide, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(guide, Qt::Key_X, Qt::ControlModifier);
  QTest::keyClick(guide, Qt::Key_Delete);
  QTest::keyClick(guide, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(guide->toPlainText(), before);
  QCOMPARE(guide->document()->blockCount(), 105);
}

void AboutWindowTest::opensModallyAndParentTakesNoInput() {
  QWidget parent;
  parent.resize(400, 300);
  auto* button = new QPushButton(QStringLiteral("توضیحات برنامه"), &parent);
  button->setGeometry(10, 10, 200, 40);
  auto* edit = new QLineEdit(&parent);
  edit->setGeometry(10, 60, 200, 30);
  int presses = 0;
  // presses must stay 0 while the form is open and become 1 only after it closes.
  connect(button, &QPushButton::clicked, [&] { ++presses; });
  parent.show();
  QVERIFY(QTest::qWaitForWindowExposed(&parent));
  // Events sent to the QWindow go through the window system's delivery, where modal blocking
  // applies. Events sent straight to the widget would skip that blocking.
  QWindow* parentWindow = parent.windowHandle();
  QVERIFY(parentWindow);

  // Through the window system, as a user's click and typing arrive.
  auto clickButton = [&] {
    // The button is a direct child of the top-level parent, so its geometry is already in window
    // coordinates.
    QTest::mouseClick(parentWindow, Qt::LeftButton, {}, button->geometry().center());
  };
  auto typeInEdit = [&] {
    edit->setFocus();
    QTest::keyClick(parentWindow, Qt::Key_A);
  };

  // Giving the form this parent is what lets its modality block the parent's input.
  AboutDialog form(&parent);
  bool wasModal = false;
  bool pictureMoving = false;
  bool inputDelivered = false;
  // The checks run inside whileOpen because the form stops being modal once exec() returns.
  const bool closedByHand = runModal(form, [&] {
    wasModal = QApplication::activeModalWidget() == &form;
    pictureMoving = form.CnWaterImage1->isAnimating();
    clickButton();
    typeInEdit();
    // Waiting for the queue to drain makes the zero counts below mean the input was blocked, not
    // merely still pending.
    inputDelivered = settled();
  });
  QVERIFY(closedByHand);
  QVERIFY(wasModal);
  QVERIFY(pictureMoving);
  QVERIFY(inputDelivered);
  QCOMPARE(presses, 0);
  QCOMPARE(edit->text(), QString());
  // Closed again: no animation left running.
  QVERIFY(!form.isVisible());
  // Closing the form must also stop the picture's animation.
  QVERIFY(!form.CnWaterImage1->isAnimating());

  // Once the form is closed the same input reaches the parent.
  parent.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&parent));
  clickButton();
  typeInEdit();
  // QTRY_COMPARE waits, because events sent through the window system may be delivered a little
  // later.
  QTRY_COMPARE(presses, 1);
  QTRY_COMPARE(edit->text(), QStringLiteral("a"));
}

void AboutWindowTest::everyOpeningStartsAtTheFirstLine() {
  AboutDialog form;
  QTextEdit* guide = form.RichEdit1;
  const QString text = guide->toPlainText();
  QScrollBar* bar = guide->verticalScrollBar();
  // A block's length includes its separator, so a first line of 80 characters has length 81 and
  // its text ends at position 80.
  const int firstLineEnd = guide->document()->firstBlock().length() - 1;

  auto expectAtFirstLine = [&] {
    QCOMPARE(bar->value(), bar->minimum());
    QCOMPARE(guide->textCursor().blockNumber(), 0);
    QCOMPARE(guide->textCursor().position(), firstLineEnd);
    QVERIFY(!guide->textCursor().hasSelection());
  };

  struct Way {
    const char* name;
    std::function<void()> scroll;
  };
  // Ctrl+End moves both the cursor and the view, the scroll bar moves only the view, and the click
  // moves the cursor into the last page, so each way leaves a different state to undo.
  const Way ways[] = {
      {"Ctrl+End", [&] {
         guide->setFocus();
         QTest::keyClick(guide, Qt::Key_End, Qt::ControlModifier);
       }},
      {"scroll bar only", [&] { bar->setValue(bar->maximum()); }},
      {"click near the end", [&] {
         bar->setValue(bar->maximum());
         QTest::mouseClick(guide->viewport(), Qt::LeftButton, {},
                           guide->viewport()->rect().center());
       }},
  };
  // The same form is reopened on every pass, so each opening has to reset whatever the previous
  // pass left behind.
  for (const Way& way : ways) {
    bool atEnd = false;
    QVERIFY(runModal(form, [&] {
      way.scroll();
      // At (or within a line or two of) the end of the guide.
      atEnd = QTest::qWaitFor([&] { return bar->maximum() > 0 && bar->value() >= bar->maximum() - 40; });
    }));
    QVERIFY2(atEnd, way.name);
    QVERIFY(runModal(form, [&] {
      // The view lays itself out on events posted by the opening.
      QVERIFY(settled());
      expectAtFirstLine();
    }));
    // QVERIFY and QCOMPARE inside a lambda return only from that lambda, so a failure inside
    // runModal shows up here, labelled with the way's name.
    QVERIFY2(!QTest::currentTestFailed(), way.name);
  }
  // None of the three ways, click included, may change the guide's text.
  QCOMPARE(guide->toPlainText(), text);
}

QTEST_MAIN(AboutWindowTest)
#include "about_window_test.moc"
