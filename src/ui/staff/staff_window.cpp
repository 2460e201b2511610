/*
 * Runs the staff window: one open Records file, one chosen year, its base data in seven boxes, and
 * its employees in a StaffModel table. Handlers gather input through dialogs and prompts, then
 * call a QString-returning action, most wrapped in guarded. That action changes the file through
 * YearBook or Records, reloads the table and reselects the employee; an empty result means
 * success, otherwise the handler says the message. Typing in a base-data box recomputes every
 * loaded row in memory without saving. settleUnsaved runs before the year or file changes or the
 * window closes.
 */
#include "ui/staff/staff_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdio>

#include "calc/pass.h"
#include "calc/text_forms.h"
#include "files/safe_file.h"
#include "files/text.h"
#include "report/details_page.h"
#include "report/file_name.h"
#include "report/report_fill.h"
#include "report/report_pdf.h"
#include "report/shown_controls.h"
#include "roster/year_roster.h"
#include "store/backup.h"
#include "store/jalali.h"
#include "store/year_glance.h"
#include "store/year_book.h"
#include "ui/common/accessible.h"
#include "ui/report/report_window.h"
#include "ui/staff/decree_editor.h"
#include "ui/staff/import_results.h"
#include "ui/staff/number_box.h"
#include "ui/staff/decree_pdfs.h"
#include "ui/staff/decree_text.h"
#include "ui/staff/dialog_runner.h"
#include "ui/staff/history_dialog.h"
#include "ui/staff/service_dialogs.h"
#include "ui/staff/staff_model.h"
#include "ui/staff/unsaved_question.h"
#include "ui/year_summary/year_summary_window.h"
#include "ui_staff_window.h"

namespace vestara::ui::staff {

namespace {

namespace fs = std::filesystem;
using vestara::calc::Control;
using vestara::store::Records;
using vestara::store::YearBook;

// The reason of a failed step, as the window shows it; empty when it did not fail.
QString reasonOf(const vestara::Status& status) { return persianReason(status.reason()); }

// The current Jalali year, near enough for a default: the Jalali year starts
// at the March equinox, 621 years after the Gregorian one.
int thisJalaliYear() {
  const QDate today = QDate::currentDate();
  // A Gregorian year Y gives Y - 621 from 21 March on, and Y - 622 before it, so April of 2000
  // gives 1379 and February gives 1378.
  return today.year() - (today.month() > 3 || (today.month() == 3 && today.day() >= 21) ? 621 : 622);
}

}  // namespace

StaffWindow::StaffWindow(CalculatorLink& calculator, QWidget* parent)
    : QWidget(parent, Qt::Window), calculator_(calculator), ui_(std::make_unique<Ui::StaffWindow>()),
      model_(new StaffModel(this)) {
  ui_->setupUi(this);
  // The seven base-data boxes, captioned as in the main window.
  for (std::size_t i = 0; i < vestara::calc::kBaseDataControls.size(); ++i) {
    const auto& row = vestara::calc::controlInfo(vestara::calc::kBaseDataControls[i]);
    auto* label = new QLabel(QString::fromUtf8(row.caption), this);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromUtf8(row.name));
    label->setBuddy(edit);
    // textEdited fires on typing only, not on setText, so filling the boxes from the store neither
    // recomputes nor marks the title as unsaved. Each keystroke recomputes the whole loaded year
    // with the boxes' folded values.
    connect(edit, &QLineEdit::textEdited, this, [this] {
      recomputeYear(baseDataInBoxes());
      ui_->baseGroup->setTitle(QStringLiteral("اطلاعات پایه سال %1 (تغییر کرده و ذخیره نشده)").arg(year_));
    });
    // The boxes sit in a grid of four rows. Box i goes to row i % 4 and column pair i / 4 * 2, so
    // boxes 0-3 fill columns 0-1 and boxes 4-6 fill columns 2-3; box 5 has its label at row 1,
    // column 2.
    const int r = static_cast<int>(i) % 4;
    const int c = static_cast<int>(i) / 4 * 2;
    ui_->baseGrid->addWidget(label, r, c);
    ui_->baseGrid->addWidget(edit, r, c + 1);
    baseEdits_[i] = edit;
  }
  ui_->table->setModel(model_);
  ui_->table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  ui_->table->horizontalHeader()->setStretchLastSection(true);
  ui_->table->verticalHeader()->setDefaultSectionSize(24);
  ui_->table->verticalHeader()->hide();
  // These are widths for the first six columns; the seventh, Change, is the last section and
  // stretches.
  const int widths[] = {110, 220, 50, 130, 170, 220};
  for (int i = 0; i < 6; ++i) ui_->table->setColumnWidth(i, widths[i]);

