// The controls of a computed decree as the main window shows them after a
// successful press: the results panel written from the state, the name typed
// back in and the drop-down lists showing their items. The report is filled
// from these, for a roster row and a stored decree alike.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "calc/controls.h"
#include "calc/state.h"

namespace vestara::report {

class ShownControls final : public calc::Controls {
 public:
  /// `row` must outlive this object.
  ShownControls(const calc::Controls& row, const calc::State& state, const std::string& name);
  std::string text(calc::Control c) const override;
  bool isChecked(calc::Control c) const override { return row_.isChecked(c); }
  int selectedIndex(calc::Control c) const override { return row_.selectedIndex(c); }
  void setText(calc::Control c, std::string_view text) override;
  std::optional<std::string> saveBaseData(const calc::BaseDataLines&) override { return std::nullopt; }

 private:
  const calc::Controls& row_;
  std::array<std::optional<std::string>, calc::kControlCount> shown_;
};

}  // namespace vestara::report
