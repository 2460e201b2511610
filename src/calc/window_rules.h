// Window behaviour that every front end repeats when it sets the decree
// inputs without the main window: the adjustment amount its check box puts
// into `Edit40`, the allowance mode's held percentage and captions, and the
// items of the two drop-down lists.
#pragma once

#include <array>
#include <string_view>

#include "controls.h"

namespace vestara::calc {

/// `Edit40` while `CheckBox4` is ticked (rials), and while it is not.
inline constexpr std::string_view kAdjustmentAmount = "408600";
inline constexpr std::string_view kNoAdjustment = "0";
constexpr std::string_view adjustmentText(bool ticked) {
  return ticked ? kAdjustmentAmount : kNoAdjustment;
}

/// The allowance mode: "خاص" (`RadioButton1`, percentage `Edit6`) or "مخصوص"
/// (`RadioButton2`, percentage `Edit10`). The percentage of the mode not
/// chosen is held at "0", so at most one of the two allowances counts.
struct AllowanceMode {
  Control percent;                   // the chosen mode's percentage box
  std::string_view percentOnSwitch;  // its text when the mode is switched to
  Control heldAtZero;                // the other mode's percentage box
  std::string_view resultCaption;    // `Label36`, beside `EE9`
};

inline constexpr AllowanceMode kKhasMode = {Control::Edit6, "20", Control::Edit10, "فوق العاده خاص:"};
inline constexpr AllowanceMode kMakhsusMode = {Control::Edit10, "0", Control::Edit6, "فوق العاده مخصوص:"};

/// `mokhases`: `RadioButton2` is selected.
constexpr const AllowanceMode& allowanceMode(bool mokhases) {
  return mokhases ? kMakhsusMode : kKhasMode;
}

/// `ComboBox2`'s items are the groups "1" to "20".
inline constexpr int kGroupCount = 20;

/// `ComboBox3`'s items, in list order.
inline constexpr std::array<std::string_view, 2> kInsuranceFunds = {"سازمان بازنشستگی",
                                                                    "تامین اجتماعی"};

}  // namespace vestara::calc