  connect(ui_->yearBox, &QComboBox::activated, this, [this](int index) {
    const int year = ui_->yearBox->itemData(index).toInt();
    // activated fires only on the clerk's choice. If the base data of the shown year is not
    // settled, the box goes back to that year and nothing else changes.
    if (year != year_ && !settleUnsaved()) {
      ui_->yearBox->setCurrentIndex(ui_->yearBox->findData(year_));
      return;
    }
    showYear(year);
  });
  // This is connected before the count label's slot, and Qt calls slots in connection order, so
  // the label counts the rows of the new filter.
  connect(ui_->searchEdit, &QLineEdit::textChanged, model_, &StaffModel::setFilter);
  connect(ui_->searchEdit, &QLineEdit::textChanged, this, [this] {
    ui_->countLabel->setText(QStringLiteral("%1 از %2").arg(model_->matchingRows()).arg(model_->totalRows()));
  });
  connect(ui_->thresholdSpin, &QDoubleSpinBox::valueChanged, model_, &StaffModel::setThreshold);
  connect(ui_->table, &QAbstractItemView::doubleClicked, this, [this] { editClicked(); });
  connect(ui_->newYearButton, &QPushButton::clicked, this, &StaffWindow::newYearClicked);
  connect(ui_->nextYearButton, &QPushButton::clicked, this, &StaffWindow::nextYearClicked);
  connect(ui_->otherFileButton, &QPushButton::clicked, this, &StaffWindow::otherFileClicked);
  connect(ui_->saveBaseButton, &QPushButton::clicked, this, [this] {
    // Judged as typed, so the message shows the clerk's own text.
    vestara::calc::BaseDataLines typed;
    for (std::size_t i = 0; i < typed.size(); ++i) typed[i] = baseEdits_[i]->text().toStdString();
    if (const QString problem = baseDataProblem(typed); !problem.isEmpty()) {
      say(problem);
      return;
    }
    // The check passed on the typed text, but what is saved is the folded form, the same form
    // baseDataEdited compares with the store.
    if (const QString failure = saveBaseData(baseDataInBoxes()); !failure.isEmpty()) say(failure);
  });
  // The calculator gets the boxes' folded values, which are not stored in the file.
  connect(ui_->useBaseButton, &QPushButton::clicked, this, [this] { calculator_.setBaseData(baseDataInBoxes()); });
  connect(ui_->addButton, &QPushButton::clicked, this, &StaffWindow::addClicked);
  connect(ui_->editButton, &QPushButton::clicked, this, &StaffWindow::editClicked);
  connect(ui_->deleteButton, &QPushButton::clicked, this, &StaffWindow::deleteClicked);
  connect(ui_->historyButton, &QPushButton::clicked, this, &StaffWindow::historyClicked);
  connect(ui_->returnButton, &QPushButton::clicked, this, &StaffWindow::returnClicked);
  connect(ui_->carryButton, &QPushButton::clicked, this, &StaffWindow::carryClicked);
  // A decree that carried a doubled seniority, confirmed as it is.
  auto* confirm = new QPushButton(QStringLiteral("تأیید"), this);
  confirm->setObjectName(QStringLiteral("confirmButton"));
  confirm->setAutoDefault(false);
  confirm->setToolTip(QStringLiteral("تأیید حکمی که نیاز به بررسی دارد، بی‌تغییر در مبلغ‌ها"));
  confirm->setAccessibleName(QStringLiteral("تأیید حکم نیازمند بررسی"));
  ui_->employeeButtons->insertWidget(ui_->employeeButtons->indexOf(ui_->historyButton) + 1, confirm);
  connect(confirm, &QPushButton::clicked, this, &StaffWindow::confirmClicked);
  connect(ui_->exportDecreesButton, &QPushButton::clicked, this, &StaffWindow::exportDecreesClicked);
  connect(ui_->showLeftCheck, &QCheckBox::toggled, this, &StaffWindow::setShowLeft);
  connect(ui_->openButton, &QPushButton::clicked, this, [this] {
    if (auto number = selectedNumber()) {
      if (const QString failure = openInCalculator(*number); !failure.isEmpty()) say(failure);
    }
  });
  connect(ui_->saveButton, &QPushButton::clicked, this, [this] {
    if (const QString failure = saveFromCalculator(); !failure.isEmpty()) say(failure);
  });
  connect(ui_->importButton, &QPushButton::clicked, this, &StaffWindow::importClicked);
  connect(ui_->exportButton, &QPushButton::clicked, this, &StaffWindow::exportClicked);
  connect(ui_->pdfButton, &QPushButton::clicked, this, &StaffWindow::pdfClicked);
  connect(ui_->printButton, &QPushButton::clicked, this, [this] {
    if (auto number = selectedNumber()) {
      if (const QString failure = printDecree(*number); !failure.isEmpty()) say(failure);
    }
  });
  // A copy of the records file, beside the button that opens another.
  auto* backup = new QPushButton(QStringLiteral("پشتیبان‌گیری"), this);
  backup->setObjectName(QStringLiteral("backupButton"));
  backup->setAutoDefault(false);
  backup->setToolTip(QStringLiteral("رونوشتی کامل از پرونده کارکنان در پرونده‌ای دیگر"));
  ui_->yearRow->addWidget(backup);
  connect(backup, &QPushButton::clicked, this, &StaffWindow::backupClicked);
  ui_->fileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The year at a glance: a line under the table and the window «خلاصه سال».
  sumLabel_ = new QLabel(this);
  sumLabel_->setObjectName(QStringLiteral("sumLabel"));
  ui_->mainLayout->insertWidget(ui_->mainLayout->indexOf(ui_->table) + 1, sumLabel_);
  // The sum line follows both reloads (modelReset) and in-place recomputations (dataChanged), and
  // it is filled once below for the empty model.
  const auto showSum = [this] { sumLabel_->setText(sumLine()); };
  connect(model_, &QAbstractItemModel::modelReset, this, showSum);
  connect(model_, &QAbstractItemModel::dataChanged, this, showSum);
  auto* summaryButton = new QPushButton(QStringLiteral("خلاصه سال"), this);
  summaryButton->setObjectName(QStringLiteral("summaryButton"));
  summaryButton->setAutoDefault(false);
  ui_->fileButtons->insertWidget(ui_->fileButtons->indexOf(ui_->pdfButton) + 1, summaryButton);
  connect(summaryButton, &QPushButton::clicked, this, [this] {
    if (const QString failure = openYearSummary(); !failure.isEmpty()) say(failure);
  });
  showSum();
  ui_->table->setAccessibleName(QStringLiteral("کارکنان سال و احکام جاری آنان"));
  ui_->fileLabel->setAccessibleName(QStringLiteral("نشانی پرونده کارکنان"));
  common::makeAccessible(this);
  setEnabled(true);
}

StaffWindow::~StaffWindow() = default;

// Every loaded row counts as an employee, whatever the filter shows, but only rows that computed
// go into the decree count and the sum. Example: rows of 5, 7 and one failure give 3 employees, 2
// decrees and a sum of 12.
QString StaffWindow::sumLine() const {
  int computed = 0;
  double sum = 0;
  for (const StaffModel::Row& row : model_->allRows()) {
    if (!row.ok) continue;
    ++computed;
    sum += row.total;
  }
  return QStringLiteral("%1 کارمند، %2 حکم محاسبه شده؛ جمع کل احکام: %3 ریال")
      .arg(model_->totalRows())
      .arg(computed)
      .arg(QString::fromStdString(vestara::calc::amountText(sum)));
}

// The summary window is created on first use and then reused; show, raise and activate bring it to
// the front when it is already open.
QString StaffWindow::openYearSummary() {
  return guarded([&]() -> QString {
    const auto glance = vestara::store::yearGlance(*records_, year_);
    if (!glance) return reasonOf(glance);
    if (!summary_) summary_ = std::make_unique<year_summary::YearSummaryWindow>();
    summary_->showGlance(*glance, year_);
    summary_->show();
    summary_->raise();
    summary_->activateWindow();
    return {};
  });
}

void StaffWindow::setPrompt(Prompt prompt) { staff::setPrompt(std::move(prompt)); }

void StaffWindow::say(const QString& text) { tell(this, text); }

bool StaffWindow::ask(const QString& text) { return askYesNo(this, text); }

// Both checks run before f, so every wrapped action may use records_ and year_ freely. A
// StoreError thrown inside becomes the returned message; any other exception passes through.
template <typename F>
QString StaffWindow::guarded(F&& f) {
  if (!records_) return QStringLiteral("پرونده کارکنانی باز نیست.");
  if (year_ == 0) return QStringLiteral("نخست سالی را بسازید یا برگزینید.");
  try {
    return f();
  } catch (const vestara::store::StoreError& e) {
    return persianReason(e.what());
  }
}

