// Report PDFs from the batch front end: one per roster row whose pass ran to
// its end, the same page as the window prints, named from the row number
// and a file-system-safe form of the employee's name.
#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "batch/batch.h"
#include "batch/outputs.h"
#include "files/safe_file.h"
#include "calc/controls.h"
#include "calc/state.h"
#include "report/file_name.h"
#include "report/shown_controls.h"

class QGuiApplication;

namespace vestara::report {

/// Threads that make PDFs unless told: one per core (QThread::idealThreadCount).
int defaultPdfJobs();

/// Drawing without a screen: chooses Qt's offscreen platform unless the
/// environment names one.
void preferOffscreenPlatform();

struct PdfJob;
struct PdfFile;
template <typename T>
class BoundedQueue;

/// One batch run's PDFs. Holds the application object Qt needs for fonts.
///
/// The rows come in order on the caller's thread, which fills each page;
/// `jobs` threads make the PDFs and a few more write them (a write waits
/// for the disk, not for a core). Queues of a few pages between the stages
/// keep memory bounded however long the roster; the progress bar follows
/// the rows in order, each counted once its PDF is on disk.
class BatchPdfRun {
 public:
  /// Makes `dir` when missing; a folder another account may write into
  /// without the sticky bit (or owns) is refused. With `progress`, a bar on standard error
  /// follows the rows (`totalRows` of them; 0 when unknown). `jobs`: threads
  /// that make PDFs, at least 1. Returns nothing, with `reason` set, when
  /// the folder cannot be made.
  static std::unique_ptr<BatchPdfRun> start(int& argc, char** argv, const std::filesystem::path& dir,
                                            std::size_t totalRows, bool progress, std::string& reason,
                                            int jobs = 1);
  ~BatchPdfRun();

  /// With `on`, every PDF also has the pages «ریز محاسبات» (the run must
  /// trace its passes: batch::Options::traced). Set before the first row.
  void setDetails(bool on) { details_ = on; }

  /// The hook for batch::Options::onRow.
  batch::RowHook hook();

  /// For batch::Options::rowCheck: a row whose PDF name is a link, or
  /// something other than a regular file, gets no PDF and is an error.
  std::optional<std::string> check(const batch::RowOutcome& row) const;

  /// The run's other files: a PDF named like one of them ends the run.
  void setKnownFiles(batch::KnownFiles known) { known_ = std::move(known); }

  /// After `finish`: every PDF made so far renamed into place; the first
  /// failure to.
  std::optional<std::string> publish();

  /// Hands on the report of one row when its pass succeeded. Returns the
  /// first failure to write a PDF so far, which ends the run.
  std::optional<std::string> onRow(const batch::RowOutcome& row);

  /// Waits for every PDF to be written, ends the progress line, and returns
  /// the first failure to write one. Later calls only answer.
  std::optional<std::string> finish();

  /// PDFs on disk so far; every one after finish.
  std::size_t written() const { return written_; }

 private:
  BatchPdfRun() = default;
  void makePdfs();
  void writePdfs();
  void fileDone(std::size_t seq, std::optional<std::string> failure);
  void advanceProgress(bool last);
  void drawProgress(std::size_t row, bool last);

  std::unique_ptr<QGuiApplication> app_;
  std::filesystem::path dir_;
  std::size_t total_ = 0;
  bool progress_ = false;
  bool details_ = false;
  std::atomic<std::size_t> written_ = 0;
  std::size_t lastRow_ = 0;  // rows whose PDF is done, or that had none to make
  int lastPermille_ = -1;
  std::chrono::steady_clock::time_point lastDraw_{};

  std::unique_ptr<BoundedQueue<PdfJob>> toMake_;
  std::unique_ptr<BoundedQueue<PdfFile>> toWrite_;
  std::vector<std::thread> makers_;
  std::vector<std::thread> writers_;
  bool finished_ = false;

  // Rows in order since the last one the bar showed: its number and whether
  // its PDF (if any) is done. Guarded by mutex_.
  struct Pending {
    std::size_t row;
    bool done;
  };
  std::mutex mutex_;
  std::deque<Pending> pending_;
  std::size_t firstPendingSeq_ = 0;
  std::size_t nextSeq_ = 0;
  std::optional<std::string> failure_;
  // The PDFs written whole under temporary names, waiting for `publish`.
  std::vector<std::unique_ptr<files::SafeFileWriter>> staged_;
  batch::KnownFiles known_;
};

/// Records in the roster after its header, for the progress bar; 0 when the
/// file cannot be read or is not a plain file (a pipe can be read only once).
std::size_t countRosterRows(const std::filesystem::path& roster);

}  // namespace vestara::report
