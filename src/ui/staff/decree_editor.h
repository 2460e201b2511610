// The dialog that adds or edits one employee of a year: the personnel number,
// name and national code, and every decree input, laid out from the control
// table with the captions the main window shows. Every change computes the
// decree again through the engine and shows its total, or the reason it
// does not compute, below the inputs (and on the box at fault); a decree
// that does not compute cannot be saved. The number boxes take Persian and
// Arabic-Indic digits, «٫» and grouped thousands and give their texts folded;
// their typing limits apply to typing only, so a stored text opens as stored.
// Closing with changes not saved asks first.
#pragma once

#include <QDialog>
#include <array>
#include <optional>

#include "calc/controls.h"
#include "store/records.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace vestara::ui::staff {

class DecreeEditor : public QDialog {
  Q_OBJECT

 public:
  /// `employee` and `inputs` as stored; a new employee starts from the main
  /// window's opening state.
  DecreeEditor(int year, const vestara::calc::BaseDataLines& base, const vestara::store::Employee& employee,
               const std::optional<vestara::store::InputTexts>& inputs, QWidget* parent = nullptr);

  vestara::store::Employee employee() const;
  vestara::store::InputTexts inputs() const;
  /// The decree the inputs make, computed after the last change.
  const vestara::store::Decree& decree() const { return decree_; }

  /// The box of an input, by its control (edits, check boxes, lists).
  QWidget* inputWidget(vestara::calc::Control c) const { return widgets_[static_cast<std::size_t>(c)]; }
  QLineEdit* numberEdit() const { return number_; }
  QLineEdit* nameEdit() const { return name_; }
  QLineEdit* nationalCodeEdit() const { return nationalCode_; }
  QLabel* outcomeLabel() const { return outcome_; }
  QAbstractButton* saveButton() const { return save_; }
  /// Whether the decree computes (and may be saved), and why not.
  bool savable() const { return reason_.isEmpty(); }
  const QString& reason() const { return reason_; }
  /// Whether anything differs from what the editor opened with.
  bool changed() const;

  /// Saves when the decree computes; stays open otherwise.
  void accept() override;
  /// The window's X and Esc: asks first when something changed.
  void reject() override;

 private:
  void recompute();
  void markBox(QWidget* box);

  int year_;
  vestara::calc::BaseDataLines base_;
  QLineEdit *number_, *name_, *nationalCode_;
  QLabel* outcome_;
  QAbstractButton* save_ = nullptr;
  std::array<QWidget*, vestara::calc::kControlCount> widgets_{};
  vestara::store::Decree decree_;
  QString reason_;
  QWidget* marked_ = nullptr;  // the box the reason is about
  vestara::store::Employee openedEmployee_;
  vestara::store::InputTexts openedInputs_;
};

}  // namespace vestara::ui::staff
