// A thin RAII layer over the SQLite C interface: a connection, prepared
// statements with positional binding, and errors as exceptions carrying
// SQLite's own message. The records file is the only user.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vestara::store::sql {

/// A failed SQLite call; `code` is SQLite's primary or extended result code.
class Error : public std::runtime_error {
 public:
  Error(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

class Connection;

class Statement {
 public:
  Statement(Connection& db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement(Statement&& other) noexcept
      : db_(other.db_), stmt_(other.stmt_), kept_(std::move(other.kept_)) {
    other.stmt_ = nullptr;
  }

  // Positions count from 1, as in SQL. A bound text is not copied: it must
  // outlive the statement's next `run()` or `reset()`.
  void bind(int pos, std::string_view text);
  void bind(int pos, double value);
  void bind(int pos, std::int64_t value);
  void bind(int pos, int value) { bind(pos, static_cast<std::int64_t>(value)); }
  void bindNull(int pos);
  void bind(int pos, const std::optional<std::string>& text) {
    if (text) bind(pos, std::string_view(*text));
    else bindNull(pos);
  }

  // Kept values, for a statement run many times over with mostly the same
  // ones (a year's decrees share their base data and most inputs): the
  // statement holds its own copy of each, keeps them from one `runKept()`
  // to the next, and binds again only a value that differs from last time.
  // Every position must be given before each `runKept()`; `reset()` and
  // `run()` forget them.
  void keep(int pos, std::string_view text);
  void keep(int pos, double value);
  void keep(int pos, std::int64_t value);
  void keep(int pos, int value) { keep(pos, static_cast<std::int64_t>(value)); }
  void keepNull(int pos);
  void keep(int pos, const std::optional<std::string>& text) {
    if (text) keep(pos, std::string_view(*text));
    else keepNull(pos);
  }
  /// Runs a statement that returns no rows, keeping the kept values bound.
  void runKept();

  /// Runs to the next row: true when a row is ready to read.
  bool step();
  /// Runs a statement that returns no rows, then resets it for the next use.
  void run();
  /// Ready for the next use; bindings are cleared.
  void reset();

  bool isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
  std::string text(int col) const;
  double real(int col) const { return sqlite3_column_double(stmt_, col); }
  std::int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }

 private:
  // What a kept position is bound to.
  struct Kept {
    enum class Kind { None, Null, Text, Real, Integer } kind = Kind::None;
    std::string text;  // bound in place: it stays while the statement does
    std::uint64_t bits = 0;  // a real's bits or an integer
  };
  Kept& kept(int pos);

  Connection* db_;
  sqlite3_stmt* stmt_ = nullptr;
  std::vector<Kept> kept_;
};

class Connection {
 public:
  enum class Mode { ReadOnly, ReadWrite, ReadWriteCreate };
  Connection(const std::filesystem::path& path, Mode mode);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  /// Runs one or more statements that return no rows.
  void exec(std::string_view sql);
  /// The first column of the first row of a query, as an integer / text.
  std::int64_t queryInt(std::string_view sql);
  std::string queryText(std::string_view sql);

  std::int64_t lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
  int changes() const { return sqlite3_changes(db_); }
  sqlite3* handle() const { return db_; }
  [[noreturn]] void fail(int code) const;

 private:
  sqlite3* db_ = nullptr;
};

/// BEGIN IMMEDIATE on construction; rolls back unless `commit()` was called.
class Transaction {
 public:
  explicit Transaction(Connection& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  Connection& db_;
  bool open_ = true;
};

}  // namespace vestara::store::sql
