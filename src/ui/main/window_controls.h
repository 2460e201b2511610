// The main window's widgets as the decree engine reads and writes them.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "calc/controls.h"

namespace vestara::ui::main {

class WindowControls final : public vestara::calc::Controls {
 public:
  using SaveFunction =
      std::function<std::optional<std::string>(const vestara::calc::BaseDataLines&)>;

  /// Finds every control by its object name under `window`; all must exist.
  WindowControls(QWidget* window, SaveFunction save);

  QWidget* widget(vestara::calc::Control c) const { return widgets_[index(c)]; }

  std::string text(vestara::calc::Control c) const override;
  void setText(vestara::calc::Control c, std::string_view text) override;
  bool isChecked(vestara::calc::Control c) const override;
  int selectedIndex(vestara::calc::Control c) const override;
  std::optional<std::string> saveBaseData(const vestara::calc::BaseDataLines& lines) override;

  /// Writes `text` into the control; a set hint becomes its pop-up hint.
  void show(vestara::calc::Control c, const std::string& text,
            const std::optional<std::string>& hint);

 private:
  static std::size_t index(vestara::calc::Control c) { return static_cast<std::size_t>(c); }
  std::array<QWidget*, vestara::calc::kControlCount> widgets_{};
  SaveFunction save_;
};

}  // namespace vestara::ui::main
