#include "records.h"

#include "national_code.h"

#include <sys/stat.h>

namespace vestara::store {
namespace {

namespace fs = std::filesystem;
using calc::Control;

// The decree columns after the fixed ones: one text per input, one real per
// component, named after the control and the component.
std::string decreeColumns(std::string_view prefix) {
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
  return cols.substr(2);
}
constexpr int kFixedColumns = 9;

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

std::string_view migration(int version) {
  switch (version) {
    case 1: return kMigration1;
    case 2: return kMigration2;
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

enum class Verdict { Fresh, Vestara, Refused };

// Looks at an open connection without writing: what kind of file is it?
Verdict examine(sql::Connection& db, const fs::path& path, int& userVersion, std::string& reason) {
  try {
    const std::int64_t appId = db.queryInt("PRAGMA application_id");
    userVersion = static_cast<int>(db.queryInt("PRAGMA user_version"));
    const std::int64_t objects = db.queryInt("SELECT count(*) FROM sqlite_schema");
    if (appId != Records::kApplicationId) {
      if (appId == 0 && userVersion == 0 && objects == 0) return Verdict::Fresh;
      reason = notVestara(path);
      return Verdict::Refused;
    }
    if (userVersion > Records::kSchemaVersion) {
      reason = newer(path);
      return Verdict::Refused;
    }
    if (db.queryText("PRAGMA quick_check") != "ok") {
      reason = damaged(path);
      return Verdict::Refused;
    }
    return Verdict::Vestara;
  } catch (const sql::Error& e) {
    switch (e.code() & 0xFF) {
      case SQLITE_NOTADB: reason = notVestara(path); break;
      case SQLITE_CORRUPT: reason = damaged(path); break;
      default: throw;
    }
    return Verdict::Refused;
  }
}

}  // namespace

fs::path defaultRecordsPath() { return fs::current_path() / "vestara.db"; }

Records::Records(const fs::path& path) : path_(path) {}

template <typename F>
auto Records::guarded(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const sql::Error& e) {
    throw StoreError("پرونده کارکنان " + quoted(path_) + " خوانده یا نوشته نشد: " + e.what());
  }
}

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
  const auto status = fs::status(path, ec);
  bool exists = fs::exists(status);
  if (exists && !fs::is_regular_file(status)) {
    return fail(notVestara(path));
  }
  if (exists && fs::file_size(path, ec) == 0 && !ec) exists = false;  // an empty file starts a new one