bool StaffWindow::openRecords(const fs::path& path) {
  // The boxes belong to the file being left, so they are settled first. If opening fails, the
  // previous file, year and table stay as they were.
  if (!settleUnsaved()) return false;
  std::string reason;
  auto opened = Records::open(path, reason);
  if (!opened) {
    say(QString::fromUtf8(reason));
    return false;
  }
  records_ = std::move(opened);
  // A calculator entry opened from the old file cannot be saved into the new one.
  pending_.reset();
  ui_->pendingLabel->clear();
  // The whole path, kept left to right inside the right-to-left row.
  std::error_code ec;
  // fs::absolute can fail, and the error code then makes the label show the path as given.
  const fs::path full = fs::absolute(path, ec);
  const QString shown = QDir::toNativeSeparators(QString::fromUtf8((ec ? path : full).string()));
  ui_->fileLabel->setText(QStringLiteral("\u2066%1\u2069").arg(shown));
  ui_->fileLabel->setToolTip(shown);
  // Nothing of the file before stays on screen: its year, base data and rows.
  year_ = 0;
  model_->clear();
  setBaseDataInBoxes({});
  ui_->baseGroup->setTitle(QStringLiteral("اطلاعات پایه"));
  ui_->searchEdit->clear();
  ui_->countLabel->setText(QStringLiteral("0 از 0"));
  // year_ is 0 here, so the box has no current year until showYear picks the last year the file
  // lists.
  reloadYears();
  const auto years = records_->years();
  if (!years.empty()) showYear(years.back());
  // A file from before numbers were folded may hold one person twice.
  if (const auto alike = records_->numbersFoldingAlike(); !alike.empty()) {
    // Each group lists numbers that fold alike, each with its employee's name when one is found,
    // and all groups go into a single message.
    QStringList groups;
    for (const auto& group : alike) {
      QStringList numbers;
      for (const std::string& number : group) {
        const auto employee = records_->employee(number);
        numbers << QStringLiteral("«%1» (%2)").arg(QString::fromUtf8(number),
                                                 employee ? QString::fromUtf8(employee->name) : QString());
      }
      groups << numbers.join(QStringLiteral("، "));
    }
    say(QStringLiteral("این شماره‌های پرسنلی یکسان خوانده می‌شوند و هر کدام جدا نگه داشته شده‌اند؛ "
                       "آن‌ها را بررسی کنید:\n") +
        groups.join(u'\n'));
  }
  return true;
}

void StaffWindow::reloadYears() {
  ui_->yearBox->clear();
  if (!records_) return;
  for (int y : records_->years()) ui_->yearBox->addItem(QString::number(y), y);
  // findData returns -1 for a year not in the list, including 0, which leaves the box with no
  // current item.
  ui_->yearBox->setCurrentIndex(ui_->yearBox->findData(year_));
}

vestara::calc::BaseDataLines StaffWindow::baseDataInBoxes() const {
  vestara::calc::BaseDataLines base;
  // foldedNumber gives the form that is stored and compared, while baseDataProblem is given the
  // text as the clerk typed it.
  for (std::size_t i = 0; i < base.size(); ++i) base[i] = foldedNumber(baseEdits_[i]->text());
  return base;
}

QString StaffWindow::baseDataProblem(const vestara::calc::BaseDataLines& texts) const {
  // Boxes are checked in kBaseDataControls order, and only the first problem is returned.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const QString problem = numberProblem(vestara::calc::kBaseDataControls[i], QString::fromUtf8(texts[i]), true);
    if (!problem.isEmpty()) return problem;
  }
  return {};
}

bool StaffWindow::baseDataEdited() const {
  // No file, no year, or no stored base for the year all count as not edited; otherwise the boxes'
  // folded values are compared with the stored ones.
  if (!records_ || year_ == 0) return false;
  const auto stored = records_->yearBase(year_);
  return stored && baseDataInBoxes() != *stored;
}

bool StaffWindow::settleUnsaved() {
  if (!baseDataEdited()) return true;
  switch (askUnsaved(this, QStringLiteral("اطلاعات پایه سال %1 تغییر کرده و ذخیره نشده است. ذخیره شود؟").arg(year_))) {
    // Save checks the typed text before saving; any failure is said, and false tells the caller
    // not to go on.
    case Unsaved::Save: {
      vestara::calc::BaseDataLines typed;
      for (std::size_t i = 0; i < typed.size(); ++i) typed[i] = baseEdits_[i]->text().toStdString();
      QString failure = baseDataProblem(typed);
      if (failure.isEmpty()) failure = saveBaseData(baseDataInBoxes());
      if (!failure.isEmpty()) {
        say(failure);
        return false;
      }
      return true;
    }
    case Unsaved::Discard:
      // Discarding restores the stored values; reloadTable is needed because typing has already
      // recomputed the rows in memory.
      setBaseDataInBoxes(records_->yearBase(year_).value_or(vestara::calc::BaseDataLines{}));
      reloadTable();
      return true;
    case Unsaved::Cancel: break;
  }
  // Cancel keeps the current year and file, and the caller stops.
  return false;
}

