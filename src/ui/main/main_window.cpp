#include "ui/main/main_window.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>

#include "calc/pass.h"
#include "calc/results.h"
#include "calc/window_rules.h"
#include "report/details_page.h"
#include "report/report_page.h"
#include "ui/about/about_dialog.h"
#include "ui/details/details_window.h"
#include "ui/main/typing_filter.h"
#include "ui/main/window_controls.h"
#include "ui/report/report_window.h"
#include "ui/staff/staff_window.h"

namespace vestara::ui::main {

using vestara::calc::Control;

namespace {

// Label36's left edge, pixels at 96 dpi, as the designer placed it.
constexpr int kLabel36Left = 169;

MainWindow::MessageHandler& messageHandler() {
  static MainWindow::MessageHandler handler;
  return handler;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
  setupForm();
  details_ = new details::DetailsWindow(this);
  controls_ = std::make_unique<WindowControls>(
      this, [this](const vestara::calc::BaseDataLines& lines) -> std::optional<std::string> {
        // The hidden list carries the lines of the last load or save.
        ListBox1->clear();
        for (const std::string& line : lines) ListBox1->addItem(QString::fromUtf8(line));
        const vestara::Status saved = store_.save(vestara::files::baseDataPath(), lines);
        if (!saved) return saved.reason();
        return std::nullopt;
      });
  setupBehaviour();
  setStartingTexts();
}

MainWindow::~MainWindow() = default;

void MainWindow::attachWindows(about::AboutDialog* about, report::ReportWindow* report) {
  about_ = about;
  report_ = report;
  setReportCaptions(reportCaptions_.percentCaption, reportCaptions_.percentLeft,
                    reportCaptions_.amountCaption, reportCaptions_.amountLeft);
}

// ---- message boxes ------------------------------------------------------------

void MainWindow::setMessageHandler(MessageHandler handler) { messageHandler() = std::move(handler); }

void MainWindow::showMessage(QWidget* parent, MessageKind kind, const QString& text) {
  if (messageHandler()) {
    messageHandler()(parent, kind, text);
    return;
  }
  QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                  QApplication::applicationName(), messageForDisplay(text), QMessageBox::Ok, parent);
  box.exec();
}

QString MainWindow::messageForDisplay(const QString& text) {
  constexpr qsizetype kKeep = 120;
  if (text.size() <= 3 * kKeep) return text;
  return text.left(kKeep) + QStringLiteral(" … ") + text.right(kKeep);
}

// ---- start-up -------------------------------------------------------------------

void MainWindow::setStartingTexts() {
  // The program's number conversions are its own and fixed at "." and ","
  // (see calc/convert.h), so the user's regional settings are left alone.
  // The group base numbers are a constant table of the engine (Paye).
  setWindowTitle(QStringLiteral(
      "نرم افزار محاسبه احکام کارگزینی براساس نظام هماهنگ پرداخت - "
      "(برنامه نویس: گروه توسعه وستارا - تلفن: 021-00000000)"
      " نسخه v14"));
  setReportCaptions(QStringLiteral("درصد فوق العاده خاص:"), 583, QStringLiteral("فوق العاده خاص:"),
                    241);
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (firstShowingDone_) return;
  firstShowingDone_ = true;
  if (QScreen* screen = this->screen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  resetForFirstShowing();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The staff window's unsaved base data are asked about before the program ends.
  if (staff_ && !staff_->settleUnsaved()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
  // Closing this window ends the program at once, even with the report's
  // preview or another window of the program still open.
  if (event->isAccepted()) QCoreApplication::quit();
}

void MainWindow::resetForFirstShowing() {
  const QString zero = QStringLiteral("0");
  Edit1->clear();
  for (QLineEdit* e : {E1, E2, E4, E6, E7, E10, E11, E12, E14}) e->setText(zero);
  clearTotal();
  for (QLineEdit* e : {EE9, EE8, EE5, EMaskan}) e->setText(zero);
  for (QLineEdit* e : {Edit23, Edit21, Edit56}) {
    e->setText(zero);
    e->setToolTip(zero);
  }
  Edit4->setText(zero);  // its hint stays empty until the first calculation
  Edit20->setText(zero);
  Edit20->setToolTip(zero);
  Edit6->setText(QStringLiteral("20"));
  for (QLineEdit* e : {Edit22, Edit25, Edit24, Edit40, Edit16, Edit18, Edit37, Edit32, Edit45,
                       Edit38}) {
    e->setText(zero);
    e->setToolTip(zero);
  }
  for (QLineEdit* e : {Edit11, Edit19, Edit14, Edit15, Edit17, EAele, EOlad}) e->clear();
  CheckBox2->setChecked(false);
  CheckBox8->setChecked(false);
  CheckBox4->setChecked(false);

  // The base data of the last run, when info.ini holds exactly seven lines.
  const auto loaded = store_.load(vestara::files::baseDataPath());
  ListBox1->clear();
  for (const std::string& line : loaded.file.lines) ListBox1->addItem(QString::fromUtf8(line));
  using Status = vestara::files::LoadResult::Status;
  if (loaded.status == Status::Loaded) {
    for (std::size_t i = 0; i < vestara::calc::kBaseDataControls.size(); ++i) {
      controls_->setText(vestara::calc::kBaseDataControls[i], loaded.file.lines[i]);
    }
  } else if (loaded.status == Status::Failed) {
    showMessage(this, MessageKind::Error, QString::fromUtf8(loaded.error));
  }
}

// ---- input behaviour --------------------------------------------------------------

void MainWindow::setupBehaviour() {
  for (const vestara::calc::ControlInfo& row : vestara::calc::controlTable()) {
    QWidget* widget = controls_->widget(row.control);
    auto* edit = qobject_cast<QLineEdit*>(widget);
    if (edit && row.filter != vestara::calc::KeyFilter::Any) {
      TypingFilter::install(edit, row.filter, row.maxLength);
    }
    switch (row.clears) {
      case vestara::calc::ClearsTotal::No:
        break;
      case vestara::calc::ClearsTotal::Change:
        if (edit) {
          connect(edit, &QLineEdit::textChanged, this, &MainWindow::clearTotal);
        } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
          connect(box, &QCheckBox::toggled, this, &MainWindow::clearTotal);
        } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
          connect(list, &QComboBox::currentIndexChanged, this, &MainWindow::clearTotal);
        }
        break;
      case vestara::calc::ClearsTotal::Click:
        // A mouse press inside it blanks the total; typing does not.
        widget->installEventFilter(this);
        clickClears_.push_back(widget);
        break;
    }
    if (row.kind == vestara::calc::ControlKind::Result) {
      widget->installEventFilter(this);
      resultBoxes_.emplace_back(widget, row.control);
    }
  }
  connect(ComboBox2, &QComboBox::currentIndexChanged, this, &MainWindow::focusPreviousBaseSalary);
  connect(CheckBox4, &QCheckBox::toggled, this, &MainWindow::toggleAdjustment);
  connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
    if (on) chooseKhasMode();
  });
  connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
    if (on) chooseMakhsusMode();
  });

  connect(Button1, &QPushButton::clicked, this, &MainWindow::calculate);
  connect(Button2, &QPushButton::clicked, this, &MainWindow::openReport);
  connect(Ba, &QPushButton::clicked, this, &MainWindow::openAbout);
  connect(StaffButton, &QPushButton::clicked, this, &MainWindow::openStaffWindow);
  auto* open = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
  connect(open, &QShortcut::activated, this, &MainWindow::openStaffWindow);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    // A result box opens the worked lines of its amount.
    for (const auto& [box, control] : resultBoxes_) {
      if (box == watched) {
        details_->openAt(vestara::calc::shownPart(control, RadioButton2->isChecked()));
        break;
      }
    }
  }
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
      std::find(clickClears_.begin(), clickClears_.end(), watched) != clickClears_.end()) {
    clearTotal();
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindow::clearTotal() {
  E16->clear();
  details_->clear();
  // The open preview's decree is no longer the one shown.
  if (report_) report_->markOutOfDate();
}

bool MainWindow::resultsValid() const {
  // Blank and control characters at either end do not count.
  const QString total = E16->text();
  for (QChar ch : total) {
    if (ch.unicode() > 0x20) return true;
  }
  return false;
}

void MainWindow::focusPreviousBaseSalary() { EHGabl->setFocus(Qt::OtherFocusReason); }

void MainWindow::toggleAdjustment() {
  // The adjustment allowance is a fixed amount. Changing it leaves the total
  // on screen: Edit40 has no change handling of its own.
  Edit40->setText(QString::fromUtf8(vestara::calc::adjustmentText(CheckBox4->isChecked())));
}

void MainWindow::chooseKhasMode() { switchAllowanceMode(false); }

void MainWindow::chooseMakhsusMode() { switchAllowanceMode(true); }

void MainWindow::switchAllowanceMode(bool mokhases) {
  const vestara::calc::AllowanceMode& mode = vestara::calc::allowanceMode(mokhases);
  QLineEdit* chosen = qobject_cast<QLineEdit*>(controls_->widget(mode.percent));
  QLineEdit* held = qobject_cast<QLineEdit*>(controls_->widget(mode.heldAtZero));
  // The other mode's percentage is emptied first, then the chosen one set.
  held->setText(QStringLiteral("0"));
  chosen->setText(QString::fromUtf8(mode.percentOnSwitch));
  held->setEnabled(false);
  chosen->setEnabled(true);
  chosen->setFocus(Qt::OtherFocusReason);
  Label36->setText(QString::fromUtf8(mode.resultCaption));
  Label36->adjustSize();
  const vestara::report::ModeRows& rows = vestara::report::ModeRows::forMode(mokhases);
  setReportCaptions(QString::fromUtf8(rows.percentCaption), rows.percentLeft, QString::fromUtf8(rows.amountCaption),
                    rows.amountLeft);
  // Label36 keeps its left edge in both modes, whatever its new width.
  Label36->move(kLabel36Left, Label36->y());
}

void MainWindow::setReportCaptions(const QString& percentCaption, int percentLeft,
                               const QString& amountCaption, int amountLeft) {
  reportCaptions_ = {percentCaption, percentLeft, amountCaption, amountLeft};
  // QRLabel31 and QRLabel57 of the report window: caption, then left edge.
  if (report_) {
    report_->setModeCaptions({percentCaption, vestara::report::pixelsToMm(percentLeft),
                             amountCaption, vestara::report::pixelsToMm(amountLeft)});
  }
}

// ---- the press -------------------------------------------------------------------

void MainWindow::calculate() {
  const vestara::calc::Outcome outcome = vestara::calc::runPass(state_, *controls_, &trace_);
  switch (outcome.stop) {
    case vestara::calc::Stop::None: {
      // The decree as the records would keep it: its inputs, amounts,
      // fingerprint and the base data it was computed with.
      ShownDecree shown{vestara::store::decreeFromPass({}, 0, *controls_, state_, outcome), {}, state_, trace_};
      for (std::size_t i = 0; i < vestara::calc::kBaseDataControls.size(); ++i) {
        shown.baseData[i] = controls_->text(vestara::calc::kBaseDataControls[i]);
      }
      showResultsOf(std::move(shown));
      details_->showDecree(trace_);
      return;
    }
    case vestara::calc::Stop::Check:
      showMessage(this, MessageKind::Notice, QString::fromUtf8(outcome.message));
      controls_->widget(outcome.focus)->setFocus(Qt::OtherFocusReason);
      return;
    case vestara::calc::Stop::Conversion:
    case vestara::calc::Stop::Save:
    case vestara::calc::Stop::Overflow:
      showMessage(this, MessageKind::Error, QString::fromUtf8(outcome.message));
      return;
  }
}

void MainWindow::showResultsOf(ShownDecree shown) {
  shown_ = std::move(shown);
  // The open preview's decree is no longer the one shown.
  if (report_) report_->markOutOfDate();
  for (const auto& result : vestara::calc::shownResults(shown_->state, RadioButton2->isChecked())) {
    controls_->show(result.control, result.text, result.hint);
  }
}

// ---- the staff window ----------------------------------------------------------------

void MainWindow::openStaffWindow() {
  if (!staff_) {
    staff_ = std::make_unique<staff::StaffWindow>(*this);
    staff_->setAttribute(Qt::WA_DeleteOnClose, false);
    staff_->openRecords(vestara::store::defaultRecordsPath());
  }
  staff_->show();
  staff_->raise();
  staff_->activateWindow();
}

void MainWindow::setBaseData(const vestara::calc::BaseDataLines& base) {
  for (std::size_t i = 0; i < vestara::calc::kBaseDataControls.size(); ++i) {
    controls_->setText(vestara::calc::kBaseDataControls[i], base[i]);
  }
}

void MainWindow::setDecreeInputs(const std::string& name, const vestara::store::InputTexts& inputs) {
  const auto controls = vestara::store::inputControls();
  // The mode and the ticks first: their handlers rewrite percentages and the
  // adjustment amount, which the stored texts then set as they were.
  for (std::size_t i = 0; i < controls.size() && i < inputs.size(); ++i) {
    QWidget* widget = controls_->widget(controls[i]);
    if (controls[i] == Control::RadioButton2) {
      (inputs[i] == "1" ? RadioButton2 : RadioButton1)->setChecked(true);
    } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
      box->setChecked(inputs[i] == "1");
    } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
      list->setCurrentIndex(std::atoi(inputs[i].c_str()));
    }
  }
  for (std::size_t i = 0; i < controls.size() && i < inputs.size(); ++i) {
    if (qobject_cast<QLineEdit*>(controls_->widget(controls[i]))) controls_->setText(controls[i], inputs[i]);
  }
  Edit1->setText(QString::fromUtf8(name));
  clearTotal();
  raise();
  activateWindow();
}

