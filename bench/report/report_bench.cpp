// Report PDFs per second as vestara-batch --pdf writes them: a generated
// roster through the batch run with the PDF hook, every row a full page
// written to a folder on disk, with one thread making PDFs and with one per
// core. Also one page's PDF in memory, the document information put into
// the bytes Qt's writer made for one page, and the preview's page image at
// 100 %.
//
//   report_bench [--benchmark_filter=...]    (PDFs land in a temporary folder)
//
// Ends with the two rates and their ratio (targets: at least 300 pages a
// second on every core, at least 1.7 times the one-thread rate on two cores).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QThread>
#include <QTimeZone>
#include <algorithm>
#include <chrono>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "batch/batch.h"
#include "batch/batch_pdf.h"
#include "report/page_painter.h"
#include "report/pdf_info.h"
#include "report/report_page.h"
#include "report/report_pdf.h"

namespace {

namespace fs = std::filesystem;

const char* const kBase = "90000\r\n18\r\n104000000\r\n120000000\r\n130000000\r\n9000000\r\n9000000\r\n";

std::string generatedRoster(int rows) {
  std::string csv =
      "Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7,Edit8,Edit44,Edit12,Edit9,"
      "CheckBox11,CheckBox13,CheckBox14,CheckBox4,RadioButton2,Edit10,Edit29,Edit28\n";
  const char* names[] = {"علی محمدی", "مریم احمدی نژاد", "رضا کریمی", "زهرا حسینی"};
  for (int i = 0; i < rows; ++i) {
    const int group = 3 + i % 18;
    csv += std::string(names[i % 4]) + " " + std::to_string(i) + "," + std::to_string(group) + "," +
           std::to_string(i % 2) + "," + std::to_string(40000000 + (i % 997) * 37000) + "," +
           std::to_string(3000000 + (i % 89) * 51000) + ",5," + std::to_string(30 + i % 40) + ",100,35,10," +
           std::to_string(i % 3) + "," + std::to_string(i % 4) + "," + std::to_string(i % 2) + ",1,0," +
           std::to_string((i / 2) % 2) + "," + std::to_string((i / 3) % 2) + ",30,12.5,5\n";
  }
  return csv;
}

vestara::report::ReportPage filledPage() {
  vestara::report::ReportPage page;
  for (vestara::report::Label& l : page.labels()) {
    if (l.source.form != vestara::report::Form::Fixed) l.text = QStringLiteral("12,345,678 ریال");
  }
  return page;
}

struct Folder {
  fs::path path;
  Folder() {
    std::string tmpl = (fs::temp_directory_path() / "vestara-report-bench-XXXXXX").string();
    path = ::mkdtemp(tmpl.data());
  }
  ~Folder() { fs::remove_all(path); }
};

std::map<int, double> pagesPerSecond;  // by threads making PDFs

void BM_BatchReportPdfs(benchmark::State& st) {
  const int rows = static_cast<int>(st.range(0));
  const int jobs = static_cast<int>(st.range(1));
  Folder folder;
  std::ofstream(folder.path / "base.ini", std::ios::binary) << kBase;
  std::ofstream(folder.path / "roster.csv", std::ios::binary) << generatedRoster(rows);
  int argc = 1;
  char name[] = "report_bench";
  char* argv[] = {name, nullptr};
  std::size_t pdfs = 0;
  double seconds = 0;
  for (auto _ : st) {
    const auto begin = std::chrono::steady_clock::now();
    std::string reason;
    auto run = vestara::report::BatchPdfRun::start(argc, argv, folder.path / "pdf", 0, false, reason, jobs);
    vestara::batch::Options options;
    options.base = folder.path / "base.ini";
    options.out = folder.path / "out.csv";
    options.roster = folder.path / "roster.csv";
    options.onRow = run->hook();
    const int status = vestara::batch::run(options, stdout, reason);
    if (auto failure = run->finish()) st.SkipWithError(("PDFs failed: " + *failure).c_str());
    if (status != vestara::batch::kAllOk) st.SkipWithError(("batch run failed: " + reason).c_str());
    pdfs += run->written();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
  st.SetItemsProcessed(static_cast<std::int64_t>(pdfs));
  st.counters["pages_per_second"] = benchmark::Counter(double(pdfs), benchmark::Counter::kIsRate);
  if (seconds > 0) pagesPerSecond[jobs] = double(pdfs) / seconds;
}
const int kCores = std::max(2, QThread::idealThreadCount());
BENCHMARK(BM_BatchReportPdfs)
    ->ArgNames({"rows", "jobs"})
    ->Args({400, 1})
    ->Args({400, kCores})
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One page's PDF made in memory (no disk), on one thread.
void BM_PagePdfBytes(benchmark::State& st) {
  const vestara::report::ReportPage page = filledPage();
  for (auto _ : st) benchmark::DoNotOptimize(vestara::report::pdfBytes(page));
  st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_PagePdfBytes)->Unit(benchmark::kMillisecond);

// The document information and the subset-tagged font names put into one
// page's PDF as Qt's writer made it (the last step of pdfBytes), on one
// thread.
void BM_DocumentInfo(benchmark::State& st) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(1200);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                  QPageLayout::Millimeter));
    QPainter painter(&pdf);
    vestara::report::paintPage(painter, filledPage());
  }
  vestara::report::DocumentInfo info;
  info.title = QStringLiteral("حکم کارگزینی - علی محمدی");
  info.author = info.creator = QStringLiteral("Vestara bench");
  info.subject = QStringLiteral("گزارش مولفه های حکم کارگزینی");
  info.keywords = QString(64, QLatin1Char('a'));
  info.created = QDateTime(QDate(2026, 3, 21), QTime(14, 30), QTimeZone(3 * 3600 + 1800));
  if (vestara::report::withDocumentInfo(bytes, info).isEmpty()) st.SkipWithError("the information was refused");
  for (auto _ : st) benchmark::DoNotOptimize(vestara::report::withDocumentInfo(bytes, info));
  st.SetItemsProcessed(st.iterations());
  st.counters["pdf_bytes"] = double(bytes.size());
}
BENCHMARK(BM_DocumentInfo)->Unit(benchmark::kMicrosecond);

// The preview's image of a filled page at 100 % (96 dpi).
void BM_PreviewImage(benchmark::State& st) {
  const vestara::report::ReportPage page = filledPage();
  for (auto _ : st) benchmark::DoNotOptimize(vestara::report::renderPage(page, 96));
  st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_PreviewImage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  vestara::report::preferOffscreenPlatform();
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (pagesPerSecond.count(1) && pagesPerSecond.count(kCores)) {
    const double one = pagesPerSecond[1], all = pagesPerSecond[kCores];
    std::printf("report PDFs: %.0f pages/s with 1 thread, %.0f pages/s with %d threads (%.2fx)\n", one, all,
                kCores, all / one);
  }
  return 0;
}
