/*
 * Opens, migrates and serves the SQLite records file: employees, years with their base data,
 * decrees that are only ever added, their facts, leaving dates and review confirmations. open
 * examines an existing file read-only first, refuses a foreign, newer or damaged one, and applies
 * the frozen migrations in one transaction up to the version asked. It then prepares the
 * statements a Writer reuses. Reads run inside guarded, which turns an sql::Error into a
 * StoreError naming the file. Writes go through a Writer, whose transaction spans every call until
 * commit and whose caches last only as long as the Writer.
 */
#include "records.h"

#include "national_code.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "files/text.h"
#include "store/jalali.h"

namespace vestara::store {
namespace {

namespace fs = std::filesystem;
using calc::Control;

// The decree columns after the fixed ones: one text per input, one real per
// component, named after the control and the component.
std::string decreeColumns(std::string_view prefix) {
  // The nine fixed names must stay in step with kFixedColumns, with readDecree's first nine reads
  // and with the insert's placeholders.
  std::string cols;
  const auto add = [&](std::string_view name) {
    cols += ", ";
    cols += prefix;
    cols += name;
  };
  for (const char* name : {"id", "employee", "year", "supersedes", "made_at", "version", "fingerprint", "failure", "E16"}) {
    add(name);
  }
  for (Control c : inputControls()) add(calc::controlName(c));
  for (const auto& comp : calc::kComponents) add(comp.name);
  // Drops the leading ", " of the first column.
  return cols.substr(2);
}
// The count of fixed names above: readDecree finds the inputs after them and open sizes the insert
// from it.
constexpr int kFixedColumns = 9;

// What the file records of each decree besides its figures, in
// `decree_facts`, read after the decree's own columns.
std::string factsColumns(std::string_view prefix) {
  std::string cols;
  // The result keeps its leading ", " because it is appended straight after decreeColumns.
  for (const char* name : {"number", "type", "issue_date", "effective_date", "reason", "user_name", "name", "source"}) {
    cols += ", ";
    cols += prefix;
    cols += name;
  }
  for (Control c : calc::kBaseDataControls) {
    cols += ", ";
    cols += prefix;
    cols += calc::controlName(c);
  }
  return cols;
}

// Every column `readDecree` reads, from `table` (the decrees or the current
// ones) as `d` and its facts as `f`.
std::string decreeSelect(std::string_view table) {
  // A LEFT JOIN, so a decree without a facts row still reads, its facts columns null; readDecree
  // tests number and source for null.
  return "SELECT " + decreeColumns("d.") + factsColumns("f.") + " FROM " + std::string(table) +
         " AS d LEFT JOIN decree_facts AS f ON f.decree = d.id";
}

// The account that runs the program.
std::string accountName() {
  // The passwd entry of the effective user first; the environment only when that lookup fails;
  // empty when neither gives a name.
  if (const passwd* pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_name != nullptr) return pw->pw_name;
  for (const char* var : {"USER", "LOGNAME"}) {
    if (const char* v = std::getenv(var); v != nullptr && *v != '\0') return v;
  }
  return "";
}

// The base column names in kBaseDataControls order, shared by the years table, the facts insert
// and yearBase's positional reads.
std::string baseColumns() {
  std::string cols;
  for (Control c : calc::kBaseDataControls) {
    if (!cols.empty()) cols += ", ";
    cols += calc::controlName(c);
  }
  return cols;
}

// Each schema version's SQL is frozen text: an old file is migrated to what
// that version was, whatever the control table says today. A change to the
// decree's inputs or components needs a new migration (and the schema test
// fails until it has one).
//
// Migration 1: the staff, the years and the decrees.
constexpr std::string_view kMigration1 = R"(
CREATE TABLE employees(
  number TEXT PRIMARY KEY NOT NULL CHECK (number <> ''),
  name TEXT NOT NULL DEFAULT '',
  national_code TEXT
) WITHOUT ROWID;
CREATE TABLE years(
  year INTEGER PRIMARY KEY,
  Edit11 TEXT NOT NULL,
  Edit19 TEXT NOT NULL,
  Edit14 TEXT NOT NULL,
  Edit15 TEXT NOT NULL,
  Edit17 TEXT NOT NULL,
  EAele TEXT NOT NULL,
  EOlad TEXT NOT NULL
);
CREATE TABLE decrees(
  id INTEGER PRIMARY KEY,
  employee TEXT NOT NULL REFERENCES employees(number),
  year INTEGER NOT NULL REFERENCES years(year),
  supersedes INTEGER UNIQUE REFERENCES decrees(id),
  made_at TEXT NOT NULL,
  version TEXT NOT NULL,
  fingerprint TEXT NOT NULL,
  failure TEXT,
  E16 TEXT NOT NULL,
  ComboBox2 TEXT NOT NULL,
  EHGabl TEXT NOT NULL,
  EAGabl TEXT NOT NULL,
  Edit26 TEXT NOT NULL,
  Edit5 TEXT NOT NULL,
  Edit7 TEXT NOT NULL,
  ComboBox3 TEXT NOT NULL,
  Edit13 TEXT NOT NULL,
  Edit8 TEXT NOT NULL,
  Edit44 TEXT NOT NULL,
  Edit6 TEXT NOT NULL,
  Edit10 TEXT NOT NULL,
  Edit12 TEXT NOT NULL,
  Edit27 TEXT NOT NULL,
  Edit28 TEXT NOT NULL,
  Edit29 TEXT NOT NULL,
  Edit31 TEXT NOT NULL,
  Edit24 TEXT NOT NULL,
  Edit47 TEXT NOT NULL,
  Edit48 TEXT NOT NULL,
  Edit2 TEXT NOT NULL,
  Edit3 TEXT NOT NULL,
  Edit9 TEXT NOT NULL,
  Edit34 TEXT NOT NULL,
  Edit35 TEXT NOT NULL,
  Edit40 TEXT NOT NULL,
  Edit41 TEXT NOT NULL,
  CheckBox1 TEXT NOT NULL,
  CheckBox2 TEXT NOT NULL,
  CheckBox3 TEXT NOT NULL,
  CheckBox4 TEXT NOT NULL,
  CheckBox5 TEXT NOT NULL,
  CheckBox6 TEXT NOT NULL,
  CheckBox7 TEXT NOT NULL,
  CheckBox8 TEXT NOT NULL,
  CheckBox11 TEXT NOT NULL,
  CheckBox12 TEXT NOT NULL,
  CheckBox13 TEXT NOT NULL,
  CheckBox14 TEXT NOT NULL,
  RadioButton2 TEXT NOT NULL,
  Tarmim REAL NOT NULL,
  Mabna REAL NOT NULL,
  Sanavat REAL NOT NULL,
  Sanavat2 REAL NOT NULL,
  San REAL NOT NULL,
  Tah2 REAL NOT NULL,
  M26 REAL NOT NULL,
  TTashvigi REAL NOT NULL,
  Hogug REAL NOT NULL,
  Fsh REAL NOT NULL,
  Barjastegi REAL NOT NULL,
  Th REAL NOT NULL,
  JG REAL NOT NULL,
  TXX REAL NOT NULL,
  TKK REAL NOT NULL,
  X1 REAL NOT NULL,
  TK REAL NOT NULL,
  Fj REAL NOT NULL,
  Fv REAL NOT NULL,
  FMA REAL NOT NULL,
  Makh REAL NOT NULL,
  Mantage REAL NOT NULL,
  AboHava REAL NOT NULL,
  Isar REAL NOT NULL,
  Sakhti REAL NOT NULL,
  Nobat REAL NOT NULL,
  Mahal REAL NOT NULL,
  Ashae REAL NOT NULL,
  Mahrum REAL NOT NULL,
  FM REAL NOT NULL,
  Aele REAL NOT NULL,
  Olad REAL NOT NULL,
  Khas REAL NOT NULL,
  MTafavot REAL NOT NULL,
  Koll REAL NOT NULL,
  MMT REAL NOT NULL,
  Maskan REAL NOT NULL
);
CREATE INDEX decrees_by_employee ON decrees(employee, year);
CREATE INDEX decrees_by_year ON decrees(year);
CREATE TRIGGER decrees_never_change BEFORE UPDATE ON decrees
BEGIN
  SELECT RAISE(ABORT, 'a saved decree is never changed');
END;
)";

// Migration 2: the current decrees as a view, so every reader asks the same
// question the same way.
constexpr std::string_view kMigration2 = R"(
CREATE VIEW current_decrees AS
  SELECT * FROM decrees AS d
  WHERE NOT EXISTS (SELECT 1 FROM decrees AS n WHERE n.supersedes = d.id);
)";

