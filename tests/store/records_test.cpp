#include "store/records.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "calc/fingerprint.h"
#include "calc/text_forms.h"
#include "store/national_code.h"
#include "../test_files.h"

namespace vestara::store {
namespace {

namespace fs = std::filesystem;
using calc::Control;

const calc::BaseDataLines kBase = {"90000", "18", "104000000", "120000000", "130000000", "9000000", "9000000"};

// A group-10 employee as a clerk would type one.
InputTexts sampleInputs(const std::string& jobPercent = "50") {
  calc::PlainControls c;
  c.select(Control::ComboBox2, 9);
  c.select(Control::ComboBox3, 0);
  c.setText(Control::EHGabl, "72000000");
  c.setText(Control::EAGabl, "11000000");
  c.setText(Control::Edit26, "5");
  c.setText(Control::Edit5, jobPercent);
  c.setText(Control::Edit7, "100");
  c.setChecked(Control::CheckBox11, true);
  return readInputs(c);
}

// Raw SQL on the file, beside the records layer.
void rawSql(const fs::path& p, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

class RecordsTest : public ::testing::Test, protected tests::TempFolder {
 protected:
  RecordsTest() : TempFolder("vestara-records"), path(dir / "vestara.db") {}

  std::unique_ptr<Records> openOk(int upTo = Records::kSchemaVersion) {
    std::string reason;
    auto r = Records::open(path, reason, upTo);
    EXPECT_TRUE(r) << reason;
    return r;
  }

  fs::path path;
};

TEST_F(RecordsTest, CorrectionSupersedesAndTheHistoryKeepsBoth) {
  {
    auto r = openOk();
    ASSERT_TRUE(r);
    r->putYear(1403, kBase);
    ASSERT_TRUE(r->putEmployee({"101", "علی رضایی", ""}).ok());
    const Decree first = computeDecree("101", 1403, kBase, sampleInputs("50"));
    ASSERT_TRUE(first.ok()) << *first.failure;
    const std::int64_t firstId = r->saveDecree(first);
    const Decree second = computeDecree("101", 1403, kBase, sampleInputs("60"));
    const std::int64_t secondId = r->saveDecree(second);
    EXPECT_NE(firstId, secondId);
    EXPECT_NE(first.fingerprint, second.fingerprint);
  }
  // Reopened: everything as saved, the components bit for bit.
  auto r = openOk();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->years(), std::vector<int>{1403});
  EXPECT_EQ(*r->yearBase(1403), kBase);
  const auto history = r->history("101");
  ASSERT_EQ(history.size(), 2u);
  EXPECT_FALSE(history[0].supersedes);
  EXPECT_EQ(history[1].supersedes, history[0].id);
  EXPECT_EQ(inputText(history[0].inputs, Control::Edit5), "50");
  EXPECT_EQ(inputText(history[1].inputs, Control::Edit5), "60");

  const auto current = r->currentDecree("101", 1403);
  ASSERT_TRUE(current);
  EXPECT_EQ(current->id, history[1].id);
  const Decree again = computeDecree("101", 1403, kBase, current->inputs);
  EXPECT_EQ(std::memcmp(again.components.data(), current->components.data(), sizeof again.components), 0);
  EXPECT_EQ(current->total, again.total);
  EXPECT_EQ(current->fingerprint, again.fingerprint);
  EXPECT_EQ(current->version, calc::programVersion());
  EXPECT_EQ(current->madeAt.size(), 20u);  // 2026-03-21T08:30:00Z
  EXPECT_EQ(current->madeAt.back(), 'Z');

  const auto year = r->currentDecrees(1403);
  ASSERT_EQ(year.size(), 1u);
  EXPECT_EQ(year[0].employee.name, "علی رضایی");
  EXPECT_EQ(year[0].decree.id, current->id);
}

// A writer keeps the values of one decree bound for the next and binds only
// those that differ: each decree must still read back with its own, a value
// going to NULL and back included, and one without a name takes its
// employee's as the file holds it at that moment.
TEST_F(RecordsTest, DecreesStoredInARowKeepEachTheirOwnValues) {
  calc::BaseDataLines otherBase = kBase;
  otherBase[0] = "95000";
  struct Step {
    const char* employee;
    int year;
    const char* touchName;  // nullptr: not touched before the decree
    const char* rename;     // non-null: the employee renamed first
    const char* decreeName;
    std::optional<std::string> failure;
    const char* jobPercent;
    const char* reason;
    bool fromPrevious;  // next year's, from the decree before
    const char* storedName;
  } const steps[] = {
      {"201", 1403, "مریم", nullptr, "", std::nullopt, "50", "", false, "مریم"},
      {"202", 1403, "", nullptr, "", std::string("نشد"), "60", "", false, ""},
      {"201", 1403, "", nullptr, "نام در حکم", std::nullopt, "60", "اصلاح", false, "نام در حکم"},
      {"201", 1404, nullptr, "مریم احمدی", "", std::nullopt, "60", "", true, "مریم احمدی"},
      {"202", 1404, nullptr, nullptr, "", std::string(""), "50", "", false, ""},
      {"203", 1404, "رضا", nullptr, "", std::nullopt, "50", "", false, "رضا"},
  };
  std::vector<Decree> saved;
  {
    auto r = openOk();
    ASSERT_TRUE(r);
    Records::Writer w(*r);
    w.putYear(1403, kBase);
    w.putYear(1404, otherBase);
    for (const Step& s : steps) {
      if (s.touchName != nullptr) w.touchEmployee(s.employee, s.touchName);
      if (s.rename != nullptr) {
        ASSERT_TRUE(w.putEmployee({s.employee, s.rename, ""}).ok());
      }
      Decree d = computeDecree(s.employee, s.year, s.year == 1403 ? kBase : otherBase, sampleInputs(s.jobPercent));
      d.name = s.decreeName;
      d.failure = s.failure;
      d.reason = s.reason;
      if (s.fromPrevious) d.source = saved.back().id;
      w.saveDecree(d);
      saved.push_back(d);
    }
    w.commit();
  }
  auto r = openOk();
  ASSERT_TRUE(r);
  for (std::size_t i = 0; i < saved.size(); ++i) {
    const Decree& want = saved[i];
    const auto got = r->decree(want.id);
    ASSERT_TRUE(got) << i;
    EXPECT_EQ(got->employee, want.employee) << i;
    EXPECT_EQ(got->year, want.year) << i;
    EXPECT_EQ(got->supersedes, want.supersedes) << i;
    EXPECT_EQ(got->failure, want.failure) << i;
    EXPECT_EQ(got->inputs, want.inputs) << i;
    EXPECT_EQ(std::memcmp(got->components.data(), want.components.data(), sizeof want.components), 0) << i;
    EXPECT_EQ(got->total, want.total) << i;
    EXPECT_EQ(got->fingerprint, want.fingerprint) << i;
    EXPECT_EQ(got->number, want.number) << i;
    EXPECT_EQ(got->type, want.type) << i;
    EXPECT_EQ(got->reason, want.reason) << i;
    EXPECT_EQ(got->source, want.source) << i;
    EXPECT_EQ(got->base, want.base) << i;
    EXPECT_EQ(got->name, steps[i].storedName) << i;
  }
  // The facts as numbered and typed: a year's decrees from 1, the third a
  // correction of the first.
  EXPECT_EQ(saved[2].supersedes, saved[0].id);
  EXPECT_EQ(saved[2].type, "correction");
  EXPECT_EQ((std::vector<std::int64_t>{saved[0].number, saved[1].number, saved[2].number, saved[3].number,
                                       saved[4].number, saved[5].number}),
            (std::vector<std::int64_t>{1, 2, 3, 1, 2, 3}));
}

TEST_F(RecordsTest, ASavedDecreeCannotBeChangedInTheFile) {
  {
    auto r = openOk();
    r->putYear(1403, kBase);
    ASSERT_TRUE(r->putEmployee({"101", "x", ""}).ok());
    r->saveDecree(computeDecree("101", 1403, kBase, sampleInputs()));
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_NE(sqlite3_exec(db, "UPDATE decrees SET Koll = 1", nullptr, nullptr, nullptr), SQLITE_OK);
  // A decree of an employee the file does not know is refused too.
  sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
  EXPECT_NE(sqlite3_exec(db, "INSERT INTO decrees(employee, year, made_at, version, fingerprint, E16) "
                             "SELECT 'nobody', year, made_at, version, fingerprint, E16 FROM decrees",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

TEST_F(RecordsTest, PreviousYearTotalAndRemovalFromAYear) {
  auto r = openOk();
  for (int y : {1402, 1403}) r->putYear(y, kBase);
  for (const char* n : {"101", "102"}) EXPECT_TRUE(r->putEmployee({n, n, ""}).ok());
  const Decree old = computeDecree("101", 1402, kBase, sampleInputs("40"));
  r->saveDecree(old);
  r->saveDecree(computeDecree("101", 1403, kBase, sampleInputs("50")));
  r->saveDecree(computeDecree("102", 1403, kBase, sampleInputs("50")));
  auto year = r->currentDecrees(1403);
  ASSERT_EQ(year.size(), 2u);
  EXPECT_EQ(year[0].previousTotal, old.component("Koll"));
  EXPECT_FALSE(year[1].previousTotal);

  // Decrees are never deleted: only an employee with none goes outright.
  EXPECT_FALSE(r->removeEmployee("102"));
  EXPECT_EQ(r->currentCount(1403), 2);
  EXPECT_EQ(r->history("101").size(), 2u);
  ASSERT_TRUE(r->putEmployee({"103", "c", ""}).ok());
  EXPECT_TRUE(r->removeEmployee("103"));
  EXPECT_FALSE(r->employee("103"));
  EXPECT_FALSE(r->removeEmployee("103"));
}

TEST_F(RecordsTest, AFailedDecreeKeepsItsReason) {
  auto r = openOk();
  r->putYear(1403, kBase);
  ASSERT_TRUE(r->putEmployee({"101", "x", ""}).ok());
  InputTexts inputs = sampleInputs();
  inputText(inputs, Control::Edit5) = "abc";
  r->saveDecree(computeDecree("101", 1403, kBase, inputs));
  const auto d = r->currentDecree("101", 1403);
  ASSERT_TRUE(d);
  ASSERT_TRUE(d->failure);
  EXPECT_NE(d->failure->find("abc"), std::string::npos);
  EXPECT_EQ(inputText(d->inputs, Control::Edit5), "abc");
}

TEST_F(RecordsTest, AnOlderFileIsMigratedWithItsData) {
  {
    auto r = openOk();
    r->putYear(1403, kBase);
    ASSERT_TRUE(r->putEmployee({"101", "x", ""}).ok());
    r->saveDecree(computeDecree("101", 1403, kBase, sampleInputs()));
  }
  // Back to the first schema, as the first release wrote it.
  rawSql(path,
         "DROP TABLE review_confirmations; "
         "DROP TRIGGER decrees_never_deleted; DROP TABLE left_service; DROP TABLE decree_facts; "
         "DROP VIEW current_decrees; PRAGMA user_version = 1;");
  auto r = openOk();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->currentCount(1403), 1);
  EXPECT_EQ(r->currentDecree("101", 1403)->number, 1);
  r.reset();
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
  sqlite3_step(st);
  EXPECT_EQ(sqlite3_column_int(st, 0), Records::kSchemaVersion);
  sqlite3_finalize(st);
  sqlite3_close(db);

  // A new file can be made at the first version and brought up later.
  fs::remove(path);
  ASSERT_TRUE(openOk(1));
  auto up = openOk();
  ASSERT_TRUE(up);
  up->putYear(1404, kBase);
  EXPECT_EQ(up->currentCount(1404), 0);
}

// A writer that died in the middle of its transaction leaves a hot journal:
// opening rolls it back and the file holds what was committed.
TEST_F(RecordsTest, AJournalLeftByADeadWriterIsRolledBack) {
  {
    auto r = openOk();
    r->putYear(1403, kBase);
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // A tiny cache spills changed pages into the file before the commit.
    sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN; UPDATE years SET Edit11 = 'x';", nullptr, nullptr, nullptr);
    for (int i = 0; i < 2000; ++i) {
      const std::string sql = "INSERT INTO employees(number, name) VALUES ('" + std::to_string(i) + "', '" +
                              std::string(300, 'n') + "')";
      sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    ::_exit(0);  // no rollback, no close: as if killed
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(fs::exists(path.string() + "-journal"));
  auto r = openOk();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->yearBase(1403), kBase);
  EXPECT_FALSE(r->employee("0"));
}

TEST_F(RecordsTest, AnEmptyFileBecomesARecordsFile) {
  std::ofstream(path).close();
  auto r = openOk();
  ASSERT_TRUE(r);
  r->putYear(1403, kBase);
  EXPECT_EQ(r->years(), std::vector<int>{1403});
}

// Each refusal names the file, says why in Persian and leaves it byte for byte.
TEST_F(RecordsTest, RefusesForeignNewerAndDamagedFilesWithoutTouchingThem) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* says;
  };
  const auto vestaraFile = [this](const fs::path& p) {
    std::string reason;
    auto r = Records::open(p, reason);
    ASSERT_TRUE(r) << reason;
    Records::Writer w(*r);
    w.putYear(1403, kBase);
    for (int i = 0; i < 300; ++i) EXPECT_TRUE(w.putEmployee({std::to_string(1000 + i), std::string(200, 'x'), ""}).ok());
    w.commit();
  };
  const Case cases[] = {
      {"text file", [](const fs::path& p) { std::ofstream(p) << "90000\n18\n"; }, "وستارا نیست"},
      {"another program's database",
       [](const fs::path& p) { rawSql(p, "CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES ('x');"); },
       "وستارا نیست"},
      {"newer version",
       [&](const fs::path& p) {
         vestaraFile(p);
         rawSql(p, "PRAGMA user_version = " + std::to_string(Records::kSchemaVersion + 1));
       },
       "نسخه تازه‌تری"},
      {"damaged",
       [&](const fs::path& p) {
         vestaraFile(p);
         // Scribble over the middle of the file, where the employees' pages are.
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(static_cast<std::streamoff>(fs::file_size(p) / 2));
         const std::string junk(4096, '\x5A');
         f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
       },
       "آسیب دیده"},
  };
  for (const Case& c : cases) {
    const fs::path p = dir / (std::string(c.name) + ".db");
    c.make(p);
    const std::string before = read(p);
    const auto mtime = fs::last_write_time(p);
    std::string reason;
    EXPECT_FALSE(Records::open(p, reason)) << c.name;
    EXPECT_NE(reason.find(c.says), std::string::npos) << c.name << ": " << reason;
    EXPECT_NE(reason.find(p.string()), std::string::npos) << c.name;
    EXPECT_EQ(reason.find('\n'), std::string::npos) << c.name;
    EXPECT_EQ(read(p), before) << c.name;
    EXPECT_EQ(fs::last_write_time(p), mtime) << c.name;
    EXPECT_FALSE(fs::exists(p.string() + "-journal")) << c.name;
  }
  // A folder where the file should be.
  fs::create_directory(dir / "folder.db");
  std::string reason;
  EXPECT_FALSE(Records::open(dir / "folder.db", reason));
  EXPECT_FALSE(reason.empty());
}

TEST_F(RecordsTest, EmployeesNeedANumberAndARightNationalCode) {
  auto r = openOk();
  struct Case {
    const char* code;
    bool ok;
    const char* stored;
  };
  const Case cases[] = {
      {"", true, ""},
      {"0499370899", true, "0499370899"},
      {"1234567891", true, "1234567891"},  // remainder below 2: the check digit is the remainder
      {" ۰۰۱۰۳۵۰۸۲۹ ", true, "0010350829"},  // Persian digits, blanks around
      {"0499370898", false, ""},
      {"1234567890", false, ""},
      {"049937089", false, ""},
      {"04993708a9", false, ""},
  };
  for (const Case& c : cases) {
    const Status put = r->putEmployee({"7", "کارمند", c.code});
    EXPECT_EQ(put.ok(), c.ok) << c.code;
    if (c.ok) {
      EXPECT_EQ(r->employee("7")->nationalCode, c.stored) << c.code;
    } else {
      EXPECT_NE(put.reason().find("کد ملی"), std::string::npos) << put.reason();
    }
  }
  EXPECT_FALSE(r->putEmployee({"", "بی شماره", ""}).ok());
}

TEST(NextYearInputs, CarryTheWholeRialBaseSalaryAndSeniority) {
  Decree previous;
  previous.inputs = sampleInputs();
  previous.components[1] = 85500000;     // Mabna
  previous.components[4] = 10120005.6;   // San
  ASSERT_STREQ(calc::kComponents[1].name, "Mabna");
  ASSERT_STREQ(calc::kComponents[4].name, "San");
  const InputTexts next = nextYearInputs(previous);
  EXPECT_EQ(inputText(next, Control::EHGabl), "85500000");
  EXPECT_EQ(inputText(next, Control::EAGabl), "10120006");
  for (Control c : inputControls()) {
    if (c == Control::EHGabl || c == Control::EAGabl) continue;
    EXPECT_EQ(inputText(next, c), inputText(previous.inputs, c)) << calc::controlName(c);
  }
}

}  // namespace
}  // namespace vestara::store

namespace vestara::store {
namespace {

// A file written before numbers were folded may hold «۱۰۰۲» and "1002":
// both stay, each with its decrees, and are listed for the clerk; a new
// number is stored folded and finds its holder however it is written.
TEST_F(RecordsTest, NumbersThatFoldAlikeInAnOlderFileStayAndAreListed) {
  {
    auto r = openOk();
    r->putYear(1403, kBase);
    ASSERT_TRUE(r->putEmployee({"1002", "b", ""}).ok());
  }
  rawSql(path, "INSERT INTO employees(number, name) VALUES ('۱۰۰۲', 'a')");
  auto r = openOk();
  EXPECT_EQ(r->numbersFoldingAlike(), (std::vector<std::vector<std::string>>{{"1002", "۱۰۰۲"}}));
  r->saveDecree(computeDecree("۱۰۰۲", 1403, kBase, sampleInputs()));
  EXPECT_TRUE(r->currentDecree("۱۰۰۲", 1403));  // the number as the file holds it
  EXPECT_FALSE(r->currentDecree("1002", 1403));
  EXPECT_EQ(r->holderOf("۱۰۰۲")->name, "a");
  EXPECT_EQ(r->holderOf(" 1002")->name, "b");
  ASSERT_TRUE(r->putEmployee({"۱۰۰۳\u200c", "c", ""}).ok());
  EXPECT_EQ(r->employee("1003")->name, "c");
  EXPECT_EQ(r->holderOf("١٠٠٣")->number, "1003");
  EXPECT_FALSE(r->holderOf("1004"));
}

}  // namespace
}  // namespace vestara::store

namespace vestara::store {
namespace {

// A year read a part at a time gives each current decree once, in order,
// skipping superseded ones and other years'.
TEST_F(RecordsTest, AYearReadInPartsGivesEachCurrentDecreeOnce) {
  auto r = openOk();
  for (int y : {1403, 1404}) r->putYear(y, kBase);
  for (const char* n : {"1", "2", "3", "4", "5"}) {
    ASSERT_TRUE(r->putEmployee({n, n, ""}).ok());
    r->saveDecree(computeDecree(n, 1403, kBase, sampleInputs("40")));
    r->saveDecree(computeDecree(n, 1403, kBase, sampleInputs("50")));  // supersedes
    r->saveDecree(computeDecree(n, 1404, kBase, sampleInputs("40")));
  }
  std::vector<std::string> seen;
  std::string after;
  for (;;) {
    std::size_t read = 0;
    r->forEachCurrentAfter(1403, after, 2, [&](YearEntry& e) {
      ++read;
      after = e.employee.number;
      seen.push_back(e.employee.number + ":" + inputText(e.decree.inputs, calc::Control::Edit5));
    });
    if (read < 2) break;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1:50", "2:50", "3:50", "4:50", "5:50"}));
}

}  // namespace
}  // namespace vestara::store