void StaffWindow::closeEvent(QCloseEvent* event) {
  if (!settleUnsaved()) {
    // Ignoring the event keeps the window open with the unsaved values.
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void StaffWindow::setBaseDataInBoxes(const vestara::calc::BaseDataLines& base) {
  for (std::size_t i = 0; i < base.size(); ++i) baseEdits_[i]->setText(QString::fromUtf8(base[i]));
}

void StaffWindow::showYear(int year) {
  if (!records_) return;
  try {
    // A new year takes the boxes' base data: they must be numbers.
    if (!records_->yearBase(year)) {
      if (const QString problem = baseDataProblem(baseDataInBoxes()); !problem.isEmpty()) {
        say(QStringLiteral("سال %1 ساخته نشد: ").arg(year) + problem);
        return;
      }
    }
    // createYear is also called for a year that exists. It returns either a failure or whether a
    // year was made.
    const auto created = YearBook(*records_).createYear(year, baseDataInBoxes());
    if (!created) {
      say(reasonOf(created));
      return;
    }
    if (*created) {
      // year_ is set before reloadYears so that the new year becomes the current item in the box.
      year_ = year;
      reloadYears();
    }
    const auto base = records_->yearBase(year);
    // Without stored base data the year is not shown and the table is not reloaded.
    if (!base) return;
    year_ = year;
    ui_->yearBox->setCurrentIndex(ui_->yearBox->findData(year));
    setBaseDataInBoxes(*base);
    reloadTable();
  } catch (const vestara::store::StoreError& e) {
    say(QString::fromUtf8(e.what()));
  }
}

void StaffWindow::reloadTable() {
  if (!records_ || year_ == 0) {
    model_->clear();
    return;
  }
  model_->load(*records_, year_);
  // The cached inputs belong to the rows just replaced, so recomputeYear must read them again.
  yearInputs_.clear();
  yearInputsRead_ = false;
  ui_->baseGroup->setTitle(QStringLiteral("اطلاعات پایه سال %1").arg(year_));
  ui_->countLabel->setText(QStringLiteral("%1 از %2").arg(model_->matchingRows()).arg(model_->totalRows()));
  const int stale = model_->staleRows();
  // Carrying forward is offered only while at least one row is stale, and the tooltip gives the
  // count.
  ui_->carryButton->setEnabled(stale > 0);
  ui_->carryButton->setToolTip(stale > 0 ? QStringLiteral("%1 حکم این سال از حکم سال قبلی ساخته شده که اصلاح شده است.").arg(stale)
                                         : QString());
}

std::string StaffWindow::numberAt(int row) const {
  const StaffModel::Row* r = model_->rowAt(row);
  return r ? r->number : std::string();
}

void StaffWindow::selectNumber(const std::string& number) {
  // The wanted row may lie beyond the rows already handed to the view, so chunks are fetched until
  // it is found. When every matching row is fetched with no match, as for a number the filter
  // hides, nothing is selected.
  for (int row = 0;; ++row) {
    if (row >= model_->rowCount()) {
      if (!model_->canFetchMore({})) return;
      model_->fetchMore({});
    }
    if (numberAt(row) == number) {
      const QModelIndex first = model_->index(row, 0);
      ui_->table->selectionModel()->setCurrentIndex(
          first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      ui_->table->scrollTo(first);
      return;
    }
  }
}

std::optional<std::string> StaffWindow::selectedNumber() const {
  const auto rows = ui_->table->selectionModel()->selectedRows();
  if (rows.isEmpty()) return std::nullopt;
  // With several rows selected, the first row selectedRows returns is used.
  return numberAt(rows.first().row());
}

QString StaffWindow::saveEmployee(const vestara::store::Employee& employee, const vestara::store::InputTexts& inputs,
                                  const vestara::store::CorrectionNote& note) {
  return guarded([&]() -> QString {
    const auto corrected = YearBook(*records_).correct(year_, employee, inputs, note);
    if (!corrected) return reasonOf(corrected);
    reloadTable();
    // Reloading replaces all rows, so the employee is found again and selected.
    selectNumber(employee.number);
    return {};
  });
}

QString StaffWindow::addEmployee(const vestara::store::Employee& employee, const vestara::store::InputTexts& inputs) {
  return guarded([&]() -> QString {
    const auto added = YearBook(*records_).addEmployee(year_, employee, inputs);
    if (!added) return reasonOf(added);
    reloadTable();
    // Here the number is folded with foldPersian before the lookup, while saveEmployee looks up
    // the number as the editor returned it.
    selectNumber(vestara::files::foldPersian(employee.number));
    return {};
  });
}

QString StaffWindow::leaveService(const std::string& number, const std::string& date) {
  return guarded([&]() -> QString {
    if (const vestara::Status left = YearBook(*records_).leaveService(number, year_, date); !left) return reasonOf(left);
    reloadTable();
    return {};
  });
}

QString StaffWindow::returnToService(const std::string& number) {
  return guarded([&]() -> QString {
    if (const vestara::Status back = YearBook(*records_).returnToService(number, year_); !back) return reasonOf(back);
    reloadTable();
    selectNumber(number);
    return {};
  });
}

QString StaffWindow::confirmReview(const std::string& number) {
  return guarded([&]() -> QString {
    if (const vestara::Status confirmed = YearBook(*records_).confirmReview(number, year_); !confirmed) {
      return reasonOf(confirmed);
    }
    reloadTable();
    selectNumber(number);
    return {};
  });
}

void StaffWindow::setShowLeft(bool show) {
  if (ui_->showLeftCheck->isChecked() != show) ui_->showLeftCheck->setChecked(show);  // comes back here
  // Trace: the call comes with true while the box is unchecked. setChecked emits toggled, which
  // re-enters with the box now checked and the model still hiding, so that inner call sets the
  // model and reloads. Back here the model already shows left rows and returns, so the table is
  // reloaded once.
  if (model_->showsLeft() == show) return;
  model_->setShowLeft(show);
  reloadTable();
}

QString StaffWindow::carryForward() {
  return guarded([&]() -> QString {
    const auto carried = YearBook(*records_).carryForward(year_);
    if (!carried) return reasonOf(carried);
    reloadTable();
    return {};
  });
}

QString StaffWindow::exportDecrees(const fs::path& path) {
  return guarded([&]() -> QString {
    if (const vestara::Status exported = vestara::roster::exportDecrees(*records_, year_, path); !exported) {
      return QStringLiteral("احکام نوشته نشد: ") + reasonOf(exported);
    }
    return {};
  });
}

QString StaffWindow::removeEmployee(const std::string& number) {
  return guarded([&]() -> QString {
    // Decrees are never deleted: an employee who has one leaves service
    // today; only one with none is removed outright.
    YearBook book(*records_);
    const vestara::Status removed = records_->decreeCount(number) > 0
                                        ? book.leaveService(number, year_, vestara::store::jalaliToday())
                                        : book.removeFromYear(number, year_);
    if (!removed) return reasonOf(removed);
    reloadTable();
    return {};
  });
}

void StaffWindow::recomputeYear(const vestara::calc::BaseDataLines& base) {
  if (!records_ || year_ == 0) return;
  // allRows holds every loaded row, not only those the filter shows, so the results line up with
  // the whole loaded year.
  auto& rows = model_->allRows();
  if (!yearInputsRead_) {
    // The inputs of the listed rows, both in personnel-number order; one
    // who left service is not listed unless the filter shows them.
    std::vector<vestara::store::InputTexts> inputs;
    inputs.reserve(rows.size());
    try {
      // Both sequences are in personnel-number order, so one pass pairs them: a streamed employee
      // is kept only when the next unmatched row has that number. Example: rows A and C with a
      // stream of A, B, C give inputs for A and C, and B is skipped.
      records_->forEachCurrentInputs(year_, [&](const std::string& number, vestara::store::InputTexts& in) {
        if (inputs.size() < rows.size() && rows[inputs.size()].number == number) inputs.push_back(in);
      });
    } catch (const vestara::store::StoreError& e) {
      say(persianReason(e.what()));
      // yearInputsRead_ stays false, so the next keystroke tries the read again.
      return;
    }
    yearInputs_ = std::move(inputs);
    yearInputsRead_ = true;
  }
  if (yearInputs_.size() != rows.size()) return;  // changed under us: the next load reads both again
  // Results are read by the same index as the rows, so result i is written into row i.
  const auto results = YearBook::recompute(base, yearInputs_);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    StaffModel::Row& row = rows[i];
    row.ok = results[i].ok;
    row.total = results[i].total;
    row.totalText = results[i].totalText;
    row.failure = results[i].failure;
  }
  // Only values change, not the row count, so a dataChanged repaint is enough and the view keeps
  // its selection and position.
  model_->resultsChanged();
}

QString StaffWindow::saveBaseData(const vestara::calc::BaseDataLines& base) {
  return guarded([&]() -> QString {
    // The base is checked again here because settleUnsaved and the save button both reach this
    // method.
    if (const QString problem = baseDataProblem(base); !problem.isEmpty()) return problem;
    // Every decree of the year is computed again; the ones that come out
    // different are stored as superseding decrees, once the clerk agrees.
    int changing = 0;
    records_->forEachCurrent(year_, [&](vestara::store::YearEntry& e) {
      const auto d = vestara::store::computeDecree(e.employee.number, year_, base, e.decree.inputs);
      // A decree counts as changing when its recomputed fingerprint or version differs from the
      // stored one; this pass only counts and writes nothing.
      if (d.fingerprint != e.decree.fingerprint || d.version != e.decree.version) ++changing;
    });
    // The question is skipped when nothing would change. A "no" returns a message, so
    // settleUnsaved's Save choice stops too.
    if (changing > 0 &&
        !ask(QStringLiteral("با این اطلاعات پایه %1 حکم سال %2 دوباره محاسبه می‌شود و حکم تازه جای آن را می‌گیرد "
                            "(حکم‌های پیشین در سابقه می‌مانند). ادامه می‌دهید؟")
                 .arg(changing)
                 .arg(year_))) {
      return QStringLiteral("اطلاعات پایه سال %1 ذخیره نشد.").arg(year_);
    }
    const auto changed = YearBook(*records_).changeBase(year_, base);
    if (!changed) return reasonOf(changed);
    reloadTable();
    return {};
  });
}

QString StaffWindow::openInCalculator(const std::string& number) {
  return guarded([&]() -> QString {
    // Nothing in the calculator changes unless both the decree and the employee exist.
    const auto decree = records_->currentDecree(number, year_);
    const auto employee = records_->employee(number);
    if (!decree || !employee) return QStringLiteral("این کارمند در سال %1 حکمی ندارد.").arg(year_);
    calculator_.endReadOnly();
    // The previous decree's amounts are not this employee's.
    calculator_.clearResults();
    // The calculator gets the year's stored base data, not the boxes, so an unsaved edit never
    // enters the decree.
    calculator_.setBaseData(records_->yearBase(year_).value_or(vestara::calc::BaseDataLines{}));
    calculator_.setDecreeInputs(employee->name, decree->inputs);
    // pending_ keeps the number and year for saveFromCalculator, so the save goes to this year
    // even after another year is shown.
    pending_ = std::make_pair(number, year_);
    ui_->pendingLabel->setText(QStringLiteral("در ماشین حساب: %1 - %2 (سال %3)")
                                   .arg(QString::fromUtf8(number), QString::fromUtf8(employee->name))
                                   .arg(year_));
    return {};
  });
}

QString StaffWindow::saveFromCalculator() {
  return guarded([&]() -> QString {
    if (!pending_) return QStringLiteral("نخست کارمندی را در ماشین حساب باز کنید.");
    auto shown = calculator_.shownDecree();
    if (!shown) return QStringLiteral("ماشین حساب حکمی نشان نمی‌دهد: نخست «محاسبه حکم» را بزنید.");
    const auto& [number, year] = *pending_;
    // The calculator's base must equal the pending year's stored base, so a decree computed on
    // other or unsaved base data is not kept for that year.
    if (shown->base != records_->yearBase(year)) {
      return QStringLiteral("اطلاعات پایه ماشین حساب با اطلاعات پایه سال %1 یکی نیست؛ حکم ذخیره نشد.").arg(year);
    }
    // The employee and year come from pending_, not from the calculator, so the decree is kept for
    // the employee that was opened.
    shown->decree.employee = number;
    shown->decree.year = year;
    if (const vestara::Status kept = YearBook(*records_).keep(shown->decree); !kept) return reasonOf(kept);
    // The table shows only year_, so it is reloaded only when the kept decree's year is on screen.
    if (year == year_) {
      reloadTable();
      selectNumber(number);
    }
    return {};
  });
}

QString StaffWindow::makeNextYear(int nextYear, const vestara::calc::BaseDataLines& typed, bool replace) {
  return guarded([&]() -> QString {
    // The typed text is checked first, so a message quotes the clerk's own text. settleUnsaved
    // then saves or discards the current year's boxes before the next year is built from year_.
    if (const QString problem = baseDataProblem(typed); !problem.isEmpty()) return problem;
    if (!settleUnsaved()) return QStringLiteral("احکام سال %1 ساخته نشد.").arg(nextYear);
    vestara::calc::BaseDataLines base;
    for (std::size_t i = 0; i < base.size(); ++i) base[i] = foldedNumber(QString::fromUtf8(typed[i]));
    const auto made = YearBook(*records_).nextYear(year_, nextYear, base, replace);
    if (!made) return reasonOf(made);
    // year_ is set before reloadYears so the box selects the new year; showYear then loads its
    // base and table.
    year_ = nextYear;
    reloadYears();
    showYear(nextYear);
    return {};
  });
}

QString StaffWindow::importRoster(const fs::path& path) {
  return guarded([&]() -> QString {
    // Destroying the previous results window closes it, so a new import never shows old outcomes.
    importResults_.reset();
    // The unique_ptr's deleter closes the file on every return path.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> roster(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!roster) return QStringLiteral("فهرست «%1» باز نشد.").arg(QString::fromUtf8(path.string()));
    YearBook book(*records_);
    const auto base = book.base(year_);
    if (!base) return reasonOf(base);
    std::vector<NotImported> notImported;
    int imported = 0;
    const auto stored = vestara::roster::storeRoster(book, year_, *base, roster.get(),
                                                     [&](const vestara::roster::RowOutcome& row) {
                                                       // Stored rows count toward imported. Each refused
                                                       // row keeps its row number, personnel number, name
                                                       // and the reason in Persian.
                                                       if (row.ok) {
                                                         ++imported;
                                                         return;
                                                       }
                                                       notImported.push_back({row.row, row.personnelNo, row.name,
                                                                              persianReason(row.message).toStdString()});
                                                     });
    // The table is reloaded before the outcome is checked, so it is read again after a failed run
    // as well.
    reloadTable();
    if (!stored) return QStringLiteral("فهرست وارد نشد: ") + reasonOf(stored);
    if (!notImported.empty()) {
      // The rows that stay out, each with its reason, in a window of their own.
      importResults_ = std::make_unique<ImportResults>(imported, std::move(notImported), this);
      importResults_->show();
    }
    return {};
  });
}

QString StaffWindow::exportRoster(const fs::path& path) {
  return guarded([&]() -> QString {
    // The open records file (or its journal) under another name is never
    // written over.
    const fs::path& db = records_->path();
    // The chosen path is compared by sameFile with the open file and its "-journal" and "-wal"
    // names, and a match ends the export before anything is written.
    for (const fs::path& own : {db, fs::path(db.string() + "-journal"), fs::path(db.string() + "-wal")}) {
      if (vestara::files::sameFile(path, own)) {
        return QStringLiteral("فهرست نوشته نشد: «%1» همان پرونده کارکنان است.")
            .arg(QString::fromStdString(path.filename().string()));
      }
    }
    if (const vestara::Status exported = vestara::roster::exportYear(*records_, year_, path); !exported) {
      return QStringLiteral("فهرست نوشته نشد: ") + reasonOf(exported);
    }
    return {};
  });
}

std::optional<StaffWindow::Printable> StaffWindow::printable(const std::string& number) {
  const auto decree = records_->currentDecree(number, year_);
  const auto employee = records_->employee(number);
  // nullopt covers a decree that did not compute (ok() false) as well as a missing decree or
  // employee.
  if (!decree || !employee || !decree->ok()) return std::nullopt;
  // The page shows the decree as it was stored: its components, input texts
  // and total, on the year's stored base data. Nothing is computed again, so
  // a later engine never changes what an old decree prints.
  Printable p;
  // The base data the decree was computed with; a decree of a file that did
  // not keep them has its year's.
  p.base = decree->base;
  // An all-empty base counts as not kept, and the year's stored base, or empty lines, is used
  // instead.
  if (p.base == vestara::calc::BaseDataLines{}) p.base = records_->yearBase(year_).value_or(vestara::calc::BaseDataLines{});
  // Base data go into the controls first, then applyInputs writes the decree's own inputs over
  // them.
  for (std::size_t i = 0; i < p.base.size(); ++i) p.controls.setText(vestara::calc::kBaseDataControls[i], p.base[i]);
  vestara::store::applyInputs(decree->inputs, p.controls);
  p.state = vestara::store::stateOf(*decree);
  p.name = employee->name;
  p.total = decree->total;
  p.fingerprint = decree->fingerprint;
  p.stamp = vestara::report::stampOf(*decree);
  return p;
}

QString StaffWindow::writePdfs(const fs::path& dir, const std::vector<std::string>& listed,
                               const std::function<bool(int)>& progress) {
  return guarded([&]() -> QString {
    std::vector<std::string> numbers = listed;
    // An empty list means all loaded rows of the year, whatever the filter shows.
    if (numbers.empty()) {
      for (const StaffModel::Row& row : model_->allRows()) numbers.push_back(row.number);
    }
    // Each decree's page and file name first, so that the clerk is asked
    // once about the files that are there already.
    struct Job {
      std::string number;
      std::optional<Printable> printable;
      QString path;
    };
    std::vector<Job> jobs;
    PdfNames names;
    PdfRunOutcome outcome;
    int there = 0;
    // Example: of three numbers, one without a computed decree goes straight to the failed list
    // and the other two become jobs. If one of their paths is taken, there is 1 and the clerk is
    // asked once.
    for (const std::string& number : numbers) {
      Job job{number, printable(number), {}};
      if (!job.printable) {
        const auto employee = records_->employee(number);
        outcome.failed << QStringLiteral("%1 - %2: حکمی ندارد که محاسبه شده باشد")
                              .arg(QString::fromUtf8(number), employee ? QString::fromUtf8(employee->name) : QString());
        continue;
      }
      job.path = QString::fromUtf8((dir / names.next(number, job.printable->name, year_).toStdString()).string());
      if (somethingAt(job.path)) ++there;
      jobs.push_back(std::move(job));
    }
    // When no file exists there is no question and replace is true. A "no" keeps every existing
    // file and writes the rest.
    const bool replace =
        there == 0 ||
        ask(QStringLiteral("%1 پرونده با همین نام در پوشه هست. همه جایگزین شوند؟ (خیر: هیچ‌کدام جایگزین نمی‌شود و "
                           "باقی نوشته می‌شوند)")
                .arg(there));
    vestara::files::SafeFileOptions privately;
    privately.ownerOnly = true;
    privately.followLinks = false;
    int done = 0;
    for (const Job& job : jobs) {
      // progress gets the count done before each file. Returning false stops the run, and the jobs
      // left are neither written nor counted.
      if (progress && !progress(done)) {
        outcome.stopped = true;
        break;
      }
      ++done;
      const Printable& p = *job.printable;
      const QString who = QStringLiteral("%1 - %2").arg(QString::fromUtf8(job.number), QString::fromUtf8(p.name));
      // Existence is checked again at write time. A symbolic link at the path is reported and
      // skipped even when replacing.
      if (somethingAt(job.path)) {
        if (!replace) {
          ++outcome.kept;
          continue;
        }
        if (QFileInfo(job.path).isSymLink()) {
          outcome.failed << who + QStringLiteral(": به جای پرونده پیوندی هست که دنبال نمی‌شود");
          continue;
        }
      }
      vestara::report::ReportPage page;
      page.setModeCaptions(vestara::report::ModeCaptions::forMode(p.controls.isChecked(Control::RadioButton2)));
      vestara::report::ShownControls shown(p.controls, p.state, p.name);
      shown.setText(Control::E16, p.total);
      const auto filled = vestara::report::fillPage(page, shown, vestara::report::ReportAmounts::from(p.state));
      if (!filled.ok()) {
        outcome.failed << who + QStringLiteral(": ") + filled.message;
        continue;
      }
      vestara::report::stampPage(page, p.stamp);
      const QByteArray bytes = vestara::report::pdfBytes(page, {p.fingerprint, {}});
      if (bytes.isEmpty()) {
        outcome.failed << who + QStringLiteral(": PDF ساخته نشد");
        continue;
      }
      const vestara::Status written = vestara::files::writeFileSafely(
          QFile::encodeName(job.path).toStdString(), std::string_view(bytes.constData(), std::size_t(bytes.size())),
          privately);
      if (!written) {
        outcome.failed << who + QStringLiteral(": ") + persianReason(written.reason());
        continue;
      }
      ++outcome.written;
    }
    // A last call moves the bar to the final count; after a stop it is not made.
    if (progress && !outcome.stopped) progress(done);
    // All outcomes (written, kept, failed, stopped) go into one message, so the method itself
    // returns empty.
    say(outcome.summary());
    return {};
  });
}

QString StaffWindow::printDecree(const std::string& number) {
  return guarded([&]() -> QString {
    const auto p = printable(number);
    if (!p) return QStringLiteral("این کارمند در سال %1 حکمی ندارد که محاسبه شده باشد.").arg(year_);
    // The report window is created on first use and then reused.
    if (!report_) report_ = std::make_unique<report::ReportWindow>();
    report_->setModeCaptions(vestara::report::ModeCaptions::forMode(p->controls.isChecked(Control::RadioButton2)));
    vestara::report::ShownControls shown(p->controls, p->state, p->name);
    shown.setText(Control::E16, p->total);
    // The stored decree names its year, numbers and date on the page and on
    // its pages «ریز محاسبات» (its amounts as stored, no steps recomputed).
    report_->setStamp(p->stamp);
    // The details page is built from the decree's own base and fingerprint, with today's date.
    report_->setDetails(vestara::report::detailsPage({}, p->base, p->fingerprint, QString::fromUtf8(p->name),
                                                     QDate::currentDate()));
    const auto filled = report_->openReport(shown, vestara::report::ReportAmounts::from(p->state), p->fingerprint);
    // An empty string means the report opened; otherwise openReport's message is returned.
    return filled.ok() ? QString() : filled.message;
  });
}

QString StaffWindow::showHistoryEntry(const vestara::store::Decree& decree) {
  return guarded([&]() -> QString {
    const auto employee = records_->employee(decree.employee);
    // With no employee record the calculator gets an empty name; the base is the stored base of
    // the decree's own year.
    calculator_.showStoredDecree(employee ? employee->name : std::string(),
                                 records_->yearBase(decree.year).value_or(vestara::calc::BaseDataLines{}), decree);
    return {};
  });
}

void StaffWindow::newYearClicked() {
  if (!records_) return;
  const auto years = records_->years();
  // The dialog offers the year after the last one in the file, or the current Jalali year for a
  // file with none. year() is read only after acceptance, when it holds a valid year.
  YearDialog dialog(years.empty() ? thisJalaliYear() : years.back() + 1, this);
  if (runDialog(dialog) == QDialog::Accepted) showYear(dialog.year());
}

void StaffWindow::nextYearClicked() {
  if (!records_ || year_ == 0) return;
  // Only the year after: a skipped year would skip a year of seniority.
  const int target = year_ + 1;
  const auto targetBase = records_->yearBase(target);
  QDialog dialog(this);
  dialog.setObjectName(QStringLiteral("nextYearDialog"));
  dialog.setWindowTitle(QStringLiteral("احکام سال %1").arg(target));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QStringLiteral("اطلاعات پایه سال %1 را بنویسید:").arg(target)));
  auto* grid = new QGridLayout;
  std::array<QLineEdit*, 7> edits{};
  // A year that is there already offers its own base data.
  const auto base = targetBase ? *targetBase : baseDataInBoxes();
  // The edits have no parent when made; adding the grid to the dialog's layout gives them the
  // dialog as parent, and they are read after runDialog while the dialog still exists.
  for (std::size_t i = 0; i < edits.size(); ++i) {
    auto* label = new QLabel(QString::fromUtf8(vestara::calc::controlInfo(vestara::calc::kBaseDataControls[i]).caption));
    grid->addWidget(label, static_cast<int>(i), 0);
    edits[i] = new QLineEdit(QString::fromUtf8(base[i]));
    label->setBuddy(edits[i]);
    edits[i]->setObjectName(QString::fromUtf8(vestara::calc::controlInfo(vestara::calc::kBaseDataControls[i]).name));
    grid->addWidget(edits[i], static_cast<int>(i), 1);
  }
  layout->addLayout(grid);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ساختن احکام سال %1").arg(target));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("انصراف"));
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (runDialog(dialog) != QDialog::Accepted) return;
  vestara::calc::BaseDataLines next;
  // The text goes on as typed, so makeNextYear can quote it in a problem message and fold it
  // afterwards.
  for (std::size_t i = 0; i < next.size(); ++i) next[i] = edits[i]->text().toStdString();
  const auto held = records_->currentCount(target);
  // When the target year already has decrees, the clerk must agree to replace them, and reaching
  // makeNextYear then means replace is true.
  if (held > 0 && !ask(QStringLiteral("سال %1 از پیش %2 حکم دارد. حکم‌های کارکنانی که در سال %3 حکم دارند با احکام "
                                      "تازه جایگزین شوند؟ (حکم‌های پیشین در سابقه می‌مانند)")
                           .arg(target)
                           .arg(held)
                           .arg(year_))) {
    return;
  }
  if (const QString failure = makeNextYear(target, next, held > 0); !failure.isEmpty()) say(failure);
}