  int userVersion = 0;
  try {
    if (exists) {
      bool needsRecovery = false;
      {
        sql::Connection look(path, sql::Connection::Mode::ReadOnly);
        try {
          if (examine(look, path, userVersion, reason) == Verdict::Refused) return fail(reason);
        } catch (const sql::Error& e) {
          // A run that was killed left a journal behind: only a writer can
          // roll it back, which brings the file back to its last commit.
          if (e.code() != SQLITE_READONLY_ROLLBACK && e.code() != SQLITE_READONLY_RECOVERY) throw;
          needsRecovery = true;
        }
      }
      if (needsRecovery) {
        sql::Connection recover(path, sql::Connection::Mode::ReadWrite);
        if (examine(recover, path, userVersion, reason) == Verdict::Refused) return fail(reason);
      }
    }

    std::unique_ptr<Records> records(new Records(path));
    records->db_ = std::make_unique<sql::Connection>(path, sql::Connection::Mode::ReadWriteCreate);
    sql::Connection& db = *records->db_;
    db.exec("PRAGMA foreign_keys = ON");
    // A year of a large staff is written in one transaction: keep its pages in
    // memory rather than spilling them to the file half way.
    db.exec("PRAGMA cache_size = -65536");
    userVersion = static_cast<int>(db.queryInt("PRAGMA user_version"));
    if (userVersion < schemaUpTo) {
      sql::Transaction migrate(db);
      for (int v = userVersion + 1; v <= schemaUpTo; ++v) {
        db.exec(migration(v));
        db.exec("PRAGMA user_version = " + std::to_string(v));
      }
      db.exec("PRAGMA application_id = " + std::to_string(kApplicationId));
      migrate.commit();
    }
    if (schemaUpTo < 2) return Result<std::unique_ptr<Records>>(std::move(records));  // an old file made for a test: nothing more to prepare

    std::string insert = "INSERT INTO decrees(" + decreeColumns("") + ") VALUES (NULL";
    const int values = kFixedColumns + static_cast<int>(inputControls().size() + calc::kComponents.size());
    for (int i = 1; i < values; ++i) insert += ", ?";
    insert += ")";
    records->insertDecree_ = std::make_unique<sql::Statement>(db, insert);
    records->findCurrent_ =
        std::make_unique<sql::Statement>(db, "SELECT id FROM current_decrees WHERE employee = ? AND year = ?");
    records->touchEmployee_ = std::make_unique<sql::Statement>(
        db,
        "INSERT INTO employees(number, name) VALUES (?1, ?2) "
        "ON CONFLICT(number) DO UPDATE SET name = excluded.name WHERE ?2 <> '' AND name <> ?2");
    return Result<std::unique_ptr<Records>>(std::move(records));
  } catch (const sql::Error& e) {
    return fail(cannotOpen(path, e.what()));
  }
}

Status Records::putEmployee(const Employee& employee) {
  Writer w(*this);
  Status put = w.putEmployee(employee);
  if (put) w.commit();
  return put;
}

std::optional<Employee> Records::employee(std::string_view number) {
  return guarded([&]() -> std::optional<Employee> {
    sql::Statement st(*db_, "SELECT number, name, coalesce(national_code, '') FROM employees WHERE number = ?");
    st.bind(1, number);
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

std::int64_t Records::saveDecree(Decree decree) {
  Writer w(*this);
  const std::int64_t id = w.saveDecree(decree);
  w.commit();
  return id;
}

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
  return d;
}

std::optional<Decree> Records::currentDecree(std::string_view number, int year) {
  return guarded([&]() -> std::optional<Decree> {
    sql::Statement st(*db_, "SELECT " + decreeColumns("") + " FROM current_decrees WHERE employee = ? AND year = ?");
    st.bind(1, number);
    st.bind(2, year);
    if (!st.step()) return std::nullopt;
    return readDecree(st, 0);
  });
}

std::vector<Decree> Records::history(std::string_view number) {
  return guarded([&] {
    std::vector<Decree> out;
    sql::Statement st(*db_, "SELECT " + decreeColumns("") + " FROM decrees WHERE employee = ? ORDER BY year, id");
    st.bind(1, number);
    while (st.step()) out.push_back(readDecree(st, 0));
    return out;
  });
}

void Records::forEachCurrent(int year, const std::function<void(YearEntry&)>& onEntry) {
  guarded([&] {
    sql::Statement st(*db_,
                      "SELECT e.number, e.name, coalesce(e.national_code, ''), "
                      "(SELECT p.Koll FROM current_decrees AS p WHERE p.employee = d.employee AND p.year < d.year "
                      "   AND p.failure IS NULL ORDER BY p.year DESC LIMIT 1), " +
                          decreeColumns("d.") +
                          " FROM current_decrees AS d JOIN employees AS e ON e.number = d.employee "
                          "WHERE d.year = ? ORDER BY d.employee");
    st.bind(1, year);
    YearEntry entry;
    while (st.step()) {
      entry.employee = Employee{st.text(0), st.text(1), st.text(2)};
      entry.previousTotal = st.isNull(3) ? std::nullopt : std::optional<double>(st.real(3));
      entry.decree = readDecree(st, 4);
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
    InputTexts inputs(inputControls().size());
    while (st.step()) {
      for (std::size_t i = 0; i < inputs.size(); ++i) inputs[i] = st.text(static_cast<int>(i) + 1);
      onEntry(st.text(0), inputs);
    }
  });
}

void Records::forEachSummary(int year, const std::function<void(YearSummary&)>& onEntry) {
  guarded([&] {
    sql::Statement st(*db_,
                      "SELECT e.number, e.name, d.ComboBox2, d.RadioButton2, d.failure, d.Koll, d.E16, "
                      "(SELECT p.Koll FROM current_decrees AS p WHERE p.employee = d.employee AND p.year < d.year "
                      "   AND p.failure IS NULL ORDER BY p.year DESC LIMIT 1) "
                      "FROM current_decrees AS d JOIN employees AS e ON e.number = d.employee "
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
      onEntry(s);
    }
  });
}

std::vector<YearEntry> Records::currentDecrees(int year) {
  std::vector<YearEntry> out;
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

void Records::removeFromYear(std::string_view number, int year) {
  guarded([&] {
    sql::Transaction t(*db_);
    sql::Statement del(*db_, "DELETE FROM decrees WHERE employee = ? AND year = ?");
    del.bind(1, number);
    del.bind(2, year);
    del.run();
    sql::Statement orphan(*db_,
                          "DELETE FROM employees WHERE number = ?1 AND NOT EXISTS "
                          "(SELECT 1 FROM decrees WHERE employee = ?1)");
    orphan.bind(1, number);
    orphan.run();
    t.commit();
  });
}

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

void Records::Writer::touchEmployee(std::string_view number, std::string_view name) {
  records_.guarded([&] {
    auto& st = *records_.touchEmployee_;
    st.bind(1, number);
    st.bind(2, name);
    st.run();
  });
}

Status Records::Writer::putEmployee(const Employee& employee) {
  if (employee.number.empty()) return fail("شماره پرسنلی را بنویسید.");
  std::string code = normalizedNationalCode(employee.nationalCode);
  if (!code.empty()) {
    if (auto problem = nationalCodeProblem(code)) return fail(*problem);
  }
  records_.guarded([&] {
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
  return records_.guarded([&] {
    auto& find = *records_.findCurrent_;
    find.bind(1, std::string_view(d.employee));
    find.bind(2, d.year);
    if (find.step()) d.supersedes = find.integer(0);
    else d.supersedes.reset();
    find.reset();

    auto& st = *records_.insertDecree_;
    int pos = 1;
    st.bind(pos++, std::string_view(d.employee));
    st.bind(pos++, d.year);
    if (d.supersedes) st.bind(pos++, *d.supersedes);
    else st.bindNull(pos++);
    st.bind(pos++, std::string_view(d.madeAt));
    st.bind(pos++, std::string_view(d.version));
    st.bind(pos++, std::string_view(d.fingerprint));
    st.bind(pos++, d.failure);
    st.bind(pos++, std::string_view(d.total));
    for (std::size_t i = 0; i < inputControls().size(); ++i) {
      st.bind(pos++, i < d.inputs.size() ? std::string_view(d.inputs[i]) : std::string_view(""));
    }
    for (double v : d.components) st.bind(pos++, v);
    st.run();
    d.id = records_.db_->lastInsertId();
    return d.id;
  });
}

void Records::Writer::commit() {
  records_.guarded([&] { transaction_.commit(); });
}

}  // namespace vestara::store
