/*
 * Asks whether unsaved edits are saved, discarded or kept. One replaceable prompt is shared by the
 * whole process. When no prompt is set, a modal Qt box with three captioned buttons asks instead,
 * and any way out other than the save or discard button counts as cancel.
 */
#include "ui/staff/unsaved_question.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace vestara::ui::staff {

namespace {

UnsavedPrompt& handler() {
  static UnsavedPrompt prompt;
  return prompt;
}

}  // namespace

void setUnsavedPrompt(UnsavedPrompt prompt) { handler() = std::move(prompt); }

Unsaved askUnsaved(QWidget* parent, const QString& text) {
  // A prompt that has been set takes over entirely, and no box is built.
  if (handler()) return handler()(parent, text);
  QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text, QMessageBox::NoButton, parent);
  // Captioned here, so the buttons speak Persian with or without Qt's translations.
  QPushButton* save = box.addButton(QStringLiteral("ذخیره"), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(QStringLiteral("ذخیره نشود"), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(QStringLiteral("انصراف"), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == save) return Unsaved::Save;
  if (box.clickedButton() == discard) return Unsaved::Discard;
  // Escape and the box's close button both report the cancel button, so they land here.
  return Unsaved::Cancel;
}

}  // namespace vestara::ui::staff
