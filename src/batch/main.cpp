// vestara-batch [--base FILE] [--out FILE] [--explain FILE] [--pdf DIR [--details] [--jobs N]] ROSTER.csv
// vestara-batch --db FILE --year Y [--base FILE] [--out FILE] [--explain FILE] [--pdf DIR [--details] [--jobs N]] ROSTER.csv
// vestara-batch --db FILE --year Y [--base FILE [--rebase]] ... ROSTER.csv
// vestara-batch --db FILE --next-year Y Y2 [--base FILE] [--replace [--rebase]] [--out FILE]
// vestara-batch --db FILE --carry-forward Y2 [--out FILE]
// vestara-batch --db FILE --year Y --export-roster OUT.csv
// vestara-batch --db FILE --year Y --export-decrees OUT.csv|OUT.xlsx
// vestara-batch --help | --version
// vestara-batch --columns
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <pthread.h>
#include <thread>
#include <unistd.h>

#include "batch.h"
#include "files/safe_file.h"
#include "outputs.h"
#include "roster/columns.h"
#include "records_run.h"
#include "summary.h"
#if VESTARA_BATCH_PDF
#include "batch/batch_pdf.h"
#endif

namespace {

// The reason goes out as one line whatever a file name held.
std::string oneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

// Ctrl-C and SIGTERM end the run at once, but only after its temporary files
// (results, PDFs, a workbook's folder, a records file it made) are removed:
// every target stays as it was. The signals are blocked in every thread and
// taken by one that waits for them, so the removal runs as ordinary code.
void watchSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  if (::pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
  std::thread([set] {
    int signal = 0;
    while (::sigwait(&set, &signal) != 0) {
    }
    static const char kSaid[] = "vestara-batch: stopped by a signal; its temporary files were removed\n";
    [[maybe_unused]] const ssize_t said = ::write(STDERR_FILENO, kSaid, sizeof kSaid - 1);
    vestara::files::removeTemporaryPathsAndExit(128 + signal);
  }).detach();
}

}  // namespace

int main(int argc, char** argv) {
  // Before any other thread starts, so that they all leave the signals to it.
  watchSignals();
  CLI::App app{"Computes the personnel decree of every employee of a roster."};
  app.set_version_flag("--version", "vestara-batch " VESTARA_VERSION);
  std::string base;
  std::string out;
  std::string roster;
  app.add_option("--base", base, "base-data file in the info.ini format (default: ./info.ini)");
  app.add_option("--out", out, "results file, CSV or, named *.xlsx, an Excel workbook (default: standard output)");
  bool excel = false;
  app.add_flag("--excel", excel, "CSV for spreadsheet programs: starts with a UTF-8 byte-order mark");
  std::string explain;
  app.add_option("--explain", explain, "file for every row's worked lines, as JSON Lines");
#if VESTARA_BATCH_PDF
  std::string pdfDir;
  CLI::Option* pdfOption =
      app.add_option("--pdf", pdfDir, "folder for one decree report PDF per row that calculates");
  bool details = false;
  app.add_flag("--details", details, "add the pages of worked lines to every PDF")->needs(pdfOption);
  int jobs = vestara::report::defaultPdfJobs();
  app.add_option("--jobs", jobs, "threads that make the PDFs (default: one per core)")
      ->check(CLI::Range(1, 1024))
      ->needs(pdfOption);
#endif
  std::string encoding;
  app.add_option("--encoding", encoding,
                 "the roster's encoding, e.g. WINDOWS-1256 or UTF-16LE (default: from a byte-order mark, "
                 "else UTF-8 when the file is valid UTF-8, else WINDOWS-1256)");
  std::string db;
  int year = 0;
  std::vector<int> nextYear;
  std::string exportRoster;
  app.add_option("--db", db, "records file: store the decrees there (created when missing)");
  app.add_option("--year", year, "with --db: the year the roster's decrees belong to");
  app.add_option("--next-year", nextYear, "with --db and --base: make year Y2's decrees from year Y's")
      ->expected(2)
      ->type_name("Y Y2");
  app.add_option("--export-roster", exportRoster, "with --db and --year: write the year's decrees as a roster");
  std::string exportDecrees;
  app.add_option("--export-decrees", exportDecrees,
                 "with --db and --year: write the year's current decrees with their numbers, dates and statuses "
                 "(CSV, or *.xlsx)");
  int carryYear = 0;
  app.add_option("--carry-forward", carryYear,
                 "with --db: recompute year Y2's decrees whose previous-year decree was corrected")
      ->type_name("Y2");
  bool replace = false;
  app.add_flag("--replace", replace, "with --next-year: make again the decrees of a year that has them");
  bool rebase = false;
  app.add_flag("--rebase", rebase,
               "with --base: other base data for a year that has decrees; its current decrees are recomputed");
  bool listColumns = false;
  app.add_flag("--columns", listColumns, "print the table of the roster's columns and what they accept");
  app.add_option("ROSTER", roster, "roster CSV with a header row of column names (see --columns)");
  app.footer("A column is named by its control name or its Persian header; --columns lists them.");

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --version
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "vestara-batch: " << e.what() << " (see --help)\n";
    return vestara::batch::kCannotRun;
  }

  if (listColumns) {
    std::cout << vestara::roster::columnsTable();
    return std::cout.flush() ? vestara::batch::kAllOk : vestara::batch::kCannotRun;
  }
  const bool records = app.count("--db") != 0;
  const bool makeNext = app.count("--next-year") != 0;
  const bool carrying = app.count("--carry-forward") != 0;
  const bool exportingDecrees = app.count("--export-decrees") != 0;
  const bool exporting = app.count("--export-roster") != 0 || exportingDecrees;
  const int modes = (app.count("--year") != 0 ? 1 : 0) + (makeNext ? 1 : 0) + (carrying ? 1 : 0);
  const char* misuse = nullptr;
  if (!records && (modes != 0 || exporting || replace || rebase)) {
    misuse = "--year, --next-year, --carry-forward and the exports need --db";
  } else if (records && modes != 1) misuse = "--db needs one of --year, --next-year and --carry-forward";
  else if ((makeNext || carrying) && exporting) misuse = "the exports go with --year";
  else if (app.count("--export-roster") != 0 && exportingDecrees) misuse = "one export at a time";
  else if ((makeNext || carrying || exporting) && !roster.empty()) misuse = "--next-year, --carry-forward and the exports read no roster";
  else if (!makeNext && !carrying && !exporting && roster.empty()) misuse = "ROSTER is required";
  else if (replace && !makeNext) misuse = "--replace goes with --next-year";
  else if (rebase && (carrying || exporting)) misuse = "--rebase goes with --year or --next-year";
  if (misuse != nullptr) {
    std::cerr << "vestara-batch: " << misuse << " (see --help)\n";
    return vestara::batch::kCannotRun;
  }

  vestara::batch::Options options;
  if (app.count("--base") != 0) options.base = base;
  if (app.count("--out") != 0) options.out = out;
  if (app.count("--explain") != 0) options.explain = explain;
  options.roster = roster;
  options.encoding = encoding;
  options.excel = excel;

  std::string reason;
  // A run that stores decrees puts its outputs in place only once they are
  // stored; what cannot be renamed into place is written after that.
  vestara::batch::Staging staging(stdout, records);
  options.staging = &staging;
