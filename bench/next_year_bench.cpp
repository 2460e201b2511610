// Next year over a large year: the peak memory of making year Y+1's decrees
// from a records file holding VESTARA_BENCH_DECREES current decrees of year Y
// (default 20,000, to keep the run short; the target is 300 MB at most for
// 1,000,000). Each measure runs in a process of its own, started afresh, so
// its peak resident size (getrusage's ru_maxrss) is next year's alone:
//   BM_NextYearBatch      `vestara-batch --db F --next-year Y Y+1 --base B`, its results to a file
//   BM_NextYearYearBook   the year book's nextYear, as the staff window calls it
// The counters: peak_MB, and decrees per second of the child's wall time.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "store/records.h"
#include "store/year_book.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using vestara::calc::Control;
using namespace vestara::store;

const vestara::calc::BaseDataLines kBase = {"90000", "18", "104000000", "120000000", "130000000", "9000000", "9000000"};
constexpr int kYear = 1403;

int decreeCount() {
  const char* v = std::getenv("VESTARA_BENCH_DECREES");
  const int n = v != nullptr ? std::atoi(v) : 0;
  return n > 0 ? n : 20000;
}

// A records file of `count` current decrees of kYear, made once per run. The
// decrees are computed from 1,000 input sets, each stored under many numbers.
struct Fixture {
  fs::path dir, records, base;
  int count = 0;
  Fixture() : count(decreeCount()) {
    std::string tmpl = (fs::temp_directory_path() / "vestara-next-year-bench-XXXXXX").string();
    dir = ::mkdtemp(tmpl.data());
    records = dir / "year.db";
    base = dir / "info.ini";
    std::ofstream(base) << "90000\n18\n104000000\n120000000\n130000000\n9000000\n9000000\n";
    std::vector<Decree> kinds;
    for (int i = 0; i < 1000; ++i) {
      vestara::calc::PlainControls c;
      c.select(Control::ComboBox2, i % 20);
      c.select(Control::ComboBox3, i % 2);
      c.setText(Control::EHGabl, std::to_string(40000000 + (i % 997) * 37000));
      c.setText(Control::EAGabl, std::to_string(3000000 + (i % 89) * 51000));
      c.setText(Control::Edit26, "5");
      c.setText(Control::Edit5, std::to_string(30 + i % 40));
      c.setText(Control::Edit7, "100");
      kinds.push_back(computeDecree("", kYear, kBase, readInputs(c)));
    }
    auto r = Records::open(records);
    if (!r) throw std::runtime_error(r.reason());
    Records::Writer w(**r);
    w.putYear(kYear, kBase);
    for (int i = 0; i < count; ++i) {
      Decree d = kinds[static_cast<std::size_t>(i % 1000)];
      d.employee = std::to_string(1000000 + i);
      d.name = "کارمند " + std::to_string(i);
      d.type = "import";
      w.touchEmployee(d.employee, d.name);
      w.saveDecree(d);
    }
    w.commit();
  }
  ~Fixture() { fs::remove_all(dir); }
  // A copy to make next year in, so that every iteration starts alike.
  fs::path copy() const {
    const fs::path c = dir / "copy.db";
    fs::copy_file(records, c, fs::copy_options::overwrite_existing);
    return c;
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

fs::path here() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// Runs `argv` with standard output into `out`; its peak resident size in
// bytes and its wall time in seconds, or a reason.
bool runChild(const std::vector<std::string>& args, const fs::path& out, long& peak, double& seconds,
              std::string& why) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    why = args[0] + ": " + std::strerror(rc);
    return false;
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  peak = usage.ru_maxrss * 1024L;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    why = args[0] + " ended with status " + std::to_string(status);
    return false;
  }
  return true;
}

void report(benchmark::State& st, long peak, double seconds, int count) {
  st.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
  st.counters["decrees_per_s"] = count / seconds;
  st.counters["decrees"] = count;
}

void BM_NextYearBatch(benchmark::State& st) {
  Fixture& f = fixture();
  const fs::path batch = here() / "vestara-batch";
  for (auto _ : st) {
    const fs::path db = f.copy();
    long peak = 0;
    double seconds = 0;
    std::string why;
    if (!runChild({batch.string(), "--db", db.string(), "--next-year", std::to_string(kYear),
                   std::to_string(kYear + 1), "--base", f.base.string()},
                  f.dir / "results.csv", peak, seconds, why)) {
      st.SkipWithError(why.c_str());
      break;
    }
    report(st, peak, seconds, f.count);
  }
}
BENCHMARK(BM_NextYearBatch)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NextYearYearBook(benchmark::State& st) {
  Fixture& f = fixture();
  for (auto _ : st) {
    const fs::path db = f.copy();
    long peak = 0;
    double seconds = 0;
    std::string why;
    if (!runChild({(here() / "next_year_bench").string(), "--next-year-child", db.string()}, f.dir / "child.txt",
                  peak, seconds, why)) {
      st.SkipWithError(why.c_str());
      break;
    }
    report(st, peak, seconds, f.count);
  }
}
BENCHMARK(BM_NextYearYearBook)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The child of BM_NextYearYearBook: next year in the file, nothing else.
int nextYearChild(const char* path) {
  auto r = Records::open(path);
  if (!r) {
    std::cerr << r.reason() << "\n";
    return 1;
  }
  YearBook book(**r);
  const auto made = book.nextYear(kYear, kYear + 1, kBase);
  if (!made) {
    std::cerr << made.reason() << "\n";
    return 1;
  }
  std::cout << *made << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--next-year-child") return nextYearChild(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