// Migration 3: every decree numbered within its year, typed and dated, with
// the name and base data it was made with and, for next year's, the decree
// it came from; who left service in which year; and no decree deleted.
// Decrees already in the file are numbered in the order they were stored,
// a year's first as a roster import and the rest as corrections, issued on
// the local day they were stored, effective 1 Farvardin of their year, with
// their employee's name and their year's base data.
constexpr std::string_view kMigration3 = R"(
CREATE TABLE decree_facts(
  decree INTEGER PRIMARY KEY REFERENCES decrees(id),
  year INTEGER NOT NULL,
  number INTEGER NOT NULL CHECK (number > 0),
  type TEXT NOT NULL CHECK (type IN ('annual', 'import', 'correction', 'next-year', 'next-year-again', 'rebase',
                                     'carried', 'restored')),
  issue_date TEXT NOT NULL,
  effective_date TEXT NOT NULL,
  reason TEXT NOT NULL DEFAULT '',
  user_name TEXT NOT NULL DEFAULT '',
  name TEXT NOT NULL DEFAULT '',
  source INTEGER REFERENCES decrees(id),
  Edit11 TEXT NOT NULL,
  Edit19 TEXT NOT NULL,
  Edit14 TEXT NOT NULL,
  Edit15 TEXT NOT NULL,
  Edit17 TEXT NOT NULL,
  EAele TEXT NOT NULL,
  EOlad TEXT NOT NULL,
  UNIQUE (year, number)
);
INSERT INTO decree_facts(decree, year, number, type, issue_date, effective_date, reason, user_name, name, source,
                         Edit11, Edit19, Edit14, Edit15, Edit17, EAele, EOlad)
  SELECT d.id, d.year,
         (SELECT count(*) FROM decrees AS o WHERE o.year = d.year AND o.id <= d.id),
         CASE WHEN d.supersedes IS NULL THEN 'import' ELSE 'correction' END,
         vestara_jalali(date(d.made_at, 'localtime')),
         printf('%04d/01/01', d.year), '', '', e.name, NULL,
         y.Edit11, y.Edit19, y.Edit14, y.Edit15, y.Edit17, y.EAele, y.EOlad
  FROM decrees AS d JOIN employees AS e ON e.number = d.employee JOIN years AS y ON y.year = d.year;
CREATE TABLE left_service(
  employee TEXT NOT NULL REFERENCES employees(number),
  year INTEGER NOT NULL REFERENCES years(year),
  left_on TEXT NOT NULL,
  PRIMARY KEY (employee, year)
) WITHOUT ROWID;
CREATE TRIGGER decree_facts_never_change BEFORE UPDATE ON decree_facts
BEGIN
  SELECT RAISE(ABORT, 'a saved decree is never changed');
END;
CREATE TRIGGER decree_facts_never_deleted BEFORE DELETE ON decree_facts
BEGIN
  SELECT RAISE(ABORT, 'a saved decree is never deleted');
END;
CREATE TRIGGER decrees_never_deleted BEFORE DELETE ON decrees
BEGIN
  SELECT RAISE(ABORT, 'a saved decree is never deleted');
END;
)";

// Migration 4: the decree type checked by comparisons. SQLite builds the
// list of a `type IN (...)` check afresh for every row it inserts, which
// cost a third of the time a decree took to store; the same eight types are
// allowed as before. The table is copied whole, with its triggers.
constexpr std::string_view kMigration4 = R"(
CREATE TABLE decree_facts_4(
  decree INTEGER PRIMARY KEY REFERENCES decrees(id),
  year INTEGER NOT NULL,
  number INTEGER NOT NULL CHECK (number > 0),
  type TEXT NOT NULL CHECK (type = 'annual' OR type = 'import' OR type = 'correction' OR type = 'next-year' OR
                            type = 'next-year-again' OR type = 'rebase' OR type = 'carried' OR type = 'restored'),
  issue_date TEXT NOT NULL,
  effective_date TEXT NOT NULL,
  reason TEXT NOT NULL DEFAULT '',
  user_name TEXT NOT NULL DEFAULT '',
  name TEXT NOT NULL DEFAULT '',
  source INTEGER REFERENCES decrees(id),
  Edit11 TEXT NOT NULL,
  Edit19 TEXT NOT NULL,
  Edit14 TEXT NOT NULL,
  Edit15 TEXT NOT NULL,
  Edit17 TEXT NOT NULL,
  EAele TEXT NOT NULL,
  EOlad TEXT NOT NULL,
  UNIQUE (year, number)
);
INSERT INTO decree_facts_4(decree, year, number, type, issue_date, effective_date, reason, user_name, name, source,
                           Edit11, Edit19, Edit14, Edit15, Edit17, EAele, EOlad)
  SELECT decree, year, number, type, issue_date, effective_date, reason, user_name, name, source,
         Edit11, Edit19, Edit14, Edit15, Edit17, EAele, EOlad
  FROM decree_facts ORDER BY decree;
