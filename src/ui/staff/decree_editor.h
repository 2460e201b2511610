// The dialog that adds or edits one employee of a year: the personnel number,
// name and national code, and every decree input, laid out from the control
// table with the captions the main window shows. Every change computes the
// decree again through the engine and shows its total, or the reason it
// does not compute, below the inputs.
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

 private:
  void recompute();

  int year_;
  vestara::calc::BaseDataLines base_;
  QLineEdit *number_, *name_, *nationalCode_;
  QLabel* outcome_;
  std::array<QWidget*, vestara::calc::kControlCount> widgets_{};
  vestara::store::Decree decree_;
};

}  // namespace vestara::ui::staff
