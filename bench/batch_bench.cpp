// Batch throughput: a generated roster of 100,000 rows, CSV in to CSV out.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "batch/batch.h"

namespace {

// Builds the roster in memory: a header of twenty control names, then one row per index i whose
// fields cycle by modulo. For i = 5 the row begins "employee 5,8,1,40185000,3255000".
std::string generatedRoster(int rows) {
  std::string csv =
      "Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7,Edit8,Edit44,Edit12,Edit9,"
      "CheckBox11,CheckBox13,CheckBox14,CheckBox4,RadioButton2,Edit10,Edit29,Edit28\n";
  for (int i = 0; i < rows; ++i) {
    // Runs from 3 to 20 as i goes round 18.
    const int group = 3 + i % 18;
    csv += "employee " + std::to_string(i) + "," + std::to_string(group) + "," + std::to_string(i % 2) + "," +
           std::to_string(40000000 + (i % 997) * 37000) + "," + std::to_string(3000000 + (i % 89) * 51000) +
           ",5," + std::to_string(30 + i % 40) + ",100,35,10," + std::to_string(i % 3) + "," +
           std::to_string(i % 4) + "," + std::to_string(i % 2) + ",1,0," + std::to_string((i / 2) % 2) + "," +
           std::to_string((i / 3) % 2) + ",30,12.5,5\n";
  }
  return csv;
}

void BM_BatchRoster(benchmark::State& st) {
  const int rows = static_cast<int>(st.range(0));
  const std::string roster = generatedRoster(rows);
  const vestara::calc::BaseDataLines base = {"90000",     "18",      "104000000", "120000000",
                                             "130000000", "9000000", "9000000"};
  for (auto _ : st) {
    // Reads the roster's bytes in place through a FILE*, so each iteration starts again from the
    // first row without reading from disk; the output is thrown away into /dev/null.
    std::FILE* in = ::fmemopen(const_cast<char*>(roster.data()), roster.size(), "r");
    std::FILE* out = std::fopen("/dev/null", "w");
    std::string reason;
    const int status = vestara::batch::runStreams(in, out, base, reason);
    std::fclose(in);
    std::fclose(out);
    // A failed run marks the benchmark as erroneous and carries the batch's reason.
    if (status != vestara::batch::kAllOk) st.SkipWithError(("batch run failed: " + reason).c_str());
  }
  // Counting rows as items makes the reported rate rows per second.
  st.SetItemsProcessed(st.iterations() * rows);
}
BENCHMARK(BM_BatchRoster)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
