/*
 * Gives the decree engine read and write access to the window's widgets by control-table entry,
 * not by widget type. The constructor resolves each table control once to the child of the same
 * object name, so later calls are plain lookups; saving base data goes to the function given at
 * construction.
 */
#include "ui/main/window_controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace vestara::ui::main {

using vestara::calc::Control;

// A control missing from the window ends the program here, so later lookups never meet a null
// widget.
WindowControls::WindowControls(QWidget* window, SaveFunction save) : save_(std::move(save)) {
  for (std::size_t i = 0; i < vestara::calc::kControlCount; ++i) {
    const auto name = vestara::calc::controlName(static_cast<Control>(i));
    widgets_[i] = window->findChild<QWidget*>(QString::fromUtf8(name));
    if (!widgets_[i]) qFatal("the window has no control named %s", std::string(name).c_str());
  }
}

// Any widget other than an edit, label or combo box reads as empty.
std::string WindowControls::text(Control c) const {
  QWidget* w = widget(c);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text().toStdString();
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text().toStdString();
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText().toStdString();
  return {};
}

// Only edits and labels take text; a write to any other control is dropped silently.
void WindowControls::setText(Control c, std::string_view text) {
  QWidget* w = widget(c);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    edit->setText(QString::fromUtf8(text));
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    label->setText(QString::fromUtf8(text));
  }
}

bool WindowControls::isChecked(Control c) const {
  auto* button = qobject_cast<QAbstractButton*>(widget(c));
  return button && button->isChecked();
}

// -1 when the control is no combo box, the value Qt also gives a combo with no current item.
int WindowControls::selectedIndex(Control c) const {
  auto* combo = qobject_cast<QComboBox*>(widget(c));
  return combo ? combo->currentIndex() : -1;
}

std::optional<std::string> WindowControls::saveBaseData(
    const vestara::calc::BaseDataLines& lines) {
  return save_(lines);
}

// Without a hint the earlier tooltip stays; it is not cleared.
void WindowControls::show(Control c, const std::string& text,
                          const std::optional<std::string>& hint) {
  setText(c, text);
  if (hint) widget(c)->setToolTip(QString::fromUtf8(*hint));
}

}  // namespace vestara::ui::main
