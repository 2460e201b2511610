#include "ui/common/accessible.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

namespace vestara::ui::common {

namespace {

// The name this helper gave a control, so that a later run renews its own
// names and never one the window set.
constexpr const char* kGivenName = "vestaraGivenAccessibleName";

// A control inside another (a spin box's line edit, a table's corner button,
// a search box's clear button) belongs to the outer one.
bool insideControl(const QWidget* w, const QWidget* root) {
  for (const QWidget* p = w->parentWidget(); p != nullptr && p != root; p = p->parentWidget()) {
    if (isControl(p)) return true;
  }
  return root != w && root != nullptr && isControl(root) && root->isAncestorOf(w);
}

QString captionOf(const QWidget* w, const QHash<const QWidget*, QString>& labels) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(w); button && !button->text().isEmpty()) {
    return spokenCaption(button->text());
  }
  if (const auto label = labels.constFind(w); label != labels.constEnd() && !label->isEmpty()) return *label;
  if (const auto* edit = qobject_cast<const QLineEdit*>(w); edit && !edit->placeholderText().isEmpty()) {
    return edit->placeholderText();
  }
  if (const auto* text = qobject_cast<const QTextEdit*>(w); text && !text->placeholderText().isEmpty()) {
    return text->placeholderText();
  }
  return spokenCaption(w->toolTip());
}

void makeOne(QWidget* w, const QHash<const QWidget*, QString>& labels) {
  const QString given = w->property(kGivenName).toString();
  if (w->accessibleName().isEmpty() || (!given.isEmpty() && w->accessibleName() == given)) {
    const QString name = captionOf(w, labels);
    if (!name.isEmpty()) {
      w->setAccessibleName(name);
      w->setProperty(kGivenName, name);
    }
  }
  if (!(w->focusPolicy() & Qt::TabFocus)) w->setFocusPolicy(static_cast<Qt::FocusPolicy>(w->focusPolicy() | Qt::TabFocus));
  // Tab moves on to the next control; the arrows walk the cells.
  if (auto* view = qobject_cast<QAbstractItemView*>(w)) view->setTabKeyNavigation(false);
}

}  // namespace

QString spokenCaption(QString caption) {
  caption.remove(QChar(u'…'));
  // "&&" is a written "&"; a single "&" marks the mnemonic.
  caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  caption.remove(QChar(u'&'));
  caption.replace(QChar(u'\x01'), QChar(u'&'));
  caption = caption.simplified();
  while (caption.endsWith(u':') || caption.endsWith(u'\u061B')) caption.chop(1);
  return caption.trimmed();
}

bool isControl(const QWidget* w) {
  if (qobject_cast<const QHeaderView*>(w) != nullptr) return false;  // part of its table
  return qobject_cast<const QAbstractButton*>(w) != nullptr || qobject_cast<const QLineEdit*>(w) != nullptr ||
         qobject_cast<const QComboBox*>(w) != nullptr || qobject_cast<const QAbstractSpinBox*>(w) != nullptr ||
         qobject_cast<const QAbstractItemView*>(w) != nullptr || qobject_cast<const QTextEdit*>(w) != nullptr ||
         qobject_cast<const QPlainTextEdit*>(w) != nullptr;
}

void makeAccessible(QWidget* root) {
  if (root == nullptr) return;
  QHash<const QWidget*, QString> labels;
  for (const QLabel* label : root->findChildren<QLabel*>()) {
    if (label->buddy() != nullptr) labels.insert(label->buddy(), spokenCaption(label->text()));
  }
  if (isControl(root)) makeOne(root, labels);
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (isControl(w) && !insideControl(w, root)) makeOne(w, labels);
  }
}

}  // namespace vestara::ui::common
