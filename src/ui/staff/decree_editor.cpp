/*
 * Edits one employee's identity and the inputs of one year's decree. A widget is built for each
 * input control, in the control table's order, and every edit, toggle or selection reruns the
 * decree engine. recompute puts the base data and the current inputs into fresh controls and runs
 * one pass. It then shows the total or the first reason the decree cannot be made, outlines the
 * box at fault and enables save only when there is no reason. changed compares against a snapshot
 * taken at the end of the constructor, and reject asks about unsaved changes only when it finds
 * one.
 */
#include "ui/staff/decree_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "calc/window_rules.h"
#include "ui/common/accessible.h"
#include "ui/staff/number_box.h"
#include "ui/staff/unsaved_question.h"

namespace vestara::ui::staff {

namespace {

using vestara::calc::Control;
using vestara::calc::ControlKind;

// Words are trimmed and inner runs of whitespace collapsed; a control without caption words gives
// an empty string.
QString caption(const vestara::calc::ControlInfo& row) {
  return QString::fromUtf8(vestara::calc::captionWords(row.control)).simplified();
}

}  // namespace

DecreeEditor::DecreeEditor(int year, const vestara::calc::BaseDataLines& base,
                           const vestara::store::Employee& employee,
                           const std::optional<vestara::store::InputTexts>& inputs, QWidget* parent)
    : QDialog(parent), year_(year), base_(base) {
  // An empty personnel number means a new employee; only then can the number be typed (see
  // setReadOnly below).
  setWindowTitle(employee.number.empty() ? QStringLiteral("کارمند تازه - سال %1").arg(year)
                                         : QStringLiteral("حکم سال %1").arg(year));
  auto* layout = new QVBoxLayout(this);
  auto* who = new QFormLayout;
  number_ = new QLineEdit(QString::fromUtf8(employee.number));
  number_->setObjectName(QStringLiteral("PersonnelNo"));
  number_->setReadOnly(!employee.number.empty());
  name_ = new QLineEdit(QString::fromUtf8(employee.name));
  name_->setObjectName(QStringLiteral("Edit1"));
  nationalCode_ = new QLineEdit(QString::fromUtf8(employee.nationalCode));
  nationalCode_->setObjectName(QStringLiteral("NationalCode"));
  who->addRow(QStringLiteral("شماره پرسنلی"), number_);
  who->addRow(QStringLiteral("نام و نام خانوادگی"), name_);
  who->addRow(QStringLiteral("کد ملی"), nationalCode_);
  layout->addLayout(who);

  // The inputs in two columns, in the control table's order.
  auto* area = new QScrollArea;
  area->setWidgetResizable(true);
  auto* holder = new QWidget;
  auto* grid = new QGridLayout(holder);
  // With no stored inputs, the boxes open with PlainControls' own values.
  vestara::calc::PlainControls opening;
  if (inputs) vestara::store::applyInputs(*inputs, opening);
  int cell = 0;
  for (Control c : vestara::store::inputControls()) {
    const auto& row = vestara::calc::controlInfo(c);
    QWidget* w = nullptr;
    switch (row.kind) {
      case ControlKind::CheckBox:
      case ControlKind::Radio: {
        // A radio control appears here as a single check box with a fixed caption. A check box
        // without caption words shows its meaning text instead.
        auto* box = new QCheckBox(row.kind == ControlKind::Radio
                                      ? QStringLiteral("فوق العاده مخصوص (به جای خاص)")
                                      : (caption(row).isEmpty() ? QString::fromUtf8(row.meaning) : caption(row)));
        // Set before connect, so building the box fires no toggle or recompute.
        box->setChecked(opening.isChecked(c));
        connect(box, &QCheckBox::toggled, this, [this, c](bool on) {
          // The window's own behaviour: the adjustment box sets its amount,
          // the mode holds the other percentage at zero.
          if (c == Control::CheckBox4) {
            // Widgets are looked up when the toggle happens, by which time every one exists.
            // Writing the text also fires that edit's own recompute.
            static_cast<QLineEdit*>(widgets_[static_cast<std::size_t>(Control::Edit40)])
                ->setText(QString::fromUtf8(vestara::calc::adjustmentText(on)));
          }
          if (c == Control::RadioButton2) {
            const auto& mode = vestara::calc::allowanceMode(on);
            static_cast<QLineEdit*>(widgets_[static_cast<std::size_t>(mode.heldAtZero)])->setText(QStringLiteral("0"));
            static_cast<QLineEdit*>(widgets_[static_cast<std::size_t>(mode.percent)])
                ->setText(QString::fromUtf8(mode.percentOnSwitch));
          }
          recompute();
        });
        w = box;
        break;
      }
      case ControlKind::Combo: {
        auto* list = new QComboBox;
        if (c == Control::ComboBox2) {
          // The list holds 1 to kGroupCount, so index 0 means group 1.
          for (int g = 1; g <= vestara::calc::kGroupCount; ++g) list->addItem(QString::number(g));
        } else {
          for (auto fund : vestara::calc::kInsuranceFunds) list->addItem(QString::fromUtf8(fund));
        }
        list->setCurrentIndex(opening.selectedIndex(c));
        connect(list, &QComboBox::currentIndexChanged, this, [this] { recompute(); });
        w = list;
        break;
      }
      default: {
        auto* edit = new QLineEdit(QString::fromUtf8(opening.text(c)));
        // Not setMaxLength: it would cut a longer stored text as it opens.
        if (row.maxLength > 0) edit->setValidator(new TypingLimit(row.maxLength, edit));
        edit->setReadOnly(c == Control::Edit40);  // set by its check box
        connect(edit, &QLineEdit::textChanged, this, [this] { recompute(); });
        w = edit;
        break;
      }
    }
    w->setObjectName(QString::fromUtf8(row.name));
    // The widget is stored by control index; recompute and inputs read it back from widgets_.
    widgets_[static_cast<std::size_t>(c)] = w;
    // CheckBox1 still has a widget and a value in inputs(), but takes no grid cell, since continue
    // skips the cell count.
    if (c == Control::CheckBox1) {
      // Hidden in the main window too: kept as stored, never shown.
      w->setParent(holder);
      w->hide();
      continue;
    }
    // Two inputs a row, each over two columns (label, field). Cell 5 lands in row 2, columns 2 and
    // 3. Check boxes have no label and span both columns.
    const int gridRow = cell / 2;
    const int gridColumn = (cell % 2) * 2;
    if (row.kind == ControlKind::CheckBox || row.kind == ControlKind::Radio) {
      grid->addWidget(w, gridRow, gridColumn, 1, 2);
    } else {
      auto* label = new QLabel(caption(row));
      label->setBuddy(w);
      grid->addWidget(label, gridRow, gridColumn);
      grid->addWidget(w, gridRow, gridColumn + 1);
    }
    ++cell;
  }
  area->setWidget(holder);
  layout->addWidget(area, 1);

  outcome_ = new QLabel;
  outcome_->setObjectName(QStringLiteral("outcome"));
  outcome_->setWordWrap(true);
  layout->addWidget(outcome_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ذخیره"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("انصراف"));
  save_ = buttons->button(QDialogButtonBox::Ok);
  save_->setObjectName(QStringLiteral("saveDecree"));
  connect(buttons, &QDialogButtonBox::accepted, this, &DecreeEditor::accept);
  // «انصراف» says what it does: the changes are left without a question.
  connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, [this] { QDialog::reject(); });
  layout->addWidget(buttons);
  resize(900, 640);
  // The snapshot is taken after the first recompute and from inputs(), which folds the digits.
  // Opening texts in another digit form therefore do not count as a change.
  recompute();
  openedEmployee_ = this->employee();
  openedInputs_ = this->inputs();
  area->setFocusPolicy(Qt::NoFocus);  // the boxes inside it are the stops, not the frame
  common::makeAccessible(this);
}

// The personnel number is compared trimmed, as employee() returns it; name and national code are
// compared as typed.
bool DecreeEditor::changed() const {
  const auto now = employee();
  return now.number != openedEmployee_.number || now.name != openedEmployee_.name ||
         now.nationalCode != openedEmployee_.nationalCode || inputs() != openedInputs_;
}

void DecreeEditor::accept() {
  // Save is refused while there is a reason, and focus goes to the outlined box if one exists.
  if (!savable()) {
    if (marked_) marked_->setFocus();
    return;
  }
  QDialog::accept();
}

void DecreeEditor::reject() {
  if (changed()) {
    switch (askUnsaved(this, QStringLiteral("تغییرهای این حکم ذخیره نشده است. ذخیره شود؟"))) {
      // Save goes through accept, so an unsavable decree keeps the dialog open.
      case Unsaved::Save: accept(); return;
      case Unsaved::Cancel: return;
      case Unsaved::Discard: break;
    }
  }
  QDialog::reject();
}

void DecreeEditor::markBox(QWidget* box) {
  // Only one box is outlined at a time; the earlier box loses its border and tooltip.
  if (marked_ == box) return;
  if (marked_) {
    marked_->setStyleSheet(QString());
    marked_->setToolTip(QString());
  }
  marked_ = box;
  if (marked_) {
    marked_->setStyleSheet(QStringLiteral("border: 2px solid rgb(230, 80, 80);"));
    marked_->setToolTip(reason_);
  }
}

vestara::store::Employee DecreeEditor::employee() const {
  return {number_->text().trimmed().toStdString(), name_->text().toStdString(), nationalCode_->text().toStdString()};
}

vestara::store::InputTexts DecreeEditor::inputs() const {
  vestara::store::InputTexts out;
  for (Control c : vestara::store::inputControls()) {
    QWidget* w = widgets_[static_cast<std::size_t>(c)];
    // One text per input control, in table order: "1" or "0" for boxes, the index in decimal for
    // lists, and edits with their digits folded.
    if (auto* box = qobject_cast<QCheckBox*>(w)) out.emplace_back(box->isChecked() ? "1" : "0");
    else if (auto* list = qobject_cast<QComboBox*>(w)) out.push_back(std::to_string(list->currentIndex()));
    else out.push_back(foldedNumber(static_cast<QLineEdit*>(w)->text()));  // ASCII digits, as the engine reads them
  }
  return out;
}

void DecreeEditor::recompute() {
  // Called while the boxes are still being made: wait for the last one.
  for (Control c : vestara::store::inputControls()) {
    if (widgets_[static_cast<std::size_t>(c)] == nullptr) return;
  }
  // A box whose text is no number is named first, as the clerk typed it.
  reason_.clear();
  QWidget* atFault = nullptr;
  for (Control c : vestara::store::inputControls()) {
    auto* edit = qobject_cast<QLineEdit*>(widgets_[static_cast<std::size_t>(c)]);
    if (!edit) continue;
    if (QString problem = numberProblem(c, edit->text(), false); !problem.isEmpty()) {
      reason_ = problem;
      atFault = edit;
      break;
    }
  }
  vestara::calc::PlainControls controls;
  // The pass starts from a fresh State and fresh controls each time, so nothing carries over from
  // an earlier recompute.
  for (std::size_t i = 0; i < base_.size(); ++i) controls.setText(vestara::calc::kBaseDataControls[i], base_[i]);
  vestara::store::applyInputs(inputs(), controls);
  vestara::calc::State state;
  const vestara::calc::Outcome outcome = vestara::calc::runPass(state, controls);
  // The decree is rebuilt even when the pass fails.
  decree_ = vestara::store::decreeFromPass(employee().number, year_, controls, state, outcome);
  // A failed pass is reported only when there is no typing problem. Its box is outlined only for
  // Check or Conversion stops; other stops show their reason without a box.
  if (reason_.isEmpty() && !outcome.ok()) {
    QWidget* box = widgets_[static_cast<std::size_t>(outcome.focus)];
    const auto* edit = qobject_cast<QLineEdit*>(box);
    reason_ = outcomeReason(outcome, edit ? edit->text() : QString());
    if (outcome.stop == vestara::calc::Stop::Check || outcome.stop == vestara::calc::Stop::Conversion) atFault = box;
  }
  if (reason_.isEmpty()) {
    outcome_->setStyleSheet(QString());
    outcome_->setText(QStringLiteral("جمع کل حکم: ") + QString::fromUtf8(decree_.total));
  } else {
    outcome_->setStyleSheet(QStringLiteral("color: rgb(255, 140, 140);"));
    outcome_->setText(QStringLiteral("حکم محاسبه نمی‌شود و ذخیره نمی‌شود: ") + reason_);
  }
  markBox(atFault);
  if (save_) save_->setEnabled(reason_.isEmpty());
}

}  // namespace vestara::ui::staff