DROP TRIGGER decree_facts_never_change;
DROP TRIGGER decree_facts_never_deleted;
DROP TABLE decree_facts;
ALTER TABLE decree_facts_4 RENAME TO decree_facts;
CREATE TRIGGER decree_facts_never_change BEFORE UPDATE ON decree_facts
BEGIN
  SELECT RAISE(ABORT, 'a saved decree is never changed');
END;
CREATE TRIGGER decree_facts_never_deleted BEFORE DELETE ON decree_facts
BEGIN
  SELECT RAISE(ABORT, 'a saved decree is never deleted');
END;
)";

// Migration 5: a clerk's confirmation of a decree that carried a doubled
// seniority: it stays as it was computed and no longer asks for review. One
// row per decree, never changed: a later decree of the employee (a rebase,
// a carry-forward) is a decree of its own and asks again.
constexpr std::string_view kMigration5 = R"(
CREATE TABLE review_confirmations(
  decree INTEGER PRIMARY KEY REFERENCES decrees(id),
  confirmed_at TEXT NOT NULL,
  user_name TEXT NOT NULL DEFAULT ''
);
CREATE TRIGGER review_confirmations_never_change BEFORE UPDATE ON review_confirmations
BEGIN
  SELECT RAISE(ABORT, 'a confirmation is never changed');
END;
CREATE TRIGGER review_confirmations_never_deleted BEFORE DELETE ON review_confirmations
BEGIN
  SELECT RAISE(ABORT, 'a confirmation is never deleted');
END;
)";

// Versions are numbered from 1; open runs each one from the file's version plus one up to the
// version asked, and any other number gives empty text.
std::string_view migration(int version) {
  switch (version) {
    case 1: return kMigration1;
    case 2: return kMigration2;
    case 3: return kMigration3;
    case 4: return kMigration4;
    case 5: return kMigration5;
    default: return {};
  }
}

std::string quoted(const fs::path& path) { return "«" + path.string() + "»"; }

std::string notVestara(const fs::path& p) {
  return quoted(p) + " پرونده کارکنان وستارا نیست؛ باز نشد و دست نخورد.";
}
std::string newer(const fs::path& p) {
  return quoted(p) + " را نسخه تازه‌تری از وستارا ساخته است؛ این نسخه آن را باز نمی‌کند و به آن دست نمی‌زند.";
}
std::string damaged(const fs::path& p) {
  return quoted(p) + " آسیب دیده است؛ باز نشد و چیزی در آن نوشته نشد.";
}
std::string cannotOpen(const fs::path& p, const std::string& why) {
  return quoted(p) + " باز نشد: " + why;
}

// vestara_jalali('2025-03-21') = '1404/01/01': the migration dates the decrees
// it finds with it. vestara_fold(number): a personnel number as the file
// compares it.
void jalaliFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  // A NULL argument yields a null pointer, and it and any text that does not read as a real day
  // give an empty result; sscanf stops after the day, so "2025-03-21 10:00" still reads.
  const unsigned char* text = sqlite3_value_text(argv[0]);
  int y = 0, m = 0, d = 0;
  if (text != nullptr && std::sscanf(reinterpret_cast<const char*>(text), "%d-%d-%d", &y, &m, &d) == 3) {
    if (const auto j = jalaliOf(y, m, d)) {
      const std::string out = jalaliText(*j);
      sqlite3_result_text(ctx, out.c_str(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
      return;
    }
  }
  sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}
void foldFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const unsigned char* text = sqlite3_value_text(argv[0]);
  // NULL folds to an empty text rather than to NULL.
  const std::string out = text == nullptr ? std::string() : files::foldPersian(reinterpret_cast<const char*>(text));
  sqlite3_result_text(ctx, out.c_str(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}
void addFunctions(sql::Connection& db) {
  // Both are deterministic: the same argument always gives the same text.
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  if (int rc = sqlite3_create_function_v2(db.handle(), "vestara_jalali", 1, flags, nullptr, &jalaliFunction, nullptr,
                                          nullptr, nullptr);
      rc != SQLITE_OK) {
    db.fail(rc);
  }
  if (int rc = sqlite3_create_function_v2(db.handle(), "vestara_fold", 1, flags, nullptr, &foldFunction, nullptr,
                                          nullptr, nullptr);
      rc != SQLITE_OK) {
    db.fail(rc);
  }
}

// Fresh: a new file to create. Vestara: this program's file, at this schema version or an older
// one. Refused: `reason` says why.
enum class Verdict { Fresh, Vestara, Refused };

// Looks at an open connection without writing: what kind of file is it?
Verdict examine(sql::Connection& db, const fs::path& path, int& userVersion, std::string& reason) {
  try {
    const std::int64_t appId = db.queryInt("PRAGMA application_id");
    userVersion = static_cast<int>(db.queryInt("PRAGMA user_version"));
    const std::int64_t objects = db.queryInt("SELECT count(*) FROM sqlite_schema");
    if (appId != Records::kApplicationId) {
      // Only a file with no application id, version 0 and no schema objects counts as new; any
      // other foreign SQLite file is refused.
      if (appId == 0 && userVersion == 0 && objects == 0) return Verdict::Fresh;
      reason = notVestara(path);
      return Verdict::Refused;
    }
    // A newer schema is refused, while an older one is migrated later by open.
    if (userVersion > Records::kSchemaVersion) {
      reason = newer(path);
      return Verdict::Refused;
    }
    // quick_check answers a single "ok" row only when it finds no problem.
    if (db.queryText("PRAGMA quick_check") != "ok") {
      reason = damaged(path);
      return Verdict::Refused;
    }
    return Verdict::Vestara;
  } catch (const sql::Error& e) {
    // The extended code is masked to its primary code, so every SQLITE_CORRUPT variant reads as
    // damaged; any other error is thrown on, as SQLITE_READONLY_ROLLBACK is for open to catch.
    switch (e.code() & 0xFF) {
      case SQLITE_NOTADB: reason = notVestara(path); break;
      case SQLITE_CORRUPT: reason = damaged(path); break;
      default: throw;
    }
    return Verdict::Refused;
  }
}

}  // namespace

// Relative to the working directory at the moment of the call.
fs::path defaultRecordsPath() { return fs::current_path() / "vestara.db"; }

Records::Records(const fs::path& path) : path_(path) {}

// Runs `f` and gives its result; an sql::Error becomes a StoreError that names the file, whatever
// `f` was doing.
template <typename F>
auto Records::guarded(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const sql::Error& e) {
    throw StoreError("پرونده کارکنان " + quoted(path_) + " خوانده یا نوشته نشد: " + e.what());
  }
}