void MainWindow::clearResults() {
  for (const auto& result : vestara::calc::shownResults(vestara::calc::State{}, RadioButton2->isChecked())) {
    controls_->show(result.control, result.text, result.hint);
  }
  shown_.reset();
  clearTotal();
}

void MainWindow::showStoredDecree(const std::string& name, const vestara::calc::BaseDataLines& base,
                              const vestara::store::Decree& decree) {
  setBaseData(base);
  setDecreeInputs(name, decree.inputs);
  // A stored decree keeps its amounts and fingerprint, not the steps that made
  // them: its worked lines are not recomputed by a program that may differ.
  ShownDecree stored{decree, base, {}, {}};
  if (decree.ok()) {
    stored.state = vestara::store::stateOf(decree);
    showResultsOf(std::move(stored));
  } else {
    // Nothing to show: the total stays blank, so the report refuses.
    shown_ = std::move(stored);
  }
  details_->clear();
  // Nothing here may be changed or computed until the view ends.
  if (!readOnly_) title_ = windowTitle();
  readOnly_ = true;
  GroupBox2->setEnabled(false);
  for (Control c : vestara::calc::kBaseDataControls) controls_->widget(c)->setEnabled(false);
  Button1->setEnabled(false);
  setWindowTitle(title_ + QStringLiteral(" - حکم ذخیره شده سال %1 (فقط خواندنی)").arg(decree.year));
}

