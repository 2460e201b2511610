// The staff window «پرونده کارکنان»: the records file's years, each year's
// base data and employees, and what a clerk does with them.
//
// The window keeps no decree logic of its own: the decrees are made and
// superseded by the year book (store::YearBook), read from and written to
// rosters by the roster layer, and printed, as stored, by the report.
// Each action has a direct form (the public functions below, which the
// tests drive) and a button that asks for what it needs first.
#pragma once

#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "calc/state.h"
#include "report/decree_stamp.h"
#include "store/records.h"
#include "store/year_book.h"
#include "ui/staff/calculator_link.h"
#include "ui/staff/prompt.h"

class QLabel;
class QLineEdit;
namespace Ui {
class StaffWindow;
}
namespace vestara::ui::report {
class ReportWindow;
}
namespace vestara::ui::year_summary {
class YearSummaryWindow;
}

namespace vestara::ui::staff {

class StaffModel;
class ImportResults;

class StaffWindow : public QWidget {
  Q_OBJECT

 public:
  explicit StaffWindow(CalculatorLink& calculator, QWidget* parent = nullptr);
  ~StaffWindow() override;

  /// Every message and question of the window goes through here; the
  /// default is a modal box. A question returns the answer.
  /// The dialogs the window opens speak through the same hook (prompt.h).
  using Prompt = staff::Prompt;
  static void setPrompt(Prompt prompt);  // empty: the default boxes

  /// Opens (or creates) the records file; false, after saying why, when it
  /// was refused (or the clerk kept unsaved base data open).
  bool openRecords(const std::filesystem::path& path);
  /// Asks about base-data edits not yet saved (save / discard / cancel):
  /// true when nothing is left unsaved and the window may move on (another
  /// year or file, closing, quitting).
  bool settleUnsaved();
  /// The base-data boxes differ from the year's stored base data.
  bool baseDataEdited() const;
  vestara::store::Records* records() const { return records_.get(); }

  /// Shows the year (creating it with the base data in the boxes when new).
  void showYear(int year);
  int year() const { return year_; }
  /// The boxes' texts folded as a roster's number cells (ASCII digits).
  vestara::calc::BaseDataLines baseDataInBoxes() const;
  void setBaseDataInBoxes(const vestara::calc::BaseDataLines& base);

  StaffModel* model() const { return model_; }
  /// The personnel number in the table's row (the filtered, shown rows).
  std::string numberAt(int row) const;
  void selectNumber(const std::string& number);
  std::optional<std::string> selectedNumber() const;