void StaffWindow::otherFileClicked() {
  // The save dialog lets the clerk name a file that is not there yet as well as pick one. The
  // overwrite question is turned off because the path only goes to openRecords.
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("پرونده کارکنان"), QString(),
                                                    QStringLiteral("پرونده کارکنان (*.db)"), nullptr,
                                                    QFileDialog::DontConfirmOverwrite);
  if (!path.isEmpty()) openRecords(path.toStdString());
}

void StaffWindow::editEmployee(const std::optional<std::string>& number) {
  if (!records_ || year_ == 0) return;
  vestara::store::Employee employee;
  std::optional<vestara::store::InputTexts> inputs;
  if (number) {
    if (auto e = records_->employee(*number)) employee = *e;
    if (auto d = records_->currentDecree(*number, year_)) inputs = d->inputs;
  }
  // The editor starts from the stored employee and current decree inputs; for a new employee both
  // stay empty.
  DecreeEditor editor(year_, records_->yearBase(year_).value_or(vestara::calc::BaseDataLines{}), employee, inputs, this);
  // The editor reopens after a failure, keeping the clerk's entry to fix, and the loop ends on
  // success or when the editor is cancelled.
  while (runDialog(editor) == QDialog::Accepted) {
    QString failure;
    // A changed stored decree needs a correction note, and cancelling the note returns to the
    // editor. Unchanged inputs, or no decree this year, save without a note.
    if (!number) {
      failure = addEmployee(editor.employee(), editor.inputs());
    } else if (inputs && *inputs != editor.inputs()) {
      // A correction of a stored decree: why, and from when.
      CorrectionDialog note(QString::fromUtf8(employee.name), year_, this);
      if (runDialog(note) != QDialog::Accepted) continue;
      failure = saveEmployee(editor.employee(), editor.inputs(), note.note());
    } else {
      failure = saveEmployee(editor.employee(), editor.inputs());
    }
    if (failure.isEmpty()) return;
    say(failure);
  }
}