// The same open, with the reason written to `reason` and nullptr on failure.
std::unique_ptr<Records> Records::open(const fs::path& path, std::string& reason, int schemaUpTo) {
  auto opened = open(path, schemaUpTo);
  if (!opened) {
    reason = opened.reason();
    return nullptr;
  }
  return std::move(*opened);
}

Result<std::unique_ptr<Records>> Records::open(const fs::path& path, int schemaUpTo) {
  std::string reason;
  std::error_code ec;
  // With an error code a missing path gives a not-found status and `exists` false, without
  // throwing.
  const auto status = fs::status(path, ec);
  bool exists = fs::exists(status);
  if (exists && !fs::is_regular_file(status)) {
    return fail(notVestara(path));
  }
  // A zero-length file is treated as absent and gets the whole schema; if its size cannot be read
  // it is examined like any other file.
  if (exists && fs::file_size(path, ec) == 0 && !ec) exists = false;  // an empty file starts a new one

  int userVersion = 0;
  try {
    if (exists) {
      bool needsRecovery = false;
      {
        // A read-only look first, so a file that is refused is never opened for writing.
        sql::Connection look(path, sql::Connection::Mode::ReadOnly);
        try {
          if (examine(look, path, userVersion, reason) == Verdict::Refused) return fail(reason);
        } catch (const sql::Error& e) {
          // A run that was killed left a journal behind: only a writer can
          // roll it back, which brings the file back to its last commit.
          if (e.code() != SQLITE_READONLY_ROLLBACK && e.code() != SQLITE_READONLY_RECOVERY) throw;
          // The full extended codes are compared here, unlike examine's masked ones; any other
          // error reaches the outer catch.
          needsRecovery = true;
        }
      }
      if (needsRecovery) {
        // A read-write connection rolls the journal back on its first read; examine runs again
        // because the first look did not finish.
        sql::Connection recover(path, sql::Connection::Mode::ReadWrite);
        if (examine(recover, path, userVersion, reason) == Verdict::Refused) return fail(reason);
      }
    }

    std::unique_ptr<Records> records(new Records(path));
    // From here the file is opened for writing, and created when absent.
    records->db_ = std::make_unique<sql::Connection>(path, sql::Connection::Mode::ReadWriteCreate);
    sql::Connection& db = *records->db_;
    // SQLite checks foreign keys only when a connection turns them on, so the schema's REFERENCES
    // hold only from here.
    db.exec("PRAGMA foreign_keys = ON");
    // The functions are registered before migrating because migration 3 calls vestara_jalali.
    addFunctions(db);
    // A year of a large staff is written in one transaction: keep its pages in
    // memory rather than spilling them to the file half way.
    db.exec("PRAGMA cache_size = -65536");
    // Read again on the writing connection; a fresh file reads 0 here and is migrated from version
    // 1.
    userVersion = static_cast<int>(db.queryInt("PRAGMA user_version"));
    if (userVersion < schemaUpTo) {
      // All the steps and the application id share one transaction, so a failing step leaves the
      // file at its old version.
      sql::Transaction migrate(db);
      for (int v = userVersion + 1; v <= schemaUpTo; ++v) {
        db.exec(migration(v));
        db.exec("PRAGMA user_version = " + std::to_string(v));
      }
      // The application id is what examine recognizes the file by when it is opened again.
      db.exec("PRAGMA application_id = " + std::to_string(kApplicationId));
      migrate.commit();
    }
    // An old file made for a test: nothing more to prepare.
    if (schemaUpTo < kSchemaVersion) return Result<std::unique_ptr<Records>>(std::move(records));

    // The id is NULL so SQLite assigns it; the loop adds one "?" for each of the other columns,
    // values − 1 in all.
    std::string insert = "INSERT INTO decrees(" + decreeColumns("") + ") VALUES (NULL";
    const int values = kFixedColumns + static_cast<int>(inputControls().size() + calc::kComponents.size());
    for (int i = 1; i < values; ++i) insert += ", ?";
    insert += ")";
    records->insertDecree_ = std::make_unique<sql::Statement>(db, insert);
    records->findCurrent_ =
        std::make_unique<sql::Statement>(db, "SELECT id FROM current_decrees WHERE employee = ? AND year = ?");
    records->findEmployee_ = std::make_unique<sql::Statement>(db, "SELECT name FROM employees WHERE number = ?");
    // A new number is inserted with its name; an existing one gets the new name only when it is
    // non-empty and differs, since ?2 appears twice.
    records->touchEmployee_ = std::make_unique<sql::Statement>(
        db,
        "INSERT INTO employees(number, name) VALUES (?1, ?2) "
        "ON CONFLICT(number) DO UPDATE SET name = excluded.name WHERE ?2 <> '' AND name <> ?2");
    // coalesce makes a year's first decree number 1; a year numbered up to 7 gives 8.
    records->nextNumber_ = std::make_unique<sql::Statement>(
        db, "SELECT coalesce(max(number), 0) + 1 FROM decree_facts WHERE year = ?");
    // The name is ?9 when non-empty, else the employee's stored name looked up by ?10, else empty.
    records->insertFacts_ = std::make_unique<sql::Statement>(
        db,
        "INSERT INTO decree_facts(decree, year, number, type, issue_date, effective_date, reason, user_name, name, "
        "source, " + baseColumns() + ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, "
        "coalesce(nullif(?9, ''), (SELECT name FROM employees WHERE number = ?10), ''), ?11, "
        "?12, ?13, ?14, ?15, ?16, ?17, ?18)");
    // Read once per open; saveDecree uses it when a decree has no user name.
    records->userName_ = accountName();
    return Result<std::unique_ptr<Records>>(std::move(records));
  } catch (const sql::Error& e) {
    // Any SQL error while opening becomes the reason, and the partly built Records is destroyed.
    return fail(cannotOpen(path, e.what()));
  }
}

