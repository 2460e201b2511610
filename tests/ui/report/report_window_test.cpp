// The report from the main window: Button2's refusals and conversion
// failure, the preview (one at a time, the main window still usable, the
// page as it prints), the mode captions and the seven state amounts.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>

#include "app/look.h"
#include "calc/pass.h"
#include "calc/text_forms.h"
#include "batch/batch_pdf.h"
#include "report/report_fill.h"
#include "ui/about/about_dialog.h"
#include "ui/main/main_window.h"
#include "../window_session.h"
#include "report/page_painter.h"
#include "ui/report/report_preview.h"
#include "ui/report/report_window.h"

using vestara::ui::report::ReportPreview;

namespace {

const QString kNoResults = QStringLiteral(
    "ابتدا از بالای فرم اطلاعات ورودی را وارد کرده و روی دکمه ی \"محاسبه\" کلیک کنید");

QString amountRial(double v) {
  return QString::fromStdString(vestara::calc::amountText(v)) + QStringLiteral(" ریال");
}

// Inputs that calculate, with the family allowance.
const ValidInputs kFamilyCase{.Edit11 = QStringLiteral("90000"),
                              .Edit19 = QStringLiteral("18"),
                              .Edit14 = QStringLiteral("104000000"),
                              .Edit15 = QStringLiteral("120000000"),
                              .Edit17 = QStringLiteral("130000000"),
                              .EAele = QStringLiteral("9000000"),
                              .EOlad = QStringLiteral("9000000"),
                              .group = 11,
                              .EHGabl = QStringLiteral("12345678"),
                              .EAGabl = QStringLiteral("1500000"),
                              .Edit5 = QStringLiteral("50"),
                              .Edit7 = QStringLiteral("100"),
                              .Edit9 = QStringLiteral("2"),
                              .fund = 1,
                              .familyAllowance = true};

}  // namespace

class ReportWindowTest : public QObject, private WindowSession {
  Q_OBJECT

 private:
  void calculate(MainWindow& w, const QString& name = QStringLiteral("مریم احمدی")) {
    w.Button1->click();
    QVERIFY2(messages_.isEmpty(), messages_.isEmpty() ? "" : qPrintable(messages_.first().text));
    QVERIFY(!w.E16->text().isEmpty());
    w.Edit1->setText(name);
  }

