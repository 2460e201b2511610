#include "sqlite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace vestara::store::sql {

Connection::Connection(const std::filesystem::path& path, Mode mode) {
  int flags = SQLITE_OPEN_NOMUTEX;
  switch (mode) {
    case Mode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case Mode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
    case Mode::ReadWriteCreate: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
  }
  if (mode == Mode::ReadWriteCreate) {
    // SQLite would create a new file 0644 less the umask; the records file
    // holds salaries, so it is made first, the owner's alone. SQLite gives
    // its journal the file's own permission bits.
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::fchmod(fd, 0600);  // whatever the umask
      ::close(fd);
    }
    // Already there (or not to be made here): SQLite opens it, or says why not.
  }
  const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    const std::string what = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    throw Error(rc, what);
  }
  sqlite3_extended_result_codes(db_, 1);
  // A second program holding the file gets a few seconds before we give up.
  sqlite3_busy_timeout(db_, 5000);
}

Connection::~Connection() { sqlite3_close_v2(db_); }

void Connection::fail(int code) const { throw Error(code, sqlite3_errmsg(db_)); }

void Connection::exec(std::string_view sql) {
  const std::string s(sql);
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, s.c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    const std::string what = message != nullptr ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    throw Error(rc, what);
  }
}

std::int64_t Connection::queryInt(std::string_view sql) {
  Statement st(*this, sql);
  return st.step() ? st.integer(0) : 0;
}

std::string Connection::queryText(std::string_view sql) {
  Statement st(*this, sql);
  return st.step() ? st.text(0) : std::string();
}

Statement::Statement(Connection& db, std::string_view sql) : db_(&db) {
  const int rc = sqlite3_prepare_v3(db.handle(), sql.data(), static_cast<int>(sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
  if (rc != SQLITE_OK) db.fail(rc);
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::bind(int pos, std::string_view text) {
  // An empty view may point nowhere; SQLite would take that for NULL.
  const char* data = text.data() != nullptr ? text.data() : "";
  const int rc = sqlite3_bind_text64(stmt_, pos, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (rc != SQLITE_OK) db_->fail(rc);
}

void Statement::bind(int pos, double value) {
  const int rc = sqlite3_bind_double(stmt_, pos, value);
  if (rc != SQLITE_OK) db_->fail(rc);
}

void Statement::bind(int pos, std::int64_t value) {
  const int rc = sqlite3_bind_int64(stmt_, pos, value);
  if (rc != SQLITE_OK) db_->fail(rc);
}

void Statement::bindNull(int pos) {
  const int rc = sqlite3_bind_null(stmt_, pos);
  if (rc != SQLITE_OK) db_->fail(rc);
}

Statement::Kept& Statement::kept(int pos) {
  // Made once for every position and never moved: SQLite reads each text
  // where it lies, even one held inside its string.
  if (kept_.empty()) kept_.resize(static_cast<std::size_t>(sqlite3_bind_parameter_count(stmt_)));
  const auto at = static_cast<std::size_t>(pos - 1);
  if (pos < 1 || at >= kept_.size()) db_->fail(SQLITE_RANGE);
  return kept_[at];
}

void Statement::keep(int pos, std::string_view text) {
  Kept& k = kept(pos);
  if (k.kind == Kept::Kind::Text && k.text == text) return;
  k.kind = Kept::Kind::None;  // until SQLite has it
  k.text.assign(text);
  bind(pos, std::string_view(k.text.data(), k.text.size()));
  k.kind = Kept::Kind::Text;
}

void Statement::keep(int pos, double value) {
  Kept& k = kept(pos);
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  if (k.kind == Kept::Kind::Real && k.bits == bits) return;
  k.kind = Kept::Kind::None;
  bind(pos, value);
  k.kind = Kept::Kind::Real;
  k.bits = bits;
}

void Statement::keep(int pos, std::int64_t value) {
  Kept& k = kept(pos);
  const auto bits = static_cast<std::uint64_t>(value);
  if (k.kind == Kept::Kind::Integer && k.bits == bits) return;
  k.kind = Kept::Kind::None;
  bind(pos, value);
  k.kind = Kept::Kind::Integer;
  k.bits = bits;
}

void Statement::keepNull(int pos) {
  Kept& k = kept(pos);
  if (k.kind == Kept::Kind::Null) return;
  k.kind = Kept::Kind::None;
  bindNull(pos);
  k.kind = Kept::Kind::Null;
}

void Statement::runKept() {
  step();
  sqlite3_reset(stmt_);
}

bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  sqlite3_reset(stmt_);
  db_->fail(rc);
}

void Statement::run() {
  step();
  reset();
}

void Statement::reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  kept_.clear();
}

std::string Statement::text(int col) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
  if (p == nullptr) return {};
  return std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)));
}

Transaction::Transaction(Connection& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  if (open_) {
    try {
      db_.exec("ROLLBACK");
    } catch (const Error&) {
      // Nothing left to undo: SQLite already rolled back after the failure.
    }
  }
}

void Transaction::commit() {
  db_.exec("COMMIT");
  open_ = false;
}

}  // namespace vestara::store::sql