#if VESTARA_BATCH_PDF
  std::unique_ptr<vestara::report::BatchPdfRun> pdf;
  if (app.count("--pdf") != 0) {
    const bool progress = ::isatty(STDERR_FILENO) == 1;
    pdf = vestara::report::BatchPdfRun::start(
        argc, argv, pdfDir, progress ? vestara::report::countRosterRows(roster) : 0, progress, reason, jobs);
    if (!pdf) {
      std::cerr << "vestara-batch: " << oneLine(reason) << '\n';
      return vestara::batch::kCannotRun;
    }
    options.onRow = pdf->hook();
    pdf->setDetails(details);
    options.traced = details;
    options.rowCheck = [run = pdf.get()](const vestara::batch::RowOutcome& row) { return run->check(row); };
    // Each report is compared with every other file of the run.
    const vestara::batch::RunFiles files = vestara::batch::runFiles(
        options, records ? std::optional<std::filesystem::path>(db) : std::nullopt, std::nullopt, std::nullopt);
    vestara::batch::KnownFiles known;
    for (const auto& f : files.inputs) known.add(f);
    for (const auto& f : files.outputs) known.add(f);
    pdf->setKnownFiles(std::move(known));
    staging.addPart([run = pdf.get()] { return run->finish(); }, [run = pdf.get()] { return run->publish(); });
  }
#endif
  vestara::batch::RunSummary summary;
  options.onRow = summary.counting(std::move(options.onRow));
  int status;
  std::vector<std::string> notes;
  if (records) {
    vestara::batch::RecordsOptions ro;
    ro.db = db;
    ro.year = makeNext ? nextYear[0] : carrying ? carryYear : year;
    if (makeNext) ro.nextYear = nextYear[1];
    if (app.count("--export-roster") != 0) ro.exportRoster = exportRoster;
    if (exportingDecrees) ro.exportDecrees = exportDecrees;
    ro.carryForward = carrying;
    ro.replace = replace;
    ro.rebase = rebase;
    ro.notes = &notes;
    status = vestara::batch::runRecords(options, ro, stdout, reason);
  } else {
    status = vestara::batch::run(options, stdout, reason);
  }
#if VESTARA_BATCH_PDF
  if (pdf) {
    // The progress line ended before anything more is said; a failure to
    // write a PDF was the run's own (the PDFs are part of its outputs).
    (void)pdf->finish();
    summary.setPdfsWritten(status == vestara::batch::kCannotRun ? 0 : pdf->written());
  }
#endif
  if (status == vestara::batch::kCannotRun) std::cerr << "vestara-batch: " << oneLine(reason) << '\n';
  // Every run that read rows, or could have, ends with its summary; a run
  // that could not start says only why, and an export computes no rows.
  if (!exporting && (status != vestara::batch::kCannotRun || summary.computed() + summary.failed() > 0)) {
    std::cerr << "vestara-batch: " << summary.line() << '\n';
  }
  // A name that changed is a recorded change, and decrees left stale wait for
  // the clerk: each is listed.
  for (const auto& n : notes) std::cerr << "vestara-batch: " << oneLine(n) << '\n';
  return status;
}
