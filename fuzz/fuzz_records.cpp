// The store on any records file: the bytes are written to a file of their
// own and opened as the program opens a records file, then read as the staff
// window reads it (the years, each year's list and decrees, every employee's
// history). Each file is refused with a one-line reason or read; a failure
// while reading is a StoreError with a reason; nothing crashes or hangs.
//
// Every SQLite connection the store opens gets a budget of virtual-machine
// steps and modest limits (through sqlite3_auto_extension), so a file whose
// schema asks for endless work is stopped: SQLite reports the interruption,
// which the store turns into a refusal or a StoreError like any other.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "require.h"
#include "store/records.h"

namespace {

namespace fs = std::filesystem;
using namespace vestara::store;

// Steps of SQLite's virtual machine one input may take in all (checked every
// 1,000): far more than any seed needs.
constexpr long kStepBudget = 20'000'000;
long stepsLeft = kStepBudget;

int progress(void*) {
  stepsLeft -= 1000;
  return stepsLeft < 0 ? 1 : 0;
}

int bound(sqlite3* db, char**, const sqlite3_api_routines*) {
  sqlite3_progress_handler(db, 1000, &progress, nullptr);
  sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1 << 20);
  sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 1 << 20);
  sqlite3_limit(db, SQLITE_LIMIT_EXPR_DEPTH, 200);
  sqlite3_limit(db, SQLITE_LIMIT_COMPOUND_SELECT, 50);
  sqlite3_limit(db, SQLITE_LIMIT_TRIGGER_DEPTH, 10);
  return SQLITE_OK;
}

// The folder holding each input's file, made once per process.
const fs::path& folder() {
  static const fs::path dir = [] {
    std::string tmpl = (fs::temp_directory_path() / "vestara-fuzz-records-XXXXXX").string();
    require(::mkdtemp(tmpl.data()) != nullptr, "no temporary folder");
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&bound));
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(dir, ec);
    });
    return fs::path(tmpl);
  }();
  return dir;
}

bool oneLine(const std::string& s) { return !s.empty() && s.find('\n') == std::string::npos; }

void readAll(Records& r) {
  std::set<std::string> numbers;
  for (int year : r.years()) {
    (void)r.yearBase(year);
    (void)r.currentCount(year);
    r.forEachSummary(year, [&](YearSummary& s) { numbers.insert(s.number); });
    r.forEachCurrent(year, [&](YearEntry& e) {
      numbers.insert(e.employee.number);
      require(e.decree.inputs.size() == inputControls().size(), "a decree read without every input");
    });
    // A year read a part at a time, as next year reads it.
    std::string after;
    for (int part = 0; part < 64; ++part) {
      std::size_t read = 0;
      r.forEachCurrentAfter(year, after, 3, [&](YearEntry& e) {
        require(part == 0 && read == 0 ? true : e.employee.number > after, "parts out of order");
        after = e.employee.number;
        ++read;
      });
      if (read < 3) break;
    }
    r.forEachCurrentInputs(year, [](const std::string&, InputTexts& inputs) {
      require(inputs.size() == inputControls().size(), "inputs read without every input");
    });
  }
  for (const auto& group : r.numbersFoldingAlike()) numbers.insert(group.begin(), group.end());
  int seen = 0;
  for (const std::string& n : numbers) {
    if (++seen > 200) break;
    (void)r.employee(n);
    (void)r.holderOf(n);
    (void)r.decreeCount(n);
    for (const Decree& d : r.history(n)) {
      (void)r.isCurrent(d.id);
      (void)r.decree(d.id);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path file = folder() / "records.db";
  for (const char* extra : {"-journal", "-wal", "-shm"}) ::unlink((file.string() + extra).c_str());
  std::FILE* out = std::fopen(file.c_str(), "wb");
  require(out != nullptr, "cannot write the input's file");
  require(std::fwrite(data, 1, size, out) == size && std::fclose(out) == 0, "cannot write the input's file");

  stepsLeft = kStepBudget;
  auto opened = Records::open(file);
  if (!opened) {
    require(oneLine(opened.reason()), "a refusal without a one-line reason");
    return 0;
  }
  try {
    readAll(**opened);
  } catch (const StoreError& e) {
    require(std::string(e.what()).size() > 0, "a read failure without a reason");
  }
  return 0;
}