Status Records::putEmployee(const Employee& employee) {
  Writer w(*this);
  Status put = w.putEmployee(employee);
  // Commits only when the Writer's putEmployee succeeded.
  if (put) w.commit();
  return put;
}

std::optional<Employee> Records::employee(std::string_view number) {
  return guarded([&]() -> std::optional<Employee> {
    // A missing national code reads as an empty text.
    sql::Statement st(*db_, "SELECT number, name, coalesce(national_code, '') FROM employees WHERE number = ?");
    st.bind(1, number);
    // An exact match only; holderOf also finds folded forms.
    if (!st.step()) return std::nullopt;
    return Employee{st.text(0), st.text(1), st.text(2)};
  });
}

void Records::putYear(int year, const calc::BaseDataLines& base) {
  Writer w(*this);
  w.putYear(year, base);
  w.commit();
}

std::optional<calc::BaseDataLines> Records::yearBase(int year) {
  return guarded([&]() -> std::optional<calc::BaseDataLines> {
    sql::Statement st(*db_, "SELECT " + baseColumns() + " FROM years WHERE year = ?");
    st.bind(1, year);
    if (!st.step()) return std::nullopt;
    calc::BaseDataLines lines;
    // Positional, in baseColumns order, which is the order of BaseDataLines.
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = st.text(static_cast<int>(i));
    return lines;
  });
}

std::vector<int> Records::years() {
  return guarded([&] {
    std::vector<int> out;
    sql::Statement st(*db_, "SELECT year FROM years ORDER BY year");
    while (st.step()) out.push_back(static_cast<int>(st.integer(0)));
    return out;
  });
}

// The decree is taken by value: the id, number and dates the Writer fills in go into this copy,
// not the caller's.
std::int64_t Records::saveDecree(Decree decree) {
  Writer w(*this);
  const std::int64_t id = w.saveDecree(decree);
  w.commit();
  return id;
}

// `first` is where the decree's columns start in the row: 0 for decreeSelect alone and 7 after
// forEachCurrentAfter's extras. The reads follow decreeColumns, then factsColumns.
Decree Records::readDecree(const sql::Statement& st, int first) const {
  Decree d;
  d.id = st.integer(first + 0);
  d.employee = st.text(first + 1);
  d.year = static_cast<int>(st.integer(first + 2));
  if (!st.isNull(first + 3)) d.supersedes = st.integer(first + 3);
  d.madeAt = st.text(first + 4);
  d.version = st.text(first + 5);
  d.fingerprint = st.text(first + 6);
  if (!st.isNull(first + 7)) d.failure = st.text(first + 7);
  d.total = st.text(first + 8);
  int col = first + kFixedColumns;
  d.inputs.reserve(inputControls().size());
  for (std::size_t i = 0; i < inputControls().size(); ++i) d.inputs.push_back(st.text(col++));
  for (double& v : d.components) v = st.real(col++);
  // A decree without a facts row keeps number 0 and no source.
  if (!st.isNull(col)) d.number = st.integer(col);
  ++col;
  d.type = st.text(col++);
  d.issueDate = st.text(col++);
  d.effectiveDate = st.text(col++);
  d.reason = st.text(col++);
  d.userName = st.text(col++);
  d.name = st.text(col++);
  if (!st.isNull(col)) d.source = st.integer(col);
  ++col;
  for (std::string& line : d.base) line = st.text(col++);
  return d;
}

std::optional<Decree> Records::decree(std::int64_t id) {
  return guarded([&]() -> std::optional<Decree> {
    // The decrees table, so a superseded decree is found too.
    sql::Statement st(*db_, decreeSelect("decrees") + " WHERE d.id = ?");
    st.bind(1, id);
    if (!st.step()) return std::nullopt;
    return readDecree(st, 0);
  });
}

bool Records::isCurrent(std::int64_t id) {
  return guarded([&] {
    // Current means that no decree supersedes it; an id the file does not hold also reads as
    // current.
    sql::Statement st(*db_, "SELECT NOT EXISTS (SELECT 1 FROM decrees WHERE supersedes = ?)");
    st.bind(1, id);
    st.step();
    return st.integer(0) != 0;
  });
}

std::optional<Employee> Records::holderOf(std::string_view number) {
  return guarded([&]() -> std::optional<Employee> {
    const std::string folded = files::foldPersian(number);
    // "number <> ?1" is false for an exact match, so it sorts first, then the stored folded form,
    // then any number that folds alike, lowest first; "۱۲" finds a stored "12".
    sql::Statement st(*db_,
                      "SELECT number, name, coalesce(national_code, '') FROM employees "
                      "WHERE number = ?1 OR number = ?2 OR vestara_fold(number) = ?2 "
                      "ORDER BY number <> ?1, number <> ?2, number LIMIT 1");
    st.bind(1, number);
    st.bind(2, std::string_view(folded));
    if (!st.step()) return std::nullopt;
    return Employee{st.text(0), st.text(1), st.text(2)};
  });
}

std::vector<std::vector<std::string>> Records::numbersFoldingAlike() {
  return guarded([&] {
    std::vector<std::vector<std::string>> out;
    // Groups of stored numbers whose folded forms coincide, joined with char(10) in SQL and split
    // back into lists below.
    sql::Statement st(*db_,
                      "SELECT vestara_fold(number) AS f, group_concat(number, char(10)) FROM employees "
                      "GROUP BY f HAVING count(*) > 1 ORDER BY f");
    while (st.step()) {
      std::vector<std::string> group;
      std::string all = st.text(1);
      std::size_t start = 0;
      // Each newline ends one number; the text after the last newline is the group's final number.
      for (std::size_t at; (at = all.find('\n', start)) != std::string::npos; start = at + 1) {
        group.push_back(all.substr(start, at - start));
      }
      group.push_back(all.substr(start));
      out.push_back(std::move(group));
    }
    return out;
  });
}

std::int64_t Records::decreeCount(std::string_view number) {
  return guarded([&] {
    // Every decree of the employee, superseded ones included.
    sql::Statement st(*db_, "SELECT count(*) FROM decrees WHERE employee = ?");
    st.bind(1, number);
    st.step();
    return st.integer(0);
  });
}

std::optional<std::string> Records::leftService(std::string_view number, int year) {
  return guarded([&]() -> std::optional<std::string> {
    sql::Statement st(*db_, "SELECT left_on FROM left_service WHERE employee = ? AND year = ?");
    st.bind(1, number);
    st.bind(2, year);
    if (!st.step()) return std::nullopt;
    return st.text(0);
  });
}