void StaffWindow::addClicked() { editEmployee(std::nullopt); }

void StaffWindow::editClicked() {
  if (auto number = selectedNumber()) editEmployee(number);
}

void StaffWindow::deleteClicked() {
  const auto number = selectedNumber();
  if (!number || !records_ || year_ == 0) return;
  const auto employee = records_->employee(*number);
  const QString who =
      QStringLiteral("%1 - %2").arg(QString::fromUtf8(*number), employee ? QString::fromUtf8(employee->name) : QString());
  QString failure;
  if (records_->decreeCount(*number) > 0) {
    // Decrees are never deleted: the employee leaves service on a day.
    LeaveServiceDialog dialog(who, year_, this);
    if (runDialog(dialog) != QDialog::Accepted) return;
    failure = leaveService(*number, dialog.date());
  } else {
    // With no decree at all, the clerk confirms and the employee is removed outright.
    if (!ask(QStringLiteral("کارمند %1 حکمی ندارد؛ از پرونده کارکنان حذف شود؟").arg(who))) return;
    failure = removeEmployee(*number);
  }
  if (!failure.isEmpty()) say(failure);
}

void StaffWindow::returnClicked() {
  const auto number = selectedNumber();
  if (!number) return;
  if (const QString failure = returnToService(*number); !failure.isEmpty()) say(failure);
}

