#include "batch/batch_pdf.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "files/safe_file.h"
#include "roster/cells.h"
#include "roster/roster.h"
#include "calc/fingerprint.h"
#include "calc/results.h"
#include "calc/window_rules.h"
#include "report/file_name.h"
#include "report/page_painter.h"
#include "report/report_fill.h"
#include "report/report_page.h"
#include "report/report_pdf.h"
#include "report/shown_controls.h"

namespace vestara::report {
namespace {

using calc::Control;

}  // namespace

int defaultPdfJobs() { return std::max(1, QThread::idealThreadCount()); }

void preferOffscreenPlatform() {
  // The PDFs need fonts, not a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// A queue that holds at most `capacity` items: a push waits for room, a pop
// for an item. Once closed, pushes are refused and pops drain what is left.
template <typename T>
class BoundedQueue {
 public:
  explicit BoundedQueue(std::size_t capacity) : capacity_(capacity) {}

  bool push(T item) {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return closed_ || items_.size() < capacity_; });
    if (closed_) return false;
    items_.push_back(std::move(item));
    ready_.notify_one();
    return true;
  }

  std::optional<T> pop() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return closed_ || !items_.empty(); });
    if (items_.empty()) return std::nullopt;
    T item = std::move(items_.front());
    items_.pop_front();
    room_.notify_one();
    return item;
  }

  void close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    ready_.notify_all();
    room_.notify_all();
  }

 private:
  const std::size_t capacity_;
  std::mutex mutex_;
  std::condition_variable ready_, room_;
  std::deque<T> items_;
  bool closed_ = false;
};

struct PdfJob {
  std::size_t seq;
  ReportPage page;
  DecreeFile file;
  std::optional<DetailsPage> details;  // the pages «ریز محاسبات», when asked for
  std::filesystem::path target;
};

struct PdfFile {
  std::size_t seq;
  QByteArray bytes;
  std::filesystem::path target;
};

namespace {
// Writes wait for the disk (each file and its folder are synced), so more
// of them run at once than there are cores.
constexpr int kWriters = 6;
}  // namespace

std::unique_ptr<BatchPdfRun> BatchPdfRun::start(int& argc, char** argv, const std::filesystem::path& dir,
                                                std::size_t totalRows, bool progress, std::string& reason,
                                                int jobs) {
  // Folders made here are the owner's alone (0700): the PDFs hold salaries.
  if (const Status made = files::makePrivateFolders(dir); !made) {
    reason = "cannot make the PDF folder " + roster::quotedForMessage(dir.string()) + ": " + made.reason();
    return nullptr;
  }
  // Another account that may rename or plant names in the folder could lead
  // the reports anywhere: such a folder is refused. The sticky bit lets
  // nobody else remove or rename our files.
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) {
    reason = "cannot use the PDF folder " + roster::quotedForMessage(dir.string()) + ": " + std::strerror(errno);
    return nullptr;
  }
  const bool sticky = (st.st_mode & S_ISVTX) != 0;
  const char* unsafe = nullptr;
  if (st.st_uid != ::geteuid() && st.st_uid != 0) unsafe = "it belongs to another account";
  else if (!sticky && (st.st_mode & S_IWOTH) != 0) unsafe = "every account may write into it";
  else if (!sticky && (st.st_mode & S_IWGRP) != 0 && st.st_gid != ::getegid()) {
    unsafe = "another group's accounts may write into it";
  }
  if (unsafe != nullptr) {
    reason = "the PDF folder " + roster::quotedForMessage(dir.string()) + " is refused: " + unsafe;
    return nullptr;
  }
  std::unique_ptr<BatchPdfRun> run(new BatchPdfRun);
  if (!QGuiApplication::instance()) {
    preferOffscreenPlatform();
    run->app_ = std::make_unique<QGuiApplication>(argc, argv);
  }
  // The embedded fonts are registered here, on the application's thread,
  // before any PDF is made.
  reportFontFamily();
  run->dir_ = dir;
  run->total_ = totalRows;
  run->progress_ = progress;
  jobs = std::max(1, jobs);
  run->toMake_ = std::make_unique<BoundedQueue<PdfJob>>(std::size_t(2 * jobs));
  run->toWrite_ = std::make_unique<BoundedQueue<PdfFile>>(std::size_t(2 * kWriters));
  for (int i = 0; i < jobs; ++i) run->makers_.emplace_back([r = run.get()] { r->makePdfs(); });
  for (int i = 0; i < kWriters; ++i) run->writers_.emplace_back([r = run.get()] { r->writePdfs(); });
  return run;
}

BatchPdfRun::~BatchPdfRun() { finish(); }

std::optional<std::string> BatchPdfRun::check(const batch::RowOutcome& row) const {
  const std::filesystem::path target = dir_ / pdfFileName(row.row, row.name).toStdString();
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0) return std::nullopt;
  if (S_ISLNK(st.st_mode)) {
    return "no report: " + roster::quotedForMessage(target.string()) + " is a link, which is never followed";
  }
  if (!S_ISREG(st.st_mode)) {
    return "no report: " + roster::quotedForMessage(target.string()) + " is not a regular file";
  }
  return std::nullopt;
}

std::optional<std::string> BatchPdfRun::publish() {
  std::optional<std::string> failure;
  for (const auto& writer : staged_) {
    if (const Status committed = writer->commit(); !committed && !failure) {
      failure = "cannot write " + roster::quotedForMessage(writer->target().string()) + ": " + committed.reason();
    }
  }
  staged_.clear();
  return failure;
}

batch::RowHook BatchPdfRun::hook() {
  return [this](const batch::RowOutcome& row) { return onRow(row); };
}

