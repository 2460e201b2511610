#include "ui/staff/staff_window.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdio>

#include "calc/pass.h"
#include "files/safe_file.h"
#include "report/file_name.h"
#include "report/report_fill.h"
#include "report/report_pdf.h"
#include "report/shown_controls.h"
#include "roster/year_roster.h"
#include "store/jalali.h"
#include "store/year_book.h"
#include "ui/report/report_window.h"
#include "ui/staff/decree_editor.h"
#include "ui/staff/staff_model.h"
#include "ui_staff_window.h"

namespace vestara::ui::staff {

namespace {

namespace fs = std::filesystem;
using vestara::calc::Control;
using vestara::store::Records;
using vestara::store::YearBook;

// The reason of a failed step, as the window shows it; empty when it did not fail.
QString reasonOf(const vestara::Status& status) { return QString::fromUtf8(status.reason()); }

StaffWindow::Prompt& promptHandler() {
  static StaffWindow::Prompt prompt;
  return prompt;
}

// The current Jalali year, near enough for a default: the Jalali year starts
// at the March equinox, 621 years after the Gregorian one.
int thisJalaliYear() {
  const QDate today = QDate::currentDate();
  return today.year() - (today.month() > 3 || (today.month() == 3 && today.day() >= 21) ? 621 : 622);
}

// A file name made of the personnel number and the name, safe in any folder.
QString pdfName(const std::string& number, const std::string& name) {
  QString safeNumber;
  for (QChar ch : QString::fromUtf8(number)) safeNumber += ch.isLetterOrNumber() ? ch : QChar(u'_');
  // The batch's name for "row 0" with that name, its row part replaced.
  const QString byRow = vestara::report::pdfFileName(0, name);
  return safeNumber + byRow.mid(byRow.indexOf(u'-'));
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
    connect(edit, &QLineEdit::textEdited, this, [this] {
      recomputeYear(baseDataInBoxes());
      ui_->baseGroup->setTitle(QStringLiteral("اطلاعات پایه سال %1 (تغییر کرده و ذخیره نشده)").arg(year_));
    });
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
  const int widths[] = {110, 220, 50, 130, 170, 220};
  for (int i = 0; i < 6; ++i) ui_->table->setColumnWidth(i, widths[i]);

  connect(ui_->yearBox, &QComboBox::activated, this, [this](int index) {
    showYear(ui_->yearBox->itemData(index).toInt());
  });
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
    if (const QString failure = saveBaseData(baseDataInBoxes()); !failure.isEmpty()) say(failure);
  });
  connect(ui_->useBaseButton, &QPushButton::clicked, this, [this] { calculator_.setBaseData(baseDataInBoxes()); });
  connect(ui_->addButton, &QPushButton::clicked, this, &StaffWindow::addClicked);
  connect(ui_->editButton, &QPushButton::clicked, this, &StaffWindow::editClicked);
  connect(ui_->deleteButton, &QPushButton::clicked, this, &StaffWindow::deleteClicked);
  connect(ui_->historyButton, &QPushButton::clicked, this, &StaffWindow::historyClicked);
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
  setEnabled(true);
}

StaffWindow::~StaffWindow() = default;

void StaffWindow::setPrompt(Prompt prompt) { promptHandler() = std::move(prompt); }

void StaffWindow::say(const QString& text) {
  if (promptHandler()) {
    promptHandler()(this, text, false);
    return;
  }
  QMessageBox::information(this, QApplication::applicationName(), text);
}