void StaffWindow::confirmClicked() {
  const auto number = selectedNumber();
  if (!number || !records_ || year_ == 0) return;
  const auto employee = records_->employee(*number);
  if (!ask(QStringLiteral("حکم سال %1 %2 - %3 افزایش سنواتی مضاعف سال قبل را با خود آورده است. «افزایش سنواتی "
                          "حکم قبل» آن بررسی و درست است؟ مبلغ‌های حکم تغییر نمی‌کنند؛ برای اصلاح، «ویرایش» را "
                          "بزنید.")
               .arg(year_)
               .arg(QString::fromUtf8(*number), employee ? QString::fromUtf8(employee->name) : QString()))) {
    return;
  }
  if (const QString failure = confirmReview(*number); !failure.isEmpty()) say(failure);
}

void StaffWindow::carryClicked() {
  if (!records_ || year_ == 0) return;
  // The count comes from the loaded rows, so the question says how many decrees will be
  // recomputed; nothing happens when none is stale.
  const int stale = model_->staleRows();
  if (stale == 0) return;
  if (!ask(QStringLiteral("%1 حکم سال %2 از حکم سال %3 ساخته شده که اصلاح شده است. این احکام از احکام جاری سال %3 "
                          "دوباره محاسبه شوند؟")
               .arg(stale)
               .arg(year_)
               .arg(year_ - 1))) {
    return;
  }
  if (const QString failure = carryForward(); !failure.isEmpty()) say(failure);
}

