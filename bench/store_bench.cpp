// Storing decrees: 100,000 computed decrees into a new records file in one
// transaction, as `vestara-batch --db` stores a roster. The figure to watch
// is items_per_second: decrees stored per second of the process's CPU time
// (one core; the wall time also holds the disk's).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "store/records.h"

namespace {

namespace fs = std::filesystem;
using vestara::calc::Control;
using namespace vestara::store;

const vestara::calc::BaseDataLines kBase = {"90000", "18", "104000000", "120000000", "130000000", "9000000", "9000000"};

std::vector<Decree> decrees(int count) {
  std::vector<Decree> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    vestara::calc::PlainControls c;
    c.select(Control::ComboBox2, i % 20);
    c.select(Control::ComboBox3, i % 2);
    c.setText(Control::EHGabl, std::to_string(40000000 + (i % 997) * 37000));
    c.setText(Control::EAGabl, std::to_string(3000000 + (i % 89) * 51000));
    c.setText(Control::Edit26, "5");
    c.setText(Control::Edit5, std::to_string(30 + i % 40));
    c.setText(Control::Edit7, "100");
    out.push_back(computeDecree(std::to_string(1000000 + i), 1403, kBase, readInputs(c)));
  }
  return out;
}

void BM_StoreDecrees(benchmark::State& st) {
  const int count = static_cast<int>(st.range(0));
  std::vector<Decree> all = decrees(count);
  std::string tmpl = (fs::temp_directory_path() / "vestara-store-bench-XXXXXX").string();
  const fs::path dir = ::mkdtemp(tmpl.data());
  int round = 0;
  for (auto _ : st) {
    st.PauseTiming();
    const fs::path path = dir / ("r" + std::to_string(round++) + ".db");
    std::string reason;
    auto records = Records::open(path, reason);
    if (!records) {
      st.SkipWithError(reason.c_str());
      break;
    }
    st.ResumeTiming();
    Records::Writer w(*records);
    w.putYear(1403, kBase);
    for (Decree& d : all) {
      w.touchEmployee(d.employee, "کارمند");
      w.saveDecree(d);
    }
    w.commit();
  }
  fs::remove_all(dir);
  st.SetItemsProcessed(st.iterations() * count);
}
// The small size is for counting instructions under callgrind:
//   valgrind --tool=callgrind store_bench --benchmark_filter=StoreDecrees/2000
BENCHMARK(BM_StoreDecrees)->Arg(100000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