  QList<ReportPreview*> previews() const {
    QList<ReportPreview*> found;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* p = qobject_cast<ReportPreview*>(top); p && p->isVisible()) found.append(p);
    }
    return found;
  }

  // Runs `act` on the next modal window of type T once it is up.
  template <typename T>
  void whenModal(std::function<void(T*)> act) {
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [poll, act] {
      if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
        poll->stop();
        poll->deleteLater();
        act(modal);
      }
    });
    poll->start(10);
  }

  QString pageText(const char* label) const {
    const auto* l = report_->page().label(QString::fromLatin1(label));
    return l ? l->text : QStringLiteral("<none>");
  }

 private slots:
  void initTestCase() { startSession(this); }

  void init() { enterTestDir(); }

  void cleanup() { leaveTestDir(); }

  // State: a calculation shown in the preview. Action: close the main
  // window, then take the windows down as start-up's end does. Expected: the
  // loop ends with 0 although the preview is open, and the preview goes with
  // the report window.
  void closingTheMainWindowWithThePreviewOpenEndsTheProgram() {
    MainWindow& w = open();
    fillValid(w, kFamilyCase);
    calculate(w);
    w.Button2->click();
    QCOMPARE(previews().size(), 1);
    const QPointer<ReportPreview> preview = previews().first();
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    QTimer::singleShot(0, &w, &QWidget::close);
    QTimer stillRunning;
    stillRunning.setSingleShot(true);
    connect(&stillRunning, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    stillRunning.start(5000);
    QCOMPARE(QCoreApplication::exec(), 0);
    report_.reset();
    QVERIFY(preview.isNull());
    about_.reset();
    w_.reset();
  }

  // Before any calculation, and after an input change that blanked the
  // total: the message, and no preview.
  void refusesWithoutValidResults() {
    MainWindow& w = open();
    w.Button2->click();
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(messages_[0].kind, MainWindow::MessageKind::Notice);
    QCOMPARE(messages_[0].text, kNoResults);
    QVERIFY(previews().isEmpty());

    messages_.clear();
    fillValid(w, kFamilyCase);
    calculate(w);
    w.Edit5->setText("40");  // blanks the total
    messages_.clear();
    w.Button2->click();
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(messages_[0].text, kNoResults);
    QVERIFY(previews().isEmpty());
  }

  // An emptied previous base salary: the conversion message, no preview;
  // the name written before the conversion stays written.
  void emptiedPreviousBaseSalaryOpensNothing() {
    MainWindow& w = open();
    fillValid(w, kFamilyCase);
    calculate(w, QStringLiteral("رضا کریمی"));
    w.EHGabl->clear();  // leaves the total in place
    QVERIFY(w.resultsValid());
    w.Button2->click();
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(messages_[0].kind, MainWindow::MessageKind::Error);
    QCOMPARE(messages_[0].text, QStringLiteral("'' is not a valid floating point value"));
    QVERIFY(previews().isEmpty());
    QCOMPARE(pageText("QRLabel17"), QStringLiteral("رضا کریمی"));
  }

  // «بستن» is on screen at the preview's default width, not in the tools'
  // overflow menu.
  void closeIsShownAtTheDefaultWidth() {
    MainWindow& w = open();
    fillValid(w, kFamilyCase);
    calculate(w, QStringLiteral("مریم احمدی"));
    w.Button2->click();
    ReportPreview* preview = previews().first();
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    auto* close = preview->findChild<QAction*>(QStringLiteral("closeAction"));
    QVERIFY(close);
    QWidget* closeButton = nullptr;
    for (QToolBar* bar : preview->findChildren<QToolBar*>()) {
      if (QWidget* b = bar->widgetForAction(close)) closeButton = b;
    }
    QVERIFY(closeButton && closeButton->isVisible());
    QVERIFY(preview->rect().contains(QRect(closeButton->mapTo(preview, QPoint(0, 0)), closeButton->size())));
  }

  // The preview opens as an ordinary window showing the whole page; the
  // main window stays usable; a second press refills the open preview
  // instead of opening another.
  void previewOpensOnceAndFollowsRefills() {
    MainWindow& w = open();
    fillValid(w, kFamilyCase);
    calculate(w, QStringLiteral("مریم احمدی"));
    w.Button2->click();
    QVERIFY(messages_.isEmpty());
    QCOMPARE(previews().size(), 1);
    ReportPreview* preview = previews().first();
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    QVERIFY(!preview->isMaximized());
    QVERIFY(!preview->isModal());
    QVERIFY(!(preview->windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(preview->page().label(u"QRLabel17")->text, QStringLiteral("مریم احمدی"));
    QCOMPARE(preview->page().label(u"QRLabel73")->text, w.E16->text());
    // Zoomed to the whole page: the sheet fits the visible area.
    QWidget* view = preview->pageView();
    QWidget* viewport = view->parentWidget();
    QVERIFY2(view->width() <= viewport->width() && view->height() <= viewport->height(),
             qPrintable(QStringLiteral("%1x%2 in %3x%4")
                            .arg(view->width()).arg(view->height())
                            .arg(viewport->width()).arg(viewport->height())));

    // The main window takes input while the preview is open.
    w.Edit1->setText(QStringLiteral("مریم احمدی نژاد"));
    w.Button2->click();
    QCOMPARE(previews().size(), 1);
    QCOMPARE(previews().first(), preview);
    QCOMPARE(preview->page().label(u"QRLabel17")->text, QStringLiteral("مریم احمدی نژاد"));

    // Closed, the next press opens a fresh one.
    preview->close();
    QTRY_VERIFY(previews().isEmpty());
    w.Button2->click();
    QCOMPARE(previews().size(), 1);
  }

  // With the preview open, a cleared total or a new calculation leaves the
  // old decree in it: it says so and neither prints nor saves (no dialog
  // opens, nothing is written) until Button2 refills it from the shown
  // calculation. A press of Button2 that is refused leaves it out of date.
  void anOutOfDatePreviewRefusesUntilRefilled() {
    MainWindow& w = open();
    fillValid(w, kFamilyCase);
    calculate(w);
    w.Button2->click();
    QCOMPARE(previews().size(), 1);
    ReportPreview* preview = previews().first();
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    auto* note = preview->findChild<QLabel*>(QStringLiteral("outOfDateNote"));
    auto* print = preview->findChild<QAction*>(QStringLiteral("printAction"));
    auto* save = preview->findChild<QAction*>(QStringLiteral("saveAction"));
    QVERIFY(note && print && save);
    auto checkCurrent = [&](bool current) {
      QCOMPARE(preview->isOutOfDate(), !current);
      QCOMPARE(note->isVisible(), !current);
      QCOMPARE(print->isEnabled(), current);
      QCOMPARE(save->isEnabled(), current);
    };
    checkCurrent(true);
    // The pages of worked lines go with the decree page: refused with it.
    preview->setShowDetails(true);
    QVERIFY(preview->showsDetails() && preview->pageCount() > 1);
    const QString oldTotal = preview->page().label(u"QRLabel73")->text;
    const QString path = dir_->filePath(QStringLiteral("stale.pdf"));

    const std::pair<const char*, std::function<void()>> changes[] = {
        {"total cleared", [&] { w.Edit5->setText(QStringLiteral("40")); }},
        {"new calculation", [&] { w.Edit5->setText(QStringLiteral("45")); calculate(w); }},
    };
    for (const auto& [what, change] : changes) {
      change();
      QVERIFY2(preview->isOutOfDate(), what);
      checkCurrent(false);
      QVERIFY(note->text().contains(QStringLiteral("\"مشاهده و چاپ نتیجه محاسبات\"")));
      QVERIFY(!preview->saveTo(path).isEmpty());
      preview->save();
      preview->print();
      print->trigger();
      save->trigger();
      QVERIFY2(strayModals_.isEmpty(), qPrintable(strayModals_.join(',')));
      QVERIFY(!QFile::exists(path));
      QCOMPARE(preview->page().label(u"QRLabel73")->text, oldTotal);
    }
    // Refused for a blank total, then refilled from the new calculation.
    w.Edit5->setText(QStringLiteral("40"));
    messages_.clear();
    w.Button2->click();
    QCOMPARE(messages_.size(), 1);
    messages_.clear();
    checkCurrent(false);
    calculate(w);
    QVERIFY(preview->isOutOfDate());
    w.Button2->click();
    QCOMPARE(previews().size(), 1);
    QCOMPARE(previews().first(), preview);
    checkCurrent(true);
    QCOMPARE(preview->page().label(u"QRLabel73")->text, w.E16->text());
    QVERIFY(preview->page().label(u"QRLabel73")->text != oldTotal);
    QCOMPARE(preview->saveTo(path), QString());
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // Still ticked: the refilled decree's page and its own worked lines.
    QVERIFY(preview->showsDetails());
    QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "),
             preview->pageCount());
    QVERIFY(preview->pageCount() > 1);
  }

  // A press that stops at a message leaves the earlier total shown and the
  // state reset: the report still prints the amounts of the shown results.
  void sevenAmountsComeFromTheShownCalculation() {
    MainWindow& w = open();
    fillValid(w, kFamilyCase);
    calculate(w);
    const vestara::calc::State shown = w.state();
    QVERIFY(shown.Aele != 0 && shown.Olad != 0 && shown.Tarmim != 0 && shown.Khas != 0);
    const QString total = w.E16->text();

    w.Edit11->clear();
    w.Button1->click();  // stops at the missing year coefficient
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(w.E16->text(), total);
    QCOMPARE(w.state().Aele, 0.0);
    messages_.clear();

    w.Button2->click();
    QVERIFY(messages_.isEmpty());
    QCOMPARE(pageText("QRLabel101"), amountRial(shown.Aele));
    QCOMPARE(pageText("QRLabel102"), amountRial(shown.Olad));
    QCOMPARE(pageText("QRLabel16"), amountRial(shown.Khas));
    QCOMPARE(pageText("QRLabel71"), amountRial(shown.Mantage));
    QCOMPARE(pageText("QRLabel116"), amountRial(shown.M26));
    QCOMPARE(pageText("QRLabel95"), amountRial(shown.Tarmim));
    QCOMPARE(pageText("QRLabel118"), amountRial(shown.Tah2));
    QCOMPARE(pageText("QRLabel73"), total);
  }

  // The mode switches set the report's two captions and their left edges.
  void modeSwitchesSetTheReportCaptions() {
    MainWindow& w = open();
    auto left = [&](const char* name) { return report_->page().label(QString::fromLatin1(name))->x; };
    QCOMPARE(pageText("QRLabel31"), QStringLiteral("درصد فوق العاده خاص:"));
    w.RadioButton2->click();
    QCOMPARE(pageText("QRLabel31"), QStringLiteral("درصد فوق العاده مخصوص:"));
    QCOMPARE(pageText("QRLabel57"), QStringLiteral("فوق العاده مخصوص:"));
    QVERIFY(qAbs(left("QRLabel31") - 150.0) < 0.05);
    QVERIFY(qAbs(left("QRLabel57") - 67.5) < 0.05);
    w.RadioButton1->click();
    QCOMPARE(pageText("QRLabel31"), QStringLiteral("درصد فوق العاده خاص:"));
    QCOMPARE(pageText("QRLabel57"), QStringLiteral("فوق العاده خاص:"));
    QVERIFY(qAbs(left("QRLabel31") - 154.3) < 0.05);
    QVERIFY(qAbs(left("QRLabel57") - 63.8) < 0.05);
  }

  // What the preview shows is the page painted directly, pixel for pixel,
  // at every zoom; mixed Persian and digit lines included.
  void previewShowsWhatPrints() {
    MainWindow& w = open();
    fillValid(w, kFamilyCase);
    calculate(w, QStringLiteral("علی ۱۲ رضایی (3)"));
    w.Button2->click();
    QCOMPARE(previews().size(), 1);
    ReportPreview* preview = previews().first();
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    for (double zoom : {0.0, 1.0, 1.6}) {
      if (zoom > 0) preview->setZoom(zoom);
      QWidget* view = preview->pageView();
      const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
      const QImage direct = vestara::report::renderPage(preview->page(), preview->pageDpi())
                                .convertToFormat(QImage::Format_RGB32);
      const QRect sheet((shown.width() - direct.width()) / 2, (shown.height() - direct.height()) / 2,
                        direct.width(), direct.height());
      const QImage crop = shown.copy(sheet);
      QCOMPARE(crop.size(), direct.size());
      int differing = 0;
      for (int y = 0; y < direct.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(crop.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(direct.constScanLine(y));
        for (int x = 0; x < direct.width(); ++x) differing += a[x] != b[x];
      }
      QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels differ at zoom %2")
                                              .arg(differing).arg(preview->zoom())));
    }
  }

  // The batch front end prints the same page as the window for the same
  // inputs, in both allowance modes.
  void batchPrintsTheWindowsPage() {
    using vestara::calc::Control;
    for (bool mokhases : {false, true}) {
      MainWindow& w = open();
      fillValid(w, kFamilyCase);
      if (mokhases) {
        w.RadioButton2->click();
        w.Edit10->setText("35");
      }
      calculate(w, QStringLiteral("مریم احمدی"));
      w.Button2->click();
      QVERIFY(messages_.isEmpty());

      vestara::calc::PlainControls row;
      for (QLineEdit* e : w.findChildren<QLineEdit*>()) {
        if (const auto c = vestara::calc::controlByName(e->objectName().toStdString());
            c && vestara::calc::isSettable(*c)) {
          row.setText(*c, e->text().toStdString());
        }
      }
      for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
        if (const auto c = vestara::calc::controlByName(b->objectName().toStdString());
            c && (vestara::calc::controlKind(*c) == vestara::calc::ControlKind::CheckBox ||
                  vestara::calc::controlKind(*c) == vestara::calc::ControlKind::Radio)) {
          row.setChecked(*c, b->isChecked());
        }
      }
      row.select(Control::ComboBox2, w.ComboBox2->currentIndex());
      row.select(Control::ComboBox3, w.ComboBox3->currentIndex());
      row.setText(Control::Edit1, "");
      vestara::calc::State state;
      QVERIFY(vestara::calc::runPass(state, row).ok());

      vestara::report::ReportPage batchPage;
      batchPage.setModeCaptions(vestara::report::ModeCaptions::forMode(mokhases));
      const vestara::report::ShownControls shown(row, state, "مریم احمدی");
      QVERIFY(vestara::report::fillPage(batchPage, shown, vestara::report::ReportAmounts::from(state)).ok());

      const auto& windowLabels = report_->page().labels();
      QCOMPARE(batchPage.labels().size(), windowLabels.size());
      for (std::size_t i = 0; i < windowLabels.size(); ++i) {
        QCOMPARE(batchPage.labels()[i].text, windowLabels[i].text);
        QCOMPARE(batchPage.labels()[i].x, windowLabels[i].x);
      }
      for (std::size_t i = 0; i < batchPage.checkBoxes().size(); ++i) {
        QCOMPARE(batchPage.checkBoxes()[i].checked, report_->page().checkBoxes()[i].checked);
      }
      cleanup();
      init();
    }
  }

  // Saving from the preview writes the one-page PDF.
  void previewSavesAPdf() {
    MainWindow& w = open();
    fillValid(w, kFamilyCase);
    calculate(w);
    w.Button2->click();
    QCOMPARE(previews().size(), 1);
    const QString path = dir_->filePath(QStringLiteral("report.pdf"));
    QCOMPARE(previews().first()->saveTo(path), QString());
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
  }

  // The save proposes the employee's name as the batch makes it safe for a
  // file name; without a name, the general one.
  void previewSaveProposesTheEmployeesName() {
    MainWindow& w = open();
    fillValid(w, kFamilyCase);
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("حسینی\u200Cنژاد / رضا"), QStringLiteral("حسینی\u200Cنژاد_رضا.pdf")},
        {QStringLiteral("../.hidden"), QStringLiteral("hidden.pdf")},
        {QStringLiteral("  "), QStringLiteral("گزارش حکم.pdf")},
    };
    for (const auto& [name, file] : cases) {
      calculate(w, name);
      w.Button2->click();
      QCOMPARE(previews().size(), 1);
      ReportPreview* preview = previews().first();
      QCOMPARE(preview->proposedFileName(), file);
      QString offered;
      watchdog_.stop();  // this test answers the dialog itself
      whenModal<QFileDialog>([&](QFileDialog* dialog) {
        offered = dialog->selectedFiles().value(0);
        dialog->reject();
      });
      preview->save();
      watchdog_.start(50);
      QCOMPARE(QFileInfo(offered).fileName(), file);
    }
  }

  // However far it zooms, the preview paints at most 4096 x 5800 pixels and
  // shows the page at the zoom's size, the view scaling a capped image. (Run
  // again at a scale factor of 2, where zoom 4 asks for 768 dots per inch.)
  void zoomRendersABoundedImage() {
    MainWindow& w = open();
    fillValid(w, kFamilyCase);
    calculate(w);
    w.Button2->click();
    QCOMPARE(previews().size(), 1);
    ReportPreview* preview = previews().first();
    for (bool details : {false, true}) {
      // With the worked lines the pages stand one under the other and share
      // the pixels of one capped page.
      preview->setShowDetails(details);
      QCOMPARE(preview->pageCount() > 1, details);
      const int pages = preview->pageCount();
      for (double zoom : {0.5, 1.0, 4.0, 10.0}) {
        preview->setZoom(zoom);
        const QSize pixels = preview->pageImageSize();
        const QString seen =
            QStringLiteral("%1x%2 at zoom %3, %4 pages").arg(pixels.width()).arg(pixels.height()).arg(zoom).arg(pages);
        QVERIFY2(pixels.width() <= 4096, qPrintable(seen));
        if (!details) QVERIFY2(pixels.height() <= 5800, qPrintable(seen));
        QVERIFY2(double(pixels.width()) * pixels.height() <= 4096.0 * 5800 * 1.02, qPrintable(seen));
        const double wanted = preview->pageDpi();
        const double wantedWidth = 210 / 25.4 * wanted;
        const double capWidth = 4096 / std::sqrt(double(pages));
        if (wantedWidth > capWidth) QVERIFY2(pixels.width() < wantedWidth - 100, qPrintable(seen));
        else QVERIFY2(qAbs(pixels.width() - wantedWidth) <= 1, qPrintable(seen));
        // On screen the sheet has the zoom's size either way.
        const double logical = 210 / 25.4 * 96 * preview->zoom();
        QVERIFY2(qAbs(preview->pageView()->width() - 24 - logical) <= 2,
                 qPrintable(QStringLiteral("%1 vs %2").arg(preview->pageView()->width() - 24).arg(logical)));
      }
    }
  }

  // The save dialog adds ".pdf" itself: "x" typed where "x.pdf" exists gets
  // the question about replacing "x.pdf", and "No" leaves it as it was.
  void previewSaveAsksBeforeReplacingTheNameItWrites() {
    MainWindow& w = open();
    fillValid(w, kFamilyCase);
    calculate(w);
    w.Button2->click();
    QCOMPARE(previews().size(), 1);
    ReportPreview* preview = previews().first();
    const QString existing = dir_->filePath(QStringLiteral("x.pdf"));
    {
      QFile old(existing);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old");
    }
    watchdog_.stop();  // this test answers the dialogs itself
    const auto restart = qScopeGuard([this] { watchdog_.start(50); });
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
      QStringList questions;
      whenModal<QFileDialog>([&](QFileDialog* dialog) {
        dialog->setDirectory(dir_->path());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(QStringLiteral("x"));
        whenModal<QMessageBox>([&](QMessageBox* box) {
          questions << box->text();
          box->button(answer)->click();
          // Kept from replacing, the dialog stays open for another name.
          if (answer == QMessageBox::No) whenModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
        });
        QMetaObject::invokeMethod(dialog, "accept");  // the Save button
      });
      preview->save();
      QCOMPARE(questions.size(), 1);
      QVERIFY2(questions[0].contains(QStringLiteral("x.pdf")), qPrintable(questions[0]));
      QFile file(existing);
      QVERIFY(file.open(QIODevice::ReadOnly));
      QCOMPARE(file.readAll().startsWith("%PDF-"), answer == QMessageBox::Yes);
    }
    QVERIFY(!QFile::exists(dir_->filePath(QStringLiteral("x"))));
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vestara"));
  QApplication::setLayoutDirection(Qt::RightToLeft);
  vestara::app::applyFont(app);
  ReportWindowTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "report_window_test.moc"