void StaffWindow::exportDecreesClicked() {
  if (!records_ || year_ == 0) return;
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("خروج احکام"),
                                                    QStringLiteral("احکام-%1.xlsx").arg(year_),
                                                    QStringLiteral("کارپوشه (*.xlsx);;فهرست CSV (*.csv)"));
  if (path.isEmpty()) return;
  if (const QString failure = exportDecrees(path.toStdString()); !failure.isEmpty()) say(failure);
}

void StaffWindow::historyClicked() {
  const auto number = selectedNumber();
  if (!records_ || !number) return;
  // Each entry the dialog shows goes to the calculator through showHistoryEntry.
  HistoryDialog dialog(*records_, *number, [this](const vestara::store::Decree& d) { return showHistoryEntry(d); }, this);
  runDialog(dialog);
  // This runs once the dialog closes, after any stored decrees it showed in the calculator.
  calculator_.endReadOnly();
  // The table is reloaded only when the dialog reports that it changed the records.
  if (dialog.changedRecords()) {
    reloadTable();
    selectNumber(*number);
  }
}

void StaffWindow::importClicked() {
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("ورود فهرست"), QString(),
                                                    QStringLiteral("فهرست CSV (*.csv)"));
  if (path.isEmpty()) return;
  if (const QString failure = importRoster(path.toStdString()); !failure.isEmpty()) say(failure);
}

void StaffWindow::exportClicked() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("خروج فهرست"),
                                                    QStringLiteral("%1.csv").arg(year_),
                                                    QStringLiteral("فهرست CSV (*.csv)"));
  if (path.isEmpty()) return;
  if (const QString failure = exportRoster(path.toStdString()); !failure.isEmpty()) say(failure);
}

void StaffWindow::pdfClicked() {
  if (!records_ || year_ == 0) return;
  const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("پوشه PDF احکام"));
  if (dir.isEmpty()) return;
  // The selected rows, or every employee of the year when none is selected.
  std::vector<std::string> numbers;
  // Selected rows lie within the fetched part, so numberAt finds each of them.
  for (const QModelIndex& index : ui_->table->selectionModel()->selectedRows()) numbers.push_back(numberAt(index.row()));
  QProgressDialog progress(QStringLiteral("نوشتن PDF احکام…"), QStringLiteral("انصراف"), 0,
                           static_cast<int>(numbers.empty() ? model_->allRows().size() : numbers.size()), this);
  progress.setWindowModality(Qt::WindowModal);
  // The progress window appears only when the run is expected to last longer than 300 ms.
  progress.setMinimumDuration(300);
  const QString failure = writePdfs(dir.toStdString(), numbers, [&](int done) {
    progress.setValue(done);
    return !progress.wasCanceled();
  });
  if (!failure.isEmpty()) say(failure);
}

// Not wrapped in guarded, so a backup needs an open file but no chosen year.
QString StaffWindow::backupTo(const fs::path& path) {
  if (!records_) return QStringLiteral("پرونده کارکنانی باز نیست.");
  if (const vestara::Status copied = vestara::store::backupRecords(records_->path(), path); !copied) {
    return QStringLiteral("پشتیبان نوشته نشد: ") + reasonOf(copied);
  }
  return {};
}

void StaffWindow::backupClicked() {
  if (!records_) return;
  const fs::path own = records_->path();
  // The suggested copy sits beside the records file, named stem, a dash, today's date as yyyyMMdd,
  // then the same extension; for example, "staff.db" gets "staff-yyyyMMdd.db" with the date filled
  // in.
  const QString suggested = QString::fromUtf8((own.parent_path() / (own.stem().string() + "-" +
                                                                   QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString() +
                                                                   own.extension().string()))
                                                  .string());
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("پشتیبان‌گیری از پرونده کارکنان"), suggested,
                                                    QStringLiteral("پرونده کارکنان (*.db)"));
  if (path.isEmpty()) return;
  const QString failure = backupTo(path.toStdString());
  // Success is confirmed with the chosen path in native separators; otherwise the failure message
  // is said.
  say(failure.isEmpty() ? QStringLiteral("پشتیبان در «%1» نوشته شد.").arg(QDir::toNativeSeparators(path)) : failure);
}

}  // namespace vestara::ui::staff
