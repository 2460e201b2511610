// The main window: base data, the decree inputs of one employee and the
// results panel.
//
// The window computes nothing itself. `calculate` hands the controls to
// the decree engine (vestara::calc::runPass) through `WindowControls`, shows
// the engine's message when the pass stops early and otherwise writes the
// panel from vestara::calc::shownResults. The rest of this class is input
// behaviour: which edits blank the total, the adjustment box and the switch
// between the "خاص" and "مخصوص" allowances.
//
// Every control is a public member named as in the window's design
// (`Edit11`, `ComboBox2`, `E16` ...), and carries the same object name.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/base_data.h"
#include "calc/state.h"
#include "calc/trace.h"
#include "ui/staff/calculator_link.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
namespace vestara::ui::about {
class AboutDialog;
}
namespace vestara::ui::details {
class DetailsWindow;
}
namespace vestara::ui::report {
class ReportWindow;
}
namespace vestara::ui::staff {
class StaffWindow;
}

namespace vestara::ui::main {

class WindowControls;

class MainWindow : public QWidget, public staff::CalculatorLink {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  /// The about and report windows, created after this one (start-up order).
  void attachWindows(about::AboutDialog* about, report::ReportWindow* report);

  // ---- message boxes -------------------------------------------------------
  enum class MessageKind {
    Notice,  // a missing input: plain box, one OK button
    Error,   // a failed conversion, a failed file operation
  };
  /// Every message box of this window goes through here. The default shows a
  /// modal box captioned with the application name; tests replace it.
  using MessageHandler = std::function<void(QWidget* parent, MessageKind, const QString& text)>;
  static void setMessageHandler(MessageHandler handler);  // empty: the default box
  static void showMessage(QWidget* parent, MessageKind kind, const QString& text);
  /// What the default box shows of `text`: a conversion message quotes the
  /// whole text of its box, which may be a pasted megabyte, so a very long
  /// text keeps its beginning and end around an ellipsis.
  static QString messageForDisplay(const QString& text);

  /// Captions and left edges (pixels at 96 dpi) of the two report labels
  /// that follow the allowance mode. The report window reads them when it
  /// fills its page.
  struct ReportCaptions {
    QString percentCaption;  // QRLabel31, the percentage row
    int percentLeft = 583;
    QString amountCaption;   // QRLabel57, the amount row
    int amountLeft = 241;
  };
  const ReportCaptions& reportCaptions() const { return reportCaptions_; }

  /// Results valid: the shown total is not blank.
  bool resultsValid() const;

  // ---- actions ---------------------------------------------------------------
  /// The press of "محاسبه حکم" (Button1): runs the engine over the controls
  /// and shows its results, or its message when the pass stopped early.
  void calculate();
  /// The report of the shown decree (Button2), in the report window's preview.
  void openReport();
  /// The about window (Ba), modal.
  void openAbout();
  /// CheckBox4 ticked or unticked: the adjustment amount follows it.
  void toggleAdjustment();
  /// RadioButton1, the "خاص" allowance: its percentage is the one typed.
  void chooseKhasMode();
  /// RadioButton2, the "مخصوص" allowance.
  void chooseMakhsusMode();
  /// A new group in ComboBox2: the previous base salary is typed next.
  void focusPreviousBaseSalary();
  /// Blanks the total: the shown results no longer belong to the inputs.
  void clearTotal();

  // ---- the staff window ------------------------------------------------------
  /// Shows the staff window (Ctrl+O), opening vestara.db in the current
  /// directory the first time.
  void openStaffWindow();
  staff::StaffWindow* staffWindow() const { return staff_.get(); }
  void setBaseData(const vestara::calc::BaseDataLines& base) override;
  void setDecreeInputs(const std::string& name, const vestara::store::InputTexts& inputs) override;
  void clearResults() override;
  void showStoredDecree(const std::string& name, const vestara::calc::BaseDataLines& base,
                        const vestara::store::Decree& decree) override;
  void endReadOnly() override;
  std::optional<Shown> shownDecree() const override;

  // ---- controls -------------------------------------------------------------
  // base data
  QGroupBox* GroupBox3 = nullptr;
  QLineEdit *Edit11 = nullptr, *Edit19 = nullptr, *Edit14 = nullptr, *Edit15 = nullptr,
            *Edit17 = nullptr, *EAele = nullptr, *EOlad = nullptr;
  QListWidget* ListBox1 = nullptr;  // hidden carrier of the info.ini lines
  QPushButton* Ba = nullptr;
  QPushButton* StaffButton = nullptr;  // opens the staff window

