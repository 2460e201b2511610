// The main window's controls as the decree engine sees them.
//
// The pass reads the texts, check states and selections of the window's
// controls at the moment it runs and writes a few texts back (the "0" fills
// and the emptied name box). It sees them only through `Controls`, which the
// main window implements over its widgets and `PlainControls` implements over
// plain values for the tests, the fuzzers and the batch front end.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vestara::calc {

/// Every named control the engine reads, writes or names as a focus target.
/// The enumerators only name the controls: every fact about one (its window
/// name, kind, filter, opening state, caption) is a row of `controlTable()`.
enum class Control : std::uint8_t {
  Edit11, Edit19, Edit14, Edit15, Edit17, EAele, EOlad,
  ComboBox2, EHGabl, EAGabl, Edit26, Edit5, Edit7, ComboBox3, Edit13, Edit8,
  Edit44, Edit6, Edit10, Edit12, Edit27, Edit28, Edit29, Edit31, Edit24,
  Edit47, Edit48, Edit2, Edit3, Edit9, Edit34, Edit35, Edit40, Edit41,
  CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7,
  CheckBox8, CheckBox11, CheckBox12, CheckBox13, CheckBox14, RadioButton2,
  Edit1,
  E1, E2, E4, E6, E7, E10, E11, E12, E14, EE5, EE8, EE9, EMaskan, Edit4,
  Edit16, Edit18, Edit20, Edit21, Edit22, Edit23, Edit25, Edit32, Edit37,
  Edit38, Edit45, Edit56, E16,
  Count_
};

inline constexpr std::size_t kControlCount = static_cast<std::size_t>(Control::Count_);

enum class ControlKind : std::uint8_t {
  BaseDataEdit,  // one of the seven base-data boxes
  InputEdit,     // a decree input box
  NameEdit,      // the employee's name
  CheckBox,
  Radio,
  Combo,         // a fixed drop-down list
  Result,        // a box of the results panel, written by the pass
};

/// What a typed character may be (the window's per-key filter).
enum class KeyFilter : std::uint8_t {
  Any,      // every character
  Digits,   // "0" to "9" and backspace
  Decimal,  // the same and "."
};

/// What blanks the shown total when the control changes.
enum class ClearsTotal : std::uint8_t {
  No,
  Change,  // any change of its text, its tick or its selection
  Click,   // a mouse click into it (typing does not)
};

struct ControlInfo {
  Control control;
  std::string_view name;     // object name in the main window
  ControlKind kind;
  KeyFilter filter;          // edits only
  int maxLength;             // characters that may be typed; 0: no limit
  std::string_view opening;  // text when the window opens; check boxes and
                             // radios "1" ticked or "0"; lists "" (nothing chosen)
  ClearsTotal clears;
  std::string_view caption;  // as the window shows it beside the control (a
                             // check box's own text); results in the opening mode
  std::string_view meaning;  // what it holds, in a few English words
};

/// One row per control, in the order of `Control`.
const std::array<ControlInfo, kControlCount>& controlTable();
const ControlInfo& controlInfo(Control c);

/// The control's name in the window ("Edit11", "ComboBox2", ...).
std::string_view controlName(Control c);
/// The control named `name`, if there is one.
std::optional<Control> controlByName(std::string_view name);
ControlKind controlKind(Control c);
/// The control's caption as a name: without surrounding blanks and the
/// trailing ":" ("درصد فوق العاده شغل").
std::string_view captionWords(Control c);
/// Whether a roster (or any other outside source of decree inputs) may set
/// the control: everything a clerk types, ticks or selects.
bool isSettable(Control c);

/// The seven base-data texts in file order: `Edit11`, `Edit19`, `Edit14`,
/// `Edit15`, `Edit17`, `EAele`, `EOlad`.
inline constexpr std::array<Control, 7> kBaseDataControls = {
    Control::Edit11, Control::Edit19, Control::Edit14, Control::Edit15,
    Control::Edit17, Control::EAele,  Control::EOlad};

using BaseDataLines = std::array<std::string, 7>;

class Controls {
 public:
  virtual ~Controls() = default;
  /// Text of an edit (UTF-8), exactly as it stands.
  virtual std::string text(Control c) const = 0;
  virtual void setText(Control c, std::string_view text) = 0;
  /// Tick state of a check box or radio button.
  virtual bool isChecked(Control c) const = 0;
  /// Selected item index of a drop-down list; -1 when nothing is selected.
  virtual int selectedIndex(Control c) const = 0;
  /// Remember the base data (the window writes info.ini). Returns the
  /// reason when it could not be saved.
  virtual std::optional<std::string> saveBaseData(const BaseDataLines& lines) = 0;
};

/// Controls held as plain values, starting in the state the main window has
/// right after it was first shown (no info.ini). Saving the base data only
/// records the lines.
class PlainControls final : public Controls {
 public:
  PlainControls();

  std::string text(Control c) const override { return texts_[index(c)]; }
  void setText(Control c, std::string_view t) override { texts_[index(c)] = t; }
  bool isChecked(Control c) const override { return checks_[index(c)]; }
  int selectedIndex(Control c) const override { return selection_[index(c)]; }
  std::optional<std::string> saveBaseData(const BaseDataLines& lines) override;

  void setChecked(Control c, bool on) { checks_[index(c)] = on; }
  void select(Control c, int index_or_minus_one) { selection_[index(c)] = index_or_minus_one; }

  /// Lines of the last save, and how many saves there were.
  const BaseDataLines& savedLines() const { return saved_; }
  int saveCount() const { return saves_; }
  /// Make every later save fail with `reason` (empty: saves succeed again).
  void failSavesWith(std::string reason) { saveFailure_ = std::move(reason); }

 private:
  static std::size_t index(Control c) { return static_cast<std::size_t>(c); }
  std::array<std::string, kControlCount> texts_;
  std::array<bool, kControlCount> checks_{};
  std::array<int, kControlCount> selection_{};
  BaseDataLines saved_;
  int saves_ = 0;
  std::string saveFailure_;
};

}  // namespace vestara::calc
