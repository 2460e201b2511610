// The staff window over a records file holding one year of N employees:
//   BM_OpenYear      the year chosen: its rows read and the table shown
//   BM_RecomputeYear every decree of the year computed again with changed
//                    base data and shown, as typing into a base-data box
//                    does (the first keystroke also reads the year's inputs:
//                    BM_RecomputeYearFirst)
//   BM_SaveYear      the same stored: every decree a correction, then shown
//   BM_FilterYear    a search text typed (Arabic ي, so it is folded) and
//                    cleared again: the table filtered and shown each time
// Runs headless (QT_QPA_PLATFORM=offscreen unless set).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <unistd.h>

#include "store/records.h"
#include "ui/staff/staff_model.h"
#include "ui/staff/staff_window.h"

namespace {

namespace fs = std::filesystem;
using vestara::calc::Control;
using namespace vestara::store;
using vestara::ui::staff::CalculatorLink;
using vestara::ui::staff::StaffWindow;

const vestara::calc::BaseDataLines kBase = {"90000", "18", "104000000", "120000000", "130000000", "9000000", "9000000"};

class NoCalculator final : public CalculatorLink {
 public:
  void setBaseData(const vestara::calc::BaseDataLines&) override {}
  void setDecreeInputs(const std::string&, const InputTexts&) override {}
  void clearResults() override {}
  void showStoredDecree(const std::string&, const vestara::calc::BaseDataLines&, const Decree&) override {}
  void endReadOnly() override {}
  std::optional<Shown> shownDecree() const override { return std::nullopt; }
};

// A records file with year 1403 of `count` employees.
fs::path makeFile(int count) {
  std::string tmpl = (fs::temp_directory_path() / "vestara-staff-bench-XXXXXX").string();
  const fs::path path = fs::path(::mkdtemp(tmpl.data())) / "vestara.db";
  std::string reason;
  auto records = Records::open(path, reason);
  Records::Writer w(*records);
  w.putYear(1403, kBase);
  for (int i = 0; i < count; ++i) {
    vestara::calc::PlainControls c;
    c.select(Control::ComboBox2, i % 20);
    c.select(Control::ComboBox3, i % 2);
    c.setText(Control::EHGabl, std::to_string(40000000 + (i % 997) * 37000));
    c.setText(Control::EAGabl, std::to_string(3000000 + (i % 89) * 51000));
    c.setText(Control::Edit26, "5");
    c.setText(Control::Edit5, std::to_string(30 + i % 40));
    c.setText(Control::Edit7, "100");
    Decree d = computeDecree(std::to_string(1000000 + i), 1403, kBase, readInputs(c));
    w.touchEmployee(d.employee, "کارمند " + std::to_string(i));
    w.saveDecree(d);
  }
  w.commit();
  return path;
}

void BM_OpenYear(benchmark::State& st) {
  const fs::path path = makeFile(static_cast<int>(st.range(0)));
  NoCalculator calculator;
  StaffWindow window(calculator);
  window.show();
  window.openRecords(path);
  for (auto _ : st) {
    window.showYear(1403);
    QApplication::processEvents();  // the table lays out and paints its rows
  }
  st.counters["rows_shown"] = window.model()->rowCount();
  fs::remove_all(path.parent_path());
}
BENCHMARK(BM_OpenYear)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Two filters a round: one that keeps a tenth of the rows, then none.
void BM_FilterYear(benchmark::State& st) {
  const fs::path path = makeFile(static_cast<int>(st.range(0)));
  NoCalculator calculator;
  StaffWindow window(calculator);
  window.show();
  window.openRecords(path);
  window.showYear(1403);
  QApplication::processEvents();
  int shown = 0;
  for (auto _ : st) {
    window.model()->setFilter(QStringLiteral("كارمند 7"));  // Arabic kaf: folded to ک
    QApplication::processEvents();
    shown = window.model()->rowCount();
    window.model()->setFilter(QString());
    QApplication::processEvents();
  }
  st.counters["rows_fetched"] = shown;  // the filtered rows the table has fetched so far
  fs::remove_all(path.parent_path());
}
BENCHMARK(BM_FilterYear)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RecomputeYear(benchmark::State& st) {
  const fs::path path = makeFile(static_cast<int>(st.range(0)));
  NoCalculator calculator;
  StaffWindow window(calculator);
  window.openRecords(path);
  window.showYear(1403);
  window.recomputeYear(kBase);  // reads the year's inputs
  int round = 0;
  for (auto _ : st) {
    vestara::calc::BaseDataLines base = kBase;
    base[0] = std::to_string(90000 + ++round);  // a new year coefficient: every decree changes
    window.recomputeYear(base);
  }
  if (window.model()->rowAt(0)->total == 0) st.SkipWithError("nothing computed");
  st.SetItemsProcessed(st.iterations() * st.range(0));
  fs::remove_all(path.parent_path());
}
BENCHMARK(BM_RecomputeYear)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RecomputeYearFirst(benchmark::State& st) {
  const fs::path path = makeFile(static_cast<int>(st.range(0)));
  NoCalculator calculator;
  StaffWindow window(calculator);
  window.openRecords(path);
  for (auto _ : st) {
    st.PauseTiming();
    window.showYear(1403);  // forgets the inputs read before
    st.ResumeTiming();
    window.recomputeYear(kBase);
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
  fs::remove_all(path.parent_path());
}
BENCHMARK(BM_RecomputeYearFirst)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveYear(benchmark::State& st) {
  const fs::path path = makeFile(static_cast<int>(st.range(0)));
  NoCalculator calculator;
  StaffWindow window(calculator);
  window.openRecords(path);
  window.showYear(1403);
  int round = 0;
  for (auto _ : st) {
    vestara::calc::BaseDataLines base = kBase;
    base[0] = std::to_string(90000 + ++round);
    window.saveBaseData(base);
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
  fs::remove_all(path.parent_path());
}
BENCHMARK(BM_SaveYear)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::benchmark::Initialize(&argc, argv);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  return 0;
}