  // decree inputs
  QGroupBox* GroupBox2 = nullptr;
  QFrame* Panel2 = nullptr;
  QComboBox *ComboBox2 = nullptr, *ComboBox3 = nullptr;
  QLineEdit *EHGabl = nullptr, *EAGabl = nullptr, *Edit26 = nullptr, *Edit5 = nullptr,
            *Edit7 = nullptr, *Edit13 = nullptr, *Edit8 = nullptr, *Edit44 = nullptr,
            *Edit6 = nullptr, *Edit10 = nullptr, *Edit12 = nullptr, *Edit27 = nullptr,
            *Edit28 = nullptr, *Edit29 = nullptr, *Edit31 = nullptr, *Edit24 = nullptr,
            *Edit47 = nullptr, *Edit48 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr,
            *Edit9 = nullptr, *Edit34 = nullptr, *Edit35 = nullptr, *Edit40 = nullptr,
            *Edit41 = nullptr;
  QLabel* edit24Caption = nullptr;  // carries the 20 %/25 % hint
  QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr,
            *CheckBox4 = nullptr, *CheckBox5 = nullptr, *CheckBox6 = nullptr,
            *CheckBox7 = nullptr, *CheckBox8 = nullptr, *CheckBox11 = nullptr,
            *CheckBox12 = nullptr, *CheckBox13 = nullptr, *CheckBox14 = nullptr;
  QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr;
  QPushButton* Button1 = nullptr;

  // results panel
  QGroupBox* GroupBox1 = nullptr;
  QFrame *Panel1 = nullptr, *Shape3 = nullptr, *Shape4 = nullptr, *Shape5 = nullptr;
  QLineEdit *E1 = nullptr, *E2 = nullptr, *E4 = nullptr, *E6 = nullptr, *E7 = nullptr,
            *E10 = nullptr, *E11 = nullptr, *E12 = nullptr, *E14 = nullptr, *EE5 = nullptr,
            *EE8 = nullptr, *EE9 = nullptr, *EMaskan = nullptr, *Edit4 = nullptr,
            *Edit16 = nullptr, *Edit18 = nullptr, *Edit20 = nullptr, *Edit21 = nullptr,
            *Edit22 = nullptr, *Edit23 = nullptr, *Edit25 = nullptr, *Edit32 = nullptr,
            *Edit37 = nullptr, *Edit38 = nullptr, *Edit45 = nullptr, *Edit56 = nullptr;
  QLabel* E16 = nullptr;  // the decree total
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label8 = nullptr, *Label27 = nullptr,
         *Label28 = nullptr, *Label30 = nullptr, *Label32 = nullptr, *Label33 = nullptr,
         *Label35 = nullptr, *Label36 = nullptr, *Label37 = nullptr, *Label38 = nullptr,
         *Label40 = nullptr, *Label42 = nullptr, *Label45 = nullptr, *Label48 = nullptr,
         *Label58 = nullptr, *Label59 = nullptr, *Label61 = nullptr, *Label62 = nullptr,
         *Label64 = nullptr, *Label65 = nullptr, *Label66 = nullptr, *Label67 = nullptr,
         *Label68 = nullptr, *Label69 = nullptr, *Label70 = nullptr, *Label71 = nullptr;
  QLineEdit* Edit1 = nullptr;  // the employee's name
  QPushButton* Button2 = nullptr;

  /// The calculation state of the last press.
  const vestara::calc::State& state() const { return state_; }
  /// The worked lines of the shown results «ریز محاسبات حکم»: opens at a
  /// component when its result box is double-clicked, follows every press
  /// that shows results and empties when the total is cleared.
  details::DetailsWindow* detailsWindow() const { return details_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The decree whose results the panel shows, as one value: set by a press
  // that ran to its end or by a stored decree, replaced whole by the next.
  // The report reads its seven state amounts from here, so a later press
  // that stopped early (and reset the state) cannot put zeros beside the
  // shown results; its pages of worked lines take the steps, the
  // fingerprint and the base-data texts of the same decree, and the staff
  // window records the decree as it is here.
  struct ShownDecree {
    vestara::store::Decree decree;  // inputs, amounts, fingerprint; a press's has no employee or year
    vestara::calc::BaseDataLines baseData;  // the base data it was computed with
    vestara::calc::State state;
    vestara::calc::Trace trace;  // the steps; empty for a stored decree
  };

  void setupForm();      // the form of main_window.ui and what it cannot say (main_window_form.cpp)
  void setupBehaviour(); // filters and change handling
  void setStartingTexts();  // the title and the report's mode captions
  /// The first showing: the boxes' starting texts and info.ini's base data.
  void resetForFirstShowing();
  void showResultsOf(ShownDecree shown);
  void switchAllowanceMode(bool mokhases);
  void setReportCaptions(const QString& percentCaption, int percentLeft,
                         const QString& amountCaption, int amountLeft);

  vestara::calc::State state_;
  vestara::calc::Trace trace_;  // the steps of the last press
  details::DetailsWindow* details_ = nullptr;
  std::vector<std::pair<QWidget*, vestara::calc::Control>> resultBoxes_;  // double-click opens the details
  std::optional<ShownDecree> shown_;  // nothing before the first results
  vestara::files::BaseDataStore store_;
  std::unique_ptr<WindowControls> controls_;
  std::vector<QWidget*> clickClears_;  // edits a mouse press into blanks the total
  ReportCaptions reportCaptions_;
  about::AboutDialog* about_ = nullptr;
  report::ReportWindow* report_ = nullptr;
  bool firstShowingDone_ = false;
  std::unique_ptr<staff::StaffWindow> staff_;
  QString title_;                   // the window title outside the read-only view
  bool readOnly_ = false;
};

}  // namespace vestara::ui::main