  // Direct forms of the actions. Each returns a Persian reason when it did
  // nothing, an empty text when it did.
  /// Saves the employee's decree of the shown year, a correction (with the
  /// clerk's note) when there is one already.
  QString saveEmployee(const vestara::store::Employee& employee, const vestara::store::InputTexts& inputs,
                       const vestara::store::CorrectionNote& note = {});
  /// A new employee: refused, naming the holder, when the number (or one
  /// that folds alike) is held.
  QString addEmployee(const vestara::store::Employee& employee, const vestara::store::InputTexts& inputs);
  QString removeEmployee(const std::string& number);
  /// Leaving service in the shown year on the Jalali `date`; every decree stays.
  QString leaveService(const std::string& number, const std::string& date);
  QString returnToService(const std::string& number);
  /// The clerk confirms the employee's decree of the shown year that asks
  /// for review (a carried doubled seniority): its amounts stay, the mark goes.
  QString confirmReview(const std::string& number);
  /// Lists those who left service in the shown year too.
  void setShowLeft(bool show);
  /// The shown year's stale decrees computed again from the corrected
  /// decrees of the year before.
  QString carryForward();
  /// The year's current decrees, numbered and dated, as the headless
  /// export writes them (CSV, or a workbook for ".xlsx").
  QString exportDecrees(const std::filesystem::path& path);
  /// Computes every decree of the year again with `base` and shows the
  /// results in the table, storing nothing (the base-data boxes call it as
  /// they are typed into).
  void recomputeYear(const vestara::calc::BaseDataLines& base);
  /// Stores `base` as the year's and every decree that comes out different
  /// as a correction.
  QString saveBaseData(const vestara::calc::BaseDataLines& base);
  QString openInCalculator(const std::string& number);
  QString saveFromCalculator();
  /// `replace`: a next year that holds decrees has them superseded.
  QString makeNextYear(int nextYear, const vestara::calc::BaseDataLines& base, bool replace = false);
  /// Imports the roster; the rows not imported are then listed in
  /// `importResults()`.
  QString importRoster(const std::filesystem::path& path);
  ImportResults* importResults() const { return importResults_.get(); }
  /// Writes a consistent copy of the open records file to `path` (0600).
  QString backupTo(const std::filesystem::path& path);
  QString exportRoster(const std::filesystem::path& path);
  /// Writes the PDF of each listed employee's decree into `dir` (none
  /// listed: every employee of the year's list), each in a file of its own
  /// (decree_pdfs.h), asking once before replacing files that are there;
  /// then says how many were written and which failed. `progress` is told
  /// each one done and may stop the run by returning false.
  QString writePdfs(const std::filesystem::path& dir, const std::vector<std::string>& numbers,
                    const std::function<bool(int done)>& progress = {});
  /// Opens the report's preview of the employee's decree, named from the record.
  QString printDecree(const std::string& number);
  report::ReportWindow* reportWindow() const { return report_.get(); }
  QString showHistoryEntry(const vestara::store::Decree& decree);
  /// Opens «خلاصه سال» of the year shown.
  QString openYearSummary();
  year_summary::YearSummaryWindow* summaryWindow() const { return summary_.get(); }
  /// The line under the table: how many employees and the sum of their totals.
  QString sumLine() const;

  // The buttons.
  void newYearClicked();
  void nextYearClicked();
  void otherFileClicked();
  void addClicked();
  void editClicked();
  void deleteClicked();
  void returnClicked();
  void historyClicked();
  void carryClicked();
  void confirmClicked();
  void exportDecreesClicked();
  void importClicked();
  void exportClicked();
  void pdfClicked();
  void backupClicked();

  Ui::StaffWindow* ui() const { return ui_.get(); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void reloadYears();
  void reloadTable();
  void say(const QString& text);
  /// Why a base-data box is not a number, naming it; empty when all are.
  QString baseDataProblem(const vestara::calc::BaseDataLines& texts) const;
  bool ask(const QString& text);
  void editEmployee(const std::optional<std::string>& number);
  template <typename F>
  QString guarded(F&& f);
  struct Printable {
    vestara::calc::PlainControls controls;  // as the pass left them
    vestara::calc::State state;
    std::string name;
    std::string total;        // the stored `E16`
    std::string fingerprint;  // the record's: the PDF's keywords
    vestara::calc::BaseDataLines base;  // the texts it was computed with
    std::optional<vestara::report::DecreeStamp> stamp;  // its year, numbers and effective date
  };
  std::optional<Printable> printable(const std::string& number);

  CalculatorLink& calculator_;
  std::unique_ptr<Ui::StaffWindow> ui_;
  std::array<QLineEdit*, 7> baseEdits_{};
  StaffModel* model_;
  std::unique_ptr<vestara::store::Records> records_;
  std::unique_ptr<report::ReportWindow> report_;  // the preview of "print"
  std::unique_ptr<ImportResults> importResults_;  // the last import's rows not imported
  std::unique_ptr<year_summary::YearSummaryWindow> summary_;
  QLabel* sumLabel_ = nullptr;
  int year_ = 0;
  // The inputs of the year's current decrees, in the table's full order,
  // read when the year is first computed again.
  std::vector<vestara::store::InputTexts> yearInputs_;
  bool yearInputsRead_ = false;
  // The employee and year last opened in the calculator.
  std::optional<std::pair<std::string, int>> pending_;
};

}  // namespace vestara::ui::staff
