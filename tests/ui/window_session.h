// What every test of the main window needs: the three windows as start-up
// makes them, a temporary current directory (for info.ini), the message boxes
// recorded through TFMain's seam, and a watchdog that closes any other modal
// window so a forgotten box fails the test instead of hanging it.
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

#include "ui/about/unita.h"
#include "ui/main/fmain.h"
#include "ui/report/unit2.h"

struct Message {
  TFMain::MessageKind kind;
  QString text;
};

class WindowSession {
 protected:
  std::unique_ptr<QTemporaryDir> dir_;
  QString oldDir_;
  std::unique_ptr<TFMain> w_;
  std::unique_ptr<TFormA> formA_;
  std::unique_ptr<TForm2> form2_;
  QList<Message> messages_;
  QStringList strayModals_;
  QTimer watchdog_;

  /// initTestCase: record every message box, close stray modal windows.
  void startSession(QObject* context) {
    TFMain::setMessageHandler([this](QWidget*, TFMain::MessageKind kind, const QString& text) {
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
    formA_.reset();  // a child of the main window: goes first
    form2_.reset();
    w_.reset();
    QDir::setCurrent(oldDir_);
    dir_.reset();
    QVERIFY2(strayModals_.isEmpty(), qPrintable(strayModals_.join(", ")));
  }

  /// The three windows in start-up order, the main one shown and active.
  TFMain& open() {
    w_ = std::make_unique<TFMain>();
    formA_ = std::make_unique<TFormA>(w_.get());
    form2_ = std::make_unique<TForm2>();
    w_->attachWindows(formA_.get(), form2_.get());
    w_->show();
    w_->activateWindow();
    [&] { QVERIFY(QTest::qWaitForWindowActive(w_.get())); }();
    return *w_;
  }
};
