// What every test of the main window needs: the three windows as start-up
// makes them, a temporary current directory (for info.ini), the message boxes
// recorded through MainWindow's seam, a watchdog that closes any other modal
// window so a forgotten box fails the test instead of hanging it, and decree
// inputs that calculate.
//
// A Qt Test class derives from QObject and from this, and calls the helpers
// from its initTestCase / init / cleanup slots.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "ui/about/about_dialog.h"
#include "ui/main/main_window.h"
#include "ui/report/report_window.h"

using vestara::ui::about::AboutDialog;
using vestara::ui::main::MainWindow;
using vestara::ui::report::ReportWindow;

struct Message {
  MainWindow::MessageKind kind;
  QString text;
};

/// Decree inputs that pass every check of the press, by control. The
/// default case: group 5, year coefficient 1000, previous base salary
/// 4,000,000 with a seniority increase of 600,000 and 5 % this year,
/// retirement fund. A test names the fields its case changes:
/// `fillValid(w, {.Edit17 = "200000000"})`.
struct ValidInputs {
  // base data
  QString Edit11 = QStringLiteral("1000");
  QString Edit19 = QStringLiteral("10");
  QString Edit14 = QStringLiteral("50000000");
  QString Edit15 = QStringLiteral("60000000");
  QString Edit17 = QStringLiteral("70000000");
  QString EAele = QStringLiteral("5000000");
  QString EOlad = QStringLiteral("2000000");
  // decree inputs
  int group = 4;  // ComboBox2's index
  QString EHGabl = QStringLiteral("4000000");
  QString EAGabl = QStringLiteral("600000");
  QString Edit26 = QStringLiteral("5");
  QString Edit5 = QStringLiteral("20");
  QString Edit7 = QStringLiteral("30");
  QString Edit9;           // children; empty: left as the window has it
  int fund = 0;            // ComboBox3's index
  bool familyAllowance = false;  // ticks CheckBox11; false leaves it alone
};

class WindowSession {
 protected:
  std::unique_ptr<QTemporaryDir> dir_;
  QString oldDir_;
  std::unique_ptr<MainWindow> w_;
  std::unique_ptr<AboutDialog> about_;
  std::unique_ptr<ReportWindow> report_;
  QList<Message> messages_;
  QStringList strayModals_;
  QTimer watchdog_;

  /// initTestCase: record every message box, close stray modal windows.
  void startSession(QObject* context) {
    MainWindow::setMessageHandler([this](QWidget*, MainWindow::MessageKind kind, const QString& text) {
      messages_.append({kind, text});
    });
    QObject::connect(&watchdog_, &QTimer::timeout, context, [this] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        strayModals_.append(QLatin1String(modal->metaObject()->className()) + ':' +
                            modal->objectName());
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
      }
    });
    watchdog_.start(50);
  }

  /// init: a fresh temporary current directory, nothing recorded.
  void enterTestDir() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    oldDir_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_->path()));
    messages_.clear();
    strayModals_.clear();
  }

  /// cleanup: the windows go, the directory goes, no modal window was left.
  void leaveTestDir() {
    about_.reset();  // a child of the main window: goes first
    report_.reset();
    w_.reset();
    QDir::setCurrent(oldDir_);
    dir_.reset();
    QVERIFY2(strayModals_.isEmpty(), qPrintable(strayModals_.join(", ")));
  }

  /// The three windows in start-up order, the main one shown and active.
  MainWindow& open() {
    w_ = std::make_unique<MainWindow>();
    about_ = std::make_unique<AboutDialog>(w_.get());
    report_ = std::make_unique<ReportWindow>();
    w_->attachWindows(about_.get(), report_.get());
    w_->show();
    w_->activateWindow();
    [&] { QVERIFY(QTest::qWaitForWindowActive(w_.get())); }();
    return *w_;
  }

  /// Puts `in` into the main window's boxes (set, not typed: the key
  /// filters are the main window test's business).
  static void fillValid(MainWindow& w, const ValidInputs& in = {}) {
    w.Edit11->setText(in.Edit11);
    w.Edit19->setText(in.Edit19);
    w.Edit14->setText(in.Edit14);
    w.Edit15->setText(in.Edit15);
    w.Edit17->setText(in.Edit17);
    w.EAele->setText(in.EAele);
    w.EOlad->setText(in.EOlad);
    w.ComboBox2->setCurrentIndex(in.group);
    w.EHGabl->setText(in.EHGabl);
    w.EAGabl->setText(in.EAGabl);
    w.Edit26->setText(in.Edit26);
    w.Edit5->setText(in.Edit5);
    w.Edit7->setText(in.Edit7);
    if (!in.Edit9.isEmpty()) w.Edit9->setText(in.Edit9);
    w.ComboBox3->setCurrentIndex(in.fund);
    if (in.familyAllowance) w.CheckBox11->setChecked(true);
  }
};