void Records::setLeftService(std::string_view number, int year, const std::optional<std::string>& date) {
  guarded([&] {
    sql::Transaction t(*db_);
    // A date inserts or replaces the leaving row, and no date deletes it, both in one transaction.
    if (date) {
      sql::Statement st(*db_,
                        "INSERT INTO left_service(employee, year, left_on) VALUES (?, ?, ?) "
                        "ON CONFLICT(employee, year) DO UPDATE SET left_on = excluded.left_on");
      st.bind(1, number);
      st.bind(2, year);
      st.bind(3, std::string_view(*date));
      st.run();
    } else {
      sql::Statement st(*db_, "DELETE FROM left_service WHERE employee = ? AND year = ?");
      st.bind(1, number);
      st.bind(2, year);
      st.run();
    }
    t.commit();
  });
}

bool Records::removeEmployee(std::string_view number) {
  return guarded([&] {
    sql::Transaction t(*db_);
    // The employee row is deleted only when no decree refers to it; the leaving dates go, in the
    // same transaction, only when that row did.
    sql::Statement st(*db_,
                      "DELETE FROM employees WHERE number = ?1 AND NOT EXISTS "
                      "(SELECT 1 FROM decrees WHERE employee = ?1)");
    st.bind(1, number);
    st.run();
    const bool removed = db_->changes() > 0;
    if (removed) {
      sql::Statement left(*db_, "DELETE FROM left_service WHERE employee = ?");
      left.bind(1, number);
      left.run();
    }
    t.commit();
    return removed;
  });
}

std::optional<Decree> Records::currentDecree(std::string_view number, int year) {
  return guarded([&]() -> std::optional<Decree> {
    sql::Statement st(*db_, decreeSelect("current_decrees") + " WHERE d.employee = ? AND d.year = ?");
    st.bind(1, number);
    st.bind(2, year);
    if (!st.step()) return std::nullopt;
    return readDecree(st, 0);
  });
}

std::vector<Decree> Records::history(std::string_view number) {
  return guarded([&] {
    std::vector<Decree> out;
    // All decrees, superseded ones too, by year and then in the order they were stored.
    sql::Statement st(*db_, decreeSelect("decrees") + " WHERE d.employee = ? ORDER BY d.year, d.id");
    st.bind(1, number);
    while (st.step()) out.push_back(readDecree(st, 0));
    return out;
  });
}

// Whether a current decree is stale (the previous year's decree it came from
// was superseded) or needs the clerk's review (its doubled seniority was
// carried and the clerk has not confirmed it), as SQL over `d` and `f`.
constexpr std::string_view kStale =
    "(f.source IS NOT NULL AND EXISTS (SELECT 1 FROM decrees AS s WHERE s.supersedes = f.source))";
// Only a decree with a source can ask for review: it needs CheckBox12 ticked and no confirmation
// row.
constexpr std::string_view kReview =
    "(f.source IS NOT NULL AND d.CheckBox12 = '1' AND "
    "NOT EXISTS (SELECT 1 FROM review_confirmations AS c WHERE c.decree = d.id))";

void Records::forEachCurrent(int year, const std::function<void(YearEntry&)>& onEntry) {
  // No limit and an empty `after`: the whole current year in one walk.
  forEachCurrentAfter(year, {}, 0, onEntry);
}

void Records::forEachCurrentAfter(int year, std::string_view after, std::size_t limit,
                                  const std::function<void(YearEntry&)>& onEntry) {
  guarded([&] {
    // The extras after the decree: the employee, the previous total, the
    // marks and the leaving date.
    std::string extras = "e.number, e.name, coalesce(e.national_code, ''), "
                         "(SELECT p.Koll FROM current_decrees AS p WHERE p.employee = d.employee AND p.year < d.year "
                         "   AND p.failure IS NULL ORDER BY p.year DESC LIMIT 1), " +
                         std::string(kStale) + ", " + std::string(kReview) + ", l.left_on";
    // A part of a long year walks the employee index from `after`, so each
    // part costs its own rows rather than a sort of the whole year.
    std::string sql = decreeSelect(limit > 0 ? "decrees" : "current_decrees");
    // A part reads the decrees table with an INDEXED BY hint and tests each row's currency below,
    // instead of using the view; the replace finds the "FROM decrees AS d " that decreeSelect
    // wrote.
    if (limit > 0) {
      const std::string from = "FROM decrees AS d ";
      sql.replace(sql.find(from), from.size(), from + "INDEXED BY decrees_by_employee ");
    }
    // The extras go right after "SELECT ", so they are columns 0 to 6 and the decree starts at 7.
    sql.insert(std::string_view("SELECT ").size(), extras + ", ");
    sql += " JOIN employees AS e ON e.number = d.employee "
           "LEFT JOIN left_service AS l ON l.employee = d.employee AND l.year = d.year "
           "WHERE d.year = ?1 AND d.employee > ?2";
    // The same test the current_decrees view makes.
    if (limit > 0) sql += " AND NOT EXISTS (SELECT 1 FROM decrees AS n WHERE n.supersedes = d.id)";
    sql += " ORDER BY d.employee";
    if (limit > 0) sql += " LIMIT ?3";
    sql::Statement q(*db_, sql);
    q.bind(1, year);
    q.bind(2, after);
    if (limit > 0) q.bind(3, static_cast<std::int64_t>(limit));
    // One entry is reused for every row; each of its fields is set again before each call, so a
    // callback may move from it.
    YearEntry entry;
    // The index gives each employee once, in order; a damaged one may not,
    // and a caller walking the year in parts would then go round for ever or
    // take an employee twice.
    std::string last(after);
    bool first = true;
    while (q.step()) {
      entry.employee = Employee{q.text(0), q.text(1), q.text(2)};
      // With an empty `after` the first row is not checked; every later number must exceed the one
      // before, so "103" after "105" throws.
      if (!(first && last.empty()) && !(entry.employee.number > last)) {
        throw StoreError("پرونده کارکنان " + quoted(path_) + " خوانده نشد: فهرست کارکنان سال " + std::to_string(year) +
                         " آسیب دیده است (ترتیب شماره‌ها به هم ریخته است).");
      }
      last = entry.employee.number;
      first = false;
      // The total of the latest earlier year whose current decree computed; none when there is no
      // such year.
      entry.previousTotal = q.isNull(3) ? std::nullopt : std::optional<double>(q.real(3));
      entry.stale = q.integer(4) != 0;
      entry.review = q.integer(5) != 0;
      entry.leftOn = q.isNull(6) ? std::nullopt : std::optional<std::string>(q.text(6));
      entry.decree = readDecree(q, 7);
      onEntry(entry);
    }
  });
}

