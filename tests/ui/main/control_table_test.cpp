// The control table agrees with the main window's layout: every row's widget
// exists under its name and class, carries that caption beside it and opens
// in that state. (The window takes its filters and its blanking of the total
// from the table; main_window_test checks those against the typed behaviour.)
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>

#include "calc/components.h"
#include "calc/controls.h"
#include "../window_session.h"

using vestara::calc::ControlInfo;
using vestara::calc::ControlKind;

namespace {

QString text(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

QString shownText(const QWidget* w) {
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  return {};
}

// A caption stands to the right of its control on the same row, or (in the
// base-data column) just above it.
bool beside(const QWidget* caption, const QWidget* control) {
  const QRect c = caption->geometry();
  const QRect w = control->geometry();
  const bool sameRow = c.top() < w.bottom() && w.top() < c.bottom();
  const bool toTheRight = c.left() >= w.right() - 2 && c.left() - w.right() < 60;
  const bool above = c.bottom() <= w.top() + 2 && w.top() - c.bottom() < 12 &&
                     c.left() < w.right() && w.left() < c.right();
  return (sameRow && toTheRight) || above;
}

// A caption as a name: without the blanks around it and the trailing ":".
QString asName(QString caption) {
  caption = caption.trimmed();
  while (caption.endsWith(u':')) caption = caption.chopped(1).trimmed();
  return caption;
}

// The text of the visible label beside `control`; empty when there is none.
QString captionBeside(const QWidget* window, const QWidget* control) {
  for (QWidget* other : control->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (other != control && other->isVisibleTo(window) && qobject_cast<QLabel*>(other) &&
        beside(other, control)) {
      return shownText(other);
    }
  }
  return {};
}

}  // namespace

class ControlTableTest : public QObject, WindowSession {
  Q_OBJECT

 private slots:
  void initTestCase() { startSession(this); }
  void init() { enterTestDir(); }
  void cleanup() { leaveTestDir(); }

  void everyRowIsAWidgetOfItsKindWithItsCaptionBesideIt() {
    MainWindow& w = open();
    for (const ControlInfo& row : vestara::calc::controlTable()) {
      const QString name = text(row.name);
      QWidget* widget = w.findChild<QWidget*>(name);
      QVERIFY2(widget, qPrintable(name));
      switch (row.kind) {
        case ControlKind::BaseDataEdit:
          QVERIFY2(qobject_cast<QLineEdit*>(widget) && w.GroupBox3->isAncestorOf(widget),
                   qPrintable(name));
          break;
        case ControlKind::InputEdit:
          QVERIFY2(qobject_cast<QLineEdit*>(widget) && w.GroupBox2->isAncestorOf(widget),
                   qPrintable(name));
          break;
        case ControlKind::NameEdit:
        case ControlKind::Result:
          QVERIFY2((qobject_cast<QLineEdit*>(widget) || qobject_cast<QLabel*>(widget)) &&
                       w.GroupBox1->isAncestorOf(widget),
                   qPrintable(name));
          break;
        case ControlKind::CheckBox:
          QVERIFY2(qobject_cast<QCheckBox*>(widget), qPrintable(name));
          break;
        case ControlKind::Radio:
          QVERIFY2(qobject_cast<QRadioButton*>(widget), qPrintable(name));
          break;
        case ControlKind::Combo:
          QVERIFY2(qobject_cast<QComboBox*>(widget), qPrintable(name));
          break;
      }

      const QString caption = text(row.caption);
      if (row.kind == ControlKind::CheckBox || row.kind == ControlKind::Radio) {
        QCOMPARE(shownText(widget), caption);
        continue;
      }
      QVERIFY2(!caption.isEmpty(), qPrintable(name));
      bool found = false;
      for (QWidget* other : widget->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != widget && other->isVisibleTo(&w) && shownText(other) == caption &&
            beside(other, widget)) {
          found = true;
        }
      }
      QVERIFY2(found, qPrintable(name + QStringLiteral(": no caption \"") + caption +
                                 QStringLiteral("\" beside it")));
    }
  }

  void everyRowOpensAsTheTableSays() {
    MainWindow& w = open();  // no info.ini: the base data stay empty
    for (const ControlInfo& row : vestara::calc::controlTable()) {
      QWidget* widget = w.findChild<QWidget*>(text(row.name));
      if (auto* box = qobject_cast<QAbstractButton*>(widget)) {
        QCOMPARE(box->isChecked(), row.opening == "1");
      } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
        QVERIFY(row.opening.empty());
        QCOMPARE(list->currentIndex(), -1);
      } else {
        auto* edit = qobject_cast<QLineEdit*>(widget);
        QCOMPARE(edit ? edit->text() : shownText(widget), text(row.opening));
      }
    }
  }

  // The one Persian name of a component the panel shows is the caption the
  // clerk reads beside its box (in the allowance mode that shows it): the
  // worked lines opened from the box carry the same words.
  void everyShownComponentIsNamedAsThePanelCaptionsIt() {
    using vestara::calc::InMode;
    MainWindow& w = open();
    auto* makhsus = w.findChild<QRadioButton*>(QStringLiteral("RadioButton2"));
    QVERIFY(makhsus);
    QSet<QString> compared;
    for (InMode mode : {InMode::Khas, InMode::Makhsus}) {
      if (mode == InMode::Makhsus) makhsus->click();
      QCOMPARE(makhsus->isChecked(), mode == InMode::Makhsus);
      for (const vestara::calc::Component& c : vestara::calc::kComponents) {
        if (!c.box || (c.mode != InMode::Either && c.mode != mode)) continue;
        const QString name = text(vestara::calc::controlName(*c.box));
        QWidget* box = w.findChild<QWidget*>(name);
        QVERIFY2(box, qPrintable(name));
        const QString caption = captionBeside(&w, box);
        QVERIFY2(!caption.isEmpty(), qPrintable(name + QStringLiteral(": no caption beside it")));
        QCOMPARE(text(c.words), asName(caption));
        compared.insert(QString::fromLatin1(c.name));
      }
    }
    for (const vestara::calc::Component& c : vestara::calc::kComponents) {
      QCOMPARE(compared.contains(QString::fromLatin1(c.name)), c.box.has_value());
    }
  }
};

QTEST_MAIN(ControlTableTest)
#include "control_table_test.moc"