std::optional<std::string> BatchPdfRun::onRow(const batch::RowOutcome& row) {
  {
    std::lock_guard lock(mutex_);
    if (failure_) return failure_;
  }
  if (row.ok) {
    const std::filesystem::path target = dir_ / pdfFileName(row.row, row.name).toStdString();
    if (const batch::NamedFile* same = known_.find(target)) {
      return "the report " + roster::quotedForMessage(target.string()) + " is the same file as " + same->role + " " +
             roster::quotedForMessage(same->path.string()) + "; nothing was written";
    }
  }
  const std::size_t seq = nextSeq_++;
  std::optional<PdfJob> job;
  if (row.ok) {
    ReportPage page;
    page.setModeCaptions(ModeCaptions::forMode(row.controls.isChecked(Control::RadioButton2)));
    const ShownControls shown(row.controls, row.state, row.name);
    const FillOutcome filled = fillPage(page, shown, ReportAmounts::from(row.state));
    if (filled.ok()) {
      // The time is read here: the threads that make the PDFs keep off the
      // C library's time-zone state.
      const QDateTime now = QDateTime::currentDateTime();
      std::string fingerprint = calc::decreeFingerprint(row.controls);
      // The trace lives only during this call: the pages of worked lines are
      // made from it here, as texts the job owns.
      std::optional<DetailsPage> details;
      if (details_ && row.trace) {
        calc::BaseDataLines base;
        for (std::size_t i = 0; i < base.size(); ++i) base[i] = row.controls.text(calc::kBaseDataControls[i]);
        details = detailsPage(*row.trace, base, fingerprint,
                              QString::fromStdString(row.name), now.date());
      }
      job = PdfJob{seq, std::move(page),
                   DecreeFile{std::move(fingerprint), now.toOffsetFromUtc(now.offsetFromUtc())},
                   std::move(details), dir_ / pdfFileName(row.row, row.name).toStdString()};
    } else {
      // The pass accepted the typed amounts, so this does not happen; should
      // it, the row is named rather than silently left without its report.
      std::fprintf(stderr, "%svestara-batch: row %zu: no report: %s\n", progress_ ? "\n" : "",
                   row.row, filled.message.toStdString().c_str());
    }
  }
  {
    std::lock_guard lock(mutex_);
    pending_.push_back({row.row, !job});
  }
  if (job) toMake_->push(std::move(*job));
  advanceProgress(false);
  return std::nullopt;
}

void BatchPdfRun::makePdfs() {
  const ShapingCache shaped;  // this thread's pages share their shaped texts
  while (std::optional<PdfJob> job = toMake_->pop()) {
    QByteArray bytes = pdfBytes(job->page, job->file, job->details ? &*job->details : nullptr);
    if (bytes.isEmpty()) {
      fileDone(job->seq, "cannot write " + roster::quotedForMessage(job->target.string()) +
                             ": the PDF could not be made");
      continue;
    }
    toWrite_->push(PdfFile{job->seq, std::move(bytes), std::move(job->target)});
  }
}

void BatchPdfRun::writePdfs() {
  while (std::optional<PdfFile> file = toWrite_->pop()) {
    // Written whole under a temporary name, never through a link nor over
    // anything but a regular file; renamed into place by `publish`.
    files::SafeFileOptions options;
    options.followLinks = false;
    options.writeOtherFilesInPlace = false;
    auto writer = std::make_unique<files::SafeFileWriter>(options);
    Status done = writer->open(file->target);
    if (done) done = writer->write(std::string_view(file->bytes.constData(), std::size_t(file->bytes.size())));
    if (done) done = writer->finish();
    if (done) {
      {
        std::lock_guard lock(mutex_);
        staged_.push_back(std::move(writer));
      }
      ++written_;
      fileDone(file->seq, std::nullopt);
    } else {
      fileDone(file->seq, "cannot write " + roster::quotedForMessage(file->target.string()) + ": " + done.reason());
    }
  }
}

void BatchPdfRun::fileDone(std::size_t seq, std::optional<std::string> failure) {
  std::lock_guard lock(mutex_);
  pending_[seq - firstPendingSeq_].done = true;
  if (failure && !failure_) failure_ = std::move(failure);
}

void BatchPdfRun::advanceProgress(bool last) {
  std::size_t row = lastRow_;
  {
    std::lock_guard lock(mutex_);
    // Rows handed on so far, whatever their numbers in the roster: the
    // progress counts the rows computed, not the empty ones skipped.
    while (!pending_.empty() && pending_.front().done) {
      ++row;
      pending_.pop_front();
      ++firstPendingSeq_;
    }
  }
  lastRow_ = row;
  if (progress_) drawProgress(row, last);
}

std::optional<std::string> BatchPdfRun::finish() {
  if (!finished_) {
    finished_ = true;
    toMake_->close();
    for (std::thread& t : makers_) t.join();
    toWrite_->close();
    for (std::thread& t : writers_) t.join();
    advanceProgress(true);
    if (progress_ && lastPermille_ >= 0) std::fputc('\n', stderr);
  }
  std::lock_guard lock(mutex_);
  return failure_;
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
                 std::string(kWidth - filled, '.').c_str(), permille / 10, row, total_, written_.load());
  } else {
    std::fprintf(stderr, "\r%zu rows, %zu PDFs", row, written_.load());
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
  // A roster that fails part way counts the records before the failure;
  // the run itself reports the failure. Empty records are skipped by the
  // run, and so are not counted; the header is not a row.
  (void)roster::readCsv(in, [&](std::vector<std::string>& cells, const std::optional<std::string>& problem) -> Status {
    if (records == 0 || problem || !std::all_of(cells.begin(), cells.end(), [](const std::string& c) {
          return roster::isBlankCell(c);
        })) {
      ++records;
    }
    return Status::success();
  });
  std::fclose(in);
  return records ? records - 1 : 0;
}

}  // namespace vestara::report