void Records::forEachCurrentInputs(int year,
                                   const std::function<void(const std::string&, InputTexts&)>& onEntry) {
  guarded([&] {
    std::string sql = "SELECT employee";
    for (Control c : inputControls()) sql += ", " + std::string(calc::controlName(c));
    sql += " FROM current_decrees WHERE year = ? ORDER BY employee";
    sql::Statement st(*db_, sql);
    st.bind(1, year);
    // One buffer is reused for every row and passed by reference; the next row overwrites it.
    InputTexts inputs(inputControls().size());
    while (st.step()) {
      for (std::size_t i = 0; i < inputs.size(); ++i) inputs[i] = st.text(static_cast<int>(i) + 1);
      onEntry(st.text(0), inputs);
    }
  });
}

void Records::forEachSummary(int year, const std::function<void(YearSummary&)>& onEntry) {
  guarded([&] {
    // The same marks and previous total as forEachCurrentAfter, with only the columns a summary
    // shows.
    sql::Statement st(*db_,
                      "SELECT e.number, e.name, d.ComboBox2, d.RadioButton2, d.failure, d.Koll, d.E16, "
                      "(SELECT p.Koll FROM current_decrees AS p WHERE p.employee = d.employee AND p.year < d.year "
                      "   AND p.failure IS NULL ORDER BY p.year DESC LIMIT 1), " +
                          std::string(kStale) + ", " + std::string(kReview) +
                          ", l.left_on "
                          "FROM current_decrees AS d JOIN employees AS e ON e.number = d.employee "
                          "LEFT JOIN decree_facts AS f ON f.decree = d.id "
                          "LEFT JOIN left_service AS l ON l.employee = d.employee AND l.year = d.year "
                          "WHERE d.year = ? ORDER BY d.employee");
    st.bind(1, year);
    YearSummary s;
    while (st.step()) {
      s.number = st.text(0);
      s.name = st.text(1);
      s.group = st.text(2);
      s.mode = st.text(3);
      s.failure = st.isNull(4) ? std::nullopt : std::optional<std::string>(st.text(4));
      s.total = st.real(5);
      s.totalText = st.text(6);
      s.previousTotal = st.isNull(7) ? std::nullopt : std::optional<double>(st.real(7));
      s.stale = st.integer(8) != 0;
      s.review = st.integer(9) != 0;
      s.leftOn = st.isNull(10) ? std::nullopt : std::optional<std::string>(st.text(10));
      onEntry(s);
    }
  });
}

// The row is inserted only when the decree is current and still asks for review, so a superseded,
// already confirmed or never flagged decree inserts nothing and gives false.
bool Records::confirmReview(std::int64_t id) {
  return guarded([&] {
    sql::Transaction t(*db_);
    sql::Statement st(*db_,
                      "INSERT INTO review_confirmations(decree, confirmed_at, user_name) "
                      "SELECT d.id, strftime('%Y-%m-%dT%H:%M:%SZ', 'now'), ?2 "
                      "FROM current_decrees AS d LEFT JOIN decree_facts AS f ON f.decree = d.id "
                      "WHERE d.id = ?1 AND " + std::string(kReview));
    st.bind(1, id);
    st.bind(2, std::string_view(userName_));
    st.run();
    const bool confirmed = db_->changes() > 0;
    t.commit();
    return confirmed;
  });
}

std::vector<YearEntry> Records::currentDecrees(int year) {
  std::vector<YearEntry> out;
  // Moving out of the shared entry works because every field is set again for the next row.
  forEachCurrent(year, [&](YearEntry& e) { out.push_back(std::move(e)); });
  return out;
}

std::int64_t Records::currentCount(int year) {
  return guarded([&] {
    sql::Statement st(*db_, "SELECT count(*) FROM current_decrees WHERE year = ?");
    st.bind(1, year);
    st.step();
    return st.integer(0);
  });
}

// The transaction begins as the Writer is built, and an SQL error there becomes a StoreError.
Records::Writer::Writer(Records& records)
    : records_(records), transaction_([&]() -> sql::Transaction {
        try {
          return sql::Transaction(*records.db_);
        } catch (const sql::Error& e) {
          throw StoreError("پرونده کارکنان " + quoted(records.path_) + " نوشته نشد: " + e.what());
        }
      }()) {}

Records::Writer::~Writer() = default;

void Records::Writer::putYear(int year, const calc::BaseDataLines& base) {
  records_.guarded([&] {
    // An existing year has every base column replaced; the placeholders are the year and the seven
    // base texts.
    std::string sql = "INSERT INTO years(year, " + baseColumns() + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
                      "ON CONFLICT(year) DO UPDATE SET ";
    bool first = true;
    for (Control c : calc::kBaseDataControls) {
      if (!first) sql += ", ";
      first = false;
      sql += std::string(calc::controlName(c)) + " = excluded." + std::string(calc::controlName(c));
    }
    sql::Statement st(*records_.db_, sql);
    st.bind(1, year);
    for (std::size_t i = 0; i < base.size(); ++i) st.bind(static_cast<int>(i) + 2, std::string_view(base[i]));
    st.run();
  });
}

std::string Records::Writer::storedNumber(std::string_view number) {
  // The same number as the last call answers from the cache without a query.
  if (!lastGiven_.empty() && number == lastGiven_) return lastStored_;
  return records_.guarded([&] {
    // A number the file holds as written is that employee's, even one stored
    // before numbers were folded; any other is stored folded.
    auto& find = *records_.findEmployee_;
    find.bind(1, number);
    const bool exact = find.step();
    find.reset();
    lastGiven_ = number;
    // A number found as typed is kept; any other is stored folded, even when the folded form is
    // not in the file yet.
    lastStored_ = exact ? std::string(number) : files::foldPersian(number);
    lastName_.reset();
    return lastStored_;
  });
}