bool StaffWindow::ask(const QString& text) {
  if (promptHandler()) return promptHandler()(this, text, true);
  return QMessageBox::question(this, QApplication::applicationName(), text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

template <typename F>
QString StaffWindow::guarded(F&& f) {
  if (!records_) return QStringLiteral("پرونده کارکنانی باز نیست.");
  if (year_ == 0) return QStringLiteral("نخست سالی را بسازید یا برگزینید.");
  try {
    return f();
  } catch (const vestara::store::StoreError& e) {
    return QString::fromUtf8(e.what());
  }
}

bool StaffWindow::openRecords(const fs::path& path) {
  std::string reason;
  auto opened = Records::open(path, reason);
  if (!opened) {
    say(QString::fromUtf8(reason));
    return false;
  }
  records_ = std::move(opened);
  pending_.reset();
  ui_->fileLabel->setText(QString::fromUtf8(path.filename().string()));
  ui_->fileLabel->setToolTip(QString::fromUtf8(path.string()));
  year_ = 0;
  model_->clear();
  reloadYears();
  const auto years = records_->years();
  if (!years.empty()) showYear(years.back());
  return true;
}

void StaffWindow::reloadYears() {
  ui_->yearBox->clear();
  if (!records_) return;
  for (int y : records_->years()) ui_->yearBox->addItem(QString::number(y), y);
  ui_->yearBox->setCurrentIndex(ui_->yearBox->findData(year_));
}

vestara::calc::BaseDataLines StaffWindow::baseDataInBoxes() const {
  vestara::calc::BaseDataLines base;
  for (std::size_t i = 0; i < base.size(); ++i) base[i] = baseEdits_[i]->text().toStdString();
  return base;
}

void StaffWindow::setBaseDataInBoxes(const vestara::calc::BaseDataLines& base) {
  for (std::size_t i = 0; i < base.size(); ++i) baseEdits_[i]->setText(QString::fromUtf8(base[i]));
}

void StaffWindow::showYear(int year) {
  if (!records_) return;
  try {
    const auto created = YearBook(*records_).createYear(year, baseDataInBoxes());
    if (!created) {
      say(reasonOf(created));
      return;
    }
    if (*created) {
      year_ = year;
      reloadYears();
    }
    const auto base = records_->yearBase(year);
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
  yearInputs_.clear();
  yearInputsRead_ = false;
  ui_->baseGroup->setTitle(QStringLiteral("اطلاعات پایه سال %1").arg(year_));
  ui_->countLabel->setText(QStringLiteral("%1 از %2").arg(model_->matchingRows()).arg(model_->totalRows()));
}

std::string StaffWindow::numberAt(int row) const {
  const StaffModel::Row* r = model_->rowAt(row);
  return r ? r->number : std::string();
}

void StaffWindow::selectNumber(const std::string& number) {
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
  return numberAt(rows.first().row());
}

QString StaffWindow::saveEmployee(const vestara::store::Employee& employee, const vestara::store::InputTexts& inputs) {
  return guarded([&]() -> QString {
    const auto corrected = YearBook(*records_).correct(year_, employee, inputs);
    if (!corrected) return reasonOf(corrected);
    reloadTable();
    selectNumber(employee.number);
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
  auto& rows = model_->allRows();
  if (!yearInputsRead_) {
    auto inputs = YearBook(*records_).currentInputs(year_);
    if (!inputs) {
      say(reasonOf(inputs));
      return;
    }
    yearInputs_ = std::move(*inputs);
    yearInputsRead_ = true;
  }
  if (yearInputs_.size() != rows.size()) return;  // changed under us: the next load reads both again
  const auto results = YearBook::recompute(base, yearInputs_);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    StaffModel::Row& row = rows[i];
    row.ok = results[i].ok;
    row.total = results[i].total;
    row.totalText = results[i].totalText;
    row.failure = results[i].failure;
  }
  model_->resultsChanged();
}

QString StaffWindow::saveBaseData(const vestara::calc::BaseDataLines& base) {
  return guarded([&]() -> QString {
    // Every decree of the year is computed again; the ones that come out
    // different are stored as corrections.
    const auto changed = YearBook(*records_).changeBase(year_, base);
    if (!changed) return reasonOf(changed);
    reloadTable();
    return {};
  });
}

QString StaffWindow::openInCalculator(const std::string& number) {
  return guarded([&]() -> QString {
    const auto decree = records_->currentDecree(number, year_);
    const auto employee = records_->employee(number);
    if (!decree || !employee) return QStringLiteral("این کارمند در سال %1 حکمی ندارد.").arg(year_);
    calculator_.endReadOnly();
    calculator_.setBaseData(records_->yearBase(year_).value_or(vestara::calc::BaseDataLines{}));
    calculator_.setDecreeInputs(employee->name, decree->inputs);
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
    if (shown->base != records_->yearBase(year)) {
      return QStringLiteral("اطلاعات پایه ماشین حساب با اطلاعات پایه سال %1 یکی نیست؛ حکم ذخیره نشد.").arg(year);
    }
    shown->decree.employee = number;
    shown->decree.year = year;
    if (const vestara::Status kept = YearBook(*records_).keep(shown->decree); !kept) return reasonOf(kept);
    if (year == year_) {
      reloadTable();
      selectNumber(number);
    }
    return {};
  });
}

QString StaffWindow::makeNextYear(int nextYear, const vestara::calc::BaseDataLines& base) {
  return guarded([&]() -> QString {
    const auto made = YearBook(*records_).nextYear(year_, nextYear, base);
    if (!made) return reasonOf(made);
    year_ = nextYear;
    reloadYears();
    showYear(nextYear);
    return {};
  });
}

QString StaffWindow::importRoster(const fs::path& path) {
  return guarded([&]() -> QString {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> roster(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!roster) return QStringLiteral("فهرست «%1» باز نشد.").arg(QString::fromUtf8(path.string()));
    YearBook book(*records_);
    const auto base = book.base(year_);
    if (!base) return reasonOf(base);
    const auto stored = vestara::roster::storeRoster(book, year_, *base, roster.get());
    reloadTable();
    if (!stored) return QStringLiteral("فهرست وارد نشد: ") + reasonOf(stored);
    if (*stored) {
      say(QStringLiteral("ردیف‌هایی که محاسبه نشدند وارد نشدند؛ باقی وارد شد."));
    }
    return {};
  });
}

QString StaffWindow::exportRoster(const fs::path& path) {
  return guarded([&]() -> QString {
    // The open records file (or its journal) under another name is never
    // written over.
    const fs::path& db = records_->path();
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
  if (!decree || !employee || !decree->ok()) return std::nullopt;
  // The page shows the decree as it was stored: its components, input texts
  // and total, on the year's stored base data. Nothing is computed again, so
  // a later engine never changes what an old decree prints.
  Printable p;
  const auto base = records_->yearBase(year_).value_or(vestara::calc::BaseDataLines{});
  for (std::size_t i = 0; i < base.size(); ++i) p.controls.setText(vestara::calc::kBaseDataControls[i], base[i]);
  vestara::store::applyInputs(decree->inputs, p.controls);
  p.state = vestara::store::stateOf(*decree);
  p.name = employee->name;
  p.total = decree->total;
  p.fingerprint = decree->fingerprint;
  return p;
}

QString StaffWindow::writePdfs(const fs::path& dir, const std::vector<std::string>& numbers,
                               const std::function<bool(int)>& progress) {
  return guarded([&]() -> QString {
    int done = 0;
    for (const std::string& number : numbers) {
      if (progress && !progress(done)) return {};
      ++done;
      const auto p = printable(number);
      if (!p) continue;  // a decree that does not compute has no report
      vestara::report::ReportPage page;
      page.setModeCaptions(vestara::report::ModeCaptions::forMode(p->controls.isChecked(Control::RadioButton2)));
      vestara::report::ShownControls shown(p->controls, p->state, p->name);
      shown.setText(Control::E16, p->total);
      const auto filled = vestara::report::fillPage(page, shown, vestara::report::ReportAmounts::from(p->state));
      if (!filled.ok()) return filled.message;
      const QString path = QString::fromUtf8((dir / pdfName(number, p->name).toStdString()).string());
      if (const QString failure = vestara::report::writePdf(page, path, {p->fingerprint, {}}); !failure.isEmpty()) return failure;
    }
    if (progress) progress(done);
    return {};
  });
}

QString StaffWindow::printDecree(const std::string& number) {
  return guarded([&]() -> QString {
    const auto p = printable(number);
    if (!p) return QStringLiteral("این کارمند در سال %1 حکمی ندارد که محاسبه شده باشد.").arg(year_);
    if (!report_) report_ = std::make_unique<report::ReportWindow>();
    report_->setModeCaptions(vestara::report::ModeCaptions::forMode(p->controls.isChecked(Control::RadioButton2)));
    vestara::report::ShownControls shown(p->controls, p->state, p->name);
    shown.setText(Control::E16, p->total);
    const auto filled = report_->openReport(shown, vestara::report::ReportAmounts::from(p->state), p->fingerprint);
    return filled.ok() ? QString() : filled.message;
  });
}

QString StaffWindow::showHistoryEntry(const vestara::store::Decree& decree) {
  return guarded([&]() -> QString {
    const auto employee = records_->employee(decree.employee);
    calculator_.showStoredDecree(employee ? employee->name : std::string(),
                                 records_->yearBase(decree.year).value_or(vestara::calc::BaseDataLines{}), decree);
    return {};
  });
}

void StaffWindow::newYearClicked() {
  if (!records_) return;
  bool ok = false;
  const auto years = records_->years();
  const int year = QInputDialog::getInt(this, QStringLiteral("سال تازه"), QStringLiteral("سال:"),
                                        years.empty() ? thisJalaliYear() : years.back() + 1, 1300, 1600, 1, &ok);
  if (ok) showYear(year);
}

void StaffWindow::nextYearClicked() {
  if (!records_ || year_ == 0) return;
  QDialog dialog(this);
  dialog.setWindowTitle(QStringLiteral("احکام سال %1").arg(year_ + 1));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QStringLiteral("اطلاعات پایه سال %1 را بنویسید:").arg(year_ + 1)));
  auto* grid = new QGridLayout;
  std::array<QLineEdit*, 7> edits{};
  const auto base = baseDataInBoxes();
  for (std::size_t i = 0; i < edits.size(); ++i) {
    grid->addWidget(new QLabel(QString::fromUtf8(vestara::calc::controlInfo(vestara::calc::kBaseDataControls[i]).caption)),
                    static_cast<int>(i), 0);
    edits[i] = new QLineEdit(QString::fromUtf8(base[i]));
    grid->addWidget(edits[i], static_cast<int>(i), 1);
  }
  layout->addLayout(grid);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return;
  vestara::calc::BaseDataLines next;
  for (std::size_t i = 0; i < next.size(); ++i) next[i] = edits[i]->text().toStdString();
  if (const QString failure = makeNextYear(year_ + 1, next); !failure.isEmpty()) say(failure);
}

void StaffWindow::otherFileClicked() {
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
  DecreeEditor editor(year_, records_->yearBase(year_).value_or(vestara::calc::BaseDataLines{}), employee, inputs, this);
  while (editor.exec() == QDialog::Accepted) {
    const QString failure = saveEmployee(editor.employee(), editor.inputs());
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
  if (!number) return;
  if (!ask(QStringLiteral("کارمند %1 و همه احکام سال %2 او حذف شوند؟").arg(QString::fromUtf8(*number)).arg(year_))) return;
  if (const QString failure = removeEmployee(*number); !failure.isEmpty()) say(failure);
}

void StaffWindow::historyClicked() {
  const auto number = selectedNumber();
  if (!records_ || !number) return;
  const auto history = records_->history(*number);
  QDialog dialog(this);
  dialog.setWindowTitle(QStringLiteral("سابقه احکام %1").arg(QString::fromUtf8(*number)));
  auto* layout = new QVBoxLayout(&dialog);
  auto* table = new QTableWidget(static_cast<int>(history.size()), 5, &dialog);
  table->setHorizontalHeaderLabels({QStringLiteral("سال"), QStringLiteral("جمع کل حکم"), QStringLiteral("زمان (UTC)"),
                                    QStringLiteral("وضعیت"), QStringLiteral("اثر انگشت")});
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  std::vector<bool> superseded(history.size());
  for (std::size_t i = 0; i < history.size(); ++i) {
    for (const auto& other : history) {
      if (other.supersedes == history[i].id) superseded[i] = true;
    }
  }
  for (std::size_t i = 0; i < history.size(); ++i) {
    const auto& d = history[i];
    const int r = static_cast<int>(i);
    table->setItem(r, 0, new QTableWidgetItem(QString::number(d.year)));
    table->setItem(r, 1, new QTableWidgetItem(d.ok() ? QString::fromUtf8(d.total) : QString::fromUtf8(*d.failure)));
    table->setItem(r, 2, new QTableWidgetItem(QString::fromUtf8(d.madeAt)));
    table->setItem(r, 3, new QTableWidgetItem(superseded[i] ? QStringLiteral("اصلاح شده") : QStringLiteral("جاری")));
    table->setItem(r, 4, new QTableWidgetItem(QString::fromUtf8(d.fingerprint)));
  }
  table->resizeColumnsToContents();
  layout->addWidget(table);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  auto* show = buttons->addButton(QStringLiteral("نمایش در ماشین حساب (فقط خواندنی)"), QDialogButtonBox::ActionRole);
  connect(show, &QPushButton::clicked, &dialog, [&] {
    const int r = table->currentRow();
    if (r >= 0) {
      if (const QString failure = showHistoryEntry(history[static_cast<std::size_t>(r)]); !failure.isEmpty()) {
        say(failure);
      }
    }
  });
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(900, 360);
  dialog.exec();
  calculator_.endReadOnly();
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
  for (const QModelIndex& index : ui_->table->selectionModel()->selectedRows()) numbers.push_back(numberAt(index.row()));
  if (numbers.empty()) {
    for (const auto& e : records_->currentDecrees(year_)) numbers.push_back(e.employee.number);
  }
  QProgressDialog progress(QStringLiteral("نوشتن PDF احکام…"), QStringLiteral("انصراف"), 0,
                           static_cast<int>(numbers.size()), this);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(300);
  const QString failure = writePdfs(dir.toStdString(), numbers, [&](int done) {
    progress.setValue(done);
    return !progress.wasCanceled();
  });
  if (!failure.isEmpty()) say(failure);
}

}  // namespace vestara::ui::staff
