/*
 * Sends the staff window's messages and yes/no questions to one process-wide handler set by
 * setPrompt. While that handler is empty, they go to a modal QMessageBox instead. The handler is a
 * function-local static, so it exists from the first call of any of the three functions.
 */
#include "ui/staff/prompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace vestara::ui::staff {

namespace {

Prompt& handler() {
  static Prompt prompt;
  return prompt;
}

}  // namespace

void setPrompt(Prompt prompt) { handler() = std::move(prompt); }

void tell(QWidget* parent, const QString& text) {
  if (handler()) {
    handler()(parent, text, false);
    return;
  }
  QMessageBox box(QMessageBox::Information, QApplication::applicationName(), text, QMessageBox::NoButton, parent);
  QPushButton* close = box.addButton(QStringLiteral("بستن"), QMessageBox::AcceptRole);
  box.setDefaultButton(close);
  box.setEscapeButton(close);
  box.exec();
}

bool askYesNo(QWidget* parent, const QString& text) {
  if (handler()) return handler()(parent, text, true);
  QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text, QMessageBox::NoButton, parent);
  QPushButton* yes = box.addButton(QStringLiteral("بله"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("خیر"), QMessageBox::NoRole);
  // «خیر» is both the default and the escape button, so Enter, Escape or closing the box all
  // answer no, and only a click on «بله» gives true.
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes;
}

}  // namespace vestara::ui::staff