void MainWindow::endReadOnly() {
  if (!readOnly_) return;
  readOnly_ = false;
  GroupBox2->setEnabled(true);
  for (Control c : vestara::calc::kBaseDataControls) controls_->widget(c)->setEnabled(true);
  Button1->setEnabled(true);
  setWindowTitle(title_);
  clearTotal();
}

std::optional<MainWindow::Shown> MainWindow::shownDecree() const {
  // Shown results out of the read-only view are those of a press.
  if (!shown_ || !resultsValid() || readOnly_) return std::nullopt;
  return Shown{shown_->decree, shown_->baseData};
}

void MainWindow::openReport() {
  if (!report_) return;
  // Before any results the total is blank and the report refuses.
  static const ShownDecree none;
  const ShownDecree& shown = shown_ ? *shown_ : none;
  // The worked lines go with the report as pages the preview can add.
  report_->setDetails(vestara::report::detailsPage(shown.trace, shown.baseData, shown.decree.fingerprint,
                                                  Edit1->text().trimmed(), QDate::currentDate()));
  // A decree read from the records file names its year, numbers and date.
  report_->setStamp(vestara::report::stampOf(shown.decree));
  const vestara::report::FillOutcome outcome =
      report_->openReport(*controls_, vestara::report::ReportAmounts::from(shown.state), shown.decree.fingerprint);
  using Status = vestara::report::FillOutcome::Status;
  if (outcome.status == Status::NoResults) showMessage(this, MessageKind::Notice, outcome.message);
  if (outcome.status == Status::Conversion) showMessage(this, MessageKind::Error, outcome.message);
}

void MainWindow::openAbout() {
  if (about_) about_->exec();
}

}  // namespace vestara::ui::main
