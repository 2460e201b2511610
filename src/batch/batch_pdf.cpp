#include "batch/batch_pdf.h"

#include <QGuiApplication>
#include <cstdio>
#include <system_error>
#include <unistd.h>

#include "batch/roster.h"
#include "calc/fingerprint.h"
#include "calc/results.h"
#include "calc/window_rules.h"
#include "report/file_name.h"
#include "report/report_fill.h"
#include "report/report_page.h"
#include "report/report_pdf.h"

namespace vestara::report {
namespace {

using calc::Control;

}  // namespace

QString pdfFileName(std::size_t row, const std::string& name) {
  const QString safe = safeFileStem(name);
  QString file = QStringLiteral("%1").arg(row, 4, 10, QLatin1Char('0'));
  if (!safe.isEmpty()) file += QLatin1Char('-') + safe;
  return file + QStringLiteral(".pdf");
}

ShownControls::ShownControls(const calc::Controls& row, const calc::State& state, const std::string& name)
    : row_(row) {
  for (const calc::ShownValue& v : calc::shownResults(state, row.isChecked(Control::RadioButton2))) {
    shown_[std::size_t(v.control)] = v.text;
  }
  shown_[std::size_t(Control::Edit1)] = name;
  const int group = row.selectedIndex(Control::ComboBox2);
  shown_[std::size_t(Control::ComboBox2)] = group >= 0 ? std::to_string(group + 1) : std::string();
  const int fund = row.selectedIndex(Control::ComboBox3);
  shown_[std::size_t(Control::ComboBox3)] = fund >= 0 && fund < int(calc::kInsuranceFunds.size()) ? std::string(calc::kInsuranceFunds[std::size_t(fund)]) : std::string();
}

std::string ShownControls::text(Control c) const {
  if (const auto& s = shown_[std::size_t(c)]) return *s;
  return row_.text(c);
}

void ShownControls::setText(Control c, std::string_view text) { shown_[std::size_t(c)] = std::string(text); }

void preferOffscreenPlatform() {
  // The PDFs need fonts, not a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

std::unique_ptr<BatchPdfRun> BatchPdfRun::start(int& argc, char** argv, const std::filesystem::path& dir,
                                                std::size_t totalRows, bool progress, std::string& reason) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir)) {
    reason = "cannot make the PDF folder " + batch::quotedForMessage(dir.string()) + ": " +
             (ec ? ec.message() : std::string("not a folder"));
    return nullptr;
  }
  std::unique_ptr<BatchPdfRun> run(new BatchPdfRun);
  if (!QGuiApplication::instance()) {
    preferOffscreenPlatform();
    run->app_ = std::make_unique<QGuiApplication>(argc, argv);
  }
  run->dir_ = dir;
  run->total_ = totalRows;
  run->progress_ = progress;
  return run;
}

BatchPdfRun::~BatchPdfRun() {
  if (progress_ && lastPermille_ >= 0) {
    drawProgress(lastRow_, true);
    std::fputc('\n', stderr);
  }
}

batch::RowHook BatchPdfRun::hook() {
  return [this](const batch::RowOutcome& row) { return onRow(row); };
}

std::optional<std::string> BatchPdfRun::onRow(const batch::RowOutcome& row) {
  if (row.ok) {
    ReportPage page;
    page.setModeCaptions(ModeCaptions::forMode(row.controls.isChecked(Control::RadioButton2)));
    const ShownControls shown(row.controls, row.state, row.name);
    const FillOutcome filled = fillPage(page, shown, ReportAmounts::from(row.state));
    if (filled.ok()) {
      const std::filesystem::path target = dir_ / pdfFileName(row.row, row.name).toStdString();
      // writePdf replaces the file safely: a report appears only whole.
      const QString error = writePdf(page, QString::fromStdString(target.string()),
                                     DecreeFile{calc::decreeFingerprint(row.controls), {}});
      if (!error.isEmpty()) {
        return "cannot write " + batch::quotedForMessage(target.string()) + ": " + error.toStdString();
      }
      ++written_;
    } else {
      // The pass accepted the typed amounts, so this does not happen; should
      // it, the row is named rather than silently left without its report.
      std::fprintf(stderr, "%svestara-batch: row %zu: no report: %s\n", progress_ ? "\n" : "",
                   row.row, filled.message.toStdString().c_str());
    }
  }
  lastRow_ = row.row;
  if (progress_) drawProgress(row.row, false);
  return std::nullopt;
}

void BatchPdfRun::drawProgress(std::size_t row, bool last) {
  const auto now = std::chrono::steady_clock::now();
  const int permille = total_ ? int(std::min<std::size_t>(row, total_) * 1000 / total_) : -1;
  if (!last && permille == lastPermille_) return;
  if (!last && now - lastDraw_ < std::chrono::milliseconds(100) && row != total_) return;
  lastDraw_ = now;
  lastPermille_ = permille < 0 ? 0 : permille;
  constexpr int kWidth = 30;
  if (total_) {
    const int filled = permille * kWidth / 1000;
    std::fprintf(stderr, "\r[%s%s] %3d%%  %zu/%zu rows, %zu PDFs", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, '.').c_str(), permille / 10, row, total_, written_);
  } else {
    std::fprintf(stderr, "\r%zu rows, %zu PDFs", row, written_);
  }
  std::fflush(stderr);
}

std::size_t countRosterRows(const std::filesystem::path& roster) {
  // Only a plain file can be read twice: counting a pipe (/dev/stdin, a
  // FIFO) would eat the rows the run itself needs.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(roster, ec)) return 0;
  std::FILE* in = std::fopen(roster.c_str(), "rb");
  if (!in) return 0;
  std::size_t records = 0;
  batch::readCsv(in, [&](std::vector<std::string>&,
                         const std::optional<std::string>&) -> std::optional<batch::RosterError> {
    ++records;
    return std::nullopt;
  });
  std::fclose(in);
  return records ? records - 1 : 0;
}

}  // namespace vestara::report