// Gives the employee's previous name when this call changed it, and nothing for a new or unchanged
// employee.
std::optional<std::string> Records::Writer::touchEmployee(std::string_view given, std::string_view name) {
  return records_.guarded([&]() -> std::optional<std::string> {
    // One look-up finds the number as written; only a number that folds to
    // another text needs a second.
    auto& find = *records_.findEmployee_;
    const auto lookUp = [&](std::string_view number) -> std::optional<std::string> {
      find.bind(1, number);
      std::optional<std::string> name;
      if (find.step()) name = find.text(0);
      find.reset();
      return name;
    };
    std::string number(given);
    std::optional<std::string> was = lookUp(number);
    if (!was) {
      std::string folded = files::foldPersian(given);
      // A second lookup is made only when folding changes the text.
      if (folded != number) {
        number = std::move(folded);
        was = lookUp(number);
      }
    }
    lastGiven_ = given;
    lastStored_ = number;
    lastName_.reset();
    // An existing employee with no new name or the same name needs no write; the stored name is
    // cached for saveDecree.
    if (was && (name.empty() || *was == name)) {
      lastName_ = std::move(*was);
      return std::nullopt;  // nothing to change
    }
    auto& st = *records_.touchEmployee_;
    st.bind(1, std::string_view(number));
    st.bind(2, name);
    st.run();
    // The name cached for the next saveDecree: the given one, or the old one when none was given.
    lastName_ = !name.empty() ? std::string(name) : was.value_or(std::string());
    if (was) return was;
    return std::nullopt;
  });
}

Status Records::Writer::putEmployee(const Employee& given) {
  // A number that folds to nothing is refused.
  if (files::foldPersian(given.number).empty()) return fail("شماره پرسنلی را بنویسید.");
  Employee employee = given;
  employee.number = storedNumber(given.number);
  // The name may change below, so a cached name is no longer trusted.
  lastName_.reset();
  std::string code = normalizedNationalCode(employee.nationalCode);
  // The code is checked only when something is left after folding; an empty code is stored as
  // NULL.
  if (!code.empty()) {
    if (auto problem = nationalCodeProblem(code)) return fail(*problem);
  }
  records_.guarded([&] {
    // Unlike touchEmployee, this overwrites both the name and the national code of an existing
    // employee.
    sql::Statement st(*records_.db_,
                      "INSERT INTO employees(number, name, national_code) VALUES (?, ?, ?) "
                      "ON CONFLICT(number) DO UPDATE SET name = excluded.name, "
                      "national_code = excluded.national_code");
    st.bind(1, std::string_view(employee.number));
    st.bind(2, std::string_view(employee.name));
    if (code.empty()) st.bindNull(3);
    else st.bind(3, std::string_view(code));
    st.run();
  });
  return Status::success();
}

std::int64_t Records::Writer::saveDecree(Decree& d) {
  // The number is turned into its stored form before the current decree is looked up.
  d.employee = storedNumber(d.employee);
  return records_.guarded([&] {
    auto& find = *records_.findCurrent_;
    find.bind(1, std::string_view(d.employee));
    find.bind(2, d.year);
    // The employee's current decree of that year becomes the one this decree supersedes; none
    // leaves it the first of its year.
    if (find.step()) d.supersedes = find.integer(0);
    else d.supersedes.reset();
    find.reset();

    // The decrees of a year share most of their values: the statements keep
    // them and bind again only those that differ from the decree before.
    auto& st = *records_.insertDecree_;
    // The positions follow decreeColumns after the id.
    int pos = 1;
    st.keep(pos++, std::string_view(d.employee));
    st.keep(pos++, d.year);
    if (d.supersedes) st.keep(pos++, *d.supersedes);
    else st.keepNull(pos++);
    st.keep(pos++, std::string_view(d.madeAt));
    st.keep(pos++, std::string_view(d.version));
    st.keep(pos++, std::string_view(d.fingerprint));
    st.keep(pos++, d.failure);
    st.keep(pos++, std::string_view(d.total));
    const std::size_t inputs = inputControls().size();
    for (std::size_t i = 0; i < inputs; ++i) {
      // A short input list is padded with empty texts for the NOT NULL columns.
      st.keep(pos++, i < d.inputs.size() ? std::string_view(d.inputs[i]) : std::string_view(""));
    }
    for (double v : d.components) st.keep(pos++, v);
    st.runKept();
    d.id = records_.db_->lastInsertId();

    // A year's first decree is annual or imported; one that supersedes
    // another is a correction unless it says what else it is.
    if (d.type.empty()) d.type = "annual";
    if (d.supersedes && (d.type == "annual" || d.type == "import")) d.type = "correction";
    if (!d.supersedes && d.type == "correction") d.type = "annual";
    // A year's next number is read from the file once per Writer and then counted up here: a file
    // numbered up to 7 gives 8, 9 and so on.
    auto known = nextNumbers_.find(d.year);
    if (known == nextNumbers_.end()) {
      auto& next = *records_.nextNumber_;
      next.bind(1, d.year);
      next.step();
      known = nextNumbers_.emplace(d.year, next.integer(0)).first;
      next.reset();
    }
    d.number = known->second++;
    // Today is worked out once per Writer, and 1 Farvardin is cached for the last year seen.
    if (today_.empty()) today_ = jalaliToday();
    if (d.issueDate.empty()) d.issueDate = today_;
    if (d.effectiveDate.empty()) {
      if (firstOfYear_.first != d.year || firstOfYear_.second.empty()) firstOfYear_ = {d.year, firstOfYear(d.year)};
      d.effectiveDate = firstOfYear_.second;
    }
    // Without a user name, the decree takes the account that runs the program.
    if (d.userName.empty()) d.userName = records_.userName_;
    auto& facts = *records_.insertFacts_;
    facts.keep(1, d.id);
    facts.keep(2, d.year);
    facts.keep(3, d.number);
    facts.keep(4, std::string_view(d.type));
    facts.keep(5, std::string_view(d.issueDate));
    facts.keep(6, std::string_view(d.effectiveDate));
    facts.keep(7, std::string_view(d.reason));
    facts.keep(8, std::string_view(d.userName));
    // Without a name of its own, the decree takes its employee's: known here
    // when the employee was just touched, else looked up by the statement.
    const bool nameKnown = d.name.empty() && lastName_ && d.employee == lastStored_;
    facts.keep(9, std::string_view(nameKnown ? *lastName_ : d.name));
    facts.keep(10, std::string_view(d.employee));
    if (d.source) facts.keep(11, *d.source);
    else facts.keepNull(11);
    for (std::size_t i = 0; i < d.base.size(); ++i) facts.keep(12 + static_cast<int>(i), std::string_view(d.base[i]));
    // The facts row follows the decree row because it references the new id.
    facts.runKept();
    return d.id;
  });
}

void Records::Writer::commit() {
  // Goes through guarded, so a failed commit is reported as a StoreError naming the file.
  records_.guarded([&] { transaction_.commit(); });
}

}  // namespace vestara::store
